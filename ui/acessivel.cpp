#include "ui/acessivel.h"

#include "ui/painelescolha.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QToolButton>

namespace velmora {
namespace {

// Um botão para as tecnologias de apoio, sem atalhos de teclado, cuja ação de premir volta logo: o
// clique corre a seguir, no ciclo de eventos. Os botões da barra abrem janelas modais e uma resposta
// tem a sua pausa de um segundo; quem espera pela resposta da ação (o leitor de ecrã) nunca fica
// preso nelas.
class BotaoPremidoDepois : public QAccessibleWidget {
public:
    BotaoPremidoDepois(QWidget* w, QAccessible::Role papel) : QAccessibleWidget(w, papel) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& acao) override {
        if (acao == pressAction() && widget()->isVisible() && widget()->isEnabled()) PorCliqueNaFila();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

protected:
    virtual void PorCliqueNaFila() = 0;
};

// Um painel de escolha: o nome é o texto da resposta, e premir responde como o clique do rato
// (passa pelo mesmo caminho, com as mesmas regras: um premir que chegue durante a pausa de uma
// resposta perde-se como um clique).
class EscolhaAcessivel : public BotaoPremidoDepois {
public:
    explicit EscolhaAcessivel(QWidget* w) : BotaoPremidoDepois(w, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            // Fora de uma série o painel está vazio (e tapado): diz ao menos qual é.
            if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
            return painel()->text().isEmpty() ? widget()->accessibleDescription() : painel()->text();
        }
        return BotaoPremidoDepois::text(t);
    }

protected:
    void PorCliqueNaFila() override {
        QMetaObject::invokeMethod(painel(), &PainelEscolha::Premir, Qt::QueuedConnection);
    }

private:
    PainelEscolha* painel() const { return static_cast<PainelEscolha*>(widget()); }
};

// Um botão da barra: só tem imagem, o nome é a dica.
class BotaoBarraAcessivel : public BotaoPremidoDepois {
public:
    explicit BotaoBarraAcessivel(QWidget* w) : BotaoPremidoDepois(w, QAccessible::PushButton) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return widget()->toolTip();
        return BotaoPremidoDepois::text(t);
    }

protected:
    void PorCliqueNaFila() override {
        QMetaObject::invokeMethod(static_cast<QToolButton*>(widget()), &QToolButton::click, Qt::QueuedConnection);
    }
};

OuvinteAlertas& Ouvinte() {
    static OuvinteAlertas ouvinte;
    return ouvinte;
}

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
