// O armazém em memória serve os testes do jogo: as falhas que simula têm de chegar
// às operações como as do registo chegariam.
#include "armazem_memoria.h"
#include "bancada.h"

#include <gtest/gtest.h>

namespace velmora::teste {
namespace {

// Uma escrita recusada a meio: os valores antes dela ficam gravados, esse e os
// seguintes como estavam, e a mensagem nomeia-o.
TEST(ArmazemMemoria, EscritaRecusadaParaNesseValor) {
    ArmazemMemoria m;
    std::array<std::uint32_t, 24> antes{};
    for (std::size_t i = 0; i < 24; ++i) antes[i] = static_cast<std::uint32_t>(i + 1);
    m.DefinirTodos(antes);
    m.FalharEscrita("Cat3TotalPerguntas");

    Estatisticas zeros;
    EXPECT_EQ(Mensagem([&] { EscreverReg(m, zeros, 0); }), "Failed to set data for 'Cat3TotalPerguntas'");
    const std::size_t falhado = 10;
    ASSERT_EQ(NomesValores[falhado], "Cat3TotalPerguntas");
    for (std::size_t i = 0; i < 24; ++i)
        EXPECT_EQ(m.LerDwordGuardado(NomesValores[i]), i < falhado ? 0u : antes[i]) << NomesValores[i];
    EXPECT_EQ(m.Escritas().size(), falhado);
    EXPECT_EQ(m.Aberturas(), 1);
    EXPECT_EQ(m.Confirmacoes(), 0);
    EXPECT_FALSE(m.Aberta());
}

// A gravação confirma-se uma vez, depois dos 24 valores; a confirmação recusada nomeia o último,
// e os valores, que aqui se gravam um a um como no registo, ficam escritos.
TEST(ArmazemMemoria, ConfirmacaoDepoisDos24) {
    for (const bool falhar : {false, true}) {
        SCOPED_TRACE(falhar ? "recusada" : "aceite");
        ArmazemMemoria m;
        m.FalharConfirmacao(falhar);
        Estatisticas e;
        e.CatRespostasCertas[9] = 5;
        EXPECT_EQ(Mensagem([&] { EscreverReg(m, e, 0); }),
                  falhar ? "Failed to set data for 'Cat9RespostasCertas'" : "(sem erro)");
        EXPECT_EQ(m.Escritas().size(), 24u);
        EXPECT_EQ(m.LerDwordGuardado("Cat9RespostasCertas"), 5u);
        EXPECT_EQ(m.Confirmacoes(), falhar ? 0 : 1);
        EXPECT_FALSE(m.Aberta());
    }
}

} // namespace
} // namespace velmora::teste
