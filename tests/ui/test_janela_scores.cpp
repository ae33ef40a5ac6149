// Janela de pontuação, aberta pelo botão da janela principal como o jogador a abre.
#include "janelas_teste.h"
#include "ui_uCats.h"
#include "ui_uQuiz.h"
#include "ui_uScores.h"

#include <QImage>

#include <QHeaderView>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::teste;

namespace {

// O que a janela mostra: TP, TRC e as 33 células (coluna, linha).
struct Vista {
    // The text shown by the TP and TRC labels, read at the moment Ler runs.
    QString tp, trc;
    // Indexed [column][row]; row 0 is the header row ("Categoris", "Total Perguntas", "Respostas
    // Certas") and rows 1 to 10 are categories 0 to 9, so category k sits in row k + 1.
    std::array<std::array<QString, 11>, 3> celulas;
    // The defaulted comparison checks both labels and all 33 cells, so EXPECT_EQ on two Vista
    // values catches a single moved or changed cell.
    bool operator==(const Vista&) const = default;
};

// Reads the widgets directly and does not need the window to be shown. That lets the tests inspect
// a freshly created score window, and one built by a second Janelas.
Vista Ler(const TfrmScores& s) {
    Vista v;
    v.tp = s.Formulario()->TP->text();
    v.trc = s.Formulario()->TRC->text();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 11; ++r) v.celulas[c][r] = s.Formulario()->sGC->Celula(c, r);
    return v;
}

// Lets gtest print a Vista when a comparison fails. It prints only the two counters and the number
// columns of the category rows; names and headers are left out.
std::ostream& operator<<(std::ostream& o, const Vista& v) {
    o << "TP=" << v.tp.toStdString() << " TRC=" << v.trc.toStdString();
    for (int r = 1; r < 11; ++r) o << " | " << v.celulas[1][r].toStdString() << "/" << v.celulas[2][r].toStdString();
    return o;
}

// Carrega no botão de pontuação e lê a janela enquanto está aberta; fecha-a com "Fechar".
Vista Abrir(Janelas& j) {
    Vista v;
    bool aberta = false;
    // The handler must be registered before the click, because the click only returns after the
    // modal window closes. Any other modal that opens is closed so the test cannot hang.
    QuandoModalAbrir([&](QWidget* w) {
        if (w == j.frmScores) {
            aberta = true;
            v = Ler(*j.frmScores);
            QTest::mouseClick(j.frmScores->Formulario()->btFechar, Qt::LeftButton);
        } else {
            w->close();
        }
    });
    QTest::mouseClick(j.frmP->Formulario()->btScores, Qt::LeftButton);
    // If the button never opened frmScores, v stays default-constructed and every comparison
    // against it fails as well.
    EXPECT_TRUE(aberta);
    // Once the click returns, the window must be hidden again; the same dialog object is reused by
    // later calls.
    EXPECT_FALSE(j.frmScores->isVisible());
    return v;
}

// i must be 0 to 3, matching the digit stored in column 7 of the series.
PainelEscolha* Painel(Ui::TfrmP* f, int i) {
    PainelEscolha* p[] = {f->pRes1, f->pRes2, f->pRes3, f->pRes4};
    return p[i];
}

// Uma série até ao fim com as primeiras `certas` respostas certas; a primeira pede a categoria.
void JogarSerie(Janelas& j, int categoria, int certas) {
    auto* f = j.frmP->Formulario();
    // Only the first game opens the category dialog. Later games start in the stored category, so
    // no handler is registered for them.
    if (j.estado.PrimeiroJogo) {
        QuandoModalAbrir([categoria](QWidget* w) {
            auto* d = qobject_cast<TfrmCats*>(w);
            if (!d) { w->close(); return; }
            QTest::mouseClick(d->findChild<QRadioButton*>(QStringLiteral("rCats%1").arg(categoria)), Qt::LeftButton);
            QTest::mouseClick(d->Formulario()->btFechar, Qt::LeftButton);
        });
    }
    QTest::mouseClick(f->btIniciar, Qt::LeftButton);
    ASSERT_EQ(j.estado.CategoriaAtual, categoria);
    for (int i = 0; i < 20; ++i) {
        // Column 7 of row i holds the correct panel as a digit character. For example, '2' minus
        // u'0' gives 2, which selects pRes3.
        const int certa = j.programa->JogoAtual().Serie().SG2.Celula(7, i)[0] - u'0';
        // A wrong answer picks the next panel, (certa + 1) % 4. For example, certa 3 gives 0,
        // which is never the right one.
        QTest::mouseClick(Painel(f, i < certas ? certa : (certa + 1) % 4), Qt::LeftButton);
    }
    ASSERT_TRUE(f->pFim->isVisible());
}

// Adds to a number held as text. For example, ("42", 20) gives "62". Non-numeric text counts as 0
// because of toInt.
QString Somado(const QString& texto, int mais) { return QString::number(texto.toInt() + mais); }

} // namespace

TEST(JanelaPontuacao, FormaDaJanelaEDaGrelha) {
    Janelas j;
    auto* s = j.frmScores;
    auto* f = s->Formulario();
    EXPECT_EQ(s->windowTitle(), "Velmora Quiz");
    EXPECT_EQ(s->size(), QSize(515, 409));
    EXPECT_EQ(s->minimumSize(), s->maximumSize());
    EXPECT_TRUE(s->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(s->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(s->parentWidget(), j.frmP);   // centrada sobre a janela principal

    // Expected geometry as x, y, width, height in pixels relative to the dialog.
    const std::pair<QWidget*, QRect> posicoes[] = {
        {f->lbPerguntas, {162, 8, 191, 19}}, {f->TP, {108, 27, 300, 23}},   {f->lbRC, {192, 55, 141, 19}},
        {f->TRC, {108, 74, 300, 23}},        {f->sGC, {8, 114, 484, 246}}, {f->btFechar, {192, 367, 120, 32}},
    };
    for (const auto& [w, r] : posicoes) EXPECT_EQ(w->geometry(), r) << w->objectName().toStdString();
    EXPECT_EQ(f->lbPerguntas->text(), "Perguntas Respondidas");
    EXPECT_EQ(f->lbRC->text(), "Respostas Certas");
    EXPECT_EQ(f->btFechar->text(), "Fechar");
    // Polishing applies the style sheet first; without it, the palette and font read below would
    // be the unstyled defaults.
    s->ensurePolished();
    for (QLabel* l : {f->TP, f->TRC}) {
        l->ensurePolished();
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(128, 0, 0));
        EXPECT_EQ(l->font().pixelSize(), 19);
        EXPECT_TRUE(l->font().bold());
        EXPECT_TRUE(l->alignment() & Qt::AlignHCenter);
    }

    // A grelha inteira cabe na sua área: 3 × 160 por 11 × 22, sem barras.
    auto* g = f->sGC;
    // 3 columns × 160 = 480 fits the 484-pixel width, and the 22-pixel header plus 10 rows × 22 =
    // 242 fits the 246-pixel height.
    EXPECT_EQ(g->NumColunas(), 3);
    EXPECT_EQ(g->NumLinhas(), 11);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(g->columnWidth(c), 160);
    EXPECT_EQ(g->horizontalHeader()->height(), 22);
    for (int r = 0; r < 10; ++r) EXPECT_EQ(g->rowHeight(r), 22);
    EXPECT_TRUE(g->horizontalHeader()->font().bold());
    EXPECT_FALSE(g->font().bold());
    EXPECT_FALSE(g->isEnabled());
    EXPECT_EQ(g->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(g->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(g->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The grid is disabled, so its text is painted with the Disabled color group; this checks that
    // this group stays black rather than greyed.
    EXPECT_EQ(g->palette().color(QPalette::Disabled, QPalette::Text), QColor(Qt::black));

    EXPECT_EQ(g->Celula(0, 0), "Categoris");
    EXPECT_EQ(g->Celula(1, 0), "Total Perguntas");
    EXPECT_EQ(g->Celula(2, 0), "Respostas Certas");
    // Colunas 1 e 2 centradas em todas as linhas, cabeçalho incluído; a coluna 0 fica à esquerda.
    const auto alinhamento = [g](int c, int r) {
        // Row 0 reads the header data; grid row r ≥ 1 maps to model row r - 1.
        return Qt::Alignment((r == 0 ? g->model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole)
                                     : g->model()->index(r - 1, c).data(Qt::TextAlignmentRole))
                                 .toInt());
    };
    for (int r = 0; r < 11; ++r) {
        EXPECT_EQ(alinhamento(0, r) & Qt::AlignHorizontal_Mask, Qt::AlignLeft) << r;
        EXPECT_EQ(alinhamento(1, r) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << r;
        EXPECT_EQ(alinhamento(2, r) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << r;
    }
}

TEST(JanelaPontuacao, PrimeiroArranqueMostraZerosEOsNomesDoDialogo) {
    Janelas j;
    // Preenchida logo ao ser criada: os textos de desenho de TP e TRC nunca se veem.
    for (const Vista& v : {Ler(*j.frmScores), Abrir(j)}) {
        EXPECT_EQ(v.tp, "0");
        EXPECT_EQ(v.trc, "0");
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(v.celulas[0][k + 1], QTexto(j.frmCats->NomeItem(k))) << k;
            EXPECT_EQ(v.celulas[0][k + 1], QTexto(NomeDialogo(k))) << k;
            EXPECT_EQ(v.celulas[1][k + 1], "0") << k;
            EXPECT_EQ(v.celulas[2][k + 1], "0") << k;
        }
    }
    EXPECT_TRUE(j.erros.isEmpty()) << j.erros.join("\n").toStdString();
}

TEST(JanelaPontuacao, CadaContadorNaSuaCelulaComSinal) {
    Janelas j;
    auto& e = j.estatisticas;
    // The values cover a negative number, the int maximum, and, in CatTotalPerguntas[9], the int
    // minimum. That minimum is written as -2147483647 - 1 because the literal 2147483648 does not
    // fit in an int.
    e.iTotalRespondidasGlobais = -20;
    e.iTotalRespostasCertasGlobais = 2147483647;
    e.iTotalPontosGlobais = 777;   // nunca aparece
    for (int k = 0; k < 10; ++k) {
        e.CatTotalPerguntas[k] = 100 + k;
        e.CatRespostasCertas[k] = -(k + 1);
    }
    e.CatTotalPerguntas[9] = -2147483647 - 1;
    const Vista v = Abrir(j);
    EXPECT_EQ(v.tp, "-20");
    EXPECT_EQ(v.trc, "2147483647");
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(v.celulas[1][k + 1], k == 9 ? QString("-2147483648") : QString::number(100 + k)) << k;
        EXPECT_EQ(v.celulas[2][k + 1], QString::number(-(k + 1))) << k;
    }
    // The 777 of iTotalPontosGlobais must not leak into any cell, header or name included.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 11; ++r) EXPECT_FALSE(v.celulas[c][r].contains("777"));
}

TEST(JanelaPontuacao, SerieTerminadaMudaSoOsSeusNumeros) {
    Janelas j;
    // Contadores todos diferentes, para que uma troca de linha ou de coluna se veja.
    for (int k = 0; k < 10; ++k) {
        j.estatisticas.CatTotalPerguntas[k] = 40 + k;
        j.estatisticas.CatRespostasCertas[k] = 10 + k;
    }
    j.estatisticas.iTotalRespondidasGlobais = 500;
    j.estatisticas.iTotalRespostasCertasGlobais = 300;
    const Vista antes = Abrir(j);

    // Category 2 is grid row 3. With 42 and 12 stored there, the series of 20 answers with 13
    // correct should give 62 and 25; TP goes from 500 to 520 and TRC from 300 to 313.
    JogarSerie(j, 2, 13);
    Vista esperada = antes;
    esperada.tp = Somado(antes.tp, 20);
    esperada.trc = Somado(antes.trc, 13);
    esperada.celulas[1][3] = Somado(antes.celulas[1][3], 20);
    esperada.celulas[2][3] = Somado(antes.celulas[2][3], 13);
    const Vista depois = Abrir(j);
    EXPECT_EQ(depois, esperada);

    // Uma série parada não conta; abrir outra vez mostra o mesmo.
    auto* f = j.frmP->Formulario();
    // PrimeiroJogo is already false, so this click starts a series straight away. Two answers
    // followed by Parar must leave every number unchanged.
    QTest::mouseClick(f->btIniciar, Qt::LeftButton);
    QTest::mouseClick(f->pRes1, Qt::LeftButton);
    QTest::mouseClick(f->pRes2, Qt::LeftButton);
    QTest::mouseClick(f->btParar, Qt::LeftButton);
    ASSERT_TRUE(f->pDisplay->isVisible());
    // Opening twice checks that merely showing the window does not alter the values.
    EXPECT_EQ(Abrir(j), esperada);
    EXPECT_EQ(Abrir(j), esperada);
    EXPECT_TRUE(j.erros.isEmpty()) << j.erros.join("\n").toStdString();
}

TEST(JanelaPontuacao, SerieGravadaPorGerirPontosApareceNaAberturaSeguinte) {
    Janelas j;
    const Vista antes = Abrir(j);
    // The test expects this call, starting from zero, to add 20 answered and 13 correct both to
    // category 2 (row 3) and to the global totals.
    GerirPontos(j.armazem, j.estatisticas, 13, 2, 2);
    Vista esperada = antes;
    esperada.tp = "20";
    esperada.trc = "13";
    esperada.celulas[1][3] = "20";
    esperada.celulas[2][3] = "13";
    EXPECT_EQ(Abrir(j), esperada);
    // O que foi gravado volta a aparecer, logo na criação, num arranque seguinte.
    Janelas outra(false);
    EXPECT_EQ(Ler(*outra.frmScores), esperada);
}

TEST(JanelaPontuacao, SoFechaPeloBotaoOuPelaCaixaDeFecho) {
    Janelas j;
    auto* s = j.frmScores;
    int passos = 0;
    QuandoModalAbrir([&](QWidget* w) {
        // Modals other than the score window are closed at once.
        if (w != s) { w->close(); return; }
        // Esc não fecha (a janela não tem botão de cancelar); a caixa de fecho sim.
        QTest::keyClick(s->Formulario()->btFechar, Qt::Key_Escape);
        if (s->isVisible()) ++passos;
        s->close();
    });
    QTest::mouseClick(j.frmP->Formulario()->btScores, Qt::LeftButton);
    EXPECT_EQ(passos, 1);
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // A janela continua a existir e volta a abrir-se.
    EXPECT_EQ(Abrir(j).tp, "0");
}

namespace {

// Counts pixels with lightness below 96 on the 0 to 255 scale, which is dark text whatever the
// background.
int TintaEscura(QWidget* w) {
    const QImage im = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            if (im.pixelColor(x, y).lightness() < 96) ++n;
    return n;
}

} // namespace

// As três grelhas: cabeçalho desenhado em negrito e texto comprido cortado na borda da célula,
// nunca com reticências.
TEST(Grelhas, CabecalhoEmNegritoESemReticencias) {
    Janelas j;
    // The windows and grids share index order, so janelas[i] is the window that contains
    // grelhas[i].
    const QList<QDialog*> janelas{j.frmScores, j.frmAjuda, j.frmExibir};
    const QList<GrelhaTexto*> grelhas{j.frmScores->Formulario()->sGC, j.frmAjuda->findChild<GrelhaTexto*>("G1"),
                                      j.frmExibir->findChild<GrelhaTexto*>("G1")};
    for (int i = 0; i < grelhas.size(); ++i) {
        auto* g = grelhas[i];
        ASSERT_NE(g, nullptr);
        // Showing the window lays out and paints the header so grab captures its real text.
        janelas[i]->show();
        QApplication::processEvents();
        EXPECT_EQ(g->textElideMode(), Qt::ElideNone) << i;
        EXPECT_EQ(g->horizontalHeader()->textElideMode(), Qt::ElideNone) << i;
        EXPECT_FALSE(g->wordWrap()) << i;
        auto* h = g->horizontalHeader();
        // The first count is taken with the style's bold header font.
        const int negrito = TintaEscura(h->viewport());
        QFont normal = h->font();
        normal.setBold(false);
        h->setFont(normal);
        // The same non-bold font is set on the viewport too, since the second grab is taken from
        // the viewport.
        h->viewport()->setFont(normal);
        const int regular = TintaEscura(h->viewport());
        // Bold must darken more than 10% extra pixels. For example, 1000 regular pixels require
        // more than 1100 bold ones.
        EXPECT_GT(negrito, regular * 11 / 10) << i << ": " << negrito << " vs " << regular;
        // Hidden again so the next window starts from the same state.
        janelas[i]->hide();
    }
}
