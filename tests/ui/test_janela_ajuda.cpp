// Janela de ajuda: conteúdo fixo, contagens do banco e legenda da barra de ferramentas.
#include "janelas_teste.h"
#include "ui_uAjuda.h"
#include "ui_uQuiz.h"

#include <QFile>
#include <QFontInfo>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::teste;

namespace {

// Abre a ajuda pelo botão da janela principal e corre `acao` com ela aberta. Se `acao` a deixar
// aberta, fecha-a (e falha), para o teste não ficar preso no ciclo modal.
template <class F>
void ComAjudaAberta(Janelas& j, F acao) {
    // Set only when the hook sees the help window itself, so the check after the click fails if
    // some other modal opened instead or none opened at all.
    bool aberta = false;
    // The hook has to be in place before the click below, because the click does not return until
    // the modal window closes, and the hook is the only code that runs while it is open.
    QuandoModalAbrir([&](QWidget* w) {
        // Any other modal window is closed at once without running `acao`, so an unexpected dialog
        // ends its loop instead of hanging the test.
        if (w != j.frmAjuda) { w->close(); return; }
        aberta = true;
        acao(*j.frmAjuda->Formulario());
        // Closing here lets the modal loop return even when `acao` forgot to close the window, so
        // one faulty test does not block the rest.
        if (j.frmAjuda->isVisible()) {
            ADD_FAILURE() << "a ajuda ficou aberta";
            j.frmAjuda->close();
        }
    });
    QTest::mouseClick(j.frmP->Formulario()->btAjuda, Qt::LeftButton);
    EXPECT_TRUE(aberta);
    // Both checks run after the click has returned, when the help window has closed again.
    EXPECT_FALSE(j.frmAjuda->isVisible());
}

// Returns an empty string when the file cannot be opened, so comparing two reads still passes if
// the statistics file was never written.
QString FicheiroEstatisticas() {
    QFile f(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Velmora/Velmora Quiz.reg");
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Flattens the grid row by row, with `Celula` taking the column first. With 6 rows of 4 columns,
// header row included, it gives the 24 strings in the order of the expected lists below.
QStringList Grelha(const GrelhaTexto& g) {
    QStringList celulas;
    for (int r = 0; r < g.NumLinhas(); ++r)
        for (int c = 0; c < g.NumColunas(); ++c) celulas << g.Celula(c, r);
    return celulas;
}

} // namespace

TEST(JanelaAjuda, FormaDaJanela) {
    Janelas j;
    auto* a = j.frmAjuda;
    auto* f = a->Formulario();
    EXPECT_EQ(a->windowTitle(), "Velmora Quiz");
    EXPECT_EQ(a->size(), QSize(593, 504));
    // Equal minimum and maximum sizes keep the window at exactly 593x504, so the user cannot
    // resize it.
    EXPECT_EQ(a->minimumSize(), a->maximumSize());
    EXPECT_TRUE(a->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(a->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(a->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(a->parentWidget(), j.frmP);

    // Exact pixel rectangles, so any change to the form's layout shows up here.
    const std::pair<QWidget*, QRect> posicoes[] = {
        {f->Label2, {29, 37, 515, 32}}, {f->G1, {12, 66, 561, 126}}, {f->Memo1, {12, 200, 560, 47}},
        {f->btFechar, {232, 464, 120, 32}},
    };
    for (const auto& [w, r] : posicoes) EXPECT_EQ(w->geometry(), r) << w->objectName().toStdString();
    EXPECT_EQ(f->Label1->pos(), QPoint(230, 4));
    EXPECT_EQ(f->Label1->text(), "Velmora Quiz");
    EXPECT_EQ(f->Label1->font().pixelSize(), 19);
    EXPECT_TRUE(f->Label1->font().bold());
    const std::pair<QFrame*, QRect> linhas[] = {
        {f->Bevel3, {164, 32, 250, 2}}, {f->Bevel2, {8, 260, 568, 2}}, {f->Bevel1, {5, 455, 568, 2}}};
    for (const auto& [b, r] : linhas) {
        EXPECT_EQ(b->geometry(), r) << b->objectName().toStdString();
        EXPECT_EQ(b->frameShape(), QFrame::HLine);
        EXPECT_EQ(b->frameShadow(), QFrame::Sunken);
    }
    EXPECT_EQ(f->btFechar->text(), "Fechar");
}

TEST(JanelaAjuda, Label2AnunciaOTotalDoBanco) {
    Janelas j;
    const QString texto = j.frmAjuda->Formulario()->Label2->text();
    // The pattern is anchored at both ends, so the whole label must match, and group 1 captures
    // the total.
    const auto m = QRegularExpression(
                       "^O jogo é composto por um total de (\\d+) perguntas, distribuídas por 10 Categorias:$")
                       .match(texto);
    ASSERT_TRUE(m.hasMatch()) << texto.toStdString();
    int soma = 0;
    // Three independent sources must agree: the sum of the per-category count texts,
    // `TotalPerguntas()` and the literal. The grid's counts 240+118+231+628+953+67+184+155+288+66
    // add up to 2930.
    for (Categoria c = 0; c < NumCategorias; ++c) soma += QTexto(TextoContagem(c)).toInt();
    EXPECT_EQ(m.captured(1).toInt(), soma);
    EXPECT_EQ(m.captured(1).toInt(), TotalPerguntas());
    EXPECT_EQ(m.captured(1), "2930");
    EXPECT_TRUE(j.frmAjuda->Formulario()->Label2->wordWrap());
    EXPECT_TRUE(j.frmAjuda->Formulario()->Label2->alignment() & Qt::AlignHCenter);
}

TEST(JanelaAjuda, GrelhaComAsDezCategorias) {
    Janelas j;
    auto* g = j.frmAjuda->Formulario()->G1;
    // One header row, then five rows that each hold two category/count pairs, which gives the ten
    // categories in four columns.
    const QStringList esperado{
        "CATEGORIA", "PERGUNTAS", "CATEGORIA", "PERGUNTAS",
        "Capitais (País/Capital)", "240", "Química (Elemento/Nº Atómico)", "118",
        "Livros (Livro/Autor)", "231", "Jogos Olímpicos (Atleta/Modalidade)", "628",
        "Nobel (Laureado/Categoria)", "953", "Futebol LC/TCE (Ano/Clube Vencedor", "67",
        "Cinema (Filme/Realizador)", "184", "Satélites", "155",
        "Música (Álbum/Autor)", "288", "Festival Eurovisão", "66",
    };
    EXPECT_EQ(Grelha(*g), esperado);
    // Cada contagem é o número de linhas da sua tabela.
    for (Categoria c = 0; c < NumCategorias; ++c) {
        // `CelulaAjudaDe` places each category's count in the grid, and that cell must hold the
        // row count of the category's own table, not a fixed number.
        const CelulaAjuda cel = CelulaAjudaDe(c);
        EXPECT_EQ(g->Celula(cel.colunaContagem, cel.linha).toInt(), NumLinhas(c)) << c;
    }

    const int larguras[] = {200, 80, 200, 80};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(g->columnWidth(c), larguras[c]);
    EXPECT_EQ(g->horizontalHeader()->height(), 24);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(g->rowHeight(r), 20);
    // Row 0 reads the horizontal header, because the header is not a model row. Every other row r
    // reads model row r-1, so r=1, c=1 reads index(0,1), which is the "240" count.
    const auto alinhamento = [g](int c, int r) {
        const QVariant v = r == 0 ? g->model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole)
                                  : g->model()->index(r - 1, c).data(Qt::TextAlignmentRole);
        return Qt::Alignment(v.toInt()) & Qt::AlignHorizontal_Mask;
    };
    // Only the counts, in the odd columns of the data rows, are centred. Headers and category
    // names stay left-aligned.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(alinhamento(c, r), r > 0 && c % 2 == 1 ? Qt::AlignHCenter : Qt::AlignLeft) << c << "," << r;
    EXPECT_TRUE(g->horizontalHeader()->font().bold());
    EXPECT_EQ(g->font().pixelSize(), 11);
    EXPECT_FALSE(g->font().bold());
    // The grid is disabled and takes no focus. The black text colour for the disabled state keeps
    // it as readable as an enabled grid.
    EXPECT_FALSE(g->isEnabled());
    EXPECT_EQ(g->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(g->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(g->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(g->palette().color(QPalette::Disabled, QPalette::Text), QColor(Qt::black));
    // Sem moldura: as colunas ocupam a grelha desde o primeiro píxel.
    g->ensurePolished();
    EXPECT_EQ(g->viewport()->geometry().left(), 0);
    EXPECT_EQ(g->horizontalHeader()->geometry().top(), 0);
}

TEST(JanelaAjuda, MemoComAsTresLinhas) {
    Janelas j;
    auto* m = j.frmAjuda->Formulario()->Memo1;
    // Splitting on newlines must give exactly three lines, trailing spaces included, so a lost or
    // added space in the text fails here.
    const QStringList linhas = m->toPlainText().split('\n');
    const QStringList esperadas{
        "Cada série é composta por 20 perguntas selecionadas de modo aleatório. ",
        "Dado o sorteio ser aleatório, algumas perguntas poderão aparecer mais vezes ou, no limite, nunca aparecer.",
        "Para cada pergunta são apresentadas 4 respostas possíveis, sendo que uma delas é a correta. ",
    };
    EXPECT_EQ(linhas, esperadas);
    // Every paragraph block of the document must be centred, not only the first one.
    for (QTextBlock b = m->document()->begin(); b.isValid(); b = b.next())
        EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << b.text().toStdString();
    // The memo is meant to be editable. A later test types into it and expects the text to stay.
    EXPECT_FALSE(m->isReadOnly());
    EXPECT_EQ(m->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(m->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(m->lineWrapMode(), QTextEdit::WidgetWidth);
    m->ensurePolished();
    // The colour is read after polishing, because the style sheet can replace the palette.
    EXPECT_EQ(m->palette().color(QPalette::Text), QColor(128, 0, 0));
    EXPECT_EQ(m->font().pixelSize(), 11);
    EXPECT_EQ(QFontInfo(m->font()).family(), QFontInfo(j.frmAjuda->font()).family());
}

TEST(JanelaAjuda, LegendaDaBarraDeFerramentas) {
    Janelas j;
    auto* a = j.frmAjuda;
    auto* p = j.frmP->Formulario();
    // `nota` set to nullptr means the entry has no note. `textoNota` set to nullptr means the note
    // uses the shared text `indisp`.
    struct Entrada {
        const char* imagem;
        QToolButton* botao;
        QPoint posImagem;
        const char* titulo;
        const char* textoTitulo;
        const char* nota;   // nullptr: sem nota
        QPoint posNota;
        const char* textoNota;
        const char* descricao;
        const char* textoDescricao;
    };
    const QString indisp = "(indisponível durante as respostas) ";
    const Entrada entradas[] = {
        {"Image1", p->btIniciar, {13, 270}, "Label3", "Jogar: ", "Label13", {97, 273}, nullptr, "Label4",
         "Inicia uma série de 20 perguntas,"},
        {"Image7", p->SelCat, {13, 316}, "Label5", "Categoria:", "Label18", {125, 319}, nullptr, "Label6",
         "Selecionar uma categoria."},
        {"Image6", p->btExibir, {13, 362}, "Label7", "Listar:", "Label19", {100, 365}, nullptr, "Label8",
         "Listas com todas as perguntas e respostas."},
        {"Image5", p->btScores, {13, 408}, "Label9", "Pontuação:", "Label20", {132, 411}, nullptr, "Label10",
         "Registo dos jogos efetuados."},
        {"Image4", p->btAjuda, {318, 270}, "Label11", "Ajuda:", "Label21", {403, 273}, nullptr, "Label12",
         "Esta janela."},
        {"Image3", p->btParar, {318, 316}, "Label14", "Parar:", "Label22", {405, 319},
         "(disponível durante as respostas) ", "Label15", "Interrompe a série corrente."},
        {"Image2", p->btSair, {318, 362}, "Label16", "Sair:", nullptr, {}, nullptr, "Label17",
         "Fecha o jogo e sai da aplicação."},
    };
    // Looks up a label by object name and returns null when it is absent, which is why each result
    // is asserted before use.
    const auto rotulo = [a](const char* nome) { return a->findChild<QLabel*>(QString::fromLatin1(nome)); };
    // Os rótulos ganham a largura do texto quando a janela abre.
    a->show();
    QApplication::processEvents();
    for (const Entrada& e : entradas) {
        SCOPED_TRACE(e.titulo);
        QLabel* imagem = rotulo(e.imagem);
        ASSERT_NE(imagem, nullptr);
        EXPECT_EQ(imagem->geometry(), QRect(e.posImagem, QSize(32, 32)));
        // A mesma imagem que o botão da barra mostra.
        const QImage desenho = imagem->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(desenho.size(), QSize(32, 32));
        EXPECT_EQ(desenho, e.botao->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32));

        // Título e descrição alinhados à direita da imagem, a descrição na linha de baixo.
        QLabel* titulo = rotulo(e.titulo);
        QLabel* descricao = rotulo(e.descricao);
        ASSERT_TRUE(titulo && descricao);
        // The title sits 39 px to the right of images in the left column (x=13) and 38 px to the
        // right in the right column (x=318). For example, Image1 at (13,270) puts the title at
        // (52,270) and the description at (52,288).
        const QPoint posTitulo(e.posImagem.x() + (e.posImagem.x() == 13 ? 39 : 38), e.posImagem.y());
        EXPECT_EQ(titulo->pos(), posTitulo);
        EXPECT_EQ(descricao->pos(), posTitulo + QPoint(0, 18));
        EXPECT_EQ(titulo->text(), QString::fromUtf8(e.textoTitulo));
        EXPECT_EQ(descricao->text(), QString::fromUtf8(e.textoDescricao));
        for (QLabel* l : {titulo, descricao}) {
            EXPECT_EQ(l->font().pixelSize(), 13);
            // A label only gets its text's width after the window is shown, hence the show and
            // event processing before the loop.
            EXPECT_EQ(l->width(), l->sizeHint().width()) << "do tamanho do texto";
        }
        EXPECT_TRUE(titulo->font().bold());
        EXPECT_FALSE(descricao->font().bold());

        // Only "Sair" has no note, so the note checks are skipped just for it.
        if (!e.nota) continue;
        QLabel* nota = rotulo(e.nota);
        ASSERT_NE(nota, nullptr);
        EXPECT_EQ(nota->pos(), e.posNota);
        // "Parar" has its own note text; the other five show the shared "indisponível" text.
        EXPECT_EQ(nota->text(), e.textoNota ? QString::fromUtf8(e.textoNota) : indisp);
        nota->ensurePolished();
        EXPECT_EQ(nota->palette().color(QPalette::WindowText), QColor(128, 128, 128));
        EXPECT_EQ(nota->font().pixelSize(), 11);
        EXPECT_FALSE(nota->font().bold());
        const QString familia = QFontInfo(nota->font()).family();
        // Carlito is accepted as a face with the same metrics as Calibri on systems that do not
        // have Calibri.
        EXPECT_TRUE(familia == "Calibri" || familia == "Carlito") << familia.toStdString();
        // A nota começa logo a seguir ao título, sem o tapar.
        EXPECT_GE(nota->x(), titulo->x() + titulo->fontMetrics().horizontalAdvance(titulo->text().trimmed()));
    }
    // Seis notas, uma por entrada menos "Sair".
    EXPECT_EQ(a->findChildren<QLabel*>(QRegularExpression("^Label(1[389]|2[0-2])$")).size(), 6);
}

TEST(JanelaAjuda, FocoEmFecharEEscNaoFecha) {
    Janelas j;
    ComAjudaAberta(j, [&](Ui::TfrmAjuda& f) {
        // When the window opens, focus is on "Fechar", and Escape must not close the window.
        EXPECT_EQ(j.frmAjuda->focusWidget(), f.btFechar);
        QTest::keyClick(f.btFechar, Qt::Key_Escape);
        EXPECT_TRUE(j.frmAjuda->isVisible());
        // Do botão o foco passa ao memo; a grelha fica de fora.
        QTest::keyClick(f.btFechar, Qt::Key_Tab);
        EXPECT_EQ(j.frmAjuda->focusWidget(), f.Memo1);
        QTest::keyClick(f.Memo1, Qt::Key_Escape);
        EXPECT_TRUE(j.frmAjuda->isVisible());
        // The window has to be closed here, because `ComAjudaAberta` expects it hidden once `acao`
        // returns.
        j.frmAjuda->close();   // a caixa de fecho
    });
    // Ao reabrir o foco volta a "Fechar", mesmo tendo ficado no memo; Enter e Espaço fecham.
    for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Space}) {
        // Each reopening is a fresh modal run, so focus must be back on "Fechar" even though the
        // first run left it in the memo.
        ComAjudaAberta(j, [&](Ui::TfrmAjuda& f) {
            EXPECT_EQ(j.frmAjuda->focusWidget(), f.btFechar);
            // If this key does not close the window, `ComAjudaAberta` closes it and records a
            // failure.
            QTest::keyClick(f.btFechar, tecla);
        });
    }
}

TEST(JanelaAjuda, AbrirEFecharNaoMudaNada) {
    Janelas j;
    auto* f = j.frmAjuda->Formulario();
    // Non-default values are set first, so a reset to defaults while the help is open would show
    // up in the comparisons below.
    j.estado.CategoriaAtual = 4;
    j.estatisticas.CatRespostasCertas[3] = 9;
    // Copies taken before the help opens, compared field by field at the end.
    const EstadoJogo estado = j.estado;
    const Estatisticas estatisticas = j.estatisticas;
    const QString ficheiro = FicheiroEstatisticas();
    const QStringList grelha = Grelha(*f->G1);
    const QString label2 = f->Label2->text();

    ComAjudaAberta(j, [&](Ui::TfrmAjuda& f) {
        // Cliques e teclas na grelha não fazem nada.
        QTest::mouseClick(f.G1->viewport(), Qt::LeftButton, {}, QPoint(250, 50));
        QTest::mouseDClick(f.G1->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
        QTest::keyClicks(f.G1, "abc");
        EXPECT_EQ(Grelha(*f.G1), grelha);
        EXPECT_EQ(j.frmAjuda->focusWidget(), f.btFechar);
        // O que se escreve no memo fica lá.
        f.Memo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(f.Memo1, "xyz");
        QTest::mouseClick(f.btFechar, Qt::LeftButton);
    });
    // The second run checks that the grid and the count label are unchanged, while the typed memo
    // text survives closing and reopening.
    ComAjudaAberta(j, [&](Ui::TfrmAjuda& f) {
        EXPECT_EQ(Grelha(*f.G1), grelha);
        EXPECT_EQ(f.Label2->text(), label2);
        EXPECT_TRUE(f.Memo1->toPlainText().endsWith("correta. xyz"));
        QTest::mouseClick(f.btFechar, Qt::LeftButton);
    });

    EXPECT_EQ(j.estado.CategoriaAtual, estado.CategoriaAtual);
    EXPECT_EQ(j.estado.CategoriaSelecionada, estado.CategoriaSelecionada);
    EXPECT_EQ(j.estado.PrimeiroJogo, estado.PrimeiroJogo);
    EXPECT_EQ(j.estado.Respondidas, estado.Respondidas);
    EXPECT_EQ(j.estado.NomeCategoria, estado.NomeCategoria);
    EXPECT_EQ(j.estatisticas.iTotalRespondidasGlobais, estatisticas.iTotalRespondidasGlobais);
    EXPECT_EQ(j.estatisticas.CatTotalPerguntas, estatisticas.CatTotalPerguntas);
    EXPECT_EQ(j.estatisticas.CatRespostasCertas, estatisticas.CatRespostasCertas);
    EXPECT_EQ(FicheiroEstatisticas(), ficheiro);
    // The title screen in the main window must still show after the help has been closed twice.
    EXPECT_TRUE(j.frmP->Formulario()->pDisplay->isVisible());
    // Any error reported during the two runs is listed in the failure message.
    EXPECT_TRUE(j.erros.isEmpty()) << j.erros.join("\n").toStdString();
}

// O memo edita-se, mas o Tab passa o foco em vez de escrever uma tabulação.
TEST(JanelaAjuda, TabNoMemoPassaOFoco) {
    Janelas j;
    ComAjudaAberta(j, [&](Ui::TfrmAjuda& f) {
        const QString antes = f.Memo1->toPlainText();
        // Focus starts on "Fechar", so it is moved to the memo before Tab is pressed.
        f.Memo1->setFocus();
        QTest::keyClick(f.Memo1, Qt::Key_Tab);
        EXPECT_EQ(f.Memo1->toPlainText(), antes);
        EXPECT_NE(j.frmAjuda->focusWidget(), f.Memo1);
        // Nothing in this test presses "Fechar", so the window is closed here to end the modal
        // loop.
        j.frmAjuda->close();
    });
}
