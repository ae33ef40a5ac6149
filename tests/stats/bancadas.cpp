/*
 * Names this platform's benches; CriarBancada builds the memory bench for "memoria" and the
 * platform bench for any other name.
 */
#include "bancada.h"

namespace velmora::teste {

std::unique_ptr<Bancada> CriarBancadaMemoria();
std::unique_ptr<Bancada> CriarBancadaPlataforma();

std::vector<std::string> NomesBancadas() {
#ifdef _WIN32
    return {"memoria", "registo"};
#else
    return {"memoria", "ficheiro"};
#endif
}

std::unique_ptr<Bancada> CriarBancada(const std::string& nome) {
    return nome == "memoria" ? CriarBancadaMemoria() : CriarBancadaPlataforma();
}

} // namespace velmora::teste
