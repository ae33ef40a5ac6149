#pragma once
// Filtro da janela de listagem: decide, a cada tecla, que linhas de dados ficam visíveis.
// Só depende de Qt Core, para se poder testar e medir sem janelas.
#include <QLocale>
#include <QString>

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace velmora {

class FiltroListagem {
public:
    // As maiúsculas seguem as regras da língua do utilizador; os testes fixam outra.
    explicit FiltroListagem(QLocale locale = QLocale::system());

    // Linhas de dados (sem cabeçalho) pela ordem de enchimento. Prepara já as duas colunas,
    // para que o custo caia no enchimento da grelha e não nas teclas; esquece o filtro anterior.
    void DefinirTabela(std::span<const std::array<std::u16string_view, 2>> linhas);

    // Índices das linhas visíveis, por ordem crescente, para o texto escrito na coluna 0 ou 1.
    // Texto vazio: todas. A referência só vale até à chamada seguinte.
    const std::vector<int>& Filtrar(const QString& texto, int coluna);

private:
    // Um texto da cadeia de teclas e as linhas que lhe correspondem.
    struct Passo {
        QString texto;
        QString preparado;
        std::vector<int> linhas;
    };

    std::vector<int> Escolher(const std::vector<int>& candidatas, const QString& preparado) const;

    QLocale locale_;
    std::array<std::vector<QString>, 2> celulas_;   // aparadas e preparadas
    std::vector<int> todas_;
    int coluna_ = 0;
    // Cada passo é o anterior com mais um carácter no fim, na mesma coluna; o primeiro foi
    // filtrado na tabela inteira. Apagar o último carácter volta ao passo anterior.
    std::vector<Passo> passos_;
};

} // namespace velmora
