// As fontes viajam no executável: com o Fontconfig a esconder todas as fontes do sistema, as janelas
// e o PDF saem iguais, píxel a píxel e byte a byte, aos de uma máquina com as fontes instaladas.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Corre o gravador com este ambiente e devolve a pasta onde ele gravou.
QString Gravar(const QTemporaryDir& base, const QString& nome, const QProcessEnvironment& ambiente) {
    const QString pasta = base.filePath(nome);
    QDir().mkpath(pasta);
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(GRAVADOR_FONTES), {pasta});
    const bool terminou = p.waitForFinished(60000);
    EXPECT_TRUE(terminou && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        << nome.toStdString() << ": " << p.readAll().toStdString();
    return pasta;
}

QByteArray Ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Píxeis diferentes entre duas imagens do mesmo tamanho; -1 se os tamanhos diferem.
qsizetype PixeisDiferentes(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    qsizetype n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// Uma configuração do Fontconfig sem pastas de fontes (não vê nenhuma do sistema), com estas regras.
QString Configuracao(const QTemporaryDir& base, const QString& nome, const QByteArray& regras) {
    QFile conf(base.filePath(nome + ".conf"));
    EXPECT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n<cachedir>"
               + base.filePath(QStringLiteral("cache")).toUtf8() + "</cachedir>\n" + regras + "</fontconfig>\n");
    return conf.fileName();
}

void CompararImagens(const QString& esperadas, const QString& obtidas, const std::vector<const char*>& nomes) {
    for (const char* nome : nomes) {
        const QString ficheiro = QString::fromLatin1(nome) + ".png";
        const QImage a(esperadas + "/" + ficheiro), b(obtidas + "/" + ficheiro);
        ASSERT_FALSE(a.isNull()) << nome;
        const qsizetype diferentes = PixeisDiferentes(a, b);
        EXPECT_EQ(diferentes, 0) << nome << ": " << (diferentes < 0 ? "tamanhos diferentes" : "píxeis diferentes");
    }
}

TEST(FontesEmbutidas, JanelasEPdfIguaisSemAsFontesDoSistema) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.remove(QStringLiteral("FONTCONFIG_FILE"));
    ambiente.remove(QStringLiteral("FONTCONFIG_PATH"));
    const QString com = Gravar(base, QStringLiteral("com"), ambiente);
    ambiente.insert(QStringLiteral("FONTCONFIG_FILE"), Configuracao(base, QStringLiteral("vazia"), {}));
    const QString sem = Gravar(base, QStringLiteral("sem"), ambiente);

    // Sem as do sistema, o Qt só conhece as que o programa leva (e os nomes genéricos que junta sempre).
    QStringList familias = QString::fromUtf8(Ler(sem + "/familias.txt")).split('\n');
    familias.removeIf([](const QString& f) { return f == "Serif" || f == "Sans Serif" || f == "Monospace"; });
    familias.sort();
    EXPECT_EQ(familias.join(", ").toStdString(), "Carlito, DejaVu Sans, Liberation Sans, Tahoma");
    const QByteArray faces = Ler(com + "/faces.txt");
    EXPECT_EQ(Ler(sem + "/faces.txt").toStdString(), faces.toStdString());
    // O que falta ao Tahoma (ʻ, Ō, ņ) vem do DejaVu Sans, em negrito verdadeiro; os nomes das janelas
    // dão as faces de medidas iguais.
    for (const char* linha : {"DejaVu Sans Bold 3\n", "Tahoma -> Tahoma\n", "Tahoma negrito -> Tahoma\n",
                              "Arial -> Liberation Sans\n", "Calibri -> Carlito\n"})
        EXPECT_TRUE(faces.contains(linha)) << linha << " em\n" << faces.toStdString();

    CompararImagens(com, sem, {"principal", "dialogo", "ajuda", "listagem", "painel"});
    const QByteArray pdf = Ler(com + "/listagem.pdf");
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(Ler(sem + "/listagem.pdf") == pdf) << "PDF diferente";
}

// Uma máquina cujo Fontconfig põe outra fonte à frente nas listas de recurso: os caracteres que
// faltam ao Tahoma continuam a vir do DejaVu Sans.
TEST(FontesEmbutidas, RecursoNaoDependeDaOrdemDoFontconfig) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.insert(QStringLiteral("FONTCONFIG_FILE"), Configuracao(base, QStringLiteral("vazia"), {}));
    const QString sem = Gravar(base, QStringLiteral("sem"), ambiente);
    ambiente.insert(QStringLiteral("FONTCONFIG_FILE"),
                    Configuracao(base, QStringLiteral("outra"),
                                 "<match target=\"pattern\"><edit name=\"family\" mode=\"append\">"
                                 "<string>Liberation Sans</string></edit></match>\n"));
    const QString outra = Gravar(base, QStringLiteral("outra"), ambiente);
    EXPECT_EQ(Ler(outra + "/faces.txt").toStdString(), Ler(sem + "/faces.txt").toStdString());
    CompararImagens(sem, outra, {"listagem", "painel"});
}

} // namespace
