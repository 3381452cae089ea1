/*
 * Builds a settlement receipt in three forms from one DadosRecibo: 48-column lines for a roll
 * printer, a 96-column page on a TextReport, and a PDF of that report's pages. ImprimeReciboBaixa
 * fills the report, but when a PIX payload is present it only keeps blank lines and columns for
 * the QR code and returns that area. SalvaReciboPdf must then get the same report and that area to
 * draw the QR image into it on the last page. Amounts use the kValor mask everywhere, and each
 * title's remaining balance is its ant_vlliq less only the principal paid now.
 */
#include "Recibo.h"

#include "Extenso.h"
#include "Formato.h"
#include "Texto.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>

namespace {
// One mask for every amount on both the roll and the page receipt.
const QString kValor = QStringLiteral("##,##0.00");
}

QStringList LinhasReciboTermico(const DadosRecibo& d)
{
    // Every line returned is at most kColunas characters long; the wrapping loop at the end
    // enforces it.
    constexpr int kColunas = 48;
    const Row& b = d.baixa;
    auto e = [&](const char16_t* col) { return d.empresa.text(col); };
    // centro pads on the left only, by half the free width rounded down: a 20-character text gets
    // 14 blanks in front.
    auto centro = [](const QString& t) { return QString((kColunas - int(t.size())) / 2, u' ') + t; };
    // direita and esquerda cut to n as well as pad, so a long cell never pushes the following
    // table columns out of place.
    auto direita = [](const QString& t, int n) { return t.rightJustified(n, u' ', true); };
    auto esquerda = [](const QString& t, int n) { return t.leftJustified(n, u' ', true); };
    const QString tracos(kColunas, u'-');
    // Título Pedido Parc Vencimento Pago Restante: 6+1+6+1+4+1+10+1+9+1+8 = 48.
    auto linha = [&](const QString& t, const QString& p, const QString& pc, const QString& v, const QString& pg, const QString& r) {
        return direita(t, 6) + u' ' + direita(p, 6) + u' ' + esquerda(pc, 4) + u' ' + esquerda(v, 10) + u' ' + direita(pg, 9)
               + u' ' + direita(r, 8);
    };
    QStringList l;
    QString end = e(u"endereco");
    if (!e(u"numero").isEmpty())
        end += QStringLiteral(", ") + e(u"numero");
    l << centro(end) << centro(e(u"bairro") + QStringLiteral(" - ") + e(u"cidade") + u'-' + e(u"uf"));
    if (!e(u"telefone").isEmpty())
        l << centro(QStringLiteral("Fone: ") + e(u"telefone"));
    l << tracos << centro(QStringLiteral("RECIBO DE PAGAMENTO")) << tracos;
    // 26 + 22 = 48: the settlement code sits on the left and the payment date on the right of one
    // line, as long as neither part outgrows its width.
    l << QStringLiteral("Baixa: %1").arg(b.text(u"codbaixa")).leftJustified(26)
             + (QStringLiteral("Pagamento: ") + FormatarData(b.date(u"dtbaixa"))).rightJustified(22);
    l << QStringLiteral("Recebemos de ") + b.text(u"cliente");
    const Decimal valor = b.decimal(u"vlrecebido");
    l << QStringLiteral("a quantia de R$ ") + FormatFloat(kValor, valor);
    l << u'(' + ValorPorExtenso(valor) + u')';
    l << QStringLiteral("em ") + b.text(u"nomemoeda") + QStringLiteral(", referente aos títulos:");
    l << tracos << linha(QStringLiteral("Título"), QStringLiteral("Pedido"), QStringLiteral("Parc"), QStringLiteral("Vencimento"),
                         QStringLiteral("Pago"), QStringLiteral("Restante"));
    Decimal juros, multa;
    for (const Row& i : d.itens) {
        // Pago adds principal, interest and fine; Restante subtracts only the principal from
        // ant_vlliq. For example, ant_vlliq 100.00, vlprincipal 60.00 and juros 1.50 print Pago
        // 61.50 and Restante 40.00.
        const Decimal pago = i.decimal(u"vlprincipal") + i.decimal(u"vljuros") + i.decimal(u"vlmulta");
        juros += i.decimal(u"vljuros");
        multa += i.decimal(u"vlmulta");
        l << linha(i.text(u"codrec"), i.text(u"numped"), i.text(u"parcela"), FormatarData(i.date(u"dtvencimento")),
                   FormatFloat(kValor, pago), FormatFloat(kValor, i.decimal(u"ant_vlliq") - i.decimal(u"vlprincipal")));
    }
    l << tracos;
    // The interest and fine line appears only when either total is non-zero; each half is padded
    // to 24 so together they fill the 48 columns.
    if (!juros.isZero() || !multa.isZero())
        l << (QStringLiteral("Juros: ") + FormatFloat(kValor, juros)).leftJustified(24)
                 + (QStringLiteral("Multa: ") + FormatFloat(kValor, multa)).rightJustified(24);
    if (b.decimal(u"vlcredito") > Decimal())
        l << QStringLiteral("Crédito do cliente: ") + FormatFloat(kValor, b.decimal(u"vlcredito"));
    if (b.isS(u"estornado"))
        l << QStringLiteral("BAIXA ESTORNADA: ") + b.text(u"motivoestorno");
    // Only a centred note marks the PIX payment in these lines.
    if (!d.pixPayload.isEmpty())
        l << QString() << centro(QStringLiteral("Pago com PIX"));
    // 36 underscores centred leave 6 blanks before the signature line.
    l << QString() << QString() << centro(QString(36, u'_')) << centro(QStringLiteral("ASSINATURA"));
    l << QString() << e(u"cidade") + QStringLiteral(", ") + FormatarData(b.date(u"dtbaixa"));
    l << QStringLiteral("Impresso por ") + d.usuario + QStringLiteral(" em ")
             + FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), d.agora);
    // Long names and amounts in words go on in the next line, broken at a blank.
    QStringList r;
    for (QString s : l) {
        while (s.size() > kColunas) {
            // lastIndexOf searches backward starting at index 48, so a blank right at that index
            // still counts, and left(corte) never exceeds 48 characters.
            qsizetype corte = s.lastIndexOf(u' ', kColunas);
            // A blank in the first half, or none at all (-1), would leave a very short piece, so
            // the line is cut hard at 48. A 60-character name whose last blank is at index 40
            // gives 40 characters, then the remaining 19 after trimming.
            if (corte < kColunas / 2)
                corte = kColunas;
            r << s.left(corte).trimmed();
            s = s.mid(corte).trimmed();
        }
        r << s;
    }
    return r;
}

AreaQr ImprimeReciboBaixa(TextReport& rep, const DadosRecibo& d)
{
    const Row& b = d.baixa;
    // The page is fixed at 66 lines of 96 columns at 12 cpi; SalvaReciboPdf reads defaultPitch and
    // columns back to place the QR code, so changing them here moves the code too.
    rep.lines = 66;
    rep.columns = 96;
    rep.defaultPitch = Pitch::Cpi12;
    rep.accents = Accents::Transliterate;
    rep.title = QStringLiteral("Recibo %1").arg(b.integer(u"codbaixa"));
    rep.open();
    const auto f20 = Font::Cpi20;
    rep.printCentered(3, 46, QStringLiteral("RECIBO"), Font::Expanded);
    rep.printRight(1, 96, QStringLiteral("Impresso em.: ") + FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), d.agora), f20);
    rep.printRight(2, 96, QStringLiteral("Impresso por: ") + d.usuario, f20);
    rep.printRight(3, 96, QStringLiteral("Baixa.......: ") + b.text(u"codbaixa"), f20);
    rep.printRight(4, 96, QStringLiteral("Pagamento...: ") + FormatarData(b.date(u"dtbaixa")), f20);
    auto e = [&](const char16_t* col) { return d.empresa.text(col); };
    rep.printCentered(6, 46, e(u"fantasia"), Font::Bold);
    rep.printCentered(7, 46, e(u"endereco") + QStringLiteral(", ") + e(u"numero") + QStringLiteral(" - ") + e(u"cidade") + u'-' + e(u"uf"));
    rep.printCentered(8, 46, e(u"bairro") + QStringLiteral(" - Fone: ") + e(u"telefone"));

    const Decimal valor = b.decimal(u"vlrecebido");
    const QString recebemos = QStringLiteral("   Recebemos de ");
    rep.print(11, 1, recebemos);
    rep.print(11, 1, QString(recebemos.size(), u' ') + b.text(u"cliente"), Font::Bold);
    const QString quantia = QStringLiteral("a quantia de ");
    const QString texto = FormatFloat(kValor, valor) + QStringLiteral(" (") + ValorPorExtenso(valor) + u')';
    int l = 12;
    rep.print(l, 1, quantia);
    // The amount and its words are wrapped by hand at rep.columns. The first bold line starts with
    // 13 blanks so it goes on from "a quantia de " on the same line; later lines start at column
    // 1.
    QString linha = QString(quantia.size(), u' ');
    for (const QString& palavra : texto.split(u' ')) {
        // Only the initial padding ends in a blank, so the first word joins it directly and each
        // later word gets one separating blank.
        const QString junto = linha.endsWith(u' ') ? linha + palavra : linha + u' ' + palavra;
        // A word moves to a new line only when the current line already has text, so a word longer
        // than the line is still printed rather than leaving an empty line.
        if (junto.size() > rep.columns && !linha.trimmed().isEmpty()) {
            rep.print(l++, 1, linha, Font::Bold);
            linha = palavra;
        } else {
            linha = junto;
        }
    }
    // Prints the last, partly filled line, which the loop itself never prints.
    rep.print(l++, 1, linha, Font::Bold);
    rep.print(l++, 1, QStringLiteral("em ") + b.text(u"nomemoeda") + QStringLiteral(", referente aos títulos abaixo."));
    ++l;
    rep.print(l, 1, QStringLiteral("Título  Pedido Parcela  Vencimento    Principal      Juros      Multa       Pago  Restante"), Font::Bold);
    rep.print(++l, 1, LinhaSimples());
    for (const Row& i : d.itens) {
        if (++l > rep.lines - 25) {
            rep.newPage();
            l = 3;
        }
        const Decimal pago = i.decimal(u"vlprincipal") + i.decimal(u"vljuros") + i.decimal(u"vlmulta");
        rep.printRight(l, 6, i.text(u"codrec"));
        rep.printRight(l, 14, i.text(u"numped"));
        rep.print(l, 16, i.text(u"parcela"));
        rep.print(l, 25, FormatarData(i.date(u"dtvencimento")));
        rep.printValue(l, 36, kValor, i.decimal(u"vlprincipal"));
        rep.printValue(l, 47, kValor, i.decimal(u"vljuros"));
        rep.printValue(l, 58, kValor, i.decimal(u"vlmulta"));
        rep.printValue(l, 69, kValor, pago);
        // As on the roll receipt, the open balance is ant_vlliq minus only the principal.
        const Decimal resto = i.decimal(u"ant_vlliq") - i.decimal(u"vlprincipal");
        rep.printValue(l, 79, kValor, resto);
    }
    rep.print(++l, 1, LinhaSimples());
    if (b.decimal(u"vlcredito") > Decimal())
        rep.print(++l, 1, QStringLiteral("Crédito do cliente: ") + FormatFloat(kValor, b.decimal(u"vlcredito")), Font::Bold);
    if (b.isS(u"estornado"))
        rep.print(++l, 1, QStringLiteral("BAIXA ESTORNADA: ") + b.text(u"motivoestorno"), Font::Bold);

    AreaQr area;
    if (!d.pixPayload.isEmpty()) {
        // Two lines below the last printed line, the PIX label and then the payload follow.
        l += 2;
        rep.print(l, 1, QStringLiteral("PIX - copia e cola:"), Font::Bold);
        // The payload in 17 cpi lines beside the code.
        const int largura = 80;
        // The payload goes out in 80-character slices, one per line: 150 characters take two
        // lines, 0–79 and 80–149.
        for (int i = 0; i < d.pixPayload.size(); i += largura)
            rep.print(++l, 1, d.pixPayload.mid(i, largura), Font::Cpi17);
        // The QR space starts two lines under the payload at column 1, 14 lines high and 28
        // columns wide. l jumps past it, so the place, date and signature print below the blank
        // area. Nothing is drawn in the area on the text report itself.
        area = {l + 2, 1, 14, 28};
        l = area.linha + area.linhas;
    }
    rep.printRight(l + 2, 96, e(u"cidade") + QStringLiteral(", ") + FormatarData(b.date(u"dtbaixa")), Font::Cpi17);
    rep.printCentered(l + 5, 46, QString(50, u'_'));
    rep.printCentered(l + 6, 46, QStringLiteral("ASSINATURA"));
    rep.close();
    // Without PIX the area stays all zeros, and linhas 0 tells SalvaReciboPdf to draw no code.
    return area;
}

bool SalvaReciboPdf(const QString& path, const TextReport& rep, const AreaQr& area, const QImage& qr, QString* erro)
{
    // The folder of path is created first. On failure the function returns false and, when erro is
    // given, sets a message.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (erro)
            *erro = QStringLiteral("Não foi possível criar a pasta de \"%1\".").arg(path);
        return false;
    }
    QPdfWriter pdf(path);
    pdf.setPageSize(rep.paper);
    pdf.setResolution(300);
    pdf.setTitle(rep.title);
    // With zero page margins, positions are measured from the paper's edge, which the QR
    // arithmetic below relies on.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p;
    if (!p.begin(&pdf)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar \"%1\".").arg(path);
        return false;
    }
    // Must equal the writer's resolution: report positions in inches become device pixels by this
    // factor.
    const double dpi = 300;
    for (int pg = 1; pg <= rep.pageCount(); ++pg) {
        // The writer already starts on page one, so a new page is opened only from the second page
        // on.
        if (pg > 1)
            pdf.newPage();
        rep.paintPage(p, pg, rep.paperInches(), dpi);
        // The code goes only on the last page, where ImprimeReciboBaixa's area ended up. It is
        // drawn only when an area was kept and an image was given.
        if (pg == rep.pageCount() && area.linhas > 0 && !qr.isNull()) {
            // The area is measured on the report's grid: lines of 1/lpi inch
            // below the top margin, columns of the default pitch.
            const double cpi = double(int(rep.defaultPitch));
            // The pitch enum's integer value is taken as characters per inch. With no left margin
            // set (negative), the text block is taken as centred: 96 columns at 12 cpi span 8 in,
            // so on an 8.5 in wide page the left edge is at 0.25 in.
            const double left = rep.marginLeftMm >= 0 ? rep.marginLeftMm / 25.4
                                                      : (rep.paperInches().width() - rep.columns / cpi) / 2;
            const double top = rep.marginTopMm / 25.4 + (area.linha - 1) / double(rep.linesPerInch);
            // The code is square, its side the smaller of the area's height and width. 14 lines at
            // 6 lpi and 28 columns at 12 cpi both give 2.333 in, or 700 pixels at 300 dpi.
            const double lado = std::min(area.linhas / double(rep.linesPerInch), area.colunas / cpi);
            p.drawImage(QRectF((left + (area.coluna - 1) / cpi) * dpi, top * dpi, lado * dpi, lado * dpi), qr);
        }
    }
    p.end();
    return true;
}
