// The sales screen reads its item grid and the order's totals in one
// statement and sums the totals itself: they must be the totals statement's
// to the last place, whatever the items hold.
#include "SalesOrderStore.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmVendaDeProdutos.h"

#include <QLabel>
#include <QStandardItemModel>
#include <gtest/gtest.h>

#include <random>

namespace {

void esperaIguais(const TotaisPedido& a, const TotaisPedido& b)
{
    EXPECT_EQ(a.volumes.toString(), b.volumes.toString());
    EXPECT_EQ(a.desconto.toString(), b.desconto.toString());
    EXPECT_EQ(a.totalReal.toString(), b.totalReal.toString());
    EXPECT_EQ(a.totalLiquido.toString(), b.totalLiquido.toString());
    EXPECT_EQ(a.vlcusto.toString(), b.vlcusto.toString());
    EXPECT_EQ(a.vlcomissao.toString(), b.vlcomissao.toString());
    EXPECT_EQ(a.vlpcustovenda.toString(), b.vlpcustovenda.toString());
    EXPECT_EQ(a.perlucro.toString(), b.perlucro.toString());
    EXPECT_EQ(a.vlpcustovendareal.toString(), b.vlpcustovendareal.toString());
    EXPECT_EQ(a.peso.toString(), b.peso.toString());
}

// Every column the grid reads, row by row.
void esperaMesmaGrade(const Rows& novas, const Rows& antigas)
{
    ASSERT_EQ(novas.size(), antigas.size());
    for (size_t i = 0; i < antigas.size(); ++i)
        for (const QString& c : antigas[i].columns()) {
            SCOPED_TRACE(c.toStdString());
            EXPECT_EQ(novas[i].isNull(c), antigas[i].isNull(c));
            EXPECT_EQ(novas[i].text(c), antigas[i].text(c));
        }
}

struct Item {
    int codprod;
    const char *qt, *qtRelativa, *punit, *vlliq, *vllucro, *pcusto, *vlcusto, *vlcomissao;
};

}  // namespace

class TotaisDosItens : public DbSuite<TestDb::WithDemo> {
protected:
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        // Weights: ordinary, the smallest step (halves at six places), none.
        db().exec(u"INSERT INTO cadprod (codprod, descricao, und, peso, Referencia) VALUES"
                  u" (96001, 'ZTI PESADO', 'UN', 0.123457, 'R1'), (96002, 'ZTI MINIMO', 'UN', 0.000001, NULL),"
                  u" (96003, 'ZTI SEM PESO', 'PC', NULL, 'R3')");
    }
    static qint64 pedido(const QVariant& vldesconto)
    {
        db().exec(u"INSERT INTO pedido (codcli, vldesconto, dtpedido) VALUES (2, ?, CURRENT_DATE)", {vldesconto});
        return db().lastInsertId();
    }
    static void item(qint64 numped, const Item& i)
    {
        const auto v = [](const char* s) { return s ? QVariant(QString::fromLatin1(s)) : QVariant(); };
        db().exec(u"INSERT INTO pedidoitens (numped, codcli, codprod, qt, qtRelativa, punit, vlliq, vllucro, pcusto, vlcusto,"
                  u" vlcomissao, promocao) VALUES (?, 2, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {numped, i.codprod, v(i.qt), v(i.qtRelativa), v(i.punit), v(i.vlliq), v(i.vllucro), v(i.pcusto),
                   v(i.vlcusto), v(i.vlcomissao), QVariant(i.codprod == 96002 ? "S" : "N")});
    }
    static void confere(qint64 numped)
    {
        SalesOrderStore store(db());
        const quint64 antes = db().statementCount();
        const SalesOrderStore::ItensETotais lidos = store.itensComTotais(numped);
        EXPECT_EQ(db().statementCount() - antes, 1u);
        esperaIguais(lidos.totais, store.totais(numped));
        esperaMesmaGrade(lidos.itens, store.itens(numped));
    }
};

// The awkward cases one by one, each an order of its own, then all together.
TEST_F(TotaisDosItens, AwkwardItemsSumAsTheTotalsStatement)
{
    const Item casos[] = {
        {96001, "3", nullptr, "1.3333", "3.9999", "0.5", "0.3333", "0.9999", "0.1234"},  // ordinary
        {96003, "2", nullptr, "10", "20", nullptr, nullptr, nullptr, nullptr},            // no margin, cost, weight
        {96001, "-2", nullptr, "1.3333", "-2.6666", "-0.2", "0.3333", "-0.6666", "0"},    // a return
        {96001, "1", "2.5", "4", "10", "1", "2", "2", "0"},                                // relative quantity
        {987654, "5", nullptr, "2", "10", "1", "1", "5", "0.5"},                           // product deleted
        {96002, "1.5", nullptr, "0.0001", "0.0002", nullptr, "0.0001", "0.0002", "0"},     // halves at six places
        {96002, "-1.5", nullptr, "0.0001", "-0.0002", nullptr, "0.0001", "-0.0002", "0"},  // ...below zero
        {96002, "0.005", nullptr, "0.0001", "0", "0", "0.0001", "0", "0"},                 // 0.0000005: a half
        {96001, nullptr, nullptr, "3", "3", "1", "1", "1", "1"},                           // no quantity
        {96001, "2", nullptr, nullptr, "4", "1", nullptr, "1", nullptr},                   // no price
        {96003, "1", nullptr, "1", nullptr, "0", "1", nullptr, "0"},                       // no total
        {96001, "8", nullptr, "1", "8", "0.001", "0", "0", "0"},                           // margin 0.0125%: a half at 3 places
        {96001, "3", nullptr, "0.0001", "0", "0", "0", "0", "0"},                          // total zero: no margin
    };
    for (const Item& c : casos) {
        SCOPED_TRACE(std::to_string(c.codprod) + " " + (c.qt ? c.qt : "null") + " x " + (c.punit ? c.punit : "null"));
        const qint64 n = pedido(QStringLiteral("1.2345"));
        item(n, c);
        confere(n);
    }
    const qint64 todos = pedido(QVariant());  // no discount: null
    for (const Item& c : casos)
        item(todos, c);
    confere(todos);
    confere(pedido(QStringLiteral("3")));  // no items: the discount does not count
    // Items whose order is gone: in the grid, in no total.
    const qint64 sumido = pedido(QStringLiteral("2"));
    for (const Item& c : casos)
        item(sumido, c);
    db().exec(u"DELETE FROM pedido WHERE numped=?", {sumido});
    confere(sumido);
}

// Random orders of every size and sign, fixed seed: the divisions of the
// margin land on every kind of remainder.
TEST_F(TotaisDosItens, RandomOrdersSumAsTheTotalsStatement)
{
    std::mt19937 gerador(33);
    const auto numero = [&](int minimo, int maximo, int casas) -> QString {
        std::uniform_int_distribution<int> d(minimo, maximo);
        const Decimal v = Decimal::fromRaw(std::int64_t(d(gerador)) * Decimal::kScale / 10000);
        return v.toString(casas);
    };
    std::uniform_int_distribution<int> d100(0, 99);
    const int produtos[] = {96001, 96002, 96003, 987654, 7};
    for (int p = 0; p < 60; ++p) {
        const qint64 n = pedido(d100(gerador) < 20 ? QVariant() : QVariant(numero(0, 500000, 4)));
        const int quantos = 1 + d100(gerador) % 12;
        std::vector<QByteArray> guardados;
        for (int k = 0; k < quantos; ++k) {
            const auto talvez = [&](const QString& s) { return d100(gerador) < 10 ? QByteArray() : s.toLatin1(); };
            const QByteArray qt = talvez(numero(-30000, 900000, 4)), punit = talvez(numero(0, 9999999, 4)),
                             vlliq = talvez(numero(-500000, 9999999, 4)), lucro = talvez(numero(-99999, 999999, 4)),
                             custo = talvez(numero(0, 999999, 4)), vlcusto = talvez(numero(0, 999999, 4)),
                             comissao = talvez(numero(0, 99999, 4));
            const auto c = [](const QByteArray& b) { return b.isNull() ? nullptr : b.constData(); };
            item(n, {produtos[d100(gerador) % 5], c(qt), nullptr, c(punit), c(vlliq), c(lucro), c(custo), c(vlcusto),
                     c(comissao)});
        }
        SCOPED_TRACE(n);
        confere(n);
    }
}

// The sales screen's grid and the totals beside it from one statement, the
// totals those of the totals statement.
TEST_F(TotaisDosItens, ScreenShowsTheTotalsReadWithTheItems)
{
    db().exec(u"UPDATE cadparametos SET temcomissao='N'");
    TestApp app(db());
    TfrmVendaDeProdutos w(app.ctx());
    w.btnNovoClick();
    const qint64 n = w.numeroPedido();
    db().exec(u"UPDATE pedido SET vldesconto=1 WHERE numped=?", {n});
    item(n, {96001, "3", nullptr, "2.5", "7.5", "1", "1", "3", "0"});
    item(n, {96003, "2", nullptr, "4", "8", "1", "1", "2", "0"});
    item(n, {987654, "1", nullptr, "5", "5", "1", "1", "1", "0"});
    const quint64 antes = db().statementCount();
    w.recarregaItens();
    EXPECT_EQ(db().statementCount() - antes, 1u);
    EXPECT_EQ(w.itensModel->rowCount(), 2);
    SalesOrderStore store(db());
    esperaIguais(w.totais(), store.totais(n));
    EXPECT_EQ(w.lblTotalBruto->text(), "20,50");
    EXPECT_EQ(w.lblTotalLiquido->text(), "19,50");
    EXPECT_EQ(w.lblPeso->text(), "0,370");  // 3 x 0.123457, the others weigh nothing
}
