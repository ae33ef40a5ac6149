#pragma once
// Janela de listagem (TfrmExibir): a tabela inteira de uma categoria, o filtro que a estreita
// a cada tecla e a exportação para CSV e PDF no Ambiente de Trabalho.
#include "export/exportar.h"
#include "ui/filtro.h"

#include <QButtonGroup>
#include "ui/dialogo.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

namespace Ui { class TfrmExibir; }

namespace velmora {

class TfrmExibir : public DialogoSecundario {
    Q_OBJECT
public:
    // FormCreate corre aqui: a grelha já lista as capitais quando o construtor acaba.
    explicit TfrmExibir(QWidget* pai = nullptr);
    ~TfrmExibir() override;

    Ui::TfrmExibir* Formulario() const { return ui_.get(); }
    // Nome da categoria listada, que dá nome aos ficheiros exportados.
    const std::u16string& NomeExportacao() const { return nomeExportacao_; }
    int ItemSelecionado() const { return categorias_.checkedId(); }

    // Enche a grelha para o item selecionado em iCategoria; o remetente não é usado.
    void ExibirEncherTabela(QObject* remetente);

    // A grelha inteira tal como as exportações a leem: cabeçalho e todas as linhas, mesmo as
    // que o filtro esconde. As vistas valem até a grelha mudar.
    Tabela TabelaGrelha() const;

    // Troca a caixa "Ficheiro gravado no Desktop" (os testes gravam a mensagem em vez de a abrir);
    // nullptr repõe a caixa verdadeira.
    using FuncaoAviso = std::function<void(const QString& mensagem)>;
    void DefinirAviso(FuncaoAviso aviso);

protected:
    void showEvent(QShowEvent* evento) override;   // FormActivate

private:
    void FormCreate();
    void FormActivate();
    void iCategoriaClick();
    void Edit1Change(const QString& texto);
    void btCSVClick();
    void btPDFClick();
    void Avisar(const QString& mensagem);

    std::unique_ptr<Ui::TfrmExibir> ui_;
    QButtonGroup categorias_;
    QButtonGroup colunas_;
    FiltroListagem filtro_;
    OpcoesPDF g1S_;   // o exportador de PDF ligado à grelha
    std::u16string nomeExportacao_;
    FuncaoAviso aviso_;
};

} // namespace velmora
