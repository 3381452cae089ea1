// The data layer and the shared helpers, against a generated database. The
// searches of the registers and the sales screen are measured through their
// stores in bench_catalogue, bench_customers and bench_sales.

#include "BenchSupport.h"
#include "Decimal.h"
#include "Formato.h"

#include <QString>
#include <vector>

using bench::runCounted;

namespace {

// ------------------------------------------------------------ data layer

void BM_Db_PointSelect(benchmark::State& state)
{
    bench::guard(state, [&] {
        bench::Spread codes(bench::metaInt(QStringLiteral("products")));
        runCounted(state, [&](Db& db) {
            Row r = db.first(u"select * from cadprod where codprod = ?", {codes.next()});
            benchmark::DoNotOptimize(r);
        });
    });
}
BENCHMARK(BM_Db_PointSelect)->UseRealTime()->Unit(benchmark::kMicrosecond);

// All the items of an order of 1,000 lines, every column.
void BM_Db_Select1000Rows(benchmark::State& state)
{
    bench::guard(state, [&] {
        const qint64 numped = bench::metaInts(QStringLiteral("big_orders")).front();
        runCounted(state, [&](Db& db) {
            Rows rows = db.query(u"select * from pedidoitens where numped = ? order by coditem", {numped});
            if (rows.size() != 1000)
                throw DbError(-1, QStringLiteral("o pedido %1 não tem 1000 itens").arg(numped), QString(), QString());
            benchmark::DoNotOptimize(rows);
        });
    });
}
BENCHMARK(BM_Db_Select1000Rows)->UseRealTime()->Unit(benchmark::kMicrosecond);

// One unit of work with five relative branch-stock changes, as an item
// insertion or removal sends them. Every other iteration gives the same five
// products their unit back, and a last one-sided batch is undone after the
// timing, so the database is left as it was found.
void BM_Db_TransactionStockUpdates(benchmark::State& state)
{
    const QString kBaixa = QStringLiteral("update estoquef set qt = qt - ? where codprod = ? and codfilial = ?");
    bench::guard(state, [&] {
        bench::Spread codes(bench::metaInt(QStringLiteral("products")));
        Db& db = bench::db();
        std::vector<qint64> taken;  // products that are one unit short
        auto move = [&](const std::vector<qint64>& batch, int qt) {
            db.transact([&] {
                for (qint64 code : batch)
                    db.exec(kBaixa, {qt, code, 1});
            });
        };
        {
            bench::StatementCounter counter(db);
            for (auto _ : state) {
                if (taken.empty()) {
                    for (int i = 0; i < 5; ++i)
                        taken.push_back(codes.next());
                    move(taken, 1);
                } else {
                    move(taken, -1);
                    taken.clear();
                }
            }
            counter.report(state);
        }
        if (!taken.empty())
            move(taken, -1);
    });
}
BENCHMARK(BM_Db_TransactionStockUpdates)->UseRealTime()->Unit(benchmark::kMicrosecond);

// ------------------------------------------------------------ helpers (no database)

void BM_FormatFloat(benchmark::State& state)
{
    const Decimal v = *Decimal::parse(u"1234567.891");
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatFloat(QStringLiteral("#,##0.00"), v));
    state.counters["stmts"] = 0;
}
BENCHMARK(BM_FormatFloat);

void BM_LerNumero(benchmark::State& state)
{
    const QString typed = QStringLiteral("1.234.567,89");
    for (auto _ : state)
        benchmark::DoNotOptimize(LerNumero(typed));
    state.counters["stmts"] = 0;
}
BENCHMARK(BM_LerNumero);

}  // namespace
