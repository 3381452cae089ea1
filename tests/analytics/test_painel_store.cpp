// Each figure of the dashboard against a plain computation over the raw rows
// (read whole, summed in C++), on the demo company plus a small fixture with
// the cases that make sums go wrong: a return, an exchange item, a quote, an
// order still being typed, a consigned order, an order without a type, the
// items of a deleted order, a leap day, receivables on every band edge, an
// unsettled receivable without an order, negative and deleted stock, and
// workshop shipments partly returned and partly lost.
#include "CargaPainel.h"
#include "Formato.h"
#include "PainelStore.h"
#include "TestDb.h"
#include "painel.h"

#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>
#include <map>
#include <set>

namespace {

// Builds a Decimal from a literal for expected values; the parse result is dereferenced without a
// check, so only well-formed literals may be passed.
Decimal d(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }
// Reads one column of a row as a Decimal, so the plain computation does its sums in Decimal rather
// than in SQL.
Decimal dec(const Row& r, const char* c) { return r.decimal(QString::fromLatin1(c)); }

// Runs once per suite on top of the demo company (see SetUpTestSuite). REPLACE INTO lets the stock
// rows overwrite any demo rows with the same key, and the UPDATE gives workshop supplier 1 its own
// loss tolerance.
const char* const kFixture = R"SQL(
INSERT INTO pedido (numped, tipopedido, faturado, codfilial, dtpedido, codcli, vlliquido, vldesconto, vlcusto) VALUES
 (9001, 'I', 'N', 1, '2024-03-05', 2, 209.70, 10, 44.20),
 (9002, 'E', 'S', 2, '2024-03-05', 3, 89.90, 0, 18.50),
 (9003, 'I', 'S', 1, '2024-03-10', 2, 30.00, 0, 6.80),
 (9004, 'D', 'S', 1, '2024-03-12', 3, 89.90, 0, 18.50),
 (9005, 'O', 'N', 1, '2024-03-06', 2, 499.50, 0, 105.00),
 (9006, 'I', 'N', 1, '2024-03-07', 2, 119.90, 0, 26.50),
 (9007, NULL, 'S', 2, '2024-03-20', 4, 149.90, 0, 33.00),
 (9008, 'C', 'S', 1, '2024-03-21', 4, 119.90, 0, 26.50),
 (9009, 'I', 'S', 1, '2023-03-05', 2, 99.90, 0, 21.00),
 (9010, 'I', 'S', 1, '2024-02-29', 3, 59.90, 0, 12.40),
 (9011, 'I', 'S', 2, '2023-02-28', 3, 44.90, 0, 9.30),
 (9012, 'P', 'N', 1, '2024-03-31', 5, 14.90, 0, 3.20),
 (9013, 'R', 'S', 2, '2023-11-15', 6, 240.00, 0, 190.00),
 (9014, 'I', 'S', 1, '2024-03-15', 3, 50.00, 0, 10.00),
 (9015, 'E', 'S', 2, '2024-03-15', 4, 70.00, 0, 15.00),
 (9016, 'C', 'N', 1, '2024-03-22', 2, 108.00, 12.00, 24.80),
 (9017, 'C', 'N', 2, '2024-03-23', 3, 90.00, 10.00, 18.60),
 (9018, 'C', 'N', 1, '2024-02-10', 2, 36.00, 4.00, 7.20);
INSERT INTO confpedido (numped, tipopedido) VALUES (9001, 'I'), (9005, 'O'), (9012, 'P'), (9016, 'C'), (9017, 'C'), (9018, 'C');
INSERT INTO pedidoitens (numped, codprod, qt, punit, vlliq, vlcusto, pcusto) VALUES
 (9001, 1, 2, 89.9, 179.80, 37.00, 18.5), (9001, 3, 1, 39.9, 39.90, 7.20, 7.2),
 (9002, 1, 1, 89.9, 89.90, 18.50, 18.5),
 (9003, 5, 1, 69.9, 69.90, 14.00, 14.0), (9003, 3, -1, 39.9, -39.90, -7.20, 7.2),
 (9004, 1, 1, 89.9, 89.90, 18.50, 18.5),
 (9005, 6, 5, 99.9, 499.50, 105.00, 21.0),
 (9006, 7, 1, 119.9, 119.90, 26.50, 26.5),
 (9007, 8, 1, 149.9, 149.90, 33.00, 33.0),
 (9008, 7, 1, 119.9, 119.90, 26.50, 26.5),
 (9009, 6, 1, 99.9, 99.90, 21.00, 21.0),
 (9010, 15, 1, 59.9, 59.90, 12.40, 12.4),
 (9011, 12, 1, 44.9, 44.90, 9.30, 9.3),
 (9012, 9, 1, 14.9, 14.90, 3.20, 3.2),
 (9013, 11, 1, 240, 240.00, 190.00, 190),
 (9014, 2, 1, 50, 50.00, 10.00, 10.0),
 (9015, 4, 1, 70, 70.00, 15.00, 15.0),
 (9016, 13, 2, 60, 120.00, 24.80, 12.4),
 (9017, 2, 1, 50, 50.00, 10.00, 10.0), (9017, 4, 1, 50, 50.00, 8.60, 8.6),
 (9018, 13, 1, 40, 40.00, 7.20, 7.2),
 (9099, 1, 10, 89.9, 899.00, 185.00, 18.5);
INSERT INTO pedidoexcluido (numped, dtexclusao, hrexclusao) VALUES (9099, '2024-03-08', '10:00:00');
-- 9014's invoice was cancelled: the sale is undone. 9015's was cancelled and
-- issued again: it counts. 9001's was only rejected.
INSERT INTO nfe_documento (codfilial, serie, ambiente, numero, numped, situacao) VALUES
 (1, 901, 2, 1, 9014, 'cancelado'), (2, 901, 2, 2, 9015, 'cancelado'), (2, 901, 2, 3, 9015, 'autorizado'),
 (1, 901, 2, 4, 9001, 'rejeitado');
-- Bags: three settled (two in March, on both branches; one in February), one
-- settled without selling (no order), two open ones holding pieces (one
-- fully returned already) and a settled one whose pieces are back.
INSERT INTO maleta (codmaleta, codcli, codfilial, status, dtemissao, dtacerto, numped, qtvendida, vlvendido, vlcomissao, vlliquido) VALUES
 (9001, 2, 1, 'F', '2024-02-20', '2024-03-22', 9016, 2, 120.00, 12.00, 108.00),
 (9002, 3, 2, 'F', '2024-02-25', '2024-03-23', 9017, 2, 100.00, 10.00, 90.00),
 (9003, 2, 1, 'F', '2024-01-10', '2024-02-10', 9018, 1, 40.00, 4.00, 36.00),
 (9004, 5, 1, 'F', '2024-03-01', '2024-03-29', NULL, 0, 0, 0, 0),
 (9005, 2, 1, 'A', '2024-03-25', NULL, NULL, NULL, NULL, NULL, NULL),
 (9006, 3, 2, 'A', '2024-03-26', NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO maletaitens (codmaleta, codprod, qt, punit, qtdevolvida, qtbaixada) VALUES
 (9001, 13, 5, 60, 3, 0),
 (9005, 1, 3, 95, 0, 0), (9005, 3, 2, 40, 0, 0), (9005, 5, 4, 70, 4, 0),
 (9006, 13, 6, 65, 0, 1);
INSERT INTO contasreceber (codrec, numped, codcli, vlliq, dtvencimento, dtquitacao, acertado) VALUES
 (9001, 9001, 2, 100.00, '2024-04-10', NULL, 'N'),
 (9002, 9001, 2, 109.70, '2024-03-31', NULL, 'N'),
 (9003, 9002, 3, 89.90, '2024-03-01', NULL, 'N'),
 (9004, 9003, 2, 30.00, '2024-02-29', NULL, NULL),
 (9005, 9007, 4, 149.90, '2024-01-31', NULL, 'N'),
 (9006, 9009, 2, 99.90, '2024-01-01', NULL, 'N'),
 (9007, 9010, 3, 59.90, '2023-12-31', NULL, 'N'),
 (9008, 9011, 3, 44.90, '2024-03-02', '2024-03-15', 'S'),
 (9009, 9013, 6, 240.00, '2024-01-15', '2024-02-15', 'S'),
 (9010, 9013, 6, 12.00, '2024-01-15', NULL, 'S'),
 (9011, NULL, 7, 75.00, '2024-02-10', NULL, 'N'),
 (9012, NULL, 7, 20.00, '2024-03-01', '2024-03-31', 'S');
-- Settled at the counter: 9013 paid late with interest and fine at branch 2
-- (its order is branch 1's); 9014 is the rest left open by a partial payment.
INSERT INTO contasreceber (codrec, numped, codcli, vlliq, dtvencimento, dtquitacao, acertado, vlpago, codfilialquit, codrecorigem) VALUES
 (9013, 9001, 2, 40.00, '2024-02-20', '2024-03-20', 'S', 43.35, 2, NULL),
 (9014, 9001, 2, 60.00, '2024-04-20', NULL, 'N', NULL, NULL, 9013);
REPLACE INTO estoquef (codprod, codfilial, qt, prunit) VALUES (2, 2, -5, NULL), (3, 2, 10, 35.00), (14, 1, 7, NULL);
UPDATE cadfornec SET PercToleranciaPerda = 2.5 WHERE codfornec = 1;
INSERT INTO estoqueterceiro (Id, codoficina, codmateria, qt, dtestoque, status, qtretornada, perda) VALUES
 (9001, 1, 1001, -10, '2024-03-04', 'E', 9, 0.3),
 (9002, 1, 1006, -1000, '2024-03-18', 'F', 950, 50),
 (9003, 2, 1008, -100, '2024-03-20', 'F', 100, NULL),
 (9004, 2, 1008, -200, '2024-02-10', 'F', 190, 10),
 (9005, 3, 1009, -40, '2024-03-25', 'E', NULL, NULL);
)SQL";

// March 2024 with "today" set to the 31st, which is the reference day for overdue ages. Branch 0
// means every branch, as in daFilial.
FiltroPainel marco(int filial = 0)
{
    return FiltroPainel{QDate(2024, 3, 1), QDate(2024, 3, 31), filial, QDate(2024, 3, 31)};
}

// ---- The plain computation: every row read, the rules applied in C++. ----

struct Pedido {
    // Order number, also the key of Base::pedidos.
    qint64 numped = 0;
    // Order type as read, so a NULL type becomes whatever Row::text returns for NULL.
    QString tipo;
    QDate dia;
    int filial = 0;
    qint64 codcli = 0;
    // valor is the order's vlliquido; custo is the sum of its items' vlcusto, not the order's own
    // vlcusto column.
    Decimal valor, custo;
    // True when the order is saved, is a sale and has no cancelled-only invoice; only these enter
    // the sums.
    bool conta = false;
    bool cancelado = false, contaCancelado = false;  // a sale whose invoice was cancelled
    // -1 for a return ('D'), so it subtracts value and cost and adds no order to the count.
    int sinal = 1;
};

// All orders keyed by number, plus every item row, including the items of a deleted order that has
// no row in pedido (9099).
struct Base {
    std::map<qint64, Pedido> pedidos;
    Rows itens;
};

// Applies the dashboard's counting rules in C++ to rows read whole. These rules are what every
// expected value below depends on.
Base lerBase(Db& db)
{
    Base b;
    // salvos holds orders with a row in confpedido; acertos holds orders that settled a bag.
    QSet<qint64> salvos, acertos;
    for (const Row& r : db.query(u"SELECT numped FROM confpedido"))
        salvos.insert(r.integer(u"numped"));
    for (const Row& r : db.query(u"SELECT numped FROM maleta WHERE numped IS NOT NULL"))
        acertos.insert(r.integer(u"numped"));
    // An order with a cancelled invoice and no authorised one.
    std::map<qint64, std::pair<bool, bool>> notas;
    // Per order, first records whether any invoice is cancelled and second whether any is
    // authorised. 9015 has both, 9014 only the first, and 9001 neither, since a rejected invoice
    // sets nothing.
    for (const Row& r : db.query(u"SELECT numped, situacao FROM nfe_documento WHERE numped IS NOT NULL")) {
        auto& n = notas[r.integer(u"numped")];
        n.first |= r.text(u"situacao") == u"cancelado";
        n.second |= r.text(u"situacao") == u"autorizado";
    }
    for (const Row& r : db.query(u"SELECT * FROM pedido")) {
        Pedido p;
        p.numped = r.integer(u"numped");
        p.tipo = r.text(u"tipopedido");
        p.dia = r.date(u"dtpedido");
        p.filial = int(r.integer(u"codfilial"));
        p.codcli = r.integer(u"codcli");
        p.valor = dec(r, "vlliquido");
        // Saved means invoiced or confirmed. 9001 has faturado 'N' but a confpedido row, so it
        // counts; 9006 has neither, so it is the order still being typed.
        const bool salvo = r.text(u"faturado") == u"S" || salvos.contains(p.numped);
        // An empty type or any of I, E, P, R, D is a sale. 'C' is a sale only if a bag settlement
        // points at it: 9016 does, 9008 does not. The quote 9005 ('O') never is. The 404,50 March
        // total relies on 9007, with a NULL type, counting.
        const bool venda = p.tipo.isEmpty() || QStringLiteral("IEPRD").contains(p.tipo) || (p.tipo == u"C" && acertos.contains(p.numped));
        const auto nota = notas.find(p.numped);
        // Cancelled only when a cancelled invoice has no authorised reissue: 9014 is out, 9015
        // counts.
        p.cancelado = nota != notas.end() && nota->second.first && !nota->second.second;
        p.conta = salvo && venda && !p.cancelado;
        // Kept apart so cancelled sales can be reported on their own (9014's 50,00 in the daily
        // summary).
        p.contaCancelado = salvo && venda && p.cancelado;
        p.sinal = p.tipo == u"D" ? -1 : 1;
        b.pedidos[p.numped] = p;
    }
    b.itens = db.query(u"SELECT * FROM pedidoitens");
    // Cost comes from the items. For 9003 the exchanged item's negative line gives 14,00 − 7,20 =
    // 6,80. Items whose order is not found (9099) are dropped here.
    for (const Row& i : b.itens) {
        auto it = b.pedidos.find(i.integer(u"numped"));
        if (it != b.pedidos.end())
            it->second.custo += dec(i, "vlcusto");
    }
    return b;
}

// Branch 0 matches every order.
bool daFilial(const Pedido& p, int filial) { return filial == 0 || p.filial == filial; }

struct Soma {
    Decimal valor, custo;
    qint64 pedidos = 0;
};

// Sums the counting orders of one branch over an inclusive day range: value and cost are signed,
// and only non-returns add to the order count. On 5 March this gives 209,70 + 89,90 = 299,60, with
// cost 44,20 + 18,50 = 62,70.
Soma somaDias(const Base& b, QDate de, QDate ate, int filial)
{
    Soma s;
    for (const auto& [n, p] : b.pedidos)
        if (p.conta && daFilial(p, filial) && p.dia >= de && p.dia <= ate) {
            s.valor += p.valor * Decimal(p.sinal);
            s.custo += p.custo * Decimal(p.sinal);
            s.pedidos += p.sinal > 0 ? 1 : 0;
        }
    return s;
}

// First row with the exact label, or nullptr. Callers either assert it or dereference it directly,
// so a missing label fails there.
const LinhaFigura* linha(const Figura& f, const QString& rotulo)
{
    for (const LinhaFigura& l : f.linhas)
        if (l.rotulo == rotulo)
            return &l;
    return nullptr;
}

}  // namespace

// Suite on the demo database. Because the fixture script runs in SetUpTestSuite, it runs once, and
// every test below reads the same rows.
class PainelStoreTest : public DbSuite<TestDb::WithDemo> {
protected:
    static void SetUpTestSuite()
    {
        // The base setup must run first, so the demo data exists before the fixture's REPLACE and
        // UPDATE touch it.
        DbSuite<TestDb::WithDemo>::SetUpTestSuite();
        testDb().runScript(QString::fromUtf8(kFixture));
    }
};

// Pure rule checks with no database.
TEST(PainelRegras, OrderTypesBandsAndPercentages)
{
    using painel::Natureza;
    // Order types and their nature. The empty type is a sale, and 'C' here is out; the store only
    // counts it through a bag settlement.
    const std::vector<std::pair<const char*, Natureza>> tipos = {
        {"I", Natureza::Venda}, {"E", Natureza::Venda}, {"P", Natureza::Venda}, {"R", Natureza::Venda},
        {"", Natureza::Venda},  {"D", Natureza::Devolucao}, {"O", Natureza::Fora}, {"C", Natureza::Fora},
        {"B", Natureza::Fora},  {"M", Natureza::Fora}};
    for (const auto& [t, n] : tipos)
        EXPECT_EQ(painel::natureza(QString::fromLatin1(t)), n) << t;
    // Age bands: zero days or less is not overdue (-1), 1–30 is band 0, 31–60 band 1, 61–90 band
    // 2, above 90 band 3.
    const std::vector<std::pair<int, int>> faixas = {{-3, -1}, {0, -1}, {1, 0}, {30, 0}, {31, 1}, {60, 1},
                                                     {61, 2}, {90, 2}, {91, 3}, {4000, 3}};
    for (const auto& [dias, faixa] : faixas)
        EXPECT_EQ(painel::faixaAtraso(dias), faixa) << dias;
    // The margin is empty when the value is zero.
    EXPECT_FALSE(painel::margem(Decimal(), d("10")));
    // (200 − 150) / 200 = 25 %.
    EXPECT_EQ(*painel::margem(d("200"), d("150")), d("25"));
    // A negative value and cost still give a positive margin: (−30 + 7,2) / −30 = 76 %.
    EXPECT_EQ(*painel::margem(d("-30"), d("-7.2")), d("76"));
    // Percentages and averages round to two places: 1/3 gives 33,33, and an average over zero
    // orders is zero.
    EXPECT_EQ(*painel::percentual(d("1"), d("3")), d("33.33"));
    EXPECT_EQ(painel::media(d("100"), 3), d("33.33"));
    EXPECT_EQ(painel::media(d("100"), 0), Decimal());
    // A leap day a year back falls on 28 February.
    EXPECT_EQ(painel::anoAntes(QDate(2024, 2, 29)), QDate(2023, 2, 28));
    // Twelve month starts, oldest first, ending with the month of the given day.
    const std::vector<QDate> meses = painel::dozeMeses(QDate(2024, 3, 17));
    ASSERT_EQ(meses.size(), 12u);
    EXPECT_EQ(meses.front(), QDate(2023, 4, 1));
    EXPECT_EQ(meses.back(), QDate(2024, 3, 1));
}

// Each of March's 31 days, for all branches and each branch, compared with somaDias.
TEST_F(PainelStoreTest, SalesPerDayMatchTheOrdersForEveryBranch)
{
    const Base b = lerBase(db());
    PainelStore store(db());
    for (int filial : {0, 1, 2}) {
        SCOPED_TRACE(filial);
        const FiltroPainel f = marco(filial);
        const Figura fig = store.vendasPorDia(f);
        // One row per day of the filter range.
        ASSERT_EQ(fig.linhas.size(), 31u);
        ASSERT_EQ(fig.series.size(), 2u);
        for (int i = 0; i < 31; ++i) {
            const QDate dia = f.de.addDays(i);
            // The comparison column uses the same calendar day a year earlier.
            const Soma a = somaDias(b, dia, dia, filial), y = somaDias(b, dia.addYears(-1), dia.addYears(-1), filial);
            const LinhaFigura& l = fig.linhas[i];
            EXPECT_EQ(l.rotulo, dia.toString(QStringLiteral("dd/MM/yyyy")));
            // Column 0 is this year's value, 1 last year's, 2 the cost and 4 the order count;
            // column 3 is not checked here.
            EXPECT_EQ(l.valores[0], a.valor) << l.rotulo.toStdString();
            EXPECT_EQ(l.valores[1], y.valor) << l.rotulo.toStdString();
            EXPECT_EQ(l.valores[2], a.custo) << l.rotulo.toStdString();
            EXPECT_EQ(l.valores[4], Decimal(static_cast<long long>(a.pedidos)));
            // The first series repeats column 0 per day for the chart.
            EXPECT_EQ(fig.series[0].valores[i], a.valor);
        }
        const Soma t = somaDias(b, f.de, f.ate, filial);
        // The average ticket is the whole range's value divided by its non-return orders.
        const QString ticket = QStringLiteral("Ticket médio: R$ ") + FormatMoeda(painel::media(t.valor, t.pedidos));
        EXPECT_TRUE(fig.resumo.contains(ticket)) << fig.resumo.join(u'|').toStdString();
    }
    // What the fixture means, spelt out once: 9001 (209,70) + 9002 (89,90) on
    // the 5th; the exchange nets 9003 to 30,00; the return takes 89,90 off;
    // the quote, the open order, the consigned one and the deleted items do not count.
    const Figura todas = store.vendasPorDia(marco());
    // Index 4 is 5 March, the first day plus four.
    EXPECT_EQ(todas.linhas[4].valores[0], d("299.60"));
    EXPECT_EQ(todas.linhas[4].valores[2], d("62.70"));
    EXPECT_EQ(todas.linhas[9].valores[0], d("30"));
    EXPECT_EQ(todas.linhas[9].valores[2], d("6.80"));
    EXPECT_EQ(todas.linhas[11].valores[0], d("-89.90"));
    // Last year's 5 March holds only 9009.
    EXPECT_EQ(todas.linhas[4].valores[1], d("99.90"));
    // The 15th: 9014's invoice was cancelled (out, shown apart), 9015's was
    // issued again (in); the 22nd: a bag's settlement, net of the commission.
    EXPECT_EQ(todas.linhas[14].valores[0], d("70"));
    // 9016's vlliquido of 108 is the 120 sold minus the 12 commission; its cost is the items'
    // 24,80.
    EXPECT_EQ(todas.linhas[21].valores[0], d("108"));
    EXPECT_EQ(todas.linhas[21].valores[2], d("24.80"));
    // Only 9014 is a cancelled-only sale. It is branch 1's, so branch 2 shows zero cancelled
    // invoices.
    EXPECT_TRUE(todas.resumo.contains(QStringLiteral("NF-e canceladas: 1 (R$ 50,00)"))) << todas.resumo.join(u'|').toStdString();
    EXPECT_TRUE(store.vendasPorDia(marco(2)).resumo.contains(QStringLiteral("NF-e canceladas: 0 (R$ 0,00)")));
    // The month's total: 404,50 from the orders up to the 20th, 9015's 70, and the two bag
    // settlements, 108 and 90.
    EXPECT_EQ(somaDias(b, QDate(2024, 3, 1), QDate(2024, 3, 31), 0).valor, d("404.50") + d("70") + d("108") + d("90"));
}

// Twelve months ending in March 2024, each set against the same month a year earlier, for all
// branches and for branch 2.
TEST_F(PainelStoreTest, SalesPerMonthMatchTheOrdersOfTwoYears)
{
    const Base b = lerBase(db());
    PainelStore store(db());
    for (int filial : {0, 2}) {
        SCOPED_TRACE(filial);
        const Figura fig = store.vendasPorMes(marco(filial));
        ASSERT_EQ(fig.linhas.size(), 12u);
        const std::vector<QDate> meses = painel::dozeMeses(QDate(2024, 3, 31));
        for (int i = 0; i < 12; ++i) {
            const QDate m = meses[i];
            // Month end is the next month's first day minus one, so February 2024 ends on the 29th
            // and February 2023 on the 28th.
            const Soma a = somaDias(b, m, m.addMonths(1).addDays(-1), filial);
            const Soma y = somaDias(b, m.addYears(-1), m.addYears(-1).addMonths(1).addDays(-1), filial);
            const LinhaFigura& l = fig.linhas[i];
            EXPECT_EQ(l.rotulo, painel::nomeMes(m));
            EXPECT_EQ(l.valores[0], a.valor) << l.rotulo.toStdString();
            EXPECT_EQ(l.valores[1], y.valor) << l.rotulo.toStdString();
            // Column 4 is the margin (zero when there is no value) and column 6 the average
            // ticket.
            EXPECT_EQ(l.valores[4], painel::margem(a.valor, a.custo).value_or(Decimal()));
            EXPECT_EQ(l.valores[6], painel::media(a.valor, a.pedidos));
            EXPECT_EQ(fig.series[1].valores[i], y.valor);
        }
    }
    // The leap day of February 2024 lands in its month, with the bag settled
    // that month, against February 2023.
    const Figura fig = store.vendasPorMes(marco());
    // February 2024 holds 9010 on the leap day plus 9018, the bag settled on 10 February.
    EXPECT_EQ(linha(fig, QStringLiteral("02/2024"))->valores[0], d("59.90") + d("36"));
    EXPECT_EQ(linha(fig, QStringLiteral("02/2024"))->valores[1], d("44.90"));
}

// The ranking of products and customers, for all branches and for branch 1.
TEST_F(PainelStoreTest, TopProductsAndCustomersMatchTheItemsAndOrders)
{
    const Base b = lerBase(db());
    PainelStore store(db());
    for (int filial : {0, 1}) {
        SCOPED_TRACE(filial);
        const FiltroPainel f = marco(filial);
        struct Acumulado {
            Decimal qt, valor, custo;
        };
        std::map<qint64, Acumulado> produtos, clientes;
        // Product sums are signed per item, so a return subtracts both quantity and value.
        for (const Row& i : b.itens) {
            auto it = b.pedidos.find(i.integer(u"numped"));
            if (it == b.pedidos.end())
                continue;  // the items of a deleted order
            const Pedido& p = it->second;
            if (!p.conta || !daFilial(p, filial) || p.dia < f.de || p.dia > f.ate)
                continue;
            Acumulado& a = produtos[i.integer(u"codprod")];
            a.qt += dec(i, "qt") * Decimal(p.sinal);
            a.valor += dec(i, "vlliq") * Decimal(p.sinal);
            a.custo += dec(i, "vlcusto") * Decimal(p.sinal);
        }
        // For customers, the first column counts orders, with returns adding nothing, while value
        // and cost are signed.
        for (const auto& [n, p] : b.pedidos)
            if (p.conta && daFilial(p, filial) && p.dia >= f.de && p.dia <= f.ate) {
                Acumulado& a = clientes[p.codcli];
                a.qt += Decimal(p.sinal > 0 ? 1 : 0);
                a.valor += p.valor * Decimal(p.sinal);
                a.custo += p.custo * Decimal(p.sinal);
            }
        // Sorts by value descending, breaks ties by code ascending, and keeps kTop rows. Each
        // label must start with the code and " - ".
        auto confere = [](const Figura& fig, const std::map<qint64, Acumulado>& esperado) {
            std::vector<std::pair<qint64, Acumulado>> ordem(esperado.begin(), esperado.end());
            std::sort(ordem.begin(), ordem.end(), [](const auto& x, const auto& y) {
                return x.second.valor != y.second.valor ? x.second.valor > y.second.valor : x.first < y.first;
            });
            // A figure never has more than kTop rows.
            if (ordem.size() > size_t(PainelStore::kTop))
                ordem.resize(PainelStore::kTop);
            ASSERT_EQ(fig.linhas.size(), ordem.size());
            for (size_t k = 0; k < ordem.size(); ++k) {
                const LinhaFigura& l = fig.linhas[k];
                EXPECT_TRUE(l.rotulo.startsWith(QStringLiteral("%1 - ").arg(ordem[k].first))) << l.rotulo.toStdString();
                EXPECT_EQ(l.valores[0], ordem[k].second.qt) << l.rotulo.toStdString();
                EXPECT_EQ(l.valores[1], ordem[k].second.valor) << l.rotulo.toStdString();
                EXPECT_EQ(l.valores[2], ordem[k].second.custo) << l.rotulo.toStdString();
            }
        };
        {
            SCOPED_TRACE("produtos");
            confere(store.topProdutos(f), produtos);
        }
        {
            SCOPED_TRACE("clientes");
            confere(store.topClientes(f), clientes);
        }
    }
    // Product 1: two sold, one more on another branch, one returned; the
    // deleted order's ten never count.
    const Figura top = store.topProdutos(marco());
    // Product 1 nets 2 + 1 − 1 pieces and 179,80 + 89,90 − 89,90 in value, which is still the
    // largest value in March.
    EXPECT_TRUE(top.linhas[0].rotulo.startsWith(QStringLiteral("1 - ")));
    EXPECT_EQ(top.linhas[0].valores[0], d("2"));
    EXPECT_EQ(top.linhas[0].valores[1], d("179.80"));
}

// Settled bags ranked by reseller, for all branches and each branch.
TEST_F(PainelStoreTest, TopResellersMatchTheSettledBags)
{
    std::map<qint64, Decimal> custoDoPedido;
    // Cost per order from its items. The settlement order's cost is the bag's cost.
    for (const Row& i : db().query(u"SELECT numped, vlcusto FROM pedidoitens"))
        custoDoPedido[i.integer(u"numped")] += dec(i, "vlcusto");
    const Rows maletas = db().query(u"SELECT * FROM maleta");
    PainelStore store(db());
    for (int filial : {0, 1, 2}) {
        SCOPED_TRACE(filial);
        const FiltroPainel f = marco(filial);
        struct Acumulado {
            qint64 maletas = 0;
            Decimal qt, valor, comissao, custo;
        };
        std::map<qint64, Acumulado> esperado;
        for (const Row& m : maletas) {
            // Only settled bags ('F') count, dated by the settlement day and filtered by the bag's
            // own branch.
            if (m.text(u"status") != u"F" || m.date(u"dtacerto") < f.de || m.date(u"dtacerto") > f.ate ||
                (filial && m.integer(u"codfilial") != filial))
                continue;
            Acumulado& a = esperado[m.integer(u"codcli")];
            a.maletas += 1;
            a.qt += dec(m, "qtvendida");
            a.valor += dec(m, "vlvendido");
            a.comissao += dec(m, "vlcomissao");
            // A bag settled without an order adds to the count and the totals but no cost.
            if (!m.isNull(u"numped"))
                a.custo += custoDoPedido[m.integer(u"numped")];
        }
        std::vector<std::pair<qint64, Acumulado>> ordem(esperado.begin(), esperado.end());
        std::sort(ordem.begin(), ordem.end(), [](const auto& x, const auto& y) {
            return x.second.valor != y.second.valor ? x.second.valor > y.second.valor : x.first < y.first;
        });
        const Figura fig = store.topRevendedoras(f);
        ASSERT_EQ(fig.linhas.size(), std::min(ordem.size(), size_t(PainelStore::kTop)));
        for (size_t k = 0; k < fig.linhas.size(); ++k) {
            const LinhaFigura& l = fig.linhas[k];
            const Acumulado& a = ordem[k].second;
            EXPECT_TRUE(l.rotulo.startsWith(QStringLiteral("%1 - ").arg(ordem[k].first))) << l.rotulo.toStdString();
            EXPECT_EQ(l.valores[0], Decimal(static_cast<long long>(a.maletas)));
            EXPECT_EQ(l.valores[1], a.qt);
            EXPECT_EQ(l.valores[2], a.valor);
            EXPECT_EQ(l.valores[3], a.comissao);
            EXPECT_EQ(l.valores[4], a.custo);
            // The margin is taken on what was sold net of the commission.
            EXPECT_EQ(l.valores[5], painel::margem(a.valor - a.comissao, a.custo).value_or(Decimal()));
        }
    }
    // March for all branches: reseller 2 (120,00 sold) above 3 (100,00); the
    // bag settled without a sale still ranks, at zero; February's does not.
    const Figura todas = store.topRevendedoras(marco());
    // March has three resellers: 2, 3, and 5 with the empty bag 9004. Bag 9003 was settled in
    // February.
    ASSERT_EQ(todas.linhas.size(), 3u);
    EXPECT_TRUE(todas.linhas[0].rotulo.startsWith(QStringLiteral("2 - ")));
    EXPECT_EQ(todas.linhas[0].valores[5], d("77.04"));  // (108 − 24,80) / 108
    EXPECT_EQ(todas.linhas[2].valores[2], Decimal());
}

// Six rows: 0 is not yet due, 1–4 are the overdue bands, and 5 is received within the period.
TEST_F(PainelStoreTest, ReceivablesByAgeBandMatchTheTitles)
{
    QHash<qint64, int> filialDoPedido;
    for (const Row& r : db().query(u"SELECT numped, codfilial FROM pedido"))
        filialDoPedido.insert(r.integer(u"numped"), int(r.integer(u"codfilial")));
    const Rows titulos = db().query(u"SELECT * FROM contasreceber");
    PainelStore store(db());
    for (int filial : {0, 1, 2}) {
        SCOPED_TRACE(filial);
        const FiltroPainel f = marco(filial);
        Decimal valor[6];
        qint64 qt[6] = {};
        for (const Row& r : titulos) {
            // Open means no settlement date and not marked settled. 9010 is marked settled without
            // a date, so it is neither open nor received in March and is skipped; 9004's NULL flag
            // still reads as open.
            const bool aberto = r.isNull(u"dtquitacao") && r.text(u"acertado") != u"S";
            // Received counts at the branch that took it, when recorded.
            const int daFilial = !aberto && !r.isNull(u"codfilialquit")
                                     ? int(r.integer(u"codfilialquit"))
                                     : (r.isNull(u"numped") ? -1 : filialDoPedido.value(r.integer(u"numped"), -1));
            if (filial != 0 && daFilial != filial)
                continue;
            int faixa = -1;
            if (aberto) {
                // Age is counted from the due date to "today". 9003, due 1 March, is 30 days old
                // on the 31st, which is band 0 and row 1.
                const int atraso = r.isNull(u"dtvencimento") ? 0 : int(r.date(u"dtvencimento").daysTo(f.hoje));
                faixa = painel::faixaAtraso(atraso) + 1;
            } else if (!r.isNull(u"dtquitacao") && r.date(u"dtquitacao") >= f.de && r.date(u"dtquitacao") <= f.ate) {
                faixa = 5;
            }
            if (faixa < 0)
                continue;
            // Received uses what was paid when recorded: 43,35 for 9013's 40,00.
            valor[faixa] += faixa == 5 && !r.isNull(u"vlpago") ? dec(r, "vlpago") : dec(r, "vlliq");
            ++qt[faixa];
        }
        const Figura fig = store.recebiveis(f);
        ASSERT_EQ(fig.linhas.size(), 6u);
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(fig.linhas[k].valores[0], Decimal(static_cast<long long>(qt[k]))) << k;
            EXPECT_EQ(fig.linhas[k].valores[1], valor[k]) << k;
        }
    }
    // The edges, for all branches (today 31/03/2024): due today is not
    // overdue; 30 days is the first band, 31 and 60 the second, 90 the third,
    // 91 the last; a title without an order counts here only.
    const Figura fig = store.recebiveis(marco());
    EXPECT_EQ(fig.linhas[1].valores[1], d("89.90"));
    // Row 2: 9004 (31 days), 9005 (60) and the orderless 9011 (50).
    EXPECT_EQ(fig.linhas[2].valores[1], d("30") + d("149.90") + d("75"));
    EXPECT_EQ(fig.linhas[3].valores[1], d("99.90"));
    EXPECT_EQ(fig.linhas[4].valores[1], d("59.90"));
    // Received: what the settlements took, the late one with its interest
    // and fine (43,35 for 40,00), and only at the branch that took it.
    EXPECT_EQ(fig.linhas[5].valores[1], d("44.90") + d("20") + d("43.35"));
    // The oldest band is the highlighted row.
    EXPECT_TRUE(fig.linhas[4].destaque);
    // 9008 follows its order to branch 2; 9013 is counted at branch 2, where it was paid, although
    // its order is branch 1's.
    EXPECT_EQ(store.recebiveis(marco(2)).linhas[5].valores[1], d("44.90") + d("43.35"));
    EXPECT_EQ(store.recebiveis(marco(1)).linhas[5].valores[1], Decimal());
}

// Branch stock valued per department and section, then the pieces in open bags and the material at
// workshops.
TEST_F(PainelStoreTest, StockValueMatchesTheBranchStockAndTheWorkshops)
{
    std::map<qint64, Row> produtos;
    for (const Row& r : db().query(u"SELECT codprod, coddepto, codsecao, pcusto, punit, Excluido FROM cadprod"))
        produtos[r.integer(u"codprod")] = r;
    QHash<qint64, QString> deptos, secoes;
    for (const Row& r : db().query(u"SELECT * FROM caddepartamento"))
        deptos.insert(r.integer(u"coddepto"), r.text(u"departamento"));
    for (const Row& r : db().query(u"SELECT * FROM cadsecao"))
        secoes.insert(r.integer(u"codsecao"), r.text(u"secao"));
    const Rows estoque = db().query(u"SELECT * FROM estoquef");
    PainelStore store(db());
    for (int filial : {0, 1, 2}) {
        SCOPED_TRACE(filial);
        std::map<QString, std::pair<Decimal, Decimal>> esperado;
        // Non-positive quantities and deleted products are left out, as with the −5 of product 2
        // at branch 2.
        for (const Row& e : estoque) {
            const Row& p = produtos[e.integer(u"codprod")];
            if (dec(e, "qt") <= Decimal() || p.text(u"Excluido") == u"S" || (filial && e.integer(u"codfilial") != filial))
                continue;
            // A missing department or section falls into its "SEM" group, and both names form the
            // row label.
            const QString grupo = (p.isNull(u"coddepto") ? QStringLiteral("SEM DEPARTAMENTO") : deptos.value(p.integer(u"coddepto"))) +
                                  QStringLiteral(" / ") +
                                  (p.isNull(u"codsecao") ? QStringLiteral("SEM SEÇÃO") : secoes.value(p.integer(u"codsecao")));
            // The branch's own price wins; without one, the product's price is used (product 14 at
            // branch 1).
            const Decimal preco = e.isNull(u"prunit") ? dec(p, "punit") : dec(e, "prunit");
            esperado[grupo].first += dec(e, "qt") * dec(p, "pcusto");
            esperado[grupo].second += dec(e, "qt") * preco;
        }
        const Figura fig = store.valorEstoque(marco(filial));
        size_t secoesNaFigura = 0;
        for (const LinhaFigura& l : fig.linhas) {
            // Rows for bags and workshops are checked apart; every other row must be a group found
            // here, and the counts must match.
            if (l.rotulo.startsWith(QStringLiteral("EM OFICINAS")) || l.rotulo.startsWith(QStringLiteral("EM MALETAS")))
                continue;
            ++secoesNaFigura;
            ASSERT_TRUE(esperado.count(l.rotulo)) << l.rotulo.toStdString();
            // Products are summed unrounded, and only the group total is rounded to two places.
            EXPECT_EQ(l.valores[1], esperado[l.rotulo].first.rounded(2)) << l.rotulo.toStdString();
            EXPECT_EQ(l.valores[2], esperado[l.rotulo].second.rounded(2)) << l.rotulo.toStdString();
        }
        EXPECT_EQ(secoesNaFigura, esperado.size());

        // The pieces still with the resellers: open bags of the branch.
        Decimal qt, custo, venda;
        std::set<qint64> maletas;
        for (const Row& i : db().query(u"SELECT i.*, m.codfilial FROM maletaitens i JOIN maleta m ON m.codmaleta = i.codmaleta"
                                       u" WHERE m.status = 'A'")) {
            // Pieces still out are those sent minus those returned minus those written off. A
            // fully returned item adds nothing, but its bag still counts if other items are out.
            const Decimal fora = dec(i, "qt") - dec(i, "qtdevolvida") - dec(i, "qtbaixada");
            if (fora <= Decimal() || (filial && i.integer(u"codfilial") != filial))
                continue;
            maletas.insert(i.integer(u"codmaleta"));
            qt += fora;
            custo += fora * dec(produtos[i.integer(u"codprod")], "pcusto");
            venda += fora * dec(i, "punit");
        }
        // The label carries the number of distinct open bags with pieces out.
        const LinhaFigura* bolsas = linha(fig, QStringLiteral("EM MALETAS / MALETAS ABERTAS: %1").arg(maletas.size()));
        ASSERT_TRUE(bolsas);
        EXPECT_EQ(bolsas->valores[0], qt);
        EXPECT_EQ(bolsas->valores[1], custo.rounded(2));
        EXPECT_EQ(bolsas->valores[2], venda.rounded(2));
    }
    // Branch 1's open bag: 3 rings and 2 pairs of earrings out, the 4 returned
    // pieces not; branch 2's: 5 of 6, one written off.
    EXPECT_EQ(linha(store.valorEstoque(marco(1)), QStringLiteral("EM MALETAS / MALETAS ABERTAS: 1"))->valores[2], d("365"));
    // Bag 9006: 6 − 0 − 1 = 5 pieces.
    EXPECT_EQ(linha(store.valorEstoque(marco(2)), QStringLiteral("EM MALETAS / MALETAS ABERTAS: 1"))->valores[0], d("5"));
    // Material still at the workshops, at cost, for all branches only: the
    // fixture's open latão shipment keeps 0,7 kg at 64,00.
    const Figura todas = store.valorEstoque(marco());
    const LinhaFigura* galvano = linha(todas, QStringLiteral("EM OFICINAS / GALVANOPLASTIA LIMEIRENSE LTDA"));
    ASSERT_TRUE(galvano);
    // Shipment 9001 sent 10 and got back 9 with 0,3 lost, leaving 0,7; at 64,00 that is 44,80.
    EXPECT_EQ(galvano->valores[0], d("0.7"));
    EXPECT_EQ(galvano->valores[1], d("44.80"));
    // The workshop rows appear only for all branches.
    for (const LinhaFigura& l : store.valorEstoque(marco(1)).linhas)
        EXPECT_FALSE(l.rotulo.startsWith(QStringLiteral("EM OFICINAS")));
}

// Workshop shipments in March per workshop, plus twelve months of loss percentage by weight.
TEST_F(PainelStoreTest, WorkshopYieldMatchesTheShipmentsAndMarksLossesAboveTolerance)
{
    std::map<qint64, Decimal> peso;
    for (const Row& r : db().query(u"SELECT codprod, peso FROM cadprod"))
        peso[r.integer(u"codprod")] = dec(r, "peso");
    std::map<qint64, Row> oficinas;
    for (const Row& r : db().query(u"SELECT codfornec, fornecedor, PercToleranciaPerda FROM cadfornec"))
        oficinas[r.integer(u"codfornec")] = r;
    const FiltroPainel f = marco();
    struct Acumulado {
        Decimal enviado, retornado, perdido, pesoEnviado, pesoPerdido;
        qint64 envios = 0;
    };
    std::map<QString, Acumulado> esperado;
    std::map<QString, std::map<int, Acumulado>> porMes;
    // Shipments are stored as negative quantities, so they are negated to give the amount sent.
    // Weights multiply the quantities by the material's peso.
    for (const Row& r : db().query(u"SELECT * FROM estoqueterceiro")) {
        const QString nome = oficinas[r.integer(u"codoficina")].text(u"fornecedor");
        const Decimal p = peso[r.integer(u"codmateria")];
        const QDate dia = r.date(u"dtestoque");
        Acumulado a{-dec(r, "qt"), dec(r, "qtretornada"), dec(r, "perda"), -dec(r, "qt") * p, dec(r, "perda") * p, 1};
        auto soma = [&](Acumulado& x) {
            x.enviado += a.enviado;
            x.retornado += a.retornado;
            x.perdido += a.perdido;
            x.pesoEnviado += a.pesoEnviado;
            x.pesoPerdido += a.pesoPerdido;
            x.envios += 1;
        };
        if (dia >= f.de && dia <= f.ate)
            soma(esperado[nome]);
        // Twelve months back from the end of March start on 1 April 2023.
        if (dia >= QDate(2023, 4, 1) && dia <= f.ate)
            soma(porMes[nome][painel::chaveMes(dia)]);
    }
    PainelStore store(db());
    // 2 % is the default tolerance for workshops without their own.
    const Figura fig = store.rendimentoOficinas(f, d("2"));
    ASSERT_EQ(fig.linhas.size(), esperado.size());
    for (const LinhaFigura& l : fig.linhas) {
        SCOPED_TRACE(l.rotulo.toStdString());
        ASSERT_TRUE(esperado.count(l.rotulo));
        const Acumulado& a = esperado[l.rotulo];
        EXPECT_EQ(l.valores[0], Decimal(static_cast<long long>(a.envios)));
        EXPECT_EQ(l.valores[1], a.enviado);
        EXPECT_EQ(l.valores[2], a.retornado);
        EXPECT_EQ(l.valores[3], a.perdido);
        // Column 4 is what is still at the workshop: sent − returned − lost.
        EXPECT_EQ(l.valores[4], a.enviado - a.retornado - a.perdido);
        EXPECT_EQ(l.valores[5], painel::percentual(a.perdido, a.enviado).value_or(Decimal()));
        EXPECT_EQ(l.valores[6], a.pesoEnviado);
        EXPECT_EQ(l.valores[7], a.pesoPerdido);
        // Column 8 is the loss by weight; column 9, checked below, is the tolerance applied, and
        // the row is highlighted when the loss is above it.
        EXPECT_EQ(l.valores[8], painel::percentual(a.pesoPerdido, a.pesoEnviado).value_or(Decimal()));
    }
    // Galvano (own tolerance 2,5 %) lost 50,3 of 1.010 sent (4,98 %): red. Santa
    // Rita lost nothing of March's shipment (February's loss is outside): not
    // red, under the branch's 2 %.
    const LinhaFigura* galvano = linha(fig, QStringLiteral("GALVANOPLASTIA LIMEIRENSE LTDA"));
    ASSERT_TRUE(galvano);
    // (0,3 + 50) / (10 + 1.000) = 4,98 %, above its own 2,5 %.
    EXPECT_EQ(galvano->valores[5], d("4.98"));
    EXPECT_EQ(galvano->valores[9], d("2.5"));
    EXPECT_TRUE(galvano->destaque);
    const LinhaFigura* santaRita = linha(fig, QStringLiteral("CRAVACAO ARTESANAL SANTA RITA ME"));
    ASSERT_TRUE(santaRita);
    EXPECT_EQ(santaRita->valores[9], d("2"));
    EXPECT_FALSE(santaRita->destaque);

    // The monthly trend: loss % by weight per month.
    const Figura tendencia = store.tendenciaOficinas(f);
    // One row per workshop with any shipment in the twelve months.
    ASSERT_EQ(tendencia.linhas.size(), porMes.size());
    const std::vector<QDate> meses = painel::dozeMeses(f.ate);
    for (const LinhaFigura& l : tendencia.linhas) {
        SCOPED_TRACE(l.rotulo.toStdString());
        for (size_t k = 0; k < meses.size(); ++k) {
            const auto& m = porMes[l.rotulo];
            const auto it = m.find(painel::chaveMes(meses[k]));
            Decimal e;
            if (it != m.end())
                e = it->second.pesoEnviado.isZero() ? painel::percentual(it->second.perdido, it->second.enviado).value_or(Decimal())
                                                    : painel::percentual(it->second.pesoPerdido, it->second.pesoEnviado).value_or(Decimal());
            EXPECT_EQ(l.valores[k], e) << k;
        }
    }
    // Index 10 is February 2024: shipment 9004 lost 10 of 200, which is 5 %.
    EXPECT_EQ(linha(tendencia, QStringLiteral("CRAVACAO ARTESANAL SANTA RITA ME"))->valores[10], d("5"));
}

// Every figure must be computed with exactly one statement, counted by the database wrapper around
// each calcula call.
TEST_F(PainelStoreTest, EveryFigureIsOneStatement)
{
    PainelStore store(db());
    for (int i = 0; i < painel::kFiguras; ++i) {
        const quint64 antes = db().statementCount();
        painel::calcula(store, i, marco(), d("2"));
        EXPECT_EQ(db().statementCount() - antes, 1u) << i;
    }
}
