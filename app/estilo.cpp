#include "app/estilo.h"

#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

// A partir daqui o Qt desenha as letras como contornos, sem o negrito sintético.
constexpr int TamanhoSemCache = 64;

// O texto às partes: o rasterizador percorre todas as arestas de um caminho em cada faixa de linhas
// que trata, por isso um título inteiro custa várias vezes a soma das suas letras (milissegundos no
// primeiro quadro). Cada parte é um grupo de contornos cujos píxeis (a área de cada contorno
// alargada por `alcance`, em píxeis do dispositivo) não tocam nos de outro grupo. Um contorno fechado
// não muda a cobertura de nenhum píxel fora da sua área, por isso cada píxel recebe as mesmas arestas
// que receberia do caminho inteiro e fica igual. Fora de uma translação ou escala, vai tudo de uma vez.
template <class Desenhar>
void PorPartes(QPainter* pintor, const QPainterPath& caminho, qreal alcance, Desenhar desenhar) {
    const QTransform t = pintor->deviceTransform();
    if (t.type() > QTransform::TxScale) {
        desenhar(caminho);
        return;
    }
    // Os contornos, pela ordem do caminho, e o retângulo de píxeis que cada um pode tocar.
    QList<QPainterPath> contornos;
    for (int i = 0; i < caminho.elementCount(); ++i) {
        const QPainterPath::Element e = caminho.elementAt(i);
        if (e.isMoveTo()) {
            contornos.append(QPainterPath());
            contornos.back().setFillRule(caminho.fillRule());
            contornos.back().moveTo(e);
        } else if (e.isLineTo()) {
            contornos.back().lineTo(e);
        } else if (e.isCurveTo()) {
            contornos.back().cubicTo(e, caminho.elementAt(i + 1), caminho.elementAt(i + 2));
            i += 2;
        }
    }
    // Uma folga de dois píxeis por cima do alcance cobre as aproximações das curvas.
    const qreal margem = alcance + 2;
    QList<QRect> areas;
    for (const QPainterPath& c : contornos)
        areas.append(t.mapRect(c.controlPointRect()).adjusted(-margem, -margem, margem, margem).toAlignedRect());

    // Contornos cujas áreas se tocam, direta ou indiretamente, ficam no mesmo grupo, conhecido pelo
    // seu primeiro contorno.
    QList<int> grupo(contornos.size());
    for (int i = 0; i < grupo.size(); ++i) grupo[i] = i;
    const auto raiz = [&grupo](int i) {
        while (grupo[i] != i) i = grupo[i] = grupo[grupo[i]];
        return i;
    };
    for (int i = 0; i < areas.size(); ++i)
        for (int j = i + 1; j < areas.size(); ++j)
            if (areas[i].intersects(areas[j])) {
                const int a = raiz(i), b = raiz(j);
                grupo[std::max(a, b)] = std::min(a, b);
            }
    for (int i = 0; i < contornos.size(); ++i) {
        if (raiz(i) != i) continue;
        QPainterPath parte;
        parte.setFillRule(caminho.fillRule());
        for (int j = i; j < contornos.size(); ++j)
            if (raiz(j) == i) parte.addPath(contornos[j]);
        desenhar(parte);
    }
}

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
    // O preenchimento de um contorno não sai da sua área; o traço sai dela meia espessura. Os píxeis
    // são os do caminho inteiro de uma vez (o teste do arranque compara-os).
    PorPartes(pintor, caminho, 0, [&](const QPainterPath& parte) { pintor->fillPath(parte, cor); });
    const QPen caneta(cor, traco, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const qreal escala = std::max(std::abs(pintor->deviceTransform().m11()), std::abs(pintor->deviceTransform().m22()));
    PorPartes(pintor, caminho, traco / 2 * escala, [&](const QPainterPath& parte) { pintor->strokePath(parte, caneta); });
    pintor->restore();
}

namespace {

// A parte da folha que AplicarEstilo deixou para depois.
QString& FolhaPorJuntar() {
    static QString folha;
    return folha;
}

QString LerFolha(const QString& nomeFicheiro) {
    QFile ficheiro(QStringLiteral(":/estilos/%1.qss").arg(nomeFicheiro));
    if (nomeFicheiro.isEmpty() || nomeFicheiro.contains(QLatin1Char('/')) ||
        !ficheiro.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(ficheiro.readAll());
}

} // namespace

bool AplicarEstilo(QApplication& app, const QString& nome, QString* erro, bool semSecundarias) {
    // Lê-se a folha antes de mexer na aplicação: um estilo que falha não deixa nada a meio.
    const QString nomeFicheiro = nome.trimmed().toLower();
    const QString folha = LerFolha(nomeFicheiro);
    if (folha.trimmed().isEmpty()) {
        if (erro) *erro = QStringLiteral("Style '%1' not found").arg(nome);
        return false;
    }
    const QString secundarias = LerFolha(nomeFicheiro + QStringLiteral("-secundarias"));

    // Fusion por baixo da folha: o aspeto não depende do tema do sistema.
    app.setStyle(new EstiloBase);
    if (semSecundarias || secundarias.isEmpty()) {
        FolhaPorJuntar() = secundarias;
        app.setStyleSheet(folha);
    } else {
        FolhaPorJuntar().clear();
        app.setStyleSheet(folha + QLatin1Char('\n') + secundarias);
    }
    return true;
}

void CompletarEstilo(QApplication& app) {
    if (FolhaPorJuntar().isEmpty()) return;
    const QString folha = app.styleSheet() + QLatin1Char('\n') + FolhaPorJuntar();
    FolhaPorJuntar().clear();
    app.setStyleSheet(folha);
}

} // namespace velmora
