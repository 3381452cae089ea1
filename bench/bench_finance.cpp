// The receivables list ("Títulos": its first page, and a customer's open
// titles) and a settlement of 10 titles, through the finance store as the
// screens run them. A data set without open receivables gets them first:
// three per customer and twelve for the first customers (marked, kept for
// the next runs); every settlement is reversed and removed outside the
// timed part, so the titles stay as they were.

#include "BenchSupport.h"
#include "FinanceStore.h"

#include <vector>

namespace {

// Page size passed to both list calls below.
constexpr int kPagina = 200;
// Written into nossonumero of every seeded title; it is how the seeding is detected and how
// clientesComDez finds its customers.
constexpr auto kMarca = u"BENCH";

void garanteTitulos(Db& db)
{
    // Both inserts share one transaction, so a single marked row means both sets are already
    // present.
    if (db.scalar(u"select count(*) from contasreceber where nossonumero=?", {QString::fromUtf16(kMarca)}).toLongLong() > 0)
        return;
    // Due dates spread around today, so the list holds late and not yet due titles.
    db.transact([&] {
        // Titles n=1..3 per customer. For codcli 200 and n=2: value 100 + 200%97 + 2 = 108, and
        // the due day is 200%90 - 45 + 60 = 35 days ahead. With n=1 the offsets run from -15 to
        // +74 days.
        db.exec(u"insert into contasreceber (codcli, parcela, vlliq, vlorigin, dtfaturamento, dtvencimento, acertado, moeda,"
                u" moedaorig, avulso, nossonumero)"
                u" select c.codcli, concat(n.n,'/3'), 100 + (c.codcli % 97) + n.n, 100 + (c.codcli % 97) + n.n,"
                u" current_date - interval 60 day, current_date + interval ((c.codcli % 90) - 45 + n.n * 30) day,"
                u" 'N', 2, 2, 'S', ?"
                u" from cadcliente c cross join (select 1 n union all select 2 union all select 3) n",
                {QString::fromUtf16(kMarca)});
        // The first 20 customers by code get twelve more titles due n*7 - 40 days from today, from
        // -33 (n=1) to +44 (n=12). They end with fifteen marked titles, so clientesComDez can find
        // them.
        db.exec(u"insert into contasreceber (codcli, parcela, vlliq, vlorigin, dtfaturamento, dtvencimento, acertado, moeda,"
                u" moedaorig, avulso, nossonumero)"
                u" select c.codcli, concat(n.n,'/12'), 50 + n.n, 50 + n.n, current_date - interval 60 day,"
                u" current_date + interval (n.n * 7 - 40) day, 'N', 2, 2, 'S', ?"
                u" from (select codcli from cadcliente order by codcli limit 20) c cross join"
                u" (select 1 n union all select 2 union all select 3 union all select 4 union all select 5 union all"
                u"  select 6 union all select 7 union all select 8 union all select 9 union all select 10 union all"
                u"  select 11 union all select 12) n",
                {QString::fromUtf16(kMarca)});
    });
}

// Up to 20 customers, in code order, that still have at least 10 marked titles without dtquitacao.
// The result is empty if those titles were settled and never reversed.
std::vector<qint64> clientesComDez(Db& db)
{
    std::vector<qint64> r;
    for (const Row& x : db.query(u"select codcli from contasreceber where dtquitacao is null and nossonumero=?"
                                 u" group by codcli having count(*)>=10 order by codcli limit 20",
                                 {QString::fromUtf16(kMarca)}))
        r.push_back(x.integer(u"codcli"));
    return r;
}

void BM_Titulos_PrimeiraPagina(benchmark::State& state)
{
    bench::guard(state, [&] { garanteTitulos(bench::db()); });
    FinanceStore s(bench::db());
    // The situacao value comes from the Arg registered below. The filter is built again in each
    // timed pass.
    const int situacao = int(state.range(0));
    bench::runCounted(state, [&](Db&) {
        FiltroTitulos f;
        f.situacao = situacao;
        benchmark::DoNotOptimize(s.titulos(f, kPagina));
    });
}
// One run per situacao: open, overdue and all.
BENCHMARK(BM_Titulos_PrimeiraPagina)->Arg(FiltroTitulos::Abertos)->Arg(FiltroTitulos::Vencidos)->Arg(FiltroTitulos::Todos)
    ->ArgName("situacao")->Unit(benchmark::kMillisecond);

void BM_Titulos_AbertosDoCliente(benchmark::State& state)
{
    bench::guard(state, [&] { garanteTitulos(bench::db()); });
    FinanceStore s(bench::db());
    // The highest customer code bounds the codes that Spread hands out, one per pass.
    const qint64 maxCli = bench::db().scalar(u"select max(codcli) from cadcliente").toLongLong();
    bench::Spread clientes(maxCli);
    bench::runCounted(state, [&](Db&) { benchmark::DoNotOptimize(s.abertosDoCliente(clientes.next(), kPagina)); });
}
BENCHMARK(BM_Titulos_AbertosDoCliente)->Unit(benchmark::kMillisecond);

void BM_Baixa_DezTitulos(benchmark::State& state)
{
    bench::guard(state, [&] {
        Db& db = bench::db();
        garanteTitulos(db);
        const std::vector<qint64> clientes = clientesComDez(db);
        if (clientes.empty()) {
            bench::fail(state, QStringLiteral("nenhum cliente com 10 títulos em aberto"));
            return;
        }
        FinanceStore s(db);
        const OperadorFinanceiro op{1, QStringLiteral("BENCH"), 1};
        const Liquidacao::Encargos enc{Decimal::parse(u"0.0333").value(), Decimal(2)};
        bench::TimedStatements stmts(db);
        // Round-robin index: with 20 customers, pass 21 settles the first customer's titles again.
        // This only works because each pass reverses and deletes its settlement.
        size_t i = 0;
        for (auto _ : state) {
            state.PauseTiming();
            const qint64 codcli = clientes[i++ % clientes.size()];
            PedidoBaixa p;
            p.codcli = codcli;
            p.codmoeda = 1;
            p.encargos = enc;
            // Asks for 10 and still stops at 10, so the settlement never carries more than ten
            // titles.
            for (const Row& r : s.abertosDoCliente(codcli, 10)) {
                if (p.titulos.size() == 10)
                    break;
                p.titulos.push_back({r.integer(u"codrec"), r.date(u"dtvencimento"), r.decimal(u"vlliq")});
            }
            // Everything owed but 10 of the last one's principal: a partial payment with a rest.
            const Liquidacao::Plano plano = Liquidacao::planeja(p.titulos, Decimal::parse(u"1000000").value(), s.hoje(), enc);
            p.valorRecebido = plano.devido - Decimal(10);
            state.ResumeTiming();
            // Only the settlement itself is timed. stmts measures the statements it runs.
            const ResultadoBaixa res = stmts.measure([&] { return s.baixa(p, op); });
            state.PauseTiming();
            // The reversal comes first, so the titles are open again. Then the item rows are
            // deleted before their header.
            s.estorna(res.codbaixa, QStringLiteral("benchmark"), op);
            db.transact([&] {
                db.exec(u"delete from finbaixaitem where codbaixa=?", {res.codbaixa});
                db.exec(u"delete from finbaixa where codbaixa=?", {res.codbaixa});
                // Removes the log lines that settling and reversing wrote for operator BENCH.
                db.exec(u"delete from log_sistema where log like 'BAIXA % USUARIO BENCH' or log like 'ESTORNO DA BAIXA % USUARIO BENCH %'");
            });
            state.ResumeTiming();
        }
        // Reports the statement measurements gathered over all passes.
        stmts.report(state);
    });
}
BENCHMARK(BM_Baixa_DezTitulos)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
