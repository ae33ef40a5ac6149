#include "app/traducao.h"

#include <QCoreApplication>
#include <QTranslator>

// Recursos de uma biblioteca estática: registo à mão, fora de namespaces.
static void IniciarTraducoes() { Q_INIT_RESOURCE(traducoes); }

namespace velmora {

void CarregarTraducoes() {
    static bool carregadas = false;
    if (carregadas) return;
    carregadas = true;
    IniciarTraducoes();
    // A última instalada é a primeira a ser consultada.
    static QTranslator brasil, portugal;
    if (brasil.load(QStringLiteral(":/traducoes/qtbase_pt_BR.qm"))) QCoreApplication::installTranslator(&brasil);
    if (portugal.load(QStringLiteral(":/traducoes/qt_pt_PT.qm"))) QCoreApplication::installTranslator(&portugal);
}

} // namespace velmora
