#pragma once
// Painel de escolha: um rótulo com moldura que avisa quando é clicado (premido e largado nele).
#include <QLabel>
#include <QMouseEvent>

namespace velmora {

class PainelEscolha : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Esquece um botão premido: o largar que vier depois já não é um clique.
    void Largar() { premido_ = false; }
    // O mesmo que um clique completo (a ação de premir das tecnologias de apoio).
    void Premir() { emit clicado(); }

signals:
    void clicado();

protected:
    void mousePressEvent(QMouseEvent* evento) override {
        if (evento->button() == Qt::LeftButton) premido_ = true;
        QLabel::mousePressEvent(evento);
    }
    void mouseReleaseEvent(QMouseEvent* evento) override {
        const bool clique = premido_ && evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint());
        if (evento->button() == Qt::LeftButton) premido_ = false;
        if (clique) emit clicado();
        QLabel::mouseReleaseEvent(evento);
    }

private:
    bool premido_ = false;
};

} // namespace velmora
using velmora::PainelEscolha;
