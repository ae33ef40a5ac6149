#pragma once
// Forma de cada tabela, partilhada pelo gerador (que a verifica nos dados) e pelo catálogo.
#include <array>
#include <string_view>

namespace velmora::def {

struct FormaTabela {
    std::string_view ficheiro;   // bank/data/<ficheiro>.tsv
    int linhas;
    int tamanhoLista;            // 0: respostas de outras linhas
};

inline constexpr std::array<FormaTabela, 10> Formas{{
    {"capitais", 240, 0},
    {"livros", 231, 0},
    {"nobel", 953, 6},
    {"filmes", 184, 0},
    {"albuns", 288, 0},
    {"quimica", 118, 0},
    {"olimpicos", 628, 28},
    {"futebol", 67, 22},
    {"satelites", 155, 9},
    {"eurovisao", 66, 28},
}};

// As outras linhas alimentam as respostas erradas a partir das linhas 20..49 baralhadas;
// uma lista precisa de uma linha por pergunta da série.
inline constexpr int MinimoOutrasLinhas = 50;
inline constexpr int MinimoLista = 20;

} // namespace velmora::def
