#pragma once
// Todas as janelas abrem centradas no ecrã onde estão, não sobre a janela principal.
#include <QScreen>
#include <QWidget>

namespace velmora {

// move() põe o canto da moldura: centra-se a moldura, quando o sistema de janelas já a deu a conhecer.
inline void CentrarNoEcra(QWidget* janela) {
    if (auto* ecra = janela->screen()) {
        const QRect moldura = janela->frameGeometry();
        janela->move(ecra->availableGeometry().center() - QPoint((moldura.width() - 1) / 2, (moldura.height() - 1) / 2));
    }
}

} // namespace velmora
