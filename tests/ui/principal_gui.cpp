// main dos testes de janelas: plataforma offscreen e uma pasta pessoal temporária, para
// nunca tocar nas estatísticas nem no Ambiente de Trabalho verdadeiros.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir casa;
    qputenv("HOME", casa.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (casa.path() + "/.config").toUtf8());
    qputenv("XDG_DESKTOP_DIR", (casa.path() + "/Desktop").toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
