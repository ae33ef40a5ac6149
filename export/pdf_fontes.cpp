/*
 * Turns text into per-face CID codes and later writes each used face as embedded font objects.
 * Preparar resolves each code point through the family and files it under the FonteDocumento of
 * the face that draws it. That FonteDocumento is created by FonteDe in first-use order and named
 * F1, F2, and so on. Preparar also groups the codes into runs. Once all text is prepared, Escrever
 * emits each face's subset, descriptor, maps, CID font and Type0 dictionary.
 */
#include "export/pdf_fontes.h"

#include "export/texto.h"

#include <algorithm>
#include <stdexcept>

namespace velmora::exportar_interno::pdf {

namespace {

// Objetos de uma fonte; devolve a referência do dicionário Type0.
Ref EscreverFonte(EscritorPdf& doc, const FonteDocumento& f, std::vector<std::string>& etiquetas)
{
    FaceFonte& face = *f.face;
    std::vector<unsigned> novos;
    // Subconjunto fills novos in the order of f.glifos, so novos[i] is the subset glyph of CID i +
    // 1, which is what MapaCidGlifo expects.
    const std::string subconjunto = face.Subconjunto(f.glifos, f.caracteres, novos);
    const std::string nome = EtiquetaSubconjunto(face.NomePostScript(), f.caracteres, etiquetas) + "+"
                             + face.NomePostScript();

    // Length1 is the uncompressed size of the TrueType subset; Fluxo adds Length for the
    // compressed bytes.
    const Ref ficheiro =
        doc.Fluxo(subconjunto, Dicionario(Dicionario::Estilo::Compacto).Por("Length1", subconjunto.size()));

    Matriz caixa;
    for (int v : face.caixa)
        caixa.Acrescentar(v);
    // Flags always has 32 (nonsymbolic) set. It adds 1 for fixed pitch and 64 for a nonzero italic
    // angle, so a monospaced upright face gets 33.
    const Ref descritor = doc.Objeto(Dicionario()
                                         .Por("Type", Nome{"FontDescriptor"})
                                         .Por("FontName", Nome{nome})
                                         .Por("Flags", 32 | (face.larguraFixa ? 1 : 0) | (face.anguloItalico ? 64 : 0))
                                         .Por("FontBBox", caixa)
                                         .Por("ItalicAngle", face.anguloItalico)
                                         .Por("Ascent", face.ascendente)
                                         .Por("Descent", face.descendente)
                                         .Por("CapHeight", face.alturaMaiusculas)
                                         .Por("StemV", 80)
                                         .Por("FontFile2", ficheiro));
    const Ref mapa = doc.Fluxo(MapaCidGlifo(novos));
    const Ref unicode = doc.Fluxo(CMapUnicode(f.caracteres));

    // Widths follow CID order; Matriz{1, larguras} writes "1 [w1 w2 ...]", starting the run at CID
    // 1 because Cid never hands out 0.
    Matriz larguras;
    for (unsigned g : f.glifos)
        larguras.Acrescentar(face.Largura(g));
    const Ref cid = doc.Objeto(Dicionario()
                                   .Por("Type", Nome{"Font"})
                                   .Por("Subtype", Nome{"CIDFontType2"})
                                   .Por("BaseFont", Nome{nome})
                                   .Por("CIDSystemInfo", Dicionario()
                                                             .Por("Registry", Valor::Texto(u"Adobe"))
                                                             .Por("Ordering", Valor::Texto(u"Identity"))
                                                             .Por("Supplement", 0))
                                   .Por("FontDescriptor", descritor)
                                   .Por("W", Matriz{1, larguras})
                                   .Por("CIDToGIDMap", mapa));
    // With Identity-H, the two-byte codes that Tj writes are the CIDs themselves.
    return doc.Objeto(Dicionario()
                          .Por("Type", Nome{"Font"})
                          .Por("Subtype", Nome{"Type0"})
                          .Por("BaseFont", Nome{nome})
                          .Por("Encoding", Nome{"Identity-H"})
                          .Por("DescendantFonts", Matriz{cid})
                          .Por("ToUnicode", unicode));
}

} // namespace

unsigned FonteDocumento::Cid(char32_t c, unsigned glifo)
{
    // The candidate CID is the next free number. If the character is already mapped, emplace keeps
    // its old CID and this glyph is ignored, so "aba" gives a = 1, b = 2, a = 1.
    auto [it, novo] = cids.emplace(c, static_cast<unsigned>(caracteres.size() + 1));
    if (novo) {
        if (caracteres.size() >= 0xFFFE)
            throw std::runtime_error("Demasiados caracteres distintos numa fonte");
        caracteres.push_back(c);
        glifos.push_back(glifo);
    }
    return it->second;
}

TextoPreparado FontesDocumento::Preparar(FamiliaFonte& familia, std::u16string_view texto)
{
    TextoPreparado r;
    unsigned somaLarguras = 0;
    for (std::size_t i = 0; i < texto.size();) {
        const char32_t c = ProximoPontoCodigo(texto, i);
        const GlifoResolvido g = familia.Resolver(c);
        FonteDocumento& fonte = FonteDe(*g.face);
        // Only glyphs drawn by the main face of a synthetic-bold family are thickened; characters
        // taken from the fallback face stay as they are.
        const bool engrossar = familia.negritoSintetico() && g.face == &familia.principal();
        // A new troco starts whenever the font or the thickening changes, so each troco carries a
        // single font and flag.
        if (r.trocos.empty() || r.trocos.back().fonte != &fonte || r.trocos.back().engrossar != engrossar)
            r.trocos.push_back({&fonte, engrossar, {}});
        const unsigned cid = fonte.Cid(c, g.glifo);
        // High byte first, so CID 300 becomes 0x01 0x2C.
        r.trocos.back().codigos += static_cast<char>(cid >> 8);
        r.trocos.back().codigos += static_cast<char>(cid & 0xFF);
        somaLarguras += static_cast<unsigned>(g.face->Largura(g.glifo));
    }
    // Advances are in thousandths of an em: 556 + 278 gives 0.834 em.
    r.largura = somaLarguras / 1000.0;
    return r;
}

Dicionario FontesDocumento::Escrever(EscritorPdf& documento)
{
    Dicionario recursos;
    std::vector<std::string> etiquetas;
    // The shared etiquetas list keeps tags distinct within this document even when two faces hash
    // alike.
    for (const auto& f : fontes_)
        recursos.Por(f->recurso, EscreverFonte(documento, *f, etiquetas));
    return recursos;
}

FonteDocumento& FontesDocumento::FonteDe(FaceFonte& face)
{
    // operator[] inserts a null pointer for an unseen face, which is then replaced by a newly
    // owned entry. Its resource number follows the count, so the third face becomes F3.
    auto& f = porFace_[&face];
    if (!f) {
        fontes_.push_back(std::make_unique<FonteDocumento>());
        f = fontes_.back().get();
        f->face = &face;
        f->recurso = "F" + std::to_string(fontes_.size());
    }
    return *f;
}

std::string EtiquetaSubconjunto(std::string_view nomePostScript, const std::vector<char32_t>& caracteres,
                                std::vector<std::string>& usados)
{
    // Estável entre execuções: o mesmo texto dá o mesmo prefixo.
    std::uint64_t h = Fnv1a(nomePostScript);
    // Characters are hashed by their in-memory bytes in CID order, so the order of first
    // appearance also changes the tag.
    for (char32_t c : caracteres)
        h = Fnv1a(std::string_view(reinterpret_cast<const char*>(&c), sizeof c), h);
    for (;;) {
        std::string etiqueta;
        std::uint64_t v = h;
        // The hash is read as six base-26 digits, lowest first. If the tag collides with an
        // earlier one, the hash is rehashed with "+" and the loop tries again.
        for (int i = 0; i < 6; ++i, v /= 26)
            etiqueta += static_cast<char>('A' + v % 26);
        if (std::find(usados.begin(), usados.end(), etiqueta) == usados.end()) {
            usados.push_back(etiqueta);
            return etiqueta;
        }
        h = Fnv1a("+", h);
    }
}

std::string MapaCidGlifo(const std::vector<unsigned>& glifosSubconjunto)
{
    // The map holds two bytes per CID, plus a slot for CID 0 that stays 00 00 and points at glyph
    // 0. For example, glyphs {3, 300} give 00 00 00 03 01 2C.
    std::string mapa(2 * (glifosSubconjunto.size() + 1), '\0');
    for (std::size_t i = 0; i < glifosSubconjunto.size(); ++i) {
        mapa[2 * (i + 1)] = static_cast<char>(glifosSubconjunto[i] >> 8);
        mapa[2 * (i + 1) + 1] = static_cast<char>(glifosSubconjunto[i] & 0xFF);
    }
    return mapa;
}

std::string CMapUnicode(const std::vector<char32_t>& caracteres)
{
    std::string cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                       "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                       "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // Each bfchar block holds at most 100 entries, so 250 characters make blocks of 100, 100 and
    // 50.
    for (std::size_t inicio = 0; inicio < caracteres.size(); inicio += 100) {
        const std::size_t fim = std::min(caracteres.size(), inicio + 100);
        EscreverNumero(cmap, static_cast<long long>(fim - inicio));
        cmap += " beginbfchar\n";
        for (std::size_t i = inicio; i < fim; ++i) {
            cmap += '<';
            EscreverHex4(cmap, static_cast<unsigned>(i + 1));
            cmap += "> <";
            const char32_t c = caracteres[i];
            // Beyond the BMP, the target is a UTF-16 surrogate pair: U+1F600 becomes <D83DDE00>.
            if (c >= 0x10000) {
                EscreverHex4(cmap, 0xD800 + ((c - 0x10000) >> 10));
                EscreverHex4(cmap, 0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                EscreverHex4(cmap, c);
            }
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

} // namespace velmora::exportar_interno::pdf
