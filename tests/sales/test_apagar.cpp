// Deleting an order: by its number alone (an order whose customer is NULL
// included), its stock given back, and never reported when nothing was there.
#include "Decimal.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmVendaDeProdutos.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QButtonGroup>
#include <gtest/gtest.h>

namespace {
struct Venda {
    explicit Venda(Db& db) : app(db), w(app.ctx()) {}
    TestApp app;
    TfrmVendaDeProdutos w;
    bool item(const QString& codigo, const QString& qt)
    {
        w.RadioGroup1->button(0)->setChecked(true);
        w.edtCodProd->setText(codigo);
        w.edtCodProdExit();
        w.edtQt->setText(qt);
        w.edtQtExit();
        w.edtVlUnitExit();
        if (!w.btnInserir->isEnabled())
            return false;
        w.btnInserirClick();
        return true;
    }
};
}  // namespace

class Apagar : public DbSuite<TestDb::WithDemo> {
protected:
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        // No commission question, and no consumer customer: a new order has no customer at all.
        db().exec(u"UPDATE cadparametos SET temcomissao='N', CodCliConsumidor=NULL");
    }
    static QString estoque(int codprod) { return db().scalar(u"SELECT qt FROM estoquef WHERE codprod=? AND codfilial=1", {codprod}).toString(); }
    static qint64 contar(QStringView sql, const Params& p) { return db().scalar(sql, p).toLongLong(); }
};

TEST_F(Apagar, AnOrderWithoutCustomerIsDeleted)
{
    // APAGAR, and the deletion of an empty order at SALVAR.
    for (const bool apagar : {true, false}) {
        SCOPED_TRACE(apagar);
        Venda v(db());
        v.w.btnNovoClick();
        const qint64 n = v.w.numeroPedido();
        ASSERT_GT(n, 0);
        EXPECT_TRUE(db().first(u"SELECT codcli FROM pedido WHERE numped=?", {n}).isNull(u"codcli"));
        v.app.prompter().answer(true).answer(true);
        if (apagar)
            v.w.btnCancelarClick();
        else
            v.w.btnSalvarClick();
        EXPECT_EQ(contar(u"SELECT count(*) FROM pedido WHERE numped=?", {n}), 0);
        EXPECT_EQ(contar(u"SELECT count(*) FROM log_sistema WHERE numped=?", {n}), 1);
        EXPECT_FALSE(v.w.pedidoAberto());
    }
}

TEST_F(Apagar, AnOrderDeletedElsewhereIsNotReportedAsDeletedHere)
{
    for (const bool apagar : {true, false}) {
        SCOPED_TRACE(apagar);
        const QString antes = estoque(2);
        Venda v(db());
        v.w.btnNovoClick();
        const qint64 n = v.w.numeroPedido();
        if (apagar) {
            v.w.edtCodCliente->setText("8");
            v.w.CarregaCliente();
            ASSERT_TRUE(v.item("2", "1"));
        }
        db().exec(u"DELETE FROM pedido WHERE numped=?", {n});  // another workstation
        v.app.prompter().answer(true).answer(true);
        if (apagar)
            v.w.btnCancelarClick();
        else
            v.w.btnSalvarClick();
        // APAGAR says so; SALVAR finds the order gone when it reads it back.
        EXPECT_TRUE(v.app.prompter().said(apagar ? QStringLiteral("O pedido %1 não existe mais: nada foi apagado.").arg(n)
                                                 : QStringLiteral("O pedido %1 foi apagado.").arg(n)));
        EXPECT_FALSE(v.w.pedidoAberto());
        EXPECT_EQ(contar(u"SELECT count(*) FROM log_sistema WHERE numped=?", {n}), 0);
        if (apagar)  // nothing was given back for an order that was not deleted here
            EXPECT_NE(Decimal::fromSql(estoque(2)), Decimal::fromSql(antes));
    }
}
