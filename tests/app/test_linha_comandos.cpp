// A QApplication é criada como no executável, com opções do Qt na linha de comandos: nenhuma pega.
#include "app/arranque.h"
#include "ui/relatorio.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

char** argvTeste = nullptr;

} // namespace

TEST(LinhaDeComandos, OpcoesDoQtSaoIgnoradas) {
    QTemporaryDir casa;
    qputenv("HOME", casa.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (casa.path() + "/.config").toUtf8());

    std::vector<char*> argv;
    std::string opcoes[] = {"velmora-quiz", "-reverse", "-qwindowgeometry", "300x200+300+200", "-style", "windows",
                            "-stylesheet", "/nao/existe.qss", "-qwindowtitle", "Outro", "--qualquer"};
    for (auto& o : opcoes) argv.push_back(o.data());
    argv.push_back(nullptr);
    argvTeste = argv.data();

    velmora::LinhaComandosVazia linha(argvTeste);
    QApplication app(linha.argc, linha.argv);
    EXPECT_EQ(QApplication::arguments(), QStringList{"velmora-quiz"});
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);

    QStringList erros;
    velmora::DefinirRelatorio([&erros](const QString& m) { erros << m; });
    {
        velmora::Programa programa(app);
        auto& janela = programa.Principal();
        janela.show();
        QApplication::processEvents();
        EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
        EXPECT_EQ(janela.windowTitle(), "Velmora Quiz");
        EXPECT_EQ(janela.size(), QSize(710, 421));
        EXPECT_EQ(janela.layoutDirection(), Qt::LeftToRight);
        // Centrada no ecrã, e não onde -qwindowgeometry a poria.
        EXPECT_LE((janela.frameGeometry().center() - janela.screen()->availableGeometry().center()).manhattanLength(), 1);
        // O estilo é o do programa, não o pedido com -style.
        EXPECT_NE(QApplication::style()->name(), "windows");
        EXPECT_FALSE(app.styleSheet().contains("existe.qss"));
    }
    velmora::DefinirRelatorio(nullptr);

    // Sem nome do executável, a aplicação arranca com um nome por omissão.
    char* vazio[] = {nullptr};
    velmora::LinhaComandosVazia semNome(vazio);
    EXPECT_STREQ(semNome.argv[0], "velmora-quiz");
    EXPECT_EQ(semNome.argv[1], nullptr);
}

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
