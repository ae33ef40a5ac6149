// Gravação atómica e o que vem do sistema: pasta do Ambiente de Trabalho, separador de listas,
// nome do ficheiro. As falhas correm em processos filhos (privilégios, limites, ambiente, seccomp).
#include "apoio.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velmora;
using namespace velmora::teste;
namespace fs = std::filesystem;

namespace {

// Writes bytes directly, outside the atomic path, to set up old files and obstacles; the temporary
// stream closes at the end of the statement.
void Escrever(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

// The exact error text expected from a failed save: the path in double quotes, then the system's
// description of the error.
std::string Mensagem(const fs::path& p, const std::string& descricao)
{
    return "Cannot create file \"" + p.string() + "\". " + descricao;
}

// Turns the outcome into a string so it can be compared: "ok" on success, the exception text for
// ErroFicheiro; any other exception propagates.
std::string Tentar(const fs::path& p, const std::string& bytes)
{
    try {
        GravarAtomico(p, bytes);
        return "ok";
    } catch (const ErroFicheiro& e) {
        return e.what();
    }
}

// Filtro seccomp do processo filho. As chamadas de `matar` matam-no nesse ponto, como um kill -9
// a meio da gravação; com `semTmpfile`, abrir com O_TMPFILE falha com EOPNOTSUPP, como num
// sistema de ficheiros que não o tem.
void Restringir(const std::vector<int>& matar, bool semTmpfile)
{
    // The BPF program first loads the system call number into the accumulator; each comparison
    // below tests that value.
    std::vector<sock_filter> f;
    f.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    for (int nr : matar) {
        // Jump offsets count instructions: on a match fall through to the kill, otherwise skip the
        // one kill instruction.
        f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(nr), 0, 1));
        f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    }
    if (semTmpfile) {
        // For any call other than openat, skip the four instructions of the flag test and reach
        // the final allow.
        f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 4));
        // Loads the third argument, the open flags. From here the accumulator no longer holds the
        // call number, so this block must follow every kill comparison.
        f.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])));
        // O_TMPFILE includes the O_DIRECTORY bit, so the masked flags must equal the whole
        // constant; a plain directory open shares only part of it and is still allowed.
        f.push_back(BPF_STMT(BPF_ALU | BPF_AND | BPF_K, O_TMPFILE));
        f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, O_TMPFILE, 0, 1));
        f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP));
    }
    // Any call not matched above goes through.
    f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog programa{static_cast<unsigned short>(f.size()), f.data()};
    // NO_NEW_PRIVS lets an unprivileged process install the filter. A filter cannot be removed
    // once set, which is why it is applied only in a forked child.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programa) != 0)
        throw std::runtime_error("seccomp indisponível");
}

// Gravou means the child exited with 0. Falhou means any other exit, including a failed Restringir
// or a thrown save. Morto means killed by a signal, as the filter's kill does.
enum class Fim { Gravou, Falhou, Morto };

// Grava num filho que morre na primeira chamada de `matar`. Sem escrever nada depois de
// restringido, porque a escrita também pode estar na lista.
Fim GravarNumFilho(const fs::path& alvo, const std::string& bytes, const std::vector<int>& matar, bool semTmpfile)
{
    // The child ends with _exit, so it runs no atexit handlers and flushes none of the stdio
    // buffers inherited from the test process.
    const pid_t pid = fork();
    if (pid == 0) {
        try {
            Restringir(matar, semTmpfile);
            GravarAtomico(alvo, bytes);
            _exit(0);
        } catch (...) {
            _exit(1);
        }
    }
    int estado = 0;
    waitpid(pid, &estado, 0);
    if (WIFSIGNALED(estado))
        return Fim::Morto;
    // A non-zero exit code counts as Falhou, whether the filter could not be installed or the save
    // threw.
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0 ? Fim::Gravou : Fim::Falhou;
}

// O arquivo de sistemas de ficheiros dos testes tem O_TMPFILE; sem ele, o caminho do temporário
// com nome é o mesmo que nos sistemas de ficheiros que não o têm.
constexpr bool ModosTmpfile[] = {false, true};
// Only labels the SCOPED_TRACE of each case.
const char* NomeModo(bool semTmpfile) { return semTmpfile ? "sem O_TMPFILE" : "com O_TMPFILE"; }

} // namespace

TEST(GravacaoAtomica, CriaESubstituiSemDeixarTemporarios)
{
    PastaTemporaria pasta;
    // A name with a space and non-ASCII letters must survive unchanged as the only entry in the
    // folder.
    const fs::path alvo = pasta.caminho() / "Orbek_Liga dos Campeções.CSV";
    GravarAtomico(alvo, "primeiro");
    EXPECT_EQ(LerFicheiro(alvo), "primeiro");
    // 3 << 20 = 3 MiB, replacing a much smaller file.
    const std::string grande(3 << 20, 'x');
    GravarAtomico(alvo, grande);
    EXPECT_TRUE(LerFicheiro(alvo) == grande);
    // An empty save must still replace the previous content.
    GravarAtomico(alvo, "");
    EXPECT_EQ(LerFicheiro(alvo), "");
    // Only the target remains after three saves: no temporary is left behind.
    EXPECT_EQ(pasta.Conteudo(), (std::vector<std::string>{"Orbek_Liga dos Campeções.CSV"}));
    // Permissões de um ficheiro criado normalmente (0666 menos a máscara), não as de um temporário.
    const mode_t mascara = umask(022);
    umask(mascara);
    // With the usual mask 022 this is 0644.
    EXPECT_EQ(static_cast<mode_t>(fs::status(alvo).permissions()), 0666 & ~mascara);
}

TEST(GravacaoAtomica, FalhaDeixaTudoComoEstava)
{
    struct Caso {
        const char* nome;
        std::function<fs::path(const fs::path&)> preparar; // devolve o caminho do alvo
        std::function<void()> noFilho;                     // antes de gravar, já no processo filho
        std::string descricao;
    };
    const std::vector<Caso> casos = {
        {"diretório no lugar do ficheiro",
         [](const fs::path& d) {
             // The directory is non-empty, and the snapshot comparison later proves both it and
             // its file survive the failed save.
             fs::create_directory(d / "Orbek_Capitais.PDF");
             Escrever(d / "Orbek_Capitais.PDF" / "dentro", "x");
             return d / "Orbek_Capitais.PDF";
         },
         [] {}, "Is a directory"},
        {"pasta sem escrita",
         [](const fs::path& d) {
             Escrever(d / "Orbek_Capitais.CSV", "antigo");
             // Read and search only: files stay readable, but nothing can be created or renamed in
             // the folder.
             fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
                                    | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
             return d / "Orbek_Capitais.CSV";
         },
         [] {
             // Como root o chmod não nega nada: o filho passa a "nobody" antes de gravar.
             if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                 throw std::runtime_error("não foi possível largar os privilégios");
         },
         "Permission denied"},
        {"pasta inexistente", [](const fs::path& d) { return d / "nao" / "existe.CSV"; }, [] {},
         "No such file or directory"},
        {"pasta que é um ficheiro",
         [](const fs::path& d) {
             // A regular file sits where the folder should be, so the path through it is not a
             // directory.
             Escrever(d / "Desktop", "sou um ficheiro");
             return d / "Desktop" / "Orbek_Capitais.CSV";
         },
         [] {}, "Not a directory"},
        {"limite de tamanho a meio da escrita (ulimit -f), SIGXFSZ como vem",
         [](const fs::path& d) {
             Escrever(d / "Orbek_Nobel.CSV", "antigo");
             return d / "Orbek_Nobel.CSV";
         },
         [] {
             // A 4096-byte limit is below the 20000 bytes written, so the limit is hit mid-write.
             // SIGXFSZ keeps its default action, so the expected text shows the save reports an
             // error instead of the process dying.
             const rlimit limite{4096, 4096};
             setrlimit(RLIMIT_FSIZE, &limite);
         },
         "File too large"},
    };
    // Every failure is tried with O_TMPFILE available and with it refused by the filter, so both
    // of the save's paths are covered.
    for (const bool semTmpfile : ModosTmpfile) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.nome) + ", " + NomeModo(semTmpfile));
            // A fresh root per case keeps each snapshot limited to that case.
            PastaTemporaria raiz;
            // Acessível a "nobody", para o caso sem privilégios.
            fs::permissions(raiz.caminho(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                                | fs::perms::others_read | fs::perms::others_exec);
            // Cases prepare things inside this folder, while the snapshot walks from the root
            // above it, so anything left next to the folder also shows.
            const fs::path pasta = raiz.caminho() / "Desktop";
            fs::create_directory(pasta);
            const fs::path alvo = c.preparar(pasta);

            std::map<std::string, std::string> antes;
            // Maps every path under the root to its bytes, or to a marker for directories.
            // Comparing the before and after snapshots catches both leftover temporaries and
            // changed files.
            auto fotografar = [&] {
                std::map<std::string, std::string> r;
                for (const auto& e : fs::recursive_directory_iterator(raiz.caminho()))
                    r[e.path().string()] = e.is_regular_file() ? LerFicheiro(e.path()) : "<dir>";
                return r;
            };
            antes = fotografar();

            // setuid, setrlimit and the seccomp filter all happen in the child, so the test
            // process keeps its privileges, limits and system calls.
            const std::string resultado = NoFilho([&] {
                c.noFilho();
                if (semTmpfile)
                    Restringir({}, true);
                // 20000 bytes, above the 4096-byte limit of the file-size case.
                std::string r = Tentar(alvo, std::string(20000, 'n'));
                struct sigaction depois {};
                // Reads the SIGXFSZ disposition without changing it, to show the save restored
                // whatever it found.
                sigaction(SIGXFSZ, nullptr, &depois);
                if (depois.sa_handler != SIG_DFL)
                    r += " (e SIGXFSZ ficou mudado)";
                return r;
            });
            // Same message whichever O_TMPFILE mode was used.
            EXPECT_EQ(resultado, Mensagem(alvo, c.descricao));
            EXPECT_EQ(fotografar(), antes) << "ficou algo para trás ou mudou um ficheiro";
        }
    }
}

TEST(GravacaoAtomica, MortaAMeioNaoDeixaFicheiroRasgadoNemTemporarios)
{
    // Por onde uma gravação passa: toda escreve e faz fsync, substituir pede sempre um rename;
    // o link depende do caminho. Antes do fim dos dados não pode haver ficheiro novo com nome.
    enum Passagem { Sempre, AoSubstituir, Talvez };
    struct Ponto {
        const char* nome;
        std::vector<int> chamadas;
        Passagem passagem;
        bool antesDeCompleto;
    };
    // Each point lists every system call that can carry that step, so the child dies there
    // whichever variant the library uses.
    const std::vector<Ponto> pontos = {
        {"a escrever", {__NR_write, __NR_pwrite64, __NR_writev}, Sempre, true},
        {"no fsync", {__NR_fsync, __NR_fdatasync}, Sempre, true},
        {"a dar nome", {__NR_linkat}, Talvez, false},
        {"a mudar o nome",
         {
#ifdef __NR_rename
             __NR_rename,
#endif
             __NR_renameat, __NR_renameat2},
         AoSubstituir, false},
    };
    // The new content is 3 MiB and the old one is tiny, so a torn file shows as a size matching
    // neither.
    const std::string antigo = "antigo", novo(3 << 20, 'n'), seguinte = "seguinte";
    for (const bool semTmpfile : ModosTmpfile) {
        for (const bool existia : {true, false}) {
            for (const auto& p : pontos) {
                SCOPED_TRACE(std::string(p.nome) + ", " + NomeModo(semTmpfile) + (existia ? ", a substituir" : ", novo"));
                PastaTemporaria pasta;
                const fs::path alvo = pasta.caminho() / "Orbek_Nobel.CSV";
                const std::vector<std::string> soOAlvo{"Orbek_Nobel.CSV"};
                if (existia)
                    Escrever(alvo, antigo);

                // The child dies at its first call from this point's list.
                const Fim fim = GravarNumFilho(alvo, novo, p.chamadas, semTmpfile);
                // Only steps every save must reach are required to kill the child. linkat may not
                // be used at all, and rename is only needed when a file already existed.
                if (p.passagem == Sempre || (p.passagem == AoSubstituir && existia)) {
                    EXPECT_EQ(fim, Fim::Morto);
                }
                const std::string ficou = fs::exists(alvo) ? LerFicheiro(alvo) : "<nenhum>";
                // The target is either untouched (the old content, or absent) or complete, never
                // partly written.
                EXPECT_TRUE(ficou == (existia ? antigo : "<nenhum>") || ficou == novo)
                    << "rasgado: " << ficou.size() << " bytes";
                // With O_TMPFILE the data stays in an unnamed file until it is complete, so the
                // folder must show nothing new. Without it, a named temporary may remain, and the
                // next save removes it.
                if (!semTmpfile && p.antesDeCompleto) {
                    EXPECT_EQ(pasta.Conteudo(), existia ? soOAlvo : std::vector<std::string>{})
                        << "ficheiro com nome antes de completo";
                }

                // O que a gravação morta deixou sai na seguinte.
                GravarAtomico(alvo, seguinte);
                // The save after a killed one must clear whatever that one left.
                EXPECT_EQ(pasta.Conteudo(), soOAlvo);
                EXPECT_EQ(LerFicheiro(alvo), seguinte);
            }
        }
    }
}

TEST(GravacaoAtomica, ApagaSoOsTemporariosOrfaos)
{
    PastaTemporaria pasta, fora;
    const fs::path d = pasta.caminho();
    // De gravações mortas (também de versões que não tinham O_TMPFILE): saem.
    Escrever(d / ".orbek-0badc0de.tmp", "órfão");
    Escrever(d / ".orbek-12345678.tmp", "");
    // De outra gravação a decorrer, que o tem trancado: fica.
    Escrever(d / ".orbek-00c0ffee.tmp", "em uso");
    // Holds an exclusive flock on the file as another running save would; the test expects a
    // locked temporary to be kept.
    const int emUso = open((d / ".orbek-00c0ffee.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(emUso, LOCK_EX), 0);
    // Parecidos mas não nossos, uma pasta e uma ligação simbólica: ficam.
    const std::vector<std::string> alheios{".orbek-1234567.tmp", ".orbek-1234567g.tmp", ".orbek-ABCDEF12.tmp",
                                           ".orbek-12345678.tmp.bak", "orbek-12345678.tmp", "Orbek_Capitais.CSV"};
    // These names are close to the temporary pattern (seven digits, a non-hex letter, upper case,
    // an extra suffix, no leading dot), plus an unrelated file. All of them must be kept.
    for (const auto& nome : alheios)
        Escrever(d / nome, "alheio");
    // A directory and a symbolic link with matching names must be kept, and the link's target
    // outside the folder must not be touched.
    fs::create_directory(d / ".orbek-deadbeef.tmp");
    Escrever(fora.caminho() / "alvo", "de fora");
    fs::create_symlink(fora.caminho() / "alvo", d / ".orbek-feedface.tmp");

    GravarAtomico(d / "Orbek_Nobel.CSV", "novo");
    // The lock is released only after the save, so it was held the whole time.
    close(emUso);

    std::vector<std::string> esperado = alheios;
    esperado.insert(esperado.end(), {".orbek-00c0ffee.tmp", ".orbek-deadbeef.tmp", ".orbek-feedface.tmp", "Orbek_Nobel.CSV"});
    // Sorted so it can be compared with the folder listing.
    std::sort(esperado.begin(), esperado.end());
    EXPECT_EQ(pasta.Conteudo(), esperado);
    EXPECT_EQ(LerFicheiro(fora.caminho() / "alvo"), "de fora");
}

TEST(CaminhoExportacao, PastaSeparadorPrefixoNomeExtensao)
{
    struct Caso {
        std::u16string pasta, nome, extensao;
        std::string esperado;
    };
    const std::vector<Caso> casos = {
        {u"/home/ana/Desktop", u"Capitais", u".CSV", "/home/ana/Desktop/Orbek_Capitais.CSV"},
        {u"/home/ana/Área de Trabalho", u"Liga dos Campeções", u".PDF",
         "/home/ana/Área de Trabalho/Orbek_Liga dos Campeções.PDF"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CaminhoExportacao(c.pasta, c.nome, c.extensao).string(), c.esperado);
}

TEST(PastaEspecial, AmbienteDeTrabalhoXdgCriadoSeFaltar)
{
    PastaTemporaria pasta;
    const fs::path casa = pasta.caminho() / "casa", config = pasta.caminho() / "config";
    fs::create_directories(casa);
    fs::create_directories(config);
    struct Caso {
        const char* nome;
        std::string userDirs; // conteúdo de user-dirs.dirs ("" = sem ficheiro)
        fs::path esperado;
    };
    const std::vector<Caso> casos = {
        {"sem user-dirs.dirs", "", casa / "Desktop"},
        {"com XDG_DESKTOP_DIR", "XDG_DESKTOP_DIR=\"$HOME/Área de Trabalho\"\n", casa / "Área de Trabalho"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Removed before each case so the first case runs with no file; removing an absent file
        // does nothing.
        fs::remove(config / "user-dirs.dirs");
        if (!c.userDirs.empty())
            Escrever(config / "user-dirs.dirs", c.userDirs);
        // Runs in a child because setenv changes the environment of the whole process.
        const std::string r = NoFilho([&] {
            setenv("HOME", casa.c_str(), 1);
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            // Index 0 is the desktop folder; the path is compared as UTF-8.
            return Utf8(ObterPastaEspecial(0));
        });
        EXPECT_EQ(r, c.esperado.string());
        // The folder must exist after the call, even though the first case starts without it.
        EXPECT_TRUE(fs::is_directory(c.esperado));
    }
    // Any other index gives an empty path.
    EXPECT_EQ(NoFilho([] { return Utf8(ObterPastaEspecial(5)); }), "") << "só o Ambiente de Trabalho existe aqui";
}

TEST(SeparadorLista, SegueAVirgulaDecimalDoLocaleNumerico)
{
    // The test binary runs itself with --separador, so each case starts from the clean environment
    // that env -i gives.
    const fs::path eu = fs::read_symlink("/proc/self/exe");
    // A semicolon where the numeric locale uses a decimal comma, a comma otherwise. The last two
    // cases show that LC_NUMERIC wins over LANG.
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"LC_ALL=pt_PT.UTF-8", ";"},
        {"LC_ALL=de_DE.UTF-8", ";"},
        {"LC_ALL=en_US.UTF-8", ","},
        {"LC_ALL=C", ","},
        {"", ","},
        {"LANG=en_GB.UTF-8 LC_NUMERIC=fr_FR.UTF-8", ";"},
        {"LANG=pt_PT.UTF-8 LC_NUMERIC=en_US.UTF-8", ","},
    };
    for (const auto& [ambiente, esperado] : casos) {
        // O Qt pode avisar no stderr; só interessa o que sai no stdout.
        const Saida s = Correr("{ env -i " + ambiente + " " + Citar(eu) + " --separador 2>/dev/null; }");
        EXPECT_EQ(s.texto, esperado) << ambiente;
    }
}

int main(int argc, char** argv)
{
    // Helper mode for the separator test: prints only the separator in UTF-8, with no newline, and
    // never starts gtest.
    if (argc == 2 && std::string(argv[1]) == "--separador") {
        std::fputs(Utf8(std::u16string(1, SeparadorLista())).c_str(), stdout);
        return 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
