// Referência justa: o que qualquer programa Qt com uma janela a sério paga. Uma janela de 710 × 421
// com um rótulo de texto, cerca de 30 controlos e uma folha de estilo na aplicação: paga o
// Fontconfig, as fontes e o estilo como o jogo, mas nada do que é só do jogo (dados, ícones,
// estatísticas, janelas secundárias).
#include "primeiro_quadro.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Uma folha de tamanho modesto, com regras para os tipos que a janela tem.
constexpr const char* Folha = R"(
QWidget#janela { background-color: #e8f4fd; }
QLabel#titulo { color: #800000; font-weight: bold; }
QPushButton {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfdff, stop:1 #c3e0f6);
    border: 1px solid #5a93c8; border-radius: 4px; padding: 2px 8px;
}
QPushButton:hover { border-color: #2a6fb0; }
QPushButton:pressed { background: #a9d1f1; }
QToolButton { border: 1px solid #5a93c8; border-radius: 5px; padding: 2px; }
QToolButton:hover { background: #eef8ff; }
QLineEdit { background: #ffffff; border: 1px solid #7fb2e0; border-radius: 3px; }
QLineEdit:focus { border-color: #2a6fb0; }
QCheckBox, QRadioButton { spacing: 5px; }
QToolTip { color: #10243a; background-color: #f7fcff; border: 1px solid #4a86c0; }
)";

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setStyleSheet(QString::fromLatin1(Folha));

    QWidget janela;
    janela.setObjectName(QStringLiteral("janela"));
    janela.setFixedSize(710, 421);
    janela.setWindowTitle(QStringLiteral("Velmora Quiz"));
    auto* coluna = new QVBoxLayout(&janela);
    auto* titulo = new QLabel(QStringLiteral("Qual é a capital da Austrália?"), &janela);
    titulo->setObjectName(QStringLiteral("titulo"));
    titulo->setWordWrap(true);
    coluna->addWidget(titulo);

    // 7 botões de ferramenta, 4 botões, 8 rótulos, 4 caixas, 4 opções e 2 caixas de texto.
    auto* grelha = new QGridLayout;
    coluna->addLayout(grelha);
    for (int i = 0; i < 7; ++i) {
        auto* b = new QToolButton(&janela);
        b->setText(QStringLiteral("Ferramenta %1").arg(i + 1));
        b->setToolTip(b->text());
        grelha->addWidget(b, 0, i);
    }
    for (int i = 0; i < 4; ++i) grelha->addWidget(new QPushButton(QStringLiteral("Resposta %1").arg(i + 1), &janela), 1, i);
    for (int i = 0; i < 8; ++i) grelha->addWidget(new QLabel(QStringLiteral("Rótulo número %1").arg(i + 1), &janela), 2 + i / 4, i % 4);
    for (int i = 0; i < 4; ++i) grelha->addWidget(new QCheckBox(QStringLiteral("Opção %1").arg(i + 1), &janela), 4, i);
    for (int i = 0; i < 4; ++i) grelha->addWidget(new QRadioButton(QStringLiteral("Escolha %1").arg(i + 1), &janela), 5, i);
    for (int i = 0; i < 2; ++i) grelha->addWidget(new QLineEdit(QStringLiteral("Texto %1").arg(i + 1), &janela), 6, i * 2, 1, 2);

    velmora::medicao::PrimeiroQuadro quadro(&janela);
    janela.show();
    return app.exec();
}
