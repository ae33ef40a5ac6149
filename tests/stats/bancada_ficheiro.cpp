/*
 * Test bench for the file-backed store: each bench gets its own temporary folder holding a
 * registry-style text file, which it prepares and inspects directly instead of going through the
 * game's reader. Lines are parsed by a strict regex into name/data pairs, edited in memory, and
 * written back whole after InicioFicheiro with a trailing blank line. A static object points HOME
 * and XDG_CONFIG_HOME at a temporary folder before the tests run and deletes that folder at exit.
 */
#include "bancada_ficheiro.h"

#include "stats/armazem_ficheiro.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace velmora::teste {

fs::path CriarPastaTemporaria() {
    std::string modelo = (fs::temp_directory_path() / "velmora-stats-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX suffix in place, so on success modelo already holds the
    // created folder's path.
    if (::mkdtemp(modelo.data()) == nullptr) throw std::runtime_error("mkdtemp falhou");
    return modelo;
}

namespace {

// Nenhum teste pode tocar nas estatísticas verdadeiras de quem os corre:
// HOME e XDG_CONFIG_HOME apontam para uma pasta temporária antes de qualquer teste.
struct CasaTemporaria {
    // The member initializer runs before the constructor body, so the folder exists before the
    // environment points at it.
    fs::path pasta = CriarPastaTemporaria();
    CasaTemporaria() {
        ::setenv("HOME", pasta.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (pasta / "config").c_str(), 1);
    }
    ~CasaTemporaria() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing during static destruction.
        fs::remove_all(pasta, ec);
    }
} casa;

} // namespace

std::string LerTexto(const fs::path& ficheiro) {
    std::ifstream f(ficheiro, std::ios::binary);
    std::ostringstream s;
    // A file that cannot be opened yields an empty string, which ChaveExiste then reads as an
    // absent key.
    s << f.rdbuf();
    return s.str();
}

void EscreverTexto(const fs::path& ficheiro, const std::string& texto) {
    fs::create_directories(ficheiro.parent_path());
    std::ofstream(ficheiro, std::ios::binary | std::ios::trunc) << texto;
}

namespace {
std::string Dword(std::uint32_t valor) {
    char s[16];
    // Eight zero-padded lowercase hex digits: 255 gives "dword:000000ff", which fits the 16-byte
    // buffer with its terminator.
    std::snprintf(s, sizeof s, "dword:%08x", valor);
    return s;
}
} // namespace

std::string LinhaDword(std::string_view nome, std::uint32_t valor) {
    return "\"" + std::string(nome) + "\"=" + Dword(valor) + "\n";
}

std::string TextoCanonico(const std::array<std::uint32_t, 24>& v) {
    // Same layout Gravar produces: header, one line per name in NomesValores order, and a blank
    // line at the end.
    std::string s = InicioFicheiro;
    for (std::size_t i = 0; i < v.size(); ++i) s += LinhaDword(NomesValores[i], v[i]);
    return s + "\n";
}

BancadaFicheiro::BancadaFicheiro()
    : raiz_(CriarPastaTemporaria()), ficheiro_(raiz_ / "config" / "Velmora" / "Velmora Quiz.reg"),
      armazem_(CriarArmazemFicheiro(ficheiro_)) {}

BancadaFicheiro::~BancadaFicheiro() {
    std::error_code ec;
    // TornarIninscrevivel may have left the folder read-only; write permission is restored first
    // so remove_all can delete its entries.
    fs::permissions(ficheiro_.parent_path(), fs::perms::owner_all, ec);
    fs::remove_all(raiz_, ec);
}

// A missing file, or one without the header, counts as no key.
bool BancadaFicheiro::ChaveExiste() { return LerTexto(ficheiro_).starts_with(InicioFicheiro); }

BancadaFicheiro::Linhas BancadaFicheiro::LerLinhas() const {
    // Leitura própria e estrita (não a do jogo): só linhas "nome"=dados.
    static const std::regex linha(R"re(^"([^"\\]*)"=(.*)$)re");
    Linhas linhas;
    std::istringstream texto(LerTexto(ficheiro_));
    std::smatch m;
    for (std::string l; std::getline(texto, l);)
        if (std::regex_match(l, m, linha)) linhas.emplace_back(m[1], m[2]);
    return linhas;
}

void BancadaFicheiro::Gravar(const Linhas& linhas) const {
    std::string s = InicioFicheiro;
    for (const auto& [nome, dados] : linhas) s += "\"" + nome + "\"=" + dados + "\n";
    EscreverTexto(ficheiro_, s + "\n");
}

void BancadaFicheiro::Por(std::string_view nome, std::string dados) {
    Linhas linhas = LerLinhas();
    // The first matching line is replaced where it stands, keeping the order; an unknown name is
    // appended at the end.
    for (auto& l : linhas) {
        if (l.first == nome) {
            l.second = std::move(dados);
            return Gravar(linhas);
        }
    }
    linhas.emplace_back(nome, std::move(dados));
    Gravar(linhas);
}

void BancadaFicheiro::PorDword(std::string_view nome, std::uint32_t valor) {
    Por(nome, Dword(valor));
}

void BancadaFicheiro::PorOutro(std::string_view nome, Outro tipo) {
    switch (tipo) {
    case Outro::TextoCurto: return Por(nome, "\"a\"");       // 4 bytes em UTF-16 com o terminador
    case Outro::TextoLongo: return Por(nome, "\"texto\"");   // 12 bytes
    case Outro::BinarioCurto: return Por(nome, "hex:01,02");
    case Outro::BinarioLongo: return Por(nome, "hex:01,02,03,04,05,06,07,08");
    }
}

void BancadaFicheiro::Remover(std::string_view nome) {
    Linhas linhas = LerLinhas();
    std::erase_if(linhas, [&](const auto& l) { return l.first == nome; });
    Gravar(linhas);
}

std::optional<std::uint32_t> BancadaFicheiro::LerGuardado(std::string_view nome) {
    // Only eight lowercase hex digits count; uppercase digits or any other type give nullopt.
    static const std::regex dword("^dword:([0-9a-f]{8})$");
    std::optional<std::uint32_t> v;
    std::smatch m;
    for (const auto& [n, dados] : LerLinhas()) {
        if (n != nome) continue;
        // When a name appears more than once, the last line decides; the reset stops an earlier
        // dword from surviving a later non-dword line.
        v.reset();
        if (std::regex_match(dados, m, dword)) v = static_cast<std::uint32_t>(std::stoul(m[1], nullptr, 16));
    }
    return v;
}

void BancadaFicheiro::TornarIninscrevivel() {
    const fs::path pasta = ficheiro_.parent_path();
    fs::create_directories(pasta);
    // Pasta só de leitura; como root isso não chega, e uma pasta no lugar do
    // ficheiro temporário impede a gravação a qualquer utilizador.
    fs::create_directory(ficheiro_.string() + ".tmp");
    // permissions replaces the whole mode by default, so owner write and all group and other
    // access are removed.
    fs::permissions(pasta, fs::perms::owner_read | fs::perms::owner_exec);
}

// A fresh store over the same file, sharing no in-memory state with armazem_.
std::unique_ptr<Armazem> BancadaFicheiro::OutroArmazem() { return CriarArmazemFicheiro(ficheiro_); }

std::unique_ptr<Bancada> CriarBancadaPlataforma() { return std::make_unique<BancadaFicheiro>(); }

} // namespace velmora::teste
