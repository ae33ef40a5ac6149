// Referência de baixo: uma janela Qt Widgets vazia de 710 × 421, o mínimo de qualquer programa Qt.
#include "primeiro_quadro.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget janela;
    janela.setFixedSize(710, 421);
    janela.setWindowTitle(QStringLiteral("Velmora Quiz"));
    velmora::medicao::PrimeiroQuadro quadro(&janela);
    janela.show();
    return app.exec();
}
