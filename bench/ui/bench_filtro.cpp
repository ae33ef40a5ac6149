// Uma tecla na caixa de filtro sobre a maior tabela (Nobel, 953 linhas), do texto novo às
// linhas decididas. Sem a atualização da grelha.
#include "ui/filtro.h"

#include "bank/banco.h"
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using velmora::FiltroListagem;
using Linha = std::array<std::u16string_view, 2>;

constexpr velmora::Categoria Nobel = 2;

const std::vector<Linha>& TabelaNobel() {
    static const std::vector<Linha> linhas = [] {
        std::vector<Linha> l;
        for (std::int32_t r = 0; r < velmora::NumLinhas(Nobel); ++r)
            l.push_back({velmora::Chave(Nobel, r), velmora::Resposta(Nobel, r)});
        return l;
    }();
    return linhas;
}

// Preparar as duas colunas: paga-se ao encher a grelha, não a cada tecla.
void BM_DefinirTabela(benchmark::State& estado) {
    FiltroListagem filtro;
    for (auto _ : estado)
        filtro.DefinirTabela(TabelaNobel());
}
BENCHMARK(BM_DefinirTabela)->Unit(benchmark::kMicrosecond);

// Filtro feito de novo: dois textos alternados, nenhum é o outro mais ou menos um carácter.
void Fresco(benchmark::State& estado, QString a, QString b) {
    FiltroListagem filtro;
    filtro.DefinirTabela(TabelaNobel());
    bool alterna = false;
    std::size_t visiveis = 0;
    for (auto _ : estado) {
        visiveis = filtro.Filtrar(alterna ? a : b, 0).size();
        alterna = !alterna;
        benchmark::DoNotOptimize(visiveis);
    }
    estado.counters["visiveis"] = double(filtro.Filtrar(a, 0).size());
}
BENCHMARK_CAPTURE(Fresco, um_caracter, u"e"_s, u"a"_s)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Fresco, tres_caracteres, u"ber"_s, u"son"_s)->Unit(benchmark::kMicrosecond);

// Acrescentar ou apagar uma letra; só essa chamada é cronometrada, a que a desfaz não.
void Incremental(benchmark::State& estado, bool apagar) {
    FiltroListagem filtro;
    filtro.DefinirTabela(TabelaNobel());
    const QString curto = u"e"_s, longo = u"er"_s;   // "e" deixa a maior parte das linhas
    filtro.Filtrar(curto, 0);
    for (auto _ : estado) {
        const QString& medido = apagar ? curto : longo;
        const QString& preparacao = apagar ? longo : curto;
        filtro.Filtrar(preparacao, 0);
        const auto inicio = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(filtro.Filtrar(medido, 0).size());
        const auto fim = std::chrono::steady_clock::now();
        estado.SetIterationTime(std::chrono::duration<double>(fim - inicio).count());
    }
    FiltroListagem contagem;
    contagem.DefinirTabela(TabelaNobel());
    estado.counters["antes"] = double(contagem.Filtrar(apagar ? longo : curto, 0).size());
    estado.counters["depois"] = double(contagem.Filtrar(apagar ? curto : longo, 0).size());
}
// Número fixo de iterações: cada uma prepara o filtro fora do tempo (dezenas de µs), e com o tempo
// mínimo por omissão o Google Benchmark pediria milhões delas para juntar meio segundo de uma
// operação abaixo do microssegundo (minutos de parede para nada).
BENCHMARK_CAPTURE(Incremental, acrescentar, false)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Incremental, apagar, true)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Colar N marcas combinatórias de classes alternadas (220 e 230) e escrever uma letra a seguir:
// a tecla é o tempo da iteração; "colar_ms" é o da colagem, que não entra nele.
void MarcasColadas(benchmark::State& estado) {
    QString marcas;
    for (int i = 0; i < estado.range(0); ++i) marcas.append(QChar(i % 2 ? u'\u0301' : u'\u0316'));
    const QString comLetra = marcas + u"e"_s;
    FiltroListagem filtro;
    filtro.DefinirTabela(TabelaNobel());
    double colar = 0;
    for (auto _ : estado) {
        filtro.Filtrar(QString(), 0);
        const auto inicio = std::chrono::steady_clock::now();
        filtro.Filtrar(marcas, 0);
        const auto meio = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(filtro.Filtrar(comLetra, 0).size());
        const auto fim = std::chrono::steady_clock::now();
        colar += std::chrono::duration<double>(meio - inicio).count();
        estado.SetIterationTime(std::chrono::duration<double>(fim - meio).count());
    }
    estado.counters["colar_ms"] = benchmark::Counter(colar * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(MarcasColadas)->Arg(30000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
