// The text documents of an order: quotation, packing list, delivery order,
// print-shop job order, roll receipt and production grade.
#include "DocumentosTexto.h"

#include "Campos.h"
#include "Formato.h"
#include "Largura.h"
#include "Pix.h"
#include "TextReport.h"
#include "Texto.h"

#include <QMap>
#include <algorithm>
#include <set>
#include <tuple>

// Prefers the client name typed on the order only when nomeDoPedido is set and that name, trimmed,
// has more than three characters; "Ana" (3) falls back to the registered name in "cliente".
QString DadosDocumento::nomeCliente() const
{
    const QString doPedido = cab.text(u"clientepedido").trimmed();
    if (nomeDoPedido && doPedido.size() > 3)
        return doPedido;
    return cab.text(u"cliente");
}

namespace documentos {
namespace {

constexpr FontFlags B = Font::Bold;

// A text cut to the columns de..ate (the report's columns) in its own font,
// so that it never runs into the next field.
QString cabe(const TextReport& rep, const QString& t, int de, int ate, FontFlags f = Font::Normal)
{
    return NaLargura(t, CabemEntre(rep, de, ate, f));
}
// A text centred on a column when it fits there between de and ate;
// otherwise it ends at ate (cut to what fits from de), beside what follows.
void centrado(TextReport& rep, int linha, int centro, int de, int ate, const QString& t, FontFlags f = Font::Normal)
{
    // meia is the widest half-span that stays inside de..ate on both sides of centro. For centro
    // 48, de 1, ate 64 it is min(47, 16) = 16, so the text is centred only when it fits in columns
    // 32..64; otherwise it is cut to 1..64 and right-aligned to 64.
    const int meia = std::min(centro - de, ate - centro);
    if (t.size() <= CabemEntre(rep, centro - meia, centro + meia, f))
        rep.printCentered(linha, centro, t, f);
    else
        rep.printRight(linha, ate, NaLargura(t, CabemEntre(rep, de, ate, f)), f);
}

QString data(const Row& r, QStringView col) { return FormatarData(r.date(col)); }
QString agoraTexto(const QDateTime& t) { return FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), t); }
// Pads the order number to ten digits, so order 1234 prints as 0000001234.
QString numero10(const Row& cab) { return FormatFloat(QStringLiteral("0000000000"), Decimal(cab.integer(u"numped"))); }
QString paginaTexto(int page) { return QStringLiteral("   Página: ") + QString::number(page) + QStringLiteral(" de &page&"); }
QString vendedor(const Row& cab)
{
    const QString v = cab.text(u"vendedor");
    // Falls back to "Venda Direta" when no employee code (codfunc 0) or no seller name is on the
    // order.
    return QStringLiteral("Vendedor(a): ") + (cab.integer(u"codfunc") != 0 && !v.isEmpty() ? v : QStringLiteral("Venda Direta"));
}
// A blank CNPJ comes back from SoNumeros as zeros: only a real number counts.
bool temCnpj(const Row& cab)
{
    const QString n = SoNumeros(cab.text(u"cnpj"));
    // An empty result also counts as no CNPJ (0 zeros equals size 0), so the CPF is printed
    // instead.
    return n.count(u'0') != n.size();
}
QString docCliente(const Row& cab)
{
    // The label widths keep both variants the same length, so the value starts at the same column
    // whichever document is shown.
    return temCnpj(cab) ? QStringLiteral("CNPJ....:") + cab.text(u"cnpj") : QStringLiteral("CPF.....:") + cab.text(u"cpf");
}
QString cidadeUf(const Row& cab)
{
    const QString uf = cab.text(u"uf");
    return uf.isEmpty() ? cab.text(u"cidade") : cab.text(u"cidade") + QStringLiteral(" - ") + uf;
}
QString enderecoNumero(const Row& r)
{
    const QString n = r.text(u"numero");
    return n.isEmpty() ? r.text(u"endereco") : r.text(u"endereco") + QStringLiteral(", ") + n;
}
QString codNome(const DadosDocumento& d)
{
    // Client code padded to three digits, then the name chosen by nomeCliente: code 7 gives "007 -
    // " followed by the name.
    return FormatFloat(QStringLiteral("000"), Decimal(d.cab.integer(u"codcli"))) + QStringLiteral(" - ") + d.nomeCliente();
}
// The footers ask only for the slices starting at 0 and 100, so at most the first 200 characters
// of obs2 are printed.
QString obs(const Row& cab, int inicio) { return cab.text(u"obs2").mid(inicio, 100); }
// Gross value of one line, quantity times unit price, before any share of the order's discount.
Decimal bruto(const Row& item) { return item.decimal(u"qt") * item.decimal(u"punit"); }

// The items of a page-sized document: where they start, the last line an
// item may take, and how a full page ends.
struct Corpo {
    int primeira;   // first item line
    int ultima;     // last line an item may take; the footer starts there
};

// Ends a page full of items: separator, "Continua....", separator.
void continua(TextReport& rep, int linha, const QString& sep)
{
    // Called with linha already past ultima, so these three lines fall just after the body, in the
    // space the footer would take on the last page.
    rep.print(linha, 1, sep);
    rep.print(linha + 1, 1, QStringLiteral("Continua...."));
    rep.print(linha + 2, 1, sep);
    // After the page break the caller sets linha back to its body's first line.
    rep.newPage();
}

// Running totals of a body: quantities, gross values and weight (quantity times unit weight); only
// corpoOrcamento fills peso.
struct Somas {
    Decimal qt, bruto, peso;
};

// ------------------------------------------------------------ "Orçamento" and "Orçamento OS"

void cabecalhoOrcamento(TextReport& rep, const DadosDocumento& d, int page, bool os)
{
    const Row& c = d.cab;
    const Row& e = d.empresa;
    rep.printCentered(1, 48, QStringLiteral("ORÇAMENTO"), B);
    if (d.cabecalhoEmpresa) {
        rep.printCentered(2, 48, e.text(u"fantasia"));
        rep.printCentered(3, 48, e.text(u"endereco"));
        rep.printCentered(4, 48, e.text(u"cep") + QStringLiteral(" - ") + e.text(u"cidade") + QStringLiteral(" - ") + e.text(u"uf"));
        rep.printCentered(5, 48, QStringLiteral("Fone: ") + e.text(u"telefone"));
    }
    // Right-aligned to 96 and cut to 27..96 so it never reaches back into the payment text at the
    // left.
    rep.printRight(5, 96, cabe(rep, QStringLiteral("Digitado por: ") + c.text(u"criador"), 27, 96));
    // The same flags go to cabe and to print, so the cut is measured in the font the text is
    // printed in.
    const FontFlags f = os ? (B | Font::Italic | Font::Cpi12) : B;
    // Beside the company's lines, centred on 48, when they are printed.
    const int ateEmpresa = d.cabecalhoEmpresa ? 30 : 96;
    // Limited to column 30 while the company lines are centred on 48; without them the whole 96
    // columns are free.
    rep.print(2, 1, cabe(rep, QStringLiteral("Forma Pgto...: ") + c.text(u"formapgto"), 1, ateEmpresa, f), f);
    rep.print(3, 1, cabe(rep, QStringLiteral("Cond. Pgto...: ") + c.text(u"moeda"), 1, ateEmpresa, f), f);
    rep.print(7, 1, QStringLiteral("Número: ") + numero10(c) + QStringLiteral("   Dt.Pedido: ") + data(c, u"dtpedido")
                        + QStringLiteral("    Impresso por: ") + d.login);
    rep.print(5, 1, QStringLiteral("Prev. Entrega: ") + data(c, u"dtprevisao"));
    rep.printRight(7, 96, paginaTexto(page));
    rep.printRight(6, 96, QStringLiteral("   Impresso em: ") + agoraTexto(d.agora));
    // With centro 48 between 1 and 64 the seller is centred only when it fits in 32..64, otherwise
    // right-aligned to 64.
    centrado(rep, 6, 48, 1, 64, vendedor(c));  // "Impresso em" starts at 65
    rep.print(8, 1, LinhaSimples());
    rep.print(9, 1, cabe(rep, QStringLiteral("Raz.Soc.:") + codNome(d), 1, 54));
    rep.print(9, 55, cabe(rep, docCliente(c), 55, 96));
    rep.print(10, 1, cabe(rep, QStringLiteral("Fatasia:") + c.text(u"fantasia"), 1, 54));
    rep.print(10, 55, cabe(rep, QStringLiteral("Fone....:") + c.text(u"tel1"), 55, 96));
    rep.print(11, 1, cabe(rep, QStringLiteral("Endereço:") + enderecoNumero(c), 1, 54));
    rep.print(11, 55, cabe(rep, QStringLiteral("Cidade..:") + cidadeUf(c), 55, 96));
    rep.print(12, 1, cabe(rep, QStringLiteral("Bairro..:") + c.text(u"bairro"), 1, 54));
    rep.print(12, 55, cabe(rep, QStringLiteral("Cep.....:") + c.text(u"cep"), 55, 96));
    rep.print(13, 1, LinhaSimples());
    const FontFlags t = Font::Cpi17;
    rep.print(14, 1, QStringLiteral("Item"), t);
    rep.print(14, 7, QStringLiteral("Código"), t);
    rep.print(14, 15, QStringLiteral("Referencia"), t);
    rep.print(14, 29, QStringLiteral("Descrição"), t);
    rep.print(14, 66, QStringLiteral("UN"), t);
    if (os) {
        rep.print(14, 70, QStringLiteral("Qtde"), t);
        rep.print(14, 78, QStringLiteral("Vl.Unit."), t);
        rep.print(14, 88, QStringLiteral("Sub-Total"), t);
        // These rule columns must match the ones printed on every item line in corpoOrcamento, or
        // the columns stop lining up.
        for (int col : {5, 13, 27, 65, 69, 76, 86})
            rep.print(14, col, QStringLiteral("|"));
    } else {
        rep.print(14, 70, QStringLiteral("Qt"), t);
        rep.print(14, 73, QStringLiteral("Vl.Unit."), t);
        rep.print(14, 81, QStringLiteral("Vl.Desc"), t);
        rep.print(14, 88, QStringLiteral("Sub-Total"), t);
        for (int col : {5, 13, 27, 65, 69, 72, 80, 87})
            rep.print(14, col, QStringLiteral("|"));
    }
    rep.print(15, 1, LinhaSimples());
}

// The discount share of every line: the order's discount over its gross.
Decimal partilhaDesconto(const Row& cab)
{
    // The percentage of the gross that the discount takes, with the gross rebuilt as discount plus
    // net: discount 10 and net 90 give 10 * 100 / 100 = 10.
    const Decimal desc = cab.decimal(u"vldesconto");
    const Decimal base = desc + cab.decimal(u"vlliquido");
    // A zero gross yields a zero share instead of a division by zero.
    return base.isZero() ? Decimal(0) : desc * Decimal(100) / base;
}

void corpoOrcamento(TextReport& rep, const DadosDocumento& d, bool os, Somas& s)
{
    // The OS page has 44 lines and its items use 16..39; the plain quotation has 33 and uses
    // 16..28. In both the footer starts at ultima.
    const Corpo corpo = os ? Corpo{16, 39} : Corpo{16, 28};
    const Decimal partilha = partilhaDesconto(d.cab);
    const FontFlags f = Font::Cpi17;
    int linha = corpo.primeira;
    int n = 1;
    for (const Row& it : d.itens) {
        // Only the OS variant treats a unit of "M2" (trimmed, any case) as an item with a
        // separator and a dimensions line.
        const bool m2 = os && it.text(u"und").trimmed().compare(u"M2", Qt::CaseInsensitive) == 0;
        // An M2 item takes three lines; they stay on one page.
        if (m2 && linha + 2 > corpo.ultima && linha > corpo.primeira) {
            continua(rep, linha, LinhaSimples());
            linha = corpo.primeira;
        }
        // The M2 item's first line is a rule, then the item line, then the dimensions line.
        if (m2)
            rep.print(linha++, 1, LinhaSimples());
        const Decimal g = bruto(it);
        // Items are numbered 1, 2, 3... in the order of d.itens, padded to three digits.
        rep.printValue(linha, 1, QStringLiteral("000"), Decimal(n), f);
        rep.printValue(linha, 6, QStringLiteral("000000"), Decimal(it.integer(u"codprod")), f);
        // Between the rules: the reference up to 26, the description 28 to 64, the unit 66 to 68.
        rep.print(linha, 14, cabe(rep, it.text(u"referencia"), 14, 26, f), f);
        rep.print(linha, 28, cabe(rep, it.text(u"descricao"), 28, 64, f), f);
        rep.print(linha, 66, cabe(rep, it.text(u"und"), 66, 68, f), f);
        // Quantity right-aligned to end at 71, under the "Qt"/"Qtde" heading.
        rep.printRight(linha, 71, qtTexto(it.decimal(u"qt")), f);
        if (os) {
            rep.printValue(linha, 78, QStringLiteral("##,##0.000"), it.decimal(u"punit"), f);
            rep.printValue(linha, 88, QStringLiteral("##,##0.00"), g, f);
            for (int col : {5, 13, 27, 65, 69, 76, 86})
                rep.print(linha, col, QStringLiteral("|"));
        } else {
            rep.printValue(linha, 73, QStringLiteral("##,##0.000"), it.decimal(u"punit"), f);
            // "Vl.Desc" shows the gross less this line's share of the order discount: gross 200
            // with a 10% share prints 180.00.
            rep.printValue(linha, 80, QStringLiteral("##,##0.00"), g - g * partilha / Decimal(100), f);
            rep.printValue(linha, 89, QStringLiteral("##,##0.00"), g, f);
            for (int col : {5, 13, 27, 65, 69, 72, 80, 87})
                rep.print(linha, col, QStringLiteral("|"));
        }
        // Totals take every item, whatever the page, for the footer's quantity, weight and
        // discount.
        s.qt += it.decimal(u"qt");
        s.bruto += g;
        s.peso += it.decimal(u"qt") * it.decimal(u"peso");
        ++linha;
        if (m2) {
            const FontFlags f20 = Font::Cpi20 | B;
            const Decimal larg = it.decimal(u"largura"), alt = it.decimal(u"altura");
            rep.print(linha, 1, cabe(rep, QStringLiteral("DIMENSÃO: ") + it.text(u"dimensao"), 1, 27, f20), f20);
            rep.print(linha, 28, cabe(rep, QStringLiteral("COMPL.: ") + it.text(u"DescCompl"), 28, 65, f20), f20);
            // Area is width times height: 1.50 by 2.00 prints "AREA: 3.00".
            rep.print(linha, 66, QStringLiteral("AREA: ") + FormatFloat(QStringLiteral("0.00"), larg * alt), f20);
            rep.print(linha, 77, QStringLiteral("LARGURA: ") + FormatFloat(QStringLiteral("0.00"), larg), f20);
            rep.print(linha, 87, QStringLiteral("ALTURA: ") + FormatFloat(QStringLiteral("0.00"), alt), f20);
            ++linha;
        }
        ++n;
        // Checked after each item, so a page ends at the first item line that passes ultima; the
        // footer is still printed at the fixed line afterwards.
        if (linha > corpo.ultima) {
            continua(rep, linha, LinhaSimples());
            linha = corpo.primeira;
        }
    }
}

// l is the body's last line; the footer takes l..l+5, which is 28..33 on the 33-line page and
// 39..44 on the 44-line OS page.
void rodapeOrcamento(TextReport& rep, const DadosDocumento& d, int l, const Somas& s)
{
    const Row& c = d.cab;
    const FontFlags v = B | Font::Cpi12;
    const QString mask = QStringLiteral("##,##0.00");
    rep.print(l, 1, LinhaSimples());
    rep.print(l + 1, 1, QStringLiteral("Obs.: ") + obs(c, 0), Font::Cpi20 | B);
    rep.print(l + 2, 1, obs(c, 100), Font::Cpi20 | B);
    rep.print(l + 3, 1,
              QStringLiteral("Comprador:_________________________________  Qtde: ") + qtTexto(s.qt) + QStringLiteral(" Peso: ")
                  + qtTexto(s.peso),
              B | Font::Cpi12);
    rep.print(l + 1, 70, QStringLiteral("Total Bruto:"));
    // Total Bruto comes from the order's vltotal, while the percentage and discount below come
    // from the summed item grosses.
    rep.printValue(l + 1, 88, mask, c.decimal(u"vltotal"), v);
    const Decimal desc = c.decimal(u"vldesconto");
    rep.print(l + 2, 70, QStringLiteral("% Desconto:....."));
    // Percentage is discount over the summed gross: discount 10 on gross 100 prints 10.00. It is
    // left blank on a zero gross or when the guard's ratio is negative.
    if (!s.bruto.isZero() && !(desc / (s.bruto - desc)).isNegative())
        rep.printValue(l + 2, 88, mask, desc / s.bruto * Decimal(100), v);
    // The money discount is the summed gross less the net value: gross 250, net 225 gives 25.00; a
    // negative result is not printed.
    const Decimal totalDesc = s.bruto - c.decimal(u"vlliquido");
    // A positive surcharge takes the discount's line, so only one of the two values shows.
    if (c.decimal(u"acrescimo") > Decimal(0)) {
        rep.print(l + 3, 70, QStringLiteral("$ Acréscimo....:"));
        rep.printValue(l + 3, 88, mask, c.decimal(u"acrescimo"), v);
    } else {
        rep.print(l + 3, 70, QStringLiteral("Total Desconto.:"));
        if (!totalDesc.isNegative())
            rep.printValue(l + 3, 88, mask, totalDesc, v);
    }
    rep.print(l + 4, 70, QStringLiteral("Total Líquido..:"));
    rep.printValue(l + 4, 88, mask, c.decimal(u"vlliquido"), v);
    rep.print(l + 5, 1, LinhaSimples());
}

void orcamentoComum(TextReport& rep, const DadosDocumento& d, bool os)
{
    // Settings and the page-header callback are set before open, then the body, then the footer at
    // the body's last line, then close.
    rep.title = rep.caption = os ? kTituloOS : kTituloOrcamento;
    // 44 lines at 8 per inch and 33 lines at 6 per inch are both 5.5 inches, so both variants fill
    // the same page height.
    rep.lines = os ? 44 : 33;
    rep.columns = 96;
    rep.linesPerInch = os ? 8 : 6;
    rep.defaultPitch = Pitch::Cpi12;
    rep.accents = Accents::Transliterate;
    rep.onPageHeader = [&rep, &d, os](int page) { cabecalhoOrcamento(rep, d, page, os); };
    rep.open();
    Somas s;
    corpoOrcamento(rep, d, os, s);
    // The footer line equals each variant's Corpo::ultima in corpoOrcamento; change them together.
    rodapeOrcamento(rep, d, os ? 39 : 28, s);
    rep.close();
}

// ------------------------------------------------------------ "Romaneio"

void cabecalhoRomaneio(TextReport& rep, const DadosDocumento& d, int page)
{
    const Row& c = d.cab;
    rep.printCentered(1, 48, QStringLiteral("ROMANEIO"), Font::Expanded | B);
    rep.print(5, 1, QStringLiteral("Dt.Pedido: ") + data(c, u"dtpedido"), Font::Cpi12 | B);
    rep.printRight(5, 96, QStringLiteral("   Impresso por: ") + d.login, Font::Cpi20);
    rep.printRight(6, 96, QStringLiteral("   Impresso em: ") + agoraTexto(d.agora), Font::Cpi20);
    // Payment form, seller and "Impresso em" share the line: each keeps to its part.
    rep.print(6, 1, cabe(rep, QStringLiteral("Forma Pgto...: ") + c.text(u"formapgto"), 1, 30, Font::Cpi12 | B | Font::Italic),
              Font::Cpi12 | B | Font::Italic);
    // Centred on 48 between 31 and 76: meia = min(17, 28) = 17, so centred when it fits in 31..65,
    // else right-aligned to 76 before "Impresso em".
    centrado(rep, 6, 48, 31, 76, vendedor(c), Font::Cpi12 | B);
    rep.print(7, 1, QStringLiteral("Pedido: ") + numero10(c) + QStringLiteral("   Prev. Entrega: ") + data(c, u"dtprevisao")
                        + QStringLiteral("   Tp. Frete: ") + c.text(u"ModFrete"), Font::Cpi12);
    rep.printRight(7, 96, paginaTexto(page));
    rep.print(8, 1, LinhaSimples());
    rep.print(9, 1, cabe(rep, QStringLiteral("Raz.Soc.:") + codNome(d), 1, 54));
    rep.print(9, 55, cabe(rep, docCliente(c), 55, 96));
    rep.print(10, 1, cabe(rep, QStringLiteral("Fatansia:") + c.text(u"fantasia"), 1, 54));
    rep.print(10, 55, cabe(rep, QStringLiteral("Fone....:") + c.text(u"tel1"), 55, 96));
    rep.print(11, 1, cabe(rep, QStringLiteral("Endereço:") + enderecoNumero(c), 1, 54));
    rep.print(11, 55, cabe(rep, QStringLiteral("Cidade..:") + cidadeUf(c), 55, 96));
    rep.print(12, 1, cabe(rep, QStringLiteral("Bairro..:") + c.text(u"bairro"), 1, 54));
    rep.print(12, 55, cabe(rep, QStringLiteral("Cep.....:") + c.text(u"cep"), 55, 96));
    if (!c.text(u"ie").trimmed().isEmpty())
        rep.print(13, 1, cabe(rep, QStringLiteral("Insc.Est:") + c.text(u"ie"), 1, 96));
    rep.print(14, 1, LinhaSimples());
    const FontFlags t = Font::Cpi17;
    rep.print(15, 1, QStringLiteral("Item"), t);
    rep.print(15, 7, QStringLiteral("Código"), t);
    rep.print(15, 15, QStringLiteral("Referencia"), t);
    rep.print(15, 25, QStringLiteral("Descrição"), t);
    rep.print(15, 60, QStringLiteral("UN"), t);
    rep.print(15, 65, QStringLiteral("Qtde"), t);
    rep.print(15, 75, QStringLiteral("Vl.Unit."), t);
    rep.print(15, 88, QStringLiteral("Sub-Total"), t);
    // Rule columns shared with the barras of the packing list's Lista, so headings and item lines
    // line up.
    for (int col : {6, 14, 24, 59, 63, 73, 85})
        rep.print(15, col, QStringLiteral("|"));
    rep.print(16, 1, LinhaSimples());
}

// ------------------------------------------------------------ "Pedido Entrega"

void cabecalhoEntrega(TextReport& rep, const DadosDocumento& d, int page)
{
    const Row& c = d.cab;
    const Row& e = d.empresa;
    if (d.cabecalhoEmpresa) {
        rep.printCentered(1, 68, e.text(u"fantasia"), Font::Cpi17 | B);
        rep.printCentered(2, 68, enderecoNumero(e) + QStringLiteral(" - ") + e.text(u"bairro"), Font::Cpi17);
        rep.printCentered(3, 68, e.text(u"cidade") + QStringLiteral(" - ") + e.text(u"uf") + QStringLiteral(" Fone: ") + e.text(u"telefone"),
                          Font::Cpi17);
        rep.print(4, 1, LinhaLonga());
    }
    // With the company block on the left the creator text is kept to 100..126; without it the
    // whole line up to 126 is free.
    rep.printRight(1, 126, cabe(rep, QStringLiteral("Digitado por: ") + c.text(u"criador"), d.cabecalhoEmpresa ? 100 : 1, 126, Font::Cpi20),
                   Font::Cpi20);
    rep.printRight(2, 136, paginaTexto(page));
    rep.printRight(3, 136, QStringLiteral("   Impresso em: ") + agoraTexto(d.agora));
    if (!c.text(u"moeda").isEmpty())
        rep.print(5, 90, cabe(rep, QStringLiteral("Cond. Pgto...: ") + c.text(u"moeda"), 90, 136, Font::Cpi17 | B), Font::Cpi17 | B);
    rep.print(6, 90, cabe(rep, QStringLiteral("Forma Pgto...: ") + c.text(u"formapgto"), 90, 136, Font::Cpi17 | B), Font::Cpi17 | B);
    // Centred on 68 between 1 and 88: meia = min(67, 20) = 20, so centred when it fits in 48..88,
    // else right-aligned to 88, clear of the payment text at 90.
    centrado(rep, 5, 68, 1, 88, vendedor(c), Font::Cpi17 | B);
    rep.print(6, 1, QStringLiteral("Número: ") + numero10(c) + QStringLiteral("   Dt.Pedido: ") + data(c, u"dtpedido")
                        + QStringLiteral("    Impresso por: ") + d.login + QStringLiteral(" - ") + QStringLiteral("Prev. Entrega: ")
                        + data(c, u"dtprevisao"),
              Font::Cpi20);
    rep.print(7, 1, LinhaLonga());
    const FontFlags f = Font::Cpi17;
    rep.print(8, 1, cabe(rep, QStringLiteral("Raz.Soc.:") + codNome(d), 1, 67, f), f);
    rep.print(8, 68, cabe(rep, docCliente(c), 68, 136, f), f);
    rep.print(9, 1, cabe(rep, QStringLiteral("Fatansia:") + c.text(u"fantasia"), 1, 67, f), f);
    rep.print(9, 68, cabe(rep, QStringLiteral("Fone....:") + c.text(u"tel1"), 68, 136, f), f);
    rep.print(10, 1, cabe(rep, QStringLiteral("Endereço:") + enderecoNumero(c), 1, 67, f), f);
    rep.print(10, 68, cabe(rep, QStringLiteral("Cidade..:") + cidadeUf(c), 68, 136, f), f);
    rep.print(11, 1, cabe(rep, QStringLiteral("Bairro..:") + c.text(u"bairro"), 1, 67, f), f);
    rep.print(11, 68, cabe(rep, QStringLiteral("Cep.....:") + c.text(u"cep"), 68, 136, f), f);
    rep.print(12, 1, cabe(rep, QStringLiteral("Referenc: ") + c.text(u"PontoReferencia"), 1, 136, f), f);
    rep.print(13, 1, LinhaLonga());
    rep.print(14, 1, QStringLiteral("Item"), f);
    rep.print(14, 7, QStringLiteral("Código"), f);
    rep.print(14, 15, QStringLiteral("Descrição"), f);
    rep.print(14, 100, QStringLiteral("UN"), f);
    rep.print(14, 105, QStringLiteral("Qtde"), f);
    rep.print(14, 115, QStringLiteral("Vl.Unit."), f);
    rep.print(14, 127, QStringLiteral("Sub-Total"), f);
    // Must match the barras of the delivery order's Lista so item lines line up under these
    // headings.
    for (int col : {5, 13, 99, 102, 110, 124})
        rep.print(14, col, QStringLiteral("|"));
    rep.print(15, 1, LinhaLonga());
}

// Packing list and delivery order share their body: one line per item.
struct Lista {
    Corpo corpo;
    QString sep;
    int codprod, descricao, descrMax, und, qtFim, punit, total;
    std::vector<int> barras;
    // The last column of the reference, the description and the unit (the rule after them is not theirs).
    int fimReferencia, fimDescricao, fimUnd;
};

Somas corpoLista(TextReport& rep, const DadosDocumento& d, const Lista& l, bool pontos)
{
    Somas s;
    const FontFlags f = Font::Cpi17;
    int linha = l.corpo.primeira;
    int n = 1;
    for (const Row& it : d.itens) {
        // The description is cut first to its columns in the item font, then to descrMax
        // characters, whichever is shorter.
        QString desc = cabe(rep, it.text(u"descricao"), l.descricao, l.fimDescricao, f).left(l.descrMax);
        // The delivery order fills a short description with dots up to 75 characters: 60
        // characters get 15 dots.
        if (pontos && desc.size() < 75)
            desc += QString(75 - desc.size(), u'.');
        rep.printValue(linha, 1, QStringLiteral("000"), Decimal(n), f);
        rep.printValue(linha, l.codprod, QStringLiteral("000000"), Decimal(it.integer(u"codprod")), f);
        // Only the packing list has a reference column; the delivery order's Lista leaves
        // fimReferencia at 0 because it is never used there.
        if (!pontos)
            rep.print(linha, 15, cabe(rep, it.text(u"referencia"), 15, l.fimReferencia, f), f);
        rep.print(linha, l.descricao, desc, f);
        rep.print(linha, l.und, cabe(rep, it.text(u"und"), l.und, l.fimUnd, f), f);
        rep.printRight(linha, l.qtFim, qtTexto(it.decimal(u"qt")), f);
        rep.printValue(linha, l.punit, QStringLiteral("##,##0.000"), it.decimal(u"punit"), f);
        rep.printValue(linha, l.total, QStringLiteral("##,##0.00"), bruto(it), f);
        for (int col : l.barras)
            rep.print(linha, col, QStringLiteral("|"));
        // corpoLista fills only qt and bruto, so peso stays zero in what it returns.
        s.qt += it.decimal(u"qt");
        s.bruto += bruto(it);
        ++linha;
        ++n;
        // Same paging as the quotation: past ultima the page ends with "Continua...." and the next
        // one starts at primeira.
        if (linha > l.corpo.ultima) {
            continua(rep, linha, l.sep);
            linha = l.corpo.primeira;
        }
    }
    return s;
}

// ------------------------------------------------------------ receipt

constexpr int kLarguraCupom = 48;

// ------------------------------------------------------------ grade

constexpr int kColunaTamanhos = 36;
constexpr int kLarguraTamanho = 7;
constexpr int kTamanhosPorLinha = 7;  // 36 + 7×7 = 85; "TOTAL" ends at 96

// Sizes in the order of the shop floor: numbers by value, garment letters
// from small to large, anything else after them alphabetically.
bool antesNaGrade(const QString& a, const QString& b)
{
    // Position in this list is the size's rank: "RN" first, "EGG" last.
    static const QStringList letras = {QStringLiteral("RN"), QStringLiteral("PP"), QStringLiteral("P"), QStringLiteral("M"),
                                       QStringLiteral("G"),  QStringLiteral("GG"), QStringLiteral("XG"), QStringLiteral("XGG"),
                                       QStringLiteral("EG"), QStringLiteral("EGG")};
    // The key is (group, value, text): 0 for numbers by value, 1 for listed letters by rank, 2 for
    // the rest; the text breaks ties, so "2" and "2,0" still order consistently.
    auto chave = [](const QString& t) {
        bool num = false;
        // A comma is read as a decimal point, so "10,5" sorts as 10.5 and "2" comes before "10".
        const double v = QString(t).replace(u',', u'.').toDouble(&num);
        if (num)
            return std::tuple<int, double, QString>(0, v, t);
        // Letters are trimmed and upper-cased before lookup, so " gg" ranks as "GG". Sizes {"G",
        // "10", "P", "2", "UN"} end up as 2, 10, P, G, UN.
        const qsizetype i = letras.indexOf(t.trimmed().toUpper());
        return i >= 0 ? std::tuple<int, double, QString>(1, double(i), t) : std::tuple<int, double, QString>(2, 0.0, t);
    };
    return chave(a) < chave(b);
}

}  // namespace

QString pixDoPedido(const Row& cab, const Row& recebedor)
{
    // Returns an empty string unless both rows are present and the order's payment type is "PX".
    if (cab.isEmpty() || recebedor.isEmpty() || cab.text(u"tipomoeda") != u"PX")
        return {};
    // The Pix payload carries the receiver's key, name and city, the order's net value and a
    // transaction id built from "PED" and the order number.
    return Pix::payload({recebedor.text(u"pixchave"), recebedor.text(u"pixnome"), recebedor.text(u"pixcidade"),
                         cab.decimal(u"vlliquido"), Pix::txid(QStringLiteral("PED"), cab.integer(u"numped"))});
}

void orcamento(TextReport& rep, const DadosDocumento& d) { orcamentoComum(rep, d, false); }

void orcamentoOS(TextReport& rep, const DadosDocumento& d) { orcamentoComum(rep, d, true); }

void romaneio(TextReport& rep, const DadosDocumento& d)
{
    rep.title = rep.caption = kTituloRomaneio;
    rep.lines = 66;
    rep.columns = 96;
    rep.defaultPitch = Pitch::Cpi12;
    rep.accents = Accents::Transliterate;
    rep.onPageHeader = [&rep, &d](int page) { cabecalhoRomaneio(rep, d, page); };
    rep.open();
    // Fields in order: body 17..61, code at 7, description at 25 up to 40 characters, unit at 60,
    // quantity ending 72, unit price 75, total 88, the rules, then the ends of reference (23),
    // description (58) and unit (62).
    const Lista l{{17, 61}, LinhaSimples(), 7, 25, 40, 60, 72, 75, 88, {6, 14, 24, 59, 63, 73, 85}, 23, 58, 62};
    const Somas s = corpoLista(rep, d, l, false);
    const Row& c = d.cab;
    const QString mask = QStringLiteral("##,##0.00");
    const FontFlags v = Font::Cpi12 | B;
    rep.print(61, 1, LinhaSimples());
    rep.print(62, 1, QStringLiteral("Obs.: ") + obs(c, 0), Font::Cpi20 | B);
    rep.print(63, 1, obs(c, 100), Font::Cpi20 | B);
    rep.print(64, 1, QStringLiteral("Comprador:_________________________________      Qtde: ") + qtTexto(s.qt), v);
    rep.print(62, 70, QStringLiteral("Total Bruto:"));
    // Unlike the quotation, Total Bruto here is the sum of the item grosses, and the discount is
    // that sum less the net value.
    rep.printValue(62, 88, mask, s.bruto, v);
    rep.print(63, 70, QStringLiteral("Total Desconto:"));
    rep.printValue(63, 88, mask, s.bruto - c.decimal(u"vlliquido"), v);
    rep.print(64, 70, QStringLiteral("Total Líquido:"));
    rep.printValue(64, 88, mask, c.decimal(u"vlliquido"), v);
    rep.print(65, 1, LinhaSimples());
    rep.close();
}

void pedidoEntrega(TextReport& rep, const DadosDocumento& d)
{
    rep.title = rep.caption = kTituloEntrega;
    rep.lines = 66;
    rep.columns = 136;
    rep.defaultPitch = Pitch::Cpi17;
    rep.accents = Accents::Transliterate;
    rep.onPageHeader = [&rep, &d](int page) { cabecalhoEntrega(rep, d, page); };
    rep.open();
    // Body 16..56 on 136 columns; code at 6, description at 14 up to 80 characters, unit 100,
    // quantity ending 109, unit price 112, total 126.
    const Lista l{{16, 56}, LinhaLonga(), 6, 14, 80, 100, 109, 112, 126, {5, 13, 99, 102, 110, 124}, 0, 98, 101};
    const Somas s = corpoLista(rep, d, l, true);
    const Row& c = d.cab;
    const QString mask = QStringLiteral("##,##0.00");
    const FontFlags v = Font::Cpi17 | B;
    rep.print(56, 1, LinhaLonga());
    rep.print(57, 1, QStringLiteral("Obs.: ") + obs(c, 0), Font::Cpi20 | B);
    rep.print(59, 1, obs(c, 100), Font::Cpi20 | B);
    rep.print(60, 1, QStringLiteral("Comprador:_________________________________      Qtde: ") + qtTexto(s.qt), v);
    rep.print(57, 100, QStringLiteral("Total Bruto...:"));
    rep.printValue(57, 128, mask, s.bruto, v);
    rep.print(58, 100, QStringLiteral("Total Desconto:"));
    rep.printValue(58, 128, mask, s.bruto - c.decimal(u"vlliquido"), v);
    rep.print(59, 100, QStringLiteral("Total Líquido.:"));
    rep.printValue(59, 128, mask, c.decimal(u"vlliquido"), v);
    rep.print(61, 1, LinhaLonga());
    rep.close();
}

void cupom(TextReport& rep, const DadosDocumento& d)
{
    const Row& c = d.cab;
    // Rule as wide as the roll, 48 characters.
    const QString sep(kLarguraCupom, u'-');
    const FontFlags f20 = Font::Cpi20;
    const QString mask = QStringLiteral("##,##0.00");
    rep.title = rep.caption = kTituloCupom;
    rep.columns = kLarguraCupom;
    rep.defaultPitch = Pitch::Cpi17;
    rep.linesPerInch = 6;
    rep.accents = Accents::Transliterate;
    rep.marginLeftMm = 3;
    rep.marginTopMm = 3;
    // No page header: the receipt is one continuous page whose length is set only after everything
    // is printed.
    rep.onPageHeader = nullptr;
    rep.open();
    rep.print(7, 1, cabe(rep, QStringLiteral("Nº ") + QString::number(c.integer(u"numped")) + QStringLiteral("   ") + agoraTexto(d.agora)
                                  + QStringLiteral("    Op.: ") + d.login, 1, kLarguraCupom, f20),
              f20);
    rep.print(8, 1, sep, f20);
    rep.print(9, 1, cabe(rep, d.nomeCliente(), 1, kLarguraCupom, f20), f20);
    rep.print(10, 1, cabe(rep, c.text(u"endereco"), 1, kLarguraCupom, f20), f20);
    rep.print(11, 1, cabe(rep, c.text(u"cep") + QStringLiteral(" - ") + c.text(u"cidade") + QStringLiteral(" - ") + c.text(u"uf"), 1,
                          kLarguraCupom, f20),
              f20);
    rep.printCentered(13, 24, QStringLiteral("   ORCAMENTO   "), f20);
    rep.printCentered(14, 24, QStringLiteral("S E M  V A L O R  F I S C A L"), f20);
    rep.print(16, 1, sep, f20);
    rep.print(17, 1, QStringLiteral("Descrição          UN         Vl.Unit.        Sub-Total"), f20);
    rep.print(18, 1, sep, f20);
    int l = 19;
    Decimal total;
    for (const Row& it : d.itens) {
        // The item's line wraps on the roll: a long description takes the lines it needs.
        const QStringList linhas = EmLinhas(FormatFloat(QStringLiteral("0000"), Decimal(it.integer(u"codprod"))) + QStringLiteral(" - ")
                                                + it.text(u"descricao"),
                                            CabemEntre(rep, 1, kLarguraCupom, f20));
        for (const QString& t : linhas)
            rep.print(l++, 1, t, f20);
        // Steps back so l points at the last description line; the quantity line goes right after
        // it. With two description lines at 19 and 20, the quantity goes on 21 and the next item
        // starts at 22.
        --l;
        rep.print(l + 1, 1, QStringLiteral("Qt."), f20);
        rep.print(l + 1, 7, qtTexto(it.decimal(u"qt")), f20);
        rep.print(l + 1, 20, it.text(u"und"), f20);
        rep.printValue(l + 1, 25, QStringLiteral("#,##0.00"), it.decimal(u"punit"), f20);
        rep.printValue(l + 1, 40, mask, bruto(it), f20);
        // Only items with a positive quantity count toward the total, though every item is
        // printed.
        if (it.decimal(u"qt") > Decimal(0))
            total += bruto(it);
        l += 2;
    }
    const Decimal liquido = c.decimal(u"vlliquido");
    rep.print(l, 1, sep, f20);
    rep.print(l + 1, 1, QStringLiteral("Total Geral do Orçamento:"), f20);
    rep.printValue(l + 1, 40, mask, total, f20);
    // Total 100 with net 90 prints a discount of 10; net 110 prints a surcharge of 10 instead.
    if (!(total - liquido).isNegative()) {
        rep.print(l + 2, 1, QStringLiteral("(-) Desconto Global.....:"), f20);
        rep.printValue(l + 2, 40, mask, total - liquido, f20);
    } else {
        rep.print(l + 2, 1, QStringLiteral("(+) Acréscimo Global....:"), f20);
        rep.printValue(l + 2, 40, mask, liquido - total, f20);
    }
    rep.print(l + 3, 1, QStringLiteral("VALOR A PAGAR R$........:"), f20);
    rep.printValue(l + 3, 40, mask, liquido, f20);
    // The last value line is l + 3; each payment section below starts at cur + 1 with a rule.
    int cur = l + 4;
    Rows entradas, parcelas;
    for (const Row& r : d.formas)
        (r.text(u"entrada") == u"S" ? entradas : parcelas).push_back(r);
    if (!entradas.empty()) {
        rep.print(cur + 1, 1, sep, f20);
        rep.print(cur + 2, 1, QStringLiteral("             ENTRADA"), f20);
        cur += 2;
        // Each down payment takes one line with its value; each instalment below takes two, its
        // form name and then its value.
        for (const Row& r : entradas)
            rep.printValue(++cur, 1, mask, r.decimal(u"valor"), f20);
    }
    if (!parcelas.empty()) {
        rep.print(cur + 1, 1, sep, f20);
        rep.print(cur + 2, 1, QStringLiteral("             PARCELAS"), f20);
        cur += 2;
        for (const Row& r : parcelas) {
            rep.print(++cur, 1, cabe(rep, r.text(u"forma"), 1, kLarguraCupom, f20), f20);
            rep.printValue(++cur, 1, mask, r.decimal(u"valor"), f20);
        }
    }
    rep.print(cur + 1, 1, sep, f20);
    rep.printCentered(cur + 2, 24, QStringLiteral("Obrigado pela preferência"), f20);
    rep.printCentered(cur + 4, 24, QStringLiteral("V O L T E   S E M P R E"), f20);
    // The roll is cut after the last line: the page is as long as the receipt.
    rep.lines = cur + 8;
    // Height in mm is top margin plus lines at 25.4 mm per inch over lines per inch, plus 5: with
    // cur 40, 48 lines give 3 + 203.2 + 5 = 211.2 mm.
    const double alturaMm = rep.marginTopMm + rep.lines * 25.4 / rep.linesPerInch + 5;
    // The paper size is set after printing, once the length is known, and before close.
    rep.paper = QPageSize(QSizeF(80, alturaMm), QPageSize::Millimeter, QStringLiteral("Bobina 80 mm"));
    rep.close();
}

bool grade(TextReport& rep, qint64 numped, const Rows& celulas, const QString& login, const QDateTime& agora)
{
    // With no cells nothing is opened or printed and the caller gets false.
    if (celulas.empty())
        return false;
    rep.title = rep.caption = kTituloGrade;
    rep.lines = 66;
    rep.columns = 96;
    rep.defaultPitch = Pitch::Cpi12;
    rep.accents = Accents::Transliterate;
    // login and agora are captured by value; rep by reference.
    rep.onPageHeader = [&rep, numped, login, agora](int page) {
        rep.printCentered(1, 48, QStringLiteral("Relação da Grade Pedido: ") + QString::number(numped), Font::Bold | Font::Cpi10);
        rep.print(2, 1, QStringLiteral("Impresso por: ") + login + QStringLiteral("   em: ") + agoraTexto(agora));
        rep.printRight(2, 96, paginaTexto(page));
        rep.print(3, 1, LinhaSimples());
    };
    rep.open();
    const QString mask = QStringLiteral("###,##0");
    int linha = 5;
    // Keeps a block part of n lines on one page.
    auto reserva = [&](int n) {
        if (linha + n - 1 > 64) {
            rep.print(65, 1, QStringLiteral("Continua...."));
            rep.newPage();
            linha = 5;
        }
    };
    size_t i = 0;
    int bloco = 0;
    // Each pass handles one run of consecutive cells with the same coditem; bloco numbers those
    // runs 1, 2, 3...
    while (i < celulas.size()) {
        ++bloco;
        // One item: its rows are together (ordered by item).
        const qint64 coditem = celulas[i].integer(u"coditem");
        size_t fim = i;
        // Only consecutive rows join a block, so rows of one item that are not adjacent print as
        // separate blocks.
        while (fim < celulas.size() && celulas[fim].integer(u"coditem") == coditem)
            ++fim;
        std::vector<QString> tamanhos;
        QMap<std::pair<QString, QString>, QMap<QString, Decimal>> linhas;  // (cor, serigrafia) -> size -> qt
        for (size_t k = i; k < fim; ++k) {
            const Row& r = celulas[k];
            const QString t = r.text(u"tamanho");
            // Sizes are gathered in first-seen order and then put in shop-floor order; stable_sort
            // keeps first-seen order for equal keys.
            if (std::find(tamanhos.begin(), tamanhos.end(), t) == tamanhos.end())
                tamanhos.push_back(t);
            // QMap orders rows by colour, then by serigrafia; cells repeating the same colour,
            // serigrafia and size add up.
            linhas[{r.text(u"cor"), r.text(u"serigrafia")}][t] += r.decimal(u"qt");
        }
        std::stable_sort(tamanhos.begin(), tamanhos.end(), antesNaGrade);
        // More sizes than one line holds: the block repeats with the next sizes.
        for (size_t t0 = 0; t0 < tamanhos.size(); t0 += kTamanhosPorLinha) {
            // Seven sizes per part: ten sizes print as parts 0..6 and 7..9, and only the last part
            // has the TOTAL column.
            const size_t t1 = std::min(tamanhos.size(), t0 + kTamanhosPorLinha);
            const bool ultimaParte = t1 == tamanhos.size();
            // Asks for the block's rows plus 4 lines, capped at 20 so a very long block does not
            // demand more than fits; reserva(1) per row breaks any longer block.
            reserva(std::min<int>(int(linhas.size()) + 4, 20));
            rep.print(linha, 1,
                      cabe(rep, QStringLiteral("Item: ") + FormatFloat(QStringLiteral("000"), Decimal(bloco)) + QStringLiteral(" - ")
                                    + FormatFloat(QStringLiteral("000000"), Decimal(celulas[i].integer(u"codprod")))
                                    + QStringLiteral(" - ") + celulas[i].text(u"descricao"),
                           1, 96, Font::Bold),
                      Font::Bold);
            ++linha;
            rep.print(linha, 1, QStringLiteral("COR      "), Font::Bold);
            rep.print(linha, 15, QStringLiteral("SERIGRAFIA"), Font::Bold);
            for (size_t t = t0; t < t1; ++t)
                rep.printRight(linha, kColunaTamanhos + int(t - t0 + 1) * kLarguraTamanho - 1, tamanhos[t].left(6), Font::Bold);
            if (ultimaParte)
                rep.printRight(linha, 96, QStringLiteral("TOTAL"), Font::Bold);
            ++linha;
            QMap<QString, Decimal> totalTamanho;
            Decimal totalBloco;
            for (auto it = linhas.cbegin(); it != linhas.cend(); ++it) {
                reserva(1);
                // Colour cut to 13 characters and serigrafia to 20 so they end before the next
                // column (15) and the sizes (36).
                rep.print(linha, 1, it.key().first.left(13));
                rep.print(linha, 15, it.key().second.left(20));
                Decimal totalLinha;
                for (size_t t = t0; t < t1; ++t) {
                    // QMap::value gives a default-constructed Decimal for a size this row lacks.
                    const Decimal q = it.value().value(tamanhos[t]);
                    rep.printValue(linha, kColunaTamanhos + int(t - t0) * kLarguraTamanho, mask, q);
                    totalTamanho[tamanhos[t]] += q;
                }
                // The row total sums every size of the row, not only this part's, so the TOTAL
                // column in the last part covers all sizes.
                for (const Decimal q : it.value())
                    totalLinha += q;
                if (ultimaParte)
                    rep.printValue(linha, 90, mask, totalLinha);
                totalBloco += totalLinha;
                ++linha;
            }
            // The totals line is reserved on its own and may start a new page.
            reserva(1);
            rep.print(linha, 1, QStringLiteral("Total"), Font::Bold);
            for (size_t t = t0; t < t1; ++t)
                rep.printValue(linha, kColunaTamanhos + int(t - t0) * kLarguraTamanho, mask, totalTamanho[tamanhos[t]], Font::Bold);
            if (ultimaParte)
                rep.printValue(linha, 90, mask, totalBloco, Font::Bold);
            // A blank line separates parts and blocks.
            linha += 2;
        }
        // The next block starts at the first cell of the following item.
        i = fim;
    }
    rep.close();
    return true;
}

}  // namespace documentos
