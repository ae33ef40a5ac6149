#pragma once
// Armazém em ficheiro REGEDIT4, para sistemas sem o registo do Windows.
#include "stats/estatisticas.h"

#include <cstddef>
#include <filesystem>
#include <memory>

namespace velmora {

// Um ficheiro maior do que isto não se lê inteiro: trata-se como estragado (fica copiado ao
// lado antes de ser substituído). O nosso tem pouco mais de 1 KiB.
inline constexpr std::size_t TamanhoMaximoEstatisticas = std::size_t{16} << 20;

// $XDG_CONFIG_HOME/Velmora/Velmora Quiz.reg; sem XDG_CONFIG_HOME absoluto, $HOME/.config.
std::filesystem::path CaminhoFicheiroEstatisticas();

// Armazém sobre um ficheiro dado (os testes passam um caminho temporário).
// Os valores escritos só chegam ao ficheiro no Confirmar, que o substitui inteiro de forma
// atómica, com a pasta bloqueada: temporário "<ficheiro>.tmp" na mesma pasta, fsync, rename,
// fsync da pasta; fechar sem confirmar deixa-o como estava. Se o ficheiro
// for uma ligação, substitui-se o alvo, na pasta dele, e a ligação fica. A pasta é criada
// com modo 0700, o ficheiro fica com 0600. Um ficheiro que não se reconhece, ou o que estava
// guardado quando a última leitura falhou, fica antes copiado para um nome livre
// "<ficheiro>.danificado", "<ficheiro>.danificado.2", ...; nenhuma cópia se substitui.
std::unique_ptr<Armazem> CriarArmazemFicheiro(std::filesystem::path ficheiro);

} // namespace velmora
