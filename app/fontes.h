#pragma once
// Fontes do ecrã: as janelas estão desenhadas em píxeis para Tahoma, Arial e Calibri.

namespace velmora {

// Regista no Qt as fontes embutidas no executável (export/fontes_embutidas.h), as mesmas que o PDF
// embebe, e faz com que "Tahoma", "Arial" e "Calibri" deem o Tahoma do Wine, o Liberation Sans e o
// Carlito, com o DejaVu Sans para os caracteres que faltam ao Tahoma. Já só o Tahoma, o único que a
// primeira janela usa; as outras fontes e as substituições depois de o primeiro quadro estar
// pintado. No Windows não faz nada, porque as fontes verdadeiras existem. Chama-se depois de
// existir a QApplication e antes de criar as janelas.
void RegistarFontes();

// Regista já as fontes que RegistarFontes deixa para depois do primeiro quadro; não repete nada.
void RegistarFontesRestantes();

} // namespace velmora
