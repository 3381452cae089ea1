/*
 * Drives the sales screen TfrmVendaDeProdutos through its handlers against the demo database, then
 * reads back pedido, pedidoitens, estoquef and related tables. Tela wraps one screen with its
 * TestApp and replays what a user types field by field. Prompts are answered through the scripted
 * prompter, and dialogs the screen opens run steps queued on app.screens(). Each answer or step
 * must be queued before the action that asks for it. Commission is off for the whole suite, and
 * tests that change a parameter set it back at their end.
 */
#include "frmVendaDeProdutos.h"
#include "Formato.h"
#include "Rotinas.h"
#include "TestApp.h"
#include "TestDb.h"
#include "Texto.h"
#include "pricing.h"
#include "registry.h"

#include <QApplication>
#include <QBrush>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <thread>

namespace {

// d dereferences the parsed value without checking, so every literal passed in must parse.
Decimal d(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }

// One sales screen on the demo company's head office, logged in as ADMIN.
struct Tela {
    // app is declared before w, so it is built first and app.ctx() is ready when the screen is
    // constructed.
    explicit Tela(Db& db) : app(db), w(app.ctx()) {}
    TestApp app;
    TfrmVendaDeProdutos w;

    ScriptedPrompter& p() { return app.prompter(); }
    // novo returns the number the screen holds after NOVO. With an order already open, that is the
    // same number again.
    qint64 novo()
    {
        w.btnNovoClick();
        return w.numeroPedido();
    }
    void cliente(const QString& codigo)
    {
        w.edtCodCliente->setText(codigo);
        w.CarregaCliente();
    }
    // The tests use tipo 0 for the internal code, 1 for the barcode and 2 for the reference.
    void produto(const QString& codigo, int tipo = 0)
    {
        w.RadioGroup1->button(tipo)->setChecked(true);
        w.edtCodProd->setText(codigo);
        w.edtCodProdExit();
    }
    void quantidade(const QString& qt)
    {
        w.edtQt->setText(qt);
        w.edtQtExit();
    }
    void preco(const QString& pr)
    {
        w.edtVlUnit->setText(pr);
        w.edtVlUnitExit();
    }
    // Lookup, quantity, price as typed, and Inserir.
    bool item(const QString& codigo, const QString& qt, const QString& pr = QString())
    {
        produto(codigo);
        quantidade(qt);
        // With no price typed, the price exit still fires, so the proposed price faces the same
        // margin questions as a typed one.
        if (!pr.isEmpty())
            preco(pr);
        else
            w.edtVlUnitExit();
        // item returns false instead of clicking when the screen kept Inserir disabled, so a test
        // can assert either outcome.
        if (!w.btnInserir->isEnabled())
            return false;
        w.btnInserirClick();
        return true;
    }
};

}  // namespace

class Vendas : public DbSuite<TestDb::WithDemo> {
protected:
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        // Most tests sell without commission; the commission tests turn it on.
        db().exec(u"UPDATE cadparametos SET temcomissao='N'");
    }
    // contar reads a single scalar as an integer, used for counting rows.
    static qint64 contar(QStringView sql, const Params& p) { return db().scalar(sql, p).toLongLong(); }
    // estoqueFilial reads estoquef for one product, branch 1 unless another is given.
    static Decimal estoqueFilial(int codprod, int filial = 1)
    {
        return Decimal::fromSql(db().scalar(u"SELECT qt FROM estoquef WHERE codprod=? AND codfilial=?", {codprod, filial}).toString());
    }
    static Row pedido(qint64 n) { return db().first(u"SELECT * FROM pedido WHERE numped=?", {n}); }
};

TEST_F(Vendas, NovoWithoutCommissionCreatesTheOrderRow)
{
    Tela t(db());
    EXPECT_TRUE(t.w.btnNovo->isEnabled());
    EXPECT_FALSE(t.w.edtCodCliente->isEnabled());
    const qint64 n = t.novo();
    ASSERT_GT(n, 0);
    // With commission off, NOVO asks nothing, so no prompt is recorded.
    EXPECT_TRUE(t.p().records().empty());  // temcomissao N: no question
    const Row r = pedido(n);
    // The order row is stamped with the digits of this workstation's IP.
    EXPECT_EQ(r.text(u"IpMaquina"), SoNumeros(IpComputador()));
    EXPECT_EQ(r.integer(u"codcli"), 1);
    EXPECT_EQ(r.text(u"liberado"), "S");
    EXPECT_EQ(r.text(u"faturado"), "N");
    EXPECT_EQ(r.text(u"Estatistica"), "S");
    EXPECT_EQ(r.integer(u"codusur"), 1);
    EXPECT_EQ(r.text(u"usuariodig"), "ADMIN");
    EXPECT_EQ(r.integer(u"CodForma"), 1);
    EXPECT_EQ(r.integer(u"codfilial"), 1);
    EXPECT_EQ(r.integer(u"codfunc"), 0);
    EXPECT_EQ(r.text(u"tipopedido"), "I");
    EXPECT_EQ(r.date(u"dtpedido"), QDate::currentDate());
    EXPECT_EQ(r.date(u"dtprevisao"), pricing::PrevisaoEntrega(QDate::currentDate()));
    EXPECT_EQ(t.w.Label8->text(), "Pedido:\n" + QString::number(n));
    EXPECT_EQ(t.w.edtCodCliente->text(), "1");
    EXPECT_EQ(t.w.DBText6->text(), "CONSUMIDOR FINAL");
    // Order open: NOVO and Sair off, the entry fields and SALVAR on.
    EXPECT_FALSE(t.w.btnNovo->isEnabled());
    EXPECT_FALSE(t.w.btnSair->isEnabled());
    EXPECT_TRUE(t.w.edtCodCliente->isEnabled());
    EXPECT_TRUE(t.w.edtCodProd->isEnabled());
    EXPECT_FALSE(t.w.rgFunc->isEnabled());
    EXPECT_TRUE(t.w.btnSalvar->isEnabled());
    // Esc (Sair) does nothing while the order is open.
    t.w.btnSairClick();
    // After btnSairClick, a direct reject still leaves result 0 and the order open.
    static_cast<QDialog&>(t.w).reject();
    EXPECT_EQ(t.w.result(), 0);
    EXPECT_TRUE(t.w.pedidoAberto());

    // The number comes from the insert: a second screen on this workstation
    // gets its own order.
    Tela outra(db());
    const qint64 m = outra.novo();
    EXPECT_NE(m, n);
    // Both orders carry the same IpMaquina, so the number must come from each screen, not from a
    // lookup by workstation.
    EXPECT_EQ(pedido(m).text(u"IpMaquina"), pedido(n).text(u"IpMaquina"));
    EXPECT_EQ(t.w.numeroPedido(), n);
}

TEST_F(Vendas, NovoWithCommissionAsksForTheSeller)
{
    db().exec(u"UPDATE cadparametos SET temcomissao='S' WHERE codempresa=1");
    {
        Tela t(db());
        // Yes answers the commission question, and "3" is typed at the seller prompt that follows
        // it.
        t.p().answer(true).type(QStringLiteral("3"));
        const qint64 n = t.novo();
        EXPECT_TRUE(t.p().said("Neste pedido tem comissão?"));
        EXPECT_TRUE(t.w.temComissao());
        EXPECT_TRUE(t.w.rgFunc->isEnabled());
        EXPECT_EQ(t.w.edtCodfunc->text(), "3");
        EXPECT_EQ(pedido(n).integer(u"codfunc"), 3);
        EXPECT_EQ(t.w.rgFunc->currentData().toInt(), 3);
        // Seller 3 is external with a special 7,5 % commission: the item pays it.
        t.cliente("2");
        EXPECT_EQ(t.w.edtCodfunc->text(), "3");  // the customer's own seller does not replace him
        ASSERT_TRUE(t.item("2", "1"));
        const Row i = db().first(u"SELECT vlcomissao, codfunc FROM pedidoitens WHERE numped=?", {n});
        // 7.5 % of 49.90 is 3.7425.
        EXPECT_EQ(i.decimal(u"vlcomissao"), d("3.7425"));
        EXPECT_EQ(i.integer(u"codfunc"), 3);
    }
    {
        // Yes with an empty seller: seller 0, and no item goes in without one.
        Tela t(db());
        t.p().answer(true).type(QString());
        const qint64 n = t.novo();
        EXPECT_EQ(pedido(n).integer(u"codfunc"), 0);
        // The seller check stops the item even though the product lookup worked.
        t.item("2", "1");  // the consumer: lookup fine, the seller check stops it
        EXPECT_TRUE(t.p().said("Por favor informe um vendedor antes de prosseguir."));
        EXPECT_EQ(contar(u"SELECT count(*) FROM pedidoitens WHERE numped=?", {n}), 0);
        // A customer with a seller of its own brings that seller.
        t.cliente("2");
        EXPECT_EQ(t.w.edtCodfunc->text(), "2");
        EXPECT_EQ(pedido(n).integer(u"codfunc"), 2);
        ASSERT_TRUE(t.item("2", "1"));
        EXPECT_EQ(contar(u"SELECT count(*) FROM pedidoitens WHERE numped=? AND codfunc=2", {n}), 1);
    }
    {
        // A seller code that is not a number, or nobody's, leaves seller 0.
        Tela t(db());
        // A code that is not a number, and a number that matches no seller, both leave seller 0
        // with their own message.
        t.p().answer(true).type(QStringLiteral("ABC"));
        EXPECT_EQ(pedido(t.novo()).integer(u"codfunc"), 0);
        EXPECT_TRUE(t.p().saidContaining("Código de vendedor inválido"));
        Tela u(db());
        u.p().answer(true).type(QStringLiteral("77"));
        EXPECT_EQ(pedido(u.novo()).integer(u"codfunc"), 0);
        EXPECT_TRUE(u.p().said("Vendedor não encontrado."));
        // NOVO again with the order open does nothing.
        const qint64 n = u.w.numeroPedido();
        // A second NOVO with the order still open returns the same number.
        EXPECT_EQ(u.novo(), n);
    }
    {
        // No: the seller list stays off.
        Tela t(db());
        t.p().answer(false);
        t.novo();
        EXPECT_FALSE(t.w.temComissao());
        EXPECT_FALSE(t.w.rgFunc->isEnabled());
        EXPECT_TRUE(t.p().allAnswersUsed());
    }
    // Commission is turned back off so the following tests in the suite still sell without it.
    db().exec(u"UPDATE cadparametos SET temcomissao='N'");
}

TEST_F(Vendas, DeliveryForecastFromTheDayOfTheOrder)
{
    struct {
        QDate hoje, previsao;
    } casos[] = {{QDate(2026, 12, 14), QDate(2026, 12, 23)},   // Monday
                 {QDate(2026, 12, 18), QDate(2026, 12, 28)},   // Friday: Monday, not Sunday
                 {QDate(2026, 12, 12), QDate(2026, 12, 22)}};  // Saturday
    for (const auto& c : casos) {
        Tela t(db());
        // hoje is replaced with a lambda returning the case's day, so the forecast comes from that
        // day rather than the clock.
        t.w.hoje = [&] { return c.hoje; };
        const qint64 n = t.novo();
        EXPECT_EQ(pedido(n).date(u"dtprevisao"), c.previsao);
        EXPECT_EQ(t.w.edtPrazo->text(), FormatarData(c.previsao));
    }
    // A Sunday typed in the field moves to the Monday after.
    Tela t(db());
    const qint64 n = t.novo();
    // A Sunday typed in the field is saved as the following Monday.
    t.w.edtPrazo->setText("27/12/2026");
    t.w.edtPrazoExit();
    EXPECT_EQ(pedido(n).date(u"dtprevisao"), QDate(2026, 12, 28));
    // An impossible date brings the "inválida" message and leaves the saved forecast unchanged.
    t.w.edtPrazo->setText("31/02/2026");
    t.w.edtPrazoExit();
    EXPECT_TRUE(t.p().saidContaining("inválida"));
    EXPECT_EQ(pedido(n).date(u"dtprevisao"), QDate(2026, 12, 28));
}

TEST_F(Vendas, CustomerSelectionWithCreditOverdueAndBlocked)
{
    Tela t(db());
    const qint64 n = t.novo();
    // 2: retail, limit 800, nothing open.
    t.cliente("2");
    EXPECT_EQ(pedido(n).integer(u"codcli"), 2);
    // A customer other than the consumer gets cliente '0'.
    EXPECT_EQ(pedido(n).text(u"cliente"), "0");
    EXPECT_EQ(t.w.DBText6->text(), "MARIA APARECIDA DOS SANTOS");
    EXPECT_EQ(t.w.lblSaldo->text(), "800,00");
    EXPECT_TRUE(t.p().records().empty());
    // 4: wholesale, limit 5000, 1106 open but not yet due; freight CIF.
    t.cliente("4");
    // The limit of 5000 less 1106 open gives a credit of 3894.
    EXPECT_EQ(t.w.lblSaldo->text(), "3.894,00");
    EXPECT_EQ(t.w.lblEmAberto->text(), "1.106,00");
    EXPECT_EQ(pedido(n).text(u"ModFrete"), "CIF");
    EXPECT_TRUE(t.p().records().empty());
    // 5: overdue, and the branch does not sell to late payers.
    t.cliente("5");
    EXPECT_TRUE(t.p().said("Cliente podendo conter pendências financeiras"));
    EXPECT_TRUE(t.p().said("Este cliente está em atraso."));
    // The overdue customer is not released: Inserir stays off, and even a direct InsereItem call
    // writes no item.
    EXPECT_FALSE(t.w.clienteLiberado());
    t.produto("2");
    EXPECT_FALSE(t.w.btnInserir->isEnabled());
    t.w.InsereItem();
    EXPECT_EQ(contar(u"SELECT count(*) FROM pedidoitens WHERE numped=?", {n}), 0);
    // Another customer lifts the block.
    t.cliente("2");
    EXPECT_TRUE(t.w.clienteLiberado());
    // 6: blocked; loads, but no item goes in.
    t.p().clear();
    t.cliente("6");
    EXPECT_TRUE(t.p().records().empty());
    t.item("2", "1");
    EXPECT_TRUE(t.p().said("Cliente bloqueado Entre em contato com a gerencia para prosseguir com a venda."));
    EXPECT_EQ(contar(u"SELECT count(*) FROM pedidoitens WHERE numped=?", {n}), 0);
    // Unknown code: the question, and No leaves the order as it was.
    t.p().answer(false);
    t.cliente("999");
    EXPECT_TRUE(t.p().said("Não foi encontrado um cliente com esse código. Deseja procurar em uma lista?"));
    EXPECT_EQ(pedido(n).integer(u"codcli"), 6);
    // The consumer keeps the typed-name field; any other customer has cliente '0'.
    t.cliente("1");
    // DBText6Click shows the typed-name field for the consumer; its exit handler writes the name
    // to the order.
    t.w.DBText6Click();
    EXPECT_FALSE(t.w.edtCliente->isHidden());
    t.w.edtCliente->setText("JOANA DA SILVA");
    t.w.edtClienteExit();
    EXPECT_EQ(pedido(n).text(u"cliente"), "JOANA DA SILVA");
}

TEST_F(Vendas, CustomerSearchHandsThePickBack)
{
    Tela t(db());
    const qint64 n = t.novo();
    // The queued step runs when the screen opens a dialog, and the lambda's return value becomes
    // that dialog's result.
    t.app.screens().expect([](QDialog& dlg) {
        auto& procura = dynamic_cast<TfrmProcCliente&>(dlg);
        EXPECT_EQ(procura.windowTitle().left(19), "Procura de Clientes");
        EXPECT_EQ(procura.Edit1->text(), "FERN");
        EXPECT_EQ(procura.linhas(), 1);
        // Fantasia filter relabels and relists.
        procura.rgFiltro->button(1)->click();
        EXPECT_EQ(procura.Label1->text(), "Digite o nome fantasia desejado:");
        procura.rgFiltro->button(0)->click();
        procura.Edit1->setText("ANA P");
        procura.Edit1Change();
        EXPECT_EQ(procura.linhas(), 1);
        procura.DBGrid1->selectRow(0);
        procura.DBGrid1DblClick();
        return procura.result();
    });
    // Letters in the code field open the search with them.
    t.cliente("fern");
    EXPECT_TRUE(t.app.screens().allStepsUsed());
    EXPECT_EQ(t.w.codigoCliente(), 3);
    EXPECT_EQ(t.w.edtCodCliente->text(), "3");
    EXPECT_EQ(pedido(n).integer(u"codcli"), 3);
    // A quote or a percent sign in the search is only text.
    Tela u(db());
    u.novo();
    u.app.screens().expect([](QDialog& dlg) {
        auto& procura = dynamic_cast<TfrmProcCliente&>(dlg);
        EXPECT_EQ(procura.linhas(), 0);
        return int(QDialog::Rejected);
    });
    // The quote and percent sign match no customer, and Rejected leaves the consumer, code 1, in
    // place.
    u.cliente("O'%");
    EXPECT_EQ(u.w.codigoCliente(), 1);
}

TEST_F(Vendas, ProductLookupByCodeBarcodeAndReference)
{
    Tela t(db());
    t.novo();
    t.cliente("2");
    t.produto("2");
    // Looked up by internal code, the price shows three decimals; by barcode, two.
    EXPECT_EQ(t.w.edtVlUnit->text(), "49,900");
    EXPECT_EQ(t.w.edtQt->text(), "1");
    EXPECT_EQ(t.w.lblDescricao->text(), "ANEL APARADOR LISO FOLHEADO OURO 18K");
    EXPECT_EQ(t.w.lblEstoqueFilial->text(), QString::number(estoqueFilial(2).toInt()));
    EXPECT_TRUE(t.w.btnInserir->isEnabled());
    t.produto("7891234500021", 1);
    EXPECT_EQ(t.w.lblDescricao->text(), "ANEL APARADOR LISO FOLHEADO OURO 18K");
    EXPECT_EQ(t.w.edtVlUnit->text(), "49,90");
    t.produto("AN-0002", 2);
    EXPECT_EQ(t.w.lblDescricao->text(), "ANEL APARADOR LISO FOLHEADO OURO 18K");
    EXPECT_TRUE(t.w.btnInserir->isEnabled());

    // A retail barcode registered without its check digit is found on the retry.
    db().exec(u"REPLACE INTO cadprod (codprod, descricao, ean13, materiaprima, revenda, und, punit, pcusto, qtestoque)"
              u" VALUES (501, 'BRINCO TESTE SEM DIGITO', '789123450099', 'N', 'S', 'UN', 20, 5, 10)");
    // A 13-digit code that is not found is retried without its last digit, which matches the
    // 12-digit ean13 stored above.
    t.produto("7891234500996", 1);
    EXPECT_EQ(t.w.lblDescricao->text(), "BRINCO TESTE SEM DIGITO");
    EXPECT_TRUE(t.p().records().empty());

    // A barcode nobody has: the question; Yes opens the barcode search, whose
    // pick comes back as a barcode lookup.
    t.p().answer(true);
    t.app.screens().expect([](QDialog& dlg) {
        auto& procura = dynamic_cast<TfrmProcProdEAN13&>(dlg);
        EXPECT_TRUE(procura.Edit1->text().isEmpty());
        procura.Edit1->setText("BRINCO ARGOLA");
        procura.Edit1Change();
        EXPECT_EQ(procura.linhas(), 1);  // the deleted Órion is not listed
        procura.DBGrid1->selectRow(0);
        procura.DBGrid1DblClick();
        return procura.result();
    });
    t.produto("1111111111111", 1);
    EXPECT_TRUE(t.p().said("Este produto não foi encontrado. Deseja procurar em uma lista agora ?"));
    // The pick from the barcode search comes back into edtCodProd as a barcode.
    EXPECT_EQ(t.w.edtCodProd->text(), "7891234500038");
    EXPECT_EQ(t.w.lblDescricao->text(), "BRINCO ARGOLA LISA 2CM FOLHEADO OURO 18K");

    // Letters in the internal-code field open the name search with them.
    t.app.screens().expect([](QDialog& dlg) {
        auto& procura = dynamic_cast<TfrmProcProdInterno&>(dlg);
        EXPECT_EQ(procura.Edit1->text(), "CORRENTE");
        EXPECT_EQ(procura.linhas(), 2);  // finished products only, ordered by name
        // Unchecking chkProdutoFinal widens the list from 2 to 3 products; it is checked again
        // before picking.
        procura.chkProdutoFinal->setChecked(false);
        EXPECT_EQ(procura.linhas(), 3);
        procura.chkProdutoFinal->setChecked(true);
        // Row 1 of the list, ordered by name, is product 5.
        procura.DBGrid1->selectRow(1);
        procura.DBGrid1DblClick();
        return procura.result();
    });
    t.produto("corrente");
    EXPECT_EQ(t.w.edtCodProd->text(), "5");
    EXPECT_EQ(t.w.lblDescricao->text(), "CORRENTE VENEZIANA 45CM FOLHEADA OURO 18K");
    EXPECT_TRUE(t.w.btnInserir->isEnabled());
    EXPECT_TRUE(t.app.screens().allStepsUsed());
}

TEST_F(Vendas, PricesByCustomerKindGoldAndTiers)
{
    Tela t(db());
    t.novo();
    t.cliente("2");  // retail
    t.produto("11");
    EXPECT_EQ(t.w.edtVlUnit->text(), "250,000");
    // Label32 shows the gold formula: 2.5 × 100 = 250.
    EXPECT_EQ(t.w.Label32->text(), "AU 2,5 * 100");
    // Quantity tiers of product 3 (10 and 50 units).
    struct {
        const char *qt, *preco;
    } tiers[] = {{"9", "39,90"}, {"10", "35,90"}, {"49", "35,90"}, {"50", "29,90"}};
    t.produto("3");
    for (const auto& c : tiers) {
        t.quantidade(c.qt);
        EXPECT_EQ(t.w.edtVlUnit->text(), c.preco) << c.qt;
    }
    // The last quantity, 50 units at 29.90, gives 1495.
    EXPECT_EQ(t.w.edtVlTotal->text(), "1495,000");

    Tela a(db());
    a.novo();
    a.cliente("4");  // wholesale
    a.produto("2");
    EXPECT_EQ(a.w.edtVlUnit->text(), "24,900");
    // A quantity of 1 is proposed for wholesale because product 2's wholesale multiple is 1.
    EXPECT_EQ(a.w.edtQt->text(), "1");  // MultiploAtacado of product 2
    a.produto("7891234500021", 1);
    EXPECT_EQ(a.w.edtVlUnit->text(), "24,90");
    // Wholesale sells in the product's wholesale multiple (12 for product 3):
    // proposed, and a warning (only) for any other quantity.
    a.produto("3");
    EXPECT_EQ(a.w.edtQt->text(), "12");
    a.quantidade("5");
    EXPECT_TRUE(a.p().said("Quantidade não permitida para a venda de atacado"));
    // For wholesale, a quantity that is not a multiple only brings a warning; the 5 stays in the
    // field.
    EXPECT_EQ(a.w.edtQt->text(), "5");
    a.p().clear();
    a.quantidade("24");
    // 24 is a multiple of 12, so no warning.
    EXPECT_TRUE(a.p().records().empty());
    EXPECT_EQ(a.w.edtVlUnit->text(), "19,90");  // wholesale price; the tiers are retail prices above it
}

TEST_F(Vendas, MultiplesAndMinimumQuantity)
{
    Tela t(db());
    t.novo();
    t.cliente("2");
    t.produto("9");  // sold in sixes
    EXPECT_EQ(t.w.edtQt->text(), "6");
    struct {
        const char *qt, *fica;
    } casos[] = {{"8", "6"}, {"9", "12"}, {"15", "12"}, {"18", "18"}};
    for (const auto& c : casos) {
        t.p().clear();
        t.quantidade(c.qt);
        EXPECT_EQ(t.w.edtQt->text(), c.fica) << c.qt;
        EXPECT_EQ(t.p().said("Quantidade não permitida para a venda deste produto"), QString(c.qt) != c.fica) << c.qt;
    }
    // A quantity that is not a number: a message, and nothing is inserted.
    t.quantidade("dois");
    EXPECT_TRUE(t.p().saidContaining("Quantidade inválida"));
    EXPECT_FALSE(t.w.btnInserir->isEnabled());
    // Minimum quantity 3 for product 10: proposed, and enforced at insertion.
    t.produto("10");
    EXPECT_EQ(t.w.edtQt->text(), "3");
    t.w.edtQt->setText("2");
    t.w.btnInserirClick();
    // The minimum is checked at insertion, so typing 2 directly over the proposed 3 is still
    // refused.
    EXPECT_TRUE(t.p().said("Não posso vender uma quantidade menor que 03"));
    EXPECT_EQ(contar(u"SELECT count(*) FROM pedidoitens WHERE numped=?", {t.w.numeroPedido()}), 0);
}

TEST_F(Vendas, EachItemWritesOneOfEachAndLowersTheBranchStock)
{
    Tela t(db());
    const qint64 n = t.novo();
    t.cliente("2");
    const Decimal antes = estoqueFilial(2);
    ASSERT_TRUE(t.item("2", "2"));
    EXPECT_TRUE(t.p().records().empty());
    EXPECT_EQ(estoqueFilial(2), antes - Decimal(2));
    const Rows itens = db().query(u"SELECT * FROM pedidoitens WHERE numped=?", {n});
    ASSERT_EQ(itens.size(), 1u);
    const Row& i = itens[0];
    EXPECT_EQ(i.integer(u"codprod"), 2);
    EXPECT_EQ(i.integer(u"codcli"), 2);
    EXPECT_EQ(i.decimal(u"qt"), Decimal(2));
    EXPECT_EQ(i.decimal(u"punit"), d("49.9"));
    EXPECT_EQ(i.decimal(u"vlliq"), d("99.8"));
    EXPECT_EQ(i.decimal(u"vlorigin"), d("99.8"));
    EXPECT_EQ(i.decimal(u"ptabela"), d("49.9"));
    EXPECT_EQ(i.decimal(u"vldesc"), Decimal());
    EXPECT_EQ(i.decimal(u"pcusto"), d("9.8"));
    // 5 % of 99.80 is 4.99.
    EXPECT_EQ(i.decimal(u"vlcomissao"), d("4.99"));  // 5 % internal rate
    EXPECT_EQ(i.text(u"Estatistica"), "S");
    EXPECT_EQ(i.text(u"xUND"), "UN");
    EXPECT_TRUE(i.isNull(u"promocao"));
    EXPECT_EQ(contar(u"SELECT count(*) FROM extratoitens WHERE numped=? AND Tipo='PV' AND codprod=2 AND qt=2 AND codcli=2", {n}), 1);
    // The history row is -2, type 'S', and its text carries the order number.
    EXPECT_EQ(contar(u"SELECT count(*) FROM estoquefilial WHERE numped=? AND codprod=2 AND qt=-2 AND Tipo='S' AND codfilial=1"
                     u" AND historico=concat('REFERENTE AO PEDIDO: ', numped)",
                     {n}),
              1);
    const Row p = pedido(n);
    EXPECT_EQ(p.decimal(u"vltotal"), d("99.8"));
    EXPECT_EQ(p.decimal(u"vlliquido"), d("99.8"));
    // The cost is 2 × 9.80 = 19.60, and the real margin is (99.80 - 19.60) / 99.80 = 80.3607 %.
    EXPECT_EQ(p.decimal(u"vlcusto"), d("19.6"));
    EXPECT_EQ(p.decimal(u"vlcomissao"), d("4.99"));
    EXPECT_EQ(p.decimal(u"PercComiss"), d("5"));
    EXPECT_EQ(p.decimal(u"perlucroreal"), d("80.3607"));
    // Cost with taxes: 2 x (9,80 + 5 % of 49,90) = 24,59; margin over it.
    EXPECT_EQ(i.decimal(u"vllucro"), d("75.21"));
    EXPECT_EQ(p.decimal(u"VLPCUSTOVENDA"), d("24.59"));
    EXPECT_EQ(p.decimal(u"perlucro"), d("75.361"));
    // Screen after the insertion: grid, totals, credit, locked header.
    EXPECT_EQ(t.w.itensModel->rowCount(), 1);
    EXPECT_EQ(t.w.itensModel->item(0, TfrmVendaDeProdutos::cVlTotal)->text(), "99,80");
    EXPECT_EQ(t.w.lblTotalLiquido->text(), "99,80");
    EXPECT_EQ(t.w.lblVolumes->text(), "2");
    EXPECT_EQ(t.w.lblPeso->text(), "0,006");
    // 800 less 99.80 leaves a credit of 700.20.
    EXPECT_EQ(t.w.lblSaldo->text(), "700,20");
    EXPECT_FALSE(t.w.edtCodCliente->isEnabled());
    EXPECT_FALSE(t.w.rgTipoPedido->isEnabled());
    EXPECT_FALSE(t.w.btnInserir->isEnabled());
    // After an insertion, the code field resets to "0" and Inserir turns off until the next
    // lookup.
    EXPECT_EQ(t.w.edtCodProd->text(), "0");

    // The same product again: the question; No writes nothing.
    t.p().answer(false);
    t.item("2", "1");
    EXPECT_TRUE(t.p().said("Item já lançado. Deseja continuar?"));
    EXPECT_EQ(contar(u"SELECT count(*) FROM pedidoitens WHERE numped=?", {n}), 1);
    EXPECT_EQ(estoqueFilial(2), antes - Decimal(2));
    // A price that is not a number: a message, nothing written.
    t.produto("7");
    t.w.edtVlUnit->setText("abc");
    t.w.btnInserirClick();
    EXPECT_TRUE(t.p().saidContaining("Valor unitário inválido"));
    EXPECT_EQ(contar(u"SELECT count(*) FROM pedidoitens WHERE numped=?", {n}), 1);
}

TEST_F(Vendas, AFailingWriteLeavesNothingOfTheItem)
{
    Tela t(db());
    const qint64 n = t.novo();
    t.cliente("2");
    const Decimal antes = estoqueFilial(7);
    // The branch history refuses product 7: the item row and the stock
    // statement written before it in the same insertion must go too.
    db().exec(u"CREATE TRIGGER recusa_hist BEFORE INSERT ON estoquefilial FOR EACH ROW "
              u"BEGIN IF NEW.codprod = 7 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recusado'; END IF; END");
    t.produto("7");
    t.quantidade("3");
    t.w.btnInserirClick();
    db().exec(u"DROP TRIGGER recusa_hist");
    EXPECT_TRUE(t.p().saidContaining("Não foi possível inserir o item"));
    EXPECT_EQ(contar(u"SELECT count(*) FROM pedidoitens WHERE numped=?", {n}), 0);
    EXPECT_EQ(contar(u"SELECT count(*) FROM extratoitens WHERE numped=?", {n}), 0);
    EXPECT_EQ(estoqueFilial(7), antes);
    EXPECT_EQ(pedido(n).decimal(u"vltotal"), Decimal());
}

TEST_F(Vendas, PromotionComboAndStock)
{
    Tela t(db());
    const qint64 n = t.novo();
    t.cliente("2");
    // Product 6 is on promotion at 79,90; the price survives the quantity step.
    t.produto("6");
    EXPECT_FALSE(t.w.Label48->isHidden());
    EXPECT_EQ(t.w.edtVlUnit->text(), "79,900");
    t.quantidade("1");
    // After the quantity step the price shows two decimals and stays at 79.90.
    EXPECT_EQ(t.w.edtVlUnit->text(), "79,90");
    t.w.edtVlUnitExit();
    EXPECT_TRUE(t.p().records().empty());  // no floor question on promotions
    t.w.btnInserirClick();
    const Row promo = db().first(u"SELECT * FROM pedidoitens WHERE numped=? AND codprod=6", {n});
    EXPECT_EQ(promo.text(u"promocao"), "S");
    EXPECT_EQ(promo.decimal(u"punit"), d("79.9"));
    EXPECT_EQ(promo.decimal(u"vldesc"), d("20"));
    // Promotion rows are painted yellow in the grid.
    EXPECT_EQ(t.w.itensModel->item(0, 0)->background().color(), QColor(255, 255, 0));

    // Product 4 belongs to combo 1: the ring, the earrings and the box go in.
    const Decimal caixa = estoqueFilial(13);
    // The lookup of product 4 alone puts in all three combo members, with no Inserir click.
    t.produto("4");
    const Rows combo = db().query(u"SELECT codprod, qt, punit, pcusto, combo FROM pedidoitens WHERE numped=? AND combo='S' ORDER BY codprod", {n});
    ASSERT_EQ(combo.size(), 3u);
    EXPECT_EQ(combo[0].integer(u"codprod"), 1);
    EXPECT_EQ(combo[1].integer(u"codprod"), 4);
    EXPECT_EQ(combo[2].integer(u"codprod"), 13);
    EXPECT_EQ(combo[2].decimal(u"punit"), d("9.9"));
    EXPECT_EQ(combo[2].decimal(u"pcusto"), d("2.1"));  // each member carries its own cost
    EXPECT_EQ(estoqueFilial(13), caixa - Decimal(1));
    // Four PV rows: the promotion item plus the three combo members.
    EXPECT_EQ(contar(u"SELECT count(*) FROM extratoitens WHERE numped=? AND Tipo='PV'", {n}), 4);
    EXPECT_EQ(t.w.itensModel->rowCount(), 4);
    EXPECT_EQ(t.w.lblTotalBruto->text(), "209,60");  // 79,90 + 89,90 + 29,90 + 9,90

    // VerEstoque: product 12 has no stock at all.
    t.produto("12");
    t.w.btnInserirClick();
    EXPECT_TRUE(t.p().said("Não há estoque suficiente."));
    EXPECT_EQ(contar(u"SELECT count(*) FROM pedidoitens WHERE numped=? AND codprod=12", {n}), 0);
}

TEST_F(Vendas, MarginQuestionsAnsweredYesAndNo)
{
    Tela t(db());
    const qint64 n = t.novo();
    t.cliente("2");
    // Below cost (9,80 plus 5 % commission): No keeps the item out.
    t.produto("2");
    // No answers the below-cost question. A second No is queued because the direct InsereItem asks
    // again.
    t.p().answer(false);
    t.preco("5");
    EXPECT_TRUE(t.p().said("Valor de venda menor que o custo do produto. Deseja liberar mesmo assim?"));
    EXPECT_FALSE(t.w.btnInserir->isEnabled());
    t.p().answer(false);
    t.w.InsereItem();  // even when forced, the check runs again
    EXPECT_EQ(contar(u"SELECT count(*) FROM pedidoitens WHERE numped=?", {n}), 0);
    // Below the lowest price 44,90: Yes lets it through, asked once.
    t.p().clear();
    t.produto("2");
    t.p().answer(true);
    t.preco("30");
    EXPECT_TRUE(t.p().said("Valor de venda menor que o menor preço. Deseja liberar mesmo assim?"));
    EXPECT_TRUE(t.w.btnInserir->isEnabled());
    t.w.btnInserirClick();
    // Exactly one record: the Yes given at the price is not asked for again at insertion.
    EXPECT_EQ(t.p().records().size(), 1u);
    const Row i = db().first(u"SELECT * FROM pedidoitens WHERE numped=?", {n});
    EXPECT_EQ(i.decimal(u"punit"), d("30"));
    EXPECT_EQ(i.decimal(u"vldesc"), d("19.9"));
    EXPECT_EQ(i.decimal(u"vllucro"), d("18.7"));  // 30 - (9,80 + 1,50)
    // The real margin is (30 - 9.80) / 30 = 67.33 %.
    EXPECT_EQ(i.decimal(u"perlucroreal"), d("67.33"));

    // The firm-specific switch skips the margin entirely.
    Tela f(db());
    // Storing this company's cnpj under firms/semCalculaMargem turns the margin check off, so a
    // price of 5 goes in with no question.
    f.app.settings().setValue("firms/semCalculaMargem", f.app.ctx().empresa.text(u"cnpj"));
    const qint64 m = f.novo();
    f.cliente("2");
    f.produto("2");
    f.quantidade("1");
    f.w.edtVlUnit->setText("5");
    f.w.btnInserirClick();
    EXPECT_EQ(contar(u"SELECT count(*) FROM pedidoitens WHERE numped=?", {m}), 1);
}

TEST_F(Vendas, DiscountsByValueAndPercentWithTheLimit)
{
    Tela t(db());
    const qint64 n = t.novo();
    t.cliente("2");
    // Gross 1000 of which 200 on promotion.
    db().exec(u"INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit, vlliq, vlorigin, promocao) VALUES"
              u" (?, 2, 7, 8, 100, 800, 800, NULL), (?, 2, 6, 2, 100, 200, 200, 'S')",
              {n, n});
    t.w.GravaTotais();
    EXPECT_EQ(t.w.lblTotalBruto->text(), "1.000,00");
    // 80 over the 800 not on promotion is 10 %, and the net is 1000 - 80 = 920.
    t.w.edtDescs->setText("80");
    t.w.edtDescsExit();
    EXPECT_EQ(pedido(n).decimal(u"percdesconto"), d("10"));
    EXPECT_EQ(pedido(n).decimal(u"vlliquido"), d("920"));
    EXPECT_EQ(t.w.edtPercDesc->text(), "10,00");
    EXPECT_EQ(t.w.lblTotalLiquido->text(), "920,00");

    // 10 % is taken over the gross of 1000, giving 100, and the stored percentage becomes 100 /
    // 800 = 12.5.
    t.w.edtPercDesc->setText("10");
    t.w.edtPercDescExit();
    EXPECT_EQ(pedido(n).decimal(u"vldesconto"), d("100"));
    EXPECT_EQ(pedido(n).decimal(u"percdesconto"), d("12.5"));
    EXPECT_EQ(t.w.edtDescs->text(), "100,00");
    EXPECT_EQ(t.w.edtPercDesc->text(), "12,50");
    EXPECT_EQ(t.w.lblDesconto->text(), "100,00");

    db().exec(u"UPDATE paramgerais SET MaxDescPed=5");
    Tela l(db());
    const qint64 m = l.novo();
    l.cliente("2");
    db().exec(u"INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit, vlliq, vlorigin) VALUES (?, 2, 7, 10, 100, 1000, 1000)", {m});
    l.w.GravaTotais();
    l.w.edtPercDesc->setText("6");
    l.w.edtPercDescExit();
    EXPECT_TRUE(l.p().said("Desconto não permitido"));
    EXPECT_EQ(pedido(m).decimal(u"vldesconto"), Decimal());
    EXPECT_EQ(pedido(m).decimal(u"vlliquido"), pedido(m).decimal(u"vltotal"));
    // By value, 60 is 6 %: refused too, both fields back to zero.
    l.p().clear();
    // 60 of 1000 is 6 %, over the limit of 5 %.
    l.w.edtDescs->setText("60");
    l.w.edtDescsExit();
    EXPECT_TRUE(l.p().said("Desconto não permitido"));
    EXPECT_EQ(pedido(m).decimal(u"vldesconto"), Decimal());
    EXPECT_EQ(l.w.edtDescs->text(), "0,00");
    EXPECT_EQ(l.w.edtPercDesc->text(), "0,00");
    // Letters are refused without touching the order.
    l.w.edtDescs->setText("dez");
    l.w.edtDescsExit();
    EXPECT_TRUE(l.p().saidContaining("Valor de desconto inválido"));
    db().exec(u"UPDATE paramgerais SET MaxDescPed=10");
}

TEST_F(Vendas, GlobalDiscountShownPerItem)
{
    Tela t(db());
    const qint64 n = t.novo();
    t.cliente("2");
    db().exec(u"INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit, vlliq, vlorigin) VALUES (?, 2, 7, 3, 20, 60, 60)", {n});
    t.w.GravaTotais();
    t.w.edtPercDesc->setText("10");
    // AdvGlowButton3Click applies the percentage: 60 less 10 % shows 54 per item, and the order's
    // discount is 6.
    t.w.AdvGlowButton3Click();
    EXPECT_FALSE(t.w.DBGrid1->isColumnHidden(TfrmVendaDeProdutos::cDescGlobal));
    EXPECT_EQ(t.w.itensModel->item(0, TfrmVendaDeProdutos::cDescGlobal)->text(), "54,00");
    EXPECT_EQ(pedido(n).decimal(u"vldesconto"), d("6"));
    // The items keep their own totals.
    EXPECT_EQ(db().scalar(u"SELECT vlliq FROM pedidoitens WHERE numped=?", {n}).toString(), "60.0000");
}

TEST_F(Vendas, TwoConnectionsSellingTheSameProductBothCount)
{
    const Decimal antes = estoqueFilial(5);
    constexpr int kVezes = 15;
    // Each thread opens its own connection and store, creates its own order, and inserts 15 items
    // of product 5.
    auto vende = [&](const QString& nome, int qt) {
        std::unique_ptr<Db> c = testDb().connect(nome);
        SalesOrderStore s(*c);
        NovoPedido p;
        p.ipMaquina = "127001";
        p.codcli = 2;
        p.codfilial = 1;
        p.usuario = "ADMIN";
        p.codusur = 1;
        const qint64 numped = s.novoPedido(p);
        for (int k = 0; k < kVezes; ++k) {
            ItemPedido i;
            i.numped = numped;
            i.codcli = 2;
            i.codprod = 5;
            i.qt = Decimal(qt);
            i.punit = d("69.9");
            i.total = i.punit * i.qt;
            i.ptabela = i.punit;
            s.insereItens({i}, Movimento{1, "ADMIN", 1});
        }
    };
    std::thread a([&] { vende("venda_a", 1); });
    std::thread b([&] { vende("venda_b", 2); });
    a.join();
    b.join();
    // 15 × 1 + 15 × 2 = 45 = kVezes × 3. A lost update between the two connections would leave the
    // stock less reduced.
    EXPECT_EQ(estoqueFilial(5), antes - Decimal(kVezes * 3));
}

TEST_F(Vendas, RegisteredForTheMainWindow)
{
    TestApp app(db());
    registerSalesScreens(app.screens());
    EXPECT_TRUE(app.screens().has("TfrmVendaDeProdutos"));
}

TEST_F(Vendas, AnOrderTypedFromTheKeyboard)
{
    Tela t(db());
    // The window is shown and exposed so that key clicks reach the focus widget. processEvents
    // after each key lets the focus moves land.
    t.w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.w));
    t.w.activateWindow();
    QApplication::processEvents();
    auto tecla = [&](int k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k));
        QApplication::processEvents();
    };
    auto digita = [&](const QString& s) {
        QTest::keyClicks(QApplication::focusWidget(), s);
        QApplication::processEvents();
    };
    // F2 opens the order and moves focus to the customer code.
    tecla(Qt::Key_F2);
    ASSERT_TRUE(t.w.pedidoAberto());
    EXPECT_EQ(QApplication::focusWidget(), t.w.edtCodCliente);
    digita("2");
    tecla(Qt::Key_Return);
    EXPECT_EQ(t.w.codigoCliente(), 2);
    EXPECT_EQ(QApplication::focusWidget(), t.w.edtCodProd);
    // Three products: code, quantity, price (kept), Inserir.
    auto item = [&](const QString& codigo, const QString& qt) {
        t.w.edtCodProd->selectAll();
        digita(codigo);
        tecla(Qt::Key_Return);
        t.w.edtQt->selectAll();
        digita(qt);
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Return);  // leaves the price as proposed
        // The delivery date field dt1 takes focus for some products only, so the extra Return is
        // conditional.
        if (QApplication::focusWidget() == t.w.dt1)
            tecla(Qt::Key_Return);  // the item's delivery date, as proposed
        EXPECT_EQ(QApplication::focusWidget(), t.w.btnInserir) << codigo.toStdString();
        tecla(Qt::Key_Return);
    };
    item("2", "2");
    item("3", "10");
    // The third product is looked up by barcode, so mode 1 is set and its click handler run before
    // typing.
    t.w.RadioGroup1->button(1)->setChecked(true);
    t.w.RadioGroup1Click();
    item("7891234500052", "1");
    EXPECT_EQ(t.w.itensModel->rowCount(), 3);
    EXPECT_TRUE(t.p().records().empty()) << t.p().texts().join(" | ").toStdString();
    // 99,80 + 359,00 + 69,90 = 528,70; 10 % off.
    EXPECT_EQ(t.w.lblTotalBruto->text(), "528,70");
    t.w.edtPercDesc->setFocus();
    t.w.edtPercDesc->selectAll();
    digita("10");
    tecla(Qt::Key_Return);
    EXPECT_EQ(t.w.lblDesconto->text(), "52,87");
    EXPECT_EQ(t.w.lblTotalLiquido->text(), "475,83");
    EXPECT_EQ(t.w.lblVolumes->text(), "13");
    EXPECT_EQ(pedido(t.w.numeroPedido()).decimal(u"vlliquido"), d("475.83"));
    // Esc does nothing with the order open.
    tecla(Qt::Key_Escape);
    EXPECT_TRUE(t.w.isVisible());
}

TEST_F(Vendas, VehicleByChassisAndShortages)
{
    db().exec(u"REPLACE INTO cadprod (codprod, descricao, Referencia, materiaprima, revenda, Veiculo, TWchassi, und, punit,"
              u" pcusto, vlmenorpreco, qtestoque, Situacao) VALUES (601, 'MOTO TESTE 150', 'MT-150', 'N', 'S', 'S',"
              u" '9BWZZZ377VT004251', 'UN', 12000, 9000, 11000, 1, 'DISPONIVEL')");
    Tela t(db());
    const qint64 n = t.novo();
    t.cliente("2");
    // Insert asks for the chassis; an unknown one empties the code field.
    t.p().type(QStringLiteral("XYZ"));
    t.w.ChassiDoVeiculo();
    EXPECT_TRUE(t.w.edtCodProd->text().isEmpty());
    t.p().type(QStringLiteral("9BWZZZ377VT004251"));
    t.w.ChassiDoVeiculo();
    EXPECT_EQ(t.w.edtCodProd->text(), "601");
    EXPECT_EQ(t.w.edtQt->text(), "1");
    // A vehicle is sold one at a time, so the quantity is locked at 1.
    EXPECT_FALSE(t.w.edtQt->isEnabled());
    t.w.edtVlUnitExit();
    t.w.btnInserirClick();
    EXPECT_EQ(contar(u"SELECT count(*) FROM pedidoitens WHERE numped=? AND codprod=601", {n}), 1);
    EXPECT_EQ(db().scalar(u"SELECT Situacao FROM cadprod WHERE codprod=601").toString(), "VENDIDO");
    // After the sale the product is VENDIDO, and the grid's reference column shows the chassis.
    EXPECT_EQ(t.w.itensModel->item(0, TfrmVendaDeProdutos::cReferencia)->text(), "9BWZZZ377VT004251");

    // Sold out: who bought it, and a shortage for the customer who asked.
    db().exec(u"UPDATE cadprod SET qtestoque=0 WHERE codprod=601");
    Tela u(db());
    const qint64 m = u.novo();
    u.cliente("3");
    // The shortages button stays hidden until a shortage is recorded.
    EXPECT_TRUE(u.w.btnRupturas->isHidden());
    u.produto("601");
    u.w.btnInserirClick();
    EXPECT_TRUE(u.p().saidContaining(" Este veículo foi vendido no dia "));
    EXPECT_TRUE(u.p().saidContaining(" no pedido: " + QString::number(n)));
    EXPECT_EQ(contar(u"SELECT count(*) FROM pedidoitens WHERE numped=?", {m}), 0);
    // The refused sale records one shortage for customer 3, with Aprov 'N'.
    EXPECT_EQ(contar(u"SELECT count(*) FROM ruptura WHERE NumPed=? AND CodProd=601 AND CodCli=3 AND Aprov='N'", {m}), 1);
    u.app.screens().expect([](QDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Rupturas");
        return int(QDialog::Accepted);
    });
    u.w.btnRupturasClick();
    EXPECT_FALSE(u.w.btnRupturas->isHidden());
}

TEST_F(Vendas, HeaderTypeObservationSellerAndPayment)
{
    Tela t(db());
    // Button2Click with no order open is refused.
    t.w.Button2Click();
    EXPECT_TRUE(t.p().said("Operação não permitida"));
    const qint64 n = t.novo();
    t.cliente("2");
    t.w.Button2Click();
    EXPECT_FALSE(t.w.Panel6->isHidden());
    t.w.DBEdit1->setText("LIGAR ANTES DE ENTREGAR");
    t.w.btnFecharObsClick();
    EXPECT_TRUE(t.w.Panel6->isHidden());
    EXPECT_EQ(pedido(n).text(u"obs2"), "LIGAR ANTES DE ENTREGAR");
    // Orçamento: revision fields, and items out of the statistics.
    t.w.grpTipoPedido->button(3)->click();
    EXPECT_EQ(pedido(n).text(u"tipopedido"), "O");
    EXPECT_FALSE(t.w.edtNRevisao->isHidden());
    t.w.grpTipoPedido->button(1)->click();
    EXPECT_EQ(pedido(n).text(u"tipopedido"), "E");
    EXPECT_TRUE(t.w.edtNRevisao->isHidden());
    t.w.grpTipoPedido->button(3)->click();
    ASSERT_TRUE(t.item("2", "1"));
    // An item of an 'O' order is kept out of the statistics, and the type is locked once an item
    // exists.
    EXPECT_EQ(db().scalar(u"SELECT Estatistica FROM pedidoitens WHERE numped=?", {n}).toString(), "N");
    EXPECT_FALSE(t.w.rgTipoPedido->isEnabled());
    // The seller chosen in the list goes to the order and its items.
    t.w.rgFunc->setCurrentIndex(t.w.rgFunc->findData(3));
    t.w.rgFuncChange();
    EXPECT_EQ(pedido(n).integer(u"codfunc"), 3);
    EXPECT_EQ(db().scalar(u"SELECT codfunc FROM pedidoitens WHERE numped=?", {n}).toInt(), 3);
    t.w.LcPgto->setCurrentIndex(t.w.LcPgto->findData(3));
    t.w.LcPgtoChange();
    EXPECT_EQ(pedido(n).integer(u"CodForma"), 3);
    t.w.DBLookupComboBox1->setCurrentIndex(t.w.DBLookupComboBox1->findData(5));
    t.w.DBLookupComboBox1Change();
    EXPECT_EQ(pedido(n).integer(u"codmoeda"), 5);
    t.w.edtComanda->setText("M12");
    t.w.edtComandaExit();
    EXPECT_EQ(pedido(n).text(u"comanda"), "M12");
}

TEST_F(Vendas, QuantityKeysFollowTheFractioning)
{
    db().exec(u"REPLACE INTO cadprod (codprod, descricao, materiaprima, revenda, TipoFracionamento, und, punit, pcusto, qtestoque)"
              u" VALUES (602, 'FIO DE NYLON (METRO)', 'N', 'S', 'FRACIONADO', 'M', 2, 0.5, 100)");
    Tela t(db());
    t.novo();
    t.cliente("2");
    t.produto("2");  // INTEIRO
    t.w.edtQt->setText("1");
    t.w.edtQt->setCursorPosition(1);
    // edtQtKeyPress returns true when it swallows the key. For an INTEIRO product, letters and the
    // comma are swallowed while digits pass.
    EXPECT_TRUE(t.w.edtQtKeyPress('a'));
    EXPECT_TRUE(t.w.edtQtKeyPress(','));
    EXPECT_FALSE(t.w.edtQtKeyPress('2'));
    t.produto("602");
    t.w.edtQt->setText("1");
    t.w.edtQt->setCursorPosition(1);
    // For a FRACIONADO product the point is swallowed and a comma inserted, and only one comma is
    // allowed.
    EXPECT_TRUE(t.w.edtQtKeyPress('.'));  // a point becomes the comma
    EXPECT_EQ(t.w.edtQt->text(), "1,");
    EXPECT_TRUE(t.w.edtQtKeyPress(','));  // only one
    EXPECT_EQ(t.w.edtQt->text(), "1,");
    EXPECT_FALSE(t.w.edtQtKeyPress('5'));
    t.quantidade("1,5");
    // 1.5 × 2 gives a total of 3.
    EXPECT_EQ(t.w.edtVlTotal->text(), "3,000");
}

TEST_F(Vendas, ProductSearchListsNewProductsAndThePriceOfTheCustomerKind)
{
    db().exec(u"REPLACE INTO cadprod (codprod, descricao, materiaprima, revenda, und, punit, PrAtacado, qtestoque, dtcadastro)"
              u" VALUES (701, 'ZZTESTE LANCAMENTO', 'N', 'S', 'UN', 30, 15, 5, CURRENT_DATE),"
              u" (702, 'ZZTESTE ANTIGO', 'N', 'S', 'UN', 40, 20, 5, CURRENT_DATE - INTERVAL 90 DAY)");
    struct Destino : ProdutoEscolhido {
        QString escolhido;
        void onProdutoEscolhido(const QString& c) override { escolhido = c; }
    } destino;
    TestApp app(db());
    auto preco = [](TfrmProcProdInterno& d, int row) { return d.DBGrid1->model()->index(row, 7).data().toString(); };
    {
        // The search text is trimmed and upper-cased. With kind "A", column 7 shows the wholesale
        // price.
        TfrmProcProdInterno d(app.ctx(), destino, "  zzteste ", "A");
        EXPECT_EQ(d.Edit1->text(), "ZZTESTE");
        ASSERT_EQ(d.linhas(), 2);
        // Ordered by name; the one registered today stands out in yellow.
        EXPECT_EQ(d.DBGrid1->model()->index(0, 0).data().toString(), "702");
        EXPECT_EQ(d.DBGrid1->model()->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 0));
        EXPECT_NE(d.DBGrid1->model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 0));
        EXPECT_EQ(preco(d, 1), "15,00");  // wholesale
        d.DBGrid1->selectRow(1);
        d.DBGrid1DblClick();
        EXPECT_EQ(destino.escolhido, "701");
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    {
        // With kind "X", the price column stays empty.
        TfrmProcProdInterno d(app.ctx(), destino, "0", "X");  // neither retail nor wholesale
        EXPECT_TRUE(d.Edit1->text().isEmpty());
        d.Edit1->setText("ZZTESTE");
        d.Edit1Change();
        EXPECT_EQ(preco(d, 0), "");
        // By internal code: the digits anywhere in the code.
        d.rgFiltros->button(1)->setChecked(true);
        d.Edit1->setText("70");
        d.Edit1Change();
        EXPECT_EQ(d.linhas(), 2);
    }
    {
        // A product without a barcode is refused by the barcode search.
        struct : CodigoBarrasEscolhido {
            QString ean;
            void onCodigoBarrasEscolhido(const QString& e) override { ean = e; }
        } barras;
        TfrmProcProdEAN13 d(app.ctx(), barras);
        d.Edit1->setText("ZZTESTE LAN");
        d.Edit1Change();
        ASSERT_EQ(d.linhas(), 1);
        d.DBGrid1->selectRow(0);
        d.DBGrid1DblClick();
        EXPECT_TRUE(app.prompter().said("Não há código de barras cadastrado nesse produto"));
        EXPECT_TRUE(barras.ean.isEmpty());
        EXPECT_NE(d.result(), QDialog::Accepted);
    }
}

TEST_F(Vendas, ProductPhotoFromThePhotoFolder)
{
    db().exec(u"UPDATE cadprod SET foto='pulseira.png' WHERE codprod=7");
    db().exec(u"UPDATE cadprod SET foto='sumiu.png' WHERE codprod=5");
    Tela t(db());
    // rootPath maps the configured folder under the test's root. The test creates it and saves a
    // red image for product 7.
    const QString pasta = t.app.settings().rootPath("C:\\Aurora\\Fotos\\");
    QDir().mkpath(pasta);
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(QDir(pasta).filePath("pulseira.png")));
    t.novo();
    t.cliente("2");
    t.produto("7");
    EXPECT_FALSE(t.w.Panel9->isHidden());
    EXPECT_FALSE(t.w.Image1->isHidden());
    EXPECT_EQ(t.w.lbOrigemFt->text(), QDir(pasta).filePath("pulseira.png"));
    // A photo that is registered but missing on disk keeps the panel and hides the image; a
    // product with no photo hides the panel.
    t.produto("5");  // registered, but the file is not there
    EXPECT_FALSE(t.w.Panel9->isHidden());
    EXPECT_TRUE(t.w.Image1->isHidden());
    t.produto("2");  // no photo
    EXPECT_TRUE(t.w.Panel9->isHidden());
    // The photo fields are cleared so other tests see the products without photos.
    db().exec(u"UPDATE cadprod SET foto=NULL WHERE codprod IN (5, 7)");
}

TEST_F(Vendas, IbamaControlAndFootwearGrade)
{
    db().exec(u"REPLACE INTO cadprod (codprod, descricao, materiaprima, revenda, und, punit, pcusto, qtestoque, CotrolIBAMA, Calcados, codgrade)"
              u" VALUES (603, 'ANEL PENA NATURAL', 'N', 'S', 'UN', 50, 10, 10, 'S', 'N', NULL),"
              u" (604, 'SANDALIA TESTE', 'N', 'S', 'UN', 80, 20, 10, 'N', 'S', NULL)");
    // Grade selling is switched on for this test only and switched back off at its end.
    db().exec(u"UPDATE cadparametos SET vendaEmGrade='S' WHERE codempresa=1");
    Tela t(db());
    const qint64 n = t.novo();
    t.cliente("2");
    t.item("603", "1");
    EXPECT_TRUE(t.p().said("Este produto é controlado pelo IBAMA e este cliente não tem Registro no IBAMA"));
    EXPECT_EQ(contar(u"SELECT count(*) FROM pedidoitens WHERE numped=?", {n}), 0);
    // Footwear without a grade goes in, with the reminder.
    ASSERT_TRUE(t.item("604", "1"));
    EXPECT_EQ(contar(u"SELECT count(*) FROM pedidoitens WHERE numped=?", {n}), 1);
    EXPECT_TRUE(t.p().saidContaining("Não foi vinculado grade com esse produto!"));
    db().exec(u"UPDATE cadparametos SET vendaEmGrade='N' WHERE codempresa=1");
}
