// PDF: verificado no ficheiro real com qpdf e poppler (pdffonts, pdfinfo, pdftotext, pdftoppm)
// e com um leitor mínimo do próprio teste para o que o poppler normaliza (o espaço sem quebra).
#include "apoio.h"
#include "leitor_pdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>

#include <zlib.h>

using namespace velmora;
using namespace velmora::teste;

namespace {

// Área da tabela: 841.89 − 50 − 50 = 741.89 pt; linha de 22 px × (555.28 / 576) = 21.209 pt;
// cabem 34 linhas (34.98), a primeira é o cabeçalho repetido.
constexpr int DadosPorPagina = 33;
// Pixels to points: 555.28 pt (the A4 width 595.28 minus 20 on each side) over 576 px, about
// 0.964.
constexpr double Fator = 555.28 / 576;
// 22 × 0.964 ≈ 21.209 pt per row.
constexpr double AlturaLinha = 22 * Fator;

// Ceiling division with a minimum of one page. For example, 34 rows give (34 + 32) / 33 = 2, and 0
// rows give 1.
int PaginasEsperadas(int dados)
{
    return std::max(1, (dados + DadosPorPagina - 1) / DadosPorPagina);
}

// Saves through the code under test, so the command-line tools read a real file.
std::filesystem::path Gravar(const PastaTemporaria& pasta, const std::string& nome, const std::string& bytes)
{
    const auto caminho = pasta.caminho() / nome;
    GravarAtomico(caminho, bytes);
    return caminho;
}

// A non-zero exit is recorded as a failure, but the output is still returned so the caller's
// checks can report what came out.
std::string Ferramenta(const std::string& comando)
{
    const Saida s = Correr(comando);
    EXPECT_EQ(s.codigo, 0) << comando << "\n" << s.texto;
    return s.texto;
}

// Texto de cada página tal como um leitor o copia: um troço por posicionamento (Td), descodificado
// pelo ToUnicode de cada fonte.
std::vector<std::vector<std::u16string>> TextoPorPagina(const std::string& pdf)
{
    const DocumentoPdf documento = LerDocumento(pdf);
    std::vector<std::vector<std::u16string>> r;
    for (const auto& pagina : documento.paginas)
        r.push_back(documento.Trocos(pagina));
    return r;
}

} // namespace

namespace {

// Makes an expected cell comparable with pdftotext -layout output.
std::string Normalizar(std::u16string_view s)
{
    // O poppler escreve o espaço sem quebra como espaço e o -layout apara as pontas.
    std::string r = Utf8(s);
    // Each no-break space, two bytes in UTF-8, becomes one space; every pass searches again from
    // the start.
    for (std::size_t p; (p = r.find("\xC2\xA0")) != std::string::npos;)
        r.replace(p, 2, " ");
    return Aparar(r);
}

// Blank lines left by the layout are dropped, and the kept lines keep their leading spaces.
std::vector<std::string> NaoVazias(const std::string& pagina)
{
    std::vector<std::string> r;
    for (auto& l : Dividir(pagina, '\n'))
        if (!Aparar(l).empty())
            r.push_back(l);
    return r;
}

// pdftotext -layout separates columns with runs of spaces. Two or more spaces split the line,
// while single spaces inside a cell stay.
std::vector<std::string> Colunas(const std::string& linha)
{
    static const std::regex intervalo(R"( {2,})");
    std::vector<std::string> r;
    const std::string aparada = Aparar(linha);
    // Submatch -1 yields the text between the matches, that is, the cells.
    for (auto it = std::sregex_token_iterator(aparada.begin(), aparada.end(), intervalo, -1);
         it != std::sregex_token_iterator(); ++it)
        r.push_back(*it);
    return r;
}

// A grayscale raster from pdftoppm, row after row, one byte per pixel.
struct Imagem {
    int largura = 0, altura = 0;
    std::string cinzentos;
    // Soma de "escuridão" (255 − valor) num retângulo dado em pontos, com `ppp` pixels por ponto.
    long Escuridao(double x0, double y0, double x1, double y1, double ppp, int* minimo = nullptr) const
    {
        long soma = 0;
        int menor = 255;
        // Takes pixel indices from ceil(start × ppp) up to, but not including, the truncated end ×
        // ppp. For example, y0 = 52 at ppp 2 starts at row 104.
        for (int y = static_cast<int>(std::ceil(y0 * ppp)); y < static_cast<int>(y1 * ppp); ++y)
            for (int x = static_cast<int>(std::ceil(x0 * ppp)); x < static_cast<int>(x1 * ppp); ++x) {
                // Read as unsigned so that white is 255, not −1.
                const int v = static_cast<unsigned char>(cinzentos[static_cast<std::size_t>(y * largura + x)]);
                soma += 255 - v;
                menor = std::min(menor, v);
            }
        // For an empty rectangle the minimum stays 255, the same as white.
        if (minimo)
            *minimo = menor;
        return soma;
    }
};

// Renders one page to PGM and separates the binary header from the pixels.
Imagem Desenhar(const PastaTemporaria& pasta, const std::filesystem::path& pdf, int pagina, int dpi)
{
    const auto prefixo = pasta.caminho() / ("pagina" + std::to_string(pagina));
    // -singlefile names the output as the prefix plus .pgm, without a page number.
    Ferramenta("pdftoppm -gray -r " + std::to_string(dpi) + " -f " + std::to_string(pagina) + " -l "
               + std::to_string(pagina) + " -singlefile " + Citar(pdf) + " " + Citar(prefixo));
    const std::string pgm = LerFicheiro(prefixo.string() + ".pgm");
    std::smatch m;
    // Matches the P5 header with width, height and a maximum of 255 followed by one whitespace
    // byte; the pixels start right after the match.
    if (!std::regex_search(pgm, m, std::regex(R"(^P5\s+(\d+)\s+(\d+)\s+255\s)")))
        throw std::runtime_error("PGM inesperado");
    Imagem img;
    img.largura = std::stoi(m[1]);
    img.altura = std::stoi(m[2]);
    // The match starts at offset 0, so its length is exactly the header size.
    img.cinzentos = pgm.substr(static_cast<std::size_t>(m.length()));
    return img;
}

struct Palavra {
    double xMin, yMin, xMax, yMax;
    std::string texto;
};

// pdftotext -bbox writes HTML with one word element per word and its box in points, with y growing
// down the page.
std::vector<Palavra> Palavras(const PastaTemporaria& pasta, const std::filesystem::path& pdf, int pagina)
{
    const auto html = pasta.caminho() / "caixas.html";
    Ferramenta("pdftotext -bbox -f " + std::to_string(pagina) + " -l " + std::to_string(pagina) + " " + Citar(pdf)
               + " " + Citar(html));
    const std::string texto = LerFicheiro(html);
    // The word text is not HTML-unescaped, so it is compared raw.
    const std::regex palavra(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<Palavra> r;
    for (auto it = std::sregex_iterator(texto.begin(), texto.end(), palavra); it != std::sregex_iterator(); ++it)
        r.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
    return r;
}

} // namespace

TEST(PdfFerramentas, QpdfNaoEncontraErros)
{
    PastaTemporaria pasta;
    // An empty table, a mid-sized one and the largest one (29 pages).
    for (int dados : {0, 240, 953}) {
        const auto pdf = Gravar(pasta, "t.pdf", GerarPDF(TabelaSintetica(dados).tabela, OpcoesTeste()));
        const std::string saida = Ferramenta("qpdf --check " + Citar(pdf));
        // Both the success line and the absence of any warning are required.
        EXPECT_NE(saida.find("No syntax or stream encoding errors found"), std::string::npos) << saida;
        EXPECT_EQ(saida.find("WARNING"), std::string::npos) << saida;
    }
}

TEST(PdfFerramentas, FontesEmbebidasEmSubconjunto)
{
    PastaTemporaria pasta;
    const auto pdf = Gravar(pasta, "t.pdf", GerarPDF(TabelaSintetica(953).tabela, OpcoesTeste()));
    // The first two pdffonts lines are the column titles and the rule, so font rows start at index
    // 2.
    const auto linhas = NaoVazias(Ferramenta("pdffonts " + Citar(pdf)));
    ASSERT_GE(linhas.size(), 2u);
    // Each font needs a six-letter subset tag, CID TrueType with Identity-H, embedded, subset and
    // with ToUnicode, and generation 0.
    const std::regex fonte(R"(^([A-Z]{6})\+(\S+)\s+CID TrueType\s+Identity-H\s+yes\s+yes\s+yes\s+\d+\s+0\s*$)");
    std::vector<std::string> etiquetas, nomes;
    for (std::size_t i = 2; i < linhas.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(linhas[i], m, fonte)) << "fonte não embebida em subconjunto: " << linhas[i];
        etiquetas.push_back(m[1]);
        nomes.push_back(m[2]);
    }
    std::sort(etiquetas.begin(), etiquetas.end());
    // Each subset tag must be distinct across the fonts.
    EXPECT_EQ(std::adjacent_find(etiquetas.begin(), etiquetas.end()), etiquetas.end()) << "prefixos repetidos";
    // Arial → Liberation Sans (título e rodapé), Tahoma normal e negrito (tabela).
    auto tem = [&](const std::function<bool(const std::string&)>& f) { return std::any_of(nomes.begin(), nomes.end(), f); };
    EXPECT_TRUE(tem([](const std::string& n) { return n == "LiberationSans-Bold"; }));
    EXPECT_TRUE(tem([](const std::string& n) { return n == "LiberationSans"; }));
    EXPECT_TRUE(tem([](const std::string& n) { return n.find("Tahoma") != std::string::npos && n.find("Bold") != std::string::npos; }));
    EXPECT_TRUE(tem([](const std::string& n) { return n.find("Tahoma") != std::string::npos && n.find("Bold") == std::string::npos; }));
}

TEST(PdfFerramentas, InformacaoDoDocumentoSoAutorECriador)
{
    PastaTemporaria pasta;
    const OpcoesPDF opcoes = OpcoesTeste();
    const auto pdf = Gravar(pasta, "t.pdf", GerarPDF(TabelaSintetica(240).tabela, opcoes));
    const std::string info = Ferramenta("pdfinfo " + Citar(pdf));
    const std::string atribuicao = Utf8(opcoes.atribuicao);
    EXPECT_TRUE(std::regex_search(info, std::regex("(^|\n)Author: +" + atribuicao + "\n"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("(^|\n)Creator: +" + atribuicao + "\n"))) << info;
    // The document information carries no title, subject or keywords.
    for (const char* ausente : {"Title:", "Subject:", "Keywords:"})
        EXPECT_EQ(info.find(ausente), std::string::npos) << ausente << "\n" << info;
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Page size: +595\.28 x 841\.89 pts \(A4\))"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(PDF version: +1\.7)"))) << info;

    // Todas as páginas, não só a primeira, em A4 ao alto.
    const std::string porPagina = Ferramenta("pdfinfo -f 1 -l 99 " + Citar(pdf));
    // One size line per page must match A4: 240 rows give 8 pages.
    const std::regex a4(R"(Page +\d+ size: +595\.28 x 841\.89 pts \(A4\))");
    EXPECT_EQ(std::distance(std::sregex_iterator(porPagina.begin(), porPagina.end(), a4), std::sregex_iterator()),
              PaginasEsperadas(240));
}

TEST(PdfFerramentas, PaginasSegundoAsLinhasQueCabem)
{
    PastaTemporaria pasta;
    // Linhas de dados → páginas (33 por página, por baixo do cabeçalho repetido).
    const std::vector<std::pair<int, int>> casos = {{0, 1},   {1, 1},   {33, 1},  {34, 2}, {66, 2},
                                                    {67, 3},  {240, 8}, {953, 29}};
    // For example, 34 rows need a second page, and 953 rows need 29.
    for (auto [dados, paginas] : casos) {
        const auto pdf = Gravar(pasta, "t.pdf", GerarPDF(TabelaSintetica(dados).tabela, OpcoesTeste()));
        const std::string info = Ferramenta("pdfinfo " + Citar(pdf));
        EXPECT_TRUE(std::regex_search(info, std::regex("(^|\n)Pages: +" + std::to_string(paginas) + "\n")))
            << dados << " linhas de dados\n" << info;
    }
    // Sem linha nenhuma continua a haver uma página, com título, rodapé e número.
    const auto pdf = Gravar(pasta, "vazia.pdf", GerarPDF(Tabela{}, OpcoesTeste()));
    EXPECT_TRUE(std::regex_search(Ferramenta("pdfinfo " + Citar(pdf)), std::regex("(^|\n)Pages: +1\n")));
    // The title, attribution and page number are the only non-blank lines.
    const auto linhas = NaoVazias(Ferramenta("pdftotext -layout " + Citar(pdf) + " -"));
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(Aparar(linhas[0]), "Liga dos Campeções");
}

TEST(PdfTexto, CadaPaginaComTituloCabecalhoNumeroELinhasUmaSoVez)
{
    PastaTemporaria pasta;
    const TabelaFixa t = TabelaSintetica(953);
    const OpcoesPDF opcoes = OpcoesTeste();
    const auto pdf = Gravar(pasta, "t.pdf", GerarPDF(t.tabela, opcoes));
    // pdftotext ends every page with a form feed, so splitting leaves an empty last piece.
    std::vector<std::string> paginas = Dividir(Ferramenta("pdftotext -layout " + Citar(pdf) + " -"), '\f');
    ASSERT_EQ(paginas.back(), "");
    paginas.pop_back();
    ASSERT_EQ(paginas.size(), static_cast<std::size_t>(PaginasEsperadas(953)));

    std::vector<std::pair<std::string, std::string>> lidas;
    for (std::size_t p = 0; p < paginas.size(); ++p) {
        SCOPED_TRACE("página " + std::to_string(p + 1));
        const auto linhas = NaoVazias(paginas[p]);
        // Every page has at least a title, a table header and a footer.
        ASSERT_GE(linhas.size(), 3u);
        EXPECT_EQ(Aparar(linhas[0]), "Liga dos Campeções");
        EXPECT_EQ(Colunas(linhas[1]), (std::vector<std::string>{"PAÍS", "CAPITAL"})) << "cabeçalho da tabela";
        // The footer holds the attribution and the page number as two columns.
        EXPECT_EQ(Colunas(linhas.back()), (std::vector<std::string>{Utf8(opcoes.atribuicao), std::to_string(p + 1)}));
        const std::size_t dados = linhas.size() - 3;
        // Every page but the last holds exactly 33 data rows.
        if (p + 1 < paginas.size()) {
            EXPECT_EQ(dados, static_cast<std::size_t>(DadosPorPagina));
        }
        // Data lines lie between the table header line and the footer.
        for (std::size_t i = 2; i + 1 < linhas.size(); ++i) {
            const auto c = Colunas(linhas[i]);
            ASSERT_EQ(c.size(), 2u) << linhas[i];
            lidas.emplace_back(c[0], c[1]);
        }
    }
    // Todas as linhas de dados, pela ordem da grelha, cada uma uma só vez.
    std::vector<std::pair<std::string, std::string>> esperadas;
    // Row 0 is the header, repeated on every page, so it is not expected among the data.
    for (std::size_t i = 1; i < t.tabela.size(); ++i)
        esperadas.emplace_back(Normalizar(t.tabela[i][0]), Normalizar(t.tabela[i][1]));
    EXPECT_EQ(lidas, esperadas);
}

TEST(PdfTexto, TextoCopiadoIgualAoDaGrelha)
{
    // Inclui o espaço sem quebra nas pontas e no meio, que o poppler troca por espaço.
    const TabelaFixa t = TabelaSintetica(70);
    const OpcoesPDF opcoes = OpcoesTeste();
    // 70 rows give three pages of 33, 33 and 4 rows.
    const auto paginas = TextoPorPagina(GerarPDF(t.tabela, opcoes));
    ASSERT_EQ(paginas.size(), 3u);
    for (std::size_t p = 0; p < paginas.size(); ++p) {
        // The runs expected on a page are the title, attribution, page number and both header
        // cells, then every cell of that page's rows. Both lists are sorted, so drawing order does
        // not matter. The page-number digit works only while pages stay single digits.
        std::vector<std::u16string> esperado = {opcoes.cabecalho, opcoes.atribuicao,
                                                std::u16string(1, static_cast<char16_t>(u'1' + p)),
                                                std::u16string(t.tabela[0][0]), std::u16string(t.tabela[0][1])};
        // Page p takes rows 1 + 33p up to 33(p + 1); on the third page that is rows 67 to 70.
        for (std::size_t i = 1 + p * DadosPorPagina; i < std::min(t.tabela.size(), 1 + (p + 1) * DadosPorPagina); ++i)
            for (auto celula : t.tabela[i])
                esperado.emplace_back(celula);
        auto lido = paginas[p];
        std::sort(esperado.begin(), esperado.end());
        std::sort(lido.begin(), lido.end());
        EXPECT_TRUE(lido == esperado) << "página " << p + 1;
    }
}

TEST(PdfGeometria, FaixasETabelaNoSitio)
{
    PastaTemporaria pasta;
    const OpcoesPDF opcoes = OpcoesTeste();
    const auto pdf = Gravar(pasta, "t.pdf", GerarPDF(TabelaSintetica(70).tabela, opcoes));
    // Page 2 of 3 is full of rows and has the repeated header.
    const auto palavras = Palavras(pasta, pdf, 2); // uma página do meio: cabeçalho repetido
    ASSERT_FALSE(palavras.empty());
    constexpr double Centro = 595.28 / 2;

    // Bounding box of the words chosen by filtro; it stays at ±1e9 if none match.
    auto extensao = [&](auto filtro) {
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (const auto& w : palavras)
            if (filtro(w)) {
                x0 = std::min(x0, w.xMin), x1 = std::max(x1, w.xMax);
                y0 = std::min(y0, w.yMin), y1 = std::max(y1, w.yMax);
            }
        return std::array<double, 4>{x0, y0, x1, y1};
    };
    // Título centrado na faixa de 5 a 35 do topo.
    const auto titulo = extensao([](const Palavra& w) { return w.yMax < 50; });
    EXPECT_NEAR((titulo[0] + titulo[2]) / 2, Centro, 0.5);
    EXPECT_NEAR((titulo[1] + titulo[3]) / 2, 20, 2.0);
    // Número da página encostado à direita da sua faixa (10 para dentro).
    const auto numero = std::find_if(palavras.begin(), palavras.end(), [](const Palavra& w) { return w.texto == "2"; });
    ASSERT_NE(numero, palavras.end());
    // The page number's right edge sits 10 pt in from the page edge.
    EXPECT_NEAR(numero->xMax, 595.28 - 10, 0.3);
    EXPECT_NEAR((numero->yMin + numero->yMax) / 2, 841.89 - 20, 2.0);
    // Atribuição centrada na faixa do rodapé.
    const auto rodape = extensao([](const Palavra& w) { return w.yMin > 800 && w.texto != "2"; });
    EXPECT_NEAR((rodape[0] + rodape[2]) / 2, Centro, 0.5);
    EXPECT_NEAR((rodape[1] + rodape[3]) / 2, 841.89 - 20, 2.0);

    // Tabela: colunas a 20 e a 20 + 288 px, texto 2 px para dentro, linhas de 22 px.
    auto primeira = [&](const std::string& texto) {
        const auto w = std::find_if(palavras.begin(), palavras.end(), [&](const Palavra& p) { return p.texto == texto; });
        EXPECT_NE(w, palavras.end()) << texto;
        return w == palavras.end() ? Palavra{} : *w;
    };
    const Palavra pais = primeira("PAÍS"), capital = primeira("CAPITAL");
    EXPECT_NEAR(pais.xMin, 20 + 2 * Fator, 0.3);
    // The second column starts at 288 px, plus the 2 px padding.
    EXPECT_NEAR(capital.xMin, 20 + 290 * Fator, 0.3);
    // The header row is the first row below the 50 pt top margin, with its text centred
    // vertically.
    EXPECT_NEAR((capital.yMin + capital.yMax) / 2, 50 + AlturaLinha / 2, 1.5);
    const Palavra r1 = primeira("Resposta"); // primeira linha de dados da página
    EXPECT_NEAR(r1.xMin, capital.xMin, 0.3);
    // Consecutive rows are one row height apart, within 0.05 pt.
    EXPECT_NEAR(r1.yMin - capital.yMin, AlturaLinha, 0.05);
    // Words between the title band and the footer band must stay within the 50 pt margins.
    for (const auto& w : palavras)
        if (w.yMin > 40 && w.yMax < 805) {
            EXPECT_GE(w.yMin, 50.0) << w.texto;
            EXPECT_LE(w.yMax, 841.89 - 50) << w.texto;
        }
}

TEST(PdfDesenho, TextoLongoFicaDentroDaSuaCelula)
{
    PastaTemporaria pasta;
    TabelaFixa t;
    t.Linha(u"PAÍS", u"CAPITAL");
    // 120 wide letters are far more than a column holds, so any overflow would reach the empty
    // cell beside it.
    t.Linha(std::u16string(120, u'W'), u"");
    t.Linha(u"Curto", std::u16string(120, u'M'));
    t.Linha(u"Depois", u"fim");
    const auto pdf = Gravar(pasta, "t.pdf", GerarPDF(t.tabela, OpcoesTeste()));
    // At 72 dpi one pixel is one point, hence ppp 1 below.
    const Imagem img = Desenhar(pasta, pdf, 1, 72);
    // The 2 pt inset keeps the grid lines out of the sums.
    const double margem = 2; // longe das linhas da grelha
    const double x0 = 20, x1 = 20 + 288 * Fator, x2 = 595.28 - 20;
    const double topo1 = 50 + AlturaLinha, topo2 = 50 + 2 * AlturaLinha;
    // A darkness sum above 20000 means text is present; a minimum of at least 250 means the region
    // is near white throughout.
    int minimo = 0;
    // Linha 1: a coluna 0 tem texto, a coluna 1 (vazia) fica branca.
    EXPECT_GT(img.Escuridao(x0 + margem, topo1 + margem, x1 - margem, topo1 + AlturaLinha - margem, 1), 20000);
    img.Escuridao(x1 + margem, topo1 + margem, x2 - margem, topo1 + AlturaLinha - margem, 1, &minimo);
    EXPECT_GE(minimo, 250) << "o texto da coluna 0 passou para a coluna 1";
    // Linha 2: o texto da coluna 1 não passa da margem direita da página.
    EXPECT_GT(img.Escuridao(x1 + margem, topo2 + margem, x2 - margem, topo2 + AlturaLinha - margem, 1), 20000);
    // From the table's right edge to the page edge.
    img.Escuridao(x2 + margem, topo2 + margem, 595, topo2 + AlturaLinha - margem, 1, &minimo);
    EXPECT_GE(minimo, 250) << "o texto da coluna 1 saiu da tabela";
}

TEST(PdfDesenho, CabecalhoDaTabelaEmNegrito)
{
    // O mesmo texto no cabeçalho e na primeira linha: o cabeçalho tem de sair bem mais carregado.
    PastaTemporaria pasta;
    TabelaFixa t;
    t.Linha(u"Mesmo texto", u"Outro");
    t.Linha(u"Mesmo texto", u"Outro");
    const auto pdf = Gravar(pasta, "t.pdf", GerarPDF(t.tabela, OpcoesTeste()));
    // At 144 dpi there are two pixels per point, hence ppp 2.
    const Imagem img = Desenhar(pasta, pdf, 1, 144);
    const double x1 = 20 + 288 * Fator;
    // Same column and insets for both rows, so only the weight of the text differs.
    const long cabecalho = img.Escuridao(22, 52, x1 - 2, 50 + AlturaLinha - 2, 2);
    const long dados = img.Escuridao(22, 52 + AlturaLinha, x1 - 2, 50 + 2 * AlturaLinha - 2, 2);
    ASSERT_GT(dados, 0);
    // The header must be over 1.3 times darker than the identical data text.
    EXPECT_GT(static_cast<double>(cabecalho) / dados, 1.3) << cabecalho << " / " << dados;
}

TEST(PdfFluxos, TodosComprimidosComZlibNivel9)
{
    const std::string pdf = GerarPDF(TabelaSintetica(100).tabela, OpcoesTeste());
    int fluxos = 0;
    for (const auto& [numero, o] : LerObjetos(pdf)) {
        if (!o.temFluxo)
            continue;
        ++fluxos;
        // The space between /Filter and /FlateDecode is optional.
        EXPECT_TRUE(std::regex_search(o.dicionario, std::regex(R"(/Filter ?/FlateDecode)"))) << numero;
        // Cabeçalho zlib 78 DA = compressão máxima; e voltar a comprimir no nível 9 dá os mesmos bytes.
        ASSERT_GE(o.fluxo.size(), 2u);
        EXPECT_EQ(static_cast<unsigned char>(o.fluxo[0]), 0x78) << numero;
        EXPECT_EQ(static_cast<unsigned char>(o.fluxo[1]), 0xDA) << numero;
        // Recompressing the inflated data at level 9 with default zlib settings must give the same
        // bytes. That pins both the level and the settings.
        const std::string cru = Inflar(o.fluxo);
        // compressBound is the worst-case size; the buffer is trimmed to the real length
        // afterwards.
        uLongf tamanho = compressBound(static_cast<uLong>(cru.size()));
        std::string outra(tamanho, '\0');
        compress2(reinterpret_cast<Bytef*>(outra.data()), &tamanho, reinterpret_cast<const Bytef*>(cru.data()),
                  static_cast<uLong>(cru.size()), 9);
        outra.resize(tamanho);
        EXPECT_TRUE(outra == o.fluxo) << numero;
    }
    // 4 páginas e, por fonte (pelo menos 4), o ficheiro, o CIDToGIDMap e o ToUnicode.
    EXPECT_GE(fluxos, 4 + 3 * 4);
}

TEST(PdfDeterminismo, MesmaTabelaMesmosBytes)
{
    const TabelaFixa t = TabelaSintetica(100);
    // Two generations of the same table in one process must match byte for byte.
    EXPECT_TRUE(GerarPDF(t.tabela, OpcoesTeste()) == GerarPDF(t.tabela, OpcoesTeste()));
}

// Quem copia ou extrai o texto recebe as linhas pela ordem da grelha, também as que têm células
// cortadas na borda.
TEST(PdfTexto, LinhasCortadasFicamNaSuaOrdem)
{
    PastaTemporaria pasta;
    TabelaFixa t;
    t.Linha(u"ÁLBUM", u"ARTISTA");
    std::vector<std::string> ordem;
    for (int i = 1; i <= 12; ++i) {
        // Row letters run from 'B' to 'M', so every key and answer is unique in the extracted
        // text.
        const std::u16string n = std::u16string(1, static_cast<char16_t>(u'A' + i));
        // Rows 2, 6 and 10 get twelve extra words, enough to be cut at the cell border.
        const bool longa = i % 4 == 2;
        std::u16string chave = u"Chave" + n;
        if (longa)
            for (int k = 0; k < 12; ++k)
                chave += u" palavra" + n;
        t.Linha(chave, u"Resposta" + n);
        ordem.push_back("Chave" + Utf8(n));
        ordem.push_back("Resposta" + Utf8(n));
    }
    const auto pdf = Gravar(pasta, "t.pdf", GerarPDF(t.tabela, OpcoesTeste()));
    // The default mode orders text by layout, and -raw follows the content stream; both must give
    // grid order.
    for (const char* modo : {"", "-raw "}) {
        const std::string texto = Ferramenta(std::string("pdftotext ") + modo + Citar(pdf) + " -");
        std::size_t anterior = 0;
        for (const auto& palavra : ordem) {
            // find gives the first occurrence, which must come after the previous word's.
            const std::size_t pos = texto.find(palavra);
            ASSERT_NE(pos, std::string::npos) << palavra;
            EXPECT_GT(pos, anterior) << modo << palavra << " fora de ordem:\n" << texto;
            anterior = pos;
        }
    }
}
