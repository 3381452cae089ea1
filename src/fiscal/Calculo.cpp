/*
 * Works out and checks the values of an NF-e document in place. Calcula fills the derived fields:
 * state code, whether the destination is in the same state, gross item values, the order's
 * discount and other charges split across items by Rateia, CFOP, CST or CSOSN, and IPI, ICMS, PIS
 * and COFINS. It then fills the totals, the additional text and the access key. Regras reads those
 * fields and returns a message for each problem it finds, with no early exit, so it belongs after
 * Calcula on the same document. DataHoraNFe formats a timestamp with its UTC offset.
 */
#include "Calculo.h"

#include "Chave.h"

#include <algorithm>
#include <numeric>

namespace nfe {

namespace {
Decimal cents(Decimal v) { return v.rounded(2); }
// Percentages are rounded to cents at each step. For example, 7% of 123.45 is 8.6415, which gives
// 8.64.
Decimal percentual(Decimal base, Decimal p) { return cents(base * p / Decimal(100)); }

bool soDigitos(const QString& s, int n)
{
    // The length must match exactly, and every character must be an ASCII digit.
    if (s.size() != n) return false;
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString descrProduto(const Item& i)
{
    return QStringLiteral("Produto %1 (%2)").arg(i.codprod).arg(i.xProd.trimmed());
}

// ES is deliberately absent, so a sale from SP to ES falls outside the group and takes the 7%
// rate.
bool regiaoSulSudesteMenosES(const QString& uf)
{
    return uf == u"SP" || uf == u"RJ" || uf == u"MG" || uf == u"PR" || uf == u"SC" || uf == u"RS";
}
} // namespace

std::vector<Decimal> Rateia(Decimal total, const std::vector<Decimal>& pesos)
{
    std::vector<Decimal> partes(pesos.size());
    Decimal soma;
    for (Decimal p : pesos) soma += p;
    // With no weights, weights summing to zero, or a zero total, every part stays
    // default-constructed and nothing is split.
    if (pesos.empty() || soma.isZero() || total.isZero()) return partes;
    const Decimal alvo = cents(total);
    // Shares truncated to cents, then the cents left over to the largest remainders.
    std::vector<std::pair<Decimal, size_t>> restos;
    Decimal distribuido;
    for (size_t i = 0; i < pesos.size(); ++i) {
        // Each share is the target times weight over the weight sum. Truncating every share means
        // the parts can only fall short of the target, never exceed it.
        const Decimal exato = alvo * pesos[i] / soma;
        partes[i] = exato.rounded(2, Rounding::Down);
        distribuido += partes[i];
        restos.emplace_back((exato - partes[i]).abs(), i);
    }
    // stable_sort keeps items with equal remainders in their original order. For example, 10.00
    // over weights 1,1,1 truncates to 3.33 each, so 9.99 is handed out, and the leftover cent goes
    // to the first item: 3.34, 3.33, 3.33.
    std::stable_sort(restos.begin(), restos.end(), [](auto& a, auto& b) { return a.first > b.first; });
    // The step takes the target's sign, so a negative total is topped down the same way a positive
    // one is topped up.
    const Decimal centavo = alvo.isNegative() ? Decimal::fromRaw(-10000) : Decimal::fromRaw(10000);
    for (size_t k = 0; distribuido != alvo && k < restos.size(); ++k) {
        partes[restos[k].second] += centavo;
        distribuido += centavo;
    }
    return partes;
}

QString CfopDaOperacao(const QString& cfopProduto, int idDest)
{
    const QString c = SoDigitos(cfopProduto);
    // Only 4-digit CFOPs starting with 5 or 6 are accepted. Anything else gives an empty CFOP,
    // which Regras reports for the item.
    if (c.size() != 4 || (c[0] != u'5' && c[0] != u'6')) return {};
    // The first digit follows the destination. 5102 with idDest 2 becomes 6102, and 6102 with
    // idDest 1 becomes 5102.
    return QString(idDest == 2 ? u'6' : u'5') + c.mid(1);
}

Decimal AliquotaInterestadual(const QString& ufOrigem, const QString& ufDestino, const QString& orig)
{
    // Origin codes 1, 2, 3 and 8 take 4% regardless of the states involved.
    if (orig == u"1" || orig == u"2" || orig == u"3" || orig == u"8") return Decimal(4);
    // For example, origin 0 from SP to BA gives 7%, while BA to SP or SP to RJ gives 12%.
    if (regiaoSulSudesteMenosES(ufOrigem) && !regiaoSulSudesteMenosES(ufDestino)) return Decimal(7);
    return Decimal(12);
}

bool SeparaCst(const QString& cstProduto, int crt, QString& orig, QString& codigo)
{
    const QString c = SoDigitos(cstProduto);
    // Under CRT 1 the code has 3 digits (CSOSN), otherwise 2 (CST). One extra leading digit is the
    // origin. For example, with CRT 3, "00" gives origin 0 and code 00, and "200" gives origin 2
    // and code 00.
    const int n = crt == 1 ? 3 : 2;
    if (c.size() == n) {
        orig = QStringLiteral("0");
        codigo = c;
    } else if (c.size() == n + 1) {
        orig = c.left(1);
        codigo = c.mid(1);
    } else {
        return false;
    }
    // The call fails on a wrong length or an origin digit above 8. Calcula then leaves CST, CSOSN
    // and orig untouched for the item, so no ICMS is computed.
    return orig[0] <= u'8';
}

void Calcula(Documento& d)
{
    d.cUF = CodigoUF(d.emitente.ender.UF);
    // A destination in the emitter's own state, compared case-insensitively, is 1. Any other
    // value, including an empty UF, is 2.
    d.idDest = d.dest.ender.UF.compare(d.emitente.ender.UF, Qt::CaseInsensitive) == 0 ? 1 : 2;

    std::vector<Decimal> brutos;
    for (Item& i : d.itens) {
        i.vProd = cents(i.qCom * i.vUnCom);
        brutos.push_back(i.vProd);
    }
    // Discount and other charges are split in proportion to each item's gross value, so each
    // vector lines up with d.itens by index.
    const auto descontos = Rateia(d.vDescPedido, brutos);
    const auto outros = Rateia(d.vOutroPedido, brutos);

    d.tot = {};
    for (size_t k = 0; k < d.itens.size(); ++k) {
        Item& i = d.itens[k];
        i.vDesc = descontos[k];
        i.vOutro = outros[k];
        i.CFOP = CfopDaOperacao(i.cfopProduto, d.idDest);
        i.CST.clear();
        i.CSOSN.clear();
        // Every computed field is reset first, so running Calcula again never keeps taxes from an
        // earlier pass or from a CST that has since changed.
        i.vBC = i.pICMSEfetivo = i.vICMS = i.pCredSN = i.vCredICMSSN = Decimal();
        i.vBCIPI = i.vIPI = i.vBCPIS = i.vPIS = i.vBCCOFINS = i.vCOFINS = Decimal();
        const Decimal base = i.vProd - i.vDesc + i.vOutro;

        // IPI first: it enters the ICMS base when the buyer is a final consumer.
        if (!i.cstIPI.isEmpty() && (i.cstIPI == u"00" || i.cstIPI == u"49" || i.cstIPI == u"50" || i.cstIPI == u"99")) {
            i.vBCIPI = base;
            i.vIPI = percentual(base, i.pIPI);
        }

        QString orig, codigo;
        if (SeparaCst(i.cstProduto, d.emitente.CRT, orig, codigo)) {
            i.orig = orig;
            if (d.emitente.CRT == 1) i.CSOSN = codigo; else i.CST = codigo;
        }
        // Only for a final consumer does the IPI join the ICMS base. With base 100.00 and IPI
        // 10.00 the ICMS base is 110.00.
        const Decimal baseIcms = base + (d.indFinal == 1 ? i.vIPI : Decimal());
        // An interstate sale replaces the product's own ICMS rate with the interstate rate for the
        // item's origin.
        const Decimal aliquota = d.idDest == 2
                                     ? AliquotaInterestadual(d.emitente.ender.UF, d.dest.ender.UF, i.orig)
                                     : i.pICMS;
        if (i.CST == u"00") {
            i.vBC = baseIcms;
        } else if (i.CST == u"20") {
            // The base is reduced by pRedBC percent. For example, 100.00 with 40 becomes 60.00.
            i.vBC = cents(baseIcms - percentual(baseIcms, i.pRedBC));
        } else if (i.CSOSN == u"101") {
            i.pCredSN = d.pCredSN;
            // CSOSN 101 computes only the Simples credit, on the base without IPI. vBC stays zero,
            // so no ICMS is calculated.
            i.vCredICMSSN = percentual(base, d.pCredSN);
        } else if (i.CSOSN == u"900" && !i.pICMS.isZero()) {
            i.vBC = baseIcms;
        }
        // A zero base, whether from another CST or CSOSN or from a zero-valued item, leaves both
        // the effective rate and the ICMS at zero.
        if (!i.vBC.isZero()) {
            i.pICMSEfetivo = aliquota;
            i.vICMS = percentual(i.vBC, aliquota);
        }

        auto pisCofins = [&](const QString& cst, Decimal p, Decimal& vBC, Decimal& v) {
            // PIS and COFINS are charged on the plain base for CST 01 and 02, and for a CST of 49
            // or more only when the rate is non-zero. A non-numeric CST reads as 0 and is never
            // taxed.
            if (cst == u"01" || cst == u"02" || ((cst.toInt() >= 49) && !p.isZero())) {
                vBC = base;
                v = percentual(base, p);
            }
        };
        pisCofins(i.cstPIS, i.pPIS, i.vBCPIS, i.vPIS);
        pisCofins(i.cstCOFINS, i.pCOFINS, i.vBCCOFINS, i.vCOFINS);

        d.tot.vBC += i.vBC;
        d.tot.vICMS += i.vICMS;
        d.tot.vProd += i.vProd;
        d.tot.vDesc += i.vDesc;
        d.tot.vOutro += i.vOutro;
        d.tot.vIPI += i.vIPI;
        d.tot.vPIS += i.vPIS;
        d.tot.vCOFINS += i.vCOFINS;
        d.tot.vCredICMSSN += i.vCredICMSSN;
    }
    // The document total adds IPI but not ICMS, PIS or COFINS, which are included in the item
    // value. Regras recomputes this same sum item by item.
    d.tot.vNF = d.tot.vProd - d.tot.vDesc + d.tot.vOutro + d.tot.vIPI;

    // One payment without a value is the whole document.
    if (d.pag.size() == 1) d.pag[0].vPag = d.tot.vNF;

    QStringList adic;
    if (!d.infCpl.trimmed().isEmpty()) adic << d.infCpl.trimmed();
    if (d.numped > 0) adic << QStringLiteral("Pedido %1.").arg(d.numped);
    if (d.emitente.CRT == 1) {
        adic << QStringLiteral("DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL. "
                               "NAO GERA DIREITO A CREDITO FISCAL DE IPI.");
        if (!d.tot.vCredICMSSN.isZero())
            adic << QStringLiteral("PERMITE O APROVEITAMENTO DO CREDITO DE ICMS NO VALOR DE R$ %1, "
                                   "CORRESPONDENTE A ALIQUOTA DE %2%, NOS TERMOS DO ART. 23 DA LC 123/2006.")
                        .arg(d.tot.vCredICMSSN.toString(2).replace(u'.', u','))
                        .arg(d.pCredSN.toString(2).replace(u'.', u','));
    }
    // Joined in order: free text, order number, then the Simples notes. An empty list gives an
    // empty string.
    d.infCplFinal = adic.join(u' ');

    // cNF is generated only when empty, so recalculating a document keeps its code and therefore
    // its access key.
    if (d.cNF.isEmpty()) d.cNF = GeraCNF(d.nNF);
    PartesChave p;
    p.cUF = d.cUF;
    // The key's year and month come from the emission timestamp, so changing dhEmi after Calcula
    // leaves the key stale.
    p.ano = d.dhEmi.date().year();
    p.mes = d.dhEmi.date().month();
    p.cnpj = d.emitente.CNPJ;
    p.serie = d.serie;
    p.nNF = d.nNF;
    p.cNF = d.cNF;
    d.chave = MontaChave(p);
}

QStringList Regras(const Documento& d)
{
    QStringList e;
    const Emitente& em = d.emitente;
    // Emitter problems carry a "Empresa:" or configuration prefix, so the user knows which
    // registration to correct.
    if (!CnpjValido(SoCaracteresId(em.CNPJ)))
        e << QStringLiteral("Empresa: CNPJ do emitente inválido (cadastro da empresa).");
    if (SoCaracteresId(em.IE).isEmpty())
        e << QStringLiteral("Empresa: inscrição estadual do emitente não informada (cadastro da empresa).");
    if (d.cUF == 0)
        e << QStringLiteral("Empresa: UF do emitente inválida (cadastro da empresa).");
    if (!soDigitos(em.ender.cMun, 7) || em.ender.cMun.left(2).toInt() != d.cUF)
        e << QStringLiteral("Empresa: código do município do emitente ausente ou de outra UF (cadastro da empresa).");
    if (em.CRT != 1 && em.CRT != 3)
        e << QStringLiteral("Configuração fiscal: regime tributário (CRT) deve ser 1 ou 3.");

    const Destinatario& de = d.dest;
    const QString cli = QStringLiteral("Cliente %1 (%2)").arg(de.codcli).arg(de.xNome.trimmed());
    // When both are filled, CNPJ takes precedence and CPF is not checked.
    if (!de.CNPJ.isEmpty()) {
        if (!CnpjValido(de.CNPJ)) e << cli + QStringLiteral(": CNPJ inválido.");
    } else if (!de.CPF.isEmpty()) {
        if (!CpfValido(de.CPF)) e << cli + QStringLiteral(": CPF inválido.");
    } else {
        e << cli + QStringLiteral(": CPF ou CNPJ não informado.");
    }
    if (de.xNome.trimmed().size() < 2) e << cli + QStringLiteral(": nome não informado.");
    if (de.ender.xLgr.trimmed().isEmpty()) e << cli + QStringLiteral(": endereço não informado.");
    if (de.ender.nro.trimmed().isEmpty()) e << cli + QStringLiteral(": número do endereço não informado (use S/N).");
    if (de.ender.xBairro.trimmed().isEmpty()) e << cli + QStringLiteral(": bairro não informado.");
    if (CodigoUF(de.ender.UF) == 0) e << cli + QStringLiteral(": UF inválida.");
    else if (!soDigitos(de.ender.cMun, 7) || de.ender.cMun.left(2).toInt() != CodigoUF(de.ender.UF))
        e << cli + QStringLiteral(": município sem código do IBGE ou de outra UF.");
    // A blank CEP passes. A filled CEP must be exactly 8 digits.
    if (!de.ender.CEP.isEmpty() && !soDigitos(de.ender.CEP, 8)) e << cli + QStringLiteral(": CEP deve ter 8 dígitos.");
    if (de.indIEDest == 1 && SoCaracteresId(de.IE).isEmpty())
        e << cli + QStringLiteral(": contribuinte do ICMS sem inscrição estadual.");
    if (de.indIEDest == 1 && !de.CPF.isEmpty() && de.CNPJ.isEmpty() && SoCaracteresId(de.IE).isEmpty())
        e << cli + QStringLiteral(": inscrição estadual exigida.");
    // Sales to a final consumer outside the state who does not pay ICMS need
    // the destination state's share (DIFAL), which this version does not
    // calculate: refuse rather than send a document the state would reject.
    if (d.idDest == 2 && de.indIEDest == 9 && d.indFinal == 1)
        e << cli + QStringLiteral(": venda a consumidor final não contribuinte de outra UF (DIFAL) ainda não é emitida por este programa.");

    if (d.itens.empty()) e << QStringLiteral("Pedido %1: sem itens.").arg(d.numped);
    // More than 990 items is refused outright.
    if (d.itens.size() > 990) e << QStringLiteral("Pedido %1: mais de 990 itens; divida o pedido.").arg(d.numped);
    for (const Item& i : d.itens) {
        const QString p = descrProduto(i);
        const QString ncm = SoDigitos(i.NCM);
        if (ncm.size() != 8) e << p + QStringLiteral(": NCM \"%1\" inválido (8 dígitos, no cadastro do produto).").arg(i.NCM);
        if (i.CFOP.isEmpty())
            e << p + QStringLiteral(": CFOP de venda \"%1\" inválido (cadastro do produto).").arg(i.cfopProduto);
        if (i.uCom.trimmed().isEmpty()) e << p + QStringLiteral(": unidade não informada (cadastro do produto).");
        if (i.qCom <= Decimal()) e << p + QStringLiteral(": quantidade deve ser maior que zero (item do pedido).");
        if (i.vUnCom <= Decimal()) e << p + QStringLiteral(": valor unitário deve ser maior que zero (item do pedido).");
        if (i.xProd.trimmed().isEmpty()) e << p + QStringLiteral(": descrição vazia.");
        // The accepted codes are fixed for each regime. Any code outside these lists is refused
        // even when Calcula handled it.
        static const QStringList csts{QStringLiteral("00"), QStringLiteral("20"), QStringLiteral("40"), QStringLiteral("41"), QStringLiteral("60")};
        static const QStringList csosns{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("500"), QStringLiteral("900")};
        if (em.CRT == 1 && !csosns.contains(i.CSOSN))
            e << p + QStringLiteral(": CSOSN \"%1\" não aceito (use 101, 102, 500 ou 900 no campo CST do produto).").arg(i.cstProduto);
        if (em.CRT == 3 && !csts.contains(i.CST))
            e << p + QStringLiteral(": CST do ICMS \"%1\" não aceito (use 00, 20, 40, 41 ou 60 no cadastro do produto).").arg(i.cstProduto);
        // This uses pICMSEfetivo, which Calcula sets only when the base is non-zero, so a
        // zero-valued item under CST 00 also lands here.
        if ((i.CST == u"00" || i.CST == u"20") && i.pICMSEfetivo.isZero())
            e << p + QStringLiteral(": alíquota de ICMS não informada para o CST %1.").arg(i.CST);
        if (i.CST == u"20" && (i.pRedBC <= Decimal() || i.pRedBC >= Decimal(100)))
            e << p + QStringLiteral(": CST 20 exige percentual de redução da base entre 0 e 100.");
        if (i.CSOSN == u"101" && d.pCredSN.isZero())
            e << p + QStringLiteral(": CSOSN 101 exige a alíquota de crédito do Simples (configuração fiscal).");
        if (i.veiculo && i.veiculo->chassi.trimmed().isEmpty())
            e << p + QStringLiteral(": veículo sem chassi.");
    }

    // Totals: the document's total must be the sum of its items.
    Decimal soma;
    // Recomputed item by item so that a document edited after Calcula, or never calculated, is
    // caught.
    for (const Item& i : d.itens) soma += i.vProd - i.vDesc + i.vOutro + i.vIPI;
    if (soma != d.tot.vNF) e << QStringLiteral("Pedido %1: total da nota difere da soma dos itens.").arg(d.numped);
    if (d.tot.vNF <= Decimal()) e << QStringLiteral("Pedido %1: valor total deve ser maior que zero.").arg(d.numped);
    Decimal pagos;
    for (const Pagamento& pg : d.pag) pagos += pg.vPag;
    // Payments may exceed the total. Only a shortfall is reported.
    if (pagos < d.tot.vNF) e << QStringLiteral("Pedido %1: pagamentos somam menos que o total da nota.").arg(d.numped);
    if (!ChaveValida(d.chave)) e << QStringLiteral("Chave de acesso não pôde ser montada (série, número ou data).");
    return e;
}

QString DataHoraNFe(const QDateTime& dt)
{
    const int off = dt.offsetFromUtc();
    const int a = off < 0 ? -off : off;
    // The offset is appended as sign, hours and minutes. For example, -10800 seconds gives
    // "-03:00", and 19800 gives "+05:30".
    return dt.toString(u"yyyy-MM-ddTHH:mm:ss")
           + QStringLiteral("%1%2:%3").arg(QChar(off < 0 ? u'-' : u'+')).arg(a / 3600, 2, 10, QChar('0')).arg((a % 3600) / 60, 2, 10, QChar('0'));
}

} // namespace nfe
