// Referência: uma janela Qt Widgets vazia de 710 × 421, terminada quando fica à vista.
#include <QApplication>
#include <QTimer>

#include <sys/resource.h>
#include <cstdio>
#include <QWidget>
#include <QWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget janela;
    janela.setFixedSize(710, 421);
    janela.setWindowTitle(QStringLiteral("Velmora Quiz"));
    janela.show();
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, &app, [&] {
        if (janela.windowHandle()->isExposed()) app.quit();
    });
    vigia.start(1);
    const int r = app.exec();
    // Pico de memória residente (KiB), lido pelo script de medição.
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("%ld\n", uso.ru_maxrss);
    return r;
}
