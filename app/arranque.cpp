#include "arranque.h"

#include "estilo.h"
#include "fontes.h"
#include "relatorio.h"

#include <QFont>

// Os recursos vivem numa biblioteca estática: têm de ser registados à mão, fora de namespaces.
static void IniciarRecursos() { Q_INIT_RESOURCE(recursos); }

namespace velmora {

Programa::Programa(QApplication& app) {
    IniciarRecursos();
    RegistarFontes();
    // Com uma folha de estilo na aplicação os filhos deixam de herdar a fonte do pai:
    // a fonte de base de todas as janelas vai para a aplicação.
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(11);
    QApplication::setFont(fonte);

    // Se o estilo não carregar, o erro aparece e o programa segue com o aspeto de base.
    QString erro;
    if (!AplicarEstilo(app, QStringLiteral("Sky"), &erro)) RelatarErro(erro);
    app.setApplicationName(QStringLiteral("Velmora Quiz"));
    QGuiApplication::setDesktopFileName(QStringLiteral("velmora-quiz"));

    armazem_ = CriarArmazemPlataforma();
    // A janela principal é a única com botão na barra de tarefas; as outras são suas filhas.
    frmP_ = std::make_unique<TfrmP>(estado_, estatisticas_, *armazem_, aleatorio_);
    frmCats_ = std::make_unique<TfrmCats>(frmP_->JogoAtual(), frmP_.get());
    frmExibir_ = std::make_unique<TfrmExibir>(frmP_.get());
    frmScores_ = std::make_unique<TfrmScores>(estatisticas_, *frmCats_, frmP_.get());
    frmAjuda_ = std::make_unique<TfrmAjuda>(frmP_.get());
    frmP_->LigarJanelas(frmCats_.get(), frmExibir_.get(), frmScores_.get(), frmAjuda_.get());
}

// As secundárias antes da principal, que é a mãe delas.
Programa::~Programa() {
    frmAjuda_.reset();
    frmScores_.reset();
    frmExibir_.reset();
    frmCats_.reset();
    frmP_.reset();
}

} // namespace velmora
