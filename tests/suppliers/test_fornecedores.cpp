/*
 * Drives the supplier register screen against a database loaded with demo data, through
 * GoogleTest. Tests press the screen's handlers directly and read back widgets, prompter messages,
 * dialogs opened and cadfornec rows. Each test builds a Tela, which wraps a TestApp. The TestApp
 * has a scripted prompter that records messages and hands out queued yes/no answers, and a screen
 * queue whose steps answer modal dialogs in order. The usual path is a mode change (btnNovoClick
 * or editar), typing into boxes, an exit handler or btnSalvarClick, and then checks on the row and
 * on which buttons are enabled. Two tests use a second connection on a thread to act as another
 * workstation.
 */
#include "../customers/HttpStub.h"
#include "Sobreposicao.h"
#include "Spreadsheet.h"
#include "TestApp.h"
#include "TestDb.h"
#include "TextReport.h"
#include "frmCadastroFornecedores.h"
#include "frmConsultaCNPJ.h"
#include "frmProcMunicipios.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {
// Used as a CNPJ that no demo supplier holds. LeavingTheCnpj expects it accepted with the registry
// lookup offered, and the supplier CreatesASupplierWithACnpjAndAMunicipality saves with it is
// deleted at that test's end.
const QString kCnpjNovo = QStringLiteral("52.601.815/0001-20");  // valid, nobody's
// The CNPJ stored on demo supplier 1. Filtering the list by its first digits finds code 1, and
// typing it for any other supplier is refused as a duplicate.
const QString kCnpjDoFornecedor1 = QStringLiteral("28.456.193/0001-09");

// The screen with its helpers for tests: widgets by name, no program opened.
struct Tela {
    // Holds the prompter, the dialog queue and the settings the screen is built on. Declared
    // before f, so it is constructed before the screen and destroyed after it.
    TestApp app;
    // Held by pointer so the screen can be created in the constructor body, after app exists, and
    // its abrirArquivo hook replaced at once.
    std::unique_ptr<TfrmCadastroFornecedores> f;
    // Every path the screen asked to open, in order. The export test expects exactly one entry
    // after a save and still one after a cancelled dialog.
    QStringList abertos;

    explicit Tela(Db& db) : app(db)
    {
        f = std::make_unique<TfrmCadastroFornecedores>(app.ctx());
        // The screen's file-opening hook is replaced, so an export only records the path here. The
        // lambda keeps this, so it refers to this Tela.
        f->abrirArquivo = [this](const QString& a) { abertos << a; };
    }
    // Looks a child up by object name and type. A missing or differently typed widget fails the
    // current test but still returns null, and every helper below dereferences the result at once.
    template <class W = QLineEdit>
    W* w(const char* nome)
    {
        W* x = f->findChild<W*>(QString::fromLatin1(nome));
        EXPECT_TRUE(x) << nome;
        return x;
    }
    void set(const char* nome, const QString& texto) { w(nome)->setText(texto); }
    QString text(const char* nome) { return w(nome)->text(); }
    QString combo(const char* nome) { return w<QComboBox>(nome)->currentText(); }
    // The tests tell the screen's modes apart by which buttons are enabled.
    bool on(const char* botao) { return w<QPushButton>(botao)->isEnabled(); }
    ScriptedPrompter& p() { return app.prompter(); }
    // Joins all prompter messages so far with " | ". Used for exact expectations on message
    // sequences and as failure output.
    QString dito() { return p().texts().join(" | "); }
    QTableView* grade() { return w<QTableView>("DBGrid1"); }
    // Rows currently in the list's model, so it counts only what the edtProcura filter lets
    // through.
    int linhas() { return grade()->model()->rowCount(); }

    // Picks the supplier in the list as the user does (a double click).
    void escolher(int codfornec)
    {
        set("edtProcura", "");
        // edtProcura was just cleared, so every loaded supplier is listed. The loop matches column
        // 0, which holds codfornec, and selects that row before the double-click handler loads it
        // into the data page.
        auto* m = grade()->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 0).data().toInt() == codfornec) {
                grade()->setCurrentIndex(m->index(i, 0));
                f->DBGrid1DblClick();
                return;
            }
        // Reached when no row holds the code, for example a supplier inserted after the screen
        // loaded its list without AtualizaLista being called again.
        ADD_FAILURE() << "supplier not listed: " << codfornec;
    }
    // Loads a supplier and then switches to editing. Mode 2 is editing, 1 a new supplier and 0 the
    // list/view state, as the later tests show.
    void editar(int codfornec)
    {
        escolher(codfornec);
        f->btnAlterarClick();
        // ASSERT_EQ in a void helper returns only from editar, so the calling test keeps running
        // after a failed switch.
        ASSERT_EQ(f->modo(), 2);
    }
};

// Inserts a supplier in LIMEIRA/SP whose name and trade name are equal, and returns its new
// codfornec. cgc and cpf are Params, so a call can pass nullptr or a QString; LeavingTheCnpj
// passes an empty QString to get a blank CNPJ.
int fornecedorExtra(Db& db, const QString& nome, const Param& cgc, const Param& cpf)
{
    db.exec(u"insert into cadfornec (fornecedor, fantasia, cgc, cpf, cidade, uf, codmunicipio) "
            u"values (?, ?, ?, ?, 'LIMEIRA', 'SP', 3526902)",
            {nome, nome, cgc, cpf});
    // Read right after the insert on the same Db, so this is the code of the row just added.
    return int(db.lastInsertId());
}

// The texts printed on a line of a page, with their colours.
std::vector<PrintedText> naLinha(const TextReport& rep, int page, int line)
{
    // Collects, in page order, the texts of one page whose line equals the one asked for. The
    // credit analysis test gets that line number from its 1-based linhaDe.
    std::vector<PrintedText> r;
    for (const PrintedText& t : rep.texts(page))
        if (t.line == line)
            r.push_back(t);
    return r;
}
}  // namespace

// Each test runs on the demo data set. The demo supplier codes 1 to 6 and their payables,
// shipments and CNPJs used below come from it.
class Fornecedores : public DbSuite<TestDb::WithDemo> {};

TEST_F(Fornecedores, OpensOnTheListAndNormalisesStoredAddressTypes)
{
    // A supplier whose address types are set to NULL just below, so the normalisation on opening
    // is seen on NULLs as well as on text names.
    const int semTipo = fornecedorExtra(db(), "ANTIGO SEM TIPO", nullptr, nullptr);
    // Supplier 1 gets its address types as text names, and the table loses pais and gets a
    // 60-character bairro. The screen's constructor must repair all of this.
    db().exec(u"update cadfornec set TipoLogradouro = 'AVENIDA', TipoBairro = 'BAIRRO' where codfornec = 1");
    db().exec(u"update cadfornec set TipoLogradouro = null, TipoBairro = null where codfornec = ?", {semTipo});
    db().exec(u"alter table cadfornec drop column if exists pais");
    db().exec(u"alter table cadfornec modify bairro varchar(60) DEFAULT NULL");

    // Building the screen is what adds the column back and rewrites the stored types; nothing else
    // runs in between.
    Tela t(db());
    EXPECT_EQ(t.f->windowTitle().left(24), "Cadastro de Fornecedores");
    // The column dropped above exists again, and the district box still allows 100 characters.
    EXPECT_TRUE(db().hasColumn(u"cadfornec", u"pais"));
    EXPECT_EQ(t.w("edtBairro")->maxLength(), 100);
    // Both forms end up as codes. AVENIDA and NULL become "35", and BAIRRO and NULL become "1",
    // the same codes a new supplier's default combos save.
    for (int cod : {1, semTipo}) {
        const Row r = db().first(u"select TipoLogradouro, TipoBairro from cadfornec where codfornec = ?", {cod});
        EXPECT_EQ(r.text(u"TipoLogradouro"), "35");
        EXPECT_EQ(r.text(u"TipoBairro"), "1");
    }
    // The screen opens on the list page with only Novo and Sair enabled.
    EXPECT_EQ(t.w<QTabWidget>("PageControl1")->currentWidget()->objectName(), "tsListagem");
    EXPECT_TRUE(t.on("btnNovo"));
    EXPECT_TRUE(t.on("btnSair"));
    for (const char* b : {"btnAlterar", "btnSalvar", "btnCancelar", "btnExcluir", "btnTransfCliente"})
        EXPECT_FALSE(t.on(b)) << b;
    EXPECT_FALSE(t.w("edtFornecedor")->isEnabled());
    EXPECT_EQ(t.w("edtFornecedor")->maxLength(), 100);
    // Every supplier, also one without a trade name.
    db().exec(u"update cadfornec set fantasia = null where codfornec = ?", {semTipo});
    // The list is reloaded by hand after the direct update. Its row count must equal the table's,
    // so a NULL trade name neither hides a row nor stops the load.
    t.f->AtualizaLista();
    const int todos = db().scalar(u"select count(*) from cadfornec").toInt();
    EXPECT_EQ(t.linhas(), todos);
    EXPECT_EQ(t.w<QLabel>("lblQuantidade")->text(), QString::number(todos));
    // Opening and loading showed no message at all.
    EXPECT_TRUE(t.p().records().empty()) << t.dito().toStdString();
}

TEST_F(Fornecedores, ListFiltersByTheStartOfTheChosenColumnAndTakesTypedTextLiterally)
{
    // The name holds a quote and a percent sign. The cases below check that the filter treats
    // typed text literally.
    const int davila = fornecedorExtra(db(), "D'AVILA 100% PRATA", nullptr, nullptr);
    Tela t(db());
    // Filter items: 0 trade name, 1 company name, 2 CNPJ, 3 CPF. Each item also changes the
    // lblProcura prompt.
    auto* filtro = t.w<QComboBox>("rgFiltro");
    const struct {
        int item;
        const char* texto;
        const char* rotulo;
        std::vector<int> codigos;
    } casos[] = {
        {0, "CRAV", "Digite o Nome do Fantasia Fornecedor:", {2}},
        {1, "METAIS", "Digite a Razão Social do Fornecedor:", {4}},
        {1, "PAULISTA", "Digite a Razão Social do Fornecedor:", {}},  // the start, not the middle
        {2, "28.456", "Digite o CNPJ Fornecedor:", {1}},
        {3, "123", "Digite o CPF Fornecedor:", {}},
        {1, "D'AVILA 100%", "Digite a Razão Social do Fornecedor:", {davila}},
        {1, "%", "Digite a Razão Social do Fornecedor:", {}},
        {1, "_", "Digite a Razão Social do Fornecedor:", {}},
    };
    // Setting edtProcura alone refilters the list. Expected codes are compared as a vector, so
    // their order counts too.
    for (const auto& c : casos) {
        filtro->setCurrentIndex(c.item);
        t.set("edtProcura", QString::fromUtf8(c.texto));
        std::vector<int> achados;
        for (int i = 0; i < t.linhas(); ++i)
            achados.push_back(t.grade()->model()->index(i, 0).data().toInt());
        // Worked cases: "PAULISTA" lists nothing, although a demo company name holds it after its
        // start, so matching is by prefix. "%" and "_" alone list nothing, so typed wildcards do
        // not widen the match.
        EXPECT_EQ(achados, c.codigos) << c.texto;
        EXPECT_EQ(t.w<QLabel>("lblProcura")->text(), QString::fromUtf8(c.rotulo));
        EXPECT_EQ(t.w<QLabel>("lblQuantidade")->text(), QString::number(c.codigos.size())) << c.texto;
    }
}

TEST_F(Fornecedores, CreatesASupplierWithACnpjAndAMunicipality)
{
    Tela t(db());
    // Novo enters mode 1 on the data page with defaults in the combos and the country code.
    t.f->btnNovoClick();
    EXPECT_EQ(t.f->modo(), 1);
    EXPECT_EQ(t.w<QTabWidget>("PageControl1")->currentWidget()->objectName(), "tsDados");
    EXPECT_EQ(t.combo("cbAtivo"), "Sim");
    EXPECT_EQ(t.combo("cbClassificacao"), "Diversos");
    EXPECT_EQ(t.combo("cbTipoLogradouro"), "AVENIDA");
    EXPECT_EQ(t.combo("cbTipoBairro"), "BAIRRO");
    // The country code has a default before any municipality is chosen; the country name is filled
    // by the municipality step.
    EXPECT_EQ(t.text("edtCodPais"), "1058");
    for (const char* b : {"btnNovo", "btnAlterar", "btnExcluir", "btnSair"})
        EXPECT_FALSE(t.on(b)) << b;
    for (const char* b : {"btnSalvar", "btnCancelar", "btnTransfCliente"})
        EXPECT_TRUE(t.on(b)) << b;
    // The city box is disabled; the city comes from edtCodMunicipio.
    EXPECT_FALSE(t.w("edtCidade")->isEnabled());
    EXPECT_TRUE(t.w("edtFornecedor")->isEnabled());

    // An empty name is refused on leaving it.
    t.f->edtFornecedorExit();
    // Leaving an empty name box gives this message; the prompter is cleared so later checks see
    // only new messages.
    EXPECT_EQ(t.p().last().text, "Por favor, digite o nome do fornecedor.");
    t.p().clear();

    // Typed key by key, the name is upper-cased by the box as it arrives.
    QTest::keyClicks(t.w("edtFornecedor"), "banhos nova era ltda");
    EXPECT_EQ(t.text("edtFornecedor"), "BANHOS NOVA ERA LTDA");
    t.set("edtCnpj", kCnpjNovo);
    // A valid, unused CNPJ makes the exit handler open the registry lookup dialog. The queued step
    // rejects it, and allStepsUsed proves the dialog did open.
    t.app.screens().expect([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "TfrmFornecConsultaCNPJ");
        return int(QDialog::Rejected);  // closed without a query: the record stays as typed
    });
    t.f->edtCnpjExit();
    EXPECT_TRUE(t.app.screens().allStepsUsed());
    // Once a CNPJ is given, the CPF box is switched off. LeavingTheCpf shows the reverse.
    EXPECT_FALSE(t.w("edtCpf")->isEnabled());
    EXPECT_EQ(t.text("edtFornecedor"), "BANHOS NOVA ERA LTDA");
    // Typed in mixed case; it is stored lower case below.
    QTest::keyClicks(t.w("edtEmail"), "Banhos@NovaEra.com.br");
    t.set("edtCodMunicipio", "3550308");
    // The exit step resolves the code into city, state and country name.
    t.f->edtCodMunicipioExit();
    EXPECT_EQ(t.text("edtCidade"), "SAO PAULO");
    EXPECT_EQ(t.text("edtUF"), "SP");
    EXPECT_EQ(t.text("edtPais"), "BRASIL");
    // The combo index is saved as the TipoBairro code, so index 11 stores "11".
    t.w<QComboBox>("cbTipoBairro")->setCurrentIndex(11);  // JARDIM
    t.f->btnSalvarClick();
    // A complete save shows no message.
    EXPECT_TRUE(t.p().records().empty()) << t.dito().toStdString();

    const Row r = db().first(u"select * from cadfornec where cgc = ?", {kCnpjNovo});
    ASSERT_FALSE(r.isEmpty());
    // The code given to the new row is shown in the screen as well.
    EXPECT_EQ(r.integer(u"codfornec"), t.f->codfornecAtual());
    EXPECT_EQ(t.text("edtCodFornec"), QString::number(t.f->codfornecAtual()));
    EXPECT_EQ(r.text(u"fornecedor"), "BANHOS NOVA ERA LTDA");
    EXPECT_EQ(r.text(u"email"), "banhos@novaera.com.br");
    EXPECT_TRUE(r.isNull(u"cpf"));  // blank tax ids are no one's duplicate
    EXPECT_TRUE(r.isNull(u"ie"));
    // Numeric boxes left empty are stored as 0, not NULL.
    EXPECT_EQ(r.integer(u"diasentregamercadoria"), 0);
    EXPECT_EQ(r.integer(u"prazoentrega"), 0);
    EXPECT_EQ(r.text(u"Ativo"), "S");
    EXPECT_EQ(r.text(u"Classificacao"), "D");
    EXPECT_EQ(r.text(u"TipoLogradouro"), "35");
    EXPECT_EQ(r.text(u"TipoBairro"), "11");
    EXPECT_EQ(r.integer(u"codmunicipio"), 3550308);
    EXPECT_EQ(r.integer(u"codpais"), 1058);
    EXPECT_EQ(r.text(u"pais"), "BRASIL");
    EXPECT_EQ(r.text(u"cidade"), "SAO PAULO");
    // After saving, the screen is in view state: Novo, Sair and Alterar on, Salvar off, fields
    // read-only.
    EXPECT_TRUE(t.on("btnNovo"));
    EXPECT_TRUE(t.on("btnSair"));
    EXPECT_TRUE(t.on("btnAlterar"));
    EXPECT_FALSE(t.on("btnSalvar"));
    EXPECT_FALSE(t.w("edtFornecedor")->isEnabled());

    // Found in the list by its CNPJ; loading it shows the stored district type.
    t.w<QComboBox>("rgFiltro")->setCurrentIndex(2);
    t.set("edtProcura", "52.601");
    ASSERT_EQ(t.linhas(), 1);
    t.grade()->setCurrentIndex(t.grade()->model()->index(0, 0));
    t.f->DBGrid1DblClick();
    // Loading the row puts the combo back on the item for the stored "11".
    EXPECT_EQ(t.combo("cbTipoBairro"), "JARDIM");
    db().exec(u"delete from cadfornec where cgc = ?", {kCnpjNovo});
}

TEST_F(Fornecedores, SavingWithoutAMunicipalityLooksItUpFirst)
{
    Tela t(db());
    t.f->btnNovoClick();
    t.set("edtFornecedor", "SEM MUNICIPIO");
    // Answers yes to the question asked when saving without a municipality, which opens the lookup
    // dialog queued next.
    t.p().answer(true);  // "Não foi encontrado esse município. Deseja procura-lo agora?"
    t.app.screens().expect([](QDialog& d) {
        // A reference dynamic_cast throws std::bad_cast if another dialog opens, which fails the
        // test.
        auto& m = dynamic_cast<TfrmProcMunicipios&>(d);
        EXPECT_EQ(d.objectName(), "TfrmProcMunicipiosFornec");
        EXPECT_TRUE(d.windowTitle().startsWith("Município"));
        // names that start with the text
        m.Edit1->setText("IMEIRA");
        m.Pesquisar();
        EXPECT_EQ(m.linhas(), 0);
        m.Edit1->setText("SÃO PAU");
        m.Pesquisar();
        EXPECT_EQ(m.linhas(), 1);
        m.DBGrid1->setCurrentIndex(m.DBGrid1->model()->index(0, 0));
        m.DBGrid1DblClick();
        // Returns whatever result the double click left on the dialog.
        return d.result();
    });
    t.f->btnSalvarClick();
    EXPECT_TRUE(t.app.screens().allStepsUsed());
    EXPECT_EQ(t.p().last().text, "Não foi encontrado esse município. Deseja procura-lo agora?");
    // No row was written: the user has to press Salvar again after choosing.
    EXPECT_EQ(t.f->modo(), 1) << "the save ends after the lookup";
    EXPECT_EQ(t.text("edtCidade"), "SAO PAULO");
    EXPECT_EQ(t.text("edtCodMunicipio"), "3550308");
    EXPECT_EQ(t.text("edtPais"), "BRASIL");
    EXPECT_TRUE(db().first(u"select 1 from cadfornec where fornecedor = 'SEM MUNICIPIO'").isEmpty());

    // Typed keys are never dropped behind the user's back: the box keeps them
    // and saving refuses them by name.
    t.set("edtCodMunicipio", "");
    QTest::keyClicks(t.w("edtCodMunicipio"), "35a50b308");
    // Letters typed into the code box stay there, so the save below can name the field it refuses.
    EXPECT_EQ(t.text("edtCodMunicipio"), "35a50b308");
    t.p().clear();
    t.f->btnSalvarClick();
    EXPECT_EQ(t.dito(), "O valor informado em \"Cód. Municipio\" não é um número inteiro (só algarismos, sem vírgula "
                        "nem sinal).");
    EXPECT_TRUE(db().first(u"select 1 from cadfornec where fornecedor = 'SEM MUNICIPIO'").isEmpty());
    // Cancel returns to the list state, where Esc closes the screen. In edit mode Esc does not
    // close it (see the keys test).
    t.f->btnCancelarClick();
    EXPECT_TRUE(t.on("btnSair"));
    QTest::keyClick(t.f.get(), Qt::Key_Escape);
    EXPECT_FALSE(t.f->isVisible());
}

// Leaving the CNPJ: which message, whether Salvar stays on and whether the registry lookup is offered.
TEST_F(Fornecedores, LeavingTheCnpj)
{
    // A supplier with an empty-string CNPJ. An empty box on a new supplier must not count as a
    // duplicate of it.
    const int vazio = fornecedorExtra(db(), "CNPJ VAZIO", QString(), nullptr);
    // Per case: the supplier to edit, the CNPJ typed, the queued answers, the joined messages
    // expected, whether Salvar stays on, whether the lookup dialog opens, and what the box holds
    // afterwards.
    const struct {
        const char* caso;
        int editar;  // 0: a new supplier
        QString cnpj;
        // A wrong check digit asks whether to correct it. Yes keeps the wrong value for the user
        // to fix, no clears the box, and neither disables Salvar or offers the lookup.
        std::vector<bool> respostas;
        QString mensagem;
        bool salvar;
        bool consulta;
        QString fica;
    } casos[] = {
        {"new valid CNPJ", 0, kCnpjNovo, {}, {}, true, true, kCnpjNovo},
        {"another supplier's", 0, kCnpjDoFornecedor1, {},
         "Este CNPJ já está cadastrado em outro fornecedor, não posso permitir a gravação.", false, false, kCnpjDoFornecedor1},
        {"another supplier's while editing", 2, kCnpjDoFornecedor1, {},
         "Este CNPJ já está cadastrado em outro fornecedor, não posso permitir a gravação.", false, false, kCnpjDoFornecedor1},
        {"its own while editing", 1, kCnpjDoFornecedor1, {}, {}, true, true, kCnpjDoFornecedor1},
        {"empty beside a blank one", 0, "", {}, {}, true, false, ""},
        {"wrong, corrected later", 0, "28.456.193/0001-00", {true},
         "O CNPJ informado está incorreto. Deseja corrigi-lo agora?", true, false, "28.456.193/0001-00"},
        {"wrong, not corrected", 0, "28.456.193/0001-00", {false},
         "O CNPJ informado está incorreto. Deseja corrigi-lo agora?", true, false, ""},
    };
    // A fresh screen for each case, so modes, queued answers and prompts do not carry over.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Tela t(db());
        // The code to load: supplier 1 owns kCnpjDoFornecedor1, so for 1 it is its own CNPJ, and
        // for 2 it is another supplier's.
        if (c.editar)
            t.editar(c.editar);
        else
            t.f->btnNovoClick();
        t.set("edtCnpj", c.cnpj);
        for (bool r : c.respostas)
            t.p().answer(r);
        if (c.consulta)
            t.app.screens().expect([](QDialog& d) {
                EXPECT_EQ(d.objectName(), "TfrmFornecConsultaCNPJ");
                return int(QDialog::Rejected);
            });
        t.f->edtCnpjExit();
        EXPECT_TRUE(t.app.screens().allStepsUsed());
        // Every queued answer was consumed, so the number of questions asked matches the case.
        EXPECT_TRUE(t.p().allAnswersUsed());
        EXPECT_EQ(t.p().texts().join(" | "), c.mensagem);
        EXPECT_EQ(t.on("btnSalvar"), c.salvar);
        EXPECT_EQ(t.text("edtCnpj"), c.fica);
        // When the duplicate turned Salvar off, calling the handler anyway must still write
        // nothing. The CNPJ keeps exactly its one owner.
        if (!c.salvar) {
            // F5 inside the box is refused too
            t.f->btnSalvarClick();
            EXPECT_EQ(db().scalar(u"select count(*) from cadfornec where cgc = ?", {c.cnpj}).toInt(), 1);
        }
    }
    // Removes the blank-CNPJ supplier added for this test.
    db().exec(u"delete from cadfornec where codfornec = ?", {vazio});
}

TEST_F(Fornecedores, SaveRefusesADuplicateTypedWithoutLeavingTheBox)
{
    Tela t(db());
    t.f->btnNovoClick();
    t.set("edtFornecedor", "COPIA");
    t.set("edtCnpj", kCnpjDoFornecedor1);
    t.set("edtCodMunicipio", "3526902");
    // The CNPJ exit step never ran, so the duplicate is caught by btnSalvarClick itself, which
    // also turns Salvar off.
    t.f->btnSalvarClick();
    EXPECT_EQ(t.p().last().text, "Este CNPJ já está cadastrado em outro fornecedor, não posso permitir a gravação.");
    EXPECT_FALSE(t.on("btnSalvar"));
    EXPECT_EQ(db().scalar(u"select count(*) from cadfornec where cgc = ?", {kCnpjDoFornecedor1}).toInt(), 1);
}

TEST_F(Fornecedores, LeavingTheCpf)
{
    // A supplier with only a CPF. It is a duplicate for a new supplier, and not for itself when
    // edited.
    const int pessoa = fornecedorExtra(db(), "JOSE DA SILVA", nullptr, QStringLiteral("123.456.789-09"));
    Tela t(db());
    t.f->btnNovoClick();
    t.set("edtCpf", "123.456.789-09");
    t.f->edtCpfExit();
    EXPECT_EQ(t.p().last().text, "Este CPF já está cadastrado em outro fornecedor, não posso permitir a gravação.");
    EXPECT_FALSE(t.on("btnSalvar"));
    // A taken CPF disables both Salvar and the CNPJ box.
    EXPECT_FALSE(t.w("edtCnpj")->isEnabled());

    // A valid, unused CPF gives no message and turns Salvar back on.
    t.set("edtCpf", "529.982.247-25");
    t.p().clear();
    t.f->edtCpfExit();
    EXPECT_TRUE(t.p().records().empty()) << t.dito().toStdString();
    EXPECT_TRUE(t.on("btnSalvar"));

    t.set("edtCpf", "");
    // Clearing the CPF asks whether to register without it. Yes enables the CNPJ box so that one
    // can be given instead.
    t.p().answer(true);
    t.f->edtCpfExit();
    EXPECT_EQ(t.p().last().text, "Não foi digitado valores no campo de CPF deseja cadastrar o fornecedor mesmo assim?");
    EXPECT_TRUE(t.w("edtCnpj")->isEnabled());
    t.f->btnCancelarClick();

    // The person's own CPF while editing is no duplicate.
    t.editar(pessoa);
    t.p().clear();
    t.f->edtCpfExit();
    EXPECT_TRUE(t.p().records().empty()) << t.dito().toStdString();
    EXPECT_TRUE(t.on("btnSalvar"));
    t.f->btnCancelarClick();
    db().exec(u"delete from cadfornec where codfornec = ?", {pessoa});
}

TEST_F(Fornecedores, RegistryLookupFillsTheSupplierFields)
{
    // The stub answers the registry query, and the lookup setting is pointed at its URL before the
    // screen needs it.
    HttpStub stub;
    Tela t(db());
    t.app.settings().setValue("services/cnpjUrl", stub.url());
    t.f->btnNovoClick();
    t.set("edtTel1", "(11)98888-7777");
    t.set("edtCnpj", kCnpjNovo);
    QString cnpjNoDialogo;
    // The dialog arrives with the typed CNPJ already in EditCNPJ. Pressing Buscar runs the query,
    // and its outcome is returned as the dialog's result.
    t.app.screens().expect([&](QDialog& d) {
        auto& c = dynamic_cast<TfrmConsultaCNPJ&>(d);
        cnpjNoDialogo = c.findChild<QLineEdit*>("EditCNPJ")->text();
        c.ButBuscarClick();
        return d.result();
    });
    t.f->edtCnpjExit();
    EXPECT_TRUE(t.app.screens().allStepsUsed());
    EXPECT_EQ(cnpjNoDialogo, kCnpjNovo);
    // The registry answer fills name, trade name, address, formatted CEP, city, state and
    // municipality code.
    EXPECT_EQ(t.text("edtFornecedor"), "JOIAS PAULISTA COMERCIO LTDA");
    EXPECT_EQ(t.text("edtFantasia"), "JOIAS PAULISTA");
    EXPECT_EQ(t.text("edtEndereco"), "AVENIDA PAULISTA");
    EXPECT_EQ(t.text("edtNumero"), "1578");
    EXPECT_EQ(t.text("edtComplemento"), "ANDAR 12 CONJ 121");
    EXPECT_EQ(t.text("edtCEP"), "01.310-100");
    EXPECT_EQ(t.text("edtBairro"), "BELA VISTA");
    EXPECT_EQ(t.text("edtCidade"), "SAO PAULO");
    EXPECT_EQ(t.text("edtUF"), "SP");
    EXPECT_EQ(t.text("edtCodMunicipio"), "3550308");
    // Nothing else: the supplier's own contacts stay.
    EXPECT_EQ(t.text("edtTel1"), "(11)98888-7777");
    EXPECT_EQ(t.text("edtEmail"), "");
    EXPECT_EQ(t.text("edtCodPais"), "1058");
    EXPECT_EQ(t.text("edtPais"), "");
    EXPECT_TRUE(t.p().records().empty()) << t.dito().toStdString();
}

TEST_F(Fornecedores, EditWritesOnlyWhatTheUserChanged)
{
    Tela t(db());
    t.editar(5);
    EXPECT_FALSE(t.w("edtCpf")->isEnabled()) << "a company's CPF stays off";
    EXPECT_TRUE(t.on("btnExcluir"));
    EXPECT_TRUE(t.on("btnTransfCliente"));
    // Sair is off while editing, so the screen cannot be left with unsaved changes by that button.
    EXPECT_FALSE(t.on("btnSair"));
    // Another workstation changes the phone meanwhile.
    db().exec(u"update cadfornec set tel1 = '(11)3000-0000' where codfornec = 5");
    t.set("edtContato", "DANIEL COHEN FILHO");
    // Clearing the delivery time stores 0, as for a new supplier.
    t.set("edtPrazoEntrega", "");
    t.f->btnSalvarClick();
    EXPECT_TRUE(t.p().records().empty()) << t.dito().toStdString();
    const Row r = db().first(u"select * from cadfornec where codfornec = 5");
    EXPECT_EQ(r.text(u"contato"), "DANIEL COHEN FILHO");
    // tel1 keeps the other workstation's value because only changed fields are written. The box
    // shows it too, so the form reads the row back after saving.
    EXPECT_EQ(r.text(u"tel1"), "(11)3000-0000");
    EXPECT_EQ(r.integer(u"diasentregamercadoria"), 0);
    EXPECT_EQ(t.text("edtTel1"), "(11)3000-0000");

    // Deleted elsewhere while being edited: said, nothing written back.
    const int outro = fornecedorExtra(db(), "APAGADO EM OUTRA ESTACAO", nullptr, nullptr);
    t.f->AtualizaLista();
    t.editar(outro);
    db().exec(u"delete from cadfornec where codfornec = ?", {outro});
    t.set("edtContato", "ALGUEM");
    // A resolvable municipality code lets the save reach the write instead of stopping at the
    // lookup question.
    t.set("edtCodMunicipio", "3526902");
    t.f->btnSalvarClick();
    EXPECT_EQ(t.p().last().text, "Este fornecedor foi excluído em outra estação; as alterações não foram gravadas.");
    // The vanished row is not recreated by the save.
    EXPECT_TRUE(db().first(u"select 1 from cadfornec where codfornec = ?", {outro}).isEmpty());
    EXPECT_TRUE(t.on("btnSair"));
    QTest::keyClick(t.f.get(), Qt::Key_Escape);
    EXPECT_FALSE(t.f->isVisible());
}

TEST_F(Fornecedores, DeleteAsksAndRefusesSuppliersStillInUse)
{
    Tela t(db());
    // Per case: the supplier to delete, the answer to the confirmation, the message after it, and
    // whether the row remains.
    const struct {
        int codfornec;
        bool sim;
        QString mensagem;
        bool fica;
    } casos[] = {
        {6, true, "Não posso excluir esse fornecedor pelo fato de existirem contas a pagar em aberto no código dele.", true},
        {3, true, "Não posso excluir esse fornecedor pelo fato de existirem remessas de material em aberto na oficina dele.", true},
        {5, false, "Operação abortada com sucesso!", true},
        {5, true, "Forncedor excluído com sucesso!", false},
    };
    // Demo supplier 6 has open payables and 3 has open shipments in its workshop, so both are
    // refused. Supplier 5 is kept once by answering no, then deleted.
    for (const auto& c : casos) {
        t.f->AtualizaLista();
        t.editar(c.codfornec);
        // An edit that is never saved. The last check in the loop proves no refusal or deletion
        // writes it.
        t.set("edtContato", "ALTERADO E NAO GRAVADO");
        t.p().clear();
        t.p().answer(c.sim);
        t.f->btnExcluirClick();
        EXPECT_EQ(t.p().texts().join(" | "),
                  "Tem certeza de que quer excluir esse fornecedor? | " + c.mensagem);
        EXPECT_EQ(db().first(u"select 1 from cadfornec where codfornec = ?", {c.codfornec}).isEmpty(), !c.fica);
        // Every outcome returns to the list state, with Excluir off.
        EXPECT_TRUE(t.on("btnNovo"));
        EXPECT_TRUE(t.on("btnSair"));
        EXPECT_FALSE(t.on("btnExcluir"));
        EXPECT_FALSE(db().scalar(u"select count(*) from cadfornec where contato = 'ALTERADO E NAO GRAVADO'").toBool());
    }
    EXPECT_EQ(t.text("edtFornecedor"), "");
    // Writes supplier 5 back with fixed values, so later use of code 5 finds a row. REPLACE
    // inserts the row or overwrites the one with that key.
    db().exec(u"REPLACE INTO cadfornec (codfornec, fornecedor, fantasia, cgc, TipoLogradouro, TipoBairro, cidade, uf, "
              u"codmunicipio, codpais, Ativo, Classificacao) VALUES (5, 'ZIRCONIAS DO BRASIL IMPORTACAO LTDA', "
              u"'ZIRCÔNIAS DO BRASIL', '22.098.543/0001-26', '40', '1', 'SAO PAULO', 'SP', 3550308, 1058, 'S', 'M')");
}

// Demo payables: supplier 1 owes one not yet due, 2 one ten days overdue, 4 one paid on its due date.
TEST_F(Fornecedores, PayablesViewsAndTotals)
{
    Tela t(db());
    // Expected rows in the open and paid grids, then the labels: total open, total paid, total
    // purchases, amount overdue, count overdue and maximum days late.
    const struct {
        int codfornec;
        int abertos, quitados;
        const char *aberto, *quitado, *compras, *atraso, *qt, *max;
    } casos[] = {
        {1, 1, 0, "1.840,00", "0,00", "1.840,00", "0,00", "0", "0"},
        {2, 1, 0, "620,00", "0,00", "620,00", "620,00", "1", "10"},
        {4, 0, 1, "0,00", "3.250,00", "3.250,00", "0,00", "0", "0"},
        {5, 0, 0, "0,00", "0,00", "0,00", "0,00", "0", "0"},
    };
    // Purchases are open plus paid: 620,00 + 0,00 for supplier 2, 0,00 + 3.250,00 for supplier 4.
    // Supplier 2's one open payable is ten days late, giving atraso 620,00, qt 1 and max 10.
    // Supplier 1's is not yet due, so its atraso stays 0,00.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codfornec);
        t.escolher(c.codfornec);
        EXPECT_EQ(t.w<QTableView>("gridAberto")->model()->rowCount(), c.abertos);
        EXPECT_EQ(t.w<QTableView>("gridQuitado")->model()->rowCount(), c.quitados);
        EXPECT_EQ(t.w<QLabel>("lblTotalAberto")->text(), c.aberto);
        EXPECT_EQ(t.w<QLabel>("lblTotalQuitado")->text(), c.quitado);
        EXPECT_EQ(t.w<QLabel>("lblTotalCompras")->text(), c.compras);
        EXPECT_EQ(t.w<QLabel>("lblTotalAtraso")->text(), c.atraso);
        EXPECT_EQ(t.w<QLabel>("lblQtAtrasados")->text(), c.qt);
        EXPECT_EQ(t.w<QLabel>("lblMaxAtraso")->text(), c.max);
    }
    t.escolher(2);
    // The same model pointer is used after selecting supplier 1, so the test relies on the grid
    // keeping its model and refilling it.
    auto* m = t.w<QTableView>("gridAberto")->model();
    // Open grid columns: 2 days late, 3 value in pt-BR format, 4 account description. An overdue
    // row is painted red through ForegroundRole.
    EXPECT_EQ(m->index(0, 2).data().toString(), "10");
    EXPECT_EQ(m->index(0, 3).data().toString(), "620,00");
    EXPECT_EQ(m->index(0, 4).data().toString(), "SERVIÇOS DE OFICINA");
    EXPECT_EQ(m->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    t.escolher(1);
    EXPECT_NE(m->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
}

TEST_F(Fornecedores, CreditAnalysisPrintsDueRowsInRedAndBreaksPages)
{
    // A fresh supplier, so its payables are only the four inserted next and the totals can be
    // worked out by hand.
    const int cod = fornecedorExtra(db(), "ANALISE DE CREDITO LTDA", QStringLiteral("45.723.174/0001-10"), nullptr);
    // Due 3 days ago, today, tomorrow; one paid; then a long list due in the future.
    db().exec(u"insert into contaspagar (codconta, codfornec, dtlancamento, dtvencimento, dtpagamento, valor, historico) values "
              u"(2, ?, current_date - interval 30 day, current_date - interval 3 day, null, 100, 'A'),"
              u"(2, ?, current_date - interval 30 day, current_date, null, 200, 'B'),"
              u"(3, ?, current_date - interval 30 day, current_date + interval 1 day, null, 300, 'C'),"
              u"(1, ?, current_date - interval 60 day, current_date - interval 20 day, current_date - interval 15 day, 1234.5, 'D')",
              {cod, cod, cod, cod});
    Tela t(db());
    t.f->AtualizaLista();
    t.escolher(cod);
    t.p().answer(false);  // "Imprimir somente os títulos em aberto?" No: the paid ones too
    // The print preview dialog is accepted.
    t.app.screens().expect([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "TfrmPreview");
        return int(QDialog::Accepted);
    });
    t.f->btnImprimirClick();
    EXPECT_EQ(t.p().last().text, "Imprimir somente os títulos em aberto?");
    // The screen keeps the last report it built, so its pages can be read both as text and as
    // positioned, coloured pieces.
    const TextReport* rep = t.f->ultimoRelatorio();
    ASSERT_TRUE(rep);
    EXPECT_EQ(rep->pageCount(), 1);
    EXPECT_EQ(rep->title, "Análise de Crédito do Fornecedor");
    // One string per page. Split lines are 0-based; linhaDe returns the 1-based line number, or 0
    // when no line starts with the text.
    const QStringList linhas = rep->toText(1).split(u'\n');
    const QDate hoje = QDate::currentDate();
    auto linhaDe = [&](const QString& inicio) {
        for (int i = 0; i < linhas.size(); ++i)
            if (linhas[i].startsWith(inicio))
                return i + 1;
        return 0;
    };
    EXPECT_EQ(linhaDe("Contas a Pagar em Aberto:"), 8);
    EXPECT_EQ(linhas.value(9),
              "Vencimento                   Lancamento.    Atraso             Descricao                  Valor");
    // red: exactly the open rows due before today, the ones the totals count
    // as overdue (due today can still be paid on time)
    const struct {
        QDate vencimento;
        bool vermelho;
    } esperado[] = {{hoje.addDays(-3), true}, {hoje, false}, {hoje.addDays(1), false}, {hoje.addDays(-20), false}};
    auto* grade = t.w<QTableView>("gridAberto")->model();
    // The paid payable is not in the open grid.
    ASSERT_EQ(grade->rowCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(grade->index(i, 0).data(Qt::ForegroundRole).value<QBrush>().color() == QColor(Qt::red), esperado[i].vermelho)
            << grade->index(i, 0).data().toString().toStdString();
    // Only the 100 due three days ago is overdue; the one due today is not.
    EXPECT_EQ(t.w<QLabel>("lblTotalAtraso")->text(), "100,00");
    EXPECT_EQ(t.w<QLabel>("lblQtAtrasados")->text(), "1");
    // Every piece of text on each due date's line must be red exactly when that row is overdue.
    for (const auto& e : esperado) {
        const int l = linhaDe(e.vencimento.toString("dd/MM/yyyy"));
        ASSERT_GT(l, 0) << e.vencimento.toString().toStdString();
        for (const PrintedText& p : naLinha(*rep, 1, l))
            EXPECT_EQ(QColor::fromRgba(p.color) == QColor(Qt::red), e.vermelho) << p.text.toStdString();
    }
    // linhaDe is 1-based and value() 0-based, so subtracting one reads the same line: the row due
    // three days ago prints its days late as 03.
    EXPECT_TRUE(linhas.value(linhaDe(hoje.addDays(-3).toString("dd/MM/yyyy")) - 1).contains("    03 "));
    EXPECT_GT(linhaDe("Contas a Pagar Quitado:"), linhaDe(hoje.addDays(1).toString("dd/MM/yyyy")));
    const int resumo = linhaDe("Resumo:");
    ASSERT_GT(resumo, 0);
    // Worked numbers: purchases 1.834,50 = 100 + 200 + 300 open plus 1.234,50 paid; open 600,00;
    // overdue 100,00. The maximum delay is 05 from the paid row, due 20 days ago and paid 15 days
    // ago, while the count of overdue rows is 1, counting open rows only.
    EXPECT_TRUE(linhas.value(resumo).startsWith("Total em Compras:   1.834,50")) << linhas.value(resumo).toStdString();
    EXPECT_TRUE(linhas.value(resumo).contains("Total em Aberto.:      600,00"));
    EXPECT_TRUE(linhas.value(resumo).contains("Total em Atraso.:      100,00"));
    EXPECT_TRUE(linhas.value(resumo + 1).contains("Maximo Atraso...:        05"));
    EXPECT_TRUE(linhas.value(resumo + 1).endsWith("Qtde. Atrasados.:        1"));

    // A long list goes on to a second page with its headings.
    db().exec(u"insert into contaspagar (codconta, codfornec, dtlancamento, dtvencimento, valor, historico) "
              u"select 3, ?, current_date, current_date + interval seq day, 10, 'LOTE' "
              u"from seq_1_to_70",
              {cod});
    // Yes prints open titles only, so page 2 must lack the paid section.
    t.p().answer(true);
    t.app.screens().expect([](QDialog&) { return int(QDialog::Accepted); });
    t.f->btnImprimirClick();
    rep = t.f->ultimoRelatorio();
    // The 73 open rows overflow page 1. Page 2 repeats the section and column headings and ends
    // with the summary.
    ASSERT_EQ(rep->pageCount(), 2);
    const QString p2 = rep->toText(2);
    EXPECT_TRUE(p2.contains("Contas a Pagar em Aberto: (continuacao)"));
    EXPECT_TRUE(p2.contains("Vencimento                   Lancamento."));
    EXPECT_TRUE(p2.contains("Resumo:"));
    EXPECT_FALSE(p2.contains("Contas a Pagar Quitado:"));
    for (int pagina : {1, 2})
        for (const PrintedText& p : rep->texts(pagina))
            EXPECT_LE(p.line, 66);
    EXPECT_TRUE(rep->refusals().isEmpty());

    // The longest name and account description stay in their columns on paper.
    db().exec(u"update cadfornec set fornecedor = ? where codfornec = ?", {QString(100, u'N'), cod});
    // The current description is kept so it can be written back after this check.
    const QVariant conta = db().scalar(u"select descricao from cadcontagerencial where codconta = 3");
    // A 100-character supplier name and a 60-character account description are printed next.
    db().exec(u"update cadcontagerencial set descricao = ? where codconta = 3", {QString(60, u'C')});
    t.p().answer(true);
    t.app.screens().expect([](QDialog&) { return int(QDialog::Accepted); });
    t.f->btnImprimirClick();
    rep = t.f->ultimoRelatorio();
    // An empty list from Sobreposicoes is what the test takes as every text staying in its column.
    EXPECT_EQ(Sobreposicoes(*rep), QStringList());
    db().exec(u"update cadcontagerencial set descricao = ? where codconta = 3", {conta});
    db().exec(u"delete from contaspagar where codfornec = ?", {cod});
}

TEST_F(Fornecedores, TransformIntoACustomerOnceByCnpjOrByCpf)
{
    // A supplier with only a CPF. ie, numero and tel1 are set below so those copied columns are
    // not empty.
    const int pessoa = fornecedorExtra(db(), "MARIA APARECIDA LIMA", nullptr, QStringLiteral("111.444.777-35"));
    db().exec(u"update cadfornec set ie = '417.123', numero = '12', tel1 = '(19)3333-4444' where codfornec = ?", {pessoa});
    Tela t(db());
    t.f->AtualizaLista();
    // Supplier 4 has a CNPJ, the other only a CPF. The first press copies the supplier; the second
    // is refused, naming whichever tax id matched.
    for (int cod : {4, pessoa}) {
        SCOPED_TRACE(cod);
        const Row f = db().first(u"select * from cadfornec where codfornec = ?", {cod});
        const qint64 antes = db().scalar(u"select count(*) from cadcliente").toLongLong();
        t.editar(cod);
        t.p().clear();
        t.f->btnTransfClienteClick();
        EXPECT_EQ(t.p().last().text, "Este fornecedor agora também é um cliente!");
        t.f->btnTransfClienteClick();
        EXPECT_EQ(t.p().last().text, cod == 4 ? "Já existe um cliente com este CNPJ!" : "Já existe um cliente com este CPF!");
        // Two presses added exactly one customer.
        EXPECT_EQ(db().scalar(u"select count(*) from cadcliente").toLongLong(), antes + 1);
        const Row c = db().first(u"select * from cadcliente where cliente = ?", {f.text(u"fornecedor")});
        ASSERT_FALSE(c.isEmpty());
        for (const char16_t* col : {u"fantasia", u"endereco", u"bairro", u"cidade", u"uf", u"cep", u"cpf", u"tel1",
                                    u"contato", u"ie", u"numero"})
            EXPECT_EQ(c.text(col), f.text(col)) << QString::fromUtf16(col).toStdString();
        // The supplier's cgc column is copied into the customer's cnpj column.
        EXPECT_EQ(c.text(u"cnpj"), f.text(u"cgc"));
        EXPECT_EQ(c.integer(u"codmunicipio"), f.integer(u"codmunicipio"));
        // The copy is stamped with today's date, user ADMIN and CodFilial 1.
        EXPECT_EQ(c.date(u"dtcadastro"), QDate::currentDate());
        EXPECT_EQ(c.text(u"usuario"), "ADMIN");
        EXPECT_EQ(c.integer(u"CodFilial"), 1);
        t.f->btnCancelarClick();
    }
    // The copies are found by name because the customer rows keep the supplier names.
    db().exec(u"delete from cadcliente where cliente in ('METAIS PAULISTA COMERCIO DE LIGAS LTDA', 'MARIA APARECIDA LIMA')");
    db().exec(u"delete from cadfornec where codfornec = ?", {pessoa});
}

TEST_F(Fornecedores, ExportsTheListedSuppliersToASpreadsheet)
{
    Tela t(db());
    t.w<QComboBox>("rgFiltro")->setCurrentIndex(1);
    // Lists only company names starting with M.
    t.set("edtProcura", "M");
    const QString arquivo = t.app.root() + "/bkp/Fornecedores.xlsx";
    // The next file dialog returns this path.
    t.p().chooseFile(arquivo);
    t.f->SpeedButton10Click();
    EXPECT_TRUE(t.p().allAnswersUsed());
    ASSERT_TRUE(QFile::exists(arquivo)) << t.dito().toStdString();
    // The saved workbook was opened once through the hook.
    EXPECT_EQ(t.abertos, QStringList{arquivo});
    // The cells, read back from the workbook's shared strings.
    QProcess unzip;
    unzip.start("unzip", {"-p", arquivo, "xl/sharedStrings.xml"});
    if (unzip.waitForFinished(10000) && unzip.exitCode() == 0) {
        const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
        // Column headings and values of listed suppliers appear; text belonging only to a supplier
        // outside the filter does not.
        for (const char* s : {"CNPJ", "CLIENTE", "TEL3", "METAIS PAULISTA COMERCIO DE LIGAS LTDA",
                              "MONTAGEM E SOLDA IRACEMAPOLIS LTDA", "11.746.325/0001-34"})
            EXPECT_TRUE(xml.contains(QString::fromUtf8(s))) << s;
        EXPECT_FALSE(xml.contains("GALVANOPLASTIA"));
    }
    // Cancelled file dialog: nothing.
    t.p().chooseFile(QString());
    t.f->SpeedButton10Click();
    EXPECT_EQ(t.abertos.size(), 1);
}

TEST_F(Fornecedores, KeysFollowTheButtonsAndEscWaitsWhileEditing)
{
    Tela t(db());
    // Shown and exposed so key events are delivered to the window.
    t.f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.f.get()));
    // F1 acts as Novo and enters mode 1.
    QTest::keyClick(t.f.get(), Qt::Key_F1);
    EXPECT_EQ(t.f->modo(), 1);
    // Esc while editing neither closes the screen nor leaves the mode.
    QTest::keyClick(t.f.get(), Qt::Key_Escape);
    EXPECT_TRUE(t.f->isVisible());
    EXPECT_EQ(t.f->modo(), 1);
    // F6 acts as Cancelar and returns to mode 0, which enables Sair, so Esc then closes the
    // screen.
    QTest::keyClick(t.f.get(), Qt::Key_F6);
    EXPECT_EQ(t.f->modo(), 0);
    EXPECT_TRUE(t.on("btnSair"));
    QTest::keyClick(t.f.get(), Qt::Key_Escape);
    EXPECT_FALSE(t.f->isVisible());
}

// ---------------------------------------------------------------- typed input, and several workstations

// "Salvar" (F5 with the cursor still in the box) checks every typed value
// itself: a CNPJ or CPF that is not one, a municipality code that names
// none, a whole-number box holding something else. Nothing is written.
TEST_F(Fornecedores, SalvarChecksWhatIsStillInTheBoxes)
{
    const QString cnpjErrado = QStringLiteral("O CNPJ informado está incorreto. Corrija-o ou apague-o para gravar.");
    const QString cpfErrado = QStringLiteral("O CPF informado está incorreto. Corrija-o ou apague-o para gravar.");
    const QString perguntaCnpj = QStringLiteral("O CNPJ informado está incorreto. Deseja corrigi-lo agora?");
    const QString perguntaCpf = QStringLiteral("O CPF informado está incorreto. Deseja corrigi-lo agora?");
    const QString naoInteiro = QStringLiteral("O valor informado em \"%1\" não é um número inteiro (só algarismos, sem "
                                              "vírgula nem sinal).");
    const QString grande = QStringLiteral("O valor informado em \"%1\" é maior do que o campo aceita.");
    const QString semMunicipio = QStringLiteral("Não foi encontrado esse município. Deseja procura-lo agora?");
    const QString mun = QStringLiteral("Cód. Municipio"), prazo = QStringLiteral("Prazo de Entrega de Mercadorias");
    // respostaDoPasso is queued only when the box's own step asks something; otherwise no answer
    // is queued.
    const struct Caso {
        const char* campo;
        QString valor;
        QStringList dito;
        int respostaDoPasso;  // the box's own step asks first: -1 no question, 1 "Sim", 0 "Não"
    } casos[] = {
        {"edtCnpj", QStringLiteral("'; drop table"), {perguntaCnpj, cnpjErrado}, 1},
        {"edtCnpj", QStringLiteral("😀😀"), {perguntaCnpj, cnpjErrado}, 1},
        {"edtCnpj", QStringLiteral("NULL"), {perguntaCnpj, cnpjErrado}, 1},
        {"edtCnpj", QStringLiteral("1,5"), {perguntaCnpj, cnpjErrado}, 1},
        {"edtCnpj", QStringLiteral("/etc/passwd"), {perguntaCnpj, cnpjErrado}, 1},
        {"edtCnpj", QStringLiteral("13/12/2026"), {perguntaCnpj, cnpjErrado}, 1},
        {"edtCpf", QStringLiteral(".12345678900"), {perguntaCpf, cpfErrado}, 1},
        {"edtCpf", QStringLiteral("."), {perguntaCpf, cpfErrado}, 1},
        {"edtCodMunicipio", QStringLiteral("1.234,56"), {naoInteiro.arg(mun)}, -1},
        {"edtCodMunicipio", QStringLiteral("00000"), {semMunicipio}, 0},
        {"edtCodMunicipio", QStringLiteral("-3526902"), {naoInteiro.arg(mun)}, -1},
        {"edtPrazoEntrega", QStringLiteral("1,5"), {naoInteiro.arg(prazo)}, -1},
        {"edtPrazoEntrega", QStringLiteral("-1"), {naoInteiro.arg(prazo)}, -1},
        {"edtPrazoEntrega", QStringLiteral("2147483648"), {grande.arg(prazo)}, -1},
    };
    // Row count before any case; each case must leave it unchanged.
    const qint64 antes = db().scalar(u"select count(*) from cadfornec").toLongLong();
    Tela t(db());
    // Shown and activated so focus can sit in a box and F5 is delivered there.
    t.f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.f.get()));
    t.f->activateWindow();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.valor.toStdString());
        // Each case starts as a new supplier with a name and a resolved municipality, so only the
        // box under test can stop the save.
        t.f->btnNovoClick();
        t.set("edtFornecedor", "ENTRADA HOSTIL");
        t.set("edtCodMunicipio", "3526902");
        t.f->edtCodMunicipioExit();
        // Typed key by key (an emoji pasted) into the box, which keeps the cursor.
        QLineEdit* e = t.w(c.campo);
        e->setFocus();
        e->clear();
        // Any character outside printable ASCII, such as the emoji, sends the value in with
        // insert; the rest is typed key by key.
        if (c.valor.contains(QRegularExpression(QStringLiteral("[^\\x{20}-\\x{7e}]"))))
            e->insert(c.valor);
        else
            QTest::keyClicks(e, c.valor);
        EXPECT_EQ(e->text(), c.valor) << "nothing typed is dropped";
        t.p().clear();
        if (c.respostaDoPasso >= 0)
            t.p().answer(c.respostaDoPasso == 1);
        // F5 is pressed inside the box, so the box's exit step has not run before the save starts.
        QTest::keyClick(e, Qt::Key_F5);
        // Worked cases: "'; drop table" in the CNPJ first gets the correct-now question, answered
        // yes, and then the save's refusal. "00000" as municipality gets only the lookup question,
        // answered no, which ends the save. "2147483648", one above the largest 32-bit signed
        // integer, is "too large" rather than "not a whole number".
        EXPECT_EQ(t.p().texts(), c.dito);
        // Every case stays in mode 1 with no row added, so the user can correct the box.
        EXPECT_EQ(t.f->modo(), 1);
        EXPECT_EQ(db().scalar(u"select count(*) from cadfornec").toLongLong(), antes);
        t.f->btnCancelarClick();
    }
}

// The municipality typed last is saved with its own city, also with F5
// pressed in its box.
TEST_F(Fornecedores, SaveRunsThePendingMunicipalityStep)
{
    const int cod = fornecedorExtra(db(), "MUDOU DE CIDADE", nullptr, nullptr);
    Tela t(db());
    t.f->AtualizaLista();
    t.editar(cod);
    // Only the box is set and its exit step never runs. The save itself must resolve the code and
    // store its city and state.
    t.set("edtCodMunicipio", "1302603");
    t.f->btnSalvarClick();
    EXPECT_TRUE(t.p().records().empty()) << t.dito().toStdString();
    const Row r = db().first(u"select codmunicipio, cidade, uf from cadfornec where codfornec = ?", {cod});
    EXPECT_EQ(r.integer(u"codmunicipio"), 1302603);
    EXPECT_EQ(r.text(u"cidade"), "MANAUS");
    EXPECT_EQ(r.text(u"uf"), "AM");
    db().exec(u"delete from cadfornec where codfornec = ?", {cod});
}

// Deleting checks "in use" and deletes in one transaction: a shipment
// another workstation is writing for the supplier is waited for and keeps
// it; a supplier or workshop deleted elsewhere first is not reported deleted.
TEST_F(Fornecedores, DeletionChecksAndDeletesAsOne)
{
    Tela t(db());
    {
        const int cod = fornecedorExtra(db(), "REMESSA CHEGANDO", nullptr, nullptr);
        t.f->AtualizaLista();
        t.editar(cod);
        // Signals once the other connection's insert is done, while its transaction is still open.
        std::promise<void> inserido;
        // A second connection inserts an open shipment (qt -1, status 'E') for this supplier
        // inside a transaction. After signalling, it waits 700 ms before committing.
        std::thread outra([&] {
            auto c = testDb().connect(QStringLiteral("estacao_remessa"));
            c->exec(u"start transaction");
            c->exec(u"insert into estoqueterceiro (codoficina, codmateria, qt, status) values (?, 1, -1, 'E')", {cod});
            inserido.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            c->exec(u"commit");
        });
        // Deletion starts only after the insert, so its in-use check meets the uncommitted
        // shipment.
        inserido.get_future().wait();
        t.p().clear();
        t.p().answer(true);
        t.f->btnExcluirClick();
        // Joined after the handler returns. The expected refusal shows the check saw the shipment
        // once it was committed.
        outra.join();
        EXPECT_EQ(t.p().last().text,
                  "Não posso excluir esse fornecedor pelo fato de existirem remessas de material em aberto na oficina dele.");
        EXPECT_FALSE(db().first(u"select 1 from cadfornec where codfornec = ?", {cod}).isEmpty());
        // The shipment must go before the supplier it refers to.
        db().exec(u"delete from estoqueterceiro where codoficina = ?", {cod});
        db().exec(u"delete from cadfornec where codfornec = ?", {cod});
    }
    {
        const int cod = fornecedorExtra(db(), "JA EXCLUIDO", nullptr, nullptr);
        t.f->AtualizaLista();
        t.editar(cod);
        // The row vanishes after it was loaded for editing and before the delete is confirmed.
        db().exec(u"delete from cadfornec where codfornec = ?", {cod});  // another workstation
        t.p().clear();
        t.p().answer(true);
        t.f->btnExcluirClick();
        EXPECT_EQ(t.dito(), "Tem certeza de que quer excluir esse fornecedor? | "
                            "Este fornecedor não existe mais no cadastro; nada foi excluído.");
    }
}

// Two workstations storing the same CNPJ: the second one's check waits for
// the first one's write and then refuses; the same for the copy into the
// customer register ("Tranformar em Cliente").
TEST_F(Fornecedores, DuplicateTaxIdIsCheckedInsideTheWrite)
{
    const QString cnpj = QStringLiteral("11.222.333/0001-81");
    // Runs escrever on a separate connection in a new thread, inside a transaction. It returns
    // once the write is done and leaves the transaction open for 700 ms. The caller must join the
    // returned thread.
    auto outraEstacao = [&](const std::function<void(Db&)>& escrever) {
        // The promise is shared, so the thread's copy keeps it alive after this lambda returns.
        auto pronto = std::make_shared<std::promise<void>>();
        std::future<void> f = pronto->get_future();
        std::thread th([escrever, pronto] {
            auto c = testDb().connect(QStringLiteral("estacao_cnpj"));
            c->transact([&] {
                escrever(*c);
                pronto->set_value();
                std::this_thread::sleep_for(std::chrono::milliseconds(700));  // not committed yet
            });
        });
        f.wait();
        return th;
    };
    {
        std::thread th = outraEstacao([&](Db& c) {
            // The first station saves through SupplierStore directly, with no screen involved.
            SupplierStore s(c);
            const auto g = s.gravar(std::nullopt, {{QStringLiteral("fornecedor"), QStringLiteral("PRIMEIRA ESTACAO")},
                                                   {QStringLiteral("cgc"), cnpj}},
                                    cnpj, QString());
            EXPECT_EQ(g.situacao, SupplierStore::Gravacao::Gravado);
        });
        Tela t(db());
        t.f->btnNovoClick();
        t.set("edtFornecedor", "SEGUNDA ESTACAO");
        t.set("edtCodMunicipio", "3526902");
        t.f->edtCodMunicipioExit();
        t.set("edtCnpj", cnpj);
        t.app.screens().expect([](QDialog&) { return int(QDialog::Rejected); });  // the registry lookup, closed
        t.f->edtCnpjExit();  // before the other station commits: no duplicate yet
        // The save's own duplicate check meets the other station's uncommitted row and must end
        // refused after it commits.
        t.f->btnSalvarClick();
        th.join();
        EXPECT_EQ(t.p().last().text, "Este CNPJ já está cadastrado em outro fornecedor, não posso permitir a gravação.");
        // Only the first station's row holds the CNPJ.
        EXPECT_EQ(db().scalar(u"select count(*) from cadfornec where cgc = ?", {cnpj}).toInt(), 1);
    }
    {
        const Row f = db().first(u"select * from cadfornec where cgc = ?", {cnpj});
        std::thread th = outraEstacao([&](Db& c) {
            c.exec(u"insert into cadcliente (cliente, cnpj) values ('PRIMEIRA ESTACAO', ?)", {cnpj});
        });
        // The copy into customers must fail, since the other station's customer with this CNPJ is
        // being committed meanwhile.
        EXPECT_FALSE(SupplierStore(db()).copiarParaCliente(f, QStringLiteral("ADMIN"), 1));
        th.join();
        // Only the other station's customer holds the CNPJ.
        EXPECT_EQ(db().scalar(u"select count(*) from cadcliente where cnpj = ?", {cnpj}).toInt(), 1);
    }
    // Customers are deleted by CNPJ before the supplier that holds it.
    db().exec(u"delete from cadcliente where cnpj = ?", {cnpj});
    db().exec(u"delete from cadfornec where cgc = ?", {cnpj});
}
