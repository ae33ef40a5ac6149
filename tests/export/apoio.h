#pragma once
// Apoio comum aos testes das exportações: tabelas sintéticas, pastas temporárias, ferramentas externas.
#include "export/exportar.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velmora::teste {

// Tabela que guarda os seus próprios textos (as linhas são vistas sobre eles).
struct TabelaFixa {
    std::deque<std::u16string> textos;
    Tabela tabela;
    void Linha(std::u16string a, std::u16string b);
};

// Cabeçalho "PAÍS" / "CAPITAL" e `dados` linhas "Chave NNNN …" / "Resposta NNNN …", com acentos,
// U+2019, U+02BB, U+0141/U+0142 e espaços sem quebra no início e no fim de algumas células.
// A última linha é sempre "Zimbábue" / "Harare".
TabelaFixa TabelaSintetica(int dados);

OpcoesPDF OpcoesTeste();

// Pasta temporária apagada no fim (repõe permissões antes de apagar).
class PastaTemporaria {
public:
    PastaTemporaria();
    ~PastaTemporaria();
    const std::filesystem::path& caminho() const { return caminho_; }
    std::vector<std::string> Conteudo(const std::filesystem::path& sub = {}) const; // nomes, ordenados

private:
    std::filesystem::path caminho_;
};

struct Saida {
    int codigo;
    std::string texto; // stdout e stderr juntos
};
Saida Correr(const std::string& comando);
std::string Citar(const std::filesystem::path& p); // entre plicas, para a shell

std::string LerFicheiro(const std::filesystem::path& p);
std::string Utf8(std::u16string_view s);
std::vector<std::string> Dividir(const std::string& texto, char separador);
std::string Aparar(const std::string& s); // espaços ASCII e U+00A0 nas pontas

// Corre `f` num processo filho e devolve o texto que ela devolver (ou "exceção: ...").
std::string NoFilho(const std::function<std::string()>& f);

} // namespace velmora::teste
