// Recursos, estilo "Sky" e fontes: o que as janelas esperam encontrar ao arrancar.
#include "app/estilo.h"
#include "app/fontes.h"
#include "janelas_teste.h"
#include "ui_uQuiz.h"

#include <QFontInfo>
#include <QImage>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <string>

using namespace velmora;
using namespace velmora::teste;

namespace {

// Cor (#rrggbb) de um ponto do widget tal como aparece na janela desenhada.
std::string CorEm(QWidget* janela, QWidget* w, QPoint p) {
    return janela->grab().toImage().pixelColor(w->mapTo(janela, p)).name().toStdString();
}

} // namespace

// As imagens que os .ui e o diálogo pedem pelo nome: um alias errado dá botões sem imagem.
TEST(Recursos, ImagensExistemComOTamanhoCerto) {
    Janelas j;  // regista os recursos como o arranque
    const struct { const char* caminho; QSize tamanho; } imagens[] = {
        {":/icones/jogar.svg", {32, 32}},      {":/icones/categorias.svg", {32, 32}},
        {":/icones/listar.svg", {32, 32}},     {":/icones/pontuacao.svg", {32, 32}},
        {":/icones/ajuda.svg", {32, 32}},      {":/icones/parar.svg", {32, 32}},
        {":/icones/sair.svg", {32, 32}},       {":/icones/icone.svg", {32, 32}},
        {":/icones/ok.svg", {24, 24}},         {":/estilos/seta-cima.svg", {8, 8}},
        {":/estilos/seta-baixo.svg", {8, 8}},  {":/estilos/seta-esquerda.svg", {8, 8}},
        {":/estilos/seta-direita.svg", {8, 8}},
    };
    for (const auto& im : imagens) {
        QSvgRenderer r{QString::fromLatin1(im.caminho)};
        EXPECT_TRUE(r.isValid()) << im.caminho;
        EXPECT_EQ(r.defaultSize(), im.tamanho) << im.caminho;
    }
    EXPECT_EQ(QImage(":/icones/icone-256.png").size(), QSize(256, 256));
}

TEST(Estilo, NomeSemDistinguirMaiusculasEFalhaSemMexerNaAplicacao) {
    Janelas j;
    const QString folha = qApp->styleSheet();
    ASSERT_FALSE(folha.isEmpty());
    for (const char* nome : {"Sky", "sky", "SKY"}) {
        QString erro;
        EXPECT_TRUE(AplicarEstilo(*qApp, QString::fromLatin1(nome), &erro)) << nome;
        EXPECT_TRUE(erro.isEmpty()) << nome;
        EXPECT_EQ(qApp->styleSheet(), folha) << nome;
    }
    for (const char* nome : {"Nada", "", "../recursos/sky"}) {
        QString erro;
        EXPECT_FALSE(AplicarEstilo(*qApp, QString::fromLatin1(nome), &erro)) << nome;
        EXPECT_EQ(erro, QStringLiteral("Style '%1' not found").arg(QString::fromLatin1(nome)));
        EXPECT_EQ(qApp->styleSheet(), folha) << nome;
    }
    EXPECT_FALSE(AplicarEstilo(*qApp, QStringLiteral("Nada"), nullptr));
}

// O estilo pinta a janela de azul-céu, mas os painéis do jogo ficam com as cores deles.
TEST(Estilo, PaineisComCoresPropriasMantemNas) {
    Janelas j;
    auto* f = j.frmP->Formulario();
    // O ecrã de título está por cima da pergunta e tapa-a com o fundo da janela.
    EXPECT_EQ(CorEm(j.frmP, f->pPergunta, {5, 5}), "#e8f4fd");
    f->pDisplay->hide();
    EXPECT_EQ(CorEm(j.frmP, f->pPergunta, {5, 5}), "#800000");
    for (QWidget* p : {static_cast<QWidget*>(f->pRes1), static_cast<QWidget*>(f->pRes4)})
        EXPECT_EQ(CorEm(j.frmP, p, {5, 5}), "#c0dcc0") << p->objectName().toStdString();
    f->pRCE->show();
    EXPECT_EQ(CorEm(j.frmP, f->pRCE, {5, 5}), "#008000");
}

// A geometria das janelas foi medida com Tahoma, Arial e Calibri.
TEST(Fontes, NomesDasJanelasDaoFacesCompativeis) {
    RegistarFontes();
    const struct { const char* pedida; QStringList aceites; } casos[] = {
        {"Tahoma", {"Tahoma"}},
        {"Arial", {"Arial", "Liberation Sans"}},
        {"Calibri", {"Calibri", "Carlito"}},
    };
    for (const auto& c : casos) {
        for (bool negrito : {false, true}) {
            QFont fonte(QString::fromLatin1(c.pedida));
            fonte.setPixelSize(13);
            fonte.setBold(negrito);
            const QFontInfo info(fonte);
            EXPECT_TRUE(c.aceites.contains(info.family())) << c.pedida << " -> " << info.family().toStdString();
            EXPECT_EQ(info.bold(), negrito) << c.pedida;
        }
    }
}
