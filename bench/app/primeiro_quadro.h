#pragma once
// Fim do primeiro quadro de uma janela de topo, igual para os três programas do arranque: quando a
// janela recebe a primeira pintura, uma chamada em fila corre depois de a mesma sincronização pintar
// os filhos e entregar a imagem. Aí escreve-se o instante (CLOCK_MONOTONIC, ns) e o pico de memória
// residente até esse instante (KiB), e o processo acaba logo: o que um programa adie para depois do
// primeiro quadro não entra em nenhum dos dois. Quem o lançou subtrai o instante em que o lançou.
#include <QEvent>
#include <QObject>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace velmora::medicao {

inline long long AgoraNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

class PrimeiroQuadro : public QObject {
public:
    explicit PrimeiroQuadro(QObject* janela) { janela->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::Paint && !visto_) {
            visto_ = true;
            QMetaObject::invokeMethod(
                this,
                [] {
                    const long long agora = AgoraNs();
                    rusage uso{};
                    getrusage(RUSAGE_SELF, &uso);
                    std::printf("%lld %ld\n", agora, uso.ru_maxrss);
                    std::fflush(stdout);
                    _exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool visto_ = false;
};

} // namespace velmora::medicao
