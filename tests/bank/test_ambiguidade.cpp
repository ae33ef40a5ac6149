// Uma pergunta com duas escolhas verdadeiras marca errado quem acerta. No Nobel e nos Jogos
// Olímpicos as escolhas erradas saem da lista da categoria, por isso cada linha é confrontada com
// os factos guardados em dados/ (a fonte vem no cabeçalho de cada ficheiro): da lista, só a
// resposta da linha pode ser verdadeira para aquela pessoa.
#include "bank/banco.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

using namespace velmora;

namespace {

constexpr Categoria Nobel = 2, Olimpicos = 6, Eurovisao = 9;

using Texto = std::u16string;
using Respostas = std::set<Texto>;
// Por pessoa, as entradas da lista que os factos tornam verdadeiras.
using Factos = std::map<Texto, Respostas>;

QString Q(std::u16string_view t) { return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size())); }
std::string U8(std::u16string_view t) { return Q(t).toStdString(); }

std::string Juntar(const Respostas& r) {
    std::string s;
    for (const auto& t : r) s += (s.empty() ? "" : " | ") + U8(t);
    return s;
}

// Linhas de dados de um ficheiro de factos, já partidas nos tabs; sem comentários (#) nem cabeçalho.
std::vector<QStringList> LerFactos(const char* nome) {
    std::ifstream f(std::string(DADOS) + "/" + nome, std::ios::binary);
    EXPECT_TRUE(f.good()) << nome;
    std::vector<QStringList> r;
    bool cabecalho = true;
    for (std::string l; std::getline(f, l);) {
        if (l.empty() || l[0] == '#' || std::exchange(cabecalho, false)) continue;
        // A fonte escreve o apóstrofo ASCII, que o banco não admite.
        r.push_back(QString::fromUtf8(l).replace(u'\'', QChar(0x2019)).split(u'\t'));
    }
    return r;
}

// Nomes que o banco escreve como o jogador os conhece e a fonte de outra maneira.
Texto NomeNaFonte(std::u16string_view chave) {
    static const std::map<std::u16string_view, std::u16string_view> outros = {
        {u"Adhemar Ferreira da Silva", u"Adhemar da Silva"},
        {u"Dalai Lama", u"The 14th Dalai Lama"},
        {u"Madre Teresa", u"Mother Teresa"},
        {u"Michael Spence", u"A. Michael Spence"},
    };
    const auto o = outros.find(chave);
    return Texto(o != outros.end() ? o->second : chave);
}

Factos PremiosNobel() {
    const std::map<Texto, Texto> categoria = {{u"physics", u"Física"},      {u"chemistry", u"Química"},
                                                {u"medicine", u"Medicina"},    {u"literature", u"Literatura"},
                                                {u"peace", u"Paz"},            {u"economics", u"Economia"}};
    Factos f;
    for (const auto& c : LerFactos("nobel.tsv")) f[c[2].toStdU16String()].insert(categoria.at(c[1].toStdU16String()));
    return f;
}

Factos OurosOlimpicos() {
    // As variantes de 1908 e 1912 de um lançamento são a mesma resposta. Provas que a lista não tem
    // (60 m, 80 m barreiras, saltos sem balanço, corta-mato...) não tornam nenhuma escolha verdadeira.
    const std::map<Texto, Texto> prova = {
        {u"100 metres", u"100 M"}, {u"200 metres", u"200 M"}, {u"400 metres", u"400 M"},
        {u"800 metres", u"800 M"}, {u"1500 metres", u"1 500 M"}, {u"3000 metres", u"3 000 M"},
        {u"5000 metres", u"5 000 M"}, {u"10,000 metres", u"10 000 M"}, {u"Marathon", u"Maratona"},
        {u"100 metres hurdles", u"100 M Barreiras"}, {u"110 metres hurdles", u"110 M Barreiras"},
        {u"400 metres hurdles", u"400 M Barreiras"}, {u"3000 metres steeplechase", u"3 000 M Obstáculos"},
        {u"10 km walk", u"Marcha 10 KM"}, {u"20 km walk", u"Marcha 20 KM"}, {u"50 km walk", u"Marcha 50 KM"},
        {u"High jump", u"Salto em Altura"}, {u"Pole vault", u"Salto com Vara"},
        {u"Long jump", u"Salto em Comprimento"}, {u"Triple jump", u"Triplo Salto"},
        {u"Shot put", u"Lançamento do Peso"}, {u"Shot put, both hands", u"Lançamento do Peso"},
        {u"Discus throw", u"Lançamento do Disco"}, {u"Discus throw, both hands", u"Lançamento do Disco"},
        {u"Discus throw, Greek style", u"Lançamento do Disco"}, {u"Hammer throw", u"Lançamento do Martelo"},
        {u"Javelin throw", u"Lançamento do Dardo"}, {u"Javelin throw, both hands", u"Lançamento do Dardo"},
        {u"Javelin throw, freestyle", u"Lançamento do Dardo"}, {u"Pentathlon", u"Pentatlo"},
        {u"Heptathlon", u"Heptatlo"}, {u"Decathlon", u"Decatlo"},
    };
    Factos f;
    for (const auto& c : LerFactos("ouro_olimpico_atletismo.tsv"))
        if (const auto p = prova.find(c[2].toStdU16String()); p != prova.end()) f[c[3].toStdU16String()].insert(p->second);
    // Uma entrada composta ("100 M e 200 M") é verdadeira para quem ganhou todas as partes.
    for (const auto entrada : ListaRespostas(Olimpicos)) {
        const QStringList partes = Q(entrada).split(QStringLiteral(" e "));
        if (partes.size() < 2) continue;
        for (auto& [quem, certas] : f) {
            bool todas = true;
            for (const auto& p : partes) todas = todas && certas.count(p.toStdU16String());
            if (todas) certas.insert(Texto(entrada));
        }
    }
    return f;
}

// As outras entradas da lista que também são verdadeiras para a chave; nullopt se os factos não
// conhecem a pessoa ou não lhe dão a resposta da linha.
std::optional<Respostas> OutrasCertas(const Factos& f, std::u16string_view chave, std::u16string_view resposta) {
    const auto i = f.find(NomeNaFonte(chave));
    if (i == f.end() || !i->second.count(Texto(resposta))) return std::nullopt;
    Respostas outras = i->second;
    outras.erase(Texto(resposta));
    return outras;
}

int Linha(Categoria c, std::u16string_view chave) {
    for (int i = 0; i < NumLinhas(c); ++i)
        if (Chave(c, i) == chave) return i;
    return -1;
}

struct Excecao {
    std::u16string_view atleta;
    Respostas outras;   // as escolhas que também são verdadeiras
    bool forcada;
};

const Excecao ExcecoesOlimpicas[] = {
    // Ambíguas de propósito: quem ganhou os 100 m e os 200 m acerta também com cada um deles.
    {u"Florence Griffith Joyner", {u"100 M", u"200 M"}, false},
    {u"Usain Bolt", {u"100 M", u"200 M"}, false},
    {u"Valeriy Borzov", {u"100 M", u"200 M"}, false},
    {u"Wilma Rudolph", {u"100 M", u"200 M"}, false},
    // Forçadas pela contagem da prova: não tem mais campeões sem ouro noutra prova da lista
    // (ExcecoesForcadasSemSubstituto confirma-o). Cada uma sai logo que apareça um.
    {u"Hicham El Guerrouj", {u"5 000 M"}, true},
    {u"Jim Thorpe", {u"Pentatlo"}, true},
    {u"Joshua Cheptegei", {u"10 000 M"}, true},
    {u"Kenenisa Bekele", {u"5 000 M"}, true},
    {u"Tirunesh Dibaba", {u"5 000 M"}, true},
};

void SoARespostaDaLinhaEVerdadeira(Categoria c, const Factos& f, std::span<const Excecao> excecoes) {
    // Uma entrada da lista que nenhum facto dá indica uma prova ou categoria mal traduzida.
    Respostas conhecidas;
    for (const auto& [quem, certas] : f) conhecidas.insert(certas.begin(), certas.end());
    for (const auto entrada : ListaRespostas(c)) EXPECT_TRUE(conhecidas.count(Texto(entrada))) << U8(entrada);

    std::map<std::u16string_view, Respostas> previstas;
    for (const auto& e : excecoes) {
        EXPECT_GE(Linha(c, e.atleta), 0) << "exceção que já não está no banco: " << U8(e.atleta);
        previstas[e.atleta] = e.outras;
    }
    for (int i = 0; i < NumLinhas(c); ++i) {
        const auto chave = Chave(c, i), resposta = Resposta(c, i);
        const auto outras = OutrasCertas(f, chave, resposta);
        if (!outras) {
            ADD_FAILURE() << U8(chave) << ": nenhum facto dá " << U8(resposta);
            continue;
        }
        const auto p = previstas.find(chave);
        EXPECT_EQ(Juntar(*outras), Juntar(p != previstas.end() ? p->second : Respostas{}))
            << U8(chave) << " (" << U8(resposta) << "): outras escolhas verdadeiras";
    }
}

} // namespace

TEST(Ambiguidade, VerificadorApanhaSegundaEscolhaCerta) {
    const Factos nobel = PremiosNobel(), ouros = OurosOlimpicos();
    struct Caso { const Factos& f; std::u16string_view chave, resposta; std::optional<Respostas> outras; };
    const Caso casos[] = {
        {nobel, u"Marie Curie", u"Física", Respostas{u"Química"}},
        {nobel, u"Linus Pauling", u"Paz", Respostas{u"Química"}},
        {nobel, u"Frederick Sanger", u"Química", Respostas{}},            // o mesmo prémio duas vezes
        {nobel, u"Madre Teresa", u"Paz", Respostas{}},                    // nome do banco, não da fonte
        {nobel, u"Marie Curie", u"Paz", std::nullopt},
        {ouros, u"Emil Zátopek", u"Maratona", Respostas{u"10 000 M", u"5 000 M"}},
        {ouros, u"Usain Bolt", u"100 M", Respostas{u"200 M", u"100 M e 200 M"}},
        {ouros, u"Babe Didrikson", u"Lançamento do Dardo", Respostas{}},  // 80 m barreiras não está na lista
        {ouros, u"Dan O\u2019Brien", u"Decatlo", Respostas{}},
        {ouros, u"Joshua Cheptegei", u"5 000 M", Respostas{u"10 000 M"}}, // ouro de Paris 2024
        {ouros, u"Usain Bolt", u"Maratona", std::nullopt},
        {ouros, u"Atleta Inventado", u"100 M", std::nullopt},
    };
    for (const auto& k : casos) {
        const auto r = OutrasCertas(k.f, k.chave, k.resposta);
        ASSERT_EQ(r.has_value(), k.outras.has_value()) << U8(k.chave) << " / " << U8(k.resposta);
        if (r) EXPECT_EQ(Juntar(*r), Juntar(*k.outras)) << U8(k.chave) << " / " << U8(k.resposta);
    }
}

TEST(Ambiguidade, NenhumLaureadoComNobelNoutraCategoria) {
    SoARespostaDaLinhaEVerdadeira(Nobel, PremiosNobel(), {});
}

TEST(Ambiguidade, NenhumAtletaComOuroNoutraProvaDaLista) {
    SoARespostaDaLinhaEVerdadeira(Olimpicos, OurosOlimpicos(), ExcecoesOlimpicas);
}

TEST(Ambiguidade, ExcecoesForcadasSemSubstituto) {
    // Um campeão da mesma prova sem ouro noutra prova da lista, ainda fora do banco, tomaria o lugar da exceção.
    const Factos f = OurosOlimpicos();
    std::set<Texto> noBanco;
    for (int i = 0; i < NumLinhas(Olimpicos); ++i) noBanco.insert(NomeNaFonte(Chave(Olimpicos, i)));
    for (const auto& e : ExcecoesOlimpicas) {
        if (!e.forcada) continue;
        const int r = Linha(Olimpicos, e.atleta);
        ASSERT_GE(r, 0) << U8(e.atleta);
        const Respostas so{Texto(Resposta(Olimpicos, r))};
        for (const auto& [quem, certas] : f)
            EXPECT_FALSE(certas == so && !noBanco.count(quem)) << U8(quem) << " pode substituir " << U8(e.atleta);
    }
}

TEST(Ambiguidade, SoEm1969HaVariosVencedores) {
    // O empate de 1969 junta quatro países numa entrada, e cada um deles também é verdade nessa pergunta.
    for (int i = 0; i < NumLinhas(Eurovisao); ++i) {
        const QStringList paises = Q(Resposta(Eurovisao, i)).split(u'/');
        if (paises.size() == 1) continue;
        EXPECT_EQ(Chave(Eurovisao, i), u"1969");
        const auto lista = ListaRespostas(Eurovisao);
        for (const auto& p : paises)
            EXPECT_NE(std::find(lista.begin(), lista.end(), p.trimmed().toStdU16String()), lista.end()) << p.toStdString();
    }
}
