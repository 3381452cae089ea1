// The register's "Histórico de Preços" page: the price changes of the product
// shown, latest first, and nothing of other products; the register's own
// price edits go into the same history.
#include "ProductStore.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmCadastroProdutos.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace {
Decimal d(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }
}  // namespace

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

// Saved from the screen: one row per price the user changed, with the value
// the row held when it was written (another workstation's, if it changed it
// after the screen read it), who and when; nothing for other columns.
TEST_F(HistoricoPrecos, TheRegistersPriceEditsGoIntoTheHistory)
{
    db().exec(u"update cadprod set punit = 49.9, PrAtacado = 24.9, pcusto = 10 where codprod = 5");
    TestApp app(db());
    TfrmCadastroProdutos f(app.ctx());
    f.AbrirProduto(5);
    f.btnAlterarClick();
    f.DBEdit100000->setText("52,9");
    f.edtPrAtacado->setText("26,5");
    f.edtDescricao->setText(f.edtDescricao->text() + " NOVA");
    auto outra = testDb().connect(QStringLiteral("outra-estacao"));
    outra->exec(u"update cadprod set PrAtacado = 25.5 where codprod = 5");
    f.btnSalvarClick();
    ASSERT_EQ(f.estado(), TfrmCadastroProdutos::Estado::Navegando);

    const Rows h = db().query(u"select coluna, PrecoAnterior, PrecoNovo, CodLote, Tipo, CodUsuario, Usuario, "
                              u"timestampdiff(second, DataHora, now()) as idade from historicopreco where codprod = 5 order by coluna");
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].text(u"coluna"), "PrAtacado");
    EXPECT_EQ(h[0].decimal(u"PrecoAnterior"), d("25.5")) << "what the save overwrote, not what the screen read";
    EXPECT_EQ(h[0].decimal(u"PrecoNovo"), d("26.5"));
    EXPECT_EQ(h[1].text(u"coluna"), "punit");
    EXPECT_EQ(h[1].decimal(u"PrecoAnterior"), d("49.9"));
    EXPECT_EQ(h[1].decimal(u"PrecoNovo"), d("52.9"));
    for (const Row& r : h) {
        EXPECT_TRUE(r.isNull(u"CodLote"));
        EXPECT_EQ(r.text(u"Tipo"), "C");
        EXPECT_EQ(r.text(u"Usuario"), "ADMIN");
        EXPECT_EQ(r.text(u"CodUsuario"), app.ctx().sessao.codusur);
        EXPECT_LE(r.integer(u"idade"), 60);
    }
    // The page shows them as the register's.
    const QAbstractItemModel* m = f.findChild<QTableView*>(QStringLiteral("gridHistoricoPrecos"))->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(0, 4).data().toString(), "Cadastro");
    EXPECT_EQ(m->index(0, 5).data().toString(), "ADMIN");
}

// The store's side, case by case: a price is recorded only when the stored
// value really changes, null included; a save that fails records nothing.
TEST_F(HistoricoPrecos, OnlyARealChangeOfAPriceIsRecordedAndAFailedSaveRecordsNothing)
{
    ProductStore s(db());
    struct Caso {
        const char* nome;
        const char* armazenado;  // punit before (nullptr: null)
        const char* outra;       // set by another workstation after the read (nullptr: untouched)
        const char* digitado;    // nullptr: cleared; "lido": as read (another column is edited)
        bool registra;
        const char* anterior;
    };
    const Caso casos[] = {
        {"alterado", "10.00", nullptr, "12.50", true, "10.00"},
        {"preço novo onde não havia", nullptr, nullptr, "8.00", true, nullptr},
        {"preço apagado", "10.00", nullptr, nullptr, true, "10.00"},
        {"outra estação já gravou o mesmo valor", "10.00", "12.50", "12.50", false, nullptr},
        {"não mudado aqui: o da outra estação fica", "10.00", "11.00", "lido", false, nullptr},
    };
    auto outra = testDb().connect(QStringLiteral("outra-estacao"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db().exec(u"delete from historicopreco where codprod = 3");
        db().exec(u"update cadprod set punit = ? where codprod = 3",
                  {c.armazenado ? Param(d(c.armazenado)) : Param(nullptr)});
        const Produto lido = s.produto(3);
        if (c.outra)
            outra->exec(u"update cadprod set punit = ? where codprod = 3", {d(c.outra)});
        Produto p = lido;
        const bool comoLido = c.digitado && qstrcmp(c.digitado, "lido") == 0;
        if (comoLido)
            p.insert(QStringLiteral("descricao"), QStringLiteral("OUTRA DESCRIÇÃO"));
        else
            p.insert(QStringLiteral("punit"), c.digitado ? QVariant(QString::fromLatin1(c.digitado)) : QVariant());
        s.atualizar(p, lido, 1, QStringLiteral("ADMIN"));
        const Row agora = db().first(u"select punit from cadprod where codprod = 3");
        const char* fica = comoLido || (!c.registra && c.outra) ? c.outra : c.digitado;
        EXPECT_EQ(agora.isNull(u"punit"), fica == nullptr);
        if (fica) {
            EXPECT_EQ(agora.decimal(u"punit"), d(fica));
        }
        const Rows h = db().query(u"select coluna, PrecoAnterior, PrecoNovo from historicopreco where codprod = 3");
        ASSERT_EQ(h.size(), c.registra ? 1u : 0u);
        if (!c.registra)
            continue;
        EXPECT_EQ(h[0].text(u"coluna"), "punit");
        EXPECT_EQ(h[0].isNull(u"PrecoAnterior"), c.anterior == nullptr);
        if (c.anterior) {
            EXPECT_EQ(h[0].decimal(u"PrecoAnterior"), d(c.anterior));
        }
        EXPECT_EQ(h[0].isNull(u"PrecoNovo"), c.digitado == nullptr);
        if (c.digitado) {
            EXPECT_EQ(h[0].decimal(u"PrecoNovo"), d(c.digitado));
        }
    }

    // The save fails on another product's barcode: neither the price nor its history is written.
    db().exec(u"delete from historicopreco where codprod = 3");
    db().exec(u"update cadprod set punit = 10, ean13 = '7890000000017' where codprod = 4");
    db().exec(u"update cadprod set punit = 10 where codprod = 3");
    const Produto lido = s.produto(3);
    Produto p = lido;
    p.insert(QStringLiteral("punit"), QStringLiteral("15.00"));
    p.insert(QStringLiteral("ean13"), QStringLiteral("7890000000017"));
    EXPECT_THROW(s.atualizar(p, lido, 1, QStringLiteral("ADMIN")), DbError);
    EXPECT_EQ(db().scalar(u"select count(*) from historicopreco where codprod = 3").toInt(), 0);
    EXPECT_EQ(db().first(u"select punit from cadprod where codprod = 3").decimal(u"punit"), d("10"));
}
