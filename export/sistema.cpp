// O que as exportações pedem ao sistema: gravação atómica, pasta do Ambiente de Trabalho,
// separador de listas e nome do ficheiro.
#include "export/exportar.h"

#include "base/gravacao_atomica.h"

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
    const std::filesystem::path pasta = base::PastaDe(caminho);
    ApagarOrfaos(pasta);
    base::Temporario temporario = base::Temporario::ComNomeLivre(pasta, NomeTemporario);
    if (!temporario.Aberto())
        LancarErro(caminho, DescricaoSistema(temporario.Erro()));

    DWORD erro = temporario.Escrever(bytes);
    if (erro == ERROR_SUCCESS)
        erro = temporario.Sincronizar();
    // O MoveFileExW não leva um ficheiro aberto: fecha-se antes, e o erro do fecho também conta.
    if (const DWORD fecho = temporario.Fechar(); erro == ERROR_SUCCESS)
        erro = fecho;
    if (erro == ERROR_SUCCESS)
        erro = temporario.Substituir(caminho);
    if (erro != ERROR_SUCCESS) {
        temporario.Descartar();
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

} // namespace

// Enquanto se escreve, o ficheiro não tem nome (O_TMPFILE): morrer a meio não deixa nada na
// pasta. Só no fim ganha nome: o do destino, se ainda não existir; senão, como o link não
// substitui, um temporário que o rename põe no lugar do antigo. Sem O_TMPFILE, o temporário tem
// nome desde o início. Os que uma gravação morta deixar saem na seguinte (ApagarOrfaos).
// Criado com 0666 para que a máscara do utilizador dê ao ficheiro final as permissões de sempre.
void GravarAtomico(const std::filesystem::path& caminho, std::string_view bytes)
{
    const SemSinalDeTamanho semSinal;
    const std::filesystem::path pasta = base::PastaDe(caminho);
    ApagarOrfaos(pasta);

    base::Temporario temporario = base::Temporario::SemNome(pasta, NomeTemporario);
    if (!temporario.Aberto() && temporario.Erro() != 0)
        LancarErro(caminho, DescricaoSistema(temporario.Erro()));
    if (!temporario.Aberto() && !(temporario = base::Temporario::ComNomeLivre(pasta, NomeTemporario)).Aberto())
        LancarErro(caminho, DescricaoSistema(temporario.Erro()));

    int erro = temporario.Escrever(bytes);
    if (erro == 0)
        erro = temporario.Sincronizar();
    if (erro == 0)
        erro = temporario.Substituir(caminho);
    if (erro != 0)
        temporario.Descartar();
    // Fechado só agora, para o trinco proteger o temporário até ao rename. Os dados já passaram
    // pelo fsync: um erro do close não os põe em causa.
    temporario.Fechar();
    if (erro != 0)
        LancarErro(caminho, DescricaoSistema(erro));
    base::SincronizarPasta(pasta);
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
