/*
 * Prepares embedded fonts for PDF export. FaceFonte opens one font from memory with FreeType, for
 * glyph indices, metrics and advances in thousandths of an em, and with HarfBuzz, for cutting a
 * subset; both only reference the bytes, so the bytes must outlive the face. FamiliaFonte maps a
 * character to a glyph of its main face or, failing that, of a DejaVu Sans face. A single
 * RegistoFontes creates each face and family on first request and keeps them to the end, so the
 * pointers families hold stay valid.
 */
#include "export/fontes.h"

#include <cmath>
#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include <hb.h>
#include <hb-subset.h>

namespace velmora::exportar_interno {

namespace {

FT_Library BibliotecaFreeType()
{
    // Initialised once on first use and never released; if initialisation throws, the next call
    // tries again.
    static FT_Library biblioteca = [] {
        FT_Library b = nullptr;
        if (FT_Init_FreeType(&b) != 0)
            throw std::runtime_error("FreeType: falha ao iniciar");
        return b;
    }();
    return biblioteca;
}

int Milesimos(long valor, unsigned unidadesEm)
{
    // Converts font units to thousandths of an em, rounded half away from zero: an advance of 1229
    // at 2048 units per em gives 600, and a descender of -434 gives -212.
    return static_cast<int>(std::lround(static_cast<double>(valor) * 1000.0 / unidadesEm));
}

} // namespace

struct FaceFonte::Implementacao {
    std::string_view bytes;
    FT_Face ft = nullptr;
    hb_blob_t* blob = nullptr;
    hb_face_t* hb = nullptr;
    unsigned unidadesEm = 1000;
};

FaceFonte::FaceFonte(std::string_view bytes, int indice) : d_(std::make_unique<Implementacao>())
{
    d_->bytes = bytes;
    if (FT_New_Memory_Face(BibliotecaFreeType(), reinterpret_cast<const FT_Byte*>(d_->bytes.data()),
                           static_cast<FT_Long>(d_->bytes.size()), indice, &d_->ft)
        != 0)
        throw std::runtime_error("FreeType: fonte inválida");
    FT_Face ft = d_->ft;
    // The HarfBuzz objects are made only after FreeType accepts the font, so a throw above leaves
    // nothing to release even though the destructor does not run.
    d_->blob = hb_blob_create(d_->bytes.data(), static_cast<unsigned>(d_->bytes.size()),
                              HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    d_->hb = hb_face_create(d_->blob, static_cast<unsigned>(indice));
    // A zero units-per-em value would divide by zero in Milesimos, so 1000 is used instead.
    d_->unidadesEm = ft->units_per_EM ? ft->units_per_EM : 1000;
    const unsigned em = d_->unidadesEm;

    if (const char* ps = FT_Get_Postscript_Name(ft))
        nomePS_ = ps;
    else
        nomePS_ = "Fonte";
    caixa = {Milesimos(ft->bbox.xMin, em), Milesimos(ft->bbox.yMin, em), Milesimos(ft->bbox.xMax, em),
             Milesimos(ft->bbox.yMax, em)};
    ascendente = Milesimos(ft->ascender, em);
    descendente = Milesimos(ft->descender, em);
    // Cap height falls back to the ascender, because sCapHeight exists only from OS/2 version 2.
    // FreeType marks an absent OS/2 table with version 0xFFFF.
    alturaMaiusculas = ascendente;
    larguraFixa = FT_IS_FIXED_WIDTH(ft);
    ascendenteWin = static_cast<double>(ft->ascender) / em;
    // The defaults are the ascender and the negated descender as fractions of an em. The OS/2
    // Windows values replace them when at least one of those values is nonzero.
    descendenteWin = -static_cast<double>(ft->descender) / em;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
        if (os2->version >= 2 && os2->sCapHeight > 0)
            alturaMaiusculas = Milesimos(os2->sCapHeight, em);
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            ascendenteWin = static_cast<double>(os2->usWinAscent) / em;
            descendenteWin = static_cast<double>(os2->usWinDescent) / em;
        }
    }
    if (auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(ft, FT_SFNT_POST)))
        anguloItalico = static_cast<int>(std::lround(post->italicAngle / 65536.0));
}

FaceFonte::~FaceFonte()
{
    // The HarfBuzz face goes before the blob it was made from; the shared FreeType library stays.
    hb_face_destroy(d_->hb);
    hb_blob_destroy(d_->blob);
    FT_Done_Face(d_->ft);
}

unsigned FaceFonte::Glifo(char32_t c) const
{
    return FT_Get_Char_Index(d_->ft, c);
}

// Compares unscaled, unhinted outlines point by point. A missing glyph or a load failure counts as
// different, and an empty sample counts as the same.
bool FaceFonte::MesmoDesenho(const FaceFonte& outra, std::u32string_view amostra) const
{
    constexpr FT_Int32 carga = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
    for (char32_t c : amostra) {
        const unsigned g1 = Glifo(c), g2 = outra.Glifo(c);
        if (g1 == 0 || g2 == 0 || FT_Load_Glyph(d_->ft, g1, carga) != 0
            || FT_Load_Glyph(outra.d_->ft, g2, carga) != 0)
            return false;
        const FT_Outline& a = d_->ft->glyph->outline;
        const FT_Outline& b = outra.d_->ft->glyph->outline;
        if (a.n_points != b.n_points || a.n_contours != b.n_contours)
            return false;
        for (int i = 0; i < a.n_points; ++i)
            if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y)
                return false;
    }
    return true;
}

int FaceFonte::Largura(unsigned glifo)
{
    if (auto it = larguras_.find(glifo); it != larguras_.end())
        return it->second;
    FT_Fixed avanco = 0;
    // The return code is not checked: on failure avanco stays 0, and that width is cached like any
    // other.
    FT_Get_Advance(d_->ft, glifo, FT_LOAD_NO_SCALE, &avanco);
    const int largura = Milesimos(avanco, d_->unidadesEm);
    larguras_.emplace(glifo, largura);
    return largura;
}

// glifos and caracteres are parallel, and caracteres is never longer than glifos. Characters whose
// glyph is 0 are left out of the character set. novosGlifos comes back parallel to glifos, with 0
// where a glyph has no new index.
std::string FaceFonte::Subconjunto(const std::vector<unsigned>& glifos, const std::vector<char32_t>& caracteres,
                                   std::vector<unsigned>& novosGlifos) const
{
    hb_subset_input_t* entrada = hb_subset_input_create_or_fail();
    if (!entrada)
        throw std::runtime_error("HarfBuzz: sem memória");
    hb_set_t* conjuntoGlifos = hb_subset_input_glyph_set(entrada);
    for (unsigned g : glifos)
        hb_set_add(conjuntoGlifos, g);
    hb_set_t* conjuntoCaracteres = hb_subset_input_unicode_set(entrada);
    for (std::size_t i = 0; i < caracteres.size(); ++i)
        if (glifos[i] != 0)
            hb_set_add(conjuntoCaracteres, caracteres[i]);
    // O PDF posiciona cada glifo pelo array W: instruções e tabelas de composição só ocupam espaço.
    hb_subset_input_set_flags(entrada, HB_SUBSET_FLAGS_NO_HINTING);
    hb_set_t* largar = hb_subset_input_set(entrada, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (hb_tag_t t : {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
                       HB_TAG('k', 'e', 'r', 'n'), HB_TAG('D', 'S', 'I', 'G'), HB_TAG('h', 'd', 'm', 'x'),
                       HB_TAG('V', 'D', 'M', 'X'), HB_TAG('L', 'T', 'S', 'H'), HB_TAG('g', 'a', 's', 'p'),
                       HB_TAG('P', 'C', 'L', 'T'), HB_TAG('V', 'O', 'R', 'G')})
        hb_set_add(largar, t);

    hb_subset_plan_t* plano = hb_subset_plan_create_or_fail(d_->hb, entrada);
    // Each HarfBuzz handle is released before the next point that can throw, so a failure leaves
    // nothing allocated.
    hb_subset_input_destroy(entrada);
    if (!plano)
        throw std::runtime_error("HarfBuzz: subconjunto impossível para " + nomePS_);
    const hb_map_t* mapa = hb_subset_plan_old_to_new_glyph_mapping(plano);
    novosGlifos.clear();
    for (unsigned g : glifos) {
        const hb_codepoint_t novo = hb_map_get(mapa, g);
        novosGlifos.push_back(novo == HB_MAP_VALUE_INVALID ? 0u : novo);
    }
    hb_face_t* face = hb_subset_plan_execute_or_fail(plano);
    hb_subset_plan_destroy(plano);
    if (!face)
        throw std::runtime_error("HarfBuzz: subconjunto falhou para " + nomePS_);
    // Para um CIDFontType2 com CIDToGIDMap e array W o leitor só precisa dos contornos e das métricas
    // básicas: cmap, name, post, OS/2 e afins ficam de fora.
    hb_face_t* minima = hb_face_builder_create();
    for (hb_tag_t t : {HB_TAG('g', 'l', 'y', 'f'), HB_TAG('l', 'o', 'c', 'a'), HB_TAG('h', 'e', 'a', 'd'),
                       HB_TAG('h', 'h', 'e', 'a'), HB_TAG('h', 'm', 't', 'x'), HB_TAG('m', 'a', 'x', 'p'),
                       HB_TAG('c', 'v', 't', ' '), HB_TAG('f', 'p', 'g', 'm'), HB_TAG('p', 'r', 'e', 'p')}) {
        hb_blob_t* tabela = hb_face_reference_table(face, t);
        if (hb_blob_get_length(tabela) > 0)
            hb_face_builder_add_table(minima, t, tabela);
        hb_blob_destroy(tabela);
    }
    hb_face_destroy(face);
    // Serialises the builder's tables into one font file. The bytes are copied out first because
    // dados points into the blob.
    hb_blob_t* blob = hb_face_reference_blob(minima);
    unsigned tamanho = 0;
    const char* dados = hb_blob_get_data(blob, &tamanho);
    std::string r(dados, tamanho);
    hb_blob_destroy(blob);
    hb_face_destroy(minima);
    if (r.empty())
        throw std::runtime_error("HarfBuzz: subconjunto vazio para " + nomePS_);
    return r;
}

GlifoResolvido FamiliaFonte::Resolver(char32_t c)
{
    if (auto it = cache_.find(c); it != cache_.end())
        return it->second;
    // Every result is cached, misses included. A character that neither face has resolves to the
    // main face with glyph 0, and the fallback face is not asked again.
    GlifoResolvido r{principal_, principal_->Glifo(c)};
    if (r.glifo == 0) {
        // Carregada só quando falta um carácter: a maior parte dos documentos não precisa dela.
        FaceFonte& recurso = RegistoFontes::Instancia().Carregar(recurso_);
        if (const unsigned g = recurso.Glifo(c); g != 0)
            r = {&recurso, g};
    }
    cache_.emplace(c, r);
    return r;
}

RegistoFontes& RegistoFontes::Instancia()
{
    static RegistoFontes registo;
    return registo;
}

FaceFonte& RegistoFontes::Carregar(FonteEmbutida fonte)
{
    // operator[] first adds an empty entry, so if the FaceFonte constructor throws, the entry
    // stays empty and the next call tries again.
    auto& face = faces_[fonte];
    if (!face)
        face = std::make_unique<FaceFonte>(BytesFonte(fonte), 0);
    return *face;
}

FamiliaFonte& RegistoFontes::Familia(const std::string& nome, bool negrito)
{
    auto& familia = familias_[{nome, negrito}];
    if (familia)
        return *familia;

    // As faces que as janelas usam para estes nomes, com o DejaVu Sans para os caracteres que lhes
    // faltam, como o recurso do Qt no ecrã (app/fontes.cpp).
    FonteEmbutida principal;
    // Only Tahoma and Arial have embedded faces, and Arial is drawn with Liberation Sans. Any
    // other name throws and leaves an empty entry.
    if (nome == "Tahoma")
        principal = negrito ? FonteEmbutida::TahomaNegrito : FonteEmbutida::Tahoma;
    else if (nome == "Arial")
        principal = negrito ? FonteEmbutida::LiberationSansNegrito : FonteEmbutida::LiberationSans;
    else
        throw std::invalid_argument("Família sem fonte embutida: " + nome);
    auto nova = std::make_unique<FamiliaFonte>();
    nova->principal_ = &Carregar(principal);
    nova->recurso_ = negrito ? FonteEmbutida::DejaVuSansNegrito : FonteEmbutida::DejaVuSans;
    // Builds or fetches the regular family first. negritoSintetico_ is set when the bold face
    // draws the sample letters exactly like the regular face.
    if (negrito) {
        const FaceFonte& normal = Familia(nome, false).principal();
        nova->negritoSintetico_ = nova->principal_->MesmoDesenho(normal, U"HOamoe");
    }
    familia = std::move(nova);
    return *familia;
}

} // namespace velmora::exportar_interno
