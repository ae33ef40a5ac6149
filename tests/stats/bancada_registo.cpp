/*
 * Implements the Windows registry bench. Each instance works in its own scratch key under
 * HKEY_CURRENT_USER and gives the store under test that path. Its helpers plant, delete and read
 * values with direct registry calls, opening and closing the key each time, and the destructor
 * removes the scratch tree.
 */
#include "stats/armazem_registo.h"
#include "bancada.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace velmora::teste {

namespace {

// Copies each char into one wchar_t, which leaves ASCII names unchanged.
std::wstring Largo(std::string_view s) { return std::wstring(s.begin(), s.end()); }

// Cada bancada usa uma chave de ensaio própria, apagada no fim; a chave do jogo não se toca.
constexpr const wchar_t* RaizTestes = L"Software\\Velmora\\Ensaios";

class BancadaRegisto final : public Bancada {
public:
    BancadaRegisto() {
        // The static counter plus the process id keeps keys distinct: the second bench in process
        // 4120 uses Software\Velmora\Ensaios\4120-2.
        static int contador = 0;
        base_ = std::wstring(RaizTestes) + L"\\" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++contador);
        caminho_ = base_ + L"\\Velmora Quiz\\"; // com a barra final, como a chave do jogo
        armazem_ = CriarArmazemRegisto(caminho_);
    }
    ~BancadaRegisto() override {
        // The store is released first, so any handle it holds is closed before its key is deleted.
        armazem_.reset();
        RegDeleteTreeW(HKEY_CURRENT_USER, base_.c_str());
        // RegDeleteTreeW clears the subkeys and values of base_ but leaves base_ itself, so it is
        // deleted here.
        RegDeleteKeyW(HKEY_CURRENT_USER, base_.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, RaizTestes); // só sai se já estiver vazia
    }

    Armazem& ArmazemTestado() override { return *armazem_; }

    bool ChaveExiste() override {
        HKEY h = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, caminho_.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
        RegCloseKey(h);
        return true;
    }

    void PorDword(std::string_view nome, std::uint32_t valor) override {
        // Copying into a DWORD fixes the stored size at exactly 4 bytes.
        const DWORD d = valor;
        Por(nome, REG_DWORD, &d, sizeof d);
    }

    void PorOutro(std::string_view nome, Outro tipo) override {
        static const wchar_t curto[] = L"a";       // 4 bytes com o terminador
        static const wchar_t longo[] = L"texto";   // 12 bytes
        static const BYTE bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        switch (tipo) {
        case Outro::TextoCurto: return Por(nome, REG_SZ, curto, sizeof curto);
        case Outro::TextoLongo: return Por(nome, REG_SZ, longo, sizeof longo);
        case Outro::BinarioCurto: return Por(nome, REG_BINARY, bytes, 2);
        case Outro::BinarioLongo: return Por(nome, REG_BINARY, bytes, 8);
        }
    }

    void Remover(std::string_view nome) override {
        HKEY h = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, caminho_.c_str(), 0, KEY_SET_VALUE, &h) != ERROR_SUCCESS) return;
        RegDeleteValueW(h, Largo(nome).c_str());
        RegCloseKey(h);
    }

    std::optional<std::uint32_t> LerGuardado(std::string_view nome) override {
        HKEY h = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, caminho_.c_str(), 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS)
            return std::nullopt;
        BYTE dados[16] = {};
        DWORD tipo = 0;
        // A value over 16 bytes makes the query fail, so it reads as absent.
        DWORD tamanho = sizeof dados;
        const LONG r = RegQueryValueExW(h, Largo(nome).c_str(), nullptr, &tipo, dados, &tamanho);
        RegCloseKey(h);
        // Only a REG_DWORD of exactly 4 bytes counts; anything else reads as not stored.
        if (r != ERROR_SUCCESS || tipo != REG_DWORD || tamanho != 4) return std::nullopt;
        // Bytes are joined little-endian: 0D 00 00 80 gives 0x8000000D.
        return static_cast<std::uint32_t>(dados[0] | dados[1] << 8 | dados[2] << 16 | dados[3] << 24);
    }

    // Uma subchave persistente não pode nascer dentro de uma volátil: o armazém passa a
    // apontar para aí e falha a abertura; a chave de ensaio original fica como estava.
    void TornarIninscrevivel() override {
        HKEY h = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, (base_ + L"\\Volatil").c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                        KEY_WRITE, nullptr, &h, nullptr);
        if (h) RegCloseKey(h);
        // The new path sits under base_, so the destructor's tree delete also removes it.
        armazem_ = CriarArmazemRegisto(base_ + L"\\Volatil\\Velmora Quiz\\");
    }

    // A fresh store on the same path acts as a second connection to the same key.
    std::unique_ptr<Armazem> OutroArmazem() override { return CriarArmazemRegisto(caminho_); }

private:
    void Por(std::string_view nome, DWORD tipo, const void* dados, DWORD tamanho) {
        HKEY h = nullptr;
        // Creates the key when it is missing, so planting works before the store has written
        // anything; if that fails, the value is skipped without error.
        if (RegCreateKeyExW(HKEY_CURRENT_USER, caminho_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                            nullptr, &h, nullptr) != ERROR_SUCCESS)
            return;
        RegSetValueExW(h, Largo(nome).c_str(), 0, tipo, static_cast<const BYTE*>(dados), tamanho);
        RegCloseKey(h);
    }

    std::wstring base_;
    std::wstring caminho_;
    std::unique_ptr<Armazem> armazem_;
};

} // namespace

std::unique_ptr<Bancada> CriarBancadaPlataforma() { return std::make_unique<BancadaRegisto>(); }

} // namespace velmora::teste
