// O arranque do jogo tal como o do executável, até ao fim do primeiro quadro da janela principal.
#include "app/arranque.h"
#include "primeiro_quadro.h"

#include <QApplication>

int main(int, char** argv) {
    velmora::LinhaComandosVazia linha(argv);
    QApplication app(linha.argc, linha.argv);
    velmora::Programa programa(app);
    velmora::medicao::PrimeiroQuadro quadro(&programa.Principal());
    programa.Principal().show();
    return app.exec();
}
