// Tabela de 954 linhas (a maior): o nosso PDF contra o QPdfWriter do Qt a desenhar a mesma tabela
// com as mesmas fontes e medidas; e o CSV. Imprime os tamanhos e as razões tamanho/tempo.
#include "exportar.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <string>

using namespace velmora;

namespace {

struct Dados {
    std::deque<std::u16string> textos;
    Tabela tabela;
    OpcoesPDF opcoes;
};

QString Q(std::u16string_view s);

// Com VELMORA_BENCH_TSV=<ficheiro chave<TAB>resposta> (por exemplo bank/data/nobel.tsv) mede-se a
// tabela verdadeira; sem ela, uma sintética do mesmo tamanho.
bool LerTsv(Dados& d)
{
    const char* caminho = std::getenv("VELMORA_BENCH_TSV");
    if (!caminho)
        return false;
    std::ifstream f(caminho, std::ios::binary);
    if (!f)
        return false;
    auto linha = [&](std::u16string a, std::u16string b) {
        d.textos.push_back(std::move(a));
        std::u16string_view va = d.textos.back();
        d.textos.push_back(std::move(b));
        d.tabela.push_back({va, d.textos.back()});
    };
    linha(u"LAUREADO", u"PRÉMIO");
    for (std::string l; std::getline(f, l);) {
        const auto tab = l.find('\t');
        if (tab == std::string::npos)
            continue;
        linha(QString::fromUtf8(l.substr(0, tab)).toStdU16String(), QString::fromUtf8(l.substr(tab + 1)).toStdU16String());
    }
    d.opcoes.cabecalho = u"Nobel";
    d.opcoes.atribuicao = u"Velmora Quiz \u2014 Orbek";
    return true;
}

// 954 linhas com o aspeto das do Nobel: nomes com acentos, U+2019, U+02BB, U+0142 e U+00A0.
const Dados& Tabela954()
{
    static const Dados d = [] {
        Dados d;
        if (LerTsv(d))
            return d;
        static const char16_t* nomes[] = {u"José Saramago", u"Wisława Szymborska", u"Gabriel García Márquez",
                                          u"Seamus O\u2019Neill", u"Keali\u02BBi Kahananui", u"Czesław Miłosz",
                                          u"Sully Prudhomme\u00A0", u"Selma Lagerlöf", u"Halldór Laxness"};
        static const char16_t* premios[] = {u"Literatura", u"Física", u"Química", u"Medicina", u"Paz", u"Economia"};
        auto linha = [&](std::u16string a, std::u16string b) {
            d.textos.push_back(std::move(a));
            std::u16string_view va = d.textos.back();
            d.textos.push_back(std::move(b));
            d.tabela.push_back({va, d.textos.back()});
        };
        linha(u"LAUREADO", u"PRÉMIO / ANO");
        for (int i = 1; i < 954; ++i) {
            const std::string ano = std::to_string(1901 + i / 8);
            linha(std::u16string(nomes[i % 9]) + u" (" + std::u16string(ano.begin(), ano.end()) + u")",
                  std::u16string(premios[i % 6]) + u" " + std::u16string(ano.begin(), ano.end()));
        }
        d.opcoes.cabecalho = u"Nobel";
        d.opcoes.atribuicao = u"Velmora Quiz \u2014 Orbek";
        return d;
    }();
    return d;
}

QString Q(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// A mesma tabela com o Qt: A4 a 72 ppp (1 unidade = 1 ponto), as mesmas faixas, medidas e fontes.
QByteArray PdfQt(const Dados& d)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter w(&buffer);
    w.setResolution(72);
    w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    w.setCreator(Q(d.opcoes.atribuicao));

    const double largura = 595.28, altura = 841.89;
    const double f = (largura - 40) / 576, linha = 22 * f;
    const int porPagina = static_cast<int>((altura - 100) / linha) - 1;
    QFont titulo(QStringLiteral("Arial"));
    titulo.setBold(true);
    titulo.setPointSizeF(24);
    QFont rodape(QStringLiteral("Arial"));
    rodape.setPointSizeF(8);
    QFont celula(QStringLiteral("Tahoma"));
    celula.setPointSizeF(13 * f);
    QFont cabecalho = celula;
    cabecalho.setBold(true);

    QPainter p(&w);
    const auto& t = d.tabela;
    const int dados = static_cast<int>(t.size()) - 1;
    const int paginas = std::max(1, (dados + porPagina - 1) / porPagina);
    const double x1 = 20 + 288 * f, x2 = largura - 20;
    for (int pg = 0; pg < paginas; ++pg) {
        if (pg > 0)
            w.newPage();
        const int primeira = 1 + pg * porPagina;
        const int ultima = std::min(static_cast<int>(t.size()), primeira + porPagina);
        const int linhas = 1 + ultima - primeira;
        p.fillRect(QRectF(20, 50, x2 - 20, linhas * linha), Qt::white);
        p.setPen(QPen(QColor(192, 192, 192), f));
        for (int i = 0; i <= linhas; ++i)
            p.drawLine(QPointF(20, 50 + i * linha), QPointF(x2, 50 + i * linha));
        for (double x : {20.0, x1, x2})
            p.drawLine(QPointF(x, 50), QPointF(x, 50 + linhas * linha));
        p.setPen(Qt::black);
        for (int i = 0; i < linhas; ++i) {
            const auto& l = i == 0 ? t[0] : t[static_cast<std::size_t>(primeira + i - 1)];
            p.setFont(i == 0 ? cabecalho : celula);
            const double y = 50 + i * linha;
            p.drawText(QRectF(20 + 2 * f, y, x1 - 20 - 2 * f, linha), Qt::AlignLeft | Qt::AlignVCenter, Q(l[0]));
            p.drawText(QRectF(x1 + 2 * f, y, x2 - x1 - 2 * f, linha), Qt::AlignLeft | Qt::AlignVCenter, Q(l[1]));
        }
        p.setFont(titulo);
        p.setPen(QColor(128, 0, 0));
        p.drawText(QRectF(5, 5, largura - 10, 30), Qt::AlignCenter, Q(d.opcoes.cabecalho));
        p.setFont(rodape);
        p.setPen(QColor(192, 192, 192));
        p.drawText(QRectF(5, altura - 35, largura - 10, 30), Qt::AlignCenter, Q(d.opcoes.atribuicao));
        p.setPen(QColor(128, 128, 128));
        p.drawText(QRectF(10, altura - 35, largura - 20, 30), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(pg + 1));
    }
    p.end();
    return bytes;
}

void BM_PdfNosso(benchmark::State& estado)
{
    const Dados& d = Tabela954();
    for (auto _ : estado)
        benchmark::DoNotOptimize(GerarPDF(d.tabela, d.opcoes));
}
BENCHMARK(BM_PdfNosso)->Unit(benchmark::kMillisecond);

void BM_PdfQt(benchmark::State& estado)
{
    const Dados& d = Tabela954();
    for (auto _ : estado)
        benchmark::DoNotOptimize(PdfQt(d));
}
BENCHMARK(BM_PdfQt)->Unit(benchmark::kMillisecond);

void BM_Csv(benchmark::State& estado)
{
    const Dados& d = Tabela954();
    for (auto _ : estado)
        benchmark::DoNotOptimize(GerarCSV(d.tabela, u';'));
}
BENCHMARK(BM_Csv)->Unit(benchmark::kMicrosecond);

// Guarda o tempo por iteração de cada medição para calcular a razão no fim.
class Relatorio : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> tempos; // nanossegundos por iteração
    std::set<std::string> medianas;
    static double Escala(benchmark::TimeUnit u)
    {
        switch (u) {
        case benchmark::kSecond: return 1e9;
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kMicrosecond: return 1e3;
        default: return 1;
        }
    }
    void ReportRuns(const std::vector<Run>& corridas) override
    {
        ConsoleReporter::ReportRuns(corridas);
        // Com repetições fica a mediana; sem elas, a única corrida.
        for (const auto& r : corridas) {
            const std::string nome = r.run_name.str();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medianas.insert(nome);
            else if (r.run_type != Run::RT_Iteration || r.iterations == 0 || medianas.count(nome))
                continue;
            tempos[nome] = r.GetAdjustedRealTime() * Escala(r.time_unit);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // O Tahoma vem do Wine, numa pasta que o Qt não procura por si.
    for (const char* f : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(f));

    const Dados& d = Tabela954();
    const std::string nosso = GerarPDF(d.tabela, d.opcoes);
    const QByteArray qt = PdfQt(d);
    const std::string csv = GerarCSV(d.tabela, u';');
    if (const char* pasta = std::getenv("VELMORA_BENCH_SAIDA")) {
        std::ofstream(std::string(pasta) + "/nosso.pdf", std::ios::binary) << nosso;
        std::ofstream(std::string(pasta) + "/qt.pdf", std::ios::binary).write(qt.constData(), qt.size());
    }
    std::printf("PDF %zu linhas: nosso %zu bytes, Qt %lld bytes, razão de tamanho %.3f (alvo <= 0.5)\n",
                d.tabela.size(), nosso.size(), static_cast<long long>(qt.size()),
                static_cast<double>(nosso.size()) / static_cast<double>(qt.size()));
    std::printf("CSV %zu linhas: %zu bytes\n", d.tabela.size(), csv.size());
    std::fflush(stdout);

    benchmark::Initialize(&argc, argv);
    Relatorio relatorio;
    benchmark::RunSpecifiedBenchmarks(&relatorio);
    benchmark::Shutdown();
    const auto& t = relatorio.tempos;
    if (t.count("BM_PdfNosso") && t.count("BM_PdfQt"))
        std::printf("Razão de tempo PDF (nosso / Qt): %.3f (alvo <= 1)\n", t.at("BM_PdfNosso") / t.at("BM_PdfQt"));
    if (t.count("BM_Csv"))
        std::printf("CSV: %.1f us por geração\n", t.at("BM_Csv") / 1000.0);
    return 0;
}
