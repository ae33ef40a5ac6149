#pragma once
// Armazém no registo do Windows (HKEY_CURRENT_USER), através do advapi32.
#include "stats/estatisticas.h"

#include <memory>
#include <string>

namespace velmora {

inline constexpr const wchar_t* ChaveRegistoJogo = L"Software\\Velmora\\Velmora Quiz\\";

// Os testes passam outra subchave de HKEY_CURRENT_USER, para não mexer na do jogo.
std::unique_ptr<Armazem> CriarArmazemRegisto(std::wstring subchave = ChaveRegistoJogo);

} // namespace velmora
