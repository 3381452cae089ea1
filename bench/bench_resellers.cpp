// Reseller bags: one scan (the piece's lookup and the bag grid's update, as
// the screen does it), and the settlement of bags of 50 and 500 pieces, whose
// statement count must not grow with the pieces.
//
// The settlement issues its bag and undoes everything with the timer paused,
// so the data is left as the generator made it.

#include "BenchSupport.h"
#include "Formato.h"
#include "ResellerStore.h"

#include <QStandardItemModel>
#include <algorithm>

namespace {

constexpr int kFilial = 1;

QuemMove quem() { return {1, QStringLiteral("BENCH"), kFilial}; }

// What the screen does after a scan of a product already in the bag: its
// row's quantity and total drawn again, the bag's totals summed again.
void atualizaGrade(QStandardItemModel& m, std::vector<std::pair<ProdutoMaleta, Decimal>>& pecas, const ProdutoMaleta& p)
{
    size_t linha = 0;
    while (linha < pecas.size() && pecas[linha].first.codprod != p.codprod)
        ++linha;
    if (linha == pecas.size())
        linha = 0;
    pecas[linha].second += Decimal(1);
    const Decimal q = pecas[linha].second;
    m.item(int(linha), 2)->setText(FormatFloat(QStringLiteral("0.####"), q));
    m.item(int(linha), 4)->setText(FormatMoeda((q * p.preco).rounded(2)));
    Decimal total, qt;
    for (const auto& [x, n] : pecas) {
        total += (n * x.preco).rounded(2);
        qt += n;
    }
    benchmark::DoNotOptimize(total);
}

void BM_LeituraPeca(benchmark::State& state)
{
    bench::guard(state, [&] {
        ResellerStore store(bench::db());
        const QString ean = bench::meta(QStringLiteral("sample_ean13"));
        // A bag already holding 500 rows, as at the end of a long issue.
        const ProdutoMaleta p0 = store.produto(ean, kFilial);
        if (!p0.achado())
            throw DbError(-1, QStringLiteral("produto %1 não encontrado").arg(ean), QString(), QString());
        std::vector<std::pair<ProdutoMaleta, Decimal>> pecas(500, {p0, Decimal(1)});
        QStandardItemModel modelo(0, 5);
        for (const auto& [x, n] : pecas)
            modelo.appendRow({new QStandardItem(x.referencia), new QStandardItem(x.descricao), new QStandardItem(QStringLiteral("1")),
                              new QStandardItem(FormatMoeda(x.preco)), new QStandardItem(FormatMoeda(x.preco))});
        bench::runCounted(state, [&](Db&) {
            const ProdutoMaleta p = store.produto(ean, kFilial);
            atualizaGrade(modelo, pecas, p);
        });
    });
}
BENCHMARK(BM_LeituraPeca)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_AcertoMaleta(benchmark::State& state)
{
    const int pecas = int(state.range(0));
    bench::guard(state, [&] {
        Db& db = bench::db();
        ResellerStore store(db);
        const int codcli = int(bench::metaInt(QStringLiteral("sample_wholesale_customer")));
        // Half of the pieces come back; 250 products of two pieces, or 25.
        const int produtos = pecas / 2;
        const Rows rows = db.query(u"SELECT codprod, ifnull(punit,0) punit FROM cadprod WHERE materiaprima='N' AND Excluido='N'"
                                   u" AND ifnull(Veiculo,'N')='N' ORDER BY codprod LIMIT ?",
                                   {produtos});
        if (int(rows.size()) < produtos)
            throw DbError(-1, QStringLiteral("produtos insuficientes"), QString(), QString());
        NovaMaleta m;
        m.codcli = codcli;
        m.vencimento = QDate::currentDate().addDays(30);
        m.liberacao = QStringLiteral("BENCH");
        std::vector<DevolucaoMaleta> devs;
        for (const Row& r : rows) {
            m.pecas.push_back({int(r.integer(u"codprod")), Decimal(2), r.decimal(u"punit")});
            devs.push_back({int(r.integer(u"codprod")), Decimal(1), {}});
        }
        // Bound, like every other value: "?, ?, …" for the products.
        QStringList marcas;
        Params params{kFilial};
        for (const Row& r : rows) {
            marcas << QStringLiteral("?");
            params.push_back(r.integer(u"codprod"));
        }
        const Rows estoqueAntes =
            db.query(QStringLiteral("SELECT codprod, qt FROM estoquef WHERE codfilial=? AND codprod IN (%1)").arg(marcas.join(u',')), params);
        std::vector<qint64> semLinha;
        for (const Row& r : rows)
            if (std::none_of(estoqueAntes.begin(), estoqueAntes.end(), [&](const Row& x) { return x.integer(u"codprod") == r.integer(u"codprod"); }))
                semLinha.push_back(r.integer(u"codprod"));
        bench::TimedStatements sent(db);
        for (auto _ : state) {
            state.PauseTiming();
            const qint64 hist0 = db.scalar(u"SELECT ifnull(max(codestoque),0) FROM estoquefilial").toLongLong();
            const ResultadoEmissao e = store.emiteMaleta(m, quem());
            state.ResumeTiming();
            const ResultadoAcerto r = sent.measure([&] { return store.acertaMaleta(e.codmaleta, devs, {1, 1, 3, QDate::currentDate()}, quem()); });
            state.PauseTiming();
            if (!r.recusa.isEmpty())
                bench::fail(state, r.recusa);
            db.transact([&] {
                // A stock left NULL by the generator goes back to NULL, not to zero.
                for (const Row& x : estoqueAntes)
                    db.exec(u"UPDATE estoquef SET qt=? WHERE codprod=? AND codfilial=?",
                            {x.isNull(u"qt") ? Param(nullptr) : Param(x.decimal(u"qt")), x.integer(u"codprod"), kFilial});
                for (const qint64 cod : semLinha)
                    db.exec(u"DELETE FROM estoquef WHERE codprod=? AND codfilial=?", {cod, kFilial});
                db.exec(u"DELETE FROM estoquefilial WHERE codestoque>?", {hist0});
                for (const char16_t* t : {u"pedidoitens", u"confpedidoitens", u"confpedido", u"extratoitens", u"contasreceber",
                                          u"cadformapag", u"pedido"})
                    db.exec(QStringLiteral("DELETE FROM %1 WHERE numped=?").arg(QString::fromUtf16(t)), {r.numped});
                db.exec(u"DELETE FROM maletaitens WHERE codmaleta=?", {e.codmaleta});
                db.exec(u"DELETE FROM maleta WHERE codmaleta=?", {e.codmaleta});
            });
            state.ResumeTiming();
        }
        sent.report(state);
        state.counters["pecas"] = pecas;
    });
}
BENCHMARK(BM_AcertoMaleta)->Arg(50)->Arg(500)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
