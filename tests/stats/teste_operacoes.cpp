// As quatro operações sobre cada armazém: a mesma sequência de chamadas, as mesmas
// mensagens e o mesmo estado guardado, seja em memória, em ficheiro ou no registo.
#include "bancada.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <thread>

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

// Depois de uma leitura, cada contador lê-se de novo antes de se escrever (soma-se ao
// guardado); CategoriaSelecionada não. Só depois do último valor se confirma a gravação.
std::vector<std::string> GravacaoDos24(const Vinte4& v, bool juntar = false) {
    std::vector<std::string> c{"Abrir escrita"};
    for (std::size_t i = 0; i < 24; ++i) {
        if (juntar && NomesValores[i] != "CategoriaSelecionada") c.push_back("Juntar " + std::string(NomesValores[i]));
        c.push_back("Escrever " + std::string(NomesValores[i]) + "=" +
                    std::to_string(static_cast<std::uint32_t>(v[i])));
    }
    c.emplace_back("Confirmar");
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
    std::int32_t p; // pontos da série, que são também as suas respostas certas
    std::int32_t categoria;
    std::vector<std::pair<std::size_t, std::int32_t>> acrescimos; // índice na ordem dos valores, quanto
};

TEST_P(Operacoes, SerieTerminadaSomaAosContadoresCertosEGravaOs24) {
    const CasoSerie casos[] = {
        // 13 certas na categoria 2: pontos, certas, respondidas, Cat2TotalPerguntas, Cat2RespostasCertas.
        {13, 2, {{0, 13}, {1, 13}, {2, 20}, {8, 20}, {9, 13}}},
        // nenhuma certa ainda conta 20 perguntas
        {0, 5, {{2, 20}, {14, 20}}},
        {20, 9, {{0, 20}, {1, 20}, {2, 20}, {22, 20}, {23, 20}}},
        {20, 0, {{0, 20}, {1, 20}, {2, 20}, {4, 20}, {5, 20}}},
        // categoria fora de 0..9: só os totais gerais
        {7, -1, {{0, 7}, {1, 7}, {2, 20}}},
        {7, 10, {{0, 7}, {1, 7}, {2, 20}}},
    };
    for (const CasoSerie& caso : casos) {
        SCOPED_TRACE(::testing::Message() << "p=" << caso.p << " categoria=" << caso.categoria);
        auto bc = CriarBancada(GetParam());
        Espiao esp(*bc);
        bc->PorTodos(Guardados);
        Estatisticas e;
        std::int32_t cat = 0;
        LerRegisto(esp, e, cat);
        esp.chamadas.clear();

        GerirPontos(esp, e, caso.p, caso.categoria, cat);

        Vinte4 esperado = ComoInt32(Guardados);
        for (auto [i, mais] : caso.acrescimos)
            esperado[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(esperado[i]) +
                                                    static_cast<std::uint32_t>(mais));
        EXPECT_EQ(Contadores(e, cat), esperado);
        EXPECT_EQ(esp.chamadas, GravacaoDos24(esperado, true));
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
    GerirPontos(espiao, e, 5, 4, 4);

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

    EXPECT_EQ(Mensagem([&] { GerirPontos(espiao, e, 13, 2, cat); }),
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

// Um valor em falta faz parar a leitura, e os seguintes ficam a 0 em memória; a série
// seguinte soma-se ao que está guardado e não escreve esses zeros por cima dos valores bons.
TEST_P(Operacoes, SerieDepoisDeLeituraFalhadaNaoApagaOsGuardados) {
    b->PorTodos(Guardados);
    b->Remover("Cat0TotalPerguntas");
    Estatisticas e;
    std::int32_t cat = 0;
    EXPECT_EQ(Mensagem([&] { Arrancar(e, cat); }), "Failed to get data for 'Cat0TotalPerguntas'");
    EXPECT_EQ(e.CatRespostasCertas[9], 0);

    GerirPontos(espiao, e, 13, 7, cat);
    Vinte4 esperado = ComoInt32(Guardados);
    esperado[4] = 0; // o que faltava passa a existir, só com o que esta cópia lhe somou
    SomarSerie(esperado, 13, 7);
    ExpectGuardado(esperado);
    EXPECT_EQ(Contadores(e, cat), esperado);
}

// Duas cópias do jogo abertas ao mesmo tempo e a terminar séries à vez: cada gravação soma
// a sua série ao que a outra já gravou, e a memória de quem grava fica com os totais.
TEST_P(Operacoes, DuasCopiasAVezContamTodasAsSeries) {
    b->PorTodos(Guardados);
    auto outro = b->OutroArmazem();
    Armazem* armazens[2] = {&espiao, outro.get()};
    Estatisticas e[2];
    std::int32_t cat[2] = {};
    for (int c = 0; c < 2; ++c) {
        RegExiste(*armazens[c]);
        LerRegisto(*armazens[c], e[c], cat[c]);
    }
    const struct {
        int copia;
        std::int32_t p;
        std::int32_t categoria;
    } series[] = {{0, 13, 2}, {1, 7, 5}, {0, 20, 2}, {1, 0, 9}, {1, 11, 0}, {0, 4, 5}};
    Vinte4 esperado = ComoInt32(Guardados);
    for (const auto& s : series) {
        SCOPED_TRACE(::testing::Message() << "cópia " << s.copia << ", " << s.p << " na categoria " << s.categoria);
        cat[s.copia] = s.categoria;
        GerirPontos(*armazens[s.copia], e[s.copia], s.p, s.categoria, cat[s.copia]);
        SomarSerie(esperado, s.p, s.categoria);
        esperado[3] = s.categoria; // a categoria é a de quem gravou por último, não se soma
        ExpectGuardado(esperado);
        EXPECT_EQ(Contadores(e[s.copia], cat[s.copia]), esperado);
    }
}

// As mesmas duas cópias a gravar de verdade ao mesmo tempo: o bloqueio do armazém faz de
// cada leitura-soma-escrita um passo só.
TEST_P(Operacoes, DuasCopiasEmSimultaneoContamTodasAsSeries) {
    if (GetParam() == "memoria") GTEST_SKIP() << "o armazém em memória não é para várias linhas de execução";
    constexpr int Series = 40;
    b->PorTodos(Guardados);
    std::string falhas[2];
    std::thread copias[2];
    for (int c = 0; c < 2; ++c) {
        copias[c] = std::thread([&, c] {
            try {
                auto a = b->OutroArmazem();
                Estatisticas e;
                std::int32_t cat = 0;
                RegExiste(*a);
                LerRegisto(*a, e, cat);
                for (int i = 0; i < Series; ++i) {
                    GerirPontos(*a, e, c + 1, 4 * c, 4 * c);
                }
            } catch (const ErroRegisto& erro) {
                falhas[c] = erro.what();
            }
        });
    }
    for (auto& t : copias) t.join();
    EXPECT_EQ(falhas[0] + falhas[1], "");
    Vinte4 esperado = ComoInt32(Guardados);
    for (int i = 0; i < Series; ++i) {
        SomarSerie(esperado, 1, 0);
        SomarSerie(esperado, 2, 4);
    }
    esperado[3] = static_cast<std::int32_t>(*b->LerGuardado("CategoriaSelecionada"));
    ExpectGuardado(esperado);
}

INSTANTIATE_TEST_SUITE_P(Armazens, Operacoes, ::testing::ValuesIn(NomesBancadas()),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace velmora::teste
