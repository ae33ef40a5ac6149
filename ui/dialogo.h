#pragma once
// Base das quatro janelas secundárias: abrem-se modais e nenhuma tem botão de cancelar, por isso o
// Esc não as fecha (só o botão delas ou a caixa de fecho).
#include <QDialog>
#include <QKeyEvent>

namespace velmora {

class DialogoSecundario : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* evento) override {
        if (evento->key() == Qt::Key_Escape) return;
        QDialog::keyPressEvent(evento);
    }
};

} // namespace velmora
