/*
 * Writes a Documento as the NFe element of layout 4.00 in one pass of a QXmlStreamWriter, with no
 * XML declaration and no indentation. MontaXml emits the groups in fixed order: ide, emit, dest,
 * one det per item, totals, transport, payment and additional information. The helpers write the
 * address, the ICMS, IPI and PIS/COFINS variants, vehicle data and the GTIN. Free text goes
 * through texto before writing, and the Escritor methods choose between always-written, optional,
 * two-decimal and four-decimal fields.
 */
#include "Xml.h"

#include "Calculo.h"
#include "Chave.h"

#include <QXmlStreamWriter>

namespace nfe {

namespace {

// The layout's text fields: no line breaks or tabs, no leading/trailing or
// doubled blanks, cut to the field's size.
QString texto(const QString& s, int max)
{
    // simplified() turns tabs and line breaks into blanks and collapses runs, and the second trim
    // drops a blank the cut leaves: with max 3, "Av  Rio Branco" becomes "Av Rio Branco", is cut
    // to "Av " and trimmed to "Av".
    QString t = s.simplified();
    if (t.size() > max) t = t.left(max).trimmed();
    return t;
}

class Escritor {
public:
    // Auto-formatting off keeps whitespace out from between elements; w is public so MontaXml can
    // write attributes and the namespace directly.
    explicit Escritor(QByteArray* out) : w(out) { w.setAutoFormatting(false); }
    void abre(const char* n) { w.writeStartElement(QLatin1String(n)); }
    void fecha() { w.writeEndElement(); }
    void campo(const char* n, const QString& v) { w.writeTextElement(QLatin1String(n), v); }
    // Omits the element altogether for an empty value instead of writing it empty.
    void opcional(const char* n, const QString& v) { if (!v.isEmpty()) campo(n, v); }
    void v2(const char* n, Decimal v) { campo(n, v.toString(2)); }
    void p4(const char* n, Decimal v) { campo(n, v.toString(4)); }
    QXmlStreamWriter w;
};

void endereco(Escritor& x, const Endereco& e, bool emitente)
{
    x.campo("xLgr", texto(e.xLgr, 60));
    x.campo("nro", texto(e.nro, 60));
    x.opcional("xCpl", texto(e.xCpl, 60));
    x.campo("xBairro", texto(e.xBairro, 60));
    x.campo("cMun", e.cMun);
    x.campo("xMun", texto(e.xMun, 60));
    x.campo("UF", e.UF.toUpper());
    // CEP is always written for the issuer, for the recipient only when known; the country pair is
    // the same fixed one for every address.
    if (emitente || !e.CEP.isEmpty()) x.campo("CEP", e.CEP);
    x.campo("cPais", QStringLiteral("1058"));
    x.campo("xPais", QStringLiteral("BRASIL"));
    const QString fone = SoDigitos(e.fone);
    // The phone goes digits only, and only with 6 to 14 digits; otherwise it is left out.
    if (fone.size() >= 6 && fone.size() <= 14) x.campo("fone", fone);
}

void icms(Escritor& x, const Item& i)
{
    x.abre("ICMS");
    // A non-empty CSOSN wins over CST. Only 101, 500 and 900 have their own groups, any other
    // CSOSN is written as ICMSSN102, and 900 carries base, rate and value only when vBC is not
    // zero.
    if (!i.CSOSN.isEmpty()) {
        if (i.CSOSN == u"101") {
            x.abre("ICMSSN101");
            x.campo("orig", i.orig);
            x.campo("CSOSN", i.CSOSN);
            x.p4("pCredSN", i.pCredSN);
            x.v2("vCredICMSSN", i.vCredICMSSN);
        } else if (i.CSOSN == u"500") {
            x.abre("ICMSSN500");
            x.campo("orig", i.orig);
            x.campo("CSOSN", i.CSOSN);
        } else if (i.CSOSN == u"900") {
            x.abre("ICMSSN900");
            x.campo("orig", i.orig);
            x.campo("CSOSN", i.CSOSN);
            if (!i.vBC.isZero()) {
                x.campo("modBC", QStringLiteral("3"));
                x.v2("vBC", i.vBC);
                x.p4("pICMS", i.pICMSEfetivo);
                x.v2("vICMS", i.vICMS);
            }
        } else {
            x.abre("ICMSSN102");
            x.campo("orig", i.orig);
            x.campo("CSOSN", i.CSOSN);
        }
    } else if (i.CST == u"00") {
        x.abre("ICMS00");
        x.campo("orig", i.orig);
        x.campo("CST", i.CST);
        x.campo("modBC", QStringLiteral("3"));
        x.v2("vBC", i.vBC);
        x.p4("pICMS", i.pICMSEfetivo);
        x.v2("vICMS", i.vICMS);
    } else if (i.CST == u"20") {
        x.abre("ICMS20");
        x.campo("orig", i.orig);
        x.campo("CST", i.CST);
        x.campo("modBC", QStringLiteral("3"));
        x.p4("pRedBC", i.pRedBC);
        x.v2("vBC", i.vBC);
        x.p4("pICMS", i.pICMSEfetivo);
        x.v2("vICMS", i.vICMS);
    } else if (i.CST == u"60") {
        x.abre("ICMS60");
        x.campo("orig", i.orig);
        x.campo("CST", i.CST);
    } else {
        x.abre("ICMS40");
        x.campo("orig", i.orig);
        x.campo("CST", i.CST);
    }
    // Two closes: the variant group, then ICMS.
    x.fecha();
    x.fecha();
}

void ipi(Escritor& x, const Item& i)
{
    // No IPI group at all when the item has no IPI CST; cEnq is always 999.
    if (i.cstIPI.isEmpty()) return;
    x.abre("IPI");
    x.campo("cEnq", QStringLiteral("999"));
    if (i.cstIPI == u"00" || i.cstIPI == u"49" || i.cstIPI == u"50" || i.cstIPI == u"99") {
        x.abre("IPITrib");
        x.campo("CST", i.cstIPI);
        x.v2("vBC", i.vBCIPI);
        x.p4("pIPI", i.pIPI);
        x.v2("vIPI", i.vIPI);
    } else {
        x.abre("IPINT");
        x.campo("CST", i.cstIPI);
    }
    x.fecha();
    x.fecha();
}

void pisCofins(Escritor& x, const char* grupo, const QString& cstDado, Decimal vBC, Decimal p, Decimal v)
{
    const QString nome = QString::fromLatin1(grupo);
    // An empty CST is written as 99. The number picks the group: 1 or 2 gives Aliq, 4 to 9 gives
    // NT without values, anything else (3, 49, 99, or text that reads as 0) gives Outr; e.g. "06"
    // becomes 6 and PISNT.
    const QString cst = cstDado.isEmpty() ? QStringLiteral("99") : cstDado;
    const int n = cst.toInt();
    x.abre(grupo);
    auto valores = [&] {
        x.v2("vBC", vBC);
        // Field names follow the group: pPIS/vPIS for PIS, pCOFINS/vCOFINS otherwise.
        x.p4(nome == u"PIS" ? "pPIS" : "pCOFINS", p);
        x.v2(nome == u"PIS" ? "vPIS" : "vCOFINS", v);
    };
    if (n == 1 || n == 2) {
        x.abre(nome == u"PIS" ? "PISAliq" : "COFINSAliq");
        x.campo("CST", cst);
        valores();
    } else if (n >= 4 && n <= 9) {
        x.abre(nome == u"PIS" ? "PISNT" : "COFINSNT");
        x.campo("CST", cst);
    } else {
        x.abre(nome == u"PIS" ? "PISOutr" : "COFINSOutr");
        x.campo("CST", cst);
        valores();
    }
    x.fecha();
    x.fecha();
}

void veiculo(Escritor& x, const Veiculo& v)
{
    // Every vehicle field is written as given, in this fixed order; only xCor is cleaned and cut
    // to 40.
    x.abre("veicProd");
    x.campo("tpOp", v.tpOp);
    x.campo("chassi", v.chassi);
    x.campo("cCor", v.cCor);
    x.campo("xCor", texto(v.xCor, 40));
    x.campo("pot", v.pot);
    x.campo("cilin", v.cilin);
    x.campo("pesoL", v.pesoL);
    x.campo("pesoB", v.pesoB);
    x.campo("nSerie", v.nSerie);
    x.campo("tpComb", v.tpComb);
    x.campo("nMotor", v.nMotor);
    x.campo("CMT", v.CMT);
    x.campo("dist", v.dist);
    x.campo("anoMod", v.anoMod);
    x.campo("anoFab", v.anoFab);
    x.campo("tpPint", v.tpPint);
    x.campo("tpVeic", v.tpVeic);
    x.campo("espVeic", v.espVeic);
    x.campo("VIN", v.VIN);
    x.campo("condVeic", v.condVeic);
    x.campo("cMod", v.cMod);
    x.campo("cCorDENATRAN", v.cCorDENATRAN);
    x.campo("lota", v.lota);
    x.campo("tpRest", v.tpRest);
    x.fecha();
}

QString gtin(const QString& ean)
{
    const QString d = SoDigitos(ean);
    // Kept only when the trimmed code is all digits with 8, 12, 13 or 14 of them: a 13-digit code
    // stays as is, while 789-123 or a code with inner blanks becomes SEM GTIN.
    return (d.size() == 8 || d.size() == 12 || d.size() == 13 || d.size() == 14) && d == ean.trimmed()
               ? d
               : QStringLiteral("SEM GTIN");
}

} // namespace

QByteArray MontaXml(const Documento& d)
{
    QByteArray out;
    Escritor x(&out);
    x.w.writeStartElement(QLatin1String("NFe"));
    x.w.writeDefaultNamespace(QLatin1String(kNamespaceNFe));
    x.abre("infNFe");
    x.w.writeAttribute(QLatin1String("versao"), QLatin1String("4.00"));
    // Id is NFe followed by the access key, and cDV below is that key's last character.
    x.w.writeAttribute(QLatin1String("Id"), QStringLiteral("NFe") + d.chave);

    x.abre("ide");
    x.campo("cUF", QString::number(d.cUF));
    x.campo("cNF", d.cNF);
    x.campo("natOp", texto(d.natOp, 60));
    x.campo("mod", QStringLiteral("55"));
    x.campo("serie", QString::number(d.serie));
    x.campo("nNF", QString::number(d.nNF));
    x.campo("dhEmi", DataHoraNFe(d.dhEmi));
    x.campo("tpNF", QStringLiteral("1"));
    x.campo("idDest", QString::number(d.idDest));
    x.campo("cMunFG", d.emitente.ender.cMun);
    x.campo("tpImp", QStringLiteral("1"));
    x.campo("tpEmis", QStringLiteral("1"));
    x.campo("cDV", d.chave.right(1));
    x.campo("tpAmb", QString::number(d.tpAmb));
    x.campo("finNFe", QStringLiteral("1"));
    x.campo("indFinal", QString::number(d.indFinal));
    x.campo("indPres", QString::number(d.indPres));
    x.campo("procEmi", QStringLiteral("0"));
    x.campo("verProc", texto(d.verProc, 20));
    x.fecha();

    x.abre("emit");
    x.campo("CNPJ", SoCaracteresId(d.emitente.CNPJ));
    x.campo("xNome", texto(d.emitente.xNome, 60));
    x.opcional("xFant", texto(d.emitente.xFant, 60));
    x.abre("enderEmit");
    endereco(x, d.emitente.ender, true);
    x.fecha();
    x.campo("IE", SoCaracteresId(d.emitente.IE));
    x.campo("CRT", QString::number(d.emitente.CRT));
    x.fecha();

    x.abre("dest");
    if (!d.dest.CNPJ.isEmpty()) x.campo("CNPJ", d.dest.CNPJ);
    else x.campo("CPF", d.dest.CPF);
    // With tpAmb 2 the recipient's name is replaced by kNomeHomologacao; otherwise it is cleaned
    // and cut to 60.
    x.campo("xNome", d.tpAmb == 2 ? QString::fromLatin1(kNomeHomologacao) : texto(d.dest.xNome, 60));
    x.abre("enderDest");
    endereco(x, d.dest.ender, false);
    x.fecha();
    x.campo("indIEDest", QString::number(d.dest.indIEDest));
    // The recipient's IE is written only when indIEDest is 1.
    if (d.dest.indIEDest == 1) x.campo("IE", SoCaracteresId(d.dest.IE));
    x.opcional("email", texto(d.dest.email, 60));
    x.fecha();

    int n = 0;
    for (const Item& i : d.itens) {
        x.abre("det");
        // nItem counts items from 1 in the order of d.itens.
        x.w.writeAttribute(QLatin1String("nItem"), QString::number(++n));
        x.abre("prod");
        x.campo("cProd", QString::number(i.codprod));
        x.campo("cEAN", gtin(i.cEAN));
        x.campo("xProd", texto(i.xProd, 120));
        x.campo("NCM", SoDigitos(i.NCM));
        x.opcional("CEST", SoDigitos(i.CEST));
        x.campo("CFOP", i.CFOP);
        x.campo("uCom", texto(i.uCom, 6));
        x.p4("qCom", i.qCom);
        x.p4("vUnCom", i.vUnCom);
        x.v2("vProd", i.vProd);
        // The taxable unit, quantity and price repeat the commercial ones.
        x.campo("cEANTrib", gtin(i.cEAN));
        x.campo("uTrib", texto(i.uCom, 6));
        x.p4("qTrib", i.qCom);
        x.p4("vUnTrib", i.vUnCom);
        if (!i.vDesc.isZero()) x.v2("vDesc", i.vDesc);
        if (!i.vOutro.isZero()) x.v2("vOutro", i.vOutro);
        x.campo("indTot", QStringLiteral("1"));
        // The order number goes in each item's xPed when numped is positive.
        if (d.numped > 0) x.campo("xPed", QString::number(d.numped));
        if (i.veiculo) veiculo(x, *i.veiculo);
        x.fecha();

        x.abre("imposto");
        icms(x, i);
        ipi(x, i);
        pisCofins(x, "PIS", i.cstPIS, i.vBCPIS, i.pPIS, i.vPIS);
        pisCofins(x, "COFINS", i.cstCOFINS, i.vBCCOFINS, i.pCOFINS, i.vCOFINS);
        x.fecha();
        x.fecha();
    }

    x.abre("total");
    x.abre("ICMSTot");
    x.v2("vBC", d.tot.vBC);
    x.v2("vICMS", d.tot.vICMS);
    // Totals the document never fills are written from a default-constructed Decimal.
    x.v2("vICMSDeson", {});
    x.v2("vFCP", {});
    x.v2("vBCST", {});
    x.v2("vST", {});
    x.v2("vFCPST", {});
    x.v2("vFCPSTRet", {});
    x.v2("vProd", d.tot.vProd);
    x.v2("vFrete", {});
    x.v2("vSeg", {});
    x.v2("vDesc", d.tot.vDesc);
    x.v2("vII", {});
    x.v2("vIPI", d.tot.vIPI);
    x.v2("vIPIDevol", {});
    x.v2("vPIS", d.tot.vPIS);
    x.v2("vCOFINS", d.tot.vCOFINS);
    x.v2("vOutro", d.tot.vOutro);
    x.v2("vNF", d.tot.vNF);
    x.fecha();
    x.fecha();

    x.abre("transp");
    x.campo("modFrete", QString::number(d.modFrete));
    x.fecha();

    x.abre("pag");
    for (const Pagamento& p : d.pag) {
        x.abre("detPag");
        x.campo("tPag", p.tPag);
        // tPag 99 needs a description, Outros when none was given; tPag 90 writes a default
        // Decimal instead of vPag.
        if (p.tPag == u"99") x.campo("xPag", texto(p.xPag.isEmpty() ? QStringLiteral("Outros") : p.xPag, 60));
        x.v2("vPag", p.tPag == u"90" ? Decimal() : p.vPag);
        x.fecha();
    }
    x.fecha();

    // infAdic appears only with complementary text, cut to 5000 characters.
    if (!d.infCplFinal.isEmpty()) {
        x.abre("infAdic");
        x.campo("infCpl", texto(d.infCplFinal, 5000));
        x.fecha();
    }

    x.fecha();  // infNFe
    x.fecha();  // NFe
    return out;
}

} // namespace nfe
