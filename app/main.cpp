// Entrada do programa.
#include "app/arranque.h"

#include <QApplication>

#include <csignal>

int main(int, char** argv) {
#ifdef SIGXFSZ
    // Com um limite de tamanho de ficheiro (ulimit -f), gravar as estatísticas ou exportar falha com
    // EFBIG e uma mensagem, em vez de o sistema matar o jogo a meio.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    velmora::LinhaComandosVazia linha(argv);
    QApplication app(linha.argc, linha.argv);
    velmora::Programa programa(app);
    programa.Principal().show();
    return app.exec();
}
