#pragma once
// Bancada de ensaio: o mesmo conjunto de testes corre sobre cada armazém
// (memória; ficheiro fora do Windows; registo no Windows). A bancada mexe no
// armazém por fora, pelos meios próprios dele, para preparar e verificar.
#include "stats/estatisticas.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::teste {

class Bancada {
public:
    // Valores de outros tipos, com o tamanho que decide a mensagem (até 4 bytes ou mais).
    enum class Outro { TextoCurto, TextoLongo, BinarioCurto, BinarioLongo };

    virtual ~Bancada() = default;
    virtual Armazem& ArmazemTestado() = 0;
    virtual bool ChaveExiste() = 0;
    virtual void PorDword(std::string_view nome, std::uint32_t valor) = 0; // cria a chave se faltar
    virtual void PorOutro(std::string_view nome, Outro tipo) = 0;
    virtual void Remover(std::string_view nome) = 0;
    // O DWORD guardado; nullopt se o valor falta ou é de outro tipo.
    virtual std::optional<std::uint32_t> LerGuardado(std::string_view nome) = 0;
    // Daqui em diante o armazém não consegue abrir nem gravar a chave.
    virtual void TornarIninscrevivel() = 0;
    // O armazém de outra cópia do jogo: independente do testado, sobre a mesma chave.
    virtual std::unique_ptr<Armazem> OutroArmazem() = 0;

    void PorTodos(const std::array<std::uint32_t, 24>& v) {
        for (std::size_t i = 0; i < v.size(); ++i) PorDword(NomesValores[i], v[i]);
    }
};

using Vinte4 = std::array<std::int32_t, 24>;

// Os contadores pela ordem dos valores guardados, escrita aqui de novo de propósito.
inline std::array<std::int32_t*, 24> Ordem(Estatisticas& e, std::int32_t& cat) {
    std::array<std::int32_t*, 24> c{&e.iTotalPontosGlobais, &e.iTotalRespostasCertasGlobais,
                                    &e.iTotalRespondidasGlobais, &cat};
    for (std::size_t k = 0; k < 10; ++k) {
        c[4 + 2 * k] = &e.CatTotalPerguntas[k];
        c[5 + 2 * k] = &e.CatRespostasCertas[k];
    }
    return c;
}

inline Vinte4 Contadores(Estatisticas e, std::int32_t cat) {
    Vinte4 v{};
    const auto c = Ordem(e, cat);
    for (std::size_t i = 0; i < 24; ++i) v[i] = *c[i];
    return v;
}

inline void Atribuir(Estatisticas& e, std::int32_t& cat, const Vinte4& v) {
    const auto c = Ordem(e, cat);
    for (std::size_t i = 0; i < 24; ++i) *c[i] = v[i];
}

// O que uma série terminada com p pontos soma aos 24 valores (a série de GerirPontos).
inline void SomarSerie(Vinte4& v, std::int32_t p, std::int32_t categoria) {
    const auto somar = [&v](std::size_t i, std::int32_t mais) {
        v[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(v[i]) + static_cast<std::uint32_t>(mais));
    };
    somar(0, p);
    somar(1, p);
    somar(2, 20);
    if (categoria >= 0 && categoria <= 9) {
        somar(4 + 2 * static_cast<std::size_t>(categoria), 20);
        somar(5 + 2 * static_cast<std::size_t>(categoria), p);
    }
}

// O que estava em memória antes de uma leitura: distinto de tudo o que está guardado.
inline Vinte4 Anteriores() {
    Vinte4 v{};
    for (std::size_t i = 0; i < 24; ++i) v[i] = -5000 - static_cast<std::int32_t>(i);
    return v;
}

inline std::string Mensagem(const std::function<void()>& f) {
    try {
        f();
    } catch (const ErroRegisto& e) {
        return e.what();
    }
    return "(sem erro)";
}

std::vector<std::string> NomesBancadas();
std::unique_ptr<Bancada> CriarBancada(const std::string& nome);

// Regista as chamadas ao armazém, pela ordem, e verifica que cada abertura é fechada.
class Espiao final : public Armazem {
public:
    explicit Espiao(Bancada& b) : b_(b) {}
    std::vector<std::string> chamadas;
    int abertas = 0;
    std::function<void()> antesDeConfirmar; // para mexer no armazém entre os valores e a gravação

    bool ChaveExiste() override {
        chamadas.emplace_back("ChaveExiste");
        return b_.ArmazemTestado().ChaveExiste();
    }
    bool Abrir(Acesso acesso) override {
        ++abertas;
        chamadas.emplace_back(acesso == Acesso::Escrita ? "Abrir escrita" : "Abrir leitura");
        return b_.ArmazemTestado().Abrir(acesso);
    }
    ResultadoLeitura LerDword(std::string_view nome, std::uint32_t& valor) override {
        chamadas.push_back("Ler " + std::string(nome));
        return b_.ArmazemTestado().LerDword(nome, valor);
    }
    bool EscreverDword(std::string_view nome, std::uint32_t valor) override {
        chamadas.push_back("Escrever " + std::string(nome) + "=" + std::to_string(valor));
        return b_.ArmazemTestado().EscreverDword(nome, valor);
    }
    bool Confirmar() override {
        chamadas.emplace_back("Confirmar");
        if (antesDeConfirmar) antesDeConfirmar();
        return b_.ArmazemTestado().Confirmar();
    }
    void Fechar() override {
        --abertas;
        chamadas.emplace_back("Fechar");
        b_.ArmazemTestado().Fechar();
    }
    ResultadoLeitura LerParaJuntar(std::string_view nome, std::uint32_t& valor) override {
        chamadas.push_back("Juntar " + std::string(nome));
        return b_.ArmazemTestado().LerParaJuntar(nome, valor);
    }
    bool GravaTudoOuNada() const override { return b_.ArmazemTestado().GravaTudoOuNada(); }

private:
    Bancada& b_;
};

} // namespace velmora::teste
