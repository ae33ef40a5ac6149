#include "fontes.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#endif

namespace velmora {

#ifndef Q_OS_WIN
namespace {

// O Wine instala aqui o seu Tahoma, numa pasta que o Fontconfig não conhece por omissão.
constexpr const char* PastaFontesWine = "/usr/share/wine/fonts";

// Fonte pedida pelas janelas e a face com as mesmas medidas que a substitui quando falta.
struct Substituta {
    const char* pedida;
    const char* equivalente;
};
constexpr Substituta Substitutas[] = {
    {"Arial", "Liberation Sans"},
    {"Calibri", "Carlito"},
};

} // namespace
#endif

void RegistarFontes() {
#ifndef Q_OS_WIN
    // Só o Tahoma normal: o negrito do Wine tem os contornos do normal (o negrito vive apenas nos
    // bitmaps), e no ecrã sairia fino e espaçado. Sem ele, o Qt engrossa o normal e o negrito vê-se.
    const QDir pasta(QString::fromLatin1(PastaFontesWine));
    QFontDatabase::addApplicationFont(pasta.filePath(QStringLiteral("tahoma.ttf")));

    // O Fontconfig costuma já trocar Arial por Liberation Sans, mas isso depende da configuração da
    // máquina; a substituição explícita garante as medidas em qualquer uma. Só quando a fonte
    // verdadeira falta e a equivalente existe, para não trocar uma fonte boa por outra.
    const QStringList familias = QFontDatabase::families();
    for (const Substituta& s : Substitutas) {
        const QString pedida = QString::fromLatin1(s.pedida);
        const QString equivalente = QString::fromLatin1(s.equivalente);
        if (!familias.contains(pedida, Qt::CaseInsensitive) && familias.contains(equivalente, Qt::CaseInsensitive))
            QFont::insertSubstitution(pedida, equivalente);
    }
#endif
}

} // namespace velmora
