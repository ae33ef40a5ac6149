#include "estilo.h"

#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleFactory>

namespace velmora {
namespace {

// A partir daqui o Qt desenha as letras como contornos, sem o negrito sintético.
constexpr int TamanhoSemCache = 64;

} // namespace

EstiloBase::EstiloBase() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void EstiloBase::drawItemText(QPainter* pintor, const QRect& area, int alinhamento, const QPalette& paleta,
                              bool ativo, const QString& texto, QPalette::ColorRole papel) const {
    const QFont fonte = pintor->font();
    const int px = fonte.pixelSize() > 0 ? fonte.pixelSize() : QFontInfo(fonte).pixelSize();
    // Texto de várias linhas ou a quebrar não existe nestes tamanhos: fica com o desenho normal.
    if (!fonte.bold() || px < TamanhoSemCache || texto.contains(QLatin1Char('\n')) ||
        (alinhamento & Qt::TextWordWrap) || texto.isEmpty()) {
        QProxyStyle::drawItemText(pintor, area, alinhamento, paleta, ativo, texto, papel);
        return;
    }
    // O mesmo acréscimo do FreeType: 1/24 do tamanho na espessura e no avanço de cada letra.
    const qreal traco = px / 24.0;
    QFont espacada(fonte);
    espacada.setLetterSpacing(QFont::AbsoluteSpacing, traco);
    const QFontMetricsF medidas(espacada);
    const QSizeF tamanho(medidas.horizontalAdvance(texto), medidas.height());
    const QRectF caixa = QStyle::alignedRect(Qt::LeftToRight, Qt::Alignment(alinhamento),
                                             tamanho.toSize(), area);
    QPainterPath caminho;
    caminho.addText(caixa.left(), caixa.top() + medidas.ascent(), espacada, texto);

    QColor cor = papel == QPalette::NoRole ? pintor->pen().color() : paleta.color(papel);
    if (!ativo) cor = paleta.color(QPalette::Disabled, papel == QPalette::NoRole ? QPalette::WindowText : papel);
    pintor->save();
    pintor->setRenderHint(QPainter::Antialiasing);
    pintor->fillPath(caminho, cor);
    pintor->strokePath(caminho, QPen(cor, traco, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    pintor->restore();
}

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
    app.setStyle(new EstiloBase);
    app.setStyleSheet(folha);
    return true;
}

} // namespace velmora
