/*
 * Drives the printing screens. TfrmImpressoras edits, validates, saves and test-prints the
 * workstation's tag and receipt profiles. TfrmEtiquetas gathers products by code, scan, order or
 * reseller bag into items with quantities and sends them as one job. Widgets are reached by object
 * name through w, and combos are set by their item data with escolher. Network jobs go to a
 * StubImpressora on a loopback port and file jobs to the app root. The prompter captures every
 * message, so tests check both what was sent and what the user was told.
 */
#include "EscPos.h"
#include "StubImpressora.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmEtiquetas.h"
#include "frmImpressoras.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Records a failure when no child has that name but still returns null, so callers that
// dereference the result depend on the name existing.
template <class W>
W* w(QWidget* f, const char* nome)
{
    W* x = f->findChild<W*>(QString::fromLatin1(nome));
    EXPECT_TRUE(x) << nome;
    return x;
}

// Selects the entry whose item data equals valor, not its visible text. The ASSERT only leaves
// this helper, so the test goes on after a failure.
void escolher(QWidget* f, const char* combo, const QString& valor)
{
    auto* c = w<QComboBox>(f, combo);
    const int i = c->findData(valor);
    ASSERT_GE(i, 0) << combo << " " << valor.toStdString();
    c->setCurrentIndex(i);
}

// Polls every 50 ms, at most 200 times (about 10 s), keeping the event loop running while a send
// is pending.
template <class F>
void esperarFim(F enviando)
{
    for (int i = 0; i < 200 && enviando(); ++i)
        QTest::qWait(50);
}

void perfilEtiquetaNaRede(Settings& s, quint16 porta, const QString& modelo = QStringLiteral("borboleta"))
{
    PerfilImpressora p;
    p.linguagem = Linguagem::Zpl;
    p.destino.tipo = TipoDestino::Rede;
    p.destino.host = QStringLiteral("127.0.0.1");
    p.destino.porta = porta;
    p.destino.tempoLimite = 3;
    p.modelo = modelo;
    perfis::gravar(s, perfis::kEtiqueta, p);
}

QString lerComZbar(const QImage& previa)
{
    // A 20-pixel white margin gives the decoder the quiet zone around the symbol.
    QImage img(previa.width() + 40, previa.height() + 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < previa.height(); ++y)
        for (int x = 0; x < previa.width(); ++x)
            img.setPixel(x + 20, y + 20, previa.pixel(x, y));
    QTemporaryDir dir;
    img.save(dir.filePath(QStringLiteral("p.png")));
    QProcess p;
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), dir.filePath(QStringLiteral("p.png"))});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    // A missing file yields empty bytes, so the checks on its content fail.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

class TelasImpressao : public DbSuite<TestDb::WithDemo> {};

TEST_F(TelasImpressao, ProfilesAreCheckedThenKeptInTheWorkstationsSettings)
{
    TestApp app(db());
    TfrmImpressoras f(app.ctx());
    escolher(&f, "cbLinguagemEtiqueta", QStringLiteral("ZPL"));
    escolher(&f, "cbDestinoEtiqueta", QStringLiteral("rede"));
    // A network destination without an address is refused with a message, and nothing reaches the
    // settings.
    f.btnSalvarClick();
    EXPECT_TRUE(app.prompter().said(QStringLiteral("Informe o endereço da impressora de rede.")));
    EXPECT_TRUE(app.settings().value(QStringLiteral("impressoras_etiqueta/linguagem")).isEmpty());

    w<QLineEdit>(&f, "edtHostEtiqueta")->setText(QStringLiteral("192.168.0.50"));
    escolher(&f, "cbModelo", QStringLiteral("retangular"));
    escolher(&f, "cbPreco", QStringLiteral("atacado"));
    w<QSpinBox>(&f, "edtLargura")->setValue(40);
    w<QSpinBox>(&f, "edtAltura")->setValue(25);
    w<QSpinBox>(&f, "edtEscurecimento")->setValue(22);
    w<QSpinBox>(&f, "edtDeslocX")->setValue(-8);
    escolher(&f, "cbLinguagemCupom", QStringLiteral("ESC/POS"));
    escolher(&f, "cbDestinoCupom", QStringLiteral("arquivo"));
    w<QLineEdit>(&f, "edtArquivoCupom")->setText(QStringLiteral("bkp/cupom.bin"));
    escolher(&f, "cbColunas", QStringLiteral("42"));
    escolher(&f, "cbCodePage", QStringLiteral("WPC1252"));
    // Cleared so that the empty-records check sees only the second save.
    app.prompter().clear();
    f.btnSalvarClick();
    EXPECT_TRUE(app.prompter().records().empty()) << app.prompter().texts().join(" | ").toStdString();

    const PerfilImpressora e = perfis::ler(app.settings(), perfis::kEtiqueta);
    EXPECT_EQ(e.linguagem, Linguagem::Zpl);
    EXPECT_EQ(e.destino.host, "192.168.0.50");
    // No port was entered, yet 9100 is read back.
    EXPECT_EQ(e.destino.porta, 9100);
    EXPECT_EQ(e.modelo, "retangular");
    EXPECT_EQ(e.preco, "atacado");
    EXPECT_EQ(e.larguraMm, 40);
    EXPECT_EQ(e.escurecimento, 22);
    EXPECT_EQ(e.deslocX, -8);
    const PerfilImpressora c = perfis::ler(app.settings(), perfis::kCupom);
    EXPECT_EQ(c.linguagem, Linguagem::EscPos);
    EXPECT_EQ(c.destino.tipo, TipoDestino::Arquivo);
    EXPECT_EQ(c.colunas, 42);
    EXPECT_EQ(c.codePage, "WPC1252");

    // A new screen shows what was saved.
    TfrmImpressoras g(app.ctx());
    EXPECT_EQ(w<QLineEdit>(&g, "edtHostEtiqueta")->text(), "192.168.0.50");
    EXPECT_EQ(w<QComboBox>(&g, "cbColunas")->currentData().toString(), "42");
}

TEST_F(TelasImpressao, TestPrintsGoToThePrinterOnScreen)
{
    StubImpressora stub;
    ASSERT_TRUE(stub.iniciar());
    TestApp app(db());
    app.settings().setValue(QStringLiteral("paths/root"), app.root());
    TfrmImpressoras f(app.ctx());
    escolher(&f, "cbLinguagemEtiqueta", QStringLiteral("EPL"));
    w<QLineEdit>(&f, "edtHostEtiqueta")->setText(QStringLiteral("127.0.0.1"));
    w<QSpinBox>(&f, "edtPortaEtiqueta")->setValue(stub.porta());
    f.btnImprimirTesteClick();
    // The test print is sent asynchronously; the wait ends once enviando() is false.
    esperarFim([&] { return f.enviando(); });
    const QByteArray job = stub.trabalho(1);
    EXPECT_TRUE(job.startsWith("\nN\nI8,A,001\n")) << job.toStdString();
    EXPECT_TRUE(job.contains(",E30,")) << job.toStdString();
    // situacao reports where the job went once the send finished.
    EXPECT_TRUE(f.situacao().startsWith(QStringLiteral("Enviado à impressora 127.0.0.1"))) << f.situacao().toStdString();

    // Switching to the receipt tab makes the test print use the receipt profile.
    w<QTabWidget>(&f, "PageControl1")->setCurrentIndex(1);
    escolher(&f, "cbLinguagemCupom", QStringLiteral("ESC/POS"));
    escolher(&f, "cbDestinoCupom", QStringLiteral("arquivo"));
    w<QLineEdit>(&f, "edtArquivoCupom")->setText(QStringLiteral("bkp/teste.bin"));
    f.btnImprimirTesteClick();
    esperarFim([&] { return f.enviando(); });
    const QByteArray cupom = lerArquivo(QDir(app.root()).filePath(QStringLiteral("bkp/teste.bin")));
    EXPECT_TRUE(cupom.startsWith(QByteArray::fromHex("1b401b7403"))) << cupom.toHex().toStdString();
    EXPECT_TRUE(cupom.contains(escpos::codificar(QStringLiteral("Acentuação: áéíóú"), QStringLiteral("CP860"))));
    // The receipt test job ends with the cut bytes.
    EXPECT_TRUE(cupom.endsWith(QByteArray::fromHex("1d564200")));
    EXPECT_TRUE(app.prompter().records().empty()) << app.prompter().texts().join(" | ").toStdString();
}

TEST_F(TelasImpressao, TagsOfThreeProductsByCodeAndScanGoInOneJob)
{
    StubImpressora stub;
    ASSERT_TRUE(stub.iniciar());
    TestApp app(db());
    perfilEtiquetaNaRede(app.settings(), stub.porta());
    TfrmEtiquetas f(app.ctx());
    auto* cod = w<QLineEdit>(&f, "edtCodProd");
    auto* qt = w<QSpinBox>(&f, "edtQuantidade");
    // The quantity applies to the next product added; the later items come in with 1, as the
    // checks show.
    qt->setValue(2);
    cod->setText(QStringLiteral("1"));
    f.edtCodProdExit();
    cod->setText(QStringLiteral("7891234500021"));  // product 2 scanned
    f.edtCodProdExit();
    cod->setText(QStringLiteral("100001"));  // the shop's own code of product 12
    f.edtCodProdExit();
    EXPECT_TRUE(app.prompter().records().empty()) << app.prompter().texts().join(" | ").toStdString();
    // An unknown code adds nothing and is reported, leaving three items.
    cod->setText(QStringLiteral("999999"));
    f.edtCodProdExit();
    EXPECT_TRUE(app.prompter().said(QStringLiteral("Produto não encontrado: 999999")));
    ASSERT_EQ(f.itens().size(), 3u);
    EXPECT_EQ(f.itens()[0].dados.codprod, 1);
    EXPECT_EQ(f.itens()[0].quantidade, 2);
    EXPECT_EQ(f.itens()[1].dados.codprod, 2);
    EXPECT_EQ(f.itens()[1].quantidade, 1);
    EXPECT_EQ(f.itens()[2].dados.codprod, 12);
    // The tag price is the product's punit, parsed from the database text the same way.
    EXPECT_EQ(f.itens()[0].dados.preco, *Decimal::parse(db().scalar(u"select punit from cadprod where codprod=1").toString()));
    // The preview is of the last one added, and reads as its code.
    EXPECT_EQ(lerComZbar(f.previaAtual()), "CODE-128:100001");

    app.prompter().clear();
    f.btnImprimirClick();
    esperarFim([&] { return f.enviando(); });
    // The bytes received equal f.trabalho(): three labels in one job, ^PQ2 for the first product's
    // copies, an EAN for the scanned one and set C Code 128 for 100001.
    const QByteArray job = stub.trabalho(1);
    EXPECT_EQ(job, f.trabalho());
    EXPECT_EQ(job.count("^XA"), 3);
    EXPECT_TRUE(job.contains("^PQ2\n"));
    EXPECT_TRUE(job.contains("^BEN,") && job.contains("^FD>;100001^FS"));
    EXPECT_TRUE(app.prompter().records().empty()) << app.prompter().texts().join(" | ").toStdString();
}

TEST_F(TelasImpressao, AnOrdersItemsGiveOneTagPerPiece)
{
    TestApp app(db());
    TfrmEtiquetas f(app.ctx());
    // The lowest-numbered order with positive quantities; the expected items sum qt per product in
    // the order of their first item.
    const qint64 numped = db().scalar(u"SELECT MIN(numped) FROM pedidoitens WHERE qt > 0").toLongLong();
    const Rows esperados = db().query(u"SELECT codprod, SUM(qt) qt FROM pedidoitens WHERE numped = ? AND qt > 0"
                                      u" GROUP BY codprod ORDER BY MIN(coditem)", {numped});
    ASSERT_FALSE(esperados.empty());
    app.prompter().type(QString::number(numped));
    f.btnPedidoClick();
    ASSERT_EQ(f.itens().size(), esperados.size());
    for (size_t i = 0; i < esperados.size(); ++i) {
        EXPECT_EQ(f.itens()[i].dados.codprod, esperados[i].integer(u"codprod"));
        EXPECT_EQ(f.itens()[i].quantidade, esperados[i].decimal(u"qt").toInt());
    }
    // Invalid and unknown numbers only produce messages; the list keeps the items already loaded.
    app.prompter().type(QStringLiteral("abc"));
    f.btnPedidoClick();
    EXPECT_TRUE(app.prompter().said(QStringLiteral("Número de pedido inválido: abc")));
    app.prompter().type(QStringLiteral("999999"));
    f.btnPedidoClick();
    EXPECT_TRUE(app.prompter().said(QStringLiteral("O pedido 999999 não existe ou não tem itens.")));
    EXPECT_EQ(f.itens().size(), esperados.size());
}

TEST_F(TelasImpressao, AResellerBagGivesOneTagPerPieceStillWithTheReseller)
{
    TestApp app(db());
    const Rows prods = db().query(u"SELECT codprod FROM cadprod ORDER BY codprod LIMIT 3");
    ASSERT_EQ(prods.size(), 3u);
    // A bag for customer 5 at branch 1 with status 'A', dated today.
    db().exec(u"INSERT INTO maleta (codcli, codfilial, status, dtemissao) VALUES (5, 1, 'A', CURDATE())");
    const qint64 bag = db().scalar(u"SELECT MAX(codmaleta) FROM maleta").toLongLong();
    // Piece by piece: 3 sent, 1 back -> 2; 2.5 sent -> 3 (a fraction gets its
    // tag); 2 sent, 1 back, 1 settled -> none.
    const char* qts[][3] = {{"3", "1", "0"}, {"2.5", "0", "0"}, {"2", "1", "1"}};
    // Each row gives the quantity sent, returned and settled for one of the first three products.
    for (size_t i = 0; i < 3; ++i)
        db().exec(u"INSERT INTO maletaitens (codmaleta, codprod, qt, punit, qtdevolvida, qtbaixada) VALUES (?, ?, ?, 10, ?, ?)",
                  {bag, prods[i].integer(u"codprod"), qts[i][0], qts[i][1], qts[i][2]});
    TfrmEtiquetas f(app.ctx());
    auto* b = w<QPushButton>(&f, "btnMaleta");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->text(), QStringLiteral("Itens da Maleta [F7]"));
    app.prompter().type(QString::number(bag));
    f.btnMaletaClick();
    // The third product has nothing left with the reseller, so only two items come in.
    ASSERT_EQ(f.itens().size(), 2u);
    EXPECT_EQ(f.itens()[0].dados.codprod, prods[0].integer(u"codprod"));
    EXPECT_EQ(f.itens()[0].quantidade, 2);
    EXPECT_EQ(f.itens()[1].dados.codprod, prods[1].integer(u"codprod"));
    EXPECT_EQ(f.itens()[1].quantidade, 3);
    for (const auto& [typed, said] : {std::pair{QStringLiteral("x1"), QStringLiteral("Número de maleta inválido: x1")},
                                      std::pair{QStringLiteral("999999"),
                                                QStringLiteral("A maleta 999999 não existe ou não tem peças com a revendedora.")}}) {
        app.prompter().type(typed);
        f.btnMaletaClick();
        EXPECT_TRUE(app.prompter().said(said)) << app.prompter().texts().join(" | ").toStdString();
    }
    EXPECT_EQ(f.itens().size(), 2u);
}

TEST_F(TelasImpressao, AFailedJobIsKeptAndSentAgain)
{
    TestApp app(db());
    quint16 porta = 0;
    {
        QTcpServer livre;
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
        porta = livre.serverPort();
    }
    perfilEtiquetaNaRede(app.settings(), porta);
    TfrmEtiquetas f(app.ctx());
    // Adds product 5 with 4 copies directly, without the code field.
    ASSERT_TRUE(f.Adicionar(QStringLiteral("5"), 4));
    f.btnImprimirClick();
    esperarFim([&] { return f.enviando(); });
    // Exactly one message: the refusal reported by the send.
    ASSERT_EQ(app.prompter().records().size(), 1u);
    EXPECT_TRUE(app.prompter().last().text.startsWith(QStringLiteral("A impressora 127.0.0.1:%1 recusou a conexão.").arg(porta)));
    EXPECT_EQ(f.itens().size(), 1u);
    // The items are kept and the print button is enabled again, so the same job can be resent.
    EXPECT_TRUE(w<QPushButton>(&f, "btnImprimir")->isEnabled());

    StubImpressora stub;
    ASSERT_TRUE(stub.iniciar(porta));
    f.btnImprimirClick();
    esperarFim([&] { return f.enviando(); });
    EXPECT_EQ(stub.trabalho(1), f.trabalho());
    // Once StubImpressora listens on that port, the resend arrives whole, with ^PQ4 from the 4
    // copies.
    EXPECT_TRUE(stub.trabalho(1).contains("^PQ4\n"));
}

