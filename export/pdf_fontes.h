#pragma once
// Fontes embebidas no PDF, à parte da paginação: cada face usada sai como Type0 + CIDFontType2
// (Identity-H) com o subconjunto TrueType, o CIDToGIDMap, as larguras e o ToUnicode.
#include "export/fontes.h"
#include "export/pdf_objetos.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora::exportar_interno::pdf {

// Uma face tal como este documento a usa: cada carácter distinto recebe o seu CID (1, 2, ...),
// pela ordem em que aparece. Assim o espaço e o espaço sem quebra, que muitas fontes desenham com
// o mesmo glifo, continuam distintos no ToUnicode e o texto copiado fica igual ao da grelha.
struct FonteDocumento {
    FaceFonte* face;
    std::string recurso; // nome no dicionário /Font dos recursos: F1, F2, ...
    std::unordered_map<char32_t, unsigned> cids;
    std::vector<char32_t> caracteres; // posição = CID − 1
    std::vector<unsigned> glifos;     // na face original

    unsigned Cid(char32_t c, unsigned glifo);
};

// Pedaço de texto numa só fonte e com o mesmo negrito.
struct Troco {
    const FonteDocumento* fonte;
    bool engrossar;
    std::string codigos; // dois bytes por CID, big-endian
};

struct TextoPreparado {
    std::vector<Troco> trocos;
    double largura = 0; // em fração do em
    bool vazio() const { return trocos.empty(); }
};

class FontesDocumento {
public:
    // Resolve cada carácter na família (com recurso a outras faces) e atribui-lhe o CID.
    TextoPreparado Preparar(FamiliaFonte& familia, std::u16string_view texto);
    // Escreve os objetos de todas as fontes usadas até aqui; devolve o dicionário /Font dos recursos.
    Dicionario Escrever(EscritorPdf& documento);

private:
    FonteDocumento& FonteDe(FaceFonte& face);

    std::vector<std::unique_ptr<FonteDocumento>> fontes_;
    std::unordered_map<const FaceFonte*, FonteDocumento*> porFace_;
};

// Peças de cada fonte, separadas para se poderem verificar byte a byte.
// Prefixo de subconjunto (seis maiúsculas) derivado do nome e dos caracteres, diferente dos `usados`.
std::string EtiquetaSubconjunto(std::string_view nomePostScript, const std::vector<char32_t>& caracteres,
                                std::vector<std::string>& usados);
// CIDToGIDMap: dois bytes por CID a partir do 0, que fica no .notdef.
std::string MapaCidGlifo(const std::vector<unsigned>& glifosSubconjunto);
// CMap ToUnicode: CID i + 1 → caracteres[i], em blocos de 100.
std::string CMapUnicode(const std::vector<char32_t>& caracteres);

} // namespace velmora::exportar_interno::pdf
