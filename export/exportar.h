#pragma once
// Exportação da tabela listada: CSV e PDF, montados em memória e gravados de uma vez.
#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Falha ao criar o ficheiro. what() (UTF-8): Cannot create file "<caminho>". <descrição do sistema>
class ErroFicheiro : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Linhas da grelha: a 0 é o cabeçalho; duas colunas, texto UTF-16 tal como mostrado.
using LinhaTabela = std::array<std::u16string_view, 2>;
using Tabela = std::vector<LinhaTabela>;

// CSV: UTF-8 com BOM, CR LF em todas as linhas, aspas só quando o campo tem o separador
// ou aspas (estas duplicadas), "" para célula vazia.
std::string GerarCSV(const Tabela& tabela, char16_t separador);

struct OpcoesPDF {
    std::u16string cabecalho;            // NomeExportacao
    std::u16string atribuicao;           // rodapé, autor e criador
    std::array<int, 2> largurasColunas{288, 288}; // pixels da grelha
    int alturaLinha = 22;                // pixels da grelha
    int alturaLetra = 13;                // altura de carácter das fontes da grelha (Tahoma 10 pt), pixels
};
// Documento PDF completo (A4, fontes embebidas em subconjunto, fluxos com zlib nível 9).
std::string GerarPDF(const Tabela& tabela, const OpcoesPDF& opcoes);

// Grava substituindo de forma atómica (ficheiro temporário na mesma pasta + rename; no Linux o
// temporário só ganha nome depois de completo). Em falha lança ErroFicheiro e não deixa nada para
// trás; um ficheiro existente fica igual. Apaga os temporários que gravações mortas a meio
// deixaram na pasta. Durante a escrita SIGXFSZ é ignorado: passar o limite de tamanho de
// ficheiro dá o erro "File too large" em vez de matar o programa.
void GravarAtomico(const std::filesystem::path& caminho, std::string_view bytes);

// Pasta especial (só CSIDL 0, o Ambiente de Trabalho, é usada): SHGetFolderPathW no Windows,
// pasta XDG do ambiente de trabalho noutros sistemas (criada se faltar).
std::u16string ObterPastaEspecial(int csidl);

// Primeiro carácter do separador de listas do utilizador (',' se nada houver).
char16_t SeparadorLista();

// Caminho do ficheiro de exportação: pasta + separador + "Orbek_" + nome + extensão (".CSV"/".PDF").
std::filesystem::path CaminhoExportacao(std::u16string_view pasta, std::u16string_view nome,
                                        std::u16string_view extensao);

} // namespace velmora
