// The dashboard's figures as the screen reads them, each for a month and for
// a year ending on the generator's day, with the statements each sends (one
// per figure). The workshop figures read estoqueterceiro, which the generator
// does not fill: they measure an empty flow.

#include "BenchSupport.h"
#include "CargaPainel.h"
#include "PainelStore.h"
#include "SalesOrderStore.h"

#include <string>

namespace {

const char* const kNomes[] = {"vendas_por_dia", "vendas_por_mes", "produtos", "clientes", "revendedoras", "receber",
                              "estoque", "oficinas", "oficinas_por_mes"};

FiltroPainel periodo(bool ano)
{
    const QDate hoje = QDate::fromString(bench::meta(QStringLiteral("today")), Qt::ISODate);
    FiltroPainel f;
    f.ate = hoje;
    f.de = ano ? hoje.addYears(-1).addDays(1) : hoje.addMonths(-1).addDays(1);
    f.hoje = hoje;
    return f;
}

void BM_Painel(benchmark::State& state, int figura, bool ano)
{
    bench::guard(state, [&] {
        const FiltroPainel f = periodo(ano);
        PainelStore store(bench::db());
        size_t linhas = 0;
        bench::runCounted(state, [&](Db&) { linhas = painel::calcula(store, figura, f, Decimal(2)).linhas.size(); });
        state.counters["rows"] = double(linhas);
    });
}

// What the summary triggers add to the writes they follow: the same write
// with them and without (@tressolas_carga makes them stand aside; the undo
// runs the same way, so the summaries end as they began).
void semGatilhos(Db& db, bool sem) { db.exec(sem ? u"SET @tressolas_carga = 1" : u"SET @tressolas_carga = NULL"); }

// A sale of 100 items typed and saved (items, stock, snapshot).
void BM_Painel_GravaPedido100(benchmark::State& state, bool sem)
{
    bench::guard(state, [&] {
        Db& db = bench::db();
        SalesOrderStore store(db);
        const Rows produtos = db.query(
            u"select p.codprod, ifnull(p.punit,0) punit, ifnull(p.pcusto,0) pcusto from cadprod p"
            u" join estoquef e on e.codprod = p.codprod and e.codfilial = 1"
            u" where p.materiaprima = 'N' and p.Excluido = 'N' order by p.codprod limit 100 offset 2000");
        const Movimento m{1, QStringLiteral("BENCH"), 1};
        semGatilhos(db, sem);
        for (auto _ : state) {
            NovoPedido n;
            n.ipMaquina = QStringLiteral("127001");
            n.codusur = 1;
            n.usuario = QStringLiteral("BENCH");
            n.codcli = int(bench::metaInt(QStringLiteral("sample_wholesale_customer")));
            n.codfilial = 1;
            const qint64 numped = store.novoPedido(n);
            std::vector<ItemPedido> itens;
            for (const Row& r : produtos) {
                ItemPedido i;
                i.numped = numped;
                i.codcli = *n.codcli;
                i.codprod = int(r.integer(u"codprod"));
                i.punit = r.decimal(u"punit");
                i.qt = Decimal(1);
                i.total = i.punit;
                i.pcusto = r.decimal(u"pcusto");
                i.ptabela = i.punit;
                itens.push_back(i);
            }
            store.insereItens(itens, m);
            SalesOrderStore::Fechamento f;
            f.numped = numped;
            f.codcli = *n.codcli;
            f.tipo = QStringLiteral("I");
            store.fechaPedido(f, m);
            state.PauseTiming();
            db.transact([&] {
                db.exec(u"update estoquef e join (select codprod, sum(qt) qt from pedidoitens where numped = ? group by codprod) i "
                        u"on i.codprod = e.codprod set e.qt = e.qt + i.qt where e.codfilial = 1",
                        {numped});
                for (const char* t : {"pedidoitens", "extratoitens", "estoquefilial", "confpedidoitens", "confpedido", "pedido"})
                    db.exec(QStringLiteral("delete from `%1` where numped = ?").arg(QLatin1String(t)), {numped});
            });
            state.ResumeTiming();
        }
        semGatilhos(db, false);
    });
}

// A repricing chunk: cost and price of 2,000 products in one transaction,
// one statement per product as the repricing writes them.
void BM_Painel_Reajuste2000(benchmark::State& state, bool sem)
{
    bench::guard(state, [&] {
        Db& db = bench::db();
        const qint64 de = db.scalar(u"select min(codprod) from cadprod").toLongLong() + 5000;
        auto aplica = [&](const char* fator) {
            db.transact([&] {
                for (qint64 c = de; c < de + 2000; ++c)
                    db.exec(QStringLiteral("update cadprod set pcusto = round(pcusto * %1, 4), punit = round(punit * %1, 4) "
                                           "where codprod = ?").arg(QLatin1String(fator)),
                            {c});
            });
        };
        semGatilhos(db, sem);
        for (auto _ : state) {
            aplica("2");
            state.PauseTiming();
            aplica("0.5");
            state.ResumeTiming();
        }
        semGatilhos(db, false);
    });
}

const bool registered = [] {
    for (bool sem : {false, true}) {
        benchmark::RegisterBenchmark(sem ? "BM_Painel_GravaPedido100/sem_gatilhos" : "BM_Painel_GravaPedido100/com_gatilhos",
                                     BM_Painel_GravaPedido100, sem)
            ->Iterations(10)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(sem ? "BM_Painel_Reajuste2000/sem_gatilhos" : "BM_Painel_Reajuste2000/com_gatilhos",
                                     BM_Painel_Reajuste2000, sem)
            ->Iterations(3)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (int i = 0; i < painel::kFiguras; ++i)
        for (bool ano : {false, true})
            benchmark::RegisterBenchmark((std::string("BM_Painel/") + kNomes[i] + (ano ? "/ano" : "/mes")).c_str(),
                                         BM_Painel, i, ano)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
