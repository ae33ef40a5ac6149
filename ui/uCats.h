#pragma once
// Diálogo de categorias (TfrmCats). A sua lista é a fonte dos nomes das categorias.
#include "engine/jogo.h"

#include <QButtonGroup>
#include "ui/dialogo.h"

#include <QDialog>

#include <memory>

namespace Ui { class TfrmCats; }

namespace velmora {

class TfrmCats : public DialogoSecundario {
    Q_OBJECT
public:
    TfrmCats(Jogo& jogo, QWidget* pai = nullptr);
    ~TfrmCats() override;

    std::u16string NomeItem(Categoria k) const;
    int ItemSelecionado() const { return grupo_.checkedId(); }
    Ui::TfrmCats* Formulario() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* evento) override;   // FormActivate

private:
    void Selecionar(int indice);

    std::unique_ptr<Ui::TfrmCats> ui_;
    Jogo& jogo_;
    QButtonGroup grupo_;
};

} // namespace velmora
