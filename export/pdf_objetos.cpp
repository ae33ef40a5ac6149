/*
 * Provides the low-level PDF syntax: number, hex and name formatting, zlib compression, and
 * values, arrays and dictionaries that render themselves to bytes. EscritorPdf collects objects
 * under 1-based numbers, which are filled by Definir, Objeto or Fluxo. Serializar then writes the
 * objects in number order, followed by the cross-reference table, a trailer whose ID is hashed
 * from the preceding bytes, and startxref.
 */
#include "export/pdf_objetos.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include <zlib.h>

namespace velmora::exportar_interno::pdf {

namespace {

bool Delimitador(char c)
{
    // These are the PDF delimiters plus '%', which starts a comment; none of them may appear bare
    // inside a name.
    return std::string_view("()<>[]{}/%").find(c) != std::string_view::npos;
}

// Depois de uma chave, só um valor que comece por carácter regular (número, true, ...) precisa de espaço.
bool PrecisaEspaco(const std::string& valor)
{
    // A value starting with '/', '<', '[' or '(' is already separated from its key, but "2 0 R" or
    // "true" is not.
    return !valor.empty() && !Delimitador(valor.front());
}

} // namespace

double Arredondar(double v)
{
    // A value of -0.0004 rounds to -0; that compares equal to 0 and is replaced by plain 0.
    const double r = std::round(v * 1000.0) / 1000.0;
    return r == 0.0 ? 0.0 : r; // sem "-0"
}

void EscreverNumero(std::string& destino, double v)
{
    char texto[40];
    auto fim = std::to_chars(texto, texto + sizeof texto, Arredondar(v), std::chars_format::fixed, 3).ptr;
    // Trailing zeros and then a bare point are trimmed: 12.500 becomes 12.5, and 100.000 stops at
    // the point, giving 100.
    while (fim[-1] == '0')
        --fim;
    if (fim[-1] == '.')
        --fim;
    destino.append(texto, fim);
}

void EscreverNumero(std::string& destino, long long v)
{
    char texto[24];
    destino.append(texto, std::to_chars(texto, texto + sizeof texto, v).ptr);
}

void EscreverHex4(std::string& destino, unsigned v)
{
    static constexpr char digitos[] = "0123456789ABCDEF";
    // Always writes four uppercase digits, top nibble first, so 0x2C gives 002C.
    for (int s = 12; s >= 0; s -= 4)
        destino += digitos[(v >> s) & 15];
}

std::uint64_t Fnv1a(std::string_view dados, std::uint64_t h)
{
    // Each byte is XORed in before the multiplication, as in 64-bit FNV-1a; passing h back in
    // chains hashes across calls.
    for (unsigned char c : dados) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string Comprimir(std::string_view dados)
{
    // compressBound gives the worst-case size, so one call suffices, and the buffer is then cut to
    // the real length. compress2 emits the zlib format that FlateDecode reads.
    uLongf tamanho = compressBound(static_cast<uLong>(dados.size()));
    std::string r(tamanho, '\0');
    if (compress2(reinterpret_cast<Bytef*>(r.data()), &tamanho, reinterpret_cast<const Bytef*>(dados.data()),
                  static_cast<uLong>(dados.size()), Z_BEST_COMPRESSION)
        != Z_OK)
        throw std::runtime_error("zlib: falha ao comprimir");
    r.resize(tamanho);
    return r;
}

Valor::Valor(Ref r)
{
    EscreverNumero(bytes_, static_cast<long long>(r.numero));
    bytes_ += " 0 R";
}

Valor::Valor(Nome n)
{
    static constexpr char digitos[] = "0123456789ABCDEF";
    bytes_ += '/';
    for (char c : n.texto) {
        const auto b = static_cast<unsigned char>(c);
        // Only printable ASCII other than '#' and the delimiters stays literal; everything else
        // becomes #XX, so "A B" is written /A#20B.
        if (b > 0x20 && b < 0x7F && c != '#' && !Delimitador(c)) {
            bytes_ += c;
        } else {
            bytes_ += '#';
            bytes_ += digitos[b >> 4];
            bytes_ += digitos[b & 15];
        }
    }
}

Valor::Valor(const Matriz& m) : bytes_(m.bytes()) {}

Valor::Valor(const Dicionario& d) : bytes_(d.bytes()) {}

Valor Valor::Texto(std::u16string_view texto)
{
    Valor v;
    std::string& r = v.bytes_;
    // Printable ASCII becomes a literal string with parentheses and backslashes escaped. Anything
    // else becomes UTF-16BE hex behind FEFF, so u"Zoë" gives <FEFF005A006F00EB>.
    if (std::all_of(texto.begin(), texto.end(), [](char16_t c) { return c >= 0x20 && c < 0x7F; })) {
        r += '(';
        for (char16_t c : texto) {
            if (c == u'(' || c == u')' || c == u'\\')
                r += '\\';
            r += static_cast<char>(c);
        }
        r += ')';
    } else {
        r += "<FEFF";
        for (char16_t c : texto)
            EscreverHex4(r, c);
        r += '>';
    }
    return v;
}

Valor Valor::Hex(std::string_view bytes)
{
    static constexpr char digitos[] = "0123456789ABCDEF";
    Valor v;
    v.bytes_ += '<';
    for (unsigned char b : bytes) {
        v.bytes_ += digitos[b >> 4];
        v.bytes_ += digitos[b & 15];
    }
    v.bytes_ += '>';
    return v;
}

Matriz::Matriz(std::initializer_list<Valor> valores)
{
    for (const Valor& v : valores)
        Acrescentar(v);
}

Matriz& Matriz::Acrescentar(const Valor& v)
{
    if (!corpo_.empty())
        corpo_ += ' ';
    corpo_ += v.bytes();
    return *this;
}

Dicionario& Dicionario::Por(std::string_view chave, const Valor& valor)
{
    // A repeated key throws, and so does an overlapping Juntar, so the extra dictionary passed to
    // Fluxo cannot contain Length or Filter.
    if (std::any_of(entradas_.begin(), entradas_.end(), [&](const auto& e) { return e.first == chave; }))
        throw std::logic_error("Chave repetida num dicionário PDF: " + std::string(chave));
    entradas_.emplace_back(chave, valor.bytes());
    return *this;
}

Dicionario& Dicionario::Juntar(const Dicionario& outro)
{
    for (const auto& [chave, valor] : outro.entradas_) {
        if (std::any_of(entradas_.begin(), entradas_.end(), [&](const auto& e) { return e.first == chave; }))
            throw std::logic_error("Chave repetida num dicionário PDF: " + chave);
        entradas_.emplace_back(chave, valor);
    }
    return *this;
}

std::string Dicionario::bytes() const
{
    // Normal style pads every entry, as in "<< /Type /Pages >>". Compact style drops the spaces
    // that delimiters make redundant, as in "<</Type/Page/Parent 2 0 R>>".
    const bool compacto = estilo_ == Estilo::Compacto;
    std::string r = "<<";
    for (const auto& [chave, valor] : entradas_) {
        if (!compacto)
            r += ' ';
        r += Valor(Nome{chave}).bytes();
        if (!compacto || PrecisaEspaco(valor))
            r += ' ';
        r += valor;
    }
    r += compacto ? ">>" : " >>";
    return r;
}

Ref EscritorPdf::Reservar()
{
    // An empty string marks the slot as reserved; its 1-based position is the object number.
    objetos_.emplace_back();
    return Ref{static_cast<int>(objetos_.size())};
}

void EscritorPdf::Definir(Ref r, const Dicionario& corpo)
{
    if (r.numero < 1 || static_cast<std::size_t>(r.numero) > objetos_.size())
        throw std::logic_error("Objeto PDF inexistente");
    objetos_[static_cast<std::size_t>(r.numero - 1)] = corpo.bytes();
}

Ref EscritorPdf::Objeto(const Dicionario& corpo)
{
    const Ref r = Reservar();
    Definir(r, corpo);
    return r;
}

Ref EscritorPdf::Fluxo(std::string_view dados, const Dicionario& extra)
{
    const std::string comprimido = Comprimir(dados);
    Dicionario d(Dicionario::Estilo::Compacto);
    d.Por("Length", comprimido.size()).Por("Filter", Nome{"FlateDecode"}).Juntar(extra);
    const Ref r = Reservar();
    objetos_.back() = d.bytes() + "\nstream\n" + comprimido + "\nendstream";
    return r;
}

std::string EscritorPdf::Serializar(Ref raiz, Ref info) const
{
    // The second comment line holds bytes above 127 so that the file is treated as binary.
    std::string r = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> posicoes;
    posicoes.reserve(objetos_.size());
    for (std::size_t i = 0; i < objetos_.size(); ++i) {
        if (objetos_[i].empty())
            throw std::logic_error("Objeto PDF reservado e nunca definido");
        posicoes.push_back(r.size());
        EscreverNumero(r, static_cast<long long>(i + 1));
        r += " 0 obj\n";
        r += objetos_[i];
        r += "\nendobj\n";
    }
    const std::size_t inicioXref = r.size();
    r += "xref\n0 ";
    EscreverNumero(r, static_cast<long long>(objetos_.size() + 1));
    // Entry 0 heads the free list with generation 65535; every real object has generation 0.
    r += "\n0000000000 65535 f \n";
    for (std::size_t p : posicoes) {
        char entrada[21];
        const auto fim = std::to_chars(entrada, entrada + 10, p).ptr;
        const std::size_t digitos = static_cast<std::size_t>(fim - entrada);
        // Offsets are zero-padded to ten digits, so each entry is exactly 20 bytes, e.g.
        // "0000001234 00000 n \n".
        r.append(10 - digitos, '0');
        r.append(entrada, digitos);
        r += " 00000 n \n";
    }
    // Identificador determinista: o mesmo conteúdo dá o mesmo ficheiro.
    const std::uint64_t h1 = Fnv1a(r), h2 = Fnv1a(r, h1 ^ 0x9e3779b97f4a7c15ull);
    // The ID hashes everything up to the end of the xref table, so identical objects give an
    // identical file. The two hashes supply 16 big-endian bytes, which are used for both ID
    // elements.
    std::string id;
    for (std::uint64_t h : {h1, h2})
        for (int s = 56; s >= 0; s -= 8)
            id += static_cast<char>((h >> s) & 0xFF);
    r += "trailer\n";
    r += Dicionario()
             .Por("Size", objetos_.size() + 1)
             .Por("Root", raiz)
             .Por("Info", info)
             .Por("ID", Matriz{Valor::Hex(id), Valor::Hex(id)})
             .bytes();
    r += "\nstartxref\n";
    EscreverNumero(r, static_cast<long long>(inicioXref));
    r += "\n%%EOF\n";
    return r;
}

} // namespace velmora::exportar_interno::pdf
