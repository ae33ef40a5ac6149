#include "ui/uCats.h"

#include "ui/centrar.h"
#include "ui/relatorio.h"
#include "ui_uCats.h"
#include "ui/texto_qt.h"

#include <QKeyEvent>
#include <QRadioButton>

namespace velmora {

// Sem botões na barra de título: OK é a única saída. As bandeiras vão na construção: mudá-las
// depois volta a polir todos os filhos com a folha de estilo.
TfrmCats::TfrmCats(Jogo& jogo, QWidget* pai)
    : DialogoSecundario(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::TfrmCats>()), jogo_(jogo) {
    ui_->setupUi(this);
    setFixedSize(460, 300);
    QFont fonteLista(QStringLiteral("Tahoma"));
    fonteLista.setPixelSize(13);
    // Os itens vêm do catálogo, pela ordem das categorias: 0..4 na coluna da esquerda.
    for (Categoria k = 0; k < NumCategorias; ++k) {
        auto* b = new QRadioButton(QTexto(NomeDialogo(k)), ui_->rCats);
        b->setObjectName(QStringLiteral("rCats%1").arg(k));
        b->setFont(fonteLista);
        ui_->rCatsLayout->addWidget(b, k % 5, k / 5);
        grupo_.addButton(b, k);
    }
    // A legenda "Categorias" tem a letra dos itens.
    ui_->rCats->setFont(fonteLista);
    grupo_.button(0)->setChecked(true);
    // OK é o primeiro na ordem de tabulação: recebe o foco ao abrir.
    setTabOrder(ui_->btFechar, grupo_.button(0));
    ui_->btFechar->setFocus();

    connect(&grupo_, &QButtonGroup::idClicked, this,
            [this](int id) { Protegido([this, id] { jogo_.DialogoRCatsClick(id); }); });
    connect(ui_->btFechar, &QPushButton::clicked, this, [this] {
        Protegido([this] { jogo_.DialogoBtFecharClick(grupo_.checkedId()); });
        accept();
    });
}

TfrmCats::~TfrmCats() = default;

std::u16string TfrmCats::NomeItem(Categoria k) const {
    auto* b = grupo_.button(k);
    return b ? U16(b->text()) : std::u16string();
}

void TfrmCats::Selecionar(int indice) {
    if (indice < 0) {
        // Nenhum item: o grupo exclusivo não deixa desmarcar, por isso suspende-se a regra.
        grupo_.setExclusive(false);
        for (auto* b : grupo_.buttons()) b->setChecked(false);
        grupo_.setExclusive(true);
    } else {
        grupo_.button(indice)->setChecked(true);
    }
}

void TfrmCats::showEvent(QShowEvent* evento) {
    CentrarNoEcra(this);
    QDialog::showEvent(evento);
    Protegido([this] { Selecionar(Jogo::DialogoFormActivate(jogo_.Estado())); });
}


} // namespace velmora
