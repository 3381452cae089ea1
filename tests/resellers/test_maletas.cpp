// Reseller bags against the real database: the settlement cases, the scanner
// on both tabs, refusals that write nothing, the administrator's override and
// two stations settling the same bag.

#include "Apoio.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmMaletas.h"
#include "frmPerfilRevendedora.h"
#include "registry.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTabWidget>
#include <QTest>

using namespace apoio;

// Fixture for every test in this file; gtest runs SetUpTestSuite once before the suite's first
// test, so all cases share the demo database and the products created here.
class Maletas : public DbSuite<TestDb::WithDemo> {
protected:
    static void SetUpTestSuite()
    {
        // The base suite's setup runs first so that criaProdutos writes into the database that
        // setup prepares.
        DbSuite::SetUpTestSuite();
        criaProdutos(db());
    }
};

// Each case issues a bag with emite, settles it through ResellerStore::acertaMaleta and then
// checks the bag row, the branch stock and its history, the closed order and the receivables it
// produced.
TEST_F(Maletas, SettlementCases)
{
    ResellerStore s(db());
    // Per product on return: pieces given back and pieces reported lost.
    struct Devolve {
        int codprod, devolvidas, perdidas;
    };
    // pecas pairs a product code with the pieces sent, and the expected totals are decimal strings
    // read by D. In "parcial", 7 of 10 of 9003 come back, so 3 are sold at 59.90 (179.70), plus
    // one 9001 at 500.00, giving 679.70. The 25% rate yields 169.925, which rounds to 169.93,
    // leaving 509.77. The row pairs "no limite exato" (1000.00 at 25%) with "um centavo acima"
    // (1000.01 at 30%, commission 300.00, net 700.01). Client 3 gets 40% where client 2 gets 25%.
    struct Caso {
        const char* nome;
        int codcli, filial;
        std::vector<std::pair<int, int>> pecas;
        std::vector<Devolve> voltam;
        const char *vendidas, *baixadas, *valor, *taxa, *comissao, *liquido;
    } casos[] = {
        {"nada vendido", 2, 1, {{9001, 2}}, {{9001, 2, 0}}, "0", "0", "0", "25", "0", "0"},
        {"tudo vendido", 2, 1, {{9001, 2}, {9003, 10}}, {}, "12", "0", "1599.00", "30", "479.70", "1119.30"},
        {"no limite exato", 2, 1, {{9001, 2}, {9002, 1}}, {{9002, 1, 0}}, "2", "0", "1000.00", "25", "250.00", "750.00"},
        {"um centavo acima", 2, 1, {{9001, 2}, {9002, 1}}, {}, "3", "0", "1000.01", "30", "300.00", "700.01"},
        {"parcial", 8, 1, {{9003, 10}, {9001, 1}}, {{9003, 7, 0}}, "4", "0", "679.70", "25", "169.93", "509.77"},
        {"perdida cobrada", 8, 1, {{9003, 10}}, {{9003, 7, 1}}, "3", "0", "179.70", "25", "44.93", "134.77"},
        {"perdida baixada", 8, 2, {{9003, 10}}, {{9003, 7, 1}}, "2", "1", "119.80", "20", "23.96", "95.84"},
        {"tabela propria", 3, 1, {{9001, 2}}, {}, "2", "0", "1000.00", "40", "400.00", "600.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Stock of each product at the bag's branch before issuing, so issue and settlement are
        // measured together.
        std::map<int, Decimal> antes;
        for (const auto& [cod, qt] : c.pecas)
            antes[cod] = estoque(db(), cod, c.filial);
        // Highest history key before the issue (0 on an empty table); the movements this case
        // writes are summed below as the rows with a larger key.
        const qint64 hist0 = db().scalar(u"SELECT ifnull(max(codestoque),0) FROM estoquefilial").toLongLong();
        const qint64 cod = emite(s, c.codcli, c.pecas, c.filial);
        std::vector<DevolucaoMaleta> devs;
        for (const Devolve& d : c.voltam)
            devs.push_back({d.codprod, Decimal(d.devolvidas), Decimal(d.perdidas)});
        // The checks below expect two instalments in means 2, with the first due ten days from
        // today.
        PagamentoAcerto pg{1, 2, 2, QDate::currentDate().addDays(10)};
        const ResultadoAcerto r = s.acertaMaleta(cod, devs, pg, quem(c.filial));
        // A refusal stops this case and prints the store's reason.
        ASSERT_TRUE(r.recusa.isEmpty()) << r.recusa.toStdString();
        const Row m = s.maleta(cod);
        EXPECT_EQ(m.text(u"status"), "F");
        EXPECT_EQ(m.text(u"usuarioacerto"), "ADMIN");
        EXPECT_EQ(m.date(u"dtacerto"), QDate::currentDate());
        EXPECT_EQ(m.decimal(u"qtvendida"), D(c.vendidas));
        EXPECT_EQ(m.decimal(u"qtbaixada"), D(c.baixadas));
        EXPECT_EQ(m.decimal(u"vlvendido"), D(c.valor));
        EXPECT_EQ(m.decimal(u"percomissao"), D(c.taxa));
        EXPECT_EQ(m.decimal(u"vlcomissao"), D(c.comissao));
        EXPECT_EQ(m.decimal(u"vlliquido"), D(c.liquido));
        // The branch stock lost what did not come back, and its history says so.
        Decimal sumiram;
        for (const auto& [cp, qt0] : antes) {
            const Decimal delta = estoque(db(), cp, c.filial) - qt0;
            const Decimal hist = Decimal::fromSql(
                db().scalar(u"SELECT ifnull(sum(qt),0) FROM estoquefilial WHERE codestoque>? AND codprod=? AND codfilial=?",
                            {hist0, cp, c.filial})
                    .toString());
            // The stock change of each product must match the sum of the history rows written for
            // it at that branch.
            EXPECT_EQ(delta, hist) << cp;
            sumiram -= delta;
        }
        EXPECT_EQ(sumiram, D(c.vendidas) + D(c.baixadas));
        // When nothing is sold, no order is created, and the order checks below are skipped.
        if (D(c.vendidas).isZero()) {
            EXPECT_EQ(r.numped, 0);
            EXPECT_TRUE(m.isNull(u"numped"));
            continue;
        }
        // The sold pieces are a closed sale of hers, as a saved order is.
        ASSERT_GT(r.numped, 0);
        EXPECT_EQ(m.integer(u"numped"), r.numped);
        const Row p = db().first(u"SELECT * FROM pedido WHERE numped=?", {r.numped});
        EXPECT_EQ(p.text(u"tipopedido"), "C");
        EXPECT_EQ(p.integer(u"codcli"), c.codcli);
        EXPECT_EQ(p.integer(u"codfilial"), c.filial);
        EXPECT_EQ(p.text(u"Estatistica"), "S");
        EXPECT_EQ(p.decimal(u"vltotal"), D(c.valor));
        EXPECT_EQ(p.decimal(u"vldesconto"), D(c.comissao));
        EXPECT_EQ(p.decimal(u"vlliquido"), D(c.liquido));
        // sum(Estatistica='S') counts the flagged items, so e equal to n means every item is
        // flagged.
        const Row i = db().first(u"SELECT sum(vlliq) v, sum(qt) q, count(*) n, sum(Estatistica='S') e FROM pedidoitens WHERE numped=?",
                                 {r.numped});
        EXPECT_EQ(i.decimal(u"v"), D(c.valor));
        EXPECT_EQ(i.decimal(u"q"), D(c.vendidas));
        EXPECT_EQ(i.integer(u"e"), i.integer(u"n"));
        // One confirmation header, one confirmation row per order item, and statement rows of type
        // PV whose quantities add up to the items' total, compared as text.
        EXPECT_EQ(db().scalar(u"SELECT count(*) FROM confpedido WHERE numped=?", {r.numped}).toInt(), 1);
        EXPECT_EQ(db().scalar(u"SELECT count(*) FROM confpedidoitens WHERE numped=?", {r.numped}).toLongLong(), i.integer(u"n"));
        EXPECT_EQ(db().scalar(u"SELECT sum(qt) FROM extratoitens WHERE numped=? AND Tipo='PV'", {r.numped}).toString(),
                  db().scalar(u"SELECT sum(qt) FROM pedidoitens WHERE numped=?", {r.numped}).toString());
        // Two instalments of the net amount, in the chosen means, a month apart.
        const Rows contas = db().query(u"SELECT parcela, vlliq, dtvencimento, moeda FROM contasreceber WHERE numped=? ORDER BY parcela",
                                       {r.numped});
        // The net is split into exactly two instalments that sum to it to the cent; the second
        // falls one month after the first.
        ASSERT_EQ(contas.size(), 2u);
        EXPECT_EQ(contas[0].decimal(u"vlliq") + contas[1].decimal(u"vlliq"), D(c.liquido));
        EXPECT_EQ(contas[0].date(u"dtvencimento"), pg.primeiroVencimento);
        EXPECT_EQ(contas[1].date(u"dtvencimento"), pg.primeiroVencimento.addMonths(1));
        EXPECT_EQ(contas[0].integer(u"moeda"), 2);
    }
}

namespace {
// Owns a TestApp logged in as the given user (ADMIN by default) and the bag screen built on its
// context; widgets are found by object name.
struct Tela {
    TestApp app;
    std::unique_ptr<TfrmMaletas> f;
    explicit Tela(Db& db, const QString& login = QStringLiteral("ADMIN")) : app(db, login), f(std::make_unique<TfrmMaletas>(app.ctx())) {}
    template <class W = QLineEdit>
    W* w(const char* nome)
    {
        // A missing widget records a failure that names it, and the lookup returns what findChild
        // gave.
        W* x = f->findChild<W*>(QString::fromLatin1(nome));
        EXPECT_TRUE(x) << nome;
        return x;
    }
    ScriptedPrompter& p() { return app.prompter(); }
    // Sets the code and calls the exit handler, as when focus leaves the field, so the screen
    // loads the client.
    void cliente(int codcli)
    {
        w("edtCodCli")->setText(QString::number(codcli));
        f->edtCodCliExit();
    }
    // What a scanner does: the code's characters, then Enter.
    void le(const char* campo, const QString& codigo)
    {
        QTest::keyClicks(w(campo), codigo);
        QTest::keyClick(w(campo), Qt::Key_Return);
    }
    QString celula(const char* grade, int l, int c)
    {
        // Display text of the cell at row l, column c of the named grid's model.
        return w<QTableView>(grade)->model()->index(l, c).data().toString();
    }
    int linhas(const char* grade) { return w<QTableView>(grade)->model()->rowCount(); }
    QString texto(const char* label) { return w<QLabel>(label)->text(); }
};
}  // namespace

TEST_F(Maletas, IssuingByScannerAddsUpRemovesAndMovesTheStock)
{
    Tela t(db());
    t.cliente(2);
    EXPECT_EQ(t.texto("lblCliente"), "MARIA APARECIDA DOS SANTOS");
    // The due date is filled in as today plus 30 days.
    EXPECT_EQ(t.w("edtVencimento")->text(), QDate::currentDate().addDays(30).toString("dd/MM/yyyy")) << "the branch's cycle";
    // Five reads: the same barcode three times, a reference, and an internal code. Repeats add to
    // one row, so 3 rows and 5 pieces are expected; the barcode's row shows quantity 3 and a total
    // of 269,70 in the screen's number format.
    t.le("edtCodigo", "7891234500014");
    t.le("edtCodigo", "7891234500014");
    t.le("edtCodigo", "AN-0002");  // a reference typed by hand
    t.le("edtCodigo", "7891234500014");
    t.le("edtCodigo", "3");        // an internal code
    EXPECT_TRUE(t.w("edtCodigo")->hasFocus() || !t.f->isVisible());
    EXPECT_EQ(t.w("edtCodigo")->text(), "");
    ASSERT_EQ(t.linhas("gradeEmissao"), 3);
    EXPECT_EQ(t.celula("gradeEmissao", 0, 0), "BR-0001") << "the newest product on top";
    EXPECT_EQ(t.celula("gradeEmissao", 2, 0), "AN-0001");
    EXPECT_EQ(t.celula("gradeEmissao", 2, 2), "3");
    EXPECT_EQ(t.celula("gradeEmissao", 2, 4), "269,70");
    EXPECT_EQ(t.texto("lblPecas"), "5");
    // Valid reads produce no beep.
    EXPECT_EQ(t.f->bipes(), 0);

    // An unknown code beeps once, shows a message and leaves the grid unchanged.
    t.le("edtCodigo", "9999999999999");
    EXPECT_EQ(t.f->bipes(), 1);
    EXPECT_TRUE(t.p().saidContaining("Produto não encontrado"));
    EXPECT_EQ(t.linhas("gradeEmissao"), 3);

    // With the row of quantity 3 selected, removing takes one piece off rather than deleting the
    // row: 3 becomes 2 and 5 pieces become 4.
    t.w<QTableView>("gradeEmissao")->setCurrentIndex(t.w<QTableView>("gradeEmissao")->model()->index(2, 0));
    t.f->btnRemoverClick();
    EXPECT_EQ(t.celula("gradeEmissao", 2, 2), "2");
    EXPECT_EQ(t.texto("lblPecas"), "4");

    const Decimal antes = estoque(db(), 1);
    // Scripted reply to the printout question.
    t.p().answer(false);  // no printout
    ASSERT_TRUE(t.f->ConfirmaEmissao());
    const qint64 cod = t.f->ultimaMaleta();
    // Product 1 loses only the 2 pieces left on its row.
    EXPECT_EQ(estoque(db(), 1), antes - Decimal(2));
    EXPECT_EQ(db().scalar(u"SELECT qtpecas FROM maleta WHERE codmaleta=?", {cod}).toString(), "4.0000");
    // The test expects one MS history row per product row of the bag: 3.
    EXPECT_EQ(db().scalar(u"SELECT count(*) FROM estoquefilial WHERE Tipo='MS' AND historico=?",
                          {QStringLiteral("MALETA %1 - SAIDA PARA REVENDEDORA").arg(cod)})
                  .toInt(),
              3);
    EXPECT_EQ(t.linhas("gradeEmissao"), 0) << "the screen is ready for the next bag";
}

TEST_F(Maletas, SettlementScansRefuseWithABeepAndWriteNothingUntilConfirmed)
{
    ResellerStore s(db());
    // Reseller 8's bag: two of product 1 and one of product 3.
    const qint64 cod = emite(s, 8, {{1, 2}, {3, 1}});
    Tela t(db());
    // Tab 1 holds the settlement; the client code loads her open bag.
    t.w<QTabWidget>("PageControl1")->setCurrentIndex(1);
    t.w("edtCodCliAcerto")->setText("8");
    t.f->edtCodCliAcertoEnter();
    ASSERT_EQ(t.f->maletaEmAcerto(), cod);
    // Snapshot compared later to show that scanning wrote nothing.
    const auto antes = contagem(db());

    // Only the first read and the AN-0001 read count (both are product 1), so two are returned.
    // The other three each beep with their own message: a product not in the bag, an unknown code,
    // and a piece beyond the two sent.
    t.le("edtDevolucao", "7891234500014");
    t.le("edtDevolucao", "7891234500021");  // product 2: not in this bag
    t.le("edtDevolucao", "0000000000000");  // unknown
    t.le("edtDevolucao", "AN-0001");
    t.le("edtDevolucao", "7891234500014");  // a third piece of two sent
    EXPECT_EQ(t.f->bipes(), 3);
    const QStringList avisos = t.p().texts();
    EXPECT_TRUE(avisos.filter("não está na maleta").size() == 1) << avisos.join('|').toStdString();
    EXPECT_TRUE(avisos.filter("Produto não encontrado").size() == 1);
    EXPECT_TRUE(avisos.filter("já foram contadas").size() == 1);
    EXPECT_EQ(t.f->acertoAtual().devolvido, Decimal(2));
    // With "lost" checked, scanning product 3 records it as lost; at branch 1 that is charged, so
    // it counts as sold.
    t.w<QCheckBox>("chkPerdida")->setChecked(true);
    t.le("edtDevolucao", "3");
    EXPECT_EQ(t.f->acertoAtual().vendido, Decimal(1)) << "lost and charged as sold at branch 1";
    EXPECT_EQ(contagem(db()), antes) << "nothing is written before the confirmation";

    // Yes to the first question, no to the next two.
    t.p().answer(true).answer(false).answer(false);
    ASSERT_TRUE(t.f->ConfirmaAcerto());
    EXPECT_EQ(db().scalar(u"SELECT status FROM maleta WHERE codmaleta=?", {cod}).toString(), "F");
    // The test expects product 3's item to show 1 written off, even though the lost piece counted
    // as sold on screen.
    EXPECT_EQ(db().scalar(u"SELECT qtbaixada FROM maletaitens WHERE codmaleta=? AND codprod=3", {cod}).toString(), "1.0000");
}

TEST_F(Maletas, RefusedResellersWriteNothingAndTheAdministratorsOverrideIsLogged)
{
    ResellerStore s(db());
    // An overdue bag of reseller 8.
    const qint64 vencida = emite(s, 8, {{5, 1}});
    db().exec(u"UPDATE maleta SET dtvencimento=CURRENT_DATE - INTERVAL 3 DAY WHERE codmaleta=?", {vencida});
    // Each case is one reason to refuse a new bag, together with the message the seller must see.
    // Seven pieces of 9001 at 500 each would take client 3 past her maximum.
    struct Caso {
        const char* nome;
        int codcli;
        int codprod, qt;
        const char* motivo;
    } casos[] = {
        {"bloqueada", 6, 1, 1, "Revendedora bloqueada: ACERTO DE MARÇO NÃO PAGO"},
        {"maleta vencida", 8, 1, 1, "maleta(s) vencida(s)"},
        {"passaria do máximo", 3, 9001, 7, "passaria do máximo"},
        {"não é revendedora", 4, 1, 1, "não está cadastrado como revendedora"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto antes = contagem(db());
        {
            // As a seller, the refusal is shown and no override is offered.
            Tela t(db(), "VENDEDOR");
            t.cliente(c.codcli);
            for (int k = 0; k < c.qt; ++k)
                t.le("edtCodigo", QString::number(c.codprod));
            EXPECT_FALSE(t.f->ConfirmaEmissao());
            EXPECT_TRUE(t.p().saidContaining(QString::fromUtf8(c.motivo))) << t.p().texts().join('|').toStdString();
        }
        {
            // The administrator is asked whether to override every refusal except "not a
            // reseller", and answers no. allAnswersUsed proves the question was asked, and for the
            // non-reseller case it proves none was scripted.
            Tela t(db());
            t.cliente(c.codcli);
            for (int k = 0; k < c.qt; ++k)
                t.le("edtCodigo", QString::number(c.codprod));
            if (QByteArray(c.nome) != "não é revendedora")
                t.p().answer(false);  // the administrator does not override
            EXPECT_FALSE(t.f->ConfirmaEmissao());
            EXPECT_TRUE(t.p().allAnswersUsed());
        }
        // Nor does the store let one through without the override.
        NovaMaleta m{c.codcli, QDate::currentDate().addDays(5), {{c.codprod, Decimal(c.qt), D("500")}}, {}};
        EXPECT_FALSE(s.emiteMaleta(m, quem()).recusa.isEmpty());
        EXPECT_EQ(contagem(db()), antes);
    }
    // The administrator overrides the block: one log row with who and why.
    Tela t(db());
    t.cliente(6);
    t.le("edtCodigo", "1");
    // Yes overrides the block; no declines the printout.
    t.p().answer(true).answer(false);
    ASSERT_TRUE(t.f->ConfirmaEmissao());
    const Row log = db().first(u"SELECT * FROM maletalog WHERE codmaleta=?", {t.f->ultimaMaleta()});
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.text(u"usuario"), "ADMIN");
    EXPECT_EQ(log.integer(u"codcli"), 6);
    EXPECT_TRUE(log.text(u"texto").contains("ACERTO DE MARÇO NÃO PAGO"));
}

TEST_F(Maletas, TheSecondStationsSettlementIsRefusedWithWhoAndWhen)
{
    ResellerStore a(db());
    const qint64 cod = emite(a, 2, {{2, 3}});
    // A second connection, so station B works in its own session.
    std::unique_ptr<Db> outra = testDb().connect(QStringLiteral("estacao_b"));
    // Station B has the bag on screen with a piece scanned when A confirms.
    Tela b(*outra);
    b.w<QTabWidget>("PageControl1")->setCurrentIndex(1);
    b.w("edtMaleta")->setText(QString::number(cod));
    b.f->edtMaletaEnter();
    b.le("edtDevolucao", "AN-0002");
    // Station A settles first, returning one of the three pieces.
    ASSERT_TRUE(a.acertaMaleta(cod, {{2, Decimal(1), {}}}, {1, 1, 1, QDate::currentDate()}, quem()).recusa.isEmpty());
    const auto antes = contagem(db());
    b.p().answer(true);
    EXPECT_FALSE(b.f->ConfirmaAcerto());
    // The message includes who settled and the date; the time after "às" is not compared.
    const QString esperado = QStringLiteral("Esta maleta já foi acertada por ADMIN em %1 às").arg(QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_TRUE(b.p().saidContaining(esperado)) << b.p().texts().join('|').toStdString();
    EXPECT_EQ(contagem(db()), antes);
    // B's scanned piece is not added on top of A's count.
    EXPECT_EQ(db().scalar(u"SELECT qtdevolvida FROM maletaitens WHERE codmaleta=?", {cod}).toString(), "1.0000")
        << "the piece was counted once";
}

TEST_F(Maletas, ControlListShowsOverdueBagsInRedAndTheProfileSaves)
{
    ResellerStore s(db());
    const qint64 cod = emite(s, 8, {{7, 2}});
    // Issued 50 days ago and 8 days overdue.
    db().exec(u"UPDATE maleta SET dtemissao=CURRENT_DATE - INTERVAL 50 DAY, dtvencimento=CURRENT_DATE - INTERVAL 8 DAY"
              u" WHERE codmaleta=?", {cod});
    Tela t(db());
    t.w<QTabWidget>("PageControl1")->setCurrentIndex(2);
    auto* m = static_cast<QStandardItemModel*>(t.w<QTableView>("gradeControle")->model());
    int linha = -1;
    // The row is found by bag code in column 0.
    for (int l = 0; l < m->rowCount(); ++l)
        if (m->item(l, 0)->text() == QString::number(cod))
            linha = l;
    ASSERT_GE(linha, 0);
    // Column 3 shows the days since issue, and an overdue bag's column 1 is red.
    EXPECT_EQ(m->item(linha, 3)->text(), "50");
    EXPECT_EQ(m->item(linha, 1)->foreground().color(), QColor(Qt::red));
    // The list holds exactly the open bags of branch 1.
    EXPECT_EQ(m->rowCount(), db().scalar(u"SELECT count(*) FROM maleta WHERE status='A' AND codfilial=1").toInt());
    const QString xlsx = t.app.root() + "/maletas.xlsx";
    // The scripted save dialog returns this path, and the export must leave a non-empty file
    // there.
    t.p().chooseFile(xlsx);
    t.f->btnExcelClick();
    EXPECT_TRUE(QFileInfo(xlsx).size() > 0) << t.p().texts().join('|').toStdString();

    // The profile, opened from the bag screen by name.
    registerResellerScreens(t.app.screens());
    t.w<QTabWidget>("PageControl1")->setCurrentIndex(0);
    t.cliente(4);
    t.app.screens().expect([&](QDialog& d) {
        auto& p = static_cast<TfrmPerfilRevendedora&>(d);
        // Screen number format: "1.500,00" is stored as 1500.
        p.findChild<QLineEdit*>("edtMaximo")->setText("1.500,00");
        // First tier: up to 800 at 20%. Second tier: 28,5% with no limit, which makes it open.
        p.findChild<QLineEdit*>("edtLimite0")->setText("800");
        p.findChild<QLineEdit*>("edtPercentual0")->setText("20");
        p.findChild<QLineEdit*>("edtPercentual1")->setText("28,5");
        p.btnSalvarClick();
        return p.result();
    });
    t.f->btnPerfilClick();
    const Row r = db().first(u"SELECT * FROM revendedora WHERE codcli=4");
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r.decimal(u"vlmaximo"), D("1500"));
    const auto f = s.faixas(1, 4);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[1].percentual, D("28.5"));
    EXPECT_FALSE(f[1].limite);
    // The label shows the new maximum, so the screen reads the profile again after saving.
    EXPECT_TRUE(t.texto("lblSituacao").contains("1.500,00")) << "the screen reads the profile again";
}
