// Uma tecla na caixa de filtro da listagem com os Nobel (953 linhas), de ponta a ponta: o evento de
// tecla entra pela porta do sistema de janelas (como o do teclado), e o tempo só para quando tudo
// o que ela fez pintar de novo está pintado (caixa, grelha, barra de deslocamento) e não há mais
// nenhum evento pendente. O programa é o verdadeiro: arranque, estilo e a janela filha da principal.
#include "app/arranque.h"
#include "ui/grelha.h"
#include "ui/uExibir.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QWindow>
#include <QtTest/qtestkeyboard.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>

namespace {

using velmora::TfrmExibir;
using Relogio = std::chrono::steady_clock;

TfrmExibir* janela = nullptr;
QLineEdit* caixa = nullptr;
velmora::GrelhaTexto* grelha = nullptr;

// Conta tudo o que o Qt entrega a qualquer objeto, e as pinturas à parte.
struct Contador : QObject {
    long eventos = 0;
    long pinturas = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        ++eventos;
        if (e->type() == QEvent::Paint) ++pinturas;
        return false;
    }
} contador;

// Entrega o que estiver pendente até uma volta inteira não entregar nada: as pinturas pedidas, os
// temporizadores de zero e as pinturas que estes pedirem.
void EsperarSossego() {
    for (long antes = -1; antes != contador.eventos;) {
        antes = contador.eventos;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

double SegundosCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Só `medido` e o que ele fizer pintar contam; `preparar` põe a caixa no estado de partida.
// O tempo da iteração é o de parede; "cpu_ms" é o do processador desta thread (a máquina pode
// estar partilhada) e "pinturas" as pinturas por tecla.
void Medir(benchmark::State& estado, const std::function<void()>& preparar, const std::function<void()>& medido) {
    double cpu = 0;
    long pinturas = 0;
    for (auto _ : estado) {
        preparar();
        EsperarSossego();
        const long p0 = contador.pinturas;
        const double cpu0 = SegundosCpu();
        const auto inicio = Relogio::now();
        medido();
        EsperarSossego();
        const auto fim = Relogio::now();
        cpu += SegundosCpu() - cpu0;
        pinturas += contador.pinturas - p0;
        estado.SetIterationTime(std::chrono::duration<double>(fim - inicio).count());
    }
    estado.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
    estado.counters["pinturas"] = benchmark::Counter(double(pinturas), benchmark::Counter::kAvgIterations);
    estado.counters["linhas"] = grelha->LinhasVisiveis() - 1;
}

// A tecla premida, entregue como o sistema de janelas a entrega; a largada vai fora do tempo.
void Premir(Qt::Key tecla, const QString& texto) {
    qt_handleKeyEvent(janela->windowHandle(), QEvent::KeyPress, tecla, Qt::NoModifier, texto);
}
void Largar(Qt::Key tecla, const QString& texto) {
    qt_handleKeyEvent(janela->windowHandle(), QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
}

void Partida(const QString& texto, int cursor = -1) {
    caixa->setText(texto);
    caixa->setCursorPosition(cursor < 0 ? int(texto.size()) : cursor);
}

void Tecla(benchmark::State& estado, const QString& partida, int cursor, Qt::Key tecla, const QString& texto) {
    Medir(
        estado,
        [&] {
            Largar(tecla, texto);
            Partida(partida, cursor);
        },
        [&] { Premir(tecla, texto); });
}

// Mais uma letra no fim ("e" -> "er"): o filtro só revê as linhas à vista.
void BM_TeclaAcrescentar(benchmark::State& estado) { Tecla(estado, QStringLiteral("e"), -1, Qt::Key_R, QStringLiteral("r")); }
BENCHMARK(BM_TeclaAcrescentar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// Apagar a última letra ("er" -> "e"): volta às linhas do texto mais curto.
void BM_TeclaApagar(benchmark::State& estado) { Tecla(estado, QStringLiteral("er"), -1, Qt::Key_Backspace, QString()); }
BENCHMARK(BM_TeclaApagar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// Letra no meio do texto ("br" -> "ebr"): a tabela inteira outra vez.
void BM_TeclaTabelaInteira(benchmark::State& estado) { Tecla(estado, QStringLiteral("br"), 0, Qt::Key_E, QStringLiteral("e")); }
BENCHMARK(BM_TeclaTabelaInteira)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// Apagar a única letra: todas as 953 linhas voltam.
void BM_TeclaEsvaziar(benchmark::State& estado) { Tecla(estado, QStringLiteral("x"), -1, Qt::Key_Backspace, QString()); }
BENCHMARK(BM_TeclaEsvaziar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// Escolher os Nobel vindo de outra categoria: a grelha e o filtro enchidos de novo, mais a pintura.
void BM_EncherNobel(benchmark::State& estado) {
    auto* nobel = janela->findChild<QRadioButton*>(QStringLiteral("iCategoria4"));
    auto* quimica = janela->findChild<QRadioButton*>(QStringLiteral("iCategoria5"));
    Medir(estado, [quimica] { quimica->setChecked(true); }, [nobel] { nobel->setChecked(true); });
    caixa->setFocus();
}
BENCHMARK(BM_EncherNobel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto programa = std::make_unique<velmora::Programa>(app);
    programa->Principal().show();

    // A listagem aberta como o botão a abre (modal, sobre a principal), com os Nobel e o foco na caixa.
    TfrmExibir& exibir = programa->Exibir();
    janela = &exibir;
    caixa = exibir.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    grelha = exibir.findChild<velmora::GrelhaTexto*>(QStringLiteral("G1"));
    exibir.DefinirAviso([](const QString&) {});
    exibir.setWindowModality(Qt::ApplicationModal);
    exibir.show();
    exibir.findChild<QRadioButton*>(QStringLiteral("iCategoria4"))->setChecked(true);
    exibir.activateWindow();
    caixa->setFocus();
    app.installEventFilter(&contador);
    EsperarSossego();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    app.removeEventFilter(&contador);
    return 0;
}
