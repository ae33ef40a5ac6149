// Quanto custa gravar e ler as estatísticas. A gravação acontece no fim de cada série,
// dentro do clique da última resposta, por isso o seu tempo vê-se no jogo.
#include "estatisticas.h"
#include "ficheiro_reg.h"

#include <benchmark/benchmark.h>

#ifndef _WIN32
#include "armazem_ficheiro.h"

#include <cstdlib>
#include <filesystem>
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

// Gravação inteira: abrir, 24 valores, temporário, fsync, rename.
void BM_EscreverRegFicheiro(benchmark::State& estado) {
    PastaTemporaria pasta;
    auto armazem = velmora::CriarArmazemFicheiro(pasta.caminho / "Velmora" / "Velmora Quiz.reg");
    velmora::Estatisticas e;
    std::int32_t Certas = 0;
    for (auto _ : estado) velmora::GerirPontos(*armazem, e, 13, 2, 13, Certas, 2);
}
BENCHMARK(BM_EscreverRegFicheiro)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LerRegistoFicheiro(benchmark::State& estado) {
    PastaTemporaria pasta;
    auto armazem = velmora::CriarArmazemFicheiro(pasta.caminho / "Velmora" / "Velmora Quiz.reg");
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

} // namespace
