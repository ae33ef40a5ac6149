// O gerador do banco corre sobre pequenas pastas de dados escritas aqui e tem de recusar
// cada regra quebrada, dizendo o ficheiro, a linha e a regra.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Resultado {
    int codigo;
    std::string erros;
};

// Escreve os ficheiros numa pasta temporária e corre o gerador (tabelas em falta aceites).
Resultado Gerar(const std::map<std::string, std::string>& ficheiros) {
    // The folder name joins this run's random seed with the current test's name, so each test in
    // one run gets its own folder.
    const fs::path pasta = fs::temp_directory_path() / ("velmora-gerador-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clearing first removes anything left by an earlier run that happened to use the same seed
    // and test name.
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    // Binary mode writes every byte exactly as given, so the CR LF case and the raw multibyte
    // cases reach the generator unchanged.
    for (const auto& [nome, conteudo] : ficheiros) std::ofstream(pasta / nome, std::ios::binary) << conteudo;
    // Every path is quoted because it may contain spaces. Standard error is redirected into
    // erros.txt, which is read back after the run.
    const std::string cmd = std::string("\"") + GERADOR + "\" \"" + pasta.string() + "\" \"" + (pasta / "saida.cpp").string() +
                            "\" --aceitar-em-falta 2>\"" + (pasta / "erros.txt").string() + "\"";
    // The raw std::system value is kept as it is. The tests only compare it with zero, so its
    // platform-specific encoding does not matter.
    const int codigo = std::system(cmd.c_str());
    std::ifstream f(pasta / "erros.txt");
    std::string erros((std::istreambuf_iterator<char>(f)), {});
    // The folder is removed before returning, so a failing expectation afterwards never leaves
    // files behind in the temporary directory.
    fs::remove_all(pasta);
    return {codigo, erros};
}

// Builds n tab-separated lines, each with a distinct key and answer. For example, n = 2 with the
// defaults gives Chave0<TAB>R0 and Chave1<TAB>R1.
std::string Linhas(int n, const std::string& prefixo = "Chave", const std::string& resposta = "R") {
    std::string s;
    for (int i = 0; i < n; ++i) s += prefixo + std::to_string(i) + "\t" + resposta + std::to_string(i) + "\n";
    return s;
}

// Builds a valid chemistry table of 118 lines, from Elemento1<TAB>1 to Elemento118<TAB>118. The
// error cases below break it one line at a time.
std::string Quimica() {
    std::string s;
    for (int i = 1; i <= 118; ++i) s += "Elemento" + std::to_string(i) + "\t" + std::to_string(i) + "\n";
    return s;
}

} // namespace

TEST(Gerador, AceitaDadosBons) {
    const auto r = Gerar({{"quimica.tsv", Quimica()}});
    EXPECT_EQ(r.codigo, 0) << r.erros;
}

TEST(Gerador, RecusaCadaRegraComFicheiroLinhaERegra) {
    struct Caso {
        std::map<std::string, std::string> ficheiros;
        std::string esperado;
    };
    const std::string q = Quimica();
    const Caso casos[] = {
        {{{"quimica.tsv", Linhas(117, "E", "")}}, "quimica.tsv:117: erro: a tabela tem 117 linhas, devia ter 118"},
        {{{"quimica.tsv", "Elemento1\t1\n" + q.substr(q.find('\n') + 1).replace(0, 9, "Elemento1")}}, "quimica.tsv:2: erro: chave repetida"},
        {{{"quimica.tsv", "Hidrog\xC3\xAAnio (H)\t2\n" + q.substr(q.find('\n') + 1)}}, "quimica.tsv:2: erro: resposta repetida"},
        {{{"quimica.tsv", "Um, dois\t1\n" + q.substr(q.find('\n') + 1)}}, "quimica.tsv:1: erro: carácter proibido: vírgula"},
        {{{"quimica.tsv", "O'Neill\t1\n" + q.substr(q.find('\n') + 1)}}, "quimica.tsv:1: erro: carácter proibido: apóstrofo"},
        {{{"quimica.tsv", "Sem separador\n" + q.substr(q.find('\n') + 1)}}, "quimica.tsv:1: erro: a linha deve ter chave<TAB>resposta"},
        {{{"quimica.tsv", "\t1\n" + q.substr(q.find('\n') + 1)}}, "quimica.tsv:1: erro: entrada vazia"},
        {{{"quimica.tsv", "X\t1\r\n" + q.substr(q.find('\n') + 1)}}, "quimica.tsv:1: erro: fim de linha CR LF"},
        {{{"quimica.tsv", "\xF0\x9F\x98\x80\t1\n" + q.substr(q.find('\n') + 1)}}, "quimica.tsv:1: erro: UTF-8 inválido ou carácter fora do plano"},
        {{{"eurovisao.tsv", Linhas(66, "Ano", "Pais")}}, "eurovisao.pool.tsv:0: erro: lista de respostas em falta"},
        {{{"eurovisao.tsv", Linhas(65, "Ano", "Pais") + "Ano65\tNenhum\n"},
          {"eurovisao.pool.tsv", [] { std::string s; for (int i = 0; i < 65; ++i) s += "Pais" + std::to_string(i) + "\n"; return s + "Pais0\n"; }()}},
         "eurovisao.tsv:66: erro: resposta \"Nenhum\" fora da lista"},
    };
    for (const auto& k : casos) {
        const auto r = Gerar(k.ficheiros);
        // Both a nonzero exit and the exact file:line: message are required. find accepts the
        // message anywhere in standard error, so other errors printed alongside it do not fail the
        // case.
        EXPECT_NE(r.codigo, 0) << k.esperado;
        EXPECT_NE(r.erros.find(k.esperado), std::string::npos) << "esperava: " << k.esperado << "\nveio: " << r.erros;
    }
}

TEST(Gerador, ListaComEntradasRepetidasOuSemUso) {
    std::string tabela, lista;
    for (int i = 0; i < 66; ++i) tabela += "Ano" + std::to_string(i) + "\tPais" + std::to_string(i % 27) + "\n";
    for (int i = 0; i < 27; ++i) lista += "Pais" + std::to_string(i) + "\n";
    const auto r = Gerar({{"eurovisao.tsv", tabela}, {"eurovisao.pool.tsv", lista + "Pais3\n"}});
    EXPECT_NE(r.erros.find("eurovisao.pool.tsv:28: erro: entrada repetida na lista \"Pais3\""), std::string::npos) << r.erros;
    const auto r2 = Gerar({{"eurovisao.tsv", tabela}, {"eurovisao.pool.tsv", lista + "Sem uso\n"}});
    EXPECT_NE(r2.erros.find("eurovisao.pool.tsv:28: erro: entrada \"Sem uso\" não é resposta de nenhuma linha"), std::string::npos) << r2.erros;
}
