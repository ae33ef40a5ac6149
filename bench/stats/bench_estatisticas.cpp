// Quanto custa gravar e ler as estatísticas. A gravação acontece no fim de cada série,
// dentro do clique da última resposta, por isso o seu tempo vê-se no jogo.
#include "stats/estatisticas.h"
#include "stats/ficheiro_reg.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

// Um ficheiro com a nossa chave e n valores alheios de ~10 bytes: 95 000 cabem em menos de 1 MiB.
std::string TextoComAlheios(std::int64_t n) {
    velmora::reg::Chave chave;
    for (std::string_view nome : velmora::NomesValores) chave.Definir(nome, velmora::reg::DadosDword(1));
    std::string texto = velmora::reg::Serializar(chave);
    static constexpr char base36[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (std::int64_t i = 0; i < n; ++i) {
        std::string nome;
        for (std::int64_t k = i; nome.empty() || k > 0; k /= 36) nome += base36[k % 36];
        texto += "\"" + nome + "\"=\"\"\n";
    }
    return texto;
}

} // namespace

#ifndef _WIN32
#include "stats/armazem_ficheiro.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct PastaTemporaria {
    fs::path caminho;
    PastaTemporaria() {
        std::string modelo = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
        if (::mkdtemp(modelo.data()) != nullptr) caminho = modelo;
    }
    ~PastaTemporaria() {
        std::error_code ec;
        if (!caminho.empty()) fs::remove_all(caminho, ec);
    }
};

fs::path FicheiroEm(const PastaTemporaria& pasta) { return pasta.caminho / "Velmora" / "Velmora Quiz.reg"; }

// Gravação inteira: abrir, 24 valores, temporário, fsync, rename.
void BM_EscreverRegFicheiro(benchmark::State& estado) {
    PastaTemporaria pasta;
    auto armazem = velmora::CriarArmazemFicheiro(FicheiroEm(pasta));
    velmora::Estatisticas e;
    for (auto _ : estado) velmora::GerirPontos(*armazem, e, 13, 2, 2);
}
BENCHMARK(BM_EscreverRegFicheiro)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arranque e fim de série com um ficheiro cheio de valores alheios: ler, somar e gravar
// têm de crescer com o tamanho do ficheiro, não com o seu quadrado.
// O ficheiro de estatísticas com `valores` valores alheios, e o armazém sobre ele.
std::unique_ptr<velmora::Armazem> ArmazemComAlheios(const PastaTemporaria& pasta, std::int64_t valores) {
    const fs::path ficheiro = FicheiroEm(pasta);
    fs::create_directories(ficheiro.parent_path());
    std::ofstream(ficheiro, std::ios::binary) << TextoComAlheios(valores);
    return velmora::CriarArmazemFicheiro(ficheiro);
}

void BM_LerRegistoMuitosValores(benchmark::State& estado) {
    PastaTemporaria pasta;
    auto armazem = ArmazemComAlheios(pasta, estado.range(0));
    velmora::Estatisticas e;
    std::int32_t cat = 0;
    for (auto _ : estado) {
        velmora::RegExiste(*armazem);
        velmora::LerRegisto(*armazem, e, cat);
    }
    estado.SetLabel(std::to_string(fs::file_size(FicheiroEm(pasta))) + " bytes");
}
BENCHMARK(BM_LerRegistoMuitosValores)->Arg(95000)->Unit(benchmark::kMillisecond);

void BM_GerirPontosMuitosValores(benchmark::State& estado) {
    PastaTemporaria pasta;
    auto armazem = ArmazemComAlheios(pasta, estado.range(0));
    velmora::Estatisticas e;
    std::int32_t cat = 0;
    velmora::LerRegisto(*armazem, e, cat);
    for (auto _ : estado) velmora::GerirPontos(*armazem, e, 13, 2, cat);
}
BENCHMARK(BM_GerirPontosMuitosValores)->Arg(95000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LerRegistoFicheiro(benchmark::State& estado) {
    PastaTemporaria pasta;
    auto armazem = velmora::CriarArmazemFicheiro(FicheiroEm(pasta));
    velmora::RegExiste(*armazem);
    velmora::Estatisticas e;
    std::int32_t cat = 0;
    for (auto _ : estado) velmora::LerRegisto(*armazem, e, cat);
}
BENCHMARK(BM_LerRegistoFicheiro)->Unit(benchmark::kMicrosecond);

} // namespace
#endif

namespace {

void BM_AnalisarFicheiroReg(benchmark::State& estado) {
    velmora::reg::Chave chave;
    for (std::string_view nome : velmora::NomesValores) chave.Definir(nome, velmora::reg::DadosDword(123456));
    const std::string texto = velmora::reg::Serializar(chave);
    for (auto _ : estado) benchmark::DoNotOptimize(velmora::reg::Analisar(texto));
}
BENCHMARK(BM_AnalisarFicheiroReg)->Unit(benchmark::kMicrosecond);

// Só a leitura do texto, para vários tamanhos: o ajuste de complexidade deve dar O(N).
void BM_AnalisarMuitosValores(benchmark::State& estado) {
    const std::string texto = TextoComAlheios(estado.range(0));
    for (auto _ : estado) benchmark::DoNotOptimize(velmora::reg::Analisar(texto));
    estado.SetComplexityN(estado.range(0));
}
BENCHMARK(BM_AnalisarMuitosValores)->RangeMultiplier(4)->Range(1500, 96000)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace
