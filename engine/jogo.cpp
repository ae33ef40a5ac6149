#include "engine/jogo.h"

#include <exception>

namespace velmora {
namespace {

std::u16string Decimal(std::int32_t n) {
    const std::string s = std::to_string(n);
    return {s.begin(), s.end()};
}

// " (75%)": entra no painel 2 e na frase final.
std::u16string TextoPercentagem(std::int32_t certas, std::int32_t respondidas) {
    return u" (" + Decimal(PercentagemArredondada(certas, respondidas)) + u"%)";
}

constexpr Controlo Escolhas[4] = {Controlo::pRes1, Controlo::pRes2, Controlo::pRes3, Controlo::pRes4};

} // namespace

std::int32_t PercentagemArredondada(std::int32_t certas, std::int32_t respondidas) {
    // Em inteiros para que as metades (só após 8 ou 16 respostas) sejam exatas.
    const std::int64_t num = std::int64_t{certas} * 100;
    const std::int64_t q = num / respondidas, r = num % respondidas;
    if (2 * r > respondidas || (2 * r == respondidas && q % 2 != 0)) return static_cast<std::int32_t>(q + 1);
    return static_cast<std::int32_t>(q);
}

Jogo::Jogo(EstadoJogo& estado, RegistoSeries& registo, JanelaJogo& janela, Aleatorio& aleatorio)
    : estado_(estado), registo_(registo), janela_(janela), serie_(aleatorio) {}

void Jogo::LimparSerie() {
    estado_.Respondidas = 0;
    estado_.Certas = 0;
    estado_.LinhaAtual = 0;
    estado_.Pontos = 0;
    janela_.DefinirTexto(Controlo::pPergunta, u"");
}

void Jogo::LimparPaineis() {
    janela_.DefinirTextoPainel(0, TextoAtribuicao);
    for (int p = 1; p <= 3; ++p) janela_.DefinirTextoPainel(p, u"");
}

void Jogo::MostrarPerguntaAtual() {
    janela_.DefinirTexto(Controlo::pPergunta, serie_.SG2.Celula(0, estado_.LinhaAtual));
    for (int i = 0; i < 4; ++i)
        janela_.DefinirTexto(Escolhas[i], serie_.SG2.Celula(3 + i, estado_.LinhaAtual));
}

void Jogo::FormCreate() {
    janela_.Mostrar(Controlo::pFim, false);
    janela_.Mostrar(Controlo::btParar, false);
    LimparPaineis();

    // Uma falha a ler as estatísticas é comunicada, mas só depois de o resto da
    // preparação ficar feito: o jogo tem de arrancar utilizável.
    std::exception_ptr falha;
    try {
        registo_.Carregar(estado_.CategoriaSelecionada);
    } catch (...) {
        falha = std::current_exception();
    }
    estado_.PrimeiroJogo = true;
    estado_.CategoriaAtual = estado_.CategoriaSelecionada;
    LimparSerie();
    estado_.NumPerguntas = PerguntasPorSerie;
    if (falha) std::rethrow_exception(falha);
}

void Jogo::btIniciarClick() {
    LimparSerie();
    janela_.Mostrar(Controlo::pDisplay, true);
    janela_.Mostrar(Controlo::pFim, false);
    janela_.Mostrar(Controlo::btParar, true);
    if (estado_.PrimeiroJogo)
        janela_.ExecutarDialogoCategorias();
    else
        MostrarCategoria();
    janela_.Mostrar(Controlo::pDisplay, true);
    janela_.Mostrar(Controlo::lbCatSel, true);

    if (estado_.CategoriaAtual < 0 || estado_.CategoriaAtual >= NumCategorias) return;
    serie_.Construir(estado_.CategoriaAtual);

    janela_.Mostrar(Controlo::pDisplay, false);
    janela_.Mostrar(Controlo::pbotoes, false);
    janela_.Mostrar(Controlo::pFim, false);
    MostrarPerguntaAtual();
}

void Jogo::MostrarCategoria() {
    janela_.Mostrar(Controlo::lbCatSel, true);
    janela_.DefinirTextoPainel(1, janela_.NomeDaLista(estado_.CategoriaAtual));
    janela_.DefinirTexto(Controlo::lbCatSel, PerguntaDe(estado_.CategoriaAtual));
    estado_.CategoriaSelecionada = estado_.CategoriaAtual;
}

void Jogo::pResClick(int painel) {
    // A pausa processa eventos pendentes: um clique já em fila não pode iniciar outra
    // avaliação por cima desta, e um clique que chegue depois da 20.ª resposta já não
    // tem pergunta a que responder (a série está gravada e o ecrã final à vista).
    if (aAvaliar_ || estado_.LinhaAtual >= estado_.NumPerguntas) return;
    const Controlo controlo = Escolhas[painel - 1];
    aAvaliar_ = true;
    janela_.DefinirCor(controlo, Cor::clYellow);
    try {
        VerificarResposta(painel - 1);
    } catch (...) {
        // Mesmo que a gravação das estatísticas falhe, o painel não fica amarelo.
        janela_.DefinirCor(controlo, Cor::clMoneyGreen);
        aAvaliar_ = false;
        throw;
    }
    janela_.DefinirCor(controlo, Cor::clMoneyGreen);
    aAvaliar_ = false;
}

void Jogo::VerificarResposta(int escolha) {
    janela_.Mostrar(Controlo::pRCE, false);
    const bool certa = serie_.SG2.Celula(7, estado_.LinhaAtual) == Decimal(escolha);
    if (certa) {
        ++estado_.Certas;
        ++estado_.Pontos;
    }
    ++estado_.Respondidas;
    const std::u16string pct = TextoPercentagem(estado_.Certas, estado_.Respondidas);
    janela_.DefinirTextoPainel(3, Decimal(estado_.Respondidas) + u"/" + Decimal(estado_.NumPerguntas));
    janela_.DefinirTextoPainel(2, Decimal(estado_.Certas) + u"/" + Decimal(estado_.Respondidas) + pct);
    janela_.DefinirTexto(Controlo::pRCE, certa ? u"Resposta Certa!" : u"Resposta Errada!");
    janela_.DefinirCor(Controlo::pRCE, certa ? Cor::clGreen : Cor::clRed);
    janela_.Mostrar(Controlo::pRCE, true);

    janela_.ProcessarEventos();
    janela_.Pausa(1000);

    janela_.Mostrar(Controlo::pRCE, false);
    janela_.Focar(Controlo::pCentral);
    ++estado_.LinhaAtual;

    if (estado_.LinhaAtual > estado_.NumPerguntas - 1) {
        janela_.DefinirTexto(Controlo::lbCat, estado_.NomeCategoria);
        janela_.DefinirTexto(Controlo::lbFim,
                             u"Respondeste corretamente a " + Decimal(estado_.Certas) + u" perguntas " + pct +
                                 u"\r\n\r\nClica em Jogar para continuar com a mesma categoria ou seleciona uma diferente");
        janela_.Mostrar(Controlo::pFim, true);
        janela_.Mostrar(Controlo::lbCatSel, false);
        janela_.Mostrar(Controlo::pbotoes, true);
        janela_.Mostrar(Controlo::btParar, false);
        registo_.RegistarSerie(estado_.Pontos, estado_.CategoriaAtual, estado_.CategoriaSelecionada);
    } else {
        MostrarPerguntaAtual();
    }
}

void Jogo::btPararClick() {
    janela_.Mostrar(Controlo::pDisplay, true);
    janela_.Mostrar(Controlo::lbCatSel, false);
    janela_.Mostrar(Controlo::pbotoes, true);
    janela_.Mostrar(Controlo::btParar, false);
    LimparPaineis();
    estado_.CategoriaAtual = estado_.CategoriaSelecionada;
    LimparSerie();
}

void Jogo::SelCatClick() {
    janela_.ExecutarDialogoCategorias();
    janela_.DefinirTextoPainel(3, Decimal(estado_.Pontos));
    janela_.Mostrar(Controlo::pDisplay, true);
    janela_.DefinirTexto(Controlo::lbSel, estado_.NomeCategoria);
}

int Jogo::DialogoFormActivate(const EstadoJogo& estado) {
    // O grupo de opções limita o índice: abaixo de -1 fica sem seleção, de 10 para cima a última.
    if (estado.CategoriaAtual < -1) return -1;
    if (estado.CategoriaAtual >= NumCategorias) return NumCategorias - 1;
    return estado.CategoriaAtual;
}

void Jogo::DialogoRCatsClick(int indice) {
    estado_.CategoriaAtual = indice;
    estado_.CategoriaSelecionada = indice;
}

void Jogo::DialogoBtFecharClick(int indice) {
    // Sem nenhuma opção marcada (só após ler uma categoria negativa guardada) confirma-se
    // a primeira, porque o resto do jogo só conhece índices de 0 a 9.
    const int k = indice < 0 ? 0 : indice;
    estado_.CategoriaAtual = k;
    estado_.CategoriaSelecionada = estado_.CategoriaAtual;
    janela_.DefinirTexto(Controlo::lbCatSel, PerguntaDe(k));
    const std::u16string nome = janela_.NomeDaLista(k);
    janela_.DefinirTextoPainel(1, nome);
    estado_.NomeCategoria = nome;
    estado_.PrimeiroJogo = false;
}

} // namespace velmora
