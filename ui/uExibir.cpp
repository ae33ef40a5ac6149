#include "ui/uExibir.h"

#include "bank/banco.h"
#include "engine/jogo.h"
#include "ui/relatorio.h"
#include "ui_uExibir.h"
#include "ui/centrar.h"
#include "ui/texto_qt.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>

#include <array>
#include <limits>
#include <vector>

namespace velmora {
namespace {

std::u16string_view Vista(const QString& s) {
    return {reinterpret_cast<const char16_t*>(s.constData()), static_cast<std::size_t>(s.size())};
}

const QString TextoGravado = QStringLiteral("Ficheiro gravado no Desktop");
constexpr std::array<int, 2> Larguras{288, 288};
constexpr int AlturaLinha = 22;
constexpr int AlturaLetra = 13;   // Tahoma 10 pt

} // namespace

// Bandeiras dadas na construção: mudá-las depois volta a polir todos os filhos com a folha de estilo.
TfrmExibir::TfrmExibir(QWidget* pai)
    : DialogoSecundario(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TfrmExibir>()) {
    ui_->setupUi(this);
    setFixedSize(794, 511);

    // A fonte de base (Tahoma 11 px) vem da aplicação; a grelha tem fontes próprias.
    auto* g = ui_->G1;
    QFont dados(QStringLiteral("Tahoma"));
    dados.setPixelSize(AlturaLetra);
    QFont cabecalho(dados);
    cabecalho.setBold(true);
    g->DefinirFontes(cabecalho, dados);
    g->DefinirAlturas(AlturaLinha, AlturaLinha);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    g1S_.largurasColunas = Larguras;
    g1S_.alturaLinha = AlturaLinha;
    g1S_.alturaLetra = AlturaLetra;
    g1S_.atribuicao = std::u16string(TextoAtribuicao);

    // Os textos dos itens vêm do catálogo; o .ui só os repete para quem abre o formulário.
    const QList<QRadioButton*> itens =
        ui_->iCategoria->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (auto* b : itens) {
        const int i = b->objectName().mid(10).toInt();
        b->setText(QTexto(Listagem(i).item));
        categorias_.addButton(b, i);
    }
    colunas_.addButton(ui_->RG1, 0);
    colunas_.addButton(ui_->RG2, 1);
    ui_->Edit1->setMaxLength(std::numeric_limits<int>::max());
    ui_->Edit1->setValidator(new ValidadorFiltro(ui_->Edit1));

    // idToggled e não idClicked: clicar no item já escolhido não volta a encher a grelha.
    connect(&categorias_, &QButtonGroup::idToggled, this, [this](int, bool marcado) {
        if (marcado) Protegido([this] { iCategoriaClick(); });
    });
    connect(ui_->Edit1, &QLineEdit::textChanged, this,
            [this](const QString& t) { Protegido([this, &t] { Edit1Change(t); }); });
    connect(ui_->btCSV, &QPushButton::clicked, this, [this] { Protegido([this] { btCSVClick(); }); });
    connect(ui_->btPDF, &QPushButton::clicked, this, [this] { Protegido([this] { btPDFClick(); }); });
    connect(ui_->btSair, &QPushButton::clicked, this, [this] { Protegido([this] { close(); }); });

    Protegido([this] { FormCreate(); });
}

TfrmExibir::~TfrmExibir() = default;

void TfrmExibir::FormCreate() {
    ui_->Edit1->clear();
    ui_->Panel3->setText(QTexto(TextoAtribuicao));
    ExibirEncherTabela(this);
}

void TfrmExibir::showEvent(QShowEvent* evento) {
    CentrarNoEcra(this);
    QDialog::showEvent(evento);
    Protegido([this] { FormActivate(); });
}


// Só a abertura conta como ativação: com a janela modal, as únicas outras janelas que a podem
// tapar são as caixas das exportações, e essas já encontram o filtro vazio.
void TfrmExibir::FormActivate() {
    ui_->Edit1->clear();
}

void TfrmExibir::iCategoriaClick() {
    ui_->Edit1->clear();
    ExibirEncherTabela(this);
}

void TfrmExibir::Edit1Change(const QString& texto) {
    // A coluna lê-se agora: trocar RG1/RG2 só pesa na tecla seguinte.
    const auto& linhas = filtro_.Filtrar(texto, ui_->RG1->isChecked() ? 0 : 1);
    if (texto.isEmpty())
        ui_->G1->MostrarTodas();
    else
        ui_->G1->MostrarLinhas(linhas);
}

void TfrmExibir::ExibirEncherTabela(QObject*) {
    const EntradaListagem& e = Listagem(categorias_.checkedId());
    const Categoria c = e.categoria;
    const int n = NumLinhas(c);
    auto* g = ui_->G1;
    g->LimparTudo();
    g->Dimensionar(2, n + 1);
    // As colunas só existem depois de dimensionar a grelha; antes disso as larguras perdem-se.
    g->DefinirLarguras({Larguras.begin(), Larguras.end()});
    g->DefinirCelula(0, 0, QTexto(e.cabecalho0));
    g->DefinirCelula(1, 0, QTexto(e.cabecalho1));
    std::vector<LinhaTabela> linhas;
    linhas.reserve(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
        linhas.push_back({Chave(c, r), Resposta(c, r)});
        g->DefinirCelula(0, r + 1, QTexto(linhas.back()[0]));
        g->DefinirCelula(1, r + 1, QTexto(linhas.back()[1]));
    }
    g->scrollToTop();
    // As duas colunas preparam-se aqui, uma vez, para as teclas não pagarem por isso.
    filtro_.DefinirTabela(linhas);
    nomeExportacao_ = e.nomeExportacao;
}

Tabela TfrmExibir::TabelaGrelha() const {
    const auto& m = static_cast<const ModeloGrelha&>(*ui_->G1->model());
    Tabela t;
    t.reserve(static_cast<std::size_t>(m.Linhas()));
    for (int l = 0; l < m.Linhas(); ++l) t.push_back({Vista(m.Celula(0, l)), Vista(m.Celula(1, l))});
    return t;
}

void TfrmExibir::btCSVClick() {
    ui_->Edit1->clear();
    const char16_t separador = SeparadorLista();   // o do momento: o utilizador pode tê-lo mudado
    const auto caminho = CaminhoExportacao(ObterPastaEspecial(0), nomeExportacao_, u".CSV");
    GravarAtomico(caminho, GerarCSV(TabelaGrelha(), separador));
    Avisar(TextoGravado);
}

void TfrmExibir::btPDFClick() {
    ui_->Edit1->clear();
    g1S_.cabecalho = nomeExportacao_;
    const auto caminho = CaminhoExportacao(ObterPastaEspecial(0), nomeExportacao_, u".PDF");
    GravarAtomico(caminho, GerarPDF(TabelaGrelha(), g1S_));
    Avisar(TextoGravado);
}

void TfrmExibir::DefinirAviso(FuncaoAviso aviso) { aviso_ = std::move(aviso); }

void TfrmExibir::Avisar(const QString& mensagem) {
    if (aviso_) {
        aviso_(mensagem);
        return;
    }
    QMessageBox caixa(QMessageBox::Information, QStringLiteral("Velmora Quiz"), mensagem, QMessageBox::Ok, this);
    caixa.exec();
}

} // namespace velmora
