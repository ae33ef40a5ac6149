#include "armazem_ficheiro.h"

#include "ficheiro_reg.h"

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace fs = std::filesystem;

namespace {

// Um ficheiro legítimo tem pouco mais de 1 KiB; acima disto não é a nossa chave.
constexpr std::size_t TamanhoMaximo = 1 << 20;

enum class Leitura { Lido, Ausente, Erro };

Leitura LerFicheiro(const fs::path& caminho, std::string& texto) {
    // O_NONBLOCK: um FIFO posto no lugar do ficheiro não pode pendurar o jogo.
    const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? Leitura::Ausente : Leitura::Erro;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Leitura::Erro;
    }
    texto.clear();
    char bloco[4096];
    for (;;) {
        const ssize_t n = ::read(fd, bloco, sizeof bloco);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return Leitura::Erro;
        }
        if (n == 0) break;
        texto.append(bloco, static_cast<std::size_t>(n));
        if (texto.size() > TamanhoMaximo) {
            texto.clear(); // lido como texto vazio: não é a nossa chave
            break;
        }
    }
    ::close(fd);
    return Leitura::Lido;
}

bool EscreverTudo(int fd, std::string_view dados) {
    while (!dados.empty()) {
        const ssize_t n = ::write(fd, dados.data(), dados.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        dados.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool CriarPastas(const fs::path& pasta) {
    fs::path atual;
    for (const fs::path& parte : pasta) {
        atual /= parte;
        if (::mkdir(atual.c_str(), 0700) == 0 || errno == EEXIST) continue;
        struct stat st {};
        if (::stat(atual.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    }
    return true;
}

// Duas cópias do jogo a gravar ao mesmo tempo partilhariam o temporário; o bloqueio
// da pasta separa-as. Quem o tem solta-o em milissegundos, ou ao morrer.
bool BloquearPasta(int fd) {
    using namespace std::chrono;
    const auto limite = steady_clock::now() + seconds(5);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return true; // sistema de ficheiros sem bloqueios: segue sem ele
        if (steady_clock::now() >= limite) return false;
        std::this_thread::sleep_for(milliseconds(10));
    }
}

class ArmazemFicheiro final : public Armazem {
public:
    explicit ArmazemFicheiro(fs::path ficheiro)
        : ficheiro_(std::move(ficheiro)), temporario_(ficheiro_.string() + ".tmp") {}
    ~ArmazemFicheiro() override { Fechar(); }

    bool ChaveExiste() override {
        std::string texto;
        return !ficheiro_.empty() && LerFicheiro(ficheiro_, texto) == Leitura::Lido &&
               reg::Analisar(texto).has_value();
    }

    bool Abrir(Acesso acesso) override {
        Fechar();
        if (ficheiro_.empty()) return false;
        if (acesso == Acesso::Leitura) return AbrirLeitura();
        if (!PrepararEscrita()) return false;
        std::string texto;
        const Leitura l = LerFicheiro(ficheiro_, texto);
        if (l == Leitura::Erro) {
            TerminarEscrita();
            return false;
        }
        // Reserva já o espaço da gravação: um disco cheio falha aqui, no primeiro valor,
        // e não depois de a operação julgar tudo escrito.
        if (!Reservar(std::max<std::size_t>(texto.size(), 2048) + 512)) {
            TerminarEscrita();
            return false;
        }
        std::optional<reg::Chave> chave;
        if (l == Leitura::Lido) chave = reg::Analisar(texto);
        if (l == Leitura::Lido && !chave && !texto.empty()) danificado_ = std::move(texto);
        // Uma chave que falta (ou um ficheiro que não é nosso) grava-se mesmo sem valores.
        pendente_ = !chave;
        chave_ = chave ? std::move(*chave) : reg::Chave{};
        aberta_ = true;
        escrita_ = true;
        return true;
    }

    ResultadoLeitura LerDword(std::string_view nome, std::uint32_t& valor) override {
        // Como no registo, uma chave aberta só para escrita não deixa ler.
        if (!aberta_ || escrita_) return ResultadoLeitura::EmFalta;
        const reg::Valor* v = chave_.Procurar(nome);
        return v ? reg::InterpretarDword(v->dados, valor) : ResultadoLeitura::EmFalta;
    }

    bool EscreverDword(std::string_view nome, std::uint32_t valor) override {
        if (!aberta_ || !escrita_) return false;
        chave_.Definir(nome, reg::DadosDword(valor));
        pendente_ = true;
        for (std::size_t i = 0; i < NomesValores.size(); ++i)
            if (NomesValores[i] == nome) escritos_.set(i);
        // Com os 24 valores na mão grava-se já: assim uma falha do disco chega a quem
        // escreveu, como mensagem, em vez de se perder no Fechar().
        if (escritos_.all()) {
            escritos_.reset();
            if (!Confirmar()) {
                pendente_ = false; // já falhou e foi dito; o Fechar() não tenta outra vez
                Fechar();
                return false;
            }
        }
        return true;
    }

    void Fechar() override {
        if (aberta_ && escrita_ && pendente_) Confirmar(); // escrita parcial: não há a quem avisar
        TerminarEscrita();
        aberta_ = escrita_ = pendente_ = false;
        escritos_.reset();
        chave_ = {};
        danificado_.reset();
    }

private:
    bool AbrirLeitura() {
        std::string texto;
        const Leitura l = LerFicheiro(ficheiro_, texto);
        if (l == Leitura::Erro) return false;
        if (l == Leitura::Lido) {
            if (auto chave = reg::Analisar(texto)) {
                chave_ = std::move(*chave);
                aberta_ = true;
                return true;
            }
        }
        if (l == Leitura::Lido && !texto.empty()) danificado_ = std::move(texto);
        // Abrir cria a chave em falta, vazia, também para leitura (como RegCreateKeyExW).
        bool ok = PrepararEscrita() && Confirmar();
        TerminarEscrita();
        aberta_ = ok;
        return ok;
    }

    bool PrepararEscrita() {
        fs::path pasta = ficheiro_.parent_path();
        if (pasta.empty()) pasta = ".";
        if (!CriarPastas(pasta)) return false;
        pasta_fd_ = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (pasta_fd_ < 0) return false;
        if (!BloquearPasta(pasta_fd_) || !CriarTemporario()) {
            TerminarEscrita();
            return false;
        }
        return true;
    }

    bool CriarTemporario() {
        ::unlink(temporario_.c_str()); // sobra de uma gravação interrompida
        temp_fd_ = ::open(temporario_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        return temp_fd_ >= 0;
    }

    bool Reservar(std::size_t bytes) {
        const std::string zeros(bytes, '\0');
        return EscreverTudo(temp_fd_, zeros) && ::lseek(temp_fd_, 0, SEEK_SET) == 0;
    }

    // Substitui o ficheiro de uma vez: ou fica o anterior inteiro, ou o novo inteiro.
    bool Confirmar() {
        if (temp_fd_ < 0 && !CriarTemporario()) return false;
        const std::string texto = reg::Serializar(chave_);
        bool ok = EscreverTudo(temp_fd_, texto) && ::ftruncate(temp_fd_, static_cast<off_t>(texto.size())) == 0 &&
                  ::fsync(temp_fd_) == 0;
        ok = ::close(temp_fd_) == 0 && ok;
        temp_fd_ = -1;
        // Um ficheiro que não se reconhece não se perde: fica ao lado, com outro nome, para quem
        // o quiser recuperar à mão. Sem essa cópia não se substitui.
        if (ok && danificado_) {
            ok = GuardarDanificado(*danificado_);
            if (ok) danificado_.reset();
        }
        if (ok && ::rename(temporario_.c_str(), ficheiro_.c_str()) == 0) {
            ::fsync(pasta_fd_); // torna o rename durável; há sistemas que não o suportam
            pendente_ = false;
            return true;
        }
        ::unlink(temporario_.c_str());
        return false;
    }

    bool GuardarDanificado(const std::string& texto) {
        const std::string copia = ficheiro_.string() + ".danificado";
        const int fd = ::open(copia.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const bool ok = EscreverTudo(fd, texto) && ::fsync(fd) == 0;
        return ::close(fd) == 0 && ok;
    }

    void TerminarEscrita() {
        if (temp_fd_ >= 0) {
            ::close(temp_fd_);
            ::unlink(temporario_.c_str());
            temp_fd_ = -1;
        }
        if (pasta_fd_ >= 0) {
            ::close(pasta_fd_); // solta o bloqueio
            pasta_fd_ = -1;
        }
    }

    const fs::path ficheiro_;
    const std::string temporario_;
    reg::Chave chave_;
    bool aberta_ = false;
    bool escrita_ = false;
    bool pendente_ = false;   // há alterações por gravar
    std::bitset<24> escritos_; // valores de NomesValores escritos desde a última gravação
    int pasta_fd_ = -1;
    int temp_fd_ = -1;
    std::optional<std::string> danificado_; // conteúdo de um ficheiro que não é uma chave nossa
};

} // namespace

fs::path CaminhoFicheiroEstatisticas() {
    fs::path base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') { // um caminho relativo não vale, diz a norma XDG
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        base = fs::path(home) / ".config";
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        base = fs::path(pw->pw_dir) / ".config";
    } else {
        return {};
    }
    return base / "Velmora" / "Velmora Quiz.reg";
}

std::unique_ptr<Armazem> CriarArmazemFicheiro(fs::path ficheiro) {
    return std::make_unique<ArmazemFicheiro>(std::move(ficheiro));
}

std::unique_ptr<Armazem> CriarArmazemPlataforma() {
    return CriarArmazemFicheiro(CaminhoFicheiroEstatisticas());
}

} // namespace velmora
