// Escritor de PDF próprio: objetos PDF 1.7, tabela xref clássica, fontes TrueType embebidas
// em subconjunto (CIDFontType2 + Identity-H). Os números são escritos com std::to_chars,
// que não depende do locale: o mesmo documento sai igual byte a byte em qualquer configuração.
#include "exportar.h"
#include "fontes.h"
#include "texto.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>

#include <zlib.h>

namespace velmora {

namespace {

using namespace exportar_interno;

constexpr double LarguraPagina = 595.28; // A4 ao retrato, em pontos
constexpr double AlturaPagina = 841.89;
constexpr double MargemEsquerda = 20, MargemTopo = 50, MargemDireita = 20, MargemBase = 50;

// clMaroon, clSilver e clGray.
// O traço tem a cor do preenchimento por causa do negrito sintético.
constexpr const char* CorTitulo = "0.502 0 0 rg 0.502 0 0 RG\n";
constexpr const char* CorRodape = "0.753 g 0.753 G\n";
constexpr const char* CorNumeroPagina = "0.502 g 0.502 G\n";
constexpr const char* CorTextoTabela = "0 g 0 G\n";
// Espessura do traço do negrito sintético, em fração do tamanho da letra (o que o FreeType acrescenta).
constexpr double TracoNegrito = 1.0 / 24;
constexpr const char* CorLinhas = "0.753 G\n"; // linhas da grelha em clSilver

double Arredondar(double v)
{
    const double r = std::round(v * 1000.0) / 1000.0;
    return r == 0.0 ? 0.0 : r; // sem "-0"
}

// Número com no máximo três casas, sem zeros à direita e sem depender do locale.
void Num(std::string& s, double v)
{
    char texto[40];
    auto fim = std::to_chars(texto, texto + sizeof texto, Arredondar(v), std::chars_format::fixed, 3).ptr;
    while (fim[-1] == '0')
        --fim;
    if (fim[-1] == '.')
        --fim;
    s.append(texto, fim);
}

void Num(std::string& s, long long v)
{
    char texto[24];
    s.append(texto, std::to_chars(texto, texto + sizeof texto, v).ptr);
}

void Hex4(std::string& s, unsigned v)
{
    static constexpr char digitos[] = "0123456789ABCDEF";
    s += digitos[(v >> 12) & 15];
    s += digitos[(v >> 8) & 15];
    s += digitos[(v >> 4) & 15];
    s += digitos[v & 15];
}

std::string Comprimir(std::string_view dados)
{
    uLongf tamanho = compressBound(static_cast<uLong>(dados.size()));
    std::string r(tamanho, '\0');
    if (compress2(reinterpret_cast<Bytef*>(r.data()), &tamanho, reinterpret_cast<const Bytef*>(dados.data()),
                  static_cast<uLong>(dados.size()), Z_BEST_COMPRESSION)
        != Z_OK)
        throw std::runtime_error("zlib: falha ao comprimir");
    r.resize(tamanho);
    return r;
}

std::uint64_t Fnv1a(std::string_view dados, std::uint64_t h = 0xcbf29ce484222325ull)
{
    for (unsigned char c : dados) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Cadeia de texto do PDF: literal quando é ASCII simples, senão UTF-16BE com BOM.
std::string TextoPDF(std::u16string_view texto)
{
    const bool ascii = std::all_of(texto.begin(), texto.end(), [](char16_t c) { return c >= 0x20 && c < 0x7F; });
    std::string r;
    if (ascii) {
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
            Hex4(r, c);
        r += '>';
    }
    return r;
}

// Uma fonte tal como este documento a usa: cada carácter distinto recebe o seu CID (1, 2, ...),
// pela ordem em que aparece. Assim o espaço e o espaço sem quebra, que muitas fontes desenham com
// o mesmo glifo, continuam distintos no ToUnicode e o texto copiado fica igual ao da grelha.
struct FonteDocumento {
    FaceFonte* face;
    std::string recurso;
    std::unordered_map<char32_t, unsigned> cids;
    std::vector<char32_t> caracteres; // posição = CID − 1
    std::vector<unsigned> glifos;

    unsigned Cid(char32_t c, unsigned glifo)
    {
        auto [it, novo] = cids.emplace(c, static_cast<unsigned>(caracteres.size() + 1));
        if (novo) {
            if (caracteres.size() >= 0xFFFE)
                throw std::runtime_error("Demasiados caracteres distintos numa fonte");
            caracteres.push_back(c);
            glifos.push_back(glifo);
        }
        return it->second;
    }
};

struct Troco {
    FonteDocumento* fonte;
    bool engrossar;
    std::string codigos; // dois bytes por CID (Identity-H), big-endian
};

struct TextoPreparado {
    std::vector<Troco> trocos;
    double largura = 0; // em fração do em
    bool vazio() const { return trocos.empty(); }
};

// Parâmetros de texto em vigor no fluxo (sobrevivem a ET; q e Q guardam-nos e repõem-nos),
// para não os repetir.
struct EstadoTexto {
    const FonteDocumento* fonte = nullptr;
    double tamanho = 0;
    bool engrossado = false;
    double traco = -1;
};

void EmitirTexto(std::string& c, const TextoPreparado& t, double tamanho, EstadoTexto& estado)
{
    for (const auto& troco : t.trocos) {
        if (troco.engrossar && Arredondar(tamanho * TracoNegrito) != estado.traco) {
            estado.traco = Arredondar(tamanho * TracoNegrito);
            Num(c, estado.traco);
            c += " w\n";
        }
        if (troco.engrossar != estado.engrossado) {
            c += troco.engrossar ? "2 Tr\n" : "0 Tr\n";
            estado.engrossado = troco.engrossar;
        }
        if (troco.fonte != estado.fonte || tamanho != estado.tamanho) {
            c += '/';
            c += troco.fonte->recurso;
            c += ' ';
            Num(c, tamanho);
            c += " Tf\n";
            estado.fonte = troco.fonte;
            estado.tamanho = tamanho;
        }
        // Cadeia literal em binário: metade do tamanho do hexadecimal antes de comprimir.
        c += '(';
        for (char b : troco.codigos) {
            if (b == '(' || b == ')' || b == '\\')
                c += '\\';
            if (b == '\r')
                c += "\\r"; // um CR cru numa cadeia literal seria lido como LF
            else
                c += b;
        }
        c += ") Tj\n";
    }
}

class Documento {
public:
    int NovoObjeto()
    {
        objetos_.emplace_back();
        return static_cast<int>(objetos_.size());
    }
    void Definir(int numero, std::string corpo) { objetos_[static_cast<std::size_t>(numero - 1)] = std::move(corpo); }
    int Objeto(std::string corpo)
    {
        const int n = NovoObjeto();
        Definir(n, std::move(corpo));
        return n;
    }
    int Fluxo(std::string_view dados, std::string_view extra = {})
    {
        const std::string comprimido = Comprimir(dados);
        std::string corpo = "<</Length ";
        Num(corpo, static_cast<long long>(comprimido.size()));
        corpo += "/Filter/FlateDecode";
        corpo += extra;
        corpo += ">>\nstream\n";
        corpo += comprimido;
        corpo += "\nendstream";
        return Objeto(std::move(corpo));
    }

    TextoPreparado Preparar(FamiliaFonte& familia, std::u16string_view texto)
    {
        TextoPreparado r;
        unsigned somaLarguras = 0;
        for (std::size_t i = 0; i < texto.size();) {
            const char32_t c = ProximoPontoCodigo(texto, i);
            const GlifoResolvido g = familia.Resolver(c);
            FonteDocumento& fonte = FonteDe(*g.face);
            const bool engrossar = familia.negritoSintetico() && g.face == &familia.principal();
            if (r.trocos.empty() || r.trocos.back().fonte != &fonte || r.trocos.back().engrossar != engrossar)
                r.trocos.push_back({&fonte, engrossar, {}});
            const unsigned cid = fonte.Cid(c, g.glifo);
            r.trocos.back().codigos += static_cast<char>(cid >> 8);
            r.trocos.back().codigos += static_cast<char>(cid & 0xFF);
            somaLarguras += static_cast<unsigned>(g.face->Largura(g.glifo));
        }
        r.largura = somaLarguras / 1000.0;
        return r;
    }

    // Objetos das fontes usadas; devolve o dicionário /Font dos recursos.
    std::string EscreverFontes()
    {
        std::string dicionario = "<<";
        std::vector<std::string> etiquetas;
        for (const auto& f : fontes_) {
            const int tipo0 = EscreverFonte(*f, etiquetas);
            dicionario += " /";
            dicionario += f->recurso;
            dicionario += ' ';
            Num(dicionario, static_cast<long long>(tipo0));
            dicionario += " 0 R";
        }
        dicionario += " >>";
        return dicionario;
    }

    std::string Serializar(int raiz, int info) const
    {
        std::string r = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
        std::vector<std::size_t> posicoes;
        posicoes.reserve(objetos_.size());
        for (std::size_t i = 0; i < objetos_.size(); ++i) {
            posicoes.push_back(r.size());
            Num(r, static_cast<long long>(i + 1));
            r += " 0 obj\n";
            r += objetos_[i];
            r += "\nendobj\n";
        }
        const std::size_t inicioXref = r.size();
        r += "xref\n0 ";
        Num(r, static_cast<long long>(objetos_.size() + 1));
        r += "\n0000000000 65535 f \n";
        for (std::size_t p : posicoes) {
            char entrada[21];
            const auto fim = std::to_chars(entrada, entrada + 10, p).ptr;
            const std::size_t digitos = static_cast<std::size_t>(fim - entrada);
            r.append(10 - digitos, '0');
            r.append(entrada, digitos);
            r += " 00000 n \n";
        }
        // Identificador determinista: o mesmo conteúdo dá o mesmo ficheiro.
        const std::uint64_t h1 = Fnv1a(r), h2 = Fnv1a(r, h1 ^ 0x9e3779b97f4a7c15ull);
        std::string id;
        for (std::uint64_t h : {h1, h2})
            for (int s = 48; s >= 0; s -= 16)
                Hex4(id, static_cast<unsigned>((h >> s) & 0xFFFF));
        r += "trailer\n<< /Size ";
        Num(r, static_cast<long long>(objetos_.size() + 1));
        r += " /Root ";
        Num(r, static_cast<long long>(raiz));
        r += " 0 R /Info ";
        Num(r, static_cast<long long>(info));
        r += " 0 R /ID [<" + id + "> <" + id + ">] >>\nstartxref\n";
        Num(r, static_cast<long long>(inicioXref));
        r += "\n%%EOF\n";
        return r;
    }

private:
    FonteDocumento& FonteDe(FaceFonte& face)
    {
        auto& f = porFace_[&face];
        if (!f) {
            fontes_.push_back(std::make_unique<FonteDocumento>());
            f = fontes_.back().get();
            f->face = &face;
            f->recurso = "F" + std::to_string(fontes_.size());
        }
        return *f;
    }

    // Prefixo de subconjunto (seis maiúsculas) derivado dos caracteres: estável entre execuções.
    static std::string Etiqueta(const FonteDocumento& f, std::vector<std::string>& usadas)
    {
        std::uint64_t h = Fnv1a(f.face->NomePostScript());
        for (char32_t c : f.caracteres)
            h = Fnv1a(std::string_view(reinterpret_cast<const char*>(&c), sizeof c), h);
        for (;;) {
            std::string etiqueta;
            std::uint64_t v = h;
            for (int i = 0; i < 6; ++i, v /= 26)
                etiqueta += static_cast<char>('A' + v % 26);
            if (std::find(usadas.begin(), usadas.end(), etiqueta) == usadas.end()) {
                usadas.push_back(etiqueta);
                return etiqueta;
            }
            h = Fnv1a("+", h);
        }
    }

    int EscreverFonte(FonteDocumento& f, std::vector<std::string>& etiquetas)
    {
        FaceFonte& face = *f.face;
        std::vector<unsigned> novos;
        const std::string subconjunto = face.Subconjunto(f.glifos, f.caracteres, novos);
        const std::string nome = Etiqueta(f, etiquetas) + "+" + face.NomePostScript();

        std::string extra = "/Length1 ";
        Num(extra, static_cast<long long>(subconjunto.size()));
        const int ficheiro = Fluxo(subconjunto, extra);

        std::string descritor = "<< /Type /FontDescriptor /FontName /" + nome + " /Flags ";
        Num(descritor, static_cast<long long>(32 | (face.larguraFixa ? 1 : 0) | (face.anguloItalico ? 64 : 0)));
        descritor += " /FontBBox [";
        for (std::size_t i = 0; i < face.caixa.size(); ++i) {
            if (i)
                descritor += ' ';
            Num(descritor, static_cast<long long>(face.caixa[i]));
        }
        descritor += "] /ItalicAngle ";
        Num(descritor, static_cast<long long>(face.anguloItalico));
        descritor += " /Ascent ";
        Num(descritor, static_cast<long long>(face.ascendente));
        descritor += " /Descent ";
        Num(descritor, static_cast<long long>(face.descendente));
        descritor += " /CapHeight ";
        Num(descritor, static_cast<long long>(face.alturaMaiusculas));
        descritor += " /StemV 80 /FontFile2 ";
        Num(descritor, static_cast<long long>(ficheiro));
        descritor += " 0 R >>";
        const int descritorObj = Objeto(std::move(descritor));

        // CID → glifo do subconjunto (o CID 0 fica no .notdef).
        std::string mapaGlifos(2 * (novos.size() + 1), '\0');
        for (std::size_t i = 0; i < novos.size(); ++i) {
            mapaGlifos[2 * (i + 1)] = static_cast<char>(novos[i] >> 8);
            mapaGlifos[2 * (i + 1) + 1] = static_cast<char>(novos[i] & 0xFF);
        }
        const int mapaObj = Fluxo(mapaGlifos);

        std::string cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                           "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        for (std::size_t inicio = 0; inicio < f.caracteres.size(); inicio += 100) {
            const std::size_t fim = std::min(f.caracteres.size(), inicio + 100);
            Num(cmap, static_cast<long long>(fim - inicio));
            cmap += " beginbfchar\n";
            for (std::size_t i = inicio; i < fim; ++i) {
                cmap += '<';
                Hex4(cmap, static_cast<unsigned>(i + 1));
                cmap += "> <";
                const char32_t c = f.caracteres[i];
                if (c >= 0x10000) {
                    Hex4(cmap, 0xD800 + ((c - 0x10000) >> 10));
                    Hex4(cmap, 0xDC00 + ((c - 0x10000) & 0x3FF));
                } else {
                    Hex4(cmap, c);
                }
                cmap += ">\n";
            }
            cmap += "endbfchar\n";
        }
        cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        const int unicodeObj = Fluxo(cmap);

        std::string cid = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + nome
                          + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                            " /FontDescriptor ";
        Num(cid, static_cast<long long>(descritorObj));
        cid += " 0 R /W [1 [";
        for (std::size_t i = 0; i < f.glifos.size(); ++i) {
            if (i)
                cid += ' ';
            Num(cid, static_cast<long long>(face.Largura(f.glifos[i])));
        }
        cid += "]] /CIDToGIDMap ";
        Num(cid, static_cast<long long>(mapaObj));
        cid += " 0 R >>";
        const int cidObj = Objeto(std::move(cid));

        std::string tipo0 = "<< /Type /Font /Subtype /Type0 /BaseFont /" + nome
                            + " /Encoding /Identity-H /DescendantFonts [";
        Num(tipo0, static_cast<long long>(cidObj));
        tipo0 += " 0 R] /ToUnicode ";
        Num(tipo0, static_cast<long long>(unicodeObj));
        tipo0 += " 0 R >>";
        return Objeto(std::move(tipo0));
    }

    std::vector<std::string> objetos_;
    std::vector<std::unique_ptr<FonteDocumento>> fontes_;
    std::unordered_map<const FaceFonte*, FonteDocumento*> porFace_;
};

// Linha de base que centra verticalmente o texto numa faixa, como o DrawText do Windows
// (altura da letra = ascendente + descendente "win").
double LinhaBase(const FaceFonte& face, double tamanho, double topo, double altura)
{
    const double alturaTexto = (face.ascendenteWin + face.descendenteWin) * tamanho;
    return topo - (altura - alturaTexto) / 2.0 - face.ascendenteWin * tamanho;
}

struct Geometria {
    double fator;        // pontos por pixel da grelha
    double alturaLinha;  // pontos
    double tamanhoLetra; // pontos
    double folga;        // distância do texto à linha esquerda da célula
    double colunas[3];   // x das linhas verticais
    int linhasPorPagina; // incluindo a do cabeçalho
};

Geometria CalcularGeometria(const OpcoesPDF& o)
{
    Geometria g{};
    const int soma = o.largurasColunas[0] + o.largurasColunas[1];
    const double larguraUtil = LarguraPagina - MargemEsquerda - MargemDireita;
    g.fator = larguraUtil / (soma > 0 ? soma : 576);
    // Arredondada como no fluxo: todas as linhas ficam à mesma distância e as deslocações repetem-se.
    g.alturaLinha = Arredondar(std::max(1, o.alturaLinha) * g.fator);
    // A altura de carácter da grelha (13 px para Tahoma 10 pt) passa a pontos com o mesmo fator das
    // linhas e colunas: cada célula fica com as proporções do ecrã e o que lá cabia continua a caber.
    g.tamanhoLetra = std::max(1, o.alturaLetra) * g.fator;
    g.folga = 2 * g.fator; // a grelha desenha o texto 2 px para dentro
    g.colunas[0] = MargemEsquerda;
    g.colunas[1] = MargemEsquerda + std::max(0, o.largurasColunas[0]) * g.fator;
    g.colunas[2] = LarguraPagina - MargemDireita;
    const double alturaUtil = AlturaPagina - MargemTopo - MargemBase;
    g.linhasPorPagina = std::max(2, static_cast<int>(std::floor(alturaUtil / g.alturaLinha + 1e-9)));
    return g;
}

} // namespace

std::string GerarPDF(const Tabela& tabela, const OpcoesPDF& opcoes)
{
    auto& registo = RegistoFontes::Instancia();
    const auto trinco = registo.Trancar();
    FamiliaFonte& arialNegrito = registo.Familia("Arial", true);
    FamiliaFonte& arial = registo.Familia("Arial", false);
    FamiliaFonte& tahoma = registo.Familia("Tahoma", false);
    FamiliaFonte& tahomaNegrito = registo.Familia("Tahoma", true);

    const Geometria g = CalcularGeometria(opcoes);
    const std::size_t dadosPorPagina = static_cast<std::size_t>(g.linhasPorPagina - 1);
    const std::size_t linhasDados = tabela.empty() ? 0 : tabela.size() - 1;
    const std::size_t paginas = std::max<std::size_t>(1, (linhasDados + dadosPorPagina - 1) / dadosPorPagina);

    Documento doc;
    const int raiz = doc.NovoObjeto();
    const int arvore = doc.NovoObjeto();
    const std::string refArvore = std::to_string(arvore) + " 0 R";
    doc.Definir(raiz, "<< /Type /Catalog /Pages " + refArvore + " >>");
    const int info = doc.Objeto("<< /Author " + TextoPDF(opcoes.atribuicao) + " /Creator "
                                + TextoPDF(opcoes.atribuicao) + " >>");

    const TextoPreparado titulo = doc.Preparar(arialNegrito, opcoes.cabecalho);
    const TextoPreparado rodape = doc.Preparar(arial, opcoes.atribuicao);
    std::array<TextoPreparado, 2> cabecalhoTabela;
    if (!tabela.empty())
        for (int c = 0; c < 2; ++c)
            cabecalhoTabela[static_cast<std::size_t>(c)] = doc.Preparar(tahomaNegrito, tabela[0][static_cast<std::size_t>(c)]);

    const double topoTabela = AlturaPagina - MargemTopo;
    std::string filhos;
    std::string c;
    for (std::size_t p = 0; p < paginas; ++p) {
        c.clear();
        EstadoTexto estado;
        const std::size_t primeira = 1 + p * dadosPorPagina;
        const std::size_t ultima = std::min(tabela.size(), primeira + dadosPorPagina); // exclusiva
        const std::size_t linhas = tabela.empty() ? 0 : 1 + (ultima > primeira ? ultima - primeira : 0);

        if (linhas > 0) {
            const double base = topoTabela - linhas * g.alturaLinha;
            c += "1 g\n";
            Num(c, g.colunas[0]);
            c += ' ';
            Num(c, base);
            c += ' ';
            Num(c, g.colunas[2] - g.colunas[0]);
            c += ' ';
            Num(c, linhas * g.alturaLinha);
            c += " re f\n";
            c += CorLinhas;
            Num(c, g.fator);
            c += " w\n";
            // Linhas horizontais: a mesma linha, descendo com cm. O texto repetido comprime-se quase a
            // nada, ao contrário de 35 pares de coordenadas diferentes por página.
            std::string horizontal;
            Num(horizontal, g.colunas[0]);
            horizontal += ' ';
            Num(horizontal, topoTabela);
            horizontal += " m ";
            Num(horizontal, g.colunas[2]);
            horizontal += ' ';
            Num(horizontal, topoTabela);
            horizontal += " l S\n";
            c += "q\n";
            c += horizontal;
            for (std::size_t i = 1; i <= linhas; ++i) {
                c += "1 0 0 1 0 -";
                Num(c, g.alturaLinha);
                c += " cm ";
                c += horizontal;
            }
            c += "Q\n";
            for (double x : g.colunas) {
                Num(c, x);
                c += ' ';
                Num(c, topoTabela);
                c += " m ";
                Num(c, x);
                c += ' ';
                Num(c, base);
                c += " l\n";
            }
            c += "S\n";
            estado.traco = Arredondar(g.fator);
            c += CorTextoTabela;

            // Cada linha sai pela sua ordem, também as células recortadas: quem copia ou extrai o
            // texto recebe as linhas como na grelha. O recorte não pode ser feito dentro de
            // BT ... ET, por isso uma célula longa fecha o bloco de texto, fica no seu q ... Q, e o
            // bloco seguinte recomeça na origem.
            bool emTexto = false;
            double xAnterior = 0, yAnterior = 0;
            for (std::size_t i = 0; i < linhas; ++i) {
                const bool cabecalho = i == 0;
                const FaceFonte& metricas = (cabecalho ? tahomaNegrito : tahoma).principal();
                const double topo = topoTabela - i * g.alturaLinha;
                const double y = Arredondar(LinhaBase(metricas, g.tamanhoLetra, topo, g.alturaLinha));
                for (int col = 0; col < 2; ++col) {
                    TextoPreparado celula;
                    const TextoPreparado* t = &celula;
                    if (cabecalho)
                        t = &cabecalhoTabela[static_cast<std::size_t>(col)];
                    else
                        celula = doc.Preparar(tahoma, tabela[primeira + i - 1][static_cast<std::size_t>(col)]);
                    if (t->vazio())
                        continue;
                    const double larguraCelula = g.colunas[col + 1] - g.colunas[col];
                    const double x = Arredondar(g.colunas[col] + g.folga);
                    if (g.folga + t->largura * g.tamanhoLetra > larguraCelula) {
                        if (emTexto) {
                            c += "ET\n";
                            emTexto = false;
                        }
                        c += "q ";
                        Num(c, g.colunas[col]);
                        c += ' ';
                        Num(c, topo - g.alturaLinha);
                        c += ' ';
                        Num(c, larguraCelula);
                        c += ' ';
                        Num(c, g.alturaLinha);
                        c += " re W n\nBT\n";
                        Num(c, x);
                        c += ' ';
                        Num(c, y);
                        c += " Td\n";
                        const EstadoTexto guardado = estado;
                        EmitirTexto(c, *t, g.tamanhoLetra, estado);
                        c += "ET\nQ\n";
                        estado = guardado;
                        continue;
                    }
                    if (!emTexto) {
                        c += "BT\n";
                        emTexto = true;
                        xAnterior = yAnterior = 0;
                    }
                    // Deslocações relativas: repetem-se de linha para linha e o deflate agradece.
                    Num(c, x - xAnterior);
                    c += ' ';
                    Num(c, y - yAnterior);
                    c += " Td\n";
                    xAnterior = x;
                    yAnterior = y;
                    EmitirTexto(c, *t, g.tamanhoLetra, estado);
                }
            }
            if (emTexto)
                c += "ET\n";
        }

        auto textoNaFaixa = [&](const char* cor, const TextoPreparado& t, const FaceFonte& metricas, double tamanho,
                                double x, double topo, double altura) {
            if (t.vazio())
                return;
            c += cor;
            c += "BT\n";
            Num(c, x);
            c += ' ';
            Num(c, LinhaBase(metricas, tamanho, topo, altura));
            c += " Td\n";
            EmitirTexto(c, t, tamanho, estado);
            c += "ET\n";
        };
        // Cabeçalho: faixa de 5 a 35 abaixo do topo, 5 para dentro dos lados.
        textoNaFaixa(CorTitulo, titulo, arialNegrito.principal(), 24,
                     5 + (LarguraPagina - 10 - titulo.largura * 24) / 2, AlturaPagina - 5, 30);
        // Rodapé e número: faixa de 35 a 5 acima da base.
        textoNaFaixa(CorRodape, rodape, arial.principal(), 8, 5 + (LarguraPagina - 10 - rodape.largura * 8) / 2, 35,
                     30);
        const std::string numero = std::to_string(p + 1);
        const TextoPreparado textoNumero = doc.Preparar(arial, std::u16string(numero.begin(), numero.end()));
        textoNaFaixa(CorNumeroPagina, textoNumero, arial.principal(), 8,
                     LarguraPagina - 10 - textoNumero.largura * 8, 35, 30);

        const int conteudo = doc.Fluxo(c);
        std::string pagina = "<</Type/Page/Parent " + refArvore + "/Contents ";
        Num(pagina, static_cast<long long>(conteudo));
        pagina += " 0 R>>";
        const int paginaObj = doc.Objeto(std::move(pagina));
        if (!filhos.empty())
            filhos += ' ';
        Num(filhos, static_cast<long long>(paginaObj));
        filhos += " 0 R";
    }

    // Tamanho e recursos herdados por todas as páginas: ficam uma só vez no nó /Pages.
    std::string nos = "<< /Type /Pages /Kids [" + filhos + "] /Count ";
    Num(nos, static_cast<long long>(paginas));
    nos += " /MediaBox [0 0 ";
    Num(nos, LarguraPagina);
    nos += ' ';
    Num(nos, AlturaPagina);
    nos += "] /Resources << /Font " + doc.EscreverFontes() + " >> >>";
    doc.Definir(arvore, std::move(nos));
    return doc.Serializar(raiz, info);
}

} // namespace velmora
