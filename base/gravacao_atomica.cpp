/*
 * Implements Temporario, a file created in the destination's folder, written, flushed and then
 * moved over the destination in one step. Windows uses CreateFileW with no sharing and
 * MoveFileExW. POSIX uses either an O_EXCL file locked with flock, or an unnamed O_TMPFILE file
 * that is named later through /proc/self/fd. The expected order is create, Escrever, Sincronizar,
 * Fechar (before Substituir on Windows, after it for an unnamed file), Substituir, and then
 * SincronizarPasta. `nome_` is cleared exactly when the file reaches its place, because the
 * destructor closes the handle and deletes whatever name is still held.
 */
#include "base/gravacao_atomica.h"

#include <algorithm>
#include <utility>

#ifdef _WIN32
#  ifndef NOMINMAX
#    define NOMINMAX
#  endif
#  define WIN32_LEAN_AND_MEAN
#  include <windows.h>
#else
#  include <cerrno>
#  include <cstdio> // renameat2, RENAME_NOREPLACE
#  include <fcntl.h>
#  include <sys/file.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace velmora::base {

namespace fs = std::filesystem;

// For example, "a/b.json" gives "a" and "b.json" gives ".".
fs::path PastaDe(const fs::path& caminho)
{
    fs::path pasta = caminho.parent_path();
    return pasta.empty() ? fs::path(".") : pasta;
}

Temporario::Temporario(Temporario&& outro) noexcept
{
    *this = std::move(outro);
}

// This object's old handle and name go into `velho`, whose destructor closes and deletes them.
// `outro` is left closed, with no name and erro_ 0, so its own destructor does nothing.
Temporario& Temporario::operator=(Temporario&& outro) noexcept
{
    if (this != &outro) {
        Temporario velho; // leva o que este tinha, e arruma-o ao sair
#ifdef _WIN32
        std::swap(velho.h_, h_);
        std::swap(h_, outro.h_);
#else
        std::swap(velho.fd_, fd_);
        std::swap(fd_, outro.fd_);
        gerarNome_ = std::move(outro.gerarNome_);
#endif
        std::swap(velho.nome_, nome_);
        std::swap(nome_, outro.nome_);
        erro_ = std::exchange(outro.erro_, 0);
    }
    return *this;
}

#ifdef _WIN32

Temporario::~Temporario()
{
    if (h_)
        CloseHandle(h_);
    if (!nome_.empty())
        DeleteFileW(nome_.c_str());
}

// CREATE_NEW fails on an existing name. ERROR_FILE_EXISTS triggers a retry with a fresh name, and
// any other error stops at once. After 100 collisions erro_ holds ERROR_FILE_EXISTS.
Temporario Temporario::ComNomeLivre(const fs::path& pasta, const GeradorNomes& gerarNome)
{
    Temporario t;
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        fs::path nome = pasta / gerarNome();
        const HANDLE h = CreateFileW(nome.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                     nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            t.h_ = h;
            t.nome_ = std::move(nome);
            t.erro_ = 0;
            return t;
        }
        t.erro_ = GetLastError();
        if (t.erro_ != ERROR_FILE_EXISTS)
            break;
    }
    return t;
}

bool Temporario::Aberto() const
{
    return h_ != nullptr;
}

CodigoErro Temporario::Escrever(std::string_view bytes)
{
    DWORD erro = ERROR_SUCCESS;
    // WriteFile conta em DWORD: blocos de 1 GiB.
    for (std::size_t feito = 0; feito < bytes.size() && erro == ERROR_SUCCESS;) {
        // 1 << 30 fits in a DWORD. A 3 GiB buffer takes three calls. Bytes reported before a
        // failure are still counted, and the loop then stops.
        const DWORD pedido = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - feito, 1u << 30));
        DWORD escrito = 0;
        if (!WriteFile(h_, bytes.data() + feito, pedido, &escrito, nullptr))
            erro = GetLastError();
        feito += escrito;
    }
    return erro;
}

CodigoErro Temporario::Sincronizar()
{
    return FlushFileBuffers(h_) ? ERROR_SUCCESS : GetLastError();
}

// Calling this again after a close returns success without doing anything.
CodigoErro Temporario::Fechar()
{
    if (!h_)
        return ERROR_SUCCESS;
    const BOOL ok = CloseHandle(h_);
    h_ = nullptr;
    return ok ? ERROR_SUCCESS : GetLastError();
}

CodigoErro Temporario::Substituir(const fs::path& destino)
{
    // WRITE_THROUGH makes the call return only after the move is on disk. The name is cleared only
    // on success, so the destructor won't delete what is now the destination.
    if (!MoveFileExW(nome_.c_str(), destino.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return GetLastError();
    nome_.clear();
    return ERROR_SUCCESS;
}

// Only the name is dropped here; the handle is still closed by Fechar or the destructor.
void Temporario::Descartar()
{
    if (!nome_.empty())
        DeleteFileW(nome_.c_str());
    nome_.clear();
}

void SincronizarPasta(const fs::path&) {}

#else

namespace {

// Same device and inode means the same file, whatever path was used to reach it.
bool MesmoFicheiro(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

// EINTR is retried, and a partial write advances past the bytes already written.
int EscreverTudo(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO; // nada escrito e nenhum erro: repetir não avançaria
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

Temporario::~Temporario()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!nome_.empty())
        ::unlink(nome_.c_str());
}

// EEXIST means the name is taken, so another is tried. Any other open error is returned at once
// with the file closed.
Temporario Temporario::ComNomeLivre(const fs::path& pasta, const GeradorNomes& gerarNome)
{
    Temporario t;
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        fs::path nome = pasta / gerarNome();
        const int fd = ::open(nome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            t.erro_ = errno;
            return t;
        }
        // Entre o open e o flock a limpeza de outra cópia pode apanhá-lo: só serve se continuar
        // trancável e com o nome. Sem trincos no sistema de ficheiros, a limpeza também não
        // tranca nada e não apaga nada.
        const bool ocupado = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        // A flock failure other than EWOULDBLOCK (no lock support) doesn't count as busy. fstat
        // against stat confirms the name still points to the inode that was opened.
        struct stat aberto {}, nomeado {};
        if (!ocupado && ::fstat(fd, &aberto) == 0 && ::stat(nome.c_str(), &nomeado) == 0
            && MesmoFicheiro(aberto, nomeado)) {
            t.fd_ = fd;
            t.nome_ = std::move(nome);
            return t;
        }
        ::close(fd);
    }
    // Reached only after 100 names were taken, busy or no longer pointing to the opened file.
    t.erro_ = EEXIST;
    return t;
}

// A missing /proc/self/fd, or EOPNOTSUPP/EISDIR/EINVAL from open, means O_TMPFILE can't be used
// here. The result is closed with erro_ 0, which tells the caller to use ComNomeLivre; other
// errors are recorded.
Temporario Temporario::SemNome(const fs::path& pasta, GeradorNomes gerarNome)
{
    Temporario t;
    // O nome dá-se depois por /proc/self/fd: sem ele, nunca o teria.
    if (::access("/proc/self/fd", X_OK) != 0)
        return t;
    const int fd = ::open(pasta.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            t.erro_ = errno;
        return t;
    }
    ::flock(fd, LOCK_EX | LOCK_NB); // acabado de criar: ninguém mais o pode ter
    // `gerarNome_` is kept for the intermediate name Substituir needs when the destination exists.
    t.fd_ = fd;
    t.gerarNome_ = std::move(gerarNome);
    return t;
}

// The unlink clears a leftover. O_CREAT | O_EXCL then fails on any name that appears in between,
// even a symbolic link, instead of opening through it.
Temporario Temporario::ComNome(fs::path nome)
{
    Temporario t;
    ::unlink(nome.c_str()); // sobra de uma gravação interrompida
    const int fd = ::open(nome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        t.erro_ = errno;
        return t;
    }
    t.fd_ = fd;
    t.nome_ = std::move(nome);
    return t;
}

bool Temporario::Aberto() const
{
    return fd_ >= 0;
}

CodigoErro Temporario::Escrever(std::string_view bytes)
{
    return EscreverTudo(fd_, bytes);
}

CodigoErro Temporario::Sincronizar()
{
    return ::fsync(fd_) == 0 ? 0 : errno;
}

CodigoErro Temporario::Fechar()
{
    if (fd_ < 0)
        return 0;
    const int r = ::close(fd_);
    fd_ = -1;
    return r == 0 ? 0 : errno;
}

// For an unnamed file, linkat on its /proc entry gives the inode the name `destino`; `nome_` stays
// empty, so the destructor won't remove it.
CodigoErro Temporario::NomearSeLivre(const fs::path& destino)
{
    if (nome_.empty()) {
        if (fd_ < 0)
            return EBADF;
        // O link, como o O_EXCL, recusa um nome que exista.
        const std::string proprio = "/proc/self/fd/" + std::to_string(fd_);
        return ::linkat(AT_FDCWD, proprio.c_str(), AT_FDCWD, destino.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
    }
#ifdef RENAME_NOREPLACE
    // RENAME_NOREPLACE renames only if `destino` is free. EINVAL, ENOSYS and ENOTSUP mean the call
    // or flag is unsupported, so the code falls back to link.
    if (::renameat2(AT_FDCWD, nome_.c_str(), AT_FDCWD, destino.c_str(), RENAME_NOREPLACE) == 0) {
        nome_.clear();
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
#endif
    // Sistema de ficheiros sem RENAME_NOREPLACE: link() também recusa um nome ocupado.
    if (::link(nome_.c_str(), destino.c_str()) != 0)
        return errno;
    ::unlink(nome_.c_str());
    // After link and unlink the file lives only at `destino`; clearing the name keeps the
    // destructor away from it.
    nome_.clear();
    return 0;
}

// For example, if `destino` exists, linkat returns EEXIST. The file is then linked under a fresh
// name in the same folder (up to 100 tries) and renamed over `destino`. A return of 0 or any other
// error from the first attempt is returned as is.
CodigoErro Temporario::Substituir(const fs::path& destino)
{
    if (nome_.empty()) {
        const int erro = NomearSeLivre(destino);
        if (erro != EEXIST)
            return erro;
        // O link não substitui um ficheiro existente: primeiro um nome livre, que o rename troca.
        fs::path intermedio;
        int r = EEXIST;
        for (int tentativa = 0; tentativa < 100 && r == EEXIST; ++tentativa)
            r = NomearSeLivre(intermedio = PastaDe(destino) / gerarNome_());
        if (r != 0)
            return r;
        nome_ = std::move(intermedio); // com nome, apaga-se se o rename falhar
    }
    // rename replaces an existing `destino` in one step.
    if (::rename(nome_.c_str(), destino.c_str()) != 0)
        return errno;
    nome_.clear();
    return 0;
}

void Temporario::Descartar()
{
    if (!nome_.empty())
        ::unlink(nome_.c_str());
    nome_.clear();
}

// Open and fsync failures are ignored, because some file systems can't sync a folder.
void SincronizarPasta(const fs::path& pasta)
{
    const int fd = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

#endif

} // namespace velmora::base
