#include "bank/banco.h"

#include "bank/catalogo_def.h"
#include "bank/dados_banco.h"

namespace velmora {
namespace {

struct EntradaCatalogo {
    std::u16string_view nomeDialogo;
    std::u16string_view pergunta;
    std::u16string_view rotuloAjuda;
    std::u16string_view contagem;
    PosicoesLista posicoes;   // {} nas categorias de outras linhas
};

constexpr std::array<EntradaCatalogo, NumCategorias> Catalogo{{
    {u"Capitais", u"Qual é a capital de?", u"Capitais (País/Capital)", u"240", {}},
    {u"Livros", u"Quem é o autor do livro?", u"Livros (Livro/Autor)", u"231", {}},
    {u"Prémio Nobel", u"Foi laureado com um Prémio Nobel. Qual?", u"Nobel (Laureado/Categoria)", u"953",
     {3, {0, 1, 2}, {3, 4, 5}}},
    {u"Cinema (Realizadores)", u"Quem foi o Realizador deste filme?", u"Cinema (Filme/Realizador)", u"184", {}},
    {u"Música (Albuns)", u"De quem é este Álbum?", u"Música (Álbum/Autor)", u"288", {}},
    {u"Química (Tabela Periódica)", u"Qual é o Número Atómico deste Elemento?", u"Química (Elemento/Nº Atómico)", u"118", {}},
    {u"Jogos Olímpicos", u"Ganhou Medalha de Ouro em que Modalidade?", u"Jogos Olímpicos (Atleta/Modalidade)", u"628",
     {15, {0, 1, 2}, {15, 16, 17}}},
    // O rótulo da ajuda desta categoria não fecha o parêntese: é o texto que o jogo sempre mostrou.
    {u"Liga dos Campeões (Futebol)", u"Quem ganhou a Liga dos Campeões em?", u"Futebol LC/TCE (Ano/Clube Vencedor", u"67",
     {10, {5, 3, 1}, {11, 13, 15}}},
    {u"Satélites", u"Este satélite anda na órbita de", u"Satélites", u"155", {5, {0, 2, 4}, {5, 6, 7}}},
    {u"Festival da Eurovisão", u"Que País ganhou o festival este ano?", u"Festival Eurovisão", u"66",
     {5, {0, 2, 4}, {5, 6, 7}}},
}};

// O catálogo e a forma das tabelas dizem o mesmo: a contagem da ajuda é o número de linhas, e cada
// categoria de lista tem posições dentro da sua lista, de um só lado do limiar em cada trio.
constexpr int Numero(std::u16string_view texto) {
    int n = 0;
    for (char16_t c : texto) n = n * 10 + (c - u'0');
    return n;
}
constexpr bool CatalogoCoerente() {
    for (int c = 0; c < NumCategorias; ++c) {
        const auto& e = Catalogo[c];
        if (Numero(e.contagem) != def::Formas[c].linhas) return false;
        const int tamanho = def::Formas[c].tamanhoLista;
        if (tamanho == 0) continue;
        if (e.posicoes.limiar <= 0 || e.posicoes.limiar >= tamanho) return false;
        for (int p : e.posicoes.seAcima)
            if (p < 0 || p >= e.posicoes.limiar) return false;
        for (int p : e.posicoes.seAbaixo)
            if (p < e.posicoes.limiar || p >= tamanho) return false;
    }
    return true;
}
static_assert(CatalogoCoerente());
static_assert(def::Formas.size() == NumCategorias);
// As respostas erradas de outras linhas saem das linhas 20..49 baralhadas; uma lista dá uma linha
// por pergunta.
static_assert(def::MinimoOutrasLinhas == PerguntasPorSerie + 30);
static_assert(def::MinimoLista == PerguntasPorSerie);

constexpr std::array<EntradaListagem, NumCategorias> Listagens{{
    {u"Pais / Capital", 0, u"PAÍS", u"CAPITAL", u"Capitais"},
    {u"Livro / Autor", 1, u"LIVRO", u"AUTOR", u"Livros"},
    {u"Filme / Realizador", 3, u"FILME", u"REALIZADOR", u"Filmes"},
    {u"Album / Artista", 4, u"ALBUM", u"ARTISTA", u"Albuns"},
    {u"Nobel / Laureado", 2, u"LAUREADO", u"CATEGORIA", u"Laureados"},
    {u"Quimica", 5, u"ELEMENTO (QUÍMICA)", u"NÚMERO ATÓMICO", u"Elementos"},
    {u"JO M Ouro", 6, u"ATLETA", u"MEDALHA", u"Jogos Olímpicos"},
    // "Campeções" é o nome com que os ficheiros exportados sempre saíram; mantém-se.
    {u"Liga dos Campeões", 7, u"ÉPOCA", u"CLUBE VENCEDOR", u"Liga dos Campeções"},
    {u"Satélites", 8, u"SATÉLITE", u"PLANETA", u"Satélites"},
    {u"Eurovisão", 9, u"ANO", u"PAÍS VENCEDOR", u"Festival da Eurovisão"},
}};

} // namespace

std::int32_t NumLinhas(Categoria c) {
    return static_cast<std::int32_t>(dados::Tabelas[c].chaves.size());
}
std::u16string_view Chave(Categoria c, std::int32_t linha) { return dados::Tabelas[c].chaves[linha]; }
std::u16string_view Resposta(Categoria c, std::int32_t linha) { return dados::Tabelas[c].respostas[linha]; }
Estrategia EstrategiaDe(Categoria c) {
    return def::Formas[c].tamanhoLista > 0 ? Estrategia::Lista : Estrategia::OutrasLinhas;
}
std::span<const std::u16string_view> ListaRespostas(Categoria c) { return dados::Tabelas[c].lista; }
PosicoesLista PosicoesDe(Categoria c) { return Catalogo[c].posicoes; }

std::u16string_view NomeDialogo(Categoria c) { return Catalogo[c].nomeDialogo; }
std::u16string_view PerguntaDe(Categoria c) { return Catalogo[c].pergunta; }
std::u16string_view RotuloAjuda(Categoria c) { return Catalogo[c].rotuloAjuda; }
std::u16string_view TextoContagem(Categoria c) { return Catalogo[c].contagem; }
CelulaAjuda CelulaAjudaDe(Categoria c) {
    return c < 5 ? CelulaAjuda{c + 1, 0, 1} : CelulaAjuda{c - 4, 2, 3};
}

int LinhaPontuacao(Categoria c) { return c + 1; }
std::array<std::u16string_view, 3> CabecalhoPontuacao() {
    // "Categoris" tal como o cabeçalho sempre se escreveu.
    return {u"Categoris", u"Total Perguntas", u"Respostas Certas"};
}

const EntradaListagem& Listagem(int indiceListagem) { return Listagens[indiceListagem]; }
Categoria CategoriaDaListagem(int indiceListagem) { return Listagens[indiceListagem].categoria; }
int ListagemDaCategoria(Categoria c) {
    constexpr std::array<int, NumCategorias> inverso{0, 1, 4, 2, 3, 5, 6, 7, 8, 9};
    return inverso[c];
}

std::int32_t TotalPerguntas() {
    std::int32_t total = 0;
    for (Categoria c = 0; c < NumCategorias; ++c) total += NumLinhas(c);
    return total;
}

} // namespace velmora
