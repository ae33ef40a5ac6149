#pragma once
// Construtor de séries: baralha a categoria para SG1 e monta as 20 perguntas em SG2.
#include "bank/banco.h"

#include <array>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

namespace velmora {

// Tabela de textos [coluna, linha], como as grelhas escondidas da janela principal.
// As células apontam para textos constantes (banco ou literais) que vivem todo o programa.
template <int Colunas, int Linhas>
class Grade {
public:
    static constexpr int NumColunas = Colunas;
    static constexpr int NumLinhas = Linhas;
    std::u16string_view Celula(int coluna, int linha) const { return celulas_[linha * Colunas + coluna]; }
    void Definir(int coluna, int linha, std::u16string_view texto) { celulas_[linha * Colunas + coluna] = texto; }
    void Limpar() { celulas_.fill({}); }

private:
    std::array<std::u16string_view, Colunas * Linhas> celulas_{};
};

using GradeOrigem = Grade<5, 1500>;   // SG1
using GradeSerie = Grade<10, 1500>;   // SG2

// Fonte de sorteios uniformes em [0, n). Injetável para testes determinísticos.
class Aleatorio {
public:
    virtual ~Aleatorio() = default;
    virtual int Sortear(int n) = 0;
};

// Gerador normal: semeado uma vez por execução a partir do relógio de alta resolução.
class AleatorioRelogio : public Aleatorio {
public:
    AleatorioRelogio();
    int Sortear(int n) override;

private:
    std::mt19937 gerador_;
};

class ConstrutorSerie {
public:
    explicit ConstrutorSerie(Aleatorio& aleatorio) : aleatorio_(aleatorio) {}

    // Baralha a categoria e aplica a sua estratégia; fora de 0..9 não faz nada.
    void Construir(Categoria categoria);

    void BaralharCategoria(Categoria categoria, int n);
    void BaralharLista(int n);
    void GerarOpcoesPorLinhas();
    void GerarOpcoesPorLista(Categoria categoria);

    GradeOrigem SG1;
    GradeSerie SG2;
    std::vector<std::int32_t> Permutacao;

private:
    void SortearPermutacao(int n);
    void ColocarEscolhas(int linha, std::u16string_view certa, std::u16string_view d1,
                         std::u16string_view d2, std::u16string_view d3);

    Aleatorio& aleatorio_;
    std::vector<std::int32_t> porSortear_;
    std::int32_t posicaoResposta_ = 0;
};

} // namespace velmora
