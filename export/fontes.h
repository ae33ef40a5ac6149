#pragma once
// Fontes do PDF: as embutidas no executável (fontes_embutidas.h), medidas do FreeType, subconjuntos
// do HarfBuzz.
#include "export/fontes_embutidas.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora::exportar_interno {

// Um ficheiro de fonte TrueType carregado; vive até ao fim do programa e serve todos os documentos.
class FaceFonte {
public:
    // Os bytes não são copiados: têm de durar tanto como a face (os das fontes embutidas duram sempre).
    FaceFonte(std::string_view bytes, int indice);
    ~FaceFonte();
    FaceFonte(const FaceFonte&) = delete;
    FaceFonte& operator=(const FaceFonte&) = delete;

    unsigned Glifo(char32_t c) const;       // 0 quando a fonte não tem o carácter
    // Verdadeiro quando os contornos destes caracteres são iguais nas duas fontes.
    bool MesmoDesenho(const FaceFonte& outra, std::u32string_view amostra) const;
    int Largura(unsigned glifo);            // avanço em milésimos do em, como no array W
    // Subconjunto com estes glifos; novosGlifos recebe o número de cada um no ficheiro novo.
    std::string Subconjunto(const std::vector<unsigned>& glifos, const std::vector<char32_t>& caracteres,
                            std::vector<unsigned>& novosGlifos) const;

    const std::string& NomePostScript() const { return nomePS_; }
    // Métricas em milésimos do em, para o FontDescriptor.
    std::array<int, 4> caixa{};
    int ascendente = 0, descendente = 0, alturaMaiusculas = 0, anguloItalico = 0;
    bool larguraFixa = false;
    // Linha de base ao centro, à maneira do Windows: ascendente e descendente de "win", em fração do em.
    double ascendenteWin = 0.8, descendenteWin = 0.2;

private:
    struct Implementacao;
    std::unique_ptr<Implementacao> d_;
    std::string nomePS_;
    std::unordered_map<unsigned, int> larguras_;
};

struct GlifoResolvido {
    FaceFonte* face;
    unsigned glifo;
};

// Família pedida ("Arial", "Tahoma"): a face principal e a de recurso para os caracteres que a
// principal não tem.
class FamiliaFonte {
public:
    FaceFonte& principal() const { return *principal_; }
    GlifoResolvido Resolver(char32_t c);
    // O negrito do Wine traz o negro só nos bitmaps; os contornos são os do normal, só mais espaçados.
    // Nesse caso o PDF engrossa os glifos da fonte principal com um traço.
    bool negritoSintetico() const { return negritoSintetico_; }

private:
    friend class RegistoFontes;
    FaceFonte* principal_ = nullptr;
    FonteEmbutida recurso_ = FonteEmbutida::DejaVuSans;
    bool negritoSintetico_ = false;
    std::unordered_map<char32_t, GlifoResolvido> cache_;
};

class RegistoFontes {
public:
    static RegistoFontes& Instancia();
    // O FreeType não é seguro entre fios: quem usa as fontes segura este trinco.
    std::unique_lock<std::mutex> Trancar() { return std::unique_lock<std::mutex>(trinco_); }
    // "Tahoma" ou "Arial"; outro nome é um erro do programa.
    FamiliaFonte& Familia(const std::string& nome, bool negrito);
    FaceFonte& Carregar(FonteEmbutida fonte);

private:
    RegistoFontes() = default;
    std::mutex trinco_;
    std::map<std::pair<std::string, bool>, std::unique_ptr<FamiliaFonte>> familias_;
    std::map<FonteEmbutida, std::unique_ptr<FaceFonte>> faces_;
};

} // namespace velmora::exportar_interno
