// Construção de uma série: baralhar a categoria, montar as 20 perguntas.
#include "engine/series.h"

#include <benchmark/benchmark.h>

using namespace velmora;

static void SerieCompleta(benchmark::State& estado) {
    const Categoria c = static_cast<Categoria>(estado.range(0));
    AleatorioRelogio aleatorio;
    ConstrutorSerie serie(aleatorio);
    for (auto _ : estado) {
        serie.Construir(c);
        benchmark::DoNotOptimize(serie.SG2.Celula(3, 0).data());
    }
    estado.SetLabel(std::to_string(NumLinhas(c)) + " linhas");
}
// Nobel é a maior categoria (953 linhas, lista); capitais e química pelas outras linhas.
BENCHMARK(SerieCompleta)->Arg(2)->Arg(6)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
