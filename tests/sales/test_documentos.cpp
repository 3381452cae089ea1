// The printed documents of a saved order: golden text pages, the choice of
// documents by the branch's parameters, the laser PDF.
#include "DocumentoLaser.h"
#include "DocumentosDoPedido.h"
#include "DocumentosStore.h"
#include "DocumentosTexto.h"
#include "Sobreposicao.h"
#include "TestApp.h"
#include "TestDb.h"
#include "test_documentos_golden.h"
#include "frmPreview.h"
#include "frmVendaDeProdutos.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include "TextReport.h"
#include "Formato.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Parses a decimal literal and dereferences the result with no check, so every literal handed to
// it, such as an Item's qt or punit, must parse.
Decimal d(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }

// One line of a test order. The amounts stay as text literals and are parsed with d only when cria
// needs them; brace lists fill the fields in declaration order, so {desc, und, qt, punit, peso,
// dimensao, largura, altura}.
struct Item {
    QString descricao;
    QString und = QStringLiteral("UN");
    const char* qt = "1";
    const char* punit = "10";
    const char* peso = "0";
    // An empty dimension is written to pedidoitens as NULL rather than as an empty string (see
    // cria).
    QString dimensao = {};
    const char* largura = "0";
    const char* altura = "0";
};

struct Pedido {
    // Only the number is required, so Pedido{103} followed by assignments and Pedido{140, "I",
    // aneis(30)} both work; the type defaults to "O".
    Pedido(qint64 n, QString t = QStringLiteral("O"), std::vector<Item> i = {}) : numped(n), tipo(std::move(t)), itens(std::move(i)) {}
    qint64 numped;  // fixed, so that the pages read the same in any order of the tests
    QString tipo;
    std::vector<Item> itens;
    // The global discount as a literal; cria subtracts it from the gross when no liquido is given,
    // and always stores it as vldesconto.
    const char* desconto = "0";
    const char* liquido = nullptr;  // null: gross − discount
    const char* origin = nullptr;   // null: the net
    QString obs = QStringLiteral("Entregar pela manhã");
};

// A fixed instant handed to the documents as "now" through dados and grade, so the print date in
// the golden pages is the same on every run.
const QDateTime kAgora(QDate(2026, 3, 9), QTime(10, 30, 0));

}  // namespace

// Every test here writes orders with fixed numbers into the demo database and reads them back
// through DocumentosStore, so each document sees what a saved order holds.
class Documentos : public DbSuite<TestDb::WithDemo> {
protected:
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        // Orders made by the screen number far above the fixed ones of these tests.
        db().exec(u"ALTER TABLE pedido AUTO_INCREMENT = 50000");
        // Customer 9001 is added once for the suite; every order cria writes belongs to it, and
        // its CNPJ, reference point and long fields are what the header tests look for.
        db().exec(u"INSERT INTO cadcliente (codcli, cliente, fantasia, endereco, numero, bairro, cidade, uf, cep, tel1, cnpj, cpf, ie,"
                  u" PontoReferencia) VALUES (9001, 'JOIAS BRILHO LTDA', 'BRILHO', 'RUA DAS FLORES', '45', 'CENTRO', 'LIMEIRA',"
                  u" 'SP', '13480-000', '(19) 3441-2233', '11.222.333/0001-81', NULL, '417.000.111.222', 'AO LADO DO BANCO')");
    }

    // An order of customer 9001 with its items (each a product of its own),
    // dated 09/03/2026, seller 2, typed by ADMIN.
    static qint64 cria(const Pedido& p)
    {
        // The gross is the sum of qt × punit, e.g. aneis(14): 14 × 2 × 10 = 280; a discount of 28
        // then makes the net 252.
        Decimal bruto;
        for (const Item& i : p.itens)
            bruto += d(i.qt) * d(i.punit);
        // An explicit liquido above the gross is how the surcharge tests are built: 110 against an
        // origin of 100 leaves a surcharge of 10.
        const Decimal liquido = p.liquido ? d(p.liquido) : bruto - d(p.desconto);
        const Decimal origin = p.origin ? d(p.origin) : liquido;
        const qint64 numped = p.numped;
        int seq = 0;
        // The header, the products and the items go in one transaction, so a failing insert leaves
        // no half-written order behind.
        db().transact([&] {
            db().exec(u"INSERT INTO pedido (numped, codcli, cliente, codfunc, codusur, usuariodig, codfilial, tipopedido, dtpedido, dtprevisao,"
                      u" CodForma, codmoeda, ModFrete, vltotal, vldesconto, vlliquido, vlorigin, obs2)"
                      u" VALUES (?, 9001, 'MARIA DO BALCAO', 2, 1, 'ADMIN', 1, ?, '2026-03-09', '2026-03-16', 2, 1, '9', ?, ?, ?, ?, ?)",
                      {numped, p.tipo, bruto.toString(), QString::fromLatin1(p.desconto), liquido.toString(), origin.toString(), p.obs});
            for (const Item& i : p.itens) {
                // Product numbers derive from the order: order 111 gets 11101 and 11102, which the
                // grade test writes into itensfabricacao, and the long-text test selects them by
                // the range numped × 100 to numped × 100 + 99; up to 99 items stay inside that
                // range.
                const qint64 codprod = numped * 100 + ++seq;
                db().exec(u"INSERT INTO cadprod (codprod, descricao, Referencia, und, peso, Veiculo) VALUES (?, ?, ?, ?, ?, 'N')",
                          {codprod, i.descricao, QStringLiteral("REF-%1").arg(codprod), i.und, QString::fromLatin1(i.peso)});
                // Each item's net value is its own qt × punit; the global discount is kept only in
                // the header.
                db().exec(u"INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit, vlliq, dimensao, largura, altura)"
                          u" VALUES (?, 9001, ?, ?, ?, ?, ?, ?, ?)",
                          {numped, codprod, QString::fromLatin1(i.qt), QString::fromLatin1(i.punit),
                           (d(i.qt) * d(i.punit)).toString(), i.dimensao.isEmpty() ? QVariant() : QVariant(i.dimensao),
                           QString::fromLatin1(i.largura), QString::fromLatin1(i.altura)});
            }
        });
        return numped;
    }

    // Gathers what a document prints from the store as the program reads it: header, items,
    // payment forms and company 1, with a fixed login and kAgora, so the text output does not
    // depend on who runs the test or when.
    static DadosDocumento dados(qint64 numped)
    {
        DocumentosStore s(db());
        DadosDocumento r;
        r.cab = s.cabecalho(numped);
        r.itens = s.itens(numped, true);
        r.formas = s.formasPagamento(numped);
        r.empresa = db().first(u"SELECT * FROM cadempresa WHERE codempresa = 1");
        r.login = QStringLiteral("ADMIN");
        r.agora = kAgora;
        return r;
    }

    // Line n (1-based) of a page as plain text.
    static QString linha(const TextReport& rep, int page, int n)
    {
        // A line number past the end of the page gives an empty string, so a test reading a short
        // page fails on the comparison instead of an index.
        const QStringList l = rep.toText(page).split(u'\n');
        return n <= l.size() ? l[n - 1] : QString();
    }
    // Compares a page with its golden text line by line, so that a
    // difference names its line.
    static void confere(const TextReport& rep, int page, const char* golden)
    {
        const QStringList got = rep.toText(page).split(u'\n');
        QStringList want = QString::fromUtf8(golden).split(u'\n');
        // The golden texts are raw strings that open with a newline right after R"(, so the empty
        // first element that split yields is dropped before comparing.
        if (!want.isEmpty() && want.first().isEmpty())
            want.removeFirst();
        for (qsizetype i = 0; i < std::max(got.size(), want.size()); ++i)
            EXPECT_EQ(i < got.size() ? got[i] : QStringLiteral("<none>"), i < want.size() ? want[i] : QStringLiteral("<none>"))
                << "page " << page << " line " << i + 1;
    }
    // The text printed at (line, column) of a page, as it comes out.
    static QString em(const TextReport& rep, int page, int line, int column)
    {
        for (const PrintedText& t : rep.texts(page))
            if (t.line == line && t.column == column)
                return rep.finalText(t);
        return QStringLiteral("<none>");
    }
    // The branch's document flags in the database, as another workstation
    // sets them; the old values come back when the test ends.
    struct Documentos_ {
        // Reads the seven flags of branch 1 into antes before overwriting them all with one value;
        // the destructor writes back those read values, so the scope of an object decides how long
        // the flags hold.
        explicit Documentos_(const char* valor)
        {
            antes = db().first(u"SELECT ImpLaser, ImpCupom, ImpMatricial, ImpRomaneio, ImpComFotos, ImpComEntrega, ImpOSGrafica"
                               u" FROM cadparametos WHERE CodFilial = 1");
            const QString v = QString::fromLatin1(valor);
            db().exec(u"UPDATE cadparametos SET ImpLaser = ?, ImpCupom = ?, ImpMatricial = ?, ImpRomaneio = ?, ImpComFotos = ?,"
                      u" ImpComEntrega = ?, ImpOSGrafica = ? WHERE CodFilial = 1",
                      {v, v, v, v, v, v, v});
        }
        ~Documentos_()
        {
            db().exec(u"UPDATE cadparametos SET ImpLaser = ?, ImpCupom = ?, ImpMatricial = ?, ImpRomaneio = ?, ImpComFotos = ?,"
                      u" ImpComEntrega = ?, ImpOSGrafica = ? WHERE CodFilial = 1",
                      {antes.value(u"ImpLaser"), antes.value(u"ImpCupom"), antes.value(u"ImpMatricial"), antes.value(u"ImpRomaneio"),
                       antes.value(u"ImpComFotos"), antes.value(u"ImpComEntrega"), antes.value(u"ImpOSGrafica")});
        }
        Row antes;
    };
    // n rings named with a two-digit number, two units at 10 each, so every line is worth 20: 46
    // rings give 920, 40 rings give 800.
    static std::vector<Item> aneis(int n)
    {
        std::vector<Item> v;
        for (int i = 1; i <= n; ++i)
            v.push_back({QStringLiteral("ANEL SOLITARIO %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("UN"), "2", "10", "0.005"});
        return v;
    }
};

// A receipt order ("I"): 2 × 10 + 1 × 35.5 = 55.5 gross, less 5.5 of discount, is 50 net.
static Pedido pedidoCupom()
{
    Pedido p{103};
    p.tipo = QStringLiteral("I");
    p.itens = {{QStringLiteral("ANEL SOLITARIO"), QStringLiteral("UN"), "2", "10"},
               {QStringLiteral("BRINCO ARGOLA"), QStringLiteral("PR"), "1", "35.5"}};
    p.desconto = "5.5";
    return p;
}

// A job order with a second item sold by the square metre: 1.2 wide by 0.5 high gives the 0.6 of
// its quantity, and 0.6 × 80 = 48.
static Pedido pedidoOS()
{
    Pedido p{104};
    p.itens = {{QStringLiteral("CARTAO DE VISITA"), QStringLiteral("MIL"), "2", "45"},
               {QStringLiteral("LONA IMPRESSA"), QStringLiteral("M2"), "0.6", "80", "0", QStringLiteral("120X50"), "1.2", "0.5"}};
    p.obs = QStringLiteral("Arte aprovada por e-mail");
    return p;
}

// Fourteen rings with a discount of 28: the item rows run past the first page, and the totals
// appear only on the second, as the golden texts show.
TEST_F(Documentos, QuotationOfFourteenItemsBreaksAfterLine28AndPrintsTheFooterOnTheLastPage)
{
    Pedido p{101};
    p.itens = aneis(14);
    p.desconto = "28";
    TextReport rep;
    documentos::orcamento(rep, dados(cria(p)));
    ASSERT_EQ(rep.pageCount(), 2);
    confere(rep, 1, kOrcamento1);
    confere(rep, 2, kOrcamento2);
    EXPECT_TRUE(rep.refusals().isEmpty());
    EXPECT_EQ(rep.caption, "Orçamento");
    // The quotation is a 33-line by 96-column text page.
    EXPECT_EQ(rep.lines, 33);
    EXPECT_EQ(rep.columns, 96);
}

// Each line's net share of the global discount is printed next to its gross value.
TEST_F(Documentos, QuotationLinesCarryTheirShareOfTheGlobalDiscount)
{
    // 10 off 100: every line loses 10 %.
    Pedido p{102};
    p.itens = {{QStringLiteral("A PULSEIRA"), QStringLiteral("UN"), "2", "10"}, {QStringLiteral("B CORRENTE"), QStringLiteral("UN"), "1", "80"}};
    p.desconto = "10";
    TextReport rep;
    documentos::orcamento(rep, dados(cria(p)));
    EXPECT_EQ(em(rep, 1, 16, 80), "18,00");
    EXPECT_EQ(em(rep, 1, 16, 89), "20,00");
    EXPECT_EQ(em(rep, 1, 17, 80), "72,00");
    EXPECT_EQ(em(rep, 1, 17, 89), "80,00");
    EXPECT_EQ(em(rep, 1, 30, 88), "10,00");  // % Desconto
    EXPECT_EQ(em(rep, 1, 31, 88), "10,00");  // Total Desconto
    EXPECT_EQ(em(rep, 1, 32, 88), "90,00");
    EXPECT_TRUE(rep.refusals().isEmpty());
}

TEST_F(Documentos, QuotationShowsASurchargeInsteadOfADiscount)
{
    // Net 110 against an origin of 100 is a surcharge of 10, printed in the place of the discount
    // line.
    Pedido p{106};
    p.itens = {{QStringLiteral("COLAR"), QStringLiteral("UN"), "1", "100"}};
    p.liquido = "110";
    p.origin = "100";
    TextReport rep;
    documentos::orcamento(rep, dados(cria(p)));
    EXPECT_EQ(em(rep, 1, 31, 70), "$ Acrescimo....:");
    EXPECT_EQ(em(rep, 1, 31, 88), "10,00");
    EXPECT_EQ(em(rep, 1, 32, 88), "110,00");
}

TEST_F(Documentos, ReceiptWithDownPaymentAndTwoInstalments)
{
    // The receipt order's payment plan: a down payment of 14 and two instalments of 20, stored out
    // of date order, plus one row of plan type 2 that the receipt leaves out.
    const qint64 n = cria(pedidoCupom());
    // Another plan (tipo 2) is not part of the receipt; instalments go by due date.
    db().exec(u"INSERT INTO cadformapag (numped, tipo, entrada, forma, valor, dtvencimento) VALUES"
              u" (?, 1, 'N', 'BOLETO 2/2', 20, '2026-05-09'), (?, 1, NULL, 'BOLETO 1/2', 20, '2026-04-09'),"
              u" (?, 1, 'S', 'DINHEIRO', 14, '2026-03-09'), (?, 2, 'S', 'OUTRO PLANO', 99, '2026-03-09')",
              {n, n, n, n});
    TextReport rep;
    documentos::cupom(rep, dados(n));
    // Setting TRESSOLAS_PDF_DIR also writes the page as a PDF for a person to inspect; the
    // assertions do not depend on it.
    if (const QString dir = qEnvironmentVariable("TRESSOLAS_PDF_DIR"); !dir.isEmpty())
        rep.savePdf(dir + QStringLiteral("/cupom.pdf"));  // to look at
    ASSERT_EQ(rep.pageCount(), 1);
    confere(rep, 1, kCupom);
    EXPECT_TRUE(rep.refusals().isEmpty());
    EXPECT_EQ(rep.columns, 48);
    // The roll ends at the receipt's last line.
    EXPECT_EQ(rep.lines, 44);  // four lines below the last text
    // An 80 mm roll whose height follows the text, so a one-page receipt stays well below 220 mm.
    EXPECT_NEAR(rep.paper.size(QPageSize::Millimeter).width(), 80, 0.5);
    EXPECT_LT(rep.paper.size(QPageSize::Millimeter).height(), 220);
}

TEST_F(Documentos, ReceiptSurchargeLine)
{
    // Gross 40 and net 45 with no discount: the receipt prints a surcharge of 5 and 45 to pay.
    Pedido p{107};
    p.tipo = QStringLiteral("I");
    p.itens = {{QStringLiteral("TORNOZELEIRA"), QStringLiteral("UN"), "1", "40"}};
    p.liquido = "45";
    TextReport rep;
    documentos::cupom(rep, dados(cria(p)));
    EXPECT_EQ(linha(rep, 1, 23), "(+) Acrescimo Global....:                   5,00");
    EXPECT_EQ(linha(rep, 1, 24), "VALOR A PAGAR R$........:                  45,00");
    // Without a payment plan the thanks follow the totals.
    EXPECT_EQ(linha(rep, 1, 26), QString(48, u'-'));
    EXPECT_EQ(linha(rep, 1, 27), "           Obrigado pela preferencia");
}

TEST_F(Documentos, JobOrderPrintsTheDimensionsOfAnM2Item)
{
    TextReport rep;
    documentos::orcamentoOS(rep, dados(cria(pedidoOS())));
    ASSERT_EQ(rep.pageCount(), 1);
    confere(rep, 1, kOS);
    EXPECT_EQ(em(rep, 1, 19, 66), "AREA: 0,60");
    EXPECT_EQ(em(rep, 1, 19, 77), "LARGURA: 1,20");
    EXPECT_EQ(em(rep, 1, 19, 87), "ALTURA: 0,50");
    EXPECT_TRUE(rep.refusals().isEmpty());
    EXPECT_EQ(rep.linesPerInch, 8);
}

TEST_F(Documentos, JobOrderKeepsAnM2ItemOnOnePage)
{
    // 22 single-line items fill lines 16..37; the M2 item needs three lines.
    Pedido p{108};
    // Names start with "A" and the M2 item with "Z", so it is the last item in the order the
    // document lists them.
    for (int i = 1; i <= 22; ++i)
        p.itens.push_back({QStringLiteral("A FOLHETO %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("MIL"), "1", "10"});
    p.itens.push_back({QStringLiteral("Z LONA"), QStringLiteral("M2"), "1", "10", "0", QStringLiteral("100X100"), "1", "1"});
    TextReport rep;
    documentos::orcamentoOS(rep, dados(cria(p)));
    ASSERT_EQ(rep.pageCount(), 2);
    EXPECT_EQ(linha(rep, 1, 39), "Continua....");
    EXPECT_EQ(em(rep, 2, 17, 28), "Z LONA 100X100");
    EXPECT_EQ(em(rep, 2, 18, 66), "AREA: 1,00");
    EXPECT_TRUE(rep.refusals().isEmpty());
}

TEST_F(Documentos, PackingListAndDeliveryOrder)
{
    // Fourteen rings (280 gross, 28 off, 252 net) shared by the packing list and the delivery
    // order, both built from one DadosDocumento.
    Pedido p{109};
    p.itens = aneis(14);
    p.desconto = "28";
    const DadosDocumento dd = dados(cria(p));
    TextReport rom;
    documentos::romaneio(rom, dd);
    ASSERT_EQ(rom.pageCount(), 1);
    confere(rom, 1, kRomaneio);
    EXPECT_TRUE(rom.refusals().isEmpty());
    TextReport ent;
    documentos::pedidoEntrega(ent, dd);
    ASSERT_EQ(ent.pageCount(), 1);
    // On the delivery order the description is padded with dots to its column's width.
    EXPECT_EQ(em(ent, 1, 16, 14), "ANEL SOLITARIO 01" + QString(58, u'.'));
    EXPECT_EQ(em(ent, 1, 57, 128), "280,00");
    EXPECT_EQ(em(ent, 1, 58, 128), "28,00");
    EXPECT_EQ(em(ent, 1, 59, 128), "252,00");
    EXPECT_EQ(em(ent, 1, 12, 1), "Referenc: AO LADO DO BANCO");
    EXPECT_TRUE(ent.refusals().isEmpty());
}

TEST_F(Documentos, LongPackingListContinuesOnTheNextPage)
{
    Pedido p{110};
    // Rows 17 to 61 hold 45 rings; the 46th goes to page 2 after "Continua....", and the page-2
    // total is all 46 × 20 = 920.
    p.itens = aneis(46);  // lines 17..61, then one more
    TextReport rom;
    documentos::romaneio(rom, dados(cria(p)));
    ASSERT_EQ(rom.pageCount(), 2);
    EXPECT_EQ(em(rom, 1, 61, 25), "ANEL SOLITARIO 45");
    EXPECT_EQ(linha(rom, 1, 63), "Continua....");
    EXPECT_EQ(em(rom, 2, 17, 25), "ANEL SOLITARIO 46");
    EXPECT_EQ(em(rom, 2, 64, 88), "920,00");
    EXPECT_TRUE(rom.refusals().isEmpty());
}

TEST_F(Documentos, ProductionGradeWithLineAndBlockTotals)
{
    // Order 111 of type "R" gets products 11101 and 11102 from cria, the codes the grade rows
    // below name.
    const qint64 n = cria({111, QStringLiteral("R"), {{QStringLiteral("CAMISETA"), QStringLiteral("UN"), "1", "30"}, {QStringLiteral("BONE"), QStringLiteral("UN"), "1", "20"}}});
    // The grade rows of the second product use item1 + 1, taking the two items of the order to
    // have consecutive codes.
    const qint64 item1 = db().scalar(u"SELECT MIN(coditem) FROM pedidoitens WHERE numped=?", {n}).toLongLong();
    // Two rows of the same cell add up; a null print is a blank one.
    db().exec(u"INSERT INTO itensfabricacao (coditem, codprod, numped, Qtde, cor, tamanho, serigrafia) VALUES"
              u" (?, 11101, ?, 3, 'AZUL', 'P', 'LOGO'), (?, 11101, ?, 5, 'AZUL', 'M', 'LOGO'), (?, 11101, ?, 2, 'AZUL', 'M', 'LOGO'),"
              u" (?, 11101, ?, 4, 'BRANCA', 'G', ''), (?, 11102, ?, 6, 'PRETO', 'U', NULL)",
              {item1, n, item1, n, item1, n, item1, n, item1 + 1, n});
    TextReport rep;
    // grade reads the matrix rows itself through DocumentosStore; the result is checked to be true
    // for an order that has them.
    ASSERT_TRUE(documentos::grade(rep, n, DocumentosStore(db()).grade(n), QStringLiteral("ADMIN"), kAgora));
    if (const QString dir = qEnvironmentVariable("TRESSOLAS_PDF_DIR"); !dir.isEmpty())
        rep.savePdf(dir + QStringLiteral("/grade.pdf"));  // to look at
    // AZUL M comes from two rows (5 + 2 = 7), BRANCA's empty print and PRETO's NULL print both
    // show as blank, and each block gets its own sizes and totals.
    confere(rep, 1, R"(
                                 Relacao da Grade Pedido: 111
Impresso por: ADMIN   em: 09/03/2026 10:30:00                                     Pagina: 1 de 1
------------------------------------------------------------------------------------------------

Item: 001 - 011101 - CAMISETA
COR           SERIGRAFIA                 P      M      G                                   TOTAL
AZUL          LOGO                       3      7      0                                      10
BRANCA                                   0      0      4                                       4
Total                                    3      7      4                                      14

Item: 002 - 011102 - BONE
COR           SERIGRAFIA                 U                                                 TOTAL
PRETO                                    6                                                     6
Total                                    6                                                     6)");
    EXPECT_TRUE(rep.refusals().isEmpty());
}

TEST_F(Documentos, ProductionGradeOfAnOrderWithoutMatrixSaysSo)
{
    TestApp app(db());
    DocumentosDoPedido docs;
    // Order 112 is never created, so it has no matrix rows: one warning, and no preview screen
    // opens.
    docs.imprimirGrade(app.ctx(), 112, nullptr);
    ASSERT_EQ(app.prompter().records().size(), 1u);
    EXPECT_EQ(app.prompter().last().text, "Não há pedidos para esta \"OS\". Tente gerar esta \"OS\" novamente.");
    EXPECT_EQ(app.prompter().last().caption, "Atenção");
    EXPECT_TRUE(app.screens().shown.isEmpty());
}

TEST_F(Documentos, ParametersChooseTheDocumentsAndTheirOrder)
{
    using D = DocumentosDoPedido::Documento;
    // One case: the flags turned on, the order type, and the documents expected in the order they
    // come out.
    struct Caso {
        std::vector<const char*> sim;  // the Imp* flags set to 'S'; the others 'N'
        const char* tipo;
        std::vector<D> esperado;
    };
    // The full case lists the flags in reverse yet expects the fixed order laser, receipt,
    // quotation, packing list, delivery, job; a type "E" order or the photo flag alone chooses
    // nothing.
    const std::vector<Caso> casos = {
        {{}, "I", {}},
        {{"ImpLaser"}, "I", {D::LaserPedido}},
        {{"ImpLaser"}, "O", {D::LaserOrcamento}},
        {{"ImpLaser"}, "E", {}},
        {{"ImpComFotos"}, "I", {}},
        {{"ImpOSGrafica", "ImpComEntrega", "ImpRomaneio", "ImpMatricial", "ImpCupom", "ImpLaser", "ImpComFotos"}, "O",
         {D::LaserOrcamento, D::Cupom, D::Orcamento, D::Romaneio, D::Entrega, D::OS}},
        {{"ImpRomaneio", "ImpCupom"}, "I", {D::Cupom, D::Romaneio}},
    };
    const QStringList flags = {"ImpLaser", "ImpCupom", "ImpMatricial", "ImpRomaneio", "ImpComFotos", "ImpComEntrega", "ImpOSGrafica"};
    for (const Caso& c : casos) {
        // A fresh parameters row for each case, so flags set for one case do not carry into the
        // next.
        Row par = db().first(u"SELECT * FROM cadparametos WHERE codempresa = 1");
        for (const QString& f : flags)
            par.set(f, QStringLiteral("N"));
        for (const char* f : c.sim)
            par.set(QString::fromLatin1(f), QStringLiteral("S"));
        // escolhidos reads only the row passed in, so these cases need no database change.
        EXPECT_EQ(DocumentosDoPedido::escolhidos(par, QString::fromLatin1(c.tipo)), c.esperado) << c.sim.size() << " " << c.tipo;
    }
}

TEST_F(Documentos, SavedOrderShowsEachChosenDocumentInItsPreview)
{
    Pedido p{113};
    p.itens = aneis(3);
    const qint64 n = cria(p);
    TestApp app(db());
    // Every document turned on at another workstation after this one logged
    // in: the printout reads the parameters again, as the sales screen does.
    for (const char* f : {"ImpLaser", "ImpCupom", "ImpMatricial", "ImpRomaneio", "ImpComFotos", "ImpComEntrega", "ImpOSGrafica"})
        app.ctx().parametros.set(QString::fromLatin1(f), QStringLiteral("N"));
    // Held in an optional so the flags can be put back in the middle of the test with reset.
    std::optional<Documentos_> todos(std::in_place, "S");
    QStringList vistos;
    // Six screens are expected, each rejected at once; every one records its class name and title.
    for (int i = 0; i < 6; ++i)
        app.screens().expect([&](QDialog& dlg) {
            vistos << dlg.objectName() + QStringLiteral(":") + dlg.windowTitle();
            return int(QDialog::Rejected);
        });
    DocumentosDoPedido().imprimir(app.ctx(), n, nullptr);
    EXPECT_EQ(vistos, QStringList({"TfrmPreviewLaser:Orçamento 113", "TfrmPreview:Impressão de Pedido", "TfrmPreview:Orçamento",
                                   "TfrmPreview:Romaneio", "TfrmPreview:Pedido Entrega", "TfrmPreview:Orçamento OS"}));
    EXPECT_TRUE(app.screens().allStepsUsed());
    EXPECT_TRUE(app.prompter().records().empty());  // no position refused

    // All 'N' now, though the login saw them on: nothing at all.
    todos.reset();
    for (const char* f : {"ImpLaser", "ImpCupom", "ImpMatricial", "ImpRomaneio", "ImpComFotos", "ImpComEntrega", "ImpOSGrafica"})
        app.ctx().parametros.set(QString::fromLatin1(f), QStringLiteral("S"));
    Documentos_ nenhum("N");
    DocumentosDoPedido().imprimir(app.ctx(), n, nullptr);
    // Still the six screens of the first run: with the database all "N", this printout shows none,
    // whatever the session's parameters say.
    EXPECT_EQ(app.screens().shown.size(), 6);
}

TEST_F(Documentos, WithPhotosTheTypedCustomerNameReachesTheDocumentsAfterIt)
{
    Pedido p{114};
    p.itens = aneis(1);
    // nomeCliente gives the registered name unless nomeDoPedido is set, and then the name typed on
    // the order, when it reads as a name.
    DadosDocumento dd = dados(cria(p));
    EXPECT_EQ(dd.nomeCliente(), "JOIAS BRILHO LTDA");
    dd.nomeDoPedido = true;
    EXPECT_EQ(dd.nomeCliente(), "MARIA DO BALCAO");
    dd.cab.set(u"clientepedido", QStringLiteral(" ZE "));  // too short to be a name
    EXPECT_EQ(dd.nomeCliente(), "JOIAS BRILHO LTDA");
}

TEST_F(Documentos, LaserOrderPdfHoldsTheItemsAndTotals)
{
    for (const bool orcamento : {false, true}) {
        // Order 115 as an order and 116 as a quotation: 40 rings are 800 gross, less 80 of
        // discount, 720 net.
        Pedido p{orcamento ? 116 : 115};
        p.tipo = orcamento ? QStringLiteral("O") : QStringLiteral("I");
        p.itens = aneis(40);  // two pages
        p.desconto = "80";
        const DadosDocumento dd = dados(cria(p));
        DocumentoLaser laser(dd, orcamento);
        EXPECT_EQ(laser.paginas(), 2);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("laser.pdf"));
        QString erro;
        ASSERT_TRUE(laser.salvaPdf(pdf, &erro)) << erro.toStdString();
        QProcess pt;
        // pdftotext must be on the path; its form feeds split the text into pages, so the totals
        // can be looked for on the last page only.
        pt.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(pt.waitForFinished(30000));
        const QString texto = QString::fromUtf8(pt.readAllStandardOutput());
        const QStringList paginas = texto.split(u'\f', Qt::SkipEmptyParts);
        ASSERT_GE(paginas.size(), 2);
        EXPECT_TRUE(texto.contains(orcamento ? QStringLiteral("ORÇAMENTO") : QStringLiteral("PEDIDO")));
        EXPECT_TRUE(texto.contains(QStringLiteral("JOIAS BRILHO LTDA")));
        EXPECT_TRUE(paginas[0].contains(QStringLiteral("ANEL SOLITARIO 01")));
        EXPECT_TRUE(paginas[1].contains(QStringLiteral("ANEL SOLITARIO 40")));
        EXPECT_TRUE(paginas[1].contains(QStringLiteral("800,00")));     // gross
        EXPECT_TRUE(paginas[1].contains(QStringLiteral("R$ 720,00")));  // net
        EXPECT_TRUE(paginas[1].contains(QStringLiteral("Página 2 de 2")));
        // The net total appears only on the last page, not on the first.
        EXPECT_FALSE(paginas[0].contains(QStringLiteral("R$ 720,00")));
    }
}

namespace {
// What an independent reader (zbarimg) decodes from the last page of a PDF
// rendered at 150 dpi; empty when it finds no code.
QString qrDoPdf(const QString& pdf)
{
    QTemporaryDir dir;
    QProcess r;
    // Renders page 2 alone (with -singlefile only the first page of the range is written) to
    // p.png, which is the last page of the two-page PDFs used here.
    r.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("150"),
                                         QStringLiteral("-singlefile"), QStringLiteral("-l"), QStringLiteral("99"),
                                         QStringLiteral("-f"), QStringLiteral("2"), pdf, dir.filePath(QStringLiteral("p"))});
    r.waitForFinished(60000);
    // A one-page PDF has no page 2, so nothing was written and page 1 is rendered instead.
    if (!QFile::exists(dir.filePath(QStringLiteral("p.png")))) {
        // One page only.
        r.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("150"),
                                             QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("p"))});
        r.waitForFinished(60000);
    }
    QProcess z;
    // zbarimg looks only for QR codes and prints their raw text; when it finds none the output,
    // and so the result, is empty.
    z.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                                        QStringLiteral("-Sqrcode.enable"), dir.filePath(QStringLiteral("p.png"))});
    z.waitForFinished(60000);
    return QString::fromUtf8(z.readAllStandardOutput()).trimmed();
}
}  // namespace

TEST_F(Documentos, PixOrderPrintsItsChargeAsAQrCodeOnTheLaserOrderAndQuotation)
{
    // Paid by PIX (currency 5 of the demo, type PX); branch 1 has its receiver.
    Pedido p{140, QStringLiteral("I"), aneis(30)};  // two pages: the code goes on the last
    p.desconto = "12.34";
    const qint64 n = cria(p);
    // Currency 5 is the demo's PIX currency, so the header now reads as a PIX order.
    db().exec(u"UPDATE pedido SET codmoeda = 5 WHERE numped = ?", {n});
    DocumentosStore store(db());
    DadosDocumento dd = dados(n);
    dd.pix = documentos::pixDoPedido(dd.cab, store.recebedorPix(1));
    // The fields: the net total as the amount, the order as the txid, the
    // receiver of the branch; the reader's text must be the same payload.
    ASSERT_FALSE(dd.pix.isEmpty());
    EXPECT_TRUE(dd.pix.startsWith(QStringLiteral("000201")));
    EXPECT_TRUE(dd.pix.contains(QStringLiteral("0014br.gov.bcb.pix011412345678000195")));
    EXPECT_TRUE(dd.pix.contains(QStringLiteral("5406587.66"))) << dd.pix.toStdString();  // 600 - 12.34
    EXPECT_TRUE(dd.pix.contains(QStringLiteral("5916AURORA SEMIJOIAS6007LIMEIRA")));
    EXPECT_TRUE(dd.pix.contains(QStringLiteral("62100506PED140")));
    // The same payload goes into the QR code of both the order and the quotation, read back from
    // the PDF's last page.
    for (const bool orcamento : {false, true}) {
        DocumentoLaser laser(dd, orcamento);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("pix.pdf"));
        ASSERT_TRUE(laser.salvaPdf(pdf));
        EXPECT_EQ(qrDoPdf(pdf), dd.pix) << (orcamento ? "quotation" : "order");
    }

    // No QR code: paid in cash; PIX at a branch without a receiver.
    const Row semPix = [&] { Row r = dd.cab; r.set(QStringLiteral("tipomoeda"), QStringLiteral("BD")); return r; }();
    EXPECT_TRUE(documentos::pixDoPedido(semPix, store.recebedorPix(1)).isEmpty());
    EXPECT_TRUE(documentos::pixDoPedido(dd.cab, store.recebedorPix(99)).isEmpty());
    // Order 141 keeps the currency cria writes, so it gives no payload and its PDF carries no QR
    // code.
    DadosDocumento dinheiro = dados(cria(Pedido{141, QStringLiteral("I"), aneis(2)}));
    EXPECT_TRUE(documentos::pixDoPedido(dinheiro.cab, store.recebedorPix(1)).isEmpty());
    DocumentoLaser laser(dinheiro, false);
    QTemporaryDir dir;
    ASSERT_TRUE(laser.salvaPdf(dir.filePath(QStringLiteral("d.pdf"))));
    EXPECT_EQ(qrDoPdf(dir.filePath(QStringLiteral("d.pdf"))), QString());
}

TEST_F(Documentos, SavedPixOrderShowsTheQrCodeInTheLaserPreviewItSaves)
{
    // The whole path of a save: the documents read the order, see PIX, read
    // the branch's receiver and the laser preview saves the page with it.
    Pedido p{142, QStringLiteral("O"), aneis(3)};
    // Three rings at 2 × 10 make a net of 60.00, the amount the saved code must hold.
    const qint64 n = cria(p);
    db().exec(u"UPDATE pedido SET codmoeda = 5 WHERE numped = ?", {n});
    TestApp app(db());
    for (const char* f : {"ImpLaser", "ImpCupom", "ImpMatricial", "ImpRomaneio", "ImpComFotos", "ImpComEntrega", "ImpOSGrafica"})
        app.ctx().parametros.set(QString::fromLatin1(f), QStringLiteral("N"));
    // All flags "N" in the database, then only the laser one turned on, so the single expected
    // screen is the laser preview.
    Documentos_ nenhum("N");
    db().exec(u"UPDATE cadparametos SET ImpLaser = 'S' WHERE CodFilial = 1");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("orc.pdf"));
    // The file prompt answers with this path when the preview's save button asks for one.
    app.prompter().chooseFile(pdf);
    app.screens().expect([&](QDialog& dlg) {
        EXPECT_EQ(dlg.objectName(), QStringLiteral("TfrmPreviewLaser"));
        // Clicking the preview's own save button writes the PDF that qrDoPdf reads afterwards.
        if (auto* b = dlg.findChild<QPushButton*>(QStringLiteral("btnSalvarPdf")))
            b->click();
        return int(QDialog::Rejected);
    });
    DocumentosDoPedido().imprimir(app.ctx(), n, nullptr);
    ASSERT_TRUE(app.screens().allStepsUsed());
    const QString lido = qrDoPdf(pdf);
    EXPECT_TRUE(lido.contains(QStringLiteral("62100506PED142"))) << lido.toStdString();
    EXPECT_TRUE(lido.contains(QStringLiteral("540560.00"))) << lido.toStdString();  // 3 x 2 x 10
}

TEST_F(Documentos, SavingAnOrderWithTheQuotationFlagShowsItsPreviewToSaveAndMail)
{
    // Only the dot-matrix flag is on, which for a quotation-type order opens the quotation preview
    // when the order is saved.
    db().exec(u"UPDATE cadparametos SET temcomissao='N', ImpLaser='N', ImpCupom='N', ImpMatricial='S', ImpRomaneio='N',"
              u" ImpComFotos='N', ImpComEntrega='N', ImpOSGrafica='N'");
    TestApp app(db());
    TfrmVendaDeProdutos w(app.ctx());
    w.setDocumentos(std::make_shared<DocumentosDoPedido>());
    w.btnNovoClick();
    // An order made by the screen, numbered from 50000 up by the suite's AUTO_INCREMENT, so it
    // cannot meet the fixed numbers.
    const qint64 n = w.numeroPedido();
    w.edtCodCliente->setText(QStringLiteral("2"));
    w.CarregaCliente();
    w.RadioGroup1->button(0)->setChecked(true);
    w.edtCodProd->setText(QStringLiteral("2"));
    w.edtCodProdExit();
    w.edtQt->setText(QStringLiteral("2"));
    w.edtQtExit();
    w.edtVlUnitExit();
    ASSERT_TRUE(w.btnInserir->isEnabled());
    w.btnInserirClick();

    const QString pdf = app.root() + QStringLiteral("/orcamento-salvo.pdf");
    QString anexo;
    // Inside the preview the PDF is saved to a chosen path, then mailed; the mail step leaves the
    // attachment's path in the session.
    app.screens().expect([&](QDialog& dlg) {
        auto& prev = dynamic_cast<TfrmPreview&>(dlg);
        EXPECT_EQ(prev.windowTitle(), "Orçamento");
        app.prompter().chooseFile(pdf);
        prev.btnSalvarPdfClick();
        prev.btnEmailClick();
        anexo = app.ctx().sessao.arquivoanexo;
        return int(QDialog::Rejected);
    });
    // The single answer is for the closing question; if more were asked the order would stay open
    // and the assertion shows the texts said.
    app.prompter().answer(true);  // "Deseja encerrar esse pedido?"
    w.btnSalvarClick();
    ASSERT_FALSE(w.pedidoAberto()) << app.prompter().texts().join(" | ").toStdString();
    EXPECT_TRUE(app.screens().allStepsUsed());
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(anexo.endsWith(QStringLiteral("Orçamento.pdf"))) << anexo.toStdString();
    EXPECT_TRUE(QFile::exists(anexo));
    EXPECT_EQ(app.ctx().sessao.tituloanexo, "Orçamento");
    QProcess pt;
    pt.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(pt.waitForFinished(30000));
    const QString texto = QString::fromUtf8(pt.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(QStringLiteral("ORCAMENTO")));
    // The order number appears in the PDF padded to ten digits.
    EXPECT_TRUE(texto.contains(FormatFloat(QStringLiteral("0000000000"), Decimal(n))));
    // Without a mail screen in this program the user is told where the PDF is.
    EXPECT_TRUE(app.prompter().saidContaining(QStringLiteral("Orçamento.pdf")) || app.ctx().screens.has(QStringLiteral("TfrmEnvioEmail")));
}

TEST_F(Documentos, AThousandItemOrderPrintsEveryDocumentWithAHandfulOfStatements)
{
    Pedido p{117};
    p.tipo = QStringLiteral("I");
    // A thousand items written in one statement by a recursive query, cycling over products 2 to 6
    // at 10 each.
    db().transact([&] {
        db().exec(u"INSERT INTO pedido (numped, codcli, codusur, tipopedido, dtpedido, vltotal, vlliquido) VALUES (117, 9001, 1, 'I', '2026-03-09', 10000, 10000)");
        db().exec(u"INSERT INTO pedidoitens (numped, codcli, codprod, qt, punit, vlliq)"
                  u" WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)"
                  u" SELECT 117, 9001, 2 + i % 5, 1, 10, 10 FROM n");
    });
    TestApp app(db());
    Documentos_ todos("S");
    for (int i = 0; i < 6; ++i)
        app.screens().expect([](QDialog&) { return int(QDialog::Rejected); });
    const quint64 antes = db().statementCount();
    DocumentosDoPedido().imprimir(app.ctx(), 117, nullptr);
    // Printing all six documents of a thousand-item order takes at most four statements, so the
    // items are read together, not one by one.
    EXPECT_LE(db().statementCount() - antes, 4u);  // parameters, header, items, payment plan
    EXPECT_TRUE(app.screens().allStepsUsed());
}

TEST_F(Documentos, LaserPreviewLooksLikeAPrintedOrder)
{
    Pedido p{118};
    p.tipo = QStringLiteral("I");
    p.itens = aneis(12);
    p.desconto = "24";
    const DadosDocumento dd = dados(cria(p));
    DocumentoLaser laser(dd, false);
    TestApp app(db());
    // The preview is shown and events are processed so the grab holds a painted window.
    TfrmPreviewLaser dlg(laser, app.ctx());
    dlg.resize(1000, 760);
    dlg.show();
    QApplication::processEvents();
    const QImage shot = dlg.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    EXPECT_EQ(dlg.findChild<QLabel*>() != nullptr, true);
    // Page 1 rendered as an image; its corner must be white, and sampling every other pixel must
    // find more than 200 dark ones.
    const QImage page = laser.renderiza(1, 50);
    // The sheet is white around the drawing and holds dark ink where the table is.
    EXPECT_EQ(page.pixelColor(2, 2), QColor(Qt::white));
    int escuros = 0;
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2)
            escuros += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(escuros, 200);
}

// A customer without a CNPJ (none, blank, or only the mask's punctuation)
// gets its CPF on every order document that names the customer's tax id.
TEST_F(Documentos, CustomerWithOnlyACpfGetsItPrinted)
{
    // One quotation order whose customer gets, in turn, a NULL CNPJ, an empty one and one made
    // only of the mask's punctuation, with the same CPF each time.
    const qint64 n = cria(Pedido{120, QStringLiteral("O"), aneis(1)});
    for (const QVariant& cnpj : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("  .   .   /    -  "))}) {
        db().exec(u"UPDATE cadcliente SET cnpj = ?, cpf = '123.456.789-09' WHERE codcli = 9001", {cnpj});
        const DadosDocumento d = dados(n);
        TextReport orc, os, rom, ent;
        documentos::orcamento(orc, d);
        documentos::orcamentoOS(os, d);
        documentos::romaneio(rom, d);
        documentos::pedidoEntrega(ent, d);
        const QString cpf = QStringLiteral("CPF.....:123.456.789-09");
        EXPECT_EQ(em(orc, 1, 9, 55), cpf) << cnpj.toString().toStdString();
        EXPECT_EQ(em(os, 1, 9, 55), cpf);
        EXPECT_EQ(em(rom, 1, 9, 55), cpf);
        EXPECT_EQ(em(ent, 1, 8, 68), cpf);
    }
    // With a CNPJ and no CPF, the CNPJ is printed instead.
    db().exec(u"UPDATE cadcliente SET cnpj = '11.222.333/0001-81', cpf = NULL WHERE codcli = 9001");
    TextReport orc;
    documentos::orcamento(orc, dados(n));
    EXPECT_EQ(em(orc, 1, 9, 55), "CNPJ....:11.222.333/0001-81");
}

// The longest texts the columns hold (customer, seller, payment form,
// descriptions, references, units) stay in their own column on paper, on
// every document; the receipt's item line wraps on its 48-column roll.
TEST_F(Documentos, LongTextsStayInTheirColumnsOnEveryDocument)
{
    // The customer's and the seller's names are saved here and written back at the end of the
    // test.
    const Row cliente = db().first(u"SELECT cliente, fantasia, endereco, bairro, cidade, PontoReferencia FROM cadcliente WHERE codcli = 9001");
    const Row vendedor = db().first(u"SELECT nome FROM cadfunc WHERE codfunc = 2");
    const QString cem = QString(100, u'W');
    db().exec(u"UPDATE cadcliente SET cliente = ?, fantasia = ?, endereco = ?, bairro = ?, cidade = ?, PontoReferencia = ?"
              u" WHERE codcli = 9001",
              {cem, cem, cem, cem, cem, cem});
    db().exec(u"UPDATE cadfunc SET nome = ? WHERE codfunc = 2", {QString(100, u'V')});
    Pedido p{121};
    // A 120-character description (ANEL plus 115 D) and a six-letter unit next to a short item.
    p.itens = {{QStringLiteral("ANEL ") + QString(115, u'D'), QStringLiteral("UNIDAD"), "1", "10"},
               {QStringLiteral("BRINCO CURTO"), QStringLiteral("UN"), "2", "10"}};
    p.obs = QString(200, u'O');
    const qint64 n = cria(p);
    // References are unique: 40 characters, the last two the item's.
    db().exec(u"UPDATE cadprod SET Referencia = CONCAT(REPEAT('R', 38), LPAD(codprod % 100, 2, '0')) WHERE codprod BETWEEN ? AND ?",
              {n * 100, n * 100 + 99});
    DadosDocumento d = dados(n);
    // The registered 100-character name is printed, not the name typed on the order.
    d.nomeDoPedido = false;
    for (auto [nome, documento] : std::initializer_list<std::pair<const char*, void (*)(TextReport&, const DadosDocumento&)>>{
             {"orcamento", documentos::orcamento}, {"os", documentos::orcamentoOS}, {"romaneio", documentos::romaneio},
             {"entrega", documentos::pedidoEntrega}, {"cupom", documentos::cupom}}) {
        SCOPED_TRACE(nome);
        TextReport rep;
        documento(rep, d);
        // Sobreposicoes must list no overlapping texts, no text may be refused, and each document
        // must keep at least a part of the long description.
        EXPECT_EQ(Sobreposicoes(rep), QStringList());
        EXPECT_TRUE(rep.refusals().isEmpty()) << rep.refusals().join(u'\n').toStdString();
        EXPECT_TRUE(rep.toText().contains("DDDDDDDDDD"));
    }
    // On the roll the whole description is there, over as many lines as it takes.
    TextReport cupom;
    documentos::cupom(cupom, d);
    // Line breaks are removed so the description, wrapped over several lines of the roll, can be
    // found whole.
    EXPECT_TRUE(cupom.toText().remove(u'\n').contains(QString(115, u'D'))) << cupom.toText().toStdString();
    db().exec(u"UPDATE cadcliente SET cliente = ?, fantasia = ?, endereco = ?, bairro = ?, cidade = ?, PontoReferencia = ? WHERE codcli = 9001",
              {cliente.value(u"cliente"), cliente.value(u"fantasia"), cliente.value(u"endereco"), cliente.value(u"bairro"),
               cliente.value(u"cidade"), cliente.value(u"PontoReferencia")});
    db().exec(u"UPDATE cadfunc SET nome = ? WHERE codfunc = 2", {vendedor.value(u"nome")});
}
