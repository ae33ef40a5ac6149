#pragma once
// Janela de pontuação (TfrmScores): os contadores acumulados, tal como estão em memória.
// Não guarda nada seu: volta a preencher-se sempre que se abre.
#include "stats/estatisticas.h"

#include "ui/dialogo.h"

#include <QDialog>

#include <memory>

namespace Ui { class TfrmScores; }

namespace velmora {

class TfrmCats;

class TfrmScores : public DialogoSecundario {
    Q_OBJECT
public:
    TfrmScores(const Estatisticas& estatisticas, const TfrmCats& cats, QWidget* pai = nullptr);
    ~TfrmScores() override;

    Ui::TfrmScores* Formulario() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* evento) override;   // ativação: volta a preencher

private:
    void FormCreate();

    std::unique_ptr<Ui::TfrmScores> ui_;
    const Estatisticas& estatisticas_;
    const TfrmCats& cats_;
};

} // namespace velmora
