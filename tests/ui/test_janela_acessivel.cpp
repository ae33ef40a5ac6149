// Acessibilidade e textos do Qt: o que um leitor de ecrã encontra em cada janela, a ação de premir
// das respostas, os alertas da faixa e do fim, e os menus do Qt em português.
#include "ui/acessivel.h"
#include "janelas_teste.h"
#include "ui_uExibir.h"
#include "ui_uQuiz.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTableInterface>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace velmora;
using namespace velmora::teste;

namespace {

struct Alerta {
    QObject* objeto;
    QString texto;
};
// Percorre a árvore acessível a partir de `raiz`.
void Percorrer(QAccessibleInterface* raiz, const std::function<void(QAccessibleInterface*)>& visitar) {
    if (!raiz) return;
    visitar(raiz);
    for (int i = 0; i < raiz->childCount(); ++i) Percorrer(raiz->child(i), visitar);
}

void EscolherNoDialogo(int k) {
    QuandoModalAbrir([k](QWidget* w) {
        auto* d = qobject_cast<TfrmCats*>(w);
        ASSERT_NE(d, nullptr);
        QTest::mouseClick(d->findChild<QRadioButton*>(QStringLiteral("rCats%1").arg(k)), Qt::LeftButton);
        QTest::mouseClick(d->findChild<QPushButton*>("btFechar"), Qt::LeftButton);
    });
}

// Os alertas que o programa levanta, com o texto que a interface acessível do widget dá.
class Acessibilidade : public ::testing::Test {
protected:
    void SetUp() override {
        DefinirOuvinteAlertas([this](QAccessibleEvent& e) {
            if (e.type() == QAccessible::Alert && e.accessibleInterface())
                vistos.push_back({e.object(), e.accessibleInterface()->text(QAccessible::Name)});
        });
    }
    void TearDown() override { DefinirOuvinteAlertas(nullptr); }
    std::vector<Alerta> vistos;
};

} // namespace

// Cada controlo que o jogador usa tem nome para o leitor de ecrã, em todas as janelas.
TEST_F(Acessibilidade, TodosOsControlosTemNome) {
    Janelas j;
    const QList<QWidget*> janelas{j.frmP, j.frmCats, j.frmExibir, j.frmScores, j.frmAjuda};
    const QSet<QAccessible::Role> interativos{QAccessible::PushButton, QAccessible::Button, QAccessible::RadioButton,
                                              QAccessible::EditableText, QAccessible::Table, QAccessible::StaticText,
                                              QAccessible::Grouping};
    for (QWidget* w : janelas) {
        w->show();
        QApplication::processEvents();
        int vistosNaJanela = 0;
        Percorrer(QAccessible::queryAccessibleInterface(w), [&](QAccessibleInterface* i) {
            if (!interativos.contains(i->role()) || i->state().invisible) return;
            QWidget* alvo = qobject_cast<QWidget*>(i->object());
            // Rótulos vazios (espaçadores) não têm nada para ler.
            if (i->role() == QAccessible::StaticText && alvo && qobject_cast<QLabel*>(alvo) &&
                qobject_cast<QLabel*>(alvo)->text().isEmpty() && alvo->accessibleName().isEmpty())
                return;
            ++vistosNaJanela;
            EXPECT_FALSE(i->text(QAccessible::Name).trimmed().isEmpty())
                << w->objectName().toStdString() << ": " << (alvo ? alvo->objectName().toStdString() : "?");
        });
        EXPECT_GT(vistosNaJanela, 3) << w->objectName().toStdString();
        if (w != j.frmP) w->hide();
    }
    // Os sete botões da barra dizem a sua dica e o que fazem.
    auto* f = j.frmP->Formulario();
    for (QToolButton* b : {f->btIniciar, f->SelCat, f->btExibir, f->btScores, f->btAjuda, f->btParar, f->btSair}) {
        auto* i = QAccessible::queryAccessibleInterface(b);
        EXPECT_EQ(i->text(QAccessible::Name), b->toolTip());
        EXPECT_FALSE(i->text(QAccessible::Description).isEmpty()) << b->objectName().toStdString();
    }
}

// Premir uma resposta pela tecnologia de apoio responde como o clique; a faixa e o fim anunciam-se.
TEST_F(Acessibilidade, PremirRespondeEAnuncia) {
    Janelas j;
    auto* f = j.frmP->Formulario();
    EscolherNoDialogo(5);
    QTest::mouseClick(f->btIniciar, Qt::LeftButton);
    PainelEscolha* paineis[] = {f->pRes1, f->pRes2, f->pRes3, f->pRes4};
    const auto& sg2 = j.programa->JogoAtual().Serie().SG2;
    for (int r = 0; r < 20; ++r) {
        const int certa = sg2.Celula(7, r)[0] - u'0';
        const int escolha = r % 2 == 0 ? certa : (certa + 1) % 4;
        auto* i = QAccessible::queryAccessibleInterface(paineis[escolha]);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->text(QAccessible::Name), paineis[escolha]->text());
        auto* acoes = i->actionInterface();
        ASSERT_NE(acoes, nullptr);
        ASSERT_TRUE(acoes->actionNames().contains(QAccessibleActionInterface::pressAction()));
        EXPECT_TRUE(acoes->keyBindingsForAction(QAccessibleActionInterface::pressAction()).isEmpty());
        vistos.clear();
        acoes->doAction(QAccessibleActionInterface::pressAction());
        // A ação volta logo; a resposta corre no ciclo de eventos.
        EXPECT_EQ(j.estado.Respondidas, r);
        QApplication::processEvents();
        EXPECT_EQ(j.estado.Respondidas, r + 1);
        EXPECT_EQ(j.estado.Certas, r / 2 + 1);
        ASSERT_FALSE(vistos.empty()) << r;
        EXPECT_EQ(vistos.front().objeto, f->pRCE);
        EXPECT_EQ(vistos.front().texto, r % 2 == 0 ? "Resposta Certa!" : "Resposta Errada!");
    }
    // O fim da série anuncia o resultado.
    ASSERT_EQ(vistos.size(), 2u);
    EXPECT_EQ(vistos.back().objeto, f->lbFim);
    EXPECT_TRUE(vistos.back().texto.startsWith("Respondeste corretamente a 10 perguntas  (50%)"))
        << vistos.back().texto.toStdString();
    EXPECT_EQ(j.estatisticas.iTotalRespondidasGlobais, 20);
}

// As células da grelha leem-se com o cabeçalho da sua coluna.
TEST_F(Acessibilidade, CelulasComOCabecalhoDaColuna) {
    Janelas j;
    j.frmExibir->show();
    QApplication::processEvents();
    auto* g = QAccessible::queryAccessibleInterface(j.frmExibir->Formulario()->G1);
    ASSERT_NE(g, nullptr);
    auto* tabela = g->tableInterface();
    ASSERT_NE(tabela, nullptr);
    EXPECT_EQ(tabela->columnCount(), 2);
    EXPECT_EQ(tabela->rowCount(), 240);
    auto* celula = tabela->cellAt(0, 1);
    ASSERT_NE(celula, nullptr);
    EXPECT_EQ(celula->text(QAccessible::Name), "Sucumi");
    const auto cabecalhos = celula->tableCellInterface()->columnHeaderCells();
    ASSERT_EQ(cabecalhos.size(), 1);
    EXPECT_EQ(cabecalhos[0]->text(QAccessible::Name), "CAPITAL");
    j.frmExibir->hide();
}

// O Qt fala português: o menu de contexto da caixa de filtro e os botões das caixas.
TEST(TextosDoQt, MenuDeContextoEmPortugues) {
    Janelas j;
    std::unique_ptr<QMenu> menu(j.frmExibir->Formulario()->Edit1->createStandardContextMenu());
    QStringList textos;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) textos << a->text().remove('&').split('\t').first();
    EXPECT_TRUE(textos.contains("Desfazer")) << textos.join(", ").toStdString();
    EXPECT_TRUE(textos.contains("Copiar")) << textos.join(", ").toStdString();
    EXPECT_TRUE(textos.contains("Colar")) << textos.join(", ").toStdString();
    EXPECT_FALSE(textos.contains("Undo"));
    EXPECT_FALSE(textos.contains("Paste"));
}

// Toda a caixa de erro, também no arranque, tem o ícone de erro e o título do programa.
TEST(CaixaDeErro, IconeDeErroETitulo) {
    Janelas j;
    DefinirRelatorio(nullptr);   // a caixa verdadeira
    bool vista = false;
    QuandoModalAbrir([&vista](QWidget* w) {
        auto* caixa = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(caixa, nullptr);
        vista = true;
        EXPECT_EQ(caixa->icon(), QMessageBox::Critical);
        EXPECT_FALSE(caixa->iconPixmap().isNull());
        EXPECT_EQ(caixa->windowTitle(), "Velmora Quiz");
        EXPECT_FALSE(caixa->windowIcon().isNull());
        EXPECT_EQ(caixa->text(), "Failed to get data for 'x'");
        caixa->button(QMessageBox::Ok)->click();
    });
    RelatarErro(QStringLiteral("Failed to get data for 'x'"));
    EXPECT_TRUE(vista);
}
