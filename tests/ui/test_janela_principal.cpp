// Janela principal e diálogo de categorias, conduzidos com cliques verdadeiros.
#include "janelas_teste.h"
#include "ui_uCats.h"
#include "ui_uQuiz.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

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
        const auto& sg2 = j.frmP->JogoAtual().Serie().SG2;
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
