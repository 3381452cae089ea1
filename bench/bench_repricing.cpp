// Repricing over the generated catalogue: the preview's first page (whole
// catalogue and one department; the generated products have no indices, which
// costs a page the same), the preview's count and totals, and a batch
// applied to every product (fixed chunks of 2,000 and of 500, and chunks
// sized to last 50 ms with at most 2,000 as the screen writes) with the time
// of each chunk and per 1,000 products, while another
// connection keeps typing item-like stock updates on random products and
// records how long each waited. The batch is undone and the indices the
// benchmark gave the products are taken away again, so the data is left as
// generated.

#include "BenchSupport.h"
#include "RepricingStore.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

Decimal d(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }

// The generator leaves the indices empty; the products get typical ones for
// the run (and lose them afterwards), in key ranges so that no statement
// holds the whole table.
void indices(Db& db, bool por)
{
    const qint64 max = db.scalar(u"select ifnull(max(codprod), 0) from cadprod").toLongLong();
    for (qint64 de = 0; de <= max; de += 20000) {
        if (por)
            db.exec(u"update cadprod set indouro = 0.55, indbanho = 0.25, indmaodeobra = 0.2 "
                    u"where codprod > ? and codprod <= ? and indouro is null",
                    {de, de + 20000});
        else
            db.exec(u"update cadprod set indouro = null, indbanho = null, indmaodeobra = null "
                    u"where codprod > ? and codprod <= ? and indouro = 0.55 and indbanho = 0.25 and indmaodeobra = 0.2",
                    {de, de + 20000});
    }
}

// Held for the run that writes: only the products that got the indices lose them.
struct Indices {
    Indices() { indices(bench::db(), true); }
    ~Indices()
    {
        try {
            indices(bench::db(), false);
        } catch (const DbError&) {
        }
    }
};

RegraReajuste regra()
{
    RegraReajuste r;
    r.variacao = {d("0.05"), d("0.02"), d("0.01")};
    r.colunas = {QStringLiteral("punit"), QStringLiteral("PrAtacado")};
    r.arredondamento = reajuste::Arredondamento::Final90;
    return r;
}

void BM_Reajuste_PrimeiraPagina(benchmark::State& state)
{
    bench::guard(state, [&] {
        RepricingStore s(bench::db());
        RegraReajuste r = regra();
        if (state.range(0) == 1)
            r.filtro.departamento = int(bench::db().scalar(u"select min(coddepto) from caddepartamento").toInt());
        size_t linhas = 0;
        bench::runCounted(state, [&](Db&) { linhas = s.pagina(r, 0, 100).size(); });
        state.counters["rows"] = double(linhas);
    });
}
BENCHMARK(BM_Reajuste_PrimeiraPagina)->Arg(0)->Arg(1)->ArgName("depto")->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Reajuste_ContagemETotais(benchmark::State& state)
{
    bench::guard(state, [&] {
        RepricingStore s(bench::db());
        qint64 produtos = 0;
        bench::runCounted(state, [&](Db&) { produtos = s.resumo(regra())->produtos; });
        state.counters["rows"] = double(produtos);
    });
}
BENCHMARK(BM_Reajuste_ContagemETotais)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Another workstation: item-like stock updates (down and up again, one
// transaction each) on products spread over the catalogue, until told to stop.
struct Vendas {
    std::atomic<bool> parar{false};
    std::vector<double> esperas;  // ms of each
    QString erro;

    void rodar(ConnectionParams p, qint64 max)
    {
        try {
            Db db(QStringLiteral("bench-venda"));
            db.open(p);
            bench::Spread codigos(max, 777);
            while (!parar) {
                const qint64 codprod = codigos.next();
                QElapsedTimer t;
                t.start();
                db.transact([&] {
                    db.exec(u"update cadprod set qtestoque = IFNULL(qtestoque,0) - 1 where codprod = ?", {codprod});
                    db.exec(u"update cadprod set qtestoque = IFNULL(qtestoque,0) + 1 where codprod = ?", {codprod});
                });
                esperas.push_back(double(t.nsecsElapsed()) / 1e6);
                QThread::msleep(2);
            }
        } catch (const DbError& e) {
            erro = e.message();
        }
    }
};

void BM_Reajuste_AplicarCatalogo(benchmark::State& state)
{
    bench::guard(state, [&] {
        const Indices comIndices;
        Db& db = bench::db();
        RepricingStore s(db);
        s.tamanhoDoBloco = int(state.range(0));
        s.alvoBlocoMs = int(state.range(1));
        const qint64 max = db.scalar(u"select max(codprod) from cadprod").toLongLong();
        std::vector<double> blocos;
        double desfazerMs = 0;
        qint64 precos = 0, produtos = 0;
        Vendas vendas;
        for (auto _ : state) {
            const int lote = s.criarLote(regra(), 1, QStringLiteral("BENCH"));
            std::thread venda([&] { vendas.rodar(db.params(), max); });
            for (bool fim = false; !fim;) {
                QElapsedTimer t;
                t.start();
                const PassoLote p = s.aplicarBloco(lote, 1, QStringLiteral("BENCH"));
                blocos.push_back(double(t.nsecsElapsed()) / 1e6);
                precos += p.precos;
                produtos += p.produtos;
                fim = p.fim;
            }
            vendas.parar = true;
            venda.join();
            state.PauseTiming();
            QElapsedTimer t;
            t.start();
            while (!s.desfazerBloco(lote, 1, QStringLiteral("BENCH")).fim) {
            }
            desfazerMs = double(t.nsecsElapsed()) / 1e6;
            db.exec(u"delete from historicopreco where CodLote = ?", {lote});
            db.exec(u"delete from reajustelote where CodLote = ?", {lote});
            state.ResumeTiming();
        }
        if (!vendas.erro.isEmpty())
            bench::fail(state, QStringLiteral("venda na outra conexão: ") + vendas.erro);
        double totalMs = 0;
        for (double b : blocos)
            totalMs += b;
        std::sort(blocos.begin(), blocos.end());
        std::sort(vendas.esperas.begin(), vendas.esperas.end());
        auto q = [](const std::vector<double>& v, double f) { return v.empty() ? 0.0 : v[std::min(v.size() - 1, size_t(f * double(v.size())))]; };
        state.counters["chunks"] = double(blocos.size());
        state.counters["chunk_p50_ms"] = q(blocos, 0.5);
        state.counters["chunk_max_ms"] = blocos.empty() ? 0.0 : blocos.back();
        state.counters["rows"] = double(precos);
        state.counters["ms_per_1000"] = produtos > 0 ? totalMs * 1000.0 / double(produtos) : 0.0;
        state.counters["undo_ms"] = desfazerMs;
        state.counters["sales"] = double(vendas.esperas.size());
        state.counters["p50_ms"] = q(vendas.esperas, 0.5);
        state.counters["p95_ms"] = q(vendas.esperas, 0.95);
        state.counters["max_ms"] = vendas.esperas.empty() ? 0.0 : vendas.esperas.back();
    });
}
BENCHMARK(BM_Reajuste_AplicarCatalogo)
    ->Args({2000, 0})
    ->Args({500, 0})
    ->Args({2000, 50})
    ->ArgNames({"bloco", "alvo_ms"})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
