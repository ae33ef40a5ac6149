// Nos livros, filmes e álbuns as escolhas erradas de uma pergunta são as respostas das outras linhas.
// Se uma dessas respostas também assina uma obra com o título da chave, a pergunta tem duas escolhas
// certas. dados/obras_mesmo_titulo.tsv guarda as obras conhecidas; aqui confrontam-se com o banco.
#include "bank/banco.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace velmora;

namespace {

QString Q(std::u16string_view t) { return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size())); }

struct Obra {
    int linha;             // no ficheiro de dados, 1-based
    QStringList campos;    // tabela, título, autor, nota
    QString Tabela() const { return campos.value(0); }
    QString Titulo() const { return campos.value(1); }
    QString Autor() const { return campos.value(2); }
    QString Nota() const { return campos.value(3); }
};

std::vector<Obra> LerObras() {
    QFile f(QStringLiteral(OBRAS_MESMO_TITULO));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << OBRAS_MESMO_TITULO;
    std::vector<Obra> r;
    int n = 0;
    while (!f.atEnd()) {
        const QString l = QString::fromUtf8(f.readLine()).remove(u'\n').remove(u'\r');
        ++n;
        if (l.isEmpty() || l.startsWith(u'#')) continue;
        r.push_back({n, l.split(u'\t')});
    }
    return r;
}

// A tabela pelo nome com que a listagem a exporta ("Livros", "Filmes", "Albuns").
std::optional<Categoria> CategoriaDaTabela(const QString& tabela) {
    for (int i = 0; i < NumCategorias; ++i)
        if (Q(Listagem(i).nomeExportacao).compare(tabela, Qt::CaseInsensitive) == 0) return Listagem(i).categoria;
    return std::nullopt;
}

std::set<QString> Respostas(Categoria c) {
    std::set<QString> r;
    for (int i = 0; i < NumLinhas(c); ++i) r.insert(Q(Resposta(c, i)));
    return r;
}

// Só letras e algarismos, sem acentos nem maiúsculas: "At Last" e "At Last!" dão o mesmo.
QString Esqueleto(const QString& t) {
    QString r;
    for (const QChar ch : t.normalized(QString::NormalizationForm_D))
        if (ch.isLetterOrNumber()) r += ch;
    return r.toCaseFolded();
}

// Como os dois títulos coincidem, ou nullopt se são títulos diferentes. O artigo conta:
// "A Pianista" não é "O Pianista".
std::optional<const char*> Coincidencia(const QString& chave, const QString& titulo) {
    if (chave == titulo) return "igual";
    if (chave.normalized(QString::NormalizationForm_C).toCaseFolded() ==
        titulo.normalized(QString::NormalizationForm_C).toCaseFolded())
        return "igual sem maiúsculas";
    if (Esqueleto(chave) == Esqueleto(titulo)) return "igual sem acentos nem pontuação";
    return std::nullopt;
}

} // namespace

TEST(MesmoTitulo, FicheiroDeObrasBemFormado) {
    const auto obras = LerObras();
    ASSERT_FALSE(obras.empty());
    for (const Obra& o : obras) {
        SCOPED_TRACE("obras_mesmo_titulo.tsv, linha " + std::to_string(o.linha));
        ASSERT_EQ(o.campos.size(), 4) << "tabela, título, autor e nota separados por tabs";
        for (const QString& campo : o.campos) EXPECT_FALSE(campo.trimmed().isEmpty());
        const auto c = CategoriaDaTabela(o.Tabela());
        ASSERT_TRUE(c) << "tabela desconhecida: " << o.Tabela().toStdString();
        EXPECT_EQ(EstrategiaDe(*c), Estrategia::OutrasLinhas) << o.Tabela().toStdString();
        // Um autor mal escrito nunca coincide com uma resposta e a linha deixaria de guardar o que quer que fosse.
        EXPECT_TRUE(Respostas(*c).count(o.Autor()))
            << o.Autor().toStdString() << " não é resposta de nenhuma linha de " << o.Tabela().toStdString()
            << ": escrever como na tabela ou retirar a linha";
    }
}

TEST(MesmoTitulo, NenhumaOutraRespostaTemObraComOTituloDaChave) {
    for (const Obra& o : LerObras()) {
        const auto c = CategoriaDaTabela(o.Tabela());
        if (!c || o.campos.size() != 4) continue;   // o teste do ficheiro já o acusa
        if (!Respostas(*c).count(o.Autor())) continue;
        for (int i = 0; i < NumLinhas(*c); ++i) {
            const QString chave = Q(Chave(*c, i)), resposta = Q(Resposta(*c, i));
            const auto como = Coincidencia(chave, o.Titulo());
            if (!como || resposta == o.Autor()) continue;
            ADD_FAILURE() << o.Tabela().toStdString() << ".tsv, linha " << i + 1 << ": «" << chave.toStdString()
                          << "» (" << resposta.toStdString() << ") pode sortear " << o.Autor().toStdString()
                          << " como escolha errada, mas também é sua a obra «" << o.Titulo().toStdString()
                          << "» (" << o.Nota().toStdString() << "); título " << *como
                          << ". Fonte: obras_mesmo_titulo.tsv, linha " << o.linha;
        }
    }
}
