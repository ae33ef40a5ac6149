#pragma once
// Estatísticas acumuladas do jogador: 24 contadores de 32 bits com sinal,
// guardados numa chave do registo (Windows) ou num ficheiro REGEDIT4 (outros sistemas).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora {

// Falha do armazém (registo ou ficheiro). what() traz a mensagem exata mostrada ao jogador.
class ErroRegisto : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Estatisticas {
    std::int32_t iTotalPontosGlobais = 0;
    std::int32_t iTotalRespostasCertasGlobais = 0;
    std::int32_t iTotalRespondidasGlobais = 0;
    std::array<std::int32_t, 10> CatTotalPerguntas{};
    std::array<std::int32_t, 10> CatRespostasCertas{};

    // Os contadores como ficaram na última leitura ou gravação, pela ordem de NomesValores
    // (o lugar de CategoriaSelecionada não conta). Uma gravação escreve o guardado nesse
    // momento mais o que esta cópia do jogo somou desde então, para não apagar as séries de
    // outra cópia aberta ao mesmo tempo. Vazio antes da primeira leitura: grava-se a memória.
    std::optional<std::array<std::int32_t, 24>> sincronizados;
};

// Nomes dos 24 valores, pela ordem em que se leem e gravam.
extern const std::array<std::string_view, 24> NomesValores;

// O que as operações pedem ao armazém persistente (espelha as chamadas do registo).
class Armazem {
public:
    enum class Acesso { Leitura, Escrita };
    enum class ResultadoLeitura { Ok, EmFalta, TipoErrado }; // EmFalta: inexistente ou com mais de 4 bytes

    virtual ~Armazem() = default;
    virtual bool ChaveExiste() = 0;
    // Abre (criando se faltar). Quem chama ignora o resultado, como no registo.
    virtual bool Abrir(Acesso acesso) = 0;
    virtual ResultadoLeitura LerDword(std::string_view nome, std::uint32_t& valor) = 0;
    virtual bool EscreverDword(std::string_view nome, std::uint32_t valor) = 0;
    // Com a chave aberta para escrita: grava o que se escreveu desde a abertura. As operações
    // chamam-no depois do último valor, e uma falha aqui é dada como falha desse valor. Um
    // armazém que escreve cada valor logo (o registo) não tem nada a fazer.
    virtual bool Confirmar() = 0;
    virtual void Fechar() = 0;

    // Com a chave aberta para escrita: o valor guardado agora, lido sob o mesmo bloqueio que
    // protege a gravação que se segue (nenhuma outra cópia do jogo grava pelo meio). Um
    // armazém que não o sabe ler responde EmFalta, e grava-se então a memória tal qual.
    virtual ResultadoLeitura LerParaJuntar(std::string_view nome, std::uint32_t& valor) {
        (void)nome;
        (void)valor;
        return ResultadoLeitura::EmFalta;
    }
    // true se a gravação só chega ao armazém inteira, com o último valor: quando falha,
    // nem os valores anteriores ao que falhou ficaram escritos.
    virtual bool GravaTudoOuNada() const { return false; }
};

// Armazém da plataforma: registo do utilizador no Windows; noutros sistemas
// $XDG_CONFIG_HOME/Velmora/Velmora Quiz.reg (por omissão $HOME/.config).
std::unique_ptr<Armazem> CriarArmazemPlataforma();

// As quatro operações. Lançam ErroRegisto com a mensagem exata; uma leitura falhada
// deixa carregados os contadores anteriores ao valor em falha e os restantes intactos.
void RegExiste(Armazem& armazem);
void LerRegisto(Armazem& armazem, Estatisticas& est, std::int32_t& CategoriaSelecionada);
// Grava os 24 valores. Depois de uma leitura, cada contador grava-se como o valor guardado
// agora mais o que a memória ganhou desde a última leitura ou gravação, e a memória fica
// com esse total; CategoriaSelecionada grava-se tal qual.
void EscreverReg(Armazem& armazem, Estatisticas& est, std::int32_t CategoriaSelecionada);
// Acrescenta a série terminada e grava. p são os pontos da série, que são também as suas
// respostas certas (um ponto por resposta certa); 20 perguntas por série; CategoriaAtual fora
// de 0..9 não mexe em contadores por categoria.
void GerirPontos(Armazem& armazem, Estatisticas& est, std::int32_t p, std::int32_t CategoriaAtual,
                 std::int32_t CategoriaSelecionada);

} // namespace velmora
