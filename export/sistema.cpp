// O que as exportações pedem ao sistema: gravação atómica, pasta do Ambiente de Trabalho,
// separador de listas e nome do ficheiro.
#include "exportar.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

#ifdef _WIN32
#  ifndef NOMINMAX
#    define NOMINMAX
#  endif
#  include <windows.h>
#  include <shlobj.h>
#else
#  include <fcntl.h>
#  include <unistd.h>
#  include <QDir>
#  include <QLocale>
#  include <QStandardPaths>
#  include <QString>
#endif

namespace velmora {

namespace {

std::string CaminhoUtf8(const std::filesystem::path& caminho)
{
    std::error_code ec;
    std::filesystem::path completo = std::filesystem::absolute(caminho, ec);
    if (ec)
        completo = caminho;
    const auto u8 = completo.u8string();
    return std::string(u8.begin(), u8.end());
}

[[noreturn]] void LancarErro(const std::filesystem::path& caminho, const std::string& descricao)
{
    throw ErroFicheiro("Cannot create file \"" + CaminhoUtf8(caminho) + "\". " + descricao);
}

// Nome curto e aleatório: o nome do destino pode estar perto do limite do sistema de ficheiros.
std::string SufixoAleatorio()
{
    static std::atomic<unsigned> contador{0};
    static const unsigned semente = std::random_device{}();
    std::mt19937 gerador(semente ^ (contador.fetch_add(1) * 2654435761u));
    char texto[9];
    std::snprintf(texto, sizeof texto, "%08x", static_cast<unsigned>(gerador()));
    return texto;
}

std::filesystem::path PastaDe(const std::filesystem::path& caminho)
{
    std::filesystem::path pasta = caminho.parent_path();
    return pasta.empty() ? std::filesystem::path(".") : pasta;
}

#ifdef _WIN32

std::string DescricaoSistema(DWORD erro)
{
    wchar_t* texto = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                       | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, erro, 0, reinterpret_cast<wchar_t*>(&texto), 0, nullptr);
    std::wstring w = n ? std::wstring(texto, n) : std::wstring();
    if (texto)
        LocalFree(texto);
    // O texto do sistema acaba em ".\r\n"; a mensagem já põe o ponto antes dele.
    while (!w.empty() && (w.back() <= L' ' || w.back() == L'.'))
        w.pop_back();
    if (w.empty())
        return "Error " + std::to_string(erro);
    const int tamanho = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()),
                                            nullptr, 0, nullptr, nullptr);
    std::string r(static_cast<std::size_t>(tamanho), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), r.data(), tamanho,
                        nullptr, nullptr);
    return r;
}

#else

std::string DescricaoSistema(int erro)
{
    return std::generic_category().message(erro);
}

#endif

} // namespace

#ifdef _WIN32

void GravarAtomico(const std::filesystem::path& caminho, std::string_view bytes)
{
    const std::filesystem::path pasta = PastaDe(caminho);
    std::filesystem::path temporario;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int tentativa = 0; tentativa < 100 && h == INVALID_HANDLE_VALUE; ++tentativa) {
        temporario = pasta / (".orbek-" + SufixoAleatorio() + ".tmp");
        h = CreateFileW(temporario.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (h == INVALID_HANDLE_VALUE)
        LancarErro(caminho, DescricaoSistema(GetLastError()));

    DWORD erro = ERROR_SUCCESS;
    for (std::size_t feito = 0; feito < bytes.size() && erro == ERROR_SUCCESS;) {
        const DWORD pedido = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - feito, 1u << 30));
        DWORD escrito = 0;
        if (!WriteFile(h, bytes.data() + feito, pedido, &escrito, nullptr))
            erro = GetLastError();
        feito += escrito;
    }
    if (erro == ERROR_SUCCESS && !FlushFileBuffers(h))
        erro = GetLastError();
    if (!CloseHandle(h) && erro == ERROR_SUCCESS)
        erro = GetLastError();
    if (erro == ERROR_SUCCESS
        && !MoveFileExW(temporario.c_str(), caminho.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        erro = GetLastError();
    if (erro != ERROR_SUCCESS) {
        DeleteFileW(temporario.c_str());
        LancarErro(caminho, DescricaoSistema(erro));
    }
}

std::u16string ObterPastaEspecial(int csidl)
{
    wchar_t caminho[262] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, 0, caminho);
    caminho[261] = L'\0';
    return std::u16string(reinterpret_cast<const char16_t*>(caminho));
}

char16_t SeparadorLista()
{
    wchar_t texto[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SLIST, texto, 8) > 1 && texto[0] != L'\0')
        return static_cast<char16_t>(texto[0]);
    return u',';
}

#else

void GravarAtomico(const std::filesystem::path& caminho, std::string_view bytes)
{
    const std::filesystem::path pasta = PastaDe(caminho);
    std::filesystem::path temporario;
    int fd = -1;
    // Criado com 0666 para que a máscara do utilizador dê ao ficheiro final as permissões de sempre.
    for (int tentativa = 0; tentativa < 100 && fd < 0; ++tentativa) {
        temporario = pasta / (".orbek-" + SufixoAleatorio() + ".tmp");
        fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        LancarErro(caminho, DescricaoSistema(errno));

    int erro = 0;
    for (std::size_t feito = 0; feito < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + feito, bytes.size() - feito);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            erro = errno;
            break;
        }
        feito += static_cast<std::size_t>(n);
    }
    if (erro == 0 && ::fsync(fd) != 0)
        erro = errno;
    if (::close(fd) != 0 && erro == 0)
        erro = errno;
    if (erro == 0 && std::rename(temporario.c_str(), caminho.c_str()) != 0)
        erro = errno;
    if (erro != 0) {
        ::unlink(temporario.c_str());
        LancarErro(caminho, DescricaoSistema(erro));
    }
    // Sem o fsync da pasta, uma falha de energia pode desfazer o rename; não é erro de gravação.
    const int fdPasta = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdPasta >= 0) {
        ::fsync(fdPasta);
        ::close(fdPasta);
    }
}

std::u16string ObterPastaEspecial(int csidl)
{
    // Só o Ambiente de Trabalho tem equivalente aqui.
    if (csidl != 0)
        return {};
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!pasta.isEmpty())
        QDir().mkpath(pasta);
    return QDir::toNativeSeparators(pasta).toStdU16String();
}

char16_t SeparadorLista()
{
    // Sem separador de listas no locale POSIX: quem escreve números com vírgula usa ";".
    return QLocale::system().decimalPoint() == QStringLiteral(",") ? u';' : u',';
}

#endif

std::filesystem::path CaminhoExportacao(std::u16string_view pasta, std::u16string_view nome,
                                        std::u16string_view extensao)
{
    std::u16string caminho(pasta);
    caminho += static_cast<char16_t>(std::filesystem::path::preferred_separator);
    caminho += u"Orbek_";
    caminho += nome;
    caminho += extensao;
    return std::filesystem::path(caminho);
}

} // namespace velmora
