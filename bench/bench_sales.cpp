// The sales order screen's work through SalesOrderStore and the pricing
// rules: the product lookup by each search type and as the item panel does
// it, one item insertion with its stock and totals writes, an item with the
// screen's refresh on a small order and on one of 1,000 items (and the full
// re-read for comparison), the totals of an order of 1,000 items, opening
// such an order into the item grid's model, saving an order. The stock
// matrix and the branch history are measured through their screens' store
// in bench_queries.
//
// Benchmarks that write undo their writes with the timer paused, so that the
// data is left as the generator made it (scripts/bench checks it).

#include "BenchSupport.h"
#include "Formato.h"
#include "GradeItens.h"
#include "SalesOrderStore.h"
#include "pricing.h"

#include <QColor>
#include <QStandardItemModel>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

using bench::runCounted;

namespace {

constexpr int kFilial = 1;
constexpr int kUsuario = 1;
constexpr int kVendedor = 3;

Movimento movimento()
{
    Movimento m;
    m.codusur = kUsuario;
    m.usuario = QStringLiteral("BENCH");
    m.codfilial = kFilial;
    return m;
}

// ------------------------------------------------------------ product lookup

struct Chave {
    const char* name;
    TipoPesquisa tipo;
    const char* meta;
};

void BM_ProdutoVenda(benchmark::State& state, Chave c, bool varejo)
{
    bench::guard(state, [&] {
        const QString chave = bench::meta(QString::fromLatin1(c.meta));
        SalesOrderStore store(bench::db());
        runCounted(state, [&](Db&) {
            const Row p = store.produtoVenda(c.tipo, chave, varejo, kFilial).produto;
            if (p.isEmpty())
                throw DbError(-1, QStringLiteral("produto %1 não encontrado").arg(chave), QString(), QString());
            benchmark::DoNotOptimize(p);
        });
    });
}

// What the screen reads when a product code is typed and its quantity
// confirmed: the product with its price, branch stock and running promotion
// in one statement; a second one only for its price tiers or its combo.
// Kinds: a product with neither, one with tiers, one in a combo.
enum class Tipo { Simples, Niveis, Combo };

int produtoDoTipo(Tipo t)
{
    static const char16_t* const sql[] = {
        u"select p.codprod from cadprod p where p.materiaprima = 'N' and p.Excluido = 'N'"
        u" and not exists (select 1 from precoqtde q where q.codprod = p.codprod)"
        u" and not exists (select 1 from cadprodcomboitem c where c.codprod = p.codprod) order by p.codprod limit 1",
        u"select q.codprod from precoqtde q where not exists (select 1 from cadprodcomboitem c where c.codprod = q.codprod)"
        u" order by q.codprod limit 1",
        u"select codprod from cadprodcomboitem order by comboid, codprod limit 1"};
    const QVariant v = bench::db().scalar(sql[int(t)]);
    if (!v.isValid())
        throw DbError(-1, QStringLiteral("nenhum produto deste tipo"), QString(), QString());
    return v.toInt();
}

void BM_ProdutoVenda_Tela(benchmark::State& state, Tipo tipo)
{
    bench::guard(state, [&] {
        const QString chave = QString::number(produtoDoTipo(tipo));
        SalesOrderStore store(bench::db());
        runCounted(state, [&](Db&) {
            const ProdutoVenda v = store.produtoVenda(TipoPesquisa::Interno, chave, true, kFilial);
            if (v.produto.isEmpty())
                throw DbError(-1, QStringLiteral("produto %1 não encontrado").arg(chave), QString(), QString());
            const Decimal preco = pricing::PrecoPorQuantidade(v.niveis, Decimal(3), v.produto.decimal(u"pvenda"));
            benchmark::DoNotOptimize(preco);
            benchmark::DoNotOptimize(v.combo);
        });
    });
}

// ------------------------------------------------------------ writes

// Finished products that are not vehicles, with a stock row in the branch:
// the items the write benchmarks insert.
struct Produto {
    int codprod;
    Decimal punit, pcusto;
    QString und, descricao, referencia;
};

std::vector<Produto> produtosParaVenda(int quantos)
{
    std::vector<Produto> out;
    const Rows rows = bench::db().query(
        u"select p.codprod, ifnull(p.punit,0) punit, ifnull(p.pcusto,0) pcusto, p.und, p.descricao, p.Referencia from cadprod p "
        u"join estoquef e on e.codprod = p.codprod and e.codfilial = ? "
        u"where p.materiaprima = 'N' and p.Excluido = 'N' and ifnull(p.Veiculo,'N') = 'N' "
        u"order by p.codprod limit ? offset 1000",
        {kFilial, quantos});
    for (const Row& r : rows)
        out.push_back({int(r.integer(u"codprod")), r.decimal(u"punit"), r.decimal(u"pcusto"), r.text(u"und"),
                       r.text(u"descricao"), r.text(u"Referencia")});
    if (int(out.size()) < quantos)
        throw DbError(-1, QStringLiteral("poucos produtos para vender"), QString(), QString());
    return out;
}

ItemPedido item(qint64 numped, int codcli, const Produto& p, int qt)
{
    ItemPedido i;
    i.numped = numped;
    i.codcli = codcli;
    i.codprod = p.codprod;
    i.punit = p.punit;
    i.qt = Decimal(qt);
    i.total = (p.punit * i.qt).rounded(4);
    i.pcusto = p.pcusto;
    i.ptabela = p.punit;
    pricing::CustoProduto custo;
    custo.pcusto = p.pcusto;
    i.margem = pricing::CalculaMargem(custo, p.punit, i.qt, Decimal(2));
    i.vlcomissao = (i.total * Decimal(2) / Decimal(100)).rounded(4);
    i.codfunc = kVendedor;
    i.und = p.und;
    return i;
}

qint64 novoPedido(SalesOrderStore& store, int codcli)
{
    NovoPedido n;
    n.ipMaquina = QStringLiteral("127001");
    n.codusur = kUsuario;
    n.usuario = QStringLiteral("BENCH");
    n.codcli = codcli;
    n.codfilial = kFilial;
    n.codfunc = kVendedor;
    return store.novoPedido(n);
}

// Removes an order made by a benchmark with everything the insertion and the
// save wrote for it, and gives the branch its stock back.
void apagaPedido(Db& db, qint64 numped)
{
    db.transact([&] {
        db.exec(u"update estoquef e join (select codprod, sum(qt) qt from pedidoitens where numped = ? group by codprod) i "
                u"on i.codprod = e.codprod set e.qt = e.qt + i.qt where e.codfilial = ?",
                {numped, kFilial});
        for (const char* t : {"pedidoitens", "extratoitens", "estoquefilial", "contasreceber", "confpedidoitens",
                              "confpedido", "itensfabricacao", "log_sistema", "pedido"})
            db.exec(QStringLiteral("delete from `%1` where numped = ?").arg(QLatin1String(t)), {numped});
    });
}

// One item into an open order: the item row, the stock statement, the branch
// history and stock, and the order's totals, in one transaction.
void BM_InsereItem(benchmark::State& state)
{
    bench::guard(state, [&] {
        Db& db = bench::db();
        SalesOrderStore store(db);
        const int codcli = int(bench::metaInt(QStringLiteral("sample_wholesale_customer")));
        const std::vector<Produto> produtos = produtosParaVenda(50);
        const qint64 numped = novoPedido(store, codcli);
        // Nine items already in the order: the tenth is measured.
        std::vector<ItemPedido> antes;
        for (int k = 0; k < 9; ++k)
            antes.push_back(item(numped, codcli, produtos[size_t(k)], 2));
        try {
            store.insereItens(antes, movimento());
            bench::TimedStatements sent(db);
            size_t k = 9;
            quint64 naUnidade = 0;
            for (auto _ : state) {
                const Produto& p = produtos[k];
                k = k + 1 < produtos.size() ? k + 1 : 9;
                const quint64 antesDoItem = db.statementCount();
                const std::vector<qint64> codigos = sent.measure([&] { return store.insereItens({item(numped, codcli, p, 3)}, movimento()); });
                // START TRANSACTION and COMMIT are not statements of the unit.
                naUnidade += db.statementCount() - antesDoItem - 2;
                state.PauseTiming();
                db.transact([&] {
                    db.exec(u"update estoquef set qt = qt + 3 where codprod = ? and codfilial = ?", {p.codprod, kFilial});
                    db.exec(u"delete from pedidoitens where coditem = ?", {codigos.front()});
                    db.exec(u"delete from extratoitens where numped = ? and codprod = ?", {numped, p.codprod});
                    db.exec(u"delete from estoquefilial where numped = ? and codprod = ?", {numped, p.codprod});
                });
                state.ResumeTiming();
            }
            sent.report(state);
            state.counters["na_unidade"] = benchmark::Counter(double(naUnidade), benchmark::Counter::kAvgIterations);
        } catch (...) {
            apagaPedido(db, numped);
            throw;
        }
        apagaPedido(db, numped);
    });
}
BENCHMARK(BM_InsereItem)->UseRealTime()->Unit(benchmark::kMicrosecond);

// ------------------------------------------------------------ orders of 1,000 items

qint64 pedidoGrande()
{
    return bench::metaInts(QStringLiteral("big_orders")).front();
}

void BM_TotaisPedido1000(benchmark::State& state)
{
    bench::guard(state, [&] {
        const qint64 numped = pedidoGrande();
        SalesOrderStore store(bench::db());
        runCounted(state, [&](Db&) {
            benchmark::DoNotOptimize(store.totais(numped));
        });
    });
}
BENCHMARK(BM_TotaisPedido1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// GravaTotais: the totals read from the items and written to the order. The
// columns it writes are put back as they were afterwards.
void BM_GravaTotais1000(benchmark::State& state)
{
    static const char* const colunas[] = {"vltotal", "vlliquido", "vlorigin", "vldesconto", "vlcusto", "vlcomissao",
                                          "PercComiss", "perlucro", "VLPCUSTOVENDA", "VLPCUSTOVENDAREAL", "perlucroreal"};
    bench::guard(state, [&] {
        Db& db = bench::db();
        const qint64 numped = pedidoGrande();
        const Row antes = db.first(u"select * from pedido where numped = ?", {numped});
        SalesOrderStore store(db);
        runCounted(state, [&](Db&) { benchmark::DoNotOptimize(store.gravaTotais(numped, true)); });
        QStringList sets;
        Params params;
        for (const char* c : colunas) {
            sets << QStringLiteral("`%1` = ?").arg(QLatin1String(c));
            params.push_back(antes.value(QString::fromLatin1(c)));
        }
        params.push_back(numped);
        db.exec(QStringLiteral("update pedido set %1 where numped = ?").arg(sets.join(u", ")), params);
    });
}
BENCHMARK(BM_GravaTotais1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The item grid's rows as the query returns them.
void BM_ItensPedido1000(benchmark::State& state)
{
    bench::guard(state, [&] {
        const qint64 numped = pedidoGrande();
        SalesOrderStore store(bench::db());
        qint64 n = 0;
        runCounted(state, [&](Db&) { n = qint64(store.itens(numped).size()); });
        state.counters["rows"] = double(n);
    });
}
BENCHMARK(BM_ItensPedido1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same rows with what the totals need, and the totals summed from them.
void BM_ItensComTotais1000(benchmark::State& state)
{
    bench::guard(state, [&] {
        const qint64 numped = pedidoGrande();
        SalesOrderStore store(bench::db());
        qint64 n = 0;
        runCounted(state, [&](Db&) { n = qint64(store.itensComTotais(numped).itens.size()); });
        state.counters["rows"] = double(n);
    });
}
BENCHMARK(BM_ItensComTotais1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

QString moeda(Decimal d) { return FormatFloat(QStringLiteral("##,##0.00"), d); }
QString qtTexto(Decimal d) { return FormatFloat(QStringLiteral("0.####"), d); }

// One row of the item grid the way the sales screen builds it (its own
// cells: the texts are made when a view asks).
QList<QStandardItem*> celulas(const QStringList& t, bool promocao, qint64 coditem)
{
    auto c = std::make_shared<ConteudoLinhaItem>();
    c->numped = t.value(0).toLongLong();
    c->codprod = t.value(1).toInt();
    c->referencia = t.value(2);
    c->descricao = t.value(3);
    c->und = t.value(4);
    c->promocao = promocao;
    c->coditem = coditem;
    return CelulasItem(std::move(c));
}

QList<QStandardItem*> linhaDaConsulta(const Row& r)
{
    auto c = std::make_shared<ConteudoLinhaItem>();
    c->numped = r.integer(u"numped");
    c->coditem = r.integer(u"coditem");
    c->codprod = int(r.integer(u"codprod"));
    c->referencia = r.text(u"referencia");
    c->descricao = r.text(u"descricao");
    c->und = r.text(u"und");
    c->qt = r.decimal(u"qt");
    c->punit = r.decimal(u"punit");
    c->vlliq = r.decimal(u"vlliq");
    c->descGlobal = pricing::TotalComDescontoGlobal(r.decimal(u"punitreal"), r.decimal(u"qtreal"), Decimal());
    c->dtpreventrega = r.date(u"dtpreventrega");
    c->promocao = r.isS(u"promocao");
    return CelulasItem(std::move(c));
}

// The whole grid read again with the totals beside it, in one statement as
// the screen reads them; the model filled as the screen fills it
// (PreencheItens), and the texts of the first screenful made, as the view
// asks for them.
void recarrega(SalesOrderStore& store, QStandardItemModel& model, qint64 numped)
{
    const SalesOrderStore::ItensETotais lidos = store.itensComTotais(numped);
    std::vector<QList<QStandardItem*>> linhas;
    linhas.reserve(lidos.itens.size());
    for (const Row& r : lidos.itens)
        linhas.push_back(linhaDaConsulta(r));
    PreencheItens(&model, linhas);
    for (int i = 0; i < std::min(model.rowCount(), 25); ++i)
        for (int c = 0; c < model.columnCount(); ++c)
            benchmark::DoNotOptimize(model.data(model.index(i, c)));
    benchmark::DoNotOptimize(lidos.totais);
}

// Opening an order of 1,000 items: the items read and turned into the grid's
// model the way the sales screen fills it, then the totals and the weight
// beside the grid.
void BM_AbrePedido1000(benchmark::State& state)
{
    bench::guard(state, [&] {
        const qint64 numped = pedidoGrande();
        SalesOrderStore store(bench::db());
        QStandardItemModel model(0, 10);
        runCounted(state, [&](Db&) {
            benchmark::DoNotOptimize(store.pedido(numped));
            recarrega(store, model, numped);
        });
        state.counters["rows"] = model.rowCount();
    });
}
BENCHMARK(BM_AbrePedido1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// ------------------------------------------------------------ one item on the screen, by order size

// An order of 10 items made for the benchmark, or the generator's order of
// 1,000; either is left as it was found.
struct PedidoDeTeste {
    PedidoDeTeste(SalesOrderStore& store, bool grande) : db_(store.db()), grande_(grande)
    {
        if (grande) {
            numped = pedidoGrande();
            codcli = int(db_.first(u"select codcli from pedido where numped = ?", {numped}).integer(u"codcli"));
            antes_ = db_.first(u"select * from pedido where numped = ?", {numped});
            return;
        }
        codcli = int(bench::metaInt(QStringLiteral("sample_wholesale_customer")));
        numped = novoPedido(store, codcli);
        std::vector<ItemPedido> itens;
        for (const Produto& p : produtosParaVenda(60))
            if (itens.size() < 10)
                itens.push_back(item(numped, codcli, p, 2));
        store.insereItens(itens, movimento());
    }
    ~PedidoDeTeste()
    {
        if (!grande_) {
            apagaPedido(db_, numped);
            return;
        }
        // The totals an insertion wrote go back to what the generator made.
        static const char* const colunas[] = {"vltotal", "vlliquido", "vlorigin", "vldesconto", "vlcusto", "vlcomissao",
                                              "PercComiss", "perlucro", "VLPCUSTOVENDA", "VLPCUSTOVENDAREAL", "perlucroreal"};
        QStringList sets;
        Params params;
        for (const char* c : colunas) {
            sets << QStringLiteral("`%1` = ?").arg(QLatin1String(c));
            params.push_back(antes_.value(QString::fromLatin1(c)));
        }
        params.push_back(numped);
        db_.exec(QStringLiteral("update pedido set %1 where numped = ?").arg(sets.join(u", ")), params);
    }
    // Removes one item written by the benchmark with its statement and
    // branch history rows, and gives its stock back.
    void desfaz(qint64 coditem, const Produto& p, int qt, qint64 ultimoExtrato, qint64 ultimoHistorico)
    {
        db_.transact([&] {
            db_.exec(u"update estoquef set qt = qt + ? where codprod = ? and codfilial = ?", {qt, p.codprod, kFilial});
            db_.exec(u"delete from pedidoitens where coditem = ?", {coditem});
            db_.exec(u"delete from extratoitens where numped = ? and id > ?", {numped, ultimoExtrato});
            db_.exec(u"delete from estoquefilial where numped = ? and codestoque > ?", {numped, ultimoHistorico});
        });
    }
    qint64 numped = 0;
    int codcli = 0;

private:
    Db& db_;
    bool grande_;
    Row antes_;
};

// After an item the screen puts that one row on top of its grid and shows
// the totals the insertion stored: the insertion with this refresh, on an
// order of 10 items and on one of 1,000 (the cost no longer follows the size
// of the order).
void BM_ItemNaTela(benchmark::State& state, bool grande)
{
    bench::guard(state, [&] {
        Db& db = bench::db();
        SalesOrderStore store(db);
        PedidoDeTeste pedido(store, grande);
        const std::vector<Produto> produtos = produtosParaVenda(50);
        QStandardItemModel model(0, 10);
        recarrega(store, model, pedido.numped);
        bench::TimedStatements sent(db);
        size_t k = 0;
        for (auto _ : state) {
            const Produto& p = produtos[k];
            k = (k + 1) % produtos.size();
            state.PauseTiming();
            const qint64 ultimoExtrato = db.scalar(u"select ifnull(max(id),0) from extratoitens").toLongLong();
            const qint64 ultimoHistorico = db.scalar(u"select ifnull(max(codestoque),0) from estoquefilial").toLongLong();
            state.ResumeTiming();
            const ItemPedido i = item(pedido.numped, pedido.codcli, p, 3);
            TotaisPedido t;
            const qint64 coditem = sent.measure([&] { return store.insereItens({i}, movimento(), &t).front(); });
            model.insertRow(0, celulas({QString::number(i.numped), QString::number(i.codprod), p.referencia, p.descricao, p.und,
                                        qtTexto(i.qt), moeda(i.punit), moeda(i.total),
                                        moeda(pricing::TotalComDescontoGlobal(i.punit, i.qt, Decimal())), FormatarData(QDate())},
                                       false, coditem));
            for (const Decimal v : {t.volumes, t.peso, t.totalReal, t.desconto, t.totalLiquido})
                benchmark::DoNotOptimize(moeda(v));
            state.PauseTiming();
            model.removeRow(0);
            pedido.desfaz(coditem, p, 3, ultimoExtrato, ultimoHistorico);
            state.ResumeTiming();
        }
        sent.report(state);
        state.counters["rows"] = model.rowCount();
    });
}

// The grid read again in full with its totals: what the screen still does
// after removing or changing an item (and did after every insertion).
void BM_RecarregaTela(benchmark::State& state, bool grande)
{
    bench::guard(state, [&] {
        SalesOrderStore store(bench::db());
        PedidoDeTeste pedido(store, grande);
        QStandardItemModel model(0, 10);
        runCounted(state, [&](Db&) { recarrega(store, model, pedido.numped); });
        state.counters["rows"] = model.rowCount();
    });
}

// ------------------------------------------------------------ saving

// Saving an order of 20 items as an internal sale with its receivable: the
// writes before the confirmation and the closing unit of work (snapshot
// included). The order is made, and afterwards removed, with the timer paused;
// the dates the save stamps on the products and the customer are put back.
//
// The save arrived in the store with this benchmark; it is compiled only
// where the store has it, so that the program builds on either side.
template <class S>
concept GravaPedidoNaLoja = requires(S& s, typename S::Fechamento f, const Movimento& m) {
    s.acertaColunasSnapshot();
    s.preparaFechamento(qint64(), 0, 0);
    s.fechaPedido(f, m);
};

template <class S>
void BM_GravaPedido(benchmark::State& state)
{
    bench::guard(state, [&] {
        Db& db = bench::db();
        S store(db);
        const int codcli = int(bench::metaInt(QStringLiteral("sample_wholesale_customer")));
        const std::vector<Produto> produtos = produtosParaVenda(20);
        const QVariant visita = db.scalar(u"select dtultvisita from cadcliente where codcli = ?", {codcli});
        const Rows vendas = db.query(u"select codprod, dtultvenda from cadprod where codprod between ? and ?",
                                     {produtos.front().codprod, produtos.back().codprod});
        auto restaura = [&] {
            db.transact([&] {
                db.exec(u"update cadcliente set dtultvisita = ? where codcli = ?", {Param(visita), codcli});
                for (const Row& r : vendas)
                    db.exec(u"update cadprod set dtultvenda = ? where codprod = ?", {r.value(u"dtultvenda"), r.integer(u"codprod")});
            });
        };
        bench::TimedStatements sent(db);
        qint64 numped = 0;
        try {
            store.acertaColunasSnapshot();
            for (auto _ : state) {
                state.PauseTiming();
                numped = novoPedido(store, codcli);
                std::vector<ItemPedido> itens;
                for (const Produto& p : produtos)
                    itens.push_back(item(numped, codcli, p, 2));
                store.insereItens(itens, movimento());
                state.ResumeTiming();
                sent.measure([&] {
                    store.acertaColunasSnapshot();
                    const TotaisPedido t = store.preparaFechamento(numped, kFilial, codcli);
                    typename S::Fechamento f;
                    f.numped = numped;
                    f.codcli = codcli;
                    f.tipo = QStringLiteral("I");
                    f.contaReceber = true;
                    f.codvendedor = kVendedor;
                    f.totalLiquido = t.totalLiquido;
                    store.fechaPedido(f, movimento());
                });
                state.PauseTiming();
                apagaPedido(db, numped);
                numped = 0;
                state.ResumeTiming();
            }
            sent.report(state);
        } catch (...) {
            if (numped)
                apagaPedido(db, numped);
            restaura();
            throw;
        }
        restaura();
    });
}

// A template, so that the branch not taken is never compiled.
template <class S>
bool registraGravaPedido()
{
    if constexpr (GravaPedidoNaLoja<S>)
        benchmark::RegisterBenchmark("BM_GravaPedido", BM_GravaPedido<S>)->UseRealTime()->Unit(benchmark::kMicrosecond);
    return true;
}
const bool gravaPedidoRegistrado = registraGravaPedido<SalesOrderStore>();

// ------------------------------------------------------------ pricing (no database)

void BM_CalculaMargem(benchmark::State& state)
{
    pricing::CustoProduto c;
    c.pcusto = *Decimal::parse(u"12.3456");
    c.iss = Decimal(2);
    c.percofins = *Decimal::parse(u"3.65");
    c.vlcustooperacional = *Decimal::parse(u"0.75");
    const Decimal preco = *Decimal::parse(u"29.90"), qt = Decimal(12), taxa = *Decimal::parse(u"2.5");
    for (auto _ : state)
        benchmark::DoNotOptimize(pricing::CalculaMargem(c, preco, qt, taxa));
    state.counters["stmts"] = 0;
}
BENCHMARK(BM_CalculaMargem);

void BM_PrecoPorQuantidade(benchmark::State& state)
{
    std::vector<pricing::Nivel> niveis;
    for (int k = 1; k <= 5; ++k)
        niveis.push_back({Decimal(k * 12), Decimal(30 - k)});
    const Decimal base = *Decimal::parse(u"29.90"), qt = Decimal(40);
    for (auto _ : state)
        benchmark::DoNotOptimize(pricing::PrecoPorQuantidade(niveis, qt, base));
    state.counters["stmts"] = 0;
}
BENCHMARK(BM_PrecoPorQuantidade);

const bool registered = [] {
    static const Chave chaves[] = {{"interno", TipoPesquisa::Interno, "sample_codprod"},
                                   {"barras", TipoPesquisa::Barras, "sample_ean13"},
                                   {"referencia", TipoPesquisa::Referencia, "sample_referencia"}};
    for (const Chave& c : chaves)
        for (bool varejo : {true, false})
            benchmark::RegisterBenchmark((std::string("BM_ProdutoVenda/") + c.name + (varejo ? "_varejo" : "_atacado")).c_str(),
                                         BM_ProdutoVenda, c, varejo)
                ->UseRealTime()
                ->Unit(benchmark::kMicrosecond);
    for (const auto& [nome, tipo] : {std::pair{"simples", Tipo::Simples}, std::pair{"niveis", Tipo::Niveis},
                                     std::pair{"combo", Tipo::Combo}})
        benchmark::RegisterBenchmark((std::string("BM_ProdutoVenda_Tela/") + nome).c_str(), BM_ProdutoVenda_Tela, tipo)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    for (const auto& [nome, grande] : {std::pair{"pedido_10", false}, std::pair{"pedido_1000", true}}) {
        benchmark::RegisterBenchmark((std::string("BM_ItemNaTela/") + nome).c_str(), BM_ItemNaTela, grande)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("BM_RecarregaTela/") + nome).c_str(), BM_RecarregaTela, grande)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
