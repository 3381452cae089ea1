// Several workstations at once, each a process of its own typing orders
// through the sales screen: a crowd on the same few products, a server
// killed and started again under them, a workstation killed mid-order.
#include "../db/ServidorProprio.h"
#include "Formato.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmVendaDeProdutos.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

namespace {

// What a workstation process printed.
struct Relato {
    // Every line the process printed, in order: first the lines espera consumed, then whatever
    // stdout still held when fim ran, and last a single "stderr: " line if anything was written
    // there.
    QStringList linhas;
    // Each count stays -1 when no "FIM " line came, or that key was missing from it. EXPECT_EQ
    // against 0 then fails, so a workstation that died or hung counts as a failure, not as a clean
    // run.
    int salvos = -1, erros = -1, vazios = -1, divergencias = -1;
    // Parsed from the third space-separated field of every "SALVO " line, so it also covers lines
    // espera already read.
    std::vector<qint64> salvoEm;  // ms since the epoch of each save
    QString texto() const { return linhas.join(QLatin1Char('\n')); }
};

// Owns one child process running the ESTACAO_VENDA program against the given database. The
// destructor kills it if it is still alive, so a failed ASSERT that leaves the scope never leaves
// a stray process behind.
class Estacao {
public:
    Estacao(const ConnectionParams& p, const QStringList& extra)
    {
        // Keeps stderr out of the line protocol, so espera and fim parse stdout only, and stderr
        // is reported once at the end.
        proc_.setProcessChannelMode(QProcess::SeparateChannels);
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // Lets the child build its widgets without a display.
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        proc_.setProcessEnvironment(e);
        // The connection comes from p: port, password and database. The extra arguments follow and
        // pick the run's behaviour.
        proc_.start(QStringLiteral(ESTACAO_VENDA),
                    QStringList{QStringLiteral("--porta"), QString::number(p.port), QStringLiteral("--senha"), p.password,
                                QStringLiteral("--banco"), p.database}
                        + extra);
        // The result is not checked. A process that never starts shows up later as missing "FIM "
        // counts or an empty espera.
        proc_.waitForStarted(30000);
    }
    ~Estacao()
    {
        // Only a process still running is killed, so a workstation that already finished, or was
        // killed by mata, is left alone.
        if (proc_.state() != QProcess::NotRunning) {
            proc_.kill();
            proc_.waitForFinished(10000);
        }
    }
    // Waits for a line that starts with prefixo; empty when none came.
    QString espera(const QString& prefixo, int ms)
    {
        QElapsedTimer t;
        t.start();
        // Polls for up to ms milliseconds. Each round drains every complete line, then waits at
        // most 200 ms, so the deadline can be overrun by about that much.
        while (t.elapsed() < ms) {
            // A partial line stays in the QProcess buffer until its newline arrives. Lines after
            // the match also stay there for the next espera or for fim.
            while (proc_.canReadLine()) {
                const QString l = QString::fromUtf8(proc_.readLine()).trimmed();
                // Every line read is kept, matching or not, so fim still reports and parses it.
                lidas_ << l;
                if (l.startsWith(prefixo))
                    return l;
            }
            proc_.waitForReadyRead(200);
        }
        return {};
    }
    void mata()
    {
        // kill ends the process at once, with no chance to finish or roll back anything. The tests
        // use this to play a workstation that crashes mid-order.
        proc_.kill();
        proc_.waitForFinished(10000);
    }
    Relato fim(int ms)
    {
        // Whether or not the process ended within ms, what has been read so far is parsed. A
        // workstation still running when the wait runs out usually gives -1 counts.
        proc_.waitForFinished(ms);
        Relato r;
        r.linhas = lidas_;
        // Empty lines are skipped and each line is trimmed, which also drops a trailing carriage
        // return.
        for (const QString& l : QString::fromUtf8(proc_.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            r.linhas << l.trimmed();
        for (const QString& l : r.linhas) {
            if (l.startsWith(u"SALVO "))
                r.salvoEm.push_back(l.section(QLatin1Char(' '), 2, 2).toLongLong());
            if (l.startsWith(u"FIM ")) {
                // For example "FIM salvos=3 erros=0 vazios=0 divergencias=0": mid(4) drops "FIM ",
                // and each pair is split at its first '='. A value that is not a number reads as
                // 0. If several "FIM " lines came, the last one wins.
                for (const QString& par : l.mid(4).split(QLatin1Char(' '))) {
                    const int v = par.section(QLatin1Char('='), 1).toInt();
                    if (par.startsWith(u"salvos="))
                        r.salvos = v;
                    else if (par.startsWith(u"erros="))
                        r.erros = v;
                    else if (par.startsWith(u"vazios="))
                        r.vazios = v;
                    else if (par.startsWith(u"divergencias="))
                        r.divergencias = v;
                }
            }
        }
        // Read only after the wait, and cut to 2000 characters so a failure message stays
        // readable.
        const QString err = QString::fromUtf8(proc_.readAllStandardError()).trimmed();
        if (!err.isEmpty())
            r.linhas << QStringLiteral("stderr: ") + err.left(2000);
        return r;
    }

private:
    QProcess proc_;
    QStringList lidas_;
};

// The program's bookkeeping agrees with itself for every order above
// numpedAntes, for the branch stock of the products sold.
void confereInvariantes(Db& db, qint64 numpedAntes, const std::map<int, Decimal>& estoqueAntes)
{
    // For each product the branch-1 stock now is compared with its snapshot. For example, antes
    // 100000 and three orders above numpedAntes selling 2 each: vendido is 6, so agora must be
    // 99994 and the estoquefilial history must sum to -6. Only orders numbered above numpedAntes
    // count, so demo orders and earlier tests never enter the sums.
    for (const auto& [codprod, antes] : estoqueAntes) {
        const Decimal agora = Decimal::fromSql(db.scalar(u"SELECT qt FROM estoquef WHERE codfilial=1 AND codprod=?", {codprod}).toString());
        const Decimal vendido = Decimal::fromSql(
            db.scalar(u"SELECT ifnull(sum(i.qt),0) FROM pedidoitens i JOIN pedido p ON p.numped=i.numped"
                      u" WHERE i.numped>? AND i.codprod=? AND p.codfilial=1",
                      {numpedAntes, codprod})
                .toString());
        const Decimal historico = Decimal::fromSql(
            db.scalar(u"SELECT ifnull(sum(qt),0) FROM estoquefilial WHERE numped>? AND codprod=? AND codfilial=1", {numpedAntes, codprod})
                .toString());
        // The difference is compared against zero minus vendido, as text.
        EXPECT_EQ((agora - antes).toString(), (Decimal() - vendido).toString()) << "branch stock of product " << codprod;
        EXPECT_EQ(historico.toString(), (agora - antes).toString()) << "branch history of product " << codprod;
    }
    // Each item of a new order must have exactly one statement row of type 'PV'. Only the totals
    // are compared, not which item owns which row.
    EXPECT_EQ(db.scalar(u"SELECT count(*) FROM pedidoitens WHERE numped>?", {numpedAntes}).toLongLong(),
              db.scalar(u"SELECT count(*) FROM extratoitens WHERE numped>? AND Tipo='PV'", {numpedAntes}).toLongLong())
        << "one 'PV' statement row per item";
    EXPECT_EQ(db.scalar(u"SELECT count(*) FROM pedidoitens i WHERE i.numped>? AND NOT EXISTS"
                        u" (SELECT 1 FROM pedido p WHERE p.numped=i.numped)",
                        {numpedAntes})
                  .toLongLong(),
              0)
        << "items without their order";
    // Half a cent of tolerance between a header total and the sum of its items' vlliq.
    EXPECT_EQ(db.scalar(u"SELECT count(*) FROM pedido p WHERE p.numped>? AND abs(ifnull(p.vltotal,0) -"
                        u" (SELECT ifnull(sum(i.vlliq),0) FROM pedidoitens i WHERE i.numped=p.numped)) > 0.005",
                        {numpedAntes})
                  .toLongLong(),
              0)
        << "order totals = the sum of their items";
    // A confpedido row marks an order as saved. Orders typed but never saved are left out, and
    // each saved 'I' order must have exactly one receivable, neither zero nor two.
    EXPECT_EQ(db.scalar(u"SELECT count(*) FROM pedido p WHERE p.numped>? AND p.tipopedido='I'"
                        u" AND EXISTS (SELECT 1 FROM confpedido k WHERE k.numped=p.numped)"
                        u" AND (SELECT count(*) FROM contasreceber r WHERE r.numped=p.numped)<>1",
                        {numpedAntes})
                  .toLongLong(),
              0)
        << "one receivable per saved Interna order";
    // The reverse check: no receivable may exist for an order that has no snapshot.
    EXPECT_EQ(db.scalar(u"SELECT count(*) FROM contasreceber r WHERE r.numped>? AND NOT EXISTS"
                        u" (SELECT 1 FROM confpedido k WHERE k.numped=r.numped)",
                        {numpedAntes})
                  .toLongLong(),
              0)
        << "receivables of orders never saved";
}

// The products the crowd sells. argumentos passes the same list as the text "2,3,5", so the two
// must change together.
const std::vector<int> kProdutos = {2, 3, 5};

void preparaBanco(Db& db)
{
    // Plenty of stock, no questions about commission, a receivable for each
    // Interna order.
    db.exec(u"UPDATE cadparametos SET temcomissao='N', VerEstoque='N', VlVendaComsimidor=0, VlMinimoAtacado=0,"
            u" LancContReceberPedido='S', moedapedido='N', BloquioPedido='N'");
    // Both the general stock in cadprod and the branch-1 stock are raised to 100000, so no number
    // of concurrent sales runs short.
    db.exec(u"UPDATE cadprod SET qtestoque=100000 WHERE codprod IN (2,3,5)");
    for (int c : kProdutos)
        db.exec(u"INSERT INTO estoquef (codfilial, codprod, qt) VALUES (1, ?, 100000) ON DUPLICATE KEY UPDATE qt=100000", {c});
}

// Snapshot of the branch-1 stock of every product in kProdutos. The tests compare two snapshots
// with std::map's operator==.
std::map<int, Decimal> estoques(Db& db)
{
    std::map<int, Decimal> m;
    for (int c : kProdutos)
        m[c] = Decimal::fromSql(db.scalar(u"SELECT qt FROM estoquef WHERE codfilial=1 AND codprod=?", {c}).toString());
    return m;
}

QStringList argumentos(int segundos)
{
    // The seconds value goes to the workstation as --segundos, together with the product list.
    return {QStringLiteral("--segundos"), QString::number(segundos), QStringLiteral("--produtos"), QStringLiteral("2,3,5")};
}

}  // namespace

class Estacoes : public DbSuite<TestDb::WithDemo> {
protected:
    static void SetUpTestSuite()
    {
        // The base suite's setup runs first, and only then are the parameters changed. These
        // changes hold for every test of this suite.
        DbSuite::SetUpTestSuite();
        preparaBanco(db());
    }
    // ifnull gives 0 when the table has no orders, so every new order number is greater.
    static qint64 ultimoPedido() { return db().scalar(u"SELECT ifnull(max(numped),0) FROM pedido").toLongLong(); }
};

TEST_F(Estacoes, ACrowdOnTheSameProductsSeesNoErrorAndTheBooksAgree)
{
    // Taken before any process starts, so every order the crowd creates is above antes and gets
    // checked.
    const qint64 antes = ultimoPedido();
    const auto estoqueAntes = estoques(db());
    constexpr int kEstacoes = 4;
    std::vector<std::unique_ptr<Estacao>> es;
    // All four processes start at once and run side by side on the same three products.
    for (int k = 0; k < kEstacoes; ++k)
        es.push_back(std::make_unique<Estacao>(testDb().params(), argumentos(12)));
    int salvos = 0;
    for (auto& e : es) {
        // The waits are sequential, but the processes are already running, so waiting on the first
        // does not delay the others.
        const Relato r = e->fim(120000);
        EXPECT_EQ(r.erros, 0) << r.texto().toStdString();
        EXPECT_EQ(r.divergencias, 0) << r.texto().toStdString();
        EXPECT_GT(r.salvos, 0) << r.texto().toStdString();
        // std::max keeps a missing count of -1 from lowering the total.
        salvos += std::max(r.salvos, 0);
    }
    // With each workstation above 0, a total above 4 means at least one of them saved more than
    // once.
    EXPECT_GT(salvos, kEstacoes);
    confereInvariantes(db(), antes, estoqueAntes);
}

TEST_F(Estacoes, AWorkstationKilledMidOrderIsOfferedItsOrderToContinue)
{
    qint64 numped = 0;
    {
        // --abandona makes the workstation stop mid-order. It prints "PRONTO " followed by its
        // order number, and the order holds products 2 and 3.
        Estacao e(testDb().params(), {QStringLiteral("--abandona"), QStringLiteral("--produtos"), QStringLiteral("2,3")});
        const QString pronto = e.espera(QStringLiteral("PRONTO "), 60000);
        // On a timeout, whatever the workstation printed is shown.
        ASSERT_FALSE(pronto.isEmpty()) << e.fim(1000).texto().toStdString();
        numped = pronto.section(QLatin1Char(' '), 1).toLongLong();
        ASSERT_GT(numped, 0);
        // While it lives its order is not offered to anybody.
        TestApp app(db());
        TfrmVendaDeProdutos w(app.ctx());
        EXPECT_TRUE(app.prompter().records().empty()) << app.prompter().texts().join(" | ").toStdString();
        e.mata();
    }
    TestApp app(db());
    // The answer is queued before the screen is built, because the offer is asked while the screen
    // is being constructed.
    app.prompter().answer(true);  // continue it
    TfrmVendaDeProdutos w(app.ctx());
    ASSERT_EQ(app.prompter().records().size(), 1u);
    // The single offer names the order and its two items.
    EXPECT_TRUE(app.prompter().records()[0].text.contains(QStringLiteral("Pedido %1 ").arg(numped)))
        << app.prompter().records()[0].text.toStdString();
    EXPECT_TRUE(app.prompter().records()[0].text.contains(QStringLiteral("2 item(ns)")));
    ASSERT_TRUE(w.pedidoAberto());
    EXPECT_EQ(w.numeroPedido(), numped);
    EXPECT_EQ(w.itensModel->rowCount(), 2);
    // The volumes label counts units across the two items, not rows.
    EXPECT_EQ(w.lblVolumes->text(), "5");
    // A continued order behaves like one just opened: Novo is off and Salvar is on.
    EXPECT_FALSE(w.btnNovo->isEnabled());
    EXPECT_TRUE(w.btnSalvar->isEnabled());
    // It goes on as any order: one more item, then saved.
    w.edtCodProd->setText(QStringLiteral("5"));
    w.edtCodProdExit();
    w.edtQt->setText(QStringLiteral("1"));
    w.edtQtExit();
    w.edtVlUnitExit();
    ASSERT_TRUE(w.InsereItem()) << app.prompter().texts().join(" | ").toStdString();
    EXPECT_EQ(w.itensModel->rowCount(), 3);
    // The Yes answers the closing question that btnSalvarClick asks.
    app.prompter().answer(true);
    w.btnSalvarClick();
    EXPECT_FALSE(w.pedidoAberto()) << app.prompter().texts().join(" | ").toStdString();
    // Saving writes exactly one snapshot row for the order.
    EXPECT_EQ(db().scalar(u"SELECT count(*) FROM confpedido WHERE numped=?", {numped}).toInt(), 1);
}

TEST_F(Estacoes, AnOrderLeftOpenCanBeDeletedAndItsStockComesBack)
{
    const auto estoqueAntes = estoques(db());
    qint64 numped = 0;
    {
        Estacao e(testDb().params(), {QStringLiteral("--abandona"), QStringLiteral("--produtos"), QStringLiteral("2,3")});
        const QString pronto = e.espera(QStringLiteral("PRONTO "), 60000);
        ASSERT_FALSE(pronto.isEmpty()) << e.fim(1000).texto().toStdString();
        numped = pronto.section(QLatin1Char(' '), 1).toLongLong();
        e.mata();
    }
    // The stock of product 2 is already down by 2 while the order is open and unsaved: stock moves
    // when the item is inserted, not at save.
    EXPECT_EQ(estoques(db())[2], estoqueAntes.at(2) - Decimal(2));
    TestApp app(db());
    // The answers are used in order: the first declines to continue, the second confirms the
    // deletion.
    app.prompter().answer(false).answer(true);  // not to continue; delete
    TfrmVendaDeProdutos w(app.ctx());
    EXPECT_FALSE(w.pedidoAberto());
    ASSERT_EQ(app.prompter().records().size(), 2u) << app.prompter().texts().join(" | ").toStdString();
    EXPECT_EQ(app.prompter().records()[1].text,
              QStringLiteral("Deseja excluir o pedido %1? Os itens voltam para o estoque.").arg(numped));
    // Deleting returns the stock of every product, so the whole snapshot matches again.
    EXPECT_EQ(estoques(db()), estoqueAntes);
    EXPECT_EQ(db().scalar(u"SELECT count(*) FROM pedido WHERE numped=?", {numped}).toInt(), 0);
    EXPECT_EQ(db().scalar(u"SELECT count(*) FROM pedidoitens WHERE numped=?", {numped}).toInt(), 0);
    EXPECT_EQ(db().scalar(u"SELECT count(*) FROM estoquefilial WHERE numped=?", {numped}).toInt(), 0);
    // The deletion leaves exactly one log row saying the order was left open.
    EXPECT_EQ(db().scalar(u"SELECT count(*) FROM log_sistema WHERE numped=? AND log LIKE '%ficou em aberto%'", {numped}).toInt(), 1);
    // Offered once: nothing is left to offer.
    TestApp outra(db());
    TfrmVendaDeProdutos w2(outra.ctx());
    EXPECT_TRUE(outra.prompter().records().empty());
}

TEST_F(Estacoes, AdministratorsListEveryOpenOrderWithItsAge)
{
    TestApp app(db());
    TfrmVendaDeProdutos w(app.ctx());
    w.btnNovoClick();
    ASSERT_TRUE(w.pedidoAberto());
    // Backdating the order by two days makes its age in the list predictable.
    db().exec(u"UPDATE pedido SET dtpedido=CURRENT_DATE - INTERVAL 2 DAY WHERE numped=?", {w.numeroPedido()});
    QStringList linha;
    QString rodape;
    // The handler receives the dialog that btnPedidosAbertosClick opens. It copies every column of
    // the row for this order, reads the footer, and accepts.
    app.screens().expect([&](QDialog& dlg) {
        auto* grid = dlg.findChild<QTableView*>(QStringLiteral("gridPedidosAbertos"));
        auto* m = grid->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == QString::number(w.numeroPedido()))
                for (int c = 0; c < m->columnCount(); ++c)
                    linha << m->index(r, c).data().toString();
        rodape = dlg.findChild<QLabel*>(QStringLiteral("lblPedidosAbertos"))->text();
        return QDialog::Accepted;
    });
    w.btnPedidosAbertosClick();
    // Nine columns, or none when the row was missing from the grid; the footer is printed to help
    // when it fails.
    ASSERT_EQ(linha.size(), 9) << rodape.toStdString();
    EXPECT_TRUE(linha[2].startsWith(QStringLiteral("2 dia(s)"))) << linha[2].toStdString();
    // The order is flagged "(em uso)" because w still holds it open.
    EXPECT_TRUE(linha[2].endsWith(QStringLiteral("(em uso)"))) << linha[2].toStdString();
    EXPECT_TRUE(rodape.endsWith(QStringLiteral("pedido(s) em aberto."))) << rodape.toStdString();
    // isVisibleTo is used because w itself was never shown.
    EXPECT_TRUE(w.btnPedidosAbertos->isVisibleTo(&w));
    TestApp vendedor(db(), QStringLiteral("VENDEDOR"));
    TfrmVendaDeProdutos w2(vendedor.ctx());
    // A VENDEDOR login does not get the button.
    EXPECT_FALSE(w2.btnPedidosAbertos->isVisibleTo(&w2));
}

// The server under two workstations is killed and started again.
TEST(EstacoesServidor, TwoWorkstationsCarryOnAfterTheServerIsKilledAndStartedAgain)
{
    // ServidorProprio runs a database server owned by this test, so it can be killed and started
    // again. A test database is created on it, and preparaBanco readies it the same way the suite
    // does.
    ServidorProprio s;
    ASSERT_TRUE(s.iniciar());
    ASSERT_TRUE(s.criar(QStringLiteral("beleza"), true));
    // A named connection used only for setup and for checking afterwards.
    Db db(QStringLiteral("restart-conferente"));
    db.open(s.params(QStringLiteral("beleza")));
    preparaBanco(db);
    const qint64 antes = db.scalar(u"SELECT ifnull(max(numped),0) FROM pedido").toLongLong();
    const auto estoqueAntes = estoques(db);

    Estacao a(s.params(QStringLiteral("beleza")), argumentos(30));
    Estacao b(s.params(QStringLiteral("beleza")), argumentos(30));
    // Both are at work when the server dies: a workstation still opening its
    // screen would simply close it, which is not what is tested here.
    ASSERT_FALSE(a.espera(QStringLiteral("SALVO "), 60000).isEmpty());
    ASSERT_FALSE(b.espera(QStringLiteral("SALVO "), 60000).isEmpty());
    s.matar();
    // Two seconds pass with the server down before it is started again.
    QThread::sleep(2);
    ASSERT_TRUE(s.iniciar());
    // Taken after the restart. A "SALVO" time later than this proves the workstation saved on the
    // new server. The child's clock is compared with this process's clock.
    const qint64 voltou = QDateTime::currentMSecsSinceEpoch();
    for (Estacao* e : {&a, &b}) {
        const Relato r = e->fim(180000);
        EXPECT_EQ(r.vazios, 0) << r.texto().toStdString();
        EXPECT_EQ(r.divergencias, 0) << r.texto().toStdString();
        // The outage is told once, not once per keystroke.
        EXPECT_LE(r.erros, 2) << r.texto().toStdString();
        const bool depois = std::any_of(r.salvoEm.begin(), r.salvoEm.end(), [&](qint64 t) { return t > voltou; });
        EXPECT_TRUE(depois) << r.texto().toStdString();
    }
    db.scalar(u"SELECT 1");  // reconnects the checking connection too
    confereInvariantes(db, antes, estoqueAntes);
}

namespace {

// Types one item through the handlers; true when it was inserted.
bool digitaItem(TfrmVendaDeProdutos& w, const QString& codigo, const QString& qt)
{
    // The same field-exit sequence a user goes through: code, quantity, unit price, then insert.
    w.edtCodProd->setText(codigo);
    w.edtCodProdExit();
    w.edtQt->setText(qt);
    w.edtQtExit();
    w.edtVlUnitExit();
    // The && short-circuits: when the screen left Inserir disabled, InsereItem is not called and
    // the item counts as not inserted.
    return w.btnInserir->isEnabled() && w.InsereItem();
}

int erros(const ScriptedPrompter& p)
{
    // Only prompts of kind "error" count. Warnings and questions are ignored.
    return int(std::count_if(p.records().begin(), p.records().end(), [](const PromptRecord& r) { return r.kind == u"error"; }));
}

}  // namespace

TEST_F(Estacoes, AnEmptyOrderTakesItsBranchHistoryAndStatementWithIt)
{
    const auto estoqueAntes = estoques(db());
    TestApp app(db());
    TfrmVendaDeProdutos w(app.ctx());
    w.btnNovoClick();
    const qint64 n = w.numeroPedido();
    ASSERT_TRUE(digitaItem(w, QStringLiteral("2"), QStringLiteral("3")));
    // A row is selected so the delete handler has an item to remove.
    w.DBGrid1->selectRow(0);
    app.prompter().answer(true);
    w.ExcluirItem1Click();
    ASSERT_EQ(w.itensModel->rowCount(), 0);
    // The first Yes confirms closing; the second agrees to delete the order that has no items.
    app.prompter().answer(true).answer(true);  // close it; delete it
    w.btnSalvarClick();
    EXPECT_TRUE(app.prompter().said("Este pedido não contém itens digitados. Deseja excluí-lo?"));
    EXPECT_FALSE(w.pedidoAberto());
    // The statement and history rows the removed item left must go with the order, not just the
    // order row.
    for (const char* t : {"pedido", "estoquefilial", "extratoitens"})
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE numped=?").arg(QLatin1String(t)), {n}).toInt(), 0) << t;
    EXPECT_EQ(estoques(db()), estoqueAntes);
}

TEST_F(Estacoes, AScreenThatCannotLoadItsParametersSaysSoAndCloses)
{
    // Branch 99 has no parameter row, so the screen cannot load.
    TestApp app(db(), QStringLiteral("ADMIN"), 99);  // a branch without parameters
    TfrmVendaDeProdutos w(app.ctx());
    EXPECT_FALSE(w.carregou());
    // Exactly one error is shown, not one per failed query.
    ASSERT_EQ(erros(app.prompter()), 1) << app.prompter().texts().join(" | ").toStdString();
    EXPECT_EQ(app.prompter().last().text, "Não foi possível abrir a tela de vendas: ela será fechada.");
    EXPECT_FALSE(w.btnNovo->isEnabled());
    // With the screen not loaded, Novo does nothing even when called directly.
    w.btnNovoClick();
    EXPECT_FALSE(w.pedidoAberto());
    // show() followed by a short event loop gives the screen its chance to close itself.
    w.show();
    QTest::qWait(50);
    EXPECT_FALSE(w.isVisible());
}

// As a user meets it: an order typed, the server stopped, the message, the
// server back, the order finished and saved; then an order left behind with
// the screen closed while the server is away, and offered when it is back.
TEST(EstacoesServidor, AnOrderOutlivesTheServerAndTheScreenCanAlwaysBeLeft)
{
    ServidorProprio s;
    ASSERT_TRUE(s.iniciar());
    ASSERT_TRUE(s.criar(QStringLiteral("beleza"), true));
    Db db(QStringLiteral("usuario-novo"));
    db.open(s.params(QStringLiteral("beleza")));
    preparaBanco(db);
    // Polls the checking connection up to 100 times, 200 ms apart, which is about 20 seconds. A
    // DbError means not back yet. It returns false if the server never answers.
    auto ateVoltar = [&] {
        for (int k = 0; k < 100; ++k) {
            try {
                db.scalar(u"SELECT 1");
                return true;
            } catch (const DbError&) {
                QThread::msleep(200);
            }
        }
        return false;
    };

    // One TestApp serves both screens, so its prompter records accumulate across the whole test.
    TestApp app(db);
    {
        TfrmVendaDeProdutos w(app.ctx());
        w.btnNovoClick();
        const qint64 n = w.numeroPedido();
        ASSERT_TRUE(digitaItem(w, QStringLiteral("2"), QStringLiteral("1")));
        s.matar();
        // Two inserts and a save while the server is down. All three fail, yet only one error
        // prompt is shown for them.
        EXPECT_FALSE(digitaItem(w, QStringLiteral("3"), QStringLiteral("1")));
        EXPECT_FALSE(digitaItem(w, QStringLiteral("3"), QStringLiteral("1")));
        w.btnSalvarClick();
        // One message for the outage, in words.
        ASSERT_EQ(erros(app.prompter()), 1) << app.prompter().texts().join(" | ").toStdString();
        EXPECT_TRUE(app.prompter().last().text.endsWith(DbError::serverNotAnswering()));
        EXPECT_TRUE(w.pedidoAberto());
        // Sair is there for a user who gives up waiting.
        EXPECT_TRUE(w.btnSair->isEnabled());

        ASSERT_TRUE(s.iniciar());
        bool inserido = false;
        // Retries for up to about 15 seconds, 60 times 250 ms, while the screen reconnects. Failed
        // retries add no new error prompts, as the count at the end shows.
        for (int k = 0; k < 60 && !inserido; ++k) {
            inserido = digitaItem(w, QStringLiteral("3"), QStringLiteral("1"));
            if (!inserido)
                QThread::msleep(250);
        }
        ASSERT_TRUE(inserido) << app.prompter().texts().join(" | ").toStdString();
        EXPECT_EQ(w.itensModel->rowCount(), 2);
        // Once the server answers again, Sair is off while an order is open.
        EXPECT_FALSE(w.btnSair->isEnabled());
        app.prompter().answer(true);
        w.btnSalvarClick();
        EXPECT_FALSE(w.pedidoAberto()) << app.prompter().texts().join(" | ").toStdString();
        EXPECT_EQ(db.scalar(u"SELECT count(*) FROM confpedido WHERE numped=?", {n}).toInt(), 1);
        EXPECT_EQ(db.scalar(u"SELECT count(*) FROM contasreceber WHERE numped=?", {n}).toInt(), 1);
        EXPECT_EQ(erros(app.prompter()), 1);
    }

    qint64 deixado = 0;
    {
        TfrmVendaDeProdutos w(app.ctx());
        // Shown, so isVisible below tells whether reject closed it.
        w.show();
        w.btnNovoClick();
        deixado = w.numeroPedido();
        ASSERT_TRUE(digitaItem(w, QStringLiteral("5"), QStringLiteral("2")));
        // With the server answering, Esc keeps the screen.
        static_cast<QDialog&>(w).reject();
        EXPECT_TRUE(w.isVisible());
        s.matar();
        // With the server down, the same reject closes the screen and warns that the order stays
        // open.
        static_cast<QDialog&>(w).reject();
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(app.prompter().last().text.contains(QStringLiteral("O pedido %1 fica em aberto").arg(deixado)))
            << app.prompter().last().text.toStdString();
    }
    ASSERT_TRUE(s.iniciar());
    // The checking connection must answer before the next screen is built, since that screen makes
    // its offer while it is constructed.
    ASSERT_TRUE(ateVoltar());
    app.prompter().clear();
    // Accepts the offer to continue the order left behind.
    app.prompter().answer(true);
    TfrmVendaDeProdutos w(app.ctx());
    ASSERT_TRUE(w.pedidoAberto()) << app.prompter().texts().join(" | ").toStdString();
    EXPECT_EQ(w.numeroPedido(), deixado);
    EXPECT_EQ(w.itensModel->rowCount(), 1);
    // Confirms the closing question.
    app.prompter().answer(true);
    w.btnSalvarClick();
    EXPECT_FALSE(w.pedidoAberto());
}
