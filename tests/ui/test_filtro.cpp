// Filtro da listagem: a regra de comparação sobre as tabelas reais do banco e sobre tabelas
// pequenas feitas à medida, e o filtro incremental sempre igual a um filtro feito de novo.
#include "ui/filtro.h"

#include "bank/banco.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

// Textos legíveis nas falhas: ASCII tal como está, o resto como U+XXXX.
void PrintTo(const QString& texto, std::ostream* saida) {
    *saida << '"';
    for (char32_t c : texto.toUcs4()) {
        if (c >= 0x20 && c < 0x7F) {
            *saida << char(c);
        } else {
            char u[16];
            std::snprintf(u, sizeof u, "<U+%04X>", unsigned(c));
            *saida << u;
        }
    }
    *saida << '"';
}

namespace velmora {
namespace {

using namespace Qt::StringLiterals;

using Linha = std::array<std::u16string_view, 2>;
using Textos = std::vector<std::u16string>;

const QLocale Portugues(QLocale::Portuguese, QLocale::Portugal);

QString Q(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

std::vector<Linha> TabelaDe(Categoria c) {
    std::vector<Linha> linhas;
    for (std::int32_t r = 0; r < NumLinhas(c); ++r)
        linhas.push_back({Chave(c, r), Resposta(c, r)});
    return linhas;
}

// Textos de uma coluna nas linhas visíveis; confirma de caminho a ordem de enchimento.
Textos Visiveis(std::span<const Linha> tabela, const std::vector<int>& indices, int coluna) {
    EXPECT_TRUE(std::adjacent_find(indices.begin(), indices.end(), std::greater_equal<>()) == indices.end())
        << "índices fora da ordem de enchimento";
    Textos textos;
    for (int i : indices)
        textos.emplace_back(tabela[std::size_t(i)][std::size_t(coluna)]);
    return textos;
}

std::vector<int> Fresco(std::span<const Linha> tabela, const QString& texto, int coluna) {
    FiltroListagem filtro(Portugues);
    filtro.DefinirTabela(tabela);
    return filtro.Filtrar(texto, coluna);
}

// ---- Regra de comparação nas tabelas do banco ----

struct CasoBanco {
    const char* nome;
    Categoria categoria;
    int coluna;
    std::u16string_view texto;
    int colunaMostrada;   // coluna cujos textos se comparam com o esperado
    Textos esperado;      // pela ordem de enchimento
};

void PrintTo(const CasoBanco& caso, std::ostream* saida) { *saida << caso.nome; }

class FiltroNoBanco : public ::testing::TestWithParam<CasoBanco> {};

TEST_P(FiltroNoBanco, DaAsLinhasEsperadas) {
    const CasoBanco& caso = GetParam();
    const auto tabela = TabelaDe(caso.categoria);
    EXPECT_EQ(Visiveis(tabela, Fresco(tabela, Q(caso.texto), caso.coluna), caso.colunaMostrada), caso.esperado);
}

const Textos SeteSao{u"São Bartolomeu", u"São Cristóvão e Neves", u"São Martinho (França)",
                     u"São Martinho (Países Baixos)", u"São Pedro e Miquelão", u"São Tomé e Príncipe",
                     u"São Vicente e Granadinas"};

INSTANTIATE_TEST_SUITE_P(
    Exemplos, FiltroNoBanco,
    ::testing::Values(
        CasoBanco{"ChavesSao", 0, 0, u"sao", 0, SeteSao},
        CasoBanco{"ChavesSaoMaiusculas", 0, 0, u"SÃO", 0, SeteSao},
        CasoBanco{"ChavesSaoComTil", 0, 0, u"são", 0, SeteSao},
        // Til escrito à parte, como marca combinatória.
        CasoBanco{"ChavesSaoDecomposto", 0, 0, u"sa\u0303o", 0, SeteSao},
        CasoBanco{"CapitaisSao", 0, 1, u"sao", 1,
                  {u"São João", u"São José", u"São Salvador", u"São Domingos", u"São Dinis", u"São Pedro",
                   u"São Tomé"}},
        CasoBanco{"Ilha", 0, 0, u"ilha", 0,
                  {u"Ilha de Man", u"Ilha do Natal", u"Ilhas Åland", u"Ilhas Caimão", u"Ilhas Cocos", u"Ilhas Cook",
                   u"Ilhas Faroé", u"Ilhas Malvinas/Falkland", u"Ilhas Marshall", u"Ilhas Pitcairn",
                   u"Ilhas Salomão", u"Ilhas Turks e Caicos", u"Ilhas Virgens Britânicas",
                   u"Ilhas Virgens Americanas"}},
        CasoBanco{"IlhaComEspacoNoFim", 0, 0, u"ilha ", 0, {u"Ilha de Man", u"Ilha do Natal"}},
        CasoBanco{"EspacoAntesDeIlha", 0, 0, u" ilha", 0, {}},
        CasoBanco{"EurovisaoIrlanda", 9, 1, u"irlanda", 0,
                  {u"1970", u"1980", u"1987", u"1992", u"1993", u"1994", u"1996"}},
        CasoBanco{"IrlandaNaColunaDosAnos", 9, 0, u"irlanda", 0, {}},
        CasoBanco{"NadaCorresponde", 0, 0, u"xyzzy", 0, {}},
        // Letras sem decomposição e sinais acima de U+00FF caem dos dois lados.
        CasoBanco{"LEscritoComTraco", 2, 0, u"miłosz", 0, {u"Czesław Miłosz"}},
        CasoBanco{"LComTracoCai", 2, 0, u"miosz", 0, {u"Czesław Miłosz"}},
        CasoBanco{"LComTracoNaoELatino", 2, 0, u"milosz", 0, {}},
        CasoBanco{"OgonekCaiLComTracoTambem", 2, 0, u"waesa", 0, {u"Lech Wałęsa"}},
        CasoBanco{"ApostrofoTipograficoCai", 2, 0, u"oneill", 0, {u"Eugene O’Neill"}},
        CasoBanco{"ApostrofoTipograficoEscrito", 2, 0, u"o’neill", 0, {u"Eugene O’Neill"}},
        CasoBanco{"ApostrofoDireitoFica", 2, 0, u"o'neill", 0, {}},
        CasoBanco{"ApostrofoNaCapital", 0, 1, u"georges", 1, {u"Saint George’s"}},
        CasoBanco{"OkinaCai", 8, 0, u"hiiaka", 0, {u"Hiʻiaka"}},
        // Maiúsculas da língua sobre o texto inteiro, não carácter a carácter: ß dá SS.
        CasoBanco{"EszettDaSS", 0, 0, u"ß", 0,
                  {u"Bielorrússia", u"Essuatíni", u"Guiné-Bissau", u"Ossétia do Sul", u"Rússia"}}),
    [](const ::testing::TestParamInfo<CasoBanco>& info) { return std::string(info.param.nome); });

TEST(FiltroNoBanco, ParentesesETodasAsLinhas) {
    const auto tabela = TabelaDe(7);   // épocas "aaaa / aaaa (TCE)" ou "(LC)"
    FiltroListagem filtro(Portugues);
    filtro.DefinirTabela(tabela);
    EXPECT_EQ(filtro.Filtrar(u"(tce)"_s, 0).size(), 37u);
    EXPECT_EQ(filtro.Filtrar(u"(lc"_s, 0).size(), 30u);
    EXPECT_EQ(filtro.Filtrar(u"("_s, 0).size(), 67u);

    const auto& todas = filtro.Filtrar(QString(), 0);
    ASSERT_EQ(todas.size(), 67u);
    for (std::size_t i = 0; i < todas.size(); ++i)
        EXPECT_EQ(todas[i], int(i));
}

// ---- Regra de comparação em tabelas pequenas ----

struct CasoTabela {
    const char* nome;
    std::u16string_view texto;
    Textos esperado;   // textos da coluna 0, pela ordem de enchimento
};

void VerificarCasos(std::span<const Linha> tabela, std::span<const CasoTabela> casos, const QLocale& locale) {
    for (const auto& caso : casos) {
        FiltroListagem filtro(locale);
        filtro.DefinirTabela(tabela);
        EXPECT_EQ(Visiveis(tabela, filtro.Filtrar(Q(caso.texto), 0), 0), caso.esperado) << caso.nome;
    }
}

TEST(FiltroRegra, SoACelulaEAparadaEONbspFica) {
    const std::vector<Linha> tabela{{u"\u00A0Abc", u""}, {u"  Abc  ", u""}, {u"\tAbc\r\n", u""},
                                    {u"Abc\u00A0", u""}, {u"\u0001Abc\u001F", u""}};
    const CasoTabela casos[] = {
        {"SemEspacos", u"abc", {u"\u00A0Abc", u"  Abc  ", u"\tAbc\r\n", u"Abc\u00A0", u"\u0001Abc\u001F"}},
        {"NbspAntes", u"\u00A0a", {u"\u00A0Abc"}},
        {"NbspDepois", u"abc\u00A0", {u"Abc\u00A0"}},
        {"SoNbsp", u"\u00A0", {u"\u00A0Abc", u"Abc\u00A0"}},
        {"EspacoAntes", u" abc", {}},
        {"EspacoDepois", u"abc ", {}},
        {"TabAntes", u"\tabc", {}},
    };
    VerificarCasos(tabela, casos, Portugues);
}

TEST(FiltroRegra, CaracteresEspeciaisSaoLiterais) {
    const std::vector<Linha> tabela{{u"AC/DC", u""},  {u"(TCE)", u""},    {u"a*b", u""},     {u"a?c", u""},
                                    {u"x<y>=z", u""}, {u"A & B", u""},    {u"a|b;c^d", u""}, {u"\"Q\"", u""},
                                    {u"!ok", u""},    {u"abc", u""}};
    const CasoTabela casos[] = {
        {"Asterisco", u"*", {u"a*b"}},
        {"AsteriscoNoFim", u"a*", {u"a*b"}},
        {"Interrogacao", u"a?", {u"a?c"}},
        {"Barra", u"c/d", {u"AC/DC"}},
        {"Parentese", u"(t", {u"(TCE)"}},
        {"Comparacoes", u"<y>=", {u"x<y>=z"}},
        {"ECom", u" & ", {u"A & B"}},
        {"OuPontoVirgulaCircunflexo", u"|b;c^", {u"a|b;c^d"}},
        {"Aspas", u"\"q\"", {u"\"Q\""}},
        {"Exclamacao", u"!", {u"!ok"}},
        {"NegacaoNaoNega", u"!abc", {}},
    };
    VerificarCasos(tabela, casos, Portugues);
}

TEST(FiltroRegra, DecomposicaoELetrasLargadas) {
    const std::vector<Linha> tabela{{u"Łódź", u""},        {u"Straße", u""},  {u"Café", u""},
                                    {u"Cafe\u0301", u""},  {u"a😀b", u""},    {u"naïve", u""}};
    const CasoTabela casos[] = {
        {"SemLComTraco", u"odz", {u"Łódź"}},
        {"LLatinoNaoServe", u"lodz", {}},
        {"EscritoComAcentos", u"łódź", {u"Łódź"}},
        {"EszettDaSS", u"strasse", {u"Straße"}},
        {"ComposicaoIndiferente", u"café", {u"Café", u"Cafe\u0301"}},
        {"DecomposicaoIndiferente", u"cafe\u0301", {u"Café", u"Cafe\u0301"}},
        {"ForaDoPlanoBasicoCai", u"ab", {u"a😀b"}},
        {"Trema", u"NAIVE", {u"naïve"}},
        // Só caracteres largados: fica o texto vazio, que está em todas as células.
        {"SoLargados", u"ł’", {u"Łódź", u"Straße", u"Café", u"Cafe\u0301", u"a😀b", u"naïve"}},
    };
    VerificarCasos(tabela, casos, Portugues);
}

TEST(FiltroRegra, MaiusculasSeguemALingua) {
    const QLocale turco(QLocale::Turkish, QLocale::Turkey);
    if (turco.toUpper(u"i"_s) != u"\u0130"_s)
        GTEST_SKIP() << "Qt sem maiúsculas por língua (sem ICU)";
    const std::vector<Linha> tabela{{u"Istanbul", u""}, {u"Izmir", u""}};
    const CasoTabela portugues[] = {{"IPortugues", u"i", {u"Istanbul", u"Izmir"}}};
    const CasoTabela turcos[] = {{"ITurco", u"izmir", {}}, {"IMaiusculoTurco", u"I", {u"Istanbul", u"Izmir"}}};
    VerificarCasos(tabela, portugues, Portugues);
    VerificarCasos(tabela, turcos, turco);
}

// ---- Preparação do texto ----

// A regra à letra: decomposição canónica do texto inteiro (com a reordenação das marcas), fora o
// que passa de U+00FF, maiúsculas da língua.
QString PrepararPelaRegra(const QString& texto, const QLocale& locale) {
    QString d = texto.normalized(QString::NormalizationForm_D);
    d.removeIf([](QChar c) { return c.unicode() > 0xFF; });
    return locale.toUpper(d);
}

void Acrescentar(QString& s, char32_t c) {
    if (QChar::requiresSurrogates(c)) {
        s.append(QChar(QChar::highSurrogate(c)));
        s.append(QChar(QChar::lowSurrogate(c)));
    } else {
        s.append(QChar(char16_t(c)));
    }
}

TEST(FiltroPreparacao, IgualARegraEmTodoOUnicode) {
    // Blocos seguidos de pontos de código: as marcas de cada bloco ficam juntas, como num texto
    // colado, e os substitutos D800–DFFF aparecem soltos.
    for (char32_t inicio = 0; inicio < 0x110000; inicio += 0x1000) {
        QString bloco;
        for (char32_t c = inicio; c < inicio + 0x1000; ++c) Acrescentar(bloco, c);
        ASSERT_EQ(PrepararTexto(bloco, Portugues), PrepararPelaRegra(bloco, Portugues)) << "bloco " << std::hex << unsigned(inicio);
    }
}

TEST(FiltroPreparacao, IgualARegraEmTextosAleatoriosComMarcas) {
    // Letras que se decompõem em vários níveis ou noutras de Latin-1 (ḉ, ǖ, ΐ, İ, Å de Ångström,
    // K de Kelvin), marcas de classes diferentes e algumas com decomposição própria (U+0340,
    // U+0344), Hangul, fora do plano básico, substitutos soltos, ß e ligaduras de compatibilidade.
    const std::vector<char32_t> pecas{
        'a', 'E', 'i', 'o', ' ', 0xA0, 0xAD, 0xC0, 0xC7, 0xDF, 0xE3, 0xFF, 0x100, 0x130, 0x142, 0x149, 0x1D6, 0x1F0,
        0x390, 0x1E09, 0x212A, 0x212B, 0x2126, 0xFB00, 0x2019, 0x301, 0x316, 0x327, 0x334, 0x345, 0x5B0, 0xF71,
        0x340, 0x344, 0x200D, 0xAC00, 0xD7A3, 0x1100, 0x1D15E, 0x1D167, 0x1F600, 0xD800, 0xDC00};
    const QLocale turco(QLocale::Turkish, QLocale::Turkey);
    std::mt19937 gerador(20240603u);
    for (int i = 0; i < 3000; ++i) {
        QString texto;
        const int n = std::uniform_int_distribution<int>(0, 40)(gerador);
        for (int k = 0; k < n; ++k) Acrescentar(texto, pecas[std::uniform_int_distribution<std::size_t>(0, pecas.size() - 1)(gerador)]);
        for (const QLocale* locale : {&Portugues, &turco})
            ASSERT_EQ(PrepararTexto(texto, *locale), PrepararPelaRegra(texto, *locale))
                << "texto " << i << " em " << locale->name().toStdString();
    }
}

TEST(FiltroPreparacao, MilharesDeMarcasColadasNaoContam) {
    // Classes alternadas (220, 230): a reordenação canónica do texto inteiro seria quadrática.
    QString marcas;
    for (int i = 0; i < 100000; ++i) marcas.append(QChar(i % 2 ? u'\u0301' : u'\u0316'));
    const auto capitais = TabelaDe(0);
    FiltroListagem filtro(Portugues);
    filtro.DefinirTabela(capitais);
    EXPECT_EQ(filtro.Filtrar(marcas, 0).size(), capitais.size()) << "só marcas: o texto vazio, todas as linhas";
    EXPECT_EQ(filtro.Filtrar(marcas + u"z"_s, 0), Fresco(capitais, u"z"_s, 0));
    EXPECT_EQ(filtro.Filtrar(u"sa"_s + marcas + u"o"_s, 0), Fresco(capitais, u"sao"_s, 0));
}

// ---- Caixa de filtro: marcas empilhadas ----

TEST(FiltroCaixa, LimitarMarcasSoCortaPilhasLongas) {
    const QString trinta(MaxMarcasSeguidas, QChar(u'\u0301'));
    QString alternadas, comHifen, foraDoPlano;
    for (int i = 0; i < 100; ++i) alternadas.append(QChar(i % 2 ? u'\u0301' : u'\u0316'));
    for (int i = 0; i < MaxMarcasSeguidas + 1; ++i) comHifen += u"\u0301\u00AD"_s;
    for (int i = 0; i < MaxMarcasSeguidas + 1; ++i) Acrescentar(foraDoPlano, 0x1D167);
    struct Caso {
        const char* nome;
        QString texto;
        int cursor;
        QString esperado;
        int cursorEsperado;
    };
    const Caso casos[] = {
        {"SemMarcas", u"abc"_s, 2, u"abc"_s, 2},
        {"TrintaFicam", u"a"_s + trinta + u"b"_s, 32, u"a"_s + trinta + u"b"_s, 32},
        {"ATrigesimaPrimeiraCai", u"a"_s + trinta + u"\u0301b"_s, 33, u"a"_s + trinta + u"b"_s, 32},
        {"CursorAntesDoCorte", u"a"_s + trinta + u"\u0301b"_s, 1, u"a"_s + trinta + u"b"_s, 1},
        {"CadaLetraRecomeca", u"a"_s + trinta + u"\u0301e"_s + trinta + u"\u0301"_s, 64,
         u"a"_s + trinta + u"e"_s + trinta, 62},
        {"EspacoRecomeca", u"a"_s + trinta + u" \u0301"_s, 33, u"a"_s + trinta + u" \u0301"_s, 33},
        {"ClassesAlternadas", u"a"_s + alternadas, 101, u"a"_s + alternadas.left(MaxMarcasSeguidas), 31},
        // O hífen condicional fica (conta para o filtro); só a marca a mais sai.
        {"FormatoNaoSepara", u"a"_s + comHifen, 63, u"a"_s + comHifen.left(2 * MaxMarcasSeguidas) + u"\u00AD"_s, 62},
        {"MarcaForaDoPlanoBasico", u"a"_s + foraDoPlano, 63, u"a"_s + foraDoPlano.left(2 * MaxMarcasSeguidas), 61},
    };
    for (const auto& c : casos) {
        QString texto = c.texto;
        int cursor = c.cursor;
        LimitarMarcas(texto, cursor);
        EXPECT_EQ(texto, c.esperado) << c.nome;
        EXPECT_EQ(cursor, c.cursorEsperado) << c.nome;
    }
}

TEST(FiltroCaixa, TodasAsMarcasSaoLargadasPeloFiltro) {
    // É o que garante que cortar marcas na caixa não muda as linhas escolhidas.
    for (char32_t c = 0; c < 0x110000; ++c) {
        const auto categoria = QChar::category(c);
        if (categoria != QChar::Mark_NonSpacing && categoria != QChar::Mark_SpacingCombining &&
            categoria != QChar::Mark_Enclosing)
            continue;
        QString s;
        Acrescentar(s, c);
        ASSERT_TRUE(PrepararTexto(s, Portugues).isEmpty()) << std::hex << unsigned(c);
    }
}

// ---- Filtro incremental ----

class FiltroIncremental : public ::testing::Test {
protected:
    void SetUp() override { filtro.DefinirTabela(capitais); }
    std::vector<int> Escrever(std::u16string_view texto, int coluna) { return filtro.Filtrar(Q(texto), coluna); }
    std::vector<int> FrescoEm(std::u16string_view texto, int coluna) { return Fresco(capitais, Q(texto), coluna); }

    const std::vector<Linha> capitais = TabelaDe(0);
    FiltroListagem filtro{Portugues};
};

TEST_F(FiltroIncremental, ApagarOUltimoCaracterRepoeOTextoMaisCurto) {
    Escrever(u"i", 0);
    Escrever(u"ir", 0);
    EXPECT_EQ(Escrever(u"irl", 0).size(), 2u);
    const auto ir = Escrever(u"ir", 0);
    EXPECT_EQ(ir.size(), 12u);
    EXPECT_EQ(ir, FrescoEm(u"ir", 0));
    EXPECT_EQ(Escrever(u"i", 0), FrescoEm(u"i", 0));
    EXPECT_EQ(Escrever(u"", 0).size(), capitais.size());
}

TEST_F(FiltroIncremental, ColarEApagarDaOTextoMaisCurto) {
    Escrever(u"s", 0);
    Escrever(u"irlanda", 0);
    EXPECT_EQ(Escrever(u"irland", 0), FrescoEm(u"irland", 0));
    // Editar no meio com o mesmo comprimento mais um não é acrescentar no fim.
    Escrever(u"ilha", 0);
    EXPECT_EQ(Escrever(u"i lha", 0), FrescoEm(u"i lha", 0));
}

TEST_F(FiltroIncremental, TrocaDeColunaValeNaChamadaSeguinte) {
    Escrever(u"sa", 0);
    EXPECT_EQ(Visiveis(capitais, Escrever(u"sao", 1), 1),
              (Textos{u"São João", u"São José", u"São Salvador", u"São Domingos", u"São Dinis", u"São Pedro",
                      u"São Tomé"}));
    // Apagar para trás depois de voltar à coluna 0 não pode repor o resultado da coluna 1.
    EXPECT_EQ(Escrever(u"sa", 0), FrescoEm(u"sa", 0));
    Escrever(u"sao", 0);
    EXPECT_EQ(Visiveis(capitais, Escrever(u"sao", 1), 1).size(), 7u);
    EXPECT_EQ(Visiveis(capitais, Escrever(u"sao", 0), 0), SeteSao);
}

TEST_F(FiltroIncremental, NovaTabelaEsqueceOFiltroAnterior) {
    Escrever(u"ir", 1);
    const auto eurovisao = TabelaDe(9);
    filtro.DefinirTabela(eurovisao);
    EXPECT_EQ(Visiveis(eurovisao, filtro.Filtrar(u"irl"_s, 1), 0),
              (Textos{u"1970", u"1980", u"1987", u"1992", u"1993", u"1994", u"1996"}));
    EXPECT_EQ(filtro.Filtrar(u"ir"_s, 1), Fresco(eurovisao, u"ir"_s, 1));
}

// Sequências aleatórias de edições (semente fixa): a cada passo o resultado incremental é o de um
// filtro sem história. A cópia de um filtro acabado de preparar é esse filtro sem história.
void CompararComFresco(Categoria categoria, std::uint32_t semente) {
    const auto tabela = TabelaDe(categoria);
    FiltroListagem base(Portugues);
    base.DefinirTabela(tabela);
    FiltroListagem filtro = base;

    // Letras vindas das próprias células, para haver correspondências, e alguns casos difíceis.
    std::u16string alfabeto = u" \u00A0ł’ʻ\u0301*(ßSAOÃão";
    for (const auto& linha : tabela)
        for (auto celula : linha)
            for (char16_t c : celula)
                if (alfabeto.find(c) == std::u16string::npos && !QChar::isSurrogate(c))
                    alfabeto.push_back(c);

    std::mt19937 gerador(semente);
    auto sorteio = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(gerador); };

    int passos = 0;
    for (int sequencia = 0; sequencia < 400; ++sequencia) {
        std::u16string texto;
        int coluna = int(sorteio(2));
        for (int passo = 0; passo < 30; ++passo) {
            const std::size_t acao = sorteio(20);
            if (acao < 10) {
                texto.push_back(alfabeto[sorteio(alfabeto.size())]);
            } else if (acao < 14) {
                if (!texto.empty())
                    texto.pop_back();
            } else if (acao < 16) {
                // Colar um pedaço de uma célula, às vezes em minúsculas.
                std::u16string_view celula = tabela[sorteio(tabela.size())][sorteio(2)];
                const std::size_t inicio = sorteio(celula.size() + 1);
                texto = std::u16string(celula.substr(inicio, sorteio(celula.size() - inicio + 1)));
                if (sorteio(2))
                    texto = Q(texto).toLower().toStdU16String();
            } else if (acao < 18) {
                // Editar no meio: inserir ou apagar num ponto qualquer.
                const std::size_t ponto = sorteio(texto.size() + 1);
                if (sorteio(2) || ponto == texto.size())
                    texto.insert(texto.begin() + std::ptrdiff_t(ponto), alfabeto[sorteio(alfabeto.size())]);
                else
                    texto.erase(ponto, 1);
            } else if (acao < 19) {
                // Trocar de coluna só vale na próxima mudança de texto, que às vezes não é nenhuma.
                coluna = 1 - coluna;
                if (sorteio(2))
                    continue;
            } else {
                texto.clear();
            }
            const QString q = Q(texto);
            FiltroListagem fresco = base;
            ASSERT_EQ(filtro.Filtrar(q, coluna), fresco.Filtrar(q, coluna))
                << "categoria " << categoria << ", sequência " << sequencia << ", passo " << passo
                << ", coluna " << coluna << ", texto \"" << q.toStdString() << "\"";
            ++passos;
        }
    }
    EXPECT_GT(passos, 11000);
}

TEST(FiltroIncrementalAleatorio, IgualAoFrescoNoNobel) { CompararComFresco(2, 20240517u); }
TEST(FiltroIncrementalAleatorio, IgualAoFrescoNasCapitais) { CompararComFresco(0, 7u); }

} // namespace
} // namespace velmora
