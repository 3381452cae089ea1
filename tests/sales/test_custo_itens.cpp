// An item's cost (qt × its product's cost) follows every change of the item,
// so the order's cost and margin stay true.
#include "Decimal.h"
#include "SalesOrderStore.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmVendaDeProdutos.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

// Products 2 and 3 get fixed costs of 10 and 7, so each expected item cost can be worked out by
// hand as quantity times cost; commission is off, so saving an item asks no question.
class CustoDosItens : public DbSuite<TestDb::WithDemo> {
protected:
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        db().exec(u"UPDATE cadparametos SET temcomissao='N'");
        db().exec(u"UPDATE cadprod SET pcusto=10 WHERE codprod=2");
        db().exec(u"UPDATE cadprod SET pcusto=7 WHERE codprod=3");
    }
    static Decimal custo(qint64 coditem)
    {
        return Decimal::fromSql(db().scalar(u"SELECT vlcusto FROM pedidoitens WHERE coditem=?", {coditem}).toString());
    }
    static Decimal custoDoPedido(qint64 n)
    {
        return Decimal::fromSql(db().scalar(u"SELECT vlcusto FROM pedido WHERE numped=?", {n}).toString());
    }
};

TEST_F(CustoDosItens, QuantityProductAndExchangeChangeTheCost)
{
    TestApp app(db());
    TfrmVendaDeProdutos w(app.ctx());
    w.btnNovoClick();
    const qint64 n = w.numeroPedido();
    w.edtCodCliente->setText("8");
    w.CarregaCliente();
    w.RadioGroup1->button(0)->setChecked(true);
    w.edtCodProd->setText("2");
    w.edtCodProdExit();
    w.edtQt->setText("2");
    w.edtQtExit();
    w.edtVlUnitExit();
    ASSERT_TRUE(w.btnInserir->isEnabled());
    w.btnInserirClick();
    // The item just inserted is the newest one of the order, so the largest coditem of the order
    // picks it out.
    const qint64 coditem = db().scalar(u"SELECT max(coditem) FROM pedidoitens WHERE numped=?", {n}).toLongLong();
    // Two units of product 2 at cost 10: 2 × 10 = 20.
    ASSERT_EQ(custo(coditem), Decimal(20));

    SalesOrderStore store(db());
    Movimento m;
    m.codusur = 1;
    m.usuario = QStringLiteral("ADMIN");
    m.codfilial = 1;
    store.alteraQuantidade(n, coditem, Decimal(5), m);
    // Quantity 5 at cost 10 gives 50; with a single item the order's cost equals that item's cost.
    EXPECT_EQ(custo(coditem), Decimal(50));
    EXPECT_EQ(custoDoPedido(n), Decimal(50));

    store.alteraProduto(n, coditem, 3, Decimal(4), Decimal(20), Decimal(80), m);
    // The item now holds product 3, whose cost is 7, at quantity 4: 4 × 7 = 28, and the order
    // follows it.
    EXPECT_EQ(custo(coditem), Decimal(28));
    EXPECT_EQ(custoDoPedido(n), Decimal(28));

    store.lancaTroca(coditem, m);
    // After an exchange the item's cost is the negative of its earlier value: -28.
    EXPECT_EQ(custo(coditem), Decimal(-28));
}
