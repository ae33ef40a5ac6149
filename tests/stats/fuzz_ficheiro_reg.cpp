// Alvo de libFuzzer para a leitura do ficheiro de estatísticas (scripts/fuzz.sh).
// Nada pode rebentar, e o que se grava a partir do que se leu tem de se ler igual:
// é isso que garante que uma gravação nunca estraga valores que não percebeu.
#include "stats/ficheiro_reg.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Exigir(bool condicao) {
    if (!condicao) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t n) {
    using namespace velmora;
    const auto chave = reg::Analisar(std::string_view(reinterpret_cast<const char*>(dados), n));
    if (!chave) return 0;

    const std::string texto = reg::Serializar(*chave);
    const auto relida = reg::Analisar(texto);
    Exigir(relida.has_value());
    Exigir(relida->valores.size() == chave->valores.size());
    for (const reg::Valor& v : chave->valores) {
        const reg::Valor* r = relida->Procurar(v.nome);
        Exigir(r != nullptr && r->nome == v.nome && r->dados == v.dados);
        std::uint32_t a = 0, b = 0;
        const auto ra = reg::InterpretarDword(v.dados, a);
        Exigir(ra == reg::InterpretarDword(r->dados, b));
        Exigir(ra != Armazem::ResultadoLeitura::Ok || a == b);
    }
    Exigir(reg::Serializar(*relida) == texto);
    return 0;
}
