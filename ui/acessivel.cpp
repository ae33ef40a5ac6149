#include "ui/acessivel.h"

#include "ui/painelescolha.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QToolButton>

namespace velmora {
namespace {

// Um painel de escolha é, para as tecnologias de apoio, um botão: o nome é o texto da resposta
// e premir responde como o clique do rato (passa pelo mesmo caminho, com as mesmas regras: um
// premir que chegue durante a pausa de uma resposta perde-se como um clique).
class EscolhaAcessivel : public QAccessibleWidget {
public:
    explicit EscolhaAcessivel(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            // Fora de uma série o painel está vazio (e tapado): diz ao menos qual é.
            if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
            return painel()->text().isEmpty() ? widget()->accessibleDescription() : painel()->text();
        }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    // Como nos botões da barra, a ação volta logo: a resposta, com a sua pausa de um segundo,
    // corre a seguir no ciclo de eventos e o leitor de ecrã nunca fica à espera dela.
    void doAction(const QString& acao) override {
        if (acao == pressAction() && widget()->isVisible())
            QMetaObject::invokeMethod(painel(), &PainelEscolha::Premir, Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    PainelEscolha* painel() const { return static_cast<PainelEscolha*>(widget()); }
};

OuvinteAlertas& Ouvinte() {
    static OuvinteAlertas ouvinte;
    return ouvinte;
}

// Os botões da barra abrem janelas modais. A ação de premir devolve logo e o clique corre a seguir,
// no ciclo de eventos: uma tecnologia de apoio que espera pela resposta da ação não fica presa
// enquanto a janela aberta por ela estiver à vista.
class BotaoBarraAcessivel : public QAccessibleWidget {
public:
    explicit BotaoBarraAcessivel(QWidget* w) : QAccessibleWidget(w, QAccessible::PushButton) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return widget()->toolTip();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& acao) override {
        if (acao == pressAction() && widget()->isVisible() && widget()->isEnabled())
            QMetaObject::invokeMethod(static_cast<QToolButton*>(widget()), &QToolButton::click, Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* Fabrica(const QString& classe, QObject* objeto) {
    if (!objeto || !objeto->isWidgetType()) return nullptr;
    if (classe == QLatin1String("velmora::PainelEscolha")) return new EscolhaAcessivel(static_cast<QWidget*>(objeto));
    if (classe == QLatin1String("QToolButton")) return new BotaoBarraAcessivel(static_cast<QWidget*>(objeto));
    return nullptr;
}

} // namespace

void RegistarAcessibilidade() {
    static const bool registada = [] {
        QAccessible::installFactory(Fabrica);
        return true;
    }();
    (void)registada;
}

void Nomear(QWidget* w, const QString& nome, const QString& descricao) {
    w->setAccessibleName(nome);
    if (!descricao.isEmpty()) w->setAccessibleDescription(descricao);
}

void Anunciar(QWidget* w) {
    QAccessibleEvent alerta(w, QAccessible::Alert);
    if (Ouvinte()) Ouvinte()(alerta);
    QAccessible::updateAccessibility(&alerta);
}

void DefinirOuvinteAlertas(OuvinteAlertas ouvinte) { Ouvinte() = std::move(ouvinte); }

} // namespace velmora
