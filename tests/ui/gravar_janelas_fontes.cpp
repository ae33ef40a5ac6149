// Grava numa pasta o que test_janela_fontes compara entre uma execução com as fontes do sistema e
// outra sem elas: o ecrã inicial, o diálogo das categorias, a ajuda, a listagem dos satélites e o
// PDF que ela exporta, um painel de resposta com caracteres que faltam ao Tahoma, e as faces que o
// Qt escolheu para cada pedaço desse texto.
//
//   gravar_janelas_fontes PASTA
#include "app/arranque.h"
#include "ui/relatorio.h"
#include "ui_uExibir.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QRadioButton>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include <cstdio>

using namespace velmora;

namespace {

QString pasta;
QStringList erros;

void Gravar(const QString& nome, const QByteArray& bytes) {
    QFile f(pasta + "/" + nome);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) erros << "não gravou " + nome;
}

void Grelhar(QWidget& janela, const QString& nome) {
    janela.show();
    if (!QTest::qWaitForWindowExposed(&janela)) erros << nome + " não apareceu";
    QCoreApplication::processEvents();
    if (!janela.grab().save(pasta + "/" + nome + ".png")) erros << "não gravou " + nome;
}

bool CarlitoRegistado() {
    for (int id = 0; id < 32; ++id)
        if (QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("Carlito"))) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s PASTA\n", argv[0]);
        return 2;
    }
    pasta = QString::fromLocal8Bit(argv[1]);
    // Estatísticas e exportações numa casa temporária, como nos outros testes das janelas.
    QTemporaryDir casa;
    qputenv("HOME", casa.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (casa.path() + "/.config").toUtf8());
    qputenv("XDG_DESKTOP_DIR", (casa.path() + "/Desktop").toUtf8());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    LinhaComandosVazia linha(argv);
    QApplication app(linha.argc, linha.argv);
    DefinirRelatorio([](const QString& m) { erros << m; });

    Programa programa(app);
    TfrmP& principal = programa.Principal();
    Grelhar(principal, QStringLiteral("principal"));
    // As fontes que o programa deixa para depois do primeiro quadro têm de chegar sozinhas.
    if (!QTest::qWaitFor(CarlitoRegistado, 5000)) erros << "as fontes restantes não foram registadas";
    Grelhar(programa.Cats(), QStringLiteral("dialogo"));
    programa.Cats().hide();
    Grelhar(programa.Ajuda(), QStringLiteral("ajuda"));
    programa.Ajuda().hide();

    TfrmExibir& listagem = programa.Exibir();
    listagem.DefinirAviso([](const QString&) {});
    listagem.show();
    if (!QTest::qWaitForWindowExposed(&listagem)) erros << "listagem não apareceu";
    QTest::mouseClick(listagem.findChild<QRadioButton*>(QStringLiteral("iCategoria8")), Qt::LeftButton);
    Grelhar(listagem, QStringLiteral("listagem"));
    QTest::mouseClick(listagem.Formulario()->btPDF, Qt::LeftButton);
    const QDir desktop(casa.path() + "/Desktop");
    const QStringList pdfs = desktop.entryList({QStringLiteral("*.PDF")}, QDir::Files);
    if (pdfs.size() == 1) {
        QFile pdf(desktop.filePath(pdfs[0]));
        pdf.open(QIODevice::ReadOnly);
        Gravar(QStringLiteral("listagem.pdf"), pdf.readAll());
    } else {
        erros << "PDF exportados: " + pdfs.join(", ");
    }
    listagem.hide();

    // Um painel de resposta do jogo com nomes do banco a que o Tahoma não chega.
    QLabel painel(QString::fromUtf8("Hiʻiaka · Satoshi Ōmura · Elvīra Ozoliņa"));
    painel.setStyleSheet(QStringLiteral("QLabel { background-color: rgb(192,220,192); color: black; "
                                        "font: bold 16px \"Tahoma\"; border: 1px solid rgb(64,64,64); }"));
    painel.resize(360, 40);
    Grelhar(painel, QStringLiteral("painel"));

    // Face de cada pedaço do painel e das famílias que as janelas pedem.
    QTextLayout texto(painel.text(), painel.font());
    texto.beginLayout();
    texto.createLine();
    texto.endLayout();
    QStringList pedacos; // o Qt junta os pedaços por face, numa ordem que varia
    for (const QGlyphRun& r : texto.glyphRuns())
        pedacos << QStringLiteral("%1 %2 %3\n").arg(r.rawFont().familyName(), r.rawFont().styleName()).arg(r.glyphIndexes().size());
    pedacos.sort();
    QString faces = pedacos.join(QString());
    for (const char* familia : {"Tahoma", "Arial", "Calibri"}) {
        for (bool negrito : {false, true}) {
            QFont f(QString::fromLatin1(familia));
            f.setPixelSize(13);
            f.setBold(negrito);
            faces += QStringLiteral("%1%2 -> %3\n").arg(familia, negrito ? " negrito" : "", QFontInfo(f).family());
        }
    }
    Gravar(QStringLiteral("faces.txt"), faces.toUtf8());
    Gravar(QStringLiteral("familias.txt"), QFontDatabase::families().join('\n').toUtf8());

    DefinirRelatorio(nullptr);
    if (!erros.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(erros.join('\n')));
        return 1;
    }
    return 0;
}
