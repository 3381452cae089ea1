// The product list printout and the duplication of a product.

#include "DuplicacaoProduto.h"
#include "ProductStore.h"
#include "Sobreposicao.h"
#include "TestApp.h"
#include "TestDb.h"
#include "TextReport.h"
#include "frmCadastroProdutos.h"
#include "frmDuplicarCadastro.h"
#include "frmRelProdutos.h"
#include "registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

#include <latch>
#include <thread>

namespace {

// Gives line n of the page's text, counting from 1; a line past the page's end comes back as an
// empty string, so a missing line fails the comparison instead of reading out of range.
std::string linha(const TextReport& rep, int page, int n)
{
    const QStringList l = rep.toText(page).split(u'\n');
    return n <= l.size() ? l[n - 1].toStdString() : std::string();
}

}  // namespace

// The rows added in SetUpTestSuite stay for every test of the suite, so later tests must not rely
// on them being absent.
class Impressao : public DbSuite<TestDb::WithDemo> {
protected:
    static void SetUpTestSuite()
    {
        // The base suite's setup runs first, because every insert below goes through its db().
        DbSuite::SetUpTestSuite();
        // Three sections of their own: 55 rings, 3 earrings (one deleted, one
        // vehicle with a chassis), and one without products.
        db().exec(u"INSERT INTO cadsecao (codsecao, secao) VALUES (901, 'ZZ ANEIS'), (902, 'ZZ BRINCOS'), (903, 'ZZ VAZIA')");
        db().exec(u"INSERT INTO cadprod (codprod, descricao, Referencia, codsecao, qtestoque, Excluido)"
                  u" WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 55)"
                  u" SELECT 90000 + i, CONCAT('ZZT ANEL ', LPAD(i, 2, '0')), CONCAT('AN-', i), 901, i % 7, 'N' FROM n");
        // 90102 is marked deleted ('S'), so lists that hide deleted products drop it. 90103 is a
        // vehicle with a chassis and stock -1. The 12.5 checks that the decimal part is printed.
        db().exec(u"INSERT INTO cadprod (codprod, descricao, Referencia, TWchassi, Veiculo, codsecao, qtestoque, Excluido) VALUES"
                  u" (90101, 'ZZT BRINCO ARGOLA', 'BR-1', NULL, 'N', 902, 12.5, 'N'),"
                  u" (90102, 'ZZT BRINCO GOTA', 'BR-2', NULL, 'N', 902, 3, 'S'),"
                  u" (90103, 'ZZT BRINCO MOTO', 'BR-3', '9BWZZZ377VT004251', 'S', 902, -1, 'N')");
        // The products the duplication tests copy (before any code comes from the server).
        db().exec(u"INSERT INTO cadprod (codprod, descricao, Referencia, ean13, qtestoque, foto, codsecao, und, peso, punit,"
                  u" NomenclaturaMercosul, cst, percomis, TWchassi, dtcadastro, Excluido)"
                  u" VALUES (90200, 'ZZD ANEL D''OURO', 'DUP-1', '7891234567895', 15, 'anel.jpg', 901, 'UN', 0.0042, 129.9,"
                  u" '71171900', '000', 5, NULL, '2020-01-01', 'N')");
        // The only product named 'ZZC COLAR', so the concurrent duplication test can count its
        // copies by description.
        db().exec(u"INSERT INTO cadprod (codprod, descricao, Referencia, codsecao, Excluido) VALUES (90300, 'ZZC COLAR', 'DUP-3', 901, 'N')");
    }
};

TEST_F(Impressao, ProductListBySectionBreaksAfterRow60)
{
    ProductStore store(db());
    FiltroLista f;
    f.texto = QStringLiteral("ZZT ");
    f.naoExcluidos = true;
    // The text "ZZT " matches every test product of the suite, and naoExcluidos drops 90102.
    const Rows rows = TfrmRelProdutos::produtos(store, f);
    ASSERT_EQ(rows.size(), 57u);  // the deleted earring is not in the list
    TextReport rep;
    TfrmRelProdutos::monta(rep, rows, QString());
    ASSERT_EQ(rep.pageCount(), 2);
    EXPECT_TRUE(rep.refusals().isEmpty());
    // The PDF is written only when the environment variable names a folder, for a person to
    // inspect; the assertions do not depend on it.
    if (const QString dir = qEnvironmentVariable("TRESSOLAS_PDF_DIR"); !dir.isEmpty())
        rep.savePdf(dir + QStringLiteral("/relacao-produtos.pdf"));  // to look at
    EXPECT_EQ(linha(rep, 1, 1), "                                      RELACAO DE PRODUTOS");
    EXPECT_EQ(linha(rep, 1, 2), "                                      Departamento: TODOS                         Pagina: 1 de 2");
    EXPECT_EQ(linha(rep, 1, 4), std::string(96, '-'));
    EXPECT_EQ(linha(rep, 1, 5), "Secao: ZZ ANEIS");
    EXPECT_EQ(linha(rep, 1, 7), "CODIGO        REFERENCIA.         DESCRICAO                                              ESTOQUE");
    EXPECT_EQ(linha(rep, 1, 8), std::string(96, '-'));
    EXPECT_EQ(linha(rep, 1, 9), "90001         AN-1                ZZT ANEL 01                                            1");
    EXPECT_EQ(linha(rep, 1, 60), "90052         AN-52               ZZT ANEL 52                                            3");
    // Splitting gives exactly 60 pieces, so page 1 ends on the row of 90052 with no blank line
    // after it.
    EXPECT_EQ(rep.toText(1).split(u'\n').size(), 60);
    // Page 2 repeats the report heading, but the rings that carry over go straight under the
    // dashes with no section heading. The earrings section then gets its own heading. The vehicle
    // prints its chassis where BR-3 would go, and stock is right-aligned with a decimal comma. 'ZZ
    // VAZIA' has no products, so it prints nothing.
    const char* pagina2 = R"(                                      RELACAO DE PRODUTOS
                                      Departamento: TODOS                         Pagina: 2 de 2

------------------------------------------------------------------------------------------------
90053         AN-53               ZZT ANEL 53                                            4
90054         AN-54               ZZT ANEL 54                                            5
90055         AN-55               ZZT ANEL 55                                            6

Secao: ZZ BRINCOS

CODIGO        REFERENCIA.         DESCRICAO                                              ESTOQUE
------------------------------------------------------------------------------------------------
90101         BR-1                ZZT BRINCO ARGOLA                                   12,5
90103         9BWZZZ377VT004251   ZZT BRINCO MOTO                                       -1)";
    EXPECT_EQ(rep.toText(2).toStdString(), std::string(pagina2));
}

TEST_F(Impressao, ProductListPrintsWhatTheRegistersFiltersShow)
{
    TestApp app(db());
    registerCatalogueScreens(app.screens());
    TfrmCadastroProdutos f(app.ctx());
    ASSERT_TRUE(f.btnImprimir->isEnabled());
    f.edtLocalizaProduto->setText(QStringLiteral("ZZT BRINCO"));
    // Both states of CheckBox5 are tried. Hiding deleted products gives the 2 earrings; showing
    // them adds 90102, for 3.
    for (const bool naoExcluidos : {true, false}) {
        f.CheckBox5->setChecked(naoExcluidos);
        f.AtualizaLista();
        ProductStore store(db());
        const Rows rows = TfrmRelProdutos::produtos(store, f.filtroDaTela());
        // The report reads the same filter the screen shows, so its row count must equal the
        // screen list's count.
        EXPECT_EQ(qint64(rows.size()), f.quantidadeNaLista());
        EXPECT_EQ(rows.size(), naoExcluidos ? 2u : 3u);
    }
    // As the user does it: "Imprimir", Yes, the preview.
    QStringList vistos;
    // Each expect queues one step, taken by the next dialog shown, in order. This first step runs
    // the report dialog for real; the next one closes the preview without showing it.
    app.screens().expect([&](QDialog& dlg) {
        vistos << dlg.objectName();
        return dlg.exec();
    });
    app.screens().expect([&](QDialog& dlg) {
        vistos << dlg.objectName() + QStringLiteral(":") + dlg.windowTitle();
        return int(QDialog::Rejected);
    });
    // The answer to the question checked below: Yes leads to the preview.
    app.prompter().answer(true);
    f.btnImprimir->click();
    EXPECT_EQ(vistos, QStringList({"TfrmRelProdutos", "TfrmPreview:RELAÇÃO DE PRODUTOS"}));
    EXPECT_TRUE(app.prompter().said(QStringLiteral("Deseja imprimir a relação de produtos agora?")));
    // No: nothing is shown.
    app.screens().expect([&](QDialog& dlg) { return dlg.exec(); });
    app.prompter().answer(false);
    f.btnImprimir->click();
    EXPECT_TRUE(app.screens().allStepsUsed());
    EXPECT_EQ(app.screens().shown.size(), 3);
}

TEST_F(Impressao, DuplicatedProductIsACopyWithoutWhatBelongsToTheOriginal)
{
    TestApp app(db());
    registerCatalogueScreens(app.screens());
    TfrmCadastroProdutos f(app.ctx());
    int novo = 0;
    // This step drives the duplication dialog as a user would: search, see exactly one match, pick
    // it by double click, and keep the new code before returning the dialog's result.
    app.screens().expect([&](QDialog& dlg) {
        auto& d = dynamic_cast<TfrmDuplicarCadastro&>(dlg);
        EXPECT_TRUE(d.windowTitle().startsWith(QStringLiteral("Duplicar Cadastro")));
        // The apostrophe in the search text has to reach the query as a character.
        d.edtPesquisa->setText(QStringLiteral("ZZD ANEL D'"));
        d.Pesquisar();
        EXPECT_EQ(d.linhas(), 1);
        d.DBGrid1->selectRow(0);
        d.DBGrid1DblClick();
        novo = d.novoCodigo();
        return d.result();
    });
    app.prompter().answer(true);  // "Deseja duplicar um item?"
    // F11 on the register starts the duplication once the question is answered Yes.
    f.FormKeyDown(Qt::Key_F11);
    ASSERT_GT(novo, 90200);
    // Opened for editing on the fiscal page.
    EXPECT_EQ(f.estado(), TfrmCadastroProdutos::Estado::Editando);
    EXPECT_EQ(f.produto().value(QStringLiteral("codprod")).toInt(), novo);
    EXPECT_EQ(f.PageControl1->currentIndex(), 1);
    EXPECT_EQ(f.PageControl2->currentIndex(), int(TfrmCadastroProdutos::DadosFiscais));

    const Row o = db().first(u"SELECT * FROM cadprod WHERE codprod = 90200");
    const Row c = db().first(u"SELECT * FROM cadprod WHERE codprod = ?", {novo});
    // colunas() lists the columns the copy takes over. Referencia is among them but must come out
    // null, and any column the row lacks is skipped.
    for (const QString& col : DuplicacaoProduto::colunas()) {
        if (col == u"Referencia" || !o.has(col))
            continue;
        EXPECT_EQ(c.value(col), o.value(col)) << col.toStdString();
    }
    EXPECT_EQ(c.text(u"descricao"), "ZZD ANEL D'OURO");
    // What identifies the original is not carried over: reference, barcode, photo, stock (set to
    // zero) and registration date.
    EXPECT_TRUE(c.isNull(u"Referencia"));
    EXPECT_TRUE(c.isNull(u"ean13"));
    EXPECT_TRUE(c.isNull(u"foto"));
    EXPECT_TRUE(c.decimal(u"qtestoque").isZero());
    EXPECT_TRUE(c.isNull(u"dtcadastro"));
    // The original is untouched.
    EXPECT_EQ(o.text(u"Referencia"), "DUP-1");
    EXPECT_EQ(o.text(u"ean13"), "7891234567895");
}

TEST_F(Impressao, TwoDuplicationsAtOnceEachGetTheirOwnCopy)
{
    // Both threads block on the latch until each has its connection, so their first duplications
    // start together.
    std::latch largada(2);
    int codigos[2] = {0, 0};
    std::string erros[2];
    auto estacao = [&](int i) {
        try {
            // Each thread opens a connection of its own and uses only that one.
            auto con = testDb().connect(QStringLiteral("duplica%1").arg(i));
            DuplicacaoProduto d(*con);
            largada.arrive_and_wait();
            // Each round overwrites codigos[i], so only the last code of each thread is compared.
            for (int k = 0; k < 5; ++k)  // several rounds, so that the inserts overlap
                codigos[i] = d.duplicar(90300);
        } catch (const std::exception& e) {
            erros[i] = e.what();
        }
    };
    std::thread a(estacao, 0), b(estacao, 1);
    a.join();
    b.join();
    EXPECT_EQ(erros[0], "");
    EXPECT_EQ(erros[1], "");
    EXPECT_NE(codigos[0], codigos[1]);
    // The original plus 2 threads × 5 rounds gives 11 rows with this description.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM cadprod WHERE descricao = 'ZZC COLAR'").toInt(), 11);
    for (int i : {0, 1})
        EXPECT_EQ(db().first(u"SELECT descricao FROM cadprod WHERE codprod = ?", {codigos[i]}).text(u"descricao"), "ZZC COLAR");
}

TEST_F(Impressao, DuplicationSearchSaysWhenTheListIsCutAndRefusesAnEmptyPick)
{
    // codprod is left out, so the server assigns the codes of these 201 items.
    db().exec(u"INSERT INTO cadprod (descricao, codsecao, Excluido)"
              u" WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 201)"
              u" SELECT CONCAT('ZZL ITEM ', LPAD(i, 3, '0')), 901, 'N' FROM n");
    TestApp app(db());
    TfrmDuplicarCadastro d(app.ctx(), nullptr);
    d.edtPesquisa->setText(QStringLiteral("ZZL"));
    d.Pesquisar();
    // The search shows at most 200 rows, and the label tells the user the real total, 201.
    EXPECT_EQ(d.linhas(), 200);
    EXPECT_FALSE(d.lblLimite->isHidden());
    EXPECT_TRUE(d.lblLimite->text().contains(QStringLiteral("201"))) << d.lblLimite->text().toStdString();
    // A "%" typed is a character, not a pattern.
    d.edtPesquisa->setText(QStringLiteral("ZZL%"));
    d.Pesquisar();
    // No description contains the two characters "ZZL%" literally, so the list is empty.
    EXPECT_EQ(d.linhas(), 0);
    // Return on the empty grid is the empty pick: it must give the warning and leave novoCodigo at
    // 0.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(d.DBGrid1, &enter);
    EXPECT_TRUE(app.prompter().said(QStringLiteral("Selecione um item válido antes de continuar")));
    EXPECT_EQ(app.prompter().last().caption, "Aviso");
    EXPECT_EQ(d.novoCodigo(), 0);
}

// The longest texts the columns hold stay in their own column on paper.
TEST_F(Impressao, ProductListKeepsLongTextsInTheirColumns)
{
    // A 60-character section name, a 120-character description ("ZQW " plus 116 D), a 40-character
    // reference and a seven-digit negative stock with three decimals.
    db().exec(u"INSERT INTO cadsecao (codsecao, secao) VALUES (974, ?)", {QStringLiteral("ZZ SECAO DE NOME MUITO COMPRIDO ").repeated(2).left(60)});
    db().exec(u"INSERT INTO cadprod (codprod, descricao, Referencia, codsecao, qtestoque, Excluido) VALUES"
              u" (97401, ?, ?, 974, -1234567.125, 'N'), (97402, 'ZQW CURTO', 'R', 974, 1, 'N')",
              {QStringLiteral("ZQW ") + QString(116, u'D'), QString(40, u'R')});
    TestApp app(db());
    registerCatalogueScreens(app.screens());
    TfrmCadastroProdutos tela(app.ctx());
    tela.edtLocalizaProduto->setText(QStringLiteral("ZQW "));
    ProductStore store(db());
    const Rows rows = TfrmRelProdutos::produtos(store, tela.filtroDaTela());
    ASSERT_EQ(rows.size(), 2u);
    TextReport rep;
    TfrmRelProdutos::monta(rep, rows, QString());
    // Sobreposicoes must find no text crossing into another column.
    EXPECT_EQ(Sobreposicoes(rep), QStringList());
    EXPECT_TRUE(rep.toText(1).contains("ZQW DDDD"));
    EXPECT_TRUE(rep.toText(1).contains("-1234567,125"));
    // Removes the two products so later tests that list everything do not meet them; section 974
    // stays.
    db().exec(u"DELETE FROM cadprod WHERE codprod IN (97401, 97402)");
}
