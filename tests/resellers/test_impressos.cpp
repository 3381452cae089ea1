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
    db.exec(u"UPDATE maleta SET dtemissao='2026-03-02', dtvencimento='2026-04-01' WHERE codmaleta=?", {cod});
    db.exec(u"UPDATE maleta SET dtacerto='2026-03-30' WHERE codmaleta=? AND status='F'", {cod});
}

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
    db().exec(u"ALTER TABLE maleta AUTO_INCREMENT=501");
    TestApp app(db());
    ResellerStore s(db());
    const qint64 cod = emite(s, 2, {{9001, 2}, {9003, 10}, {1, 3}});
    ASSERT_EQ(cod, 501);
    fixaDatas(db(), cod);
    TextReport lista;
    ImprimeListaMaleta(lista, app.ctx().empresa, s.maleta(cod), s.itensDaMaleta(cod));
    ASSERT_EQ(lista.pageCount(), 1);
    EXPECT_TRUE(lista.refusals().isEmpty());
    const QString esperadoLista = QStringLiteral(
        "Aurora Semijoias                                                Página 1 de 1\n"
        "                       MALETA DE CONSIGNAÇÃO Nº 501\n"
        "--------------------------------------------------------------------------------\n"
        "Revendedora: 2 - MARIA APARECIDA DOS SANTOS\n"
        "Emissão: 02/03/2026          Vencimento: 01/04/2026\n"
        "\n"
        "Referência   Descrição                                     Qtde      Preço      Total\n");
    const QString pagina = lista.toText(1);
    EXPECT_EQ(pagina, esperadoLista) << pagina.toStdString();

    const ResultadoAcerto r = s.acertaMaleta(cod, {{9003, Decimal(7), Decimal(1)}, {1, Decimal(3), {}}},
                                             {1, 1, 1, QDate(2026, 3, 30)}, quem());
    ASSERT_TRUE(r.recusa.isEmpty());
    fixaDatas(db(), cod);
    TextReport recibo;
    ImprimeReciboAcerto(recibo, app.ctx().empresa, s.maleta(cod), s.itensDaMaleta(cod), true);
    ASSERT_EQ(recibo.pageCount(), 1);
    const QString paginaRecibo = recibo.toText(1);
    const QString esperadoRecibo = QStringLiteral("x");
    EXPECT_EQ(paginaRecibo, esperadoRecibo) << paginaRecibo.toStdString();

    // The PDFs carry the same words (read back by a tool we did not write).
    const QString pdf = pdfTexto(recibo, app.root() + "/recibo.pdf");
    EXPECT_TRUE(pdf.contains(QStringLiteral("ACERTO DA MALETA"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Valor a pagar:")));
    EXPECT_TRUE(pdfTexto(lista, app.root() + "/lista.pdf").contains(QStringLiteral("MARIA APARECIDA DOS SANTOS")));
    if (qEnvironmentVariableIsSet("TRESSOLAS_KEEP_PDF")) {
        lista.savePdf(qEnvironmentVariable("TRESSOLAS_KEEP_PDF") + "/lista.pdf");
        recibo.savePdf(qEnvironmentVariable("TRESSOLAS_KEEP_PDF") + "/recibo.pdf");
    }
}
