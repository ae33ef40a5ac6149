// Gravações interrompidas a frio e gravações em simultâneo: o ficheiro tem sempre um
// estado inteiro, nunca um meio-termo.
#include "stats/armazem_ficheiro.h"
#include "bancada_ficheiro.h"

#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::teste {
namespace {

// O estado n: os 24 valores derivados de n, para que uma mistura de dois estados se note.
std::array<std::uint32_t, 24> Estado(std::uint32_t n) {
    std::array<std::uint32_t, 24> v{};
    for (std::size_t i = 0; i < 24; ++i) v[i] = n * 1000 + static_cast<std::uint32_t>(i);
    return v;
}

// O n do estado que o ficheiro guarda inteiro, ou nullopt se não é um estado inteiro.
std::optional<std::uint32_t> EstadoNoFicheiro(const fs::path& ficheiro) {
    const std::string texto = LerTexto(ficheiro);
    const std::string_view prefixo = "\"iTotalPontosGlobais\"=dword:";
    const std::size_t p = texto.find(prefixo);
    std::uint32_t pontos = 0;
    if (p == std::string::npos ||
        std::from_chars(texto.data() + p + prefixo.size(), texto.data() + texto.size(), pontos, 16).ec != std::errc{})
        return std::nullopt;
    const std::uint32_t n = pontos / 1000;
    if (texto != TextoCanonico(Estado(n))) return std::nullopt;
    return n;
}

// Processo filho: lê, avança um estado e grava, sem fim (ou `vezes` vezes). Nunca volta.
[[noreturn]] void GravarSemParar(const fs::path& ficheiro, int vezes, std::uint32_t base) {
    try {
        auto armazem = CriarArmazemFicheiro(ficheiro);
        for (int i = 0; vezes < 0 || i < vezes; ++i) {
            Estatisticas e;
            std::int32_t cat = 0;
            std::uint32_t n = base + static_cast<std::uint32_t>(i);
            if (base == 0) {
                LerRegisto(*armazem, e, cat);
                n = static_cast<std::uint32_t>(e.iTotalPontosGlobais) / 1000 + 1;
            }
            const auto v = Estado(n);
            std::array<std::int32_t, 24> s{};
            for (std::size_t k = 0; k < 24; ++k) s[k] = static_cast<std::int32_t>(v[k]);
            Atribuir(e, cat, s);
            EscreverReg(*armazem, e, cat);
        }
    } catch (...) {
        ::_exit(3);
    }
    ::_exit(0); // sem destrutores estáticos: a pasta temporária do processo pai fica
}

TEST(Queda, MortoAMeioDaGravacaoDeixaSempreUmEstadoInteiro) {
    constexpr int Mortes = 300;
    BancadaFicheiro b;
    EscreverTexto(b.Ficheiro(), TextoCanonico(Estado(0)));
    const fs::path tmp = b.Ficheiro().string() + ".tmp";

    const unsigned semente = std::random_device{}();
    std::mt19937 aleatorio(semente);
    std::uniform_int_distribution<int> espera(0, 4000); // microssegundos
    RecordProperty("semente", static_cast<int>(semente));

    int aMeio = 0; // mortes que apanharam o temporário por renomear
    std::uint32_t ultimo = 0;
    for (int i = 0; i < Mortes; ++i) {
        const pid_t filho = ::fork();
        ASSERT_NE(filho, -1);
        if (filho == 0) GravarSemParar(b.Ficheiro(), -1, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(espera(aleatorio)));
        ::kill(filho, SIGKILL);
        int estado = 0;
        ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
        ASSERT_TRUE(WIFSIGNALED(estado)) << "o filho parou sozinho: uma gravação falhou (semente " << semente << ")";
        aMeio += fs::exists(tmp);

        const auto n = EstadoNoFicheiro(b.Ficheiro());
        ASSERT_TRUE(n.has_value()) << "ficheiro rasgado depois da morte " << i << " (semente " << semente << "):\n"
                                   << LerTexto(b.Ficheiro());
        ASSERT_GE(*n, ultimo) << "o ficheiro recuou para um estado anterior";
        ultimo = *n;
    }
    std::printf("%d mortes com SIGKILL, %d a meio de uma gravação, %u gravações completas\n", Mortes, aMeio,
                ultimo);
    RecordProperty("a_meio", aMeio);
    EXPECT_GT(ultimo, 0u) << "nenhuma gravação chegou ao fim";
}

// Morto a meio de guardar a cópia de um ficheiro estragado: as cópias que ficam estão inteiras,
// e o ficheiro é o estragado, intacto, ou já a chave nova.
TEST(Queda, MortoAMeioDeGuardarACopiaNaoDeixaCopiasRasgadas) {
    constexpr int Mortes = 150;
    BancadaFicheiro b;
    const unsigned semente = std::random_device{}();
    std::mt19937 aleatorio(semente);
    std::uniform_int_distribution<int> espera(0, 25000); // microssegundos: de antes da cópia a depois do fim
    RecordProperty("semente", static_cast<int>(semente));

    const auto estragado = [](int i) { // grande o bastante para a cópia levar tempo
        return "lixo " + std::to_string(i) + "\n" + std::string(256 * 1024, static_cast<char>('a' + i % 26));
    };
    int substituidos = 0;
    for (int i = 0; i < Mortes; ++i) {
        EscreverTexto(b.Ficheiro(), estragado(i));
        const pid_t filho = ::fork();
        ASSERT_NE(filho, -1);
        if (filho == 0) {
            try {
                auto armazem = CriarArmazemFicheiro(b.Ficheiro());
                RegExiste(*armazem);
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(espera(aleatorio)));
        ::kill(filho, SIGKILL);
        int estado = 0;
        ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
        ASSERT_FALSE(WIFEXITED(estado) && WEXITSTATUS(estado) != 0) << "a gravação falhou (semente " << semente << ")";

        const std::string agora = LerTexto(b.Ficheiro());
        ASSERT_TRUE(agora == estragado(i) || agora == TextoCanonico({}))
            << "ficheiro rasgado depois da morte " << i << " (semente " << semente << ")";
        substituidos += agora != estragado(i);
    }
    int copias = 0;
    const std::string prefixo = b.Ficheiro().filename().string() + ".danificado";
    for (const auto& f : fs::directory_iterator(b.Ficheiro().parent_path())) {
        if (!f.path().filename().string().starts_with(prefixo)) continue;
        const std::string texto = LerTexto(f.path());
        const int i = std::atoi(texto.c_str() + 5);
        EXPECT_TRUE(texto == estragado(i)) << "cópia rasgada: " << f.path().filename() << " (semente " << semente << ")";
        ++copias;
    }
    std::printf("%d mortes com SIGKILL a guardar cópias: %d ficheiros substituídos, %d cópias, todas inteiras\n",
                Mortes, substituidos, copias);
    EXPECT_GE(copias, substituidos) << "um ficheiro estragado foi substituído sem cópia";
}

// Duas cópias do jogo a gravar ao mesmo tempo, e um leitor: cada leitura vê um estado
// inteiro, e nenhuma gravação falha por causa da outra.
TEST(Queda, DuasCopiasAGravarAoMesmoTempo) {
    BancadaFicheiro b;
    EscreverTexto(b.Ficheiro(), TextoCanonico(Estado(0)));
    pid_t filhos[2];
    for (int c = 0; c < 2; ++c) {
        filhos[c] = ::fork();
        ASSERT_NE(filhos[c], -1);
        if (filhos[c] == 0) GravarSemParar(b.Ficheiro(), 150, static_cast<std::uint32_t>(c + 1) * 1000);
    }
    int estados[2] = {};
    bool terminou[2] = {false, false};
    int leituras = 0;
    while (!(terminou[0] && terminou[1])) {
        const auto n = EstadoNoFicheiro(b.Ficheiro());
        ++leituras;
        for (int c = 0; c < 2; ++c)
            terminou[c] = terminou[c] || ::waitpid(filhos[c], &estados[c], WNOHANG) == filhos[c];
        if (!n) {
            ADD_FAILURE() << "leitura de um estado rasgado:\n" << LerTexto(b.Ficheiro());
            break;
        }
    }
    for (int c = 0; c < 2; ++c) {
        if (!terminou[c]) ::waitpid(filhos[c], &estados[c], 0);
        EXPECT_TRUE(WIFEXITED(estados[c]) && WEXITSTATUS(estados[c]) == 0) << "a cópia " << c << " falhou a gravar";
    }
    EXPECT_GT(leituras, 10);
}

// Duas cópias do jogo abertas ao mesmo tempo, cada uma com o que leu no arranque, a terminar
// séries o mais depressa possível: no fim o ficheiro conta todas as séries das duas.
TEST(Queda, DuasCopiasAJogarAoMesmoTempoContamTodasAsSeries) {
    constexpr int Series = 150;
    BancadaFicheiro b;
    EscreverTexto(b.Ficheiro(), TextoCanonico(Estado(1)));
    pid_t filhos[2];
    for (int c = 0; c < 2; ++c) {
        filhos[c] = ::fork();
        ASSERT_NE(filhos[c], -1);
        if (filhos[c] != 0) continue;
        try {
            auto armazem = CriarArmazemFicheiro(b.Ficheiro());
            Estatisticas e;
            std::int32_t cat = 0;
            RegExiste(*armazem);
            LerRegisto(*armazem, e, cat);
            for (int i = 0; i < Series; ++i) {
                GerirPontos(*armazem, e, c + 1, 3 * c, 3 * c);
            }
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    for (pid_t f : filhos) {
        int estado = 0;
        ASSERT_EQ(::waitpid(f, &estado, 0), f);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "uma cópia falhou a gravar";
    }
    auto v = Estado(1);
    v[0] += Series * 3;      // pontos: 1 e 2 por série
    v[1] += Series * 3;      // certas
    v[2] += Series * 2 * 20; // respondidas
    v[4] += Series * 20;     // categoria 0
    v[5] += Series * 1;
    v[10] += Series * 20;    // categoria 3
    v[11] += Series * 2;
    const std::string texto = LerTexto(b.Ficheiro());
    v[3] = texto.find(LinhaDword("CategoriaSelecionada", 3)) != std::string::npos ? 3 : 0;
    EXPECT_EQ(texto, TextoCanonico(v));
}

} // namespace
} // namespace velmora::teste
