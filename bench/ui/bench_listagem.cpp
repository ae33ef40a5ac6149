// Uma tecla na caixa de filtro da janela de listagem com os Nobel (953 linhas), da tecla à grelha
// redesenhada: texto novo, linhas decididas, modelo reposto e a área da grelha pintada de novo.
#include "estilo.h"
#include "fontes.h"
#include "grelha.h"
#include "uExibir.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>

namespace {

using velmora::TfrmExibir;
using Relogio = std::chrono::steady_clock;

TfrmExibir* janela = nullptr;
QLineEdit* caixa = nullptr;
velmora::GrelhaTexto* grelha = nullptr;

// Tempo de processador desta thread: com a máquina partilhada, o relógio de parede mede também
// a espera pelo processador; a pintura offscreen corre toda nesta thread.
double SegundosCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Só `medido` conta; `preparar` põe a caixa no estado de partida sem entrar no tempo.
// O tempo da iteração é o de parede; "cpu_ms" é o do processador, em média por tecla.
void Medir(benchmark::State& estado, const std::function<void()>& preparar, const std::function<void()>& medido) {
    auto* vista = grelha->viewport();
    double cpu = 0;
    for (auto _ : estado) {
        preparar();
        vista->repaint();
        const double cpu0 = SegundosCpu();
        const auto inicio = Relogio::now();
        medido();
        vista->repaint();
        const auto fim = Relogio::now();
        cpu += SegundosCpu() - cpu0;
        estado.SetIterationTime(std::chrono::duration<double>(fim - inicio).count());
    }
    estado.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
    estado.counters["linhas"] = grelha->LinhasVisiveis() - 1;
}

void Escrever(const QString& texto) {
    caixa->clear();
    QTest::keyClicks(caixa, texto);
}

// Mais uma letra no fim ("e" -> "er"): o filtro só revê as linhas à vista.
void BM_TeclaAcrescentar(benchmark::State& estado) {
    Medir(estado, [] { Escrever(QStringLiteral("e")); }, [] { QTest::keyClick(caixa, Qt::Key_R); });
}
BENCHMARK(BM_TeclaAcrescentar)->UseManualTime()->Unit(benchmark::kMillisecond);

// Apagar a última letra ("er" -> "e"): volta às linhas do texto mais curto.
void BM_TeclaApagar(benchmark::State& estado) {
    Medir(estado, [] { Escrever(QStringLiteral("er")); }, [] { QTest::keyClick(caixa, Qt::Key_Backspace); });
}
BENCHMARK(BM_TeclaApagar)->UseManualTime()->Unit(benchmark::kMillisecond);

// Letra no meio do texto ("br" -> "ebr"): a tabela inteira outra vez.
void BM_TeclaTabelaInteira(benchmark::State& estado) {
    Medir(
        estado,
        [] {
            Escrever(QStringLiteral("br"));
            caixa->setCursorPosition(0);
        },
        [] { QTest::keyClick(caixa, Qt::Key_E); });
}
BENCHMARK(BM_TeclaTabelaInteira)->UseManualTime()->Unit(benchmark::kMillisecond);

// Apagar a única letra: todas as 953 linhas voltam.
void BM_TeclaEsvaziar(benchmark::State& estado) {
    Medir(estado, [] { Escrever(QStringLiteral("x")); }, [] { QTest::keyClick(caixa, Qt::Key_Backspace); });
}
BENCHMARK(BM_TeclaEsvaziar)->UseManualTime()->Unit(benchmark::kMillisecond);

// Escolher os Nobel noutra categoria: a grelha e o filtro enchidos de novo, mais a pintura.
void BM_EncherNobel(benchmark::State& estado) {
    auto* nobel = janela->findChild<QRadioButton*>(QStringLiteral("iCategoria4"));
    auto* quimica = janela->findChild<QRadioButton*>(QStringLiteral("iCategoria5"));
    Medir(estado, [quimica] { quimica->setChecked(true); }, [nobel] { nobel->setChecked(true); });
}
BENCHMARK(BM_EncherNobel)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(recursos);
    velmora::RegistarFontes();
    velmora::AplicarEstilo(app, QStringLiteral("Sky"), nullptr);

    TfrmExibir exibir;
    janela = &exibir;
    caixa = exibir.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    grelha = exibir.findChild<velmora::GrelhaTexto*>(QStringLiteral("G1"));
    exibir.DefinirAviso([](const QString&) {});
    exibir.show();
    exibir.findChild<QRadioButton*>(QStringLiteral("iCategoria4"))->setChecked(true);
    QApplication::processEvents();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
