#pragma once
// Janela principal (TfrmP): barra de topo, ecrãs de título, pergunta e fim.
// Executa as operações de janela que o fluxo do jogo pede.
#include "jogo.h"

#include <QLabel>
#include <QWidget>

#include <array>
#include <memory>

namespace Ui { class TfrmP; }

namespace velmora {

class TfrmCats;
class TfrmExibir;
class TfrmScores;
class TfrmAjuda;

class TfrmP : public QWidget, public JanelaJogo {
    Q_OBJECT
public:
    // FormCreate corre aqui; uma falha das estatísticas é relatada e a janela fica pronta.
    TfrmP(EstadoJogo& estado, Estatisticas& estatisticas, Armazem& armazem, Aleatorio& aleatorio,
          QWidget* pai = nullptr);
    ~TfrmP() override;

    // As janelas secundárias são criadas depois desta.
    void LigarJanelas(TfrmCats* cats, TfrmExibir* exibir, TfrmScores* scores, TfrmAjuda* ajuda);
    Jogo& JogoAtual() { return jogo_; }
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

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QWidget* Widget(Controlo controlo) const;
    void EscolhaClicada(int indice);

    std::unique_ptr<Ui::TfrmP> ui_;
    Jogo jogo_;
    std::array<QLabel*, 4> paineis_{};
    int pausa_ = 1000;
    bool emResposta_ = false;
    TfrmCats* cats_ = nullptr;
    TfrmExibir* exibir_ = nullptr;
    TfrmScores* scores_ = nullptr;
    TfrmAjuda* ajuda_ = nullptr;
};

// Texto Qt a partir de UTF-16 do banco/motor, e o inverso.
inline QString QTexto(std::u16string_view t) { return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size())); }
inline std::u16string U16(const QString& t) { return t.toStdU16String(); }

} // namespace velmora
