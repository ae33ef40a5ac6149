/*
 * Shows a read-only text table. ModeloGrelha keeps every cell, header row included, in flat
 * vectors: stored row 0 is the header and rows from 1 on are data. GrelhaTexto is a QTableView
 * tied to that model, with no editing, selection, focus highlight or column resizing.
 * MostrarLinhas limits the rows to a given list of data lines, and MostrarTodas brings every line
 * back. Dimensionar must run before Definir and Alinhar, because those two index the vectors
 * directly. The look (white cells, grey lines, black text even when disabled) comes from a style
 * sheet that AplicarFolha rebuilds whenever the frame option changes.
 */
#include "ui/grelha.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace velmora {

void ModeloGrelha::Dimensionar(int colunas, int linhas) {
    beginResetModel();
    colunas_ = colunas;
    linhas_ = linhas;
    // The vectors hold colunas × linhas entries, header row included, and every cell starts empty.
    // The count is widened to size_t before multiplying.
    celulas_.assign(static_cast<size_t>(colunas) * linhas, QString());
    alinhamentos_.assign(celulas_.size(), Qt::AlignLeft | Qt::AlignVCenter);
    visiveis_.clear();
    filtrado_ = false;
    endResetModel();
}

void ModeloGrelha::Definir(int coluna, int linha, const QString& texto) {
    celulas_[indice(coluna, linha)] = texto;
    // Stored line n appears at model row n-1 only while nothing is filtered. Under a filter its
    // row is not worked out here, so the whole layout is signalled instead.
    if (linha == 0)
        emit headerDataChanged(Qt::Horizontal, coluna, coluna);
    else if (!filtrado_)
        emit dataChanged(index(linha - 1, coluna), index(linha - 1, coluna));
    else
        emit layoutChanged();
}

void ModeloGrelha::Alinhar(int coluna, int linha, Qt::Alignment alinhamento) {
    // AlignVCenter is always added, so a caller that passes only Qt::AlignRight still gets
    // vertically centred text.
    alinhamentos_[indice(coluna, linha)] = alinhamento | Qt::AlignVCenter;
    // Uma grelha já à vista redesenha a célula com o novo alinhamento.
    if (linha == 0)
        emit headerDataChanged(Qt::Horizontal, coluna, coluna);
    else if (!filtrado_)
        emit dataChanged(index(linha - 1, coluna), index(linha - 1, coluna), {Qt::TextAlignmentRole});
}

void ModeloGrelha::LimparTudo() {
    beginResetModel();
    // Empties the texts but keeps the size and the alignments, unlike Dimensionar.
    for (auto& c : celulas_) c.clear();
    visiveis_.clear();
    filtrado_ = false;
    endResetModel();
}

void ModeloGrelha::MostrarLinhas(const std::vector<int>& linhasDados) {
    beginResetModel();
    visiveis_ = linhasDados;
    filtrado_ = true;
    endResetModel();
}

void ModeloGrelha::MostrarTodas() {
    // Already showing every line: the return spares a model reset, which the view would otherwise
    // have to handle.
    if (!filtrado_) return;
    beginResetModel();
    visiveis_.clear();
    filtrado_ = false;
    endResetModel();
}

int ModeloGrelha::LinhasVisiveis() const {
    // Unfiltered, this counts every stored row except the header. linhas_ = 5 gives 4 rows, and
    // linhas_ = 0 gives 0 rather than -1.
    return filtrado_ ? static_cast<int>(visiveis_.size()) : std::max(linhas_ - 1, 0);
}

int ModeloGrelha::rowCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : LinhasVisiveis(); }
int ModeloGrelha::columnCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : colunas_; }

QVariant ModeloGrelha::data(const QModelIndex& i, int papel) const {
    if (!i.isValid()) return {};
    const int linha = LinhaDados(i.row()) + 1;
    switch (papel) {
    case Qt::DisplayRole: return Celula(i.column(), linha);
    case Qt::TextAlignmentRole: return QVariant::fromValue(alinhamentos_[indice(i.column(), linha)]);
    default: return {};
    }
}

QVariant ModeloGrelha::headerData(int seccao, Qt::Orientation orientacao, int papel) const {
    // With no stored rows there is no header line to read from celulas_.
    if (orientacao != Qt::Horizontal || seccao >= colunas_ || linhas_ == 0) return {};
    if (papel == Qt::DisplayRole) return Celula(seccao, 0);
    if (papel == Qt::TextAlignmentRole) return QVariant::fromValue(alinhamentos_[indice(seccao, 0)]);
    return {};
}

Qt::ItemFlags ModeloGrelha::flags(const QModelIndex& i) const {
    // Valid cells are only enabled, never selectable or editable.
    return i.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

namespace {

// Sem realce da célula atual nem moldura de foco.
class DelegadoSimples : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& i) const override {
        QStyleOptionViewItem o(opcao);
        // The state bits are cleared on a copy, so the option the view passed in is left as it
        // was.
        o.state &= ~(QStyle::State_HasFocus | QStyle::State_Selected | QStyle::State_MouseOver);
        QStyledItemDelegate::paint(p, o, i);
    }
};

} // namespace

GrelhaTexto::GrelhaTexto(QWidget* pai) : QTableView(pai) {
    setModel(&modelo_);
    setItemDelegate(new DelegadoSimples(this));
    setEditTriggers(NoEditTriggers);
    setSelectionMode(NoSelection);
    setSortingEnabled(false);
    setTabKeyNavigation(false);
    setWordWrap(false);
    // Texto comprido corta-se na borda da célula, sem reticências (como no PDF).
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(ScrollPerItem);
    verticalHeader()->hide();
    auto* h = horizontalHeader();
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setSectionsMovable(false);
    h->setSectionsClickable(false);
    h->setHighlightSections(false);
    h->setStretchLastSection(false);
    h->setTextElideMode(Qt::ElideNone);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setGridStyle(Qt::SolidLine);
    setShowGrid(true);
    AplicarFolha();
}

void GrelhaTexto::AplicarFolha() {
    // Células brancas, linhas cinzentas e cabeçalho com as mesmas linhas, seja qual for o estilo.
    const QString moldura = moldura_ ? QStringLiteral("border: 1px solid rgb(160,160,160);")
                                     : QStringLiteral("border: none;");
    // %1 is the frame border chosen above, so DefinirMoldura only has to rebuild this sheet.
    setStyleSheet(QStringLiteral(
        "QTableView { background-color: white; color: black; gridline-color: rgb(160,160,160); %1 }"
        "QTableView:disabled { color: black; }"
        "QHeaderView { background-color: white; }"   // a sobra à direita da última coluna
        "QHeaderView::section { background-color: white; color: black;"
        " border: none; border-right: 1px solid rgb(160,160,160); border-bottom: 1px solid rgb(160,160,160);"
        " padding-left: 2px; padding-right: 2px; }"
        "QHeaderView::section:disabled { color: black; }").arg(moldura));
}

void GrelhaTexto::DefinirLarguras(const std::vector<int>& larguras) {
    // Only the first larguras.size() columns are set; any others keep their current width.
    for (size_t c = 0; c < larguras.size(); ++c) setColumnWidth(static_cast<int>(c), larguras[c]);
}

void GrelhaTexto::DefinirAlturas(int alturaCabecalho, int alturaLinhas) {
    horizontalHeader()->setFixedHeight(alturaCabecalho);
    // Lowering the minimum lets alturaLinhas go below the style's minimum section size, which
    // would otherwise override it.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(alturaLinhas);
}

void GrelhaTexto::DefinirFontes(const QFont& cabecalho, const QFont& dados) {
    setFont(dados);
    // O cabeçalho desenha-se na sua viewport, que com a folha de estilo não herda a fonte dele.
    horizontalHeader()->setFont(cabecalho);
    horizontalHeader()->viewport()->setFont(cabecalho);
}

void GrelhaTexto::FontesDaAplicacao() {
    const QFont fonte = QApplication::font();
    QFont cabecalho(fonte);
    cabecalho.setBold(true);
    DefinirFontes(cabecalho, fonte);
}

void GrelhaTexto::SoLeitura(bool desativada) {
    // A read-only table also takes no keyboard focus.
    setEnabled(!desativada);
    setFocusPolicy(desativada ? Qt::NoFocus : Qt::StrongFocus);
    QPalette p = palette();
    // Black text in every disabled role, so a read-only table reads like normal content instead of
    // greyed out.
    p.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::black);
    setPalette(p);
}

void GrelhaTexto::SemBarras() {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void GrelhaTexto::DefinirMoldura(bool comMoldura) {
    // Same value: no style sheet rebuild.
    if (moldura_ == comMoldura) return;
    moldura_ = comMoldura;
    AplicarFolha();
}

} // namespace velmora
