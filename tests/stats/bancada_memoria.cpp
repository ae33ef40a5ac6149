/*
 * Provides the in-memory test bench. BancadaMemoria owns one ArmazemMemoria, exposes it as the
 * store under test, and changes its state directly to plant, remove or read values behind the
 * store's back. OutroArmazem hands out a Ligacao that forwards every call to that same object, so
 * both connections see one shared key.
 */
#include "armazem_memoria.h"
#include "bancada.h"

namespace velmora::teste {

namespace {

// Outra ligação à mesma chave em memória, como a de uma segunda cópia do jogo.
class Ligacao final : public Armazem {
public:
    // Holds only a reference, so a Ligacao must not outlive the BancadaMemoria whose m_ it points
    // to.
    explicit Ligacao(ArmazemMemoria& m) : m_(m) {}
    bool ChaveExiste() override { return m_.ChaveExiste(); }
    bool Abrir(Acesso acesso) override { return m_.Abrir(acesso); }
    ResultadoLeitura LerDword(std::string_view nome, std::uint32_t& valor) override { return m_.LerDword(nome, valor); }
    bool EscreverDword(std::string_view nome, std::uint32_t valor) override { return m_.EscreverDword(nome, valor); }
    bool Confirmar() override { return m_.Confirmar(); }
    void Fechar() override { m_.Fechar(); }
    ResultadoLeitura LerParaJuntar(std::string_view nome, std::uint32_t& valor) override {
        return m_.LerParaJuntar(nome, valor);
    }
    bool GravaTudoOuNada() const override { return m_.GravaTudoOuNada(); }

private:
    ArmazemMemoria& m_;
};

class BancadaMemoria final : public Bancada {
public:
    Armazem& ArmazemTestado() override { return m_; }
    bool ChaveExiste() override { return m_.Existe(); }
    void PorDword(std::string_view nome, std::uint32_t valor) override { m_.DefinirDword(nome, valor); }
    void PorOutro(std::string_view nome, Outro tipo) override {
        using T = ArmazemMemoria::Tipo;
        switch (tipo) {
        // The trailing numbers 4, 12, 2 and 8 are the same byte counts BancadaRegisto writes for
        // each kind, so both benches plant matching values.
        case Outro::TextoCurto: m_.DefinirValor(nome, {T::Texto, 0, 4}); break;
        case Outro::TextoLongo: m_.DefinirValor(nome, {T::Texto, 0, 12}); break;
        case Outro::BinarioCurto: m_.DefinirValor(nome, {T::Binario, 0, 2}); break;
        case Outro::BinarioLongo: m_.DefinirValor(nome, {T::Binario, 0, 8}); break;
        }
    }
    void Remover(std::string_view nome) override { m_.Remover(nome); }
    std::optional<std::uint32_t> LerGuardado(std::string_view nome) override { return m_.LerDwordGuardado(nome); }
    // Every Ligacao forwards Abrir to this same object, so connections from OutroArmazem fail to
    // open as well.
    void TornarIninscrevivel() override { m_.FalharAbertura(); }
    std::unique_ptr<Armazem> OutroArmazem() override { return std::make_unique<Ligacao>(m_); }

private:
    ArmazemMemoria m_;
};

} // namespace

std::unique_ptr<Bancada> CriarBancadaMemoria() { return std::make_unique<BancadaMemoria>(); }

} // namespace velmora::teste
