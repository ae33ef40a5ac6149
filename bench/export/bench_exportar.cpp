// A tabela dos Nobel (954 linhas, a maior): o nosso PDF contra o QPdfWriter do Qt a desenhar a mesma
// tabela com as mesmas fontes e medidas; e o CSV.
//
// Quente: Google Benchmark, muitas gerações no mesmo processo.
// Primeira exportação: `--primeira=nosso` ou `--primeira=qt` gera um só PDF num processo novo, depois
// da preparação que o jogo já fez quando o jogador exporta (aplicação Qt, fontes registadas e a base
// de fontes do Qt lida), e escreve "ms bytes". O scripts/bench.sh intercala os dois em pares.
#include "bank/banco.h"
#include "export/exportar.h"
#include "export/fontes_embutidas.h"
#include "engine/jogo.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>

using namespace velmora;

namespace {

struct Dados {
    Tabela tabela;
    OpcoesPDF opcoes;
};

// A tabela dos Nobel (954 linhas com o cabeçalho, a maior) como a listagem a exporta: mesmo
// cabeçalho, mesmo título, mesmas medidas da grelha e mesma atribuição.
const Dados& TabelaNobel()
{
    static const Dados d = [] {
        Dados d;
        const EntradaListagem& e = Listagem(ListagemDaCategoria(2));
        d.tabela.push_back({e.cabecalho0, e.cabecalho1});
        for (std::int32_t r = 0; r < NumLinhas(e.categoria); ++r)
            d.tabela.push_back({Chave(e.categoria, r), Resposta(e.categoria, r)});
        d.opcoes.cabecalho = std::u16string(e.nomeExportacao);
        d.opcoes.atribuicao = std::u16string(TextoAtribuicao);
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
    const Dados& d = TabelaNobel();
    for (auto _ : estado)
        benchmark::DoNotOptimize(GerarPDF(d.tabela, d.opcoes));
}
BENCHMARK(BM_PdfNosso)->Unit(benchmark::kMillisecond);

void BM_PdfQt(benchmark::State& estado)
{
    const Dados& d = TabelaNobel();
    for (auto _ : estado)
        benchmark::DoNotOptimize(PdfQt(d));
}
BENCHMARK(BM_PdfQt)->Unit(benchmark::kMillisecond);

void BM_Csv(benchmark::State& estado)
{
    const Dados& d = TabelaNobel();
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

// Resultados para a tabela final do scripts/bench.sh ("chave<TAB>valor"), se pedida.
void Registar(const char* chave, double valor)
{
    if (const char* f = std::getenv("VELMORA_BENCH_RESULTADOS"))
        if (std::FILE* saida = std::fopen(f, "a")) {
            std::fprintf(saida, "%s\t%.4f\n", chave, valor);
            std::fclose(saida);
        }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Os Tahoma que o nosso PDF embebe, os embutidos no executável; e a base de fontes do Qt fica lida,
    // como no jogo quando o jogador exporta.
    for (FonteEmbutida f : {FonteEmbutida::Tahoma, FonteEmbutida::TahomaNegrito}) {
        const std::string_view bytes = BytesFonte(f);
        QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    QFontDatabase::families();

    const Dados& d = TabelaNobel();
    for (int i = 1; i < argc; ++i) {
        const char* primeira = std::strncmp(argv[i], "--primeira=", 11) == 0 ? argv[i] + 11 : nullptr;
        if (!primeira)
            continue;
        const bool nosso = std::strcmp(primeira, "nosso") == 0;
        const auto inicio = std::chrono::steady_clock::now();
        const std::size_t bytes = nosso ? GerarPDF(d.tabela, d.opcoes).size() : static_cast<std::size_t>(PdfQt(d).size());
        const auto fim = std::chrono::steady_clock::now();
        std::printf("%.3f %zu\n", std::chrono::duration<double, std::milli>(fim - inicio).count(), bytes);
        return 0;
    }

    const std::string nosso = GerarPDF(d.tabela, d.opcoes);
    const QByteArray qt = PdfQt(d);
    const std::string csv = GerarCSV(d.tabela, u';');
    if (const char* pasta = std::getenv("VELMORA_BENCH_SAIDA")) {
        std::ofstream(std::string(pasta) + "/nosso.pdf", std::ios::binary) << nosso;
        std::ofstream(std::string(pasta) + "/qt.pdf", std::ios::binary).write(qt.constData(), qt.size());
    }
    const double razaoTamanho = static_cast<double>(nosso.size()) / static_cast<double>(qt.size());
    std::printf("PDF %zu linhas: nosso %zu bytes, Qt %lld bytes, razão de tamanho %.3f\n", d.tabela.size(),
                nosso.size(), static_cast<long long>(qt.size()), razaoTamanho);
    std::printf("CSV %zu linhas: %zu bytes\n", d.tabela.size(), csv.size());
    std::fflush(stdout);
    Registar("pdf.tamanho_qt", razaoTamanho);

    benchmark::Initialize(&argc, argv);
    Relatorio relatorio;
    benchmark::RunSpecifiedBenchmarks(&relatorio);
    benchmark::Shutdown();
    const auto& t = relatorio.tempos;
    if (t.count("BM_PdfNosso") && t.count("BM_PdfQt")) {
        const double razao = t.at("BM_PdfNosso") / t.at("BM_PdfQt");
        std::printf("Razão de tempo do PDF quente (nosso / Qt): %.3f\n", razao);
        Registar("pdf.quente_qt", razao);
    }
    if (t.count("BM_Csv")) {
        std::printf("CSV: %.3f ms por geração\n", t.at("BM_Csv") / 1e6);
        Registar("csv.ms", t.at("BM_Csv") / 1e6);
    }
    return 0;
}
