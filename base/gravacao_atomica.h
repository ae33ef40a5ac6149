#pragma once
// Gravação atómica, sem Qt: um temporário na pasta do destino, escrito, sincronizado e posto no
// lugar de uma vez, para que uma queda ou um disco cheio nunca deixem um ficheiro rasgado.
// Quem grava escolhe o nome do temporário, quando fecha, quando sincroniza a pasta e as
// mensagens de erro; aqui fica só o que é igual para todos.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace velmora::base {

#ifdef _WIN32
using CodigoErro = unsigned long; // GetLastError(); 0 é sucesso
#else
using CodigoErro = int; // errno; 0 é sucesso
#endif

// A pasta de um caminho; "." quando o caminho não tem pasta.
std::filesystem::path PastaDe(const std::filesystem::path& caminho);

// Dá um nome de ficheiro (sem pasta) diferente a cada chamada.
using GeradorNomes = std::function<std::string()>;

// Ficheiro temporário aberto para escrita, que há de tomar o lugar de outro de uma só vez.
// Enquanto não estiver no lugar, o destrutor fecha-o e apaga-lhe o nome: uma gravação que
// falha ou é abandonada não deixa nada na pasta.
class Temporario {
public:
    Temporario() = default;
    Temporario(Temporario&& outro) noexcept;
    Temporario& operator=(Temporario&& outro) noexcept;
    Temporario(const Temporario&) = delete;
    Temporario& operator=(const Temporario&) = delete;
    ~Temporario();

    // Com um nome livre da pasta, dado por `gerarNome` (no máximo 100 tentativas). No POSIX é
    // criado com 0666, para a máscara do utilizador dar ao ficheiro final as permissões de
    // sempre, e fica trancado (flock) até fechar: um que não se deixe trancar ou que já não
    // tenha o nome (a limpeza de órfãos de outra cópia apanhou-o) é largado e tenta-se outro.
    // No Windows é aberto sem partilha.
    static Temporario ComNomeLivre(const std::filesystem::path& pasta, const GeradorNomes& gerarNome);

#ifndef _WIN32
    // Sem nome na pasta (O_TMPFILE), trancado: só ganha nome quando é posto no lugar, por isso
    // morrer a meio não deixa nada. Sem suporte no sistema de ficheiros (ou sem /proc para lhe
    // dar nome depois) fica fechado com Erro() == 0, e usa-se ComNomeLivre. `gerarNome` dá o
    // nome intermédio de Substituir quando o destino já existe.
    static Temporario SemNome(const std::filesystem::path& pasta, GeradorNomes gerarNome);

    // Com o nome dado, modo 0600, sem seguir ligações (O_EXCL | O_NOFOLLOW). Uma sobra com esse
    // nome, de uma gravação interrompida, é apagada antes.
    static Temporario ComNome(std::filesystem::path nome);

    // Para o que só um dono de ficheiro POSIX faz (reservar espaço, truncar, copiar para lá).
    int Descritor() const { return fd_; }
#endif

    bool Aberto() const;
    // 0, ou o erro da criação que falhou.
    CodigoErro Erro() const { return erro_; }

    CodigoErro Escrever(std::string_view bytes);
    CodigoErro Sincronizar(); // fsync, FlushFileBuffers
    // Um temporário sem nome só pode fechar depois de posto no lugar.
    CodigoErro Fechar();

    // Toma o lugar de `destino`, substituindo o que lá estiver. POSIX: rename; um sem nome ganha
    // o nome com linkat e, se o destino já existir, primeiro um nome livre que o rename troca.
    // Windows: MoveFileExW com escrita direta (feche-se antes).
    CodigoErro Substituir(const std::filesystem::path& destino);

#ifndef _WIN32
    // Dá-lhe o nome `destino` só se estiver livre (senão EEXIST): nunca substitui nem escreve
    // através de um nome que já exista, seja uma cópia anterior ou uma ligação posta lá por outro.
    CodigoErro NomearSeLivre(const std::filesystem::path& destino);
#endif

    // Apaga o nome de um temporário que não chegou ao lugar (aberto ou já fechado).
    void Descartar();

private:
#ifdef _WIN32
    void* h_ = nullptr; // HANDLE; nulo quando fechado
#else
    int fd_ = -1;
    GeradorNomes gerarNome_; // só nos sem nome
#endif
    std::filesystem::path nome_; // vazio sem nome, depois de posto no lugar ou depois de descartado
    CodigoErro erro_ = 0;
};

// fsync da pasta: sem ele, uma falha de energia pode desfazer o rename. Há sistemas de
// ficheiros que não o suportam, e isso não é erro de gravação. Nada no Windows, onde o
// MoveFileExW com escrita direta já o garante.
void SincronizarPasta(const std::filesystem::path& pasta);

#ifndef _WIN32
// Escreve tudo, retomando depois de EINTR e de escritas parciais: 0 ou o errno.
int EscreverTudo(int fd, std::string_view bytes);
#endif

} // namespace velmora::base
