#pragma once
// Objetos PDF tipados e o escritor do ficheiro. Cada valor só se obtém por um construtor do seu
// tipo, já serializado: uma matriz ou um dicionário não podem sair desequilibrados e as
// referências escrevem sempre "N 0 R". Os números saem com std::to_chars, que não depende do
// locale: o mesmo documento fica igual byte a byte em qualquer configuração.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::exportar_interno::pdf {

// Reais com no máximo três casas, sem zeros à direita e sem "-0"; inteiros tal e qual.
double Arredondar(double v);
void EscreverNumero(std::string& destino, double v);
void EscreverNumero(std::string& destino, long long v);
void EscreverHex4(std::string& destino, unsigned v); // quatro dígitos maiúsculos

std::uint64_t Fnv1a(std::string_view dados, std::uint64_t h = 0xcbf29ce484222325ull);
std::string Comprimir(std::string_view dados); // zlib, nível 9

// Referência indireta a um objeto do documento.
struct Ref {
    int numero = 0;
    friend bool operator==(Ref, Ref) = default;
};

// Nome PDF, sem a barra; o que não for carácter regular sai como #XX.
struct Nome {
    std::string_view texto;
};

class Matriz;
class Dicionario;

class Valor {
public:
    template <std::integral T>
        requires(!std::same_as<T, bool>) // o PDF escreve true e false, não 1 e 0
    Valor(T v)
    {
        EscreverNumero(bytes_, static_cast<long long>(v));
    }
    Valor(std::floating_point auto v) { EscreverNumero(bytes_, static_cast<double>(v)); }
    Valor(Ref r);
    Valor(Nome n);
    Valor(const Matriz& m);
    Valor(const Dicionario& d);
    // Cadeia de texto: literal quando é ASCII simples, senão UTF-16BE com BOM.
    static Valor Texto(std::u16string_view texto);
    // Cadeia hexadecimal com estes bytes.
    static Valor Hex(std::string_view bytes);

    const std::string& bytes() const { return bytes_; }

private:
    Valor() = default;
    std::string bytes_;
};

class Matriz {
public:
    Matriz() = default;
    Matriz(std::initializer_list<Valor> valores);
    Matriz& Acrescentar(const Valor& v);
    std::string bytes() const { return '[' + corpo_ + ']'; }

private:
    std::string corpo_;
};

class Dicionario {
public:
    // Espaçado: "<< /Chave valor >>". Compacto: só os espaços que a sintaxe exige.
    enum class Estilo { Espacado, Compacto };
    explicit Dicionario(Estilo estilo = Estilo::Espacado) : estilo_(estilo) {}

    // Uma chave repetida é erro de programação: o leitor escolheria uma das duas ao acaso.
    Dicionario& Por(std::string_view chave, const Valor& valor);
    Dicionario& Juntar(const Dicionario& outro); // entradas de `outro`, pela ordem, no estilo deste
    std::string bytes() const;

private:
    Estilo estilo_;
    std::vector<std::pair<std::string, std::string>> entradas_; // chave sem barra, valor serializado
};

// Documento em construção: objetos numerados por ordem de criação, xref clássica e trailer.
class EscritorPdf {
public:
    // Número já, corpo depois: para objetos que apontam para outros ainda por escrever.
    Ref Reservar();
    void Definir(Ref r, const Dicionario& corpo);
    Ref Objeto(const Dicionario& corpo);
    // Fluxo comprimido; `extra` acrescenta entradas ao dicionário depois de /Length e /Filter.
    Ref Fluxo(std::string_view dados, const Dicionario& extra = Dicionario(Dicionario::Estilo::Compacto));
    std::string Serializar(Ref raiz, Ref info) const;

private:
    std::vector<std::string> objetos_;
};

} // namespace velmora::exportar_interno::pdf
