#pragma once
// Fontes do ecrã: as janelas estão desenhadas em píxeis para Tahoma e Arial.

namespace velmora {

// Faz com que "Tahoma", "Arial" e "Calibri" deem faces com as mesmas medidas: regista as fontes
// TrueType do Wine (onde está o Tahoma) e, se o sistema não tiver Arial ou Calibri, põe no lugar
// delas Liberation Sans e Carlito. No Windows não faz nada, porque as fontes verdadeiras existem.
// Chama-se depois de existir a QApplication e antes de criar as janelas.
void RegistarFontes();

} // namespace velmora
