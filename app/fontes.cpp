#include "app/fontes.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include "export/fontes_embutidas.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QPointer>
#endif

namespace velmora {

#ifndef Q_OS_WIN
namespace {

// Registar uma fonte custa ao Fontconfig percorrer-lhe os caracteres (no DejaVu, milhares): o
// arranque só paga a que a primeira janela mostra. Só o Tahoma normal: o negrito do Wine tem os
// contornos do normal (o negrito vive apenas nos bitmaps), e no ecrã sairia fino e espaçado. Sem
// ele, o Qt engrossa o normal e o negrito vê-se.
constexpr FonteEmbutida Primeiras[] = {FonteEmbutida::Tahoma};
constexpr FonteEmbutida Restantes[] = {
    FonteEmbutida::DejaVuSans, FonteEmbutida::DejaVuSansNegrito, FonteEmbutida::Carlito,
    FonteEmbutida::LiberationSans, FonteEmbutida::LiberationSansNegrito,
};

// Fonte pedida pelas janelas e a face que a substitui. A do Tahoma só serve os caracteres que
// lhe faltam: é a primeira a que o Qt recorre, antes da lista do Fontconfig, que muda de máquina
// para máquina (e é a mesma que o PDF usa).
struct Substituta {
    const char* pedida;
    const char* equivalente;
};
constexpr Substituta Substitutas[] = {
    {"Arial", "Liberation Sans"},
    {"Calibri", "Carlito"},
    {"Tahoma", "DejaVu Sans"},
};

// O Qt acrescenta uma fonte nova a cada registo, mesmo repetido: cada fase faz-se uma vez.
bool primeirasRegistadas = false;
bool restantesRegistadas = false;
QPointer<QObject> espera; // o filtro que aguarda o primeiro quadro, enquanto aguarda

void Registar(FonteEmbutida fonte) {
    // Sem cópia: o Qt e o FreeType leem os bytes no próprio executável.
    const std::string_view bytes = BytesFonte(fonte);
    QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// Regista as restantes quando a primeira janela recebe a primeira pintura. Um evento de prioridade
// baixa deixa passar primeiro tudo o que esse quadro pôs na fila.
class AposPrimeiroQuadro : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::Paint && !pintado_) {
            pintado_ = true;
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority);
        }
        return false;
    }
    void customEvent(QEvent*) override { RegistarFontesRestantes(); }

private:
    bool pintado_ = false;
};

} // namespace
#endif

void RegistarFontes() {
#ifndef Q_OS_WIN
    if (!primeirasRegistadas) {
        primeirasRegistadas = true;
        for (FonteEmbutida f : Primeiras) Registar(f);
    }
    if (!restantesRegistadas && !espera) {
        QCoreApplication* app = QCoreApplication::instance();
        espera = new AposPrimeiroQuadro(app);
        app->installEventFilter(espera);
    }
#endif
}

void RegistarFontesRestantes() {
#ifndef Q_OS_WIN
    if (restantesRegistadas) return;
    restantesRegistadas = true;
    if (espera) espera->deleteLater();
    // Incondicionais: com a fonte pedida instalada o Qt nem olha para a substituta, mas sem ela as
    // medidas não podem depender do que o Fontconfig da máquina escolheria. Também ficam para
    // depois do primeiro quadro: havendo substituta, o Qt pede logo ao Fontconfig a lista de
    // recurso de cada fonte que carrega, e isso custa mais do que registar o Tahoma.
    for (const Substituta& s : Substitutas)
        QFont::insertSubstitution(QString::fromLatin1(s.pedida), QString::fromLatin1(s.equivalente));
    // Cada registo invalida as faces já carregadas: as janelas voltam a pedi-las com as substitutas.
    for (FonteEmbutida f : Restantes) Registar(f);
#endif
}

} // namespace velmora
