// Cada categoria exportada como a janela de listagem a exporta: o glifo desenhado para cada
// carácter é o da fonte de origem (a embutida no executável com o mesmo nome PostScript), e o
// texto que se extrai é o das células.
#include "apoio.h"
#include "bank/banco.h"
#include "export/fontes_embutidas.h"
#include "engine/jogo.h"
#include "leitor_pdf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

using namespace velmora;
using namespace velmora::teste;

namespace {

constexpr std::size_t DadosPorPagina = 33;

struct Caso {
    std::string nome;
    TabelaFixa tabela;
    OpcoesPDF opcoes;
};

// A tabela e as opções de TfrmExibir::btPDFClick para o item i da listagem.
Caso DaListagem(int i)
{
    const EntradaListagem& e = Listagem(i);
    Caso c{"listagem" + std::to_string(i), {}, {}};
    c.tabela.Linha(std::u16string(e.cabecalho0), std::u16string(e.cabecalho1));
    for (int r = 0; r < NumLinhas(e.categoria); ++r)
        c.tabela.Linha(std::u16string(Chave(e.categoria, r)), std::u16string(Resposta(e.categoria, r)));
    c.opcoes.largurasColunas = {288, 288};
    c.opcoes.alturaLinha = 22;
    c.opcoes.alturaLetra = 13;
    c.opcoes.atribuicao = std::u16string(TextoAtribuicao);
    c.opcoes.cabecalho = std::u16string(e.nomeExportacao);
    return c;
}

// Células recortadas a meio de uma página, com o cabeçalho em negrito antes: depois de cada Q a
// fonte volta à de antes do q, e o leitor tem de a encontrar lá sem novo Tf.
Caso Recortada()
{
    Caso c{"recortada", {}, OpcoesTeste()};
    c.tabela.Linha(u"ÁLBUM", u"ARTISTA");
    for (int i = 0; i < 40; ++i) {
        std::u16string a = u"Linha " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
        std::u16string b = u"Hawai\u02BBi \u00A0fim";
        if (i % 3 == 0)
            for (int k = 0; k < 15; ++k)
                a += u" palavra\u00A0Łódź";
        if (i % 5 == 2)
            b = std::u16string(120, u'M');
        c.tabela.Linha(std::move(a), std::move(b));
    }
    return c;
}

// Numa deque: as linhas das tabelas são vistas sobre textos que não podem mudar de sítio.
const std::deque<Caso>& TodosOsCasos()
{
    static const std::deque<Caso> casos = [] {
        std::deque<Caso> r;
        for (int i = 0; i < NumCategorias; ++i)
            r.push_back(DaListagem(i));
        r.push_back({"sintetica", TabelaSintetica(70), OpcoesTeste()});
        r.push_back(Recortada());
        return r;
    }();
    return casos;
}

// ---- Glifos ----

FT_Library FreeType()
{
    static FT_Library biblioteca = [] {
        FT_Library b = nullptr;
        FT_Init_FreeType(&b);
        return b;
    }();
    return biblioteca;
}

struct Face {
    FT_Face ft = nullptr;
    Face() = default;
    Face(const Face&) = delete;
    ~Face()
    {
        if (ft)
            FT_Done_Face(ft);
    }
};

// Contorno sem escala nem instruções: pontos, marcas de ponto na curva e fins de contorno.
struct Contorno {
    std::vector<std::pair<long, long>> pontos;
    std::vector<int> marcas;
    std::vector<int> fins;
    bool operator==(const Contorno&) const = default;
};

std::optional<Contorno> DesenhoDe(FT_Face face, unsigned glifo)
{
    if (glifo >= static_cast<unsigned>(face->num_glyphs)
        || FT_Load_Glyph(face, glifo, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return std::nullopt;
    const FT_Outline& o = face->glyph->outline;
    Contorno c;
    for (int i = 0; i < o.n_points; ++i) {
        c.pontos.emplace_back(o.points[i].x, o.points[i].y);
        c.marcas.push_back(FT_CURVE_TAG(o.tags[i]));
    }
    for (int i = 0; i < o.n_contours; ++i)
        c.fins.push_back(o.contours[i]);
    return c;
}

// O carácter que a fonte desenha com este contorno, para a mensagem de erro dizer o que se lê.
std::u16string ParecidoCom(FT_Face face, const std::optional<Contorno>& desenho)
{
    if (!desenho)
        return u"(glifo inexistente)";
    FT_UInt glifo = 0;
    for (FT_ULong c = FT_Get_First_Char(face, &glifo); glifo != 0; c = FT_Get_Next_Char(face, c, &glifo))
        if (c < 0x10000 && DesenhoDe(face, glifo) == desenho)
            return std::u16string(1, static_cast<char16_t>(c));
    return u"?";
}

// A fonte embutida no executável com este nome PostScript (o PDF embebe subconjuntos delas).
std::vector<std::unique_ptr<Face>> FacesDeOrigem(const std::string& nomePostScript)
{
    std::vector<std::unique_ptr<Face>> faces;
    for (FonteEmbutida fonte : TodasAsFontesEmbutidas) {
        const std::string_view bytes = BytesFonte(fonte);
        auto f = std::make_unique<Face>();
        if (FT_New_Memory_Face(FreeType(), reinterpret_cast<const FT_Byte*>(bytes.data()),
                               static_cast<FT_Long>(bytes.size()), 0, &f->ft)
            != 0)
            continue;
        if (const char* nome = FT_Get_Postscript_Name(f->ft); nome && nomePostScript == nome)
            faces.push_back(std::move(f));
    }
    return faces;
}

char32_t PontoCodigo(const std::u16string& s)
{
    if (s.size() == 2 && s[0] >= 0xD800 && s[0] < 0xDC00)
        return 0x10000 + ((s[0] - 0xD800) << 10) + (s[1] - 0xDC00);
    if (s.size() != 1)
        throw std::runtime_error("ToUnicode com mais de um carácter por CID");
    return s[0];
}

// Verifica cada CID mostrado: o glifo para que o CIDToGIDMap aponta no subconjunto embebido tem
// o mesmo contorno que o glifo do carácter (segundo o ToUnicode) na fonte de origem.
// Devolve as discrepâncias, uma por linha.
std::string GlifosDiferentes(const DocumentoPdf& documento)
{
    std::string erros;
    int contados = 0;
    for (const auto& [recurso, fonte] : documento.fontes) {
        std::set<unsigned> mostrados;
        for (const auto& pagina : documento.paginas)
            for (const auto& m : pagina.mostragens)
                if (m.recurso == recurso)
                    for (std::size_t k = 0; k + 1 < m.codigos.size(); k += 2)
                        mostrados.insert(static_cast<unsigned char>(m.codigos[k]) << 8
                                         | static_cast<unsigned char>(m.codigos[k + 1]));
        const std::string nomePS = fonte.nomeBase.substr(fonte.nomeBase.find('+') + 1);
        const auto origens = FacesDeOrigem(nomePS);
        if (origens.empty()) {
            erros += recurso + ": fonte de origem " + nomePS + " não encontrada\n";
            continue;
        }
        Face embebida;
        if (FT_New_Memory_Face(FreeType(), reinterpret_cast<const FT_Byte*>(fonte.ficheiro.data()),
                               static_cast<FT_Long>(fonte.ficheiro.size()), 0, &embebida.ft)
            != 0) {
            erros += recurso + ": FontFile2 ilegível\n";
            continue;
        }
        for (unsigned cid : mostrados) {
            const auto u = fonte.unicode.find(cid);
            if (u == fonte.unicode.end()) {
                erros += recurso + ": CID " + std::to_string(cid) + " sem ToUnicode\n";
                continue;
            }
            const char32_t c = PontoCodigo(u->second);
            const auto desenhado = DesenhoDe(embebida.ft, fonte.Glifo(cid));
            bool igual = false;
            for (const auto& origem : origens) {
                const unsigned g = FT_Get_Char_Index(origem->ft, c);
                igual = igual || (g != 0 && desenhado && DesenhoDe(origem->ft, g) == desenhado);
            }
            if (!igual && ++contados <= 20) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
                erros += recurso + " (" + nomePS + ") CID " + std::to_string(cid) + ": devia ser " + hex + " '"
                         + Utf8(u->second) + "', desenha '" + Utf8(ParecidoCom(origens[0]->ft, desenhado)) + "'\n";
            }
        }
    }
    if (contados > 20)
        erros += "... e mais " + std::to_string(contados - 20) + "\n";
    return erros;
}

// ---- Texto extraído ----

// O poppler devolve o espaço sem quebra como espaço.
std::string Normalizar(std::u16string_view s)
{
    std::string r = Utf8(s);
    for (std::size_t p; (p = r.find("\xC2\xA0")) != std::string::npos;)
        r.replace(p, 2, " ");
    return r;
}

std::vector<std::string> Palavras(const std::string& texto)
{
    std::vector<std::string> r;
    std::string palavra;
    for (char c : texto) {
        if (c == ' ' || c == '\n') {
            if (!palavra.empty())
                r.push_back(palavra);
            palavra.clear();
        } else {
            palavra += c;
        }
    }
    if (!palavra.empty())
        r.push_back(palavra);
    return r;
}

// Texto de cada página pelo pdftotext -raw: pela ordem do fluxo, como quem copia a página toda.
std::vector<std::string> TextoExtraido(const std::string& pdf)
{
    PastaTemporaria pasta;
    const auto caminho = pasta.caminho() / "t.pdf";
    std::ofstream(caminho, std::ios::binary) << pdf;
    const Saida s = Correr("pdftotext -raw -enc UTF-8 " + Citar(caminho) + " -");
    if (s.codigo != 0)
        throw std::runtime_error("pdftotext: " + s.texto);
    std::vector<std::string> paginas = Dividir(s.texto, '\f');
    if (!paginas.empty() && paginas.back().empty())
        paginas.pop_back();
    return paginas;
}

class PdfCategorias : public ::testing::TestWithParam<std::size_t> {
protected:
    static const Caso& caso() { return TodosOsCasos()[GetParam()]; }
    static std::string Pdf()
    {
        static std::map<std::size_t, std::string> gerados;
        auto& pdf = gerados[GetParam()];
        if (pdf.empty())
            pdf = GerarPDF(caso().tabela.tabela, caso().opcoes);
        return pdf;
    }
    // Linhas da tabela na página p: o cabeçalho e as de dados que lhe cabem.
    static std::vector<LinhaTabela> LinhasDaPagina(std::size_t p)
    {
        const Tabela& t = caso().tabela.tabela;
        std::vector<LinhaTabela> r = {t[0]};
        for (std::size_t i = 1 + p * DadosPorPagina; i < std::min(t.size(), 1 + (p + 1) * DadosPorPagina); ++i)
            r.push_back(t[i]);
        return r;
    }
};

TEST_P(PdfCategorias, CadaGlifoEmbebidoEOdaFonteDeOrigem)
{
    const DocumentoPdf documento = LerDocumento(Pdf());
    EXPECT_EQ(documento.contagem, static_cast<int>(documento.paginas.size()));
    EXPECT_EQ(GlifosDiferentes(documento), "");
}

TEST_P(PdfCategorias, TextoMostradoPelaOrdemDasCelulas)
{
    // Pelo ToUnicode, troço a troço: cabeçalho, células linha a linha, título, rodapé e número.
    const DocumentoPdf documento = LerDocumento(Pdf());
    const std::size_t dados = caso().tabela.tabela.size() - 1;
    ASSERT_EQ(documento.paginas.size(), std::max<std::size_t>(1, (dados + DadosPorPagina - 1) / DadosPorPagina));
    for (std::size_t p = 0; p < documento.paginas.size(); ++p) {
        std::vector<std::u16string> esperado;
        for (const auto& linha : LinhasDaPagina(p))
            for (auto celula : linha)
                if (!celula.empty())
                    esperado.emplace_back(celula);
        esperado.push_back(caso().opcoes.cabecalho);
        esperado.push_back(caso().opcoes.atribuicao);
        const std::string numero = std::to_string(p + 1);
        esperado.emplace_back(numero.begin(), numero.end());
        EXPECT_TRUE(documento.Trocos(documento.paginas[p]) == esperado) << "página " << p + 1;
    }
}

// Só as categorias do banco: o pdftotext perde o que sai da página, e as células sintéticas
// recortadas à direita vão além dela.
class PdfCategoriasDoBanco : public PdfCategorias {};

TEST_P(PdfCategoriasDoBanco, TextoExtraidoIgualAsCelulas)
{
    // Palavra a palavra, porque a separação (espaço ou mudança de linha) depende das posições:
    // uma célula recortada continua por baixo da seguinte e o pdftotext muda aí de linha.
    const auto paginas = TextoExtraido(Pdf());
    const std::size_t dados = caso().tabela.tabela.size() - 1;
    ASSERT_EQ(paginas.size(), std::max<std::size_t>(1, (dados + DadosPorPagina - 1) / DadosPorPagina));
    for (std::size_t p = 0; p < paginas.size(); ++p) {
        std::string esperado;
        for (const auto& linha : LinhasDaPagina(p))
            esperado += Normalizar(linha[0]) + " " + Normalizar(linha[1]) + "\n";
        esperado += Normalizar(caso().opcoes.cabecalho) + "\n" + Normalizar(caso().opcoes.atribuicao) + " "
                    + std::to_string(p + 1);
        EXPECT_EQ(Palavras(paginas[p]), Palavras(esperado)) << "página " << p + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Todas, PdfCategorias, ::testing::Range<std::size_t>(0, TodosOsCasos().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& i) { return TodosOsCasos()[i.param].nome; });
INSTANTIATE_TEST_SUITE_P(Todas, PdfCategoriasDoBanco,
                         ::testing::Range<std::size_t>(0, static_cast<std::size_t>(NumCategorias)),
                         [](const ::testing::TestParamInfo<std::size_t>& i) { return TodosOsCasos()[i.param].nome; });

} // namespace
