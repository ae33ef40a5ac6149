#include "ui/filtro.h"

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

// Ponto de código em `i`, que avança para o seguinte; um substituto solto vale por si.
char32_t Seguinte(QStringView s, qsizetype& i) {
    const char16_t a = s[i++].unicode();
    if (QChar::isHighSurrogate(a) && i < s.size() && s[i].isLowSurrogate())
        return QChar::surrogateToUcs4(a, s[i++].unicode());
    return a;
}

// Decomposição canónica completa de um carácter, só com o que fica em Latin-1.
void AcrescentarDecomposto(char32_t c, QString& saida) {
    if (c < 0xC0) {   // antes de À nada tem decomposição canónica
        saida.append(QChar(char16_t(c)));
    } else if (QChar::decompositionTag(c) == QChar::Canonical) {
        const QString partes = QChar::decomposition(c);
        for (qsizetype i = 0; i < partes.size();)
            AcrescentarDecomposto(Seguinte(partes, i), saida);
    } else if (c <= 0xFF) {
        saida.append(QChar(char16_t(c)));
    }
}

bool EMarca(char32_t c) {
    const auto categoria = QChar::category(c);
    return categoria == QChar::Mark_NonSpacing || categoria == QChar::Mark_SpacingCombining ||
           categoria == QChar::Mark_Enclosing;
}

} // namespace

// A regra é NFD do texto inteiro e depois fora tudo acima de U+00FF. A NFD decompõe carácter a
// carácter e depois reordena as marcas seguidas pela classe combinatória, o que é quadrático
// numa sequência longa de marcas de classes alternadas (um texto colado). A reordenação só troca
// marcas entre si e nenhuma marca fica abaixo de U+0100: decompor carácter a carácter e largar
// logo o que passa de Latin-1 dá o mesmo texto em tempo linear.
QString PrepararTexto(QStringView texto, const QLocale& locale) {
    QString latin1;
    latin1.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size();)
        AcrescentarDecomposto(Seguinte(texto, i), latin1);
    return locale.toUpper(latin1);
}

void LimitarMarcas(QString& texto, int& cursor) {
    QString limitado;
    qsizetype copiado = 0;   // texto[0, copiado) já está em `limitado` (só depois do primeiro corte)
    int cortadasAntesDoCursor = 0;
    int marcas = 0;
    for (qsizetype i = 0; i < texto.size();) {
        const qsizetype inicio = i;
        const char32_t c = Seguinte(texto, i);
        if (!EMarca(c)) {
            if (QChar::category(c) != QChar::Other_Format) marcas = 0;
            continue;
        }
        if (++marcas <= MaxMarcasSeguidas) continue;
        if (limitado.isNull()) limitado.reserve(texto.size());
        limitado.append(QStringView(texto).sliced(copiado, inicio - copiado));
        copiado = i;
        if (i <= cursor) cortadasAntesDoCursor += int(i - inicio);
    }
    if (limitado.isNull()) return;   // o caso de sempre: nada a cortar, nem cópia
    limitado.append(QStringView(texto).sliced(copiado));
    texto = std::move(limitado);
    cursor -= cortadasAntesDoCursor;
}

FiltroListagem::FiltroListagem(QLocale locale) : locale_(std::move(locale)) {}

void FiltroListagem::DefinirTabela(std::span<const std::array<std::u16string_view, 2>> linhas) {
    for (auto& coluna : celulas_) {
        coluna.clear();
        coluna.reserve(linhas.size());
    }
    for (const auto& linha : linhas)
        for (std::size_t c = 0; c < 2; ++c)
            celulas_[c].push_back(PrepararTexto(Aparar(QStringView(linha[c].data(), qsizetype(linha[c].size()))), locale_));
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
            QString preparado = PrepararTexto(texto, locale_);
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
    QString preparado = PrepararTexto(texto, locale_);
    std::vector<int> linhas = Escolher(todas_, preparado);
    passos_.push_back({texto, std::move(preparado), std::move(linhas)});
    return passos_.back().linhas;
}

} // namespace velmora
