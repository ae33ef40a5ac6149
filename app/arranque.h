#pragma once
// Sequência de arranque: aplicação, estilo "Sky", título e a janela principal; as outras quatro
// janelas nascem quando são pedidas.
#include "stats/estatisticas.h"
#include "engine/jogo.h"
#include "app/registo_estatisticas.h"
#include "ui/uAjuda.h"
#include "ui/uCats.h"
#include "ui/uExibir.h"
#include "ui/uQuiz.h"
#include "ui/uScores.h"

#include <QApplication>

#include <memory>

namespace velmora {

// O programa não tem linha de comandos: a QApplication recebe só o nome do executável, para que
// nem as opções do próprio Qt (-style, -reverse, -qwindowgeometry, ...) mudem alguma coisa.
// As variáveis de ambiente do Qt ficam como estão.
struct LinhaComandosVazia {
    explicit LinhaComandosVazia(char** argv) : nome(argv && argv[0] ? argv[0] : nomePorOmissao) {}
    int argc = 1;
    char nomePorOmissao[13] = "velmora-quiz";
    char* nome;
    char* argv[2] = {nome, nullptr};
};

// Estado do jogo, estatísticas, o jogo e as janelas de uma execução; vivem até o programa terminar.
// Regra de posse: o Programa é dono de tudo o que cria (unique_ptr); a janela principal é só a mãe
// Qt das secundárias (modalidade, barra de tarefas), e os membros, declarados pela ordem do
// arranque, destroem-se ao contrário: as secundárias antes dela.
class Programa {
public:
    // A QApplication tem de existir. Os erros do arranque (estilo, estatísticas) são relatados
    // e o arranque continua.
    explicit Programa(QApplication& app);
    ~Programa();

    TfrmP& Principal() { return *frmP_; }
    // As secundárias só se criam quando são pedidas pela primeira vez (o botão que as abre, o jogo
    // que pede o diálogo): o jogador vê a principal sem esperar por elas. Nenhuma mostra nada antes
    // de se abrir e todas leem o que mostram ao abrir, por isso a que nasce quando se abre mostra o
    // mesmo que mostraria se tivesse nascido no arranque.
    TfrmCats& Cats();
    TfrmExibir& Exibir();
    TfrmScores& Scores();
    TfrmAjuda& Ajuda();
    // As que faltarem, já, pela ordem em que o arranque as criava: diálogo, listagem, pontuação,
    // ajuda (os testes comparam com essa maneira).
    void CriarSecundarias();
    Jogo& JogoAtual() { return *jogo_; }
    EstadoJogo& Estado() { return estado_; }
    Estatisticas& Contadores() { return estatisticas_; }
    Armazem& ArmazemEstatisticas() { return *armazem_; }

private:
    void LigarPrincipal();
    template <class Janela, class... Argumentos>
    Janela& Secundaria(std::unique_ptr<Janela>& janela, Argumentos&&... argumentos);

    EstadoJogo estado_;
    Estatisticas estatisticas_;
    AleatorioRelogio aleatorio_;
    std::unique_ptr<Armazem> armazem_;
    std::unique_ptr<RegistoEstatisticas> registo_; // o jogo chega às estatísticas só por aqui
    std::unique_ptr<TfrmP> frmP_;
    std::unique_ptr<Jogo> jogo_;
    std::unique_ptr<TfrmCats> frmCats_;
    std::unique_ptr<TfrmExibir> frmExibir_;
    std::unique_ptr<TfrmScores> frmScores_;
    std::unique_ptr<TfrmAjuda> frmAjuda_;
};

} // namespace velmora
