#include "ui/relatorio.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <exception>

namespace velmora {
namespace {

void CaixaErro(const QString& mensagem) {
    // Também no arranque, antes de haver janelas: o ícone de erro, o título e o ícone do programa.
    QMessageBox caixa(QMessageBox::Critical, QStringLiteral("Velmora Quiz"), mensagem, QMessageBox::Ok,
                      QApplication::activeWindow());
    caixa.setWindowIcon(QIcon(QStringLiteral(":/icones/icone.svg")));
    caixa.exec();
}

FuncaoRelatorio& Relatorio() {
    static FuncaoRelatorio funcao = CaixaErro;
    return funcao;
}

} // namespace

void DefinirRelatorio(FuncaoRelatorio funcao) { Relatorio() = funcao ? std::move(funcao) : CaixaErro; }

void RelatarErro(const QString& mensagem) { Relatorio()(mensagem); }

void Protegido(const std::function<void()>& tratador) {
    try {
        tratador();
    } catch (const std::exception& e) {
        RelatarErro(QString::fromUtf8(e.what()));
    }
}

} // namespace velmora
