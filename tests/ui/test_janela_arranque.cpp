// O que o arranque faz mais depressa tem de dar os mesmos píxeis: o título grande desenhado às partes
// e os ícones do primeiro quadro rasterizados na compilação.
#include "ui/icone_svg.h"
#include "janelas_teste.h"
#include "ui_uQuiz.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::teste;

namespace {

// O título como era desenhado: o caminho inteiro preenchido e com o traço do negrito de uma vez.
void TituloInteiro(QPainter& pintor, const QLabel& rotulo) {
    const QFont fonte = rotulo.font();
    const qreal traco = fonte.pixelSize() / 24.0;
    QFont espacada(fonte);
    espacada.setLetterSpacing(QFont::AbsoluteSpacing, traco);
    const QFontMetricsF medidas(espacada);
    const QSizeF tamanho(medidas.horizontalAdvance(rotulo.text()), medidas.height());
    const QRectF caixa = QStyle::alignedRect(Qt::LeftToRight, rotulo.alignment(), tamanho.toSize(), rotulo.contentsRect());
    QPainterPath caminho;
    caminho.addText(caixa.left(), caixa.top() + medidas.ascent(), espacada, rotulo.text());
    const QColor cor = rotulo.palette().color(rotulo.foregroundRole());
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.fillPath(caminho, cor);
    pintor.strokePath(caminho, QPen(cor, traco, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

} // namespace

TEST(Arranque, TituloAsPartesTemOsPixeisDoTituloInteiro) {
    Janelas j;
    QLabel* titulo = j.frmP->Formulario()->lbTx;
    ASSERT_TRUE(titulo->isVisible());
    ASSERT_GE(titulo->font().pixelSize(), 64);
    ASSERT_TRUE(titulo->font().bold());
    // Em escala 1 e nas de ecrãs de alta densidade (1,5 põe as letras em posições fracionárias).
    for (qreal escala : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(escala);
        const QSize lado = (QSizeF(titulo->size()) * escala).toSize();
        QImage agora(lado, QImage::Format_ARGB32_Premultiplied), antes(lado, QImage::Format_ARGB32_Premultiplied);
        agora.fill(Qt::white);
        antes.fill(Qt::white);
        {
            QPainter p(&agora);
            p.scale(escala, escala);
            titulo->render(&p, {}, {}, QWidget::RenderFlags());
        }
        {
            QPainter p(&antes);
            p.scale(escala, escala);
            const QString texto = titulo->text();
            titulo->setText(QString());
            titulo->render(&p, {}, {}, QWidget::RenderFlags());
            titulo->setText(texto);
            TituloInteiro(p, *titulo);
        }
        EXPECT_TRUE(agora == antes);
    }
}

TEST(Arranque, IconesRasterizadosSaoOsDoSvg) {
    Janelas j;   // regista os recursos como o arranque
    const QStringList feitos = QDir(QStringLiteral(":/icones-rasterizados")).entryList();
    ASSERT_GE(feitos.size(), 8);
    for (const QString& f : feitos) {
        SCOPED_TRACE(f.toStdString());
        // "<ícone>-<lado>x<lado>.argb"
        const QString svg = QStringLiteral(":/icones/%1.svg").arg(f.section(QLatin1Char('-'), 0, 0));
        const int lado = f.section(QLatin1Char('-'), 1).section(QLatin1Char('x'), 0, 0).toInt();
        // O motor SVG do próprio Qt desenha o ficheiro agora; o nosso copia o que a compilação fez.
        const QIcon doQt(svg), nosso = IconeSvg(svg);
        for (QIcon::Mode modo : {QIcon::Normal, QIcon::Active, QIcon::Disabled, QIcon::Selected}) {
            const QImage esperado = doQt.pixmap(QSize(lado, lado), 1.0, modo).toImage();
            EXPECT_FALSE(esperado.isNull());
            EXPECT_TRUE(nosso.pixmap(QSize(lado, lado), 1.0, modo).toImage() == esperado) << "modo " << modo;
        }
        // Noutros tamanhos e densidades desenha o SVG como o Qt.
        EXPECT_TRUE(nosso.pixmap(QSize(lado + 3, lado + 3), 2.0).toImage() ==
                    doQt.pixmap(QSize(lado + 3, lado + 3), 2.0).toImage());
    }
    // A janela principal e a barra usam estes ícones.
    auto* f = j.frmP->Formulario();
    EXPECT_TRUE(j.frmP->windowIcon().pixmap(QSize(32, 32), 1.0).toImage() ==
                QIcon(QStringLiteral(":/icones/icone.svg")).pixmap(QSize(32, 32), 1.0).toImage());
    EXPECT_TRUE(f->btIniciar->icon().pixmap(f->btIniciar->iconSize(), 1.0).toImage() ==
                QIcon(QStringLiteral(":/icones/jogar.svg")).pixmap(QSize(32, 32), 1.0).toImage());
}
