// As quatro operações sobre cada armazém: a mesma sequência de chamadas, as mesmas
// mensagens e o mesmo estado guardado, seja em memória, em ficheiro ou no registo.
#include "bancada.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>

namespace velmora::teste {
namespace {

Vinte4 ComoInt32(const std::array<std::uint32_t, 24>& u) {
    Vinte4 v{};
    for (std::size_t i = 0; i < 24; ++i) v[i] = static_cast<std::int32_t>(u[i]);
    return v;
}

// Valores guardados, todos diferentes, com as pontas do intervalo de 32 bits.
const std::array<std::uint32_t, 24> Guardados = [] {
    std::array<std::uint32_t, 24> v{};
    for (std::size_t i = 0; i < 24; ++i) v[i] = static_cast<std::uint32_t>(1000 + 37 * i);
    v[0] = 0xFFFFFFFF; // carrega como -1
    v[1] = 0x80000000; // INT32_MIN
    v[2] = 0x7FFFFFFF; // INT32_MAX
    v[3] = 7;
    v[9] = static_cast<std::uint32_t>(-20);
    return v;
}();

int Contar(const std::vector<std::string>& chamadas, std::string_view inicio) {
    int n = 0;
    for (const auto& c : chamadas) n += c.starts_with(inicio);
    return n;
}

std::vector<std::string> GravacaoDos24(const Vinte4& v) {
    std::vector<std::string> c{"Abrir escrita"};
    for (std::size_t i = 0; i < 24; ++i)
        c.push_back("Escrever " + std::string(NomesValores[i]) + "=" +
                    std::to_string(static_cast<std::uint32_t>(v[i])));
    c.emplace_back("Fechar");
    return c;
}

class Operacoes : public ::testing::TestWithParam<std::string> {
protected:
    std::unique_ptr<Bancada> b = CriarBancada(GetParam());
    Espiao espiao{*b};

    void TearDown() override { EXPECT_EQ(espiao.abertas, 0) << "uma operação deixou a chave aberta"; }

    void Arrancar(Estatisticas& e, std::int32_t& cat) {
        RegExiste(espiao);
        LerRegisto(espiao, e, cat);
    }
    void ExpectGuardado(const Vinte4& v) {
        for (std::size_t i = 0; i < 24; ++i)
            EXPECT_EQ(b->LerGuardado(NomesValores[i]), static_cast<std::uint32_t>(v[i])) << NomesValores[i];
    }
};

TEST_P(Operacoes, PrimeiroArranqueCriaOs24ZerosPelaOrdemECarregaZeros) {
    Estatisticas e;
    std::int32_t cat = 0;
    Atribuir(e, cat, Anteriores());
    Arrancar(e, cat);

    std::vector<std::string> esperadas{"ChaveExiste"};
    for (const auto& c : GravacaoDos24(Vinte4{})) esperadas.push_back(c);
    esperadas.emplace_back("Abrir leitura");
    for (std::string_view nome : NomesValores) esperadas.push_back("Ler " + std::string(nome));
    esperadas.emplace_back("Fechar");
    EXPECT_EQ(espiao.chamadas, esperadas);

    EXPECT_TRUE(b->ChaveExiste());
    ExpectGuardado(Vinte4{});
    EXPECT_EQ(Contadores(e, cat), Vinte4{});
}

// Arranque com a chave já feita, e outro arranque depois de uma série parada a meio
// (que não chama nada aqui): só leituras, e os valores negativos voltam negativos.
TEST_P(Operacoes, ArranqueNumaChaveExistenteSoLe) {
    b->PorTodos(Guardados);
    for (int arranque = 0; arranque < 2; ++arranque) {
        Estatisticas e;
        std::int32_t cat = 0;
        Atribuir(e, cat, Anteriores());
        Arrancar(e, cat);
        EXPECT_EQ(Contadores(e, cat), ComoInt32(Guardados));
        EXPECT_EQ(e.iTotalPontosGlobais, -1);
        EXPECT_EQ(e.iTotalRespostasCertasGlobais, INT_MIN);
        EXPECT_EQ(e.CatRespostasCertas[2], -20);
    }
    EXPECT_EQ(Contar(espiao.chamadas, "Escrever"), 0);
    EXPECT_EQ(Contar(espiao.chamadas, "Abrir escrita"), 0);
    ExpectGuardado(ComoInt32(Guardados));
}

struct CasoLeitura {
    std::string_view nome;
    std::optional<Bancada::Outro> outro; // nullopt: o valor não existe
    std::string mensagem;
};

// Uma chave com um valor estragado: o arranque não o conserta (RegExiste não mexe numa
// chave existente), a leitura carrega os anteriores e deixa esse e os seguintes como estavam.
TEST_P(Operacoes, LeituraFalhadaCarregaSoOsAnteriores) {
    using O = Bancada::Outro;
    const CasoLeitura casos[] = {
        {"Cat5RespostasCertas", std::nullopt, "Failed to get data for 'Cat5RespostasCertas'"},
        {"iTotalPontosGlobais", std::nullopt, "Failed to get data for 'iTotalPontosGlobais'"},
        {"Cat9RespostasCertas", std::nullopt, "Failed to get data for 'Cat9RespostasCertas'"},
        {"CategoriaSelecionada", O::TextoCurto, "Invalid data type for 'CategoriaSelecionada'"},
        {"Cat0TotalPerguntas", O::BinarioCurto, "Invalid data type for 'Cat0TotalPerguntas'"},
        {"Cat3RespostasCertas", O::TextoLongo, "Failed to get data for 'Cat3RespostasCertas'"},
        {"iTotalRespondidasGlobais", O::BinarioLongo, "Failed to get data for 'iTotalRespondidasGlobais'"},
    };
    for (const CasoLeitura& caso : casos) {
        SCOPED_TRACE(caso.mensagem);
        auto bc = CriarBancada(GetParam());
        Espiao esp(*bc);
        bc->PorTodos(Guardados);
        if (caso.outro) {
            bc->PorOutro(caso.nome, *caso.outro);
        } else {
            bc->Remover(caso.nome);
        }

        Estatisticas e;
        std::int32_t cat = 0;
        Atribuir(e, cat, Anteriores());
        EXPECT_EQ(Mensagem([&] {
                      RegExiste(esp);
                      LerRegisto(esp, e, cat);
                  }),
                  caso.mensagem);

        Vinte4 esperado = Anteriores();
        for (std::size_t i = 0; i < 24 && NomesValores[i] != caso.nome; ++i)
            esperado[i] = static_cast<std::int32_t>(Guardados[i]);
        EXPECT_EQ(Contadores(e, cat), esperado);
        EXPECT_EQ(Contar(esp.chamadas, "Escrever"), 0);
        EXPECT_EQ(esp.abertas, 0);
        EXPECT_EQ(esp.chamadas.back(), "Fechar");
    }
}

// Ler sem chave cria-a vazia (a abertura cria o que falta) e falha no primeiro valor;
// como a chave passa a existir, o arranque seguinte também não a enche.
TEST_P(Operacoes, LerSemChaveCriaChaveVaziaEFalhaNoPrimeiroValor) {
    Estatisticas e;
    std::int32_t cat = 0;
    Atribuir(e, cat, Anteriores());
    EXPECT_EQ(Mensagem([&] { LerRegisto(espiao, e, cat); }), "Failed to get data for 'iTotalPontosGlobais'");
    EXPECT_TRUE(b->ChaveExiste());
    EXPECT_EQ(Mensagem([&] { Arrancar(e, cat); }), "Failed to get data for 'iTotalPontosGlobais'");
    EXPECT_EQ(Contar(espiao.chamadas, "Escrever"), 0);
    EXPECT_EQ(Contadores(e, cat), Anteriores());
}

struct CasoSerie {
    std::int32_t p;
    std::int32_t Pontos; // no jogo é sempre igual a p; aqui separa o que cada um soma
    std::int32_t categoria;
    std::vector<std::pair<std::size_t, std::int32_t>> acrescimos; // índice na ordem dos valores, quanto
};

TEST_P(Operacoes, SerieTerminadaSomaAosContadoresCertosEGravaOs24) {
    const CasoSerie casos[] = {
        // 13 certas na categoria 2: pontos, certas, respondidas, Cat2TotalPerguntas, Cat2RespostasCertas.
        {13, 13, 2, {{0, 13}, {1, 13}, {2, 20}, {8, 20}, {9, 13}}},
        // nenhuma certa ainda conta 20 perguntas
        {0, 0, 5, {{2, 20}, {14, 20}}},
        {20, 20, 9, {{0, 20}, {1, 20}, {2, 20}, {22, 20}, {23, 20}}},
        {20, 20, 0, {{0, 20}, {1, 20}, {2, 20}, {4, 20}, {5, 20}}},
        // categoria fora de 0..9: só os totais gerais
        {7, 7, -1, {{0, 7}, {1, 7}, {2, 20}}},
        {7, 7, 10, {{0, 7}, {1, 7}, {2, 20}}},
        // Pontos vai para os pontos; p (as Certas) para as respostas certas
        {13, 11, 2, {{0, 11}, {1, 13}, {2, 20}, {8, 20}, {9, 13}}},
    };
    for (const CasoSerie& caso : casos) {
        SCOPED_TRACE(::testing::Message() << "p=" << caso.p << " Pontos=" << caso.Pontos
                                          << " categoria=" << caso.categoria);
        auto bc = CriarBancada(GetParam());
        Espiao esp(*bc);
        bc->PorTodos(Guardados);
        Estatisticas e;
        std::int32_t cat = 0;
        LerRegisto(esp, e, cat);
        esp.chamadas.clear();

        std::int32_t Certas = -99;
        GerirPontos(esp, e, caso.p, caso.categoria, caso.Pontos, Certas, cat);

        EXPECT_EQ(Certas, caso.p);
        Vinte4 esperado = ComoInt32(Guardados);
        for (auto [i, mais] : caso.acrescimos)
            esperado[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(esperado[i]) +
                                                    static_cast<std::uint32_t>(mais));
        EXPECT_EQ(Contadores(e, cat), esperado);
        EXPECT_EQ(esp.chamadas, GravacaoDos24(esperado));
        for (std::size_t i = 0; i < 24; ++i)
            EXPECT_EQ(bc->LerGuardado(NomesValores[i]), static_cast<std::uint32_t>(esperado[i]))
                << NomesValores[i];
    }
}

TEST_P(Operacoes, ContadoresDaoAVoltaEmComplementoParaDois) {
    Estatisticas e;
    e.iTotalRespondidasGlobais = INT_MAX;
    e.CatTotalPerguntas[4] = INT_MAX - 9;
    e.CatRespostasCertas[4] = INT_MAX;
    std::int32_t Certas = 0;
    GerirPontos(espiao, e, 5, 4, 5, Certas, 4);

    EXPECT_EQ(e.iTotalRespondidasGlobais, INT_MIN + 19);
    EXPECT_EQ(e.CatTotalPerguntas[4], INT_MIN + 10);
    EXPECT_EQ(e.CatRespostasCertas[4], INT_MIN + 4);
    EXPECT_EQ(b->LerGuardado("iTotalRespondidasGlobais"), 0x80000013u);

    Estatisticas lidas;
    std::int32_t cat = 0;
    LerRegisto(espiao, lidas, cat);
    EXPECT_EQ(Contadores(lidas, cat), Contadores(e, 4));
}

// Gravar sobre um armazém que não se deixa escrever: a mensagem nomeia o primeiro
// valor, o que estava guardado fica inteiro, e a memória já tem os totais novos.
TEST_P(Operacoes, GravacaoImpossivelAvisaEDeixaOGuardado) {
    b->PorTodos(Guardados);
    Estatisticas e;
    std::int32_t cat = 0;
    LerRegisto(espiao, e, cat);
    b->TornarIninscrevivel();

    std::int32_t Certas = 0;
    EXPECT_EQ(Mensagem([&] { GerirPontos(espiao, e, 13, 2, 13, Certas, cat); }),
              "Failed to set data for 'iTotalPontosGlobais'");
    EXPECT_EQ(e.iTotalRespondidasGlobais, INT_MIN + 19);
    EXPECT_EQ(e.CatRespostasCertas[2], -7);
    ExpectGuardado(ComoInt32(Guardados));
}

TEST_P(Operacoes, PrimeiroArranqueSemPoderEscreverAvisaENaoCriaNada) {
    b->TornarIninscrevivel();
    EXPECT_EQ(Mensagem([&] { RegExiste(espiao); }), "Failed to set data for 'iTotalPontosGlobais'");
    EXPECT_FALSE(b->ChaveExiste());

    Estatisticas e;
    std::int32_t cat = 0;
    Atribuir(e, cat, Anteriores());
    EXPECT_EQ(Mensagem([&] { LerRegisto(espiao, e, cat); }), "Failed to get data for 'iTotalPontosGlobais'");
    EXPECT_EQ(Contadores(e, cat), Anteriores());
    EXPECT_FALSE(b->ChaveExiste());
}

// Como no registo: aberta para escrita não se lê, aberta para leitura não se escreve.
TEST_P(Operacoes, AcessoPedidoNaAberturaLimitaAsOperacoes) {
    b->PorTodos(Guardados);
    Armazem& a = b->ArmazemTestado();
    std::uint32_t v = 0;
    a.Abrir(Armazem::Acesso::Escrita);
    EXPECT_EQ(a.LerDword("iTotalPontosGlobais", v), Armazem::ResultadoLeitura::EmFalta);
    a.Fechar();
    a.Abrir(Armazem::Acesso::Leitura);
    EXPECT_FALSE(a.EscreverDword("iTotalPontosGlobais", 5));
    EXPECT_EQ(a.LerDword("iTotalPontosGlobais", v), Armazem::ResultadoLeitura::Ok);
    a.Fechar();
    ExpectGuardado(ComoInt32(Guardados));
}

INSTANTIATE_TEST_SUITE_P(Armazens, Operacoes, ::testing::ValuesIn(NomesBancadas()),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace velmora::teste
