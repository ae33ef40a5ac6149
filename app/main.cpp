// Entrada do programa.
#include "arranque.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    velmora::Programa programa(app);
    programa.Principal().show();
    return app.exec();
}
