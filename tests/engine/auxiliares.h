#pragma once
// Peças comuns aos testes do motor: sorteios previsíveis e um registo de séries a fingir.
#include "engine/registo_series.h"
#include "engine/series.h"

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::teste {

// Devolve os valores pedidos por ordem (limitados a n-1); esgotados, devolve sempre `resto`.
class AleatorioGuiado : public Aleatorio {
public:
    explicit AleatorioGuiado(int resto = 0, std::deque<int> valores = {}) : resto_(resto), valores_(std::move(valores)) {}
    int Sortear(int n) override {
        int v = resto_;
        if (!valores_.empty()) { v = valores_.front(); valores_.pop_front(); }
        return v < n ? v : n - 1;
    }
    void Empurrar(int v) { valores_.push_back(v); }

private:
    int resto_;
    std::deque<int> valores_;
};

// Gerador congruente simples: baralha a sério mas sempre da mesma maneira.
class AleatorioFixo : public Aleatorio {
public:
    explicit AleatorioFixo(std::uint64_t semente) : estado_(semente) {}
    int Sortear(int n) override {
        estado_ = estado_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((estado_ >> 33) % static_cast<std::uint64_t>(n));
    }

private:
    std::uint64_t estado_;
};

// Guarda as séries que recebe. Com uma mensagem de falha, Carregar lança-a depois de dar a
// categoria guardada (como uma leitura que pára a meio), e RegistarSerie lança-a sem registar.
class RegistoFalso : public RegistoSeries {
public:
    struct Serie {
        std::int32_t pontos;
        Categoria categoria;
        std::int32_t categoriaSelecionada;
        bool operator==(const Serie&) const = default;
    };

    void Carregar(std::int32_t& categoriaSelecionada) override {
        ++cargas;
        categoriaSelecionada = categoriaGuardada;
        if (!falhaAoCarregar.empty()) throw std::runtime_error(falhaAoCarregar);
    }
    void RegistarSerie(std::int32_t pontos, Categoria categoria, std::int32_t categoriaSelecionada) override {
        if (!falhaAoRegistar.empty()) throw std::runtime_error(falhaAoRegistar);
        series.push_back({pontos, categoria, categoriaSelecionada});
    }

    std::int32_t categoriaGuardada = 0;
    std::string falhaAoCarregar;
    std::string falhaAoRegistar;
    int cargas = 0;
    std::vector<Serie> series;
};

} // namespace velmora::teste
