// The branch stock history follows every move of the branch stock made on
// the sales screen, so that it always adds up to the branch stock.
#include "TestApp.h"
#include "TestDb.h"
#include "SalesOrderStore.h"
#include "frmVendaDeProdutos.h"

#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Venda holds a TestApp and one sales screen built on its context. It works only because app is
// declared before w: members are built in declaration order, so app already exists when
// w(app.ctx()) runs.
struct Venda {
    explicit Venda(Db& db) : app(db), w(app.ctx()) {}
    TestApp app;
    TfrmVendaDeProdutos w;

    ScriptedPrompter& p() { return app.prompter(); }
    // novo presses NOVO, then types and loads customer 2, so the items added afterwards belong to
    // that customer. It returns the number of the order the screen opened.
    qint64 novo()
    {
        w.btnNovoClick();
        w.edtCodCliente->setText(QStringLiteral("2"));
        w.CarregaCliente();
        return w.numeroPedido();
    }
    // item uses lookup mode button 0 and fires the exit handlers in the order a user leaves the
    // fields: code, quantity, then price. If Inserir stayed disabled, ASSERT_TRUE fails the test
    // and returns from this helper without clicking.
    void item(const QString& codigo, const QString& qt)
    {
        w.RadioGroup1->button(0)->setChecked(true);
        w.edtCodProd->setText(codigo);
        w.edtCodProdExit();
        w.edtQt->setText(qt);
        w.edtQtExit();
        w.edtVlUnitExit();
        ASSERT_TRUE(w.btnInserir->isEnabled());
        w.btnInserirClick();
    }
    // seleciona walks every grid row and calls selectRow on each row whose code column equals
    // codprod. The popup actions that follow act on that selected row.
    void seleciona(int codprod)
    {
        for (int r = 0; r < w.itensModel->rowCount(); ++r)
            if (w.itensModel->item(r, TfrmVendaDeProdutos::cCodigo)->text().toInt() == codprod)
                w.DBGrid1->selectRow(r);
    }
    // menu finds the popup action by its object name and triggers it. The name must match an
    // action on the screen, because findChild returns null for an unknown name.
    void menu(const char* nome) { w.PopupMenu1->findChild<QAction*>(QString::fromLatin1(nome))->trigger(); }
};

}  // namespace

class HistoricoFilial : public DbSuite<TestDb::WithDemo> {
protected:
    // These are the products whose branch-1 stock is checked against the sum of their history
    // rows.
    static constexpr int kProdutos[] = {2, 3, 4};

    // SetUpTestSuite runs once before the tests and turns commission off. For each product, INSERT
    // IGNORE keeps an existing estoquef quantity or adds a zero row. A 'SALDO INICIAL' row then
    // adds stock minus the history already present, for example stock 10 and history 4 give a row
    // of 6, so the history starts equal to the stock.
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        db().exec(u"UPDATE cadparametos SET temcomissao='N'");
        // The history starts where the branch stock is.
        for (int p : kProdutos) {
            db().exec(u"INSERT IGNORE INTO estoquef (codfilial, codprod, qt) VALUES (1, ?, 0)", {p});
            db().exec(u"INSERT INTO estoquefilial (codprod, codfilial, qt, historico, dtestoque)"
                      u" SELECT ?, 1, ifnull((SELECT qt FROM estoquef WHERE codprod=? AND codfilial=1),0)"
                      u" - ifnull((SELECT sum(qt) FROM estoquefilial WHERE codprod=? AND codfilial=1),0),"
                      u" 'SALDO INICIAL', current_date",
                      {p, p, p});
        }
    }
    // Per product: branch stock and the sum of its history.
    static QString confere()
    {
        // confere adds one message per product whose stock and history differ. The join of no
        // messages is the empty string, which is what the tests compare against.
        QStringList diferencas;
        for (int p : kProdutos) {
            const Decimal estoque = Decimal::fromSql(
                db().scalar(u"SELECT qt FROM estoquef WHERE codprod=? AND codfilial=1", {p}).toString());
            const Decimal historico = Decimal::fromSql(
                db().scalar(u"SELECT ifnull(sum(qt),0) FROM estoquefilial WHERE codprod=? AND codfilial=1", {p}).toString());
            if (estoque != historico)
                diferencas << QStringLiteral("produto %1: estoque %2, histórico %3")
                                  .arg(p).arg(estoque.toString(), historico.toString());
        }
        return diferencas.join(QStringLiteral("; "));
    }
    static Decimal estoque(int p)
    {
        return Decimal::fromSql(db().scalar(u"SELECT qt FROM estoquef WHERE codprod=? AND codfilial=1", {p}).toString());
    }
};

TEST_F(HistoricoFilial, EverySalesOperationKeepsTheHistoryEqualToTheStock)
{
    Venda v(db());
    ASSERT_EQ(confere(), "");
    // The starting stocks are read after the first check, so every later expectation is relative
    // to them.
    const Decimal e2 = estoque(2), e3 = estoque(3), e4 = estoque(4);
    const qint64 n = v.novo();
    v.item("2", "3");
    v.item("3", "5");
    EXPECT_EQ(confere(), "") << "insert";

    // Remove: the quantity goes back, with its row.
    v.seleciona(3);
    // The queued Yes answers the confirmation that the remove action asks, which must be queued
    // before the action runs.
    v.p().answer(true);
    v.menu("ExcluirItem1");
    EXPECT_EQ(estoque(3), e3);
    EXPECT_EQ(confere(), "") << "remove";
    // The removal must write exactly one 'E' row of +5 for this order, by ADMIN, carrying the
    // order number in its text.
    EXPECT_EQ(db().scalar(u"SELECT count(*) FROM estoquefilial WHERE numped=? AND codprod=3 AND qt=5 AND Tipo='E'"
                          u" AND usuario='ADMIN' AND historico=?",
                          {n, QStringLiteral("ITEM RETIRADO DO PEDIDO: %1").arg(n)})
                  .toInt(),
              1);

    // Quantity 3 -> 7: four more out.
    v.seleciona(2);
    v.menu("AlterarQuantidade1");
    v.w.edtAlteraQt->setText(QStringLiteral("7"));
    v.w.btnConfirmAlteraClick();
    // The quantity change from 3 to 7 leaves product 2 at its start minus 7.
    EXPECT_EQ(estoque(2), e2 - Decimal(7));
    EXPECT_EQ(confere(), "") << "quantity";

    // Exchange: the item becomes -7 and the branch gets 14 back.
    v.seleciona(2);
    v.p().answer(true);
    v.menu("LanarcomoTroca1");
    // Product 2 starts this step at e2 - 7; the exchange adds back 14, so e2 + 7.
    EXPECT_EQ(estoque(2), e2 + Decimal(7));
    EXPECT_EQ(confere(), "") << "exchange";

    // Product change: a new item of 3, then it becomes product 4 with 2.
    v.item("3", "1");
    v.seleciona(3);
    v.menu("EditarProduto1");
    v.w.edtCodigoAlteraProduto->setText(QStringLiteral("4"));
    v.w.edtCodigoAlteraProdutoExit();
    v.w.edtQtAlteraProduto->setText(QStringLiteral("2"));
    v.w.edtVlUnitAlteraProduto->setText(QStringLiteral("20,00"));
    v.w.edtQtAlteraProdutoExit();
    // AdvGlowButton1Click confirms the product change. The new item of 3 returns to e3, and
    // product 4 goes 2 below e4.
    v.w.AdvGlowButton1Click();
    EXPECT_EQ(estoque(3), e3);
    EXPECT_EQ(estoque(4), e4 - Decimal(2));
    EXPECT_EQ(confere(), "") << "product";

    // Removing the exchanged item takes its negative quantity back out.
    v.seleciona(2);
    v.p().answer(true);
    v.menu("ExcluirItem1");
    // Removing the -7 item takes 7 back out: e2 + 7 - 7 = e2.
    EXPECT_EQ(estoque(2), e2);
    EXPECT_EQ(confere(), "") << "remove after exchange";

    // APAGAR: the order's rows go and the stock comes back.
    v.item("2", "2");
    v.p().answer(true);
    v.w.btnCancelarClick();
    EXPECT_EQ(estoque(2), e2);
    EXPECT_EQ(estoque(4), e4);
    EXPECT_EQ(confere(), "") << "APAGAR";
    // allAnswersUsed proves that every queued Yes was consumed, so each confirmation was really
    // asked.
    EXPECT_TRUE(v.p().allAnswersUsed());
}

TEST_F(HistoricoFilial, ExchangeTwiceMovesTheStockOnce)
{
    Venda v(db());
    const Decimal e3 = estoque(3);
    v.novo();
    v.item("3", "2");
    // The highest coditem for product 3 is taken to be the item just inserted.
    const qint64 coditem = db().scalar(u"SELECT max(coditem) FROM pedidoitens WHERE codprod=3").toLongLong();
    // Two workstations exchanging the same item: the second one finds it done.
    SalesOrderStore(db()).lancaTroca(coditem, Movimento{1, QStringLiteral("ADMIN"), 1});
    SalesOrderStore(db()).lancaTroca(coditem, Movimento{1, QStringLiteral("ADMIN"), 1});
    EXPECT_EQ(estoque(3), e3 + Decimal(2));
    EXPECT_EQ(db().scalar(u"SELECT qt FROM pedidoitens WHERE coditem=?", {coditem}).toString().toDouble(), -2.0);
    EXPECT_EQ(confere(), "");
    v.p().answer(true);
    v.w.btnCancelarClick();
    EXPECT_EQ(estoque(3), e3);
    EXPECT_EQ(confere(), "");
}
