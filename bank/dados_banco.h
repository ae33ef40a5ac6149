#pragma once
// Tabelas geradas na compilação a partir de bank/data (ver gerador/gerar_banco.cpp).
#include <array>
#include <span>
#include <string_view>

namespace velmora::dados {

struct TabelaDados {
    std::span<const std::u16string_view> chaves;
    std::span<const std::u16string_view> respostas;
    std::span<const std::u16string_view> lista;
};

// Pela ordem das categorias.
extern const std::array<TabelaDados, 10> Tabelas;

} // namespace velmora::dados
