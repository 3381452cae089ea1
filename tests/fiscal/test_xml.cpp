// The XML of the NF-e: a golden document, the published schemas (checked by
// xmllint, not by us), the signature (checked by xmlsec1) and the schema
// errors as the user reads them.
#include "Calculo.h"
#include "Certificado.h"
#include "Esquema.h"
#include "FiscalTeste.h"
#include "Xml.h"

#include <QFile>
#include "TestDb.h"  // gtest printing of QString
#include <gtest/gtest.h>

using namespace nfe;
using namespace fiscalteste;

namespace {
// Loads the test PKCS#12 with its password on every call; on failure it records a non-fatal
// failure with the reason and returns null, so callers must check.
std::shared_ptr<Certificado> certificado()
{
    QString erro;
    auto c = Certificado::carrega(le(pki().p12), pki().senha, &erro);
    EXPECT_TRUE(c) << erro.toStdString();
    return c;
}

// Takes the document by value, so Calcula fills only this copy and the caller's document stays as
// it was.
QByteArray assinado(Documento d)
{
    Calcula(d);
    QString erro;
    const QByteArray xml = Assina(MontaXml(d), "infNFe", *certificado(), &erro);
    // An empty result is treated as a failed signature, and erro says why.
    EXPECT_FALSE(xml.isEmpty()) << erro.toStdString();
    return xml;
}
} // namespace

TEST(XmlNFe, PedidoPequenoIgualAoDocumentoDeReferencia)
{
    Documento d = documentoPequeno();
    Calcula(d);
    const QByteArray xml = MontaXml(d);
    // FISCAL_TEST_DIR is a string literal joined to the file name at compile time.
    const QString golden = QStringLiteral(FISCAL_TEST_DIR "/golden/pedido_pequeno.xml");
    // With FISCAL_GRAVA_GOLDEN set, the reference file is rewritten from the current output before
    // the comparison, so the comparison then passes; the newline written here is removed again by
    // trimmed().
    if (qEnvironmentVariableIsSet("FISCAL_GRAVA_GOLDEN")) {
        QFile f(golden);
        f.open(QIODevice::WriteOnly);
        f.write(xml + '\n');
    }
    EXPECT_EQ(QString::fromUtf8(xml), QString::fromUtf8(le(golden)).trimmed());
    // The access key is checked apart from the XML text.
    EXPECT_EQ(d.chave, u"35261211222333000181550010000000571405162736");
}

TEST(XmlNFe, CertificadoMostraTitularCnpjEValidade)
{
    auto c = certificado();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->titular(), u"JOIAS TRESSOLAS LTDA:11222333000181");
    EXPECT_EQ(c->cnpj(), u"11222333000181");
    // The certificate's expiry is checked as a window relative to now, in UTC, rather than as a
    // fixed date.
    EXPECT_GT(c->validoAte(), QDateTime::currentDateTimeUtc().addDays(18));
    EXPECT_LT(c->validoAte(), QDateTime::currentDateTimeUtc().addDays(21));

    QString erro;
    // A wrong password gives null and this message, distinct from the one for bytes that are not a
    // PKCS#12 file.
    EXPECT_FALSE(Certificado::carrega(le(pki().p12), QStringLiteral("errada"), &erro));
    EXPECT_EQ(erro, u"Senha do certificado incorreta ou certificado sem chave privada.");
    EXPECT_FALSE(Certificado::carrega("não é um pfx", QString(), &erro));
    EXPECT_EQ(erro, u"O arquivo não é um certificado A1 (PKCS#12).");
}

TEST(XmlNFe, AssinadoValidaNoEsquemaEAssinaturaConfere)
{
    const QByteArray xml = assinado(documentoPequeno());
    // Three separate checks: xmllint against the schema, xmlsec1 on the signature, and the
    // program's own ValidaEsquema, which returns a list of messages.
    EXPECT_EQ(xmllint(xml, QStringLiteral("nfe_v4.00.xsd")), QString());
    EXPECT_EQ(xmlsecVerifica(xml), QString());
    EXPECT_TRUE(ValidaEsquema(xml, QStringLiteral("nfe_v4.00.xsd")).isEmpty());
    // The layout's algorithms, one certificate, and no formatting between tags.
    EXPECT_TRUE(xml.contains("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"));
    EXPECT_TRUE(xml.contains("Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\""));
    EXPECT_TRUE(xml.contains("Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\""));
    EXPECT_TRUE(xml.contains("Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\""));
    // The reference points to the Id of infNFe, which is "NFe" followed by the access key.
    EXPECT_TRUE(xml.contains("URI=\"#NFe35261211222333000181550010000000571405162736\""));
    EXPECT_EQ(xml.count("<X509Certificate>"), 1);
    // Whitespace added inside the signed element after signing would change its digest, so none is
    // allowed.
    EXPECT_FALSE(xml.contains('\n'));
    EXPECT_FALSE(xml.contains("> <"));

    // A changed value after signing no longer verifies.
    QByteArray adulterado = xml;
    adulterado.replace("<vNF>83.70</vNF>", "<vNF>8.37</vNF>");
    // Confirms the replacement found its text, so a failure below is about verification and not a
    // missed edit.
    ASSERT_NE(adulterado, xml);
    EXPECT_NE(xmlsecVerifica(adulterado), QString());
}

TEST(XmlNFe, CasosDeDestinatarioEProdutoValidamNoEsquema)
{
    // Each case has a name for the failure output and a function that changes a fresh copy of the
    // small document.
    struct Caso { const char* nome; std::function<void(Documento&)> muda; };
    const Caso casos[] = {
        {"regime normal, CST 00/20/40/41/60, IPI e PIS/COFINS",
         [](Documento& d) {
             // The first two items get CST 00 and 20 with 18% ICMS, a 10% base reduction and
             // PIS/COFINS CST 01 at 1.65% and 7.6%.
             d.emitente.CRT = 3;
             const char* csts[] = {"00", "20"};
             for (int k = 0; k < 2; ++k) {
                 d.itens[k].cstProduto = QString::fromLatin1(csts[k]);
                 d.itens[k].pICMS = Decimal(18);
                 d.itens[k].pRedBC = Decimal(10);
                 d.itens[k].cstPIS = QStringLiteral("01");
                 // Decimal::parse returns an optional; value() is used because the literal is
                 // known to parse.
                 d.itens[k].pPIS = Decimal::parse(u"1.65").value();
                 d.itens[k].cstCOFINS = QStringLiteral("01");
                 d.itens[k].pCOFINS = Decimal::parse(u"7.6").value();
             }
             // Item 0 carries IPI CST 50 at 5%, and item 1 carries CST 53 with no rate.
             d.itens[0].cstIPI = QStringLiteral("50");
             d.itens[0].pIPI = Decimal(5);
             d.itens[1].cstIPI = QStringLiteral("53");
             // Appends three copies of item 1, each with codprod one above item 1's, with CST 40,
             // 41 and 60 and PIS/COFINS CST 06.
             for (const char* c : {"40", "41", "60"}) {
                 Item i = d.itens[1];
                 i.codprod += 1;
                 i.cstProduto = QString::fromLatin1(c);
                 i.cstPIS = QStringLiteral("06");
                 i.cstCOFINS = QStringLiteral("06");
                 d.itens.push_back(i);
             }
         }},
        {"Simples, CSOSN 102/500/900, fora do estado",
         [](Documento& d) {
             // A destination in MG makes the sale leave the state; a copy of item 1 with code 12,
             // CSOSN 900 and 12% ICMS is added.
             d.dest.ender.UF = QStringLiteral("MG");
             d.dest.ender.cMun = QStringLiteral("3106200");
             d.dest.ender.xMun = QStringLiteral("Belo Horizonte");
             d.itens[0].cstProduto = QStringLiteral("102");
             d.itens[1].cstProduto = QStringLiteral("500");
             Item i = d.itens[1];
             i.codprod = 12;
             i.cstProduto = QStringLiteral("900");
             i.pICMS = Decimal(12);
             d.itens.push_back(i);
         }},
        {"consumidor com CPF",
         [](Documento& d) {
             // A consumer: a CPF instead of a CNPJ, indIEDest 9 with an empty IE, indFinal 1, and
             // no e-mail.
             d.dest.CNPJ.clear();
             d.dest.CPF = QStringLiteral("52998224725");
             d.dest.indIEDest = 9;
             d.dest.IE.clear();
             d.indFinal = 1;
             d.dest.email.clear();
         }},
        {"veículo",
         [](Documento& d) {
             // The vehicle fields are given in the order of Veiculo's members; the item also gets
             // a vehicle NCM and quantity 1.
             Veiculo v{"1", "9BWZZZ377VT004251", "01", "PRATA", "75", "999", "1000", "1100", "123456789",
                       "16", "AB123456", "1.2000", "2500", "2026", "2026", "M", "06", "1", "R", "1",
                       "123456", "04", "5", "0"};
             d.itens[0].veiculo = v;
             d.itens[0].NCM = QStringLiteral("87032100");
             d.itens[0].qCom = Decimal(1);
         }},
    };
    for (const Caso& c : casos) {
        Documento d = documentoPequeno();
        c.muda(d);
        Calcula(d);
        // ASSERT stops at the first case that breaks the rules, since signing and validating such
        // a document would prove nothing.
        ASSERT_TRUE(Regras(d).isEmpty()) << c.nome << ": " << Regras(d).join(u'\n').toStdString();
        // assinado recalculates on its own copy; the Calcula above is the one Regras checked.
        const QByteArray xml = assinado(d);
        EXPECT_EQ(xmllint(xml, QStringLiteral("nfe_v4.00.xsd")), QString()) << c.nome;
        EXPECT_EQ(xmlsecVerifica(xml), QString()) << c.nome;
    }
}

TEST(XmlNFe, ErrosDoEsquemaEmPortuguesComOProduto)
{
    Documento d = documentoPequeno();
    // Regras is not called here, so the empty uCom reaches the schema check.
    d.itens[1].uCom = QString();   // the rules would stop it; here the schema must too
    d.itens[1].xProd = QStringLiteral("Brinco");
    Calcula(d);
    const QByteArray xml = assinado(d);
    EXPECT_NE(xmllint(xml, QStringLiteral("nfe_v4.00.xsd")), QString());
    // The callback turns the 1-based item number in a schema error into a label; for item 2, n - 1
    // = 1 picks d.itens[1], giving "Produto 11 (Brinco)".
    const QStringList erros = ValidaEsquema(xml, QStringLiteral("nfe_v4.00.xsd"),
                                            [&](int n) { return QStringLiteral("Produto %1 (%2)").arg(d.itens[n - 1].codprod).arg(d.itens[n - 1].xProd); });
    ASSERT_FALSE(erros.isEmpty());
    EXPECT_TRUE(erros.join(u'\n').contains(u"Campo uCom (item 2 — Produto 11 (Brinco)): valor \"\" fora do formato do leiaute"))
        << erros.join(u'\n').toStdString();
}

TEST(XmlNFe, CnpjAlfanumericoDoDestinatario)
{
    // The rules accept it; the published schema of layout 4.00 installed here
    // still says 14 digits, so the program stops before sending and says where.
    Documento d = documentoPequeno();
    // Fourteen characters with letters in them.
    d.dest.CNPJ = QStringLiteral("12ABC34501DE35");
    Calcula(d);
    EXPECT_TRUE(Regras(d).isEmpty());
    const QByteArray xml = assinado(d);
    EXPECT_TRUE(xml.contains("<CNPJ>12ABC34501DE35</CNPJ>"));
    EXPECT_EQ(xmlsecVerifica(xml), QString());
    // The outcome depends on the schema installed; the test only requires ValidaEsquema to agree
    // with xmllint.
    const bool esquemaAceita = xmllint(xml, QStringLiteral("nfe_v4.00.xsd")).isEmpty();
    const QStringList erros = ValidaEsquema(xml, QStringLiteral("nfe_v4.00.xsd"));
    EXPECT_EQ(erros.isEmpty(), esquemaAceita);
    // When it is refused, the message names the field and where to fix it in the user's own terms.
    if (!esquemaAceita) EXPECT_TRUE(erros.join(u'\n').contains(u"Campo CNPJ (destinatário (cadastro do cliente))"));
}
