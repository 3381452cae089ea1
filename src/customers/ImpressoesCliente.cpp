/*
 * Lays out the customer register's printouts. Text reports on TextReport pages cover a credit
 * analysis, the customer's details, the customer list, a receipt and a customer sheet with its
 * orders. The file also builds the rows of the customer spreadsheet and draws a loyalty card with
 * QPainter, saving it as a PDF. Each text report calls PreparaRelatorio for page size and pitch,
 * sets a per-page header callback where it has one, then opens the report, prints at fixed line
 * and column positions and closes it. Page breaks come from each printout's own line counter,
 * checked before each line or block. RelacaoClientes keeps its current line in linha_ between
 * adiciona calls.
 */
#include "ImpressoesCliente.h"

#include "Extenso.h"
#include "Formato.h"
#include "Largura.h"
#include "Rotinas.h"
#include "Spreadsheet.h"
#include "Texto.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

namespace {
// The number mask shared by every money value printed here.
const QString kValor = QStringLiteral("##,##0.00");

QString data(const Row& r, QStringView coluna) { return FormatarData(r.date(coluna)); }

// The separator, wherever a printout needs it.
void separador(TextReport& rep, int linha) { rep.print(linha, 1, LinhaSimples()); }
}  // namespace

// Fixes the page at 96 columns in 12 cpi, with accents transliterated. It must run before
// rep.open(), as each printout in this file does.
void PreparaRelatorio(TextReport& rep, const QString& titulo, int linhas)
{
    rep.lines = linhas;
    rep.columns = 96;
    rep.defaultPitch = Pitch::Cpi12;
    rep.accents = Accents::Transliterate;
    rep.title = titulo;
}

void CabecalhoCliente(TextReport& rep, int pagina, const QString& titulo, const Impressao& imp)
{
    rep.printCentered(1, 48, titulo, Font::Bold);
    rep.printRight(1, 96, QStringLiteral("Página: %1 de &page&").arg(pagina), Font::Cpi20);
    rep.printRight(2, 96, QStringLiteral("Impresso em: ") + FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), imp.agora),
                   Font::Cpi20);
    rep.printRight(3, 96, QStringLiteral("Impresso por: ") + imp.usuario, Font::Cpi20);
    separador(rep, 5);
}

// ---------------------------------------------------------------- credit analysis

void ImprimeAnaliseCredito(TextReport& rep, const AnaliseCredito& a)
{
    PreparaRelatorio(rep, QStringLiteral("Análise de Crédito"));
    rep.open();
    // The rows above 8 are the form's; the customer goes in them so a sheet
    // is never without its owner.
    if (!a.cliente.isEmpty())
        rep.print(5, 1, QStringLiteral("Cliente: ") + a.cliente, Font::Bold);
    int l = 8;
    // Long statements go on over as many pages as they need.
    auto proxima = [&](int quantas) {
        l += quantas;
        if (l > rep.lines - 3) {
            rep.newPage();
            l = 3;
        }
    };
    auto titulos = [&](const QString& data) {
        rep.print(l, 1, QStringLiteral("Moeda"));
        rep.print(l, 30, data);
        rep.print(l, 45, QStringLiteral("Vencimento"));
        rep.print(l, 64, QStringLiteral("Atraso"));
        rep.print(l, 91, QStringLiteral("Valor"));
    };
    // Prints one statement row. coluna picks the date shown under the second heading, and the
    // delay appears only when atraso is not null.
    auto linha = [&](const Row& r, QStringView coluna) {
        rep.print(l, 1, r.text(u"moeda"));
        rep.print(l, 30, data(r, coluna));
        rep.print(l, 45, data(r, u"dtvencimento"));
        if (!r.isNull(u"atraso"))
            rep.printRight(l, 70, FormatFloat(QStringLiteral("00"), Decimal(r.integer(u"atraso"))));
        rep.printValue(l, 87, kValor, r.decimal(u"vlliq"));
    };

    if (!a.abertos.empty()) {
        rep.print(l, 1, QStringLiteral("Contas Receber em Aberto:"), Font::Bold);
        proxima(2);
        titulos(QStringLiteral("Dt.Fatur."));
        for (const Row& r : a.abertos) {
            proxima(1);
            // Due today or earlier: the collector looks at these first.
            const bool vencido = !r.isNull(u"atraso") && r.integer(u"atraso") >= 0;
            // The colour is set for each row and reset after it, so everything printed later comes
            // out black.
            rep.color = vencido ? QColor(Qt::red) : QColor(Qt::black);
            linha(r, u"dtfaturamento");
            rep.color = Qt::black;
        }
    }
    if (a.incluirQuitados && !a.quitados.empty()) {
        proxima(2);
        rep.print(l, 1, QStringLiteral("Contas Receber Quitado:"), Font::Expanded);
        proxima(2);
        titulos(QStringLiteral("Quitação"));  // the column holds the settlement date
        for (const Row& r : a.quitados) {
            proxima(1);
            linha(r, u"dtquitacao");
        }
    }

    // The summary takes the lines l + 2 to l + 8: all of them on this page or
    // all on the next.
    if (l + 8 > rep.lines) {
        rep.newPage();
        l = 1;
    }
    // Trace from the original l: Resumo at l+2, the two total lines at l+3 and l+4, the limit at
    // l+6, limit used at l+7 and limit available at l+8.
    l += 2;
    const auto f = Font::Cpi17;
    rep.print(l, 1, QStringLiteral("Resumo:"), Font::Bold);
    ++l;
    rep.print(l, 1, QStringLiteral("Total em Compras:"), f);
    rep.printValue(l, 20, kValor, a.resumo.totalCompras, f);
    rep.print(l, 40, QStringLiteral("Total em Aberto.:"), f);
    rep.printValue(l, 60, kValor, a.resumo.totalAberto, f);
    rep.print(l, 70, QStringLiteral("Total em Atraso.:"), f);
    rep.printValue(l, 90, kValor, a.resumo.totalAtraso, f);
    ++l;
    rep.print(l, 1, QStringLiteral("Total Quitado...:"), f);
    rep.printValue(l, 20, kValor, a.resumo.totalQuitado, f);
    rep.print(l, 40, QStringLiteral("Máximo Atraso...:"), f);
    rep.print(l, 65, FormatFloat(QStringLiteral("00"), Decimal(a.resumo.maxAtraso)), f);
    rep.print(l, 70, QStringLiteral("Qtde. Atrasados.:"), f);
    rep.print(l, 95, FormatFloat(QStringLiteral("00"), Decimal(a.resumo.qtAtraso)), f);
    l += 2;
    rep.print(l, 1, QStringLiteral("Lim. Crédito....:"), f);
    rep.printValue(l, 20, kValor, a.limcred, f);
    // The line for maletas appears only when emMaletas.maletas is above 0.
    if (a.emMaletas.maletas > 0) {
        rep.print(l, 40, QStringLiteral("Em Maletas......:"), f);
        rep.printValue(l, 60, kValor, a.emMaletas.valor, f);
        rep.print(l, 70, QStringLiteral("Peças em Maletas:"), f);
        rep.printRight(l, 96, FormatFloat(QStringLiteral("#,##0.###"), a.emMaletas.pecas), f);
    }
    ++l;
    rep.print(l, 1, QStringLiteral("Lim. Utilizado..:"), f);
    // The limit used prints the same figure as Total em Aberto, resumo.totalAberto.
    rep.printValue(l, 20, kValor, a.resumo.totalAberto, f);
    ++l;
    rep.print(l, 1, QStringLiteral("Lim. Disponível.:"), f);
    // The available limit is a.saldo exactly as given; nothing is computed here.
    rep.printValue(l, 20, kValor, a.saldo, f);
    rep.close();
}

// ---------------------------------------------------------------- details

void ImprimeDetalhesCliente(TextReport& rep, const Row& c, const QString& tituloTela, const Impressao& imp)
{
    PreparaRelatorio(rep, QStringLiteral("Detalhes do Cliente"));
    // The header lambda holds rep by reference and copies of tituloTela and imp, so the titles
    // survive even if the caller's strings change.
    rep.onPageHeader = [&rep, tituloTela, imp](int pagina) { CabecalhoCliente(rep, pagina, tituloTela, imp); };
    rep.open();
    const auto negrito = Font::Bold | Font::Cpi17;
    const auto normal = Font::Cpi17;
    // The label bold, then the value printed over it after as many blanks.
    auto par = [&](int linha, int col, const QString& rotulo, const QString& valor) {
        rep.print(linha, col, rotulo, negrito);
        // Both prints use the same column. Padding with rotulo.size() blanks in the same 17 cpi
        // pitch makes the value start right after the label, so a 19-character label puts the
        // value at col + 19.
        rep.print(linha, col, QString(rotulo.size(), u' ') + valor, normal);
    };
    auto t = [&](const char16_t* col) { return c.text(col); };
    par(6, 1, QStringLiteral("CÓDIGO............: "), t(u"codcli"));
    par(6, 60, QStringLiteral("CONTATO...........: "), t(u"contato"));
    par(7, 1, QStringLiteral("NOME/RAZÃO SOCIAL: "), t(u"cliente"));
    par(7, 60, QStringLiteral("TELEFONE 1.......: "), t(u"tel1"));
    par(8, 1, QStringLiteral("NOME FANTASIA....: "), t(u"fantasia"));
    par(8, 60, QStringLiteral("TELEFONE 2.......: "), t(u"tel2"));
    par(9, 1, QStringLiteral("CNPJ.............: "), t(u"cnpj"));
    par(9, 60, QStringLiteral("TEL. CONTATO.....: "), t(u"telcontato"));
    par(10, 1, QStringLiteral("CPF..............: "), t(u"cpf"));
    par(10, 60, QStringLiteral("DT. NASCIMENTO...: "), data(c, u"dtnascimento"));
    par(11, 1, QStringLiteral("NOME MAE.........: "), t(u"mae"));
    par(12, 1, QStringLiteral("RG...............: "), t(u"rg"));
    // The register keeps the RG's date in dtemissao; older records have it in dtemissaorg.
    par(12, 60, QStringLiteral("DT. EMISSAO...: "), t(u"dtemissaorg").trimmed().isEmpty() ? t(u"dtemissao") : t(u"dtemissaorg"));
    par(13, 1, QStringLiteral("IE...............: "), t(u"ie"));
    par(13, 60, QStringLiteral("E-MAIL...........: "), t(u"email"));
    par(14, 1, QStringLiteral("ENDEREÇO.........: "), t(u"endereco") + QStringLiteral(", ") + t(u"numero"));
    par(14, 60, QStringLiteral("BANDEIRA.........: "), t(u"bandeira"));
    par(15, 1, QStringLiteral("CIDADE/UF........: "), t(u"cidade") + u'/' + t(u"uf"));
    par(15, 60, QStringLiteral("MARCA DAS BBAS...: "), t(u"marcadabomba"));
    par(16, 1, QStringLiteral("BAIRRO...........: "), t(u"bairro"));
    par(16, 60, QStringLiteral("CEP..............: "), t(u"cep"));
    rep.close();
}

// ---------------------------------------------------------------- customer list

QString CpfOuCnpj(const Row& c)
{
    // Counts a document as present only when its digits include one other than 0, so a blank mask
    // is skipped. CPF is tried before CNPJ, and the stored text is returned with its punctuation.
    auto numero = [](const QString& s) {
        const QString d = SoNumeros(s);
        for (QChar ch : d)
            if (ch != u'0')
                return true;
        return false;
    };
    if (numero(c.text(u"cpf")))
        return c.text(u"cpf");
    if (numero(c.text(u"cnpj")))
        return c.text(u"cnpj");
    return {};
}

RelacaoClientes::RelacaoClientes(TextReport& rep, const Impressao& imp) : rep_(rep), imp_(imp)
{
    // 88 lines at 8 lines per inch. The header repeats on every new page through onPageHeader.
    PreparaRelatorio(rep_, QStringLiteral("Relação de Clientes"), 88);
    rep_.linesPerInch = 8;
    rep_.onPageHeader = [this](int pagina) { CabecalhoCliente(rep_, pagina, QStringLiteral("RELAÇÃO DE CLIENTES"), imp_); };
    rep_.open();
}

void RelacaoClientes::adiciona(const Row& c)
{
    // A customer's block is never split across two pages.
    constexpr int kBloco = 8;
    if (linha_ + kBloco - 1 > rep_.lines) {
        rep_.newPage();
        linha_ = 6;
    }
    const auto negrito = Font::Bold | Font::Cpi17;
    const auto normal = Font::Cpi17;
    auto t = [&](const char16_t* col) { return c.text(col).trimmed(); };
    // Unlike ImprimeDetalhesCliente, the label and the value go to separate fixed columns: 1 and
    // 15 on the left, 50 and 65 on the right.
    auto par = [&](int col, int colValor, const QString& rotulo, const QString& valor) {
        rep_.print(linha_, col, rotulo, negrito);
        rep_.print(linha_, colValor, valor, normal);
    };
    par(1, 15, QStringLiteral("RAZÃO SOCIAL..:"), t(u"cliente"));
    par(50, 65, QStringLiteral("CONTATO:......:"), t(u"contato"));
    ++linha_;
    par(1, 15, QStringLiteral("FANTASIA......:"), t(u"fantasia"));
    par(50, 65, QStringLiteral("TELEFONE 1....:"), t(u"tel1"));
    ++linha_;
    par(1, 15, QStringLiteral("CPF/CNPJ......:"), CpfOuCnpj(c));
    par(50, 65, QStringLiteral("TEL. CONTATO..:"), t(u"tel2"));
    ++linha_;
    par(1, 15, QStringLiteral("INSC. ESTADUAL:"), t(u"ie"));
    par(50, 65, QStringLiteral("E-MAIL........:"), t(u"email"));
    ++linha_;
    par(1, 15, QStringLiteral("ENDEREÇO......:"), t(u"endereco") + QStringLiteral(", ") + t(u"numero"));
    par(50, 65, QStringLiteral("BAIRRO/CIDADE.:"), t(u"bairro") + u'/' + t(u"cidade") + QStringLiteral(" - ") + t(u"uf"));
    ++linha_;
    // The observation is one line: a memo's line breaks would print over each other.
    par(1, 15, QStringLiteral("OBSERVAÇÃO....:"), t(u"obs").simplified());
    ++linha_;
    // The separator closes the block, and linha_ is left on the line after it, where the next
    // customer starts.
    separador(rep_, linha_);
    ++linha_;
}

// ---------------------------------------------------------------- receipt

QString LocalEData(const QString& cidade, const QDate& dia)
{
    // The day is padded to two digits, so the 5th prints as 05.
    const QString data = NomeDiaSemana(dia.dayOfWeek()) + QStringLiteral(", ") +
                         QString::number(dia.day()).rightJustified(2, u'0') + QStringLiteral(" de ") + NomeMes(dia.month()) +
                         QStringLiteral(" de ") + QString::number(dia.year());
    // City and date are joined, passed through TirarAcentos, upper-cased and ended with a period.
    return TirarAcentos(cidade.trimmed() + QStringLiteral(", ") + data).toUpper() + u'.';
}

void ImprimeRecibo(TextReport& rep, const Row& empresa, const Row& titulo, const QString& cliente, const Impressao& imp)
{
    PreparaRelatorio(rep, QStringLiteral("Recibo"), 33);
    rep.open();
    const auto f20 = Font::Cpi20;
    rep.printCentered(3, 46, QStringLiteral("RECIBO"), Font::Expanded);
    rep.printRight(1, 96, QStringLiteral("Impresso em.: ") + FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), imp.agora), f20);
    rep.printRight(2, 96, QStringLiteral("Impresso por: ") + imp.usuario, f20);
    rep.printRight(3, 96, QStringLiteral("Faturamento.: ") + data(titulo, u"dtfaturamento"), f20);
    rep.printRight(4, 96, QStringLiteral("Vencimento..: ") + data(titulo, u"dtvencimento"), f20);
    rep.printRight(5, 96, QStringLiteral("Quitação....: ") + data(titulo, u"dtquitacao"), f20);

    auto e = [&](const char16_t* col) { return empresa.text(col); };
    rep.printCentered(6, 46, e(u"fantasia"), Font::Bold);
    rep.printCentered(7, 46, e(u"endereco") + QStringLiteral(", ") + e(u"numero") + QStringLiteral(" - ") + e(u"cidade") + u'-' +
                                 e(u"uf"));
    rep.printCentered(8, 46, e(u"bairro") + QStringLiteral(" - Fone: ") + e(u"telefone"));

    const QString recebemos = QStringLiteral("   Recebemos de ");
    rep.print(15, 1, recebemos);
    // The label prints plain; then a blank-padded copy puts the customer's name in bold right
    // after it on the same line.
    rep.print(15, 1, QString(recebemos.size(), u' ') + cliente, Font::Bold);

    // The amount and its words; long amounts go on in the next lines.
    const Decimal valor = titulo.decimal(u"vlliq");
    const QString quantia = QStringLiteral("a quantia de ");
    // The formatted amount followed by ValorPorExtenso's words for the same value, in parentheses.
    const QString texto = FormatFloat(kValor, valor) + QStringLiteral(" (") + ValorPorExtenso(valor) + u')';
    int l = 16;
    rep.print(l, 1, quantia);
    QString linha = QString(quantia.size(), u' ');
    for (const QString& palavra : texto.split(u' ')) {
        // A line that ends in a blank (only the initial padding) takes the word without an extra
        // space.
        const QString junto = linha.endsWith(u' ') ? linha + palavra : linha + u' ' + palavra;
        // A word that would push the line past rep.columns starts a new line. If the line so far
        // is only padding, the word stays on it even when too long, so no empty line is printed.
        if (junto.size() > rep.columns && !linha.trimmed().isEmpty()) {
            rep.print(l++, 1, linha, Font::Bold);
            linha = palavra;
        } else {
            linha = junto;
        }
    }
    // Prints what is left of the amount, then the reference on the next line.
    rep.print(l++, 1, linha, Font::Bold);
    rep.print(l, 1, QStringLiteral("referente ao título ") + titulo.text(u"codrec") + u'.');

    // Place and date use the company's city and the print date.
    rep.printRight(21, 96, LocalEData(e(u"cidade"), imp.agora.date()), Font::Cpi17);
    rep.printCentered(24, 46, QString(50, u'_'));
    rep.printCentered(25, 46, QStringLiteral("ASSINATURA"));
    rep.close();
}

// ---------------------------------------------------------------- customer sheet

void ImprimeFichaCliente(TextReport& rep, const Row& c, const Rows& pedidos, const Rows& itens, const QDate& proximaVisita,
                         const Impressao& imp)
{
    PreparaRelatorio(rep, QStringLiteral("Ficha de Cliente"));
    // Set after PreparaRelatorio, which fixes 96 columns, and before open.
    rep.columns = 100;  // the page number ends at column 100
    rep.open();
    const auto f17 = Font::Cpi17;
    int pagina = 1;
    // pula redraws this header on each new page, with the page number current at that time.
    auto cabecalho = [&] {
        rep.printRight(1, 100, QStringLiteral("Página %1 de &page&").arg(pagina), f17);
        rep.printRight(2, 96, QStringLiteral("  Impresso por: ") + imp.usuario, Font::Cpi20);
        rep.printRight(3, 96, QStringLiteral("    Impresso em: ") + FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), imp.agora),
                       Font::Cpi20);
    };
    cabecalho();
    auto t = [&](const char16_t* col) { return c.text(col); };
    // Each field up to the column before the next one on its line.
    auto campo = [&](int linha, int de, int ate, const QString& texto, FontFlags f = Font::Cpi17) {
        // NaLargura cuts the text to the width CabemEntre reports between columns de and ate in
        // font f.
        rep.print(linha, de, NaLargura(texto, CabemEntre(rep, de, ate, f)), f);
    };
    rep.printCentered(2, 46, QStringLiteral("Ficha de Cliente"), Font::Expanded);
    campo(4, 1, 59, QStringLiteral("Nome....: ") + t(u"cliente"));
    campo(4, 60, 100, QStringLiteral("Fantasia: ") + t(u"fantasia"));
    campo(5, 1, 59, QStringLiteral("Endereco: ") + t(u"endereco") + QStringLiteral(", ") + t(u"numero"));
    campo(5, 60, 100, QStringLiteral("Cep.....: ") + t(u"cep"));
    campo(6, 1, 59, QStringLiteral("Cidade..: ") + t(u"cidade"));
    campo(6, 60, 79, QStringLiteral("Bairro..: ") + t(u"bairro"));
    campo(6, 80, 100, QStringLiteral("Estado..: ") + t(u"uf"));
    campo(7, 80, 100, QStringLiteral("Prox. Visita: ") + FormatarData(proximaVisita), Font::Bold | f17);
    // tipofj "F" shows CPF and RG; any other value shows CNPJ and IE.
    if (t(u"tipofj") == u"F") {
        campo(7, 1, 59, QStringLiteral("CPF.....: ") + t(u"cpf"));
        campo(7, 60, 79, QStringLiteral("RG....: ") + t(u"rg"));
    } else {
        campo(7, 1, 59, QStringLiteral("CNPJ....: ") + t(u"cnpj"));
        campo(7, 60, 79, QStringLiteral("IE....: ") + t(u"ie"));
    }
    rep.print(9, 1, QStringLiteral("Data Visita"));
    rep.print(9, 15, QStringLiteral("Descricao"));
    rep.print(9, 75, QStringLiteral("Qnt"));
    rep.printRight(9, 96, QStringLiteral("Valor liq."));
    separador(rep, 10);

    int l = 11;
    auto pula = [&] {
        if (++l > 60) {
            rep.print(l, 2, QStringLiteral("Continua"));
            rep.newPage();
            ++pagina;
            cabecalho();
            l = 5;
        }
    };
    Decimal pontos, total;
    size_t i = 0;  // items come ordered by order number, as the orders do
    for (const Row& p : pedidos) {
        const qint64 numped = p.integer(u"numped");
        rep.print(l, 1, data(p, u"dtpedido") + QStringLiteral("   Pedido Nº: ") +
                            FormatFloat(QStringLiteral("00000"), Decimal(numped)), f17);
        rep.print(l, 80, QStringLiteral("Pontos: ") + FormatFloat(QStringLiteral("0.##"), p.decimal(u"pontos")), f17);
        pula();
        // First skips items whose order number is below this order's, which belong to no listed
        // order, then prints the matching ones. This single forward pass needs pedidos and itens
        // both sorted by ascending numped.
        while (i < itens.size() && itens[i].integer(u"numped") < numped)
            ++i;
        for (; i < itens.size() && itens[i].integer(u"numped") == numped; ++i) {
            const Row& it = itens[i];
            rep.print(l, 15, NaLargura(it.text(u"descricao"), CabemEntre(rep, 15, 73)));  // "Qnt" starts at 75
            rep.print(l, 75, FormatFloat(QStringLiteral("0.##"), it.decimal(u"qt")));
            rep.printRight(l, 94, FormatFloat(kValor, it.decimal(u"vlliq")));
            pula();
        }
        rep.printRight(l, 85, QStringLiteral("Total Pedido:"), Font::Bold);
        rep.printRight(l, 94, FormatFloat(kValor, p.decimal(u"vlliquido")), Font::Bold);
        pula();
        // Points and total add up each order's own pontos and vlliquido, not its items.
        pontos += p.decimal(u"pontos");
        total += p.decimal(u"vlliquido");
    }
    // After the separator, pula may open a new page before the totals line.
    separador(rep, l);
    pula();
    rep.print(l, 1, QStringLiteral("Quantidade de Pontos: ") + FormatFloat(QStringLiteral("0.##"), pontos));
    rep.print(l, 50, QStringLiteral("Qtde de Pedidos: ") + FormatFloat(QStringLiteral("00"), Decimal(qint64(pedidos.size()))));
    rep.print(l, 80, QStringLiteral("Total: ") + FormatFloat(QStringLiteral("#,##0.00"), total));
    rep.close();
}

// ---------------------------------------------------------------- spreadsheet

void CabecalhoPlanilhaClientes(SpreadsheetStream& xls)
{
    // Columns 1–2 (CNPJ, CPF) are 12 wide, 3–5 (names and address) 42, NUMERO 12, BAIRRO 20, and
    // CIDADE through NASCIMENTO 12.
    xls.setColumnWidth(1, 2, 12);
    xls.setColumnWidth(3, 5, 42);
    xls.setColumnWidth(6, 6, 12);
    xls.setColumnWidth(7, 7, 20);
    xls.setColumnWidth(8, 14, 12);
    CellStyle titulo;
    titulo.fontName = QStringLiteral("Verdana");
    titulo.fontSize = 10;
    titulo.bold = true;
    titulo.italic = true;
    titulo.fontColor = QColor(Qt::yellow);
    titulo.fillColor = QColor(Qt::black);
    std::vector<Spreadsheet::Value> t;
    // Fourteen headings, in the order LinhaPlanilhaClientes writes its values.
    for (const char* c : {"CNPJ", "CPF", "CLIENTE", "FANTASIA", "ENDERECO", "NUMERO", "BAIRRO", "CIDADE", "UF", "CEP", "TEL1",
                          "TEL2", "TEL3", "NASCIMENTO"})
        t.emplace_back(QString::fromLatin1(c));
    xls.writeRow(1, t, xls.addStyle(titulo));
}

std::vector<Spreadsheet::Value> LinhaPlanilhaClientes(const Row& c)
{
    std::vector<Spreadsheet::Value> v;
    for (const char16_t* nome : {u"cnpj", u"cpf", u"cliente", u"fantasia", u"endereco", u"numero", u"bairro", u"cidade", u"uf",
                                 u"cep", u"tel1", u"tel2", u"tel3"})
        v.emplace_back(c.text(nome));
    // The birth date is added only when valid. Otherwise the row has 13 cells and the NASCIMENTO
    // column stays blank.
    if (const QDate d = c.date(u"dtnascimento"); d.isValid())
        v.emplace_back(d);
    return v;
}

// ---------------------------------------------------------------- loyalty card

void DesenhaCartao(QPainter& p, const QRectF& a, const Row& empresa, const Row& cliente, Decimal pontos)
{
    // The painter state is saved and restored, so the caller's pen and font are unchanged
    // afterwards.
    p.save();
    // Sizes are fractions of the card's height, so the drawing scales with a. At 600 units high,
    // the corner radius is 36 and the margin 48.
    const double r = a.height() * 0.06;
    QPainterPath borda;
    borda.addRoundedRect(a, r, r);
    QLinearGradient fundo(a.topLeft(), a.bottomRight());
    fundo.setColorAt(0, QColor(0x7a, 0x5c, 0x12));
    fundo.setColorAt(1, QColor(0xd9, 0xb4, 0x4a));
    p.fillPath(borda, fundo);
    p.setPen(QPen(QColor(0x5a, 0x44, 0x0c), a.height() * 0.01));
    p.drawPath(borda);

    const double m = a.height() * 0.08;
    const QRectF dentro = a.adjusted(m, m, -m, -m);
    auto fonte = [&](double fracao, bool negrito) {
        QFont f(QStringLiteral("Sans Serif"));
        // The pixel size is at least 1, so even a tiny card gets a valid font size.
        f.setPixelSize(std::max(1, int(a.height() * fracao)));
        f.setBold(negrito);
        p.setFont(f);
    };
    p.setPen(Qt::white);
    fonte(0.11, true);
    // Falls back to razaosocial when fantasia is empty.
    const QString firma = empresa.text(u"fantasia").isEmpty() ? empresa.text(u"razaosocial") : empresa.text(u"fantasia");
    // Text too wide for the inner area is cut on the right with an ellipsis.
    p.drawText(dentro, Qt::AlignLeft | Qt::AlignTop, p.fontMetrics().elidedText(firma, Qt::ElideRight, int(dentro.width())));
    fonte(0.065, false);
    QRectF sub = dentro;
    sub.setTop(dentro.top() + a.height() * 0.15);
    p.drawText(sub, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("CARTÃO FIDELIDADE"));

    fonte(0.09, true);
    QRectF meio = dentro;
    meio.setTop(dentro.top() + dentro.height() * 0.38);
    p.drawText(meio, Qt::AlignLeft | Qt::AlignTop,
               p.fontMetrics().elidedText(cliente.text(u"cliente"), Qt::ElideRight, int(dentro.width())));
    fonte(0.07, false);
    meio.setTop(meio.top() + a.height() * 0.13);
    p.drawText(meio, Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Cliente nº %1").arg(FormatFloat(QStringLiteral("00000"), Decimal(cliente.integer(u"codcli")))));

    fonte(0.08, true);
    p.drawText(dentro, Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("Pontos: %1").arg(FormatFloat(QStringLiteral("#,##0"), pontos)));
    fonte(0.06, false);
    // The joining date goes bottom right only when valid; otherwise an empty string draws nothing.
    const QString adesao = cliente.date(u"dtadesaoprogpontos").isValid()
                               ? QStringLiteral("Desde ") + FormatarData(cliente.date(u"dtadesaoprogpontos"))
                               : QString();
    p.drawText(dentro, Qt::AlignRight | Qt::AlignBottom, adesao);
    p.restore();
}

bool SalvaCartaoPdf(const QString& path, const Row& empresa, const Row& cliente, Decimal pontos, QString* erro)
{
    // Creates the file's folder first. Each failure is reported through erro only when erro is
    // given.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (erro)
            *erro = QStringLiteral("Não foi possível criar a pasta de \"%1\".").arg(path);
        return false;
    }
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // At 300 dpi one millimetre is 300 / 25.4 ≈ 11.81 device units, the factor used below to place
    // the card.
    pdf.setResolution(300);
    pdf.setTitle(QStringLiteral("Cartão Fidelidade"));
    QPainter p;
    if (!p.begin(&pdf)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar \"%1\".").arg(path);
        return false;
    }
    // 85,6 × 54 mm, the size of a bank card, at the top left of the page.
    const double mm = 300 / 25.4;
    // The 15 mm offset is about 177 units, and the card is about 1011 × 638 units.
    DesenhaCartao(p, QRectF(15 * mm, 15 * mm, 85.6 * mm, 54 * mm), empresa, cliente, pontos);
    // The file is written when the painter ends: a full disk or a device that
    // takes nothing shows only there.
    if (!p.end() || QFileInfo(path).size() <= 0) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar \"%1\".").arg(path);
        return false;
    }
    return true;
}
