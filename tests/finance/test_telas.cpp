// The screens: "Títulos" settles two titles of a customer partly by PIX
// (QR on screen and on the receipt's PDF, read back by zbarimg), reverses
// it; "Caixa" takes a withdrawal and closes the day. Both are registered.
#include "FinanceStore.h"
#include "Pix.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmBaixaTitulos.h"
#include "frmCaixa.h"
#include "frmParametrosFinanceiros.h"
#include "frmTitulos.h"
#include "registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Parses a dot-decimal literal; value() assumes the text parses.
Decimal d(const char* s) { return Decimal::parse(QString::fromLatin1(s)).value(); }

// Renders the PDF at 150 dpi to p-1.png, p-2.png and so on in a temporary directory, then decodes
// only the first page. The result is empty when no code is read.
QString lerQrDoPdf(const QString& pdf)
{
    QTemporaryDir dir;
    QProcess pp;
    pp.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("150"), pdf,
                                          dir.filePath(QStringLiteral("p"))});
    pp.waitForFinished(60000);
    QProcess z;
    z.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), dir.filePath(QStringLiteral("p-1.png"))});
    z.waitForFinished(60000);
    return QString::fromUtf8(z.readAllStandardOutput()).trimmed();
}
}  // namespace

// Every test runs on a database loaded with the demo data, which supplies customer 5, branch 2 and
// their financial settings.
class TelasFinanceiro : public DbSuite<TestDb::WithDemo> {};

TEST_F(TelasFinanceiro, MainWindowEntriesAreRegistered)
{
    TestApp app(db());
    Screens s;
    registerFinanceScreens(s);
    EXPECT_TRUE(s.has(QStringLiteral("TfrmTitulos")));
    EXPECT_TRUE(s.has(QStringLiteral("TfrmCaixa")));
}

TEST_F(TelasFinanceiro, SettleTwoTitlesPartlyByPixPrintTheReceiptAndReverse)
{
    TestApp app(db());
    TfrmTitulos f(app.ctx());
    // Customer 5 of the demo owes two overdue instalments of 448,20.
    f.edtCodCli->setText(QStringLiteral("5"));
    // Calling the exit handler directly does what leaving the field would: it looks up the
    // customer and fills the label.
    f.edtCodCliExit();
    EXPECT_EQ(f.lblCliente->text(), db().scalar(u"select cliente from cadcliente where codcli=5").toString());
    f.btnPesquisarClick();
    ASSERT_EQ(f.linhas().size(), 2u);
    EXPECT_TRUE(f.lblTotais->text().contains(QStringLiteral("896,40"))) << f.lblTotais->text().toStdString();
    // Titles are selected by codrec, here 1 and 2.
    f.seleciona({1, 2});

    QString payload;
    // The callback runs when btnBaixarClick opens the settlement dialog. Its checks and clicks
    // happen inside, and the int it returns is taken as the dialog's result.
    app.screens().expect([&](QDialog& dlg) {
        auto& b = dynamic_cast<TfrmBaixaTitulos&>(dlg);
        // The charges are shown before confirming: 30 and 10 days late at 0,0333 % a day and 2 % fine.
        EXPECT_EQ(b.mdl->rowCount(), 2);
        EXPECT_EQ(b.lblJuros->text(), QStringLiteral("7,46"));   // 5,97 (40 days) + 1,49 (10 days)
        EXPECT_EQ(b.lblMulta->text(), QStringLiteral("17,92"));  // 8,964 each, rounded per title
        // 921,78 = 896,40 of principal + 7,46 of interest + 17,92 of fine, offered as the full
        // amount due.
        EXPECT_EQ(b.edtValor->text(), QStringLiteral("921,78"));
        b.edtValor->setText(QStringLiteral("500,00"));
        // Recalcula must run after setText for the status line to reflect the typed amount.
        b.Recalcula();
        EXPECT_TRUE(b.lblSituacao->text().startsWith(QStringLiteral("Pagamento parcial"))) << b.lblSituacao->text().toStdString();
        b.btnPixClick();
        payload = b.edtPix->text();
        EXPECT_TRUE(payload.startsWith(QStringLiteral("000201")));
        // Field 54 with length 06 and value 500.00: the QR carries the typed partial amount, not
        // the full 921,78.
        EXPECT_TRUE(payload.contains(QStringLiteral("5406500.00")));
        EXPECT_FALSE(b.lblQr->pixmap().isNull());
        EXPECT_TRUE(b.btnCopiar->isEnabled());
        // Generating the PIX also switches the payment method to PIX.
        EXPECT_EQ(b.cbMoeda->currentText(), QStringLiteral("PIX"));
        b.btnConfirmarClick();
        EXPECT_GT(b.resultado.codbaixa, 0);
        return b.result();
    });
    // Prompter answers are queued before the click. This yes is consumed by the print question
    // asked after confirming.
    app.prompter().answer(true);   // print the receipt
    app.screens().expect([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "TfrmPreview");
        return int(QDialog::Accepted);
    });
    f.btnBaixarClick();
    // Both queued dialog steps must have been used.
    EXPECT_TRUE(app.screens().allStepsUsed());
    const qint64 codbaixa = db().scalar(u"select max(codbaixa) from finbaixa where codcli=5").toLongLong();
    // The oldest is settled in full, the other in part, its rest open.
    EXPECT_EQ(db().scalar(u"select count(*) from contasreceber where codcli=5 and codbaixa=?", {codbaixa}).toInt(), 2);
    // 500 - 463,13 (the first in full) - 10,45 of charges = 26,42 of the second's 448,20.
    EXPECT_EQ(Decimal::fromSql(db().scalar(u"select vlliq from contasreceber where codrecorigem=2").toString()), d("421.78"));
    ASSERT_FALSE(f.ultimoReciboPdf.isEmpty());
    EXPECT_TRUE(QFile::exists(f.ultimoReciboPdf));
    // The QR printed on the receipt must decode to the same payload shown in the dialog.
    EXPECT_EQ(lerQrDoPdf(f.ultimoReciboPdf), payload);
    EXPECT_TRUE(app.prompter().saidContaining(QStringLiteral("Recibo com o QR Code do PIX gravado em")));

    // Reversal by profile 1 with a reason.
    f.cbSituacao->setCurrentIndex(FiltroTitulos::Quitados);
    f.btnPesquisarClick();
    ASSERT_FALSE(f.linhas().empty());
    f.seleciona({f.linhas().front().integer(u"codrec")});
    // Queues a yes for the confirmation and then the typed reason, in the order the reversal asks
    // for them.
    app.prompter().answer(true).type(QStringLiteral("Pagamento em duplicidade"));
    f.btnEstornarClick();
    EXPECT_TRUE(app.prompter().said(QStringLiteral("Baixa %1 estornada.").arg(codbaixa))) << app.prompter().texts().join("|").toStdString();
    // Reversal reopens both original titles and removes the remainder title created by the partial
    // payment.
    EXPECT_EQ(db().scalar(u"select count(*) from contasreceber where codcli=5 and dtquitacao is null").toInt(), 2);
    EXPECT_EQ(db().scalar(u"select count(*) from contasreceber where codrecorigem=2").toInt(), 0);
}

TEST_F(TelasFinanceiro, SalespersonCannotReverseNorChangeCharges)
{
    // With the VENDEDOR profile the reverse button must be hidden, and a direct call must still be
    // refused with a message.
    TestApp app(db(), QStringLiteral("VENDEDOR"));
    TfrmTitulos f(app.ctx());
    EXPECT_FALSE(f.btnEstornar->isVisibleTo(&f));
    f.btnEstornarClick();
    EXPECT_TRUE(app.prompter().saidContaining(QStringLiteral("Somente o perfil gerente")));
    f.edtCodCli->setText(QStringLiteral("5"));
    f.btnPesquisarClick();
    ASSERT_FALSE(f.linhas().empty());
    // The dialog is built directly, outside the modal flow, to test its own guards.
    TfrmBaixaTitulos b(app.ctx(), {f.linhas().front()});
    // The charge cells in the grid cannot be edited by this profile.
    EXPECT_EQ(b.DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Letters in the amount: a clear message and nothing written.
    b.edtValor->setText(QStringLiteral("abc"));
    const qint64 antes = db().scalar(u"select count(*) from finbaixa").toLongLong();
    b.btnConfirmarClick();
    EXPECT_TRUE(app.prompter().said(QStringLiteral("Valor recebido inválido.")));
    // Nothing was written, checked by counting settlement rows before and after.
    EXPECT_EQ(db().scalar(u"select count(*) from finbaixa").toLongLong(), antes);
}

TEST_F(TelasFinanceiro, CashScreenTakesAWithdrawalAndClosesTheDay)
{
    // The branch's own cash, so the settlements of the other tests stay on an open day.
    TestApp app(db(), QStringLiteral("ADMIN"), 2);
    // The screen loads the day of branch 2, the third argument of TestApp.
    TfrmCaixa f(app.ctx());
    const int antes = int(f.dia().movimentos.size());
    // Each prompt takes the next queued answer: the amount first, then the description.
    app.prompter().type(QStringLiteral("100")).type(QStringLiteral("Troco inicial"));
    f.btnSuprimentoClick();
    app.prompter().type(QStringLiteral("25,50")).type(QStringLiteral("Troco para o banco"));
    f.btnSangriaClick();
    ASSERT_EQ(int(f.dia().movimentos.size()), antes + 2);
    // A supply adds to the computed balance and a withdrawal subtracts from it.
    EXPECT_EQ(f.dia().calculado, f.dia().saldoInicial + Decimal(100) - d("25.50"));
    const Decimal esperado = f.dia().calculado;
    // A non-numeric counted amount must be refused, leaving the day open for the next attempt.
    app.prompter().type(QStringLiteral("abc"));
    f.btnFecharClick();
    EXPECT_TRUE(app.prompter().said(QStringLiteral("Valor inválido.")));
    // Counting exactly the computed amount, written with a comma as the decimal separator, must
    // give a difference of zero.
    app.prompter().type(esperado.toString(2).replace(u'.', u','));
    f.btnFecharClick();
    EXPECT_TRUE(f.dia().fechado);
    EXPECT_EQ(f.dia().diferenca, Decimal());
    // Once closed, the day accepts no more withdrawals and no second closing.
    EXPECT_FALSE(f.btnSangria->isEnabled());
    EXPECT_FALSE(f.btnFechar->isEnabled());
    EXPECT_TRUE(f.lblSituacao->text().startsWith(QStringLiteral("FECHADO")));
    app.screens().expect([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "TfrmPreview");
        return int(QDialog::Accepted);
    });
    // Printing still works after closing and goes through the preview dialog.
    f.btnImprimirClick();
    EXPECT_TRUE(app.screens().allStepsUsed());
}

TEST_F(TelasFinanceiro, BranchPixSettingsAreValidatedBeforeSaving)
{
    TestApp app(db(), QStringLiteral("ADMIN"), 2);
    TfrmParametrosFinanceiros f(app.ctx());
    // The form loads the key stored for branch 2 and shows its detected kind.
    EXPECT_EQ(f.edtChave->text(), QStringLiteral("12345678000276"));   // the demo's
    EXPECT_EQ(f.lblTipoChave->text(), QStringLiteral("CNPJ"));
    // The kind label follows the text as it is set, before any save.
    f.edtChave->setText(QStringLiteral("123.456.789-00"));
    EXPECT_EQ(f.lblTipoChave->text(), QStringLiteral("inválida"));
    f.btnSalvarClick();
    EXPECT_TRUE(app.prompter().saidContaining(QStringLiteral("Chave PIX inválida")));
    // The refused save left the stored key untouched.
    EXPECT_EQ(db().scalar(u"select pixchave from finparametros where codempresa=2").toString(), QStringLiteral("12345678000276"));
    f.edtChave->setText(QStringLiteral("+55 (11) 3227-5590"));
    f.edtNome->setText(QStringLiteral("Aurora Semijóias São Paulo"));
    f.edtJuros->setText(QStringLiteral("0,05"));
    f.btnSalvarClick();
    const Row r = db().first(u"select * from finparametros where codempresa=2");
    // Phone keys are stored normalised, without punctuation or spaces.
    EXPECT_EQ(r.text(u"pixchave"), QStringLiteral("+551132275590"));
    // The name is upper-cased without accents, cut to 25 characters and trimmed, giving "AURORA
    // SEMIJOIAS SAO PAUL".
    EXPECT_EQ(r.text(u"pixnome"), QStringLiteral("AURORA SEMIJOIAS SAO PAULO").left(25).trimmed());
    EXPECT_EQ(r.decimal(u"jurosdia"), d("0.05"));
    // The fine was not edited and keeps its stored value of 2.
    EXPECT_EQ(r.decimal(u"multa"), d("2"));
}
