// Contrato do construtor de séries, com sorteios previsíveis.
#include "auxiliares.h"
#include "engine/series.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace velmora;
using namespace velmora::teste;

namespace {

// Finds where resposta sits in the category's answer list by a linear scan, or returns -1 when the
// list lacks it or is empty.
int PosicaoNaLista(Categoria c, std::u16string_view resposta) {
    const auto lista = ListaRespostas(c);
    for (size_t i = 0; i < lista.size(); ++i)
        if (lista[i] == resposta) return static_cast<int>(i);
    return -1;
}

// Checks the layout every built series must have in SG2. Rows 0 to 19 are questions with the key,
// the correct answer and four choices filled, columns 2, 8 and 9 blank, and column 7 a single
// digit from 0 to 3. Every row from 20 up to GradeSerie::NumLinhas must be fully blank.
void VerificarForma(const ConstrutorSerie& s, Categoria c) {
    std::set<std::u16string_view> chaves;
    for (int r = 0; r < 20; ++r) {
        for (int col : {0, 1, 3, 4, 5, 6}) EXPECT_FALSE(s.SG2.Celula(col, r).empty()) << c << " " << r << " " << col;
        for (int col : {2, 8, 9}) EXPECT_TRUE(s.SG2.Celula(col, r).empty());
        const auto pos = s.SG2.Celula(7, r);
        ASSERT_TRUE(pos == u"0" || pos == u"1" || pos == u"2" || pos == u"3");
        // Column 7 names the choice column that holds the correct answer: "2" points at column 3 +
        // 2 = 5, which must equal column 1.
        EXPECT_EQ(s.SG2.Celula(3 + (pos[0] - u'0'), r), s.SG2.Celula(1, r));
        std::set<std::u16string_view> escolhas;
        for (int col = 3; col <= 6; ++col) escolhas.insert(s.SG2.Celula(col, r));
        // The set of the four choices has size 4 only if no distractor repeats the correct answer
        // or another distractor.
        EXPECT_EQ(escolhas.size(), 4u) << "escolhas repetidas, categoria " << c;
        chaves.insert(s.SG2.Celula(0, r));
    }
    // Twenty distinct keys mean no question appears twice in one series.
    EXPECT_EQ(chaves.size(), 20u);
    for (int r = 20; r < GradeSerie::NumLinhas; ++r)
        for (int col = 0; col < GradeSerie::NumColunas; ++col) ASSERT_TRUE(s.SG2.Celula(col, r).empty());
}

} // namespace

TEST(Series, FormaDaGrelhaEmTodasAsCategorias) {
    // Three seeds, so the shape is checked on several shuffles rather than one lucky draw.
    for (std::uint64_t semente : {1u, 7u, 42u}) {
        AleatorioFixo aleatorio(semente);
        ConstrutorSerie s(aleatorio);
        // The same builder is reused for every category, so each check also catches leftovers from
        // the previous category in SG2.
        for (Categoria c = 0; c < NumCategorias; ++c) {
            s.Construir(c);
            VerificarForma(s, c);
            // SG1 tem todas as linhas da categoria, uma vez cada, com a sua resposta.
            std::map<std::u16string_view, std::u16string_view> linhas;
            // Maps each key to its answer from the category data. Each SG1 row that is found gets
            // erased, so a duplicate key in SG1 fails at its second lookup.
            for (int r = 0; r < NumLinhas(c); ++r) linhas[Chave(c, r)] = Resposta(c, r);
            for (int r = 0; r < NumLinhas(c); ++r) {
                auto it = linhas.find(s.SG1.Celula(0, r));
                ASSERT_NE(it, linhas.end());
                EXPECT_EQ(s.SG1.Celula(1, r), it->second);
                linhas.erase(it);
            }
            // Permutacao has one entry more than the items shuffled: the list size when the
            // category has an answer list, otherwise its row count.
            EXPECT_EQ(s.Permutacao.size(), static_cast<size_t>(ListaRespostas(c).empty() ? NumLinhas(c) + 1
                                                                                       : ListaRespostas(c).size() + 1));
        }
    }
}

TEST(Series, PermutacaoGuardaOPassoEmQueCadaValorSaiu) {
    // Sorteios 2, 0, 1, 0 sobre [0 1 2 3]: saem 2, 0, 3, 1 -> P[2]=0, P[0]=1, P[3]=2, P[1]=3.
    AleatorioGuiado aleatorio(0, {2, 0, 1, 0});
    ConstrutorSerie s(aleatorio);
    s.BaralharLista(4);
    // Four items are shuffled, and the expected vector holds a fifth entry, 0, after the four
    // recorded steps.
    EXPECT_EQ(s.Permutacao, (std::vector<std::int32_t>{1, 3, 0, 2, 0}));
}

TEST(Series, OutrasLinhasTiramAsErradasDasLinhas20a49) {
    AleatorioFixo aleatorio(3);
    ConstrutorSerie s(aleatorio);
    // The check below compares against whatever rows SG1 ended up with, so it holds for any seed.
    s.Construir(0);
    for (int r = 0; r < 20; ++r) {
        // Multisets are used because the order inside columns 3 to 6 depends on the drawn
        // position. Question r uses the answer of SG1 row r plus the answers of rows r+20, r+25
        // and r+30.
        std::multiset<std::u16string_view> esperadas{s.SG1.Celula(1, r), s.SG1.Celula(1, r + 20),
                                                     s.SG1.Celula(1, r + 25), s.SG1.Celula(1, r + 30)};
        std::multiset<std::u16string_view> vistas;
        for (int col = 3; col <= 6; ++col) vistas.insert(s.SG2.Celula(col, r));
        EXPECT_EQ(vistas, esperadas);
    }
}

TEST(Series, ColocacaoDaCerta) {
    // Baralhos identidade (sorteio 0) e posições 0 e 3 nas duas primeiras perguntas.
    AleatorioGuiado aleatorio(0);
    ConstrutorSerie s(aleatorio);
    // With all-zero draws SG1 stays in data order, so the expected numbers below can be read
    // straight off the data rows.
    s.BaralharCategoria(5, NumLinhas(5));
    // Queues one position draw per question: 3 for question 1 and 0 for the others.
    for (int i = 0; i < 20; ++i) aleatorio.Empurrar(i == 1 ? 3 : 0);
    s.GerarOpcoesPorLinhas();
    // Química: linha r é o elemento r+1; as erradas vêm das linhas r+20, r+25, r+30.
    EXPECT_EQ(s.SG2.Celula(3, 0), u"1");
    EXPECT_EQ(s.SG2.Celula(4, 0), u"21");
    EXPECT_EQ(s.SG2.Celula(5, 0), u"26");
    EXPECT_EQ(s.SG2.Celula(6, 0), u"31");
    EXPECT_EQ(s.SG2.Celula(7, 0), u"0");
    EXPECT_EQ(s.SG2.Celula(3, 1), u"32");   // D3 passa para a frente
    EXPECT_EQ(s.SG2.Celula(4, 1), u"22");
    EXPECT_EQ(s.SG2.Celula(5, 1), u"27");
    // Position 3 swaps: the correct "2" goes to column 6, and "32", which would have sat there,
    // goes to column 3. Columns 4 and 5 keep their distractors.
    EXPECT_EQ(s.SG2.Celula(6, 1), u"2");
    EXPECT_EQ(s.SG2.Celula(7, 1), u"3");
    // O D1 da pergunta r+5 é o D2 da pergunta r.
    EXPECT_EQ(s.SG2.Celula(4, 5), s.SG2.Celula(5, 0));
}

TEST(Series, ListaEscolheOTrioDoOutroLadoDoLimiar) {
    struct Caso { Categoria c; std::u16string_view resposta; std::vector<std::u16string_view> erradas; };
    // Lista por baralhar (sorteios 0): a posição baralhada é a posição guardada.
    const Caso casos[] = {
        {2, u"Física", {u"Medicina", u"Paz", u"Química"}},         // posição 1 < 3
        {2, u"Medicina", {u"Economia", u"Física", u"Literatura"}},  // posição 3 >= 3
        {7, u"FC Liverpool", {u"FK Estrela Vermelha", u"Juventus FC", u"Nottingham Forest"}},  // 9 -> 11, 13, 15
        {7, u"Aston Villa FC", {u"Chelsea FC", u"Borussia Dortmund", u"Manchester United FC"}},  // 10 -> 5, 3, 1
        {8, u"Júpiter", {u"Marte", u"Saturno", u"Haumea"}},         // 2 -> 5, 6, 7
        {8, u"Urano", {u"Éris", u"Júpiter", u"Netuno"}},            // 8 -> 0, 2, 4
        {9, u"Portugal", {u"Suíça", u"França", u"Dinamarca"}},      // 27 -> 0, 2, 4
        {6, u"Maratona", {u"Lançamento do Dardo", u"Salto em Comprimento", u"100 M Barreiras"}},  // 1 -> 15..17
    };
    // Each case fills all 20 SG1 rows with the same key and answer, so every question must get the
    // identical trio. The answer stays in column 3 because the all-zero draws pick position 0.
    for (const auto& k : casos) {
        AleatorioGuiado aleatorio(0);
        ConstrutorSerie s(aleatorio);
        for (int r = 0; r < 20; ++r) {
            s.SG1.Definir(0, r, u"chave");
            s.SG1.Definir(1, r, k.resposta);
        }
        s.GerarOpcoesPorLista(k.c);
        // The expected trios are only defined for answers that are present in the category's list.
        ASSERT_GE(PosicaoNaLista(k.c, k.resposta), 0);
        for (int r = 0; r < 20; ++r) {
            EXPECT_EQ(s.SG2.Celula(3, r), k.resposta);
            for (int i = 0; i < 3; ++i) EXPECT_EQ(s.SG2.Celula(4 + i, r), k.erradas[i]) << k.c << " " << i;
        }
    }
}

TEST(Series, NoMaximoDoisTriosPorSerieDeLista) {
    // Covers the list-based categories, with twenty seeds each.
    for (Categoria c : {2, 6, 7, 8, 9})
        for (std::uint64_t semente = 1; semente <= 20; ++semente) {
            AleatorioFixo aleatorio(semente);
            ConstrutorSerie s(aleatorio);
            s.Construir(c);
            std::set<std::vector<std::u16string_view>> trios;
            for (int r = 0; r < 20; ++r) {
                std::vector<std::u16string_view> trio;
                for (int col = 3; col <= 6; ++col)
                    if (s.SG2.Celula(col, r) != s.SG2.Celula(1, r)) trio.push_back(s.SG2.Celula(col, r));
                std::sort(trio.begin(), trio.end());
                trios.insert(trio);
            }
            // Across the 20 questions of one series, at most two distinct trios may appear.
            EXPECT_LE(trios.size(), 2u) << "categoria " << c;
        }
}

TEST(Series, LinhasAntigasDeSG1FicamEForaDoIntervaloNadaMuda) {
    AleatorioFixo aleatorio(5);
    ConstrutorSerie s(aleatorio);
    s.Construir(2);
    // Records a SG1 cell left by category 2, to show that building category 5 leaves it untouched.
    const auto antiga = s.SG1.Celula(0, 500);
    s.Construir(5);
    EXPECT_EQ(s.SG1.Celula(0, 500), antiga);
    VerificarForma(s, 5);

    const auto sg2 = s.SG2.Celula(0, 0);
    const auto perm = s.Permutacao;
    // Categories -1, 10 and 1000 are out of range: building them must change neither SG2, SG1 nor
    // Permutacao.
    for (Categoria fora : {-1, 10, 1000}) s.Construir(fora);
    EXPECT_EQ(s.SG2.Celula(0, 0), sg2);
    EXPECT_EQ(s.SG1.Celula(0, 500), antiga);
    EXPECT_EQ(s.Permutacao, perm);
}
