#include "estilo.h"

#include <QApplication>
#include <QFile>
#include <QStyle>
#include <QStyleFactory>

namespace velmora {

bool AplicarEstilo(QApplication& app, const QString& nome, QString* erro) {
    // Lê-se a folha antes de mexer na aplicação: um estilo que falha não deixa nada a meio.
    const QString nomeFicheiro = nome.trimmed().toLower();
    QFile ficheiro(QStringLiteral(":/estilos/%1.qss").arg(nomeFicheiro));
    QString folha;
    if (!nomeFicheiro.isEmpty() && !nomeFicheiro.contains(QLatin1Char('/')) &&
        ficheiro.open(QIODevice::ReadOnly | QIODevice::Text))
        folha = QString::fromUtf8(ficheiro.readAll());
    if (folha.trimmed().isEmpty()) {
        if (erro) *erro = QStringLiteral("Style '%1' not found").arg(nome);
        return false;
    }

    // Fusion por baixo da folha: o aspeto não depende do tema do sistema.
    if (QStyle* base = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(base);
    app.setStyleSheet(folha);
    return true;
}

} // namespace velmora
