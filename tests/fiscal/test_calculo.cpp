// The values of the document: discount shares, CFOP, ICMS by CST/CSOSN,
// IPI, PIS/COFINS and totals, and the rules checked before signing.
#include "Calculo.h"
#include "FiscalTeste.h"

#include "TestDb.h"  // gtest printing of QString
#include <gtest/gtest.h>

using namespace nfe;

namespace {
// Parses a dot-decimal literal; value() assumes the text parses.
Decimal D(const char* s) { return Decimal::parse(QString::fromLatin1(s)).value(); }

// Turns amounts into two-decimal text so failures print readable values.
std::vector<QString> textos(const std::vector<Decimal>& v)
{
    std::vector<QString> r;
    for (Decimal d : v) r.push_back(d.toString(2));
    return r;
}
} // namespace

TEST(CalculoNFe, RateioFechaNoCentavo)
{
    // 10 split equally is 3.333... each. Rounding to 3.33 leaves one cent, and the expected result
    // puts it on the first share.
    EXPECT_EQ(textos(Rateia(D("10"), {D("1"), D("1"), D("1")})),
              (std::vector<QString>{"3.34", "3.33", "3.33"}));
    // Proportional shares of 0.05 over 133.34 are 0.0375, 0.0000037 and 0.0125. Rounded, they give
    // 0.04, 0.00 and 0.01, which sum back to 0.05.
    EXPECT_EQ(textos(Rateia(D("0.05"), {D("100"), D("0.01"), D("33.33")})),
              (std::vector<QString>{"0.04", "0.00", "0.01"}));
    // With only zero weights, every share must be 0.00 rather than a division by zero.
    EXPECT_EQ(textos(Rateia(D("7.77"), {D("0"), D("0")})), (std::vector<QString>{"0.00", "0.00"}));
    // 120 items of different values: the shares add up exactly.
    std::vector<Decimal> pesos;
    // Weights from 1.37 to 164.40 produce many rounding remainders that must still add up to the
    // amount.
    for (int i = 1; i <= 120; ++i) pesos.push_back(Decimal(i) * D("1.37"));
    Decimal soma;
    for (Decimal p : Rateia(D("123.45"), pesos)) soma += p;
    EXPECT_EQ(soma, D("123.45"));
}

TEST(CalculoNFe, CfopEAliquotaInterestadual)
{
    // Dots are removed, and with a second argument of 1 a 5 CFOP stays 5.
    EXPECT_EQ(CfopDaOperacao(QStringLiteral("5.102"), 1), u"5102");
    // With 2 the leading 5 becomes 6, and with 1 a leading 6 becomes 5.
    EXPECT_EQ(CfopDaOperacao(QStringLiteral("5102"), 2), u"6102");
    EXPECT_EQ(CfopDaOperacao(QStringLiteral("6405"), 1), u"5405");
    // A CFOP starting with 1, or no CFOP, gives an empty result.
    EXPECT_TRUE(CfopDaOperacao(QStringLiteral("1102"), 1).isEmpty());
    EXPECT_TRUE(CfopDaOperacao(QString(), 1).isEmpty());
    // Origin-to-destination rate: 12 or 7 depending on the pair of states, and 4 with origin "1".
    EXPECT_EQ(AliquotaInterestadual("SP", "MG", "0"), Decimal(12));
    EXPECT_EQ(AliquotaInterestadual("SP", "BA", "0"), Decimal(7));
    EXPECT_EQ(AliquotaInterestadual("SP", "ES", "0"), Decimal(7));
    EXPECT_EQ(AliquotaInterestadual("BA", "SP", "0"), Decimal(12));
    EXPECT_EQ(AliquotaInterestadual("SP", "MG", "1"), Decimal(4));
}

// One item of 2 x 50.00 with an order discount of 10.00 (base 90.00), per case.
TEST(CalculoNFe, TabelaDeTributos)
{
    // Each row sets regime, CST or CSOSN, rates and destination, then lists what Calcula must
    // produce. Worked rows: CST 20 with a 33.33 % reduction gives a base of 90 × 0.6667 = 60.00
    // and 10.80 of ICMS. PIS at 1.65 % of 90 is 1.485, rounded to 1.49. IPI at 10 % is 9.00; with
    // indFinal 1 it joins the ICMS base, 99 × 18 % = 17.82. A three-digit CST such as 100 splits
    // into origin 1 and code 00.
    struct Caso {
        int crt; const char* cst; const char* pICMS; const char* pRedBC; const char* uf; int indFinal;
        const char* cstIPI; const char* pIPI; const char* cstPis; const char* pPis;
        // expected
        const char* cfop; const char* codigo; const char* orig; const char* vBC; const char* pEf;
        const char* vICMS; const char* vCred; const char* vIPI; const char* vPIS; const char* vNF;
    } casos[] = {
        {3, "000", "18", "0", "SP", 0, "", "0", "99", "0", "5102", "00", "0", "90.00", "18.00", "16.20", "0.00", "0.00", "0.00", "90.00"},
        {3, "00", "18", "0", "MG", 0, "", "0", "99", "0", "6102", "00", "0", "90.00", "12.00", "10.80", "0.00", "0.00", "0.00", "90.00"},
        {3, "00", "18", "0", "BA", 0, "", "0", "99", "0", "6102", "00", "0", "90.00", "7.00", "6.30", "0.00", "0.00", "0.00", "90.00"},
        {3, "100", "18", "0", "MG", 0, "", "0", "99", "0", "6102", "00", "1", "90.00", "4.00", "3.60", "0.00", "0.00", "0.00", "90.00"},
        {3, "20", "18", "33.33", "SP", 0, "", "0", "99", "0", "5102", "20", "0", "60.00", "18.00", "10.80", "0.00", "0.00", "0.00", "90.00"},
        {3, "40", "18", "0", "SP", 0, "", "0", "99", "0", "5102", "40", "0", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "90.00"},
        {3, "41", "0", "0", "MG", 0, "", "0", "99", "0", "6102", "41", "0", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "90.00"},
        {3, "60", "0", "0", "SP", 0, "", "0", "99", "0", "5102", "60", "0", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "90.00"},
        {3, "00", "18", "0", "SP", 0, "", "0", "01", "1.65", "5102", "00", "0", "90.00", "18.00", "16.20", "0.00", "0.00", "1.49", "90.00"},
        // IPI enters the ICMS base and the total when the buyer is a final consumer.
        {3, "00", "18", "0", "SP", 1, "50", "10", "99", "0", "5102", "00", "0", "99.00", "18.00", "17.82", "0.00", "9.00", "0.00", "99.00"},
        {3, "00", "18", "0", "SP", 0, "50", "10", "99", "0", "5102", "00", "0", "90.00", "18.00", "16.20", "0.00", "9.00", "0.00", "99.00"},
        {1, "101", "0", "0", "SP", 0, "", "0", "99", "0", "5102", "101", "0", "0.00", "0.00", "0.00", "2.30", "0.00", "0.00", "90.00"},
        {1, "0102", "0", "0", "MG", 0, "", "0", "99", "0", "6102", "102", "0", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "90.00"},
        {1, "500", "0", "0", "SP", 0, "", "0", "99", "0", "5102", "500", "0", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "90.00"},
        {1, "900", "18", "0", "SP", 0, "", "0", "99", "0", "5102", "900", "0", "90.00", "18.00", "16.20", "0.00", "0.00", "0.00", "90.00"},
    };
    // Each case starts from the sample document, so the document's other data stays as built
    // there.
    for (const Caso& c : casos) {
        Documento d = fiscalteste::documentoPequeno();
        d.emitente.CRT = c.crt;
        d.indFinal = c.indFinal;
        d.dest.ender.UF = QString::fromLatin1(c.uf);
        // Cut to the first item, so product 10's code, NCM and CFOP stay while quantity, price and
        // tax fields are overwritten.
        d.itens.resize(1);
        Item& i = d.itens[0];
        i.qCom = D("2");
        i.vUnCom = D("50");
        i.cstProduto = QString::fromLatin1(c.cst);
        i.pICMS = D(c.pICMS);
        i.pRedBC = D(c.pRedBC);
        i.cstIPI = QString::fromLatin1(c.cstIPI);
        i.pIPI = D(c.pIPI);
        i.cstPIS = QString::fromLatin1(c.cstPis);
        i.pPIS = D(c.pPis);
        // The whole order discount of 10 falls on the single item: 2 × 50 - 10 = 90 as the base.
        d.vDescPedido = D("10");
        Calcula(d);
        const QString caso = QStringLiteral("CRT %1 CST %2 UF %3").arg(c.crt).arg(c.cst).arg(c.uf);
        EXPECT_EQ(i.CFOP, QString::fromLatin1(c.cfop)) << caso.toStdString();
        // CRT 1 reports a CSOSN and the other regimes a CST, so the compared field depends on the
        // row.
        EXPECT_EQ(c.crt == 1 ? i.CSOSN : i.CST, QString::fromLatin1(c.codigo)) << caso.toStdString();
        EXPECT_EQ(i.orig, QString::fromLatin1(c.orig)) << caso.toStdString();
        EXPECT_EQ(i.vDesc.toString(2), u"10.00") << caso.toStdString();
        EXPECT_EQ(i.vBC.toString(2), QString::fromLatin1(c.vBC)) << caso.toStdString();
        EXPECT_EQ(i.pICMSEfetivo.toString(2), QString::fromLatin1(c.pEf)) << caso.toStdString();
        EXPECT_EQ(i.vICMS.toString(2), QString::fromLatin1(c.vICMS)) << caso.toStdString();
        EXPECT_EQ(i.vCredICMSSN.toString(2), QString::fromLatin1(c.vCred)) << caso.toStdString();
        EXPECT_EQ(i.vIPI.toString(2), QString::fromLatin1(c.vIPI)) << caso.toStdString();
        EXPECT_EQ(i.vPIS.toString(2), QString::fromLatin1(c.vPIS)) << caso.toStdString();
        EXPECT_EQ(d.tot.vNF.toString(2), QString::fromLatin1(c.vNF)) << caso.toStdString();
        // With one item, the document totals equal that item's values.
        EXPECT_EQ(d.tot.vICMS, i.vICMS);
        // Calcula puts the whole note total on the single payment.
        EXPECT_EQ(d.pag[0].vPag, d.tot.vNF);
    }
}

TEST(CalculoNFe, TotaisSaoASomaDosItens)
{
    Documento d = fiscalteste::documentoPequeno();
    d.emitente.CRT = 3;
    for (Item& i : d.itens) {
        i.cstProduto = QStringLiteral("00");
        i.pICMS = D("18");
    }
    d.vDescPedido = D("3.33");
    Calcula(d);
    // 3 x 19.90 = 59.70 and 2 x 14.50 = 29.00; 3.33 shared as 2.24 / 1.09.
    EXPECT_EQ(d.itens[0].vDesc.toString(2), u"2.24");
    EXPECT_EQ(d.itens[1].vDesc.toString(2), u"1.09");
    EXPECT_EQ(d.tot.vProd.toString(2), u"88.70");
    EXPECT_EQ(d.tot.vDesc.toString(2), u"3.33");
    // 88.70 - 3.33 = 85.37, with no IPI to add.
    EXPECT_EQ(d.tot.vNF.toString(2), u"85.37");
    EXPECT_EQ(d.tot.vICMS, d.itens[0].vICMS + d.itens[1].vICMS);
    // A correctly filled document must pass every rule.
    EXPECT_TRUE(Regras(d).isEmpty()) << Regras(d).join(u'\n').toStdString();
}

TEST(CalculoNFe, RegrasNomeiamOQueCorrigir)
{
    Documento d = fiscalteste::documentoPequeno();
    // A four-digit NCM must be refused, while the eight-digit 71171900 of the other item passes.
    d.itens[1].NCM = QStringLiteral("7117");
    d.itens[0].cfopProduto = QStringLiteral("1102");
    d.itens[0].cstProduto = QStringLiteral("00");   // CST of regime normal on a Simples company
    d.dest.ender.cMun = QStringLiteral("3106200");  // Belo Horizonte, but the customer is in SP
    d.dest.IE.clear();
    // Regras reads the calculated document, so Calcula runs first.
    Calcula(d);
    const QString erros = Regras(d).join(u'\n');
    // Each message starts with the product or customer code and name, followed by the field and
    // its value.
    EXPECT_TRUE(erros.contains(u"Produto 11 (Brinco argola média): NCM \"7117\" inválido")) << erros.toStdString();
    EXPECT_TRUE(erros.contains(u"Produto 10 (Anel folheado a ouro aro 18): CFOP de venda \"1102\" inválido")) << erros.toStdString();
    EXPECT_TRUE(erros.contains(u"Produto 10 (Anel folheado a ouro aro 18): CSOSN \"00\" não aceito")) << erros.toStdString();
    EXPECT_TRUE(erros.contains(u"Cliente 77 (Bijuteria Central & Cia): município sem código do IBGE ou de outra UF")) << erros.toStdString();
    EXPECT_TRUE(erros.contains(u"Cliente 77 (Bijuteria Central & Cia): contribuinte do ICMS sem inscrição estadual")) << erros.toStdString();

    // A consumer of another state who does not pay ICMS: refused, not sent without DIFAL.
    Documento c = fiscalteste::documentoPequeno();
    c.dest.CNPJ.clear();
    c.dest.CPF = QStringLiteral("52998224725");
    c.dest.indIEDest = 9;
    c.indFinal = 1;
    c.dest.ender.UF = QStringLiteral("MG");
    c.dest.ender.cMun = QStringLiteral("3106200");
    Calcula(c);
    EXPECT_TRUE(Regras(c).join(u'\n').contains(u"DIFAL"));
    c.dest.ender.UF = QStringLiteral("SP");
    c.dest.ender.cMun = QStringLiteral("3550308");
    // Calcula runs again after the destination changes because CFOP and rates depend on it. Back
    // in SP, the same consumer passes every rule.
    Calcula(c);
    EXPECT_TRUE(Regras(c).isEmpty()) << Regras(c).join(u'\n').toStdString();
}
