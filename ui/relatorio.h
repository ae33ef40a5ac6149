#pragma once
// Relatório de erros: todos os tratadores de eventos passam por Protegido, que apanha as
// falhas da plataforma (estatísticas, ficheiros) e as mostra numa caixa "Velmora Quiz".
#include <QString>

#include <functional>

namespace velmora {

using FuncaoRelatorio = std::function<void(const QString& mensagem)>;

// Troca a função que mostra o erro (os testes gravam as mensagens em vez de abrir caixas).
void DefinirRelatorio(FuncaoRelatorio funcao);
void RelatarErro(const QString& mensagem);

// Corre o tratador; uma exceção termina-o e é relatada, e o programa continua.
void Protegido(const std::function<void()>& tratador);

} // namespace velmora
