/*
 * In-memory Armazem for tests, keeping typed values in a name-sorted map plus flags that let a
 * test force opening, writing or committing to fail. The preparation methods fill the map and mark
 * the key as existing. Abrir records the access mode, and the Armazem calls check it: LerDword
 * answers only when the key is open for reading, while LerParaJuntar, EscreverDword and Confirmar
 * work only when it is open for writing. Accepted writes are logged in arrival order, and openings
 * and commits are counted.
 */
#include "armazem_memoria.h"

namespace velmora {

void ArmazemMemoria::DefinirDword(std::string_view nome, std::uint32_t v) {
    DefinirValor(nome, Valor{Tipo::Dword, v, 4});
}

void ArmazemMemoria::DefinirValor(std::string_view nome, Valor v) {
    existe_ = true;
    valores_.insert_or_assign(std::string(nome), v);
}

void ArmazemMemoria::DefinirTodos(const std::array<std::uint32_t, 24>& v) {
    // Pairs v[i] with the i-th entry of NomesValores, so v[0] lands under the first name.
    for (std::size_t i = 0; i < NomesValores.size(); ++i) DefinirDword(NomesValores[i], v[i]);
}

void ArmazemMemoria::Remover(std::string_view nome) {
    if (auto it = valores_.find(nome); it != valores_.end()) valores_.erase(it);
}

std::optional<ArmazemMemoria::Valor> ArmazemMemoria::Ler(std::string_view nome) const {
    auto it = valores_.find(nome);
    if (it == valores_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::uint32_t> ArmazemMemoria::LerDwordGuardado(std::string_view nome) const {
    auto v = Ler(nome);
    if (!v || v->tipo != Tipo::Dword) return std::nullopt;
    return v->dword;
}

// A key set to fail on opening also reads as absent, even when values were defined.
bool ArmazemMemoria::ChaveExiste() { return existe_ && !falharAbertura_; }

bool ArmazemMemoria::Abrir(Acesso acesso) {
    ++aberturas_;
    aberta_ = !falharAbertura_;
    acesso_ = acesso;
    // Opening in either mode marks the key as existing, so ChaveExiste turns true after opening a
    // key that was never prepared.
    if (aberta_) existe_ = true; // abrir cria a chave que falta
    return aberta_;
}

Armazem::ResultadoLeitura ArmazemMemoria::LerDword(std::string_view nome, std::uint32_t& valor) {
    // Aberta para escrita não dá direito a ler, como no registo.
    if (!aberta_ || acesso_ != Acesso::Leitura) return ResultadoLeitura::EmFalta;
    return LerGuardado(nome, valor);
}

Armazem::ResultadoLeitura ArmazemMemoria::LerParaJuntar(std::string_view nome, std::uint32_t& valor) {
    if (!aberta_ || acesso_ != Acesso::Escrita) return ResultadoLeitura::EmFalta;
    return LerGuardado(nome, valor);
}

Armazem::ResultadoLeitura ArmazemMemoria::LerGuardado(std::string_view nome, std::uint32_t& valor) const {
    auto it = valores_.find(nome);
    // Size is checked before type, so a 12-byte text reads as EmFalta while a 4-byte text gives
    // TipoErrado.
    if (it == valores_.end() || it->second.bytes > 4) return ResultadoLeitura::EmFalta;
    if (it->second.tipo != Tipo::Dword) return ResultadoLeitura::TipoErrado;
    valor = it->second.dword;
    return ResultadoLeitura::Ok;
}

bool ArmazemMemoria::EscreverDword(std::string_view nome, std::uint32_t valor) {
    // A name listed in FalharEscrita is refused without touching the map or the write log.
    if (!aberta_ || acesso_ != Acesso::Escrita || falharEscrita_.contains(nome)) return false;
    valores_.insert_or_assign(std::string(nome), Valor{Tipo::Dword, valor, 4});
    escritas_.emplace_back(nome);
    return true;
}

bool ArmazemMemoria::Confirmar() {
    if (!aberta_ || acesso_ != Acesso::Escrita || falharConfirmacao_) return false;
    ++confirmacoes_;
    return true;
}

// Only aberta_ is cleared; every read and write then returns EmFalta or false until the next
// Abrir.
void ArmazemMemoria::Fechar() { aberta_ = false; }

} // namespace velmora
