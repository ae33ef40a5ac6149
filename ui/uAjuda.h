#pragma once
// Janela de ajuda (TfrmAjuda): página fixa com as contagens do banco, as regras da série
// e a legenda dos botões da barra de ferramentas.
#include "ui/dialogo.h"

#include <QDialog>

#include <memory>

namespace Ui { class TfrmAjuda; }

namespace velmora {

class TfrmAjuda : public DialogoSecundario {
    Q_OBJECT
public:
    explicit TfrmAjuda(QWidget* pai = nullptr);
    ~TfrmAjuda() override;

    Ui::TfrmAjuda* Formulario() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void FormCreate();

    std::unique_ptr<Ui::TfrmAjuda> ui_;
    bool medida_ = false;
};

} // namespace velmora
