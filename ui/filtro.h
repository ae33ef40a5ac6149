#pragma once
// Filtro da janela de listagem: decide, a cada tecla, que linhas de dados ficam visíveis.
// Só depende de Qt Core, para se poder testar e medir sem janelas; o validador da caixa só existe
// para quem já usa Qt Gui.
#include <QLocale>
#include <QString>
#ifdef QT_GUI_LIB
#  include <QValidator>
#endif

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace velmora {

// Forma em que célula e texto escrito se comparam: decomposição canónica, fora tudo acima de
// U+00FF, maiúsculas da língua. Linear no comprimento do texto.
QString PrepararTexto(QStringView texto, const QLocale& locale);

// Marcas combinatórias que a caixa de filtro guarda sobre a mesma letra: as do formato de texto
// seguro para fluxos do Unicode, muito acima do que qualquer escrita usa.
inline constexpr int MaxMarcasSeguidas = 30;

// Larga as marcas combinatórias além de MaxMarcasSeguidas sobre a mesma letra e acerta o cursor
// (posição em unidades UTF-16). Os caracteres de formato (U+00AD, U+200B, U+200D...) não separam
// as pilhas, porque a composição do texto também os salta. Como o filtro larga todas as marcas,
// o texto cortado escolhe as mesmas linhas que o inteiro.
void LimitarMarcas(QString& texto, int& cursor);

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

#ifdef QT_GUI_LIB
// Validador da caixa de filtro: milhares de marcas empilhadas na mesma letra levam a composição
// do texto do Qt a gastar centenas de milissegundos a cada tecla e a cada piscar do cursor.
// Aceita qualquer texto, só sem as marcas a mais.
class ValidadorFiltro final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texto, int& cursor) const override {
        LimitarMarcas(texto, cursor);
        return Acceptable;
    }
};
#endif

} // namespace velmora
