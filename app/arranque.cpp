#include "arranque.h"

#include "estilo.h"
#include "fontes.h"
#include "relatorio.h"
#include "traducao.h"

#include <QFont>

// Os recursos vivem numa biblioteca estática: têm de ser registados à mão, fora de namespaces.
static void IniciarRecursos() { Q_INIT_RESOURCE(recursos); }

namespace velmora {

Programa::Programa(QApplication& app) {
    IniciarRecursos();
    CarregarTraducoes();
    RegistarFontes();
    // Com uma folha de estilo na aplicação os filhos deixam de herdar a fonte do pai:
    // a fonte de base de todas as janelas vai para a aplicação.
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(11);
    // Só hinting vertical, como o Fontconfig do Debian: as larguras não dependem da configuração da máquina.
    fonte.setHintingPreference(QFont::PreferVerticalHinting);
    QApplication::setFont(fonte);

    // Se o estilo não carregar, o erro aparece e o programa segue com o aspeto de base.
    QString erro;
    if (!AplicarEstilo(app, QStringLiteral("Sky"), &erro)) RelatarErro(erro);
    app.setApplicationName(QStringLiteral("Velmora Quiz"));
    QGuiApplication::setDesktopFileName(QStringLiteral("velmora-quiz"));

    armazem_ = CriarArmazemPlataforma();
    // A janela principal é a única com botão na barra de tarefas; as outras são suas filhas.
    // Criar a principal corre o seu FormCreate: o jogo lê as estatísticas antes das outras janelas.
    frmP_ = std::make_unique<TfrmP>();
    jogo_ = std::make_unique<Jogo>(estado_, estatisticas_, *armazem_, *frmP_, aleatorio_);
    Protegido([this] { jogo_->FormCreate(); });
    frmCats_ = std::make_unique<TfrmCats>(*jogo_, frmP_.get());
    frmExibir_ = std::make_unique<TfrmExibir>(frmP_.get());
    frmScores_ = std::make_unique<TfrmScores>(estatisticas_, *frmCats_, frmP_.get());
    frmAjuda_ = std::make_unique<TfrmAjuda>(frmP_.get());
    LigarPrincipal();
}

void Programa::LigarPrincipal() {
    TfrmP* p = frmP_.get();
    Jogo* jogo = jogo_.get();
    QObject::connect(p, &TfrmP::jogarClicado, p, [jogo] { Protegido([jogo] { jogo->btIniciarClick(); }); });
    QObject::connect(p, &TfrmP::selCatClicado, p, [jogo] { Protegido([jogo] { jogo->SelCatClick(); }); });
    QObject::connect(p, &TfrmP::pararClicado, p, [jogo] { Protegido([jogo] { jogo->btPararClick(); }); });
    QObject::connect(p, &TfrmP::escolhaClicada, p, [jogo](int painel) { Protegido([jogo, painel] { jogo->pResClick(painel); }); });
    QObject::connect(p, &TfrmP::dialogoCategoriasPedido, p, [this] { frmCats_->exec(); });
    QObject::connect(p, &TfrmP::listarClicado, p, [this] { Protegido([this] { frmExibir_->exec(); }); });
    QObject::connect(p, &TfrmP::pontuacaoClicada, p, [this] { Protegido([this] { frmScores_->exec(); }); });
    QObject::connect(p, &TfrmP::ajudaClicada, p, [this] { Protegido([this] { frmAjuda_->exec(); }); });
}

// Os membros destroem-se pela ordem inversa da declaração: as secundárias antes da principal, que
// é a mãe delas, e o jogo antes da janela que usa.
Programa::~Programa() = default;

} // namespace velmora
