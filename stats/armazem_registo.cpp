#include "armazem_registo.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string_view>

namespace velmora {

namespace {

// Os nomes dos valores são ASCII; basta alargar carácter a carácter.
std::wstring Largo(std::string_view s) { return std::wstring(s.begin(), s.end()); }

class ArmazemRegisto final : public Armazem {
public:
    explicit ArmazemRegisto(std::wstring subchave) : subchave_(std::move(subchave)) {}
    ~ArmazemRegisto() override { Fechar(); }

    bool ChaveExiste() override {
        HKEY h = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, subchave_.c_str(), 0, KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS,
                          &h) != ERROR_SUCCESS)
            return false;
        RegCloseKey(h);
        return true;
    }

    bool Abrir(Acesso acesso) override {
        Fechar();
        const REGSAM direitos = acesso == Acesso::Escrita ? KEY_WRITE : KEY_READ;
        DWORD disposicao = 0;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, subchave_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, direitos,
                            nullptr, &chave_, &disposicao) != ERROR_SUCCESS) {
            chave_ = nullptr; // as operações seguintes falham sobre a chave nula, como deve ser
            return false;
        }
        return true;
    }

    ResultadoLeitura LerDword(std::string_view nome, std::uint32_t& valor) override {
        DWORD tipo = REG_NONE;
        DWORD dados = 0;
        DWORD tamanho = sizeof dados;
        // Um valor com mais de 4 bytes dá ERROR_MORE_DATA: conta como dados em falta.
        if (RegQueryValueExW(chave_, Largo(nome).c_str(), nullptr, &tipo, reinterpret_cast<BYTE*>(&dados),
                             &tamanho) != ERROR_SUCCESS)
            return ResultadoLeitura::EmFalta;
        if (tipo != REG_DWORD) return ResultadoLeitura::TipoErrado;
        valor = dados;
        return ResultadoLeitura::Ok;
    }

    bool EscreverDword(std::string_view nome, std::uint32_t valor) override {
        const DWORD dados = valor; // little-endian, como o REG_DWORD pede
        return RegSetValueExW(chave_, Largo(nome).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dados),
                              sizeof dados) == ERROR_SUCCESS;
    }

    void Fechar() override {
        if (chave_ != nullptr) RegCloseKey(chave_);
        chave_ = nullptr;
    }

private:
    const std::wstring subchave_;
    HKEY chave_ = nullptr;
};

} // namespace

std::unique_ptr<Armazem> CriarArmazemRegisto(std::wstring subchave) {
    return std::make_unique<ArmazemRegisto>(std::move(subchave));
}

std::unique_ptr<Armazem> CriarArmazemPlataforma() { return CriarArmazemRegisto(); }

} // namespace velmora
