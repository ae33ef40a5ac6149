// As janelas secundárias nascem quando são pedidas pela primeira vez, e só então a folha de estilo
// recebe as regras dos controlos delas. A primeira abertura de cada uma tem de mostrar o mesmo que
// mostrava quando todas nasciam no arranque, antes da janela principal: o mesmo desenho, o mesmo
// foco, o mesmo sítio e a mesma modalidade; a principal desenha-se igual; e os erros do arranque são
// os mesmos. Cada caso corre duas vezes, uma de cada maneira, e compara o que o jogador vê. (Da
// principal comparam-se a geometria, as fontes e as cores de cada controlo e os píxeis das barras: os
// do título dependem do que a cache de fontes do processo guardou dos programas anteriores.)
#include "app/arranque.h"
#include "app/estilo.h"
#include "janelas_teste.h"
#include "ui/relatorio.h"
#include "ui_uCats.h"
#include "ui_uQuiz.h"

#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace velmora;
using namespace velmora::teste;

namespace {

QString PastaEstatisticas() { return qEnvironmentVariable("XDG_CONFIG_HOME") + "/Velmora"; }

// Antes de cada execução as estatísticas guardadas voltam a ser estas (nenhumas, se vazio).
void ReporEstatisticas(const std::optional<QByteArray>& conteudo) {
    QDir(PastaEstatisticas()).removeRecursively();
    if (!conteudo) return;
    QDir().mkpath(PastaEstatisticas());
    QFile f(PastaEstatisticas() + "/Velmora Quiz.reg");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(*conteudo);
}

// Ficheiro de uma versão anterior, sem o valor Cat5RespostasCertas: o arranque relata um erro e o
// jogo segue com o que leu (3 em tudo, categoria 3).
QByteArray FicheiroAntigo() {
    QString texto = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Velmora\\Velmora Quiz]\r\n";
    const char* nomes[] = {"iTotalPontosGlobais", "iTotalRespostasCertasGlobais", "iTotalRespondidasGlobais",
                           "CategoriaSelecionada", "Cat0TotalPerguntas", "Cat0RespostasCertas", "Cat1TotalPerguntas",
                           "Cat1RespostasCertas", "Cat2TotalPerguntas", "Cat2RespostasCertas", "Cat3TotalPerguntas",
                           "Cat3RespostasCertas", "Cat4TotalPerguntas", "Cat4RespostasCertas", "Cat5TotalPerguntas"};
    for (const char* n : nomes) texto += QStringLiteral("\"%1\"=dword:00000003\r\n").arg(n);
    return texto.toUtf8();
}

enum class Criacao {
    NoArranque,   // como antes: as quatro logo a seguir à principal, antes de ela aparecer
    APedido,      // como o executável agora: nenhuma até ser pedida
};

// Uma execução do programa até ao primeiro quadro da janela principal (e o que ele deixa para depois).
// O aspeto de cada controlo da janela principal como o estilo o deixa: geometria, fonte e cores.
QStringList AspetoPrincipal(QWidget& principal) {
    QStringList aspeto;
    const QPalette::ColorRole papeis[] = {QPalette::Window, QPalette::WindowText, QPalette::Button,
                                          QPalette::ButtonText, QPalette::Base, QPalette::Text};
    for (QWidget* w : principal.findChildren<QWidget*>()) {
        if (w->window() != &principal) continue;   // as secundárias são filhas dela
        QString linha = w->objectName() + QLatin1Char(' ') + w->font().toString();
        const QRect g = w->geometry();
        linha += QStringLiteral(" %1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
        for (QPalette::ColorRole papel : papeis) linha += QLatin1Char(' ') + w->palette().color(papel).name(QColor::HexArgb);
        aspeto << linha;
    }
    // E os píxeis das barras de cima e de baixo, onde a folha de estilo pinta gradientes e botões,
    // com o rato longe delas (o clique anterior podia tê-lo deixado sobre um botão).
    QTest::mouseMove(&principal, QPoint(5, 200));
    QApplication::processEvents();
    for (const char* barra : {"pTopo", "SB"}) {
        const QImage imagem = principal.findChild<QWidget*>(QString::fromLatin1(barra))->grab().toImage();
        aspeto << QString::fromLatin1(barra) + QLatin1Char(' ') +
                      QString::fromLatin1(QCryptographicHash::hash(QByteArrayView(imagem.constBits(), imagem.sizeInBytes()),
                                                                   QCryptographicHash::Md5).toHex());
    }
    return aspeto;
}

struct Execucao {
    QStringList erros;
    std::unique_ptr<Programa> programa;
    QStringList primeiroQuadro;   // o aspeto da janela principal quando aparece

    Execucao(Criacao criacao, const std::optional<QByteArray>& estatisticas) {
        ReporEstatisticas(estatisticas);
        DefinirRelatorio([this](const QString& m) { erros << m; });
        programa = std::make_unique<Programa>(*qApp);
        if (criacao == Criacao::NoArranque) programa->CriarSecundarias();
        programa->Principal().DefinirPausa(0);
        programa->Principal().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&programa->Principal()));
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        primeiroQuadro = AspetoPrincipal(programa->Principal());
    }
    ~Execucao() {
        programa.reset();
        DefinirRelatorio(nullptr);
    }
    Ui::TfrmP* Formulario() { return programa->Principal().Formulario(); }
};

// Uma série até ao fim na categoria 7 com 12 respostas certas; a primeira jogada pede a categoria.
void JogarSerie(Execucao& e) {
    QuandoModalAbrir([](QWidget* w) {
        auto* d = qobject_cast<TfrmCats*>(w);
        if (!d) {
            w->close();
            return;
        }
        QTest::mouseClick(d->findChild<QRadioButton*>(QStringLiteral("rCats7")), Qt::LeftButton);
        QTest::mouseClick(d->Formulario()->btFechar, Qt::LeftButton);
    });
    QTest::mouseClick(e.Formulario()->btIniciar, Qt::LeftButton);
    ASSERT_EQ(e.programa->Estado().CategoriaAtual, 7);
    PainelEscolha* paineis[] = {e.Formulario()->pRes1, e.Formulario()->pRes2, e.Formulario()->pRes3,
                                e.Formulario()->pRes4};
    for (int i = 0; i < 20; ++i) {
        const int certa = e.programa->JogoAtual().Serie().SG2.Celula(7, i)[0] - u'0';
        QTest::mouseClick(paineis[i < 12 ? certa : (certa + 1) % 4], Qt::LeftButton);
    }
    ASSERT_TRUE(e.Formulario()->pFim->isVisible());
}

// O que o jogador vê com a janela aberta.
struct Vista {
    QString classe, titulo, foco;
    QImage imagem;
    QRect moldura;
    Qt::WindowModality modalidade = Qt::NonModal;
};

// Carrega no botão da barra e lê a janela que abre; fecha-a pelo seu próprio botão.
Vista Abrir(Execucao& e, QToolButton* botao) {
    Vista v;
    QuandoModalAbrir([&v](QWidget* w) {
        // O foco lê-se com a janela já ativa, como o jogador a encontra.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        v.classe = QString::fromLatin1(w->metaObject()->className());
        v.titulo = w->windowTitle();
        v.foco = w->focusWidget() ? w->focusWidget()->objectName() : QString();
        v.imagem = w->grab().toImage();
        v.moldura = w->frameGeometry();
        v.modalidade = w->windowModality();
        auto* fechar = w->findChild<QPushButton*>(QStringLiteral("btFechar"));
        if (!fechar) fechar = w->findChild<QPushButton*>(QStringLiteral("btSair"));
        if (fechar) QTest::mouseClick(fechar, Qt::LeftButton);
        else w->close();
    });
    QTest::mouseClick(botao, Qt::LeftButton);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a janela não fechou";
    return v;
}

} // namespace

// No arranque só existe a janela principal: as outras não se criam nem se polem antes de serem pedidas.
TEST(PrimeiraAbertura, NenhumaSecundariaExisteAntesDeSerPedida) {
    Execucao e(Criacao::APedido, std::nullopt);
    EXPECT_TRUE(e.programa->Principal().findChildren<QDialog*>().isEmpty());
    // Nem as regras de estilo dos controlos que só elas têm.
    EXPECT_FALSE(qApp->styleSheet().contains(QLatin1String("QScrollBar")));
    EXPECT_FALSE(qApp->styleSheet().contains(QLatin1String("QLineEdit")));
    // Pedir a pontuação traz o diálogo de categorias, de onde ela lê os nomes; a folha fica a do
    // estilo inteiro.
    e.programa->Scores();
    EXPECT_EQ(e.programa->Principal().findChildren<QDialog*>().size(), 2);
    const QString completa = qApp->styleSheet();
    ASSERT_TRUE(AplicarEstilo(*qApp, QStringLiteral("Sky"), nullptr));
    EXPECT_EQ(completa.toStdString(), qApp->styleSheet().toStdString());
}

TEST(PrimeiraAbertura, MostraOMesmoQueQuandoNasciaNoArranque) {
    struct Cenario {
        const char* nome;
        std::optional<QByteArray> estatisticas;
        bool serieAntes;   // a primeira jogada já abriu o diálogo: só as outras ficam por abrir
    };
    const Cenario cenarios[] = {
        {"primeiro arranque", std::nullopt, false},
        {"estatísticas antigas com erro no arranque", FicheiroAntigo(), false},
        {"depois de uma série", std::nullopt, true},
    };
    struct Botao {
        const char* nome;
        QToolButton* Ui::TfrmP::*botao;
        bool dialogo;
    };
    const Botao botoes[] = {
        {"Selecionar categoria", &Ui::TfrmP::SelCat, true},
        {"Jogar (a primeira jogada pede a categoria)", &Ui::TfrmP::btIniciar, true},
        {"Listar", &Ui::TfrmP::btExibir, false},
        {"Pontuação", &Ui::TfrmP::btScores, false},
        {"Ajuda", &Ui::TfrmP::btAjuda, false},
    };
    for (const Cenario& c : cenarios) {
        for (const Botao& b : botoes) {
            if (c.serieAntes && b.dialogo) continue;
            SCOPED_TRACE(std::string(c.nome) + " / " + b.nome);
            Vista vistas[2];
            QStringList quadros[2], principalDepois[2];
            QStringList errosArranque[2], erros[2];
            const Criacao criacoes[2] = {Criacao::NoArranque, Criacao::APedido};
            for (int k = 0; k < 2; ++k) {
                Execucao e(criacoes[k], c.estatisticas);
                errosArranque[k] = e.erros;
                quadros[k] = e.primeiroQuadro;
                if (c.serieAntes) JogarSerie(e);
                vistas[k] = Abrir(e, e.Formulario()->*b.botao);
                principalDepois[k] = AspetoPrincipal(e.programa->Principal());
                erros[k] = e.erros;
            }
            const Vista& antes = vistas[0];
            const Vista& agora = vistas[1];
            ASSERT_FALSE(antes.classe.isEmpty()) << "nenhuma janela abriu";
            EXPECT_EQ(agora.classe.toStdString(), antes.classe.toStdString());
            EXPECT_EQ(agora.titulo.toStdString(), antes.titulo.toStdString());
            EXPECT_EQ(agora.foco.toStdString(), antes.foco.toStdString());
            EXPECT_EQ(agora.moldura, antes.moldura);
            EXPECT_EQ(agora.modalidade, antes.modalidade);
            EXPECT_EQ(agora.modalidade, Qt::ApplicationModal);
            EXPECT_FALSE(antes.imagem.isNull());
            EXPECT_TRUE(agora.imagem == antes.imagem) << "o desenho da janela mudou";
            // A principal também: no primeiro quadro, ainda só com a parte da folha de estilo que
            // ela usa, e depois de a secundária a completar.
            EXPECT_EQ(quadros[1].join('\n').toStdString(), quadros[0].join('\n').toStdString());
            EXPECT_EQ(principalDepois[1].join('\n').toStdString(), principalDepois[0].join('\n').toStdString());
            EXPECT_EQ(errosArranque[1].join('\n').toStdString(), errosArranque[0].join('\n').toStdString());
            EXPECT_EQ(erros[1].join('\n').toStdString(), erros[0].join('\n').toStdString());
            EXPECT_EQ(errosArranque[0].size(), c.estatisticas ? 1 : 0);
        }
    }
}
