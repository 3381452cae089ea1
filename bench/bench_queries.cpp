// The product query's first page (and the count beside it) with its search
// kinds and filters, the stock matrix of the branches, and one product's
// branch history, through the query screens' own store and models.

#include "BenchSupport.h"
#include "ConsultaProdutosModel.h"
#include "IndiceProdutos.h"
#include "QueryStore.h"
#include "frmConsultaEstoque.h"

#include <functional>
#include <string>
#include <vector>

using bench::runCounted;

namespace {

struct Caso {
    const char* name;
    std::function<FiltroConsulta()> filtro;  // may read sample values: run before timing
};

FiltroConsulta porTexto(FiltroConsulta::Campo campo, const QString& texto)
{
    FiltroConsulta f;
    f.campo = campo;
    f.texto = texto;
    return f;
}

FiltroConsulta com(std::function<void(FiltroConsulta&)> ajuste)
{
    FiltroConsulta f;
    ajuste(f);
    return f;
}

const std::vector<Caso>& casos()
{
    using F = FiltroConsulta;
    static const std::vector<Caso> list = {
        // What the screen shows on opening.
        {"descricao_vazia", [] { return FiltroConsulta{}; }},
        {"descricao_ANEL", [] { return porTexto(F::Descricao, QStringLiteral("ANEL")); }},
        {"descricao_BRINCO_INFANTIL", [] { return porTexto(F::Descricao, QStringLiteral("BRINCO INFANTIL")); }},
        {"descricao_sem_resultado", [] { return porTexto(F::Descricao, QStringLiteral("XYZ")); }},
        // Where vehicles are sold the description kind also reads chassis and colour.
        {"descricao_com_veiculo_ANEL", [] { return com([](F& f) { f.texto = QStringLiteral("ANEL"); f.descricaoComVeiculo = true; }); }},
        {"descricao_com_veiculo_sem_resultado",
         [] { return com([](F& f) { f.texto = QStringLiteral("XYZ"); f.descricaoComVeiculo = true; }); }},
        {"codigo_interno", [] { return porTexto(F::CodInterno, QStringLiteral("4711")); }},
        {"codigo_barras", [] { return porTexto(F::CodBarras, bench::meta(QStringLiteral("sample_ean13"))); }},
        {"referencia", [] { return porTexto(F::Referencia, bench::meta(QStringLiteral("sample_referencia"))); }},
        {"com_estoque", [] { return com([](F& f) { f.comEstoque = true; }); }},
        {"sem_marca", [] { return com([](F& f) { f.semMarca = true; }); }},
        {"marca", [] { return com([](F& f) { f.marca = 7; }); }},
        {"secao", [] { return com([](F& f) { f.secao = 12; }); }},
        {"veiculos_vendidos_tambem", [] { return com([](F& f) { f.veiculoDisponivel = false; }); }},
    };
    return list;
}

// The workstation's product index, loaded once for the whole program.
IndiceTabela* indice()
{
    static std::shared_ptr<IndiceTabela> i = IndiceProdutos::criar();
    static const bench::LoadedIndex carregado = bench::loadIndex(*i);
    return carregado.index;
}

// The first page into the grid's model, as every keystroke and filter loads it.
void BM_ConsultaProdutos_PrimeiraPagina(benchmark::State& state, const Caso& c)
{
    bench::guard(state, [&] {
        const FiltroConsulta f = c.filtro();
        QueryStore store(bench::db());
        store.usarIndice(indice());
        ConsultaProdutosModel model(store);
        runCounted(state, [&](Db&) { model.recarregar(f); });
        state.counters["rows"] = model.rowCount();
    });
}

// "Quantidade:": every match counted, after the page is on screen.
void BM_ConsultaProdutos_Contagem(benchmark::State& state, const Caso& c)
{
    bench::guard(state, [&] {
        const FiltroConsulta f = c.filtro();
        QueryStore store(bench::db());
        store.usarIndice(indice());
        qint64 n = 0;
        runCounted(state, [&](Db&) { n = store.contarProdutos(f); });
        state.counters["rows"] = double(n);
    });
}

// The stock matrix as "Atualizar [F5]" opens it: the first page into the
// grid's model (and the count, which the index gives with it), from the
// index and, as while the index loads, from the server.
void BM_MatrizEstoque_PrimeiraPagina(benchmark::State& state, FiltroMatriz f, bool comIndice)
{
    bench::guard(state, [&] {
        QueryStore store(bench::db());
        if (comIndice)
            store.usarIndice(indice());
        MatrizModel model(store);
        runCounted(state, [&](Db&) { model.recarregar(f); });
        state.counters["rows"] = model.rowCount();
    });
}

// The whole matrix, page after page, as printing and the spreadsheet read it.
void BM_MatrizEstoque_Inteira(benchmark::State& state, FiltroMatriz f)
{
    bench::guard(state, [&] {
        QueryStore store(bench::db());
        store.usarIndice(indice());
        size_t n = 0;
        runCounted(state, [&](Db&) { n = store.matriz(f).linhas.size(); });
        state.counters["rows"] = double(n);
    });
}

// The history's product search (description or reference containing the text).
void BM_HistoricoBuscaProduto(benchmark::State& state, bool porReferencia, QString texto)
{
    bench::guard(state, [&] {
        QueryStore store(bench::db());
        store.usarIndice(indice());
        size_t n = 0;
        runCounted(state, [&](Db&) { n = store.buscaProdutos(porReferencia, texto, 201).size(); });
        state.counters["rows"] = double(n);
    });
}

// The busiest product's history in its branch, with its totals, without a period.
void BM_HistoricoFilial(benchmark::State& state)
{
    bench::guard(state, [&] {
        FiltroHistorico f;
        f.codprod = int(bench::metaInt(QStringLiteral("busy_product")));
        f.filial = int(bench::metaInt(QStringLiteral("busy_branch")));
        QueryStore store(bench::db());
        size_t n = 0;
        runCounted(state, [&](Db&) {
            n = store.historico(f).size();
            store.totaisHistorico(f);
        });
        state.counters["rows"] = double(n);
    });
}
BENCHMARK(BM_HistoricoFilial)->UseRealTime()->Unit(benchmark::kMicrosecond);

// What the history screen puts up first for that product: one page in its
// branch and in every branch (the totals follow after the page).
void BM_HistoricoFilial_PrimeiraPagina(benchmark::State& state, bool todasAsFiliais)
{
    bench::guard(state, [&] {
        FiltroHistorico f;
        f.codprod = int(bench::metaInt(QStringLiteral("busy_product")));
        if (!todasAsFiliais)
            f.filial = int(bench::metaInt(QStringLiteral("busy_branch")));
        QueryStore store(bench::db());
        size_t n = 0;
        runCounted(state, [&](Db&) { n = store.historicoPagina(f, std::nullopt, 201).size(); });
        state.counters["rows"] = double(n);
    });
}
BENCHMARK_CAPTURE(BM_HistoricoFilial_PrimeiraPagina, filial, false)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HistoricoFilial_PrimeiraPagina, todas, true)->UseRealTime()->Unit(benchmark::kMicrosecond);

const bool registered = [] {
    for (const Caso& c : casos()) {
        benchmark::RegisterBenchmark((std::string("BM_ConsultaProdutos_PrimeiraPagina/") + c.name).c_str(),
                                     BM_ConsultaProdutos_PrimeiraPagina, c)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("BM_ConsultaProdutos_Contagem/") + c.name).c_str(),
                                     BM_ConsultaProdutos_Contagem, c)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    }
    static const std::vector<std::pair<const char*, FiltroMatriz>> matrizes = {
        {"todos", FiltroMatriz{}},
        {"com_estoque", FiltroMatriz{false, QString(), true}},
        {"descricao_ANEL", FiltroMatriz{false, QStringLiteral("ANEL"), false}},
        {"codigo", FiltroMatriz{true, QStringLiteral("4711"), false}},
    };
    for (const auto& [nome, f] : matrizes) {
        for (bool comIndice : {true, false})
            benchmark::RegisterBenchmark(
                (std::string("BM_MatrizEstoque_PrimeiraPagina/") + nome + (comIndice ? "" : "/servidor")).c_str(),
                BM_MatrizEstoque_PrimeiraPagina, f, comIndice)
                ->UseRealTime()
                ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("BM_MatrizEstoque_Inteira/descricao_ANEL", BM_MatrizEstoque_Inteira,
                                 FiltroMatriz{false, QStringLiteral("ANEL"), false})
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    for (const char* t : {"ANEL", "BRINCO INFANTIL", "XYZ"})
        benchmark::RegisterBenchmark((std::string("BM_HistoricoBuscaProduto/descricao_") + t).c_str(),
                                     BM_HistoricoBuscaProduto, false, QString::fromUtf8(t))
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_HistoricoBuscaProduto/referencia", BM_HistoricoBuscaProduto, true,
                                 QStringLiteral("A1"))
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
