#pragma once
// Painel de escolha: um rótulo com moldura que avisa quando é clicado.
#include <QLabel>
#include <QMouseEvent>

namespace velmora {

class PainelEscolha : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicado();

protected:
    void mouseReleaseEvent(QMouseEvent* evento) override {
        if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint())) emit clicado();
        QLabel::mouseReleaseEvent(evento);
    }
};

} // namespace velmora
using velmora::PainelEscolha;
