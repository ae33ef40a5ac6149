#include "app/arranque.h"

#include "app/estilo.h"
#include "app/fontes.h"
#include "ui/relatorio.h"
#include "app/traducao.h"

#include <QFont>

// Os recursos vivem em bibliotecas estáticas: têm de ser registados à mão, fora de namespaces.
static void IniciarRecursos() {
    Q_INIT_RESOURCE(recursos);
    Q_INIT_RESOURCE(icones_rasterizados);
}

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
    // As regras que só as janelas secundárias usam juntam-se quando a primeira delas nascer.
    if (!AplicarEstilo(app, QStringLiteral("Sky"), &erro, true)) RelatarErro(erro);
    app.setApplicationName(QStringLiteral("Velmora Quiz"));
    QGuiApplication::setDesktopFileName(QStringLiteral("velmora-quiz"));

    armazem_ = CriarArmazemPlataforma();
    registo_ = std::make_unique<RegistoEstatisticas>(estatisticas_, *armazem_);
    // A janela principal é a única com botão na barra de tarefas; as outras são suas filhas e
    // nascem quando são pedidas. O jogo lê as estatísticas aqui: os erros delas são do arranque.
    frmP_ = std::make_unique<TfrmP>();
    jogo_ = std::make_unique<Jogo>(estado_, *registo_, *frmP_, aleatorio_);
    Protegido([this] { jogo_->FormCreate(); });
    LigarPrincipal();
}

// Cada secundária nasce já com a folha de estilo inteira, na primeira vez que é pedida.
template <class Janela, class... Argumentos>
Janela& Programa::Secundaria(std::unique_ptr<Janela>& janela, Argumentos&&... argumentos) {
    if (!janela) {
        CompletarEstilo(*qApp);
        janela = std::make_unique<Janela>(std::forward<Argumentos>(argumentos)..., frmP_.get());
    }
    return *janela;
}

TfrmCats& Programa::Cats() { return Secundaria(frmCats_, *jogo_); }
TfrmExibir& Programa::Exibir() { return Secundaria(frmExibir_); }
// A pontuação lê os nomes das categorias na lista do diálogo: ele nasce primeiro.
TfrmScores& Programa::Scores() {
    TfrmCats& cats = Cats();
    return Secundaria(frmScores_, estatisticas_, cats);
}
TfrmAjuda& Programa::Ajuda() { return Secundaria(frmAjuda_); }

void Programa::CriarSecundarias() {
    Cats();
    Exibir();
    Scores();
    Ajuda();
}

void Programa::LigarPrincipal() {
    TfrmP* p = frmP_.get();
    Jogo* jogo = jogo_.get();
    QObject::connect(p, &TfrmP::jogarClicado, p, [jogo] { Protegido([jogo] { jogo->btIniciarClick(); }); });
    QObject::connect(p, &TfrmP::selCatClicado, p, [jogo] { Protegido([jogo] { jogo->SelCatClick(); }); });
    QObject::connect(p, &TfrmP::pararClicado, p, [jogo] { Protegido([jogo] { jogo->btPararClick(); }); });
    QObject::connect(p, &TfrmP::escolhaClicada, p, [jogo](int painel) { Protegido([jogo, painel] { jogo->pResClick(painel); }); });
    QObject::connect(p, &TfrmP::dialogoCategoriasPedido, p, [this] { Cats().exec(); });
    QObject::connect(p, &TfrmP::listarClicado, p, [this] { Protegido([this] { Exibir().exec(); }); });
    QObject::connect(p, &TfrmP::pontuacaoClicada, p, [this] { Protegido([this] { Scores().exec(); }); });
    QObject::connect(p, &TfrmP::ajudaClicada, p, [this] { Protegido([this] { Ajuda().exec(); }); });
}

// Os membros destroem-se pela ordem inversa da declaração: as secundárias antes da principal, que
// é a mãe delas, e o jogo antes da janela que usa.
Programa::~Programa() = default;

} // namespace velmora
