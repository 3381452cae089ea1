// The data layer, the shared helpers, and the list searches of the product
// and customer registers, against a generated database.
//
// The list searches here are written out by hand the way the list screens
// send them (bound values, one page of 100 rows). TO BE REPLACED by the calls
// of ProductStore and CustomerStore once those land, so that the benchmark
// measures the statements the program really sends.

#include "BenchSupport.h"
#include "Decimal.h"
#include "Formato.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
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

// ------------------------------------------------------------ list searches (raw)

struct Search {
    const char* name;
    QString sql;
    std::function<Params()> params;
};

void runSearch(benchmark::State& state, const Search& s)
{
    Params params;
    try {
        params = s.params();
    } catch (const DbError& e) {
        bench::fail(state, e.message());
        return;
    }
    qint64 rows = 0;
    runCounted(state, [&](Db& db) {
        Rows r = db.query(s.sql, params);
        rows = qint64(r.size());
        benchmark::DoNotOptimize(r);
    });
    state.counters["rows"] = double(rows);
}

// The product list ("Listagem" of the product register): grid columns plus
// what colours the rows, the deleted products hidden, ordered by description.
const QString kProdutos = QStringLiteral(
    "select cadprod.codprod, cadprod.codfabricante, cadprod.Referencia, cadprod.descricao, cadsecao.secao, "
    "cadprod.qtestoque, cadprod.materiaprima, cadprod.Veiculo, cadprod.TWchassi, cadprod.TWxCor, cadprod.aplicacao "
    "from cadprod left join cadsecao on cadsecao.codsecao = cadprod.codsecao "
    "where %1 and cadprod.Excluido = 'N' %2 order by cadprod.descricao limit 100");

QString produtos(const char* where, const char* filters = "")
{
    return kProdutos.arg(QLatin1String(where), QLatin1String(filters));
}

Params one(const QString& v)
{
    return {v};
}

const std::vector<Search>& productSearches()
{
    using bench::contains;
    using bench::startsWith;
    static const std::vector<Search> list = {
        {"descricao_vazia", produtos("cadprod.descricao like ?"), [] { return one(startsWith("")); }},
        {"descricao_ANEL", produtos("cadprod.descricao like ?"), [] { return one(startsWith("ANEL")); }},
        {"descricao_BRINCO_PONTO_DE_LUZ", produtos("cadprod.descricao like ?"),
         [] { return one(startsWith("BRINCO PONTO DE LUZ")); }},
        {"descricao_sem_resultado", produtos("cadprod.descricao like ?"), [] { return one(startsWith("XYZ")); }},
        // The old list matched anywhere in the description: no index can serve it.
        {"descricao_contem_CORACAO", produtos("cadprod.descricao like ?"),
         [] { return one(contains("CORAÇÃO")); }},
        // ...and when nothing matches, it reads the whole table.
        {"descricao_contem_sem_resultado", produtos("cadprod.descricao like ?"),
         [] { return one(contains("XYZ")); }},
        {"codprod", produtos("cadprod.codprod = ?"),
         [] { return Params{bench::metaInt(QStringLiteral("sample_codprod"))}; }},
        {"ean13", produtos("cadprod.ean13 = ?"), [] { return one(bench::meta(QStringLiteral("sample_ean13"))); }},
        {"ean13_inicio", produtos("cadprod.ean13 like ?"),
         [] { return one(startsWith(bench::meta(QStringLiteral("sample_ean13")).left(10))); }},
        {"referencia", produtos("cadprod.Referencia like ?"),
         [] { return one(startsWith(bench::meta(QStringLiteral("sample_referencia")).left(7))); }},
        {"secao", produtos("cadprod.descricao like ?", "and cadprod.codsecao = ?"),
         [] { return Params{startsWith(""), 12}; }},
        {"secao_e_descricao", produtos("cadprod.descricao like ?", "and cadprod.codsecao = ?"),
         [] { return Params{startsWith("ANEL"), 1}; }},
        {"departamento", produtos("cadprod.descricao like ?",
                                  "and cadprod.codsecao in (select codsecao from cadsecao where coddepto = ?)"),
         [] { return Params{startsWith(""), 2}; }},
        // The same filter with the department's sections read first and sent
        // as a list: the optimizer can then walk the description index.
        {"departamento_em_lista", QString(), [] { return Params{}; }},
        {"marca", produtos("cadprod.descricao like ?", "and cadprod.CodMarca = ?"),
         [] { return Params{startsWith(""), 7}; }},
        {"sem_marca", produtos("cadprod.descricao like ?", "and (cadprod.CodMarca is null or cadprod.CodMarca = 0)"),
         [] { return one(startsWith("")); }},
        {"com_estoque", produtos("cadprod.descricao like ?", "and cadprod.qtestoque > 0"),
         [] { return one(startsWith("")); }},
        {"estoque_negativo", produtos("cadprod.descricao like ?", "and cadprod.qtestoque < 0"),
         [] { return one(startsWith("")); }},
        {"materia_prima", produtos("cadprod.descricao like ?", "and cadprod.materiaprima = ?"),
         [] { return Params{startsWith(""), QStringLiteral("S")}; }},
        {"acabado_BRINCO_com_estoque", produtos("cadprod.descricao like ?",
                                                "and cadprod.materiaprima = ? and cadprod.qtestoque > 0"),
         [] { return Params{startsWith("BRINCO"), QStringLiteral("N")}; }},
        // The "Quantidade:" label: how many rows match, beyond the page shown.
        {"contagem_vazia", QStringLiteral("select count(*) from cadprod where cadprod.descricao like ? "
                                          "and cadprod.Excluido = 'N'"),
         [] { return one(startsWith("")); }},
        {"contagem_ANEL", QStringLiteral("select count(*) from cadprod where cadprod.descricao like ? "
                                         "and cadprod.Excluido = 'N'"),
         [] { return one(startsWith("ANEL")); }},
    };
    return list;
}

// The customer list ("Listagem" of the customer register) and the customer
// search of the sales screen: one page, ordered as the screens order it.
const QString kClientes = QStringLiteral(
    "select codcli, cliente, fantasia, cpf, cnpj, endereco, bairro, cidade, uf, tel1, tel2, tel3 "
    "from cadcliente where %1 order by %2 limit 100");

QString clientes(const char* where, const char* order = "cliente")
{
    return kClientes.arg(QLatin1String(where), QLatin1String(order));
}

// A value of some customer in the middle of the register (read once, before
// timing), so that the searches by its first characters find rows.
QString sample(QStringView column)
{
    const QString sql = QStringLiteral("select `%1` from cadcliente where `%1` is not null order by codcli limit 1 offset 37")
                            .arg(column.toString());
    return bench::db().scalar(sql).toString();
}

const std::vector<Search>& customerSearches()
{
    using bench::contains;
    using bench::startsWith;
    static const std::vector<Search> list = {
        {"cliente_vazio", clientes("cliente like ?"), [] { return one(startsWith("")); }},
        {"cliente_MARIA", clientes("cliente like ?"), [] { return one(startsWith("MARIA")); }},
        {"cliente_MARIA_APARECIDA_S", clientes("cliente like ?"),
         [] { return one(startsWith("MARIA APARECIDA S")); }},
        // The old register matched anywhere in the column.
        {"cliente_contem_SILVA", clientes("cliente like ?"), [] { return one(contains("SILVA")); }},
        {"cliente_contem_sem_resultado", clientes("cliente like ?"), [] { return one(contains("XYZ")); }},
        {"fantasia", clientes("fantasia like ?", "fantasia"), [] { return one(startsWith("BRILHO")); }},
        {"cpf", clientes("cpf like ?"), [] { return one(startsWith(sample(u"cpf").left(6))); }},
        {"cnpj", clientes("cnpj like ?"), [] { return one(startsWith(sample(u"cnpj").left(6))); }},
        {"telefone_contem", clientes("(tel1 like ? or tel2 like ?)", "tel1"),
         [] {
             const QString t = contains(sample(u"tel1").mid(5, 4));
             return Params{t, t};
         }},
        {"telefone_inicio", clientes("(tel1 like ? or tel2 like ?)", "tel1"),
         [] {
             const QString t = startsWith(sample(u"tel1").left(8));
             return Params{t, t};
         }},
        {"codigo", clientes("codcli = ?", "codcli"),
         [] { return Params{bench::metaInt(QStringLiteral("sample_wholesale_customer"))}; }},
        {"cidade", clientes("cliente like ? and cidade = ?"),
         [] { return Params{startsWith(""), QStringLiteral("LIMEIRA")}; }},
        {"vendedor", clientes("cliente like ? and CodFunc = ?"), [] { return Params{startsWith(""), 3}; }},
        {"regiao_e_nome", clientes("cliente like ? and codregiao = ?"), [] { return Params{startsWith("ANA"), 2}; }},
    };
    return list;
}

void BM_Raw_ListaProdutos_departamento_em_lista(benchmark::State& state)
{
    qint64 found = 0;
    runCounted(state, [&](Db& db) {
        Params params{bench::startsWith("")};
        QStringList marks;
        for (const Row& r : db.query(u"select codsecao from cadsecao where coddepto = ?", {2})) {
            params.push_back(r.integer(u"codsecao"));
            marks << QStringLiteral("?");
        }
        const QString filter = QStringLiteral("and cadprod.codsecao in (%1)").arg(marks.join(u','));
        Rows rows = db.query(kProdutos.arg(QStringLiteral("cadprod.descricao like ?"), filter), params);
        found = qint64(rows.size());
        benchmark::DoNotOptimize(rows);
    });
    state.counters["rows"] = double(found);
}

const bool registered = [] {
    for (const Search& s : productSearches()) {
        if (s.sql.isEmpty()) {
            benchmark::RegisterBenchmark((std::string("BM_Raw_ListaProdutos/") + s.name).c_str(),
                                         BM_Raw_ListaProdutos_departamento_em_lista)
                ->UseRealTime()
                ->Unit(benchmark::kMicrosecond);
            continue;
        }
        benchmark::RegisterBenchmark((std::string("BM_Raw_ListaProdutos/") + s.name).c_str(), runSearch, s)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    }
    for (const Search& s : customerSearches())
        benchmark::RegisterBenchmark((std::string("BM_Raw_ListaClientes/") + s.name).c_str(), runSearch, s)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
