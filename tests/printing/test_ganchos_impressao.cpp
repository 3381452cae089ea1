#include "DocumentosDoPedido.h"
#include "EscPos.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmCadastroProdutos.h"
#include "frmCupomTermico.h"
#include "frmEtiquetas.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// registry.h names are the same in every subsystem folder.
void registerPrintingScreens(Screens& screens);

namespace {
template <class F>
void esperarFim(F enviando)
{
    for (int i = 0; i < 200 && enviando(); ++i)
        QTest::qWait(50);
}

QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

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
    DocumentosDoPedido().imprimir(app.ctx(), 1, &janela);
    EXPECT_TRUE(app.screens().allStepsUsed());

    PerfilImpressora p;
    p.linguagem = Linguagem::EscPos;
    p.destino.tipo = TipoDestino::Arquivo;
    p.destino.arquivo = QStringLiteral("bkp/cupom.bin");
    perfis::gravar(app.settings(), perfis::kCupom, p);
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
    DocumentosDoPedido().imprimir(app.ctx(), 1, &janela);
    EXPECT_TRUE(app.screens().allStepsUsed());
    EXPECT_EQ(visto.numero, "1");
    EXPECT_TRUE(visto.linhas.first().startsWith(QStringLiteral("Nº 1 "))) << visto.linhas.join("\n").toStdString();
    EXPECT_TRUE(visto.linhas.contains(QStringLiteral("Descrição          UN         Vl.Unit.        Sub-Total")));
    const QByteArray b = lerArquivo(QDir(app.root()).filePath(QStringLiteral("bkp/cupom.bin")));
    EXPECT_TRUE(b.startsWith(QByteArray::fromHex("1b401b7403")));
    EXPECT_TRUE(b.contains(escpos::codificar(QStringLiteral("Descrição"), QStringLiteral("CP860"))));
    EXPECT_TRUE(b.contains(QByteArray::fromHex("1d6b49") + char(3) + "{B1"));
    EXPECT_TRUE(b.endsWith(QByteArray::fromHex("1b64041d564200")));
    EXPECT_TRUE(app.prompter().records().empty()) << app.prompter().texts().join(" | ").toStdString();
}
