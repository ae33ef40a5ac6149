/*
 * Reads and writes the text of a REGEDIT4 file that holds a single key. Analisar keeps only the
 * value lines under sections named CaminhoChave and returns them as a Chave in first-appearance
 * order. Serializar writes the NomesValores entries first, then any other values. DadosDword and
 * InterpretarDword convert between a uint32 and the data text, classifying data as Ok, EmFalta or
 * TipoErrado the way LerDe does for a 4-byte registry query. Every name comparison here ignores
 * ASCII case.
 */
#include "stats/ficheiro_reg.h"

#include <cstddef>
#include <unordered_map>

namespace velmora::reg {

namespace {

using R = Armazem::ResultadoLeitura;

// Only ASCII letters are folded, so bytes of multibyte UTF-8 names must match exactly.
char Minuscula(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IguaisSemCaixa(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Minuscula(a[i]) != Minuscula(b[i])) return false;
    return true;
}

bool ComecaSemCaixa(std::string_view s, std::string_view prefixo) {
    return s.size() >= prefixo.size() && IguaisSemCaixa(s.substr(0, prefixo.size()), prefixo);
}

std::string Minusculas(std::string_view s) {
    std::string m(s);
    for (char& c : m) c = Minuscula(c);
    return m;
}

bool EBranco(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Aparar(std::string_view s) {
    while (!s.empty() && EBranco(s.front())) s.remove_prefix(1);
    while (!s.empty() && EBranco(s.back())) s.remove_suffix(1);
    return s;
}

int DigitoHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Minuscula(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// 1 a 8 dígitos hexadecimais, nada mais.
bool LerHex32(std::string_view s, std::uint32_t& v) {
    // Capping at 8 digits means no bits are shifted out of v; e.g. "1F" gives (1 << 4) | 15 = 31.
    if (s.empty() || s.size() > 8) return false;
    v = 0;
    for (char c : s) {
        const int d = DigitoHex(c);
        if (d < 0) return false;
        v = (v << 4) | static_cast<std::uint32_t>(d);
    }
    return true;
}

// Serializar uses this to skip known names in its second pass, so none is written twice.
bool EConhecido(std::string_view nome) {
    for (std::string_view n : NomesValores)
        if (IguaisSemCaixa(n, nome)) return true;
    return false;
}

// Texto entre aspas com os escapes \\ e \" do REGEDIT4; uma barra antes de outro
// carácter fica como está. Devolve a posição a seguir às aspas finais, ou npos.
std::size_t LerEntreAspas(std::string_view s, std::string& saida) {
    // Starts at 1 because s[0] is taken to be the opening quote; text is appended to saida, not
    // replacing it. E.g. "a\"b" yields a"b.
    for (std::size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') return i + 1;
        if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
            saida += s[++i];
        } else {
            saida += c;
        }
    }
    return std::string_view::npos;
}

// Prefixes every backslash and quote with a backslash, so LerEntreAspas reads back the same text.
void Escapar(std::string_view s, std::string& saida) {
    for (char c : s) {
        if (c == '\\' || c == '"') saida += '\\';
        saida += c;
    }
}

// Tamanho em bytes de um REG_SZ: o texto em UTF-16 mais o terminador.
std::size_t BytesTexto(std::string_view utf8) {
    // Starts at 1 for the terminator and adds one unit per non-continuation byte, plus one for
    // each 4-byte lead byte. E.g. empty text is 2 bytes and "ab" is 6.
    std::size_t unidades = 1;
    for (unsigned char b : utf8) {
        if ((b & 0xC0) != 0x80) ++unidades;
        if (b >= 0xF0) ++unidades; // fora do plano básico: par de substitutos
    }
    return unidades * 2;
}

} // namespace

// Returns a pointer into valores, which any later Definir or Remover can invalidate.
const Valor* Chave::Procurar(std::string_view nome) const {
    for (const Valor& v : valores)
        if (IguaisSemCaixa(v.nome, nome)) return &v;
    return nullptr;
}

// An existing value keeps its position but takes the new spelling of the name.
void Chave::Definir(std::string_view nome, std::string dados) {
    for (Valor& v : valores) {
        if (IguaisSemCaixa(v.nome, nome)) {
            v.nome = nome;
            v.dados = std::move(dados);
            return;
        }
    }
    valores.push_back({std::string(nome), std::move(dados)});
}

void Chave::Remover(std::string_view nome) {
    std::erase_if(valores, [&](const Valor& v) { return IguaisSemCaixa(v.nome, nome); });
}

std::optional<Chave> Analisar(std::string_view texto) {
    // The UTF-8 byte order mark is dropped before the header check.
    if (texto.starts_with("\xEF\xBB\xBF")) texto.remove_prefix(3);

    std::vector<std::string_view> linhas;
    // There is always at least one line, so linhas[0] exists even for empty text. A trailing
    // newline adds an empty last line.
    for (std::size_t inicio = 0;;) {
        const std::size_t fim = texto.find('\n', inicio);
        linhas.push_back(texto.substr(inicio, fim == std::string_view::npos ? fim : fim - inicio));
        if (fim == std::string_view::npos) break;
        inicio = fim + 1;
    }
    if (Aparar(linhas[0]) != Cabecalho) return std::nullopt;

    std::vector<std::optional<Valor>> valores; // vazio: apagado com "=-"
    std::unordered_map<std::string, std::size_t> indice; // nome em minúsculas -> posição
    bool encontrada = false;
    bool nossa = false;
    for (std::size_t i = 1; i < linhas.size(); ++i) {
        const std::string_view linha = Aparar(linhas[i]);
        if (linha.empty() || linha.front() == ';') continue;
        // Each section header sets nossa afresh, so a repeated section for our key merges into the
        // same values and lines in other sections are skipped.
        if (linha.front() == '[') {
            nossa = linha.back() == ']' && linha.size() >= 2 &&
                    IguaisSemCaixa(linha.substr(1, linha.size() - 2), CaminhoChave);
            encontrada = encontrada || nossa;
            continue;
        }
        if (!nossa) continue;

        std::string nome;
        std::size_t pos = 1;
        if (linha.front() == '"') {
            pos = LerEntreAspas(linha, nome);
            if (pos == std::string_view::npos) continue;
        } else if (linha.front() != '@') { // @ é o valor por omissão, de nome vazio
            continue;
        }
        const std::string_view resto = Aparar(linha.substr(pos));
        if (resto.empty() || resto.front() != '=') continue;
        std::string dados(Aparar(resto.substr(1)));

        // Dados binários longos continuam na linha seguinte depois de uma barra final. Os
        // brancos antes da barra não são dados, também quando o ficheiro acaba a seguir:
        // gravados, seriam cortados na leitura seguinte e o valor mudaria.
        if (ComecaSemCaixa(dados, "hex")) {
            // Keeps joining while the data still ends in a backslash; at end of file the backslash
            // is just dropped.
            while (!dados.empty() && dados.back() == '\\') {
                dados.pop_back();
                if (i + 1 < linhas.size()) dados += Aparar(linhas[++i]);
                while (!dados.empty() && EBranco(dados.back())) dados.pop_back();
            }
        }

        // Como Remover/Definir da Chave, mas com um índice: procurar nome a nome tornaria
        // a leitura quadrática num ficheiro com muitos valores.
        std::string chaveIndice = Minusculas(nome);
        const auto it = indice.find(chaveIndice);
        // Deleting erases the index entry, so a later definition of the same name goes to a new
        // slot at the end. E.g. "A"=dword:1, "A"=-, "a"=dword:2 leaves one value named a.
        if (dados == "-") { // apagar um valor, na sintaxe dos .reg
            if (it != indice.end()) {
                valores[it->second].reset();
                indice.erase(it);
            }
        } else if (it != indice.end()) {
            *valores[it->second] = Valor{std::move(nome), std::move(dados)};
        } else {
            indice.emplace(std::move(chaveIndice), valores.size());
            valores.push_back(Valor{std::move(nome), std::move(dados)});
        }
    }
    // Without our section the text is rejected even with a valid header; a section with no values
    // gives an empty Chave.
    if (!encontrada) return std::nullopt;
    Chave chave;
    // indice holds exactly the surviving values, so this is the final count.
    chave.valores.reserve(indice.size());
    for (std::optional<Valor>& v : valores)
        if (v) chave.valores.push_back(std::move(*v));
    return chave;
}

std::string Serializar(const Chave& chave) {
    std::string s;
    // A size estimate for the reserve only; the string still grows if values are longer.
    s.reserve(64 + 48 * chave.valores.size());
    s += Cabecalho;
    s += "\n\n[";
    s += CaminhoChave;
    s += "]\n";
    const auto linha = [&s](const Valor& v) {
        if (v.nome.empty()) {
            s += '@';
        } else {
            s += '"';
            Escapar(v.nome, s);
            s += '"';
        }
        s += '=';
        s += v.dados;
        s += '\n';
    };
    // Known names go first in NomesValores order, then the rest in stored order. An empty name is
    // written as @.
    for (std::string_view nome : NomesValores)
        if (const Valor* v = chave.Procurar(nome)) linha(*v);
    for (const Valor& v : chave.valores)
        if (!EConhecido(v.nome)) linha(v);
    s += '\n';
    return s;
}

std::string DadosDword(std::uint32_t valor) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string s = "dword:00000000";
    // Nibble i goes to position 13 - i, giving 8 lower-case digits; e.g. 0x1A becomes
    // dword:0000001a.
    for (std::size_t i = 0; i < 8; ++i) s[13 - i] = hex[(valor >> (4 * i)) & 0xF];
    return s;
}

R InterpretarDword(std::string_view dados, std::uint32_t& valor) {
    dados = Aparar(dados);
    if (ComecaSemCaixa(dados, "dword:")) {
        const std::string_view digitos = dados.substr(6);
        // Mais de 8 dígitos são mais de 4 bytes: o registo recusaria o pedido.
        if (digitos.size() > 8) return R::EmFalta;
        return LerHex32(digitos, valor) ? R::Ok : R::EmFalta;
    }
    if (dados.starts_with('"')) {
        std::string texto;
        // The quotes must close exactly at the end of the data. A string fitting 4 bytes (only the
        // empty one, 2 bytes) is TipoErrado; a longer one is EmFalta, like an oversized value in
        // LerDe.
        if (LerEntreAspas(dados, texto) != dados.size()) return R::EmFalta;
        return BytesTexto(texto) > 4 ? R::EmFalta : R::TipoErrado;
    }
    if (ComecaSemCaixa(dados, "hex")) {
        std::string_view resto = dados.substr(3);
        // Plain hex: means binary; only hex(4) is read as a dword.
        std::uint32_t tipo = 3; // REG_BINARY
        if (resto.starts_with('(')) {
            const std::size_t fecho = resto.find(')');
            if (fecho == std::string_view::npos || !LerHex32(resto.substr(1, fecho - 1), tipo))
                return R::EmFalta;
            resto.remove_prefix(fecho + 1);
        }
        if (!resto.starts_with(':')) return R::EmFalta;
        resto.remove_prefix(1);

        std::uint32_t le = 0; // os primeiros 4 bytes, little-endian
        std::size_t n = 0;
        // Only the first 4 bytes go into le, but all are counted for the size check. E.g.
        // hex(4):01,02,00,00 gives 0x0201.
        while (!Aparar(resto).empty()) {
            const std::size_t virgula = resto.find(',');
            const std::string_view byte = Aparar(resto.substr(0, virgula));
            std::uint32_t b = 0;
            if (byte.size() > 2 || !LerHex32(byte, b)) return R::EmFalta;
            if (n < 4) le |= b << (8 * n);
            ++n;
            if (virgula == std::string_view::npos) break;
            resto.remove_prefix(virgula + 1);
            if (Aparar(resto).empty()) return R::EmFalta; // vírgula final sem byte
        }
        // The size check comes before the type check, so an oversized value is EmFalta whatever
        // its type. Fewer than 4 bytes are accepted: hex(4):ff gives 255.
        if (n > 4) return R::EmFalta;
        if (tipo != 4) return R::TipoErrado; // 4 = REG_DWORD escrito em hexadecimal
        valor = le;
        return R::Ok;
    }
    // Any other data form is reported as missing.
    return R::EmFalta;
}

} // namespace velmora::reg
