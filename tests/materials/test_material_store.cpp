// The material flow's movements against a real database: each one whole or
// not at all, stock moved relatively, quantities bounded by what is really
// there, and the invariants that tie stock, shipments and batches together.
#include "MaterialStore.h"
#include "TestDb.h"
#include "materiais.h"

#include <gtest/gtest.h>

#include <QSet>
#include <map>
#include <random>
#include <thread>

namespace {
// Operator passed to every movement; the tests check that its login "ADMIN" is stored on entries,
// shipments and batches.
const Operador kAdmin{QStringLiteral("ADMIN"), QStringLiteral("1")};

// Reads a single value as text and parses it as a Decimal, so quantities and sums compare exactly
// with the Decimal values the store returns.
Decimal dec(Db& db, QStringView sql, const Params& ps = {})
{
    return Decimal::fromSql(db.scalar(sql, ps).toString());
}
Decimal estoqueDe(Db& db, qint64 codprod)
{
    // IFNULL turns a NULL stock into zero. The entry test relies on this after it clears product
    // 1004's stock and quota.
    return dec(db, u"SELECT IFNULL(qtestoque,0) FROM cadprod WHERE codprod = ?", {codprod});
}
Decimal quotaDe(Db& db, qint64 codprod)
{
    return dec(db, u"SELECT IFNULL(quota,0) FROM cadprod WHERE codprod = ?", {codprod});
}
// Counts and ids come back as a single integer value.
qint64 contar(Db& db, QStringView sql, const Params& ps = {}) { return db.scalar(sql, ps).toLongLong(); }
// Dereferences the parse result without a check, so it is only given literals that parse.
Decimal d(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }

// A trigger that makes every insert into the table fail, for the "nothing
// half written" checks; removed when the guard goes.
struct Falha {
    Db& db;
    QString tabela;
    // The trigger is named after the table, and the destructor drops it by that same name, so
    // there is one guard per table at a time.
    Falha(Db& d, const QString& t) : db(d), tabela(t)
    {
        // SQLSTATE '45000' raises an error before the row is written, and the tests expect it as
        // DbError. They then check that the other rows changed by the same movement were undone
        // too.
        db.exec(QStringLiteral("CREATE TRIGGER falha_%1 BEFORE INSERT ON %1 FOR EACH ROW "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha forcada'").arg(tabela));
    }
    // Runs when the guard's scope ends, so later statements in the same test insert normally.
    ~Falha() { db.exec(QStringLiteral("DROP TRIGGER IF EXISTS falha_%1").arg(tabela)); }
};
}  // namespace

TEST(Quantidades, TypedQuantitiesAreAboveZeroWithACommaForDecimals)
{
    const struct {
        const char* typed;
        const char* expected;  // nullptr: refused
    } casos[] = {
        {"3", "3"},           {"2,5", "2.5"},   {" 0,0015 ", "0.0015"}, {"1.234,5", "1234.5"},
        {"1.000", "1000"},    {"0", nullptr},   {"-2", nullptr},        {"", nullptr},
        {"abc", nullptr},     {"2,5x", nullptr}, {"1.5", nullptr},       {"0,00001", nullptr},
        // The places are counted as typed, before any rounding; the columns are DECIMAL(15,4).
        {"1,99999999", nullptr}, {"1,000010", nullptr}, {"2,50000", "2.5"}, {"99.999.999.999,9999", "99999999999.9999"},
        {"100.000.000.000", nullptr}, {"99999999999999999999", nullptr},
    };
    for (const auto& c : casos) {
        // A refused text yields an empty optional, which EXPECT_FALSE checks. An accepted one must
        // equal the expected decimal.
        const auto q = LerQuantidade(QString::fromUtf8(c.typed));
        if (c.expected)
            EXPECT_EQ(q, Decimal::parse(QString::fromLatin1(c.expected))) << c.typed;
        else
            EXPECT_FALSE(q) << c.typed;
    }
    // The general message starts with the field name and a colon; only its first 20 characters are
    // pinned down.
    EXPECT_EQ(MensagemQuantidade(QStringLiteral("Quantidade Enviada")).left(20), "Quantidade Enviada: ");
    // A number too large for the columns is refused by the field's name as such.
    for (const char* grande : {"100.000.000.000", "99999999999999999999"})
        EXPECT_EQ(MensagemQuantidadeInvalida(QStringLiteral("Quantidade"), QString::fromLatin1(grande)),
                  QStringLiteral("O valor informado em \"Quantidade\" é maior do que o campo aceita."))
            << grande;
    // Too many decimal places is not treated as too large: it gets the same general message as any
    // other invalid text.
    EXPECT_EQ(MensagemQuantidadeInvalida(QStringLiteral("Quantidade"), QStringLiteral("1,99999999")),
              MensagemQuantidade(QStringLiteral("Quantidade")));
}

class Materiais : public DbSuite<TestDb::WithDemo> {
protected:
    // Each test gets a store on the fixture's connection. SetUp runs garanteColunaRetorno before
    // any movement, as the other suites do by hand.
    MaterialStore store{db()};
    void SetUp() override { store.garanteColunaRetorno(); }
};

TEST_F(Materiais, EntryAddsToStockAndQuotaAndIsListedFirstWithTheLogin)
{
    // Clearing 1004's stock and quota to NULL checks that an entry adds to a missing value as if
    // it were zero.
    db().exec(u"UPDATE cadprod SET qtestoque = NULL, quota = NULL WHERE codprod = 1004");
    const struct {
        qint64 codprod;
        const char* qt;
    } casos[] = {{1007, "3"}, {1001, "2.5"}, {1004, "2"}};  // units, a KG material, stock NULL before
    for (const auto& c : casos) {
        const Decimal antes = estoqueDe(db(), c.codprod), quota = quotaDe(db(), c.codprod);
        // An entry must add the quantity exactly to both stock and quota, including the fractional
        // 2.5 of the KG material.
        ASSERT_TRUE(store.entrada(c.codprod, d(c.qt), kAdmin));
        EXPECT_EQ(estoqueDe(db(), c.codprod), antes + d(c.qt)) << c.codprod;
        EXPECT_EQ(quotaDe(db(), c.codprod), quota + d(c.qt)) << c.codprod;
        // The day's entries must list the one just made first, with its product, its quantity and
        // the operator's login.
        const Rows hoje = store.entradasDoDia();
        ASSERT_FALSE(hoje.empty());
        EXPECT_EQ(hoje.front().integer(u"codprod"), c.codprod);
        EXPECT_EQ(hoje.front().decimal(u"qt"), d(c.qt));
        EXPECT_EQ(hoje.front().text(u"login"), "ADMIN");
    }
    // A finished product is not a raw material: nothing is written.
    const qint64 linhas = contar(db(), u"SELECT COUNT(*) FROM estoque");
    const Decimal anel = estoqueDe(db(), 1);
    // Product 1 is a finished product, so entrada returns false. The row count and the stock are
    // then compared to show that nothing was written.
    EXPECT_FALSE(store.entrada(1, Decimal(3), kAdmin));
    EXPECT_EQ(contar(db(), u"SELECT COUNT(*) FROM estoque"), linhas);
    EXPECT_EQ(estoqueDe(db(), 1), anel);
}

TEST_F(Materiais, AFailedMovementLeavesNothingWritten)
{
    // The stock of the material and of product 2 is read before any failing attempt, to be
    // compared after all of them.
    const Decimal zirconia = estoqueDe(db(), 1006), anel = estoqueDe(db(), 2);
    const qint64 envios = contar(db(), u"SELECT COUNT(*) FROM estoqueterceiro");
    {
        // Inside each block one table refuses inserts; leaving the block drops the trigger.
        Falha f(db(), QStringLiteral("estoque"));
        EXPECT_THROW(store.entrada(1006, Decimal(5), kAdmin), DbError);
    }
    {
        Falha f(db(), QStringLiteral("estoqueterceiro"));
        // A shipment lowers the stock and inserts into estoqueterceiro. With that insert failing,
        // the stock check below shows that the stock change was undone as well.
        EXPECT_THROW(store.enviar(2, 1006, Decimal(5), kAdmin), DbError);
    }
    EXPECT_EQ(estoqueDe(db(), 1006), zirconia);
    EXPECT_EQ(contar(db(), u"SELECT COUNT(*) FROM estoqueterceiro"), envios);

    qint64 id = 0;
    // With the triggers gone, a real shipment of 10 gives the failing return and loss an open
    // shipment to act on.
    ASSERT_EQ(store.enviar(2, 1006, Decimal(10), kAdmin, &id), MaterialStore::Envio::Gravado);
    const qint64 lotes = contar(db(), u"SELECT COUNT(*) FROM producao");
    {
        Falha f(db(), QStringLiteral("producaoitens"));
        // A return inserts a batch item. When that insert fails, the shipment must stay open with
        // nothing returned, product 2's stock must not change, and producao must gain no batch.
        EXPECT_THROW(store.retornar(id, 2, Decimal(10), kAdmin), DbError);
    }
    {
        Falha f(db(), QStringLiteral("estoque"));
        // A loss writes a negative stock row, so blocking estoque makes it fail, and the
        // shipment's loss must stay zero.
        EXPECT_THROW(store.perda(id, Decimal(1), kAdmin), DbError);
    }
    const Row e = store.envio(id);
    EXPECT_EQ(e.text(u"status"), "E");
    EXPECT_EQ(e.decimal(u"qtretornada"), Decimal(0));
    EXPECT_EQ(e.decimal(u"perda"), Decimal(0));
    EXPECT_EQ(estoqueDe(db(), 2), anel);
    EXPECT_EQ(contar(db(), u"SELECT COUNT(*) FROM producao"), lotes);
}

TEST_F(Materiais, RawMaterialSearchLeavesOutEverythingElse)
{
    // Setting revenda to 'N' on 1008 takes it out of the raw material search; the test sets it
    // back to 'C' at its end.
    db().exec(u"UPDATE cadprod SET revenda = 'N' WHERE codprod = 1008");
    QSet<qint64> todos;
    for (const Row& r : store.procurarMateriaPrima(QString(), 500))
        todos << r.integer(u"codprod");
    // 1008 is the only material missing. The limit of 500 is large enough to return all the
    // others.
    EXPECT_EQ(todos, (QSet<qint64>{1001, 1002, 1003, 1004, 1005, 1006, 1007, 1009, 1010}));
    const Rows lat = store.procurarMateriaPrima(QStringLiteral("LAT"), 10);
    ASSERT_EQ(lat.size(), 2u);
    // Results are ordered by name, so of the two matches for LAT, the CHAPA one, 1002, comes
    // first.
    EXPECT_EQ(lat[0].integer(u"codprod"), 1002);  // by name: CHAPA before FIO
    // contarMateriaPrima must agree with the search for the same filter.
    EXPECT_EQ(store.contarMateriaPrima(QStringLiteral("LAT")), 2);
    // A LIKE wildcard typed by the user is a plain character.
    EXPECT_TRUE(store.procurarMateriaPrima(QStringLiteral("%"), 10).empty());
    // Finished goods for the return: not deleted, not raw material.
    QSet<qint64> finais;
    for (const Row& r : store.procurarProdutoFinal(QStringLiteral("BRINCO"), 50))
        finais << r.integer(u"codprod");
    EXPECT_EQ(finais, (QSet<qint64>{3, 4, 9}));  // 14 is deleted
    db().exec(u"UPDATE cadprod SET revenda = 'C' WHERE codprod = 1008");
}

TEST_F(Materiais, ShipmentTakesOnlyStockThatIsStillThere)
{
    // Stock and quota are both 7.5, so the quota can be checked falling to zero together with the
    // stock.
    db().exec(u"UPDATE cadprod SET qtestoque = 7.5, quota = 7.5 WHERE codprod = 1002");
    // One more than the stock: refused, nothing written.
    const qint64 envios = contar(db(), u"SELECT COUNT(*) FROM estoqueterceiro");
    EXPECT_EQ(store.enviar(1, 1002, d("8.5"), kAdmin), MaterialStore::Envio::SemEstoque);
    EXPECT_EQ(contar(db(), u"SELECT COUNT(*) FROM estoqueterceiro"), envios);
    EXPECT_EQ(estoqueDe(db(), 1002), d("7.5"));
    // Exactly the stock: accepted, qt negative, stock and quota down.
    qint64 id = 0;
    ASSERT_EQ(store.enviar(1, 1002, d("7.5"), kAdmin, &id), MaterialStore::Envio::Gravado);
    const Row e = store.envio(id);
    // The shipment row stores what left as a negative quantity, -7.5 for 7.5 sent, and it starts
    // with status E, which the later tests show as open.
    EXPECT_EQ(e.decimal(u"qt"), d("-7.5"));
    EXPECT_EQ(e.text(u"status"), "E");
    EXPECT_EQ(e.integer(u"codoficina"), 1);
    EXPECT_EQ(e.text(u"USUARIO"), "ADMIN");
    EXPECT_EQ(estoqueDe(db(), 1002), Decimal(0));
    EXPECT_EQ(quotaDe(db(), 1002), Decimal(0));
    // Listed among the open shipments, newest first.
    EXPECT_EQ(store.enviosAbertos().front().integer(u"Id"), id);
    // A workshop that is not there.
    db().exec(u"UPDATE cadprod SET qtestoque = 1 WHERE codprod = 1002");
    // The stock was put back to 1 just before, so workshop 999 is the only reason left to refuse,
    // and the stock must stay at 1.
    EXPECT_EQ(store.enviar(999, 1002, Decimal(1), kAdmin), MaterialStore::Envio::OficinaInexistente);
    EXPECT_EQ(estoqueDe(db(), 1002), Decimal(1));
}

TEST_F(Materiais, ShipmentRefusedWhenAnotherWorkstationTookTheStockFirst)
{
    db().exec(u"UPDATE cadprod SET qtestoque = 4 WHERE codprod = 1005");
    // A second connection stands for another workstation, with its own MaterialStore on the same
    // database.
    auto outra = testDb().connect(QStringLiteral("outra_estacao"));
    MaterialStore outraLoja(*outra);
    // This workstation saw 4 in stock; the other one ships them first.
    ASSERT_EQ(store.estoque(1005), Decimal(4));
    ASSERT_EQ(outraLoja.enviar(2, 1005, Decimal(4), kAdmin), MaterialStore::Envio::Gravado);
    const qint64 envios = contar(db(), u"SELECT COUNT(*) FROM estoqueterceiro");
    // The 4 that this store read earlier are no longer there, so the shipment is refused. No row
    // is written, and the stock stays at zero rather than going to -4.
    EXPECT_EQ(store.enviar(1, 1005, Decimal(4), kAdmin), MaterialStore::Envio::SemEstoque);
    EXPECT_EQ(contar(db(), u"SELECT COUNT(*) FROM estoqueterceiro"), envios);
    EXPECT_EQ(estoqueDe(db(), 1005), Decimal(0));
}

TEST_F(Materiais, FullReturnRecordsTheBatchAndEntersTheProduct)
{
    qint64 id = 0;
    ASSERT_EQ(store.enviar(3, 1001, Decimal(10), kAdmin, &id), MaterialStore::Envio::Gravado);
    const Decimal latao = estoqueDe(db(), 1001), anel = estoqueDe(db(), 2), quota = quotaDe(db(), 2);
    // The expected batch number is one above the highest in producao.
    const qint64 proximo = contar(db(), u"SELECT MAX(codproducao) FROM producao") + 1;
    // Returning all 10 sent, as product 2, settles the shipment, so fechouEnvio is set and its
    // status becomes F.
    const auto r = store.retornar(id, 2, Decimal(10), kAdmin);
    ASSERT_EQ(r.situacao, MaterialStore::Retorno::Gravado);
    EXPECT_EQ(r.codproducao, proximo);
    EXPECT_TRUE(r.fechouEnvio);
    EXPECT_EQ(store.envio(id).text(u"status"), "F");
    // The returned product's stock and quota rise by the returned quantity.
    EXPECT_EQ(estoqueDe(db(), 2), anel + Decimal(10));
    EXPECT_EQ(quotaDe(db(), 2), quota + Decimal(10));
    EXPECT_EQ(estoqueDe(db(), 1001), latao);  // the raw material left when it was sent
    const Row item = db().first(u"SELECT * FROM producaoitens WHERE codproducao = ?", {r.codproducao});
    EXPECT_EQ(item.integer(u"codprod"), 2);
    EXPECT_EQ(item.decimal(u"qt"), Decimal(10));
    EXPECT_EQ(db().first(u"SELECT * FROM producao WHERE codproducao = ?", {r.codproducao}).text(u"USUARIO"), "ADMIN");
    // The newest stock movement of product 2 is the return itself, +10.
    const Row mov = db().first(u"SELECT * FROM estoque WHERE codprod = 2 ORDER BY id DESC LIMIT 1");
    EXPECT_EQ(mov.decimal(u"qt"), Decimal(10));
    // A closed shipment takes no more returns.
    EXPECT_EQ(store.retornar(id, 2, Decimal(1), kAdmin).situacao, MaterialStore::Retorno::EnvioFechado);
    // The closed shipment also drops out of the workshop's open shipments.
    for (const Row& e : store.enviosAbertosDaOficina(3))
        EXPECT_NE(e.integer(u"Id"), id);
}

TEST_F(Materiais, PartialReturnsAddUpAndCloseTheShipment)
{
    qint64 id = 0;
    ASSERT_EQ(store.enviar(3, 1009, Decimal(10), kAdmin, &id), MaterialStore::Envio::Gravado);
    // Six of the ten come back as product 5, which leaves the shipment open.
    auto r = store.retornar(id, 5, Decimal(6), kAdmin);
    ASSERT_EQ(r.situacao, MaterialStore::Retorno::Gravado);
    EXPECT_FALSE(r.fechouEnvio);
    Row e = store.envio(id);
    EXPECT_EQ(e.text(u"status"), "E");
    EXPECT_EQ(e.decimal(u"qt"), Decimal(-10));  // what was sent stays
    // Pendente is sent minus returned minus lost: 10 - 6 - 0 = 4. Meanwhile qt keeps the -10 that
    // was sent.
    EXPECT_EQ(e.decimal(u"Pendente"), Decimal(4));
    // More than is still at the workshop: refused, nothing written.
    const Decimal corrente = estoqueDe(db(), 5);
    EXPECT_EQ(store.retornar(id, 5, Decimal(5), kAdmin).situacao, MaterialStore::Retorno::AcimaDoPendente);
    EXPECT_EQ(estoqueDe(db(), 5), corrente);
    // Not a finished product: refused.
    EXPECT_EQ(store.retornar(id, 1001, Decimal(4), kAdmin).situacao, MaterialStore::Retorno::ProdutoInvalido);
    EXPECT_EQ(store.retornar(id, 14, Decimal(4), kAdmin).situacao, MaterialStore::Retorno::ProdutoInvalido);
    EXPECT_EQ(store.envio(id).decimal(u"qtretornada"), Decimal(6));
    // The last 4 bring the returned total to 10, equal to what was sent. That closes the shipment
    // and adds 4 to product 5.
    r = store.retornar(id, 5, Decimal(4), kAdmin);
    ASSERT_EQ(r.situacao, MaterialStore::Retorno::Gravado);
    EXPECT_TRUE(r.fechouEnvio);
    e = store.envio(id);
    EXPECT_EQ(e.text(u"status"), "F");
    EXPECT_EQ(e.decimal(u"qtretornada"), Decimal(10));
    EXPECT_EQ(estoqueDe(db(), 5), corrente + Decimal(4));
}

TEST_F(Materiais, LossesAddUpWithinWhatIsStillAtTheWorkshop)
{
    qint64 id = 0;
    ASSERT_EQ(store.enviar(2, 1007, Decimal(10), kAdmin, &id), MaterialStore::Envio::Gravado);
    // The material's stock after the shipment; the losses must leave it there.
    const Decimal cristal = estoqueDe(db(), 1007);
    const qint64 movs = contar(db(), u"SELECT COUNT(*) FROM estoque WHERE codprod = 1007");
    // Two losses add up in the shipment's perda column, 2 + 1 = 3, and the shipment stays open.
    EXPECT_EQ(store.perda(id, Decimal(2), kAdmin), MaterialStore::Perda::Gravada);
    EXPECT_EQ(store.perda(id, Decimal(1), kAdmin), MaterialStore::Perda::Gravada);
    Row e = store.envio(id);
    EXPECT_EQ(e.decimal(u"perda"), Decimal(3));
    EXPECT_EQ(e.text(u"status"), "E");
    EXPECT_EQ(estoqueDe(db(), 1007), cristal);  // not lowered a second time
    // The history keeps one negative row per loss, of the shipment's material.
    EXPECT_EQ(contar(db(), u"SELECT COUNT(*) FROM estoque WHERE codprod = 1007"), movs + 2);
    // The newest row for 1007 is the second loss, stored as -1.
    EXPECT_EQ(dec(db(), u"SELECT qt FROM estoque WHERE codprod = 1007 ORDER BY id DESC LIMIT 1"), Decimal(-1));
    // Above the outstanding 7: refused.
    EXPECT_EQ(store.perda(id, Decimal(8), kAdmin), MaterialStore::Perda::AcimaDoPendente);
    EXPECT_EQ(store.envio(id).decimal(u"perda"), Decimal(3));
    // Returned + lost reaching what was sent closes the shipment.
    ASSERT_EQ(store.retornar(id, 4, Decimal(5), kAdmin).situacao, MaterialStore::Retorno::Gravado);
    EXPECT_EQ(store.perda(id, Decimal(2), kAdmin), MaterialStore::Perda::Gravada);
    e = store.envio(id);
    EXPECT_EQ(e.text(u"status"), "F");
    EXPECT_EQ(store.perda(id, Decimal(1), kAdmin), MaterialStore::Perda::EnvioFechado);
    // The loss list shows closed shipments too; the location view does not.
    bool listada = false;
    // enviosDaOficina lists workshop 2's shipments whatever their status, so the closed one must
    // be found.
    for (const Row& r : store.enviosDaOficina(2))
        listada = listada || r.integer(u"Id") == id;
    EXPECT_TRUE(listada);
    for (const Row& r : store.localizacao(1007))
        EXPECT_NE(r.integer(u"Id"), id);
}

TEST_F(Materiais, LocationShowsWhatIsStillAtEachWorkshop)
{
    // A material that was never shipped has no location rows.
    EXPECT_TRUE(store.localizacao(1010).empty());  // never shipped
    qint64 id = 0;
    ASSERT_EQ(store.enviar(1, 1010, Decimal(30), kAdmin, &id), MaterialStore::Envio::Gravado);
    ASSERT_EQ(store.retornar(id, 4, Decimal(12), kAdmin).situacao, MaterialStore::Retorno::Gravado);
    ASSERT_EQ(store.perda(id, Decimal(3), kAdmin), MaterialStore::Perda::Gravada);
    // 30 sent - 12 returned - 3 lost = 15 still at workshop 1, reported in a single row for the
    // one open shipment.
    const Rows l = store.localizacao(1010);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].decimal(u"Estoque"), Decimal(15));
    // The name is the one the demo data gives workshop 1.
    EXPECT_EQ(l[0].text(u"fornecedor"), "GALVANOPLASTIA LIMEIRENSE LTDA");
    EXPECT_EQ(l[0].text(u"login"), "ADMIN");
    // The date is compared with the database's CURRENT_DATE, so both sides take the day from the
    // same clock.
    EXPECT_EQ(l[0].date(u"dtestoque"), db().scalar(u"SELECT CURRENT_DATE").toDate());
}

// Numbering batches from an empty table, and two workstations at once.
class Lotes : public DbSuite<TestDb::WithDemo> {};

TEST_F(Lotes, FirstBatchIsOneAndConcurrentReturnsGetDistinctBatches)
{
    // This suite has no fixture store, so the store is built here and garanteColunaRetorno is
    // called before any movement.
    MaterialStore store(db());
    store.garanteColunaRetorno();
    // Items are deleted before their batches, so producao starts empty and batch numbering must
    // start at 1.
    db().exec(u"DELETE FROM producaoitens");
    db().exec(u"DELETE FROM producao");
    std::vector<qint64> ids;
    for (int i = 0; i < 13; ++i) {
        qint64 id = 0;
        // Thirteen shipments of 2 each, spread over workshops 1, 2 and 3 by i % 3. The first is
        // returned here on its own; the threads return the other twelve.
        ASSERT_EQ(store.enviar(1 + i % 3, 1006, Decimal(2), kAdmin, &id), MaterialStore::Envio::Gravado);
        ids.push_back(id);
    }
    const auto primeiro = store.retornar(ids[0], 1, Decimal(2), kAdmin);
    ASSERT_EQ(primeiro.situacao, MaterialStore::Retorno::Gravado);
    EXPECT_EQ(primeiro.codproducao, 1);

    // Two connections, each returning six shipments, at the same time.
    std::vector<qint64> lotes[2];
    // Station n returns ids[1 + 6n] through ids[6 + 6n] as product 2 + n, over its own connection:
    // station 0 takes ids 1 to 6 and station 1 takes ids 7 to 12. A DbError is swallowed here and
    // shows up as a short list in the size checks.
    auto estacao = [&](int n) {
        auto conexao = testDb().connect(QStringLiteral("estacao_%1").arg(n));
        MaterialStore loja(*conexao);
        for (int i = 0; i < 6; ++i) {
            try {
                const auto r = loja.retornar(ids[1 + n * 6 + i], 2 + n, Decimal(2), kAdmin);
                if (r.situacao == MaterialStore::Retorno::Gravado)
                    lotes[n].push_back(r.codproducao);
            } catch (const DbError&) {
                // Counted below as a missing batch.
            }
        }
    };
    // Both threads run at once, so their returns can ask for the next batch number at the same
    // moment.
    std::thread a(estacao, 0), b(estacao, 1);
    a.join();
    b.join();
    ASSERT_EQ(lotes[0].size(), 6u);
    ASSERT_EQ(lotes[1].size(), 6u);
    // The set starts with batch 1 from the first return. Thirteen distinct numbers mean no two
    // returns shared a batch, and a maximum of 13 means none was skipped.
    QSet<qint64> todos{1};
    for (const auto& l : lotes)
        for (qint64 n : l)
            todos << n;
    EXPECT_EQ(todos.size(), 13);
    EXPECT_EQ(contar(db(), u"SELECT MAX(codproducao) FROM producao"), 13);
    // One item per batch, of the product its workstation returned.
    EXPECT_EQ(contar(db(), u"SELECT COUNT(DISTINCT codproducao) FROM producaoitens"), 13);
    for (int n = 0; n < 2; ++n)
        for (qint64 lote : lotes[n])
            EXPECT_EQ(contar(db(), u"SELECT codprod FROM producaoitens WHERE codproducao = ?", {lote}), 2 + n);
}

// A random but repeatable sequence of movements from two connections, then
// the rules that must hold whatever happened.
class Invariantes : public DbSuite<TestDb::WithDemo> {};

TEST_F(Invariantes, HoldAfterTwoHundredRandomMovementsFromTwoConnections)
{
    // Two stores on two connections; the steps alternate between them by passo % 2.
    MaterialStore principal(db());
    principal.garanteColunaRetorno();
    auto outra = testDb().connect(QStringLiteral("invariantes_b"));
    MaterialStore segunda(*outra);
    MaterialStore* lojas[2] = {&principal, &segunda};

    const std::vector<qint64> materias{1001, 1002, 1006, 1009};
    const std::vector<qint64> produtos{1, 2, 3, 5};
    std::map<qint64, Decimal> inicial;
    for (qint64 c : materias)
        inicial[c] = estoqueDe(db(), c);
    for (qint64 c : produtos)
        inicial[c] = estoqueDe(db(), c);
    // These are the highest ids before the run, so the sums below count only the rows this test
    // wrote.
    const qint64 primeiroEnvio = contar(db(), u"SELECT IFNULL(MAX(Id),0) FROM estoqueterceiro");
    const qint64 primeiroMov = contar(db(), u"SELECT IFNULL(MAX(id),0) FROM estoque");
    const qint64 primeiroItem = contar(db(), u"SELECT IFNULL(MAX(id),0) FROM producaoitens");

    // A fixed seed makes the sequence of movements the same on every run.
    std::mt19937 rng(20261213);
    auto sorteio = [&](int n) { return int(rng() % unsigned(n)); };
    // Quantities go in steps of 0,025, with 400 possible values.
    auto quantidade = [&] { return Decimal::fromRaw(qint64(1 + sorteio(400)) * 25'000); };  // 0,025 to 10
    std::vector<qint64> envios;
    int gravados = 0, recusados = 0;
    for (int passo = 0; passo < 200; ++passo) {
        MaterialStore& loja = *lojas[passo % 2];
        // Until a shipment exists, only entries (0) and shipments (1) are drawn, because returns
        // (2) and losses (3) need a shipment id.
        const int tipo = envios.empty() ? sorteio(2) : sorteio(4);
        if (tipo == 0) {
            // The bool result adds 1 when the entry was written.
            gravados += loja.entrada(materias[sorteio(4)], quantidade(), kAdmin);
        } else if (tipo == 1) {
            qint64 id = 0;
            if (loja.enviar(1 + sorteio(3), materias[sorteio(4)], quantidade(), kAdmin, &id) ==
                MaterialStore::Envio::Gravado) {
                envios.push_back(id);
                ++gravados;
            } else {
                ++recusados;
            }
        } else {
            // Any recorded shipment can be drawn, closed ones included, so many returns and losses
            // are refused.
            const qint64 id = envios[sorteio(int(envios.size()))];
            // Often exactly what is left, so that shipments close.
            const Decimal pendente = loja.envio(id).decimal(u"Pendente");
            // One time in three the exact pending quantity is used, when some is pending.
            // Otherwise a random quantity is used, and it may exceed what is pending.
            const Decimal q = sorteio(3) == 0 && pendente > Decimal(0) ? pendente : quantidade();
            const bool ok = tipo == 2
                                ? loja.retornar(id, produtos[sorteio(4)], q, kAdmin).situacao == MaterialStore::Retorno::Gravado
                                : loja.perda(id, q, kAdmin) == MaterialStore::Perda::Gravada;
            ok ? ++gravados : ++recusados;
        }
    }
    // More than half of the 200 steps must have written something and at least one must have been
    // refused, so both paths were exercised.
    EXPECT_GT(gravados, 100);
    EXPECT_GT(recusados, 0);

    // Owned stock of a material = before + entries − shipments; of a product = before + returns.
    for (qint64 c : materias) {
        // Entries are the material's positive estoque rows; the negative loss rows are excluded
        // here.
        const Decimal entradas = dec(db(), u"SELECT IFNULL(SUM(qt),0) FROM estoque WHERE id > ? AND codprod = ? AND qt > 0",
                                     {primeiroMov, c});
        // 0 - qt turns the negative shipment quantities back into the amounts sent.
        const Decimal enviados = dec(db(), u"SELECT IFNULL(SUM(0 - qt),0) FROM estoqueterceiro WHERE Id > ? AND codmateria = ?",
                                     {primeiroEnvio, c});
        // Stock must equal the start plus entries minus shipments, and must never fall below zero,
        // even with the two connections interleaved.
        EXPECT_EQ(estoqueDe(db(), c), inicial[c] + entradas - enviados) << c;
        EXPECT_GE(estoqueDe(db(), c), Decimal(0)) << c;
        // Losses left their negative rows; together they are the shipments' losses.
        const Decimal perdas = dec(db(), u"SELECT IFNULL(SUM(0 - qt),0) FROM estoque WHERE id > ? AND codprod = ? AND qt < 0",
                                   {primeiroMov, c});
        // Losses do not lower owned stock, but each one left a negative estoque row, and their
        // total must match the perda columns.
        EXPECT_EQ(perdas, dec(db(), u"SELECT IFNULL(SUM(perda),0) FROM estoqueterceiro WHERE Id > ? AND codmateria = ?",
                              {primeiroEnvio, c}))
            << c;
        // The location view = what is still at the workshops of the open shipments.
        Decimal local;
        for (const Row& r : principal.localizacao(c))
            local += r.decimal(u"Estoque");
        // The sum covers every open shipment of the material, not only this test's, because the
        // location view covers them all.
        EXPECT_EQ(local, dec(db(), u"SELECT IFNULL(SUM(0 - qt - IFNULL(qtretornada,0) - IFNULL(perda,0)),0)"
                                   " FROM estoqueterceiro WHERE codmateria = ? AND status = 'E'",
                             {c}))
            << c;
    }
    for (qint64 c : produtos) {
        // For a product, every new estoque row is a return, so their sum is its stock rise, and it
        // must also equal the new batch items.
        const Decimal retornos = dec(db(), u"SELECT IFNULL(SUM(qt),0) FROM estoque WHERE id > ? AND codprod = ?", {primeiroMov, c});
        EXPECT_EQ(estoqueDe(db(), c), inicial[c] + retornos) << c;
        // The batch items equal the product's return rows.
        EXPECT_EQ(dec(db(), u"SELECT IFNULL(SUM(qt),0) FROM producaoitens WHERE id > ? AND codprod = ?", {primeiroItem, c}),
                  retornos)
            << c;
    }
    // Per shipment: returned + lost never above what was sent; closed exactly when nothing is left.
    EXPECT_EQ(contar(db(), u"SELECT COUNT(*) FROM estoqueterceiro WHERE Id > ?"
                           " AND IFNULL(qtretornada,0) + IFNULL(perda,0) > 0 - qt",
                     {primeiroEnvio}),
              0);
    // The comparison is true when status F and being fully settled disagree, so zero such rows
    // means a shipment is closed exactly when it is settled.
    EXPECT_EQ(contar(db(), u"SELECT COUNT(*) FROM estoqueterceiro WHERE Id > ?"
                           " AND (status = 'F') <> (IFNULL(qtretornada,0) + IFNULL(perda,0) = 0 - qt)",
                     {primeiroEnvio}),
              0);
    // At least one shipment closed, so the previous check covered the closed case as well.
    EXPECT_GT(contar(db(), u"SELECT COUNT(*) FROM estoqueterceiro WHERE Id > ? AND status = 'F'", {primeiroEnvio}), 0);
}
