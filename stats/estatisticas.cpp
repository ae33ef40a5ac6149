#include "stats/estatisticas.h"

#include <cstddef>
#include <string>

namespace velmora {

const std::array<std::string_view, 24> NomesValores = {
    "iTotalPontosGlobais",  "iTotalRespostasCertasGlobais", "iTotalRespondidasGlobais",
    "CategoriaSelecionada", "Cat0TotalPerguntas",           "Cat0RespostasCertas",
    "Cat1TotalPerguntas",   "Cat1RespostasCertas",          "Cat2TotalPerguntas",
    "Cat2RespostasCertas",  "Cat3TotalPerguntas",           "Cat3RespostasCertas",
    "Cat4TotalPerguntas",   "Cat4RespostasCertas",          "Cat5TotalPerguntas",
    "Cat5RespostasCertas",  "Cat6TotalPerguntas",           "Cat6RespostasCertas",
    "Cat7TotalPerguntas",   "Cat7RespostasCertas",          "Cat8TotalPerguntas",
    "Cat8RespostasCertas",  "Cat9TotalPerguntas",           "Cat9RespostasCertas",
};

namespace {

constexpr std::int32_t PerguntasPorSerie = 20; // comprimento fixo de uma série, não NumPerguntas
constexpr std::size_t IndiceCategoria = 3;     // CategoriaSelecionada: a escolha desta cópia, não se soma

// Os contadores pela ordem de NomesValores, para que a ordem só exista num sítio.
template <class E, class C>
std::array<C*, 24> Contadores(E& est, C& CategoriaSelecionada) {
    std::array<C*, 24> c{};
    c[0] = &est.iTotalPontosGlobais;
    c[1] = &est.iTotalRespostasCertasGlobais;
    c[2] = &est.iTotalRespondidasGlobais;
    c[3] = &CategoriaSelecionada;
    for (std::size_t k = 0; k < 10; ++k) {
        c[4 + 2 * k] = &est.CatTotalPerguntas[k];
        c[5 + 2 * k] = &est.CatRespostasCertas[k];
    }
    return c;
}

// Soma em complemento para dois: o excesso dá a volta em vez de ser comportamento indefinido.
std::int32_t Somar(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t Subtrair(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

[[noreturn]] void Falhar(const char* inicio, std::string_view nome) {
    std::string msg = inicio;
    msg += nome;
    msg += '\'';
    throw ErroRegisto(msg);
}

// Cada operação abre a chave e fecha-a antes de sair, também quando lança.
class ChaveAberta {
public:
    ChaveAberta(Armazem& a, Armazem::Acesso acesso) : a_(a) { a_.Abrir(acesso); }
    ~ChaveAberta() { a_.Fechar(); }
    ChaveAberta(const ChaveAberta&) = delete;
    ChaveAberta& operator=(const ChaveAberta&) = delete;

private:
    Armazem& a_;
};

void Escrever(Armazem& armazem, std::string_view nome, std::uint32_t valor) {
    if (!armazem.EscreverDword(nome, valor)) Falhar("Failed to set data for '", nome);
}

// Depois dos 24 valores. A mensagem de uma falha nomeia o último: é a escrita dele que a
// gravação completa, e num armazém que grava valor a valor seria ele a falhar.
void Confirmar(Armazem& armazem) {
    if (!armazem.Confirmar()) Falhar("Failed to set data for '", NomesValores.back());
}

} // namespace

void RegExiste(Armazem& armazem) {
    // Uma chave existente fica como está, mesmo que lhe faltem valores.
    if (armazem.ChaveExiste()) return;
    ChaveAberta chave(armazem, Armazem::Acesso::Escrita);
    for (std::string_view nome : NomesValores) Escrever(armazem, nome, 0);
    Confirmar(armazem);
}

void LerRegisto(Armazem& armazem, Estatisticas& est, std::int32_t& CategoriaSelecionada) {
    const auto contadores = Contadores(est, CategoriaSelecionada);
    // Também quando a leitura falha, a memória fica como ponto de partida da próxima gravação:
    // o que não se carregou soma-se então ao que está guardado, em vez de o apagar com zeros.
    struct Sincronizar {
        Estatisticas& est;
        const std::array<std::int32_t*, 24>& contadores;
        ~Sincronizar() {
            std::array<std::int32_t, 24> v{};
            for (std::size_t i = 0; i < v.size(); ++i) v[i] = *contadores[i];
            est.sincronizados = v;
        }
    } sincronizar{est, contadores};
    ChaveAberta chave(armazem, Armazem::Acesso::Leitura);
    for (std::size_t i = 0; i < NomesValores.size(); ++i) {
        std::uint32_t valor = 0;
        switch (armazem.LerDword(NomesValores[i], valor)) {
        case Armazem::ResultadoLeitura::Ok:
            break;
        case Armazem::ResultadoLeitura::EmFalta:
            Falhar("Failed to get data for '", NomesValores[i]);
        case Armazem::ResultadoLeitura::TipoErrado:
            Falhar("Invalid data type for '", NomesValores[i]);
        }
        // Carregado logo: uma falha mais adiante deixa este valor já em memória.
        *contadores[i] = static_cast<std::int32_t>(valor);
    }
}

void EscreverReg(Armazem& armazem, Estatisticas& est, std::int32_t CategoriaSelecionada) {
    const auto contadores = Contadores(est, CategoriaSelecionada);
    std::array<std::int32_t, 24> gravados{};
    std::size_t escritos = 0;
    // Os valores que chegaram ao armazém passam a ser os da memória e o novo ponto de partida.
    const auto assumir = [&](std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            if (i == IndiceCategoria) continue;
            *contadores[i] = gravados[i];
            if (est.sincronizados) (*est.sincronizados)[i] = gravados[i];
        }
    };
    try {
        ChaveAberta chave(armazem, Armazem::Acesso::Escrita);
        for (; escritos < NomesValores.size(); ++escritos) {
            const std::size_t i = escritos;
            std::int32_t valor = *contadores[i];
            // Outra cópia do jogo pode ter gravado séries desde que esta leu: grava-se o que
            // está guardado agora mais o que esta cópia somou desde a última leitura ou gravação.
            std::uint32_t guardado = 0;
            if (est.sincronizados && i != IndiceCategoria &&
                armazem.LerParaJuntar(NomesValores[i], guardado) == Armazem::ResultadoLeitura::Ok)
                valor = Somar(static_cast<std::int32_t>(guardado), Subtrair(valor, (*est.sincronizados)[i]));
            Escrever(armazem, NomesValores[i], static_cast<std::uint32_t>(valor));
            gravados[i] = valor;
        }
        Confirmar(armazem);
    } catch (const ErroRegisto&) {
        // Num armazém que grava tudo de uma vez, uma falha não deixou nada escrito: a memória
        // fica com os seus totais e o ponto de partida antigo, e a próxima gravação soma tudo.
        if (!armazem.GravaTudoOuNada()) assumir(escritos);
        throw;
    }
    assumir(NomesValores.size());
    if (!est.sincronizados) {
        est.sincronizados = gravados;
        (*est.sincronizados)[IndiceCategoria] = CategoriaSelecionada;
    }
}

void GerirPontos(Armazem& armazem, Estatisticas& est, std::int32_t p, std::int32_t CategoriaAtual,
                 std::int32_t CategoriaSelecionada) {
    est.iTotalPontosGlobais = Somar(est.iTotalPontosGlobais, p);
    est.iTotalRespostasCertasGlobais = Somar(est.iTotalRespostasCertasGlobais, p);
    est.iTotalRespondidasGlobais = Somar(est.iTotalRespondidasGlobais, PerguntasPorSerie);
    if (CategoriaAtual >= 0 && CategoriaAtual <= 9) {
        const auto k = static_cast<std::size_t>(CategoriaAtual);
        est.CatTotalPerguntas[k] = Somar(est.CatTotalPerguntas[k], PerguntasPorSerie);
        est.CatRespostasCertas[k] = Somar(est.CatRespostasCertas[k], p);
    }
    EscreverReg(armazem, est, CategoriaSelecionada);
}

} // namespace velmora
