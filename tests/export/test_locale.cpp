// Os números do PDF não dependem do locale: sob um locale de vírgula decimal os bytes são os mesmos.
#include "apoio.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>

#include <QLocale>

using namespace velmora;
using namespace velmora::teste;
namespace fs = std::filesystem;

namespace {

TabelaFixa Tabela100()
{
    return TabelaSintetica(100);
}

struct Virgula : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Um locale pt_PT da glibc: o do sistema ou um compilado agora com localedef numa pasta própria.
// Devolve as variáveis de ambiente que o ativam, ou "" se não houver maneira.
std::string AmbientePortugues(const PastaTemporaria& pasta)
{
    const Saida lista = Correr("locale -a");
    if (lista.texto.find("pt_PT.utf8") != std::string::npos)
        return "LC_ALL=pt_PT.UTF-8";
    const fs::path locais = pasta.caminho() / "locales";
    fs::create_directories(locais);
    Correr("localedef -i pt_PT -f UTF-8 " + Citar(locais / "pt_PT.UTF-8"));
    if (!fs::exists(locais / "pt_PT.UTF-8"))
        return "";
    return "LOCPATH=" + Citar(locais) + " LC_ALL=pt_PT.UTF-8";
}

} // namespace

TEST(LocaleVirgula, ProcessoComLocalePortuguesDaOsMesmosBytes)
{
    PastaTemporaria pasta;
    const std::string ambiente = AmbientePortugues(pasta);
    if (ambiente.empty())
        GTEST_SKIP() << "sem locale pt_PT nem localedef; o teste no mesmo processo cobre o std::locale";

    const TabelaFixa t = Tabela100();
    const std::string pdf = GerarPDF(t.tabela, OpcoesTeste());
    const std::string csv = GerarCSV(t.tabela, u';');

    const fs::path eu = fs::read_symlink("/proc/self/exe");
    const Saida filho = Correr("env " + ambiente + " " + Citar(eu) + " --gerar " + Citar(pasta.caminho()));
    ASSERT_EQ(filho.codigo, 0) << filho.texto;
    // O filho confirma que o printf dele escreve mesmo com vírgula.
    ASSERT_NE(filho.texto.find("printf: 0,50"), std::string::npos) << filho.texto;
    EXPECT_TRUE(LerFicheiro(pasta.caminho() / "t.pdf") == pdf);
    EXPECT_TRUE(LerFicheiro(pasta.caminho() / "t.csv") == csv);
}

TEST(LocaleVirgula, MesmoProcessoComStdLocaleEQLocaleDaOsMesmosBytes)
{
    const TabelaFixa t = Tabela100();
    const std::string pdf = GerarPDF(t.tabela, OpcoesTeste());
    const std::string csv = GerarCSV(t.tabela, u',');

    const std::locale antes = std::locale::global(std::locale(std::locale::classic(), new Virgula));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Portugal));
    std::ostringstream prova;
    prova << 0.5;
    EXPECT_EQ(prova.str(), "0,5");
    const std::string pdf2 = GerarPDF(t.tabela, OpcoesTeste());
    const std::string csv2 = GerarCSV(t.tabela, u',');
    std::locale::global(antes);
    QLocale::setDefault(QLocale::c());

    EXPECT_TRUE(pdf2 == pdf);
    EXPECT_TRUE(csv2 == csv);
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--gerar") {
        // Como uma aplicação Qt: o locale do ambiente para o C e para o C++.
        std::setlocale(LC_ALL, "");
        try {
            std::locale::global(std::locale(""));
        } catch (const std::exception&) {
        }
        char prova[16];
        std::snprintf(prova, sizeof prova, "%.2f", 0.5);
        std::printf("printf: %s\n", prova);
        const TabelaFixa t = Tabela100();
        GravarAtomico(fs::path(argv[2]) / "t.pdf", GerarPDF(t.tabela, OpcoesTeste()));
        GravarAtomico(fs::path(argv[2]) / "t.csv", GerarCSV(t.tabela, u';'));
        return 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
