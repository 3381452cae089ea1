// The quotations and repricing screens through their handlers, as a user
// drives them: typed values, the preview, applying and undoing a batch.
#include "RepricingStore.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmCotacoes.h"
#include "frmReajustePrecos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <gtest/gtest.h>

#include <map>

namespace {

// Same unchecked parse as in the other tests: literals must be valid.
Decimal d(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }

// Finds a child widget by object name and defaults to a line edit. When the widget is missing it
// fails the test but still returns null.
template <class W = QLineEdit>
W* w(QWidget* f, const char* nome)
{
    W* x = f->findChild<W*>(QString::fromLatin1(nome));
    EXPECT_TRUE(x) << nome;
    return x;
}

// Row count of cotacoes, used to tell whether a save wrote anything.
int cotacoes(Db& db) { return db.scalar(u"select count(*) from cotacoes").toInt(); }

// Retail and wholesale price per product, kept as the database's text so the undo can be compared
// with the exact values stored before the batch.
std::map<int, std::pair<QString, QString>> precos(Db& db)
{
    std::map<int, std::pair<QString, QString>> m;
    for (const Row& r : db.query(u"select codprod, punit, PrAtacado from cadprod"))
        m[int(r.integer(u"codprod"))] = {r.text(u"punit"), r.text(u"PrAtacado")};
    return m;
}

}  // namespace

class Telas : public DbSuite<TestDb::WithDemo> {};

TEST_F(Telas, QuotationsRecordEachChangeAsARow)
{
    TestApp app(db());
    TfrmCotacoes f(app.ctx());
    // The gold label opens with the latest demo quotation, 312,40.
    EXPECT_TRUE(w<QLabel>(&f, "lblOuro")->text().startsWith("312,40")) << w<QLabel>(&f, "lblOuro")->text().toStdString();
    const int antes = cotacoes(db());

    // An empty form is refused before anything is written.
    f.btnGravarClick();
    EXPECT_EQ(app.prompter().last().text, "Informe ao menos uma cotação nova.");
    w(&f, "edtOuro")->setText(QStringLiteral("328,02"));
    // Gold is valid but plating is not, and the whole save is refused, gold included. This holds
    // for text, zero, a negative value and an over-long value alike.
    for (const char* ruim : {"abc", "0", "-3", "12345678901,5"}) {
        w(&f, "edtBanho")->setText(QString::fromLatin1(ruim));
        f.btnGravarClick();
        EXPECT_EQ(app.prompter().last().text, "Informe um valor maior que zero em \"Banho\".") << ruim;
        EXPECT_EQ(cotacoes(db()), antes) << ruim;
    }
    // With plating cleared, only gold is recorded, as one row.
    w(&f, "edtBanho")->clear();
    f.btnGravarClick();
    EXPECT_EQ(cotacoes(db()), antes + 1);
    // The label now leads with the new value, and the typed field is emptied for the next entry.
    EXPECT_TRUE(w<QLabel>(&f, "lblOuro")->text().startsWith("328,02 ")) << w<QLabel>(&f, "lblOuro")->text().toStdString();
    EXPECT_TRUE(w(&f, "edtOuro")->text().isEmpty());
    auto* m = w<QTableView>(&f, "DBGrid1")->model();
    EXPECT_EQ(m->index(0, 1).data().toString(), "Ouro (R$/g)");
    // (328,02 − 312,40) / 312,40 = 15,62 / 312,40 = 5%.
    EXPECT_EQ(m->index(0, 3).data().toString(), "5,00%");  // from 312,40
    EXPECT_EQ(m->index(0, 4).data().toString(), "ADMIN");
    // Quotation 1 still reads 312.4, so a change adds a row instead of rewriting the last one.
    EXPECT_EQ(RepricingStore(db()).cotacao(componente::Ouro, 1), d("312.4"));
    // Drops the row just recorded so the count is back to antes, which the check at the end of the
    // test compares against.
    db().exec(u"delete from cotacoes where CodCotacao > 5");

    // Profile 2 reads them but cannot record.
    TestApp vendedor(db(), QStringLiteral("VENDEDOR"));
    TfrmCotacoes v(vendedor.ctx());
    EXPECT_FALSE(w<QPushButton>(&v, "btnGravar")->isEnabled());
    EXPECT_FALSE(w(&v, "edtOuro")->isEnabled());
    // The disabled edit can still be filled from code, and calling the handler directly must still
    // be refused by the profile check, not only by the disabled button.
    w(&v, "edtOuro")->setText(QStringLiteral("400"));
    v.btnGravarClick();
    EXPECT_EQ(vendedor.prompter().last().text, "Seu usuário não tem acesso à esta operação");
    EXPECT_EQ(cotacoes(db()), antes);
}

TEST_F(Telas, PreviewApplyAndUndoFromTheScreen)
{
    TestApp app(db());
    TfrmReajustePrecos f(app.ctx());
    // Chunks of four make the apply and the undo run over many chunks with the demo products.
    f.tamanhoDoBloco = 4;
    const auto antes = precos(db());

    // A bad percentage writes nothing and says why.
    w(&f, "edtVarOuro")->setText(QStringLiteral("dez"));
    // The percentage is rejected, and Aplicar stays disabled because no valid preview exists.
    f.btnVisualizarClick();
    EXPECT_EQ(app.prompter().last().text, "Informe em \"Ouro %\" um percentual entre -100 e 1000.");
    EXPECT_FALSE(w<QPushButton>(&f, "btnAplicar")->isEnabled());

    // From the last two quotations: labour has only one, so it stays at zero.
    app.prompter().clear();
    w<QRadioButton>(&f, "rbCotacoes")->setChecked(true);
    EXPECT_EQ(app.prompter().last().text, "Sem duas cotações de mão de obra: a variação fica em zero.");
    // (312,40 − 298,50) / 298,50 = 13,90 / 298,50 = 0,046566, shown as 4,6566%.
    EXPECT_EQ(w(&f, "edtVarOuro")->text(), "4,6566");  // 298,50 -> 312,40
    EXPECT_EQ(w(&f, "edtVarBanho")->text(), "3,5714");  // 42 -> 43,50
    EXPECT_EQ(w(&f, "edtVarMaoDeObra")->text(), "0,00");
    w<QCheckBox>(&f, "chkPrAtacado")->setChecked(true);
    w<QComboBox>(&f, "cbArredondamento")->setCurrentIndex(1);  // ,90
    f.btnVisualizarClick();
    // Active products with a gold index and all active products: the two figures the summary line
    // must open with.
    const int comIndices = db().scalar(u"select count(*) from cadprod where Excluido = 'N' and indouro > 0").toInt();
    const int todos = db().scalar(u"select count(*) from cadprod where Excluido = 'N'").toInt();
    ASSERT_GT(comIndices, 0);
    auto* grade = w<QTableView>(&f, "DBGrid1");
    // The grid holds one page at most, not the whole product list.
    EXPECT_EQ(grade->model()->rowCount(), std::min(todos, TfrmReajustePrecos::kPagina));
    EXPECT_EQ(grade->model()->columnCount(), 9);
    const QString resumo = w<QLabel>(&f, "lblResumo")->text();
    EXPECT_TRUE(resumo.startsWith(QStringLiteral("%1 produtos: %2 com preço novo;").arg(todos).arg(comIndices))) << resumo.toStdString();
    ASSERT_TRUE(w<QPushButton>(&f, "btnAplicar")->isEnabled());

    app.prompter().answer(true);
    // The yes queued just above answers the confirmation.
    f.btnAplicarClick();
    EXPECT_TRUE(app.prompter().last().text.startsWith("Reajuste concluído: lote ")) << app.prompter().last().text.toStdString();
    EXPECT_EQ(grade->model()->rowCount(), 0) << "the preview's old prices are no longer current";
    const Row lote = db().first(u"select * from reajustelote order by CodLote desc limit 1");
    EXPECT_EQ(lote.text(u"Situacao"), "CONCLUIDO");
    // The checked wholesale box adds PrAtacado to the columns the batch records.
    EXPECT_EQ(lote.text(u"colunas"), "punit,PrAtacado");
    // Product 1 (anel 89,90 / 44,90 with 0,55 / 0,25 / 0,20): factor 1,034541...
    const Row p1 = db().first(u"select punit, PrAtacado from cadprod where codprod = 1");
    // 89,90 × about 1,0345 ≈ 93,00, which lies below the 93,40 midpoint, so the ,90 rule picks
    // 92,90. 44,90 × about 1,0345 ≈ 46,45 lies above 46,40 and goes up to 46,90.
    EXPECT_EQ(p1.decimal(u"punit"), d("92.9"));
    EXPECT_EQ(p1.decimal(u"PrAtacado"), d("46.9"));
    EXPECT_FALSE(w<QPushButton>(&f, "btnAplicar")->isEnabled()) << "a new preview before another batch";
    auto* lotes = w<QTableView>(&f, "DBGridLotes");
    ASSERT_GE(lotes->model()->rowCount(), 1);
    EXPECT_EQ(lotes->model()->index(0, 3).data().toString(), "Concluído");

    // Another workstation changes a wholesale price; the undo keeps it.
    auto outra = testDb().connect(QStringLiteral("outra"));
    outra->exec(u"update cadprod set PrAtacado = 50 where codprod = 1");
    // The undo acts on the batch selected in the lot grid.
    lotes->setCurrentIndex(lotes->model()->index(0, 0));
    app.prompter().answer(true);
    f.btnDesfazerClick();
    // The undo leaves alone a price that no longer equals what the batch wrote, and it reports
    // that price.
    EXPECT_TRUE(app.prompter().last().text.contains("1 preço alterado depois por outro usuário ficou como está")) << app.prompter().last().text.toStdString();
    auto depois = precos(db());
    EXPECT_EQ(depois[1].second, "50.0000");
    // With that one expected difference put back, every other price must equal its value from
    // before the batch.
    depois[1].second = antes.at(1).second;
    EXPECT_EQ(depois, antes);
    // The price left alone is listed with its column and current value.
    auto* outros = w<QTableView>(&f, "DBGridOutros");
    ASSERT_EQ(outros->model()->rowCount(), 1);
    EXPECT_EQ(outros->model()->index(0, 2).data().toString(), "Atacado");
    EXPECT_EQ(outros->model()->index(0, 4).data().toString(), "50,00");
    EXPECT_EQ(lotes->model()->index(0, 3).data().toString(), "Desfeito");
    // Every queued answer was consumed, so no confirmation was skipped.
    EXPECT_TRUE(app.prompter().allAnswersUsed());
}
