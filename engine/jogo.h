#pragma once
// Fluxo do jogo: do "Jogar" ao ecrã final, sem depender de nenhuma biblioteca de janelas.
// Tudo o que se vê passa pela interface JanelaJogo; a janela principal implementa-a com Qt
// e os testes com um gravador.
#include "bank/banco.h"
#include "engine/registo_series.h"
#include "engine/series.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

struct EstadoJogo {
    std::int32_t CategoriaAtual = 0;
    std::int32_t CategoriaSelecionada = 0;
    std::int32_t NumPerguntas = 0;
    std::int32_t LinhaAtual = 0;
    std::int32_t Respondidas = 0;
    std::int32_t Certas = 0;
    std::int32_t Pontos = 0;
    bool PrimeiroJogo = false;
    std::u16string NomeCategoria;
};

enum class Controlo {
    pPergunta, pRes1, pRes2, pRes3, pRes4,
    lbCatSel, lbSel, lbCat, lbFim, pRCE,
    pDisplay, pFim, pbotoes, btParar, pCentral,
};

// Cores RGB usadas pelo jogo.
enum class Cor : std::uint32_t {
    clYellow = 0xFFFF00,
    clMoneyGreen = 0xC0DCC0,
    clGreen = 0x008000,
    clRed = 0xFF0000,
};

class JanelaJogo {
public:
    virtual ~JanelaJogo() = default;
    virtual void DefinirTexto(Controlo controlo, std::u16string_view texto) = 0;
    virtual void DefinirTextoPainel(int painel, std::u16string_view texto) = 0;   // SB, 0..3
    virtual void Mostrar(Controlo controlo, bool visivel) = 0;
    virtual void DefinirCor(Controlo controlo, Cor cor) = 0;
    virtual void ProcessarEventos() = 0;
    virtual void Pausa(int milissegundos) = 0;
    virtual void Focar(Controlo controlo) = 0;
    // Mostra o diálogo de categorias de forma modal e espera que feche.
    virtual void ExecutarDialogoCategorias() = 0;
    // Item k da lista do diálogo: a fonte dos nomes das categorias durante a execução.
    virtual std::u16string NomeDaLista(Categoria k) = 0;
};

// Texto do painel 0 da barra de estado.
inline constexpr std::u16string_view TextoAtribuicao = u"Velmora Quiz \u00B7 jogo de perguntas";

// Percentagem arredondada ao inteiro mais próximo, metades para o par.
std::int32_t PercentagemArredondada(std::int32_t certas, std::int32_t respondidas);

class Jogo {
public:
    Jogo(EstadoJogo& estado, RegistoSeries& registo, JanelaJogo& janela, Aleatorio& aleatorio);

    void FormCreate();
    void btIniciarClick();
    void pResClick(int painel);   // 1..4
    void VerificarResposta(int escolha);
    void btPararClick();
    void SelCatClick();
    void MostrarCategoria();

    // Diálogo de categorias: a lógica vive aqui para se testar sem janelas.
    static int DialogoFormActivate(const EstadoJogo& estado);   // índice a selecionar (-1: nenhum)
    void DialogoRCatsClick(int indice);
    void DialogoBtFecharClick(int indice);

    const ConstrutorSerie& Serie() const { return serie_; }
    EstadoJogo& Estado() { return estado_; }

private:
    void MostrarPerguntaAtual();
    void LimparSerie();     // contadores da série a zero e pergunta vazia
    void LimparPaineis();   // atribuição no painel 0, os outros vazios

    EstadoJogo& estado_;
    RegistoSeries& registo_;
    JanelaJogo& janela_;
    ConstrutorSerie serie_;
    bool aAvaliar_ = false;
};

} // namespace velmora
