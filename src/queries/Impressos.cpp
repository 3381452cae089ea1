/*
 * Prints the product list, the stock-by-branch matrix and the stock history as fixed-column text
 * reports, and builds spreadsheets of the products and the matrix. Each report sets its page size,
 * pitch and accent handling, and installs onPageHeader before open(). It then prints rows with its
 * own line counter and calls newPage itself when the page is full. The matrix report repeats the
 * whole product list once for each group of branches that fits across the page.
 */
#include "Impressos.h"

#include "Campos.h"
#include "Formato.h"
#include "Largura.h"
#include "Texto.h"

namespace {

// Mask for prices and totals in the text reports.
const QString kMascara = QStringLiteral("##,##0.00");

QString impressoEm(const QDateTime& agora)
{
    return QStringLiteral("Impresso em: ") + FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), agora);
}

QString pagina(int p) { return QStringLiteral("Página: %1 de &page&").arg(p); }

// Matrix columns: code at 1, then 14 further, except 25 after the description.
constexpr int kColCodigo = 1, kColDescricao = 15, kColGeral = 40, kColPrimeiraFilial = 54, kPasso = 14;
// Width of the matrix report in characters.
constexpr int kLarguraMatriz = 150;

}  // namespace

// Every page header prints the caption, page and print time, and the filter rows 2 to 5 when
// filters are given. The column titles on row 6 and the rule on row 7 go only on the first page,
// since later pages put their rows from 6 on, right under the header.
void ImprimeListaProdutos(TextReport& rep, const Rows& produtos, const QString& caption,
                          const std::optional<FiltrosImpressos>& filtros, const QDateTime& agora)
{
    rep.title = QStringLiteral("Lista de Produtos");
    rep.caption = QStringLiteral("Lista de Produtos");
    rep.lines = 66;
    rep.columns = 96;
    rep.linesPerInch = 6;
    rep.defaultPitch = Pitch::Cpi12;
    rep.accents = Accents::Transliterate;
    rep.onPageHeader = [&rep, caption, filtros, agora](int page) {
        rep.printCentered(1, 48, caption, Font::Bold | Font::Cpi12);
        rep.printRight(1, 96, pagina(page), Font::Cpi20);
        rep.printRight(2, 96, impressoEm(agora), Font::Cpi20);
        if (filtros) {
            rep.printCentered(2, 48, QStringLiteral("FILTROS"), Font::Cpi17);
            rep.printCentered(3, 48, QStringLiteral("DEPARTAMENTO: ") + filtros->departamento, Font::Cpi17);
            rep.printCentered(4, 48, QStringLiteral("SEÇÃO: ") + filtros->secao, Font::Cpi17);
            rep.printCentered(5, 48, QStringLiteral("MARCA: ") + filtros->marca, Font::Cpi17);
        }
    };
    rep.open();
    const FontFlags f = Font::Cpi17;
    rep.print(6, 1, QStringLiteral("Código"), f);
    rep.print(6, 8, QStringLiteral("Cód. Fabricante"), f);
    rep.print(6, 20, QStringLiteral("Descrição"), f);
    rep.print(6, 50, QStringLiteral("Qtd"), f);
    rep.print(6, 57, QStringLiteral("Preço"), f);
    rep.print(6, 64, QStringLiteral("Seção"), f);
    rep.print(6, 85, QStringLiteral("Marca"), f);
    rep.print(7, 1, LinhaSimples());

    Decimal valor, quantidade;
    qint64 registros = 0;
    int linha = 8;
    for (const Row& r : produtos) {
        const Decimal qt = r.decimal(u"qtestoque");
        const Decimal preco = r.decimal(u"punit");
        // Each field within its column: the quantity ends at 55 and the
        // price at 63, whatever their size; the texts are cut to their room.
        rep.print(linha, 1, NaLargura(r.text(u"codprod"), CabemEntre(rep, 1, 7, f)), f);
        rep.print(linha, 8, NaLargura(r.text(u"codfabricante"), CabemEntre(rep, 8, 19, f)), f);
        rep.print(linha, 20, NaLargura(r.text(u"descricao"), CabemEntre(rep, 20, 48, f)), f);
        rep.printRight(linha, 55, qtTexto(qt), f);
        rep.printRight(linha, 63, FormatFloat(kMascara, preco), f);
        rep.print(linha, 64, NaLargura(r.text(u"secao"), CabemEntre(rep, 64, 84, f)), f);
        rep.print(linha, 85, NaLargura(r.text(u"marca"), CabemEntre(rep, 85, 96, f)), f);
        // Only positive stock adds to the value. A stock of -2 at 10.00 lowers the quantity total
        // by 2 and leaves the value unchanged.
        if (qt > Decimal(0))
            valor += qt * preco;
        quantidade += qt;
        ++registros;
        // The first page holds rows 8 to 63 and later pages rows 6 to 63. The totals go on the
        // following row, which is row 6 of a new page when the last product filled row 63.
        if (++linha > 63) {
            rep.newPage();
            linha = 6;
        }
    }
    const FontFlags b = Font::Bold | Font::Cpi17;
    rep.print(linha, 1, QStringLiteral("Valor Total....: R$"), b);
    rep.printValue(linha, 20, kMascara, valor.rounded(2), b);
    rep.print(linha, 40, QStringLiteral("Total de Registros.......:"), b);
    rep.print(linha, 60, QString::number(registros), b);
    rep.print(linha, 70, QStringLiteral("Total de Produtos.......:"), b);
    rep.printRight(linha, 96, FormatFloat(kMascara, quantidade), b);  // a large total grows to the left, not off the page
    rep.close();
}

// (150 - 13 - 54) / 14 + 1 = 6 branches, at columns 54, 68, 82, 96, 110 and 124. The last text
// ends by column 137.
int FiliaisPorPagina()
{
    // The last column's text (13 characters) must end on the page.
    return std::max(1, (kLarguraMatriz - 13 - kColPrimeiraFilial) / kPasso + 1);
}

// The three fixed titles come first, then one per branch: its code with two digits, a dash and its
// name, for example "03-Centro" for branch 3.
QStringList TitulosMatriz(const Matriz& m)
{
    QStringList t{QStringLiteral("CODIGO"), QStringLiteral("PRODUTO"), QStringLiteral("EST.GERAL")};
    for (const Filial& f : m.filiais)
        t << FormatFloat(QStringLiteral("00"), Decimal(f.codigo)) + u'-' + f.nome;
    return t;
}

void ImprimeMatriz(TextReport& rep, const Matriz& m, const QString& caption, const QString& login,
                   const QDateTime& agora)
{
    rep.title = QStringLiteral("Consulta Estoque");
    rep.caption = QStringLiteral("Consulta Estoque");
    rep.lines = 66;
    rep.columns = kLarguraMatriz;
    rep.linesPerInch = 6;
    rep.defaultPitch = Pitch::Cpi17;
    rep.accents = Accents::Transliterate;
    const QStringList titulos = TitulosMatriz(m);
    const int porPagina = FiliaisPorPagina();
    const int nFiliais = int(m.filiais.size());
    // The header captures this by reference, so each page's header shows the branch titles of the
    // group being printed.
    int primeira = 0;  // first branch of the pages being printed
    // The columns for title 0, 1 and 2 are 1, 15 and 40.
    const auto coluna = [](int i) { return i == 0 ? kColCodigo : i == 1 ? kColDescricao : kColGeral; };
    rep.onPageHeader = [&](int page) {
        rep.printCentered(1, 75, caption, Font::Bold | Font::Cpi12);
        rep.printRight(1, kLarguraMatriz, pagina(page), Font::Cpi20);
        rep.printRight(2, kLarguraMatriz, impressoEm(agora), Font::Cpi20);
        rep.printRight(3, kLarguraMatriz, QStringLiteral("Impresso por: ") + login, Font::Cpi20);
        for (int i = 0; i < 3; ++i)
            rep.print(5, coluna(i), titulos[i], Font::Bold | Font::Cpi17);
        for (int j = primeira; j < std::min(nFiliais, primeira + porPagina); ++j)
            rep.print(5, kColPrimeiraFilial + (j - primeira) * kPasso, titulos[3 + j].left(13), Font::Bold | Font::Cpi17);
    };
    // Trims the text and cuts it to 19 characters. A blank cell prints "0", so a branch with no
    // quantity shows 0 rather than nothing.
    const auto celula = [](const QString& t) {
        const QString s = t.trimmed().left(19);
        return s.isEmpty() ? QStringLiteral("0") : s;
    };
    rep.open();
    // Runs at least once, so with no branches the codes, descriptions and general stock still
    // print. With 8 branches, the first pass prints branches 0 to 5, then a new page starts the
    // pass for 6 and 7.
    do {
        if (primeira > 0)
            rep.newPage();
        int linha = 6;
        for (const LinhaMatriz& l : m.linhas) {
            rep.print(linha, kColCodigo, celula(QString::number(l.codprod)));
            rep.print(linha, kColDescricao, celula(l.descricao).left(24));
            rep.print(linha, kColGeral, celula(qtTexto(l.geral)).left(13));
            for (int j = primeira; j < std::min(nFiliais, primeira + porPagina); ++j) {
                const auto& q = l.filiais[size_t(j)];
                rep.print(linha, kColPrimeiraFilial + (j - primeira) * kPasso, celula(q ? qtTexto(*q) : QString()).left(13));
            }
            // Rows 6 to 66 of each page hold products.
            if (++linha > 66) {
                rep.newPage();
                linha = 6;
            }
        }
        primeira += porPagina;
    } while (primeira < nFiliais);
    rep.close();
    rep.onPageHeader = nullptr;  // it refers to this function's locals
}

// The header also prints the footer on rows 64 to 66, so the same totals repeat on every page.
void ImprimeHistorico(TextReport& rep, const Rows& movimentos, const TotaisHistorico& t, const CabecalhoHistorico& c)
{
    rep.title = QStringLiteral("Histórico de Estoque");
    rep.caption = QStringLiteral("Histórico de Estoque");
    rep.lines = 66;
    rep.columns = 96;
    rep.linesPerInch = 6;
    rep.defaultPitch = Pitch::Cpi17;
    rep.accents = Accents::Transliterate;
    rep.onPageHeader = [&rep, t, c](int page) {
        rep.printCentered(1, 48, c.caption, Font::Bold | Font::Cpi12);
        rep.printCentered(2, 48, QStringLiteral("Período: ") + FormatarData(c.de) + QStringLiteral(" a ") + FormatarData(c.ate),
                          Font::Cpi12);
        rep.printRight(1, 96, pagina(page), Font::Cpi20);
        rep.printRight(2, 96, impressoEm(c.agora), Font::Cpi20);
        rep.printRight(3, 96, QStringLiteral("Impresso por: ") + c.login, Font::Cpi20);
        rep.print(5, 1, QStringLiteral("PRODUTO: %1 - %2").arg(c.codprod).arg(c.descricao.left(45)));
        if (c.filial)
            rep.print(5, 60, QStringLiteral("FILIAL: ") + c.filial->left(28));
        rep.print(6, 1, LinhaSimples());
        rep.print(64, 1, LinhaSimples());
        rep.print(65, 1, QStringLiteral("TOTAL DE ENTRADAS: ") + FormatFloat(kMascara, t.totalEntrada));
        rep.print(66, 1, QStringLiteral("TOTAL DE SAÍDAS: ") + FormatFloat(kMascara, t.totalSaidas));
        rep.print(65, 50, QStringLiteral("TOTAL GERAL: ") + FormatFloat(kMascara, Decimal(static_cast<long long>(t.total))));
        rep.print(66, 50, QStringLiteral("DIFERENCIAL: ") + FormatFloat(kMascara, t.diferencial));
    };
    rep.open();
    rep.print(7, 1, QStringLiteral("CÓDIGO"));
    rep.print(7, 10, QStringLiteral("ORIGEM"));
    rep.print(7, 30, QStringLiteral("ENTRADA"));
    rep.print(7, 50, QStringLiteral("SAÍDA"));
    rep.print(7, 70, QStringLiteral("HISTÓRICO"));
    // Movements start on row 8, under the column titles on row 7 of the first page.
    int linha = 8;
    // Advances one row. On reaching 64, which is the footer's first row, it starts a new page and
    // resumes at row 7, under the header rule on row 6.
    const auto passo = [&] {
        if (++linha >= 64) {
            rep.newPage();
            linha = 7;
        }
    };
    // Each movement takes three rows: its data, a rule, and a blank row.
    for (const Row& r : movimentos) {
        rep.print(linha, 1, r.text(u"codestoque"));
        rep.print(linha, 10, r.text(u"codorig"));
        rep.printValue(linha, 30, kMascara, r.decimal(u"entrada"));
        rep.printValue(linha, 50, kMascara, r.decimal(u"saida"));
        rep.print(linha, 70, r.text(u"historico").left(27));
        passo();
        rep.print(linha, 1, LinhaSimples());
        // The blank row after the rule; a new page starts right under its header.
        if (linha + 2 >= 64) {
            rep.newPage();
            linha = 7;
        } else {
            linha += 2;
        }
    }
    rep.close();
}

// Sheet "Produtos". A brand banner, when given, takes row 1 and moves the titles to row 2, and
// data starts on the row after the titles.
Spreadsheet PlanilhaProdutos(const Rows& produtos, const std::optional<QString>& marca)
{
    Spreadsheet xls(QStringLiteral("Produtos"));
    int linha = 1;
    const auto destaque = [&xls](int r, int c1, int c2) {
        xls.range(r, c1, r, c2).fontName(QStringLiteral("Verdana")).fontSize(10).bold().italic()
            .fontColor(QColor(Qt::yellow)).fill(QColor(Qt::black));
    };
    if (marca) {
        xls.setCell(1, 1, QStringLiteral("PRODUTOS DA MARCA:") + *marca);
        destaque(1, 1, 7);
        linha = 2;
    }
    const char* const titulos[] = {"CÓDIGO", "CÓD. FABRICANTE", "DESCRIÇÃO", "QT. ESTOQUE", "PREÇO", "SEÇÃO", "MARCA"};
    for (int c = 0; c < 7; ++c)
        xls.setCell(linha, c + 1, QString::fromUtf8(titulos[c]));
    destaque(linha, 1, 7);
    for (const Row& r : produtos) {
        ++linha;
        xls.setCell(linha, 1, r.integer(u"codprod"));
        xls.setCell(linha, 2, r.text(u"codfabricante"));
        xls.setCell(linha, 3, r.text(u"descricao"));
        xls.setCell(linha, 4, r.decimal(u"qtestoque"));
        xls.setCell(linha, 5, r.decimal(u"punit"));
        xls.setCell(linha, 6, r.text(u"secao"));
        xls.setCell(linha, 7, r.text(u"marca"));
    }
    // The price column is formatted only when data rows exist. With a brand and no products, linha
    // stays 2, which is below the first data row 3.
    const int primeiraLinha = marca ? 3 : 2;
    if (linha >= primeiraLinha)
        xls.range(primeiraLinha, 5, linha, 5).numberFormat(QStringLiteral("#,##0.00")).align(CellAlign::Right);
    xls.range(1, 1, linha, 6).borders(CellBorder::Thin);
    const double larguras[] = {12, 17, 60, 8, 17, 30};
    for (int c = 0; c < 6; ++c)
        xls.setColumnWidth(c + 1, larguras[c]);
    return xls;
}

// Sheet named after the caption and the print time. Branch columns start at 4, in the same order
// as the titles. A branch with no quantity leaves its cell empty here, where the text report
// prints 0.
Spreadsheet PlanilhaMatriz(const Matriz& m, const QString& caption, const QDateTime& agora)
{
    Spreadsheet xls;
    xls.setSheetName(caption + u' ' + FormatDateTime(QStringLiteral("ddmmyyyyhhnnss"), agora));
    const QStringList titulos = TitulosMatriz(m);
    for (int c = 0; c < titulos.size(); ++c)
        xls.setCell(1, c + 1, titulos[c]);
    int linha = 1;
    for (const LinhaMatriz& l : m.linhas) {
        ++linha;
        xls.setCell(linha, 1, l.codprod);
        xls.setCell(linha, 2, l.descricao);
        xls.setCell(linha, 3, l.geral);
        for (size_t j = 0; j < l.filiais.size(); ++j)
            if (l.filiais[j])
                xls.setCell(linha, int(j) + 4, *l.filiais[j]);
    }
    return xls;
}
