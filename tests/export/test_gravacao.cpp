// Gravação atómica e o que vem do sistema: pasta do Ambiente de Trabalho, separador de listas,
// nome do ficheiro. As falhas correm em processos filhos (privilégios, limites, ambiente).
#include "apoio.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include <sys/resource.h>
#include <unistd.h>

using namespace velmora;
using namespace velmora::teste;
namespace fs = std::filesystem;

namespace {

void Escrever(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string Mensagem(const fs::path& p, const std::string& descricao)
{
    return "Cannot create file \"" + p.string() + "\". " + descricao;
}

std::string Tentar(const fs::path& p, const std::string& bytes)
{
    try {
        GravarAtomico(p, bytes);
        return "ok";
    } catch (const ErroFicheiro& e) {
        return e.what();
    }
}

} // namespace

TEST(GravacaoAtomica, CriaESubstituiSemDeixarTemporarios)
{
    PastaTemporaria pasta;
    const fs::path alvo = pasta.caminho() / "Orbek_Liga dos Campeções.CSV";
    GravarAtomico(alvo, "primeiro");
    EXPECT_EQ(LerFicheiro(alvo), "primeiro");
    const std::string grande(3 << 20, 'x');
    GravarAtomico(alvo, grande);
    EXPECT_TRUE(LerFicheiro(alvo) == grande);
    GravarAtomico(alvo, "");
    EXPECT_EQ(LerFicheiro(alvo), "");
    EXPECT_EQ(pasta.Conteudo(), (std::vector<std::string>{"Orbek_Liga dos Campeções.CSV"}));
    // Permissões de um ficheiro criado normalmente (0666 menos a máscara), não as de um temporário.
    const mode_t mascara = umask(022);
    umask(mascara);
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
             fs::create_directory(d / "Orbek_Capitais.PDF");
             Escrever(d / "Orbek_Capitais.PDF" / "dentro", "x");
             return d / "Orbek_Capitais.PDF";
         },
         [] {}, "Is a directory"},
        {"pasta sem escrita",
         [](const fs::path& d) {
             Escrever(d / "Orbek_Capitais.CSV", "antigo");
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
             Escrever(d / "Desktop", "sou um ficheiro");
             return d / "Desktop" / "Orbek_Capitais.CSV";
         },
         [] {}, "Not a directory"},
        {"escrita interrompida a meio",
         [](const fs::path& d) {
             Escrever(d / "Orbek_Nobel.CSV", "antigo");
             return d / "Orbek_Nobel.CSV";
         },
         [] {
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit limite{4096, 4096};
             setrlimit(RLIMIT_FSIZE, &limite);
         },
         "File too large"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        PastaTemporaria raiz;
        // Acessível a "nobody", para o caso sem privilégios.
        fs::permissions(raiz.caminho(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                            | fs::perms::others_read | fs::perms::others_exec);
        const fs::path pasta = raiz.caminho() / "Desktop";
        fs::create_directory(pasta);
        const fs::path alvo = c.preparar(pasta);

        std::map<std::string, std::string> antes;
        auto fotografar = [&] {
            std::map<std::string, std::string> r;
            for (const auto& e : fs::recursive_directory_iterator(raiz.caminho()))
                r[e.path().string()] = e.is_regular_file() ? LerFicheiro(e.path()) : "<dir>";
            return r;
        };
        antes = fotografar();

        const std::string resultado = NoFilho([&] {
            c.noFilho();
            return Tentar(alvo, std::string(20000, 'n'));
        });
        EXPECT_EQ(resultado, Mensagem(alvo, c.descricao));
        EXPECT_EQ(fotografar(), antes) << "ficou algo para trás ou mudou um ficheiro";
    }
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
        fs::remove(config / "user-dirs.dirs");
        if (!c.userDirs.empty())
            Escrever(config / "user-dirs.dirs", c.userDirs);
        const std::string r = NoFilho([&] {
            setenv("HOME", casa.c_str(), 1);
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            return Utf8(ObterPastaEspecial(0));
        });
        EXPECT_EQ(r, c.esperado.string());
        EXPECT_TRUE(fs::is_directory(c.esperado));
    }
    EXPECT_EQ(NoFilho([] { return Utf8(ObterPastaEspecial(5)); }), "") << "só o Ambiente de Trabalho existe aqui";
}

TEST(SeparadorLista, SegueAVirgulaDecimalDoLocaleNumerico)
{
    const fs::path eu = fs::read_symlink("/proc/self/exe");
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
    if (argc == 2 && std::string(argv[1]) == "--separador") {
        std::fputs(Utf8(std::u16string(1, SeparadorLista())).c_str(), stdout);
        return 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
