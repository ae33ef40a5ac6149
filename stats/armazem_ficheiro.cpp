#include "stats/armazem_ficheiro.h"

#include "stats/ficheiro_reg.h"

#include "base/gravacao_atomica.h"

#include <algorithm>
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

enum class Leitura { Lido, Ausente, Grande, Erro }; // Grande: maior do que se aceita ler inteiro

int AbrirParaLer(const fs::path& caminho) {
    // O_NONBLOCK: um FIFO posto no lugar do ficheiro não pode pendurar o jogo.
    const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

Leitura LerFicheiro(const fs::path& caminho, std::string& texto) {
    texto.clear();
    const int fd = AbrirParaLer(caminho);
    if (fd < 0) return errno == ENOENT ? Leitura::Ausente : Leitura::Erro;
    char bloco[65536];
    Leitura l = Leitura::Lido;
    for (;;) {
        const ssize_t n = ::read(fd, bloco, sizeof bloco);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            l = Leitura::Erro;
            break;
        }
        if (n == 0) break;
        if (texto.size() + static_cast<std::size_t>(n) > TamanhoMaximoEstatisticas) {
            texto.clear(); // não cabe: não se lê mais, mas também não se deita fora (fica copiado)
            l = Leitura::Grande;
            break;
        }
        texto.append(bloco, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return l;
}

// Copia o ficheiro bloco a bloco, sem o ter todo em memória.
bool CopiarConteudo(const fs::path& origem, int destino) {
    const int fd = AbrirParaLer(origem);
    if (fd < 0) return false;
    char bloco[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, bloco, sizeof bloco);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (base::EscreverTudo(destino, std::string_view(bloco, static_cast<std::size_t>(n))) != 0) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    return ok;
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

// O caminho que uma gravação substitui: o do próprio ficheiro ou, se for uma ligação (como as
// dos gestores de dotfiles), o do seu alvo final, para a ligação continuar a servir.
// nullopt num ciclo de ligações.
std::optional<fs::path> Destino(fs::path caminho) {
    for (int saltos = 0; saltos < 40; ++saltos) {
        struct stat st {};
        if (::lstat(caminho.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return caminho;
        std::string alvo(4096, '\0');
        const ssize_t n = ::readlink(caminho.c_str(), alvo.data(), alvo.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= alvo.size()) return std::nullopt;
        alvo.resize(static_cast<std::size_t>(n));
        caminho = fs::path(alvo).is_absolute() ? fs::path(alvo) : base::PastaDe(caminho) / alvo;
    }
    return std::nullopt;
}

// Duas cópias do jogo a gravar ao mesmo tempo partilhariam o temporário e perderiam as séries
// uma da outra; o bloqueio da pasta separa-as. Quem o tem solta-o em milissegundos, ou ao morrer.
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
    explicit ArmazemFicheiro(fs::path ficheiro) : ficheiro_(std::move(ficheiro)) {}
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
        // Lido já com a pasta bloqueada: é o estado de que parte esta gravação, e nenhuma
        // outra cópia do jogo o muda até ela acabar (LerParaJuntar lê daqui).
        std::string texto;
        const Leitura l = LerFicheiro(ficheiro_, texto);
        std::optional<reg::Chave> chave;
        if (l == Leitura::Lido) chave = reg::Analisar(texto);
        // Reserva já o espaço da gravação, e guarda já a cópia do que se vai substituir: um disco
        // cheio falha aqui, no primeiro valor, e não depois de a operação julgar tudo escrito.
        if (l == Leitura::Erro || !Reservar(std::max<std::size_t>(texto.size(), 2048) + 512) ||
            !GuardarSeFizerFalta(l, texto, chave.has_value())) {
            TerminarEscrita();
            return false;
        }
        // Uma chave que falta (ou um ficheiro que não é nosso) grava-se mesmo sem valores.
        pendente_ = !chave;
        chave_ = chave ? std::move(*chave) : reg::Chave{};
        aberta_ = true;
        escrita_ = true;
        return true;
    }

    ResultadoLeitura LerDword(std::string_view nome, std::uint32_t& valor) override {
        // Como no registo, uma chave aberta só para escrita não deixa ler.
        ResultadoLeitura r = ResultadoLeitura::EmFalta;
        if (aberta_ && !escrita_) {
            const reg::Valor* v = chave_.Procurar(nome);
            if (v) r = reg::InterpretarDword(v->dados, valor);
        }
        // A leitura pára aqui e a memória fica sem os valores seguintes: a próxima gravação
        // guarda antes uma cópia do ficheiro como está, para nada do que lá estava se perder.
        if (r != ResultadoLeitura::Ok && !escrita_) copiarAntesDeGravar_ = true;
        return r;
    }

    ResultadoLeitura LerParaJuntar(std::string_view nome, std::uint32_t& valor) override {
        if (!aberta_ || !escrita_) return ResultadoLeitura::EmFalta;
        // chave_ ainda tem este valor como estava no disco: cada nome escreve-se uma vez e depois.
        const reg::Valor* v = chave_.Procurar(nome);
        return v ? reg::InterpretarDword(v->dados, valor) : ResultadoLeitura::EmFalta;
    }

    bool GravaTudoOuNada() const override { return true; }

    bool EscreverDword(std::string_view nome, std::uint32_t valor) override {
        if (!aberta_ || !escrita_) return false;
        chave_.Definir(nome, reg::DadosDword(valor));
        pendente_ = true;
        return true;
    }

    // O ficheiro só muda aqui, inteiro; uma falha fecha a chave sem mais tentativas.
    bool Confirmar() override {
        if (!aberta_ || !escrita_) return false;
        if (!pendente_) return true;
        if (GravarFicheiro()) return true;
        Fechar();
        return false;
    }

    // Sem Confirmar, o que se escreveu perde-se e o ficheiro fica como estava.
    void Fechar() override {
        TerminarEscrita();
        aberta_ = escrita_ = pendente_ = false;
        chave_ = {};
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
        // Abrir cria a chave em falta, vazia, também para leitura (como RegCreateKeyExW); um
        // ficheiro que não é nosso fica copiado antes. Relido já com a pasta bloqueada.
        bool ok = PrepararEscrita();
        if (ok) {
            const Leitura agora = LerFicheiro(ficheiro_, texto);
            std::optional<reg::Chave> chave;
            if (agora == Leitura::Lido) chave = reg::Analisar(texto);
            ok = agora != Leitura::Erro && GuardarSeFizerFalta(agora, texto, chave.has_value());
            if (ok) {
                chave_ = chave ? std::move(*chave) : reg::Chave{};
                ok = GravarFicheiro();
            }
        }
        TerminarEscrita();
        aberta_ = ok;
        return ok;
    }

    bool PrepararEscrita() {
        const fs::path pasta = base::PastaDe(ficheiro_);
        if (!CriarPastas(pasta)) return false;
        pasta_fd_ = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (pasta_fd_ < 0) return false;
        // Sob o bloqueio, para que a ligação e o seu alvo sejam os desta gravação.
        std::optional<fs::path> destino;
        if (!BloquearPasta(pasta_fd_) || !(destino = Destino(ficheiro_))) {
            TerminarEscrita();
            return false;
        }
        destino_ = std::move(*destino);
        temporario_ = destino_.string() + ".tmp";
        if (!CriarTemporario()) {
            TerminarEscrita();
            return false;
        }
        return true;
    }

    bool CriarTemporario() {
        temp_ = base::Temporario::ComNome(temporario_);
        return temp_.Aberto();
    }

    bool Reservar(std::size_t bytes) {
        const std::string zeros(bytes, '\0');
        return temp_.Escrever(zeros) == 0 && ::lseek(temp_.Descritor(), 0, SEEK_SET) == 0;
    }

    // Um ficheiro que não se reconhece (ou que não se lê inteiro), ou um que a última leitura
    // não conseguiu carregar toda, não se perde: fica ao lado, com outro nome, para quem o quiser
    // recuperar à mão. Sem essa cópia não se substitui.
    bool GuardarSeFizerFalta(Leitura l, const std::string& texto, bool nossa) {
        const bool danificado = l == Leitura::Grande || (l == Leitura::Lido && !nossa && !texto.empty());
        const bool porLer = l == Leitura::Lido && nossa && copiarAntesDeGravar_;
        if (l == Leitura::Ausente) copiarAntesDeGravar_ = false; // já não há o que guardar
        if (!danificado && !porLer) return true;
        if (!GuardarCopia(l == Leitura::Grande ? nullptr : &texto)) return false;
        copiarAntesDeGravar_ = false;
        return true;
    }

    // Como qualquer outro ficheiro que gravamos: nasce num temporário criado de novo, e só
    // depois recebe um nome livre. As cópias anteriores ficam todas.
    bool GuardarCopia(const std::string* texto) {
        base::Temporario copia = base::Temporario::ComNome(ficheiro_.string() + ".copia.tmp");
        if (!copia.Aberto()) return false;
        bool ok = (texto ? copia.Escrever(*texto) == 0 : CopiarConteudo(ficheiro_, copia.Descritor())) &&
                  copia.Sincronizar() == 0;
        ok = copia.Fechar() == 0 && ok;
        const std::string nomeBase = ficheiro_.string() + ".danificado";
        for (int n = 1; ok; ++n) {
            const int erro = copia.NomearSeLivre(n == 1 ? nomeBase : nomeBase + "." + std::to_string(n));
            if (erro == 0) {
                ::fsync(pasta_fd_);
                return true;
            }
            ok = erro == EEXIST && n < 10000;
        }
        return false; // a cópia que não ganhou nome apaga-se ao sair
    }

    // Substitui o ficheiro (ou o alvo da ligação) de uma vez: ou fica o anterior inteiro, ou o
    // novo inteiro. O temporário está na mesma pasta que o destino, para o rename ser atómico.
    bool GravarFicheiro() {
        if (!temp_.Aberto() && !CriarTemporario()) return false;
        const std::string texto = reg::Serializar(chave_);
        bool ok = temp_.Escrever(texto) == 0 &&
                  ::ftruncate(temp_.Descritor(), static_cast<off_t>(texto.size())) == 0 && temp_.Sincronizar() == 0;
        ok = temp_.Fechar() == 0 && ok;
        if (ok && temp_.Substituir(destino_) == 0) {
            base::SincronizarPasta(base::PastaDe(destino_));
            pendente_ = false;
            return true;
        }
        temp_.Descartar();
        return false;
    }

    void TerminarEscrita() {
        temp_ = {}; // um temporário ainda aberto fecha-se e apaga-se
        if (pasta_fd_ >= 0) {
            ::close(pasta_fd_); // solta o bloqueio
            pasta_fd_ = -1;
        }
    }

    const fs::path ficheiro_;
    fs::path destino_;     // o que a gravação substitui: o ficheiro ou o alvo da sua ligação
    fs::path temporario_;  // "<destino>.tmp"
    reg::Chave chave_;
    bool aberta_ = false;
    bool escrita_ = false;
    bool pendente_ = false;   // há alterações por gravar
    bool copiarAntesDeGravar_ = false; // uma leitura parou antes do fim desde a última gravação
    int pasta_fd_ = -1;
    base::Temporario temp_; // aberto de PrepararEscrita até à gravação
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
