#pragma once
// Fontes que viajam dentro do executável (export/fontes.cmake): o ecrã regista-as no Qt e o PDF
// embebe os seus subconjuntos, dos mesmos bytes, para que nada dependa das fontes da máquina.
#include <string_view>

namespace velmora {

enum class FonteEmbutida {
    Tahoma,          // do Wine; as janelas e a tabela do PDF
    TahomaNegrito,   // do Wine, com os contornos do normal: só o PDF a usa (engrossada)
    LiberationSans,  // as medidas do Arial: título e rodapé do PDF
    LiberationSansNegrito,
    Carlito,         // as medidas do Calibri: notas da ajuda
    DejaVuSans,      // os caracteres que faltam às outras (U+02BB, U+014C, U+0146, ...)
    DejaVuSansNegrito,
};
inline constexpr FonteEmbutida TodasAsFontesEmbutidas[] = {
    FonteEmbutida::Tahoma,  FonteEmbutida::TahomaNegrito, FonteEmbutida::LiberationSans,
    FonteEmbutida::LiberationSansNegrito, FonteEmbutida::Carlito, FonteEmbutida::DejaVuSans,
    FonteEmbutida::DejaVuSansNegrito,
};

// O ficheiro TrueType inteiro, lido no próprio executável (sem cópia); válido até ao fim do programa.
std::string_view BytesFonte(FonteEmbutida fonte);
// Nome do ficheiro no recurso (":/fontes/<nome>"), para mensagens e testes.
std::string_view NomeFonte(FonteEmbutida fonte);

} // namespace velmora
