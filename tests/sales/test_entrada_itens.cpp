// Item entry on the sales screen: numbers beyond their columns, a reference
// that is not found, vehicles among combo members, the grid row written after
// an insertion, and the production route started by the save.
#include "Decimal.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmProcProdInterno.h"
#include "frmVendaDeProdutos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Couples a TestApp with the sales form built from its context. app must stay declared before w,
// because members are constructed in declaration order and w's constructor reads app.ctx().
struct Tela {
    explicit Tela(Db& db) : app(db), w(app.ctx()) {}
    TestApp app;
    TfrmVendaDeProdutos w;

    // The app's scripted prompter: tests queue answers and typed text on it, and read back the
    // messages the form showed.
    ScriptedPrompter& p() { return app.prompter(); }
    // Starts an order as a user would: the new button, the client code typed, the client loaded.
    // It returns the order number the form now holds. The client defaults to 2; the vehicle test
    // passes 3 to buy as another client.
    qint64 novo(const QString& cliente = QStringLiteral("2"))
    {
        w.btnNovoClick();
        w.edtCodCliente->setText(cliente);
        w.CarregaCliente();
        return w.numeroPedido();
    }
    // tipo is the id of the RadioGroup1 button checked before the code is typed. These tests use 0
    // for product codes, 1 for a barcode and 2 for a reference. Leaving the code field runs the
    // lookup.
    void produto(const QString& codigo, int tipo = 0)
    {
        w.RadioGroup1->button(tipo)->setChecked(true);
        w.edtCodProd->setText(codigo);
        w.edtCodProdExit();
    }
    // Runs one entry through the same exits the fields fire: product, quantity, then the price
    // exit with the price left as proposed. It returns false without clicking when the insert
    // button stayed disabled, so a refused entry is never inserted.
    bool item(const QString& codigo, const QString& qt)
    {
        produto(codigo);
        w.edtQt->setText(qt);
        w.edtQtExit();
        w.edtVlUnitExit();
        if (!w.btnInserir->isEnabled())
            return false;
        w.btnInserirClick();
        return true;
    }
    // Every cell of the item grid, row by row.
    QStringList grade() const
    {
        // Each cell becomes text@alignment@background colour name@UserRole data, and cells are
        // joined with '|'. Two grids compare equal only if both their values and their formatting
        // match.
        QStringList linhas;
        for (int r = 0; r < w.itensModel->rowCount(); ++r) {
            QStringList c;
            for (int k = 0; k < w.itensModel->columnCount(); ++k) {
                const QStandardItem* it = w.itensModel->item(r, k);
                c << it->text() + '@' + QString::number(int(it->textAlignment())) + '@'
                         + it->background().color().name() + '@' + it->data(Qt::UserRole).toString();
            }
            linhas << c.join('|');
        }
        return linhas;
    }
};

}  // namespace

// Suite on the demo data. Commission is switched off once for the whole suite, so a test that
// turns it on must set it back.
class EntradaDeItens : public DbSuite<TestDb::WithDemo> {
protected:
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        db().exec(u"UPDATE cadparametos SET temcomissao='N'");
    }
    // Reads the first value of a query as a count.
    static qint64 contar(QStringView sql, const Params& p = {}) { return db().scalar(sql, p).toLongLong(); }
};

TEST_F(EntradaDeItens, NumbersBeyondTheirColumnsAreRefusedWhereTyped)
{
    const QString quantidade = QStringLiteral("A quantidade é grande demais.");
    const QString unitario = QStringLiteral("O valor unitário é grande demais.");
    const QString total = QStringLiteral("O total do item é grande demais.");
    struct Caso {
        const char *qt, *preco;
        QString mensagem;
    } casos[] = {
        {"2147483648", "2147483648", total},  // the product overflows any amount
        {"1234567890123456789012345678901234567890", "69,90", quantidade},
        {"100.000.000.000", "1", quantidade},  // one digit more than decimal(15,4) holds
        {"1", "100000000000", unitario},
        {"1", "1234567890123456789012345", unitario},
        {"99999999999", "2", total},  // both fit; their product does not
    };
    Tela t(db());
    const qint64 n = t.novo();
    for (const Caso& c : casos) {
        // Clears earlier messages so each case is judged only by what it caused.
        t.p().clear();
        t.produto("2");
        t.w.edtQt->setText(QString::fromLatin1(c.qt));
        t.w.edtQtExit();
        t.w.edtVlUnit->setText(QString::fromLatin1(c.preco));
        t.w.edtVlUnitExit();
        t.w.btnInserirClick();
        // The case and every message shown, printed with any failing expectation.
        const std::string quais = (QString::fromLatin1(c.qt) + " x " + c.preco + ": " + t.p().texts().join(" | ")).toStdString();
        EXPECT_TRUE(t.p().said(c.mensagem)) << quais;
        // Refused before any margin question, and with no number that means nothing.
        EXPECT_FALSE(t.p().saidContaining("Deseja liberar")) << quais;
        EXPECT_FALSE(t.p().saidContaining("inválid")) << quais;
        EXPECT_FALSE(t.w.btnInserir->isEnabled()) << quais;
        EXPECT_TRUE(t.w.edtVlTotal->text().isEmpty()) << quais;
        EXPECT_EQ(contar(u"SELECT count(*) FROM pedidoitens WHERE numped=?", {n}), 0) << quais;
    }
    // The largest total that fits is taken (the price is typed after the
    // quantity, which brings back the proposed price).
    t.produto("2");
    t.w.edtQt->setText("99999999999");
    t.w.edtQtExit();
    // Messages from the quantity exit are dropped, and a yes is queued for any question the price
    // of 1 raises, so only the price exit is judged below. 99999999999 × 1 keeps 11 integer digits
    // and fits.
    t.p().clear();
    t.p().answer(true);
    t.w.edtVlUnit->setText("1");
    t.w.edtVlUnitExit();
    EXPECT_TRUE(t.w.btnInserir->isEnabled());
    EXPECT_EQ(t.w.edtVlTotal->text(), "99999999999,000");
    EXPECT_FALSE(t.p().saidContaining("grande demais")) << t.p().texts().join(" | ").toStdString();
}

// Same limits, entered through the two edit panels of an inserted row. The row starts as product 2
// with quantity 1 and is read back after every case, since each refusal must leave it untouched.
// 2147483648000 has 13 integer digits against the 11 of decimal(15,4), and 99999999999 × 49,90
// needs more than 11.
TEST_F(EntradaDeItens, TheItemPanelsRefuseNumbersBeyondTheirColumnsToo)
{
    const QString quantidade = QStringLiteral("A quantidade é grande demais.");
    const QString unitario = QStringLiteral("O valor unitário é grande demais.");
    const QString total = QStringLiteral("O total do item é grande demais.");
    struct Caso {
        bool trocaProduto;  // "EDIÇÃO DE PRODUTOS", else "Informe a Quantidade Desejada"
        const char *qt, *preco;
        QString mensagem;
    } casos[] = {
        {false, "1234567890123456789012345678901234567890", "", quantidade},
        {false, "100.000.000.000", "", quantidade},
        {false, "99999999999", "", total},  // times the item's 49,90
        {false, "2147483648000", "", quantidade},
        {true, "1234567890123456789012345678901234567890", "1", quantidade},
        {true, "1", "100.000.000.000", unitario},
        {true, "2147483648", "2147483648", total},
        {true, "99999999999", "2", total},
    };
    Tela t(db());
    const qint64 n = t.novo();
    ASSERT_TRUE(t.item("2", "1"));
    const qint64 coditem = db().scalar(u"SELECT coditem FROM pedidoitens WHERE numped=?", {n}).toLongLong();
    for (const Caso& c : casos) {
        t.p().clear();
        // The panels act on the selected row, so row 0 is selected again before each case.
        t.w.DBGrid1->selectRow(0);
        if (c.trocaProduto) {
            t.w.EditarProduto1Click();
            t.w.edtCodigoAlteraProduto->setText("3");
            t.w.edtCodigoAlteraProdutoExit();
            t.w.edtQtAlteraProduto->setText(QString::fromLatin1(c.qt));
            t.w.edtVlUnitAlteraProduto->setText(QString::fromLatin1(c.preco));
            // Quantity and price are both typed before the quantity exit runs, and
            // AdvGlowButton1Click then confirms the change to product 3.
            t.w.edtQtAlteraProdutoExit();
            t.w.AdvGlowButton1Click();
        } else {
            t.w.AlterarQuantidade1Click();
            t.w.edtAlteraQt->setText(QString::fromLatin1(c.qt));
            t.w.btnConfirmAlteraClick();
        }
        const std::string quais = (QString::fromLatin1(c.qt) + " x " + c.preco + ": " + t.p().texts().join(" | ")).toStdString();
        EXPECT_TRUE(t.p().said(c.mensagem)) << quais;
        EXPECT_FALSE(t.p().saidContaining("inválid")) << quais;
        const Row i = db().first(u"SELECT codprod, qt FROM pedidoitens WHERE coditem=?", {coditem});
        EXPECT_EQ(i.integer(u"codprod"), 2) << quais;
        EXPECT_EQ(i.decimal(u"qt"), Decimal(1)) << quais;
    }
}

// One reference with letters and one made only of digits. A new form is built for each, so nothing
// carries over between them.
TEST_F(EntradaDeItens, AReferenceNotFoundWaitsAsTheFilterOfTheNextSearch)
{
    for (const char* referencia : {"XX-9999", "123456"}) {
        Tela t(db());
        t.novo();
        t.produto(QString::fromLatin1(referencia), 2);
        EXPECT_TRUE(t.app.screens().shown.isEmpty()) << referencia;  // no list opens
        EXPECT_TRUE(t.p().records().empty()) << referencia;
        EXPECT_FALSE(t.w.btnInserir->isEnabled()) << referencia;
        EXPECT_EQ(t.w.lblDescricao->text(), "Referência não encontrada.");
        // The next product search starts from it.
        t.app.screens().expect([&](QDialog& dlg) {
            EXPECT_EQ(dynamic_cast<TfrmProcProdInterno&>(dlg).Edit1->text(), referencia);
            return int(QDialog::Rejected);
        });
        t.produto("999999");
        EXPECT_TRUE(t.app.screens().allStepsUsed()) << referencia;
        // A reference that exists brings its product, as before.
        t.produto("AN-0002", 2);
        EXPECT_EQ(t.w.lblDescricao->text(), "ANEL APARADOR LISO FOLHEADO OURO 18K");
        EXPECT_TRUE(t.w.btnInserir->isEnabled());
    }
}

// Product 602 is a vehicle with one unit in stock and 603 a helmet. Combo 60 holds both, but only
// 603 may be sold alone, so typing 603 is what brings in the combo.
TEST_F(EntradaDeItens, AVehicleInAComboIsCheckedLikeAnyItem)
{
    db().exec(u"REPLACE INTO cadprod (codprod, descricao, Referencia, materiaprima, revenda, Veiculo, TWchassi, und, punit,"
              u" pcusto, qtestoque, Situacao) VALUES (602, 'MOTO COMBO 125', 'MC-125', 'N', 'S', 'S', '9BWZZZ377VT009999',"
              u" 'UN', 9000, 7000, 1, 'DISPONIVEL'), (603, 'CAPACETE DO COMBO', 'CP-001', 'N', 'S', 'N', NULL, 'UN', 300,"
              u" 100, 50, 'DISPONIVEL')");
    db().exec(u"REPLACE INTO cadprodcombo (codigoid, descricao) VALUES (60, 'MOTO COM CAPACETE')");
    db().exec(u"REPLACE INTO cadprodcomboitem (comboid, codprod, Qtde, vendeisolado) VALUES (60, 603, 1, 'S'), (60, 602, 1, 'N')");

    // In stock: the combo goes in and the vehicle is sold.
    Tela t(db());
    const qint64 n = t.novo();
    // Both combo members go in as combo rows, and the vehicle's status becomes VENDIDO.
    t.produto("603");
    EXPECT_EQ(contar(u"SELECT count(*) FROM pedidoitens WHERE numped=? AND combo='S'", {n}), 2);
    EXPECT_EQ(db().scalar(u"SELECT Situacao FROM cadprod WHERE codprod=602").toString(), "VENDIDO");

    // Sold out: who bought it, the shortage, and nothing of the combo.
    db().exec(u"UPDATE cadprod SET qtestoque=0 WHERE codprod=602");
    Tela u(db());
    const qint64 m = u.novo(QStringLiteral("3"));
    u.produto("603");
    EXPECT_TRUE(u.p().saidContaining(" Este Item foi vendido no dia ")) << u.p().texts().join(" | ").toStdString();
    EXPECT_TRUE(u.p().saidContaining(" no pedido: " + QString::number(n)));
    EXPECT_EQ(contar(u"SELECT count(*) FROM pedidoitens WHERE numped=?", {m}), 0);
    EXPECT_EQ(contar(u"SELECT count(*) FROM extratoitens WHERE numped=?", {m}), 0);
    EXPECT_EQ(contar(u"SELECT count(*) FROM ruptura WHERE NumPed=? AND CodProd=602 AND CodCli=3", {m}), 1);
    EXPECT_EQ(u.w.itensModel->rowCount(), 0);
}

// Seven rows are expected: three single items, the three members of combo product 4 and the
// barcode item, 3 + 3 + 1. The grid and the total labels built during insertion must match what
// reloading from the database produces.
TEST_F(EntradaDeItens, TheGridAfterEachInsertionIsTheGridReadBack)
{
    Tela t(db());
    const qint64 n = t.novo();
    // A plain item, a promotion (yellow), a tiered price, a combo of three
    // (codes written in product order), a barcode lookup.
    ASSERT_TRUE(t.item("2", "2"));
    ASSERT_TRUE(t.item("6", "1"));
    ASSERT_TRUE(t.item("3", "10"));
    // Product 4 inserts its combo members straight away. The barcode item goes in with the
    // quantity and price the form proposes.
    t.produto("4");
    t.produto("7891234500052", 1);
    t.w.edtVlUnitExit();
    t.w.btnInserirClick();
    ASSERT_EQ(contar(u"SELECT count(*) FROM pedidoitens WHERE numped=?", {n}), 7) << t.p().texts().join(" | ").toStdString();
    const QStringList mostrada = t.grade();
    const QString totais = t.w.lblVolumes->text() + '|' + t.w.lblPeso->text() + '|' + t.w.lblTotalBruto->text() + '|'
                           + t.w.lblDesconto->text() + '|' + t.w.lblTotalLiquido->text() + '|' + t.w.lblSaldo->text();
    // The reload runs in order: items, then totals, then the balance computed from the new net
    // total.
    t.w.recarregaItens();
    t.w.atualizaTotais();
    t.w.mostraSaldo(t.w.totais().totalLiquido);
    EXPECT_EQ(mostrada, t.grade());
    EXPECT_EQ(totais, t.w.lblVolumes->text() + '|' + t.w.lblPeso->text() + '|' + t.w.lblTotalBruto->text() + '|'
                          + t.w.lblDesconto->text() + '|' + t.w.lblTotalLiquido->text() + '|' + t.w.lblSaldo->text());
    // After the reload, the current row must still be the first.
    EXPECT_EQ(t.w.DBGrid1->currentIndex().row(), 0);
}

// Only product 2 has a profile with a route, so at most one situacao row, with a start time, is
// expected per order. It appears only when the firm's CNPJ is set as the production firm and a
// seller with commission was chosen.
TEST_F(EntradaDeItens, TheProductionFirmStartsTheRouteOfItsItems)
{
    // Product 2 follows profile 1 (a route of four departments); product 7
    // has no profile, product 5 one without a route.
    db().exec(u"UPDATE cadprod SET perfilprod=1 WHERE codprod=2");
    db().exec(u"UPDATE cadprod SET perfilprod=NULL WHERE codprod=7");
    db().exec(u"UPDATE cadprod SET perfilprod=99 WHERE codprod=5");
    db().exec(u"UPDATE cadparametos SET temcomissao='S'");
    struct Caso {
        const char* nome;
        bool firma, comissao;
        const char* vendedor;
        qint64 iniciados;
    } casos[] = {
        {"production firm, seller with commission", true, true, "3", 1},
        {"another firm", false, true, "3", 0},
        {"production firm, no commission", true, false, "", 0},
    };
    for (const Caso& c : casos) {
        Tela t(db());
        if (c.firma)
            t.app.settings().setValue("firms/roteiroProducao", t.app.ctx().empresa.text(u"cnpj"));
        // The yes or no and the seller code to type are queued before novo, so they are waiting
        // for the prompts the new order raises.
        t.p().answer(c.comissao);
        if (c.comissao)
            t.p().type(QString::fromLatin1(c.vendedor));
        const qint64 n = t.novo();
        for (const char* codigo : {"2", "7", "5"}) {
            t.p().answer(true);  // below cost for some sellers' commissions: let it through
            t.item(QString::fromLatin1(codigo), "1");
        }
        const qint64 itens = contar(u"SELECT count(*) FROM pedidoitens WHERE numped=?", {n});
        // A yes for the save's question. The order must close, or the counts below would be taken
        // on an unsaved order.
        t.p().answer(true);
        t.w.btnSalvarClick();
        ASSERT_FALSE(t.w.pedidoAberto()) << c.nome << ": " << t.p().texts().join(" | ").toStdString();
        EXPECT_EQ(contar(u"SELECT count(*) FROM situacao s JOIN pedidoitens i ON i.coditem=s.coditem"
                         u" WHERE i.numped=? AND i.codprod=2 AND s.DataHoraInicio IS NOT NULL",
                         {n}),
                  c.iniciados)
            << c.nome;
        // Counting every situacao row of the order, not just product 2's, shows that items 7 and 5
        // never start a route.
        EXPECT_EQ(contar(u"SELECT count(*) FROM situacao s JOIN pedidoitens i ON i.coditem=s.coditem WHERE i.numped=?", {n}),
                  c.iniciados)
            << c.nome << " (" << itens << " items)";
    }
    // Restores the suite's setting for the tests that follow.
    db().exec(u"UPDATE cadparametos SET temcomissao='N'");
}

// The combo grid shows its first rows and says so when there are more,
// instead of a list that looks whole.
TEST_F(EntradaDeItens, ComboGridSaysWhenItShowsOnlyItsFirstRows)
{
    // The grid shows at most 500 combo rows, so the existing count must start at or below that
    // limit for the first load to be whole.
    const qint64 antes = contar(u"SELECT count(*) FROM cadprodcomboitem", {});
    ASSERT_LE(antes, 500);
    Tela t(db());
    t.w.CBCombo->setChecked(true);
    t.w.CBComboClick();
    EXPECT_EQ(t.w.comboModel->rowCount(), antes);
    EXPECT_TRUE(t.w.lblCorteCombo->isHidden());

    // 501 rows in all: 500 shown and the line that says so.
    db().exec(u"INSERT INTO cadprodcomboitem (comboid, codprod, Qtde, vendeisolado)"
              u" SELECT 9000, seq, 1, 'N' FROM seq_1_to_1000 LIMIT ?", {501 - antes});
    // Rows of combo 9000 were added from a sequence table until the total reached 501, for example
    // 12 existing rows plus 489. Reloading must now show 500 rows and the notice.
    t.w.CBComboClick();
    EXPECT_EQ(t.w.comboModel->rowCount(), 500);
    EXPECT_FALSE(t.w.lblCorteCombo->isHidden());
    EXPECT_EQ(t.w.lblCorteCombo->text(), "Mostrando os primeiros 500 itens de combos; há outros que não cabem na lista.");
    t.w.CBCombo->setChecked(false);
    t.w.CBComboClick();
    EXPECT_TRUE(t.w.lblCorteCombo->isHidden());
    // Removes the added combo rows so other tests see the demo data again.
    db().exec(u"DELETE FROM cadprodcomboitem WHERE comboid = 9000");
}
