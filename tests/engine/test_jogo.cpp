// Fluxo do jogo contra uma janela que grava as operações, com pausa de zero.
#include "auxiliares.h"
#include "engine/jogo.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::teste;

namespace {

// Converts each char16_t into one, two or three bytes chosen by its value, which is enough to
// compare window text with UTF-8 literals. For example, 0xE7 is below 0x800, so it gives 0xC0 | 3
// = 0xC3 and then 0x80 | 0x27 = 0xA7.
std::string U8(std::u16string_view t) {
    std::string r;
    for (char16_t c : t) {
        if (c < 0x80) r += static_cast<char>(c);
        else if (c < 0x800) { r += static_cast<char>(0xC0 | (c >> 6)); r += static_cast<char>(0x80 | (c & 0x3F)); }
        else { r += static_cast<char>(0xE0 | (c >> 12)); r += static_cast<char>(0x80 | ((c >> 6) & 0x3F)); r += static_cast<char>(0x80 | (c & 0x3F)); }
    }
    return r;
}

// The array is indexed by the Controlo value cast to int, so its order must follow the
// enumerators. The names returned here are the keys the tests look up in textos and visivel.
const char* Nome(Controlo c) {
    static const char* nomes[] = {"pPergunta", "pRes1", "pRes2", "pRes3", "pRes4", "lbCatSel", "lbSel", "lbCat",
                                  "lbFim", "pRCE", "pDisplay", "pFim", "pbotoes", "btParar", "pCentral"};
    return nomes[static_cast<int>(c)];
}

// Grava cada operação como texto e guarda o estado visível.
class JanelaGravadora : public JanelaJogo {
public:
    // Each override both updates a visible-state map and appends a line to registo. Tests can
    // therefore check the final state and also the exact order of operations.
    void DefinirTexto(Controlo c, std::u16string_view t) override {
        textos[Nome(c)] = U8(t);
        registo.push_back(std::string("texto ") + Nome(c) + "=" + U8(t));
    }
    void DefinirTextoPainel(int p, std::u16string_view t) override {
        paineis[p] = U8(t);
        registo.push_back("painel " + std::to_string(p) + "=" + U8(t));
    }
    void Mostrar(Controlo c, bool v) override {
        visivel[Nome(c)] = v;
        registo.push_back(std::string(v ? "mostrar " : "esconder ") + Nome(c));
    }
    void DefinirCor(Controlo c, Cor cor) override {
        char buf[16];
        // The colour is written as six uppercase hex digits. Tests compare the last six characters
        // of a cor line, for example FFFF00 or C0DCC0.
        std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(cor));
        registo.push_back(std::string("cor ") + Nome(c) + "=" + buf);
    }
    // aoProcessar lets a test inject actions, such as a click already queued, at the moment the
    // game processes events.
    void ProcessarEventos() override {
        registo.push_back("eventos");
        if (aoProcessar) aoProcessar();
    }
    // Pausa only records the requested length; no time passes, so a whole series runs instantly.
    void Pausa(int ms) override { registo.push_back("pausa " + std::to_string(ms)); }
    void Focar(Controlo c) override { registo.push_back(std::string("foco ") + Nome(c)); }
    // aoDialogo stands in for the user choosing a category while the categories dialog is open.
    void ExecutarDialogoCategorias() override {
        registo.push_back("dialogo");
        if (aoDialogo) aoDialogo();
    }
    std::u16string NomeDaLista(Categoria k) override { return std::u16string(NomeDialogo(k)); }

    std::vector<std::string> registo;
    std::map<std::string, std::string> textos;
    std::map<int, std::string> paineis;
    std::map<std::string, bool> visivel;
    std::function<void()> aoProcessar;
    std::function<void()> aoDialogo;
};

struct Cenario {
    EstadoJogo estado;
    RegistoFalso registo;
    JanelaGravadora janela;
    // The fixed seed 11 makes the drawn questions the same on every run.
    AleatorioFixo aleatorio{11};
    // Members are constructed in declaration order, so estado, registo, janela and aleatorio
    // already exist when jogo receives references to them.
    Jogo jogo{estado, registo, janela, aleatorio};

    // FormCreate runs once at construction. The dialog hook then marks categoriaEscolhida and
    // confirms it, as a user would when the dialog opens.
    explicit Cenario(int categoriaEscolhida = 2) {
        jogo.FormCreate();
        janela.aoDialogo = [this, categoriaEscolhida] {
            jogo.DialogoRCatsClick(categoriaEscolhida);
            jogo.DialogoBtFecharClick(categoriaEscolhida);
        };
    }
    // Column 7 of SG2 in the current row holds the right option as a digit, and subtracting u'0'
    // gives 0 to 3. Responder clicks Certa()+1 for a right answer, or the next option modulo 4 for
    // a wrong one; for example, a right option of 3 gives click 1.
    int Certa() const { return jogo.Serie().SG2.Celula(7, estado.LinhaAtual)[0] - u'0'; }
    // Responde à pergunta à vista: certo ou errado.
    void Responder(bool certo) { jogo.pResClick((certo ? Certa() : (Certa() + 1) % 4) + 1); }
    // Returns the index of the first registo entry equal to linha from desde on, or npos if there
    // is none. npos is larger than any index, so an EXPECT_LT against a missing entry fails.
    size_t Indice(const std::string& linha, size_t desde = 0) const {
        for (size_t i = desde; i < janela.registo.size(); ++i)
            if (janela.registo[i] == linha) return i;
        return std::string::npos;
    }
};

} // namespace

TEST(Percentagem, ArredondaMetadesParaOPar) {
    // The exact halves check rounding to even: 1/8 = 12.5 gives 12, 3/8 = 37.5 gives 38, 5/8 =
    // 62.5 gives 62, and 7/8 = 87.5 gives 88.
    struct { int certas, respondidas, pct; } casos[] = {
        {1, 8, 12}, {3, 8, 38}, {5, 8, 62}, {7, 8, 88}, {2, 3, 67}, {0, 1, 0}, {1, 1, 100}, {7, 9, 78}, {1, 16, 6}, {15, 20, 75}};
    for (const auto& k : casos) EXPECT_EQ(PercentagemArredondada(k.certas, k.respondidas), k.pct) << k.certas << "/" << k.respondidas;
}

TEST(Jogo, CriacaoPreparaEstadoECarregaAsEstatisticas) {
    Cenario c;
    EXPECT_TRUE(c.estado.PrimeiroJogo);
    EXPECT_EQ(c.estado.NumPerguntas, 20);
    EXPECT_EQ(c.registo.cargas, 1);
    EXPECT_TRUE(c.registo.series.empty());
    EXPECT_FALSE(c.janela.visivel["pFim"]);
    EXPECT_FALSE(c.janela.visivel["btParar"]);
    EXPECT_EQ(c.janela.paineis[0], U8(TextoAtribuicao));
    EXPECT_EQ(c.janela.paineis[1] + c.janela.paineis[2] + c.janela.paineis[3], "");
}

TEST(Jogo, SerieCompletaDoJogarAoEcraFinal) {
    Cenario c(2);
    c.jogo.btIniciarClick();
    // In this test the first Jogar opens the dialog, where the Cenario hook picks category 2 and
    // ends the first game.
    EXPECT_NE(c.Indice("dialogo"), std::string::npos);
    EXPECT_FALSE(c.estado.PrimeiroJogo);
    EXPECT_EQ(c.janela.textos["lbCatSel"], "Foi laureado com um Prémio Nobel. Qual?");
    EXPECT_EQ(c.janela.paineis[1], "Prémio Nobel");
    EXPECT_FALSE(c.janela.visivel["pDisplay"]);
    EXPECT_FALSE(c.janela.visivel["pbotoes"]);
    EXPECT_TRUE(c.janela.visivel["btParar"]);
    EXPECT_EQ(c.janela.textos["pPergunta"], U8(c.jogo.Serie().SG2.Celula(0, 0)));

    // 15 certas e 5 erradas, alternando no início para ver os textos do painel.
    const bool certas[20] = {true, false, true, true, true, true, true, true, false, true,
                             true, true, false, true, true, true, false, true, false, true};
    int nCertas = 0;
    for (int i = 0; i < 20; ++i) {
        // registo is cleared before each answer, so Indice, front and back only see the operations
        // caused by this one answer.
        c.janela.registo.clear();
        c.Responder(certas[i]);
        nCertas += certas[i];
        EXPECT_EQ(c.janela.textos["pRCE"], certas[i] ? "Resposta Certa!" : "Resposta Errada!");
        EXPECT_EQ(c.janela.paineis[3], std::to_string(i + 1) + "/20");
        EXPECT_EQ(c.janela.paineis[2], std::to_string(nCertas) + "/" + std::to_string(i + 1) + " (" +
                                           std::to_string(PercentagemArredondada(nCertas, i + 1)) + "%)");
        if (i == 0) {
            EXPECT_EQ(c.janela.paineis[2], "1/1 (100%)");
        }
        if (i == 1) {
            EXPECT_EQ(c.janela.paineis[2], "1/2 (50%)");
        }
        // Faixa pintada antes da pausa; o painel volta a verde depois da pergunta seguinte.
        const size_t mostra = c.Indice("mostrar pRCE"), eventos = c.Indice("eventos"), pausa = c.Indice("pausa 1000");
        EXPECT_LT(mostra, eventos);
        EXPECT_LT(eventos, pausa);
        EXPECT_LT(c.Indice("esconder pRCE", pausa), c.Indice("foco pCentral"));
        // The first operation of an answer paints a pRes button yellow (FFFF00). The last
        // operation restores C0DCC0.
        EXPECT_EQ(c.janela.registo.front().rfind("cor pRes", 0), 0u);
        EXPECT_EQ(c.janela.registo.front().substr(c.janela.registo.front().size() - 6), "FFFF00");
        EXPECT_EQ(c.janela.registo.back().substr(c.janela.registo.back().size() - 6), "C0DCC0");
        // The next question's text must be set before the final colour reset. After the 20th
        // answer there is no next row, so the check is skipped.
        if (i < 19) {
            EXPECT_LT(c.Indice("texto pPergunta=" + U8(c.jogo.Serie().SG2.Celula(0, i + 1))), c.janela.registo.size() - 1);
        }
    }
    EXPECT_EQ(nCertas, 15);
    EXPECT_EQ(c.janela.textos["lbCat"], "Prémio Nobel");
    EXPECT_EQ(c.janela.textos["lbFim"],
              "Respondeste corretamente a 15 perguntas  (75%)\r\n\r\nClica em Jogar para continuar com a mesma "
              "categoria ou seleciona uma diferente");
    EXPECT_TRUE(c.janela.visivel["pFim"]);
    EXPECT_FALSE(c.janela.visivel["lbCatSel"]);
    EXPECT_TRUE(c.janela.visivel["pbotoes"]);
    EXPECT_FALSE(c.janela.visivel["btParar"]);
    // A série chegou às estatísticas uma só vez: 15 pontos na categoria 2, que é a selecionada.
    const std::vector<RegistoFalso::Serie> umaSerie{{15, 2, 2}};
    EXPECT_EQ(c.registo.series, umaSerie);

    // Um clique que sobre depois da 20.ª resposta não faz nada.
    c.janela.registo.clear();
    c.jogo.pResClick(1);
    EXPECT_TRUE(c.janela.registo.empty());
    EXPECT_EQ(c.registo.series, umaSerie);
}

TEST(Jogo, SegundoJogarNaoAbreODialogo) {
    Cenario c(4);
    c.jogo.btIniciarClick();
    // btPararClick ends the series early. The second btIniciarClick then reuses
    // CategoriaSelecionada 4 without opening the dialog.
    c.jogo.btPararClick();
    c.janela.registo.clear();
    c.jogo.btIniciarClick();
    EXPECT_EQ(c.Indice("dialogo"), std::string::npos);
    EXPECT_EQ(c.janela.paineis[1], "Música (Albuns)");
    EXPECT_EQ(c.janela.textos["lbCatSel"], "De quem é este Álbum?");
    EXPECT_EQ(c.estado.CategoriaSelecionada, 4);
}

TEST(Jogo, PararNaoGravaNada) {
    Cenario c(0);
    c.jogo.btIniciarClick();
    // Seven answers, alternating right and wrong, leave nonzero counters. The sum check below
    // shows that stopping resets all of them to zero.
    for (int i = 0; i < 7; ++i) c.Responder(i % 2 == 0);
    c.jogo.btPararClick();
    EXPECT_TRUE(c.registo.series.empty());
    EXPECT_TRUE(c.janela.visivel["pDisplay"]);
    EXPECT_FALSE(c.janela.visivel["lbCatSel"]);
    EXPECT_FALSE(c.janela.visivel["btParar"]);
    EXPECT_EQ(c.janela.paineis[1] + c.janela.paineis[2] + c.janela.paineis[3], "");
    EXPECT_EQ(c.estado.Respondidas + c.estado.Certas + c.estado.Pontos + c.estado.LinhaAtual, 0);
    EXPECT_EQ(c.janela.textos["pPergunta"], "");
}

TEST(Jogo, JogarDepoisDoFimMantemPaineisAteAPrimeiraResposta) {
    Cenario c(7);
    c.jogo.btIniciarClick();
    for (int i = 0; i < 20; ++i) c.Responder(i < 15);
    c.jogo.btIniciarClick();
    // After the final screen, a new Jogar keeps the previous series' 15/20 (75%) and 20/20 in the
    // panels. Only the first answer replaces them with 1/1 (100%).
    EXPECT_EQ(c.janela.paineis[2], "15/20 (75%)");
    EXPECT_EQ(c.janela.paineis[3], "20/20");
    c.Responder(true);
    EXPECT_EQ(c.janela.paineis[2], "1/1 (100%)");
}

TEST(Jogo, SelecionarCategoriaNoFimPoePontosNoPainel3) {
    Cenario c(9);
    c.jogo.btIniciarClick();
    for (int i = 0; i < 20; ++i) c.Responder(i < 13);
    // The hook is replaced so the dialog now picks category 5, while the finished series' 13
    // points stay in panel 3.
    c.janela.aoDialogo = [&c] { c.jogo.DialogoRCatsClick(5); c.jogo.DialogoBtFecharClick(5); };
    c.jogo.SelCatClick();
    EXPECT_EQ(c.janela.paineis[3], "13");
    EXPECT_TRUE(c.janela.visivel["pDisplay"]);
    EXPECT_EQ(c.janela.textos["lbSel"], "Química (Tabela Periódica)");
    EXPECT_EQ(c.estado.CategoriaAtual, 5);
}

TEST(Jogo, CliqueDuranteAAvaliacaoNaoEntraDeNovo) {
    Cenario c(1);
    c.jogo.btIniciarClick();
    // Simulates a click already queued when the game processes events during evaluation. Only one
    // answer may count, so Respondidas and LinhaAtual both end at 1.
    c.janela.aoProcessar = [&c] { c.jogo.pResClick(2); };   // clique já em fila
    c.Responder(true);
    EXPECT_EQ(c.estado.Respondidas, 1);
    EXPECT_EQ(c.estado.LinhaAtual, 1);
}

// A falha chega a quem criou o jogo tal como veio, mas só com a preparação toda feita.
TEST(Jogo, FalhaAoLerEstatisticasNaoImpedeAPreparacao) {
    EstadoJogo estado;
    // The counters start at 9 to show that FormCreate resets them to zero even when loading then
    // throws.
    estado.Respondidas = estado.Certas = estado.Pontos = estado.LinhaAtual = 9;
    RegistoFalso registo;
    // The fake sets categoriaSelecionada to 6 before throwing. CategoriaAtual 6 below shows the
    // value obtained before the failure is still used.
    registo.categoriaGuardada = 6;
    registo.falhaAoCarregar = "Failed to get data for 'Cat0TotalPerguntas'";
    JanelaGravadora janela;
    AleatorioFixo aleatorio(1);
    Jogo jogo(estado, registo, janela, aleatorio);
    try {
        jogo.FormCreate();
        FAIL() << "esperava a falha da leitura";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to get data for 'Cat0TotalPerguntas'");
    }
    EXPECT_TRUE(estado.PrimeiroJogo);
    EXPECT_EQ(estado.NumPerguntas, 20);
    EXPECT_EQ(estado.CategoriaAtual, 6);
    EXPECT_EQ(estado.Respondidas + estado.Certas + estado.Pontos + estado.LinhaAtual, 0);
    EXPECT_TRUE(registo.series.empty());
}

TEST(Jogo, FalhaAGravarDeixaOPainelVerdeEChegaAoRelatorio) {
    Cenario c(3);
    c.jogo.btIniciarClick();
    for (int i = 0; i < 19; ++i) c.Responder(true);
    // The failure is armed only after 19 right answers, so only the 20th, which records the
    // series, throws. By then pFim is visible and the last colour is already green.
    c.registo.falhaAoRegistar = "Failed to set data for 'iTotalPontosGlobais'";
    c.janela.registo.clear();
    EXPECT_THROW(c.Responder(true), std::runtime_error);
    EXPECT_TRUE(c.janela.visivel["pFim"]);
    EXPECT_EQ(c.janela.registo.back().substr(c.janela.registo.back().size() - 6), "C0DCC0");
}

TEST(Dialogo, LimitaOIndiceEConfirma) {
    EstadoJogo e;
    // Out-of-range indices are clamped. Anything below -1 becomes -1 and anything above 9 becomes
    // 9, so 10 and 77 both give 9.
    for (auto [atual, esperado] : {std::pair{-5, -1}, {-1, -1}, {0, 0}, {9, 9}, {10, 9}, {77, 9}}) {
        e.CategoriaAtual = atual;
        EXPECT_EQ(Jogo::DialogoFormActivate(e), esperado) << atual;
    }
    Cenario c;
    c.jogo.DialogoRCatsClick(3);
    EXPECT_EQ(c.estado.CategoriaAtual, 3);
    EXPECT_EQ(c.estado.CategoriaSelecionada, 3);
    EXPECT_TRUE(c.estado.PrimeiroJogo);    // só o OK termina o primeiro jogo
    EXPECT_EQ(c.janela.paineis[1], "");
    c.jogo.DialogoBtFecharClick(-1);       // sem item marcado: fica a primeira categoria
    EXPECT_EQ(c.estado.CategoriaAtual, 0);
    EXPECT_EQ(c.estado.NomeCategoria, u"Capitais");
    EXPECT_FALSE(c.estado.PrimeiroJogo);
}
