// A field's exit step changes nothing the user did not edit: leaving
// "% Desconto" untouched keeps the discount value the user typed.
#include "Decimal.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmVendaDeProdutos.h"

#include <QLineEdit>
#include <gtest/gtest.h>

class DescontoDigitado : public DbSuite<TestDb::WithDemo> {
protected:
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        db().exec(u"UPDATE cadparametos SET temcomissao='N'");
    }
};

TEST_F(DescontoDigitado, LeavingThePercentageUntouchedKeepsTheTypedValue)
{
    TestApp app(db());
    TfrmVendaDeProdutos w(app.ctx());
    w.btnNovoClick();
    const qint64 n = w.numeroPedido();
    w.edtCodCliente->setText("2");
    w.CarregaCliente();
    db().exec(u"INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit, vlliq, vlorigin) VALUES (?, 2, 7, 1, 333, 333, 333)",
              {n});
    w.GravaTotais();

    w.edtDescs->setText("1,50");
    w.edtDescsExit();
    const QString mostrado = w.edtPercDesc->text();  // 0,45: rounded
    EXPECT_EQ(db().scalar(u"SELECT vldesconto FROM pedido WHERE numped=?", {n}).toString(), "1.5000");

    w.edtPercDescExit();  // the user passed through the field
    EXPECT_EQ(db().scalar(u"SELECT vldesconto FROM pedido WHERE numped=?", {n}).toString(), "1.5000");
    EXPECT_EQ(w.edtDescs->text(), "1,50");
    EXPECT_EQ(w.edtPercDesc->text(), mostrado);

    // An edited percentage still applies.
    w.edtPercDesc->setText("1");
    w.edtPercDescExit();
    EXPECT_EQ(db().scalar(u"SELECT vldesconto FROM pedido WHERE numped=?", {n}).toString(), "3.3300");
}
