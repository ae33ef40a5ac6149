// Gera o código C++ das tabelas a partir de bank/data/*.tsv e recusa dados que quebrem
// as regras do banco, indicando ficheiro, linha e regra. Corre na compilação.
#include "bank/catalogo_def.h"

#include "base/utf8.h" // só cabeçalho: o gerador corre na máquina que compila e não se liga a base/

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using velmora::base::Utf8;

// One parsed row: `numero` is its 1-based line in the file, kept only for error messages; pool
// rows fill `resposta` and leave `chave` empty.
struct Linha {
    std::u16string chave, resposta;
    int numero;
};

struct Erro {
    std::string texto;
};

// Every check bumps this counter and keeps going, so one run reports all faults at once; main
// writes no output while it is nonzero.
int erros = 0;

void falhar(const std::string& ficheiro, int linha, const std::string& regra) {
    std::cerr << ficheiro << ":" << linha << ": erro: " << regra << "\n";
    ++erros;
}

// UTF-8 -> UTF-16 só com o plano multilingue básico; devolve false se inválido ou fora dele.
bool paraUtf16(const std::string& s, std::u16string& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int n;
        // The lead byte fixes the length and keeps its payload bits. For example, "é" is C3 A9: C3
        // & 0xE0 == 0xC0 gives cp = 0x03 and n = 2, then (0x03 << 6) | 0x29 = 0xE9.
        if (c < 0x80) { cp = c; n = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; n = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; n = 3; }
        else return false;  // 4 bytes: fora do plano básico
        // A sequence cut short by the end of the string is rejected before any continuation byte
        // past the end is read.
        if (i + n > s.size()) return false;
        for (int k = 1; k < n; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Rejects overlong forms (C0 80 decodes to 0, below 0x80) and encoded surrogates, which
        // would become lone UTF-16 units in the output.
        if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        out.push_back(static_cast<char16_t>(cp));
        i += n;
    }
    return true;
}

// Caracteres que nenhuma entrada pode ter: partiriam o CSV ou a leitura dos dados.
const char* caracterProibido(const std::u16string& t) {
    // Returns the message for the first forbidden unit found, or null when there is none.
    for (char16_t c : t) {
        if (c == u'\'') return "apóstrofo ASCII (use U+2019)";
        if (c == u'"') return "aspas";
        if (c == u',') return "vírgula";
        if (c == u';') return "ponto e vírgula";
        // This also catches a tab inside a pool line, since lerLista does not split on tabs.
        if (c < 0x20 || c == 0x7F) return "carácter de controlo";
    }
    return nullptr;
}

// The file is read in binary so that CR bytes survive for lerTabela to report. It returns false
// only when the file can't be opened; an empty file gives zero lines and true.
bool lerLinhas(const std::string& caminho, std::vector<std::string>& linhas) {
    std::ifstream f(caminho, std::ios::binary);
    if (!f) return false;
    std::stringstream ss;
    ss << f.rdbuf();
    std::string tudo = ss.str();
    if (tudo.empty()) return true;
    // The reported line is the newline count + 1, i.e. the unterminated last line. The appended
    // '\n' lets that line still be split and checked.
    if (tudo.back() != '\n') {
        falhar(caminho, static_cast<int>(std::count(tudo.begin(), tudo.end(), '\n')) + 1,
               "falta o fim de linha na última linha");
        tudo += '\n';
    }
    size_t ini = 0;
    // Because the text now ends in '\n', no empty element follows the last line; blank lines in
    // the middle become empty strings and fail later as "entrada vazia".
    for (size_t p; (p = tudo.find('\n', ini)) != std::string::npos; ini = p + 1)
        linhas.push_back(tudo.substr(ini, p - ini));
    return true;
}

// Texto C++ de um literal u"..." só com ASCII; o resto vai em \uXXXX.
std::string literal(const std::u16string& t) {
    std::string r = "u\"";
    char buf[8];
    for (char16_t c : t) {
        if (c >= 0x20 && c < 0x7F && c != u'\\' && c != u'"' && c != u'?') r += static_cast<char>(c);
        else { std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c)); r += buf; }
    }
    return r + "\"sv";
}

// Each line must hold exactly one tab. Bad lines are reported and dropped, so the row count
// shrinks and main's size check also fires. Rows with forbidden characters are reported but still
// kept.
bool lerTabela(const std::string& caminho, std::vector<Linha>& tabela) {
    std::vector<std::string> linhas;
    if (!lerLinhas(caminho, linhas)) return false;
    for (size_t i = 0; i < linhas.size(); ++i) {
        int num = static_cast<int>(i) + 1;
        const std::string& l = linhas[i];
        if (!l.empty() && l.back() == '\r') { falhar(caminho, num, "fim de linha CR LF (use LF)"); continue; }
        size_t tab = l.find('\t');
        if (tab == std::string::npos || l.find('\t', tab + 1) != std::string::npos) {
            falhar(caminho, num, "a linha deve ter chave<TAB>resposta");
            continue;
        }
        Linha ln{{}, {}, num};
        if (!paraUtf16(l.substr(0, tab), ln.chave) || !paraUtf16(l.substr(tab + 1), ln.resposta)) {
            falhar(caminho, num, "UTF-8 inválido ou carácter fora do plano multilingue básico");
            continue;
        }
        if (ln.chave.empty() || ln.resposta.empty()) { falhar(caminho, num, "entrada vazia"); continue; }
        for (const auto* t : {&ln.chave, &ln.resposta})
            if (const char* p = caracterProibido(*t)) falhar(caminho, num, std::string("carácter proibido: ") + p);
        tabela.push_back(std::move(ln));
    }
    return true;
}

// Pool files hold one answer per line, with no key column.
bool lerLista(const std::string& caminho, std::vector<Linha>& lista) {
    std::vector<std::string> linhas;
    if (!lerLinhas(caminho, linhas)) return false;
    for (size_t i = 0; i < linhas.size(); ++i) {
        int num = static_cast<int>(i) + 1;
        Linha ln{{}, {}, num};
        if (!paraUtf16(linhas[i], ln.resposta)) { falhar(caminho, num, "UTF-8 inválido"); continue; }
        if (ln.resposta.empty()) { falhar(caminho, num, "entrada vazia"); continue; }
        if (const char* p = caracterProibido(ln.resposta)) falhar(caminho, num, std::string("carácter proibido: ") + p);
        lista.push_back(std::move(ln));
    }
    return true;
}

} // namespace

// --aceitar-em-falta is recognised only as the third argument.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "uso: gerar_banco <pasta de dados> <saída.cpp> [--aceitar-em-falta]\n";
        return 2;
    }
    const std::string pasta = argv[1];
    const std::string saida = argv[2];
    const bool aceitarEmFalta = argc > 3 && std::string(argv[3]) == "--aceitar-em-falta";

    // `cpp` collects the arrays inside an anonymous namespace, and `mesa` first closes that
    // namespace and then builds the Tabelas initializer. They are written in that order, so every
    // array is defined before Tabelas names it.
    std::ostringstream cpp;
    cpp << "// Gerado por gerar_banco a partir de bank/data. Não editar.\n"
           "#include \"bank/dados_banco.h\"\n\nnamespace velmora::dados {\nusing namespace std::string_view_literals;\n"
           "namespace {\n";
    std::ostringstream mesa;
    mesa << "} // namespace\n\nconstinit const std::array<TabelaDados, 10> Tabelas{{\n";

    // One entry per Formas item, in order, so the index in Tabelas matches the index in Formas.
    for (const auto& forma : velmora::def::Formas) {
        const std::string nome(forma.ficheiro);
        const std::string ficheiro = pasta + "/" + nome + ".tsv";
        std::vector<Linha> tabela;
        if (!lerTabela(ficheiro, tabela)) {
            // An empty entry keeps the array at 10 elements and the later tables at their indices.
            if (aceitarEmFalta) {
                std::cerr << ficheiro << ": aviso: tabela em falta, fica vazia\n";
                mesa << "    {{}, {}, {}},\n";
                continue;
            }
            falhar(ficheiro, 0, "ficheiro em falta");
            continue;
        }
        // The error's line number is the actual row count.
        if (static_cast<int>(tabela.size()) != forma.linhas)
            falhar(ficheiro, static_cast<int>(tabela.size()),
                   "a tabela tem " + std::to_string(tabela.size()) + " linhas, devia ter " + std::to_string(forma.linhas));

        // Keys must be unique everywhere. Answers must be unique only in categories without a
        // list, where the other rows' answers serve as the wrong choices.
        std::map<std::u16string, int> chaves, respostas;
        for (const auto& ln : tabela) {
            auto [it, novo] = chaves.emplace(ln.chave, ln.numero);
            if (!novo) falhar(ficheiro, ln.numero, "chave repetida \"" + Utf8(ln.chave) + "\" (já na linha " + std::to_string(it->second) + ")");
            if (forma.tamanhoLista == 0) {
                auto [ir, nova] = respostas.emplace(ln.resposta, ln.numero);
                if (!nova) falhar(ficheiro, ln.numero, "resposta repetida \"" + Utf8(ln.resposta) + "\" (já na linha " + std::to_string(ir->second) + "): as escolhas de uma pergunta têm de ser diferentes");
            }
        }
        // This tests the declared `forma.linhas`, not the rows read, so it guards the shape
        // definition itself.
        if (forma.tamanhoLista == 0 && forma.linhas < velmora::def::MinimoOutrasLinhas)
            falhar(ficheiro, 0, "categoria de outras linhas com menos de 50 linhas");

        std::vector<Linha> lista;
        // In list categories (for example, nobel has 953 rows and 6 pool entries), every answer
        // must appear in <nome>.pool.tsv, and every pool entry must be the answer of at least one
        // row.
        if (forma.tamanhoLista > 0) {
            if (forma.linhas < velmora::def::MinimoLista) falhar(ficheiro, 0, "categoria de lista com menos de 20 linhas");
            const std::string fl = pasta + "/" + nome + ".pool.tsv";
            // A missing pool leaves `lista` empty, so the count check below also reports 0
            // entries.
            if (!lerLista(fl, lista)) falhar(fl, 0, "lista de respostas em falta");
            if (static_cast<int>(lista.size()) != forma.tamanhoLista)
                falhar(fl, static_cast<int>(lista.size()), "a lista tem " + std::to_string(lista.size()) + " entradas, devia ter " + std::to_string(forma.tamanhoLista));
            std::map<std::u16string, int> posicao;
            for (const auto& e : lista) {
                auto [it, nova] = posicao.emplace(e.resposta, e.numero);
                if (!nova) falhar(fl, e.numero, "entrada repetida na lista \"" + Utf8(e.resposta) + "\"");
            }
            std::map<std::u16string, int> usos;
            for (const auto& ln : tabela) {
                if (!posicao.count(ln.resposta)) falhar(ficheiro, ln.numero, "resposta \"" + Utf8(ln.resposta) + "\" fora da lista " + nome + ".pool.tsv");
                ++usos[ln.resposta];
            }
            for (const auto& e : lista)
                if (!usos.count(e.resposta)) falhar(fl, e.numero, "entrada \"" + Utf8(e.resposta) + "\" não é resposta de nenhuma linha");
        }

        cpp << "constexpr std::u16string_view " << nome << "_chaves[] = {\n";
        for (const auto& ln : tabela) cpp << "    " << literal(ln.chave) << ",\n";
        cpp << "};\nconstexpr std::u16string_view " << nome << "_respostas[] = {\n";
        for (const auto& ln : tabela) cpp << "    " << literal(ln.resposta) << ",\n";
        cpp << "};\n";
        // A category with no pool entries gets `{}`, an empty span.
        if (!lista.empty()) {
            cpp << "constexpr std::u16string_view " << nome << "_lista[] = {\n";
            for (const auto& e : lista) cpp << "    " << literal(e.resposta) << ",\n";
            cpp << "};\n";
        }
        mesa << "    {" << nome << "_chaves, " << nome << "_respostas, "
             << (lista.empty() ? std::string("{}") : nome + "_lista") << "},\n";
    }
    mesa << "}};\n\n} // namespace velmora::dados\n";

    // On any error the output file is never opened, so whatever is there stays untouched.
    if (erros) {
        std::cerr << "gerar_banco: " << erros << " erro(s) nos dados do banco\n";
        return 1;
    }
    std::ofstream out(saida, std::ios::binary | std::ios::trunc);
    out << cpp.str() << mesa.str();
    // Success requires the stream to still be good after the whole text is written.
    return out ? 0 : 1;
}
