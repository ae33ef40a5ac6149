#pragma once
// Estilo visual da aplicação, guardado nos recursos (":/estilos/<nome>.qss").
#include <QProxyStyle>
#include <QString>

class QApplication;

namespace velmora {

// Estilo de base das janelas: o Fusion, com negrito também nas letras grandes. O motor FreeType do
// Qt só engrossa uma face normal abaixo dos 64 px; acima disso desenha o contorno e o negrito
// perdia-se (o título de 80 px). Aí o texto sai preenchido e com traço da mesma cor, a espessura
// que o FreeType acrescentaria.
class EstiloBase : public QProxyStyle {
public:
    EstiloBase();
    void drawItemText(QPainter* pintor, const QRect& area, int alinhamento, const QPalette& paleta, bool ativo,
                      const QString& texto, QPalette::ColorRole papel = QPalette::NoRole) const override;
};

// Aplica à aplicação inteira o estilo com este nome (sem distinguir maiúsculas: "Sky" é sky.qss),
// sobre o estilo de base. Se a folha não existir ou não se ler, a aplicação fica como estava,
// devolve false e, se erro não for nulo, escreve nele a mensagem para o relatório de erros.
// Uma segunda parte da folha, se existir (sky-secundarias.qss), tem as regras dos controlos que só
// as janelas secundárias têm: com `semSecundarias` fica guardada para CompletarEstilo, e o arranque
// não lê regras que nenhum controlo à vista usa.
bool AplicarEstilo(QApplication& app, const QString& nome, QString* erro, bool semSecundarias = false);

// Junta à folha da aplicação a parte que AplicarEstilo guardou, se guardou: a folha fica igual à do
// estilo inteiro. Chama-se antes de nascer a primeira janela secundária.
void CompletarEstilo(QApplication& app);

} // namespace velmora
