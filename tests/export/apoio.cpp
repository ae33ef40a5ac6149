/*
 * Provides the helpers the export tests share: a table that owns the strings its rows view, a
 * synthetic table with accented and non-breaking-space cells, and a temporary folder that restores
 * permissions before deleting itself. It also has functions to run shell commands, quote paths,
 * read files, convert UTF-16 to UTF-8, and split and trim text. NoFilho runs a callback in a
 * forked child and passes its result back through a pipe, so a crash or exit inside the callback
 * ends only the child.
 */
#include "apoio.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

namespace velmora::teste {

// The strings live in a deque because push_back never moves its existing elements, so the views
// kept in tabela stay valid as rows are added. va is taken before b is pushed.
void TabelaFixa::Linha(std::u16string a, std::u16string b)
{
    textos.push_back(std::move(a));
    const std::u16string_view va = textos.back();
    textos.push_back(std::move(b));
    tabela.push_back({va, textos.back()});
}

namespace {

// Widens each byte to one UTF-16 unit, which is right only for ASCII input such as the digits from
// Numero4.
std::u16string Ascii(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

// Pads with zeros to four digits: 7 gives "0007" and 123 gives "0123". Values of 10000 or more
// keep all their digits.
std::u16string Numero4(int n)
{
    char texto[16];
    std::snprintf(texto, sizeof texto, "%04d", n);
    return Ascii(texto);
}

} // namespace

// Row i takes fragment i % 5 for its key and (i + 2) % 5 for its answer. Row `dados` is replaced
// by Zimbábue/Harare, and with dados of 0 or less only the header is produced.
TabelaFixa TabelaSintetica(int dados)
{
    static const std::array<std::u16string, 5> pedacos = {
        u"ação", u"d\u2019Ávila", u"Hawai\u02BBi", u"Łódź e Wrocław", u"espaço\u00A0duro"};
    TabelaFixa t;
    t.Linha(u"PAÍS", u"CAPITAL");
    for (int i = 1; i <= dados; ++i) {
        if (i == dados) {
            t.Linha(u"Zimbábue", u"Harare");
            break;
        }
        std::u16string chave = u"Chave " + Numero4(i) + u" " + pedacos[static_cast<std::size_t>(i % 5)];
        std::u16string resposta = u"Resposta " + Numero4(i) + u" " + pedacos[static_cast<std::size_t>((i + 2) % 5)];
        // For i = 3 the key gets fragment 3 and a leading U+00A0 (3 % 7 == 3), and the answer gets
        // fragment 0. For i = 5 the answer gets a trailing U+00A0 (5 % 11 == 5).
        if (i % 7 == 3)
            chave = u"\u00A0" + chave;
        if (i % 11 == 5)
            resposta += u"\u00A0";
        t.Linha(std::move(chave), std::move(resposta));
    }
    return t;
}

OpcoesPDF OpcoesTeste()
{
    OpcoesPDF o;
    o.cabecalho = u"Liga dos Campeções";
    o.atribuicao = u"Velmora Quiz \u2014 exportação de teste";
    return o;
}

PastaTemporaria::PastaTemporaria()
{
    std::string modelo = (std::filesystem::temp_directory_path() / "velmora-exportar-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs the writable buffer of modelo.
    if (!mkdtemp(modelo.data()))
        throw std::runtime_error("mkdtemp falhou");
    caminho_ = modelo;
}

PastaTemporaria::~PastaTemporaria()
{
    std::error_code ec;
    // Adds owner rwx to each directory before the iterator descends into it, so folders a test
    // locked can still be listed and emptied. The error_code overloads keep the destructor from
    // throwing.
    for (auto it = std::filesystem::recursive_directory_iterator(caminho_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
    std::filesystem::permissions(caminho_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(caminho_, ec);
}

std::vector<std::string> PastaTemporaria::Conteudo(const std::filesystem::path& sub) const
{
    std::vector<std::string> nomes;
    // Throws if the subfolder is missing. The names are sorted so that comparisons do not depend
    // on directory order.
    for (const auto& e : std::filesystem::directory_iterator(caminho_ / sub))
        nomes.push_back(e.path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

Saida Correr(const std::string& comando)
{
    Saida s{-1, {}};
    // Appending 2>&1 merges stderr into the captured text.
    FILE* f = popen((comando + " 2>&1").c_str(), "r");
    if (!f)
        return s;
    char bloco[65536];
    for (std::size_t n; (n = std::fread(bloco, 1, sizeof bloco, f)) > 0;)
        s.texto.append(bloco, n);
    const int estado = pclose(f);
    // codigo is the exit status, or -1 when popen fails or the process ended by a signal.
    s.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    return s;
}

// Each single quote becomes '\'' (close, escaped quote, reopen), so a'b gives 'a'\''b'.
std::string Citar(const std::filesystem::path& p)
{
    std::string r = "'";
    for (char c : p.string()) {
        if (c == '\'')
            r += "'\\''";
        else
            r += c;
    }
    return r + "'";
}

std::string LerFicheiro(const std::filesystem::path& p)
{
    // Reads the raw bytes; a file that cannot be opened yields an empty string.
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string Utf8(std::u16string_view s)
{
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // Joins a high surrogate with the next unit: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600, which is then written as four bytes.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        // Picks one to four bytes by range; é (U+00E9) becomes C3 A9.
        if (c < 0x80) {
            r += static_cast<char>(c);
        } else if (c < 0x800) {
            r += static_cast<char>(0xC0 | (c >> 6));
            r += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            r += static_cast<char>(0xE0 | (c >> 12));
            r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            r += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            r += static_cast<char>(0xF0 | (c >> 18));
            r += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            r += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return r;
}

// Keeps empty parts: "a,,b" gives a, "", b. Empty text gives one empty part, and a trailing
// separator gives a trailing empty part.
std::vector<std::string> Dividir(const std::string& texto, char separador)
{
    std::vector<std::string> partes;
    std::size_t inicio = 0;
    for (std::size_t pos; (pos = texto.find(separador, inicio)) != std::string::npos; inicio = pos + 1)
        partes.push_back(texto.substr(inicio, pos - inicio));
    partes.push_back(texto.substr(inicio));
    return partes;
}

std::string Aparar(const std::string& s)
{
    std::size_t a = 0, b = s.size();
    // Strips ASCII spaces and the bytes C2 A0 (U+00A0) in any mix from the front. The back loop
    // then does the same without crossing a.
    for (;;) {
        if (a < b && s[a] == ' ')
            ++a;
        else if (b - a >= 2 && s.compare(a, 2, "\xC2\xA0") == 0)
            a += 2;
        else
            break;
    }
    for (;;) {
        if (b > a && s[b - 1] == ' ')
            --b;
        else if (b - a >= 2 && s.compare(b - 2, 2, "\xC2\xA0") == 0)
            b -= 2;
        else
            break;
    }
    return s.substr(a, b - a);
}

std::string NoFilho(const std::function<std::string()>& f)
{
    int tubo[2];
    // A pipe failure is reported as text, so the caller sees it where it expects the callback's
    // result.
    if (pipe(tubo) != 0)
        return "pipe falhou";
    const pid_t pid = fork();
    if (pid == 0) {
        close(tubo[0]);
        std::string r;
        try {
            r = f();
        } catch (const std::exception& e) {
            r = std::string("exceção: ") + e.what();
        }
        // Loops because write may send fewer bytes than asked.
        for (std::size_t feito = 0; feito < r.size();) {
            const ssize_t n = write(tubo[1], r.data() + feito, r.size() - feito);
            if (n <= 0)
                break;
            feito += static_cast<std::size_t>(n);
        }
        // _exit leaves without running the destructors or atexit handlers inherited from the test
        // process and without flushing its stdio buffers.
        _exit(0);
    }
    // The parent must close its own write end, or read would never see EOF while a writer still
    // exists.
    close(tubo[1]);
    std::string r;
    char bloco[4096];
    for (ssize_t n; (n = read(tubo[0], bloco, sizeof bloco)) > 0;)
        r.append(bloco, static_cast<std::size_t>(n));
    close(tubo[0]);
    int estado = 0;
    // Reaps the child; its exit status is ignored and only the text read counts.
    waitpid(pid, &estado, 0);
    return r;
}

} // namespace velmora::teste
