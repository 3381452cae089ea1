/*
 * Tests the supplier search dialog over the demo data. The dialog receives the context and a
 * callback that gets the chosen Row. Pesquisar filters the grid by the text in edtPesquisa, and
 * linhas() counts the rows shown. The tests check substring matching, that wildcard characters are
 * matched literally, what Enter and Esc hand back, and the label shown when the result is cut at
 * 200 rows.
 */
#include "TestApp.h"
#include "TestDb.h"
#include "frmPesquisaFornecedores.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

class PesquisaFornecedores : public DbSuite<TestDb::WithDemo> {};

TEST_F(PesquisaFornecedores, FindsByPartOfTheNameAndTakesTypedTextLiterally)
{
    // These names hold a quote and a percent sign, to check that typed text is matched literally
    // rather than as LIKE patterns.
    db().exec(u"insert into cadfornec (fornecedor) values ('D''AVILA 100% PRATA'), ('PRATA 100 GRAMAS')");
    TestApp app(db());
    TfrmPesquisaFornecedores dlg(app.ctx(), [](const Row&) {});
    EXPECT_TRUE(dlg.windowTitle().startsWith("Pesquisa de Fornecedor"));
    // Before any search, the dialog lists every supplier.
    EXPECT_EQ(dlg.linhas(), db().scalar(u"select count(*) from cadfornec").toInt());
    // "galvano" finds an upper-case name, so matching ignores case. "%" finds only the name
    // containing it, and "_" finds nothing, so neither works as a wildcard.
    const struct {
        const char* texto;
        QStringList nomes;
    } casos[] = {
        {"SANTA RITA", {"CRAVACAO ARTESANAL SANTA RITA ME"}},
        {"galvano", {"GALVANOPLASTIA LIMEIRENSE LTDA"}},
        {"D'AVILA", {"D'AVILA 100% PRATA"}},
        {"100%", {"D'AVILA 100% PRATA"}},
        {"%", {"D'AVILA 100% PRATA"}},
        {"_", {}},
        {"NINGUEM", {}},
    };
    for (const auto& c : casos) {
        dlg.edtPesquisa->setText(QString::fromUtf8(c.texto));
        dlg.Pesquisar();
        QStringList nomes;
        for (int i = 0; i < dlg.linhas(); ++i)
            nomes << dlg.DBGrid1->model()->index(i, 1).data().toString();
        EXPECT_EQ(nomes, c.nomes) << c.texto;
    }
    // No search, even one that finds nothing, shows a message.
    EXPECT_TRUE(app.prompter().records().empty());
    db().exec(u"delete from cadfornec where fornecedor in ('D''AVILA 100% PRATA', 'PRATA 100 GRAMAS')");
}

TEST_F(PesquisaFornecedores, EnterHandsBackCodeAndNameAndEscNothing)
{
    TestApp app(db());
    std::vector<std::pair<qint64, QString>> escolhas;
    // The callback records each choice, so the test can tell whether and how often the dialog
    // handed one back.
    auto escolha = [&](const Row& r) { escolhas.emplace_back(r.integer(u"codfornec"), r.text(u"fornecedor")); };
    {
        TfrmPesquisaFornecedores dlg(app.ctx(), escolha);
        dlg.edtPesquisa->setText("MONTAGEM");
        dlg.Pesquisar();
        ASSERT_EQ(dlg.linhas(), 1);
        // Down moves from the search box to the grid, and Enter on the grid accepts the single
        // row.
        QTest::keyClick(dlg.edtPesquisa, Qt::Key_Down);
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Return);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    // The choice is checked after the dialog's scope ends; exactly one callback call was made.
    ASSERT_EQ(escolhas.size(), 1u);
    EXPECT_EQ(escolhas[0].first, 3);
    EXPECT_EQ(escolhas[0].second, "MONTAGEM E SOLDA IRACEMAPOLIS LTDA");
    {
        TfrmPesquisaFornecedores dlg(app.ctx(), escolha);
        dlg.edtPesquisa->setText("MONTAGEM");
        dlg.Pesquisar();
        // Esc rejects the dialog, and the count below shows the callback was not called.
        QTest::keyClick(&dlg, Qt::Key_Escape);
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    EXPECT_EQ(escolhas.size(), 1u);
}

TEST_F(PesquisaFornecedores, SaysWhenTheListIsCut)
{
    // seq_1_to_205 is the MariaDB sequence table of 1 to 205, and lpad pads each number to three
    // digits, e.g. "LOTE 007".
    db().exec(u"insert into cadfornec (fornecedor) select concat('LOTE ', lpad(seq, 3, '0')) from seq_1_to_205");
    TestApp app(db());
    TfrmPesquisaFornecedores dlg(app.ctx(), [](const Row&) {});
    dlg.edtPesquisa->setText("LOTE");
    dlg.Pesquisar();
    // The 205 matches are cut to 200 rows, and the label reports both numbers.
    EXPECT_EQ(dlg.linhas(), 200);
    EXPECT_FALSE(dlg.lblLimite->isHidden());
    EXPECT_TRUE(dlg.lblLimite->text().startsWith("Mostrando os primeiros 200 de 205")) << dlg.lblLimite->text().toStdString();
    db().exec(u"delete from cadfornec where fornecedor like 'LOTE %'");
}
