// Arranque lado a lado. Cada programa corre como processo novo, em rondas intercaladas (a ordem roda
// de ronda para ronda), e cada ronda dá uma razão por programa contra o "chao" e contra o "vazio":
// a máquina pode abrandar a meio, mas dentro de uma ronda abranda para todos. Imprime a mediana das
// razões, não a razão das medianas.
//
//   bench_arranque_pares [--rondas N] [--resultados FICHEIRO] nome=programa ...
//
// Tempo: do instante antes de lançar o processo ao fim do primeiro quadro, que o programa escreve
// (primeiro_quadro.h). Memória: o pico de memória residente até esse instante, que o programa também
// escreve (os programas de medição antigos não o escreviam: lê-se de /proc quando o instante chega).
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long AgoraNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

struct Corrida {
    double ms = 0;
    double kib = 0;
};

struct Programa {
    std::string nome, caminho;
    std::vector<Corrida> corridas;
};

// Pico de memória residente (KiB) do processo até agora.
long long PicoAgora(pid_t pid) {
    std::ifstream estado("/proc/" + std::to_string(pid) + "/status");
    for (std::string linha; std::getline(estado, linha);)
        if (linha.rfind("VmHWM:", 0) == 0) return std::atoll(linha.c_str() + 6);
    return 0;
}

bool Correr(const std::string& caminho, Corrida& c) {
    int tubo[2];
    if (pipe(tubo) != 0) return false;
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, tubo[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&acoes, tubo[0]);
    posix_spawn_file_actions_addopen(&acoes, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(caminho.c_str()), nullptr};
    pid_t pid = 0;
    const long long inicio = AgoraNs();
    const int erro = posix_spawn(&pid, caminho.c_str(), &acoes, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&acoes);
    close(tubo[1]);
    if (erro != 0) {
        close(tubo[0]);
        return false;
    }
    std::string saida;
    char bloco[256];
    long long picoLido = 0;
    for (ssize_t n; (n = read(tubo[0], bloco, sizeof bloco)) > 0;) {
        saida.append(bloco, static_cast<std::size_t>(n));
        // Programas antigos só escrevem o instante e saem pelo fim normal, que ainda reserva
        // memória: o pico lê-se logo que a linha chega, antes disso.
        if (!picoLido && saida.find('\n') != std::string::npos) picoLido = PicoAgora(pid);
    }
    close(tubo[0]);
    int estado = 0;
    rusage uso{};
    wait4(pid, &estado, 0, &uso);
    // "instante [pico]"; sem o pico, o lido quando a linha chegou ou, em último caso, o do processo.
    long long quadro = 0, pico = 0;
    const int lidos = std::sscanf(saida.c_str(), "%lld %lld", &quadro, &pico);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0 || lidos < 1 || quadro <= inicio) return false;
    c.ms = static_cast<double>(quadro - inicio) / 1e6;
    c.kib = static_cast<double>(lidos == 2 ? pico : picoLido > 0 ? picoLido : uso.ru_maxrss);
    return true;
}

double Quantil(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double pos = q * static_cast<double>(v.size() - 1);
    const auto i = static_cast<std::size_t>(pos);
    const double resto = pos - static_cast<double>(i);
    return i + 1 < v.size() ? v[i] * (1 - resto) + v[i + 1] * resto : v[i];
}

std::vector<double> Razoes(const Programa& a, const Programa& b, double Corrida::*campo) {
    std::vector<double> r;
    for (std::size_t i = 0; i < a.corridas.size(); ++i) r.push_back(a.corridas[i].*campo / b.corridas[i].*campo);
    return r;
}

} // namespace

int main(int argc, char** argv) {
    int rondas = 40;
    std::string resultados;
    std::vector<Programa> programas;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rondas" && i + 1 < argc) rondas = std::max(1, std::atoi(argv[++i]));
        else if (a == "--resultados" && i + 1 < argc) resultados = argv[++i];
        else if (const auto igual = a.find('='); igual != std::string::npos)
            programas.push_back({a.substr(0, igual), a.substr(igual + 1), {}});
        else {
            std::fprintf(stderr, "uso: %s [--rondas N] [--resultados FICHEIRO] nome=programa ...\n", argv[0]);
            return 2;
        }
    }
    const auto procurar = [&](const char* nome) -> const Programa* {
        for (const auto& p : programas)
            if (p.nome == nome) return &p;
        return nullptr;
    };
    if (!procurar("chao") || !procurar("vazio")) {
        std::fprintf(stderr, "faltam as referências chao= e vazio=\n");
        return 2;
    }

    // Uma ronda de aquecimento (disco, bibliotecas partilhadas na cache), fora das contas.
    const std::size_t n = programas.size();
    for (int r = -1; r < rondas; ++r) {
        for (std::size_t k = 0; k < n; ++k) {
            auto& p = programas[(static_cast<std::size_t>(r + 1) + k) % n];
            Corrida c;
            if (!Correr(p.caminho, c)) {
                std::fprintf(stderr, "%s (%s) não chegou ao primeiro quadro\n", p.nome.c_str(), p.caminho.c_str());
                return 1;
            }
            if (r >= 0) p.corridas.push_back(c);
        }
    }

    const Programa& chao = *procurar("chao");
    const Programa& vazio = *procurar("vazio");
    std::FILE* f = resultados.empty() ? nullptr : std::fopen(resultados.c_str(), "a");
    std::printf("%d rondas intercaladas; tempo até ao fim do primeiro quadro e pico de memória residente.\n"
                "Razões: mediana das razões de cada ronda [1.º quartil–3.º quartil].\n", rondas);
    std::printf("%-12s %9s %10s   %-22s %-22s %-22s %s\n", "programa", "tempo ms", "pico KiB", "tempo ÷ chão",
                "tempo ÷ vazio", "pico ÷ chão", "pico ÷ vazio");
    for (const auto& p : programas) {
        std::vector<double> ms, kib;
        for (const auto& c : p.corridas) {
            ms.push_back(c.ms);
            kib.push_back(c.kib);
        }
        std::printf("%-12s %9.1f %10.0f", p.nome.c_str(), Quantil(ms, 0.5), Quantil(kib, 0.5));
        const auto razao = [&](const Programa& ref, double Corrida::*campo, const char* chave) {
            const auto r = Razoes(p, ref, campo);
            char texto[64];
            std::snprintf(texto, sizeof texto, "%.2f [%.2f–%.2f]", Quantil(r, 0.5), Quantil(r, 0.25), Quantil(r, 0.75));
            std::printf("   %-22s", texto);
            if (f) std::fprintf(f, "arranque.%s.%s\t%.3f\n", p.nome.c_str(), chave, Quantil(r, 0.5));
        };
        razao(chao, &Corrida::ms, "tempo_chao");
        razao(vazio, &Corrida::ms, "tempo_vazio");
        razao(chao, &Corrida::kib, "pico_chao");
        razao(vazio, &Corrida::kib, "pico_vazio");
        std::printf("\n");
        if (f) {
            std::fprintf(f, "arranque.%s.tempo_ms\t%.2f\n", p.nome.c_str(), Quantil(ms, 0.5));
            std::fprintf(f, "arranque.%s.pico_kib\t%.0f\n", p.nome.c_str(), Quantil(kib, 0.5));
        }
    }
    if (f) std::fclose(f);
    return 0;
}
