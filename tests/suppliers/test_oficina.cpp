/*
 * Tests the workshop register screen against a database loaded with the demo data. Tela builds a
 * TestApp and the form over the same database, finds child widgets by object name and can select a
 * row in the list by its code. Each test drives the form through its slot methods or keys, then
 * checks the widgets, the messages recorded by the scripted prompter, and the rows of cadoficina.
 * A question must have its answer queued with answer() before the action that asks it. Rows a test
 * adds are deleted, and rows it removes are put back, so later tests still find the demo
 * workshops.
 */
#include "TestApp.h"
#include "TestDb.h"
#include "frmCadastroOficina.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Members are built in declaration order, so app exists before the form receives app.ctx();
// swapping the two fields would hand the form a context that does not exist yet.
struct Tela {
    TestApp app;
    std::unique_ptr<TfrmCadastroOficina> f;

    explicit Tela(Db& db) : app(db), f(std::make_unique<TfrmCadastroOficina>(app.ctx())) {}
    template <class W = QLineEdit>
    W* w(const char* nome)
    {
        // The lookup is by object name; the default widget type QLineEdit covers most fields.
        W* x = f->findChild<W*>(QString::fromLatin1(nome));
        // This is a non-fatal check that names the widget, so a missing widget fails the test
        // while the null pointer is still returned.
        EXPECT_TRUE(x) << nome;
        return x;
    }
    void set(const char* nome, const QString& texto) { w(nome)->setText(texto); }
    QString text(const char* nome) { return w(nome)->text(); }
    bool on(const char* botao) { return w<QPushButton>(botao)->isEnabled(); }
    ScriptedPrompter& p() { return app.prompter(); }
    QTableView* grade() { return w<QTableView>("DBGrid1"); }
    int linhas() { return grade()->model()->rowCount(); }
    // A click on the workshop's row of the list.
    void clicar(int codoficina)
    {
        // The code is read from column 0. The current index is set on column 1 of the matching
        // row, which selects that row as a user's click would.
        auto* m = grade()->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 0).data().toInt() == codoficina) {
                grade()->setCurrentIndex(m->index(i, 1));
                return;
            }
        // The test keeps running when no row has that code; only this failure is recorded.
        ADD_FAILURE() << "workshop not listed: " << codoficina;
    }
};
}  // namespace

// WithDemo is the TestDb content that loads the demo SQL files after the schema, so db() starts
// with the demo workshops.
class Oficinas : public DbSuite<TestDb::WithDemo> {};

TEST_F(Oficinas, OpensOnTheWholeListWithEditarOffUntilARowIsChosen)
{
    Tela t(db());
    EXPECT_TRUE(t.f->windowTitle().startsWith("Cadastro de Oficina"));
    EXPECT_EQ(t.w<QTabWidget>("PageControl1")->currentWidget()->objectName(), "tsListagem");
    // The workshop without a trade name is listed too.
    EXPECT_EQ(t.linhas(), db().scalar(u"select count(*) from cadoficina").toInt());
    EXPECT_TRUE(t.on("btnNovo"));
    EXPECT_TRUE(t.on("btnSair"));
    for (const char* b : {"btnAlterar", "btnSalvar", "btnCancelar", "btnExcluir"})
        EXPECT_FALSE(t.on(b)) << b;
    // With no row chosen, Alterar leaves the mode at 0 instead of starting an edit.
    t.f->btnAlterarClick();
    EXPECT_EQ(t.f->modo(), 0);
    t.clicar(2);
    EXPECT_TRUE(t.on("btnAlterar"));

    // Filter index 2 searches the CNPJ. In the demo data, "28." matches only workshop 1.
    t.w<QComboBox>("rgFiltro")->setCurrentIndex(2);  // CNPJ
    t.set("edtProcura", "28.");
    ASSERT_EQ(t.linhas(), 1);
    EXPECT_EQ(t.grade()->model()->index(0, 0).data().toInt(), 1);
    t.w<QComboBox>("rgFiltro")->setCurrentIndex(3);  // CPF
    t.set("edtProcura", "318");
    ASSERT_EQ(t.linhas(), 1);
    EXPECT_EQ(t.grade()->model()->index(0, 0).data().toInt(), 3);
    // Narrowing the list drops the earlier selection, so Alterar is disabled again.
    EXPECT_FALSE(t.on("btnAlterar")) << "no row chosen after the list changed";
}

TEST_F(Oficinas, NewWorkshopWithItsDefaults)
{
    Tela t(db());
    t.f->btnNovoClick();
    EXPECT_EQ(t.w<QComboBox>("cbAtivo")->currentText(), "Sim");
    // A new workshop starts with Ativo set to "Sim" and country code 1058.
    EXPECT_EQ(t.text("edtCodPais"), "1058");
    EXPECT_FALSE(t.on("btnSair"));
    EXPECT_FALSE(t.on("btnExcluir"));
    EXPECT_FALSE(t.w("edtCidade")->isEnabled());
    QTest::keyClicks(t.w("edtNome"), "polimento rio claro");
    t.set("edtFantasia", "POLIMENTO RC");
    // A key the box cannot take is kept and refused by name, never dropped unseen.
    QTest::keyClicks(t.w("edtCodMunicipio"), "35x43907");
    EXPECT_EQ(t.text("edtCodMunicipio"), "35x43907");
    t.f->btnSalvarClick();
    EXPECT_EQ(t.p().texts().join(" | "), "O valor informado em \"Cód. Municipio\" não é um número inteiro (só algarismos, "
                                         "sem vírgula nem sinal).");
    t.p().clear();
    t.set("edtCodMunicipio", "3543907");
    // The field's exit handler runs here, as it would when the user leaves the box, before the
    // second save.
    t.f->edtCodMunicipioExit();
    t.f->btnSalvarClick();
    // A successful save shows no message at all; on failure, the recorded texts are printed.
    EXPECT_TRUE(t.p().records().empty()) << t.p().texts().join(" | ").toStdString();
    const Row r = db().first(u"select * from cadoficina where nome = 'POLIMENTO RIO CLARO'");
    ASSERT_FALSE(r.isEmpty());
    // The form's current code must be the key of the row it just inserted.
    EXPECT_EQ(r.integer(u"codoficina"), t.f->codoficinaAtual());
    EXPECT_EQ(r.text(u"Ativo"), "S");
    EXPECT_EQ(r.integer(u"codpais"), 1058);
    EXPECT_EQ(r.integer(u"codmunicipio"), 3543907);
    // A blank CNPJ is stored as NULL, not as an empty string.
    EXPECT_TRUE(r.isNull(u"cgc"));
    EXPECT_TRUE(t.on("btnNovo"));
    EXPECT_TRUE(t.on("btnSair"));
    EXPECT_FALSE(t.on("btnSalvar"));
    // the list shows it at once
    bool listada = false;
    for (int i = 0; i < t.linhas(); ++i)
        listada |= t.grade()->model()->index(i, 1).data().toString() == "POLIMENTO RIO CLARO";
    EXPECT_TRUE(listada);
    // The new row is removed so later tests see only the demo workshops.
    db().exec(u"delete from cadoficina where codoficina = ?", {t.f->codoficinaAtual()});
}

TEST_F(Oficinas, EditarTakesTheClickedRowAndWritesWhatChanged)
{
    Tela t(db());
    t.clicar(2);
    t.f->btnAlterarClick();
    // Mode 2 is editing an existing row, reached only because a row was clicked first.
    ASSERT_EQ(t.f->modo(), 2);
    EXPECT_EQ(t.text("edtNome"), "CRAVACAO ARTESANAL SANTA RITA ME");
    EXPECT_TRUE(t.on("btnExcluir"));
    // tel1 is changed in the database behind the form's back. It survives the save, which shows
    // that only the edited fields are written.
    db().exec(u"update cadoficina set tel1 = '(19)3000-1111' where codoficina = 2");
    t.set("edtContato", "VALDIRENE S. LIMA");
    t.f->btnSalvarClick();
    const Row r = db().first(u"select * from cadoficina where codoficina = 2");
    EXPECT_EQ(r.text(u"contato"), "VALDIRENE S. LIMA");
    EXPECT_EQ(r.text(u"tel1"), "(19)3000-1111");

    // Letters put into the code by other means are refused with a message; nothing is written.
    t.clicar(2);
    t.f->btnAlterarClick();
    // The letter O stands in place of a zero. setText bypasses typing, yet the save still refuses
    // it.
    t.set("edtCodMunicipio", "35269O2");
    t.f->btnSalvarClick();
    EXPECT_EQ(t.p().last().text, "O valor informado em \"Cód. Municipio\" não é um número inteiro (só algarismos, sem "
                                 "vírgula nem sinal).");
    // The refused save keeps the form in edit mode, and the stored code is unchanged.
    EXPECT_EQ(t.f->modo(), 2);
    EXPECT_EQ(db().scalar(u"select codmunicipio from cadoficina where codoficina = 2").toInt(), 3526902);

    // Deleted elsewhere meanwhile: said.
    t.set("edtCodMunicipio", "3526902");
    t.set("edtContato", "OUTRA");
    const Row copia = db().first(u"select * from cadoficina where codoficina = 2");
    // The row vanishes between loading and saving, as if another workstation deleted it.
    db().exec(u"delete from cadoficina where codoficina = 2");
    t.f->btnSalvarClick();
    EXPECT_EQ(t.p().last().text, "Esta oficina foi excluída em outra estação; as alterações não foram gravadas.");
    EXPECT_TRUE(db().first(u"select 1 from cadoficina where codoficina = 2").isEmpty());
    // After that message the form leaves editing, so Sair is enabled again.
    EXPECT_TRUE(t.on("btnSair"));
    // Row 2 is put back with the columns later tests rely on.
    db().exec(u"insert into cadoficina (codoficina, nome, fantasia, cgc, cidade, uf, codmunicipio, Ativo) "
              u"values (2, ?, ?, ?, 'LIMEIRA', 'SP', 3526902, 'S')",
              {copia.text(u"nome"), copia.text(u"fantasia"), copia.text(u"cgc")});
}

TEST_F(Oficinas, ExcluirAsksAndTellsTheOutcome)
{
    // The row is inserted before the form is built, so it appears in the list the form loads.
    db().exec(u"insert into cadoficina (nome, fantasia) values ('A EXCLUIR', 'A EXCLUIR')");
    const int cod = int(db().lastInsertId());
    Tela t(db());
    // F8 is sent as a key event, which needs the form shown and exposed.
    t.f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.f.get()));
    // The first pass refuses the deletion and the second confirms it, on the same row.
    for (bool sim : {false, true}) {
        t.clicar(cod);
        t.f->btnAlterarClick();
        t.set("edtContato", "PENDENTE");
        t.p().clear();
        t.p().answer(sim);
        QTest::keyClick(t.f.get(), Qt::Key_F8);
        EXPECT_EQ(t.p().texts().join(" | "), QString("Tem certeza de que quer excluir? | ") +
                                                 (sim ? "excluído com sucesso!" : "Operação abortada com sucesso!"));
        ASSERT_FALSE(t.p().records().empty());
        EXPECT_EQ(t.p().records().front().caption, "Atenção");
        // The row is gone only when the answer was yes.
        EXPECT_EQ(db().first(u"select 1 from cadoficina where codoficina = ?", {cod}).isEmpty(), sim);
        EXPECT_TRUE(t.on("btnNovo"));
        EXPECT_TRUE(t.on("btnSair"));
        EXPECT_FALSE(t.on("btnSalvar"));
    }
    // The pending edit of contato is never written on either pass; it is discarded, not saved
    // before the deletion.
    EXPECT_TRUE(db().first(u"select 1 from cadoficina where contato = 'PENDENTE'").isEmpty());
    for (int i = 0; i < t.linhas(); ++i)
        EXPECT_NE(t.grade()->model()->index(i, 0).data().toInt(), cod) << "gone from the list";
}

// A workshop needs its name; one deleted elsewhere first is not reported deleted.
TEST_F(Oficinas, NameRequiredAndADeletionElsewhereIsTold)
{
    const qint64 antes = db().scalar(u"select count(*) from cadoficina").toLongLong();
    Tela t(db());
    t.f->btnNovoClick();
    // With every field blank, only the name message appears and nothing is inserted.
    t.f->btnSalvarClick();  // every field blank
    EXPECT_EQ(t.p().texts().join(" | "), "Por favor, digite o nome da oficina.");
    EXPECT_EQ(db().scalar(u"select count(*) from cadoficina").toLongLong(), antes);
    t.f->btnCancelarClick();

    db().exec(u"insert into cadoficina (nome, fantasia) values ('SOME NA OUTRA', 'SOME NA OUTRA')");
    const int cod = int(db().lastInsertId());
    // The list is reloaded so the row inserted after opening can be clicked.
    t.f->AtualizaLista();
    t.clicar(cod);
    t.f->btnAlterarClick();
    db().exec(u"delete from cadoficina where codoficina = ?", {cod});  // another workstation
    t.p().clear();
    t.p().answer(true);
    t.f->btnExcluirClick();
    // The deletion is still confirmed first; the message then says the row no longer exists
    // instead of reporting success.
    EXPECT_EQ(t.p().texts().join(" | "),
              "Tem certeza de que quer excluir? | Esta oficina não existe mais no cadastro; nada foi excluído.");
}
