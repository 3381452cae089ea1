// The bag list and the settlement receipt, page for page, and as PDFs.

#include "Apoio.h"
#include "ImpressosMaleta.h"
#include "TestApp.h"
#include "TestDb.h"

#include <QProcess>

using namespace apoio;

class MaletasImpressos : public DbSuite<TestDb::WithDemo> {};

namespace {
// Dates fixed so the pages do not change with the day they run.
void fixaDatas(Db& db, qint64 cod)
{
    // Fixes the issue and due dates of the bag.
    db.exec(u"UPDATE maleta SET dtemissao='2026-03-02', dtvencimento='2026-04-01' WHERE codmaleta=?", {cod});
    // Only a settled bag gets a settlement date, so the same helper serves both before and after
    // settling.
    db.exec(u"UPDATE maleta SET dtacerto='2026-03-30' WHERE codmaleta=? AND status='F'", {cod});
}

// Saves the report as a PDF and reads its text back with pdftotext in layout mode, writing to
// standard output. If the tool cannot start, the output is empty and the caller's contains checks
// fail.
QString pdfTexto(const TextReport& rep, const QString& path)
{
    EXPECT_TRUE(rep.savePdf(path));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}
}  // namespace

TEST_F(MaletasImpressos, BagListAndSettlementReceiptGoldenPages)
{
    criaProdutos(db());
    // Fixed starting numbers make the bag 501 and the order 9001, as the golden pages print.
    db().exec(u"ALTER TABLE maleta AUTO_INCREMENT=501");
    db().exec(u"ALTER TABLE pedido AUTO_INCREMENT=9001");
    TestApp app(db());
    ResellerStore s(db());
    // Issued at branch 1's price: 3 × 89,90 + 10 × 59,90 + 2 × 500,00 = 1.868,70, for 15 pieces.
    const qint64 cod = emite(s, 2, {{9001, 2}, {9003, 10}, {1, 3}});
    ASSERT_EQ(cod, 501);
    // Issuing stamps today's dates, so they are overwritten before printing.
    fixaDatas(db(), cod);
    TextReport lista;
    ImprimeListaMaleta(lista, app.ctx().empresa, s.maleta(cod), s.itensDaMaleta(cod));
    ASSERT_EQ(lista.pageCount(), 1);
    // No field was refused by the report's layout.
    EXPECT_TRUE(lista.refusals().isEmpty());
    // The expected page, character for character. Descriptions are cut to their column, as with
    // "OUR" on the first item line.
    const QString esperadoLista = QStringList{
        QStringLiteral("Aurora Semijoias                                                   Página 1 de 1"),
        QStringLiteral("                         MALETA DE CONSIGNAÇÃO Nº 501"),
        QStringLiteral("--------------------------------------------------------------------------------"),
        QStringLiteral("Revendedora: 2 - MARIA APARECIDA DOS SANTOS"),
        QStringLiteral("Emissão: 02/03/2026          Vencimento: 01/04/2026"),
        QStringLiteral(""),
        QStringLiteral("Referência   Descrição                                Qtde      Preço      Total"),
        QStringLiteral("--------------------------------------------------------------------------------"),
        QStringLiteral("AN-0001      ANEL SOLITÁRIO ZIRCÔNIA FOLHEADO OUR        3     89,90     269,70"),
        QStringLiteral("MT-9003      BRINCO GOTA CRISTAL FOLHEADO               10     59,90     599,00"),
        QStringLiteral("MT-9001      COLAR RIVIERA ZIRCÔNIA OURO 18K             2    500,00   1.000,00"),
        QStringLiteral("--------------------------------------------------------------------------------"),
        QStringLiteral("Peças: 15                                        Total:                1.868,70"),
        QStringLiteral(""),
        QStringLiteral("Recebi as peças acima em consignação, para acerto até 01/04/2026."),
        QStringLiteral(""),
        QStringLiteral(""),
        QStringLiteral("                   ________________________________________"),
        QStringLiteral("                          MARIA APARECIDA DOS SANTOS")}.join(u'\n');
    // Only page 1 exists, as asserted above.
    const QString pagina = lista.toText(1);
    EXPECT_EQ(pagina, esperadoLista) << pagina.toStdString();

    // Product 1 has all three back, and 9003 has seven back and one lost. 9001 is not listed, so
    // both of its pieces count as sold.
    const ResultadoAcerto r = s.acertaMaleta(cod, {{9003, Decimal(7), Decimal(1)}, {1, Decimal(3), {}}},
                                             {1, 1, 1, QDate(2026, 3, 30)}, quem());
    ASSERT_TRUE(r.recusa.isEmpty());
    // Settling stamps today's date, so it is reset to the golden one.
    fixaDatas(db(), cod);
    TextReport recibo;
    ImprimeReciboAcerto(recibo, app.ctx().empresa, s.maleta(cod), s.itensDaMaleta(cod), true);
    ASSERT_EQ(recibo.pageCount(), 1);
    const QString paginaRecibo = recibo.toText(1);
    // 9003 sells 3 (10 sent − 7 back, with the lost piece charged among them), which comes to
    // 179,70. With 9001's 1.000,00 the sale is 1.179,70; the 30% commission is 353,91, leaving
    // 825,79.
    const QString esperadoRecibo = QStringList{
        QStringLiteral("Aurora Semijoias                                                   Página 1 de 1"),
        QStringLiteral("                            ACERTO DA MALETA Nº 501"),
        QStringLiteral("--------------------------------------------------------------------------------"),
        QStringLiteral("Revendedora: 2 - MARIA APARECIDA DOS SANTOS"),
        QStringLiteral("Emissão: 02/03/2026    Vencimento: 01/04/2026    Acerto: 30/03/2026"),
        QStringLiteral(""),
        QStringLiteral("Referência   Descrição                       Env  Dev Perd Vend            Valor"),
        QStringLiteral("--------------------------------------------------------------------------------"),
        QStringLiteral("AN-0001      ANEL SOLITÁRIO ZIRCÔNIA FOLHEA    3    3    0    0            0,00"),
        QStringLiteral("MT-9003      BRINCO GOTA CRISTAL FOLHEADO     10    7    1    3          179,70"),
        QStringLiteral("MT-9001      COLAR RIVIERA ZIRCÔNIA OURO 18    2    0    0    2        1.000,00"),
        QStringLiteral("--------------------------------------------------------------------------------"),
        QStringLiteral("Enviadas: 15   Devolvidas: 10   Perdidas: 1 (cobradas)   Vendidas: 5"),
        QStringLiteral(""),
        QStringLiteral("                                       Valor vendido:                  1.179,70"),
        QStringLiteral("                                       Comissão (30%):                   353,91"),
        QStringLiteral("                                       Valor a pagar:                    825,79"),
        QStringLiteral(""),
        QStringLiteral("(oitocentos e vinte e cinco Reais e setenta e nove Centavos)"),
        QStringLiteral(""),
        QStringLiteral("Pedido de venda nº 9001"),
        QStringLiteral("Acerto feito por ADMIN."),
        QStringLiteral(""),
        QStringLiteral(""),
        QStringLiteral(""),
        QStringLiteral("                   ________________________________________"),
        QStringLiteral("                          MARIA APARECIDA DOS SANTOS")}.join(u'\n');
    // The amount in words and the order number 9001 must match as well.
    EXPECT_EQ(paginaRecibo, esperadoRecibo) << paginaRecibo.toStdString();

    // The PDFs carry the same words (read back by a tool we did not write).
    const QString pdf = pdfTexto(recibo, app.root() + "/recibo.pdf");
    // The PDF is checked for a few phrases only, not for its layout.
    EXPECT_TRUE(pdf.contains(QStringLiteral("ACERTO DA MALETA"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Valor a pagar:")));
    EXPECT_TRUE(pdfTexto(lista, app.root() + "/lista.pdf").contains(QStringLiteral("MARIA APARECIDA DOS SANTOS")));
    // When set, the variable names a directory where copies of both PDFs are kept for inspection.
    if (qEnvironmentVariableIsSet("TRESSOLAS_KEEP_PDF")) {
        lista.savePdf(qEnvironmentVariable("TRESSOLAS_KEEP_PDF") + "/lista.pdf");
        recibo.savePdf(qEnvironmentVariable("TRESSOLAS_KEEP_PDF") + "/recibo.pdf");
    }
}
