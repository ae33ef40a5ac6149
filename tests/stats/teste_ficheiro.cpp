// O armazém em ficheiro visto por fora: onde fica, com que permissões, o texto exato
// que grava, e o que faz com ficheiros estragados ou mexidos à mão.
#include "armazem_ficheiro.h"
#include "bancada_ficheiro.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::teste {
namespace {

using namespace std::string_literals;

unsigned Modo(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// Repõe uma variável de ambiente no fim do teste.
class VariavelTemporaria {
public:
    VariavelTemporaria(const char* nome, const char* valor) : nome_(nome) {
        if (const char* v = std::getenv(nome)) antes_ = v;
        if (valor) {
            ::setenv(nome, valor, 1);
        } else {
            ::unsetenv(nome);
        }
    }
    ~VariavelTemporaria() {
        if (antes_) {
            ::setenv(nome_, antes_->c_str(), 1);
        } else {
            ::unsetenv(nome_);
        }
    }

private:
    const char* nome_;
    std::optional<std::string> antes_;
};

void Arrancar(Armazem& a, Estatisticas& e, std::int32_t& cat) {
    RegExiste(a);
    LerRegisto(a, e, cat);
}

TEST(ArmazemFicheiro, CaminhoSegueXdgConfigHomeOuHome) {
    const fs::path casa = CriarPastaTemporaria();
    VariavelTemporaria home("HOME", casa.c_str());
    const fs::path porOmissao = casa / ".config/Velmora/Velmora Quiz.reg";
    const struct {
        const char* xdg;
        fs::path esperado;
    } casos[] = {
        {"/outra/config", "/outra/config/Velmora/Velmora Quiz.reg"},
        {nullptr, porOmissao},
        {"", porOmissao},
        {"relativa/config", porOmissao}, // caminhos relativos não valem no XDG
    };
    for (const auto& c : casos) {
        VariavelTemporaria xdg("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(CaminhoFicheiroEstatisticas(), c.esperado) << (c.xdg ? c.xdg : "(sem XDG_CONFIG_HOME)");
    }
    fs::remove_all(casa);
}

// Pelo armazém da plataforma, com as pastas por criar e sem umask que disfarce os modos.
TEST(ArmazemFicheiro, PrimeiroArranqueGravaOTextoCanonicoSoParaODono) {
    const fs::path raiz = CriarPastaTemporaria();
    VariavelTemporaria xdg("XDG_CONFIG_HOME", (raiz / "a/config").c_str());
    const mode_t umaskAntes = ::umask(0);
    auto armazem = CriarArmazemPlataforma();
    Estatisticas e;
    std::int32_t cat = 3;
    Arrancar(*armazem, e, cat);
    ::umask(umaskAntes);

    const fs::path pasta = raiz / "a/config/Velmora";
    EXPECT_EQ(LerTexto(pasta / "Velmora Quiz.reg"), TextoCanonico({}));
    EXPECT_EQ(Modo(pasta / "Velmora Quiz.reg"), 0600u);
    EXPECT_EQ(Modo(pasta), 0700u);
    EXPECT_EQ(Modo(raiz / "a/config"), 0700u);
    EXPECT_EQ(std::distance(fs::directory_iterator(pasta), fs::directory_iterator()), 1) << "sobrou um temporário";
    EXPECT_EQ(cat, 0);
    fs::remove_all(raiz);
}

// Ficheiros mexidos à mão ou estragados, lidos no arranque (RegExiste + LerRegisto).
struct CasoFormato {
    const char* descricao;
    std::string texto;
    std::string mensagem;        // vazia: carrega sem erro
    Vinte4 esperado;             // contadores depois do arranque
    bool substituido = false;    // não era a nossa chave: o arranque recria-a a zeros
};

std::array<std::uint32_t, 24> UmAVinte4() {
    std::array<std::uint32_t, 24> v{};
    for (std::size_t i = 0; i < 24; ++i) v[i] = static_cast<std::uint32_t>(i + 1);
    return v;
}

std::size_t Indice(std::string_view nome) {
    for (std::size_t i = 0; i < 24; ++i)
        if (NomesValores[i] == nome) return i;
    throw std::logic_error("nome desconhecido");
}

// As 24 linhas de 1..24, com a linha de `nome` trocada por `linha`.
std::string Corpo(std::string_view nome = {}, std::string_view linha = {}) {
    std::string s;
    for (std::size_t i = 0; i < 24; ++i)
        s += NomesValores[i] == nome ? std::string(linha) : LinhaDword(NomesValores[i], i + 1);
    return s;
}

std::string Com(std::string_view nome, std::string_view linha) { return InicioFicheiro + Corpo(nome, linha) + "\n"; }

std::string Substituir(std::string s, std::string_view de, std::string_view para) {
    for (std::size_t p = 0; (p = s.find(de, p)) != std::string::npos; p += para.size()) s.replace(p, de.size(), para);
    return s;
}

Vinte4 Carregados(std::initializer_list<std::pair<std::string_view, std::int32_t>> trocas = {}) {
    Vinte4 v{};
    for (std::size_t i = 0; i < 24; ++i) v[i] = static_cast<std::int32_t>(i + 1);
    for (auto [nome, valor] : trocas) v[Indice(nome)] = valor;
    return v;
}

// Carregados até antes de `nome`; daí em diante os valores que estavam em memória.
Vinte4 AteFalhar(std::string_view nome) {
    Vinte4 v = Anteriores();
    for (std::size_t i = 0; i < Indice(nome); ++i) v[i] = static_cast<std::int32_t>(i + 1);
    return v;
}

std::string GetData(std::string_view nome) { return "Failed to get data for '" + std::string(nome) + "'"; }
std::string Tipo(std::string_view nome) { return "Invalid data type for '" + std::string(nome) + "'"; }

std::vector<CasoFormato> CasosFormato() {
    const std::string canonico = TextoCanonico(UmAVinte4());
    std::string lixo;
    for (int i = 0; i < 600; ++i) lixo += static_cast<char>((i * 7919) % 256);
    const std::string sec = "[HKEY_CURRENT_USER\\Software\\Velmora\\Velmora Quiz]\n";
    return {
        {"canónico", canonico, "", Carregados()},
        {"fins de linha CRLF", Substituir(canonico, "\n", "\r\n"), "", Carregados()},
        {"BOM UTF-8", "\xEF\xBB\xBF" + canonico, "", Carregados()},
        {"BOM e CRLF", "\xEF\xBB\xBF" + Substituir(canonico, "\n", "\r\n"), "", Carregados()},
        {"última linha sem fim de linha", InicioFicheiro + Corpo().substr(0, Corpo().size() - 1), "", Carregados()},
        {"hex maiúsculo e menos de 8 dígitos",
         Com("CategoriaSelecionada", "\"CategoriaSelecionada\"=dword:D\n"), "", Carregados({{"CategoriaSelecionada", 13}})},
        {"nome repetido: vale o último", canonico + "\"Cat4RespostasCertas\"=dword:FFFFFFFE\n", "",
         Carregados({{"Cat4RespostasCertas", -2}})},
        {"nome com outras maiúsculas, como no registo",
         Com("Cat4RespostasCertas", "\"CAT4RESPOSTASCERTAS\"=dword:00000063\n"), "", Carregados({{"Cat4RespostasCertas", 99}})},
        {"comentários, linhas soltas e lixo binário entre os valores",
         InicioFicheiro + std::string("; comentário\nlinha solta\n\"sem fecho=dword:1\n") + lixo + "\n" + Corpo() + "\n", "",
         Carregados()},
        {"hex(4) é um DWORD", Com("Cat1TotalPerguntas", "\"Cat1TotalPerguntas\"=hex(4):0d,00,00,00\n"), "",
         Carregados({{"Cat1TotalPerguntas", 13}})},
        {"hex(4) continuado na linha seguinte",
         Com("Cat1TotalPerguntas", "\"Cat1TotalPerguntas\"=hex(4):0d,00,\\\r\n  00,80\r\n"), "",
         Carregados({{"Cat1TotalPerguntas", static_cast<std::int32_t>(0x8000000D)}})},
        {"9 dígitos são mais de 4 bytes", Com("Cat2TotalPerguntas", "\"Cat2TotalPerguntas\"=dword:000000001\n"),
         GetData("Cat2TotalPerguntas"), AteFalhar("Cat2TotalPerguntas")},
        {"dword sem dígitos", Com("Cat2TotalPerguntas", "\"Cat2TotalPerguntas\"=dword:\n"), GetData("Cat2TotalPerguntas"),
         AteFalhar("Cat2TotalPerguntas")},
        {"dword com um dígito inválido", Com("Cat2TotalPerguntas", "\"Cat2TotalPerguntas\"=dword:0000000g\n"),
         GetData("Cat2TotalPerguntas"), AteFalhar("Cat2TotalPerguntas")},
        {"texto vazio: 2 bytes de outro tipo", Com("Cat3TotalPerguntas", "\"Cat3TotalPerguntas\"=\"\"\n"),
         Tipo("Cat3TotalPerguntas"), AteFalhar("Cat3TotalPerguntas")},
        {"texto de 2 letras: 6 bytes", Com("Cat3TotalPerguntas", "\"Cat3TotalPerguntas\"=\"13\"\n"),
         GetData("Cat3TotalPerguntas"), AteFalhar("Cat3TotalPerguntas")},
        {"hex de 4 bytes", Com("Cat3TotalPerguntas", "\"Cat3TotalPerguntas\"=hex:0d,00,00,00\n"), Tipo("Cat3TotalPerguntas"),
         AteFalhar("Cat3TotalPerguntas")},
        {"hex de 5 bytes", Com("Cat3TotalPerguntas", "\"Cat3TotalPerguntas\"=hex:0d,00,00,00,00\n"),
         GetData("Cat3TotalPerguntas"), AteFalhar("Cat3TotalPerguntas")},
        {"valor apagado com =-", canonico + "\"Cat6TotalPerguntas\"=-\n", GetData("Cat6TotalPerguntas"),
         AteFalhar("Cat6TotalPerguntas")},
        {"valor só noutra secção", Com("Cat7TotalPerguntas", "") + "[HKEY_CURRENT_USER\\Software\\Outra]\n" +
                                       LinhaDword("Cat7TotalPerguntas", 5),
         GetData("Cat7TotalPerguntas"), AteFalhar("Cat7TotalPerguntas")},
        {"NUL no meio dos dígitos", Com("Cat8TotalPerguntas", "\"Cat8TotalPerguntas\"=dword:000\0\0001\n"s),
         GetData("Cat8TotalPerguntas"), AteFalhar("Cat8TotalPerguntas")},
        {"truncado a meio de um nome", InicioFicheiro + Corpo().substr(0, Corpo().find("\"Cat6TotalPerguntas\"") + 8),
         GetData("Cat6TotalPerguntas"), AteFalhar("Cat6TotalPerguntas")},
        {"truncado a meio dos dígitos do último", InicioFicheiro + Corpo().substr(0, Corpo().size() - 6), "",
         Carregados({{"Cat9RespostasCertas", 0}})},
        // Não são a nossa chave: o arranque trata-os como primeiro arranque.
        {"vazio", "", "", Vinte4{}, true},
        {"truncado no cabeçalho", "REGED", "", Vinte4{}, true},
        {"cabeçalho errado", Substituir(canonico, "REGEDIT4", "REGEDIT5"), "", Vinte4{}, true},
        {"sem a secção", "REGEDIT4\n\n" + Corpo(), "", Vinte4{}, true},
        {"secção de outra chave", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Velmora]\n" + Corpo(), "", Vinte4{}, true},
        {"lixo binário", lixo, "", Vinte4{}, true},
        {"UTF-16 com BOM", "\xFF\xFER\0E\0G\0"s + sec, "", Vinte4{}, true},
    };
}

TEST(ArmazemFicheiro, FicheirosMexidosOuEstragadosNoArranque) {
    for (const CasoFormato& caso : CasosFormato()) {
        SCOPED_TRACE(caso.descricao);
        BancadaFicheiro b;
        EscreverTexto(b.Ficheiro(), caso.texto);
        Estatisticas e;
        std::int32_t cat = 0;
        Atribuir(e, cat, Anteriores());
        const std::string msg = Mensagem([&] { Arrancar(b.ArmazemTestado(), e, cat); });
        EXPECT_EQ(msg, caso.mensagem.empty() ? "(sem erro)" : caso.mensagem);
        EXPECT_EQ(Contadores(e, cat), caso.esperado);
        // Uma chave nossa nunca é reescrita no arranque, por estranha que seja; um ficheiro que não
        // se reconhece é substituído, mas o seu conteúdo fica guardado ao lado.
        EXPECT_EQ(LerTexto(b.Ficheiro()), caso.substituido ? TextoCanonico({}) : caso.texto);
        const fs::path copia = b.Ficheiro().string() + ".danificado";
        if (caso.substituido && !caso.texto.empty()) {
            EXPECT_EQ(LerTexto(copia), caso.texto);
            EXPECT_EQ(Modo(copia), 0600u);
        } else {
            EXPECT_FALSE(fs::exists(copia));
        }
    }
}

// Gravar reescreve tudo na forma canónica e guarda os valores que não são nossos.
TEST(ArmazemFicheiro, GravarNormalizaOFicheiroEGuardaValoresAlheios) {
    BancadaFicheiro b;
    const std::string antes = "\xEF\xBB\xBFREGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Velmora\\Velmora Quiz]\r\n"
                              "\"Outro\"=\"x\"\r\n\"Cat3TotalPerguntas\"=dword:000000001\r\n"
                              "@=hex:01,\\\r\n  02\r\n\"Com \\\"aspas\\\"\"=dword:00000002\r\n"
                              "\"Cat1TotalPerguntas\"=\"texto\"\r\n";
    EscreverTexto(b.Ficheiro(), antes);
    ::chmod(b.Ficheiro().c_str(), 0644);

    Estatisticas e;
    e.CatTotalPerguntas[3] = 60;
    EscreverReg(b.ArmazemTestado(), e, 2);

    std::array<std::uint32_t, 24> v{};
    v[3] = 2;
    v[Indice("Cat3TotalPerguntas")] = 60;
    std::string esperado = TextoCanonico(v);
    esperado.insert(esperado.size() - 1, "\"Outro\"=\"x\"\n@=hex:01,02\n\"Com \\\"aspas\\\"\"=dword:00000002\n");
    EXPECT_EQ(LerTexto(b.Ficheiro()), esperado);
    EXPECT_EQ(Modo(b.Ficheiro()), 0600u);
}

TEST(ArmazemFicheiro, GravacaoFalhadaDeixaOFicheiroAnteriorByteAByte) {
    BancadaFicheiro b;
    const std::string antes = "\xEF\xBB\xBF" + Substituir(TextoCanonico(UmAVinte4()), "\n", "\r\n");
    EscreverTexto(b.Ficheiro(), antes);
    b.TornarIninscrevivel();
    EXPECT_EQ(Mensagem([&] { EscreverReg(b.ArmazemTestado(), Estatisticas{}, 0); }),
              "Failed to set data for 'iTotalPontosGlobais'");
    EXPECT_EQ(LerTexto(b.Ficheiro()), antes);
}

// Disco cheio (simulado com RLIMIT_FSIZE): o espaço é reservado ao abrir, por isso a
// falha nomeia o primeiro valor e nada fica escrito, nem sequer o temporário.
TEST(ArmazemFicheiro, DiscoCheioFalhaNoPrimeiroValorSemTocarNoFicheiro) {
    BancadaFicheiro b;
    const std::string antes = TextoCanonico(UmAVinte4());
    EscreverTexto(b.Ficheiro(), antes);

    rlimit limiteAntes{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limiteAntes), 0);
    rlimit limite = limiteAntes;
    limite.rlim_cur = 1000;
    const auto sinalAntes = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    const std::string msg = Mensagem([&] { EscreverReg(b.ArmazemTestado(), Estatisticas{}, 0); });
    ::setrlimit(RLIMIT_FSIZE, &limiteAntes);
    std::signal(SIGXFSZ, sinalAntes);

    EXPECT_EQ(msg, "Failed to set data for 'iTotalPontosGlobais'");
    EXPECT_EQ(LerTexto(b.Ficheiro()), antes);
    EXPECT_FALSE(fs::exists(b.Ficheiro().string() + ".tmp"));
}

// A gravação acontece quando chega o último dos 24 valores; se a substituição falha,
// é esse valor que o diz, e o temporário não fica.
TEST(ArmazemFicheiro, FalhaAoSubstituirChegaAoUltimoValor) {
    BancadaFicheiro b;
    Armazem& a = b.ArmazemTestado();
    a.Abrir(Armazem::Acesso::Escrita);
    fs::create_directories(b.Ficheiro() / "ocupado"); // rename() não substitui uma pasta
    for (std::size_t i = 0; i < 23; ++i) EXPECT_TRUE(a.EscreverDword(NomesValores[i], 1)) << NomesValores[i];
    EXPECT_FALSE(a.EscreverDword(NomesValores[23], 1));
    a.Fechar();
    EXPECT_TRUE(fs::is_directory(b.Ficheiro()));
    EXPECT_FALSE(fs::exists(b.Ficheiro().string() + ".tmp"));
}

// O temporário de uma gravação interrompida não atrapalha a seguinte nem fica para trás.
TEST(ArmazemFicheiro, TemporarioAbandonadoEApagado) {
    BancadaFicheiro b;
    const fs::path tmp = b.Ficheiro().string() + ".tmp";
    EscreverTexto(tmp, "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Velmora\\Velmora Quiz]\n\"iTotalPont");
    Estatisticas e;
    e.iTotalPontosGlobais = 5;
    EscreverReg(b.ArmazemTestado(), e, 0);
    std::array<std::uint32_t, 24> v{};
    v[0] = 5;
    EXPECT_EQ(LerTexto(b.Ficheiro()), TextoCanonico(v));
    EXPECT_FALSE(fs::exists(tmp));
}

// Uma pasta ou um FIFO no lugar do ficheiro: erro do primeiro valor, sem pendurar.
TEST(ArmazemFicheiro, ObjetoQueNaoEFicheiroNoLugarDoFicheiro) {
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "FIFO" : "pasta");
        BancadaFicheiro b;
        fs::create_directories(b.Ficheiro().parent_path());
        if (fifo) {
            ASSERT_EQ(::mkfifo(b.Ficheiro().c_str(), 0600), 0);
        } else {
            fs::create_directory(b.Ficheiro());
        }
        Estatisticas e;
        std::int32_t cat = 0;
        EXPECT_EQ(Mensagem([&] { LerRegisto(b.ArmazemTestado(), e, cat); }),
                  "Failed to get data for 'iTotalPontosGlobais'");
        EXPECT_EQ(Mensagem([&] { Arrancar(b.ArmazemTestado(), e, cat); }),
                  "Failed to set data for 'iTotalPontosGlobais'");
        EXPECT_EQ(Contadores(e, cat), Vinte4{});
    }
}

} // namespace
} // namespace velmora::teste
