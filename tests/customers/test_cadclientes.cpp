/*
 * Tests for the customer registration form TfrmCadClientes, run against a test database loaded
 * with demo data. Each test builds the form through the Tela helper, which finds widgets by object
 * name, records the web addresses the form would open and answers its questions from a
 * ScriptedPrompter queue. A test queues an answer before each call that asks something. It then
 * calls the form's click and exit handlers directly, or sends keys to the shown window, and checks
 * enabled states, prompt records and the rows written. The later tests use a second connection,
 * sometimes on its own thread, to act as another workstation changing the same rows meanwhile.
 */
#include "CustomerStore.h"
#include "HttpStub.h"
#include "TestApp.h"
#include "TestDb.h"
#include "frmCadClientes.h"
#include "frmConsultaCNPJ.h"
#include "frmProcMunicipios.h"
#include "registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {
// The screen with its helpers for tests: widgets by name, no browser.
struct Tela {
    // Declared before f, so it is built first and, because members are destroyed in reverse order,
    // the form is destroyed before the context it was given.
    TestApp app;
    // Held by pointer so the constructor body can build the form only after app is ready and pass
    // it app.ctx().
    std::unique_ptr<TfrmCadClientes> f;
    // Every address the form asks to open lands here instead of in a browser, in click order.
    QList<QUrl> abertas;

    // The lambda captures this, so it appends to this Tela's own abertas list. pastasDoPrograma
    // points at the test root, where ListSearchesFiltersAndPages drops its multi.txt file.
    explicit Tela(Db& db) : app(db)
    {
        f = std::make_unique<TfrmCadClientes>(app.ctx());
        f->abrirNavegador = [this](const QUrl& u) { abertas << u; };
        f->pastasDoPrograma = {app.root()};
    }
    // Looks up a child of the form by object name, defaulting to QLineEdit. A missing name is
    // reported with the name as the failure message. The name goes through fromLatin1, so only
    // plain ASCII object names are meant.
    template <class W = QLineEdit>
    W* w(const char* nome)
    {
        W* x = f->findChild<W*>(QString::fromLatin1(nome));
        EXPECT_TRUE(x) << nome;
        return x;
    }
    void set(const char* nome, const QString& texto) { w(nome)->setText(texto); }
    QString text(const char* nome) { return w(nome)->text(); }
    // "on" means enabled, not visible; the tests read a button's state this way instead of
    // clicking it.
    bool on(const char* botao) { return w<QPushButton>(botao)->isEnabled(); }
    // Answers queued here are taken in order by the questions the form asks; records() and texts()
    // hold what it showed.
    ScriptedPrompter& p() { return app.prompter(); }

    // A complete person record, as a user fills it in after "Novo".
    void pessoa(const QString& nome, const QString& cpf)
    {
        p().answer(true);  // "Esse cliente é PESSOA FÍSICA?"
        // Novo takes the queued yes, so the CPF box opens and the CNPJ box closes, as
        // CreatesAPersonCustomer checks.
        f->btnNovoClick();
        set("edtCpf", cpf);
        // setText does not run the box's exit step, so it is called by hand. A valid, unused CPF
        // asks nothing here, which is why CreatesAPersonCustomer finds exactly one prompt record,
        // the Novo question, after pessoa.
        f->edtCpfExit();
        set("edtCliente", nome);
        set("edtRG", "12.345.678-9");
        set("edtOrgExp", "SSP/SP");
        set("edtDtEmissao", "10/01/2015");
        set("edtEndereco", "RUA BARAO DE CAMPINAS");
        set("edtNumero", "120");
        set("edtBairro", "CENTRO");
        set("edtCodMunicipio", "3526902");
        // Code 3526902 fills the city, country and country code; CreatesAPersonCustomer expects
        // LIMEIRA, BRASIL and 1058 afterwards.
        f->edtCodMunicipioExit();
        set("edtCEP", "13.480-100");
        set("edtTel1", "(19)99876-5432");
        set("edtDtNascimento", "12/05/1988");
    }
    // The where text is pasted into the SQL as is, so only constant conditions go there; values
    // travel through ps as bound parameters.
    qint64 contar(const QString& where, const Params& ps = {})
    {
        return app.ctx().db.scalar(QStringLiteral("select count(*) from cadcliente where ") + where, ps).toLongLong();
    }
};

// Sets CriticaCadCli for company 1. With "S" a save stops at the first missing field
// (RequiredFieldsWhenTheBranchAsksForThem); with "N" only the municipality is demanded
// (WithoutTheCheckOnlyTheMunicipalityIsRequired).
void critica(Db& db, const char* valor)
{
    db.exec(u"update cadparametos set CriticaCadCli = ? where codempresa = 1", {valor});
}
}  // namespace

// The demo data brings existing customers whose CPF and CNPJ the duplicate tests type again, plus
// salesmen and regions for the list filters.
class Clientes : public DbSuite<TestDb::WithDemo> {
protected:
    // Every test starts with the checks on. Tests that fill only a few fields call critica(db(),
    // "N") themselves.
    void SetUp() override { critica(db(), "S"); }
};

TEST_F(Clientes, OpensOnTheListWithOnlyNovoAndSair)
{
    Tela t(db());
    // left(20) takes exactly the length of "Cadastro de Clientes", so anything the title adds
    // after it is ignored.
    EXPECT_EQ(t.f->windowTitle().left(20), "Cadastro de Clientes");
    EXPECT_TRUE(t.on("btnNovo"));
    EXPECT_TRUE(t.on("btnSair"));
    for (const char* b : {"btnAlterar", "btnSalvar", "btnCancelar", "btnExcluir", "btnFornecedor", "sbFiaCliente1"})
        EXPECT_FALSE(t.on(b)) << b;
    // The form opens on the listing tab, not on the record.
    EXPECT_EQ(t.w<QTabWidget>("PageControl1")->currentWidget()->objectName(), "tsListagem");
    // The count label shows the whole table, not just the rows loaded.
    EXPECT_EQ(t.w<QLabel>("lblQuantidade")->text(), QString::number(db().scalar(u"select count(*) from cadcliente").toInt()));
    EXPECT_FALSE(t.w("edtCliente")->isEnabled());
    // Whatever else the form disables, the state registration box is left open.
    EXPECT_TRUE(t.w("edtIE")->isEnabled());  // switching the record off leaves the state registration open
    // boxes carry their column's length
    EXPECT_EQ(t.w("edtCliente")->maxLength(), 100);
    // Each length matches the one noted for its column: name 100, phone 20, state 2.
    EXPECT_EQ(t.w("edtTel1")->maxLength(), 20);
    EXPECT_EQ(t.w("edtUF")->maxLength(), 2);
    // the branch uses the points programme
    EXPECT_FALSE(t.w<QCheckBox>("DBCheckBox1")->isHidden());
}

TEST_F(Clientes, CreatesAPersonCustomer)
{
    // Dropping Telefone first means the information_schema check near the end can only pass if the
    // save created the table with its Enviado column.
    db().exec(u"drop table if exists Telefone");
    Tela t(db());
    t.pessoa("JOANA MARTINS PRADO", "123.456.789-09");
    EXPECT_TRUE(t.w("edtCpf")->isEnabled());
    EXPECT_FALSE(t.w("edtCNPJ")->isEnabled());
    // Sair stays off as long as a record is being entered.
    EXPECT_FALSE(t.on("btnSair"));
    EXPECT_EQ(t.text("edtCidade"), "LIMEIRA");
    EXPECT_EQ(t.text("edtPais"), "BRASIL");
    EXPECT_EQ(t.text("edtCodPais"), "1058");
    // Exactly one prompt, the Novo question, shows that pessoa's CPF and municipality steps asked
    // nothing. On failure every text shown is printed.
    EXPECT_TRUE(t.p().records().size() == 1) << t.p().texts().join(" | ").toStdString();
    t.f->btnSalvarClick();
    // No queued answer may be left over, so the save asked nothing unexpected.
    EXPECT_TRUE(t.p().allAnswersUsed());

    const Row r = db().first(u"select * from cadcliente where cpf = '123.456.789-09'");
    ASSERT_FALSE(r.isEmpty()) << t.p().texts().join(" | ").toStdString();
    // The key the database generated is the one the form now holds and shows in edtCodCli.
    EXPECT_EQ(r.integer(u"codcli"), t.f->codcliAtual());
    EXPECT_EQ(t.text("edtCodCli"), QString::number(t.f->codcliAtual()));
    EXPECT_EQ(r.text(u"cliente"), "JOANA MARTINS PRADO");
    EXPECT_EQ(r.text(u"cep"), "13.480-100");
    EXPECT_EQ(r.text(u"tel1"), "(19)99876-5432");
    // The birth date is stored as a date, while the RG issue date on the next line stays the text
    // typed.
    EXPECT_EQ(r.date(u"dtnascimento"), QDate(1988, 5, 12));
    EXPECT_EQ(r.text(u"dtemissao"), "10/01/2015");
    EXPECT_EQ(r.integer(u"codmunicipio"), 3526902);
    EXPECT_EQ(r.text(u"uf"), "SP");
    // Both dates come from the save itself, so they equal the day the test runs.
    EXPECT_EQ(r.date(u"dtcadastro"), QDate::currentDate());
    EXPECT_EQ(r.date(u"dtultalteracao"), QDate::currentDate());
    EXPECT_EQ(r.text(u"usuario"), "ADMIN");
    EXPECT_EQ(r.text(u"usualteracao"), "ADMIN");
    // Branch 1 is the session's branch; the user fields take the logged-in login.
    EXPECT_EQ(r.integer(u"CodFilial"), 1);
    // These values were never typed: they are the defaults an insert writes.
    EXPECT_EQ(r.text(u"importado"), "N");
    EXPECT_EQ(r.text(u"tipovenda"), "V");
    EXPECT_EQ(r.integer(u"periodicidade"), 30);
    EXPECT_EQ(r.text(u"Bloqueado"), "N");
    EXPECT_TRUE(r.isNull(u"cnpj"));  // an untouched masked box stores nothing
    EXPECT_TRUE(r.isNull(u"limcred"));
    // Saving prepares the phone list of the mailing tools.
    EXPECT_EQ(db().scalar(u"select count(*) from information_schema.columns where table_schema = database() "
                          u"and table_name = 'Telefone' and column_name = 'Enviado'").toInt(), 1);
    // back to browsing
    EXPECT_TRUE(t.on("btnNovo"));
    EXPECT_TRUE(t.on("btnAlterar"));
    EXPECT_TRUE(t.on("btnSair"));
    EXPECT_FALSE(t.on("btnSalvar"));
    EXPECT_FALSE(t.w("edtCliente")->isEnabled());
}

TEST_F(Clientes, CreatesACompanyCustomerAndEditsIt)
{
    Tela t(db());
    // No to the person question makes the record a company: CNPJ and IE open, CPF and RG close.
    t.p().answer(false);  // a company
    t.f->btnNovoClick();
    EXPECT_TRUE(t.w("edtCNPJ")->isEnabled());
    EXPECT_TRUE(t.w("edtIE")->isEnabled());
    EXPECT_FALSE(t.w("edtCpf")->isEnabled());
    EXPECT_FALSE(t.w("edtRG")->isEnabled());
    t.set("edtCNPJ", "11.222.333/0001-81");
    // Queued for the lookup question the valid CNPJ brings; no keeps the form from opening the
    // lookup dialog.
    t.p().answer(false);  // no registry lookup
    t.f->edtCNPJExit();
    EXPECT_TRUE(t.p().said("Deseja buscar dados do cliente na RECEITA FEDERAL?"));
    EXPECT_FALSE(t.w("edtCpf")->isEnabled());
    t.set("edtCliente", "DOURADOS ACESSORIOS LTDA");
    t.set("edtFantasia", "DOURADOS");
    t.set("edtIE", "417.123.456.110");
    t.set("edtEndereco", "AVENIDA BRASIL");
    t.set("edtNumero", "55");
    t.set("edtBairro", "VILA NOVA");
    t.set("edtCodMunicipio", "3550308");
    t.f->edtCodMunicipioExit();
    EXPECT_EQ(t.text("edtCidade"), "SAO PAULO");  // accents dropped
    // The CEP comes from the municipality's general CEP when one is stored; UnknownMunicipality…
    // covers the case without one.
    EXPECT_EQ(t.text("edtCEP"), "01.000-000");     // the municipality's CEP
    t.set("edtTel1", "(11)3222-1100");
    t.set("edtDtFundacao", "01/02/2010");
    // Index 3 is stored as "LR", as the row check below expects.
    t.w<QComboBox>("cbTipoRecolhimento")->setCurrentIndex(3);
    t.set("edtPercICMS", "18,5");
    // Typed with a comma for decimals and dots for thousands: "18,5" becomes 18.5 and "2.500,00"
    // becomes 2500, and the box shows "2.500,00" again after saving.
    t.set("edtLimCred", "2.500,00");
    t.set("edtNomeContador", "CONTABIL ALFA");
    t.set("edtCidadeTransportador", "CAMPINAS");
    t.f->btnSalvarClick();
    const Row r = db().first(u"select * from cadcliente where cnpj = '11.222.333/0001-81'");
    ASSERT_FALSE(r.isEmpty()) << t.p().texts().join(" | ").toStdString();
    EXPECT_EQ(r.text(u"ie"), "417.123.456.110");
    EXPECT_EQ(r.date(u"DtFundacao"), QDate(2010, 2, 1));
    EXPECT_EQ(r.text(u"TipoRecolhimento"), "LR");
    EXPECT_EQ(r.decimal(u"percicms"), Decimal::parse(u"18.5").value());
    EXPECT_EQ(r.decimal(u"limcred"), Decimal(2500));
    EXPECT_EQ(r.text(u"nomecontador"), "CONTABIL ALFA");
    EXPECT_EQ(r.text(u"cidadetransp"), "CAMPINAS");
    EXPECT_TRUE(r.isNull(u"cpf"));
    EXPECT_EQ(t.text("edtLimCred"), "2.500,00");

    // Editing the same customer: its own CNPJ is no duplicate.
    t.f->btnAlterarClick();
    // Editing opens Excluir and closes Sair, the reverse of browsing.
    EXPECT_TRUE(t.on("btnExcluir"));
    EXPECT_FALSE(t.on("btnSair"));
    // A no is queued for the lookup question, which the exit still asks. The duplicate check
    // leaves the customer's own code out, so its own CNPJ is not reported.
    t.p().answer(false);
    t.f->edtCNPJExit();
    EXPECT_FALSE(t.p().said("Este CNPJ já está cadastrado em outro cliente, não posso permitir a gravação."));
    EXPECT_TRUE(t.on("btnSalvar"));
    t.set("edtFantasia", "DOURADOS SEMIJOIAS");
    t.f->btnSalvarClick();
    EXPECT_EQ(db().scalar(u"select fantasia from cadcliente where codcli = ?", {t.f->codcliAtual()}).toString(),
              "DOURADOS SEMIJOIAS");
    // The second save updated the same row instead of adding one.
    EXPECT_EQ(t.contar("cnpj = '11.222.333/0001-81'"), 1);
}

TEST_F(Clientes, RequiredFieldsWhenTheBranchAsksForThem)
{
    // One broken field per case: the box, the value that breaks it, and the message and caption
    // expected.
    struct Caso {
        const char* campo;
        const char* valor;
        const char* mensagem;
        const char* caption;
    };
    // Besides empty boxes, the values "RUA", "352" and "SSP" are expected to fail too, so the
    // check asks for more than any text at all.
    const Caso casos[] = {
        {"edtEndereco", "RUA", "Campo de Endereço não está preenchido", "Atenção"},
        {"edtNumero", "", "Campo de Número não está preenchido", "Atenção"},
        {"edtCEP", "", "Campo de Cep não está preenchido", "Atenção"},
        {"edtCodMunicipio", "352", "Campo de Cidade não está preenchido", "Atenção"},
        {"edtCliente", "", "Campo de Nome não está preenchido", "Atenção"},
        {"edtBairro", "", "Campo de Bairro não está preenchido", "Atenção"},
        {"edtTel1", "", "Campo de Telefone não está preenchido", "Atenção"},
        {"edtDtEmissao", "", "Campo de Data de Emissão do RG não está preenchido", "Atenção"},
        {"edtOrgExp", "SSP", "Campo de Orgão Emissor do RG não está preenchido", "Atenção"},
    };
    const qint64 antes = db().scalar(u"select count(*) from cadcliente").toLongLong();
    for (const Caso& c : casos) {
        // A fresh screen per case keeps one case's state out of the next. The same CPF can be
        // reused because no case saves.
        Tela t(db());
        t.pessoa("CLIENTE INCOMPLETO", "529.982.247-25");
        t.set(c.campo, QString::fromUtf8(c.valor));
        // Clearing drops the Novo question, so only what the save shows is counted.
        t.p().clear();
        t.f->btnSalvarClick();
        // Exactly one message means the save stops at the first missing field and reports nothing
        // else.
        ASSERT_EQ(t.p().records().size(), 1u) << c.campo << ": " << t.p().texts().join(" | ").toStdString();
        EXPECT_EQ(t.p().last().text, QString::fromUtf8(c.mensagem)) << c.campo;
        EXPECT_EQ(t.p().last().caption, QString::fromUtf8(c.caption)) << c.campo;
        EXPECT_EQ(t.p().last().kind, "info");
        EXPECT_TRUE(t.on("btnSalvar"));  // still entering
        // Mode 1 is the mode Novo sets (F1 gives it in NewUserCreatesFindsAndEditsACompany), so
        // the failed save left the record open.
        EXPECT_EQ(t.f->modo(), 1);
    }
    // None of the nine attempts reached the table.
    EXPECT_EQ(db().scalar(u"select count(*) from cadcliente").toLongLong(), antes);

    // A short RG needs neither the issue date nor the issuer; an untouched
    // birth date passes because the untouched CNPJ box counts its literals.
    Tela t(db());
    t.pessoa("CLIENTE RG CURTO", "529.982.247-25");
    // "123456" is shorter than the "12.345.678-9" pessoa typed, which is what lets the two RG
    // fields stay empty.
    t.set("edtRG", "123456");
    t.set("edtDtEmissao", "");
    t.set("edtOrgExp", "");
    t.set("edtDtNascimento", "");
    t.f->btnSalvarClick();
    // The prompts are printed on failure to show which check refused the save.
    EXPECT_EQ(t.contar("cliente = 'CLIENTE RG CURTO'"), 1) << t.p().texts().join(" | ").toStdString();
}

TEST_F(Clientes, WithoutTheCheckOnlyTheMunicipalityIsRequired)
{
    // Set before the screen is built, so this whole test runs without the required-field checks.
    critica(db(), "N");
    Tela t(db());
    t.p().answer(true);
    t.f->btnNovoClick();
    // The municipality box was never filled, so the save reaches the municipality lookup.
    t.set("edtCliente", "SO O NOME");
    // A short municipality code runs the lookup and stops the save silently.
    t.p().answer(false);  // "Deseja procura-lo agora?"
    t.f->btnSalvarClick();
    EXPECT_TRUE(t.p().said("Não foi encontrado esse município. Deseja procura-lo agora?"));
    EXPECT_EQ(t.contar("cliente = 'SO O NOME'"), 0);
    // After the refusal the code box holds "0", not the empty text it had.
    EXPECT_EQ(t.text("edtCodMunicipio"), "0");

    t.set("edtCodMunicipio", "3526902");
    t.set("edtDtNascimento", "31/02/1990");  // a date that does not exist
    t.p().clear();
    t.f->btnSalvarClick();
    // The invalid date is the only complaint, and the message names the field by its label.
    EXPECT_EQ(t.p().texts(), QStringList{"A data informada em \"Dt. Nascimento\" não é válida."});
    EXPECT_EQ(t.contar("cliente = 'SO O NOME'"), 0);

    t.set("edtDtNascimento", "");
    t.f->btnSalvarClick();
    // An empty birth date passes, and the row stores the municipality now typed.
    EXPECT_EQ(t.contar("cliente = 'SO O NOME' and codmunicipio = 3526902"), 1);
}

TEST_F(Clientes, InvalidTaxIdsAskTheQuestion)
{
    Tela t(db());
    t.p().answer(true);
    t.f->btnNovoClick();

    // Yes: the text stays for correcting and the steps go on.
    t.set("edtCpf", "123.456.789-00");
    // Cleared first so texts() holds only what this exit shows.
    t.p().clear();
    t.p().answer(true);
    // Yes means "correct it now": the wrong text stays in the box and the exit goes no further.
    t.f->edtCpfExit();
    EXPECT_EQ(t.p().texts(), QStringList{"O CPF informado está incorreto. Deseja corrigi-lo agora?"});
    EXPECT_EQ(t.p().last().caption, "Atenção");
    EXPECT_EQ(t.text("edtCpf"), "123.456.789-00");
    // The CNPJ box stays closed for a person whatever the CPF step decides.
    EXPECT_FALSE(t.w("edtCNPJ")->isEnabled());

    // No: the field is emptied, then the empty CPF gets its own question.
    t.p().clear();
    // answer returns the prompter, so the chained calls queue no for the wrong-CPF question, then
    // yes for the empty-CPF question that follows.
    t.p().answer(false).answer(true);
    t.f->edtCpfExit();
    EXPECT_EQ(t.p().texts(), (QStringList{"O CPF informado está incorreto. Deseja corrigi-lo agora?",
                                          "Não foi digitado valores no campo de CPF deseja cadastrar o cliente mesmo assim?"}));
    // Emptying a masked box leaves only its punctuation: "..-" here for the CPF and "../-" for the
    // CNPJ below.
    EXPECT_EQ(t.text("edtCpf"), "..-");
    EXPECT_FALSE(t.w("edtCNPJ")->isEnabled());  // an emptied box still counts its literals
    // Yes to the empty-CPF question keeps the record savable.
    EXPECT_TRUE(t.on("btnSalvar"));

    // The same for a CNPJ.
    t.set("edtCNPJ", "11.222.333/0001-80");
    t.p().clear();
    // Two noes: one refuses correcting the CNPJ, which empties it, and one declines the lookup
    // question asked next.
    t.p().answer(false).answer(false);
    t.f->edtCNPJExit();
    EXPECT_EQ(t.p().texts(), (QStringList{"O CNPJ informado está incorreto. Deseja corrigi-lo agora?",
                                          "Deseja buscar dados do cliente na RECEITA FEDERAL?"}));
    EXPECT_EQ(t.text("edtCNPJ"), "../-");
    // letters in the check digits never get past the box
    t.set("edtCNPJ", "12.ABC.345/01DE-35");
    t.p().clear();
    t.p().answer(false);
    t.f->edtCNPJExit();
    // Only the lookup question appears, so the wrong-CNPJ question was not asked for this text.
    EXPECT_EQ(t.p().texts(), QStringList{"Deseja buscar dados do cliente na RECEITA FEDERAL?"});
}

TEST_F(Clientes, DuplicateTaxIdsSwitchSalvarOff)
{
    Tela t(db());
    t.p().answer(true);
    t.f->btnNovoClick();
    t.set("edtCpf", "275.418.630-17");  // MARIA APARECIDA's
    // This CPF already belongs to a demo customer, so the check refuses it with a warning.
    t.f->edtCpfExit();
    EXPECT_TRUE(t.p().said("Este CPF já está cadastrado em outro cliente, não posso permitir a gravação."));
    EXPECT_EQ(t.p().last().kind, "warning");
    EXPECT_FALSE(t.on("btnSalvar"));
    t.set("edtCpf", "390.996.030-88");
    t.f->edtCpfExit();
    // A valid, unused CPF asks nothing and switches Salvar back on.
    EXPECT_TRUE(t.on("btnSalvar"));
    t.f->btnCancelarClick();

    t.p().clear();
    // No makes the next record a company.
    t.p().answer(false);
    t.f->btnNovoClick();
    t.set("edtCNPJ", "27.419.635/0001-84");  // BOUTIQUE BRILHO DE MULHER's
    t.f->edtCNPJExit();
    EXPECT_EQ(t.p().last().text, "Este CNPJ já está cadastrado em outro cliente, não posso permitir a gravação.");
    EXPECT_FALSE(t.on("btnSalvar"));
    t.set("edtCNPJ", "11.444.777/0001-61");
    // A no is queued for the lookup question the fresh CNPJ brings.
    t.p().answer(false);
    t.f->edtCNPJExit();
    EXPECT_TRUE(t.on("btnSalvar"));
    t.f->btnCancelarClick();

    // A customer being edited does not collide with itself.
    t.w<QComboBox>("rgFiltro")->setCurrentIndex(1);  // CPF
    // Index 1 filters by CPF, and the first part of the demo CPF finds that one customer.
    t.set("edtProcura", "275.418");
    auto* grid = t.w<QTableView>("DBGrid1");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    grid->setCurrentIndex(grid->model()->index(0, 0));
    // The double click loads the selected row into the record so Alterar can edit it.
    t.f->DBGrid1DblClick();
    t.f->btnAlterarClick();
    t.p().clear();
    t.f->edtCpfExit();
    // No record at all: the CPF being edited is the customer's own and raises no duplicate.
    EXPECT_TRUE(t.p().records().empty()) << t.p().texts().join(" | ").toStdString();
    EXPECT_TRUE(t.on("btnSalvar"));
}

TEST_F(Clientes, UnknownMunicipalityOpensTheSearchAndTheChoiceFillsTheRecord)
{
    Tela t(db());
    t.p().answer(true);
    t.f->btnNovoClick();
    // 9999999 is taken to match no municipality, so the exit asks whether to search.
    t.set("edtCodMunicipio", "9999999");
    t.p().answer(true);
    QStringList vistos;
    // The handler runs when the form opens a dialog. It drives the municipality search and returns
    // the dialog's result, as if the user closed it.
    t.app.screens().expect([&](QDialog& d) {
        auto& s = dynamic_cast<TfrmProcMunicipios&>(d);
        auto* busca = s.findChild<QLineEdit*>("Edit1");
        auto* grid = s.findChild<QTableView*>("DBGrid1");
        // Quotes and wildcards taken literally match nothing, so the first count recorded is "0".
        busca->setText("'%_");  // quotes and wildcards are plain text
        vistos << QString::number(grid->model()->rowCount());
        // keyClicks appends to the text already there, and the box turns it to capitals: "'%_"
        // plus "meira" gives "'%_MEIRA".
        QTest::keyClicks(busca, "meira");  // anywhere in the name, typed in capitals
        vistos << busca->text() << QString::number(grid->model()->rowCount());
        // Searched by the first letters, the list is read from column 1, where the table keeps
        // "Limeira" in mixed case.
        busca->setText("LIMEI");
        for (int i = 0; i < grid->model()->rowCount(); ++i)
            vistos << grid->model()->index(i, 1).data().toString();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        // The double click picks the selected row and closes the dialog with its result.
        s.DBGrid1DblClick();
        return d.result();
    });
    t.f->edtCodMunicipioExit();
    EXPECT_TRUE(t.p().said("Não foi encontrado esse município. Deseja procura-lo agora?"));
    // The handler was used, so the dialog really opened.
    EXPECT_TRUE(t.app.screens().allStepsUsed());
    EXPECT_EQ(vistos.value(0), "0");
    EXPECT_EQ(vistos.value(1), "'%_MEIRA");
    EXPECT_EQ(vistos.value(3), "Limeira");
    EXPECT_EQ(t.text("edtCodMunicipio"), "3526902");
    // The record takes the chosen municipality's name in capitals, while the search table shows it
    // in mixed case.
    EXPECT_EQ(t.text("edtCidade"), "LIMEIRA");
    EXPECT_EQ(t.text("edtUF"), "SP");
    EXPECT_EQ(t.text("edtPais"), "BRASIL");
    EXPECT_EQ(t.text("edtCodPais"), "1058");

    // A municipality without a general CEP leaves the typed CEP alone.
    db().exec(u"update u_nfe_municipios set cepmu = null where id = 3501608");
    t.set("edtCEP", "13.478-390");
    t.set("edtCodMunicipio", "3501608");
    t.f->edtCodMunicipioExit();
    EXPECT_EQ(t.text("edtCidade"), "AMERICANA");
    EXPECT_EQ(t.text("edtCEP"), "13.478-390");
}

TEST_F(Clientes, DeletionIsRefusedForCustomersWithMovements)
{
    Tela t(db());
    // Chooses the Código filter, searches the code and selects only the row whose first column
    // equals it, whatever else the search returns. It then loads that row and starts editing it.
    auto carregar = [&](int codcli) {
        t.w<QComboBox>("rgFiltro")->setCurrentIndex(8);  // Código
        t.set("edtProcura", QString::number(codcli));
        auto* grid = t.w<QTableView>("DBGrid1");
        for (int i = 0; i < grid->model()->rowCount(); ++i)
            if (grid->model()->index(i, 0).data().toInt() == codcli)
                grid->setCurrentIndex(grid->model()->index(i, 0));
        t.f->DBGrid1DblClick();
        ASSERT_EQ(t.f->codcliAtual(), codcli);
        t.f->btnAlterarClick();
    };
    // Inserts a bare customer in municipality 3526902 and returns its generated code.
    auto novo = [&](const char* nome) {
        db().exec(u"insert into cadcliente (cliente, codmunicipio) values (?, 3526902)", {nome});
        return int(db().lastInsertId());
    };
    const int comPedido = novo("COM PEDIDO");
    // Each customer gets one kind of movement: an order, a receivable, or an outgoing invoice. The
    // last one gets none.
    db().exec(u"insert into pedido (codcli, tipopedido) values (?, 'I')", {comPedido});
    const int comReceber = novo("COM RECEBER");
    db().exec(u"insert into contasreceber (codcli, vlliq) values (?, 10)", {comReceber});
    const int comNota = novo("COM NOTA");
    db().exec(u"insert into nfsaidas (codcli) values (?)", {comNota});
    const int livre = novo("SEM MOVIMENTO");

    struct Caso {
        int codcli;
        const char* mensagem;
    };
    // Each refusal is expected as an error under "Atenção", with the customer still in the table.
    // Cancelar then closes the edit before the next case.
    for (const Caso& c : {Caso{comPedido, "Não posso excluir esse cliente pelo fato de existirem pedidos de vendas no código dele."},
                          Caso{comReceber, "Não posso excluir esse cliente pelo fato de existirem contas a receber no código dele."},
                          Caso{comNota, "Não posso excluir esse cliente pelo fato de existirem notas fiscais no código dele."}}) {
        carregar(c.codcli);
        t.p().clear();
        // A yes is queued, so any refusal seen comes from the movements check, not from a declined
        // question.
        t.p().answer(true);
        t.f->btnExcluirClick();
        EXPECT_EQ(t.p().last().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(t.p().last().kind, "error");
        EXPECT_EQ(t.p().last().caption, "Atenção");
        EXPECT_EQ(t.contar("codcli = ?", {c.codcli}), 1);
        t.f->btnCancelarClick();
    }

    carregar(livre);
    t.set("edtCliente", "MUDADO E DESISTIDO");
    t.p().clear();
    // No to the deletion question aborts it, and the unsaved name change is dropped: the box shows
    // the stored name again.
    t.p().answer(false);
    t.f->btnExcluirClick();
    EXPECT_EQ(t.p().last().text, "Operação abortada com sucesso.");
    EXPECT_EQ(t.text("edtCliente"), "SEM MOVIMENTO");
    EXPECT_EQ(t.contar("codcli = ?", {livre}), 1);

    t.p().answer(true);
    // A yes now deletes the free customer and returns the form to browsing, with nothing loaded to
    // edit or delete.
    t.f->btnExcluirClick();
    EXPECT_EQ(t.p().last().text, "Operação concluída com sucesso.");
    EXPECT_EQ(t.contar("codcli = ?", {livre}), 0);
    EXPECT_TRUE(t.on("btnNovo"));
    EXPECT_FALSE(t.on("btnExcluir"));
    EXPECT_FALSE(t.on("btnAlterar"));
}

TEST_F(Clientes, ListSearchesFiltersAndPages)
{
    Tela t(db());
    auto* grid = t.w<QTableView>("DBGrid1");
    auto* m = grid->model();
    // Reads the name column of the rows the model has loaded.
    auto nomes = [&] {
        QStringList r;
        for (int i = 0; i < m->rowCount(); ++i)
            r << m->index(i, 1).data().toString();
        return r;
    };
    // The first row has a quote, a percent sign and branch 2. The phones are split between tel1
    // and tel2 for the phone filter below.
    db().exec(u"insert into cadcliente (cliente, cidade, tel1, tel2, codfilial) values "
              u"('LOJA D''OURO 50% OFF', 'LIMEIRA', '(19)1111-2222', null, 2), "
              u"('LOJA DOURO', 'PIRACICABA', '(19)1111-2299', null, 1), "
              u"('LOJA DA PRATA', 'PIRACICABA', null, '(19)1111-2288', 1)");

    // A quote in the search text is matched as a character.
    t.set("edtProcura", "D'OURO");
    EXPECT_EQ(nomes(), QStringList{"LOJA D'OURO 50% OFF"});
    t.set("edtProcura", "50%");
    EXPECT_EQ(nomes(), QStringList{"LOJA D'OURO 50% OFF"});
    // As a wildcard, "_" would let "LOJA D_URO" match "LOJA DOURO". The empty result shows it is
    // taken literally.
    t.set("edtProcura", "LOJA D_URO");  // "_" is a character, not a wildcard
    EXPECT_TRUE(nomes().isEmpty());
    EXPECT_EQ(t.w<QLabel>("lblQuantidade")->text(), "0");

    // Telefone looks in both numbers; the city filter restricts either.
    t.w<QComboBox>("rgFiltro")->setCurrentIndex(6);
    // Index 6 is the phone filter. "1111-22" is part of all three numbers, whether stored in tel1
    // or tel2.
    t.set("edtProcura", "1111-22");
    EXPECT_EQ(nomes(), (QStringList{"LOJA DA PRATA", "LOJA D'OURO 50% OFF", "LOJA DOURO"}));
    t.w<QCheckBox>("chkCidade")->setChecked(true);
    auto* cidades = t.w<QComboBox>("cbCidade");
    cidades->setCurrentIndex(cidades->findText("PIRACICABA"));
    // AtualizaLista is called after the city change so the list is reloaded with the filter.
    t.f->AtualizaLista();
    EXPECT_EQ(nomes(), (QStringList{"LOJA DA PRATA", "LOJA DOURO"}));
    // With PIRACICABA only the two rows of that city remain.
    EXPECT_EQ(t.w<QLabel>("lblQuantidade")->text(), "2");

    // Salesman and region filters, from lists of what the customers hold.
    t.w<QCheckBox>("chkCidade")->setChecked(false);
    t.w<QComboBox>("rgFiltro")->setCurrentIndex(0);
    t.set("edtProcura", "");
    t.w<QCheckBox>("chkVendedor")->setChecked(true);
    auto* vendedores = t.w<QComboBox>("cbVendedor");
    ASSERT_GT(vendedores->count(), 0);
    // The last salesman in the list is used. The expected count is read from the table, so the
    // result does not depend on which salesman that is.
    vendedores->setCurrentIndex(vendedores->count() - 1);
    t.f->AtualizaLista();
    const int codfunc = vendedores->currentData().toInt();
    EXPECT_EQ(m->rowCount(), t.contar("CodFunc = ?", {codfunc}));
    EXPECT_GT(m->rowCount(), 0);
    t.w<QCheckBox>("chkRegiao")->setChecked(true);
    auto* regioes = t.w<QComboBox>("cbRegiao");
    ASSERT_GT(regioes->count(), 0);
    t.f->AtualizaLista();
    // The region filter narrows the salesman filter further; both conditions apply together.
    EXPECT_EQ(m->rowCount(), t.contar("CodFunc = ? and codregiao = ?", {codfunc, regioes->currentData().toInt()}));
    t.w<QCheckBox>("chkVendedor")->setChecked(false);
    t.w<QCheckBox>("chkRegiao")->setChecked(false);
    // Unchecking the salesman filter disables its combo box.
    EXPECT_FALSE(vendedores->isEnabled());

    // "multi.txt" beside the program keeps the list to the branch.
    t.w<QComboBox>("rgFiltro")->setCurrentIndex(6);
    t.w<QCheckBox>("chkCidade")->setChecked(false);
    t.set("edtProcura", "1111-22");
    EXPECT_EQ(nomes().size(), 3);
    // An empty multi.txt in the folder set as pastasDoPrograma is enough. The branch 2 row drops
    // out, leaving 2 of the 3 rows, and the file is removed so it cannot affect later steps.
    QFile f(QDir(t.app.root()).filePath("multi.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    t.f->AtualizaLista();
    EXPECT_EQ(nomes(), (QStringList{"LOJA DA PRATA", "LOJA DOURO"}));
    f.remove();

    // Long lists come in pages as the view scrolls; the count is the whole.
    db().exec(u"insert into cadcliente (cliente) select concat('PAGINADO ', lpad(seq, 4, '0')) from "
              u"(select a.n * 100 + b.n * 10 + c.n as seq from "
              u"(select 0 n union select 1 union select 2 union select 3 union select 4) a, "
              u"(select 0 n union select 1 union select 2 union select 3 union select 4 union select 5 union select 6 "
              u"union select 7 union select 8 union select 9) b, "
              u"(select 0 n union select 1 union select 2 union select 3 union select 4 union select 5 union select 6 "
              u"union select 7 union select 8 union select 9) c) s");
    t.w<QComboBox>("rgFiltro")->setCurrentIndex(0);
    t.set("edtProcura", "PAGINADO");
    EXPECT_EQ(t.w<QLabel>("lblQuantidade")->text(), "500");
    // The label counts all 500 matches, while the model first loads only 200 rows.
    EXPECT_EQ(m->rowCount(), 200);
    while (m->canFetchMore({}))
        m->fetchMore({});
    EXPECT_EQ(m->rowCount(), 500);
    // Row 499 holds the last name, so the pages come in name order with none skipped or repeated.
    EXPECT_EQ(m->index(499, 1).data().toString(), "PAGINADO 0499");
}

TEST_F(Clientes, RegistryLookupFillsTheRecord)
{
    // A local HTTP stub stands in for the lookup service. Its address goes into services/cnpjUrl
    // before the lookup runs.
    HttpStub stub;
    Tela t(db());
    t.app.settings().setValue("services/cnpjUrl", stub.url());
    t.p().answer(false);
    t.f->btnNovoClick();
    t.set("edtCNPJ", "52.601.815/0001-20");
    // Typed before the lookup to show the fetched data does not overwrite it.
    t.set("edtTel1", "(11)98888-7777");
    t.p().answer(true);  // "Deseja buscar dados do cliente na RECEITA FEDERAL?"
    QString cnpjNoDialogo;
    // The handler records the CNPJ the dialog received, checks that double-space removal starts
    // on, and runs the search.
    t.app.screens().expect([&](QDialog& d) {
        auto& c = dynamic_cast<TfrmConsultaCNPJ&>(d);
        cnpjNoDialogo = c.findChild<QLineEdit*>("EditCNPJ")->text();
        EXPECT_TRUE(c.findChild<QCheckBox*>("ckRemoverEspacosDuplos")->isChecked());
        c.ButBuscarClick();
        return d.result();
    });
    t.f->edtCNPJExit();
    EXPECT_TRUE(t.app.screens().allStepsUsed());
    EXPECT_EQ(cnpjNoDialogo, "52.601.815/0001-20");
    EXPECT_EQ(t.text("edtCliente"), "JOIAS PAULISTA COMERCIO LTDA");
    EXPECT_EQ(t.text("edtFantasia"), "JOIAS PAULISTA");
    EXPECT_EQ(t.text("edtEndereco"), "AVENIDA PAULISTA");
    EXPECT_EQ(t.text("edtNumero"), "1578");
    EXPECT_EQ(t.text("edtComplemento"), "ANDAR 12 CONJ 121");
    EXPECT_EQ(t.text("edtBairro"), "BELA VISTA");
    EXPECT_EQ(t.text("edtCEP"), "01.310-100");
    EXPECT_EQ(t.text("edtCidade"), "SAO PAULO");
    EXPECT_EQ(t.text("edtUF"), "SP");
    // The foundation date arrives in day/month/year form.
    EXPECT_EQ(t.text("edtDtFundacao"), "14/03/2005");
    EXPECT_EQ(t.text("edtCodMunicipio"), "3550308");  // "SÃO PAULO" in the table
    EXPECT_EQ(t.text("edtTel1"), "(11)98888-7777");   // the customer's own number stays
    EXPECT_EQ(t.text("edtEmail"), "contato@joiaspaulista.com.br");

    // Unknown CNPJ and a service that is down: the dialog stays, nothing is written.
    for (const char* cnpj : {"11.444.777/0001-61", "06.990.590/0001-23"}) {
        t.set("edtCNPJ", cnpj);
        t.set("edtCliente", "");
        t.app.screens().expect([&](QDialog& d) {
            dynamic_cast<TfrmConsultaCNPJ&>(d).ButBuscarClick();
            return d.result();
        });
        t.f->btnSiteSintegraClick();
        EXPECT_EQ(t.p().last().kind, "error");
        EXPECT_EQ(t.text("edtCliente"), "");
    }
    // At least one of the two ended with the message for a failing service.
    EXPECT_TRUE(t.p().said("Erro no site da receita federal. Tente mais tarde."));

    QTcpServer fechado;
    // Port 0 takes a free port; closing the server right after leaves a port where connections are
    // refused. The URL's {cnpj} part marks where the CNPJ goes.
    fechado.listen(QHostAddress::LocalHost, 0);
    t.app.settings().setValue("services/cnpjUrl", QStringLiteral("http://127.0.0.1:%1/{cnpj}").arg(fechado.serverPort()));
    fechado.close();
    t.set("edtCNPJ", "11.222.333/0001-81");
    int resultado = -1;
    t.app.screens().expect([&](QDialog& d) {
        dynamic_cast<TfrmConsultaCNPJ&>(d).ButBuscarClick();
        resultado = d.result();
        return resultado;
    });
    t.f->btnSiteSintegraClick();
    EXPECT_EQ(resultado, QDialog::Rejected);  // still open for another try
    // startsWith is used because the message has more text after this opening.
    EXPECT_TRUE(t.p().last().text.startsWith("Não foi possível acessar o serviço de consulta de CNPJ.")) << t.p().last().text.toStdString();
    EXPECT_EQ(t.text("edtCliente"), "");

    // Without a CNPJ the dialog does not open.
    t.set("edtCNPJ", "");
    t.f->btnSiteSintegraClick();
    EXPECT_EQ(t.p().last().text, "Digite o CNPJ do Cliente primeiro!");
    EXPECT_EQ(t.p().last().caption, "Atenção!");
}

TEST_F(Clientes, OutsidePagesOperatorsPointsAndSupplierCopy)
{
    Tela t(db());
    // btnSerasa opens the address in web/serasa as it is.
    t.app.settings().setValue("web/serasa", "https://serasa.example/entrar");
    t.w<QPushButton>("btnSerasa")->click();
    t.w<QPushButton>("btnCheckSinco")->click();  // no desktop program here: its site
    // AdvGlowButton5 opens the address in web/spc, which is why changing that key below changes
    // what it does.
    t.w<QPushButton>("AdvGlowButton5")->click();
    ASSERT_EQ(t.abertas.size(), 3);
    EXPECT_EQ(t.abertas[0].toString(), "https://serasa.example/entrar");
    EXPECT_EQ(t.abertas[1].host(), "www.checksinco.com.br");
    EXPECT_EQ(t.abertas[2].scheme(), "https");
    t.app.settings().setValue("web/spc", "file:///etc/passwd");
    // A file: address is refused, so the list keeps its three entries.
    t.w<QPushButton>("AdvGlowButton5")->click();
    EXPECT_EQ(t.abertas.size(), 3);  // only web addresses open

    t.p().answer(false);
    t.f->btnNovoClick();
    // The operator chosen for phone 2 is written into edtOpTel2.
    t.f->escolherOperadora(2, "TIM");
    EXPECT_EQ(t.text("edtOpTel2"), "TIM");
    // Ticking the points box stamps today's date, in dd/MM/yyyy, as the adhesion date.
    t.w<QCheckBox>("DBCheckBox1")->click();
    EXPECT_EQ(t.text("edtDtAdesaoPontos"), QDate::currentDate().toString("dd/MM/yyyy"));

    // The supplier copy takes the values as they are, quotes included, once.
    t.set("edtCNPJ", "11.444.777/0001-61");
    t.set("edtCliente", "JOIAS D'AVILA LTDA");
    t.set("edtCodMunicipio", "3526902");
    // The copy works on the open record without saving it first, and a name with a quote is stored
    // unchanged.
    t.w<QPushButton>("btnFornecedor")->click();
    EXPECT_EQ(t.p().last().text, "Este cliente agora também é um fornecedor!");
    const Row fo = db().first(u"select * from cadfornec where cgc = '11.444.777/0001-61'");
    EXPECT_EQ(fo.text(u"fornecedor"), "JOIAS D'AVILA LTDA");
    EXPECT_EQ(fo.integer(u"codmunicipio"), 3526902);
    // A second copy with the same CNPJ is refused, so only one supplier row exists.
    t.w<QPushButton>("btnFornecedor")->click();
    EXPECT_EQ(t.p().last().text, "Este CNPJ já está cadastrado como fornecedor");
    EXPECT_EQ(db().scalar(u"select count(*) from cadfornec where cgc = '11.444.777/0001-61'").toInt(), 1);

    // A person has no CNPJ: the CPF keeps the copy single.
    t.f->btnCancelarClick();
    t.p().answer(true);
    t.f->btnNovoClick();
    t.set("edtCpf", "824.628.194-10");
    t.set("edtCliente", "ROSA MARIA LIMA");
    t.w<QPushButton>("btnFornecedor")->click();
    // For a person the CPF is the copy's key. The second click is refused with the same message,
    // which still says CNPJ, and the supplier row has no cgc.
    t.w<QPushButton>("btnFornecedor")->click();
    EXPECT_EQ(t.p().last().text, "Este CNPJ já está cadastrado como fornecedor");
    EXPECT_EQ(db().scalar(u"select count(*) from cadfornec where cpf = '824.628.194-10' and cgc is null").toInt(), 1);
}

TEST_F(Clientes, RegisteredForTheMainWindow)
{
    Screens s;
    // Registration makes the form reachable by its class name from the main window's screen list.
    registerCustomerScreens(s);
    EXPECT_TRUE(s.has("TfrmCadClientes"));
}

// As a new user would: keys and typing on the shown screen.
TEST_F(Clientes, NewUserCreatesFindsAndEditsACompany)
{
    // Without the required-field checks a CNPJ, a name and a municipality are enough to save.
    critica(db(), "N");
    Tela t(db());
    // Keys only reach focused widgets on a shown, active window. The short wait lets activation
    // settle.
    t.f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.f.get()));
    t.f->activateWindow();
    QTest::qWait(20);

    t.p().answer(false);  // not a person
    // F1 acts as Novo and takes the queued no, opening a company record in mode 1.
    QTest::keyClick(t.f.get(), Qt::Key_F1);
    ASSERT_EQ(t.f->modo(), 1);
    auto* cnpj = t.w("edtCNPJ");
    cnpj->setFocus();
    // Cursor at 0 so the 14 typed digits fill the mask from its start and come out as
    // "04.252.011/0001-10".
    cnpj->setCursorPosition(0);
    QTest::keyClicks(cnpj, "04252011000110");
    EXPECT_EQ(cnpj->text(), "04.252.011/0001-10");
    t.p().answer(false);  // no registry lookup
    // Moving focus away runs the CNPJ exit step; the wait lets its lookup question be asked.
    t.w("edtCliente")->setFocus();
    QTest::qWait(10);
    EXPECT_TRUE(t.p().said("Deseja buscar dados do cliente na RECEITA FEDERAL?")) << t.p().texts().join(" | ").toStdString();
    QTest::keyClicks(t.w("edtCliente"), "Prata Fina Distribuidora");
    // The name box turns typed text to capitals.
    EXPECT_EQ(t.text("edtCliente"), "PRATA FINA DISTRIBUIDORA");
    t.w("edtCodMunicipio")->setFocus();
    QTest::keyClicks(t.w("edtCodMunicipio"), "3526902");
    QTest::keyClick(t.w("edtCodMunicipio"), Qt::Key_Return);  // Enter moves on and runs the lookup
    EXPECT_EQ(t.text("edtCidade"), "LIMEIRA");
    // F5 saves the record.
    QTest::keyClick(t.f.get(), Qt::Key_F5);
    EXPECT_EQ(t.contar("cnpj = '04.252.011/0001-10' and cliente = 'PRATA FINA DISTRIBUIDORA'"), 1)
        << t.p().texts().join(" | ").toStdString();

    // Find it by part of its name and edit it.
    t.w<QTabWidget>("PageControl1")->setCurrentIndex(2);
    auto* procura = t.w("edtProcura");
    procura->setFocus();
    QTest::keyClicks(procura, "fina dist");
    // The lower-case fragment "fina dist" from the middle of the name still finds the one company.
    EXPECT_EQ(t.w<QLabel>("lblQuantidade")->text(), "1");
    QTest::keyClick(procura, Qt::Key_Return);
    EXPECT_TRUE(procura->hasFocus());  // Enter searches and the cursor stays
    // Down arrow moves from the search box into the grid. Enter there loads the selected customer
    // into the record.
    QTest::keyClick(procura, Qt::Key_Down);
    QTest::keyClick(t.w<QTableView>("DBGrid1"), Qt::Key_Return);
    EXPECT_EQ(t.text("edtCliente"), "PRATA FINA DISTRIBUIDORA");
    // F2 starts editing and opens the record's boxes.
    QTest::keyClick(t.f.get(), Qt::Key_F2);
    EXPECT_TRUE(t.w("edtFantasia")->isEnabled());
    t.w("edtFantasia")->setFocus();
    QTest::keyClicks(t.w("edtFantasia"), "prata fina");
    QTest::keyClick(t.w("edtFantasia"), Qt::Key_Escape);
    EXPECT_TRUE(t.f->isVisible());  // no leaving while editing
    QTest::keyClick(t.f.get(), Qt::Key_F5);
    EXPECT_EQ(db().scalar(u"select fantasia from cadcliente where cnpj = '04.252.011/0001-10'").toString(), "PRATA FINA");
    EXPECT_TRUE(t.on("btnSair"));
    // With the record saved and Sair on again, Escape closes the form.
    QTest::keyClick(t.f.get(), Qt::Key_Escape);
    EXPECT_FALSE(t.f->isVisible());
}

namespace {
// Opens a customer from the list by its code, as a double click does.
void abrirCliente(Tela& t, int codcli)
{
    t.w<QComboBox>("rgFiltro")->setCurrentIndex(8);  // Código
    t.set("edtProcura", QString::number(codcli));
    auto* grid = t.w<QTableView>("DBGrid1");
    // Only the row whose first column equals the code is selected, whatever else the search
    // returns.
    for (int i = 0; i < grid->model()->rowCount(); ++i)
        if (grid->model()->index(i, 0).data().toInt() == codcli)
            grid->setCurrentIndex(grid->model()->index(i, 0));
    t.f->DBGrid1DblClick();
    ASSERT_EQ(t.f->codcliAtual(), codcli);
}
}  // namespace

// Four-place numbers, long phones and a free "Emissão RG" text come back
// whole; a field the user did not touch is not written back, so what another
// workstation changed meanwhile stays.
TEST_F(Clientes, StoredValuesComeBackWholeAndUntouchedOnesAreNotRewritten)
{
    critica(db(), "N");
    // The values use four decimal places, phones with spaces or a suffix, and an issue "date" that
    // is free text, all stored straight into the table.
    db().exec(u"insert into cadcliente (cliente, codmunicipio, percicms, reducaoicms, distancia, limcred, tel1, tel2, "
              u"dtemissao) values ('CLIENTE DE PRECISAO', 3526902, 33.3333, 12.3456, 1.2345, 1234.5678, "
              u"'(11) 98765-4321', '(011) 3333-4444 R12', 'JAN/2015')");
    const int cod = int(db().lastInsertId());
    Tela t(db());
    // "(011) 3333-4444 R12" is 19 characters, within the box's 20.
    EXPECT_EQ(t.w("edtTel1")->maxLength(), 20);
    abrirCliente(t, cod);
    // Shown with a comma for decimals and dots for thousands, keeping four places: 1234.5678
    // appears as "1.234,5678".
    const std::pair<const char*, const char*> mostrados[] = {
        {"edtPercICMS", "33,3333"}, {"edtReducaoICMS", "12,3456"},          {"edtDistancia", "1,2345"},
        {"edtLimCred", "1.234,5678"}, {"edtTel1", "(11) 98765-4321"},       {"edtTel2", "(011) 3333-4444 R12"},
        {"edtDtEmissao", "JAN/2015"}};
    for (const auto& [nome, texto] : mostrados)
        EXPECT_EQ(t.text(nome), QString::fromUtf8(texto)) << nome;

    t.f->btnAlterarClick();
    // This change lands after the record was loaded but before the save.
    db().exec(u"update cadcliente set limcred = 500 where codcli = ?", {cod});  // another workstation
    t.set("edtCliente", "CLIENTE DE PRECISAO ALTERADO");
    t.f->btnSalvarClick();
    // A plain edit of the name asks nothing.
    EXPECT_TRUE(t.p().records().empty()) << t.p().texts().join(" | ").toStdString();
    const Row r = db().first(u"select * from cadcliente where codcli = ?", {cod});
    EXPECT_EQ(r.text(u"cliente"), "CLIENTE DE PRECISAO ALTERADO");
    EXPECT_EQ(r.decimal(u"percicms"), Decimal::parse(u"33.3333").value());
    EXPECT_EQ(r.decimal(u"reducaoicms"), Decimal::parse(u"12.3456").value());
    EXPECT_EQ(r.decimal(u"distancia"), Decimal::parse(u"1.2345").value());
    // limcred keeps the other station's 500, because this screen never touched it.
    EXPECT_EQ(r.decimal(u"limcred"), Decimal(500));
    EXPECT_EQ(r.text(u"tel1"), "(11) 98765-4321");
    EXPECT_EQ(r.text(u"tel2"), "(011) 3333-4444 R12");
    EXPECT_EQ(r.text(u"dtemissao"), "JAN/2015");
    // After saving, the screen reloads the row; 500 is shown with two places as "500,00".
    EXPECT_EQ(t.text("edtLimCred"), "500,00");  // the screen shows the row as stored now

    // A typed four-place value is stored as typed.
    t.f->btnAlterarClick();
    // A typed four-place value is stored with all four places.
    t.set("edtPercICMS", "17,1234");
    t.f->btnSalvarClick();
    EXPECT_EQ(db().first(u"select percicms from cadcliente where codcli = ?", {cod}).decimal(u"percicms"),
              Decimal::parse(u"17.1234").value());
}

// An edit of a customer that another workstation deleted is not reported as
// saved; an insert whose re-read fails is reported as saved, and stays one row.
TEST_F(Clientes, SaveTellsWhatReallyHappened)
{
    critica(db(), "N");
    {
        db().exec(u"insert into cadcliente (cliente, codmunicipio) values ('CLIENTE QUE SOME', 3526902)");
        const int cod = int(db().lastInsertId());
        Tela t(db());
        abrirCliente(t, cod);
        t.f->btnAlterarClick();
        // The row vanishes after editing began, as if deleted at another station.
        db().exec(u"delete from cadcliente where codcli = ?", {cod});
        t.set("edtCliente", "CLIENTE QUE SOME ALTERADO");
        t.f->btnSalvarClick();
        EXPECT_EQ(t.p().last().text, "Este cliente não existe mais no cadastro.");
        // The save did not bring the row back under the old name or the new one.
        EXPECT_EQ(t.contar("cliente like 'CLIENTE QUE SOME%'"), 0);
        EXPECT_FALSE(t.on("btnAlterar"));
        // The form drops the missing customer: nothing loaded and Alterar off.
        EXPECT_EQ(t.f->codcliAtual(), 0);
    }
    // A user that may write customers but not read one of their columns:
    // the insert commits, the re-read of the whole row fails.
    const QString base = testDb().name();
    // A backtick-quoted, comma-separated list of every cadcliente column except obs, for a
    // column-level SELECT grant.
    const QString colunas =
        db().scalar(u"select group_concat(concat('`', column_name, '`')) from information_schema.columns where "
                    u"table_schema = database() and table_name = 'cadcliente' and column_name <> 'obs'")
            .toString();
    auto admin = std::make_unique<Db>(QStringLiteral("admin_grants"));
    admin->open(TestDb::serverParams());
    // The user is created for three host forms, dropped first so a repeated run starts clean. It
    // gets SELECT on every other table and, on cadcliente, INSERT, UPDATE and SELECT on the listed
    // columns only, so reading the whole row back fails.
    for (const char* host : {"%", "localhost", "127.0.0.1"}) {
        const QString u = QStringLiteral("'leitura_parcial'@'%1'").arg(QString::fromLatin1(host));
        admin->exec(QStringLiteral("drop user if exists ") + u);
        admin->exec(QStringLiteral("create user ") + u + QStringLiteral(" identified by 'parcial-123'"));
        for (const Row& tb : db().query(u"select table_name from information_schema.tables where table_schema = database() "
                                        u"and table_name <> 'cadcliente'"))
            admin->exec(QStringLiteral("grant select on `%1`.`%2` to ").arg(base, tb.text(u"table_name")) + u);
        admin->exec(QStringLiteral("grant insert, update, select (%1) on `%2`.cadcliente to ").arg(colunas, base) + u);
    }
    // Same connection settings as the test database, only with the restricted user.
    ConnectionParams cp = testDb().params();
    cp.user = QStringLiteral("leitura_parcial");
    cp.password = QStringLiteral("parcial-123");
    Db restrito(QStringLiteral("leitura_parcial"));
    restrito.open(cp);
    {
        // This screen works through the restricted connection, so its save and its re-read run
        // with that user's rights.
        Tela t(restrito);
        t.p().answer(false);  // a company
        t.f->btnNovoClick();
        t.set("edtCNPJ", "63.025.530/0001-04");
        t.set("edtCliente", "RELEITURA FALHA LTDA");
        t.set("edtCodMunicipio", "3526902");
        t.p().answer(false);  // the CNPJ box still has the cursor: its step runs first
        t.f->btnSalvarClick();
        // The insert is reported as saved, with a note that the row could not be read back, not as
        // a failure.
        EXPECT_EQ(t.p().last().text, "O cliente foi gravado, mas não pôde ser lido de novo.")
            << t.p().texts().join(" | ").toStdString();
        EXPECT_EQ(t.contar("cnpj = '63.025.530/0001-04'"), 1);
        // After that, the form is in mode 2 with the new code, and Salvar is off.
        EXPECT_EQ(t.f->modo(), 2);
        EXPECT_GT(t.f->codcliAtual(), 0);
        EXPECT_FALSE(t.on("btnSalvar"));
        t.f->btnSalvarClick();  // even run again, it is an update of the same row
        // Counted through the full connection: the second save found the same row and added none.
        EXPECT_EQ(db().scalar(u"select count(*) from cadcliente where cnpj = '63.025.530/0001-04'").toInt(), 1);
    }
    restrito.close();
    // The three users created above are dropped again.
    for (const char* host : {"%", "localhost", "127.0.0.1"})
        admin->exec(QStringLiteral("drop user if exists 'leitura_parcial'@'%1'").arg(QString::fromLatin1(host)));
}

// Switching a focused box off (Salvar, Cancelar) runs no field step on the
// closed record; F5 inside the CPF box runs its check before writing.
TEST_F(Clientes, FieldStepsRunOnlyWhileEditingAndF5ChecksTheFocusedTaxId)
{
    critica(db(), "N");
    Tela t(db());
    t.f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.f.get()));
    t.f->activateWindow();
    QTest::qWait(20);

    t.p().answer(true);  // a person
    t.f->btnNovoClick();
    t.set("edtCliente", "CPF REPETIDO");
    t.set("edtCodMunicipio", "3526902");
    auto* cpf = t.w("edtCpf");
    cpf->setFocus();
    cpf->setCursorPosition(0);
    // This CPF belongs to a demo customer.
    QTest::keyClicks(cpf, "27541863017");  // MARIA APARECIDA's
    // F5 in the CPF box runs the box's duplicate check before writing, and the write stops.
    QTest::keyClick(cpf, Qt::Key_F5);
    EXPECT_TRUE(t.p().said("Este CPF já está cadastrado em outro cliente, não posso permitir a gravação."));
    EXPECT_EQ(t.contar("cliente = 'CPF REPETIDO'"), 0);

    // Cancelar with the cursor in the CPF box asks nothing.
    cpf->setFocus();
    t.p().clear();
    // F6 acts as Cancelar. It returns the form to mode 0 without running the CPF step, so nothing
    // is asked.
    QTest::keyClick(t.f.get(), Qt::Key_F6);
    EXPECT_EQ(t.f->modo(), 0);
    EXPECT_TRUE(t.p().records().empty()) << t.p().texts().join(" | ").toStdString();

    // F5 with a good CPF saves; the closed record gets no step and Salvar stays off.
    t.p().answer(true);
    t.f->btnNovoClick();
    t.set("edtCliente", "CPF NOVO COM F5");
    t.set("edtCodMunicipio", "3526902");
    cpf->setFocus();
    cpf->setCursorPosition(0);
    QTest::keyClicks(cpf, "39099603088");
    t.p().clear();
    // The valid CPF is checked silently and the record saves with no prompt at all.
    QTest::keyClick(cpf, Qt::Key_F5);
    EXPECT_EQ(t.contar("cliente = 'CPF NOVO COM F5'"), 1) << t.p().texts().join(" | ").toStdString();
    EXPECT_TRUE(t.p().records().empty()) << t.p().texts().join(" | ").toStdString();
    // The closed record gets no step, so Salvar stays off after the box is switched off.
    EXPECT_FALSE(t.on("btnSalvar"));
    EXPECT_FALSE(t.w("edtIE")->isEnabled());  // left as "Novo" set it for a person
    EXPECT_FALSE(t.w("edtCliente")->isEnabled());

    // Cancelar leaves "Editar" off.
    t.f->btnAlterarClick();
    // Cancelling an edit ends with nothing loaded, so only Novo is available.
    t.f->btnCancelarClick();
    EXPECT_FALSE(t.on("btnAlterar"));
    EXPECT_TRUE(t.on("btnNovo"));
}

// Texts as long as the customer's columns fit the supplier's copy.
TEST_F(Clientes, SupplierCopyTakesTheLongestTexts)
{
    Tela t(db());
    t.p().answer(false);
    t.f->btnNovoClick();
    // 100 characters, the length the customer's text columns allow.
    const QString longo(100, u'B');
    t.set("edtCNPJ", "45.723.174/0001-10");
    t.set("edtCliente", "TEXTOS LONGOS LTDA");
    for (const char* nome : {"edtBairro", "edtCidade", "edtContato"})
        t.set(nome, longo);
    // The 100-character texts go into the supplier's bairro, cidade and contato columns
    // unshortened.
    t.w<QPushButton>("btnFornecedor")->click();
    EXPECT_EQ(t.p().last().text, "Este cliente agora também é um fornecedor!");
    const Row fo = db().first(u"select bairro, cidade, contato from cadfornec where cgc = '45.723.174/0001-10'");
    for (const char16_t* col : {u"bairro", u"cidade", u"contato"})
        EXPECT_EQ(fo.text(col), longo) << QString::fromUtf16(col).toStdString();

    // An older database with a narrower supplier column: the field is named, nothing is written.
    db().exec(u"delete from cadfornec where cgc = '45.723.174/0001-10'");
    // The supplier's bairro column is narrowed to 60 to act as an older database.
    db().exec(u"alter table cadfornec modify bairro varchar(60) DEFAULT NULL");
    t.set("edtCNPJ", "28.117.466/0001-08");
    t.w<QPushButton>("btnFornecedor")->click();
    // The message names the field and the column's limit, and nothing is written for the new CNPJ.
    EXPECT_EQ(t.p().last().text, "O campo \"Bairro\" tem mais de 60 caracteres, o que o cadastro de fornecedores aceita; "
                                 "o cliente não foi copiado.");
    EXPECT_EQ(db().scalar(u"select count(*) from cadfornec where cgc = '28.117.466/0001-08'").toInt(), 0);
    // The column is widened back to 100 and the open record cancelled.
    db().exec(u"alter table cadfornec modify bairro varchar(100) DEFAULT NULL");
    t.f->btnCancelarClick();
}

// ---------------------------------------------------------------- edits and deletions among workstations

// An edit writes only the fields its user changed: what another workstation
// changed meanwhile (another field, the branch) survives.
TEST_F(Clientes, EditWritesOnlyWhatTheUserChangedAndKeepsTheBranch)
{
    critica(db(), "N");
    // The row starts in branch 2, with values the other station will change.
    db().exec(u"insert into cadcliente (cliente, codmunicipio, cidade, uf, tel1, tel2, obs, CodFilial, limcred) "
              u"values ('CLIENTE DAS DUAS ESTACOES', 3526902, 'LIMEIRA', 'SP', '(19) 3333-1111', '(19) 3333-2222', "
              u"'OBS ANTIGA', 2, 100)");
    const int cod = int(db().lastInsertId());
    Tela t(db());
    abrirCliente(t, cod);
    t.f->btnAlterarClick();
    {
        // A separate connection, named as another station, changes tel2, obs and limcred after
        // this screen has loaded the row.
        auto outra = testDb().connect(QStringLiteral("outra_estacao"));
        outra->exec(u"update cadcliente set tel2 = '(19) 4444-5555', obs = 'OBS DA OUTRA', limcred = 900 where codcli = ?",
                    {cod});
    }
    // Only tel1 is changed here.
    t.set("edtTel1", "(19) 98888-7777");
    t.f->btnSalvarClick();
    EXPECT_TRUE(t.p().records().empty()) << t.p().texts().join(" | ").toStdString();
    const Row r = db().first(u"select * from cadcliente where codcli = ?", {cod});
    EXPECT_EQ(r.text(u"tel1"), "(19) 98888-7777");   // this station's change
    EXPECT_EQ(r.text(u"tel2"), "(19) 4444-5555");    // the other's changes
    EXPECT_EQ(r.text(u"obs"), "OBS DA OUTRA");
    EXPECT_EQ(r.decimal(u"limcred"), Decimal(900));
    EXPECT_EQ(r.integer(u"CodFilial"), 2);           // the editor works in branch 1
    // The editor's own login is written as the last changer.
    EXPECT_EQ(r.text(u"usualteracao"), t.app.ctx().sessao.login);
    EXPECT_EQ(t.text("edtTel2"), "(19) 4444-5555");  // the screen shows the row as stored now
}

// F5 or a click on "Salvar" with the cursor still in a changed box runs that
// box's step first: the new municipality code is saved with its own city.
TEST_F(Clientes, SaveRunsThePendingStepOfTheFocusedBox)
{
    critica(db(), "N");
    // The customer starts in municipality 3526902 with its city, state and country stored.
    db().exec(u"insert into cadcliente (cliente, codmunicipio, cidade, uf, codpais, pais) "
              u"values ('CLIENTE QUE MUDOU', 3526902, 'LIMEIRA', 'SP', 1058, 'BRASIL')");
    const int cod = int(db().lastInsertId());
    Tela t(db());
    t.f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.f.get()));
    t.f->activateWindow();
    // Runs once saving with F5 and once through the click handler. Each pass reopens the customer
    // and types a new code over the selected text.
    for (bool tecla : {true, false}) {
        SCOPED_TRACE(tecla ? "F5" : "clique");
        abrirCliente(t, cod);
        t.f->btnAlterarClick();
        auto* mun = t.w("edtCodMunicipio");
        mun->setFocus();
        mun->selectAll();
        QTest::keyClicks(mun, tecla ? "1302603" : "1100205");
        if (tecla)
            QTest::keyClick(mun, Qt::Key_F5);
        else
            t.f->btnSalvarClick();  // the click's own focus change is not needed for the step to run
        const Row r = db().first(u"select codmunicipio, cidade, uf from cadcliente where codcli = ?", {cod});
        EXPECT_EQ(r.integer(u"codmunicipio"), tecla ? 1302603 : 1100205);
        // Each code was saved with its own city and state: 1302603 with MANAUS/AM, 1100205 with
        // PORTO VELHO/RO.
        EXPECT_EQ(r.text(u"cidade"), tecla ? "MANAUS" : "PORTO VELHO");
        EXPECT_EQ(r.text(u"uf"), tecla ? "AM" : "RO");
    }
    // A code that names no municipality is not saved with the old city.
    abrirCliente(t, cod);
    t.f->btnAlterarClick();
    auto* mun = t.w("edtCodMunicipio");
    mun->setFocus();
    mun->selectAll();
    QTest::keyClicks(mun, "9999999");
    t.p().clear();
    t.p().answer(false);  // "Deseja procura-lo agora?"
    // F5 runs the code's lookup first. Its no stops the save, so the last stored code, 1100205
    // from the loop, stays.
    QTest::keyClick(mun, Qt::Key_F5);
    EXPECT_TRUE(t.p().said("Não foi encontrado esse município. Deseja procura-lo agora?"));
    EXPECT_EQ(db().scalar(u"select codmunicipio from cadcliente where codcli = ?", {cod}).toInt(), 1100205);
    t.f->btnCancelarClick();
}

// The check and the deletion are one transaction holding what it checked: an
// order another workstation is writing for the customer meanwhile is waited
// for and then keeps the customer; a customer already deleted elsewhere is
// not reported as deleted.
TEST_F(Clientes, DeletionChecksAndDeletesAsOne)
{
    auto novo = [&](const char* nome) {
        db().exec(u"insert into cadcliente (cliente, codmunicipio) values (?, 3526902)", {nome});
        return int(db().lastInsertId());
    };
    Tela t(db());
    {
        const int cod = novo("PEDIDO CHEGANDO");
        abrirCliente(t, cod);
        std::promise<void> inserido;
        // The other station opens a transaction and inserts an order for the customer. It signals,
        // then holds the transaction open 700 ms before committing.
        std::thread outra([&] {
            auto c = testDb().connect(QStringLiteral("estacao_pedido"));
            c->exec(u"start transaction");
            c->exec(u"insert into pedido (codcli, tipopedido) values (?, 'I')", {cod});
            inserido.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            c->exec(u"commit");
        });
        // Waiting for the signal makes sure the uncommitted order exists before Excluir runs.
        inserido.get_future().wait();
        t.p().clear();
        t.p().answer(true);
        // The deletion has to wait for the other transaction. Once the order is committed, the
        // deletion sees it and refuses.
        t.f->btnExcluirClick();
        // Joined before checking, so the other connection is finished and the captured references
        // are no longer used.
        outra.join();
        EXPECT_EQ(t.p().last().text,
                  "Não posso excluir esse cliente pelo fato de existirem pedidos de vendas no código dele.");
        EXPECT_EQ(t.contar("codcli = ?", {cod}), 1);
        // No order is left pointing at a missing customer.
        EXPECT_EQ(db().scalar(u"select count(*) from pedido p left join cadcliente c on c.codcli = p.codcli "
                              u"where p.codcli = ? and c.codcli is null",
                              {cod})
                      .toInt(),
                  0);
    }
    {
        const int cod = novo("JA EXCLUIDO");
        abrirCliente(t, cod);
        // The row is deleted behind the screen's back.
        db().exec(u"delete from cadcliente where codcli = ?", {cod});  // another workstation
        t.p().clear();
        t.p().answer(true);
        t.f->btnExcluirClick();
        EXPECT_EQ(t.p().last().text, "Este cliente não existe mais no cadastro; nada foi excluído.");
        EXPECT_FALSE(t.p().said("Operação concluída com sucesso."));
        // The screen drops the customer it can no longer find.
        EXPECT_EQ(t.f->codcliAtual(), 0);
    }
}

// Two workstations registering the same CPF or CNPJ: the second one's field
// check ran before the first one committed, so only the write's own locking
// read can refuse it; it waits for the first one and then does.
TEST_F(Clientes, DuplicateTaxIdIsCheckedInsideTheWrite)
{
    struct Caso {
        const char* coluna;
        const char* valor;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"cpf", "111.444.777-35", "Este CPF já está cadastrado em outro cliente, não posso permitir a gravação."},
        {"cnpj", "37.651.824/0001-31", "Este CNPJ já está cadastrado em outro cliente, não posso permitir a gravação."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coluna);
        const QString valor = QString::fromLatin1(c.valor), coluna = QString::fromLatin1(c.coluna);
        Tela t(db());
        // The CPF case goes through pessoa with the checks on. The CNPJ case fills only a few
        // boxes, so it switches the checks off first.
        if (coluna == u"cpf") {
            t.pessoa("SEGUNDA ESTACAO", c.valor);
        } else {
            critica(db(), "N");
            t.p().answer(false);  // a company
            t.f->btnNovoClick();
            t.set("edtCNPJ", valor);
            t.p().answer(false);  // no registry lookup
            t.f->edtCNPJExit();
            t.set("edtCliente", "SEGUNDA ESTACAO");
            t.set("edtCodMunicipio", "3526902");
            t.f->edtCodMunicipioExit();
        }
        // Salvar is still on because the other station has not inserted yet: the field check found
        // no duplicate.
        ASSERT_TRUE(t.on("btnSalvar")) << t.p().texts().join(" | ").toStdString();

        std::promise<void> inserido;
        std::thread outra([&] {
            auto cx = testDb().connect(QStringLiteral("estacao_documento"));
            // Inside one transaction, gravar with no code writes a new customer with the same CPF
            // or CNPJ. The transaction then stays open 700 ms before committing.
            cx->transact([&] {
                CustomerStore(*cx).gravar(std::nullopt, {{QStringLiteral("cliente"), QStringLiteral("PRIMEIRA ESTACAO")},
                                                         {coluna, valor}});
                inserido.set_value();
                std::this_thread::sleep_for(std::chrono::milliseconds(700));  // not committed yet
            });
        });
        inserido.get_future().wait();
        t.p().clear();
        // The save waits for the other station's transaction to finish, then finds the value taken
        // and refuses.
        t.f->btnSalvarClick();
        outra.join();
        EXPECT_EQ(t.p().last().text, c.mensagem);
        EXPECT_FALSE(t.on("btnSalvar"));
        // Only the first station's row has the value.
        EXPECT_EQ(t.contar(coluna + QStringLiteral(" = ?"), {valor}), 1);
        // The first station's row is removed so the next case and other tests start without it.
        db().exec(QStringLiteral("delete from cadcliente where %1 = ?").arg(coluna), {valor});
    }
}
