#pragma once
// Banco de perguntas: as dez tabelas compiladas no programa, as cinco listas de respostas
// e o catálogo com os nomes por que cada janela mostra as categorias. Tudo constante.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmora {

// Índice de categoria, 0..9, pela ordem da lista do diálogo de categorias.
using Categoria = std::int32_t;
inline constexpr int NumCategorias = 10;
// Perguntas de uma série.
inline constexpr int PerguntasPorSerie = 20;

enum class Estrategia { OutrasLinhas, Lista };

std::int32_t NumLinhas(Categoria c);
std::u16string_view Chave(Categoria c, std::int32_t linha);
std::u16string_view Resposta(Categoria c, std::int32_t linha);
Estrategia EstrategiaDe(Categoria c);
// Lista de respostas pela ordem guardada; vazia nas categorias de outras linhas.
std::span<const std::u16string_view> ListaRespostas(Categoria c);

// Posições da lista baralhada que dão as respostas erradas de uma categoria de lista: as de um
// lado do limiar quando a resposta certa está do outro, por isso nunca coincidem com ela.
struct PosicoesLista {
    int limiar;
    std::array<int, 3> seAcima;   // posição da resposta >= limiar
    std::array<int, 3> seAbaixo;
};
PosicoesLista PosicoesDe(Categoria c);   // só nas categorias de lista

std::u16string_view NomeDialogo(Categoria c);
std::u16string_view PerguntaDe(Categoria c);   // texto de lbCatSel

// Janela de ajuda: rótulo e contagem numa linha da grelha e num par de colunas.
struct CelulaAjuda {
    int linha;
    int colunaRotulo;
    int colunaContagem;
};
std::u16string_view RotuloAjuda(Categoria c);
std::u16string_view TextoContagem(Categoria c);
CelulaAjuda CelulaAjudaDe(Categoria c);

// Janela de pontuação.
int LinhaPontuacao(Categoria c);
std::array<std::u16string_view, 3> CabecalhoPontuacao();

// Janela de listagem (ordem própria: filmes, álbuns e Nobel trocados).
struct EntradaListagem {
    std::u16string_view item;          // texto em iCategoria
    Categoria categoria;
    std::u16string_view cabecalho0;
    std::u16string_view cabecalho1;
    std::u16string_view nomeExportacao;
};
const EntradaListagem& Listagem(int indiceListagem);
Categoria CategoriaDaListagem(int indiceListagem);
int ListagemDaCategoria(Categoria c);

// Soma das dez contagens (o total que a ajuda anuncia).
std::int32_t TotalPerguntas();

} // namespace velmora
