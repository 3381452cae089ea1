// The DANFE as a PDF: its texts (pdftotext), its pages, and the access key's
// barcode read back by zbarimg from the rendered page.
#include "Calculo.h"
#include "Certificado.h"
#include "Danfe.h"
#include "FiscalTeste.h"
#include "TestDb.h"  // gtest printing of QString
#include "Xml.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace nfe;
using namespace fiscalteste;

namespace {
// Builds signed, authorized NF-e documents with a chosen number of items, renders them as DANFE
// PDFs, and reads the PDFs back with command-line tools. pdftotext supplies the text, pdfinfo the
// page count, pdftoppm a raster image and zbarimg the decoded barcode. roda runs one tool and
// returns its standard output; procDeTeste builds, signs and wraps the document that DanfePdf
// reads. A separate test checks Code 128 C module widths against hand-computed values.
QString roda(const QString& prog, const QStringList& args)
{
    QProcess p;
    p.start(prog, args);
    p.waitForFinished(60000);
    // Standard error is dropped and the exit code is not checked, so a missing or failing tool
    // shows up as empty or partial text in the assertions that follow.
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray procDeTeste(int itens)
{
    Documento d = documentoPequeno();
    // The small document's first item is the template; each copy gets its own product code and a
    // description carrying its 1-based index, which the page tests search for.
    const Item modelo = d.itens[0];
    d.itens.clear();
    for (int i = 0; i < itens; ++i) {
        Item it = modelo;
        it.codprod = 1000 + i;
        it.xProd = QStringLiteral("Pulseira folheada modelo %1 com fecho gaveta e extensor").arg(i + 1);
        d.itens.push_back(it);
    }
    // Totals are recomputed after the item list is replaced, so the XML built and signed next
    // covers all copies.
    Calcula(d);
    auto cert = Certificado::carrega(le(pki().p12), pki().senha, nullptr);
    const QByteArray nfe = Assina(MontaXml(d), "infNFe", *cert, nullptr);
    // The signed NFe is wrapped in nfeProc with a protNFe whose chNFe is the document's own key;
    // nProt is the protocol number the three-item test expects printed.
    return "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + nfe +
           "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" +
           d.chave.toLatin1() + "</chNFe><dhRecbto>2026-12-13T14:31:02-03:00</dhRecbto><nProt>135260000000123</nProt>"
           "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>";
}
} // namespace

TEST(DanfeNFe, Code128CTemOsModulosDoPadrao)
{
    // Start C (211232), "12" (symbol 12 = 112232), check (105 + 12) % 103 = 14 (122231), stop.
    const std::vector<int> esperado{2, 1, 1, 2, 3, 2, 1, 1, 2, 2, 3, 2, 1, 2, 2, 2, 3, 1, 2, 3, 3, 1, 1, 1, 2};
    EXPECT_EQ(Code128C(QStringLiteral("12")), esperado);
    // Odd-length or non-digit input gives an empty vector, since this code set encodes digits two
    // at a time.
    EXPECT_TRUE(Code128C(QStringLiteral("123")).empty());
    EXPECT_TRUE(Code128C(QStringLiteral("12A4")).empty());
}

TEST(DanfeNFe, TresItensUmaFolhaComChaveLegivel)
{
    QTemporaryDir dir;
    const QByteArray proc = procDeTeste(3);
    const QString pdf = dir.path() + "/danfe3.pdf";
    // DanfePdf returns the number of pages written; three items must fit on one.
    ASSERT_EQ(DanfePdf(proc, pdf), 1);
    const QString texto = roda(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
    EXPECT_TRUE(texto.contains(u"SEM VALOR FISCAL"));
    // The key is printed in eleven groups of four digits; these are the same 44 digits the barcode
    // check below must decode.
    EXPECT_TRUE(texto.contains(u"3526 1211 2223 3300 0181 5500 1000 0000 5714 0516 2736")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"135260000000123"));
    EXPECT_TRUE(texto.contains(u"FOLHA 1/1"));
    EXPECT_TRUE(texto.contains(u"Pulseira folheada modelo 3"));
    EXPECT_TRUE(texto.contains(u"0101")) << "orig + CSOSN";
    // -singlefile writes p.png with no page suffix, the name zbarimg gets next; --raw makes it
    // print only the decoded data, so the trimmed output must equal the key.
    roda(QStringLiteral("pdftoppm"), {"-r", "200", "-png", "-singlefile", pdf, dir.path() + "/p"});
    EXPECT_EQ(roda(QStringLiteral("zbarimg"), {"--quiet", "--raw", dir.path() + "/p.png"}).trimmed(),
              u"35261211222333000181550010000000571405162736");
    // Setting FISCAL_DANFE_DIR keeps a copy of the PDF, because the temporary directory is removed
    // when the test ends.
    if (qEnvironmentVariableIsSet("FISCAL_DANFE_DIR")) QFile::copy(pdf, qEnvironmentVariable("FISCAL_DANFE_DIR") + "/danfe3.pdf");
}

TEST(DanfeNFe, CentoEVinteItensContinuamNasFolhas)
{
    QTemporaryDir dir;
    const QString pdf = dir.path() + "/danfe120.pdf";
    // 120 items must continue over three pages, and the count returned and pdfinfo's Pages line
    // must agree.
    const int folhas = DanfePdf(procDeTeste(120), pdf);
    EXPECT_EQ(folhas, 3);
    EXPECT_TRUE(roda(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b"))));
    const QString texto = roda(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
    // The trailing space keeps "modelo 1" from matching "modelo 10" or "modelo 100", so each of
    // the 120 descriptions is shown to appear.
    for (int i = 1; i <= 120; ++i)
        EXPECT_TRUE(texto.contains(QStringLiteral("Pulseira folheada modelo %1 ").arg(i))) << i;
    EXPECT_TRUE(texto.contains(u"FOLHA 3/3"));
    EXPECT_EQ(texto.count(u"AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"), 3);   // the top line of each page
    if (qEnvironmentVariableIsSet("FISCAL_DANFE_DIR")) QFile::copy(pdf, qEnvironmentVariable("FISCAL_DANFE_DIR") + "/danfe120.pdf");
}
