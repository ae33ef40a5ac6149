/*
 * Builds one series: Construir shuffles a category into SG1, with the question in column 0 and the
 * answer in column 1, then fills PerguntasPorSerie rows of SG2 with both, four choices in columns
 * 3 to 6 and the correct choice's index as text in column 7. BaralharLista overwrites Permutacao,
 * but by then SG1 already holds the category's order.
 */
#include "engine/series.h"

#include <chrono>

namespace velmora {
namespace {

// Column 7 holds one of these, and Jogo compares it with the decimal text of the chosen panel's
// 0-based index.
constexpr std::array<std::u16string_view, 4> TextoPosicao{u"0", u"1", u"2", u"3"};

} // namespace

AleatorioRelogio::AleatorioRelogio()
    : gerador_(static_cast<std::mt19937::result_type>(
          std::chrono::high_resolution_clock::now().time_since_epoch().count())) {}

int AleatorioRelogio::Sortear(int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(gerador_);
}

void ConstrutorSerie::Construir(Categoria categoria) {
    if (categoria < 0 || categoria >= NumCategorias) return;
    BaralharCategoria(categoria, NumLinhas(categoria));
    if (EstrategiaDe(categoria) == Estrategia::OutrasLinhas)
        GerarOpcoesPorLinhas();
    else
        GerarOpcoesPorLista(categoria);
}

// P[e] é o passo em que e saiu da lista: cada valor 0..n-1 aparece uma só vez.
void ConstrutorSerie::SortearPermutacao(int n) {
    porSortear_.resize(n);
    for (int i = 0; i < n; ++i) porSortear_[i] = i;
    Permutacao.assign(static_cast<size_t>(n) + 1, 0);
    for (int s = 0; s < n; ++s) {
        const int k = aleatorio_.Sortear(static_cast<int>(porSortear_.size()));
        // Element porSortear_[k] gets step s. For n=3, drawing k=1, 0, 0 gives Permutacao {1,0,2},
        // and the extra last slot stays 0.
        Permutacao[porSortear_[k]] = s;
        porSortear_.erase(porSortear_.begin() + k);
    }
}

void ConstrutorSerie::BaralharCategoria(Categoria categoria, int n) {
    SortearPermutacao(n);
    for (int r = 0; r < n; ++r) {
        SG1.Definir(0, r, Chave(categoria, Permutacao[r]));
        SG1.Definir(1, r, Resposta(categoria, Permutacao[r]));
    }
}

void ConstrutorSerie::BaralharLista(int n) { SortearPermutacao(n); }

void ConstrutorSerie::ColocarEscolhas(int r, std::u16string_view certa, std::u16string_view d1,
                                      std::u16string_view d2, std::u16string_view d3) {
    const int b = aleatorio_.Sortear(4);
    std::array<std::u16string_view, 4> escolhas{certa, d1, d2, d3};
    // With b=2, {certa,d1,d2,d3} becomes {d2,d1,certa,d3} and column 7 gets "2".
    std::swap(escolhas[0], escolhas[b]);
    SG2.Definir(0, r, SG1.Celula(0, r));
    SG2.Definir(1, r, SG1.Celula(1, r));
    for (int i = 0; i < 4; ++i) SG2.Definir(3 + i, r, escolhas[i]);
    SG2.Definir(7, r, TextoPosicao[b]);
}

void ConstrutorSerie::GerarOpcoesPorLinhas() {
    SG2.Limpar();
    // Row r takes its distractors from the answers of rows r+20, r+25 and r+30, so row 19 reads
    // row 49.
    for (int r = 0; r < PerguntasPorSerie; ++r)
        ColocarEscolhas(r, SG1.Celula(1, r), SG1.Celula(1, r + 20), SG1.Celula(1, r + 25),
                        SG1.Celula(1, r + 30));
}

void ConstrutorSerie::GerarOpcoesPorLista(Categoria categoria) {
    SG2.Limpar();
    const auto lista = ListaRespostas(categoria);
    const int tamanho = static_cast<int>(lista.size());
    const PosicoesLista inst = PosicoesDe(categoria);
    BaralharLista(tamanho);
    for (int r = 0; r < PerguntasPorSerie; ++r) {
        const std::u16string_view certa = SG1.Celula(1, r);
        // Procura até ao fim; a posição só muda quando há correspondência.
        for (int i = 0; i < tamanho; ++i)
            if (lista[Permutacao[i]] == certa) posicaoResposta_ = i;
        // posicaoResposta_ is the correct answer's position in the shuffled list. When nothing
        // matches, the value from the previous row, or from an earlier series, stays. Positions at
        // or above limiar pick seAcima and all others pick seAbaixo.
        const auto& pos = posicaoResposta_ >= inst.limiar ? inst.seAcima : inst.seAbaixo;
        ColocarEscolhas(r, certa, lista[Permutacao[pos[0]]], lista[Permutacao[pos[1]]],
                        lista[Permutacao[pos[2]]]);
    }
}

} // namespace velmora
