#pragma once
// Os textos que o próprio Qt desenha (menus de contexto, botões das caixas) em português.

namespace velmora {

// Instala as traduções do Qt que o programa traz nos recursos: português europeu onde o Qt o tem,
// e o do Brasil só para o que faltar. Uma vez por processo.
void CarregarTraducoes();

} // namespace velmora
