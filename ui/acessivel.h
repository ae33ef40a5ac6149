#pragma once
// Acessibilidade: nomes e descrições para quem usa um leitor de ecrã, a ação de premir dos
// painéis de escolha e os anúncios da faixa de resposta e do resultado final.
#include <QString>

#include <functional>

class QAccessibleEvent;

class QWidget;

namespace velmora {

// Uma vez por processo: as interfaces próprias dos painéis de escolha.
void RegistarAcessibilidade();

void Nomear(QWidget* w, const QString& nome, const QString& descricao = {});

// Pede ao leitor de ecrã que anuncie já o texto do widget (um alerta acessível).
void Anunciar(QWidget* w);

// Quem quiser ver os alertas mesmo sem tecnologia de apoio ligada (os testes).
using OuvinteAlertas = std::function<void(QAccessibleEvent& alerta)>;
void DefinirOuvinteAlertas(OuvinteAlertas ouvinte);

} // namespace velmora
