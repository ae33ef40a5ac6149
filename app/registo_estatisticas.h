#pragma once
// O registo de séries do jogo sobre as estatísticas: as operações de stats/ num armazém.
#include "stats/estatisticas.h"
#include "engine/registo_series.h"

namespace velmora {

class RegistoEstatisticas final : public RegistoSeries {
public:
    // Os contadores e o armazém são do Programa e vivem mais do que este registo.
    RegistoEstatisticas(Estatisticas& estatisticas, Armazem& armazem)
        : estatisticas_(estatisticas), armazem_(armazem) {}

    // RegExiste e LerRegisto; lança ErroRegisto.
    void Carregar(std::int32_t& categoriaSelecionada) override;
    // GerirPontos; lança ErroRegisto.
    void RegistarSerie(std::int32_t pontos, Categoria categoria, std::int32_t categoriaSelecionada) override;

private:
    Estatisticas& estatisticas_;
    Armazem& armazem_;
};

} // namespace velmora
