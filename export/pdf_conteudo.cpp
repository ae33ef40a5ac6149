/*
 * Appends PDF page-content operators to one byte string, each with its operands in front, and
 * separates consecutive operators with a space unless Linha() has just ended the line. Numbers go
 * through EscreverNumero, so they are rounded to three decimals, and resource names go through
 * Valor(Nome).
 */
#include "export/pdf_conteudo.h"

#include "export/pdf_objetos.h"

namespace velmora::exportar_interno::pdf {

void FluxoConteudo::Separar()
{
    // No space is added at the very start or right after Linha(), so q followed by cm(1, 0, 0, 1,
    // 10, 20) gives "q 1 0 0 1 10 20 cm".
    if (!bytes_.empty() && bytes_.back() != '\n')
        bytes_ += ' ';
}

FluxoConteudo& FluxoConteudo::Operador(std::string_view nome, std::initializer_list<double> operandos)
{
    Separar();
    // Each operand is followed by a space and the operator name closes the run, so re(0, 0, 5.5,
    // 2) writes "0 0 5.5 2 re".
    for (double v : operandos) {
        EscreverNumero(bytes_, v);
        bytes_ += ' ';
    }
    bytes_ += nome;
    return *this;
}

FluxoConteudo& FluxoConteudo::q() { return Operador("q"); }
FluxoConteudo& FluxoConteudo::Q() { return Operador("Q"); }
FluxoConteudo& FluxoConteudo::cm(double a, double b, double c, double d, double e, double f)
{
    return Operador("cm", {a, b, c, d, e, f});
}
FluxoConteudo& FluxoConteudo::w(double espessura) { return Operador("w", {espessura}); }
FluxoConteudo& FluxoConteudo::g(double cinzento) { return Operador("g", {cinzento}); }
FluxoConteudo& FluxoConteudo::G(double cinzento) { return Operador("G", {cinzento}); }
FluxoConteudo& FluxoConteudo::rg(double r, double g, double b) { return Operador("rg", {r, g, b}); }
FluxoConteudo& FluxoConteudo::RG(double r, double g, double b) { return Operador("RG", {r, g, b}); }
FluxoConteudo& FluxoConteudo::m(double x, double y) { return Operador("m", {x, y}); }
FluxoConteudo& FluxoConteudo::l(double x, double y) { return Operador("l", {x, y}); }
FluxoConteudo& FluxoConteudo::re(double x, double y, double largura, double altura)
{
    return Operador("re", {x, y, largura, altura});
}
FluxoConteudo& FluxoConteudo::S() { return Operador("S"); }
FluxoConteudo& FluxoConteudo::f() { return Operador("f"); }
FluxoConteudo& FluxoConteudo::W() { return Operador("W"); }
FluxoConteudo& FluxoConteudo::n() { return Operador("n"); }
FluxoConteudo& FluxoConteudo::BT() { return Operador("BT"); }
FluxoConteudo& FluxoConteudo::ET() { return Operador("ET"); }
FluxoConteudo& FluxoConteudo::Td(double x, double y) { return Operador("Td", {x, y}); }

FluxoConteudo& FluxoConteudo::Tf(std::string_view recurso, double tamanho)
{
    Separar();
    // The resource is written as a PDF name, so Tf("F1", 9) gives "/F1 9 Tf".
    bytes_ += Valor(Nome{recurso}).bytes();
    bytes_ += ' ';
    EscreverNumero(bytes_, tamanho);
    bytes_ += " Tf";
    return *this;
}

FluxoConteudo& FluxoConteudo::Tr(ModoTexto modo)
{
    Separar();
    // The enum value itself is the operand: 0 fills the glyph outlines and 2 both fills and
    // strokes them.
    EscreverNumero(bytes_, static_cast<long long>(modo));
    bytes_ += " Tr";
    return *this;
}

FluxoConteudo& FluxoConteudo::Tj(std::string_view codigos)
{
    // Literal em binário: metade do tamanho do hexadecimal antes de comprimir.
    Separar();
    bytes_ += '(';
    // Bytes pass through unchanged except the three that would end or escape the string. For
    // example, CID 40 is the byte pair 0x00 0x28, which is written as a raw NUL followed by "\(".
    for (char b : codigos) {
        if (b == '(' || b == ')' || b == '\\')
            bytes_ += '\\';
        if (b == '\r')
            bytes_ += "\\r"; // um CR cru numa cadeia literal seria lido como LF
        else
            bytes_ += b;
    }
    bytes_ += ") Tj";
    return *this;
}

FluxoConteudo& FluxoConteudo::Linha()
{
    // Only the newline is added here; the next operator sees it and adds no space.
    bytes_ += '\n';
    return *this;
}

} // namespace velmora::exportar_interno::pdf
