// The day's cash: a seeded random day of 300 movements closes to the cent,
// the opening balance comes from the last close, a closed day is frozen.
#include "FinanceStore.h"
#include "RelatorioCaixa.h"
#include "TestDb.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <map>

namespace {
// Unwraps the parse result with value(), so literals must be well-formed dot-separated decimals.
Decimal d(const char* s) { return Decimal::parse(QString::fromLatin1(s)).value(); }
// Decimal's raw value counts millionths, as centavos(12345) equal to d("123.45") shows, so a cent
// is 10000 raw.
Decimal centavos(qint64 c) { return Decimal::fromRaw(c * 10000); }
}  // namespace

// All tests in this fixture share the demo database.
class DiaDeCaixa : public DbSuite<TestDb::WithDemo> {};

TEST_F(DiaDeCaixa, ASeededRandomDayOf300MovementsClosesToTheCent)
{
    // Branch 2's cash, so nothing else of the suite is in it.
    const int filial = 2;
    const OperadorFinanceiro op{2, QStringLiteral("VENDEDOR"), filial};
    FinanceStore s(db());
    const QDate hoje = s.hoje();
    const QDate ontem = hoje.addDays(-1);

    // Yesterday is closed with 123,45 counted: today opens with it.
    s.lancaCaixa(filial, ontem, u'U', d("200"), QStringLiteral("Troco inicial"), op);
    const DiaCaixa dOntem = s.fechaCaixa(filial, ontem, d("123.45"), op);
    EXPECT_EQ(dOntem.calculado, d("200"));
    EXPECT_EQ(dOntem.diferenca, d("-76.55"));
    EXPECT_EQ(s.caixa(filial, hoje).saldoInicial, d("123.45"));

    db().exec(u"insert into cadcliente (codcli, cliente) select max(codcli)+1, 'CLIENTE DO CAIXA' from cadcliente");
    const qint64 codcli = db().scalar(u"select max(codcli) from cadcliente").toLongLong();
    // Expected totals per means name, kept in whole cents so the sums are exact.
    std::map<QString, qint64> porMeio;   // cents
    const std::map<int, QString> meios = {{1, "DINHEIRO"}, {3, "CARTÃO DE CRÉDITO"}, {4, "CARTÃO DE DÉBITO"}, {5, "PIX"}};
    // Expected cash in cents, starting from today's opening balance of 123.45, because the
    // calculated cash includes it.
    qint64 dinheiro = 12345;
    // A fixed seed makes the 300 movements the same on every run.
    QRandomGenerator rnd(20261213);
    for (int i = 0; i < 300; ++i) {
        // Each amount is between 1 and 99999 cents, that is 0.01 to 999.99.
        const qint64 cts = 1 + rnd.bounded(99999);
        const Decimal v = centavos(cts);
        // 0–4 is a settlement, 5–6 an order's down payment, 7 or 8 a supply and 9 a withdrawal.
        const int tipo = rnd.bounded(10);
        if (tipo < 5) {
            // A settlement of a title of exactly that amount, not yet due.
            const int moeda = std::next(meios.begin(), rnd.bounded(int(meios.size())))->first;
            // The title falls due in 30 days, so it carries no charges and the amount received
            // equals the amount counted.
            db().exec(u"insert into contasreceber (codcli, parcela, vlliq, vlorigin, dtfaturamento, dtvencimento, acertado, moeda)"
                      u" values (?, '1/1', ?, ?, ?, ?, 'N', 7)",
                      {codcli, v, v, hoje, hoje.addDays(30)});
            PedidoBaixa p;
            p.codcli = codcli;
            p.titulos = {{db().lastInsertId(), hoje.addDays(30), v}};
            p.valorRecebido = v;
            p.data = hoje;
            p.codmoeda = moeda;
            s.baixa(p, op);
            // Every means is counted in porMeio, but only cash adds to the money expected in the
            // drawer.
            porMeio[meios.at(moeda)] += cts;
            if (moeda == 1)
                dinheiro += cts;
        } else if (tipo < 7) {
            // An order's down payment.
            const QString forma = rnd.bounded(2) ? QStringLiteral("DINHEIRO") : QStringLiteral("PIX");
            // An order of today with an entry payment in cash or PIX is expected to show up as one
            // movement of the day.
            db().exec(u"insert into pedido (codcli, codfilial, dtpedido, hrpedido, Estatistica) values (?, ?, ?, current_time, 'S')",
                      {codcli, filial, hoje});
            db().exec(u"insert into cadformapag (numped, tipo, entrada, forma, valor, dtvencimento) values (?, 1, 'S', ?, ?, ?)",
                      {db().lastInsertId(), forma, v, hoje});
            porMeio[forma] += cts;
            if (forma == u"DINHEIRO")
                dinheiro += cts;
        } else {
            const bool sangria = tipo == 9;
            s.lancaCaixa(filial, hoje, sangria ? u'S' : u'U', v, QStringLiteral("Movimento %1").arg(i), op);
            // A withdrawal counts negative under DINHEIRO and lowers the expected cash.
            porMeio[QStringLiteral("DINHEIRO")] += sangria ? -cts : cts;
            dinheiro += sangria ? -cts : cts;
        }
    }
    // A reversed settlement is not money of the day.
    {
        db().exec(u"insert into contasreceber (codcli, parcela, vlliq, dtvencimento, acertado) values (?, '1/1', 77.77, ?, 'N')",
                  {codcli, hoje});
        PedidoBaixa p;
        p.codcli = codcli;
        p.titulos = {{db().lastInsertId(), hoje, d("77.77")}};
        p.valorRecebido = d("77.77");
        p.data = hoje;
        p.codmoeda = 1;
        // Settled in cash and reversed the same day, so it must add neither a movement nor any
        // cash.
        s.estorna(s.baixa(p, op).codbaixa, QStringLiteral("Lançado por engano"), op);
    }

    const DiaCaixa dia = s.caixa(filial, hoje);
    // Each loop pass produces exactly one movement and the reversed settlement produces none, so
    // the count is 300.
    EXPECT_EQ(dia.movimentos.size(), 300u);
    EXPECT_EQ(dia.saldoInicial, d("123.45"));
    EXPECT_EQ(dia.calculado, centavos(dinheiro));
    std::map<QString, qint64> lidos;
    for (const MovimentoCaixa& m : dia.movimentos)
        lidos[m.meio] += m.valor.raw() / 10000;
    EXPECT_EQ(lidos, porMeio);

    // The count comes up 37 cents short of the calculated cash.
    const DiaCaixa fechado = s.fechaCaixa(filial, hoje, centavos(dinheiro) - d("0.37"), op);
    EXPECT_EQ(fechado.calculado, centavos(dinheiro));
    EXPECT_EQ(fechado.diferenca, d("-0.37"));
    const Row r = db().first(u"select * from fincaixa where codfilial=? and data=?", {filial, hoje});
    EXPECT_EQ(r.text(u"fechado"), "S");
    EXPECT_EQ(r.decimal(u"saldoinicial"), d("123.45"));
    EXPECT_EQ(r.decimal(u"vlcalculado"), centavos(dinheiro));
    EXPECT_EQ(r.decimal(u"vlcontado"), centavos(dinheiro) - d("0.37"));
    EXPECT_EQ(r.decimal(u"diferenca"), d("-0.37"));
    EXPECT_EQ(r.text(u"usuario"), "VENDEDOR");
    // Tomorrow opens with what was counted today.
    EXPECT_EQ(s.caixa(filial, hoje.addDays(1)).saldoInicial, centavos(dinheiro) - d("0.37"));

    // A closed day cannot be changed: no entry, no settlement, no reversal, no second close.
    const qint64 movs = db().scalar(u"select count(*) from fincaixamov").toLongLong();
    EXPECT_THROW(s.lancaCaixa(filial, hoje, u'S', d("1"), QStringLiteral("x"), op), Recusa);
    EXPECT_THROW(s.fechaCaixa(filial, hoje, d("1"), op), Recusa);
    // Takes the newest settlement of branch 2 that was not reversed. It was made today, so the
    // closed day blocks its reversal.
    const qint64 baixa = db().scalar(u"select max(codbaixa) from finbaixa where codfilial=? and estornado='N'", {filial}).toLongLong();
    EXPECT_THROW(s.estorna(baixa, QStringLiteral("x"), op), Recusa);
    db().exec(u"insert into contasreceber (codcli, parcela, vlliq, dtvencimento, acertado) values (?, '1/1', 5, ?, 'N')",
              {codcli, hoje});
    PedidoBaixa p;
    p.codcli = codcli;
    p.titulos = {{db().lastInsertId(), hoje, d("5")}};
    p.valorRecebido = d("5");
    p.data = hoje;
    p.codmoeda = 1;
    try {
        s.baixa(p, op);
        ADD_FAILURE() << "settled on a closed day";
    } catch (const Recusa& e) {
        // The refusal names who closed the day.
        EXPECT_TRUE(e.mensagem().contains("já foi fechado por VENDEDOR")) << e.mensagem().toStdString();
    }
    EXPECT_EQ(db().scalar(u"select count(*) from fincaixamov").toLongLong(), movs);
    EXPECT_EQ(s.caixa(filial, hoje).movimentos.size(), 300u);

    // Bad entries write nothing.
    EXPECT_THROW(s.lancaCaixa(filial, hoje.addDays(1), u'S', d("-1"), QStringLiteral("x"), op), Recusa);
    EXPECT_THROW(s.lancaCaixa(filial, hoje.addDays(1), u'S', d("1.001"), QStringLiteral("x"), op), Recusa);
    EXPECT_THROW(s.lancaCaixa(filial, hoje.addDays(1), u'U', d("1"), QStringLiteral("  "), op), Recusa);
    // A day that has not come yet cannot be closed.
    EXPECT_THROW(s.fechaCaixa(filial, hoje.addDays(1), d("1"), op), Recusa);   // a day still to come
}

namespace {
// Compares a page with its golden text line by line, so a difference names its line.
void confere(const TextReport& rep, int page, const char* golden)
{
    const QStringList got = rep.toText(page).split(u'\n');
    QStringList want = QString::fromUtf8(golden).split(u'\n');
    // The raw golden string starts with a line break, which would otherwise become an empty first
    // line.
    if (!want.isEmpty() && want.first().isEmpty())
        want.removeFirst();
    for (qsizetype i = 0; i < std::max(got.size(), want.size()); ++i)
        EXPECT_EQ(i < got.size() ? got[i] : QStringLiteral("<none>"), i < want.size() ? want[i] : QStringLiteral("<none>"))
            << "page " << page << " line " << i + 1;
}
}  // namespace

TEST(RelatorioCaixa, AClosedDayPrintsEveryMovementTheTotalsPerMeansAndTheDifference)
{
    // The expected figures follow from the movements: 150 + 100 + 123456.78 − 200 = 123506.78
    // expected in cash, and 123500 counted gives −6.78.
    DiaCaixa dia;
    dia.data = QDate(2026, 3, 9);
    dia.saldoInicial = d("150");
    dia.movimentos = {
        {QStringLiteral("Suprimento"), QTime(8, 5), QStringLiteral("Troco inicial"), QStringLiteral("DINHEIRO"), true, d("100")},
        {QStringLiteral("Recebimento"), QTime(9, 40), QStringLiteral("Baixa 12 - JOIAS BRILHO LTDA, títulos 31, 32 e 33 do pedido 1045"),
         QStringLiteral("PIX"), false, d("1234.5")},
        {QStringLiteral("Entrada de pedido"), QTime(11, 2), QStringLiteral("Pedido 1046"), QStringLiteral("CARTÃO DE CRÉDITO PARCELADO"),
         false, d("89.9")},
        {QStringLiteral("Recebimento"), QTime(14, 30), QStringLiteral("Baixa 13 - MARIA"), QStringLiteral("DINHEIRO"), true,
         d("123456.78")},
        {QStringLiteral("Sangria"), QTime(17, 45), QStringLiteral("Depósito no banco"), QStringLiteral("DINHEIRO"), true, d("-200")},
    };
    dia.calculado = d("123506.78");
    dia.fechado = true;
    dia.contado = d("123500");
    dia.diferenca = d("-6.78");
    dia.fechadoPor = QStringLiteral("ADMIN");
    TextReport rep;
    // The company name, printing user and print time appear in the page header.
    ImprimeCaixa(rep, dia, QStringLiteral("Aurora Semijoias"), QStringLiteral("ADMIN"), QDateTime(QDate(2026, 3, 9), QTime(18, 0)));
    ASSERT_EQ(rep.pageCount(), 1);
    // Accents are dropped in print, and long text is cut to its column width, as the history of
    // Baixa 12 and the card means name show.
    confere(rep, 1, R"(
Aurora Semijoias                                                                  Pagina: 1 de 1
                                MOVIMENTO DO CAIXA - 09/03/2026
                                                          Impresso por ADMIN em 09/03/2026 18:00
Hora  Origem             Historico                                 Meio                    Valor
------------------------------------------------------------------------------------------------
08:05 Suprimento         Troco inicial                             DINHEIRO               100,00
09:40 Recebimento        Baixa 12 - JOIAS BRILHO LTDA, titulos 31, PIX                  1.234,50
11:02 Entrada de pedido  Pedido 1046                               CARTAO DE CREDITO       89,90
14:30 Recebimento        Baixa 13 - MARIA                          DINHEIRO           123.456,78
17:45 Sangria            Deposito no banco                         DINHEIRO              -200,00
------------------------------------------------------------------------------------------------
                         Totais por meio de pagamento
                                                                   DINHEIRO           123.356,78
                                                                   PIX                  1.234,50
                                                                   CARTAO DE CREDITO       89,90

                         Saldo inicial                                                    150,00
                         Dinheiro esperado no caixa                                   123.506,78
                         Contado (fechado por ADMIN)                                  123.500,00
                         Diferenca                                                         -6,78)");
}
