// Rasteriza na compilação os ícones SVG que o primeiro quadro mostra, nos tamanhos em que o mostra,
// com o mesmo QSvgRenderer e os mesmos passos que IconeSvg (ui/icone_svg.cpp) usaria ao desenhá-los
// no arranque. Cada ícone vira um ficheiro de píxeis ARGB32 pré-multiplicados, na ordem de bytes da
// máquina, precedidos da largura e da altura (dois inteiros de 32 bits), com o nome
// "<ícone>-<lado>x<lado>.argb" do tamanho pedido; um .qrc sem compressão junta-os todos.
//
//   rasterizar_icones <pasta dos SVG> <pasta de saída> <ficheiro .qrc> <ícone>=<tamanho>[,<tamanho>...] ...
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "uso: %s <svg> <saída> <qrc> <ícone>=<tamanho>[,...] ...\n", argv[0]);
        return 2;
    }
    // Sem ecrã: a plataforma offscreen basta para pintar em imagens.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argcQt = 1;
    QGuiApplication app(argcQt, argv);
    const QDir entrada(QString::fromLocal8Bit(argv[1]));
    const QDir saida(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(saida.path());

    QByteArray qrc = "<RCC>\n  <qresource prefix=\"/icones-rasterizados\">\n";
    for (int i = 4; i < argc; ++i) {
        const QStringList partes = QString::fromLocal8Bit(argv[i]).split(QLatin1Char('='));
        if (partes.size() != 2) {
            std::fprintf(stderr, "entrada inválida: %s\n", argv[i]);
            return 2;
        }
        QSvgRenderer desenho(entrada.filePath(partes[0] + QStringLiteral(".svg")));
        if (!desenho.isValid()) {
            std::fprintf(stderr, "SVG inválido: %s\n", qPrintable(partes[0]));
            return 1;
        }
        for (const QString& lado : partes[1].split(QLatin1Char(','))) {
            QSize tamanho = desenho.defaultSize();
            tamanho.scale(QSize(lado.toInt(), lado.toInt()), Qt::KeepAspectRatio);
            QImage imagem(tamanho, QImage::Format_ARGB32_Premultiplied);
            imagem.fill(0x00000000);
            QPainter pintor(&imagem);
            desenho.render(&pintor);
            pintor.end();
            const QString nome = QStringLiteral("%1-%2x%2.argb").arg(partes[0], lado);
            const qint32 lados[2] = {tamanho.width(), tamanho.height()};
            QFile f(saida.filePath(nome));
            if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char*>(lados), sizeof lados) != sizeof lados ||
                f.write(reinterpret_cast<const char*>(imagem.constBits()), imagem.sizeInBytes()) != imagem.sizeInBytes()) {
                std::fprintf(stderr, "não gravou %s\n", qPrintable(f.fileName()));
                return 1;
            }
            qrc += "    <file alias=\"" + nome.toUtf8() + "\" compression-algorithm=\"none\">" +
                   saida.filePath(nome).toUtf8() + "</file>\n";
        }
    }
    qrc += "  </qresource>\n</RCC>\n";
    QFile f(QString::fromLocal8Bit(argv[3]));
    if (!f.open(QIODevice::WriteOnly) || f.write(qrc) != qrc.size()) {
        std::fprintf(stderr, "não gravou %s\n", argv[3]);
        return 1;
    }
    return 0;
}
