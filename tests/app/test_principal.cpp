// Start-up (connection, retry, fallback password) and the main window.
#include "Aplicacao.h"
#include "Login.h"
#include "ShellFixture.h"
#include "frmPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTcpServer>

namespace {
// A port on this machine where nothing listens.
int portaMorta()
{
    // Port 0 makes the system pick a free port. Closing the server releases it, so a connection to
    // it normally finds nothing listening.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const int port = s.serverPort();
    s.close();
    return port;
}

// The login step of FormCreate: types the user and presses OK.
TestScreens::Step login(const QString& nome, const QString& senha)
{
    // Name and password are captured by value because the step runs later, when FormCreate opens
    // the login dialog. Returning the dialog's result passes the outcome of BitBtn1Click back to
    // FormCreate.
    return [=](QDialog& d) {
        auto* dlg = qobject_cast<TLogin*>(&d);
        EXPECT_NE(dlg, nullptr) << d.objectName().toStdString();
        if (!dlg)
            return int(QDialog::Rejected);
        EXPECT_EQ(dlg->objectName(), QStringLiteral("TLogin"));
        dlg->ValorNome->setText(nome);
        dlg->ValorSenha->setText(senha);
        dlg->BitBtn1Click();
        return dlg->result();
    };
}

class Tela : public QDialog {
public:
    // A bare dialog carrying only the object name it is given, which is what screens.shown
    // records.
    explicit Tela(const QString& nome, QWidget* parent) : QDialog(parent) { setObjectName(nome); }
};

void registrar(Screens& screens, const QString& nome)
{
    // nome is captured by value because the factory is called long after registrar returns.
    screens.add(nome, [nome](AppContext&, QWidget* parent) { return std::make_unique<Tela>(nome, parent); });
}
}  // namespace

class Principal : public DbSuite<> {
protected:
    static void SetUpTestSuite()
    {
        DbSuite<>::SetUpTestSuite();
        // One company backed up today, so no backup warning shows. Profiles 1 and 2 are given with
        // only their names, and users 7, 8 and 9, the last one blocked.
        testDb().runScript(QStringLiteral(R"SQL(
INSERT INTO cadempresa (codempresa, fantasia, apelido, cnpj, ie, endereco, numero, bairro, cidade, uf) VALUES
  (1, 'Tressolas Semijoias', 'Matriz', '12.345.678/0001-90', '417.123.456.789', 'Rua das Acácias', '120', 'Centro', 'Limeira', 'SP');
INSERT INTO cadparametos (codempresa, UltBackup) VALUES (1, CURDATE());
INSERT INTO cadperfil (codperfil, nomeperfil) VALUES (1, 'Administrador'), (2, 'Vendas');
INSERT INTO cadperfil2 (codperfil2) VALUES (1);
INSERT INTO cadusuario (codusur, login, senha, perfil, status) VALUES
  (7, 'ADMIN', AES_ENCRYPT('admin', '4739'), 1, 'S'),
  (8, 'VENDEDOR', AES_ENCRYPT('venda', '4739'), 2, 'S'),
  (9, 'BLOQ', AES_ENCRYPT('bloq', '4739'), 2, 'N');
)SQL"));
        // A database user that only the fallback password lets in.
        fallbackUser_ = QStringLiteral("tfb_%1").arg(QCoreApplication::applicationPid());
        // The account is created for both host spellings because MySQL matches the host part of an
        // account separately and the client may arrive as either. The process id in the name keeps
        // concurrent runs apart.
        for (const char* host : {"127.0.0.1", "localhost"}) {
            db().exec(QStringLiteral("CREATE USER IF NOT EXISTS '%1'@'%2' IDENTIFIED BY '3160482'")
                          .arg(fallbackUser_, QString::fromLatin1(host)));
            db().exec(QStringLiteral("GRANT ALL ON `%1`.* TO '%2'@'%3'")
                          .arg(testDb().name(), fallbackUser_, QString::fromLatin1(host)));
        }
    }
    static void TearDownTestSuite()
    {
        // Both host variants are dropped before the base teardown runs.
        for (const char* host : {"127.0.0.1", "localhost"})
            db().exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%2'").arg(fallbackUser_, QString::fromLatin1(host)));
        DbSuite<>::TearDownTestSuite();
    }
    static inline QString fallbackUser_;
};

// Nothing listens on the port. FormCreate returns false after exactly one warning, never opens the
// login dialog and leaves the connection closed.
TEST_F(Principal, UnreachableServerGivesOneMessageAndNoLogin)
{
    ConnectionParams p = testDb().params();
    p.port = portaMorta();
    // Each test connects through its own named Db, so the suite's connection is left as it is.
    Db conexao(QStringLiteral("principal-morta"));
    Shell shell(conexao, p);
    TfrmPrincipal frm(*shell.ctx);
    EXPECT_FALSE(frm.FormCreate()) << "the program ends";
    ASSERT_EQ(shell.prompter.records().size(), 1u);
    EXPECT_EQ(shell.prompter.last().kind, QStringLiteral("warning"));
    EXPECT_EQ(shell.prompter.last().text,
              QStringLiteral("Erro ao conectar ao banco de dados! Entre em contato com o administrador do sistema!"));
    EXPECT_EQ(shell.prompter.last().caption, QStringLiteral("Atenção!"));
    EXPECT_TRUE(shell.screens.shown.isEmpty()) << "no login dialog";
    EXPECT_FALSE(conexao.isOpen());
}

// The configured password is wrong, so the connection succeeds only through the fallback password.
// No message is shown. current_user() returns user@host, hence the prefix check.
TEST_F(Principal, FallbackPasswordConnectsSilently)
{
    ConnectionParams p = testDb().params();
    p.user = fallbackUser_;
    p.password = QStringLiteral("senha-errada");
    Db conexao(QStringLiteral("principal-reserva"));
    Shell shell(conexao, p);
    EXPECT_TRUE(Aplicacao::ConectarBanco(conexao, *shell.settings, shell.prompter));
    EXPECT_TRUE(shell.prompter.records().empty());
    EXPECT_TRUE(conexao.isOpen());
    EXPECT_TRUE(conexao.scalar(u"select current_user()").toString().startsWith(fallbackUser_));
    EXPECT_EQ(conexao.scalar(u"select count(*) from cadempresa").toInt(), 1);

    // A fallback value from the settings is the one tried.
    conexao.close();
    shell.settings->setValue(QStringLiteral("database/fallbackPassword"), QStringLiteral("outra"));
    EXPECT_FALSE(Aplicacao::ConectarBanco(conexao, *shell.settings, shell.prompter));
    EXPECT_EQ(shell.prompter.records().size(), 1u);
}

TEST_F(Principal, UnreadableSysTxtIsReported)
{
    Db conexao(QStringLiteral("principal-sys"));
    Shell shell(conexao, testDb().params());
    // A sys.txt that is there but cannot be read (a folder of that name).
    QFile::remove(shell.settings->sysTxtPath());
    // A directory at the sys.txt path makes the file present but unreadable. FormCreate stops
    // after one message.
    ASSERT_TRUE(QDir().mkdir(shell.settings->sysTxtPath()));
    TfrmPrincipal frm(*shell.ctx);
    EXPECT_FALSE(frm.FormCreate());
    ASSERT_EQ(shell.prompter.records().size(), 1u);
    EXPECT_TRUE(shell.prompter.last().text.startsWith(QStringLiteral("Não foi possível ler o arquivo de configuração")));
}

// A full start-up with ADMIN. Checks the company labels, the status panels, the greeting, the
// version line, the hidden backup label (backed up today) and the hidden switch-branch button (one
// company).
TEST_F(Principal, AfterTheLoginTheWindowShowsCompanyUserAndDate)
{
    Db conexao(QStringLiteral("principal-admin"));
    Shell shell(conexao, testDb().params());
    shell.screens.expect(login(QStringLiteral("ADMIN"), QStringLiteral("admin")));
    TfrmPrincipal frm(*shell.ctx);
    ASSERT_TRUE(frm.FormCreate());
    EXPECT_TRUE(shell.prompter.records().empty()) << shell.prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(frm.objectName(), QStringLiteral("frmPrincipal"));
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("NV TRESSOLAS"));

    // Address and city are each joined from two columns with " - ".
    const struct { const char* caption; const char* valor; } campos[] = {
        {"EMPRESA", "Tressolas Semijoias"},       {"CNPJ", "12.345.678/0001-90"},
        {"INSCRIÇÃO ESTADUAL", "417.123.456.789"}, {"ENDEREÇO", "Rua das Acácias - 120"},
        {"BAIRRO", "Centro"},                      {"CIDADE", "Limeira - SP"}};
    for (const auto& c : campos) {
        QLabel* l = frm.empresaValor(QString::fromUtf8(c.caption));
        ASSERT_NE(l, nullptr) << c.caption;
        EXPECT_EQ(l->text(), QString::fromUtf8(c.valor));
    }
    // Panel 2 joins trade name and CNPJ, and panel 1 is LinhaHoje for today. Panel 0 is a clock,
    // so only its hh:mm:ss shape is checked.
    EXPECT_EQ(frm.statusPanel(2)->text(), QStringLiteral("Tressolas Semijoias - CNPJ: 12.345.678/0001-90"));
    EXPECT_EQ(frm.statusPanel(1)->text(), TfrmPrincipal::LinhaHoje(QDate::currentDate()));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(frm.statusPanel(0)->text()).hasMatch());
    EXPECT_EQ(frm.pstatusPanel(0)->text(), QStringLiteral("Arvelo"));
    // codusur 7 padded to five digits.
    EXPECT_EQ(frm.pstatusPanel(2)->text(), QStringLiteral("00007"));
    EXPECT_EQ(frm.pstatusPanel(3)->text(), QStringLiteral("ADMIN"));
    EXPECT_EQ(frm.lblSaudacao->text(), QStringLiteral("Bom dia ADMIN !!!"));
    EXPECT_TRUE(frm.lblSaudacao->font().bold());
    EXPECT_EQ(frm.btnLogoff->text(), QStringLiteral("Logoff de: ADMIN"));
    EXPECT_EQ(frm.Logoff1->text(), QStringLiteral("Logoff de: ADMIN"));
    EXPECT_TRUE(frm.lblVersao->text().startsWith(QStringLiteral("Atualizado em ")));
    EXPECT_TRUE(frm.lblBackup->isHidden()) << "backed up today";
    EXPECT_TRUE(frm.btnTrocarFilial->isHidden());
    EXPECT_EQ(shell.ctx->sessao.nomeempresa, QStringLiteral("Matriz"));

    // "Sair [ESC]" closes the connection and the window.
    frm.show();
    frm.btnSair->click();
    EXPECT_FALSE(conexao.isOpen());
    EXPECT_FALSE(frm.isVisible());
}

TEST(LinhaHoje, WeekdayAndMonthInPortuguese)
{
    // The line has a leading space and a blank before the comma. The day has two digits (5 January
    // gives "05") and the month name is lower case.
    EXPECT_EQ(TfrmPrincipal::LinhaHoje(QDate(2026, 3, 12)), QStringLiteral(" Hoje é quinta-feira , 12 de março de 2026"));
    EXPECT_EQ(TfrmPrincipal::LinhaHoje(QDate(2025, 1, 5)), QStringLiteral(" Hoje é domingo , 05 de janeiro de 2025"));
}

// The blocked user's message comes from the login step. FormCreate then returns false and closes
// the connection it opened.
TEST_F(Principal, BlockedUserEndsTheProgramAtStartUp)
{
    Db conexao(QStringLiteral("principal-bloq"));
    Shell shell(conexao, testDb().params());
    shell.screens.expect(login(QStringLiteral("BLOQ"), QStringLiteral("bloq")));
    TfrmPrincipal frm(*shell.ctx);
    EXPECT_FALSE(frm.FormCreate());
    ASSERT_EQ(shell.prompter.records().size(), 1u);
    EXPECT_TRUE(shell.prompter.last().text.startsWith(QStringLiteral("Você está cadastrado no sistema")));
    EXPECT_FALSE(conexao.isOpen());
}

// VENDEDOR has profile 2. With no screens registered, every listed button and action is disabled
// and only Sair stays enabled. After registering, CadClienteUpdate enables each entry whose screen
// exists, except btnCadCli, which also needs CadClient.
TEST_F(Principal, ButtonsFollowTheRegisteredScreensAndThePermission)
{
    Db conexao(QStringLiteral("principal-telas"));
    Shell shell(conexao, testDb().params());
    shell.screens.expect(login(QStringLiteral("VENDEDOR"), QStringLiteral("venda")));
    TfrmPrincipal frm(*shell.ctx);
    ASSERT_TRUE(frm.FormCreate());

    // Nothing registered: nothing pretends to work.
    for (QPushButton* b : {frm.btnCadCli, frm.SpeedButton4, frm.AdvGlowButton4, frm.SpeedButton1})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    for (QAction* a : {frm.Oficinas1, frm.CadastroMateriaPrima1, frm.InserirMateriaPrima1, frm.ProcessoProduo1,
                       frm.LocalizaoEstoque1, frm.RetornodaOficina1, frm.MateriaPrima1, frm.FichadeProduo1})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(frm.btnSair->isEnabled());

    for (const char* tela : {"TfrmCadClientes", "TfrmCadastroProdutos", "TfrmCadastroFornecedores",
                             "TfrmVendaDeProdutos", "TfrmCadastroOficina", "TfrmInserirMateriaPrima",
                             "TfrmEnvioMaterial", "TfrmLocalizaMateriaPrima", "TfrmRetornoMaterial",
                             "TfrmPerdaMaterial", "TfrmControleMateriaisNovo"})
        registrar(shell.screens, QString::fromLatin1(tela));
    frm.CadClienteUpdate();
    EXPECT_FALSE(frm.btnCadCli->isEnabled()) << "the profile has no CadClient";
    const struct { QObject* origem; const char* tela; } casos[] = {
        {frm.SpeedButton4, "TfrmCadastroProdutos"},      {frm.CadastroMateriaPrima1, "TfrmCadastroProdutos"},
        {frm.AdvGlowButton4, "TfrmCadastroFornecedores"}, {frm.SpeedButton1, "TfrmVendaDeProdutos"},
        {frm.Oficinas1, "TfrmCadastroOficina"},           {frm.InserirMateriaPrima1, "TfrmInserirMateriaPrima"},
        {frm.ProcessoProduo1, "TfrmEnvioMaterial"},       {frm.LocalizaoEstoque1, "TfrmLocalizaMateriaPrima"},
        {frm.RetornodaOficina1, "TfrmRetornoMaterial"},   {frm.MateriaPrima1, "TfrmPerdaMaterial"},
        {frm.FichadeProduo1, "TfrmControleMateriaisNovo"}};
    for (const auto& c : casos) {
        // shown is cleared and an accepting step is queued per case, so each comparison sees only
        // the screen this click opened. SpeedButton4 and CadastroMateriaPrima1 both open the
        // products screen.
        shell.screens.shown.clear();
        shell.screens.expect([](QDialog&) { return int(QDialog::Accepted); });
        if (auto* b = qobject_cast<QPushButton*>(c.origem)) {
            ASSERT_TRUE(b->isEnabled()) << c.tela;
            b->click();
        } else {
            auto* a = qobject_cast<QAction*>(c.origem);
            ASSERT_TRUE(a->isEnabled()) << c.tela;
            a->trigger();
        }
        EXPECT_EQ(shell.screens.shown, QStringList{QString::fromLatin1(c.tela)}) << c.origem->objectName().toStdString();
    }

    // The user's profile gains the permission: the button follows.
    shell.ctx->usuario.set(u"CadClient", QStringLiteral("S"));
    frm.Timer1Timer();
    EXPECT_TRUE(frm.btnCadCli->isEnabled());
}

TEST_F(Principal, AScreenThatFailsToOpenLeavesTheWindowUsable)
{
    Db conexao(QStringLiteral("principal-falha"));
    Shell shell(conexao, testDb().params());
    shell.screens.expect(login(QStringLiteral("ADMIN"), QStringLiteral("admin")));
    TfrmPrincipal frm(*shell.ctx);
    ASSERT_TRUE(frm.FormCreate());
    // The factory fails by running a query on a missing table and returns no dialog. The click
    // must turn that into a single error while the button stays enabled and the connection stays
    // open.
    shell.screens.add(QStringLiteral("TfrmCadClientes"), [](AppContext& ctx, QWidget*) -> std::unique_ptr<QDialog> {
        ctx.db.query(u"select * from tabela_que_nao_existe");
        return nullptr;
    });
    frm.CadClienteUpdate();
    ASSERT_TRUE(frm.btnCadCli->isEnabled()) << "ADMIN has every permission";
    frm.btnCadCli->click();
    ASSERT_EQ(shell.prompter.records().size(), 1u);
    EXPECT_EQ(shell.prompter.last().kind, QStringLiteral("error"));
    EXPECT_EQ(shell.prompter.last().text, QStringLiteral("Não foi possível abrir a tela."));
    EXPECT_TRUE(frm.btnCadCli->isEnabled());
    EXPECT_TRUE(conexao.isOpen());
}

TEST_F(Principal, EveryOpeningStartsAFreshScreen)
{
    Db conexao(QStringLiteral("principal-instancias"));
    Shell shell(conexao, testDb().params());
    shell.screens.expect(login(QStringLiteral("ADMIN"), QStringLiteral("admin")));
    TfrmPrincipal frm(*shell.ctx);
    ASSERT_TRUE(frm.FormCreate());
    std::vector<QString> digitado;
    // Each call of the factory builds a new dialog holding one empty line edit.
    shell.screens.add(QStringLiteral("TfrmCadastroFornecedores"), [](AppContext&, QWidget* parent) {
        auto dlg = std::make_unique<QDialog>(parent);
        dlg->setObjectName(QStringLiteral("TfrmCadastroFornecedores"));
        new QLineEdit(dlg.get());
        return dlg;
    });
    frm.CadClienteUpdate();
    for (int i = 0; i < 2; ++i) {
        // The step records what the edit holds on arrival, then types into it. One step is queued
        // per click because each opening consumes one. digitado is captured by reference so the
        // records outlive the step.
        shell.screens.expect([&](QDialog& d) {
            auto* edt = d.findChild<QLineEdit*>();
            digitado.push_back(edt->text());
            edt->setText(QStringLiteral("digitado na primeira"));
            return int(QDialog::Accepted);
        });
        frm.AdvGlowButton4->click();
    }
    // Both openings saw empty text, so the second click built a new dialog rather than reusing the
    // first.
    EXPECT_EQ(digitado, (std::vector<QString>{QString(), QString()})) << "nothing survives into the second";
    EXPECT_TRUE(frm.findChildren<QDialog*>().isEmpty()) << "the screen is destroyed when it closes";
}
