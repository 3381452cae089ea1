/*
 * Prints a reseller's consignment case documents (the list of pieces sent, the settlement receipt,
 * the list of open cases and the ranking of resellers) as 80-column, 66-line text reports, and
 * writes two of the listings to spreadsheets. Each print function sets the report's title, size
 * and pitch and installs a page-header callback before rep.open(). It then prints the rows with
 * its own line counter, starting a new page once the counter passes kUltimaLinha, prints its
 * footer and closes. The header callback repeats cabecalho's company name, page number and title,
 * plus that report's column heads, on every page.
 */
#include <initializer_list>
#include "ImpressosMaleta.h"

#include "Extenso.h"
#include "Formato.h"
#include "Spreadsheet.h"

namespace {

// The mask printValue applies to every money column.
const QString kMascara = QStringLiteral("##,##0.00");
constexpr int kUltimaLinha = 58;

// A null or invalid date prints as empty text.
QString data(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
QString qt(Decimal d) { return FormatFloat(QStringLiteral("0.####"), d); }
QString pagina(int p) { return QStringLiteral("Página %1 de &page&").arg(p); }

QString nomeRevendedora(const Row& m)
{
    return QStringLiteral("%1 - %2").arg(m.text(u"codcli"), m.text(u"cliente"));
}

void cabecalho(TextReport& rep, const Row& empresa, const QString& titulo, int page)
{
    rep.print(1, 1, empresa.text(u"fantasia"), Font::Bold);
    rep.printRight(1, 80, pagina(page), Font::Cpi17);
    rep.printCentered(2, 40, titulo, Font::Bold);
    rep.print(3, 1, QString(80, u'-'));
}

}  // namespace

// Greedy word wrap: a word goes onto the current line only while the line stays within largura.
// With "um dois tres" and width 7, "um dois" (7) fits and "tres" starts a new line. A word longer
// than largura stands alone, uncut. Repeated spaces collapse, and empty text gives an empty list.
QStringList QuebraEmLinhas(const QString& texto, int largura)
{
    QStringList linhas;
    QString atual;
    for (const QString& palavra : texto.split(u' ', Qt::SkipEmptyParts)) {
        if (!atual.isEmpty() && atual.size() + 1 + palavra.size() > largura) {
            linhas << atual;
            atual.clear();
        }
        atual += (atual.isEmpty() ? QString() : QStringLiteral(" ")) + palavra;
    }
    if (!atual.isEmpty())
        linhas << atual;
    return linhas;
}

void ImprimeListaMaleta(TextReport& rep, const Row& empresa, const Row& maleta, const Rows& itens)
{
    const QString titulo = QStringLiteral("MALETA DE CONSIGNAÇÃO Nº %1").arg(maleta.text(u"codmaleta"));
    rep.title = QStringLiteral("Maleta %1").arg(maleta.text(u"codmaleta"));
    rep.caption = titulo;
    rep.lines = 66;
    rep.columns = 80;
    rep.defaultPitch = Pitch::Cpi10;
    rep.onPageHeader = [&rep, empresa, maleta, titulo](int page) {
        cabecalho(rep, empresa, titulo, page);
        rep.print(4, 1, QStringLiteral("Revendedora: ") + nomeRevendedora(maleta));
        rep.print(5, 1, QStringLiteral("Emissão: %1").arg(data(maleta.date(u"dtemissao"))));
        rep.print(5, 30, QStringLiteral("Vencimento: %1").arg(data(maleta.date(u"dtvencimento"))), Font::Bold);
        rep.print(7, 1, QStringLiteral("Referência"));
        rep.print(7, 14, QStringLiteral("Descrição"));
        rep.printRight(7, 58, QStringLiteral("Qtde"));
        rep.printRight(7, 69, QStringLiteral("Preço"));
        rep.printRight(7, 80, QStringLiteral("Total"));
        rep.print(8, 1, QString(80, u'-'));
    };
    rep.open();
    int linha = 9;
    Decimal pecas, total;
    for (const Row& r : itens) {
        if (linha > kUltimaLinha) {
            rep.newPage();
            linha = 9;
        }
        const Decimal q = r.decimal(u"qt");
        // Each line's value is rounded to cents before being added, so the total equals the sum of
        // the printed values.
        const Decimal valor = (q * r.decimal(u"punit")).rounded(2);
        rep.print(linha, 1, r.text(u"Referencia").left(12));
        rep.print(linha, 14, r.text(u"descricao").left(36));
        rep.printRight(linha, 58, qt(q));
        rep.printValue(linha, 60, kMascara, r.decimal(u"punit"));
        rep.printValue(linha, 71, kMascara, valor);
        pecas += q;
        total += valor;
        ++linha;
    }
    if (linha > kUltimaLinha - 6) {
        rep.newPage();
        linha = 9;
    }
    rep.print(linha, 1, QString(80, u'-'));
    rep.print(linha + 1, 1, QStringLiteral("Peças: %1").arg(qt(pecas)), Font::Bold);
    rep.print(linha + 1, 50, QStringLiteral("Total:"), Font::Bold);
    rep.printValue(linha + 1, 71, kMascara, total, Font::Bold);
    rep.print(linha + 3, 1, QStringLiteral("Recebi as peças acima em consignação, para acerto até %1.").arg(data(maleta.date(u"dtvencimento"))));
    rep.printCentered(linha + 6, 40, QString(40, u'_'));
    rep.printCentered(linha + 7, 40, maleta.text(u"cliente"));
    rep.close();
}

void ImprimeReciboAcerto(TextReport& rep, const Row& empresa, const Row& maleta, const Rows& itens, bool perdaComoVenda)
{
    const QString titulo = QStringLiteral("ACERTO DA MALETA Nº %1").arg(maleta.text(u"codmaleta"));
    rep.title = QStringLiteral("Acerto da maleta %1").arg(maleta.text(u"codmaleta"));
    rep.caption = titulo;
    rep.lines = 66;
    rep.columns = 80;
    rep.defaultPitch = Pitch::Cpi10;
    rep.onPageHeader = [&rep, empresa, maleta, titulo](int page) {
        cabecalho(rep, empresa, titulo, page);
        rep.print(4, 1, QStringLiteral("Revendedora: ") + nomeRevendedora(maleta));
        rep.print(5, 1, QStringLiteral("Emissão: %1").arg(data(maleta.date(u"dtemissao"))));
        rep.print(5, 24, QStringLiteral("Vencimento: %1").arg(data(maleta.date(u"dtvencimento"))));
        rep.print(5, 50, QStringLiteral("Acerto: %1").arg(data(maleta.date(u"dtacerto"))));
        rep.print(7, 1, QStringLiteral("Referência"));
        rep.print(7, 14, QStringLiteral("Descrição"));
        rep.printRight(7, 48, QStringLiteral("Env"));
        rep.printRight(7, 53, QStringLiteral("Dev"));
        rep.printRight(7, 58, QStringLiteral("Perd"));
        rep.printRight(7, 63, QStringLiteral("Vend"));
        rep.printRight(7, 80, QStringLiteral("Valor"));
        rep.print(8, 1, QString(80, u'-'));
    };
    rep.open();
    int linha = 9;
    for (const Row& r : itens) {
        if (linha > kUltimaLinha) {
            rep.newPage();
            linha = 9;
        }
        const Decimal env = r.decimal(u"qt"), dev = r.decimal(u"qtdevolvida"), perd = r.decimal(u"qtbaixada");
        // Lost pieces count as sold when perdaComoVenda, otherwise as written off: with 10 sent, 3
        // returned and 1 lost, vend is 7 or 6.
        const Decimal vend = env - dev - (perdaComoVenda ? Decimal() : perd);
        rep.print(linha, 1, r.text(u"Referencia").left(12));
        rep.print(linha, 14, r.text(u"descricao").left(30));
        rep.printRight(linha, 48, qt(env));
        rep.printRight(linha, 53, qt(dev));
        rep.printRight(linha, 58, qt(perd));
        rep.printRight(linha, 63, qt(vend));
        rep.printValue(linha, 71, kMascara, (vend * r.decimal(u"punit")).rounded(2));
        ++linha;
    }
    // Makes room for the footer block below, which takes about sixteen lines plus any extra line
    // of the amount in words.
    if (linha > kUltimaLinha - 16) {
        rep.newPage();
        linha = 9;
    }
    // The totals below come from the case's own row (vlvendido, vlcomissao, vlliquido and the
    // piece counts), not from the item lines above.
    const Decimal liquido = maleta.decimal(u"vlliquido");
    rep.print(linha, 1, QString(80, u'-'));
    // The lost count is the only total summed from the items.
    Decimal perdidas;
    for (const Row& r : itens)
        perdidas += r.decimal(u"qtbaixada");
    rep.print(++linha, 1, QStringLiteral("Enviadas: %1   Devolvidas: %2   Perdidas: %3 (%4)   Vendidas: %5")
                              .arg(qt(maleta.decimal(u"qtpecas")), qt(maleta.decimal(u"qtdevolvida")), qt(perdidas),
                                   perdaComoVenda ? QStringLiteral("cobradas") : QStringLiteral("baixadas"),
                                   qt(maleta.decimal(u"qtvendida"))));
    linha += 2;
    rep.print(linha, 40, QStringLiteral("Valor vendido:"));
    rep.printValue(linha, 71, kMascara, maleta.decimal(u"vlvendido"));
    rep.print(++linha, 40, QStringLiteral("Comissão (%1%):").arg(FormatFloat(QStringLiteral("0.##"), maleta.decimal(u"percomissao"))));
    rep.printValue(linha, 71, kMascara, maleta.decimal(u"vlcomissao"));
    rep.print(++linha, 40, QStringLiteral("Valor a pagar:"), Font::Bold);
    rep.printValue(linha, 71, kMascara, liquido, Font::Bold);
    linha += 2;
    // The amount in words, in parentheses, is wrapped to 80 columns, one report line each, and
    // linha advances past it.
    for (const QString& l : QuebraEmLinhas(QStringLiteral("(%1)").arg(ValorPorExtenso(liquido)), 80))
        rep.print(linha++, 1, l);
    // The sales order line appears only when the case has an order number.
    if (!maleta.isNull(u"numped"))
        rep.print(++linha, 1, QStringLiteral("Pedido de venda nº %1").arg(maleta.text(u"numped")));
    rep.print(++linha, 1, QStringLiteral("Acerto feito por %1.").arg(maleta.text(u"usuarioacerto")));
    rep.printCentered(linha + 4, 40, QString(40, u'_'));
    rep.printCentered(linha + 5, 40, maleta.text(u"cliente"));
    rep.close();
}

void ImprimeControle(TextReport& rep, const Row& empresa, const Rows& abertas, const QDateTime& agora)
{
    const QString titulo = QStringLiteral("MALETAS EM ABERTO");
    rep.title = QStringLiteral("Maletas em aberto");
    rep.caption = titulo;
    rep.lines = 66;
    rep.columns = 80;
    rep.defaultPitch = Pitch::Cpi10;
    rep.onPageHeader = [&rep, empresa, titulo, agora](int page) {
        cabecalho(rep, empresa, titulo, page);
        rep.print(4, 1, QStringLiteral("Posição em %1").arg(agora.toString(QStringLiteral("dd/MM/yyyy hh:mm"))), Font::Cpi17);
        rep.print(5, 1, QStringLiteral("Maleta"));
        rep.print(5, 9, QStringLiteral("Revendedora"));
        rep.printRight(5, 44, QStringLiteral("Dias"));
        rep.print(5, 46, QStringLiteral("Vencimento"));
        rep.printRight(5, 64, QStringLiteral("Peças"));
        rep.printRight(5, 80, QStringLiteral("Valor"));
        rep.print(6, 1, QString(80, u'-'));
    };
    rep.open();
    int linha = 7;
    Decimal pecas, valor;
    for (const Row& r : abertas) {
        if (linha > kUltimaLinha) {
            rep.newPage();
            linha = 7;
        }
        // Overdue cases print in red, and their due date gets a " *" matching the legend in the
        // footer.
        rep.color = r.integer(u"vencida") ? QColor(Qt::red) : QColor(Qt::black);
        rep.print(linha, 1, r.text(u"codmaleta"));
        rep.print(linha, 9, r.text(u"cliente").left(30));
        rep.printRight(linha, 44, r.text(u"idade"));
        rep.print(linha, 46, data(r.date(u"dtvencimento")) + (r.integer(u"vencida") ? QStringLiteral(" *") : QString()));
        rep.printRight(linha, 64, qt(r.decimal(u"qtpecas")));
        rep.printValue(linha, 71, kMascara, r.decimal(u"vltotal"));
        pecas += r.decimal(u"qtpecas");
        valor += r.decimal(u"vltotal");
        ++linha;
    }
    // Resets the colour so the totals do not inherit the last row's red.
    rep.color = Qt::black;
    rep.print(linha, 1, QString(80, u'-'));
    rep.print(linha + 1, 1, QStringLiteral("Maletas: %1   (* vencida)").arg(abertas.size()), Font::Bold);
    rep.printRight(linha + 1, 64, qt(pecas), Font::Bold);
    rep.printValue(linha + 1, 71, kMascara, valor, Font::Bold);
    rep.close();
}

void ImprimeRanking(TextReport& rep, const Row& empresa, const Rows& ranking, QDate de, QDate ate, const QDateTime& agora)
{
    const QString titulo = QStringLiteral("RANKING DE REVENDEDORAS");
    rep.title = QStringLiteral("Ranking de revendedoras");
    rep.caption = titulo;
    rep.lines = 66;
    rep.columns = 80;
    rep.defaultPitch = Pitch::Cpi10;
    rep.onPageHeader = [&rep, empresa, titulo, de, ate, agora](int page) {
        cabecalho(rep, empresa, titulo, page);
        rep.print(4, 1, QStringLiteral("Acertos de %1 a %2 - impresso em %3")
                            .arg(data(de), data(ate), agora.toString(QStringLiteral("dd/MM/yyyy hh:mm"))), Font::Cpi17);
        rep.print(5, 1, QStringLiteral("Revendedora"));
        rep.printRight(5, 40, QStringLiteral("Maletas"));
        rep.printRight(5, 52, QStringLiteral("Devolução"));
        rep.printRight(5, 66, QStringLiteral("Vendido"));
        rep.printRight(5, 80, QStringLiteral("Comissão"));
        rep.print(6, 1, QString(80, u'-'));
    };
    rep.open();
    int linha = 7;
    for (const Row& r : ranking) {
        if (linha > kUltimaLinha) {
            rep.newPage();
            linha = 7;
        }
        rep.print(linha, 1, r.text(u"cliente").left(30));
        rep.printRight(linha, 40, r.text(u"maletas"));
        // The rate is printed with two decimals and a "%" appended; no scaling happens here.
        rep.printRight(linha, 52, FormatFloat(QStringLiteral("0.00"), r.decimal(u"taxadevolucao")) + QStringLiteral("%"));
        rep.printValue(linha, 57, kMascara, r.decimal(u"vendido"));
        rep.printValue(linha, 71, kMascara, r.decimal(u"comissao"));
        ++linha;
    }
    rep.close();
}

namespace {
// Row 1 of a sheet: the column titles, bold on grey with borders.
void cabecalhoPlanilha(Spreadsheet& xls, std::initializer_list<const char*> titulos)
{
    // c counts the titles, so the bold, grey, bordered range covers exactly the titled columns of
    // row 1.
    int c = 0;
    for (const char* t : titulos)
        xls.setCell(1, ++c, QString::fromUtf8(t));
    xls.range(1, 1, 1, c).bold().fill(QColor(0xC0C0C0)).borders();
}
}  // namespace

bool ExportaControle(const Rows& abertas, const QString& path, QString* erro)
{
    Spreadsheet xls(QStringLiteral("Maletas em aberto"));
    cabecalhoPlanilha(xls, {"Maleta", "Revendedora", "Emissão", "Vencimento", "Dias", "Peças", "Valor"});
    int l = 2;
    for (const Row& r : abertas) {
        xls.setCell(l, 1, r.integer(u"codmaleta"));
        xls.setCell(l, 2, r.text(u"cliente"));
        xls.setCell(l, 3, r.date(u"dtemissao"));
        xls.setCell(l, 4, r.date(u"dtvencimento"));
        xls.setCell(l, 5, r.integer(u"idade"));
        xls.setCell(l, 6, r.decimal(u"qtpecas"));
        xls.setCell(l, 7, r.decimal(u"vltotal"));
        if (r.integer(u"vencida"))
            xls.range(l, 1, l, 7).fontColor(Qt::red);
        ++l;
    }
    // The number format is applied only when at least one data row exists; with none, l − 1 would
    // be the header row.
    if (l > 2)
        xls.range(2, 7, l - 1, 7).numberFormat(QStringLiteral("#,##0.00"));
    xls.setColumnWidth(2, 40);
    xls.setColumnWidth(3, 4, 12);
    // The result is save's own, and erro gets whatever save reports.
    return xls.save(path, erro);
}

bool ExportaRanking(const Rows& ranking, const QString& path, QString* erro)
{
    Spreadsheet xls(QStringLiteral("Ranking"));
    cabecalhoPlanilha(xls, {"Revendedora", "Maletas", "Peças enviadas", "Peças devolvidas", "Devolução %", "Vendido", "Comissão"});
    int l = 2;
    for (const Row& r : ranking) {
        xls.setCell(l, 1, r.text(u"cliente"));
        xls.setCell(l, 2, r.integer(u"maletas"));
        xls.setCell(l, 3, r.decimal(u"enviadas"));
        xls.setCell(l, 4, r.decimal(u"devolvidas"));
        xls.setCell(l, 5, r.decimal(u"taxadevolucao"));
        xls.setCell(l, 6, r.decimal(u"vendido"));
        xls.setCell(l, 7, r.decimal(u"comissao"));
        ++l;
    }
    // Only Vendido and Comissão get the money format; the rate in column 5 keeps its plain value.
    if (l > 2)
        xls.range(2, 6, l - 1, 7).numberFormat(QStringLiteral("#,##0.00"));
    xls.setColumnWidth(1, 40);
    return xls.save(path, erro);
}
