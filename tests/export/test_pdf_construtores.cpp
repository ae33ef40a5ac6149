// Construtores do PDF, byte a byte: valores, matrizes, dicionários, o escritor do ficheiro,
// o fluxo de conteúdo e as peças das fontes embebidas.
#include "leitor_pdf.h"
#include "export/pdf_conteudo.h"
#include "export/pdf_fontes.h"
#include "export/pdf_objetos.h"
#include "export/pdf_pagina.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <type_traits>

#include <zlib.h>

using namespace velmora;
using namespace velmora::exportar_interno;
using namespace velmora::exportar_interno::pdf;

namespace {

// O que não deve compilar: um booleano escrito como 1 e texto cru que ninguém escapou.
static_assert(!std::is_constructible_v<Valor, bool>);
// Text can reach a Valor only through Valor::Texto, Valor::Hex or Nome, so both a C string and a
// std::string must be rejected at compile time.
static_assert(!std::is_constructible_v<Valor, const char*>);
static_assert(!std::is_constructible_v<Valor, std::string>);

// Starts from an empty string because EscreverNumero appends, so the result holds only the bytes
// of one number.
std::string Numero(double v)
{
    std::string s;
    EscreverNumero(s, v);
    return s;
}

TEST(PdfValores, NumerosReaisComTresCasasNoMaximo)
{
    // Reals are rounded to three decimals with no trailing zeros and no exponent, and any result
    // that rounds to zero prints as "0", never "-0". For example, 555.28 / 576 = 0.96403 prints as
    // 0.964, and 13 times that is 12.53236, which prints as 12.532.
    const std::vector<std::pair<double, std::string>> casos = {
        {0, "0"},          {-0.0, "0"},         {1, "1"},           {0.5, "0.5"},
        {595.28, "595.28"}, {21.2090000001, "21.209"}, {-21.209, "-21.209"}, {-12.3456, "-12.346"},
        {0.0004, "0"},     {-0.0004, "0"},      {1e6, "1000000"},   {123.45, "123.45"},
        {555.28 / 576, "0.964"}, {13 * 555.28 / 576, "12.532"}};
    for (const auto& [v, esperado] : casos)
        EXPECT_EQ(Numero(v), esperado) << v;
    // The integer overload writes a long long exactly, beyond 32 bits. The loop appends the space,
    // so the expected text ends in one.
    std::string inteiros;
    for (long long v : {0LL, -7LL, 1234567890123LL}) {
        EscreverNumero(inteiros, v);
        inteiros += ' ';
    }
    EXPECT_EQ(inteiros, "0 -7 1234567890123 ");
}

TEST(PdfValores, CadaTipoEscritoComoOPdfOLe)
{
    // Names escape every byte outside the regular characters as #XX: a space becomes #20, #
    // becomes #23, and bytes from 0x7F up are escaped one by one. Texto keeps plain ASCII as a
    // literal string, escaping only the parentheses and backslash. A tab or a non-ASCII character
    // switches the whole string to UTF-16BE hex behind FEFF, and U+1F600 becomes the surrogate
    // pair D83D DE00.
    const std::vector<std::pair<Valor, std::string>> casos = {
        {Valor(42), "42"},
        {Valor(std::size_t{7}), "7"},
        {Valor(2.5), "2.5"},
        {Valor(Ref{12}), "12 0 R"},
        {Valor(Nome{"Type"}), "/Type"},
        {Valor(Nome{"ABCDEF+Liberation-Sans_1.2"}), "/ABCDEF+Liberation-Sans_1.2"},
        {Valor(Nome{""}), "/"},
        // Fora dos caracteres regulares, #XX: o nome não pode fechar a matriz nem o dicionário.
        {Valor(Nome{"a b#c"}), "/a#20b#23c"},
        {Valor(Nome{"(/)[]<>{}%"}), "/#28#2F#29#5B#5D#3C#3E#7B#7D#25"},
        {Valor(Nome{"\xC3\xA9\x7F"}), "/#C3#A9#7F"},
        {Valor::Texto(u"Velmora Quiz"), "(Velmora Quiz)"},
        {Valor::Texto(u""), "()"},
        {Valor::Texto(u"a(b)c\\d"), "(a\\(b\\)c\\\\d)"},
        {Valor::Texto(u"ação"), "<FEFF006100E700E3006F>"},
        {Valor::Texto(u"\t"), "<FEFF0009>"},
        {Valor::Texto(u"\U0001F600"), "<FEFFD83DDE00>"},
        {Valor::Hex(std::string("\x00\xAB\xFF", 3)), "<00ABFF>"},
        {Valor::Hex(""), "<>"},
    };
    for (const auto& [valor, esperado] : casos)
        EXPECT_EQ(valor.bytes(), esperado);
}

TEST(PdfValores, MatrizesEquilibradasEAninhadas)
{
    // A Matriz separates its elements with a single space and puts no padding inside the brackets,
    // whatever it holds: numbers, names, references, nested arrays or dictionaries.
    EXPECT_EQ(Matriz().bytes(), "[]");
    EXPECT_EQ(Matriz{Matriz{}}.bytes(), "[[]]");
    EXPECT_EQ((Matriz{1, 2.5, Nome{"N"}, Ref{3}, Valor::Texto(u"x")}.bytes()), "[1 2.5 /N 3 0 R (x)]");
    EXPECT_EQ((Matriz{1, Matriz{500, 600}}.bytes()), "[1 [500 600]]");
    Matriz filhos;
    for (int n : {4, 6, 8})
        filhos.Acrescentar(Ref{n});
    EXPECT_EQ(filhos.bytes(), "[4 0 R 6 0 R 8 0 R]");
    EXPECT_EQ((Matriz{Dicionario().Por("A", 1)}.bytes()), "[<< /A 1 >>]");
}

TEST(PdfValores, DicionariosNosDoisEstilos)
{
    using E = Dicionario::Estilo;
    // The default style pads the delimiters with spaces, and the compact style leaves them bare.
    EXPECT_EQ(Dicionario().bytes(), "<< >>");
    EXPECT_EQ(Dicionario(E::Compacto).bytes(), "<<>>");
    EXPECT_EQ(Dicionario().Por("Type", Nome{"Catalog"}).Por("Pages", Ref{2}).bytes(),
              "<< /Type /Catalog /Pages 2 0 R >>");
    // In compact style, a name value such as /Page follows its key directly, but the reference 2 0
    // R starts with a digit and so needs the space.
    EXPECT_EQ(Dicionario(E::Compacto).Por("Type", Nome{"Page"}).Por("Parent", Ref{2}).Por("Contents", Ref{5}).bytes(),
              "<</Type/Page/Parent 2 0 R/Contents 5 0 R>>");
    // No compacto só um valor que comece por carácter regular leva espaço depois da chave.
    EXPECT_EQ(Dicionario(E::Compacto)
                  .Por("N", -1)
                  .Por("R", 0.5)
                  .Por("T", Valor::Texto(u"t"))
                  .Por("H", Valor::Hex("\x01"))
                  .Por("M", Matriz{1})
                  .Por("D", Dicionario().Por("X", 1))
                  .bytes(),
              "<</N -1/R 0.5/T(t)/H<01>/M[1]/D<< /X 1 >>>>");
    // Juntar traz as entradas de outro dicionário pela ordem, no estilo de quem as recebe.
    EXPECT_EQ(Dicionario(E::Compacto).Por("Length", 10).Juntar(Dicionario().Por("Length1", 20)).bytes(),
              "<</Length 10/Length1 20>>");
    // Uma chave repetida não chega ao ficheiro.
    EXPECT_THROW(Dicionario().Por("A", 1).Por("A", 2), std::logic_error);
    EXPECT_THROW(Dicionario().Por("A", 1).Juntar(Dicionario().Por("A", 2)), std::logic_error);
}

TEST(PdfEscritor, DocumentoMinimoCompleto)
{
    EscritorPdf doc;
    // Reservar and Objeto draw from the same counter, which starts at 1. So after two reservations
    // the info object gets 3, and objects are written in number order, not in the order they were
    // defined.
    const Ref raiz = doc.Reservar();
    const Ref arvore = doc.Reservar();
    const Ref info = doc.Objeto(Dicionario().Por("Author", Valor::Texto(u"Eu")));
    EXPECT_EQ(raiz, Ref{1});
    EXPECT_EQ(info, Ref{3});
    doc.Definir(arvore, Dicionario().Por("Type", Nome{"Pages"}));
    // The hand-counted offsets work out as follows. The two header lines take 9 + 6 = 15 bytes, so
    // object 1 starts at 15. Object 1 takes 8 + 33 + 1 + 7 = 49 bytes, so object 2 starts at 64.
    // Object 2 takes 34 bytes, so object 3 starts at 98. Object 3 takes 34 more, which puts xref
    // at 132.
    doc.Definir(raiz, Dicionario().Por("Type", Nome{"Catalog"}).Por("Pages", arvore));
    // Posições na xref contadas à mão; o identificador é FNV-1a de tudo até ao fim da xref.
    const std::string esperado = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n"
                                 "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                                 "2 0 obj\n<< /Type /Pages >>\nendobj\n"
                                 "3 0 obj\n<< /Author (Eu) >>\nendobj\n"
                                 "xref\n0 4\n0000000000 65535 f \n0000000015 00000 n \n0000000064 00000 n \n"
                                 "0000000098 00000 n \n"
                                 "trailer\n<< /Size 4 /Root 1 0 R /Info 3 0 R /ID [<ID> <ID>] >>\nstartxref\n132\n"
                                 "%%EOF\n";
    // The first argument becomes /Root and the second /Info in the trailer.
    std::string obtido = doc.Serializar(raiz, info);
    // O identificador confere-se à parte: depende de todos os bytes anteriores.
    const std::regex id("<([0-9A-F]{32})> <\\1>");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(obtido, m, id)) << obtido;
    const std::string hash = m[1];
    obtido.replace(static_cast<std::size_t>(m.position()), static_cast<std::size_t>(m.length()), "<ID> <ID>");
    EXPECT_EQ(obtido, esperado);
    EXPECT_EQ(hash, "56A0F709FAE46005003BFAFEEB667226");
}

TEST(PdfEscritor, FluxoComprimidoComODicionarioCompacto)
{
    EscritorPdf doc;
    const std::string dados = "BT\n(abc) Tj\nET\n";
    // Fluxo puts /Length and /Filter/FlateDecode ahead of the caller's entries, and writes them in
    // the caller's compact style.
    const Ref fluxo = doc.Fluxo(dados, Dicionario(Dicionario::Estilo::Compacto).Por("Length1", dados.size()));
    const Ref info = doc.Objeto(Dicionario());
    // Serializar only needs defined objects, so the same dictionary can serve as both /Root and
    // /Info here.
    const std::string pdf = doc.Serializar(info, info);

    // The expected stream is built with zlib at level 9, so the writer's compressed bytes must
    // match that exactly. compressBound gives a large enough buffer, and resize trims it to the
    // real length.
    uLongf tamanho = compressBound(static_cast<uLong>(dados.size()));
    std::string comprimido(tamanho, '\0');
    compress2(reinterpret_cast<Bytef*>(comprimido.data()), &tamanho, reinterpret_cast<const Bytef*>(dados.data()),
              static_cast<uLong>(dados.size()), 9);
    comprimido.resize(tamanho);
    const std::string objeto = std::to_string(fluxo.numero) + " 0 obj\n<</Length " + std::to_string(tamanho)
                               + "/Filter/FlateDecode/Length1 " + std::to_string(dados.size()) + ">>\nstream\n"
                               + comprimido + "\nendstream\nendobj\n";
    EXPECT_NE(pdf.find(objeto), std::string::npos);

    // Cada entrada da xref aponta para o início do seu objeto.
    const std::size_t xref = pdf.find("xref\n0 3\n");
    ASSERT_NE(xref, std::string::npos);
    for (int n = 1; n <= 2; ++n) {
        const std::size_t posicao = std::stoul(pdf.substr(xref + 9 + 20 * static_cast<std::size_t>(n), 10));
        EXPECT_EQ(pdf.compare(posicao, 8, std::to_string(n) + " 0 obj\n"), 0) << n;
    }
}

TEST(PdfEscritor, ObjetoReservadoTemDeSerDefinido)
{
    EscritorPdf doc;
    const Ref r = doc.Reservar();
    // A number that was reserved but never defined makes serialization throw.
    EXPECT_THROW(doc.Serializar(r, r), std::logic_error);
    // Definir accepts only numbers already handed out: 2 has not been reserved yet, and 0 is the
    // free entry.
    EXPECT_THROW(doc.Definir(Ref{2}, Dicionario()), std::logic_error);
    EXPECT_THROW(doc.Definir(Ref{0}, Dicionario()), std::logic_error);
}

TEST(PdfConteudo, UmMetodoPorOperador)
{
    using Operacao = std::function<void(FluxoConteudo&)>;
    // Each method writes its operands, using the same three-decimal number rules, followed by its
    // operator, with no line ending. Tr writes the numeric mode: PreencherETracar is 2 and
    // Preencher is 0. Tj keeps a NUL byte raw inside the parentheses.
    const std::vector<std::pair<Operacao, std::string>> casos = {
        {[](FluxoConteudo& c) { c.q(); }, "q"},
        {[](FluxoConteudo& c) { c.Q(); }, "Q"},
        {[](FluxoConteudo& c) { c.cm(1, 0, 0, 1, 0, -21.209); }, "1 0 0 1 0 -21.209 cm"},
        {[](FluxoConteudo& c) { c.w(555.28 / 576); }, "0.964 w"},
        {[](FluxoConteudo& c) { c.g(1); }, "1 g"},
        {[](FluxoConteudo& c) { c.G(192 / 255.0); }, "0.753 G"},
        {[](FluxoConteudo& c) { c.rg(128 / 255.0, 0, 0); }, "0.502 0 0 rg"},
        {[](FluxoConteudo& c) { c.RG(0.1, 0.2, 0.3); }, "0.1 0.2 0.3 RG"},
        {[](FluxoConteudo& c) { c.m(20, 791.89); }, "20 791.89 m"},
        {[](FluxoConteudo& c) { c.l(575.28, 50.5); }, "575.28 50.5 l"},
        {[](FluxoConteudo& c) { c.re(20, 50.5, 555.28, 21.209); }, "20 50.5 555.28 21.209 re"},
        {[](FluxoConteudo& c) { c.S(); }, "S"},
        {[](FluxoConteudo& c) { c.f(); }, "f"},
        {[](FluxoConteudo& c) { c.W(); }, "W"},
        {[](FluxoConteudo& c) { c.n(); }, "n"},
        {[](FluxoConteudo& c) { c.BT(); }, "BT"},
        {[](FluxoConteudo& c) { c.ET(); }, "ET"},
        {[](FluxoConteudo& c) { c.Td(-1.5, 0); }, "-1.5 0 Td"},
        {[](FluxoConteudo& c) { c.Tf("F1", 13 * 555.28 / 576); }, "/F1 12.532 Tf"},
        {[](FluxoConteudo& c) { c.Tr(ModoTexto::PreencherETracar); }, "2 Tr"},
        {[](FluxoConteudo& c) { c.Tr(ModoTexto::Preencher); }, "0 Tr"},
        {[](FluxoConteudo& c) { c.Tj(std::string("\x00\x41", 2)); }, std::string("(\x00" "A) Tj", 7)},
    };
    for (const auto& [operacao, esperado] : casos) {
        FluxoConteudo c;
        operacao(c);
        EXPECT_EQ(c.bytes(), esperado);
    }
}

TEST(PdfConteudo, OperadoresSeguidosNaMesmaLinha)
{
    FluxoConteudo c;
    // Chained operators are joined by single spaces, and Linha ends the line. An operator written
    // right after Linha starts the new line without a leading space, and a second Linha leaves an
    // empty line.
    c.q().re(20, 30, 40, 50).W().n().Linha();
    c.BT().Linha();
    c.cm(1, 0, 0, 1, 0, -2);
    c.m(1, 2).l(3, 4).S().Linha();
    c.Linha();
    EXPECT_EQ(c.bytes(), "q 20 30 40 50 re W n\nBT\n1 0 0 1 0 -2 cm 1 2 m 3 4 l S\n\n");
}

TEST(PdfConteudo, TjGuardaQualquerByteTalEQual)
{
    // Códigos de dois bytes podem ter parênteses, barras e fins de linha: lidos de volta pelas
    // regras do PDF, têm de dar os mesmos bytes (um CR cru seria lido como LF).
    std::string todos;
    // All 256 byte values are included, followed by CR/LF pairs, a lone CR, parentheses and a
    // backslash, so that every escaping case is exercised.
    for (int b = 0; b < 256; ++b)
        todos += static_cast<char>(b);
    todos += "\r\n\r)(\\";
    FluxoConteudo c;
    c.Tj(todos);
    const std::string& s = c.bytes();
    ASSERT_EQ(s.substr(s.size() - 3), " Tj");
    std::size_t i = 0;
    // Reading the literal back by PDF rules must return the same bytes and stop exactly where "
    // Tj" begins.
    EXPECT_EQ(teste::LerCadeiaLiteral(s, i), todos);
    EXPECT_EQ(i, s.size() - 3);
    // No raw CR may remain anywhere, because a reader would turn it into LF.
    EXPECT_EQ(s.find('\r'), std::string::npos);
}

TEST(PdfFontes, MapaCidGlifoComOCidZeroNoNotdef)
{
    // The map holds two big-endian bytes per CID, starting at CID 0, which always points to glyph
    // 0. The argument lists the glyphs for CID 1 onward. With {5, 0x1234, 0} this gives 0000 0005
    // 1234 0000, and an empty list leaves only CID 0.
    EXPECT_EQ(MapaCidGlifo({}), std::string(2, '\0'));
    EXPECT_EQ(MapaCidGlifo({5, 0x1234, 0}), std::string("\0\0\0\x05\x12\x34\0\0", 8));
}

TEST(PdfFontes, CMapUnicodeEmBlocosDeCem)
{
    const std::string cabeca = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                               "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                               "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                               "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    const std::string cauda = "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    EXPECT_EQ(CMapUnicode({}), cabeca + cauda);
    // Fora do plano básico, o par de sucedâneos.
    EXPECT_EQ(CMapUnicode({U'A', 0xA0, 0x1F600}),
              cabeca + "3 beginbfchar\n<0001> <0041>\n<0002> <00A0>\n<0003> <D83DDE00>\nendbfchar\n" + cauda);

    // With 250 characters the bfchar blocks hold 100, 100 and 50 entries. Their first entries are
    // CID 1 → U+0100, CID 101 (0065) → U+0164 and CID 201 (00C9) → U+01C8, and the last is CID 250
    // (00FA) → U+01F9.
    std::vector<char32_t> muitos;
    for (char32_t c = 0x100; c < 0x100 + 250; ++c)
        muitos.push_back(c);
    const std::string cmap = CMapUnicode(muitos);
    const std::regex bloco(R"((\d+) beginbfchar\n<([0-9A-F]{4})> <([0-9A-F]{4})>\n)");
    std::vector<std::string> blocos;
    for (auto it = std::sregex_iterator(cmap.begin(), cmap.end(), bloco); it != std::sregex_iterator(); ++it)
        blocos.push_back((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str());
    EXPECT_EQ(blocos, (std::vector<std::string>{"100 0001 0100", "100 0065 0164", "50 00C9 01C8"}));
    EXPECT_NE(cmap.find("<00FA> <01F9>\nendbfchar\nendcmap"), std::string::npos);
}

TEST(PdfFontes, EtiquetaEstavelEDiferenteDasJaUsadas)
{
    // Valores calculados à parte: FNV-1a do nome e dos caracteres (4 bytes cada), em base 26.
    std::vector<std::string> usadas;
    const std::vector<char32_t> abc = {U'A', U'b', U'c'};
    // Each tag returned is appended to usadas, so the same name and characters give a different
    // tag the second time.
    EXPECT_EQ(EtiquetaSubconjunto("LiberationSans", abc, usadas), "NFVACA");
    EXPECT_EQ(EtiquetaSubconjunto("LiberationSans", abc, usadas), "MSITWI");
    EXPECT_EQ(usadas, (std::vector<std::string>{"NFVACA", "MSITWI"}));
    std::vector<std::string> outras;
    EXPECT_EQ(EtiquetaSubconjunto("WineTahoma", {0x20, 0xA0, 0x1F600}, outras), "DYZFFO");
}

class PdfFontesDocumento : public ::testing::Test {
protected:
    // Members are built in declaration order, so the registry lock is held before Familia is
    // called and is released only after every other member has been destroyed.
    std::unique_lock<std::mutex> trinco_ = RegistoFontes::Instancia().Trancar();
    FamiliaFonte& tahoma_ = RegistoFontes::Instancia().Familia("Tahoma", false);
    FamiliaFonte& tahomaNegrito_ = RegistoFontes::Instancia().Familia("Tahoma", true);
    FontesDocumento fontes_;

    // Rebuilds each CID from its two big-endian bytes. A trailing odd byte is ignored.
    static std::vector<unsigned> Cids(const Troco& t)
    {
        std::vector<unsigned> r;
        for (std::size_t i = 0; i + 1 < t.codigos.size(); i += 2)
            r.push_back(static_cast<unsigned char>(t.codigos[i]) << 8 | static_cast<unsigned char>(t.codigos[i + 1]));
        return r;
    }
};

TEST_F(PdfFontesDocumento, UmCidPorCaracterDistintoPelaOrdemEmQueAparece)
{
    // O espaço sem quebra tem CID próprio mesmo quando a fonte o desenha como o espaço.
    const TextoPreparado a = fontes_.Preparar(tahoma_, u"a b\u00A0a");
    ASSERT_EQ(a.trocos.size(), 1u);
    // CIDs are given from 1 in order of first appearance: a=1, space=2, b=3, no-break space=4, and
    // a repeated character reuses its CID.
    EXPECT_EQ(Cids(a.trocos[0]), (std::vector<unsigned>{1, 2, 3, 4, 1}));
    EXPECT_EQ(a.trocos[0].fonte->recurso, "F1");
    EXPECT_EQ(a.trocos[0].fonte->caracteres, (std::vector<char32_t>{U'a', U' ', U'b', 0xA0}));
    // Um segundo texto continua a numeração da mesma fonte.
    const TextoPreparado b = fontes_.Preparar(tahoma_, u"ba!");
    // In the second text b keeps 3 and a keeps 1, and only ! is new, so it takes 5.
    EXPECT_EQ(Cids(b.trocos[0]), (std::vector<unsigned>{3, 1, 5}));

    FaceFonte& face = tahoma_.principal();
    const int esperada =
        face.Largura(face.Glifo(U'b')) + face.Largura(face.Glifo(U'a')) + face.Largura(face.Glifo(U'!'));
    // The width of the prepared text is the sum of the main face's glyph widths divided by 1000.
    EXPECT_DOUBLE_EQ(b.largura, esperada / 1000.0);
}

TEST_F(PdfFontesDocumento, CaracterDeRecursoNoutroTroco)
{
    // U+02BB não existe no Tahoma: vem de outra face, noutro troço e com outro recurso.
    ASSERT_EQ(tahoma_.principal().Glifo(0x02BB), 0u);
    const TextoPreparado t = fontes_.Preparar(tahoma_, u"Hawai\u02BBi");
    // The text splits into "Hawai", U+02BB and "i". The second face gets resource F2 with its own
    // numbering from 1. The third piece goes back to F1, where H, a and w took 1 to 3, so i is 4.
    ASSERT_EQ(t.trocos.size(), 3u);
    EXPECT_EQ(t.trocos[0].fonte, t.trocos[2].fonte);
    EXPECT_NE(t.trocos[1].fonte, t.trocos[0].fonte);
    EXPECT_EQ(t.trocos[1].fonte->recurso, "F2");
    EXPECT_EQ(Cids(t.trocos[1]), (std::vector<unsigned>{1}));
    EXPECT_EQ(Cids(t.trocos[2]), (std::vector<unsigned>{4}));
}

TEST_F(PdfFontesDocumento, NegritoSinteticoSoNaFacePrincipal)
{
    const TextoPreparado t = fontes_.Preparar(tahomaNegrito_, u"Ab\u02BB");
    ASSERT_EQ(t.trocos.size(), 2u);
    // Only the piece drawn by the main face follows the family's synthetic-bold flag. The piece
    // from the second face is never thickened.
    EXPECT_EQ(t.trocos[0].engrossar, tahomaNegrito_.negritoSintetico());
    EXPECT_FALSE(t.trocos[1].engrossar);
}

TEST_F(PdfFontesDocumento, SeisObjetosPorFonteERecursosPelaOrdemDeUso)
{
    fontes_.Preparar(tahoma_, u"Ab\u02BB");
    EscritorPdf doc;
    const Dicionario recursos = fontes_.Escrever(doc);
    // Por fonte: ficheiro, descritor, CIDToGIDMap, ToUnicode, CIDFont e, por fim, o Type0.
    EXPECT_EQ(recursos.bytes(), "<< /F1 6 0 R /F2 12 0 R >>");

    // Objects 6 and 12 stand in as /Root and /Info only so that serialization has defined objects
    // to name.
    const auto objetos = teste::LerObjetos(doc.Serializar(Ref{6}, Ref{12}));
    ASSERT_EQ(objetos.size(), 12u);
    const std::string& tipo0 = objetos.at(6).dicionario;
    const std::string& cid = objetos.at(5).dicionario;
    const std::string& descritor = objetos.at(2).dicionario;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(tipo0, m, std::regex(R"(<< /Type /Font /Subtype /Type0 /BaseFont /([A-Z]{6}\+\S+) )"
                                                      R"(/Encoding /Identity-H /DescendantFonts \[5 0 R\] )"
                                                      R"(/ToUnicode 4 0 R >>)")))
        << tipo0;
    const std::string nome = m[1];
    // The BaseFont is six letters, a plus sign, then the PostScript name, so substr(7) skips the
    // tag and the plus sign.
    EXPECT_EQ(nome.substr(7), tahoma_.principal().NomePostScript());
    // Larguras pela ordem dos CID, as do glifo original.
    FaceFonte& face = tahoma_.principal();
    const std::string larguras =
        std::to_string(face.Largura(face.Glifo(U'A'))) + " " + std::to_string(face.Largura(face.Glifo(U'b')));
    EXPECT_EQ(cid, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + nome
                       + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                         " /FontDescriptor 2 0 R /W [1 [" + larguras + "]] /CIDToGIDMap 3 0 R >>");
    const auto n = [](int v) { return std::to_string(v); };
    // The flags are 32, nonsymbolic, plus 1 when the face has fixed width. The other metrics come
    // straight from the face.
    EXPECT_EQ(descritor, "<< /Type /FontDescriptor /FontName /" + nome + " /Flags " + n(32 | (face.larguraFixa ? 1 : 0))
                             + " /FontBBox [" + n(face.caixa[0]) + " " + n(face.caixa[1]) + " " + n(face.caixa[2]) + " "
                             + n(face.caixa[3]) + "] /ItalicAngle 0 /Ascent " + n(face.ascendente) + " /Descent "
                             + n(face.descendente) + " /CapHeight " + n(face.alturaMaiusculas)
                             + " /StemV 80 /FontFile2 1 0 R >>");
    const std::string ficheiro = teste::Inflar(objetos.at(1).fluxo);
    // /Length1 must equal the size of the font file after inflating, not the compressed length.
    EXPECT_NE(objetos.at(1).dicionario.find("/Length1 " + std::to_string(ficheiro.size()) + ">>"), std::string::npos);
    // F1 maps CID 0 plus the CIDs of A and b, so its CIDToGIDMap is 3 entries of 2 bytes.
    EXPECT_EQ(teste::Inflar(objetos.at(3).fluxo).size(), 2u * 3);
}

TEST(PdfPagina, GeometriaDasOpcoes)
{
    struct Caso {
        std::array<int, 2> larguras;
        int alturaLinha, alturaLetra;
        double fator, linha, letra, coluna1;
        int linhasPorPagina;
    };
    const double f = 555.28 / 576;
    // The factor is 555.28 divided by the sum of the widths, and the last column edge is always 20
    // + 555.28 = 575.28. Row height is the pixel height times the factor, rounded to three
    // decimals: 22 × 0.96403 = 21.2086, which becomes 21.209, and it leaves 34 rows per page. With
    // 100/400 the factor is 555.28 / 500, so 30 px becomes 33.317 and 22 rows fit.
    const std::vector<Caso> casos = {
        {{288, 288}, 22, 13, f, 21.209, 13 * f, 20 + 288 * f, 34},
        {{100, 400}, 30, 20, 555.28 / 500, 33.317, 20 * 555.28 / 500, 20 + 100 * 555.28 / 500, 22},
        // Larguras nulas valem as da grelha; alturas abaixo de 1 px valem 1 px.
        {{0, 0}, 0, 0, f, 0.964, f, 20, 769},
        {{-50, 626}, 22, 13, 555.28 / 576, 21.209, 13 * f, 20, 34},
    };
    for (const auto& c : casos) {
        OpcoesPDF o;
        o.largurasColunas = c.larguras;
        o.alturaLinha = c.alturaLinha;
        o.alturaLetra = c.alturaLetra;
        const Geometria g = CalcularGeometria(o);
        SCOPED_TRACE(std::to_string(c.larguras[0]) + "/" + std::to_string(c.larguras[1]));
        EXPECT_DOUBLE_EQ(g.fator, c.fator);
        EXPECT_DOUBLE_EQ(g.alturaLinha, c.linha);
        EXPECT_DOUBLE_EQ(g.tamanhoLetra, c.letra);
        // The padding is always two pixels at the page scale.
        EXPECT_DOUBLE_EQ(g.folga, 2 * c.fator);
        EXPECT_DOUBLE_EQ(g.colunas[1], c.coluna1);
        EXPECT_DOUBLE_EQ(g.colunas[2], 575.28);
        EXPECT_EQ(g.linhasPorPagina, c.linhasPorPagina);
    }
}

} // namespace
