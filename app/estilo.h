#pragma once
// Estilo visual da aplicação, guardado nos recursos (":/estilos/<nome>.qss").
#include <QString>

class QApplication;

namespace velmora {

// Aplica à aplicação inteira o estilo com este nome (sem distinguir maiúsculas: "Sky" é sky.qss),
// sobre o estilo base Fusion. Se a folha não existir ou não se ler, a aplicação fica como estava,
// devolve false e, se erro não for nulo, escreve nele a mensagem para o relatório de erros.
bool AplicarEstilo(QApplication& app, const QString& nome, QString* erro);

} // namespace velmora
