#include "export/pdf_pagina.h"

#include <algorithm>
#include <cmath>

namespace velmora::exportar_interno::pdf {

namespace {

constexpr double MargemEsquerda = 20, MargemTopo = 50, MargemDireita = 20, MargemBase = 50;
constexpr double TopoTabela = AlturaPagina - MargemTopo;
// Espessura do traço do negrito sintético, em fração do tamanho da letra (o que o FreeType acrescenta).
constexpr double TracoNegrito = 1.0 / 24;

struct Cor {
    double r, g, b;
};
constexpr Cor Branco{1, 1, 1}, Preto{0, 0, 0};
constexpr Cor Grena{128 / 255.0, 0, 0}; // clMaroon
constexpr Cor Prata{192 / 255.0, 192 / 255.0, 192 / 255.0}; // clSilver
constexpr Cor Cinzento{128 / 255.0, 128 / 255.0, 128 / 255.0}; // clGray

// O traço tem a cor do preenchimento por causa do negrito sintético.
void CorDoTexto(FluxoConteudo& c, Cor cor)
{
    if (cor.r == cor.g && cor.g == cor.b)
        c.g(cor.r).G(cor.r).Linha();
    else
        c.rg(cor.r, cor.g, cor.b).RG(cor.r, cor.g, cor.b).Linha();
}

// Linha de base que centra verticalmente o texto numa faixa, como o DrawText do Windows
// (altura da letra = ascendente + descendente "win").
double LinhaBase(const FaceFonte& face, double tamanho, double topo, double altura)
{
    const double alturaTexto = (face.ascendenteWin + face.descendenteWin) * tamanho;
    return topo - (altura - alturaTexto) / 2.0 - face.ascendenteWin * tamanho;
}

void DesenharGrelha(FluxoConteudo& c, const Geometria& g, std::size_t linhas)
{
    const double base = TopoTabela - linhas * g.alturaLinha;
    c.g(Branco.r).Linha();
    c.re(g.colunas[0], base, g.colunas[2] - g.colunas[0], linhas * g.alturaLinha).f().Linha();
    c.G(Prata.r).Linha();
    c.w(g.fator).Linha();
    // Linhas horizontais: a mesma linha, descendo com cm. O texto repetido comprime-se quase a
    // nada, ao contrário de 35 pares de coordenadas diferentes por página.
    const auto horizontal = [&] { c.m(g.colunas[0], TopoTabela).l(g.colunas[2], TopoTabela).S().Linha(); };
    c.q().Linha();
    horizontal();
    for (std::size_t i = 1; i <= linhas; ++i) {
        c.cm(1, 0, 0, 1, 0, -g.alturaLinha);
        horizontal();
    }
    c.Q().Linha();
    for (double x : g.colunas)
        c.m(x, TopoTabela).l(x, base).Linha();
    c.S().Linha();
}

} // namespace

// Parâmetros de texto em vigor no fluxo (sobrevivem a ET; q e Q guardam-nos e repõem-nos),
// para não os repetir.
struct PaginasTabela::EstadoTexto {
    const FonteDocumento* fonte = nullptr;
    double tamanho = 0;
    bool engrossado = false;
    double traco = -1;

    void Emitir(FluxoConteudo& c, const TextoPreparado& t, double tamanhoLetra)
    {
        for (const auto& troco : t.trocos) {
            if (troco.engrossar && Arredondar(tamanhoLetra * TracoNegrito) != traco) {
                traco = Arredondar(tamanhoLetra * TracoNegrito);
                c.w(traco).Linha();
            }
            if (troco.engrossar != engrossado) {
                c.Tr(troco.engrossar ? ModoTexto::PreencherETracar : ModoTexto::Preencher).Linha();
                engrossado = troco.engrossar;
            }
            if (troco.fonte != fonte || tamanhoLetra != tamanho) {
                c.Tf(troco.fonte->recurso, tamanhoLetra).Linha();
                fonte = troco.fonte;
                tamanho = tamanhoLetra;
            }
            c.Tj(troco.codigos).Linha();
        }
    }

    // Texto numa faixa horizontal da página, centrado na vertical.
    void NaFaixa(FluxoConteudo& c, Cor cor, const TextoPreparado& t, const FaceFonte& metricas, double tamanhoLetra,
                 double x, double topo, double altura)
    {
        if (t.vazio())
            return;
        CorDoTexto(c, cor);
        c.BT().Linha();
        c.Td(x, LinhaBase(metricas, tamanhoLetra, topo, altura)).Linha();
        Emitir(c, t, tamanhoLetra);
        c.ET().Linha();
    }
};

Geometria CalcularGeometria(const OpcoesPDF& o)
{
    Geometria g{};
    const int soma = o.largurasColunas[0] + o.largurasColunas[1];
    const double larguraUtil = LarguraPagina - MargemEsquerda - MargemDireita;
    g.fator = larguraUtil / (soma > 0 ? soma : 576);
    // Arredondada como no fluxo: todas as linhas ficam à mesma distância e as deslocações repetem-se.
    g.alturaLinha = Arredondar(std::max(1, o.alturaLinha) * g.fator);
    // A altura de carácter da grelha (13 px para Tahoma 10 pt) passa a pontos com o mesmo fator das
    // linhas e colunas: cada célula fica com as proporções do ecrã e o que lá cabia continua a caber.
    g.tamanhoLetra = std::max(1, o.alturaLetra) * g.fator;
    g.folga = 2 * g.fator; // a grelha desenha o texto 2 px para dentro
    g.colunas[0] = MargemEsquerda;
    g.colunas[1] = MargemEsquerda + std::max(0, o.largurasColunas[0]) * g.fator;
    g.colunas[2] = LarguraPagina - MargemDireita;
    const double alturaUtil = AlturaPagina - MargemTopo - MargemBase;
    g.linhasPorPagina = std::max(2, static_cast<int>(std::floor(alturaUtil / g.alturaLinha + 1e-9)));
    return g;
}

PaginasTabela::PaginasTabela(const Tabela& tabela, const OpcoesPDF& opcoes, FontesDocumento& fontes)
    : tabela_(tabela),
      fontes_(fontes),
      arialNegrito_(RegistoFontes::Instancia().Familia("Arial", true)),
      arial_(RegistoFontes::Instancia().Familia("Arial", false)),
      tahoma_(RegistoFontes::Instancia().Familia("Tahoma", false)),
      tahomaNegrito_(RegistoFontes::Instancia().Familia("Tahoma", true)),
      g_(CalcularGeometria(opcoes)),
      dadosPorPagina_(static_cast<std::size_t>(g_.linhasPorPagina - 1))
{
    const std::size_t linhasDados = tabela.empty() ? 0 : tabela.size() - 1;
    paginas_ = std::max<std::size_t>(1, (linhasDados + dadosPorPagina_ - 1) / dadosPorPagina_);
    titulo_ = fontes_.Preparar(arialNegrito_, opcoes.cabecalho);
    rodape_ = fontes_.Preparar(arial_, opcoes.atribuicao);
    if (!tabela.empty())
        for (std::size_t c = 0; c < 2; ++c)
            cabecalhoTabela_[c] = fontes_.Preparar(tahomaNegrito_, tabela[0][c]);
}

std::string PaginasTabela::Conteudo(std::size_t p)
{
    FluxoConteudo c;
    EstadoTexto estado;
    const std::size_t primeira = 1 + p * dadosPorPagina_;
    const std::size_t ultima = std::min(tabela_.size(), primeira + dadosPorPagina_); // exclusiva
    const std::size_t linhas = tabela_.empty() ? 0 : 1 + (ultima > primeira ? ultima - primeira : 0);
    if (linhas > 0) {
        DesenharGrelha(c, g_, linhas);
        estado.traco = Arredondar(g_.fator);
        CorDoTexto(c, Preto);
        DesenharCelulas(c, estado, primeira, linhas);
    }
    // Cabeçalho: faixa de 5 a 35 abaixo do topo, 5 para dentro dos lados.
    estado.NaFaixa(c, Grena, titulo_, arialNegrito_.principal(), 24,
                   5 + (LarguraPagina - 10 - titulo_.largura * 24) / 2, AlturaPagina - 5, 30);
    // Rodapé e número: faixa de 35 a 5 acima da base.
    estado.NaFaixa(c, Prata, rodape_, arial_.principal(), 8, 5 + (LarguraPagina - 10 - rodape_.largura * 8) / 2,
                   35, 30);
    const std::string numero = std::to_string(p + 1);
    const TextoPreparado textoNumero = fontes_.Preparar(arial_, std::u16string(numero.begin(), numero.end()));
    estado.NaFaixa(c, Cinzento, textoNumero, arial_.principal(), 8, LarguraPagina - 10 - textoNumero.largura * 8, 35,
                   30);
    return c.bytes();
}

void PaginasTabela::DesenharCelulas(FluxoConteudo& c, EstadoTexto& estado, std::size_t primeira, std::size_t linhas)
{
    // Cada linha sai pela sua ordem, também as células recortadas: quem copia ou extrai o texto
    // recebe as linhas como na grelha. O recorte não pode ser feito dentro de BT ... ET, por isso
    // uma célula longa fecha o bloco de texto, fica no seu q ... Q, e o bloco seguinte recomeça na
    // origem.
    bool emTexto = false;
    double xAnterior = 0, yAnterior = 0;
    for (std::size_t i = 0; i < linhas; ++i) {
        const bool cabecalho = i == 0;
        const FaceFonte& metricas = (cabecalho ? tahomaNegrito_ : tahoma_).principal();
        const double topo = TopoTabela - i * g_.alturaLinha;
        const double y = Arredondar(LinhaBase(metricas, g_.tamanhoLetra, topo, g_.alturaLinha));
        for (std::size_t col = 0; col < 2; ++col) {
            TextoPreparado celula;
            const TextoPreparado* t = &celula;
            if (cabecalho)
                t = &cabecalhoTabela_[col];
            else
                celula = fontes_.Preparar(tahoma_, tabela_[primeira + i - 1][col]);
            if (t->vazio())
                continue;
            const double larguraCelula = g_.colunas[col + 1] - g_.colunas[col];
            const double x = Arredondar(g_.colunas[col] + g_.folga);
            if (g_.folga + t->largura * g_.tamanhoLetra > larguraCelula) {
                if (emTexto) {
                    c.ET().Linha();
                    emTexto = false;
                }
                c.q().re(g_.colunas[col], topo - g_.alturaLinha, larguraCelula, g_.alturaLinha).W().n().Linha();
                c.BT().Linha();
                c.Td(x, y).Linha();
                const EstadoTexto guardado = estado;
                estado.Emitir(c, *t, g_.tamanhoLetra);
                c.ET().Linha();
                c.Q().Linha();
                estado = guardado;
                continue;
            }
            if (!emTexto) {
                c.BT().Linha();
                emTexto = true;
                xAnterior = yAnterior = 0;
            }
            // Deslocações relativas: repetem-se de linha para linha e o deflate agradece.
            c.Td(x - xAnterior, y - yAnterior).Linha();
            xAnterior = x;
            yAnterior = y;
            estado.Emitir(c, *t, g_.tamanhoLetra);
        }
    }
    if (emTexto)
        c.ET().Linha();
}

} // namespace velmora::exportar_interno::pdf
