// Saving an order, the item grid's operations, deleting an order and the
// order view, through the screen's handlers against the demo database.
#include "Formato.h"
#include "SalesOrderStore.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmPedidoConsulta.h"
#include "frmVendaDeProdutos.h"
#include "registry.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The parse result is dereferenced without a check, so only well-formed literals with '.' as the
// decimal point may be passed, such as "458.8".
Decimal d(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }

struct Tela {
    // app is declared before w, so it is built first and app.ctx() is ready when w is constructed.
    // Keep that member order.
    explicit Tela(Db& db) : app(db), w(app.ctx()) {}
    TestApp app;
    TfrmVendaDeProdutos w;

    ScriptedPrompter& p() { return app.prompter(); }
    // Opens an order for customer code cliente, "2" by default, and returns the new order's
    // number.
    qint64 novo(const QString& cliente = QStringLiteral("2"))
    {
        w.btnNovoClick();
        w.edtCodCliente->setText(cliente);
        w.CarregaCliente();
        return w.numeroPedido();
    }
    bool item(const QString& codigo, const QString& qt)
    {
        // The first option of RadioGroup1 is set before every item, so an earlier choice never
        // carries over.
        w.RadioGroup1->button(0)->setChecked(true);
        w.edtCodProd->setText(codigo);
        w.edtCodProdExit();
        w.edtQt->setText(qt);
        w.edtQtExit();
        w.edtVlUnitExit();
        // Returns false without inserting when the screen left Inserir disabled. When true, the
        // click was made, but that does not prove the item went in.
        if (!w.btnInserir->isEnabled())
            return false;
        w.btnInserirClick();
        return true;
    }
    // The grid row of a product (newest first).
    void seleciona(int codprod)
    {
        // Selects every matching row in turn, so the last match in the grid stays selected. With
        // no match the selection is unchanged.
        for (int r = 0; r < w.itensModel->rowCount(); ++r)
            if (w.itensModel->item(r, TfrmVendaDeProdutos::cCodigo)->text().toInt() == codprod)
                w.DBGrid1->selectRow(r);
    }
    void tipo(int indice)
    {
        // setChecked does not emit clicked, so the screen's handler is called by hand. The tests
        // use 1 Externa, 2 Pré-Venda, 3 Orçamento and 5 Produção.
        w.grpTipoPedido->button(indice)->setChecked(true);
        w.rgTipoPedidoClick();
    }
    // Looks the action up by object name and triggers it. A name that is missing gives a null
    // pointer.
    void menu(const char* nome) { w.PopupMenu1->findChild<QAction*>(QString::fromLatin1(nome))->trigger(); }
};

// Records what the screen asks to print.
struct Impressos : DocumentosPedido {
    std::vector<qint64> pedidos, grades;
    void imprimir(AppContext&, qint64 numped, QWidget*) override { pedidos.push_back(numped); }
    void imprimirGrade(AppContext&, qint64 numped, QWidget*) override { grades.push_back(numped); }
};

}  // namespace

class Fechamento : public DbSuite<TestDb::WithDemo> {
protected:
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        // Commission is off for the whole suite. Tests that change other parameters put them back
        // before they end.
        db().exec(u"UPDATE cadparametos SET temcomissao='N'");
    }
    static qint64 contar(QStringView sql, const Params& p = {}) { return db().scalar(sql, p).toLongLong(); }
    static Decimal estoque(int codprod, int filial = 1)
    {
        return Decimal::fromSql(db().scalar(u"SELECT qt FROM estoquef WHERE codprod=? AND codfilial=?", {codprod, filial}).toString());
    }
    // Everything a save writes, as one text: a refused save leaves it equal.
    static QString estado(qint64 n)
    {
        QStringList s;
        const Row p = db().first(u"SELECT * FROM pedido WHERE numped=?", {n});
        for (const QString& c : p.columns())
            s << c + '=' + p.value(c).toString();
        for (QStringView q : {QStringView(u"SELECT count(*) FROM contasreceber WHERE numped=?"),
                              QStringView(u"SELECT count(*) FROM extratoitens WHERE numped=? AND Tipo='PN'"),
                              QStringView(u"SELECT count(*) FROM confpedido WHERE numped=?"),
                              QStringView(u"SELECT count(*) FROM confpedidoitens WHERE numped=?"),
                              QStringView(u"SELECT count(*) FROM log_sistema WHERE numped=?"),
                              QStringView(u"SELECT ifnull(sum(vlliq),0) FROM pedidoitens WHERE numped=?")})
            s << db().scalar(q, {n}).toString();
        return s.join('|');
    }
};

TEST_F(Fechamento, EachRefusalSaysWhyAndChangesNothing)
{
    struct Caso {
        const char* nome;
        std::function<qint64(Tela&)> prepara;
        QString mensagem;
    };
    // Each case opens a fresh screen and order, breaks exactly one rule, and returns the order
    // number.
    const std::vector<Caso> casos = {
        {"quotation for the consumer without a telephone",
         [](Tela& t) {
             const qint64 n = t.novo(QStringLiteral("1"));
             t.item("2", "1");
             t.tipo(3);
             // "ligar 12h" has only two digits, too few to count as a telephone. btnFecharObsClick
             // stores the note.
             t.w.DBEdit1->setText(QStringLiteral("ligar 12h"));  // two digits: no telephone
             t.w.btnFecharObsClick();
             return n;
         },
         QStringLiteral("Pedido em orçamento. Informe o telefone do cliente no campo de observação do pedido.")},
        {"currency required",
         [](Tela& t) {
             // Makes a payment condition required for branch 1. The reset after each case turns it
             // off again.
             db().exec(u"UPDATE cadparametos SET moedapedido='S' WHERE CodFilial=1");
             const qint64 n = t.novo();
             t.item("2", "1");
             return n;
         },
         QStringLiteral("Por favor, indique uma Cond. de Pgto para prosseguir")},
        {"wholesale minimum",
         [](Tela& t) {
             // Customer 7's single item is below the R$ 300,00 wholesale minimum.
             const qint64 n = t.novo(QStringLiteral("7"));
             t.item("2", "1");
             return n;
         },
         QStringLiteral("O valor mínimo para venda de Atacado é de R$ 300,00.")},
        {"negative order",
         [](Tela& t) {
             const qint64 n = t.novo();
             t.item("2", "1");
             // The discount is written straight into the table, to one more than the total, so the
             // net value is negative.
             db().exec(u"UPDATE pedido SET vldesconto=vltotal+1 WHERE numped=?", {n});
             return n;
         },
         QStringLiteral("O valor do pedido está negativo.")},
        {"discount equal to the items",
         [](Tela& t) {
             const qint64 n = t.novo();
             t.item("2", "1");
             db().exec(u"UPDATE pedido SET vldesconto=vltotal WHERE numped=?", {n});
             return n;
         },
         QStringLiteral("O valor do desconto está igual ou maior que o valor dos itens.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Tela t(db());
        auto impressos = std::make_shared<Impressos>();
        t.w.setDocumentos(impressos);
        const qint64 n = c.prepara(t);
        ASSERT_GT(n, 0);
        const QString antes = estado(n);
        // Cleared so said and last only see what the save itself prompts.
        t.p().clear();
        t.w.btnSalvarClick();
        EXPECT_TRUE(t.p().said(c.mensagem)) << t.p().texts().join(" | ").toStdString();
        EXPECT_EQ(t.p().last().kind, "warning");
        // The refusal comes before the closing question is ever asked.
        EXPECT_FALSE(t.p().said("Deseja encerrar esse pedido?"));
        EXPECT_EQ(estado(n), antes);
        EXPECT_TRUE(t.w.pedidoAberto());
        EXPECT_TRUE(t.w.btnSalvar->isEnabled());
        // A refused save prints nothing.
        EXPECT_TRUE(impressos->pedidos.empty());
        db().exec(u"UPDATE cadparametos SET moedapedido='N'");
    }
    {
        // The quotation passes with a telephone of eight digits; No keeps it open.
        Tela t(db());
        const qint64 n = t.novo(QStringLiteral("1"));
        t.item("2", "1");
        t.tipo(3);
        // "3451-7780" has eight digits, enough to count as a telephone.
        t.w.DBEdit1->setText(QStringLiteral("Tel 3451-7780"));
        t.p().answer(false);
        t.w.btnSalvarClick();
        EXPECT_TRUE(t.p().said("Deseja encerrar esse pedido?"));
        EXPECT_EQ(t.p().last().caption, "Pergunta");
        EXPECT_TRUE(t.w.pedidoAberto());
        EXPECT_EQ(contar(u"SELECT count(*) FROM confpedido WHERE numped=?", {n}), 0);
        // The note typed in DBEdit1 is already stored in obs2 even though the save was declined.
        EXPECT_EQ(db().scalar(u"SELECT obs2 FROM pedido WHERE numped=?", {n}).toString(), "Tel 3451-7780");
    }
    {
        // An overdue customer blocked by VendeCliAtraso: SALVAR is off and F5 does nothing.
        Tela t(db());
        // Customer 5 is overdue, and VendeCliAtraso blocks selling to them.
        const qint64 n = t.novo(QStringLiteral("5"));
        EXPECT_FALSE(t.w.clienteLiberado());
        EXPECT_FALSE(t.w.btnSalvar->isEnabled());
        const QString antes = estado(n);
        t.p().clear();
        t.w.btnSalvarClick();
        EXPECT_TRUE(t.p().records().empty());
        EXPECT_EQ(estado(n), antes);
    }
}

TEST_F(Fechamento, InternaOrderGetsOneReceivableAndEverythingOfTheClosing)
{
    Tela t(db());
    auto impressos = std::make_shared<Impressos>();
    t.w.setDocumentos(impressos);
    const qint64 n = t.novo();
    // 2 × 49,90 = 99,80 and 10 × 35,90 = 359,00, for a total of 458,80.
    ASSERT_TRUE(t.item("2", "2"));
    ASSERT_TRUE(t.item("3", "10"));
    // Clearing the last-sale date proves that the save, not an earlier insert, sets it to today.
    db().exec(u"UPDATE cadprod SET dtultvenda=NULL WHERE codprod IN (2,3)");
    const Decimal estoque2 = estoque(2);
    t.p().answer(true);
    t.w.btnSalvarClick();
    ASSERT_TRUE(t.p().said("Deseja encerrar esse pedido?")) << t.p().texts().join(" | ").toStdString();
    ASSERT_FALSE(t.w.pedidoAberto()) << t.p().texts().join(" | ").toStdString();

    // 99,80 + 359,00
    const Rows contas = db().query(u"SELECT * FROM contasreceber WHERE numped=?", {n});
    ASSERT_EQ(contas.size(), 1u);
    EXPECT_EQ(contas[0].text(u"parcela"), "0");
    EXPECT_EQ(contas[0].text(u"acertado"), "N");
    EXPECT_EQ(contas[0].decimal(u"vlliq"), d("458.8"));
    EXPECT_EQ(contas[0].integer(u"codcli"), 2);
    EXPECT_EQ(contas[0].date(u"dtfaturamento"), QDate::currentDate());
    const Row p = db().first(u"SELECT * FROM pedido WHERE numped=?", {n});
    EXPECT_EQ(p.date(u"dtfatura"), QDate::currentDate());
    EXPECT_EQ(p.text(u"faturado"), "N");
    EXPECT_EQ(p.integer(u"codfilial"), 1);
    EXPECT_EQ(p.decimal(u"vlliquido"), d("458.8"));
    // VerEstoque: one 'PN' row per item, with the quantity sold; stock does not move again.
    EXPECT_EQ(contar(u"SELECT count(*) FROM extratoitens WHERE numped=? AND Tipo='PN'", {n}), 2);
    EXPECT_EQ(contar(u"SELECT count(*) FROM extratoitens WHERE numped=? AND Tipo='PN' AND codprod=3 AND qt=10 AND codcli=2", {n}), 1);
    // The save does not take stock a second time: product 2 was already taken when its item was
    // inserted.
    EXPECT_EQ(estoque(2), estoque2);
    EXPECT_EQ(contar(u"SELECT count(*) FROM cadprod WHERE codprod IN (2,3) AND dtultvenda=CURRENT_DATE"), 2);
    EXPECT_EQ(db().first(u"SELECT dtultvisita FROM cadcliente WHERE codcli=2").date(u"dtultvisita"), QDate::currentDate());
    // The snapshot holds the order as saved.
    const Row c = db().first(u"SELECT * FROM confpedido WHERE numped=?", {n});
    ASSERT_FALSE(c.isEmpty());
    EXPECT_EQ(c.decimal(u"vlliquido"), d("458.8"));
    EXPECT_EQ(c.date(u"dtfatura"), QDate::currentDate());
    EXPECT_EQ(contar(u"SELECT count(*) FROM confpedidoitens WHERE numped=?", {n}), 2);
    // The documents of the order, once; no production grade.
    EXPECT_EQ(impressos->pedidos, std::vector<qint64>{n});
    EXPECT_TRUE(impressos->grades.empty());

    // Idle: SALVAR is off, and a second save asks nothing and writes nothing.
    EXPECT_FALSE(t.w.btnSalvar->isEnabled());
    EXPECT_FALSE(t.w.btnCancelar->isEnabled());
    EXPECT_TRUE(t.w.btnNovo->isEnabled());
    // The screen goes back to idle, and the product code field reads "0".
    EXPECT_EQ(t.w.edtCodProd->text(), "0");
    t.p().clear();
    t.w.btnSalvarClick();
    EXPECT_TRUE(t.p().records().empty());
    EXPECT_EQ(contar(u"SELECT count(*) FROM contasreceber WHERE numped=?", {n}), 1);

    // Closing the same order again (another workstation's later save) updates
    // the amount of its one receivable instead of adding one.
    SalesOrderStore store(db());
    SalesOrderStore::Fechamento f;
    f.numped = n;
    f.codcli = 2;
    f.tipo = QStringLiteral("I");
    f.contaReceber = true;
    f.totalLiquido = d("400");
    store.fechaPedido(f, Movimento{1, QStringLiteral("ADMIN"), 1});
    EXPECT_EQ(contar(u"SELECT count(*) FROM contasreceber WHERE numped=?", {n}), 1);
    EXPECT_EQ(Decimal::fromSql(db().scalar(u"SELECT vlliq FROM contasreceber WHERE numped=?", {n}).toString()), d("400"));
    EXPECT_EQ(contar(u"SELECT count(*) FROM confpedido WHERE numped=?", {n}), 1);
}

TEST_F(Fechamento, OtherTypesAndTheParameterLeaveNoReceivable)
{
    // With VerEstoque off for branch 1, whether 'PN' rows are written depends on the order type.
    db().exec(u"UPDATE cadparametos SET VerEstoque='N' WHERE CodFilial=1");
    for (int tipo : {1, 2, 5}) {  // Externa, Pré-Venda, Produção
        SCOPED_TRACE(tipo);
        Tela t(db());
        const qint64 n = t.novo();
        t.tipo(tipo);
        ASSERT_TRUE(t.item("2", "1"));
        t.p().answer(true);
        t.w.btnSalvarClick();
        ASSERT_FALSE(t.w.pedidoAberto());
        EXPECT_EQ(contar(u"SELECT count(*) FROM contasreceber WHERE numped=?", {n}), 0);
        // Only Externa writes the 'PN' rows when VerEstoque is off.
        EXPECT_EQ(contar(u"SELECT count(*) FROM extratoitens WHERE numped=? AND Tipo='PN'", {n}), tipo == 1 ? 1 : 0);
        const Row p = db().first(u"SELECT pktemp FROM pedido WHERE numped=?", {n});
        if (tipo == 5) {
            // Production keys: number and workstation code.
            EXPECT_TRUE(p.text(u"pktemp").startsWith(QString::number(n) + '-')) << p.text(u"pktemp").toStdString();
            EXPECT_EQ(contar(u"SELECT count(*) FROM pedidoitens WHERE numped=? AND pktemp=concat(coditem,'-',?)",
                             {n, p.text(u"pktemp").mid(QString::number(n).size() + 1)}),
                      1);
        } else {
            EXPECT_TRUE(p.isNull(u"pktemp"));
        }
    }
    // Turns VerEstoque back on and the receivable parameter off, then checks that no receivable is
    // made; the parameter is restored at the end.
    db().exec(u"UPDATE cadparametos SET VerEstoque='S', LancContReceberPedido='N' WHERE CodFilial=1");
    Tela t(db());
    const qint64 n = t.novo();
    ASSERT_TRUE(t.item("2", "1"));
    t.p().answer(true);
    t.w.btnSalvarClick();
    EXPECT_EQ(contar(u"SELECT count(*) FROM contasreceber WHERE numped=?", {n}), 0);
    db().exec(u"UPDATE cadparametos SET LancContReceberPedido='S' WHERE CodFilial=1");
}

TEST_F(Fechamento, EmptyOrderConfirmedForDeletionLeavesOneLogRow)
{
    Tela t(db());
    const qint64 n = t.novo();
    // The first Yes confirms closing; the second confirms deleting the empty order.
    t.p().answer(true).answer(true);
    t.w.btnSalvarClick();
    EXPECT_TRUE(t.p().said("Este pedido não contém itens digitados. Deseja excluí-lo?"));
    EXPECT_EQ(contar(u"SELECT count(*) FROM pedido WHERE numped=?", {n}), 0);
    const Rows log = db().query(u"SELECT * FROM log_sistema WHERE numped=?", {n});
    ASSERT_EQ(log.size(), 1u);
    // The log keeps the user, the customer's name and the value, R$ 0,00.
    EXPECT_EQ(log[0].text(u"log"),
              "Pedido excluído pelo usuário: ADMIN. Esse pedido pertencia ao cliente MARIA APARECIDA DOS SANTOS e era no valor de "
              "R$ 0,00 foi feito na rotina de pedido de vendas por que não existia itens ele foi deletado");
    EXPECT_EQ(log[0].date(u"data"), QDate::currentDate());
    EXPECT_FALSE(t.w.pedidoAberto());
    EXPECT_TRUE(t.w.btnNovo->isEnabled());

    // No keeps the empty order (and open).
    const qint64 m = t.novo();
    // Yes to closing, No to deleting: the empty order stays in the table and stays open.
    t.p().answer(true).answer(false);
    t.w.btnSalvarClick();
    EXPECT_EQ(contar(u"SELECT count(*) FROM pedido WHERE numped=?", {m}), 1);
    EXPECT_EQ(contar(u"SELECT count(*) FROM log_sistema WHERE numped=?", {m}), 0);
    EXPECT_TRUE(t.w.pedidoAberto());
}

TEST_F(Fechamento, SnapshotGainsAColumnNewlyAddedToPedido)
{
    // A column added to pedido during the test. The save must copy it into the snapshot, creating
    // it in confpedido with the same type. Both columns are dropped at the end so later tests see
    // the usual schema, but a failed ASSERT skips that step.
    db().exec(u"ALTER TABLE pedido ADD CodRastreio varchar(30) DEFAULT NULL");
    Tela t(db());
    const qint64 n = t.novo();
    ASSERT_TRUE(t.item("2", "1"));
    db().exec(u"UPDATE pedido SET CodRastreio='BR123' WHERE numped=?", {n});
    t.p().answer(true);
    t.w.btnSalvarClick();
    ASSERT_FALSE(t.w.pedidoAberto());
    EXPECT_EQ(db().scalar(u"SELECT CodRastreio FROM confpedido WHERE numped=?", {n}).toString(), "BR123");
    EXPECT_EQ(db().scalar(u"SELECT column_type FROM information_schema.columns WHERE table_schema=DATABASE()"
                          u" AND table_name='confpedido' AND column_name='CodRastreio'").toString(),
              "varchar(30)");
    // A second save does not add it twice.
    Tela u(db());
    const qint64 m = u.novo();
    ASSERT_TRUE(u.item("2", "1"));
    u.p().answer(true);
    u.w.btnSalvarClick();
    EXPECT_FALSE(u.w.pedidoAberto()) << u.p().texts().join(" | ").toStdString();
    EXPECT_EQ(contar(u"SELECT count(*) FROM confpedido WHERE numped=?", {m}), 1);
    db().exec(u"ALTER TABLE pedido DROP COLUMN CodRastreio");
    db().exec(u"ALTER TABLE confpedido DROP COLUMN CodRastreio");
}

TEST_F(Fechamento, AFailingCloseLeavesTheOrderAsItWas)
{
    // The trigger makes every insert into contasreceber fail. The receivable comes late in the
    // close, so this shows that the earlier writes are undone with it.
    db().exec(u"CREATE TRIGGER falha_conta BEFORE INSERT ON contasreceber FOR EACH ROW"
              u" SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='sem contas'");
    Tela t(db());
    const qint64 n = t.novo();
    ASSERT_TRUE(t.item("2", "1"));
    t.p().answer(true);
    t.w.btnSalvarClick();
    // Dropped right after the failing save, before any check could stop the test.
    db().exec(u"DROP TRIGGER falha_conta");
    EXPECT_TRUE(t.p().said("Não foi possível salvar o pedido: ele continua aberto, como estava.")) << t.p().texts().join(" | ").toStdString();
    EXPECT_TRUE(t.w.pedidoAberto());
    EXPECT_TRUE(t.w.btnSalvar->isEnabled());
    // No 'PN' rows, no snapshot and no dtfatura: everything the close wrote before the failure is
    // gone.
    EXPECT_EQ(contar(u"SELECT count(*) FROM extratoitens WHERE numped=? AND Tipo='PN'", {n}), 0);
    EXPECT_EQ(contar(u"SELECT count(*) FROM confpedido WHERE numped=?", {n}), 0);
    EXPECT_TRUE(db().first(u"SELECT dtfatura FROM pedido WHERE numped=?", {n}).isNull(u"dtfatura"));
    // Once the cause is gone the same order saves.
    t.p().answer(true);
    t.w.btnSalvarClick();
    EXPECT_FALSE(t.w.pedidoAberto());
    EXPECT_EQ(contar(u"SELECT count(*) FROM contasreceber WHERE numped=?", {n}), 1);
}

TEST_F(Fechamento, ProductionMatrixCompletesTheMissingCells)
{
    Tela t(db());
    auto impressos = std::make_shared<Impressos>();
    t.w.setDocumentos(impressos);
    const qint64 n = t.novo();
    ASSERT_TRUE(t.item("2", "1"));
    ASSERT_TRUE(t.item("3", "10"));
    const Rows itens = db().query(u"SELECT coditem, codprod FROM pedidoitens WHERE numped=? ORDER BY coditem", {n});
    ASSERT_EQ(itens.size(), 2u);
    const qint64 a = itens[0].integer(u"coditem"), b = itens[1].integer(u"coditem");
    // Cells typed by hand: item a has AZUL/P/LOGO with 5, and item b has ROSA/M/LOGO with 7.
    db().exec(u"INSERT INTO itensfabricacao (coditem, codprod, numped, Qtde, cor, tamanho, serigrafia) VALUES"
              u" (?, 2, ?, 5, 'AZUL', 'P', 'LOGO'), (?, 3, ?, 7, 'ROSA', 'M', 'LOGO')",
              {a, n, b, n});
    t.p().answer(true);
    t.w.btnSalvarClick();
    ASSERT_FALSE(t.w.pedidoAberto());
    // Two sizes x two colours x one print for each item; what was typed stays.
    for (qint64 i : {a, b})
        EXPECT_EQ(contar(u"SELECT count(*) FROM itensfabricacao WHERE coditem=?", {i}), 4);
    // The sizes {P, M} × colours {AZUL, ROSA} × print {LOGO} give 4 cells per item and 8 in all. 2
    // were typed, so 6 are added, each with Qtde 0 and the saving user.
    EXPECT_EQ(contar(u"SELECT count(*) FROM itensfabricacao WHERE numped=? AND Qtde=0 AND usuario='ADMIN' AND codusuario=1", {n}), 6);
    EXPECT_EQ(contar(u"SELECT count(*) FROM itensfabricacao WHERE coditem=? AND cor='AZUL' AND tamanho='P' AND Qtde=5", {a}), 1);
    EXPECT_EQ(contar(u"SELECT count(*) FROM itensfabricacao WHERE coditem=? AND cor='AZUL' AND tamanho='M' AND codprod=3", {b}), 1);
    // A production grade exists, so the grade is printed once.
    EXPECT_EQ(impressos->grades, std::vector<qint64>{n});
    // Completing again adds nothing.
    SalesOrderStore store(db());
    // Run again, the completion finds every cell present and reports 0 added.
    EXPECT_EQ(store.completaGradeProducao(n, Movimento{1, QStringLiteral("ADMIN"), 1}), 0);
}

TEST_F(Fechamento, RemovingAnItemGivesTheStockBack)
{
    Tela t(db());
    const qint64 n = t.novo();
    const Decimal e2 = estoque(2), e3 = estoque(3);
    ASSERT_TRUE(t.item("2", "2"));
    ASSERT_TRUE(t.item("3", "10"));
    // The stock of product 3 moved when its item was inserted.
    EXPECT_EQ(estoque(3), e3 - Decimal(10));
    t.seleciona(3);
    t.p().answer(true);
    t.menu("ExcluirItem1");
    EXPECT_TRUE(t.p().said("Deseja excluir esse item?"));
    EXPECT_EQ(estoque(3), e3);
    EXPECT_EQ(contar(u"SELECT count(*) FROM pedidoitens WHERE numped=? AND codprod=3", {n}), 0);
    // The removal writes an 'EN' statement row with the negated quantity.
    EXPECT_EQ(contar(u"SELECT count(*) FROM extratoitens WHERE numped=? AND Tipo='EN' AND codprod=3 AND qt=-10", {n}), 1);
    EXPECT_EQ(t.w.itensModel->rowCount(), 1);
    // Only product 2 is left: 2 × 49,90 = 99,80.
    EXPECT_EQ(db().first(u"SELECT vltotal FROM pedido WHERE numped=?", {n}).decimal(u"vltotal"), d("99.8"));
    EXPECT_EQ(t.w.lblTotalLiquido->text(), "99,80");

    // No keeps it; the last item with a discount: every total goes to zero.
    t.p().answer(false);
    t.menu("ExcluirItem1");
    EXPECT_EQ(t.w.itensModel->rowCount(), 1);
    // Discount and profit are set straight in the table, to show that removing the last item
    // clears them too.
    db().exec(u"UPDATE pedido SET vldesconto=5, perlucroreal=3 WHERE numped=?", {n});
    t.p().answer(true);
    t.menu("ExcluirItem1");
    // Product 2's stock is back where it was before its item.
    EXPECT_EQ(estoque(2), e2);
    const Row p = db().first(u"SELECT * FROM pedido WHERE numped=?", {n});
    for (const char* c : {"vltotal", "vlliquido", "vlorigin", "vldesconto", "vlcusto", "vlcomissao", "PercComiss", "perlucro",
                          "perlucroreal", "VLPCUSTOVENDA", "VLPCUSTOVENDAREAL"})
        EXPECT_EQ(p.decimal(QString::fromLatin1(c)), Decimal()) << c;
    // With nothing left: the message, and nothing written.
    t.p().clear();
    t.menu("ExcluirItem1");
    // With the grid empty, removing shows an info message and changes nothing.
    EXPECT_TRUE(t.p().said("Não itens a ser excluído"));
    EXPECT_EQ(t.p().last().kind, "info");

    // A shortage: the item leaves, the stock comes back, the demand is kept.
    ASSERT_TRUE(t.item("3", "4"));
    // punit is read from the only item left, to check that the shortage row keeps its price.
    const Decimal punit = db().first(u"SELECT punit FROM pedidoitens WHERE numped=?", {n}).decimal(u"punit");
    EXPECT_TRUE(t.w.btnRupturas->isHidden());
    t.p().answer(true);
    t.menu("Informarfalta1");
    EXPECT_EQ(estoque(3), e3);
    EXPECT_EQ(contar(u"SELECT count(*) FROM ruptura WHERE NumPed=? AND CodProd=3 AND Qt=4 AND vlunit=? AND CodCli=2"
                     u" AND CodFilial=1 AND Aprov='N'", {n, punit}),
              1);
    EXPECT_FALSE(t.w.btnRupturas->isHidden());
    // "Rupturas" lists them.
    int linhas = -1;
    // The handler counts the rows of the rupture grid in the dialog that btnRupturasClick opens.
    t.app.screens().expect([&](QDialog& dlg) {
        linhas = dlg.findChild<QTableView*>("gridRupturas")->model()->rowCount();
        return int(QDialog::Accepted);
    });
    t.w.btnRupturasClick();
    EXPECT_EQ(linhas, 1);
}

TEST_F(Fechamento, ApagarDeletesTheOrderAndReturnsItsStock)
{
    Tela t(db());
    const qint64 n = t.novo();
    const Decimal e2 = estoque(2), e3 = estoque(3);
    ASSERT_TRUE(t.item("2", "2"));
    ASSERT_TRUE(t.item("3", "10"));
    // The answer is queued for the question about a product already in the order, which comes when
    // product 2 is typed a second time.
    t.p().answer(true);  // "Item já lançado. Deseja continuar?"
    ASSERT_TRUE(t.item("2", "1"));
    // Production rows are added for every item, to show that cancelling removes them too.
    db().exec(u"INSERT INTO itensfabricacao (coditem, codprod, numped, Qtde, cor, tamanho) SELECT coditem, codprod, numped, 1,"
              u" 'AZUL', 'P' FROM pedidoitens WHERE numped=?", {n});
    // No to the cancel question keeps the order.
    t.p().answer(false);
    t.w.btnCancelarClick();
    EXPECT_TRUE(t.p().said("Deseja cancelar esse pedido?"));
    EXPECT_EQ(contar(u"SELECT count(*) FROM pedido WHERE numped=?", {n}), 1);
    t.p().answer(true);
    t.w.btnCancelarClick();
    EXPECT_EQ(estoque(2), e2);
    EXPECT_EQ(estoque(3), e3);
    for (QStringView q : {QStringView(u"SELECT count(*) FROM pedido WHERE numped=?"),
                          QStringView(u"SELECT count(*) FROM pedidoitens WHERE numped=?"),
                          QStringView(u"SELECT count(*) FROM estoquefilial WHERE numped=?"),
                          QStringView(u"SELECT count(*) FROM extratoitens WHERE numped=?"),
                          QStringView(u"SELECT count(*) FROM itensfabricacao WHERE numped=?")})
        EXPECT_EQ(contar(q, {n}), 0) << q.toString().toStdString();
    EXPECT_EQ(contar(u"SELECT count(*) FROM pedidoexcluido WHERE numped=? AND dtexclusao=CURRENT_DATE", {n}), 1);
    // The value is 99,80 + 359,00 + 49,90 = 508,70.
    EXPECT_EQ(db().scalar(u"SELECT log FROM log_sistema WHERE numped=?", {n}).toString(),
              "Pedido excluído pelo usuário: ADMIN. Esse pedido pertencia ao cliente MARIA APARECIDA DOS SANTOS e era no valor de "
              "R$ 508,70 foi feito na rotina de pedido de vendas, o usuario clicou em cancelar");
    EXPECT_FALSE(t.w.pedidoAberto());
    EXPECT_TRUE(t.w.btnNovo->isEnabled());
    EXPECT_FALSE(t.w.btnCancelar->isEnabled());
    EXPECT_EQ(t.w.itensModel->rowCount(), 0);
}

TEST_F(Fechamento, ExchangeAttributesCommissionQuantityAndProduct)
{
    Tela t(db());
    const qint64 n = t.novo();
    const Decimal e2 = estoque(2), e3 = estoque(3), e4 = estoque(4);
    ASSERT_TRUE(t.item("2", "2"));
    ASSERT_TRUE(t.item("3", "10"));
    const qint64 item2 = db().scalar(u"SELECT coditem FROM pedidoitens WHERE numped=? AND codprod=2", {n}).toLongLong();
    // cadprod.qtestoque is the general stock. The exchange changes it, not the branch stock.
    const Decimal geral2 = Decimal::fromSql(db().scalar(u"SELECT qtestoque FROM cadprod WHERE codprod=2").toString());

    // Exchange: negated, twice the quantity back in the general stock; twice is refused.
    t.seleciona(2);
    t.p().answer(true);
    t.menu("LanarcomoTroca1");
    Row i = db().first(u"SELECT * FROM pedidoitens WHERE coditem=?", {item2});
    EXPECT_EQ(i.decimal(u"qt"), d("-2"));
    EXPECT_EQ(i.decimal(u"vlliq"), d("-99.8"));
    // For an item of 2, the general stock goes up by 4: twice the quantity, as the exchange rule
    // requires.
    EXPECT_EQ(Decimal::fromSql(db().scalar(u"SELECT qtestoque FROM cadprod WHERE codprod=2").toString()), geral2 + Decimal(4));
    EXPECT_EQ(t.w.lblTotalLiquido->text(), "259,20");  // 359,00 - 99,80
    EXPECT_EQ(t.w.itemSelecionado(), item2);
    t.p().clear();
    t.menu("LanarcomoTroca1");
    EXPECT_TRUE(t.p().said("Não posso continuar porque já foi lançado como troca"));
    // A second exchange on the same item is refused at once, with one message and no confirmation.
    EXPECT_EQ(t.p().records().size(), 1u);

    // Print attributes: accents gone, upper case; empty and cancelled change nothing.
    t.p().type(QStringLiteral("  dourado envelhecido, pérola "));
    t.w.PopupMenu1->findChild<QMenu*>("PELIMAR1")->findChild<QAction*>("CordoAcessrio1")->trigger();
    EXPECT_EQ(db().scalar(u"SELECT CorAcessorio FROM pedidoitens WHERE coditem=?", {item2}).toString(), "DOURADO ENVELHECIDO, PEROLA");
    EXPECT_TRUE(t.p().said("Informe a COR DO ACESSÓRIO"));
    t.p().type(QStringLiteral("   "));
    t.w.CordaImprresso1Click();
    EXPECT_TRUE(t.p().said("Valor informado inválido"));
    // nullopt stands for a cancelled input. The check below also shows that the blank value given
    // earlier stored no print colour.
    t.p().type(std::nullopt);
    t.w.extodaImpresso1Click();
    EXPECT_TRUE(db().first(u"SELECT CorImpressao, TextoImpressao FROM pedidoitens WHERE coditem=?", {item2}).isNull(u"CorImpressao"));

    // No commission: the item and the order.
    t.seleciona(3);
    // Commission 12 is set straight on every item of the order.
    db().exec(u"UPDATE pedidoitens SET vlcomissao=12 WHERE numped=?", {n});
    t.p().answer(true);
    t.menu("Itemsemcomisso1");
    EXPECT_TRUE(t.p().said("Deseja deixar este item sem comissão?"));
    EXPECT_EQ(contar(u"SELECT count(*) FROM pedidoitens WHERE numped=? AND codprod=3 AND vlcomissao=0", {n}), 1);
    // The order's commission is summed again from its items: 12 on product 2 plus 0 on product 3.
    EXPECT_EQ(db().first(u"SELECT vlcomissao FROM pedido WHERE numped=?", {n}).decimal(u"vlcomissao"), d("12"));

    // Quantity: 10 -> 6 at the item's price; the branch stock follows.
    t.menu("AlterarQuantidade1");
    EXPECT_TRUE(t.w.pnlAlteraQt->isVisibleTo(&t.w));
    t.w.edtAlteraQt->setText(QStringLiteral("6"));
    t.w.btnConfirmAlteraClick();
    // 6 × 35,90 = 215,40, and the branch stock now holds out only 6.
    EXPECT_EQ(contar(u"SELECT count(*) FROM pedidoitens WHERE numped=? AND codprod=3 AND qt=6 AND vlliq=215.4", {n}), 1);
    EXPECT_EQ(estoque(3), e3 - Decimal(6));
    EXPECT_FALSE(t.w.pnlAlteraQt->isVisibleTo(&t.w));
    // -99,80 for the exchange plus 215,40 gives 115,60.
    EXPECT_EQ(db().first(u"SELECT vlliquido FROM pedido WHERE numped=?", {n}).decimal(u"vlliquido"), d("115.6"));

    // Product: 3 becomes 4, two at 20,00; stock back to 3, out of 4.
    t.seleciona(3);
    t.menu("EditarProduto1");
    EXPECT_EQ(t.w.lblAlteraProduto->text(), "Escolha um produto");
    t.w.edtCodigoAlteraProduto->setText(QStringLiteral("4"));
    t.w.edtCodigoAlteraProdutoExit();
    // The quantity field starts at "1" once the new product is chosen.
    EXPECT_EQ(t.w.edtQtAlteraProduto->text(), "1");
    EXPECT_FALSE(t.w.lblAlteraProduto->text().isEmpty());
    t.w.edtQtAlteraProduto->setText(QStringLiteral("2"));
    t.w.edtVlUnitAlteraProduto->setText(QStringLiteral("20,00"));
    t.w.edtQtAlteraProdutoExit();
    // 2 × 20,00 = 40,00.
    EXPECT_EQ(t.w.edtSubTotalAlteraProduto->text(), "40,00");
    t.w.AdvGlowButton1Click();
    EXPECT_EQ(contar(u"SELECT count(*) FROM pedidoitens WHERE numped=? AND codprod=4 AND qt=2 AND punit=20 AND vlliq=40", {n}), 1);
    EXPECT_EQ(estoque(3), e3);
    EXPECT_EQ(estoque(4), e4 - Decimal(2));

    // Saving recalculates qt*punit and keeps the exchange negative: here the
    // exchange outweighs the sale, so the save refuses.
    t.w.btnSalvarClick();
    EXPECT_TRUE(t.p().said("O valor do pedido está negativo."));
    EXPECT_TRUE(t.w.pedidoAberto());
    EXPECT_EQ(db().first(u"SELECT vlliq FROM pedidoitens WHERE coditem=?", {item2}).decimal(u"vlliq"), d("-99.8"));
    // -99,80 + 40,00 = -59,80, so the refusal was caused by the exchange's negative value.
    EXPECT_EQ(db().first(u"SELECT vlliquido FROM pedido WHERE numped=?", {n}).decimal(u"vlliquido"), d("-59.8"));
    (void)e2;
}

TEST_F(Fechamento, OrderViewShowsHeaderAndItems)
{
    TestApp app(db());
    // registerSalesScreens makes TfrmPedidoConsulta available to open by name.
    registerSalesScreens(app.ctx().screens);
    // Order 3 of the demo: customer 2, two items.
    QWidget caller;
    // The view reads the order number from its caller's "numped" property.
    caller.setProperty("numped", 3);
    app.screens().expect([](QDialog& d) {
        auto& v = dynamic_cast<TfrmPedidoConsulta&>(d);
        EXPECT_EQ(v.windowTitle().isEmpty(), false);
        EXPECT_EQ(v.DBText1->text(), "3");
        EXPECT_EQ(v.DBText2->text(), FormatarData(QDate::currentDate().addDays(-45)));
        EXPECT_EQ(v.DBText4->text(), "MARIA APARECIDA DOS SANTOS");
        EXPECT_EQ(v.DBText5->text(), "154,60");
        EXPECT_EQ(v.itensModel->rowCount(), 2);
        EXPECT_EQ(v.itensModel->item(0, 0)->text(), "2");
        EXPECT_EQ(v.itensModel->item(0, 4)->text(), "49,90");
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(app.ctx().screens.open(QStringLiteral("TfrmPedidoConsulta"), app.ctx(), &caller));
    // Proves the handler ran, that is, the view was opened as a dialog.
    EXPECT_TRUE(app.screens().allStepsUsed());

    // No items: header, empty grid. Customer gone: empty header.
    db().exec(u"INSERT INTO pedido (numped, codcli, dtpedido, vlliquido) VALUES (9001, 2, CURRENT_DATE, 0),"
              u" (9002, 999, CURRENT_DATE, 10)");
    db().exec(u"INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit, vlliq) VALUES (9002, 999, 2, 1, 10, 10)");
    TfrmPedidoConsulta v(app.ctx(), 9001);
    EXPECT_EQ(v.DBText1->text(), "9001");
    EXPECT_EQ(v.itensModel->rowCount(), 0);
    v.carrega(9002);
    // With no customer the whole header is blank, its number included, yet the item is still
    // listed.
    EXPECT_TRUE(v.DBText1->text().isEmpty());
    EXPECT_TRUE(v.DBText4->text().isEmpty());
    EXPECT_EQ(v.itensModel->rowCount(), 1);
    // Neither case prompts the user.
    EXPECT_TRUE(app.prompter().records().empty());
}

TEST_F(Fechamento, OrderViewHandsTheOrderToTheFiscalScreenByName)
{
    // The fiscal screen stands in here by its name only: sales never links it.
    struct Caso { const char* login; bool registrada; const char* flag; bool botao; };
    // ADMIN sees the button only when the fiscal screen is registered. VENDEDOR sees it only when
    // the profile's EmiteNFe is 'S'.
    const Caso casos[] = {{"ADMIN", true, nullptr, true},      {"ADMIN", false, nullptr, false},
                          {"VENDEDOR", true, nullptr, false}, {"VENDEDOR", true, "S", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.login) + (c.registrada ? " registrada" : "") + (c.flag ? " EmiteNFe" : ""));
        TestApp app(db(), QString::fromLatin1(c.login));
        if (c.flag)   // the login's row joins the profile's flags
            app.ctx().usuario = db().first(u"SELECT u.*, ? AS EmiteNFe FROM cadusuario u WHERE u.login = ?",
                                           {QString::fromLatin1(c.flag), QString::fromLatin1(c.login)});
        QVariant recebido;
        if (c.registrada)
            app.ctx().screens.add(QStringLiteral("TfrmNotasFiscais"), [&](AppContext&, QWidget* parent) {
                recebido = parent->property("gerarNFe");
                auto d = std::make_unique<QDialog>();
                d->setObjectName(QStringLiteral("TfrmNotasFiscais"));
                return d;
            });
        TfrmPedidoConsulta v(app.ctx(), 3);
        EXPECT_EQ(!v.btnGerarNFe->isHidden(), c.botao);
        if (!c.botao)
            continue;
        app.prompter().answer(false);
        v.btnGerarNFeClick();
        // A No to the question never opens the fiscal screen.
        EXPECT_FALSE(recebido.isValid());
        app.prompter().answer(true);
        app.screens().expect([](QDialog&) { return int(QDialog::Accepted); });
        v.btnGerarNFeClick();
        EXPECT_EQ(recebido.toLongLong(), 3);
        // The view clears the property again once the fiscal screen returns.
        EXPECT_FALSE(v.property("gerarNFe").isValid());
        EXPECT_TRUE(app.screens().allStepsUsed());
        EXPECT_EQ(app.prompter().texts().last(), u"Gerar a NF-e do pedido 3?");
    }
}

TEST_F(Fechamento, SavedSaleOffersItsNFeAndAQuotationDoesNot)
{
    Tela t(db());
    t.w.setDocumentos(std::make_shared<Impressos>());
    QVariant recebido;
    t.app.ctx().screens.add(QStringLiteral("TfrmNotasFiscais"), [&](AppContext&, QWidget* parent) {
        recebido = parent->property("gerarNFe");
        auto d = std::make_unique<QDialog>();
        d->setObjectName(QStringLiteral("TfrmNotasFiscais"));
        return d;
    });
    const qint64 n = t.novo();
    ASSERT_TRUE(t.item("2", "1"));
    // The first Yes closes the order; the second answers the NF-e offer that follows the save.
    t.p().answer(true).answer(true);   // close it; generate now
    t.app.screens().expect([](QDialog&) { return int(QDialog::Accepted); });
    t.w.btnSalvarClick();
    ASSERT_FALSE(t.w.pedidoAberto()) << t.p().texts().join(" | ").toStdString();
    EXPECT_TRUE(t.p().said(QStringLiteral("Pedido %1 salvo. Gerar a NF-e agora?").arg(n)));
    EXPECT_EQ(recebido.toLongLong(), n);
    EXPECT_TRUE(t.app.screens().allStepsUsed());

    recebido.clear();
    t.novo();
    t.tipo(3);   // Orçamento
    ASSERT_TRUE(t.item("2", "1"));
    t.p().answer(true);
    t.w.btnSalvarClick();
    ASSERT_FALSE(t.w.pedidoAberto()) << t.p().texts().join(" | ").toStdString();
    // A quotation's save never opens the fiscal screen; the single Yes was for the closing
    // question.
    EXPECT_FALSE(recebido.isValid());
    EXPECT_TRUE(t.p().allAnswersUsed());
}

TEST_F(Fechamento, AnOrderTypedRemovedAndSavedFromTheKeyboard)
{
    Tela t(db());
    const Decimal e2 = estoque(2), e3 = estoque(3);
    t.w.show();
    // Waits until the window is exposed and active, so key clicks sent to the focus widget reach
    // the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.w));
    t.w.activateWindow();
    QApplication::processEvents();
    auto tecla = [&](int k) {
        // Every key goes to whatever widget has focus, and pending events are processed after it,
        // as during typing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k));
        QApplication::processEvents();
    };
    auto digita = [&](const QString& s) {
        QTest::keyClicks(QApplication::focusWidget(), s);
        QApplication::processEvents();
    };
    // F2 opens an order. The "2" typed next goes to the customer field and Return confirms it.
    tecla(Qt::Key_F2);
    ASSERT_TRUE(t.w.pedidoAberto());
    const qint64 n = t.w.numeroPedido();
    digita("2");
    tecla(Qt::Key_Return);
    // Code, Return, quantity, Return, and two more Returns to insert. When focus has landed on
    // dt1, one extra Return moves past it.
    auto item = [&](const QString& codigo, const QString& qt) {
        t.w.edtCodProd->selectAll();
        digita(codigo);
        tecla(Qt::Key_Return);
        t.w.edtQt->selectAll();
        digita(qt);
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Return);
        if (QApplication::focusWidget() == t.w.dt1)
            tecla(Qt::Key_Return);
        tecla(Qt::Key_Return);
    };
    item("2", "2");
    item("3", "10");
    ASSERT_EQ(t.w.itensModel->rowCount(), 2);
    // Remove the 10 rings through the grid's menu.
    t.seleciona(3);
    t.p().answer(true);
    t.menu("ExcluirItem1");
    EXPECT_EQ(t.w.itensModel->rowCount(), 1);
    // F5, Yes.
    t.p().answer(true);
    t.w.DBGrid1->setFocus();
    tecla(Qt::Key_F5);
    EXPECT_FALSE(t.w.pedidoAberto()) << t.p().texts().join(" | ").toStdString();
    // Only product 2 is left when F5 saves: one receivable of 99,80 with parcela "0".
    EXPECT_EQ(contar(u"SELECT count(*) FROM contasreceber WHERE numped=? AND vlliq=99.8 AND parcela='0'", {n}), 1);
    EXPECT_EQ(estoque(3), e3);
    EXPECT_EQ(estoque(2), e2 - Decimal(2));
    // After the save, focus goes to Novo.
    EXPECT_EQ(QApplication::focusWidget(), t.w.btnNovo);
    // F5 and F9 are off now; Esc leaves.
    tecla(Qt::Key_F5);
    tecla(Qt::Key_F9);
    // The queued answers were all used before these keys, and F5 and F9 find no question to ask.
    EXPECT_TRUE(t.p().allAnswersUsed());
    tecla(Qt::Key_Escape);
    // With no order open, Esc closes the screen.
    EXPECT_FALSE(t.w.isVisible());
}
