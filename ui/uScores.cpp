#include "ui/uScores.h"

#include "bank/banco.h"
#include "ui/centrar.h"
#include "ui/relatorio.h"
#include "ui_uScores.h"
#include "ui/uCats.h"
#include "ui/texto_qt.h"

#include <QApplication>
#include <QKeyEvent>

namespace velmora {

// Só o menu do sistema e o botão de fechar: nem minimizar nem maximizar. As bandeiras vão
// na construção: mudá-las depois volta a polir todos os filhos com a folha de estilo.
TfrmScores::TfrmScores(const Estatisticas& estatisticas, const TfrmCats& cats, QWidget* pai)
    : DialogoSecundario(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TfrmScores>()), estatisticas_(estatisticas), cats_(cats) {
    ui_->setupUi(this);
    setFixedSize(515, 409);
    auto* g = ui_->sGC;
    g->Dimensionar(3, 11);
    g->DefinirLarguras({160, 160, 160});
    g->DefinirAlturas(22, 22);
    g->FontesDaAplicacao();
    g->SemBarras();
    g->SoLeitura(true);

    connect(ui_->btFechar, &QPushButton::clicked, this, &QDialog::accept);
    FormCreate();
}

TfrmScores::~TfrmScores() = default;

void TfrmScores::FormCreate() {
    auto* g = ui_->sGC;
    const auto cabecalho = CabecalhoPontuacao();
    for (int c = 0; c < 3; ++c) g->DefinirCelula(c, 0, QTexto(cabecalho[c]));
    g->Alinhar(1, 0, Qt::AlignHCenter);
    g->Alinhar(2, 0, Qt::AlignHCenter);

    ui_->TP->setText(QString::number(estatisticas_.iTotalRespondidasGlobais));
    ui_->TRC->setText(QString::number(estatisticas_.iTotalRespostasCertasGlobais));

    for (Categoria k = 0; k < NumCategorias; ++k) {
        g->DefinirCelula(1, LinhaPontuacao(k), QString::number(estatisticas_.CatTotalPerguntas[k]));
        g->DefinirCelula(2, LinhaPontuacao(k), QString::number(estatisticas_.CatRespostasCertas[k]));
    }
    // Os nomes vêm da lista do diálogo de categorias, para as duas janelas dizerem o mesmo.
    for (Categoria j = 0; j < NumCategorias; ++j) {
        g->DefinirCelula(0, LinhaPontuacao(j), QTexto(cats_.NomeItem(j)));
        g->Alinhar(1, LinhaPontuacao(j), Qt::AlignHCenter);
        g->Alinhar(2, LinhaPontuacao(j), Qt::AlignHCenter);
    }
}

void TfrmScores::showEvent(QShowEvent* evento) {
    CentrarNoEcra(this);
    QDialog::showEvent(evento);
    Protegido([this] { FormCreate(); });
}


} // namespace velmora
