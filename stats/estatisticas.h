#pragma once
// Estatísticas acumuladas do jogador: 24 contadores de 32 bits com sinal,
// guardados numa chave do registo (Windows) ou num ficheiro REGEDIT4 (outros sistemas).
#include <array>
#include <cstdint>
#include <memory>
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
    virtual void Fechar() = 0;
};

// Armazém da plataforma: registo do utilizador no Windows; noutros sistemas
// $XDG_CONFIG_HOME/Velmora/Velmora Quiz.reg (por omissão $HOME/.config).
std::unique_ptr<Armazem> CriarArmazemPlataforma();

// As quatro operações. Lançam ErroRegisto com a mensagem exata; uma leitura falhada
// deixa carregados os contadores anteriores ao valor em falha e os restantes intactos.
void RegExiste(Armazem& armazem);
void LerRegisto(Armazem& armazem, Estatisticas& est, std::int32_t& CategoriaSelecionada);
void EscreverReg(Armazem& armazem, const Estatisticas& est, std::int32_t CategoriaSelecionada);
// Acrescenta a série terminada (p pontos) e grava. Certas := p; soma Pontos e Certas;
// 20 perguntas por série; CategoriaAtual fora de 0..9 não mexe em contadores por categoria.
void GerirPontos(Armazem& armazem, Estatisticas& est, std::int32_t p,
                 std::int32_t CategoriaAtual, std::int32_t Pontos, std::int32_t& Certas,
                 std::int32_t CategoriaSelecionada);

} // namespace velmora
