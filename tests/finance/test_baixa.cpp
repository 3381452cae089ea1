// Settlements and reversals against the real database: every column
// written, two connections on one title, a failure in the middle.
#include "../../src/customers/ContaClienteStore.h"
#include "FinanceStore.h"
#include "TestDb.h"

#include <QThread>
#include <gtest/gtest.h>
#include <thread>

namespace {
// Unwraps the parse result with value(), so every literal passed here must be a well-formed
// decimal written with a dot, as in "60.55".
Decimal d(const char* s) { return Decimal::parse(QString::fromLatin1(s)).value(); }

// The three fields are the operator's code, name and branch, as the exact-settlement test reads
// them back from codusurquit, usuarioquit and codfilialquit; both operators work in branch 1.
const OperadorFinanceiro kAdmin{1, QStringLiteral("ADMIN"), 1};
const OperadorFinanceiro kVendedor{2, QStringLiteral("VENDEDOR"), 1};
}  // namespace

// Each test runs against the demo database and creates a fresh customer through novoCliente, so
// counts and snapshots are scoped to that customer.
class Baixas : public DbSuite<TestDb::WithDemo> {
protected:
    void SetUp() override
    {
        // Sets branch 1's charges to 0.1% interest per day and a 2% fine; for example, 100 paid
        // thirty days late owes 3.00 interest and 2.00 fine. Using replace keeps a single row
        // however often SetUp runs.
        db().exec(u"replace into finparametros (codempresa, jurosdia, multa) values (1, 0.1, 2)");
        // The reference date comes from the store rather than the system clock, so due dates built
        // here and the settlement dates the store writes are measured from the same day.
        hoje = FinanceStore(db()).hoje();
    }
    // A customer of its own for each test, so the tests never see each other's titles.
    qint64 novoCliente()
    {
        // The new code is max(codcli)+1, and the next line reads max back, so the two statements
        // must run with no other customer inserted between them.
        db().exec(u"insert into cadcliente (codcli, cliente) select max(codcli)+1, 'CLIENTE DE TESTE' from cadcliente");
        return db().scalar(u"select max(codcli) from cadcliente").toLongLong();
    }
    // Creates an open title whose vlliq and vlorigin are both the amount. It was invoiced 40 days
    // ago and falls due diasAteVencer days from today, so a negative value makes it overdue. The
    // moeda argument is written to both moeda and moedaorig. Returns the generated codrec.
    qint64 titulo(qint64 codcli, const char* valor, int diasAteVencer, int moeda = 2, const char* parcela = "1/1")
    {
        db().exec(u"insert into contasreceber (numped, codcli, codfunc, codvendedor, parcela, vlliq, vlorigin, dtfaturamento,"
                  u" dtvencimento, acertado, moeda, moedaorig, avulso, nossonumero)"
                  u" values (1, ?, 3, 3, ?, ?, ?, ?, ?, 'N', ?, ?, 'N', 'NN1')",
                  {codcli, parcela, d(valor), d(valor), hoje.addDays(-40), hoje.addDays(diasAteVencer), moeda, moeda});
        return db().lastInsertId();
    }
    // Snapshots the title as it stands now (code, due date, open amount). A request keeps this
    // snapshot, which is why changing vlliq after building a request makes the store refuse it.
    Liquidacao::Titulo t(qint64 codrec)
    {
        const Row r = db().first(u"select codrec, dtvencimento, vlliq from contasreceber where codrec=?", {codrec});
        return {codrec, r.date(u"dtvencimento"), r.decimal(u"vlliq")};
    }
    // Titles are added in the order given, so a test can check that the store reorders them. The
    // charges are branch 1's parameters as SetUp left them.
    PedidoBaixa pedido(qint64 codcli, std::vector<qint64> codrecs, const char* valor, int moeda = 1)
    {
        PedidoBaixa p;
        p.codcli = codcli;
        for (qint64 c : codrecs)
            p.titulos.push_back(t(c));
        p.valorRecebido = d(valor);
        p.data = hoje;
        p.codmoeda = moeda;
        p.encargos = FinanceStore(db()).encargos(1);
        return p;
    }
    // Every column of the customer's receivables, to compare before and after.
    QStringList foto(qint64 codcli)
    {
        QStringList s;
        for (const Row& r : db().query(u"select * from contasreceber where codcli=? order by codrec", {codcli})) {
            QStringList l;
            for (const QString& c : r.columns())
                l << c + u'=' + r.value(c).toString();
            s << l.join(u';');
        }
        // All the customer's credits are folded into one string of code:value:used-date entries,
        // so a credit created or marked as used changes the snapshot.
        s << db().scalar(u"select group_concat(concat(codcredito,':',valor,':',ifnull(dtbaixacredito,'')) order by codcredito)"
                         u" from credcli where codcli=?",
                         {codcli})
                 .toString();
        return s;
    }
    qint64 contar(QStringView sql, const Params& p = {}) { return db().scalar(sql, p).toLongLong(); }
    QDate hoje;
};

TEST_F(Baixas, ExactSettlementWritesEveryColumn)
{
    const qint64 c = novoCliente();
    const qint64 r = titulo(c, "100", 10);
    const qint64 logs = contar(u"select count(*) from log_sistema");
    FinanceStore s(db());
    // Means 5 differs from the title's means 2, so the assertions below can tell moeda, which
    // takes the paying means, apart from moedaorig, which stays as issued.
    PedidoBaixa p = pedido(c, {r}, "100", 5);
    p.txid = QStringLiteral("RC1");
    const ResultadoBaixa res = s.baixa(p, kAdmin);
    ASSERT_GT(res.codbaixa, 0);
    EXPECT_TRUE(res.restos.empty());

    const Row x = db().first(u"select * from contasreceber where codrec=?", {r});
    EXPECT_EQ(x.decimal(u"vlliq"), d("100"));
    EXPECT_EQ(x.decimal(u"vlorigin"), d("100"));
    EXPECT_EQ(x.date(u"dtquitacao"), hoje);
    EXPECT_FALSE(x.isNull(u"hrquitacao"));
    EXPECT_EQ(x.text(u"acertado"), "S");
    EXPECT_EQ(x.integer(u"moeda"), 5);       // the means it was paid in
    EXPECT_EQ(x.integer(u"moedaorig"), 2);   // the means it was issued in
    EXPECT_EQ(x.decimal(u"vlpago"), d("100"));
    EXPECT_EQ(x.decimal(u"vljuros"), Decimal());
    EXPECT_EQ(x.decimal(u"vlmulta"), Decimal());
    EXPECT_EQ(x.integer(u"codusurquit"), 1);
    EXPECT_EQ(x.text(u"usuarioquit"), "ADMIN");
    EXPECT_EQ(x.integer(u"codfilialquit"), 1);
    EXPECT_EQ(x.integer(u"codbaixa"), res.codbaixa);
    EXPECT_TRUE(x.isNull(u"codrecorigem"));

    const Row b = db().first(u"select * from finbaixa where codbaixa=?", {res.codbaixa});
    EXPECT_EQ(b.integer(u"codcli"), c);
    EXPECT_EQ(b.integer(u"codfilial"), 1);
    EXPECT_EQ(b.date(u"dtbaixa"), hoje);
    EXPECT_EQ(b.integer(u"codmoeda"), 5);
    EXPECT_EQ(b.decimal(u"vlrecebido"), d("100"));
    EXPECT_EQ(b.decimal(u"vlprincipal"), d("100"));
    EXPECT_EQ(b.decimal(u"vljuros") + b.decimal(u"vlmulta") + b.decimal(u"vlcredito"), Decimal());
    EXPECT_TRUE(b.isNull(u"codcredito"));
    EXPECT_EQ(b.text(u"txid"), "RC1");
    EXPECT_EQ(b.text(u"usuario"), "ADMIN");
    EXPECT_EQ(b.text(u"estornado"), "N");
    // The item row keeps the title's values from before the settlement (ant_ columns) alongside
    // the title it settled.
    const Row i = db().first(u"select * from finbaixaitem where codbaixa=?", {res.codbaixa});
    EXPECT_EQ(i.integer(u"codrec"), r);
    EXPECT_TRUE(i.isNull(u"codrecresto"));
    EXPECT_EQ(i.decimal(u"ant_vlliq"), d("100"));
    EXPECT_TRUE(i.isNull(u"ant_dtquitacao"));
    EXPECT_EQ(i.text(u"ant_acertado"), "N");
    EXPECT_EQ(i.integer(u"ant_moeda"), 2);
    EXPECT_EQ(contar(u"select count(*) from log_sistema"), logs + 1);
    // The space before % keeps settlement 12 from also matching a log of settlement 123.
    EXPECT_EQ(contar(u"select count(*) from log_sistema where log like ?", {QStringLiteral("BAIXA %1 %").arg(res.codbaixa)}), 1);
}

TEST_F(Baixas, PartialAcrossThreeTitlesWithChargesLeavesTheRestLinked)
{
    const qint64 c = novoCliente();
    // The titles are created out of due-date order and passed as r2, r3, r1. The store must still
    // pay the oldest first: r1 (30 days late) owes 105, then r2 (10 days late) owes 206, which
    // leaves 361 − 105 − 206 = 50 for r3's principal.
    const qint64 r2 = titulo(c, "200", -10, 2, "2/3");
    const qint64 r3 = titulo(c, "300", 5, 2, "3/3");
    const qint64 r1 = titulo(c, "100", -30, 2, "1/3");
    FinanceStore s(db());
    const ResultadoBaixa res = s.baixa(pedido(c, {r2, r3, r1}, "361"), kVendedor);
    // Only r3 is partly paid, so exactly one rest title is created.
    ASSERT_EQ(res.restos.size(), 1u);
    struct Esperado {
        qint64 codrec;
        const char *vlliq, *vlpago, *juros, *multa;
    };
    // 1: 100 + 3.00 + 2.00; 2: 200 + 2.00 + 4.00; 3: 50 of its 300.
    for (const Esperado& e : {Esperado{r1, "100", "105", "3", "2"}, Esperado{r2, "200", "206", "2", "4"},
                              Esperado{r3, "50", "50", "0", "0"}}) {
        const Row x = db().first(u"select * from contasreceber where codrec=?", {e.codrec});
        SCOPED_TRACE(e.codrec);
        EXPECT_EQ(x.decimal(u"vlliq"), d(e.vlliq));
        EXPECT_EQ(x.decimal(u"vlpago"), d(e.vlpago));
        EXPECT_EQ(x.decimal(u"vljuros"), d(e.juros));
        EXPECT_EQ(x.decimal(u"vlmulta"), d(e.multa));
        EXPECT_EQ(x.date(u"dtquitacao"), hoje);
        EXPECT_EQ(x.text(u"usuarioquit"), "VENDEDOR");
        EXPECT_EQ(x.integer(u"moeda"), 1);
    }
    const Row resto = db().first(u"select * from contasreceber where codrec=?", {res.restos[0]});
    // The rest points back to the title it came from and carries its 300 − 50 = 250 as the open
    // amount.
    EXPECT_EQ(resto.integer(u"codrecorigem"), r3);
    EXPECT_EQ(resto.decimal(u"vlliq"), d("250"));
    EXPECT_EQ(resto.decimal(u"vlorigin"), d("300"));   // the original instalment's amount is kept
    // r3 was not yet due, so the rest keeps its due date of five days from now.
    EXPECT_EQ(resto.date(u"dtvencimento"), hoje.addDays(5));
    EXPECT_TRUE(resto.isNull(u"dtquitacao"));
    EXPECT_EQ(resto.text(u"acertado"), "N");
    EXPECT_EQ(resto.integer(u"moeda"), 2);
    EXPECT_EQ(resto.text(u"parcela"), "3/3");
    EXPECT_EQ(resto.text(u"nossonumero"), "NN1");
    EXPECT_TRUE(resto.isNull(u"codbaixa"));
    const Row b = db().first(u"select * from finbaixa where codbaixa=?", {res.codbaixa});
    // The settlement's totals add up its parts: principal 100 + 200 + 50 = 350, interest 3 + 2 =
    // 5, fine 2 + 4 = 6.
    EXPECT_EQ(b.decimal(u"vlprincipal"), d("350"));
    EXPECT_EQ(b.decimal(u"vljuros"), d("5"));
    EXPECT_EQ(b.decimal(u"vlmulta"), d("6"));
    EXPECT_EQ(contar(u"select count(*) from finbaixaitem where codbaixa=? and codrecresto=?", {res.codbaixa, res.restos[0]}), 1);

    // The customer's account views follow at once.
    ContaClienteStore conta(db());
    // Purchases total 100 + 200 + 300 = 600, so the 250 rest is not counted a second time. The
    // settled count includes r3, which was paid in part, and no title is late because the rest
    // falls due in five days.
    const ResumoConta rc = conta.resumo(int(c));
    EXPECT_EQ(rc.qtAberto, 1);
    EXPECT_EQ(rc.totalAberto, d("250"));
    EXPECT_EQ(rc.qtAtraso, 0);
    EXPECT_EQ(rc.qtQuitado, 3);
    EXPECT_EQ(rc.totalQuitado, d("350"));
    EXPECT_EQ(rc.totalCompras, d("600"));
    EXPECT_EQ(conta.abertos(int(c), false, 10).size(), 1u);
    EXPECT_EQ(conta.quitados(int(c), false, 10).size(), 3u);
}

TEST_F(Baixas, OverpaymentIsRefusedOrKeptAsCredit)
{
    const qint64 c = novoCliente();
    const qint64 r = titulo(c, "100", 0);
    FinanceStore s(db());
    const QStringList antes = foto(c);
    try {
        // The title is due today, so it carries no charges and 150 exceeds it by exactly 50; the
        // refusal must name that excess in Brazilian format.
        s.baixa(pedido(c, {r}, "150"), kAdmin);
        ADD_FAILURE() << "overpayment taken";
    } catch (const Recusa& e) {
        EXPECT_TRUE(e.mensagem().contains("50,00")) << e.mensagem().toStdString();
    }
    // The refused attempt left every receivable and credit exactly as it was.
    EXPECT_EQ(foto(c), antes);
    PedidoBaixa p = pedido(c, {r}, "150");
    // With the flag set, the 50 becomes an open customer credit dated today instead of being
    // refused.
    p.excedenteComoCredito = true;
    const ResultadoBaixa res = s.baixa(p, kAdmin);   // due today: no charges
    ASSERT_GT(res.codcredito, 0);
    const Row cr = db().first(u"select * from credcli where codcredito=?", {res.codcredito});
    EXPECT_EQ(cr.integer(u"codcli"), c);
    EXPECT_EQ(cr.decimal(u"valor"), d("50"));
    EXPECT_EQ(cr.date(u"dtlancamento"), hoje);
    EXPECT_TRUE(cr.isNull(u"dtbaixacredito"));
    EXPECT_EQ(db().first(u"select vlcredito from finbaixa where codbaixa=?", {res.codbaixa}).decimal(u"vlcredito"), d("50"));
    // Where the customer's account reads its credits.
    ContaClienteStore conta(db());
    FiltroCreditos f;
    f.mostrar = FiltroCreditos::Abertos;
    EXPECT_EQ(conta.totalCreditos(int(c), f), d("50"));
}

TEST_F(Baixas, ReversalRestoresExactlyWhatWasThere)
{
    const qint64 c = novoCliente();
    const qint64 r1 = titulo(c, "100", -3);
    const qint64 r2 = titulo(c, "80", 20);
    FinanceStore s(db());
    const QStringList antes = foto(c);
    ContaClienteStore conta(db());
    const ResumoConta resumoAntes = conta.resumo(int(c));
    // r1 is 3 days late, so it owes 0.30 interest and 2.00 fine. The remaining 58.25 goes to its
    // principal and leaves a rest of 41.75. r2 is not reached, so it stays untouched.
    const ResultadoBaixa res = s.baixa(pedido(c, {r1, r2}, "60.55"), kVendedor);
    ASSERT_EQ(res.restos.size(), 1u);
    EXPECT_NE(foto(c), antes);
    // A reason made only of spaces counts as empty and is refused.
    EXPECT_THROW(s.estorna(res.codbaixa, QStringLiteral("   "), kAdmin), Recusa);
    s.estorna(res.codbaixa, QStringLiteral("Cheque devolvido"), kAdmin);
    // Reversal puts back the settled title's columns and removes the rest, so the full snapshot
    // matches the one taken before.
    EXPECT_EQ(foto(c), antes);
    EXPECT_EQ(conta.resumo(int(c)).totalAberto, resumoAntes.totalAberto);
    const Row b = db().first(u"select * from finbaixa where codbaixa=?", {res.codbaixa});
    EXPECT_EQ(b.text(u"estornado"), "S");
    EXPECT_EQ(b.text(u"motivoestorno"), "Cheque devolvido");
    EXPECT_EQ(b.text(u"usuarioestorno"), "ADMIN");
    EXPECT_FALSE(b.isNull(u"dtestorno"));
    EXPECT_EQ(contar(u"select count(*) from log_sistema where log like ?", {QStringLiteral("ESTORNO DA BAIXA %1 %").arg(res.codbaixa)}), 1);
    try {
        s.estorna(res.codbaixa, QStringLiteral("de novo"), kAdmin);
        ADD_FAILURE() << "reversed twice";
    } catch (const Recusa& e) {
        EXPECT_TRUE(e.mensagem().contains("já foi estornada por ADMIN")) << e.mensagem().toStdString();
    }

    // A rest settled later holds the first reversal back; a used credit too.
    const ResultadoBaixa a = s.baixa(pedido(c, {r1}, "50"), kAdmin);
    ASSERT_EQ(a.restos.size(), 1u);
    const ResultadoBaixa b2 = s.baixa(pedido(c, {a.restos[0]}, "52.30"), kAdmin);
    // Settlement a cannot be reversed while the rest it created is held by settlement b2.
    // Reversing b2 first frees it.
    EXPECT_THROW(s.estorna(a.codbaixa, QStringLiteral("x"), kAdmin), Recusa);
    s.estorna(b2.codbaixa, QStringLiteral("x"), kAdmin);
    s.estorna(a.codbaixa, QStringLiteral("x"), kAdmin);
    EXPECT_EQ(foto(c), antes);
    // r2 is 80 and not yet due, so 100 leaves 20 as a credit.
    PedidoBaixa p = pedido(c, {r2}, "100");
    p.excedenteComoCredito = true;
    const ResultadoBaixa cr = s.baixa(p, kAdmin);
    // The credit is marked as used directly in the database, and a settlement whose credit was
    // used is then refused reversal.
    db().exec(u"update credcli set dtbaixacredito=current_date where codcredito=?", {cr.codcredito});
    EXPECT_THROW(s.estorna(cr.codbaixa, QStringLiteral("x"), kAdmin), Recusa);
}

TEST_F(Baixas, ChangedOrForeignTitlesAreRefused)
{
    const qint64 c = novoCliente();
    const qint64 outro = novoCliente();
    const qint64 r = titulo(c, "100", 1);
    const qint64 alheio = titulo(outro, "10", 1);
    FinanceStore s(db());
    PedidoBaixa p = pedido(c, {r}, "100");
    // The request still carries vlliq 100, so the title no longer matches what the operator saw.
    db().exec(u"update contasreceber set vlliq=90 where codrec=?", {r});
    EXPECT_THROW(s.baixa(p, kAdmin), Recusa);
    EXPECT_THROW(s.baixa(pedido(c, {alheio}, "10"), kAdmin), Recusa);
    PedidoBaixa semMeio = pedido(c, {r}, "90");
    // A request with no payment means is refused.
    semMeio.codmoeda = 0;
    EXPECT_THROW(s.baixa(semMeio, kAdmin), Recusa);
    EXPECT_EQ(contar(u"select count(*) from contasreceber where codcli in (?,?) and dtquitacao is not null", {c, outro}), 0);
}

TEST_F(Baixas, TwoConnectionsOnOneTitleTheSecondIsToldWhoDidIt)
{
    const qint64 c = novoCliente();
    const qint64 r = titulo(c, "100", 1);
    FinanceStore s(db());
    const PedidoBaixa p = pedido(c, {r}, "100");

    // This connection settles inside a transaction it keeps open; the other
    // station's settlement waits on the title's lock, then sees it settled.
    Transaction tx(db());
    s.baixa(p, kVendedor);
    QString recusa;
    bool gravou = false;
    std::thread outra([&] {
        // The second station needs its own connection so that it can block on this connection's
        // lock.
        auto conexao = testDb().connect(QStringLiteral("estacao2"));
        try {
            FinanceStore(*conexao).baixa(p, kAdmin);
            gravou = true;
        } catch (const Recusa& e) {
            recusa = e.mensagem();
        }
        // The connection object is released before its name is removed, so nothing still uses
        // estacao2 when Qt drops it.
        conexao.reset();
        QSqlDatabase::removeDatabase(QStringLiteral("estacao2"));
    });
    // Gives the other thread time to reach the lock before the commit. If the commit came first,
    // the test would still pass without showing that the second station waits.
    QThread::msleep(500);
    tx.commit();
    outra.join();
    EXPECT_FALSE(gravou);
    // The loser's refusal names the title and the operator who settled it first.
    EXPECT_TRUE(recusa.startsWith(QStringLiteral("O título %1 já foi baixado por VENDEDOR em ").arg(r))) << recusa.toStdString();
    EXPECT_EQ(contar(u"select count(*) from finbaixa where codcli=?", {c}), 1);
}

TEST_F(Baixas, AFailureInTheMiddleLeavesNothing)
{
    const qint64 c = novoCliente();
    // r1 is older, so it is written first and r2's item fails only after r1's changes are already
    // made.
    const qint64 r1 = titulo(c, "100", -2);
    const qint64 r2 = titulo(c, "100", -1);
    const QStringList antes = foto(c);
    const qint64 baixas = contar(u"select count(*) from finbaixa");
    const qint64 itens = contar(u"select count(*) from finbaixaitem");
    const qint64 logs = contar(u"select count(*) from log_sistema");
    // The second title's item fails after the first title was written.
    db().exec(QStringLiteral("create trigger falha_item before insert on finbaixaitem for each row"
                             " begin if new.codrec=%1 then signal sqlstate '45000' set message_text='falha forçada'; end if; end")
                  .arg(r2));
    PedidoBaixa p = pedido(c, {r1, r2}, "300");
    // The excess would also produce a credit, and the snapshot covers credcli, so a credit left
    // behind would show up as well.
    p.excedenteComoCredito = true;
    // The forced database error reaches the caller as DbError rather than as a Recusa refusal.
    EXPECT_THROW(FinanceStore(db()).baixa(p, kAdmin), DbError);
    db().exec(u"drop trigger falha_item");
    EXPECT_EQ(foto(c), antes);
    EXPECT_EQ(contar(u"select count(*) from finbaixa"), baixas);
    EXPECT_EQ(contar(u"select count(*) from finbaixaitem"), itens);
    EXPECT_EQ(contar(u"select count(*) from log_sistema"), logs);
}
