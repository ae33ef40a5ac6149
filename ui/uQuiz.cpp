#include "ui/uQuiz.h"

#include "ui/acessivel.h"
#include "ui/centrar.h"
#include "ui/icone_svg.h"
#include "ui_uQuiz.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QThread>

namespace velmora {
namespace {

// Folha de estilo que o formulário deu ao painel, guardada antes de qualquer mudança de cor.
constexpr const char* AspetoFormulario = "aspetoFormulario";

// Os sete botões da barra: a imagem (:/icones/<imagem>.svg) e o que fazem, para os leitores de ecrã.
struct BotaoBarra {
    QToolButton* Ui::TfrmP::*botao;
    const char* imagem;
    const char* descricao;
};
constexpr BotaoBarra BotoesBarra[] = {
    {&Ui::TfrmP::btIniciar, "jogar", "Começa uma série de 20 perguntas"},
    {&Ui::TfrmP::SelCat, "categorias", "Escolhe a categoria das perguntas"},
    {&Ui::TfrmP::btExibir, "listar", "Mostra a tabela de cada categoria e exporta-a"},
    {&Ui::TfrmP::btScores, "pontuacao", "Mostra as estatísticas acumuladas"},
    {&Ui::TfrmP::btAjuda, "ajuda", "Mostra as categorias e explica a barra de ferramentas"},
    {&Ui::TfrmP::btParar, "parar", "Abandona a série sem a contar"},
    {&Ui::TfrmP::btSair, "sair", "Termina o programa"},
};

QString CorCss(Cor cor) {
    const auto v = static_cast<std::uint32_t>(cor);
    return QStringLiteral("rgb(%1,%2,%3)").arg((v >> 16) & 0xFF).arg((v >> 8) & 0xFF).arg(v & 0xFF);
}

} // namespace

// Menu do sistema e minimizar, sem maximizar. As bandeiras vão na construção: mudá-las
// depois volta a polir todos os filhos com a folha de estilo.
TfrmP::TfrmP(QWidget* pai)
    : QWidget(pai, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TfrmP>()) {
    ui_->setupUi(this);
    setFixedSize(710, 421);
    // Os ícones não vêm do .ui: IconeSvg só lê cada SVG quando o desenha.
    setWindowIcon(IconeSvg(QStringLiteral(":/icones/icone.svg")));
    // O jogo não tem atalhos de teclado: os botões da barra nunca ficam com o foco, por isso nem
    // o Tab lá chega nem o Espaço ou o Enter os carregam.
    for (const BotaoBarra& b : BotoesBarra) {
        QToolButton* botao = ui_.get()->*b.botao;
        botao->setIcon(IconeSvg(QStringLiteral(":/icones/%1.svg").arg(QLatin1String(b.imagem))));
        botao->setFocusPolicy(Qt::NoFocus);
    }

    // Barra de estado: quatro painéis rebaixados de largura fixa, encostados uns aos outros.
    auto* barra = new QHBoxLayout(ui_->SB);
    barra->setContentsMargins(0, 0, 0, 0);
    barra->setSpacing(0);
    const int larguras[4] = {325, 220, 80, 80};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(ui_->SB);
        l->setObjectName(QStringLiteral("SBPainel%1").arg(i));
        l->setFixedWidth(larguras[i]);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setIndent(3);
        l->setAlignment((i == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
        barra->addWidget(l);
        paineis_[i] = l;
    }
    barra->addStretch();

    for (int i = 0; i < 4; ++i) {
        Escolha(i)->setCursor(Qt::PointingHandCursor);
        Escolha(i)->setProperty(AspetoFormulario, Escolha(i)->styleSheet());
        connect(Escolha(i), &PainelEscolha::clicado, this, [this, i] { EscolhaClicada(i); });
    }
    ui_->pRCE->setProperty(AspetoFormulario, ui_->pRCE->styleSheet());
    ui_->pPergunta->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui_->pPergunta->setEnabled(false);
    ui_->lbCatSel->hide();
    ui_->pRCE->hide();

    connect(ui_->btIniciar, &QToolButton::clicked, this, [this] {
        emit jogarClicado();
        // Com a série no ecrã, o foco fica no ecrã das perguntas, como depois de cada resposta.
        if (!ui_->pDisplay->isVisible()) ui_->pCentral->setFocus(Qt::OtherFocusReason);
    });
    connect(ui_->SelCat, &QToolButton::clicked, this, &TfrmP::selCatClicado);
    connect(ui_->btParar, &QToolButton::clicked, this, &TfrmP::pararClicado);
    connect(ui_->btSair, &QToolButton::clicked, this, [] { QApplication::quit(); });
    connect(ui_->btExibir, &QToolButton::clicked, this, &TfrmP::listarClicado);
    connect(ui_->btScores, &QToolButton::clicked, this, &TfrmP::pontuacaoClicada);
    connect(ui_->btAjuda, &QToolButton::clicked, this, &TfrmP::ajudaClicada);
    NomearParaLeitores();
}

void TfrmP::NomearParaLeitores() {
    RegistarAcessibilidade();
    // Os botões só têm imagem: o nome é a dica que o rato mostra.
    for (const BotaoBarra& b : BotoesBarra) {
        QToolButton* botao = ui_.get()->*b.botao;
        Nomear(botao, botao->toolTip(), QString::fromUtf8(b.descricao));
    }
    // Os rótulos leem-se pelo seu texto; a descrição diz o que são.
    ui_->pPergunta->setAccessibleDescription(QStringLiteral("Pergunta"));
    for (int i = 0; i < 4; ++i) Escolha(i)->setAccessibleDescription(QStringLiteral("Resposta %1").arg(i + 1));
    ui_->lbCatSel->setAccessibleDescription(QStringLiteral("Enunciado da categoria"));
    ui_->pRCE->setAccessibleDescription(QStringLiteral("Resultado da resposta"));
    ui_->lbSel->setAccessibleDescription(QStringLiteral("Categoria escolhida"));
    ui_->lbCat->setAccessibleDescription(QStringLiteral("Categoria da série terminada"));
    ui_->lbFim->setAccessibleDescription(QStringLiteral("Resultado da série"));
    Nomear(ui_->pCentral, QStringLiteral("Ecrã das perguntas"));
    const char* paineis[4] = {"Atribuição", "Categoria", "Pontuação da série", "Progresso da série"};
    for (int i = 0; i < 4; ++i) paineis_[i]->setAccessibleDescription(QString::fromUtf8(paineis[i]));
}

TfrmP::~TfrmP() = default;

void TfrmP::EscolhaClicada(int indice) {
    // Um clique feito enquanto a resposta anterior se mostra (do clique até a pergunta seguinte
    // estar no ecrã) responderia a uma pergunta que o jogador ainda não viu: deita-se fora.
    if (emResposta_) return;
    emResposta_ = true;
    emit escolhaClicada(indice + 1);
    // O que chegou durante a pausa está na fila: entrega-se agora, ainda a descartar, e nenhum
    // painel fica com um botão premido nessa altura.
    QApplication::processEvents();
    for (int i = 0; i < 4; ++i) Escolha(i)->Largar();
    emResposta_ = false;
}

PainelEscolha* TfrmP::Escolha(int indice) const {
    PainelEscolha* const escolhas[4] = {ui_->pRes1, ui_->pRes2, ui_->pRes3, ui_->pRes4};
    return escolhas[indice];
}

QWidget* TfrmP::Widget(Controlo c) const {
    switch (c) {
    case Controlo::pPergunta: return ui_->pPergunta;
    case Controlo::pRes1: return ui_->pRes1;
    case Controlo::pRes2: return ui_->pRes2;
    case Controlo::pRes3: return ui_->pRes3;
    case Controlo::pRes4: return ui_->pRes4;
    case Controlo::lbCatSel: return ui_->lbCatSel;
    case Controlo::lbSel: return ui_->lbSel;
    case Controlo::lbCat: return ui_->lbCat;
    case Controlo::lbFim: return ui_->lbFim;
    case Controlo::pRCE: return ui_->pRCE;
    case Controlo::pDisplay: return ui_->pDisplay;
    case Controlo::pFim: return ui_->pFim;
    case Controlo::pbotoes: return ui_->pbotoes;
    case Controlo::btParar: return ui_->btParar;
    case Controlo::pCentral: return ui_->pCentral;
    }
    return nullptr;
}

void TfrmP::showEvent(QShowEvent* evento) {
    // Só a primeira vez: depois o jogador pode tê-la mudado de sítio.
    if (!testAttribute(Qt::WA_Moved)) CentrarNoEcra(this);
    QWidget::showEvent(evento);
}

void TfrmP::paintEvent(QPaintEvent* evento) {
    QWidget::paintEvent(evento);
    if (!pintada_) {
        pintada_ = true;
        emit primeiraPintura();
    }
}

void TfrmP::DefinirTexto(Controlo controlo, std::u16string_view texto) {
    if (auto* l = qobject_cast<QLabel*>(Widget(controlo))) l->setText(QTexto(texto));
}

void TfrmP::DefinirTextoPainel(int painel, std::u16string_view texto) { paineis_[painel]->setText(QTexto(texto)); }

void TfrmP::Mostrar(Controlo controlo, bool visivel) {
    Widget(controlo)->setVisible(visivel);
    // Quem não vê o ecrã ouve o resultado de cada resposta e o da série.
    if (visivel && controlo == Controlo::pRCE) Anunciar(ui_->pRCE);
    if (visivel && controlo == Controlo::pFim) Anunciar(ui_->lbFim);
}

void TfrmP::DefinirCor(Controlo controlo, Cor cor) {
    // O aspeto (moldura, fonte, cor do texto) é o do formulário; só o fundo muda, numa regra que
    // vem depois e por isso prevalece.
    auto* w = Widget(controlo);
    w->setStyleSheet(w->property(AspetoFormulario).toString() +
                     QStringLiteral(" QLabel { background-color: %1; }").arg(CorCss(cor)));
}

void TfrmP::ProcessarEventos() {
    QApplication::processEvents();
    repaint();
}

void TfrmP::Pausa(int milissegundos) {
    // A pausa bloqueia de propósito: os cliques feitos durante ela só chegam depois.
    if (pausa_ > 0) QThread::msleep(static_cast<unsigned long>(milissegundos * pausa_ / 1000));
}

void TfrmP::Focar(Controlo controlo) { Widget(controlo)->setFocus(); }

void TfrmP::ExecutarDialogoCategorias() { emit dialogoCategoriasPedido(); }

// Os itens do diálogo vêm do catálogo: os nomes são os mesmos lidos lá ou aqui.
std::u16string TfrmP::NomeDaLista(Categoria k) { return std::u16string(NomeDialogo(k)); }

} // namespace velmora
