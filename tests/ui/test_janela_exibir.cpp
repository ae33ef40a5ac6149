// Janela de listagem: enchimento, filtro ao escrever e exportação para o Ambiente de Trabalho,
// conduzidos com cliques e teclas verdadeiros.
#include "janelas_teste.h"
#include "ui_uExibir.h"
#include "ui_uQuiz.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

using namespace velmora;
using namespace velmora::teste;

namespace {

// Listagem aberta sem ser modal, com a caixa de sucesso trocada por um registo.
struct JanelaListagem {
    // Default member initializers run in declaration order, so the window set j must come before
    // w, w before its form f, and f before the grid g; reordering these fields would read members
    // of objects not yet built.
    Janelas j;
    TfrmExibir* w = j.frmExibir;
    Ui::TfrmExibir* f = w->Formulario();
    GrelhaTexto* g = f->G1;
    // Collects the success messages that the window would otherwise show in a modal box, so export
    // tests can run without a dialog handler.
    QStringList avisos;

    JanelaListagem() {
        // The callback is installed before show() so that any export in the test appends its
        // message here instead of opening a blocking message box.
        w->DefinirAviso([this](const QString& m) { avisos << m; });
        w->show();
        // Processes pending events so geometry, fonts and the initial table fill are settled
        // before any assertion reads them.
        QApplication::processEvents();
    }
    // The window is shown non-modally by the constructor, so it is hidden again here and the next
    // test starts from a hidden window.
    ~JanelaListagem() { w->hide(); }

    // Category items are looked up by object name, iCategoria0 to iCategoria9; an index outside
    // that range yields a null pointer.
    QRadioButton* Item(int i) const { return w->findChild<QRadioButton*>(QStringLiteral("iCategoria%1").arg(i)); }
    // A real mouse click, so the window reacts through the same signals a user click would
    // trigger.
    void Escolher(int i) const { QTest::mouseClick(Item(i), Qt::LeftButton); }
    // keyClicks sends one key event per character, so the filter runs once after each keystroke
    // and not only on the final text.
    void Escrever(const QString& t) const { QTest::keyClicks(f->Edit1, t); }
    // Coluna das linhas de dados à vista, por ordem.
    QStringList Vistas(int coluna) const {
        QStringList r;
        // LinhasVisiveis counts the header row too, while CelulaVisivel indexes only data rows,
        // hence v + 1: with 241 visible lines, v runs from 0 to 239 over the 240 data rows.
        for (int v = 0; v + 1 < g->LinhasVisiveis(); ++v) r << g->CelulaVisivel(coluna, v);
        return r;
    }
};

// The path is always the home folder plus a fixed Desktop folder name, whatever the system
// language.
QString Desktop() { return QDir::homePath() + QStringLiteral("/Desktop"); }

// Returns an empty array when the file cannot be opened, so a missing export makes the comparisons
// fail instead of stopping the test.
QByteArray Ler(const QString& caminho) {
    QFile ficheiro(caminho);
    return ficheiro.open(QIODevice::ReadOnly) ? ficheiro.readAll() : QByteArray();
}

QByteArray Utf8(std::u16string_view t) { return QTexto(t).toUtf8(); }

// CSV esperado de uma listagem quando o separador não aparece em nenhuma célula.
QByteArray CsvSemAspas(int listagem, char separador) {
    // Builds the expected bytes from the same data the window lists, so the test checks the format
    // and not a copy of the data.
    const EntradaListagem& e = velmora::Listagem(listagem);
    // The file starts with the UTF-8 byte order mark, before the header line.
    QByteArray r("\xEF\xBB\xBF");
    // Each line is two fields joined by the separator and ended by CRLF; for the capitals that
    // gives the header plus 240 rows, 241 CRLF pairs in total.
    r += Utf8(e.cabecalho0) + separador + Utf8(e.cabecalho1) + "\r\n";
    for (int l = 0; l < NumLinhas(e.categoria); ++l)
        r += Utf8(Chave(e.categoria, l)) + separador + Utf8(Resposta(e.categoria, l)) + "\r\n";
    return r;
}

QString Correr(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    // A timeout after 30 s or a non-zero exit gives an empty string, so callers' contains() checks
    // fail instead of reading partial output.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Ficheiros do Ambiente de Trabalho que não são exportações (restos de uma gravação).
QStringList Temporarios() {
    // Hidden and system entries are listed too, so leftover files from an interrupted save are
    // found even when they are hidden.
    QStringList r = QDir(Desktop()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // Files with the export prefix are the expected results; anything else left on the Desktop
    // counts as a leftover, so this assumes a Desktop with no unrelated files.
    r.removeIf([](const QString& nome) { return nome.startsWith("Orbek_"); });
    return r;
}

} // namespace

// ---- Forma da janela e da grelha ----

TEST(JanelaExibir, FormaControlosEOrdemDeTabulacao) {
    JanelaListagem l;
    // Janelas records errors raised while building the windows; the joined list is printed when
    // any appear.
    EXPECT_TRUE(l.j.erros.isEmpty()) << l.j.erros.join("\n").toStdString();
    EXPECT_EQ(l.w->windowTitle(), "Velmora Quiz");
    EXPECT_EQ(l.w->size(), QSize(794, 511));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(l.w->minimumSize(), l.w->maximumSize());
    EXPECT_TRUE(l.w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(l.w->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(l.w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    // Each widget's geometry is checked relative to its own parent, with the object name printed
    // when it differs.
    const std::pair<QWidget*, QRect> posicoes[] = {
        {l.f->Panel2, {0, 0, 794, 489}},     {l.f->G1, {1, 1, 609, 487}},        {l.f->Panel4, {610, 1, 183, 487}},
        {l.f->Bevel1, {14, 12, 156, 267}},   {l.f->iCategoria, {24, 21, 134, 247}}, {l.f->Bevel3, {14, 287, 156, 60}},
        {l.f->RG1, {32, 292, 41, 17}},       {l.f->RG2, {88, 292, 113, 17}},     {l.f->Edit1, {30, 316, 121, 21}},
        {l.f->Bevel2, {14, 353, 156, 126}},  {l.f->btCSV, {31, 363, 120, 30}},   {l.f->btPDF, {31, 400, 120, 30}},
        {l.f->btSair, {31, 440, 120, 30}},   {l.f->Panel3, {0, 489, 794, 22}},
    };
    for (const auto& [w, r] : posicoes) EXPECT_EQ(w->geometry(), r) << w->objectName().toStdString();
    EXPECT_EQ(l.f->iCategoria->title(), "Categoria");
    // The ten category items must share one x coordinate and have strictly increasing y, so they
    // form a single column in list order.
    for (int i = 0; i < 10; ++i) {
        ASSERT_NE(l.Item(i), nullptr);
        EXPECT_EQ(l.Item(i)->text(), QTexto(velmora::Listagem(i).item));
        EXPECT_EQ(l.Item(i)->x(), l.Item(0)->x());
        if (i > 0) {
            EXPECT_GT(l.Item(i)->y(), l.Item(i - 1)->y());
        }
    }
    EXPECT_EQ(l.Item(0)->text(), "Pais / Capital");
    EXPECT_EQ(l.Item(9)->text(), "Eurovisão");
    EXPECT_EQ(l.f->RG1->text(), "Col 1");
    EXPECT_EQ(l.f->RG2->text(), "Col 2");
    EXPECT_EQ(l.f->btCSV->text(), "Exportar CSV");
    EXPECT_EQ(l.f->btPDF->text(), "Exportar PDF");
    EXPECT_EQ(l.f->btSair->text(), "Sair");
    for (auto* b : {l.f->btCSV, l.f->btPDF, l.f->btSair}) EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);
    // Tahoma 11 px em todos os controlos. Com a folha de estilo da aplicação, uma fonte só herdada
    // da janela é a que font() diz mas não a que se pinta: a de base tem de ser a da aplicação.
    EXPECT_EQ(QApplication::font().family(), "Tahoma");
    EXPECT_EQ(QApplication::font().pixelSize(), 11);
    for (auto* w : l.w->findChildren<QWidget*>()) {
        // The grid and its children are skipped because the grid uses 13 px fonts, checked in the
        // next test.
        if (w == l.g || l.g->isAncestorOf(w)) continue;
        EXPECT_EQ(w->font().family(), "Tahoma") << w->objectName().toStdString();
        EXPECT_EQ(w->font().pixelSize(), 11) << w->objectName().toStdString();
    }
    EXPECT_EQ(l.f->Panel3->text(), QTexto(TextoAtribuicao));
    EXPECT_EQ(l.f->Panel3->alignment(), Qt::AlignCenter);
    // Sem limite prático: um texto colado muito longo entra inteiro.
    l.f->Edit1->setText(QString(40000, u'x'));
    EXPECT_EQ(l.f->Edit1->text().size(), 40000);
    l.f->Edit1->clear();

    // Tab: a grelha, o item marcado, CSV, Sair, PDF, a caixa e o botão de coluna marcado.
    l.w->activateWindow();
    // Keyboard focus and Tab traversal need an active window; without it the focus chain below
    // would not be followed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(l.w));
    // Starts from the grid and presses Tab seven times, recording eight names; the last one is G1
    // again, which shows that the chain wraps around.
    auto percurso = [&] {
        l.g->setFocus();
        QStringList r{QApplication::focusWidget()->objectName()};
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            r << QApplication::focusWidget()->objectName();
        }
        return r;
    };
    // Tab enters only the checked radio button of each group, so after choosing item 3 and the
    // second column the path passes through iCategoria3 and RG2 instead.
    EXPECT_EQ(percurso(), QStringList({"G1", "iCategoria0", "btCSV", "btSair", "btPDF", "Edit1", "RG1", "G1"}));
    l.Escolher(3);
    QTest::mouseClick(l.f->RG2, Qt::LeftButton);
    EXPECT_EQ(percurso(), QStringList({"G1", "iCategoria3", "btCSV", "btSair", "btPDF", "Edit1", "RG2", "G1"}));
}

TEST(JanelaExibir, GrelhaSoParaMostrar) {
    JanelaListagem l;
    auto* g = l.g;
    // The two 288 px columns take 576 px of the 609 px grid, and the horizontal scroll bar is
    // switched off.
    EXPECT_EQ(g->columnWidth(0), 288);
    EXPECT_EQ(g->columnWidth(1), 288);
    EXPECT_EQ(g->horizontalHeader()->height(), 22);
    EXPECT_EQ(g->rowHeight(0), 22);
    // Row 200 is checked as well as row 0, so the uniform height also holds far below the first
    // screen.
    EXPECT_EQ(g->rowHeight(200), 22);
    EXPECT_EQ(g->font().family(), "Tahoma");
    EXPECT_EQ(g->font().pixelSize(), 13);
    EXPECT_FALSE(g->font().bold());
    EXPECT_EQ(g->horizontalHeader()->font().pixelSize(), 13);
    EXPECT_TRUE(g->horizontalHeader()->font().bold());
    EXPECT_TRUE(g->showGrid());
    EXPECT_EQ(g->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(g->verticalScrollBar()->isVisible());
    EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(g->isSortingEnabled());
    EXPECT_FALSE(g->horizontalHeader()->sectionsClickable());
    EXPECT_FALSE(g->horizontalHeader()->sectionsMovable());

    // Clicar no cabeçalho não ordena; escrever na grelha não procura; as setas descem.
    QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {}, {100, 10});
    EXPECT_EQ(g->CelulaVisivel(0, 0), "Abecásia");
    g->setFocus();
    g->setCurrentIndex(g->model()->index(0, 0));
    // A default item view would jump to a row starting with the typed text through its keyboard
    // search; the current row and the scroll position must not move.
    QTest::keyClicks(g, "Zim");
    EXPECT_EQ(g->currentIndex().row(), 0);
    EXPECT_EQ(g->verticalScrollBar()->value(), 0);
    // PageDown must still scroll, so keyboard navigation works even though typing does not search.
    QTest::keyClick(g, Qt::Key_PageDown);
    EXPECT_GT(g->verticalScrollBar()->value(), 0);
}

// ---- Enchimento ----

TEST(JanelaExibir, PrimeiraAberturaListaAsCapitais) {
    JanelaListagem l;
    EXPECT_TRUE(l.f->Edit1->text().isEmpty());
    EXPECT_TRUE(l.f->RG1->isChecked());
    EXPECT_FALSE(l.f->RG2->isChecked());
    EXPECT_TRUE(l.Item(0)->isChecked());
    EXPECT_EQ(l.w->ItemSelecionado(), 0);
    EXPECT_EQ(l.w->NomeExportacao(), u"Capitais");
    // 241 grid lines are the header line plus 240 countries.
    EXPECT_EQ(l.g->NumLinhas(), 241);
    EXPECT_EQ(l.g->LinhasVisiveis(), 241);
    EXPECT_EQ(l.g->Celula(0, 0), "PAÍS");
    EXPECT_EQ(l.g->Celula(1, 0), "CAPITAL");
    EXPECT_EQ(l.g->model()->headerData(0, Qt::Horizontal).toString(), "PAÍS");
    EXPECT_EQ(l.g->model()->headerData(1, Qt::Horizontal).toString(), "CAPITAL");
    EXPECT_EQ(l.g->Celula(0, 1), "Abecásia");
    EXPECT_EQ(l.g->Celula(1, 1), "Sucumi");
    EXPECT_EQ(l.g->Celula(0, 240), "Zimbábue");
    EXPECT_EQ(l.g->Celula(1, 240), "Harare");
    // A janela principal abre-a modal; Sair fecha-a.
    l.w->hide();
    bool viu = false;
    // QuandoModalAbrir runs this callback once the modal loop starts; clicking Sair from inside it
    // ends the loop and lets the outer click return.
    QuandoModalAbrir([&](QWidget* m) {
        viu = m == l.w;
        QTest::mouseClick(l.f->btSair, Qt::LeftButton);
    });
    QTest::mouseClick(l.j.frmP->Formulario()->btExibir, Qt::LeftButton);
    EXPECT_TRUE(viu);
    EXPECT_FALSE(l.w->isVisible());
}

TEST(JanelaExibir, CadaItemEncheASuaTabela) {
    JanelaListagem l;
    // Expected grid lines per item, header included, indexed by item number.
    const int linhas[10] = {241, 232, 185, 289, 954, 119, 629, 68, 156, 67};
    // The order starts away from item 0, which is already checked on opening and would not refill,
    // and goes from the largest table (954 lines) to smaller ones, so rows left over from a bigger
    // table would be caught.
    for (int i : {4, 1, 2, 3, 0, 5, 6, 7, 8, 9}) {
        SCOPED_TRACE(i);
        l.Escolher(i);
        const EntradaListagem& e = velmora::Listagem(i);
        EXPECT_EQ(l.w->ItemSelecionado(), i);
        EXPECT_EQ(l.g->NumLinhas(), linhas[i]);
        EXPECT_EQ(l.g->LinhasVisiveis(), linhas[i]);
        EXPECT_EQ(l.g->Celula(0, 0), QTexto(e.cabecalho0));
        EXPECT_EQ(l.g->Celula(1, 0), QTexto(e.cabecalho1));
        const int n = NumLinhas(e.categoria);
        for (int r : {0, n / 2, n - 1}) {
            EXPECT_EQ(l.g->Celula(0, r + 1), QTexto(Chave(e.categoria, r)));
            EXPECT_EQ(l.g->Celula(1, r + 1), QTexto(Resposta(e.categoria, r)));
        }
        EXPECT_EQ(l.w->NomeExportacao(), e.nomeExportacao);
        // Each refill must bring the scroll position back to the top.
        EXPECT_EQ(l.g->verticalScrollBar()->value(), 0);
    }
    // The loop ends on item 9, so the export name is that item's; choosing 7 then shows the name
    // changes again.
    EXPECT_EQ(l.w->NomeExportacao(), u"Festival da Eurovisão");
    l.Escolher(7);
    EXPECT_EQ(l.w->NomeExportacao(), u"Liga dos Campeções");
}

TEST(JanelaExibir, NobelAcabaNoUltimoLaureado) {
    JanelaListagem l;
    l.Escolher(4);
    // The model holds only data rows: the 954 grid lines counted earlier are the header plus 953
    // model rows.
    EXPECT_EQ(l.g->model()->rowCount(), 953);
    EXPECT_EQ(l.g->Celula(0, 0), "LAUREADO");
    // After scrolling to the bottom, events are processed so the row positions below reflect the
    // new scroll offset.
    l.g->scrollToBottom();
    QApplication::processEvents();
    const int ultima = 952;
    // The last model row, index 952, must lie wholly inside the viewport: top at or below 0,
    // bottom at most the viewport height, and nothing further below.
    const int y = l.g->rowViewportPosition(ultima);
    ASSERT_GE(y, 0);
    EXPECT_LE(y + 22, l.g->viewport()->height());
    // The text in the last row must be the final key of data set 2, so no entry is cut off at the
    // end.
    EXPECT_EQ(l.g->indexAt({10, y + 11}).data().toString(), QTexto(Chave(2, 952)));
    EXPECT_EQ(l.g->rowAt(y + 22 + 1), -1);
}

TEST(JanelaExibir, QuimicaDeUmACentoEDezoito) {
    JanelaListagem l;
    l.Escolher(5);
    QStringList esperado;
    // Column 1 of this table must list the atomic numbers 1 to 118 as text, in order, with no
    // gaps.
    for (int z = 1; z <= 118; ++z) esperado << QString::number(z);
    EXPECT_EQ(l.Vistas(1), esperado);
    // Visible data row 117 is the 118th and last element.
    EXPECT_EQ(l.g->CelulaVisivel(0, 117), "Oganéssio (Og)");
}

// ---- Filtro ----

TEST(JanelaExibir, FiltroAoEscrever) {
    JanelaListagem l;
    const QStringList capitaisSao{"São João", "São José", "São Salvador", "São Domingos", "São Dinis", "São Pedro", "São Tomé"};
    // The second radio button makes column 1, the capitals, the filter column.
    QTest::mouseClick(l.f->RG2, Qt::LeftButton);
    // Lowercase "sao" without the accent must match the seven capitals starting with "São", so the
    // match ignores both case and accents.
    l.Escrever("sao");
    EXPECT_EQ(l.Vistas(1), capitaisSao);
    // Filtering only hides rows; the grid still has all 241 lines and the header text is
    // unchanged.
    EXPECT_EQ(l.g->NumLinhas(), 241);   // escondidas, não apagadas
    EXPECT_EQ(l.g->model()->headerData(1, Qt::Horizontal).toString(), "CAPITAL");

    // Nada corresponde: fica o cabeçalho; apagar tudo devolve as linhas pela ordem.
    l.Escrever("zzz");
    EXPECT_EQ(l.g->LinhasVisiveis(), 1);
    // Six backspaces erase the six characters of "saozzz", and every row comes back in its
    // original order.
    for (int i = 0; i < 6; ++i) QTest::keyClick(l.f->Edit1, Qt::Key_Backspace);
    EXPECT_TRUE(l.f->Edit1->text().isEmpty());
    EXPECT_EQ(l.g->LinhasVisiveis(), 241);
    EXPECT_EQ(l.g->CelulaVisivel(0, 239), "Zimbábue");

    // Espaços contam, na coluna 0.
    QTest::mouseClick(l.f->RG1, Qt::LeftButton);
    // Spaces in the query are significant: a trailing space narrows 14 matches to 2 and a leading
    // space finds none, while the accented uppercase "SÃO" matches like "sao"; each count is
    // compared with n + 1 because the header line is visible too.
    for (auto [texto, n] : {std::pair{"ilha", 14}, {"ilha ", 2}, {" ilha", 0}, {"SÃO", 7}}) {
        l.f->Edit1->clear();
        l.Escrever(QString::fromUtf8(texto));
        EXPECT_EQ(l.g->LinhasVisiveis(), n + 1) << texto;
    }
    EXPECT_TRUE(l.Vistas(0).first().startsWith("São "));
    EXPECT_TRUE(l.j.erros.isEmpty());
}

TEST(JanelaExibir, ColunaNovaSoNaTeclaSeguinte) {
    JanelaListagem l;
    l.Escrever("sao");
    // "sao" in column 0 must give the seven countries also used below.
    const QStringList paises = l.Vistas(0);
    ASSERT_EQ(paises.size(), 7);
    QTest::mouseClick(l.f->RG2, Qt::LeftButton);
    // Clicking the other column does not re-run the filter; the new column only applies from the
    // next keystroke.
    EXPECT_EQ(l.Vistas(0), paises);   // mudar de coluna não filtra

    // "sa" na coluna 1: confere-se com uma comparação independente, célula a célula.
    QTest::keyClick(l.f->Edit1, Qt::Key_Backspace);
    // Reference match: trim, decompose with NFD, drop every UTF-16 unit above 0xFF (which removes
    // combining marks), uppercase, then look for the substring; "São" becomes "Sao", then "SAO",
    // which contains "SA".
    auto contem = [](const QString& celula) {
        QString s = celula.trimmed().normalized(QString::NormalizationForm_D);
        s.removeIf([](QChar c) { return c.unicode() > 0xFF; });
        return s.toUpper().contains("SA");
    };
    QStringList esperado;
    for (int r = 0; r < NumLinhas(0); ++r)
        if (contem(QTexto(Resposta(0, r)))) esperado << QTexto(Resposta(0, r));
    EXPECT_EQ(l.Vistas(1), esperado);
    // Adding "o" gives "sao" again, now on the capitals column.
    QTest::keyClick(l.f->Edit1, Qt::Key_O);
    EXPECT_EQ(l.Vistas(1), QStringList({"São João", "São José", "São Salvador", "São Domingos", "São Dinis", "São Pedro", "São Tomé"}));
}

TEST(JanelaExibir, OutroItemEsvaziaAntesDeEncher) {
    JanelaListagem l;
    QTest::mouseClick(l.f->RG2, Qt::LeftButton);
    l.Escrever("irlanda");
    // Records the order of events while switching items: the filter box being cleared, with the
    // line count at that moment, and the header being changed by the refill.
    QStringList ordem;   // o filtro volta a tudo antes de a grelha ser enchida de novo
    QObject::connect(l.f->Edit1, &QLineEdit::textChanged, [&] { ordem << "texto:" + QString::number(l.g->NumLinhas()); });
    QObject::connect(l.g->model(), &QAbstractItemModel::headerDataChanged, [&] { ordem << "cabecalho"; });
    l.Escolher(9);
    ASSERT_GE(ordem.size(), 2);
    // The first event shows 241 lines, so the box was cleared while the capitals were still
    // loaded, before the new table was filled.
    EXPECT_EQ(ordem.first(), "texto:241");
    EXPECT_EQ(ordem.last(), "cabecalho");
    EXPECT_TRUE(l.f->Edit1->text().isEmpty());
    // The column choice survives the change of item; only the text is cleared, leaving the 67
    // lines of item 9.
    EXPECT_TRUE(l.f->RG2->isChecked());
    EXPECT_EQ(l.g->LinhasVisiveis(), 67);

    l.Escrever("irlanda");
    // With column 1 as the filter column, the rows matching "irlanda" are shown through their
    // column 0 values, seven years.
    EXPECT_EQ(l.Vistas(0), QStringList({"1970", "1980", "1987", "1992", "1993", "1994", "1996"}));
    // O item já marcado: nem esvazia nem enche.
    QSignalSpy cabecalho(l.g->model(), &QAbstractItemModel::headerDataChanged);
    QSignalSpy reposto(l.g->model(), &QAbstractItemModel::modelReset);
    // Clicking the item that is already checked must leave the text, the 8 visible lines (7 rows
    // plus header) and the model untouched.
    l.Escolher(9);
    EXPECT_EQ(l.f->Edit1->text(), "irlanda");
    EXPECT_EQ(l.g->LinhasVisiveis(), 8);
    EXPECT_EQ(cabecalho.count(), 0);
    EXPECT_EQ(reposto.count(), 0);
}

TEST(JanelaExibir, ReabrirGuardaItemEColunaComCaixaVazia) {
    Janelas j;
    auto* w = j.frmExibir;
    auto* f = w->Formulario();
    auto* listar = j.frmP->Formulario()->btExibir;
    // -1 marks a callback that never ran, so a missing modal is told apart from zero header
    // changes.
    int cabecalhos = -1;
    // First modal session: choose item 9, column 2 and filter "irlanda", giving 8 visible lines,
    // then close with Sair.
    QuandoModalAbrir([&](QWidget*) {
        QTest::mouseClick(w->findChild<QRadioButton*>("iCategoria9"), Qt::LeftButton);
        QTest::mouseClick(f->RG2, Qt::LeftButton);
        QTest::keyClicks(f->Edit1, "irlanda");
        EXPECT_EQ(f->G1->LinhasVisiveis(), 8);
        QTest::mouseClick(f->btSair, Qt::LeftButton);
    });
    QTest::mouseClick(listar, Qt::LeftButton);
    ASSERT_FALSE(w->isVisible());
    // Spy created between the two sessions, so it counts only what reopening the window does to
    // the header.
    QSignalSpy cabecalho(f->G1->model(), &QAbstractItemModel::headerDataChanged);
    // "?" marks a callback that never ran, so an empty result can only come from the text box.
    QString texto = "?";
    QuandoModalAbrir([&](QWidget*) {
        texto = f->Edit1->text();
        cabecalhos = static_cast<int>(cabecalho.count());
        EXPECT_EQ(w->ItemSelecionado(), 9);
        EXPECT_TRUE(f->RG2->isChecked());
        // On reopening, the item and column are kept but the box starts empty, so all 67 lines are
        // visible.
        EXPECT_EQ(f->G1->LinhasVisiveis(), 67);
        // A coluna guardada vale logo na primeira tecla.
        QTest::keyClicks(f->Edit1, "irlanda");
        EXPECT_EQ(f->G1->LinhasVisiveis(), 8);
        w->close();   // o botão de fechar da barra de título
    });
    QTest::mouseClick(listar, Qt::LeftButton);
    EXPECT_TRUE(texto.isEmpty());
    // No header change on reopening means the table was not filled again for the same item.
    EXPECT_EQ(cabecalhos, 0);   // não voltou a encher
    EXPECT_TRUE(j.erros.isEmpty());
}

// ---- Exportação ----

TEST(JanelaExibir, CsvDasCapitaisComOSeparadorDoUtilizador) {
    JanelaListagem l;
    // Exports use the user's list separator; the test accepts only semicolon or comma.
    const char sep = static_cast<char>(SeparadorLista());
    ASSERT_TRUE(sep == ';' || sep == ',');
    const QString caminho = Desktop() + "/Orbek_Capitais.CSV";
    // Any earlier export is removed so a stale file cannot pass the checks.
    QFile::remove(caminho);
    // Com um filtro ativo: a caixa esvazia-se e o ficheiro leva todas as linhas.
    QTest::mouseClick(l.f->RG2, Qt::LeftButton);
    l.Escrever("sao");
    // Exporting with an active filter clears the box and shows all 241 lines again.
    QTest::mouseClick(l.f->btCSV, Qt::LeftButton);
    EXPECT_TRUE(l.j.erros.isEmpty()) << l.j.erros.join("\n").toStdString();
    EXPECT_EQ(l.avisos, QStringList{"Ficheiro gravado no Desktop"});
    EXPECT_TRUE(l.f->Edit1->text().isEmpty());
    EXPECT_EQ(l.g->LinhasVisiveis(), 241);

    const QByteArray csv = Ler(caminho);
    EXPECT_EQ(csv, CsvSemAspas(0, sep));
    EXPECT_TRUE(csv.startsWith(QByteArray("\xEF\xBB\xBFPAÍS") + sep + "CAPITAL\r\n"));
    EXPECT_TRUE(csv.endsWith(QByteArray("\r\nZimbábue") + sep + "Harare\r\n"));
    // 241 CRLF pairs and 241 line feeds mean every line ends with CRLF and no bare line feed
    // appears.
    EXPECT_EQ(csv.count("\r\n"), 241);
    EXPECT_EQ(csv.count('\n'), 241);

    // Outra vez: substitui sem perguntar.
    QFile::resize(caminho, 5);
    QTest::mouseClick(l.f->btCSV, Qt::LeftButton);
    EXPECT_EQ(Ler(caminho), csv);
    EXPECT_EQ(l.avisos.size(), 2);
    // The save must leave no temporary files on the Desktop.
    EXPECT_TRUE(Temporarios().isEmpty());
}

TEST(JanelaExibir, CsvDeOutrasListagens) {
    JanelaListagem l;
    const char sep = static_cast<char>(SeparadorLista());
    // An empty fim means only the full comparison and the line count are checked for that case.
    struct Caso { int item; const char* ficheiro; int linhas; QByteArray fim; };
    const Caso casos[] = {
        {4, "Orbek_Laureados.CSV", 954, {}},
        {5, "Orbek_Elementos.CSV", 119, QByteArray("\r\nOganéssio (Og)") + sep + "118\r\n"},
        {7, "Orbek_Liga dos Campeções.CSV", 68, {}},
        {9, "Orbek_Festival da Eurovisão.CSV", 67, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ficheiro);
        l.Escolher(c.item);
        QTest::mouseClick(l.f->btCSV, Qt::LeftButton);
        const QByteArray csv = Ler(Desktop() + "/" + QString::fromUtf8(c.ficheiro));
        EXPECT_EQ(csv, CsvSemAspas(c.item, sep));
        // The CRLF count includes the header line, matching the grid line counts used earlier.
        EXPECT_EQ(csv.count("\r\n"), c.linhas);
        if (!c.fim.isEmpty()) {
            EXPECT_TRUE(csv.endsWith(c.fim));
        }
    }
    // Four exports must give four success notices.
    EXPECT_EQ(l.avisos.size(), 4);
    EXPECT_TRUE(l.j.erros.isEmpty());
}

// Com "/" por separador, só as células que o contêm vão entre aspas.
TEST(JanelaExibir, CsvComBarraComoSeparador) {
    JanelaListagem l;
    auto comAspas = [&](int item) {
        l.Escolher(item);
        // GerarCSV is called directly with "/" as separator and the output is split on line feeds;
        // the final CRLF leaves one empty piece, so size - 1 is the line count, e.g. 69 pieces for
        // 68 lines.
        const QList<QByteArray> linhas = QByteArray::fromStdString(GerarCSV(l.w->TabelaGrelha(), u'/')).split('\n');
        QList<QByteArray> r;
        for (const auto& linha : linhas)
            if (linha.contains('"')) r << linha.trimmed();
        return std::pair{r, linhas.size() - 1};
    };
    const auto [futebol, nFutebol] = comAspas(7);
    // 67 quoted lines out of 68 means every data row of item 7 has a "/" in its first field but
    // not in its second, which has exactly two quote characters, at the start.
    EXPECT_EQ(futebol.size(), 67);
    EXPECT_EQ(nFutebol, 68);
    for (const auto& linha : futebol) {
        EXPECT_TRUE(linha.startsWith('"')) << linha.constData();
        EXPECT_EQ(linha.count('"'), 2) << linha.constData();   // o clube não
    }
    EXPECT_TRUE(std::any_of(futebol.begin(), futebol.end(),
                            [](const QByteArray& x) { return x.startsWith("\"1988 / 1989 (TCE)\"/"); }));
    const auto [capitais, nCapitais] = comAspas(0);
    // For the capitals only one cell contains a slash, so only one line is quoted.
    EXPECT_EQ(nCapitais, 241);
    ASSERT_EQ(capitais.size(), 1);
    EXPECT_TRUE(capitais[0].startsWith("\"Ilhas Malvinas/Falkland\"/"));
    const auto [eurovisao, nEurovisao] = comAspas(9);
    ASSERT_EQ(eurovisao.size(), 1);
    // For item 9 the quoted cell is in the second column: the year comes first, unquoted.
    EXPECT_TRUE(eurovisao[0].startsWith("1969/\""));
}

TEST(JanelaExibir, PdfNoDesktop) {
    // The checks read the PDF through the poppler command-line tools, so the test is skipped when
    // they are missing.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "sem poppler-utils";
    JanelaListagem l;
    const QString caminho = Desktop() + "/Orbek_Capitais.PDF";
    QFile::remove(caminho);
    // "zzz" leaves only the header visible, yet the PDF must still hold every row.
    l.Escrever("zzz");
    QTest::mouseClick(l.f->btPDF, Qt::LeftButton);
    EXPECT_TRUE(l.j.erros.isEmpty()) << l.j.erros.join("\n").toStdString();
    EXPECT_EQ(l.avisos, QStringList{"Ficheiro gravado no Desktop"});
    EXPECT_TRUE(l.f->Edit1->text().isEmpty());
    EXPECT_TRUE(Ler(caminho).startsWith("%PDF-"));

    const QString info = Correr("pdfinfo", {caminho});
    EXPECT_TRUE(info.contains("(A4)")) << info.toStdString();
    // The attribution text must appear in pdfinfo's output, which lists the document information
    // fields.
    EXPECT_TRUE(info.contains(QTexto(TextoAtribuicao))) << info.toStdString();
    // Colunas de 288 px à escala da largura útil: linhas de 21,2 pt, 34 por página com o
    // cabeçalho repetido, logo 240 linhas de dados em 8 páginas.
    EXPECT_TRUE(QRegularExpression(R"(Pages:\s+8\n)").match(info).hasMatch()) << info.toStdString();
    // -layout keeps the horizontal placement of text, so the centred footer and the page number
    // stay on one line.
    const QString pagina1 = Correr("pdftotext", {"-f", "1", "-l", "1", "-layout", caminho, "-"});
    EXPECT_TRUE(pagina1.contains("Capitais")) << pagina1.toStdString();
    EXPECT_TRUE(pagina1.contains("PAÍS"));
    EXPECT_TRUE(pagina1.contains("Abecásia"));
    // Rodapé: a atribuição ao centro e o número da página à direita, na mesma linha.
    const QRegularExpression rodape(QRegularExpression::escape(QTexto(TextoAtribuicao)) + R"(\s+1\s*$)",
                                    QRegularExpression::MultilineOption);
    EXPECT_TRUE(rodape.match(pagina1).hasMatch()) << pagina1.toStdString();
    // Todas as linhas, apesar do filtro que estava na caixa.
    const QString tudo = Correr("pdftotext", {caminho, "-"});
    EXPECT_TRUE(tudo.contains("Zimbábue"));
    EXPECT_TRUE(tudo.contains("Harare"));

    // A second export for item 7 must take its file name and title from that item's export name.
    l.Escolher(7);
    QTest::mouseClick(l.f->btPDF, Qt::LeftButton);
    const QString liga = Correr("pdftotext", {"-f", "1", "-l", "1", Desktop() + "/Orbek_Liga dos Campeções.PDF", "-"});
    EXPECT_TRUE(liga.contains("Liga dos Campeções")) << liga.toStdString();
    EXPECT_EQ(l.avisos.size(), 2);
}

TEST(JanelaExibir, CaixaDeSucessoVerdadeira) {
    JanelaListagem l;
    // With no callback the window shows a real QMessageBox, which QuandoModalAbrir catches below.
    l.w->DefinirAviso(nullptr);
    QString texto, titulo;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QuandoModalAbrir([&](QWidget* w) {
        auto* caixa = qobject_cast<QMessageBox*>(w);
        // A failed ASSERT inside the lambda only leaves the callback, so the values read stay at
        // their defaults and the checks after the click fail.
        ASSERT_NE(caixa, nullptr);
        texto = caixa->text();
        titulo = caixa->windowTitle();
        icone = caixa->icon();
        EXPECT_EQ(caixa->standardButtons(), QMessageBox::Ok);
        QTest::mouseClick(caixa->button(QMessageBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(l.f->btCSV, Qt::LeftButton);
    EXPECT_EQ(texto, "Ficheiro gravado no Desktop");
    EXPECT_EQ(titulo, "Velmora Quiz");
    EXPECT_EQ(icone, QMessageBox::Information);
    // After Ok is pressed no modal widget may remain open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Uma pasta no lugar do ficheiro: erro com o caminho, sem caixa de sucesso, nada deixado para trás.
TEST(JanelaExibir, FalhaAoGravarMostraOErro) {
    JanelaListagem l;
    for (auto [botao, nome] : {std::pair{l.f->btCSV, "Orbek_Capitais.CSV"}, {l.f->btPDF, "Orbek_Capitais.PDF"}}) {
        SCOPED_TRACE(nome);
        const QString caminho = Desktop() + "/" + nome;
        QFile::remove(caminho);
        // A folder at the export path, with a child folder inside so it is not empty, makes
        // creating the file fail; the child is checked afterwards to prove the export did not
        // delete it.
        ASSERT_TRUE(QDir().mkpath(caminho + "/dentro"));
        l.j.erros.clear();
        l.avisos.clear();
        l.Escrever("sao");
        QTest::mouseClick(botao, Qt::LeftButton);
        ASSERT_EQ(l.j.erros.size(), 1);
        // The reported error must start with the fixed prefix and the quoted path and continue
        // with more text after it.
        EXPECT_TRUE(l.j.erros[0].startsWith("Cannot create file \"" + caminho + "\". ")) << l.j.erros[0].toStdString();
        EXPECT_GT(l.j.erros[0].size(), QString("Cannot create file \"" + caminho + "\". ").size());
        EXPECT_TRUE(l.avisos.isEmpty());
        EXPECT_TRUE(QFileInfo(caminho + "/dentro").isDir());
        EXPECT_TRUE(Temporarios().isEmpty()) << Temporarios().join(' ').toStdString();
        // A janela continua utilizável, com a caixa vazia.
        EXPECT_TRUE(l.f->Edit1->text().isEmpty());
        EXPECT_EQ(l.g->LinhasVisiveis(), 241);
        // The folder is removed so the next pass and later tests can write the file.
        QDir(caminho).removeRecursively();
    }
}

// Só Sair ou a caixa de fecho fecham a listagem; Esc, na caixa de edição ou noutro sítio, não.
TEST(JanelaExibir, EscNaoFecha) {
    Janelas j;
    int abertaDepoisDoEsc = 0;
    QuandoModalAbrir([&](QWidget* w) {
        // Any other modal window is closed at once; only the listing window is driven.
        if (w != j.frmExibir) { w->close(); return; }
        auto* f = j.frmExibir->Formulario();
        // Esc is tried with focus in the line edit and on a button, and each time the window must
        // still be visible.
        for (QWidget* alvo : {static_cast<QWidget*>(f->Edit1), static_cast<QWidget*>(f->btCSV)}) {
            alvo->setFocus();
            QTest::keyClick(alvo, Qt::Key_Escape);
            if (j.frmExibir->isVisible()) ++abertaDepoisDoEsc;
        }
        QTest::mouseClick(f->btSair, Qt::LeftButton);
    });
    QTest::mouseClick(j.frmP->Formulario()->btExibir, Qt::LeftButton);
    // Two means the window stayed open after both Esc presses; Sair then closes it.
    EXPECT_EQ(abertaDepoisDoEsc, 2);
    EXPECT_FALSE(j.frmExibir->isVisible());
}

// Uma pilha enorme de marcas sobre uma letra não prende a caixa: ficam as que o Unicode admite
// seguidas, e o filtro dá o mesmo, porque as marcas não contam para ele.
TEST(JanelaExibir, CaixaLargaMarcasEmpilhadasAMaisSemMudarOFiltro) {
    JanelaListagem l;
    const QString marca(QChar(u'\u0301'));
    // Colar 20 000 marcas iguais sobre uma letra: ficam 30, e o filtro é o de "sao".
    l.f->Edit1->setText(QStringLiteral("sa") + marca.repeated(20000) + QStringLiteral("o"));
    EXPECT_EQ(l.f->Edit1->text(), QStringLiteral("sa") + marca.repeated(MaxMarcasSeguidas) + QStringLiteral("o"));
    // Marks do not count for the filter, so the result is that of "sao": 7 rows plus the header, 8
    // lines.
    EXPECT_EQ(l.g->LinhasVisiveis(), 8);
    // Uma a uma (como o método de entrada as mete), a 31.ª marca seguida não entra; uma letra nova
    // recomeça a conta.
    l.f->Edit1->clear();
    l.Escrever(QStringLiteral("sa"));
    // Inserted one at a time, 35 marks in a row still leave only 30.
    for (int i = 0; i < MaxMarcasSeguidas + 5; ++i) l.f->Edit1->insert(marca);
    l.Escrever(QStringLiteral("o"));
    // A mark after the new letter "o" is accepted, because the count restarts after each base
    // character.
    l.f->Edit1->insert(marca);
    EXPECT_EQ(l.f->Edit1->text(), QStringLiteral("sa") + marca.repeated(MaxMarcasSeguidas) + QStringLiteral("o") + marca);
    EXPECT_EQ(l.g->LinhasVisiveis(), 8);
    EXPECT_TRUE(l.j.erros.isEmpty());
}

