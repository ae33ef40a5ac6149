// Escrita do CSV: o texto das células tal como a grelha o mostra, sem outras mudanças.
#include "export/exportar.h"
#include "export/texto.h"

namespace velmora {

namespace {

void AcrescentarCampo(std::string& destino, std::u16string_view celula, char16_t separador)
{
    using exportar_interno::AcrescentarUtf8;
    if (celula.empty()) {
        destino += "\"\"";
        return;
    }
    const bool entreAspas = celula.find(separador) != std::u16string_view::npos
                            || celula.find(u'"') != std::u16string_view::npos;
    if (!entreAspas) {
        AcrescentarUtf8(destino, celula);
        return;
    }
    destino += '"';
    std::size_t inicio = 0;
    for (std::size_t pos; (pos = celula.find(u'"', inicio)) != std::u16string_view::npos; inicio = pos + 1) {
        AcrescentarUtf8(destino, celula.substr(inicio, pos + 1 - inicio));
        destino += '"';
    }
    AcrescentarUtf8(destino, celula.substr(inicio));
    destino += '"';
}

} // namespace

std::string GerarCSV(const Tabela& tabela, char16_t separador)
{
    std::string sep;
    // Um sucedâneo sozinho não é carácter: fica U+FFFD, como em qualquer outra célula.
    exportar_interno::AcrescentarUtf8(sep, std::u16string_view(&separador, 1));

    std::string r = "\xEF\xBB\xBF";
    std::size_t estimativa = 3;
    for (const auto& linha : tabela)
        estimativa += (linha[0].size() + linha[1].size()) * 3 / 2 + 8;
    r.reserve(estimativa);
    for (const auto& linha : tabela) {
        AcrescentarCampo(r, linha[0], separador);
        r += sep;
        AcrescentarCampo(r, linha[1], separador);
        r += "\r\n";
    }
    return r;
}

} // namespace velmora
