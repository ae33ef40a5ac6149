// O armazém em ficheiro visto por fora: onde fica, com que permissões, o texto exato
// que grava, e o que faz com ficheiros estragados ou mexidos à mão.
#include "stats/armazem_ficheiro.h"
#include "bancada_ficheiro.h"
#include "stats/ficheiro_reg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <optional>

#include <fcntl.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// As cópias de ficheiros estragados guardadas ao lado do ficheiro, pela ordem em que nasceram.
std::vector<fs::path> Copias(const fs::path& ficheiro) {
    std::vector<fs::path> c;
    const std::string prefixo = ficheiro.filename().string() + ".danificado";
    for (const auto& f : fs::directory_iterator(ficheiro.parent_path()))
        if (f.path().filename().string().starts_with(prefixo)) c.push_back(f.path());
    std::sort(c.begin(), c.end(), [](const fs::path& a, const fs::path& b) {
        return std::pair(a.string().size(), a) < std::pair(b.string().size(), b);
    });
    return c;
}

// Sobras de gravações: temporários numa pasta.
int Temporarios(const fs::path& pasta) {
    int n = 0;
    for (const auto& f : fs::directory_iterator(pasta)) n += f.path().string().ends_with(".tmp");
    return n;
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
    Estatisticas zeros;
    EXPECT_EQ(Mensagem([&] { EscreverReg(b.ArmazemTestado(), zeros, 0); }),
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
    Estatisticas zeros;
    const std::string msg = Mensagem([&] { EscreverReg(b.ArmazemTestado(), zeros, 0); });
    ::setrlimit(RLIMIT_FSIZE, &limiteAntes);
    std::signal(SIGXFSZ, sinalAntes);

    EXPECT_EQ(msg, "Failed to set data for 'iTotalPontosGlobais'");
    EXPECT_EQ(LerTexto(b.Ficheiro()), antes);
    EXPECT_FALSE(fs::exists(b.Ficheiro().string() + ".tmp"));
}

// O ficheiro só muda no Confirmar: escrever os 24 valores e fechar deixa-o como estava, e um
// Confirmar que não consegue substituí-lo diz que falhou; nenhum deixa o temporário.
TEST(ArmazemFicheiro, SoOConfirmarMudaOFicheiro) {
    BancadaFicheiro b;
    const fs::path pasta = b.Ficheiro().parent_path();
    const std::string antes = TextoCanonico(UmAVinte4());
    EscreverTexto(b.Ficheiro(), antes);
    Armazem& a = b.ArmazemTestado();
    const auto escreverOs24 = [&] {
        ASSERT_TRUE(a.Abrir(Armazem::Acesso::Escrita));
        for (std::string_view nome : NomesValores) EXPECT_TRUE(a.EscreverDword(nome, 7)) << nome;
    };

    escreverOs24();
    a.Fechar();
    EXPECT_EQ(LerTexto(b.Ficheiro()), antes);
    EXPECT_EQ(Temporarios(pasta), 0);

    escreverOs24();
    fs::remove(b.Ficheiro());
    fs::create_directories(b.Ficheiro() / "ocupado"); // rename() não substitui uma pasta
    EXPECT_FALSE(a.Confirmar());
    a.Fechar();
    EXPECT_TRUE(fs::is_directory(b.Ficheiro() / "ocupado"));
    EXPECT_EQ(Temporarios(pasta), 0);

    fs::remove_all(b.Ficheiro());
    escreverOs24();
    EXPECT_TRUE(a.Confirmar());
    a.Fechar();
    std::array<std::uint32_t, 24> setes{};
    setes.fill(7);
    EXPECT_EQ(LerTexto(b.Ficheiro()), TextoCanonico(setes));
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

Vinte4 ComSerie(Vinte4 v, std::int32_t p, std::int32_t categoria) {
    SomarSerie(v, p, categoria);
    return v;
}

void ExpectGuardado(Bancada& b, const Vinte4& v) {
    for (std::size_t i = 0; i < 24; ++i)
        EXPECT_EQ(b.LerGuardado(NomesValores[i]), static_cast<std::uint32_t>(v[i])) << NomesValores[i];
}

// Uma gravação que falha no fim nomeia o último valor e não perde a série: nada dela chegou ao
// ficheiro, por isso a gravação seguinte soma-a outra vez, junto com a nova.
TEST(ArmazemFicheiro, FalhaAoConfirmarNomeiaOUltimoValorENaoPerdeASerie) {
    BancadaFicheiro b;
    const fs::path pasta = b.Ficheiro().parent_path();
    const fs::path aParte = pasta / "guardado-a-parte";
    EscreverTexto(b.Ficheiro(), TextoCanonico(UmAVinte4()));
    Espiao espiao(b);
    Estatisticas e;
    std::int32_t cat = 0;
    Arrancar(espiao, e, cat);

    // Entre o último valor e a gravação, uma pasta toma o lugar do ficheiro, que volta depois.
    espiao.antesDeConfirmar = [&] {
        fs::rename(b.Ficheiro(), aParte);
        fs::create_directories(b.Ficheiro() / "ocupado");
    };
    EXPECT_EQ(Mensagem([&] { GerirPontos(espiao, e, 13, 2, 2); }),
              "Failed to set data for 'Cat9RespostasCertas'");
    EXPECT_EQ(Temporarios(pasta), 0);
    espiao.antesDeConfirmar = nullptr;
    fs::remove_all(b.Ficheiro());
    fs::rename(aParte, b.Ficheiro());

    GerirPontos(espiao, e, 7, 5, 5);
    Vinte4 esperado = ComSerie(ComSerie(Carregados(), 13, 2), 7, 5);
    esperado[Indice("CategoriaSelecionada")] = 5;
    ExpectGuardado(b, esperado);
    EXPECT_EQ(Contadores(e, 5), esperado);
}

// As cópias de ficheiros estragados nascem como ficheiros novos: um nome já ocupado, por uma
// cópia anterior ou por uma ligação para um ficheiro de fora, nunca se abre nem se substitui.
TEST(ArmazemFicheiro, CopiasDeDanificadosNaoEscrevemPorCimaDeNada) {
    BancadaFicheiro b;
    const fs::path pasta = b.Ficheiro().parent_path();
    const fs::path fora = pasta.parent_path() / "de-outro-programa.txt";
    EscreverTexto(fora, "não é nosso\n");
    fs::create_directories(pasta);
    const fs::path ligacao = b.Ficheiro().string() + ".danificado";
    fs::create_symlink(fora, ligacao);

    const std::vector<std::string> estragados = {"lixo um", "REGEDIT4\nlixo dois", "lixo três"};
    for (const std::string& lixo : estragados) {
        EscreverTexto(b.Ficheiro(), lixo);
        Estatisticas e;
        std::int32_t cat = 0;
        EXPECT_EQ(Mensagem([&] { Arrancar(b.ArmazemTestado(), e, cat); }), "(sem erro)");
        EXPECT_EQ(LerTexto(b.Ficheiro()), TextoCanonico({}));
    }
    EXPECT_EQ(LerTexto(fora), "não é nosso\n");
    ASSERT_TRUE(fs::is_symlink(ligacao));
    EXPECT_EQ(fs::read_symlink(ligacao), fora);
    std::vector<std::string> guardados;
    for (const fs::path& c : Copias(b.Ficheiro())) {
        if (c == ligacao) continue;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c))) << c;
        EXPECT_EQ(Modo(c), 0600u) << c;
        guardados.push_back(LerTexto(c));
    }
    EXPECT_EQ(guardados, estragados);
    EXPECT_EQ(Temporarios(pasta), 0);
}

// Nenhum tamanho faz deitar fora um ficheiro sem o ler: uma chave com muitos valores alheios
// (bem acima de 1 MiB) lê-se e grava-se como outra qualquer, sem perder nenhum valor.
TEST(ArmazemFicheiro, ChaveComMuitosValoresAlheiosLeSeEGravaSeInteira) {
    BancadaFicheiro b;
    constexpr int Alheios = 60000;
    std::string texto = TextoCanonico(UmAVinte4());
    texto.pop_back();
    for (int i = 0; i < Alheios; ++i) texto += LinhaDword("alheio" + std::to_string(i), static_cast<std::uint32_t>(i));
    texto += "\n";
    ASSERT_GT(texto.size(), std::size_t{1} << 20);
    EscreverTexto(b.Ficheiro(), texto);

    Estatisticas e;
    std::int32_t cat = 0;
    EXPECT_EQ(Mensagem([&] { Arrancar(b.ArmazemTestado(), e, cat); }), "(sem erro)");
    EXPECT_EQ(Contadores(e, cat), Carregados());
    GerirPontos(b.ArmazemTestado(), e, 13, 2, cat);

    const std::string depois = LerTexto(b.Ficheiro());
    EXPECT_EQ(depois.substr(depois.size() - 40), texto.substr(texto.size() - 40));
    EXPECT_EQ(std::count(depois.begin(), depois.end(), '\n'), std::count(texto.begin(), texto.end(), '\n'));
    ExpectGuardado(b, ComSerie(Carregados(), 13, 2));
    EXPECT_TRUE(Copias(b.Ficheiro()).empty());
}

// Um ficheiro grande demais para se ler inteiro é um ficheiro estragado: fica copiado, byte a
// byte, antes de o arranque recomeçar a zeros.
TEST(ArmazemFicheiro, FicheiroGrandeDemaisFicaCopiadoAntesDosZeros) {
    BancadaFicheiro b;
    const std::string inicio = TextoCanonico(UmAVinte4());
    EscreverTexto(b.Ficheiro(), inicio);
    ASSERT_EQ(::truncate(b.Ficheiro().c_str(), static_cast<off_t>(TamanhoMaximoEstatisticas + 1)), 0);
    const std::string antes = LerTexto(b.Ficheiro());

    Estatisticas e;
    std::int32_t cat = 0;
    Atribuir(e, cat, Anteriores());
    EXPECT_EQ(Mensagem([&] { Arrancar(b.ArmazemTestado(), e, cat); }), "(sem erro)");
    EXPECT_EQ(Contadores(e, cat), Vinte4{});
    EXPECT_EQ(LerTexto(b.Ficheiro()), TextoCanonico({}));
    const auto copias = Copias(b.Ficheiro());
    ASSERT_EQ(copias.size(), 1u);
    EXPECT_TRUE(LerTexto(copias[0]) == antes) << "a cópia não tem os bytes do ficheiro";
}

// Depois de uma leitura falhada, a primeira gravação guarda antes o ficheiro tal como estava,
// ao lado; os valores bons que a leitura não chegou a carregar ficam também no ficheiro novo.
TEST(ArmazemFicheiro, GravacaoDepoisDeLeituraFalhadaGuardaOFicheiroAntes) {
    const struct {
        const char* nome;
        std::string linha;
    } casos[] = {
        {"Cat0TotalPerguntas", ""},
        {"iTotalRespostasCertasGlobais", "\"iTotalRespostasCertasGlobais\"=\"texto\"\r\n"},
        {"Cat4RespostasCertas", "\"Cat4RespostasCertas\"=dword:000000001\n"},
        {"CategoriaSelecionada", "\"CategoriaSelecionada\"=hex:07,00\n"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        BancadaFicheiro b;
        const std::string antes = Com(caso.nome, caso.linha);
        EscreverTexto(b.Ficheiro(), antes);
        Estatisticas e;
        std::int32_t cat = 0;
        EXPECT_NE(Mensagem([&] { Arrancar(b.ArmazemTestado(), e, cat); }), "(sem erro)");
        EXPECT_TRUE(Copias(b.Ficheiro()).empty()) << "ler não guarda nada";

        for (int serie = 0; serie < 2; ++serie) GerirPontos(b.ArmazemTestado(), e, 13, 2, 2);
        const auto copias = Copias(b.Ficheiro());
        ASSERT_EQ(copias.size(), 1u) << "uma cópia, só antes da primeira gravação";
        EXPECT_EQ(LerTexto(copias[0]), antes);
        EXPECT_EQ(Modo(copias[0]), 0600u);

        Vinte4 esperado = Carregados({{caso.nome, 0}});
        esperado[Indice("CategoriaSelecionada")] = 2;
        esperado = ComSerie(ComSerie(esperado, 13, 2), 13, 2);
        ExpectGuardado(b, esperado);
        EXPECT_EQ(Contadores(e, 2), esperado);
    }
}

// Sem poder escrever na pasta não se faz a cópia, e sem cópia nada se substitui, mesmo que o
// ficheiro (ligado para outra pasta) se pudesse substituir: a gravação falha com a mensagem do
// primeiro valor e o ficheiro fica como estava. Corre num filho como utilizador comum ("nobody"
// quando os testes correm como root, que ignora os modos).
TEST(ArmazemFicheiro, SemPoderGuardarACopiaNadaSeSubstitui) {
    const struct {
        const char* descricao;
        std::string texto;
        bool jogarSerie; // false: o próprio arranque quer substituir um ficheiro que não é nosso
    } casos[] = {
        {"ficheiro que não é nosso", "não é um ficheiro de estatísticas", false},
        {"série depois de uma leitura falhada", Com("Cat0TotalPerguntas", ""), true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        BancadaFicheiro b;
        const fs::path pasta = b.Ficheiro().parent_path();
        const fs::path alvo = pasta.parent_path() / "dotfiles" / "velmora.reg";
        EscreverTexto(alvo, caso.texto);
        fs::create_directories(pasta);
        fs::create_symlink(alvo, b.Ficheiro());
        if (::geteuid() == 0) {
            for (const auto& f : fs::recursive_directory_iterator(pasta.parent_path().parent_path()))
                ASSERT_EQ(::lchown(f.path().c_str(), 65534, 65534), 0);
            ASSERT_EQ(::chown(pasta.parent_path().parent_path().c_str(), 65534, 65534), 0);
        }
        fs::permissions(pasta, fs::perms::owner_read | fs::perms::owner_exec);

        const pid_t filho = ::fork();
        ASSERT_NE(filho, -1);
        if (filho == 0) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(4);
            auto armazem = CriarArmazemFicheiro(b.Ficheiro());
            Estatisticas e;
            std::int32_t cat = 0;
            const std::string msg = Mensagem([&] {
                if (!caso.jogarSerie) return Arrancar(*armazem, e, cat);
                Mensagem([&] { Arrancar(*armazem, e, cat); });
                GerirPontos(*armazem, e, 13, 2, cat);
            });
            ::_exit(msg == "Failed to set data for 'iTotalPontosGlobais'" ? 0 : 1);
        }
        int estado = 0;
        ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "sem a mensagem esperada";
        EXPECT_EQ(LerTexto(alvo), caso.texto);
        EXPECT_TRUE(fs::is_symlink(b.Ficheiro()));
        EXPECT_TRUE(Copias(b.Ficheiro()).empty());
        EXPECT_EQ(Temporarios(pasta) + Temporarios(alvo.parent_path()), 0);
    }
}

// Um ficheiro ligado (como os dos gestores de dotfiles) lê-se pela ligação e grava-se no alvo,
// substituído de uma vez na pasta do alvo; a ligação fica como estava.
TEST(ArmazemFicheiro, FicheiroLigadoGravaNoAlvoEMantemALigacao) {
    enum class Ligacao { Absoluta, Relativa, EmCadeia, SemAlvo };
    const std::pair<Ligacao, const char*> casos[] = {{Ligacao::Absoluta, "ligação absoluta"},
                                                     {Ligacao::Relativa, "ligação relativa"},
                                                     {Ligacao::EmCadeia, "ligação para outra ligação"},
                                                     {Ligacao::SemAlvo, "ligação sem alvo: primeiro arranque"}};
    for (const auto& [tipo, descricao] : casos) {
        SCOPED_TRACE(descricao);
        BancadaFicheiro b;
        const fs::path pasta = b.Ficheiro().parent_path();
        const fs::path dotfiles = pasta.parent_path() / "dotfiles";
        const fs::path alvo = dotfiles / "velmora.reg";
        fs::create_directories(pasta);
        fs::create_directories(dotfiles);
        if (tipo != Ligacao::SemAlvo) EscreverTexto(alvo, TextoCanonico(UmAVinte4()));
        fs::path apontado = alvo;
        if (tipo == Ligacao::Relativa) apontado = "../dotfiles/velmora.reg";
        if (tipo == Ligacao::EmCadeia) {
            apontado = dotfiles / "intermedia.reg";
            fs::create_symlink("velmora.reg", apontado);
        }
        fs::create_symlink(apontado, b.Ficheiro());

        Estatisticas e;
        std::int32_t cat = 0;
        EXPECT_EQ(Mensagem([&] { Arrancar(b.ArmazemTestado(), e, cat); }), "(sem erro)");
        const Vinte4 lidos = tipo == Ligacao::SemAlvo ? Vinte4{} : Carregados();
        EXPECT_EQ(Contadores(e, cat), lidos);
        GerirPontos(b.ArmazemTestado(), e, 13, 2, cat);

        ASSERT_TRUE(fs::is_symlink(b.Ficheiro()));
        EXPECT_EQ(fs::read_symlink(b.Ficheiro()), apontado);
        if (tipo == Ligacao::EmCadeia) {
            EXPECT_TRUE(fs::is_symlink(apontado));
        }
        std::array<std::uint32_t, 24> v{};
        const Vinte4 esperado = ComSerie(lidos, 13, 2);
        for (std::size_t i = 0; i < 24; ++i) v[i] = static_cast<std::uint32_t>(esperado[i]);
        EXPECT_EQ(LerTexto(alvo), TextoCanonico(v));
        EXPECT_EQ(Modo(alvo), 0600u);
        EXPECT_EQ(Temporarios(pasta) + Temporarios(dotfiles), 0);
    }
}

// Muitos valores, com nomes repetidos noutra caixa, apagados e definidos de novo: lê-se como
// o registo importaria o ficheiro. O último valor fica no lugar do primeiro com o nome
// escrito da última vez; um valor apagado e definido de novo passa para o fim.
TEST(FicheiroReg, MuitosValoresRepetidosEApagados) {
    constexpr int N = 30000;
    std::string texto = InicioFicheiro;
    for (int i = 0; i < N; ++i) texto += LinhaDword("v" + std::to_string(i), static_cast<std::uint32_t>(i));
    for (int i = 0; i < N; i += 3) texto += LinhaDword("V" + std::to_string(i), static_cast<std::uint32_t>(i + 1));
    for (int i = 0; i < N; i += 5) texto += "\"v" + std::to_string(i) + "\"=-\n";
    for (int i = 0; i < N; i += 10) texto += "\"v" + std::to_string(i) + "\"=\"de volta\"\n";

    std::vector<reg::Valor> esperado;
    for (int i = 0; i < N; ++i) {
        if (i % 5 == 0) continue;
        const bool repetido = i % 3 == 0;
        esperado.push_back({(repetido ? "V" : "v") + std::to_string(i),
                            reg::DadosDword(static_cast<std::uint32_t>(repetido ? i + 1 : i))});
    }
    for (int i = 0; i < N; i += 10) esperado.push_back({"v" + std::to_string(i), "\"de volta\""});

    const auto chave = reg::Analisar(texto);
    ASSERT_TRUE(chave.has_value());
    EXPECT_TRUE(chave->valores == esperado);
    ASSERT_NE(chave->Procurar("V3"), nullptr);
    EXPECT_EQ(chave->Procurar("V3")->nome, "V3");
    EXPECT_EQ(chave->Procurar("v5"), nullptr);
}

} // namespace
} // namespace velmora::teste
