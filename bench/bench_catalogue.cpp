// The product register's list (one page into the list model, and the count
// beside it) with every search field and filter, and the product searches
// that the sales screen opens, through the catalogue's own code.

#include "BenchSupport.h"
#include "ProductStore.h"
#include "ProdutoBusca.h"
#include "ProdutoListaModel.h"

#include <functional>
#include <string>
#include <vector>

using bench::runCounted;

namespace {

struct Caso {
    const char* name;
    std::function<FiltroLista()> filtro;  // may read sample values: run before timing
};

FiltroLista porTexto(FiltroLista::Campo campo, const QString& texto)
{
    FiltroLista f;
    f.campo = campo;
    f.texto = texto;
    return f;
}

FiltroLista com(std::function<void(FiltroLista&)> ajuste)
{
    FiltroLista f;
    ajuste(f);
    return f;
}

const std::vector<Caso>& casos()
{
    using F = FiltroLista;
    static const std::vector<Caso> list = {
        // What the list shows on opening: every product not deleted.
        {"descricao_vazia", [] { return FiltroLista{}; }},
        {"descricao_ANEL", [] { return porTexto(F::Descricao, QStringLiteral("ANEL")); }},
        {"descricao_BRINCO_INFANTIL", [] { return porTexto(F::Descricao, QStringLiteral("BRINCO INFANTIL")); }},
        // A text found anywhere in few descriptions, and in none.
        {"descricao_FILIGRANA_ROSE", [] { return porTexto(F::Descricao, QStringLiteral("FILIGRANA PEDRA FUSION FOLHEADO OURO ROSÊ")); }},
        {"descricao_sem_resultado", [] { return porTexto(F::Descricao, QStringLiteral("XYZ")); }},
        {"codigo_interno", [] { return porTexto(F::CodInterno, QStringLiteral("4711")); }},
        {"cod_fabricante",
         [] { return porTexto(F::CodFabricante, bench::sampleValue(QStringLiteral("cadprod"), QStringLiteral("codfabricante"), 5000)); }},
        {"codigo_barras", [] { return porTexto(F::CodBarras, bench::meta(QStringLiteral("sample_ean13"))); }},
        {"referencia", [] { return porTexto(F::Referencia, bench::meta(QStringLiteral("sample_referencia"))); }},
        {"aplicacao", [] { return porTexto(F::Aplicacao, QStringLiteral("XYZ")); }},
        {"secao", [] { return com([](F& f) { f.secao = 12; }); }},
        {"secao_e_ANEL", [] { return com([](F& f) { f.secao = 1; f.texto = QStringLiteral("ANEL"); }); }},
        {"departamento", [] { return com([](F& f) { f.departamento = 2; }); }},
        {"marca", [] { return com([](F& f) { f.marca = 7; }); }},
        {"sem_marca", [] { return com([](F& f) { f.semMarca = true; }); }},
        {"com_estoque", [] { return com([](F& f) { f.estoquePositivo = true; }); }},
        {"estoque_negativo", [] { return com([](F& f) { f.estoqueNegativo = true; }); }},
        {"materia_prima", [] { return com([](F& f) { f.materiaprima = QStringLiteral("S"); }); }},
        {"intermediario", [] { return com([](F& f) { f.materiaprima = QStringLiteral("I"); }); }},
        {"acabado_BRINCO_com_estoque", [] {
             return com([](F& f) {
                 f.materiaprima = QStringLiteral("N");
                 f.texto = QStringLiteral("BRINCO");
                 f.estoquePositivo = true;
             });
         }},
        {"revenda", [] { return com([](F& f) { f.revenda = QStringLiteral("S"); }); }},
        {"com_excluidos", [] { return com([](F& f) { f.naoExcluidos = false; }); }},
        {"sem_descricao", [] { return com([](F& f) { f.semDescricao = true; }); }},
        {"ocultar_veiculos_vendidos", [] { return com([](F& f) { f.ocultarVeiculosVendidos = true; }); }},
    };
    return list;
}

// The first page into the grid's model, as "Atualizar" and every filter
// change load it.
void BM_ListaProdutos(benchmark::State& state, const Caso& c)
{
    bench::guard(state, [&] {
        const FiltroLista f = c.filtro();
        ProductStore store(bench::db());
        ProdutoListaModel model(store);
        runCounted(state, [&](Db&) { model.recarregar(f); });
        state.counters["rows"] = model.rowCount();
    });
}

// "Quantidade:" beside the list: every matching row counted.
void BM_ContaProdutos(benchmark::State& state, const Caso& c)
{
    bench::guard(state, [&] {
        const FiltroLista f = c.filtro();
        ProductStore store(bench::db());
        qint64 n = 0;
        runCounted(state, [&](Db&) { n = store.contar(f); });
        state.counters["rows"] = double(n);
    });
}

// Scrolling to the end of the first page reads the next one.
void BM_ListaProdutos_SegundaPagina(benchmark::State& state)
{
    bench::guard(state, [&] {
        ProductStore store(bench::db());
        ProdutoListaModel model(store);
        bench::TimedStatements sent(bench::db());
        for (auto _ : state) {
            state.PauseTiming();
            model.recarregar(FiltroLista{});
            state.ResumeTiming();
            sent.measure([&] { model.fetchMore({}); });
        }
        sent.report(state);
        state.counters["rows"] = model.rowCount() - ProdutoListaModel::kPagina;
    });
}
BENCHMARK(BM_ListaProdutos_SegundaPagina)->UseRealTime()->Unit(benchmark::kMicrosecond);

// ------------------------------------------------------------ sales screen searches

struct Busca {
    const char* name;
    ProdutoBusca::FiltroProduto filtro;
    std::function<QString()> texto;
};

void BM_ProcuraProdutoInterno(benchmark::State& state, const Busca& b)
{
    bench::guard(state, [&] {
        const QString texto = b.texto();
        const ProdutoBusca::OpcoesProduto o;
        qint64 n = 0;
        runCounted(state, [&](Db& db) {
            n = qint64(ProdutoBusca::produtosInterno(db, b.filtro, texto, o, QStringLiteral("V")).size());
        });
        state.counters["rows"] = double(n);
    });
}

void BM_ProcuraProdutoEAN13(benchmark::State& state, const char* texto)
{
    bench::guard(state, [&] {
        const ProdutoBusca::OpcoesProduto o;
        qint64 n = 0;
        runCounted(state, [&](Db& db) { n = qint64(ProdutoBusca::produtosEAN13(db, QString::fromUtf8(texto), o).size()); });
        state.counters["rows"] = double(n);
    });
}

const bool registered = [] {
    for (const Caso& c : casos()) {
        benchmark::RegisterBenchmark((std::string("BM_ListaProdutos/") + c.name).c_str(), BM_ListaProdutos, c)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("BM_ContaProdutos/") + c.name).c_str(), BM_ContaProdutos, c)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    }
    using P = ProdutoBusca::FiltroProduto;
    static const std::vector<Busca> buscas = {
        {"descricao_vazia", P::Descricao, [] { return QString(); }},
        {"descricao_ANEL", P::Descricao, [] { return QStringLiteral("ANEL"); }},
        {"descricao_sem_resultado", P::Descricao, [] { return QStringLiteral("XYZ"); }},
        {"codigo_interno", P::CodigoInterno, [] { return QStringLiteral("4711"); }},
        {"codigo_barras", P::CodigoBarras, [] { return bench::meta(QStringLiteral("sample_ean13")); }},
        {"referencia", P::Referencia, [] { return bench::meta(QStringLiteral("sample_referencia")); }},
    };
    for (const Busca& b : buscas)
        benchmark::RegisterBenchmark((std::string("BM_ProcuraProdutoInterno/") + b.name).c_str(), BM_ProcuraProdutoInterno, b)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    for (const char* t : {"", "ANEL", "XYZ"})
        benchmark::RegisterBenchmark((std::string("BM_ProcuraProdutoEAN13/") + (*t ? t : "vazio")).c_str(), BM_ProcuraProdutoEAN13, t)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
