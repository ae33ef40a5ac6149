// Janela principal e diálogo de categorias, conduzidos com cliques verdadeiros.
#include "janelas_teste.h"
#include "ui_uCats.h"
#include "ui_uQuiz.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace velmora;
using namespace velmora::teste;

namespace {

// Escolhe a categoria k no diálogo (se k >= 0) e carrega em OK.
void EscolherNoDialogo(int k) {
    QuandoModalAbrir([k](QWidget* w) {
        auto* d = qobject_cast<TfrmCats*>(w);
        ASSERT_NE(d, nullptr);
        if (k >= 0) QTest::mouseClick(d->findChild<QRadioButton*>(QStringLiteral("rCats%1").arg(k)), Qt::LeftButton);
        QTest::mouseClick(d->Formulario()->btFechar, Qt::LeftButton);
    });
}

PainelEscolha* Painel(Ui::TfrmP* f, int i) {
    PainelEscolha* p[] = {f->pRes1, f->pRes2, f->pRes3, f->pRes4};
    return p[i];
}

QString Ficheiro() {
    QFile f(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Velmora/Velmora Quiz.reg");
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(JanelaPrincipal, ArrancaNoEcraDeTitulo) {
    Janelas j;
    auto* f = j.frmP->Formulario();
    EXPECT_TRUE(j.erros.isEmpty()) << j.erros.join("\n").toStdString();
    EXPECT_EQ(j.frmP->windowTitle(), "Velmora Quiz");
    EXPECT_EQ(j.frmP->size(), QSize(710, 421));
    EXPECT_EQ(j.frmP->minimumSize(), j.frmP->maximumSize());
    EXPECT_FALSE(j.frmP->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(f->pDisplay->isVisible());
    EXPECT_FALSE(f->pFim->isVisible());
    EXPECT_EQ(f->lbTx->text(), "Velmora Quiz");
    EXPECT_TRUE(f->lbSel->text().isEmpty());
    EXPECT_FALSE(f->lbCatSel->isVisible());
    EXPECT_FALSE(f->btParar->isVisible());
    EXPECT_FALSE(f->pRCE->isVisible());
    EXPECT_TRUE(f->pbotoes->isVisible());
    EXPECT_TRUE(f->btSair->isVisible());
    // O ecrã de título cobre a barra de estado.
    EXPECT_EQ(f->pDisplay->geometry(), f->pCentral->geometry());
    const QStringList dicas{"Jogar", "Selecionar Categoria", "Listar", "Pontuação", "Ajuda", "Parar", "Sair"};
    const QList<QToolButton*> botoes{f->btIniciar, f->SelCat, f->btExibir, f->btScores, f->btAjuda, f->btParar, f->btSair};
    for (int i = 0; i < botoes.size(); ++i) {
        EXPECT_EQ(botoes[i]->toolTip(), dicas[i]);
        EXPECT_FALSE(botoes[i]->icon().isNull()) << dicas[i].toStdString();
    }
    EXPECT_TRUE(Ficheiro().contains("\"Cat9RespostasCertas\"=dword:00000000"));
}

TEST(JanelaPrincipal, SerieCompletaComOsCliques) {
    Janelas j;
    auto* f = j.frmP->Formulario();
    EscolherNoDialogo(5);
    QTest::mouseClick(f->btIniciar, Qt::LeftButton);
    EXPECT_FALSE(j.estado.PrimeiroJogo);
    EXPECT_EQ(j.estado.CategoriaAtual, 5);
    EXPECT_EQ(f->lbCatSel->text(), "Qual é o Número Atómico deste Elemento?");
    EXPECT_EQ(j.frmP->PainelEstado(1)->text(), "Química (Tabela Periódica)");
    EXPECT_FALSE(f->pDisplay->isVisible());
    EXPECT_FALSE(f->pbotoes->isVisible());
    EXPECT_TRUE(f->btParar->isVisible());
    EXPECT_TRUE(f->pRes1->isVisible());

    for (int i = 0; i < 20; ++i) {
        const auto& sg2 = j.programa->JogoAtual().Serie().SG2;
        EXPECT_EQ(f->pPergunta->text(), QTexto(sg2.Celula(0, i)));
        const int certa = sg2.Celula(7, i)[0] - u'0';
        // 12 certas: as primeiras 12.
        const int escolha = i < 12 ? certa : (certa + 1) % 4;
        QTest::mouseClick(Painel(f, escolha), Qt::LeftButton);
        EXPECT_EQ(j.frmP->PainelEstado(3)->text(), QStringLiteral("%1/20").arg(i + 1));
    }
    EXPECT_EQ(j.frmP->PainelEstado(2)->text(), "12/20 (60%)");
    EXPECT_TRUE(f->pFim->isVisible());
    EXPECT_EQ(f->lbCat->text(), "Química (Tabela Periódica)");
    EXPECT_TRUE(f->lbFim->text().startsWith("Respondeste corretamente a 12 perguntas  (60%)\r\n\r\n"));
    EXPECT_FALSE(f->btParar->isVisible());
    EXPECT_TRUE(f->pbotoes->isVisible());
    EXPECT_EQ(j.estatisticas.CatRespostasCertas[5], 12);
    EXPECT_TRUE(Ficheiro().contains("\"Cat5RespostasCertas\"=dword:0000000c"));
    EXPECT_TRUE(Ficheiro().contains("\"CategoriaSelecionada\"=dword:00000005"));
    // Todos os painéis voltaram a verde.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Painel(f, i)->styleSheet().contains("rgb(192,220,192)"));
    EXPECT_TRUE(j.erros.isEmpty());
}

TEST(JanelaPrincipal, PararVoltaAoTituloSemGravar) {
    Janelas j;
    auto* f = j.frmP->Formulario();
    const QString antes = Ficheiro();
    EscolherNoDialogo(0);
    QTest::mouseClick(f->btIniciar, Qt::LeftButton);
    QTest::mouseClick(f->pRes2, Qt::LeftButton);
    QTest::mouseClick(f->pRes3, Qt::LeftButton);
    QTest::mouseClick(f->btParar, Qt::LeftButton);
    EXPECT_TRUE(f->pDisplay->isVisible());
    EXPECT_FALSE(f->btParar->isVisible());
    EXPECT_FALSE(f->lbCatSel->isVisible());
    EXPECT_TRUE(f->pbotoes->isVisible());
    EXPECT_TRUE(j.frmP->PainelEstado(2)->text().isEmpty());
    EXPECT_EQ(Ficheiro(), antes);
    // O segundo Jogar já não abre o diálogo.
    QTest::mouseClick(f->btIniciar, Qt::LeftButton);
    EXPECT_FALSE(f->pDisplay->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(JanelaPrincipal, SairTerminaOPrograma) {
    Janelas j;
    QTimer::singleShot(0, [&j] { QTest::mouseClick(j.frmP->Formulario()->btSair, Qt::LeftButton); });
    QTimer guarda;
    bool expirou = false;
    QObject::connect(&guarda, &QTimer::timeout, [&] { expirou = true; QApplication::exit(1); });
    guarda.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(expirou);
}

TEST(DialogoCategorias, LimitaACategoriaGuardada) {
    for (auto [guardada, marcado] : {std::pair{12, 9}, {-4, -1}, {3, 3}}) {
        Janelas j;
        j.estado.CategoriaAtual = guardada;
        int visto = -2;
        QuandoModalAbrir([&visto, &j](QWidget*) {
            visto = j.frmCats->ItemSelecionado();
            QTest::mouseClick(j.frmCats->Formulario()->btFechar, Qt::LeftButton);
        });
        QTest::mouseClick(j.frmP->Formulario()->SelCat, Qt::LeftButton);
        EXPECT_EQ(visto, marcado) << guardada;
        // OK confirma o item marcado (ou o primeiro, quando nenhum está).
        EXPECT_EQ(j.estado.CategoriaAtual, marcado < 0 ? 0 : marcado);
        EXPECT_EQ(j.frmP->Formulario()->lbSel->text(), QTexto(NomeDialogo(j.estado.CategoriaAtual)));
        EXPECT_FALSE(j.estado.PrimeiroJogo);
    }
}

TEST(DialogoCategorias, FormaEListaEmDuasColunas) {
    Janelas j;
    auto* d = j.frmCats;
    EXPECT_EQ(d->size(), QSize(460, 300));
    EXPECT_FALSE(d->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                     Qt::WindowMaximizeButtonHint));
    for (int k = 0; k < 10; ++k) {
        auto* b = d->findChild<QRadioButton*>(QStringLiteral("rCats%1").arg(k));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QTexto(NomeDialogo(k)));
        EXPECT_EQ(d->NomeItem(k), NomeDialogo(k));
    }
    d->show();
    QApplication::processEvents();
    auto* b0 = d->findChild<QRadioButton*>("rCats0");
    auto* b4 = d->findChild<QRadioButton*>("rCats4");
    auto* b5 = d->findChild<QRadioButton*>("rCats5");
    EXPECT_EQ(b0->x(), b4->x());
    EXPECT_LT(b0->x(), b5->x());
    EXPECT_EQ(b0->y(), b5->y());
    EXPECT_EQ(d->focusWidget(), d->Formulario()->btFechar);
    d->hide();
}

TEST(JanelaPrincipal, FalhaDasEstatisticasNoArranqueERelatadaEOJogoSegue) {
    // Ficheiro de uma versão anterior sem o valor Cat5RespostasCertas.
    const QString pasta = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Velmora";
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    QString texto = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Velmora\\Velmora Quiz]\r\n";
    const char* nomes[] = {"iTotalPontosGlobais", "iTotalRespostasCertasGlobais", "iTotalRespondidasGlobais",
                           "CategoriaSelecionada", "Cat0TotalPerguntas", "Cat0RespostasCertas", "Cat1TotalPerguntas",
                           "Cat1RespostasCertas", "Cat2TotalPerguntas", "Cat2RespostasCertas", "Cat3TotalPerguntas",
                           "Cat3RespostasCertas", "Cat4TotalPerguntas", "Cat4RespostasCertas", "Cat5TotalPerguntas"};
    for (const char* n : nomes) texto += QStringLiteral("\"%1\"=dword:00000003\r\n").arg(n);
    QFile f(pasta + "/Velmora Quiz.reg");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
    f.close();

    Janelas j(false);
    ASSERT_EQ(j.erros.size(), 1);
    EXPECT_EQ(j.erros[0], "Failed to get data for 'Cat5RespostasCertas'");
    EXPECT_EQ(j.estatisticas.CatTotalPerguntas[5], 3);
    EXPECT_EQ(j.estatisticas.CatRespostasCertas[5], 0);
    EXPECT_EQ(j.estado.CategoriaAtual, 3);
    EXPECT_TRUE(j.estado.PrimeiroJogo);
    // O jogo continua utilizável: uma série começa na categoria lida.
    EscolherNoDialogo(-1);
    QTest::mouseClick(j.frmP->Formulario()->btIniciar, Qt::LeftButton);
    EXPECT_FALSE(j.frmP->Formulario()->pDisplay->isVisible());
    EXPECT_EQ(j.frmP->PainelEstado(1)->text(), "Cinema (Realizadores)");
}

namespace {

// Pixels "de tinta" (longe do fundo) de um rótulo desenhado.
int Tinta(QWidget* w) {
    const QImage im = w->grab().toImage();
    const QColor fundo = im.pixelColor(0, 0);
    int n = 0;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) {
            const QColor c = im.pixelColor(x, y);
            if (std::abs(c.red() - fundo.red()) + std::abs(c.green() - fundo.green()) + std::abs(c.blue() - fundo.blue()) > 200) ++n;
        }
    return n;
}

QPoint CentroDoEcra(QWidget* w) { return w->screen()->availableGeometry().center(); }

} // namespace

// Sem atalhos de teclado: nenhum botão da barra fica com o foco, e o Espaço ou o Tab não jogam
// nem param a série.
TEST(JanelaPrincipal, BotoesDaBarraNuncaTomamOFoco) {
    Janelas j;
    auto* f = j.frmP->Formulario();
    j.frmP->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(j.frmP));
    const QList<QToolButton*> botoes{f->btIniciar, f->SelCat, f->btExibir, f->btScores, f->btAjuda, f->btParar, f->btSair};
    for (auto* b : botoes) EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << b->objectName().toStdString();

    // No título, Espaço, Enter e Tab não abrem o diálogo nem começam a série.
    // Se uma tecla abrisse o diálogo, o vigia fecha-o para o teste não ficar preso.
    bool abriu = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&abriu] {
        if (auto* w = QApplication::activeModalWidget()) {
            abriu = true;
            w->close();
        }
    });
    vigia.start(0);
    for (int tecla : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Space})
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : j.frmP, Qt::Key(tecla));
    QApplication::processEvents();
    vigia.stop();
    EXPECT_FALSE(abriu);
    EXPECT_TRUE(f->pDisplay->isVisible());
    EXPECT_FALSE(qobject_cast<QToolButton*>(QApplication::focusWidget()));

    // Depois de Jogar o foco está no ecrã das perguntas; Espaço e Tab + Espaço não param a série.
    EscolherNoDialogo(3);
    QTest::mouseClick(f->btIniciar, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitForWindowActive(j.frmP));
    ASSERT_NE(j.frmP->focusWidget(), nullptr);
    EXPECT_EQ(j.frmP->focusWidget(), f->pCentral) << j.frmP->focusWidget()->objectName().toStdString();
    for (int tecla : {Qt::Key_Space, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return})
        QTest::keyClick(j.frmP->focusWidget() ? j.frmP->focusWidget() : j.frmP, Qt::Key(tecla));
    EXPECT_TRUE(f->btParar->isVisible());
    EXPECT_FALSE(f->pDisplay->isVisible());
    EXPECT_FALSE(qobject_cast<QToolButton*>(QApplication::focusWidget()));
}

// O título de 80 px sai em negrito: tem bem mais tinta do que o mesmo texto em letra normal.
TEST(JanelaPrincipal, TituloGrandeEmNegrito) {
    Janelas j;
    auto* f = j.frmP->Formulario();
    QLabel normal(f->lbTx->text());
    normal.setStyleSheet(QStringLiteral("font: 80px \"Tahoma\"; color: rgb(128,0,0);"));
    normal.setAlignment(Qt::AlignCenter);
    normal.resize(f->lbTx->size());
    const int tintaNormal = Tinta(&normal);
    ASSERT_GT(tintaNormal, 1000);
    EXPECT_GT(Tinta(f->lbTx), tintaNormal * 5 / 4);
    f->pDisplay->hide();
    f->pFim->show();
    EXPECT_GT(Tinta(f->Label4), tintaNormal * 5 / 4);
    // Os negritos pequenos já eram engrossados pelo motor de fontes e continuam.
    QLabel pequenoNormal(QStringLiteral("Velmora Quiz")), pequenoNegrito(QStringLiteral("Velmora Quiz"));
    pequenoNormal.setStyleSheet(QStringLiteral("font: 32px \"Tahoma\";"));
    pequenoNegrito.setStyleSheet(QStringLiteral("font: bold 32px \"Tahoma\";"));
    for (auto* l : {&pequenoNormal, &pequenoNegrito}) l->resize(300, 50);
    EXPECT_GT(Tinta(&pequenoNegrito), Tinta(&pequenoNormal) * 9 / 8);
}

// Todas as janelas abrem centradas no ecrã (a listagem já o fazia).
TEST(JanelaPrincipal, JanelasAbremCentradasNoEcra) {
    Janelas j;
    QApplication::processEvents();
    // Centrada com a moldura que o sistema de janelas lhe põe.
    EXPECT_LE((j.frmP->frameGeometry().center() - CentroDoEcra(j.frmP)).manhattanLength(), 1);
    QList<QWidget*> secundarias{j.frmCats, j.frmScores, j.frmAjuda, j.frmExibir};
    for (QWidget* s : secundarias) {
        QPoint centro;
        QuandoModalAbrir([&centro](QWidget* w) {
            centro = w->frameGeometry().center();
            w->hide();
        });
        qobject_cast<QDialog*>(s)->exec();
        EXPECT_LE((centro - CentroDoEcra(s)).manhattanLength(), 1) << s->objectName().toStdString();
    }
}

// Os três ecrãs têm o mesmo relevo, e a faixa de resposta o relevo da plataforma (claro em
// cima e à esquerda, escuro em baixo e à direita), não uma borda lisa.
TEST(JanelaPrincipal, EcrasEFaixaComRelevo) {
    Janelas j;
    auto* f = j.frmP->Formulario();
    for (QFrame* e : {static_cast<QFrame*>(f->pDisplay), static_cast<QFrame*>(f->pFim), static_cast<QFrame*>(f->pCentral)}) {
        EXPECT_EQ(e->frameShape(), QFrame::Panel) << e->objectName().toStdString();
        EXPECT_EQ(e->frameShadow(), QFrame::Raised) << e->objectName().toStdString();
    }
    for (Cor cor : {Cor::clGreen, Cor::clRed}) {
        j.frmP->DefinirCor(Controlo::pRCE, cor);
        f->pRCE->show();
        const QImage im = f->pRCE->grab().toImage();
        const int w = im.width(), h = im.height();
        EXPECT_GT(im.pixelColor(w / 2, 0).lightness(), im.pixelColor(w / 2, h - 1).lightness());
        EXPECT_GT(im.pixelColor(0, h / 2).lightness(), im.pixelColor(w - 1, h / 2).lightness());
        // Dentro do relevo, a cor da resposta.
        EXPECT_EQ(im.pixelColor(4, 4), QColor(static_cast<QRgb>(cor)));
    }
}

// A legenda do grupo de categorias tem a letra dos itens (13 px), não a de base (11 px).
TEST(DialogoCategorias, LegendaComALetraDosItens) {
    Janelas j;
    auto* grupo = j.frmCats->findChild<QGroupBox*>(QStringLiteral("rCats"));
    ASSERT_NE(grupo, nullptr);
    EXPECT_EQ(grupo->title(), "Categorias");
    EXPECT_EQ(QFontInfo(grupo->font()).pixelSize(), 13);
    EXPECT_EQ(QFontInfo(grupo->font()).pixelSize(), QFontInfo(j.frmCats->findChild<QRadioButton*>("rCats0")->font()).pixelSize());
}

// Um clique (ou o segundo de um duplo clique) feito durante a pausa da resposta não responde à
// pergunta seguinte, que o jogador ainda não viu: chega à fila e é deitado fora.
TEST(JanelaPrincipal, CliquesDuranteAPausaNaoRespondem) {
    Janelas j;
    auto* f = j.frmP->Formulario();
    EscolherNoDialogo(0);
    QTest::mouseClick(f->btIniciar, Qt::LeftButton);
    j.frmP->DefinirPausa(800);   // folga larga para a outra linha pôr os cliques a meio, mesmo numa máquina carregada
    for (int pergunta = 0; pergunta < 3; ++pergunta) {
        PainelEscolha* alvo = Painel(f, (pergunta + 1) % 4);
        const QPoint meio = alvo->rect().center();
        const QPointF global = alvo->mapToGlobal(QPointF(meio));
        // Outra linha de execução põe na fila, a meio da pausa, um duplo clique verdadeiro.
        std::thread durante([alvo, meio, global] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                      QEvent::MouseButtonRelease}) {
                const auto botoes = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
                QCoreApplication::postEvent(alvo, new QMouseEvent(tipo, QPointF(meio), global, Qt::LeftButton, botoes,
                                                                  Qt::NoModifier));
            }
        });
        QTest::mouseClick(Painel(f, pergunta % 4), Qt::LeftButton);
        durante.join();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(j.estado.Respondidas, pergunta + 1);
        EXPECT_EQ(j.estado.LinhaAtual, pergunta + 1);
        EXPECT_EQ(j.frmP->PainelEstado(3)->text(), QStringLiteral("%1/20").arg(pergunta + 1));
    }
    // Fora da pausa, um clique volta a responder.
    j.frmP->DefinirPausa(0);
    QTest::mouseClick(Painel(f, 0), Qt::LeftButton);
    EXPECT_EQ(j.estado.Respondidas, 4);
}
