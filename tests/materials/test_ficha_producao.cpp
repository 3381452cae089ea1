// The production control sheet: its totals on the demo batch, the three
// printouts as text, the page breaks and the PDF left for mailing.
#include "FichaProducao.h"
#include "MailHandOver.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmControleMateriaisNovo.h"
#include "frmPreview.h"

#include <QFile>
#include <QStandardItemModel>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {
// Shows the preview and, when asked, presses its mail button.
TestScreens::Step preview(bool correio = false)
{
    // The dialog must be a TfrmPreview, since dynamic_cast on a reference throws otherwise; the
    // step may press the mail button and then returns Accepted as the dialog's result.
    return [correio](QDialog& dlg) {
        auto& p = dynamic_cast<TfrmPreview&>(dlg);
        if (correio)
            p.btnEmailClick();
        return int(QDialog::Accepted);
    };
}
// n rows as the sheet's queries give them.
Rows linhas(Db& db, int n, const char* prefixo)
{
    // A recursive CTE counts 1..n and shapes each row with the sheet's column names; for n = 7 and
    // "PRODUTO " the description is "PRODUTO 007".
    return db.query(u"WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < ?)"
                    " SELECT n AS codprod, CONCAT(?, LPAD(n, 3, '0')) AS descricao, 'UN' AS und, n AS qt FROM s",
                    {n, prefixo});
}
// The column heading shared by the three printouts, 96 characters wide like rdItens.columns.
const QString kCabecalho = QStringLiteral(
    "Codigo   Descricao                                                   UND              QTDE\n"
    "------------------------------------------------------------------------------------------------\n");
}  // namespace

class Ficha : public DbSuite<TestDb::WithDemo> {};

TEST_F(Ficha, ThreePrintoutsOfTheDemoBatch)
{
    TestApp app(db());
    TfrmControleMateriaisNovo f(app.ctx());
    EXPECT_EQ(f.PageControl1->currentIndex(), 0);
    // One preview step is queued per button; allStepsUsed then shows that each printout opened its
    // preview.
    for (int i = 0; i < 3; ++i)
        app.screens().expect(preview());
    f.SpeedButton1Click();
    f.SpeedButton2Click();
    f.SpeedButton3Click();
    EXPECT_TRUE(app.screens().allStepsUsed());

    // 20 rings and 50 pairs of hoops: each batch item times its own
    // composition (brass wire: 20 × 0,0035 + 50 × 2 × 0,0015 = 0,22).
    const QString produtos = QStringLiteral(
        "1        ANEL SOLITARIO ZIRCONIA FOLHEADO OURO 18K                   UN                 20\n"
        "3        BRINCO ARGOLA LISA 2CM FOLHEADO OURO 18K                    PR                 50");
    EXPECT_EQ(f.rdMateria.pageCount(), 1);
    // Raw materials and products share one page: the materials, three blank lines, then the
    // products' title with its heading and no blank line between them.
    EXPECT_EQ(f.rdMateria.toText(1),
              QStringLiteral("                                Relacao de Materias-Prima\n\n") + kCabecalho +
                  QStringLiteral(
                      "1001     LATAO EM FIO 0,8MM                                          KG               0,22\n"
                      "1003     SAL DE OURO 68,3% PARA BANHO                                KG             0,0072\n"
                      "1005     VERNIZ PROTETOR ANTIOXIDANTE                                L                0,24\n"
                      "1006     ZIRCONIA BRANCA REDONDA 3MM                                 UN                120\n"
                      "1007     ZIRCONIA CRISTAL REDONDA 5MM                                UN                 20\n"
                      "\n\n\n"
                      "                                   Relacao de Produtos\n") +
                  kCabecalho + produtos);
    EXPECT_EQ(f.rdProdi.toText(1),
              QStringLiteral("                             Relacao de Produtos Inacabados\n\n") + kCabecalho +
                  QStringLiteral(
                      "2003     ARGOLA BRUTA 2CM                                            UN                100\n"
                      "2002     ARO DE ANEL BRUTO COM CRAVACAO                              UN                 20\n"
                      "2008     BANHO OURO 18K 5 MILESIMOS (UNIDADE)                        UN                120"));
    EXPECT_EQ(f.rdItens.toText(1),
              QStringLiteral("                                   Relacao de Produtos\n\n") + kCabecalho + produtos);
    EXPECT_EQ(f.rdMateria.title, QStringLiteral("Relação de Matéria Prima"));
    EXPECT_EQ(f.rdProdi.title, QStringLiteral("Relação de Produtos Inacabados"));
    EXPECT_EQ(f.rdItens.title, QStringLiteral("Relação de Itens"));
    // Pages are 96 columns by 66 lines.
    EXPECT_EQ(f.rdItens.columns, 96);
    EXPECT_EQ(f.rdItens.lines, 66);
    // The tabs show the same totals.
    EXPECT_EQ(f.materiaModel->index(0, 3).data().toString(), "0,22");
    EXPECT_EQ(f.itensModel->rowCount(), 2);
}

TEST_F(Ficha, MailButtonLeavesThePdfForTheMailScreen)
{
    TestApp app(db());
    TfrmControleMateriaisNovo f(app.ctx());
    app.screens().expect(preview(true));
    f.SpeedButton3Click();
    // pdfPath derives the file from the settings and the title; the same title is what the session
    // keeps for the mail screen.
    const QString pdf = MailHandOver::pdfPath(app.settings(), QStringLiteral("Relação de Itens"));
    EXPECT_TRUE(QFile::exists(pdf));
    // The session carries the file and its title for the mail screen to pick up.
    EXPECT_EQ(app.ctx().sessao.arquivoanexo, pdf);
    EXPECT_EQ(app.ctx().sessao.tituloanexo, QStringLiteral("Relação de Itens"));
    // The user is told where the PDF went and that it waits for the mail screen.
    ASSERT_EQ(app.prompter().records().size(), 1u);
    EXPECT_TRUE(app.prompter().last().text.contains(pdf)) << app.prompter().last().text.toStdString();
    EXPECT_TRUE(app.prompter().last().text.contains("pronto para ser anexado"));
}

TEST_F(Ficha, DetailRowsRunFromFiveToSixtyFiveThenANewPage)
{
    // The report is built directly, with no screen.
    TextReport rep;
    FichaProducao::produtos(rep, linhas(db(), 70, "PRODUTO "));
    ASSERT_EQ(rep.pageCount(), 2);
    const QStringList p1 = rep.toText(1).split(u'\n');
    const QStringList p2 = rep.toText(2).split(u'\n');
    // Rows 1–4 hold the heading, so detail rows 5 to 65 carry 61 of them and row 61 ends page 1.
    EXPECT_EQ(p1.size(), 65);
    EXPECT_TRUE(p1.last().startsWith(QStringLiteral("61       PRODUTO 061")));
    // Page 2 repeats the heading and starts with the 62nd row at row 5.
    EXPECT_EQ(p2[0].trimmed(), "Relacao de Produtos");
    EXPECT_TRUE(p2[4].startsWith(QStringLiteral("62       PRODUTO 062")));
    // 70 − 61 = 9 rows remain, after the 4 heading lines: 13 lines.
    EXPECT_EQ(p2.size(), 4 + 9);
}

TEST_F(Ficha, SecondSectionNearThePageEndStartsANewPage)
{
    const Rows produtos = linhas(db(), 2, "PRODUTO ");
    const struct {
        int materias;
        int pagina;      // where the section title lands
        int linhaTitulo;
    } casos[] = {{54, 1, 62}, {55, 2, 5}, {61, 2, 5}, {62, 2, 9}};  // 54: the first product on row 65
    for (const auto& c : casos) {
        TextReport rep;
        FichaProducao::materias(rep, linhas(db(), c.materias, "MATERIA "), produtos);
        // refusals lists lines the report would not place; none is expected.
        EXPECT_TRUE(rep.refusals().isEmpty()) << c.materias;
        ASSERT_GE(rep.pageCount(), c.pagina) << c.materias;
        const QStringList linhasPagina = rep.toText(c.pagina).split(u'\n');
        // The +3 ensures the index of the first product row exists.
        ASSERT_GE(linhasPagina.size(), c.linhaTitulo + 3) << c.materias;
        EXPECT_EQ(linhasPagina[c.linhaTitulo - 1].trimmed(), "Relacao de Produtos") << c.materias;
        EXPECT_TRUE(linhasPagina[c.linhaTitulo + 2].startsWith(QStringLiteral("1        PRODUTO 001"))) << c.materias;
    }
}

class FichaVazia : public DbSuite<TestDb::WithDemo> {};

TEST_F(FichaVazia, EmptyListsSaySoAndPrintNothing)
{
    // Emptying producaoitens leaves the demo batch with nothing to list.
    db().exec(u"DELETE FROM producaoitens");
    TestApp app(db());
    TfrmControleMateriaisNovo f(app.ctx());
    f.SpeedButton1Click();
    f.SpeedButton2Click();
    f.SpeedButton3Click();
    // Each button shows its own message, in this order, and no preview is queued.
    EXPECT_EQ(app.prompter().texts(), (QStringList{QStringLiteral("Não Matéria-Prima para este produto"),
                                                   QStringLiteral("Não Produto Inacabado para este produto"),
                                                   QStringLiteral("Não há Produtos listados")}));
    EXPECT_EQ(f.rdItens.pageCount(), 0);
}
