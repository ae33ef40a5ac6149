#pragma once
// O que o jogo pede às estatísticas, e só isso: carregá-las quando a janela principal nasce e
// registar cada série terminada. A aplicação liga-o ao armazém das estatísticas; os testes do
// jogo usam um falso. Assim o jogo não conhece contadores, armazéns nem as suas falhas.
#include "bank/banco.h"

#include <cstdint>

namespace velmora {

class RegistoSeries {
public:
    virtual ~RegistoSeries() = default;
    // Prepara e lê as estatísticas guardadas, e dá a categoria selecionada da última vez. Uma
    // falha lança uma exceção cuja mensagem é para o jogador; categoriaSelecionada fica com o
    // que se chegou a ler.
    virtual void Carregar(std::int32_t& categoriaSelecionada) = 0;
    // Soma a série terminada (`pontos` respostas certas em 20, na `categoria`) e grava, com a
    // categoria selecionada. Uma falha lança, como em Carregar.
    virtual void RegistarSerie(std::int32_t pontos, Categoria categoria, std::int32_t categoriaSelecionada) = 0;
};

} // namespace velmora
