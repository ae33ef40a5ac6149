#pragma once
// Armazém em memória para testes: guarda os valores com o seu tipo, conta o que se
// escreve e pode ser mandado falhar como o registo falharia.
#include "stats/estatisticas.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class ArmazemMemoria : public Armazem {
public:
    enum class Tipo { Dword, Texto, Binario };
    struct Valor {
        Tipo tipo = Tipo::Dword;
        std::uint32_t dword = 0; // só conta quando tipo == Dword
        std::size_t bytes = 4;   // mais de 4 bytes lê-se como EmFalta
        bool operator==(const Valor&) const = default;
    };

    // --- preparação ---
    void CriarChave() { existe_ = true; }                  // chave vazia, sem valores
    void DefinirDword(std::string_view nome, std::uint32_t v); // cria a chave se faltar
    void DefinirValor(std::string_view nome, Valor v);     // valor de qualquer tipo e tamanho
    void DefinirTodos(const std::array<std::uint32_t, 24>& v); // os 24, pela ordem de NomesValores
    void Remover(std::string_view nome);
    // Falhas: a chave não abre (nem se vê, como no registo sem permissão de leitura),
    // ou a escrita de um valor dado é recusada.
    void FalharAbertura(bool falhar = true) { falharAbertura_ = falhar; }
    void FalharEscrita(std::string_view nome) { falharEscrita_.emplace(nome); }
    void FalharConfirmacao(bool falhar = true) { falharConfirmacao_ = falhar; }

    // --- inspeção ---
    bool Existe() const { return existe_; }
    bool Aberta() const { return aberta_; }
    std::optional<Valor> Ler(std::string_view nome) const;
    std::optional<std::uint32_t> LerDwordGuardado(std::string_view nome) const; // só se for Dword
    const std::map<std::string, Valor, std::less<>>& Valores() const { return valores_; }
    // Escritas aceites, pela ordem em que chegaram; Escritas().size() conta-as.
    const std::vector<std::string>& Escritas() const { return escritas_; }
    int Aberturas() const { return aberturas_; }
    int Confirmacoes() const { return confirmacoes_; }
    void EsquecerEscritas() { escritas_.clear(); aberturas_ = 0; confirmacoes_ = 0; }

    // --- Armazem ---
    bool ChaveExiste() override;
    bool Abrir(Acesso acesso) override;
    ResultadoLeitura LerDword(std::string_view nome, std::uint32_t& valor) override;
    bool EscreverDword(std::string_view nome, std::uint32_t valor) override;
    bool Confirmar() override; // como no registo, os valores já lá estão; só se conta
    void Fechar() override;
    ResultadoLeitura LerParaJuntar(std::string_view nome, std::uint32_t& valor) override;

private:
    ResultadoLeitura LerGuardado(std::string_view nome, std::uint32_t& valor) const;

    std::map<std::string, Valor, std::less<>> valores_;
    bool existe_ = false;
    bool aberta_ = false;
    Acesso acesso_ = Acesso::Leitura;
    bool falharAbertura_ = false;
    std::set<std::string, std::less<>> falharEscrita_;
    bool falharConfirmacao_ = false;
    std::vector<std::string> escritas_;
    int aberturas_ = 0;
    int confirmacoes_ = 0;
};

} // namespace velmora
