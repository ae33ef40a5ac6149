/*
 * Supplies icons whose SVG is read only when a pixmap is first needed. IconeSvg wraps a MotorSvg
 * engine, and both paint and actualSize go through pixmap. pixmap checks the global QPixmapCache
 * first, then tries a pre-rasterized ARGB resource through Rasterizado, and only then renders the
 * SVG with QSvgRenderer. Modes other than Normal are derived by the application style from the
 * normal image, and each result is cached per file, size and mode.
 */
#include "ui/icone_svg.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QResource>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <cstring>

namespace velmora {
namespace {

// O desenho feito na compilação para este tamanho pedido (app/gerador/rasterizar_icones.cpp), se o
// programa o traz: largura e altura, e os píxeis ARGB32 pré-multiplicados.
QImage Rasterizado(const QString& ficheiro, const QSize& pedido) {
    const int barra = ficheiro.lastIndexOf(QLatin1Char('/'));
    QString nome = ficheiro.mid(barra + 1);
    // Only square requests for names ending in ".svg" can match a resource; for example
    // ":/icones/jogar.svg" at 24x24 looks up ":/icones-rasterizados/jogar-24x24.argb".
    if (!nome.endsWith(QLatin1String(".svg")) || pedido.width() != pedido.height()) return {};
    nome.chop(4);
    const QResource recurso(QStringLiteral(":/icones-rasterizados/%1-%2x%2.argb").arg(nome).arg(pedido.width()));
    // A compressed resource is refused because its data() holds compressed bytes that cannot be
    // copied as pixels; eight bytes are the minimum for the two 32-bit sides.
    if (!recurso.isValid() || recurso.compressionAlgorithm() != QResource::NoCompression || recurso.size() < 8) return {};
    qint32 lados[2];
    // memcpy reads the header without depending on the alignment of the resource data.
    std::memcpy(lados, recurso.data(), sizeof lados);
    QImage imagem(lados[0], lados[1], QImage::Format_ARGB32_Premultiplied);
    // The total must be the header plus exactly the image's bytes, so sides that disagree with the
    // pixel data discard the resource instead of driving the copy below.
    if (imagem.isNull() || recurso.size() != qint64(sizeof lados) + imagem.sizeInBytes()) return {};
    std::memcpy(imagem.bits(), recurso.data() + sizeof lados, static_cast<std::size_t>(imagem.sizeInBytes()));
    return imagem;
}

class MotorSvg : public QIconEngine {
public:
    explicit MotorSvg(QString ficheiro) : ficheiro_(std::move(ficheiro)) {}

    // Como o motor do Qt: o desenho do SVG no maior tamanho que cabe, e nos outros modos a imagem que
    // o estilo gera a partir dela; cada tamanho e modo fica na cache de imagens.
    QPixmap pixmap(const QSize& tamanho, QIcon::Mode modo, QIcon::State) override {
        // The key has file, width, height and mode, so each mode gets its own cached pixmap; the
        // state argument is ignored.
        const QString chave = QStringLiteral("velmora_svg_%1_%2x%3_%4")
                                  .arg(ficheiro_).arg(tamanho.width()).arg(tamanho.height()).arg(int(modo));
        QPixmap imagem;
        if (QPixmapCache::find(chave, &imagem)) return imagem;
        QImage pintura = Rasterizado(ficheiro_, tamanho);
        if (pintura.isNull()) {
            QSvgRenderer desenho(ficheiro_);
            if (!desenho.isValid()) return imagem;
            QSize real = desenho.defaultSize();
            // The default size is scaled to fit inside the request, keeping its aspect ratio; a
            // 100x50 drawing asked at 32x32 renders at 32x16.
            if (!real.isNull()) real.scale(tamanho, Qt::KeepAspectRatio);
            // An invalid or empty size returns a null pixmap, which is never cached, so a later
            // call tries again.
            if (real.isEmpty()) return imagem;
            pintura = QImage(real, QImage::Format_ARGB32_Premultiplied);
            // Starts fully transparent so areas the SVG does not paint stay see-through.
            pintura.fill(0x00000000);
            QPainter pintor(&pintura);
            desenho.render(&pintor);
        }
        imagem = QPixmap::fromImage(pintura);
        if (modo != QIcon::Normal) {
            QStyleOption opcao(0);
            opcao.palette = QGuiApplication::palette();
            const QPixmap gerada = QApplication::style()->generatedIconPixmap(modo, imagem, &opcao);
            if (!gerada.isNull()) imagem = gerada;
        }
        if (!imagem.isNull()) QPixmapCache::insert(chave, imagem);
        return imagem;
    }

    void paint(QPainter* pintor, const QRect& area, QIcon::Mode modo, QIcon::State estado) override {
        QSize tamanho = area.size();
        // Asks for device pixels so high-density screens get a sharp image, which drawPixmap then
        // fits into the logical area.
        if (pintor->device()) tamanho *= pintor->device()->devicePixelRatio();
        pintor->drawPixmap(area, pixmap(tamanho, modo, estado));
    }

    QSize actualSize(const QSize& tamanho, QIcon::Mode modo, QIcon::State estado) override {
        const QPixmap imagem = pixmap(tamanho, modo, estado);
        // Reports the size actually produced, which can be smaller than the one asked for.
        return imagem.isNull() ? QSize() : imagem.size();
    }

    QIconEngine* clone() const override { return new MotorSvg(ficheiro_); }
    QString key() const override { return QStringLiteral("svg"); }
    // An unreadable file still gives a non-null icon; it just draws nothing.
    bool isNull() override { return ficheiro_.isEmpty(); }

private:
    QString ficheiro_;
};

} // namespace

// QIcon takes ownership of the engine and copies it through clone.
QIcon IconeSvg(const QString& ficheiro) { return QIcon(new MotorSvg(ficheiro)); }

} // namespace velmora
