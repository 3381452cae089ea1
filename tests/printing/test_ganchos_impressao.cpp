/*
 * Checks the hooks that lead the rest of the application into printing: the product register
 * opening the tag screen, order documents and settlement receipts going to the receipt printer,
 * and a raw material entry offering its tags. Each test runs a TestApp over the demo database,
 * registers the printing screens, and scripts dialogs with app.screens().expect callbacks. Each
 * callback inspects the dialog, may press its buttons, and returns its result. Profiles are
 * written with perfis::gravar to file destinations under the app root, so the bytes can be read
 * back. The prompter records every message and supplies queued answers.
 */
#include "DocumentosDoPedido.h"
#include "EscPos.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmCadastroProdutos.h"
#include "frmCupomTermico.h"
#include "frmEtiquetas.h"
#include "frmBaixaTitulos.h"
#include "frmTitulos.h"
#include "frmInserirMateriaPrima.h"
#include "frmProcMateriaPrima.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// registry.h names are the same in every subsystem folder.
void registerPrintingScreens(Screens& screens);

namespace {
// Polls every 50 ms for at most 200 rounds, about 10 s, while the event loop keeps running. On
// time-out it just returns, and the assertions that follow fail.
template <class F>
void esperarFim(F enviando)
{
    for (int i = 0; i < 200 && enviando(); ++i)
        QTest::qWait(50);
}

// A missing or unreadable file yields empty bytes, which then fail the startsWith and contains
// checks.
QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

// Each test gets a database loaded with the demo data through DbSuite.
class GanchosImpressao : public DbSuite<TestDb::WithDemo> {};

TEST_F(GanchosImpressao, TheProductRegisterOpensTheTagsOfItsProduct)
{
    TestApp app(db());
    registerPrintingScreens(app.screens());
    TfrmCadastroProdutos f(app.ctx());
    ASSERT_TRUE(f.btnEtiquetas);
    EXPECT_EQ(f.btnEtiquetas->text(), "Etiquetas [F10]");
    f.btnEtiquetasClick();  // nothing open yet
    EXPECT_TRUE(app.prompter().said(QStringLiteral("Abra um produto gravado para imprimir suas etiquetas.")));
    EXPECT_TRUE(app.screens().shown.isEmpty());

    // The typed "5" is queued before the click and consumed by PerguntaQuantidade inside the
    // callback, so the screen holds product 3 with 5 copies.
    f.AbrirProduto(3);
    app.prompter().type(QStringLiteral("5"));
    int codprod = 0, quantidade = 0;
    app.screens().expect([&](QDialog& dlg) {
        auto* t = qobject_cast<TfrmEtiquetas*>(&dlg);
        EXPECT_TRUE(t);
        if (t) {
            t->PerguntaQuantidade();
            if (!t->itens().empty()) {
                codprod = int(t->itens()[0].dados.codprod);
                quantidade = t->itens()[0].quantidade;
            }
        }
        // Rejected closes the screen without printing; only the values captured inside are
        // checked.
        return int(QDialog::Rejected);
    });
    f.btnEtiquetas->click();
    EXPECT_EQ(app.screens().shown, QStringList{"TfrmEtiquetas"});
    EXPECT_EQ(codprod, 3);
    EXPECT_EQ(quantidade, 5);
}

TEST_F(GanchosImpressao, TheOrderReceiptGoesRawToTheReceiptPrinterElseToThePage)
{
    TestApp app(db());
    registerPrintingScreens(app.screens());
    // Relative destinations such as bkp/cupom.bin resolve inside the app root.
    app.settings().setValue(QStringLiteral("paths/root"), app.root());
    // The documents read the branch's parameters again when they print: only the receipt.
    db().exec(u"UPDATE cadparametos SET ImpLaser = 'N', ImpCupom = 'S', ImpMatricial = 'N', ImpRomaneio = 'N',"
              u" ImpComFotos = 'N', ImpComEntrega = 'N', ImpOSGrafica = 'N' WHERE CodFilial = ?",
              {app.ctx().sessao.codempresa.toInt()});
    QWidget janela;

    // No receipt profile: the page preview, as always.
    app.screens().expect([](QDialog& dlg) {
        EXPECT_EQ(dlg.objectName(), "TfrmPreview");
        return int(QDialog::Rejected);
    });
    // Without a receipt profile, order 1 must go to the page preview.
    DocumentosDoPedido().imprimir(app.ctx(), 1, &janela);
    // allStepsUsed confirms every scripted dialog was actually shown.
    EXPECT_TRUE(app.screens().allStepsUsed());

    PerfilImpressora p;
    p.linguagem = Linguagem::EscPos;
    p.destino.tipo = TipoDestino::Arquivo;
    p.destino.arquivo = QStringLiteral("bkp/cupom.bin");
    // An ESC/POS profile aimed at a file turns the same call into TfrmCupomTermico.
    perfis::gravar(app.settings(), perfis::kCupom, p);
    Recibo visto;
    app.screens().expect([&](QDialog& dlg) {
        auto* c = qobject_cast<TfrmCupomTermico*>(&dlg);
        EXPECT_TRUE(c);
        if (c) {
            visto = c->recibo();
            c->btnEnviarClick();
            // The send is asynchronous, so the callback waits for enviando() to clear before the
            // dialog closes and the file is read.
            esperarFim([&] { return c->enviando(); });
        }
        return int(QDialog::Rejected);
    });
    DocumentosDoPedido().imprimir(app.ctx(), 1, &janela);
    EXPECT_TRUE(app.screens().allStepsUsed());
    EXPECT_EQ(visto.numero, "1");
    EXPECT_TRUE(visto.linhas.first().startsWith(QStringLiteral("Nº 1 "))) << visto.linhas.join("\n").toStdString();
    EXPECT_TRUE(visto.linhas.contains(QStringLiteral("Descrição          UN         Vl.Unit.        Sub-Total")));
    const QByteArray b = lerArquivo(QDir(app.root()).filePath(QStringLiteral("bkp/cupom.bin")));
    // Reset and code page 3, the bytes the escpos tests give for CP860.
    EXPECT_TRUE(b.startsWith(QByteArray::fromHex("1b401b7403")));
    EXPECT_TRUE(b.contains(escpos::codificar(QStringLiteral("Descrição"), QStringLiteral("CP860"))));
    // A single-digit number cannot fill a set C pair, so the order number 1 goes in set B as
    // "{B1", 3 bytes long.
    EXPECT_TRUE(b.contains(QByteArray::fromHex("1d6b49") + char(3) + "{B1"));
    EXPECT_TRUE(b.endsWith(QByteArray::fromHex("1b64041d564200")));
    // No message at all: the raw send completed without a complaint.
    EXPECT_TRUE(app.prompter().records().empty()) << app.prompter().texts().join(" | ").toStdString();
    EXPECT_TRUE(visto.pix.isEmpty());  // paid by bank slip

    // The same order paid by PIX: its charge goes with the receipt as the QR code.
    const QVariant moeda = db().scalar(u"SELECT codmoeda FROM pedido WHERE numped = 1");
    // With codmoeda 5 the order must come out as paid by PIX, carrying a charge in recibo().pix.
    db().exec(u"UPDATE pedido SET codmoeda = 5 WHERE numped = 1");
    app.screens().expect([&](QDialog& dlg) {
        if (auto* c = qobject_cast<TfrmCupomTermico*>(&dlg))
            visto = c->recibo();
        return int(QDialog::Rejected);
    });
    DocumentosDoPedido().imprimir(app.ctx(), 1, &janela);
    db().exec(u"UPDATE pedido SET codmoeda = ? WHERE numped = 1", {moeda});
    EXPECT_TRUE(visto.pix.startsWith(QStringLiteral("000201"))) << visto.pix.toStdString();
    EXPECT_TRUE(visto.pix.contains(QStringLiteral("5406896.40"))) << visto.pix.toStdString();
    EXPECT_TRUE(visto.pix.contains(QStringLiteral("0504PED1"))) << visto.pix.toStdString();
}

TEST_F(GanchosImpressao, ASettlementPaidByPixPrintsItsReceiptRawWithTheChargeAsQrCode)
{
    TestApp app(db());
    registerPrintingScreens(app.screens());
    app.settings().setValue(QStringLiteral("paths/root"), app.root());
    PerfilImpressora p;
    p.linguagem = Linguagem::EscPos;
    p.destino.tipo = TipoDestino::Arquivo;
    p.destino.arquivo = QStringLiteral("bkp/recibo.bin");
    perfis::gravar(app.settings(), perfis::kCupom, p);
    // The company's register names its logo (logo_aurora.bmp of the demo).
    QImage logo(64, 16, QImage::Format_RGB32);
    logo.fill(Qt::black);
    ASSERT_TRUE(logo.save(QDir(app.root()).filePath(app.ctx().empresa.text(u"logotipo"))));

    // Customer 5 of the demo pays 500,00 of his two overdue titles by PIX.
    TfrmTitulos f(app.ctx());
    f.edtCodCli->setText(QStringLiteral("5"));
    f.edtCodCliExit();
    f.btnPesquisarClick();
    ASSERT_EQ(f.linhas().size(), 2u);
    // Both titles found for customer 5 are selected by their codrec.
    f.seleciona({f.linhas()[0].integer(u"codrec"), f.linhas()[1].integer(u"codrec")});
    QString payload;
    app.screens().expect([&](QDialog& dlg) {
        // The dynamic_cast on a reference throws if another dialog is shown, which fails the test.
        auto& b = dynamic_cast<TfrmBaixaTitulos&>(dlg);
        b.edtValor->setText(QStringLiteral("500,00"));
        // The amount is recalculated first, then btnPixClick fills edtPix with the charge that the
        // receipt must carry.
        b.Recalcula();
        b.btnPixClick();
        payload = b.edtPix->text();
        b.btnConfirmarClick();
        return b.result();
    });
    // The queued yes answers the question whether to print the receipt.
    app.prompter().answer(true);  // print the receipt
    Recibo visto;
    app.screens().expect([&](QDialog& dlg) {
        auto* c = qobject_cast<TfrmCupomTermico*>(&dlg);
        EXPECT_TRUE(c);
        if (c) {
            visto = c->recibo();
            c->btnEnviarClick();
            esperarFim([&] { return c->enviando(); });
        }
        return int(QDialog::Rejected);
    });
    f.btnBaixarClick();
    EXPECT_TRUE(app.screens().allStepsUsed());
    ASSERT_FALSE(payload.isEmpty());
    EXPECT_EQ(visto.pix, payload);
    EXPECT_EQ(visto.titulo, app.ctx().empresa.text(u"fantasia"));
    const QString texto = visto.linhas.join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("RECIBO DE PAGAMENTO"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("a quantia de R$ 500,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("em PIX, referente aos títulos:"))) << texto.toStdString();
    for (const QString& l : visto.linhas)
        EXPECT_LE(l.size(), 48) << l.toStdString();
    // Raw: the accents in the code page, the QR code of the same payload
    // (GS ( k store, model 2), the cut; no page preview, no PDF.
    const QByteArray b = lerArquivo(QDir(app.root()).filePath(QStringLiteral("bkp/recibo.bin")));
    EXPECT_TRUE(b.startsWith(QByteArray::fromHex("1b401b7403") + QByteArray::fromHex("1b6101") + escpos::raster(logo, 576)));
    EXPECT_FALSE(visto.logo.isNull());
    EXPECT_TRUE(b.contains(escpos::codificar(QStringLiteral("referente aos títulos"), QStringLiteral("CP860"))));
    // The two length bytes are the payload size plus 3, low byte first; a 100-character payload
    // gives 103 and 0.
    EXPECT_TRUE(b.contains(QByteArray::fromHex("1d286b") + char((payload.size() + 3) % 256) + char((payload.size() + 3) / 256)
                           + QByteArray::fromHex("315030") + payload.toLatin1()));
    EXPECT_TRUE(b.endsWith(QByteArray::fromHex("1b64041d564200")));
    // ultimoReciboPdf stays empty: the raw receipt produced no PDF.
    EXPECT_TRUE(f.ultimoReciboPdf.isEmpty());
    // Exactly one record, the print question answered above.
    EXPECT_TRUE(app.prompter().records().size() == 1) << app.prompter().texts().join(" | ").toStdString();  // the question only
}

TEST_F(GanchosImpressao, AfterARawMaterialEntryItsTagsAreOfferedWithThePiecesEntered)
{
    TestApp app(db());
    registerPrintingScreens(app.screens());
    TfrmInserirMateriaPrima f(app.ctx());
    // Runs one entry of material 1 through the search dialog. depois, when given, is queued after
    // the search step, so it handles the dialog that opens once the entry is inserted.
    auto entra = [&](const char* qt, TestScreens::Step depois = {}) {
        f.btnNovoClick();
        f.edtCodProd->setText(QStringLiteral("1"));
        app.screens().expect([](QDialog& dlg) {
            auto& procura = dynamic_cast<TfrmProcMateriaPrima&>(dlg);
            procura.Edit1->setText(QStringLiteral("LATÃO EM F"));
            procura.Pesquisar();
            procura.DBGrid1->selectRow(0);
            procura.DBGrid1DblClick();
            return procura.result();
        });
        if (depois)
            app.screens().expect(depois);
        f.edtCodProdExit();
        f.edtQt->setText(QString::fromLatin1(qt));
        f.btnInserirClick();
    };
    // No tag printer at this workstation: nothing is asked.
    entra("4");
    EXPECT_TRUE(app.screens().allStepsUsed());
    EXPECT_TRUE(app.prompter().records().empty()) << app.prompter().texts().join(" | ").toStdString();

    PerfilImpressora p;
    p.linguagem = Linguagem::Zpl;
    p.destino.tipo = TipoDestino::Arquivo;
    p.destino.arquivo = QStringLiteral("bkp/etiquetas.zpl");
    perfis::gravar(app.settings(), perfis::kEtiqueta, p);
    // Declined: the entry stays, no screen.
    app.prompter().answer(false);
    entra("2");
    // The question names the material found by the search and the quantity entered.
    EXPECT_TRUE(app.prompter().saidContaining(QStringLiteral("Imprimir as etiquetas de LATÃO EM FIO 0,8MM (2)?")))
        << app.prompter().texts().join(" | ").toStdString();
    EXPECT_FALSE(app.screens().shown.contains(QStringLiteral("TfrmEtiquetas")));
    // Accepted: the tags screen with one tag per piece (2,5 -> 3).
    app.prompter().answer(true);
    std::vector<TfrmEtiquetas::Item> itens;
    entra("2,5", [&](QDialog& dlg) {
        auto* t = qobject_cast<TfrmEtiquetas*>(&dlg);
        EXPECT_TRUE(t);
        if (t)
            itens = t->itens();
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(app.screens().allStepsUsed());
    ASSERT_EQ(itens.size(), 1u);
    // The tag carries codprod 1001, not the 1 typed before the search.
    EXPECT_EQ(itens[0].dados.codprod, 1001);
    EXPECT_EQ(itens[0].quantidade, 3);
    EXPECT_FALSE(f.property("etiquetasItens").isValid());  // nothing left for a later opening
}
