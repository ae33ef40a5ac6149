#pragma once
// Formato REGEDIT4 do ficheiro de estatísticas: leitura tolerante e escrita canónica.
// Não toca no disco; o armazém em ficheiro (armazem_ficheiro.cpp) trata disso.
#include "stats/estatisticas.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::reg {

inline constexpr std::string_view Cabecalho = "REGEDIT4";
inline constexpr std::string_view CaminhoChave = "HKEY_CURRENT_USER\\Software\\Velmora\\Velmora Quiz";

// Um valor da chave: o nome e os dados tal como aparecem depois do '='
// (por exemplo "dword:0000000d", "\"texto\"" ou "hex:01,02").
struct Valor {
    std::string nome;
    std::string dados;
    bool operator==(const Valor&) const = default;
};

// Os valores da nossa chave. Como no registo, os nomes não distinguem maiúsculas.
struct Chave {
    std::vector<Valor> valores;

    const Valor* Procurar(std::string_view nome) const;
    void Definir(std::string_view nome, std::string dados);
    void Remover(std::string_view nome);
    bool operator==(const Chave&) const = default;
};

// nullopt quando o texto não é a nossa chave (cabeçalho errado ou sem a secção).
// Aceita BOM UTF-8 e fins de linha CRLF; linhas que não se percebem são ignoradas;
// um nome repetido fica com a última definição, como ao importar um .reg.
std::optional<Chave> Analisar(std::string_view texto);

// Texto canónico: os 24 valores conhecidos pela ordem de NomesValores, depois os outros.
std::string Serializar(const Chave& chave);

std::string DadosDword(std::uint32_t valor); // "dword:" + 8 dígitos hex minúsculos

// Lê os dados como o registo os devolveria a um pedido de 4 bytes:
// EmFalta para dados de mais de 4 bytes ou ilegíveis, TipoErrado para outro tipo.
Armazem::ResultadoLeitura InterpretarDword(std::string_view dados, std::uint32_t& valor);

} // namespace velmora::reg
