#pragma once
// Armazém em ficheiro REGEDIT4, para sistemas sem o registo do Windows.
#include "estatisticas.h"

#include <filesystem>
#include <memory>

namespace velmora {

// $XDG_CONFIG_HOME/Velmora/Velmora Quiz.reg; sem XDG_CONFIG_HOME absoluto, $HOME/.config.
std::filesystem::path CaminhoFicheiroEstatisticas();

// Armazém sobre um ficheiro dado (os testes passam um caminho temporário).
// Cada gravação substitui o ficheiro inteiro de forma atómica: ficheiro temporário
// "<ficheiro>.tmp" na mesma pasta, fsync, rename. A pasta é criada com modo 0700,
// o ficheiro fica com 0600.
std::unique_ptr<Armazem> CriarArmazemFicheiro(std::filesystem::path ficheiro);

} // namespace velmora
