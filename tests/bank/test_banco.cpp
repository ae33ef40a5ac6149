// Regras do banco que o gerador não verifica: ordem das tabelas, distribuições,
// linhas citadas e o catálogo das janelas.
#include "bank/banco.h"

#include <QChar>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace velmora;

namespace {

// Builds the QString from the view's pointer and an explicit length, so views that are not
// null-terminated convert correctly.
QString Q(std::u16string_view t) { return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size())); }
// Converts to UTF-8 only for the failure messages that gtest prints.
std::string U8(std::u16string_view t) { return Q(t).toStdString(); }

// Ordem alfabética do banco: sem maiúsculas nem acentos; hífenes e apóstrofos não contam;
// espaço antes de tudo, depois pontuação, algarismos e letras.
std::vector<std::pair<int, char16_t>> ChaveOrdem(std::u16string_view t) {
    // Each character becomes a (class, upper-case code unit) pair, and vectors of pairs compare
    // lexicographically: class first, then the character.
    std::vector<std::pair<int, char16_t>> r;
    // Decomposition (NFD) splits an accented letter into its base letter plus a combining mark.
    // The mark is then dropped at the next check, so "Éris" sorts as "ERIS".
    const QString d = Q(t).normalized(QString::NormalizationForm_D);
    for (QChar c : d) {
        if (c.category() == QChar::Mark_NonSpacing) continue;
        // Hyphens and both apostrophe forms are skipped entirely, so "Centro-Africana" sorts as
        // "CENTROAFRICANA".
        if (c == u'-' || c == u'\'' || c == QChar(0x2019)) continue;
        const QChar m = c.toUpper();
        // Punctuation and anything else falls into class 1. Because space is class 0, "A B" yields
        // (3,A),(0,' '),(3,B), which sorts before "AB" at (3,A),(3,B).
        int classe = 1;
        if (m == u' ') classe = 0;
        else if (m >= u'0' && m <= u'9') classe = 2;
        else if (m.isLetter()) classe = 3;
        r.emplace_back(classe, m.unicode());
    }
    return r;
}

// Uses the vector's lexicographic <=, so a prefix comes first and two equal keys count as in
// order. Repeated keys never fail the check.
bool AntesOuIgual(std::u16string_view a, std::u16string_view b) { return ChaveOrdem(a) <= ChaveOrdem(b); }

// Linhas (1-based, as do ficheiro) cuja chave não está por ordem em relação à anterior.
std::vector<int> ForaDeOrdem(Categoria c, int de = 0, int ate = -1) {
    // Checks the half-open range [de, ate); a negative ate means the end of the table. The first
    // pair compared is (de, de+1), and a failure reports the later row.
    if (ate < 0) ate = NumLinhas(c);
    std::vector<int> r;
    for (int i = de + 1; i < ate; ++i)
        if (!AntesOuIgual(Chave(c, i - 1), Chave(c, i))) r.push_back(i + 1);
    return r;
}

// Linear search returning the first row with that key, or -1. Callers compare Linha(a)+1 with
// Linha(b) to test adjacency.
int Linha(Categoria c, std::u16string_view chave) {
    for (int i = 0; i < NumLinhas(c); ++i)
        if (Chave(c, i) == chave) return i;
    return -1;
}

// Counts how many rows give each answer. Lookups with at() throw if a list entry has no row at
// all.
std::map<std::u16string_view, int> Distribuicao(Categoria c) {
    std::map<std::u16string_view, int> d;
    for (int i = 0; i < NumLinhas(c); ++i) ++d[Resposta(c, i)];
    return d;
}

} // namespace

TEST(Banco, ContagensSomamOTotalAnunciado) {
    // Indexed by category number, so the array order must follow the categories 0 to
    // NumCategorias-1. The total is checked both as the local sum and through TotalPerguntas().
    const int esperadas[] = {240, 231, 953, 184, 288, 118, 628, 67, 155, 66};
    int soma = 0;
    for (Categoria c = 0; c < NumCategorias; ++c) {
        EXPECT_EQ(NumLinhas(c), esperadas[c]) << "categoria " << c;
        // The displayed count must be the plain decimal form of the row count, e.g. 240 gives
        // u"240".
        EXPECT_EQ(TextoContagem(c), std::u16string(QString::number(NumLinhas(c)).toStdU16String()));
        soma += NumLinhas(c);
    }
    EXPECT_EQ(soma, 2930);
    EXPECT_EQ(TotalPerguntas(), 2930);
}

TEST(Banco, EntradasLimpas) {
    // Nenhuma entrada com espaços nas pontas, espaços duplos ou espaços inquebráveis soltos:
    // dariam ao jogador duas escolhas que nomeiam a mesma pessoa.
    for (Categoria c = 0; c < NumCategorias; ++c)
        for (int i = 0; i < NumLinhas(c); ++i)
            for (auto t : {Chave(c, i), Resposta(c, i)}) {
                const QString q = Q(t);
                EXPECT_EQ(q, q.trimmed()) << c << ":" << i + 1 << " " << U8(t);
                EXPECT_FALSE(q.contains(u"  ")) << c << ":" << i + 1 << " " << U8(t);
                EXPECT_FALSE(q.contains(QChar(0xA0))) << c << ":" << i + 1 << " " << U8(t);
                // Requiring composed form (NFC) keeps one accented name from existing as two
                // different code-unit sequences that look identical.
                EXPECT_EQ(q, q.normalized(QString::NormalizationForm_C)) << c << ":" << i + 1;
            }
}

TEST(Banco, EstrategiaEListas) {
    for (Categoria c = 0; c < NumCategorias; ++c) {
        const auto lista = ListaRespostas(c);
        // Categories without a fixed list must have no list, at least 50 rows, and a different
        // answer on every row. The set size equals the row count only if no answer repeats.
        if (EstrategiaDe(c) == Estrategia::OutrasLinhas) {
            EXPECT_TRUE(lista.empty());
            EXPECT_GE(NumLinhas(c), 50);
            std::set<std::u16string_view> respostas;
            for (int i = 0; i < NumLinhas(c); ++i) respostas.insert(Resposta(c, i));
            EXPECT_EQ(static_cast<int>(respostas.size()), NumLinhas(c)) << "categoria " << c;
        } else {
            // With a list, every row's answer must appear in it exactly once: a count of 0 means a
            // missing entry, 2 a duplicated one.
            EXPECT_GE(NumLinhas(c), 20);
            for (int i = 0; i < NumLinhas(c); ++i)
                EXPECT_EQ(std::count(lista.begin(), lista.end(), Resposta(c, i)), 1) << c << ":" << i + 1;
        }
    }
}

TEST(Banco, ListasPelaOrdemECom_AsContagensDadas) {
    struct Esperado { Categoria c; std::vector<std::pair<std::u16string_view, int>> entradas; };
    const std::vector<Esperado> casos = {
        {2, {{u"Economia", 92}, {u"Física", 219}, {u"Literatura", 119}, {u"Medicina", 225}, {u"Paz", 111}, {u"Química", 187}}},
        {6, {{u"Marcha 50 KM", 16}, {u"Maratona", 34}, {u"Lançamento do Peso", 39}, {u"Triplo Salto", 29},
             {u"Lançamento do Disco", 37}, {u"Salto em Altura", 48}, {u"10 000 M", 17}, {u"Salto com Vara", 33},
             {u"800 M", 30}, {u"100 M", 14}, {u"110 M Barreiras", 25}, {u"200 M", 11}, {u"3 000 M Obstáculos", 24},
             {u"Lançamento do Martelo", 28}, {u"400 M Barreiras", 29}, {u"Lançamento do Dardo", 38},
             {u"Salto em Comprimento", 35}, {u"100 M Barreiras", 13}, {u"Marcha 20 KM", 22}, {u"400 M", 16},
             {u"1 500 M", 29}, {u"Decatlo", 22}, {u"5 000 M", 17}, {u"Heptatlo", 7}, {u"Marcha 10 KM", 4},
             {u"100 M e 200 M", 4}, {u"Pentatlo", 4}, {u"3 000 M", 3}}},
        {7, {{u"FC Bayern Munique", 6}, {u"Manchester United FC", 3}, {u"Real Madrid CF", 14}, {u"Borussia Dortmund", 1},
             {u"Celtic FC", 1}, {u"Chelsea FC", 2}, {u"FC Barcelona", 5}, {u"SL Benfica", 2}, {u"FC Internazionale", 3},
             {u"FC Liverpool", 6}, {u"Aston Villa FC", 1}, {u"FK Estrela Vermelha", 1}, {u"Hamburgo SV", 1},
             {u"Juventus FC", 2}, {u"FC Porto", 2}, {u"Nottingham Forest", 2}, {u"Olympique Marselha", 1},
             {u"PSV Eindhoven", 1}, {u"AC Milan", 7}, {u"RV & AV Feijenoord", 1}, {u"AFC Ajax", 4}, {u"Steaua Bucarest", 1}}},
        {8, {{u"Éris", 1}, {u"Terra", 1}, {u"Júpiter", 51}, {u"Plutão", 5}, {u"Netuno", 13}, {u"Marte", 2},
             {u"Saturno", 53}, {u"Haumea", 2}, {u"Urano", 27}}},
        {9, {{u"Suíça", 2}, {u"Países Baixos", 4}, {u"França", 4}, {u"Luxemburgo", 5}, {u"Dinamarca", 3}, {u"Itália", 3},
             {u"Áustria", 2}, {u"Reino Unido", 4}, {u"Espanha", 1}, {u"Espanha / Reino Unido / Países Baixos /França", 1},
             {u"Irlanda", 7}, {u"Mónaco", 1}, {u"Suécia", 6}, {u"Israel", 4}, {u"Alemanha", 2}, {u"Noruega", 3},
             {u"Bélgica", 1}, {u"Iugoslávia", 1}, {u"Estónia", 1}, {u"Letónia", 1}, {u"Turquia", 1}, {u"Ucrânia", 3},
             {u"Grécia", 1}, {u"Finlândia", 1}, {u"Sérvia", 1}, {u"Rússia", 1}, {u"Azerbaijão", 1}, {u"Portugal", 1}}},
    };
    for (const auto& caso : casos) {
        const auto lista = ListaRespostas(caso.c);
        // ASSERT stops this case before the loop indexes caso.entradas past its end when the sizes
        // differ.
        ASSERT_EQ(lista.size(), caso.entradas.size()) << "categoria " << caso.c;
        const auto dist = Distribuicao(caso.c);
        for (size_t i = 0; i < lista.size(); ++i) {
            EXPECT_EQ(lista[i], caso.entradas[i].first) << caso.c << " posição " << i;
            // Checks both the position of each list entry and how many rows use it, e.g. category
            // 2 "Física" at position 1 with 219 rows.
            EXPECT_EQ(dist.at(lista[i]), caso.entradas[i].second) << U8(lista[i]);
        }
    }
}

TEST(Banco, LinhasCitadas) {
    struct Caso { Categoria c; int linha; std::u16string_view chave, resposta; };
    // ult is a sentinel for the last row, resolved below as NumLinhas-1. An empty chave or
    // resposta ({}) means that side is not checked.
    const int ult = -1;
    const Caso casos[] = {
        {0, 0, u"Abecásia", u"Sucumi"}, {0, 1, u"Afeganistão", u"Cabul"}, {0, 2, u"África do Sul", u"Pretória"},
        {0, ult, u"Zimbábue", u"Harare"},
        {1, 0, u"A Arte de Ser Português", {}}, {1, 1, u"A Balada do Mar Salgado", {}}, {1, 2, u"A Brincadeira", {}},
        {2, 0, {}, u"Física"}, {2, 1, {}, u"Química"}, {2, 2, {}, u"Química"},
        {3, 0, u"4 Meses 3 Semanas e 2 Dias", {}}, {3, 1, u"A Árvore da Vida", {}}, {3, 2, u"A Árvore dos Tamancos", {}},
        {4, 0, u"400 Degreez", {}}, {4, 1, u"A Love Supreme", {}}, {4, 2, u"A Night at the Opera", u"Queen"},
        {5, 0, u"Hidrogênio (H)", u"1"}, {5, 1, u"Hélio (He)", u"2"}, {5, 2, u"Lítio (Li)", u"3"},
        {5, ult, u"Oganéssio (Og)", u"118"},
        {6, 0, {}, u"Marcha 50 KM"}, {6, 1, {}, u"Maratona"}, {6, 2, {}, u"Lançamento do Peso"},
        {7, 0, u"1988 / 1989 (TCE)", u"AC Milan"}, {7, 1, u"1989 / 1990 (TCE)", u"AC Milan"},
        {7, 2, u"1986 / 1987 (TCE)", u"FC Porto"}, {7, ult, u"2017 / 2018 (LC)", u"Real Madrid CF"},
        {8, 0, u"Disnomia", u"Éris"}, {8, 1, u"Hi\u02BBiaka", u"Haumea"}, {8, 2, u"Namaka", u"Haumea"},
        {8, ult, u"Umbriel", u"Urano"},
        {9, 0, u"1956", u"Suíça"}, {9, 1, u"1957", u"Países Baixos"}, {9, 2, u"1958", u"França"},
        {9, ult, u"2022", u"Ucrânia"},
    };
    for (const auto& k : casos) {
        const int r = k.linha == ult ? NumLinhas(k.c) - 1 : k.linha;
        if (!k.chave.empty()) EXPECT_EQ(Chave(k.c, r), k.chave) << k.c << ":" << r;
        if (!k.resposta.empty()) EXPECT_EQ(Resposta(k.c, r), k.resposta) << k.c << ":" << r;
    }
}

TEST(Banco, OrdemAlfabetica) {
    // Only these four categories must be fully sorted. Categories 0, 4, 8 and 9 have their own
    // tests below, and 5 and 7 are checked for other orders.
    for (Categoria c : {1, 2, 3, 6}) EXPECT_EQ(ForaDeOrdem(c), std::vector<int>{}) << "categoria " << c;
}

TEST(Banco, CapitaisPorOrdemComQuatroExcecoes) {
    // As quatro linhas fora do lugar e os vizinhos entre os quais ficam.
    const std::pair<std::u16string_view, std::u16string_view> vizinhos[] = {
        {u"Ilhas Virgens Britânicas", u"Ilhas Virgens Americanas"},
        {u"República Centro-Africana", u"Taiwan"}, {u"Taiwan", u"República Democrática do Congo"},
        {u"República Dominicana", u"China"}, {u"China", u"Reunião"},
        {u"Senegal", u"Sri Lanka"}, {u"Sri Lanka", u"Serra Leoa"},
    };
    // Each pair must be consecutive rows, which pins each out-of-place key between two neighbours,
    // e.g. Taiwan right after "República Centro-Africana" and right before "República Democrática
    // do Congo".
    for (const auto& [a, b] : vizinhos) EXPECT_EQ(Linha(0, a) + 1, Linha(0, b)) << U8(a) << " / " << U8(b);

    // With the four displaced keys removed, every remaining row must be in alphabetical order.
    std::vector<std::u16string_view> resto;
    for (int i = 0; i < NumLinhas(0); ++i)
        if (Chave(0, i) != u"Ilhas Virgens Britânicas" && Chave(0, i) != u"Taiwan" && Chave(0, i) != u"China" &&
            Chave(0, i) != u"Sri Lanka")
            resto.push_back(Chave(0, i));
    for (size_t i = 1; i < resto.size(); ++i) EXPECT_TRUE(AntesOuIgual(resto[i - 1], resto[i])) << U8(resto[i]);

    int iguais = 0;
    // A bool adds 0 or 1, so this counts rows whose key equals the answer; exactly five are
    // expected.
    for (int i = 0; i < NumLinhas(0); ++i) iguais += Chave(0, i) == Resposta(0, i);
    EXPECT_EQ(iguais, 5);
}

TEST(Banco, AlbunsPorOrdemSalvoUmPar) {
    const auto fora = ForaDeOrdem(4);
    // Exactly one later row of a pair is out of order. ForaDeOrdem reports values of at least 2,
    // so i below is at least 1.
    ASSERT_EQ(fora.size(), 1u);
    // Trocado o par, a tabela fica por ordem.
    const int i = fora[0] - 1;
    // Swapping rows i-1 and i must restore order: i before i-1, i-2 before i, and i-1 before i+1.
    // The guards skip the checks that would fall outside the table.
    EXPECT_TRUE(AntesOuIgual(Chave(4, i), Chave(4, i - 1)));
    if (i >= 2) EXPECT_TRUE(AntesOuIgual(Chave(4, i - 2), Chave(4, i)));
    if (i + 1 < NumLinhas(4)) EXPECT_TRUE(AntesOuIgual(Chave(4, i - 1), Chave(4, i + 1)));
    int homonimos = 0;
    for (int r = 0; r < NumLinhas(4); ++r) homonimos += Chave(4, r) == Resposta(4, r);
    // Four rows whose key equals the answer.
    EXPECT_EQ(homonimos, 4);
}

TEST(Banco, QuimicaPorNumeroAtomico) {
    for (int r = 0; r < NumLinhas(5); ++r) {
        // Row r must give r+1, so rows run by atomic number from 1 with no gaps.
        EXPECT_EQ(Resposta(5, r), QString::number(r + 1).toStdU16String());
        // Nome, espaço e símbolo entre parênteses.
        const QString k = Q(Chave(5, r));
        // A position above 0 means there is a non-empty name before the " (" of the symbol.
        const int abre = k.lastIndexOf(u" (");
        EXPECT_GT(abre, 0) << k.toStdString();
        EXPECT_TRUE(k.endsWith(u')')) << k.toStdString();
    }
}

TEST(Banco, FutebolUmaVezCadaEpoca) {
    std::set<int> anos;
    for (int r = 0; r < NumLinhas(7); ++r) {
        const QString k = Q(Chave(7, r));
        // Keys are fixed-width, e.g. "1988 / 1989 (TCE)": left(4) is 1988, mid(4,3) is " / ",
        // mid(7,4) is 1989, and mid(11) is " (TCE)".
        const int a = k.left(4).toInt(), b = k.mid(7, 4).toInt();
        EXPECT_EQ(k.mid(4, 3), u" / ");
        EXPECT_EQ(b, a + 1) << k.toStdString();
        // Seasons starting in 1991 or earlier carry " (TCE)"; later ones carry " (LC)".
        EXPECT_EQ(k.mid(11), a <= 1991 ? u" (TCE)" : u" (LC)") << k.toStdString();
        EXPECT_TRUE(anos.insert(a).second) << k.toStdString();
    }
    // 67 unique start years from 1955 to 2021 is exactly 2021-1955+1, so no season is missing or
    // repeated.
    EXPECT_EQ(anos.size(), 67u);
    EXPECT_EQ(*anos.begin(), 1955);
    EXPECT_EQ(*anos.rbegin(), 2021);
}

TEST(Banco, SatelitesAgrupadosPorCorpo) {
    const std::vector<std::pair<std::u16string_view, int>> grupos = {
        {u"Éris", 1}, {u"Haumea", 2}, {u"Júpiter", 51}, {u"Marte", 2}, {u"Netuno", 13},
        {u"Plutão", 5}, {u"Saturno", 53}, {u"Terra", 1}, {u"Urano", 27}};
    // r walks through consecutive blocks in the order of grupos. Each block must share one answer
    // and be sorted within itself, and the blocks must cover every row.
    int r = 0;
    for (const auto& [corpo, n] : grupos) {
        for (int i = 0; i < n; ++i) EXPECT_EQ(Resposta(8, r + i), corpo) << r + i;
        EXPECT_EQ(ForaDeOrdem(8, r, r + n), std::vector<int>{}) << U8(corpo);
        r += n;
    }
    EXPECT_EQ(r, NumLinhas(8));
}

TEST(Banco, EurovisaoAnoAAno) {
    std::vector<std::u16string> anos;
    // Years 1956 to 2022 skipping 2020 give 66 keys, one per row, in order.
    for (int a = 1956; a <= 2022; ++a)
        if (a != 2020) anos.push_back(QString::number(a).toStdU16String());
    ASSERT_EQ(static_cast<int>(anos.size()), NumLinhas(9));
    for (int r = 0; r < NumLinhas(9); ++r) EXPECT_EQ(Chave(9, r), anos[r]);
    EXPECT_EQ(Resposta(9, Linha(9, u"1969")), u"Espanha / Reino Unido / Países Baixos /França");
}

TEST(Catalogo, NomesDasJanelas) {
    EXPECT_EQ(NomeDialogo(0), u"Capitais");
    EXPECT_EQ(NomeDialogo(9), u"Festival da Eurovisão");
    EXPECT_EQ(PerguntaDe(8), u"Este satélite anda na órbita de");
    EXPECT_EQ(RotuloAjuda(7), u"Futebol LC/TCE (Ano/Clube Vencedor");
    EXPECT_EQ(CabecalhoPontuacao()[0], u"Categoris");
    for (Categoria c = 0; c < NumCategorias; ++c) {
        // Score rows follow the category number shifted by one.
        EXPECT_EQ(LinhaPontuacao(c), c + 1);
        const auto cel = CelulaAjudaDe(c);
        // Help cells form two columns of five: categories 0–4 put their label in column 0, rows
        // 1–5, and categories 5–9 in column 2, rows 1–5. The count sits one column to the right,
        // e.g. c=7 gives row 3, label column 2, count column 3.
        EXPECT_EQ(cel.linha, c < 5 ? c + 1 : c - 4);
        EXPECT_EQ(cel.colunaRotulo, c < 5 ? 0 : 2);
        EXPECT_EQ(cel.colunaContagem, cel.colunaRotulo + 1);
        // Only category 2 and categories 6 to 9 use a fixed answer list.
        EXPECT_EQ(EstrategiaDe(c), (c == 2 || c >= 6) ? Estrategia::Lista : Estrategia::OutrasLinhas);
    }
}

TEST(Catalogo, ListagemIdaEVolta) {
    // The listing order moves category 2 after 4; otherwise the order is unchanged. The round
    // trip, e.g. listing 4 to category 2 and back to 4, checks that the two mappings are inverses.
    const int categorias[] = {0, 1, 3, 4, 2, 5, 6, 7, 8, 9};
    for (int i = 0; i < NumCategorias; ++i) {
        EXPECT_EQ(CategoriaDaListagem(i), categorias[i]);
        EXPECT_EQ(Listagem(i).categoria, categorias[i]);
        EXPECT_EQ(ListagemDaCategoria(CategoriaDaListagem(i)), i);
    }
    EXPECT_EQ(Listagem(7).nomeExportacao, u"Liga dos Campeções");
    EXPECT_EQ(Listagem(4).cabecalho0, u"LAUREADO");
    EXPECT_EQ(Listagem(5).cabecalho1, u"NÚMERO ATÓMICO");
}
