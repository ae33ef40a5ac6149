#pragma once
// Paginação da tabela listada em A4 ao retrato: grelha, células (recortadas quando não cabem),
// título, rodapé e número de página. Escreve só os fluxos de conteúdo (e pede os CID às fontes);
// os objetos do documento ficam para quem o monta.
#include "export/exportar.h"
#include "export/fontes.h"
#include "export/pdf_conteudo.h"
#include "export/pdf_fontes.h"

#include <array>
#include <cstddef>
#include <string>

namespace velmora::exportar_interno::pdf {

inline constexpr double LarguraPagina = 595.28; // pontos
inline constexpr double AlturaPagina = 841.89;

struct Geometria {
    double fator;        // pontos por pixel da grelha
    double alturaLinha;  // pontos
    double tamanhoLetra; // pontos
    double folga;        // distância do texto à linha esquerda da célula
    double colunas[3];   // x das linhas verticais
    int linhasPorPagina; // incluindo a do cabeçalho
};
Geometria CalcularGeometria(const OpcoesPDF& opcoes);

class PaginasTabela {
public:
    // Prepara já o título, o rodapé e o cabeçalho da tabela; as células, página a página.
    // Quem a usa segura o trinco do registo de fontes.
    PaginasTabela(const Tabela& tabela, const OpcoesPDF& opcoes, FontesDocumento& fontes);
    std::size_t paginas() const { return paginas_; }
    // Fluxo de conteúdo da página p (0, 1, ...), por descomprimir.
    std::string Conteudo(std::size_t p);

private:
    struct EstadoTexto;
    void DesenharCelulas(FluxoConteudo& c, EstadoTexto& estado, std::size_t primeira, std::size_t linhas);

    const Tabela& tabela_;
    FontesDocumento& fontes_;
    FamiliaFonte& arialNegrito_;
    FamiliaFonte& arial_;
    FamiliaFonte& tahoma_;
    FamiliaFonte& tahomaNegrito_;
    const Geometria g_;
    std::size_t dadosPorPagina_;
    std::size_t paginas_;
    TextoPreparado titulo_, rodape_;
    std::array<TextoPreparado, 2> cabecalhoTabela_;
};

} // namespace velmora::exportar_interno::pdf
