#pragma once
// Peças comuns aos testes do motor: sorteios previsíveis e um armazém em memória.
#include "estatisticas.h"
#include "series.h"

#include <deque>
#include <map>
#include <string>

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

class ArmazemTeste : public Armazem {
public:
    bool ChaveExiste() override { return existe; }
    bool Abrir(Acesso) override { existe = true; return true; }
    ResultadoLeitura LerDword(std::string_view nome, std::uint32_t& v) override {
        auto it = valores.find(std::string(nome));
        if (it == valores.end()) return ResultadoLeitura::EmFalta;
        v = it->second;
        return ResultadoLeitura::Ok;
    }
    bool EscreverDword(std::string_view nome, std::uint32_t v) override {
        if (falharEscrita) return false;
        valores[std::string(nome)] = v;
        ++escritas;
        return true;
    }
    bool Confirmar() override { return true; }
    void Fechar() override {}

    bool existe = false;
    bool falharEscrita = false;
    int escritas = 0;
    std::map<std::string, std::uint32_t> valores;
};

} // namespace velmora::teste
