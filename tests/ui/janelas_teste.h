#pragma once
// Arranca o programa como o executável (mesma sequência e mesmas janelas) para os testes.
#include "app/arranque.h"
#include "ui/relatorio.h"

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace velmora::teste {

struct Janelas {
    QStringList erros;
    std::unique_ptr<Programa> programa;
    TfrmP* frmP;
    TfrmCats* frmCats;
    TfrmExibir* frmExibir;
    TfrmScores* frmScores;
    TfrmAjuda* frmAjuda;
    EstadoJogo& estado;
    Estatisticas& estatisticas;
    Armazem& armazem;

    // Por omissão começa sem estatísticas guardadas (primeiro arranque). Os erros ficam em
    // `erros` em vez de abrirem caixas, e a pausa de cada resposta é zero.
    explicit Janelas(bool limpar = true) : programa(Criar(limpar, erros)),
        frmP(&programa->Principal()), frmCats(&programa->Cats()), frmExibir(&programa->Exibir()),
        frmScores(&programa->Scores()), frmAjuda(&programa->Ajuda()), estado(programa->Estado()),
        estatisticas(programa->Contadores()), armazem(programa->ArmazemEstatisticas()) {
        frmP->DefinirPausa(0);
        frmP->show();
    }
    ~Janelas() {
        programa.reset();
        DefinirRelatorio(nullptr);
    }

private:
    static std::unique_ptr<Programa> Criar(bool limpar, QStringList& erros) {
        if (limpar) QDir(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Velmora").removeRecursively();
        DefinirRelatorio([&erros](const QString& m) { erros << m; });
        return std::make_unique<Programa>(*qApp);
    }
};

// Corre `acao` assim que a próxima janela modal estiver aberta (as janelas modais bloqueiam).
template <class F>
void QuandoModalAbrir(F acao) {
    QTimer::singleShot(0, [acao] {
        if (auto* w = QApplication::activeModalWidget()) acao(w);
        else QuandoModalAbrir(acao);
    });
}

} // namespace velmora::teste
