#pragma once
// Ícones SVG lidos só quando se desenham. O motor SVG do próprio Qt lê o ficheiro logo ao criar o
// ícone, só para o validar, e carrega o seu plugin: no arranque isso é pago por cada botão da barra
// antes de haver janela. Este desenha exatamente o mesmo (o mesmo QSvgRenderer, o mesmo tamanho,
// o mesmo tratamento dos modos), mas só quando é preciso; e nos tamanhos que o primeiro quadro usa,
// se o programa traz o desenho feito na compilação (app/gerador), só copia esses píxeis.
#include <QIcon>
#include <QString>

namespace velmora {

QIcon IconeSvg(const QString& ficheiro);

} // namespace velmora
