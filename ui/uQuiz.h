#pragma once
// Janela principal (TfrmP): barra de topo, ecrãs de título, pergunta e fim.
// Executa as operações de janela que o fluxo do jogo pede.
#include "engine/jogo.h"
#include "ui/texto_qt.h"

#include <QLabel>
#include <QWidget>

#include <array>
#include <memory>

namespace Ui { class TfrmP; }

namespace velmora {

// Não conhece o jogo nem as outras janelas: os botões e os painéis avisam por sinais, e quem
// arranca o programa liga-os ao jogo e às janelas secundárias.
class PainelEscolha;

class TfrmP : public QWidget, public JanelaJogo {
    Q_OBJECT
public:
    explicit TfrmP(QWidget* pai = nullptr);
    ~TfrmP() override;

    Ui::TfrmP* Formulario() const { return ui_.get(); }
    QLabel* PainelEstado(int i) const { return paineis_[i]; }
    // Duração da pausa de resposta (os testes usam 0).
    void DefinirPausa(int milissegundos) { pausa_ = milissegundos; }

    // JanelaJogo
    void DefinirTexto(Controlo controlo, std::u16string_view texto) override;
    void DefinirTextoPainel(int painel, std::u16string_view texto) override;
    void Mostrar(Controlo controlo, bool visivel) override;
    void DefinirCor(Controlo controlo, Cor cor) override;
    void ProcessarEventos() override;
    void Pausa(int milissegundos) override;
    void Focar(Controlo controlo) override;
    void ExecutarDialogoCategorias() override;
    std::u16string NomeDaLista(Categoria k) override;

signals:
    void jogarClicado();
    void selCatClicado();
    void pararClicado();
    void listarClicado();
    void pontuacaoClicada();
    void ajudaClicada();
    void escolhaClicada(int painel);   // 1..4
    // Pedido do jogo: mostrar o diálogo de categorias e só voltar quando fechar.
    void dialogoCategoriasPedido();
    // A primeira vez que a janela se pintou.
    void primeiraPintura();

protected:
    void showEvent(QShowEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    QWidget* Widget(Controlo controlo) const;
    void EscolhaClicada(int indice);
    PainelEscolha* Escolha(int indice) const;   // pRes1..pRes4, 0..3
    void NomearParaLeitores();

    std::unique_ptr<Ui::TfrmP> ui_;
    std::array<QLabel*, 4> paineis_{};
    int pausa_ = 1000;
    bool emResposta_ = false;
    bool pintada_ = false;
};

} // namespace velmora
