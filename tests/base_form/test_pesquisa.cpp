#include "PesquisaLista.h"
#include "TestApp.h"
#include "TestDb.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A search over 450 generated rows, the way a dialog of the program is built.
class Itens : public PesquisaLista {
public:
    Itens(AppContext& ctx, EscolhaLinha escolha)
        : PesquisaLista(ctx, QStringLiteral("Itens"), QStringLiteral("Nome:"),
                        {{QStringLiteral("Código"), QStringLiteral("codigo"), 60, true},
                         {QStringLiteral("Nome"), QStringLiteral("nome"), 0}},
                        std::move(escolha), nullptr)
    {
        Pesquisar();
    }
    int contagens = 0;

protected:
    Rows buscar(const QString& texto) override
    {
        return ctx.db.query(u"select seq codigo, concat('ITEM ', seq) nome, seq * 2 dobro from seq_1_to_450"
                            u" where concat('ITEM ', seq) like ? order by seq limit ?",
                            {texto + u'%', limite + 1});
    }
    std::optional<qint64> contar(const QString& texto) override
    {
        ++contagens;
        return ctx.db.scalar(u"select count(*) from seq_1_to_450 where concat('ITEM ', seq) like ?", {texto + u'%'})
            .toLongLong();
    }
};
}  // namespace

class SearchBase : public DbSuite<TestDb::WithDemo> {};

TEST_F(SearchBase, SaysWhenTheListIsCutAndHandsBackTheWholeRow)
{
    TestApp app(db());
    std::optional<Row> escolhida;
    Itens d(app.ctx(), [&](const Row& r) { escolhida = r; });

    // 450 match, 200 shown, and the line says so with the grouped count.
    EXPECT_EQ(d.linhas(), 200);
    EXPECT_FALSE(d.lblLimite->isHidden());
    EXPECT_EQ(d.lblLimite->text(), "Mostrando os primeiros 200 de 450. Refine a pesquisa para ver os demais.");

    // Typing narrows it (in capitals); a list that fits hides the line and counts nothing.
    QTest::keyClicks(d.edtPesquisa, "item 4");
    EXPECT_EQ(d.edtPesquisa->text(), "ITEM 4");
    EXPECT_EQ(d.linhas(), 62);  // 4, 40-49, 400-450
    EXPECT_TRUE(d.lblLimite->isHidden());
    const int antes = d.contagens;
    d.edtPesquisa->setText("ITEM 45");
    EXPECT_EQ(d.linhas(), 2);
    EXPECT_EQ(d.contagens, antes);
    d.edtPesquisa->setText("ITEM 4");

    // Down moves to the grid; Enter on a row hands back every column of it.
    d.show();
    QTest::keyClick(d.edtPesquisa, Qt::Key_Down);
    EXPECT_EQ(d.focusWidget(), d.DBGrid1);
    d.DBGrid1->setCurrentIndex(d.DBGrid1->model()->index(2, 0));
    QTest::keyClick(d.DBGrid1, Qt::Key_Return);
    ASSERT_TRUE(escolhida.has_value());
    EXPECT_EQ(escolhida->integer(u"codigo"), 41);
    EXPECT_EQ(escolhida->integer(u"dobro"), 82);
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(SearchBase, EscAndAnEmptyListHandBackNothing)
{
    TestApp app(db());
    int escolhas = 0;
    {
        Itens d(app.ctx(), [&](const Row&) { ++escolhas; });
        d.edtPesquisa->setText("NADA");
        EXPECT_EQ(d.linhas(), 0);
        d.DBGrid1DblClick();  // nothing to pick
        EXPECT_EQ(escolhas, 0);
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    EXPECT_EQ(escolhas, 0);
}

TEST_F(SearchBase, OnScreenTheListWaitsForAPauseInTheTyping)
{
    TestApp app(db());
    Itens d(app.ctx(), nullptr);
    d.show();
    QTest::keyClicks(d.edtPesquisa, "ITEM 44");
    EXPECT_EQ(d.linhas(), 200);  // still the list of before
    for (int i = 0; i < 100 && d.linhas() != 11; ++i)
        QTest::qWait(50);
    EXPECT_EQ(d.linhas(), 11);  // 44, 440-449
}
