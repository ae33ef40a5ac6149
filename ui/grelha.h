#pragma once
// Grelha de texto só para mostrar, partilhada pelas janelas de pontuação, ajuda e listagem.
// A linha 0 é o cabeçalho fixo (desenhado no cabeçalho horizontal, fica à vista ao rolar);
// as linhas de dados podem ser escondidas por um filtro sem sair da grelha.
#include <QAbstractTableModel>
#include <QFont>
#include <QTableView>

#include <vector>

namespace velmora {

class ModeloGrelha : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void Dimensionar(int colunas, int linhas);   // linhas inclui o cabeçalho
    void Definir(int coluna, int linha, const QString& texto);
    const QString& Celula(int coluna, int linha) const { return celulas_[indice(coluna, linha)]; }
    void Alinhar(int coluna, int linha, Qt::Alignment alinhamento);
    void LimparTudo();
    void MostrarLinhas(const std::vector<int>& linhasDados);   // índices 0.. das linhas de dados
    void MostrarTodas();
    int Colunas() const { return colunas_; }
    int Linhas() const { return linhas_; }
    int LinhasVisiveis() const;
    int LinhaDados(int linhaVista) const { return filtrado_ ? visiveis_[linhaVista] : linhaVista; }
    void DefinirFonteDados(const QFont& fonte) { fonteDados_ = fonte; }

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel) const override;
    QVariant headerData(int seccao, Qt::Orientation orientacao, int papel) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

private:
    size_t indice(int coluna, int linha) const { return static_cast<size_t>(linha) * colunas_ + coluna; }

    int colunas_ = 0;
    int linhas_ = 0;
    std::vector<QString> celulas_;
    std::vector<Qt::Alignment> alinhamentos_;
    std::vector<int> visiveis_;
    bool filtrado_ = false;
    QFont fonteDados_;
};

class GrelhaTexto : public QTableView {
    Q_OBJECT
public:
    explicit GrelhaTexto(QWidget* pai = nullptr);

    // Cells[coluna, linha]; a linha 0 é o cabeçalho.
    void Dimensionar(int colunas, int linhas) { modelo_.Dimensionar(colunas, linhas); }
    void DefinirCelula(int coluna, int linha, const QString& texto) { modelo_.Definir(coluna, linha, texto); }
    QString Celula(int coluna, int linha) const { return modelo_.Celula(coluna, linha); }
    void Alinhar(int coluna, int linha, Qt::Alignment a) { modelo_.Alinhar(coluna, linha, a); }
    void LimparTudo() { modelo_.LimparTudo(); }
    void MostrarLinhas(const std::vector<int>& linhasDados) { modelo_.MostrarLinhas(linhasDados); }
    void MostrarTodas() { modelo_.MostrarTodas(); }
    int NumColunas() const { return modelo_.Colunas(); }
    int NumLinhas() const { return modelo_.Linhas(); }
    // Linhas à vista, cabeçalho incluído.
    int LinhasVisiveis() const { return modelo_.LinhasVisiveis() + 1; }
    // Texto da linha de dados à vista n (0..), para testes e exportação.
    QString CelulaVisivel(int coluna, int linhaVista) const {
        return modelo_.Celula(coluna, modelo_.LinhaDados(linhaVista) + 1);
    }

    void DefinirLarguras(const std::vector<int>& larguras);
    void DefinirAlturas(int alturaCabecalho, int alturaLinhas);
    void DefinirFontes(const QFont& cabecalho, const QFont& dados);
    // A fonte de base da aplicação (Tahoma 11 px) nos dados e em negrito no cabeçalho.
    void FontesDaAplicacao();
    // Desativada mas com texto preto: só se lê, não se seleciona nem se edita.
    void SoLeitura(bool desativada);
    // Grelhas de tamanho fixo que cabem inteiras na sua área: nunca mostram barras.
    void SemBarras();
    // Com ou sem a moldura à volta (as linhas entre células ficam sempre).
    void DefinirMoldura(bool comMoldura);

protected:
    void keyboardSearch(const QString&) override {}   // escrever na grelha não procura

private:
    void AplicarFolha();

    ModeloGrelha modelo_;
    bool moldura_ = true;
};

} // namespace velmora
using velmora::GrelhaTexto;
