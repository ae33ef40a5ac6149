#pragma once
// Bancada do armazém em ficheiro, e utilitários dos testes que olham para o ficheiro.
#include "bancada.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace velmora::teste {

namespace fs = std::filesystem;

fs::path CriarPastaTemporaria();
std::string LerTexto(const fs::path& ficheiro);
void EscreverTexto(const fs::path& ficheiro, const std::string& texto);

// O ficheiro tal como o jogo o deve gravar: cabeçalho, secção, uma linha por valor.
inline constexpr const char* InicioFicheiro =
    "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Velmora\\Velmora Quiz]\n";
std::string LinhaDword(std::string_view nome, std::uint32_t valor);
std::string TextoCanonico(const std::array<std::uint32_t, 24>& v);

class BancadaFicheiro final : public Bancada {
public:
    BancadaFicheiro();
    ~BancadaFicheiro() override;
    const fs::path& Ficheiro() const { return ficheiro_; }

    Armazem& ArmazemTestado() override { return *armazem_; }
    bool ChaveExiste() override;
    void PorDword(std::string_view nome, std::uint32_t valor) override;
    void PorOutro(std::string_view nome, Outro tipo) override;
    void Remover(std::string_view nome) override;
    std::optional<std::uint32_t> LerGuardado(std::string_view nome) override;
    void TornarIninscrevivel() override;
    std::unique_ptr<Armazem> OutroArmazem() override;

private:
    using Linhas = std::vector<std::pair<std::string, std::string>>; // nome, dados
    Linhas LerLinhas() const;
    void Gravar(const Linhas& linhas) const;
    void Por(std::string_view nome, std::string dados);

    fs::path raiz_;
    fs::path ficheiro_;
    std::unique_ptr<Armazem> armazem_;
};

} // namespace velmora::teste
