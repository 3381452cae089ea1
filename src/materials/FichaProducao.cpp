/*
 * Prints the three production-sheet reports into a TextReport. prepara sets the page, titles and a
 * page-header callback, then opens the report; detalhes writes rows and calls newPage when one
 * passes the last row, and the callback redraws the heading, column titles and rule on every page.
 * The report functions chain these, and materias adds a second section with its own titles after
 * the raw materials.
 */
#include "FichaProducao.h"

#include "Formato.h"
#include "Texto.h"

namespace FichaProducao {
namespace {
void colunas(TextReport& rep, int linha)
{
    // These positions (1, 10, 70, right edge 90) must match the ones detalhes prints at.
    rep.print(linha, 1, QStringLiteral("Código"));
    rep.print(linha, 10, QStringLiteral("Descrição"));
    rep.print(linha, 70, QStringLiteral("UND"));
    rep.printRight(linha, 90, QStringLiteral("QTDE"));
}
}  // namespace

QString quantidade(Decimal q) { return FormatFloat(QStringLiteral("0.######"), q); }

void prepara(TextReport& rep, const QString& titulo, const QString& cabecalho)
{
    // 66 lines at 6 lines per inch make an 11-inch page.
    rep.lines = 66;
    rep.columns = 96;
    rep.linesPerInch = 6;
    rep.defaultPitch = Pitch::Cpi12;
    rep.accents = Accents::Transliterate;
    rep.marginTopMm = 10;
    rep.marginLeftMm = 10;
    rep.title = titulo;
    rep.caption = titulo;
    // The preview's mail button leaves the PDF for the e-mail screen.
    rep.mail = MailAction::SaveOnly;
    // The callback keeps a reference to rep, so it must not outlive it; the heading takes rows 1,
    // 3 and 4, which is why details start at row 5.
    rep.onPageHeader = [&rep, cabecalho](int) {
        rep.printCentered(1, 45, cabecalho, Font::Bold);
        colunas(rep, 3);
        rep.print(4, 1, LinhaSimples());
    };
    rep.open();
}

int detalhes(TextReport& rep, const Rows& linhas, int linha)
{
    for (const Row& r : linhas) {
        // The check comes before printing, so row 65 is used and row 66 starts a new page: from
        // row 5, rows 1 to 61 fill rows 5–65 and row 62 goes to row 5 of the next page.
        if (linha > kUltimaLinha) {
            rep.newPage();
            linha = kPrimeiraLinha;
        }
        rep.print(linha, 1, r.text(u"codprod"));
        // The description stops short of the unit's column.
        rep.print(linha, 10, r.text(u"descricao").left(59));
        rep.print(linha, 70, r.text(u"und"));
        rep.printRight(linha, 90, quantidade(r.decimal(u"qt")));
        ++linha;
    }
    return linha;
}

void materias(TextReport& rep, const Rows& materias, const Rows& produtos)
{
    prepara(rep, QStringLiteral("Relação de Matéria Prima"), QStringLiteral("Relação de Matérias-Prima"));
    // detalhes answers the next free row, so +3 leaves three blank rows before the section title;
    // e.g. raw materials ending on row 59 put the title on 62, headings on 63, rule on 64, first
    // product on 65.
    int linha = detalhes(rep, materias, kPrimeiraLinha) + 3;
    // A section whose title, headings and first row do not fit starts on a
    // new page instead of leaving its title alone at the foot.
    if (!produtos.empty() && linha + 3 > kUltimaLinha) {
        rep.newPage();
        linha = kPrimeiraLinha;
    }
    rep.printCentered(linha, 45, QStringLiteral("Relação de Produtos"), Font::Bold);
    colunas(rep, linha + 1);
    rep.print(linha + 2, 1, LinhaSimples());
    detalhes(rep, produtos, linha + 3);
}

void inacabados(TextReport& rep, const Rows& inacabados)
{
    prepara(rep, QStringLiteral("Relação de Produtos Inacabados"), QStringLiteral("Relação de Produtos Inacabados"));
    detalhes(rep, inacabados, kPrimeiraLinha);
}

void produtos(TextReport& rep, const Rows& produtos)
{
    prepara(rep, QStringLiteral("Relação de Itens"), QStringLiteral("Relação de Produtos"));
    detalhes(rep, produtos, kPrimeiraLinha);
}
}  // namespace FichaProducao
