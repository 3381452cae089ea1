// The register's "Histórico de Preços" page: the price changes of the product
// shown, latest first, and nothing of other products.
#include "TestApp.h"
#include "TestDb.h"
#include "frmCadastroProdutos.h"

#include <QAbstractItemModel>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

class HistoricoPrecos : public DbSuite<TestDb::WithDemo> {};

TEST_F(HistoricoPrecos, ThePageListsTheProductsPriceChanges)
{
    db().exec(u"insert into historicopreco (codprod, coluna, PrecoAnterior, PrecoNovo, CodLote, Tipo, Usuario, DataHora) values "
              u"(2, 'punit', 49.9, 52.9, 7, 'R', 'ADMIN', '2026-11-02 10:00:00'), "
              u"(2, 'PrAtacado', 24.9, 25.9, 7, 'R', 'ADMIN', '2026-11-02 10:00:00'), "
              u"(3, 'punit', 39.9, 41.9, 7, 'R', 'ADMIN', '2026-11-02 10:00:00'), "
              u"(2, 'punit', 52.9, 49.9, 7, 'D', 'GERENTE', '2026-11-03 09:30:00')");
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    f.AbrirProduto(2);
    auto* tabs = f.findChild<QTabWidget*>(QStringLiteral("PageControl2"));
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->tabText(TfrmCadastroProdutos::HistoricoPrecos), "Histórico de Preços");
    auto* grade = f.findChild<QTableView*>(QStringLiteral("gridHistoricoPrecos"));
    ASSERT_TRUE(grade);
    const QAbstractItemModel* m = grade->model();
    ASSERT_EQ(m->rowCount(), 3);
    auto cel = [&](int r, int c) { return m->index(r, c).data().toString(); };
    EXPECT_EQ(cel(0, 0), "03/11/2026 09:30");
    EXPECT_EQ(cel(0, 1), "Varejo");
    EXPECT_EQ(cel(0, 2), "52,90");
    EXPECT_EQ(cel(0, 3), "49,90");
    EXPECT_EQ(cel(0, 4), "7 (desfeito)");
    EXPECT_EQ(cel(0, 5), "GERENTE");
    EXPECT_EQ(cel(2, 1), "Varejo");
    EXPECT_EQ(cel(1, 1), "Atacado");

    f.AbrirProduto(4);
    EXPECT_EQ(m->rowCount(), 0);
}
