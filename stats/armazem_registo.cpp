#include "stats/armazem_registo.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string_view>

namespace velmora {

namespace {

// Os nomes dos valores são ASCII; basta alargar carácter a carácter.
std::wstring Largo(std::string_view s) { return std::wstring(s.begin(), s.end()); }

// Um mutex por chave, na sessão do utilizador: as cópias do jogo que gravam na mesma chave
// esperam umas pelas outras (os testes usam outras chaves e não se atrapalham).
std::wstring NomeMutex(const std::wstring& subchave) {
    std::wstring nome = L"Local\\Velmora Quiz:";
    for (wchar_t c : subchave) nome += c == L'\\' ? L'/' : c; // a barra só pode separar o espaço de nomes
    return nome;
}

Armazem::ResultadoLeitura LerDe(HKEY chave, std::string_view nome, std::uint32_t& valor) {
    DWORD tipo = REG_NONE;
    DWORD dados = 0;
    DWORD tamanho = sizeof dados;
    // Um valor com mais de 4 bytes dá ERROR_MORE_DATA: conta como dados em falta.
    if (RegQueryValueExW(chave, Largo(nome).c_str(), nullptr, &tipo, reinterpret_cast<BYTE*>(&dados), &tamanho) !=
        ERROR_SUCCESS)
        return Armazem::ResultadoLeitura::EmFalta;
    if (tipo != REG_DWORD) return Armazem::ResultadoLeitura::TipoErrado;
    valor = dados;
    return Armazem::ResultadoLeitura::Ok;
}

class ArmazemRegisto final : public Armazem {
public:
    explicit ArmazemRegisto(std::wstring subchave) : subchave_(std::move(subchave)), mutex_(NomeMutex(subchave_)) {}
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
        // Cada abertura fica com o mutex até fechar: uma leitura vê os 24 valores de uma só
        // gravação, e uma gravação lê o que vai somar e escreve sem outra cópia pelo meio.
        if (!Bloquear()) return false; // a chave fica nula e os valores falham, com a mensagem de sempre
        const REGSAM direitos = acesso == Acesso::Escrita ? KEY_WRITE : KEY_READ;
        DWORD disposicao = 0;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, subchave_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, direitos,
                            nullptr, &chave_, &disposicao) != ERROR_SUCCESS) {
            chave_ = nullptr; // as operações seguintes falham sobre a chave nula, como deve ser
            return false;
        }
        // A escrita leva KEY_WRITE, que não deixa ler; o que se soma lê-se por outra abertura.
        if (acesso == Acesso::Escrita &&
            RegOpenKeyExW(HKEY_CURRENT_USER, subchave_.c_str(), 0, KEY_QUERY_VALUE, &leitura_) != ERROR_SUCCESS)
            leitura_ = nullptr;
        return true;
    }

    ResultadoLeitura LerDword(std::string_view nome, std::uint32_t& valor) override {
        return LerDe(chave_, nome, valor);
    }

    ResultadoLeitura LerParaJuntar(std::string_view nome, std::uint32_t& valor) override {
        return leitura_ ? LerDe(leitura_, nome, valor) : ResultadoLeitura::EmFalta;
    }

    bool EscreverDword(std::string_view nome, std::uint32_t valor) override {
        const DWORD dados = valor; // little-endian, como o REG_DWORD pede
        return RegSetValueExW(chave_, Largo(nome).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dados),
                              sizeof dados) == ERROR_SUCCESS;
    }

    // Cada RegSetValueExW já gravou o seu valor; não se pede nenhum flush.
    bool Confirmar() override { return true; }

    void Fechar() override {
        if (leitura_ != nullptr) RegCloseKey(leitura_);
        if (chave_ != nullptr) RegCloseKey(chave_);
        leitura_ = chave_ = nullptr;
        if (bloqueio_ != nullptr) {
            ReleaseMutex(bloqueio_);
            CloseHandle(bloqueio_);
            bloqueio_ = nullptr;
        }
    }

private:
    bool Bloquear() {
        bloqueio_ = CreateMutexW(nullptr, FALSE, mutex_.c_str());
        if (bloqueio_ == nullptr) return false;
        // Quem o tem solta-o em milissegundos; se morreu com ele, fica abandonado e é nosso.
        const DWORD r = WaitForSingleObject(bloqueio_, 5000);
        if (r == WAIT_OBJECT_0 || r == WAIT_ABANDONED) return true;
        CloseHandle(bloqueio_);
        bloqueio_ = nullptr;
        return false;
    }

    const std::wstring subchave_;
    const std::wstring mutex_;
    HKEY chave_ = nullptr;
    HKEY leitura_ = nullptr;  // só numa abertura para escrita
    HANDLE bloqueio_ = nullptr; // o mutex, possuído enquanto a chave está aberta
};

} // namespace

std::unique_ptr<Armazem> CriarArmazemRegisto(std::wstring subchave) {
    return std::make_unique<ArmazemRegisto>(std::move(subchave));
}

std::unique_ptr<Armazem> CriarArmazemPlataforma() { return CriarArmazemRegisto(); }

} // namespace velmora
