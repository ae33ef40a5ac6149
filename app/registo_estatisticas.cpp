/*
 * Implements the game's series register by passing each call, with the Programa's counters and
 * storage held by reference, to the stats operations.
 */
#include "app/registo_estatisticas.h"

namespace velmora {

void RegistoEstatisticas::Carregar(std::int32_t& categoriaSelecionada) {
    RegExiste(armazem_);
    LerRegisto(armazem_, estatisticas_, categoriaSelecionada);
}

void RegistoEstatisticas::RegistarSerie(std::int32_t pontos, Categoria categoria, std::int32_t categoriaSelecionada) {
    GerirPontos(armazem_, estatisticas_, pontos, categoria, categoriaSelecionada);
}

} // namespace velmora
