#include "filtro.h"

#include <numeric>
#include <utility>

namespace velmora {
namespace {

// Só a célula é aparada, e só até U+0020: o espaço inquebrável faz parte do texto.
QStringView Aparar(QStringView s) {
    while (!s.isEmpty() && s.front().unicode() <= 0x20)
        s = s.sliced(1);
    while (!s.isEmpty() && s.back().unicode() <= 0x20)
        s.chop(1);
    return s;
}

// Forma comum de célula e texto escrito: decomposição canónica, fora tudo acima de U+00FF
// (marcas de acento e letras sem decomposição, como ł ou ’), e maiúsculas da língua.
QString Preparar(QStringView texto, const QLocale& locale) {
    QString decomposto = texto.toString().normalized(QString::NormalizationForm_D);
    decomposto.removeIf([](QChar c) { return c.unicode() > 0xFF; });
    return locale.toUpper(decomposto);
}

} // namespace

FiltroListagem::FiltroListagem(QLocale locale) : locale_(std::move(locale)) {}

void FiltroListagem::DefinirTabela(std::span<const std::array<std::u16string_view, 2>> linhas) {
    for (auto& coluna : celulas_) {
        coluna.clear();
        coluna.reserve(linhas.size());
    }
    for (const auto& linha : linhas)
        for (std::size_t c = 0; c < 2; ++c)
            celulas_[c].push_back(Preparar(Aparar(QStringView(linha[c].data(), qsizetype(linha[c].size()))), locale_));
    todas_.resize(linhas.size());
    std::iota(todas_.begin(), todas_.end(), 0);
    passos_.clear();
    coluna_ = 0;
}

std::vector<int> FiltroListagem::Escolher(const std::vector<int>& candidatas, const QString& preparado) const {
    // O texto vazio é parte de qualquer célula (um texto só de caracteres largados, p. ex. "ł").
    if (preparado.isEmpty())
        return candidatas;
    const auto& celulas = celulas_[coluna_];
    std::vector<int> escolhidas;
    for (int i : candidatas)
        if (celulas[i].contains(preparado))
            escolhidas.push_back(i);
    return escolhidas;
}

const std::vector<int>& FiltroListagem::Filtrar(const QString& texto, int coluna) {
    Q_ASSERT(coluna == 0 || coluna == 1);
    if (texto.isEmpty()) {
        passos_.clear();
        return todas_;
    }
    if (!passos_.empty() && coluna == coluna_) {
        const Passo& ultimo = passos_.back();
        if (texto == ultimo.texto)
            return ultimo.linhas;
        // Apagou-se o último carácter: o passo anterior é exatamente esse texto mais curto.
        if (passos_.size() >= 2 && texto == passos_[passos_.size() - 2].texto) {
            passos_.pop_back();
            return passos_.back().linhas;
        }
        // Mais um carácter no fim: só as linhas ainda visíveis podem continuar a sê-lo, desde
        // que o texto preparado antigo seja prefixo do novo (então quem contém um contém o outro).
        if (texto.size() == ultimo.texto.size() + 1 && texto.startsWith(ultimo.texto)) {
            QString preparado = Preparar(texto, locale_);
            if (preparado.startsWith(ultimo.preparado)) {
                std::vector<int> linhas = Escolher(ultimo.linhas, preparado);
                passos_.push_back({texto, std::move(preparado), std::move(linhas)});
                return passos_.back().linhas;
            }
        }
    }
    // Coluna trocada, texto colado ou editado no meio: a tabela inteira outra vez.
    coluna_ = coluna;
    passos_.clear();
    QString preparado = Preparar(texto, locale_);
    std::vector<int> linhas = Escolher(todas_, preparado);
    passos_.push_back({texto, std::move(preparado), std::move(linhas)});
    return passos_.back().linhas;
}

} // namespace velmora
