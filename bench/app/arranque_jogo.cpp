// O arranque do jogo, terminado quando a janela principal é exposta no ecrã.
#include "arranque.h"

#include <QTimer>

#include <sys/resource.h>
#include <cstdio>
#include <QWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    velmora::Programa programa(app);
    programa.Principal().show();
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, &app, [&] {
        if (programa.Principal().windowHandle()->isExposed()) app.quit();
    });
    vigia.start(1);
    const int r = app.exec();
    // Pico de memória residente (KiB), lido pelo script de medição.
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("%ld\n", uso.ru_maxrss);
    return r;
}
