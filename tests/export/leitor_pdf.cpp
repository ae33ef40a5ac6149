/*
 * Reads back enough of a generated PDF for tests to inspect it. LerObjetos splits the file into
 * numbered objects and their raw streams. LerDocumento follows the /Pages object to its font
 * resources and page contents and inflates each stream with zlib. Interpretar turns a content
 * stream into text-show records, and Trocos maps their two-byte codes through each font's
 * ToUnicode pairs into strings grouped by text block. The reader expects generation-0 objects, a
 * fixed header and stream layout, and Flate streams, and it throws when key entries are missing.
 */
#include "leitor_pdf.h"

#include <cctype>
#include <regex>
#include <stdexcept>

#include <zlib.h>

namespace velmora::teste {

std::string Inflar(std::string_view dados)
{
    // Value-initialised, so zalloc, zfree and opaque are null and zlib uses its default allocator.
    z_stream z{};
    inflateInit(&z);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
    z.avail_in = static_cast<uInt>(dados.size());
    std::string r;
    char bloco[65536];
    int estado = Z_OK;
    // Inflates into a 64 KiB buffer until inflate stops returning Z_OK, appending whatever each
    // turn produced.
    while (estado == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(bloco);
        z.avail_out = sizeof bloco;
        estado = inflate(&z, Z_NO_FLUSH);
        r.append(bloco, sizeof bloco - z.avail_out);
    }
    inflateEnd(&z);
    // Only a complete stream is accepted; truncated or corrupt input ends with another status and
    // throws.
    if (estado != Z_STREAM_END)
        throw std::runtime_error("fluxo deflate inválido");
    return r;
}

std::map<int, ObjetoPdf> LerObjetos(const std::string& pdf)
{
    std::map<int, ObjetoPdf> objetos;
    const std::regex inicio(R"((\d+) 0 obj\n)");
    std::size_t pos = 0;
    std::smatch m;
    // Avança objeto a objeto, saltando os bytes dos fluxos pelo seu /Length.
    while (std::regex_search(pdf.cbegin() + static_cast<long>(pos), pdf.cend(), m, inicio)) {
        const int numero = std::stoi(m[1]);
        // m.position is relative to pos, so it is added back to get corpo, the offset just after
        // the header in the whole file.
        const std::size_t corpo = pos + static_cast<std::size_t>(m.position() + m.length());
        const std::size_t fimObj = pdf.find("\nendobj", corpo);
        const std::size_t marca = pdf.find(">>\nstream\n", corpo);
        ObjetoPdf o;
        if (marca != std::string::npos && marca < fimObj) {
            // The dictionary keeps its ">>". The stream data starts 10 bytes after marca, the
            // length of ">>\nstream\n".
            o.dicionario = pdf.substr(corpo, marca + 2 - corpo);
            std::smatch n;
            std::regex_search(o.dicionario, n, std::regex(R"(/Length (\d+))"));
            // The /Length value is read as a byte count; without one, stoul throws on the empty
            // capture.
            o.fluxo = pdf.substr(marca + 10, std::stoul(n[1]));
            o.temFluxo = true;
            // Skips past the stream bytes, so binary data that resembles an object header is never
            // matched.
            pos = marca + 10 + o.fluxo.size();
        } else {
            o.dicionario = pdf.substr(corpo, fimObj - corpo);
            pos = fimObj;
        }
        // If an object number appears twice, the later object replaces the earlier one.
        objetos[numero] = std::move(o);
    }
    return objetos;
}

// Returns the object number from the first "chave N 0 R" reference; chave is used as regex text.
int Referencia(const std::string& dicionario, const std::string& chave)
{
    std::smatch m;
    if (!std::regex_search(dicionario, m, std::regex(chave + R"( (\d+) 0 R)")))
        throw std::runtime_error("falta " + chave);
    return std::stoi(m[1]);
}

// i must point at '(' and on return sits one past the matching ')'. Balanced nested parentheses
// are kept in the text. s.at throws std::out_of_range if the string never closes.
std::string LerCadeiaLiteral(std::string_view s, std::size_t& i)
{
    if (s.at(i) != '(')
        throw std::runtime_error("não é uma cadeia literal");
    std::string r;
    int nivel = 1;
    for (++i;; ++i) {
        const char c = s.at(i);
        if (c == '\\') {
            const char e = s.at(++i);
            switch (e) {
            case 'n': r += '\n'; break;
            case 'r': r += '\r'; break;
            case 't': r += '\t'; break;
            case 'b': r += '\b'; break;
            case 'f': r += '\f'; break;
            case '\r': // continuação de linha
                if (i + 1 < s.size() && s[i + 1] == '\n')
                    ++i;
                break;
            case '\n': break;
            default:
                // Octal escapes take up to three digits: \101 gives byte 65 and \0 gives NUL.
                if (e >= '0' && e <= '7') {
                    int v = e - '0';
                    for (int k = 0; k < 2 && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7'; ++k)
                        v = v * 8 + (s[++i] - '0');
                    r += static_cast<char>(v);
                } else {
                    r += e; // \( \) \\ e qualquer outro: o próprio carácter
                }
            }
        } else if (c == '\r') { // fim de linha cru: lê-se como LF
            if (i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            r += '\n';
        } else if (c == '(') {
            ++nivel;
            r += c;
        } else if (c == ')') {
            if (--nivel == 0) {
                ++i;
                return r;
            }
            r += c;
        } else {
            r += c;
        }
    }
}

unsigned FontePdf::Glifo(unsigned cid) const
{
    // The map holds two big-endian bytes per CID, so CID 3 reads bytes 6 and 7; a CID past the end
    // throws.
    if (2 * cid + 1 >= mapaGlifos.size())
        throw std::runtime_error("CID fora do CIDToGIDMap: " + std::to_string(cid));
    return static_cast<unsigned char>(mapaGlifos[2 * cid]) << 8 | static_cast<unsigned char>(mapaGlifos[2 * cid + 1]);
}

namespace {

// Tokenises a content stream. Operands pile up until an operator token, which uses and then clears
// them; only q, Q, Tf, Tr, Tj, Td and ET have an effect.
std::vector<Mostragem> Interpretar(const std::string& conteudo)
{
    struct Estado {
        std::string recurso;
        double tamanho = 0;
        int modo = 0;
    };
    // The state stack starts with one default entry; q pushes a copy, Q pops it, and the balance
    // is checked at the end.
    std::vector<Estado> pilha(1);
    std::vector<Mostragem> r;
    std::vector<std::string> operandos;
    int bloco = 0;
    for (std::size_t i = 0; i < conteudo.size();) {
        const char c = conteudo[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '(') {
            operandos.push_back(LerCadeiaLiteral(conteudo, i));
            continue;
        }
        // A token runs to the next whitespace or PDF delimiter.
        std::size_t fim = i + 1;
        while (fim < conteudo.size() && !std::isspace(static_cast<unsigned char>(conteudo[fim]))
               && std::string_view("()<>[]{}/%").find(conteudo[fim]) == std::string_view::npos)
            ++fim;
        const std::string token = conteudo.substr(i, fim - i);
        i = fim;
        // Names start with '/' and numbers with a digit, '-' or '.'; both are kept as operands.
        if (c == '/' || c == '-' || c == '.' || std::isdigit(static_cast<unsigned char>(c))) {
            operandos.push_back(token);
            continue;
        }
        Estado& e = pilha.back();
        if (token == "q") {
            pilha.push_back(e);
        } else if (token == "Q") {
            if (pilha.size() < 2)
                throw std::runtime_error("Q sem q");
            pilha.pop_back();
        } else if (token == "Tf") {
            // Drops the leading '/', so "/F1" becomes F1, the form used as a key in fontes.
            e.recurso = operandos.at(0).substr(1);
            e.tamanho = std::stod(operandos.at(1));
        } else if (token == "Tr") {
            e.modo = std::stoi(operandos.at(0));
        } else if (token == "Tj") {
            if (e.recurso.empty())
                throw std::runtime_error("Tj sem fonte");
            // Records the current font, size and render mode, the raw string bytes and the block
            // number.
            r.push_back({e.recurso, e.tamanho, e.modo, operandos.at(0), bloco});
        } else if (token == "Td" || token == "ET") {
            // Td and ET each start a new block, so shows with no move between them are joined by
            // Trocos.
            ++bloco;
        }
        operandos.clear();
    }
    if (pilha.size() != 1)
        throw std::runtime_error("q sem Q");
    return r;
}

} // namespace

DocumentoPdf LerDocumento(const std::string& pdf)
{
    const auto objetos = LerObjetos(pdf);
    const ObjetoPdf* paginas = nullptr;
    // There is no break, so with several /Pages objects the highest-numbered one wins.
    for (const auto& [n, o] : objetos)
        if (std::regex_search(o.dicionario, std::regex(R"(/Type ?/Pages\b)")))
            paginas = &o;
    if (!paginas)
        throw std::runtime_error("sem /Pages");

    DocumentoPdf d;
    std::smatch m;
    if (std::regex_search(paginas->dicionario, m, std::regex(R"(/Count (\d+))")))
        d.contagem = std::stoi(m[1]);
    // Font resources are read from the /Pages dictionary itself as "/F<n> N 0 R" entries, each
    // pointing at a Type0 font.
    const std::regex recurso(R"(/(F\d+) (\d+) 0 R)");
    for (auto it = std::sregex_iterator(paginas->dicionario.begin(), paginas->dicionario.end(), recurso);
         it != std::sregex_iterator(); ++it) {
        const ObjetoPdf& tipo0 = objetos.at(std::stoi((*it)[2]));
        FontePdf f;
        if (std::regex_search(tipo0.dicionario, m, std::regex(R"(/BaseFont /(\S+))")))
            f.nomeBase = m[1];
        const std::string cmap = Inflar(objetos.at(Referencia(tipo0.dicionario, "/ToUnicode")).fluxo);
        // Only pairs with four uppercase hex digits on the left are read. The right side is cut
        // into four-digit UTF-16 units, so <0003> <00E9> maps code 3 to é and an eight-digit
        // target gives a surrogate pair.
        const std::regex par(R"(<([0-9A-F]{4})> <([0-9A-F]+)>)");
        for (auto p = std::sregex_iterator(cmap.begin(), cmap.end(), par); p != std::sregex_iterator(); ++p) {
            std::u16string texto;
            const std::string hex = (*p)[2];
            for (std::size_t i = 0; i + 4 <= hex.size(); i += 4)
                texto += static_cast<char16_t>(std::stoul(hex.substr(i, 4), nullptr, 16));
            f.unicode[static_cast<unsigned>(std::stoul((*p)[1], nullptr, 16))] = texto;
        }
        // The descendant must be a one-reference array. Its CIDFont supplies CIDToGIDMap and the
        // descriptor, whose FontFile2 is the embedded font program.
        if (!std::regex_search(tipo0.dicionario, m, std::regex(R"(/DescendantFonts \[(\d+) 0 R\])")))
            throw std::runtime_error("sem /DescendantFonts");
        const ObjetoPdf& cid = objetos.at(std::stoi(m[1]));
        f.mapaGlifos = Inflar(objetos.at(Referencia(cid.dicionario, "/CIDToGIDMap")).fluxo);
        const ObjetoPdf& descritor = objetos.at(Referencia(cid.dicionario, "/FontDescriptor"));
        f.ficheiro = Inflar(objetos.at(Referencia(descritor.dicionario, "/FontFile2")).fluxo);
        d.fontes[(*it)[1]] = std::move(f);
    }

    // Pages are read in /Kids order, and each page's /Contents must be a single reference.
    std::regex_search(paginas->dicionario, m, std::regex(R"(/Kids \[([^\]]*)\])"));
    const std::string filhos = m[1];
    const std::regex ref(R"((\d+) 0 R)");
    for (auto it = std::sregex_iterator(filhos.begin(), filhos.end(), ref); it != std::sregex_iterator(); ++it) {
        const ObjetoPdf& pagina = objetos.at(std::stoi((*it)[1]));
        PaginaPdf p;
        p.conteudo = Inflar(objetos.at(Referencia(pagina.dicionario, "/Contents")).fluxo);
        p.mostragens = Interpretar(p.conteudo);
        d.paginas.push_back(std::move(p));
    }
    return d;
}

// Starts a new string whenever the block number changes. Each byte pair is a big-endian code
// looked up in that show's font, so bytes 00 03 give code 3. An odd trailing byte is ignored, and
// an unknown font or code throws std::out_of_range.
std::vector<std::u16string> DocumentoPdf::Trocos(const PaginaPdf& pagina) const
{
    std::vector<std::u16string> r;
    int bloco = -1;
    for (const Mostragem& s : pagina.mostragens) {
        if (s.bloco != bloco || r.empty())
            r.emplace_back();
        bloco = s.bloco;
        const FontePdf& f = fontes.at(s.recurso);
        for (std::size_t k = 0; k + 1 < s.codigos.size(); k += 2)
            r.back() += f.unicode.at(static_cast<unsigned>(static_cast<unsigned char>(s.codigos[k]) << 8
                                                           | static_cast<unsigned char>(s.codigos[k + 1])));
    }
    return r;
}

} // namespace velmora::teste
