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
#  include <csignal>
#  include <dirent.h>
#  include <fcntl.h>
#  include <sys/file.h>
#  include <sys/stat.h>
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
// ".orbek-" + 8 algarismos hexadecimais minúsculos + ".tmp"; a limpeza de órfãos só apaga estes.
std::string NomeTemporario()
{
    static std::atomic<unsigned> contador{0};
    static const unsigned semente = std::random_device{}();
    std::mt19937 gerador(semente ^ (contador.fetch_add(1) * 2654435761u));
    char texto[20];
    std::snprintf(texto, sizeof texto, ".orbek-%08x.tmp", static_cast<unsigned>(gerador()));
    return texto;
}

template <typename Caracter>
bool EDeTemporario(std::basic_string_view<Caracter> nome)
{
    constexpr std::string_view prefixo = ".orbek-", sufixo = ".tmp";
    if (nome.size() != prefixo.size() + 8 + sufixo.size())
        return false;
    for (std::size_t i = 0; i < nome.size(); ++i) {
        const auto c = nome[i];
        if (i < prefixo.size()) {
            if (c != static_cast<Caracter>(prefixo[i]))
                return false;
        } else if (i < prefixo.size() + 8) {
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
                return false;
        } else if (c != static_cast<Caracter>(sufixo[i - prefixo.size() - 8])) {
            return false;
        }
    }
    return true;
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

namespace {

// Apaga os temporários que gravações interrompidas deixaram (programa morto a meio, falta de
// energia). O de uma gravação a decorrer noutra instância está aberto sem partilha e não sai;
// só entre o CloseHandle e o MoveFileExW dela pode sair, e então essa gravação falha com a
// mensagem de sempre e o ficheiro antigo fica.
void ApagarOrfaos(const std::filesystem::path& pasta)
{
    WIN32_FIND_DATAW dados;
    const HANDLE procura = FindFirstFileW((pasta / L".orbek-*.tmp").c_str(), &dados);
    if (procura == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(dados.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            && EDeTemporario(std::wstring_view(dados.cFileName)))
            DeleteFileW((pasta / dados.cFileName).c_str());
    } while (FindNextFileW(procura, &dados));
    FindClose(procura);
}

} // namespace

void GravarAtomico(const std::filesystem::path& caminho, std::string_view bytes)
{
    const std::filesystem::path pasta = PastaDe(caminho);
    ApagarOrfaos(pasta);
    std::filesystem::path temporario;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int tentativa = 0; tentativa < 100 && h == INVALID_HANDLE_VALUE; ++tentativa) {
        temporario = pasta / NomeTemporario();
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
    // O locale da thread, não o do utilizador: é esse que o programa pode ter mudado.
    wchar_t texto[8] = {};
    if (GetLocaleInfoW(GetThreadLocale(), LOCALE_SLIST, texto, 8) > 1 && texto[0] != L'\0')
        return static_cast<char16_t>(texto[0]);
    return u',';
}

#else

namespace {

// Com um limite de tamanho de ficheiro (ulimit -f), passá-lo mata o processo com SIGXFSZ a meio
// da escrita. Ignorado enquanto se grava, o write falha com EFBIG e o utilizador tem a mensagem.
class SemSinalDeTamanho {
public:
    SemSinalDeTamanho()
    {
        struct sigaction ignorar {};
        ignorar.sa_handler = SIG_IGN;
        sigemptyset(&ignorar.sa_mask);
        mudado_ = ::sigaction(SIGXFSZ, &ignorar, &antes_) == 0;
    }
    ~SemSinalDeTamanho()
    {
        if (mudado_)
            ::sigaction(SIGXFSZ, &antes_, nullptr);
    }
    SemSinalDeTamanho(const SemSinalDeTamanho&) = delete;
    SemSinalDeTamanho& operator=(const SemSinalDeTamanho&) = delete;

private:
    struct sigaction antes_ {};
    bool mudado_ = false;
};

bool MesmoFicheiro(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Apaga os temporários que gravações mortas a meio deixaram (kill, falta de energia, versões sem
// O_TMPFILE). Quem grava tem o seu temporário trancado (flock) até ao fim, e o trinco cai quando o
// processo morre: um que se deixa trancar não tem dono. Só os do próprio utilizador, só ficheiros.
void ApagarOrfaos(const std::filesystem::path& pasta)
{
    DIR* d = ::opendir(pasta.c_str());
    if (!d)
        return;
    const int fdPasta = ::dirfd(d);
    while (const dirent* e = ::readdir(d)) {
        if (!EDeTemporario(std::string_view(e->d_name)))
            continue;
        const int fd = ::openat(fdPasta, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat aberto {}, nomeado {};
        if (::fstat(fd, &aberto) == 0 && S_ISREG(aberto.st_mode) && aberto.st_uid == ::geteuid()
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(fdPasta, e->d_name, &nomeado, AT_SYMLINK_NOFOLLOW) == 0 && MesmoFicheiro(aberto, nomeado))
            ::unlinkat(fdPasta, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(d);
}

// Ficheiro sem nome na pasta (O_TMPFILE), trancado. -1 com errno = 0 quando o sistema de
// ficheiros (ou o núcleo) não o tem ou não há /proc para lhe dar nome depois.
int AbrirSemNome(const std::filesystem::path& pasta)
{
    if (::access("/proc/self/fd", X_OK) != 0) {
        errno = 0;
        return -1;
    }
    const int fd = ::open(pasta.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
            errno = 0;
        return -1;
    }
    ::flock(fd, LOCK_EX | LOCK_NB);   // acabado de criar: ninguém mais o pode ter
    return fd;
}

// Dá o nome `destino` ao ficheiro sem nome; como o link, falha com EEXIST se o nome existir.
bool DarNome(int fd, const std::filesystem::path& destino)
{
    const std::string proprio = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, proprio.c_str(), AT_FDCWD, destino.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// O link não substitui um ficheiro existente: primeiro um nome temporário livre, o rename troca-os.
int DarNomeTemporario(int fd, const std::filesystem::path& pasta, std::filesystem::path& temporario)
{
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        const std::filesystem::path nome = pasta / NomeTemporario();
        if (DarNome(fd, nome)) {
            temporario = nome;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// Temporário com nome, trancado, para sistemas de ficheiros sem O_TMPFILE. Entre o open e o flock
// a limpeza de outra instância pode apanhá-lo: só serve se continuar trancável e com o nome.
int CriarComNome(const std::filesystem::path& pasta, std::filesystem::path& temporario)
{
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        const std::filesystem::path nome = pasta / NomeTemporario();
        const int fd = ::open(nome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // Sem trincos no sistema de ficheiros, a limpeza também não tranca nada e não apaga nada.
        const bool ocupado = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        struct stat aberto {}, nomeado {};
        if (!ocupado && ::fstat(fd, &aberto) == 0 && ::stat(nome.c_str(), &nomeado) == 0
            && MesmoFicheiro(aberto, nomeado)) {
            temporario = nome;
            return fd;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

int EscreverTudo(int fd, std::string_view bytes)
{
    for (std::size_t feito = 0; feito < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + feito, bytes.size() - feito);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        feito += static_cast<std::size_t>(n);
    }
    return 0;
}

} // namespace

// Enquanto se escreve, o ficheiro não tem nome (O_TMPFILE): morrer a meio não deixa nada na
// pasta. Só no fim ganha nome: o do destino, se ainda não existir; senão, como o link não
// substitui, um temporário que o rename põe no lugar do antigo. Sem O_TMPFILE, o temporário tem
// nome desde o início. Os que uma gravação morta deixar saem na seguinte (ApagarOrfaos).
// Criado com 0666 para que a máscara do utilizador dê ao ficheiro final as permissões de sempre.
void GravarAtomico(const std::filesystem::path& caminho, std::string_view bytes)
{
    const SemSinalDeTamanho semSinal;
    const std::filesystem::path pasta = PastaDe(caminho);
    ApagarOrfaos(pasta);

    std::filesystem::path temporario;   // vazio enquanto o ficheiro não tiver nome
    int fd = AbrirSemNome(pasta);
    const bool semNome = fd >= 0;
    if (!semNome && errno != 0)
        LancarErro(caminho, DescricaoSistema(errno));
    if (!semNome && (fd = CriarComNome(pasta, temporario)) < 0)
        LancarErro(caminho, DescricaoSistema(errno));

    int erro = EscreverTudo(fd, bytes);
    if (erro == 0 && ::fsync(fd) != 0)
        erro = errno;
    bool noLugar = false;
    if (erro == 0 && semNome) {
        if (DarNome(fd, caminho))
            noLugar = true;
        else if (errno != EEXIST)
            erro = errno;
        else
            erro = DarNomeTemporario(fd, pasta, temporario);
    }
    if (erro == 0 && !noLugar && std::rename(temporario.c_str(), caminho.c_str()) != 0)
        erro = errno;
    if (erro != 0 && !temporario.empty())
        ::unlink(temporario.c_str());
    // Fechado só agora, para o trinco proteger o temporário até ao rename. Os dados já passaram
    // pelo fsync: um erro do close não os põe em causa.
    ::close(fd);
    if (erro != 0)
        LancarErro(caminho, DescricaoSistema(erro));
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
