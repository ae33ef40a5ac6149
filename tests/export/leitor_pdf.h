#pragma once
// Leitor mínimo dos PDF que o programa escreve, independente do escritor: objetos, fluxos zlib,
// fontes (ToUnicode, CIDToGIDMap, ficheiro embebido) e o texto mostrado em cada página com o
// estado gráfico em vigor (q e Q guardam e repõem a fonte, como num leitor a sério).
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::teste {

std::string Inflar(std::string_view dados);

struct ObjetoPdf {
    std::string dicionario;
    std::string fluxo; // comprimido, tal como está no ficheiro
    bool temFluxo = false;
};
std::map<int, ObjetoPdf> LerObjetos(const std::string& pdf);
int Referencia(const std::string& dicionario, const std::string& chave); // número de "/Chave N 0 R"

// Cadeia literal que começa em s[i] == '(' segundo as regras do PDF (escapes, fins de linha crus,
// parênteses equilibrados); i fica depois do ')'.
std::string LerCadeiaLiteral(std::string_view s, std::size_t& i);

struct FontePdf {
    std::string nomeBase;                        // /BaseFont, com o prefixo do subconjunto
    std::map<unsigned, std::u16string> unicode;  // ToUnicode: CID → texto
    std::string mapaGlifos;                      // CIDToGIDMap descomprimido
    std::string ficheiro;                        // FontFile2 descomprimido
    unsigned Glifo(unsigned cid) const;          // pelo CIDToGIDMap
};

// Um Tj, com o estado de texto em vigor.
struct Mostragem {
    std::string recurso; // /F1 sem a barra
    double tamanho = 0;
    int modo = 0;        // Tr
    std::string codigos; // dois bytes por CID
    int bloco = 0;       // muda a cada Td e ET: um troço de texto contínuo
};

struct PaginaPdf {
    std::string conteudo; // descomprimido
    std::vector<Mostragem> mostragens;
};

struct DocumentoPdf {
    int contagem = 0; // /Count do nó /Pages
    std::map<std::string, FontePdf> fontes; // pelo nome do recurso
    std::vector<PaginaPdf> paginas;        // pela ordem de /Kids
    // Texto de cada troço da página, descodificado pelo ToUnicode de cada fonte.
    std::vector<std::u16string> Trocos(const PaginaPdf& pagina) const;
};
DocumentoPdf LerDocumento(const std::string& pdf);

} // namespace velmora::teste
