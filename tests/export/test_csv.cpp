// CSV: bytes exatos (BOM, CR LF em todas as linhas, separador, as três regras de aspas).
#include "apoio.h"

#include <gtest/gtest.h>

#include <regex>

using namespace velmora;
using namespace velmora::teste;

namespace {

const std::string Bom = "\xEF\xBB\xBF";

// Returns the records with the byte order mark and their CR LF endings removed. A missing final CR
// LF or a bare LF is recorded as a test failure, but the lines are still returned so the caller's
// count checks can still run.
std::vector<std::string> Linhas(const std::string& csv)
{
    // Cada linha acaba em CR LF: partir por LF e exigir o CR antes de cada um.
    std::vector<std::string> linhas = Dividir(csv.substr(Bom.size()), '\n');
    // The output ends with CR LF, so splitting on LF leaves one empty piece after the last record.
    // That piece is dropped just below.
    EXPECT_EQ(linhas.back(), "") << "a última linha também acaba em CR LF";
    linhas.pop_back();
    for (auto& l : linhas) {
        // The last byte of each non-empty line is removed whether or not it was the CR, so a
        // bare-LF line shows up both here and in later content checks.
        EXPECT_FALSE(l.empty() || l.back() != '\r') << "LF sem CR antes: " << l;
        if (!l.empty())
            l.pop_back();
    }
    return linhas;
}

} // namespace

TEST(CsvExportacao, CapitaisComPontoEVirgula)
{
    // 240 data rows plus the header, hence the 241 records expected below.
    const TabelaFixa t = TabelaSintetica(240);
    const std::string csv = GerarCSV(t.tabela, u';');

    ASSERT_EQ(csv.substr(0, 3), Bom);
    // The 15 bytes cover both header fields, the separator and CR LF; the accented letter takes
    // two bytes in UTF-8.
    EXPECT_EQ(csv.substr(3, 15), "PA\xC3\x8DS;CAPITAL\r\n");
    const std::string fim = "Zimb\xC3\xA1" "bue;Harare\r\n";
    ASSERT_GE(csv.size(), fim.size());
    EXPECT_EQ(csv.substr(csv.size() - fim.size()), fim);

    const auto linhas = Linhas(csv);
    ASSERT_EQ(linhas.size(), 241u);
    // Sem separador nem aspas nos textos: cada campo sai tal e qual, com os seus bytes UTF-8.
    for (std::size_t i = 0; i < linhas.size(); ++i)
        EXPECT_EQ(linhas[i], Utf8(t.tabela[i][0]) + ";" + Utf8(t.tabela[i][1])) << "linha " << i;
}

TEST(CsvExportacao, NobelTemUmaLinhaPorLinhaDaGrelha)
{
    // 953 data rows plus the header give 954 records; only the count is checked, here with a comma
    // separator.
    const TabelaFixa t = TabelaSintetica(953);
    EXPECT_EQ(Linhas(GerarCSV(t.tabela, u',')).size(), 954u);
}

TEST(CsvExportacao, RegrasDeCampo)
{
    struct Caso {
        const char* nome;
        std::u16string celula;
        char16_t separador;
        std::string campo;
    };
    // The expected fields show the rules: quote a field that contains the separator or a quote, or
    // is empty, and double its inner quotes. Spaces and no-break spaces at the ends are kept
    // unquoted.
    const std::vector<Caso> casos = {
        {"chave de futebol com barra", u"1988 / 1989 (TCE)", u'/', "\"1988 / 1989 (TCE)\""},
        {"barra sem ser separador", u"Ilhas Malvinas/Falkland", u';', "Ilhas Malvinas/Falkland"},
        {"barra como separador", u"Ilhas Malvinas/Falkland", u'/', "\"Ilhas Malvinas/Falkland\""},
        {"vírgula como separador", u"a,b", u',', "\"a,b\""},
        {"vírgula sem ser separador", u"a,b", u';', "a,b"},
        {"ponto e vírgula como separador", u"x;y", u';', "\"x;y\""},
        {"aspas duplicadas e campo entre aspas", u"diz \"olá\"", u';', "\"diz \"\"ol\xC3\xA1\"\"\""},
        {"só aspas", u"\"", u',', "\"\"\"\""},
        {"aspas e separador", u"a/\"b\"", u'/', "\"a/\"\"b\"\"\""},
        {"célula vazia", u"", u';', "\"\""},
        {"célula vazia com outro separador", u"", u'/', "\"\""},
        {"espaços nas pontas ficam", u" a ", u';', " a "},
        {"espaço sem quebra nas pontas fica", u"\u00A0Nome\u00A0", u';', "\xC2\xA0Nome\xC2\xA0"},
        {"U+2019, U+02BB, U+0142 em UTF-8", u"d\u2019Ávila Hawai\u02BBi ł", u';',
         "d\xE2\x80\x99\xC3\x81vila Hawai\xCA\xBBi \xC5\x82"},
        {"separador fora do ASCII", u"a\u060Cb", u'\u060C', "\"a\xD8\x8C" "b\""},
    };
    for (const auto& c : casos) {
        TabelaFixa t;
        // A fixed first record shows that only the field under test gets quotes, never the header
        // or the other cell.
        t.Linha(u"K", u"V");
        t.Linha(c.celula, u"fim");
        std::string sep;
        // The separator is encoded to UTF-8 like the cells, so a non-ASCII separator takes several
        // bytes in the expected text.
        sep = Utf8(std::u16string(1, c.separador));
        const std::string esperado = Bom + "K" + sep + "V\r\n" + c.campo + sep + "fim\r\n";
        EXPECT_EQ(GerarCSV(t.tabela, c.separador), esperado) << c.nome;
    }
}

TEST(CsvExportacao, BarraComoSeparadorSoAfetaAsCelulasComBarra)
{
    // Como no futebol: todas as chaves têm " / ", nenhum clube tem.
    TabelaFixa t;
    t.Linha(u"ÉPOCA", u"VENCEDOR");
    // 68 seasons, 1955 / 1956 up to 2022 / 2023, so the table has 69 rows with the header.
    for (int ano = 1955; ano < 2023; ++ano) {
        const std::string a = std::to_string(ano), b = std::to_string(ano + 1);
        t.Linha(std::u16string(a.begin(), a.end()) + u" / " + std::u16string(b.begin(), b.end()) + u" (TCE)",
                u"Clube Atlético São José");
    }
    const auto linhas = Linhas(GerarCSV(t.tabela, u'/'));
    ASSERT_EQ(linhas.size(), t.tabela.size());
    EXPECT_EQ(linhas[0], "\xC3\x89POCA/VENCEDOR");
    // Every key contains the slash separator and must be quoted; the club name has no slash and
    // stays bare.
    const std::regex forma(R"re("\d{4} / \d{4} \(TCE\)"/Clube Atlético São José)re");
    for (std::size_t i = 1; i < linhas.size(); ++i)
        EXPECT_TRUE(std::regex_match(linhas[i], forma)) << linhas[i];
}

TEST(CsvExportacao, TabelaSoComCabecalho)
{
    TabelaFixa t;
    // An empty header cell is quoted like any empty cell, and a header-only table still ends its
    // one record with CR LF.
    t.Linha(u"PAÍS", u"");
    EXPECT_EQ(GerarCSV(t.tabela, u','), Bom + "PA\xC3\x8DS,\"\"\r\n");
}
