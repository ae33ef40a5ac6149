#pragma once
// Fluxo de conteúdo de uma página: um método por operador, com os operandos escritos como no resto
// do ficheiro. Operadores seguidos ficam na mesma linha, separados por um espaço; Linha() muda de
// linha. Juntar numa linha o que se repete (a mesma linha da grelha, deslocada) ajuda o deflate.
#include <initializer_list>
#include <string>
#include <string_view>

namespace velmora::exportar_interno::pdf {

enum class ModoTexto { Preencher = 0, PreencherETracar = 2 };

class FluxoConteudo {
public:
    // Estado gráfico
    FluxoConteudo& q();
    FluxoConteudo& Q();
    FluxoConteudo& cm(double a, double b, double c, double d, double e, double f);
    FluxoConteudo& w(double espessura);
    // Cor: cinzento e RGB, de preenchimento (minúsculas) e de traço (maiúsculas)
    FluxoConteudo& g(double cinzento);
    FluxoConteudo& G(double cinzento);
    FluxoConteudo& rg(double r, double g, double b);
    FluxoConteudo& RG(double r, double g, double b);
    // Caminhos, pintura e recorte
    FluxoConteudo& m(double x, double y);
    FluxoConteudo& l(double x, double y);
    FluxoConteudo& re(double x, double y, double largura, double altura);
    FluxoConteudo& S();
    FluxoConteudo& f();
    FluxoConteudo& W();
    FluxoConteudo& n();
    // Texto
    FluxoConteudo& BT();
    FluxoConteudo& ET();
    FluxoConteudo& Td(double x, double y);
    FluxoConteudo& Tf(std::string_view recurso, double tamanho);
    FluxoConteudo& Tr(ModoTexto modo);
    // Cadeia literal com os bytes tal e qual (códigos de dois bytes em Identity-H).
    FluxoConteudo& Tj(std::string_view codigos);

    FluxoConteudo& Linha();
    const std::string& bytes() const { return bytes_; }

private:
    void Separar();
    FluxoConteudo& Operador(std::string_view nome, std::initializer_list<double> operandos = {});
    std::string bytes_;
};

} // namespace velmora::exportar_interno::pdf
