// O temporário que toma o lugar de um ficheiro: o que fica na pasta em cada desfecho (posto no
// lugar, falhado, abandonado), como escolhe o nome e, no POSIX, as formas que só lá existem.
#include "base/gravacao_atomica.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#  define WIN32_LEAN_AND_MEAN
#  include <windows.h>
#else
#  include <cerrno>
#  include <csignal>
#  include <thread>
#  include <fcntl.h>
#  include <pthread.h>
#  include <sys/stat.h>
#  include <sys/time.h>
#  include <unistd.h>
#endif

namespace velmora::base {
namespace {

namespace fs = std::filesystem;

constexpr CodigoErro Ok = 0;
#ifdef _WIN32
constexpr CodigoErro NomeOcupado = ERROR_FILE_EXISTS;
constexpr CodigoErro SemPasta = ERROR_PATH_NOT_FOUND;
#else
constexpr CodigoErro NomeOcupado = EEXIST;
constexpr CodigoErro SemPasta = ENOENT;
#endif

class Pasta {
public:
    Pasta() {
        static std::atomic<int> n{0};
        caminho_ = fs::temp_directory_path() / ("velmora-base-" + std::to_string(
#ifdef _WIN32
                                                                     GetCurrentProcessId()
#else
                                                                     ::getpid()
#endif
                                                                     ) + "-" + std::to_string(++n));
        fs::remove_all(caminho_);
        fs::create_directories(caminho_);
    }
    ~Pasta() {
        std::error_code ec;
        fs::remove_all(caminho_, ec);
    }
    const fs::path& operator()() const { return caminho_; }

    // Nomes do que está na pasta, por ordem.
    std::vector<std::string> Conteudo() const {
        std::vector<std::string> r;
        for (const auto& e : fs::directory_iterator(caminho_)) r.push_back(e.path().filename().string());
        std::sort(r.begin(), r.end());
        return r;
    }

private:
    fs::path caminho_;
};

std::string Ler(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void Escrever(const fs::path& p, const std::string& texto) { std::ofstream(p, std::ios::binary) << texto; }

// Dá os nomes pedidos, por ordem, e repete o último; conta as chamadas.
struct Nomes {
    std::vector<std::string> nomes;
    int chamadas = 0;
    GeradorNomes Gerador() {
        return [this] { return nomes[std::min<std::size_t>(chamadas++, nomes.size() - 1)]; };
    }
};

// Escreve, sincroniza, fecha e põe no lugar, como uma gravação que corre bem.
CodigoErro Gravar(Temporario& t, const std::string& texto, const fs::path& destino) {
    CodigoErro erro = t.Escrever(texto);
    if (erro == 0) erro = t.Sincronizar();
    if (erro == 0) erro = t.Fechar();
    if (erro == 0) erro = t.Substituir(destino);
    return erro;
}

TEST(PastaDe, CaminhoSemPastaDaAPastaAtual) {
    EXPECT_EQ(PastaDe(fs::path("a") / "b.csv"), fs::path("a"));
    EXPECT_EQ(PastaDe("b.csv"), fs::path("."));
}

TEST(Temporario, PostoNoLugarCriaOuSubstituiSemDeixarNada) {
    for (const bool existia : {false, true}) {
        SCOPED_TRACE(existia ? "a substituir" : "novo");
        Pasta pasta;
        const fs::path destino = pasta() / "Orbek_Nobel.CSV";
        if (existia) Escrever(destino, "antigo e mais comprido");
        Nomes nomes{{".t1.tmp"}};
        Temporario t = Temporario::ComNomeLivre(pasta(), nomes.Gerador());
        ASSERT_TRUE(t.Aberto());
        EXPECT_EQ(pasta.Conteudo().size(), existia ? 2u : 1u) << "o temporário tem nome desde o início";
        EXPECT_EQ(Gravar(t, "novo", destino), Ok);
        EXPECT_EQ(Ler(destino), "novo");
        EXPECT_EQ(pasta.Conteudo(), std::vector<std::string>{"Orbek_Nobel.CSV"});
    }
}

// Um rename não substitui uma pasta com coisas dentro: a gravação falha, o temporário sai e
// o que estava no lugar fica.
TEST(Temporario, FalhadoOuAbandonadoNaoDeixaNada) {
    Pasta pasta;
    const fs::path destino = pasta() / "ocupado";
    fs::create_directory(destino);
    Escrever(destino / "dentro", "fica");
    Nomes nomes{{".t1.tmp", ".t2.tmp"}};
    {
        Temporario t = Temporario::ComNomeLivre(pasta(), nomes.Gerador());
        ASSERT_TRUE(t.Aberto());
        EXPECT_NE(Gravar(t, "novo", destino), Ok);
        t.Descartar();
        EXPECT_EQ(pasta.Conteudo(), std::vector<std::string>{"ocupado"});
    }
    {
        Temporario t = Temporario::ComNomeLivre(pasta(), nomes.Gerador());
        ASSERT_TRUE(t.Aberto());
        EXPECT_EQ(t.Escrever("abandonado a meio"), Ok);
    }
    EXPECT_EQ(pasta.Conteudo(), std::vector<std::string>{"ocupado"});
    EXPECT_EQ(Ler(destino / "dentro"), "fica");
}

TEST(Temporario, NomeLivreSaltaOsOcupadosEDesisteDeOutrosErros) {
    Pasta pasta;
    Escrever(pasta() / ".ocupado.tmp", "de outro");
    {
        Nomes nomes{{".ocupado.tmp", ".livre.tmp"}};
        Temporario t = Temporario::ComNomeLivre(pasta(), nomes.Gerador());
        EXPECT_TRUE(t.Aberto());
        EXPECT_EQ(nomes.chamadas, 2);
        EXPECT_EQ(Ler(pasta() / ".ocupado.tmp"), "de outro");
    }
    {
        Nomes nomes{{".ocupado.tmp"}};
        const Temporario t = Temporario::ComNomeLivre(pasta(), nomes.Gerador());
        EXPECT_FALSE(t.Aberto());
        EXPECT_EQ(t.Erro(), NomeOcupado);
        EXPECT_EQ(nomes.chamadas, 100);
    }
    {
        Nomes nomes{{".t.tmp"}};
        const Temporario t = Temporario::ComNomeLivre(pasta() / "nao-existe", nomes.Gerador());
        EXPECT_FALSE(t.Aberto());
        EXPECT_EQ(t.Erro(), SemPasta);
        EXPECT_EQ(nomes.chamadas, 1) << "só um nome ocupado leva a outra tentativa";
    }
    EXPECT_EQ(pasta.Conteudo(), std::vector<std::string>{".ocupado.tmp"});
}

#ifndef _WIN32

unsigned Modo(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// A sobra de uma gravação interrompida sai; uma ligação posta no nome do temporário é apagada,
// não seguida: o ficheiro para onde aponta fica como estava.
TEST(TemporarioPosix, ComNomeApagaASobraSemSeguirLigacoes) {
    Pasta pasta, fora;
    const fs::path tmp = pasta() / "Velmora Quiz.reg.tmp";
    for (const bool ligacao : {false, true}) {
        SCOPED_TRACE(ligacao ? "ligação" : "sobra");
        Escrever(fora() / "alvo", "de fora");
        if (ligacao) {
            fs::create_symlink(fora() / "alvo", tmp);
        } else {
            Escrever(tmp, "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software");
        }
        Temporario t = Temporario::ComNome(tmp);
        ASSERT_TRUE(t.Aberto()) << t.Erro();
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(tmp)));
        EXPECT_EQ(Modo(tmp), 0600u);
        EXPECT_EQ(fs::file_size(tmp), 0u);
        EXPECT_EQ(Ler(fora() / "alvo"), "de fora");
    }
}

// Sem nome até ao fim: nada aparece na pasta enquanto se escreve; ao substituir um ficheiro que
// existe passa por um nome intermédio, que não fica.
TEST(TemporarioPosix, SemNomeSoAparecePostoNoLugar) {
    for (const bool existia : {false, true}) {
        SCOPED_TRACE(existia ? "a substituir" : "novo");
        Pasta pasta;
        const fs::path destino = pasta() / "Orbek_Capitais.PDF";
        if (existia) Escrever(destino, "antigo");
        Nomes nomes{{".intermedio.tmp"}};
        Temporario t = Temporario::SemNome(pasta(), nomes.Gerador());
        if (!t.Aberto() && t.Erro() == 0) GTEST_SKIP() << "sistema de ficheiros sem O_TMPFILE";
        ASSERT_TRUE(t.Aberto()) << t.Erro();
        ASSERT_EQ(t.Escrever("novo"), 0);
        ASSERT_EQ(t.Sincronizar(), 0);
        EXPECT_EQ(pasta.Conteudo().size(), existia ? 1u : 0u);
        EXPECT_EQ(t.Substituir(destino), 0);
        EXPECT_EQ(t.Fechar(), 0);
        EXPECT_EQ(Ler(destino), "novo");
        EXPECT_EQ(pasta.Conteudo(), std::vector<std::string>{"Orbek_Capitais.PDF"});
        EXPECT_EQ(nomes.chamadas, existia ? 1 : 0);
    }
}

// O nome só se dá se estiver livre: nem um ficheiro nem uma ligação que lá estejam são
// substituídos ou escritos. Com ou sem nome, o temporário espera por outro nome.
TEST(TemporarioPosix, NomearSeLivreNuncaSubstitui) {
    enum class Ocupante { Ficheiro, Ligacao };
    for (const bool semNome : {false, true}) {
        for (const Ocupante ocupante : {Ocupante::Ficheiro, Ocupante::Ligacao}) {
            SCOPED_TRACE(std::string(semNome ? "sem nome, " : "com nome, ") +
                         (ocupante == Ocupante::Ficheiro ? "ficheiro" : "ligação"));
            Pasta pasta, fora;
            const fs::path ocupado = pasta() / "copia.danificado";
            Escrever(fora() / "alvo", "de fora");
            if (ocupante == Ocupante::Ficheiro) {
                Escrever(ocupado, "cópia anterior");
            } else {
                fs::create_symlink(fora() / "alvo", ocupado);
            }
            Temporario t = semNome ? Temporario::SemNome(pasta(), [] { return std::string(".x.tmp"); })
                                   : Temporario::ComNome(pasta() / "copia.tmp");
            if (!t.Aberto() && t.Erro() == 0) GTEST_SKIP() << "sistema de ficheiros sem O_TMPFILE";
            ASSERT_TRUE(t.Aberto());
            ASSERT_EQ(t.Escrever("nova"), 0);
            EXPECT_EQ(t.NomearSeLivre(ocupado), EEXIST);
            EXPECT_EQ(t.NomearSeLivre(pasta() / "copia.danificado.2"), 0);
            EXPECT_EQ(t.Fechar(), 0);
            EXPECT_EQ(Ler(pasta() / "copia.danificado.2"), "nova");
            EXPECT_EQ(Ler(fora() / "alvo"), "de fora");
            if (ocupante == Ocupante::Ficheiro) {
                EXPECT_EQ(Ler(ocupado), "cópia anterior");
            } else {
                EXPECT_TRUE(fs::is_symlink(ocupado));
            }
            EXPECT_EQ(pasta.Conteudo(), (std::vector<std::string>{"copia.danificado", "copia.danificado.2"}));
        }
    }
}

void NadaFazer(int) {}

// Escritas interrompidas por sinais (EINTR, ou só parte escrita) retomam-se até ao fim; um erro
// verdadeiro devolve-se.
TEST(TemporarioPosix, EscreverTudoRetomaDepoisDeSinais) {
    int canal[2];
    ASSERT_EQ(::pipe(canal), 0);
    sigset_t alarme, antes;
    sigemptyset(&alarme);
    sigaddset(&alarme, SIGALRM);
    // O leitor nasce com o alarme bloqueado: os sinais caem sempre em quem escreve.
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &alarme, &antes), 0);
    std::string lido;
    std::thread leitor([&] {
        char bloco[4096];
        ssize_t n;
        while ((n = ::read(canal[0], bloco, sizeof bloco)) > 0) {
            lido.append(bloco, static_cast<std::size_t>(n));
            // Parado de vez em quando com o canal cheio: quem escreve fica à espera, e o
            // sinal apanha-o ora a meio de uma escrita, ora antes de escrever alguma coisa.
            if (lido.size() % 65536 < 4096) ::usleep(3000);
        }
    });
    ASSERT_EQ(::pthread_sigmask(SIG_UNBLOCK, &alarme, nullptr), 0);
    struct sigaction acao {}, acaoAntes {};
    acao.sa_handler = NadaFazer; // sem SA_RESTART: o write volta a meio
    sigemptyset(&acao.sa_mask);
    ASSERT_EQ(::sigaction(SIGALRM, &acao, &acaoAntes), 0);
    const itimerval cadaMilissegundo{{0, 1000}, {0, 1000}}, parado{};
    ::setitimer(ITIMER_REAL, &cadaMilissegundo, nullptr);

    std::string dados(2 << 20, '\0');
    for (std::size_t i = 0; i < dados.size(); ++i) dados[i] = static_cast<char>(i * 7 + i / 4096);
    const int erro = EscreverTudo(canal[1], dados);

    ::setitimer(ITIMER_REAL, &parado, nullptr);
    ::sigaction(SIGALRM, &acaoAntes, nullptr);
    ::pthread_sigmask(SIG_SETMASK, &antes, nullptr);
    ::close(canal[1]);
    leitor.join();
    ::close(canal[0]);
    EXPECT_EQ(erro, 0);
    EXPECT_TRUE(lido == dados) << "chegaram " << lido.size() << " de " << dados.size() << " bytes";

    const int soLeitura = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(EscreverTudo(soLeitura, "x"), EBADF);
    ::close(soLeitura);
}

#endif

} // namespace
} // namespace velmora::base
