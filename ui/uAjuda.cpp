#include "ui/uAjuda.h"

#include "bank/banco.h"
#include "ui/centrar.h"
#include "ui_uAjuda.h"
#include "ui/texto_qt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>

namespace velmora {

// Fechar e minimizar; maximizar não faz sentido numa janela de tamanho fixo. As bandeiras vão na
// construção: mudá-las depois volta a polir todos os filhos com a folha de estilo.
TfrmAjuda::TfrmAjuda(QWidget* pai)
    : DialogoSecundario(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TfrmAjuda>()) {
    ui_->setupUi(this);
    setFixedSize(593, 504);
    auto* g = ui_->G1;
    g->Dimensionar(4, 6);
    g->DefinirLarguras({200, 80, 200, 80});
    g->DefinirAlturas(24, 20);
    g->FontesDaAplicacao();
    g->DefinirMoldura(false);
    g->SemBarras();
    g->SoLeitura(true);
    for (int c = 0; c < 4; ++c) g->DefinirCelula(c, 0, c % 2 == 0 ? QStringLiteral("CATEGORIA") : QStringLiteral("PERGUNTAS"));
    for (int r = 1; r < 6; ++r) {
        g->Alinhar(1, r, Qt::AlignHCenter);
        g->Alinhar(3, r, Qt::AlignHCenter);
    }

    // Texto centrado, também nas linhas que o jogador escreva depois.
    QTextCursor tudo(ui_->Memo1->document());
    tudo.select(QTextCursor::Document);
    QTextBlockFormat centrado;
    centrado.setAlignment(Qt::AlignHCenter);
    tudo.mergeBlockFormat(centrado);
    ui_->Memo1->document()->setModified(false);
    // O memo edita-se, mas o Tab passa ao controlo seguinte em vez de escrever uma tabulação.
    ui_->Memo1->setTabChangesFocus(true);

    connect(ui_->btFechar, &QPushButton::clicked, this, &QDialog::accept);
    FormCreate();
}

TfrmAjuda::~TfrmAjuda() = default;

void TfrmAjuda::FormCreate() {
    for (Categoria c = 0; c < NumCategorias; ++c) {
        const CelulaAjuda celula = CelulaAjudaDe(c);
        ui_->G1->DefinirCelula(celula.colunaRotulo, celula.linha, QTexto(RotuloAjuda(c)));
        ui_->G1->DefinirCelula(celula.colunaContagem, celula.linha, QTexto(TextoContagem(c)));
    }
}

void TfrmAjuda::showEvent(QShowEvent* evento) {
    // Os rótulos da legenda e o título têm a largura do texto. Medi-los obriga a carregar as
    // fontes (Calibri incluída), por isso faz-se na primeira abertura e não no arranque.
    if (!medida_) {
        for (QLabel* r : findChildren<QLabel*>()) {
            const QString nome = r->objectName();
            if (nome == QLatin1String("Label1") || (nome.startsWith(QLatin1String("Label")) && nome.mid(5).toInt() >= 3))
                r->adjustSize();
        }
        medida_ = true;
    }
    CentrarNoEcra(this);
    QDialog::showEvent(evento);
    // Ao abrir, Enter ou Espaço fecham, mesmo que da vez anterior o foco tenha ficado no memo.
    ui_->btFechar->setFocus(Qt::OtherFocusReason);
}


} // namespace velmora
