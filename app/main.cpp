// Entrada do programa.
#include "arranque.h"

#include <QApplication>

int main(int, char** argv) {
    velmora::LinhaComandosVazia linha(argv);
    QApplication app(linha.argc, linha.argv);
    velmora::Programa programa(app);
    programa.Principal().show();
    return app.exec();
}
