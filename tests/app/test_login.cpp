// The login: passwords (encrypted, plain text converted, wrong), blocked
// users, branches, the birthday window and the backup warning.
#include "Login.h"
#include "MailSettingsStore.h"
#include "ShellFixture.h"
#include "frmAniversario.h"
#include "frmEscolheFilial.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {
const QString kNaoAutorizado = QStringLiteral("Login não autorizado");

// Types into the boxes as the dialog would receive them and presses OK.
void entrar(TLogin& dlg, const QString& nome, const QString& senha)
{
    // Fills the name box before the password, matching the order a user types them.
    dlg.ValorNome->setText(nome);
    dlg.ValorSenha->setText(senha);
    // Calls the OK handler directly rather than clicking, so it runs even on a dialog that was
    // never shown; callers read the outcome from result(), encerrar() and the prompter.
    dlg.BitBtn1Click();
}

// Profiles and employees shared by both suites and prepended to each suite's own script. Profile 1
// starts with its flags at 'N', so the later check that it has every flag is satisfied only by
// what the login writes. The employees give the birthday tests a nickname, a nickname of two
// blanks and a NULL nickname with a 29 February birth date.
const char* kPerfis = R"SQL(
INSERT INTO cadperfil (codperfil, nomeperfil, CadClient, VendaProdutos) VALUES
  (1, 'Administrador', 'N', 'N'), (2, 'Vendas', 'N', 'S'), (3, 'Atendimento', 'S', 'N');
INSERT INTO cadperfil2 (codperfil2, MateriaPrima) VALUES (1, 'N'), (2, 'N');
INSERT INTO cadfunc (codfunc, nome, apelido, dtnascimento) VALUES
  (10, 'Maria Aparecida Souza', 'Cida', '1990-03-12'),
  (11, 'Joaquim Pereira', '  ', '1985-03-12'),
  (12, 'Luiza Bissexta', NULL, '2000-02-29');
)SQL";
}  // namespace

// One company: the branch is that company and cadusurfilial is never read.
class LoginUmaEmpresa : public DbSuite<> {
protected:
    // The base setup runs first so the schema exists, then one company, a parameters row with a
    // backup 30 days old and seven users are inserted. PLANO and ANTIGO keep plain-text passwords,
    // BLOQ has status 'N', JOAQUIM has a NULL status yet is still expected to log in, and VEND has
    // a branch row 0.
    static void SetUpTestSuite()
    {
        DbSuite<>::SetUpTestSuite();
        testDb().runScript(QString::fromUtf8(kPerfis) + QStringLiteral(R"SQL(
INSERT INTO cadempresa (codempresa, fantasia, apelido, cnpj, ie, endereco, numero, bairro, cidade, uf) VALUES
  (1, 'Tressolas Semijoias', 'Matriz', '12.345.678/0001-90', '417.123.456.789', 'Rua das Acácias', '120', 'Centro', 'Limeira', 'SP');
INSERT INTO cadparametos (codempresa, UltBackup) VALUES (1, CURDATE() - INTERVAL 30 DAY);
INSERT INTO cadusuario (codusur, login, senha, perfil, codfunc, status) VALUES
  (1, 'ADMIN', AES_ENCRYPT('admin', '4739'), 1, NULL, 'S'),
  (2, 'PLANO', 'abc', 2, NULL, 'S'),
  (3, 'BLOQ', AES_ENCRYPT('bloq', '4739'), 2, NULL, 'N'),
  (4, 'CIDA', AES_ENCRYPT('cida', '4739'), 2, 10, 'S'),
  (5, 'JOAQUIM', AES_ENCRYPT('joa', '4739'), 2, 11, NULL),
  (6, 'ANTIGO', 'xyz', 2, NULL, 'S'),
  (7, 'VEND', AES_ENCRYPT('venda', '4739'), 3, NULL, 'S');
-- With one company the branch rows are never read: branch 0 blocks nobody.
INSERT INTO cadusurfilial (codusur, codfilial) VALUES (7, 0);
)SQL"));
    }
    // A fresh shell per test means prompter records and queued screens start empty, while the
    // suite's rows are inserted only once in SetUpTestSuite.
    void SetUp() override { shell = std::make_unique<Shell>(db(), testDb().params()); }
    AppContext& ctx() { return *shell->ctx; }
    std::unique_ptr<Shell> shell;
};

// The administrator logs in through the encrypted path. The session holds codusur as "1", but the
// main window gets it padded to five digits, "00001". codfunc is empty because the user has no
// employee.
TEST_F(LoginUmaEmpresa, EncryptedPasswordFillsTheLoginContext)
{
    TLogin dlg(ctx());
    entrar(dlg, QStringLiteral("ADMIN"), QStringLiteral("admin"));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.encerrar());
    // On failure the prompter texts are printed joined by '|', so an unexpected message shows up
    // in the output.
    EXPECT_TRUE(shell->prompter.records().empty()) << shell->prompter.texts().join(u'|').toStdString();

    EXPECT_EQ(ctx().sessao.login, QStringLiteral("ADMIN"));
    EXPECT_EQ(ctx().sessao.codusur, QStringLiteral("1"));
    EXPECT_EQ(ctx().sessao.codfunc, QString());
    EXPECT_EQ(ctx().sessao.codempresa, QStringLiteral("1"));
    EXPECT_EQ(ctx().sessao.nomeempresa, QStringLiteral("Matriz"));
    EXPECT_EQ(dlg.principal().codigoUsuario, QStringLiteral("00001"));
    EXPECT_EQ(dlg.principal().saudacao, QStringLiteral("Bom dia ADMIN !!!"));
    EXPECT_EQ(dlg.principal().logoff, QStringLiteral("Logoff de: ADMIN"));

    // The administrators' profile got every flag, and the user's row carries it.
    EXPECT_TRUE(ctx().usuario.isS(u"CadClient"));
    EXPECT_TRUE(ctx().usuario.isS(u"MateriaPrima"));
    // The profile row is read back from the database. The flags checked include ones the fixture
    // never set, so they pass only if the login wrote them.
    const Row p = db().first(u"select * from cadperfil where codperfil = 1");
    for (const char16_t* flag : {u"CadClient", u"CadProduto", u"ExcluirPedido", u"ConsultaEstoque"})
        EXPECT_TRUE(p.isS(flag)) << QString::fromUtf16(flag).toStdString();
    EXPECT_EQ(p.text(u"nomeperfil"), QStringLiteral("Administrador"));
    EXPECT_TRUE(db().first(u"select * from cadperfil2 where codperfil2 = 1").isS(u"EnvioEmail"));
    // Other profiles keep theirs.
    EXPECT_FALSE(db().first(u"select * from cadperfil where codperfil = 2").isS(u"CadClient"));
    // The stored password does not travel with the user's row.
    EXPECT_TRUE(ctx().usuario.isNull(u"senha"));
    EXPECT_EQ(ctx().parametros.integer(u"codempresa"), 1);
}

// PLANO's stored password is the plain text 'abc'. The first login accepts it and rewrites the
// column encrypted. The later checks show that only the encrypted lookup finds the user
// afterwards, and that a second login still succeeds.
TEST_F(LoginUmaEmpresa, PlainTextPasswordPassesOnceAndIsStoredEncrypted)
{
    {
        TLogin dlg(ctx());
        // Surrounding blanks count only for the plain-text check.
        entrar(dlg, QStringLiteral("PLANO"), QStringLiteral(" abc "));
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_TRUE(shell->prompter.records().empty());
        EXPECT_EQ(ctx().sessao.codusur, QStringLiteral("2"));
    }
    // Compares the stored bytes with the server's own AES_ENCRYPT of 'abc' under the fixture's
    // key. A result of 1 means the rewrite used the same key the store reads with.
    EXPECT_EQ(db().scalar(u"select senha = AES_ENCRYPT('abc', '4739') from cadusuario where codusur = 2").toInt(), 1);
    // From now on the encrypted check is the one that passes.
    LoginStore store(db(), QStringLiteral("4739"));
    EXPECT_FALSE(store.usuarioCriptografado(QStringLiteral("PLANO"), QStringLiteral("abc")).isEmpty());
    EXPECT_TRUE(store.usuarioTextoPuro(QStringLiteral("PLANO"), QStringLiteral("abc")).isEmpty());
    TLogin again(ctx());
    entrar(again, QStringLiteral("PLANO"), QStringLiteral("abc"));
    EXPECT_EQ(again.result(), QDialog::Accepted);
}

// Every case must give exactly one error with the fixed text and caption. The dialog stays open
// and unaccepted, encerrar stays false, the password box is cleared and focus returns to the name
// box.
TEST_F(LoginUmaEmpresa, WrongNameOrPasswordKeepsTheDialog)
{
    const QString msg = QStringLiteral("Nome ou senha do usuário inválidos.\n\nSe você esqueceu sua senha, consulte \n"
                                       "o administrador do sistema.");
    // The cases cover a wrong password, an unknown user and an empty password. Others contain
    // quotes, '#' and a backslash, which must be compared as ordinary characters. The pair
    // ANTIGO/'xy' is a prefix of that user's stored plain text 'xyz' and must not match.
    const struct { const char* nome; const char* senha; } casos[] = {
        {"ADMIN", "errada"}, {"NINGUEM", "admin"}, {"ADMIN", ""}, {"' OR '1'='1", "' or 1"},
        {"ADMIN'#", "x"}, {"ANTIGO", "\\' or"}, {"ANTIGO", "xy"},
        // the encrypted form typed as text is not the password
        {"BLOQ", "AES"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The shell's prompter is cleared per case so the size check of 1 counts only this
        // attempt's message.
        shell->prompter.clear();
        TLogin dlg(ctx());
        // The dialog is shown and made active so that isVisible and focusWidget report real state
        // after the failed attempt.
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        entrar(dlg, QString::fromUtf8(c.nome), QString::fromUtf8(c.senha));
        ASSERT_EQ(shell->prompter.records().size(), 1u);
        EXPECT_EQ(shell->prompter.last().kind, QStringLiteral("error"));
        EXPECT_EQ(shell->prompter.last().text, msg);
        EXPECT_EQ(shell->prompter.last().caption, kNaoAutorizado);
        EXPECT_EQ(dlg.result(), 0);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_FALSE(dlg.encerrar());
        EXPECT_TRUE(dlg.ValorSenha->text().isEmpty());
        EXPECT_EQ(dlg.focusWidget(), dlg.ValorNome);
    }
    // ANTIGO's column still holds the plain bytes 'xyz' after the loop. The rewrite to encrypted
    // form happens only on a successful plain-text login, not on a failed one.
    EXPECT_EQ(db().scalar(u"select senha from cadusuario where codusur = 6").toByteArray(), QByteArray("xyz"))
        << "a failed attempt converts nothing";
}

// With a single company, VEND's branch row 0 does not matter: the session lands in company 1 with
// no message. The row count stays 1, unlike the several-company suite, where branch 0 gets branch
// 1 added.
TEST_F(LoginUmaEmpresa, OneCompanyNeverReadsTheBranchRows)
{
    TLogin dlg(ctx());
    entrar(dlg, QStringLiteral("VEND"), QStringLiteral("venda"));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(shell->prompter.records().empty());
    EXPECT_EQ(ctx().sessao.codempresa, QStringLiteral("1"));
    EXPECT_EQ(db().scalar(u"select count(*) from cadusurfilial where codusur = 7").toInt(), 1);
}

// While the mail password's key is the one published with the program, an
// administrator (profile 1) is told once on this workstation; others never.
TEST_F(LoginUmaEmpresa, DefaultMailKeyIsToldOnceToTheAdministrators)
{
    // Clears the mail key on this workstation so the default-key condition holds for all three
    // logins.
    shell->settings->setValue(QStringLiteral("security/mailKey"), QString());
    const struct {
        const char* login;
        const char* senha;
        int avisos;
    } passos[] = {{"VEND", "venda", 0}, {"ADMIN", "admin", 1}, {"ADMIN", "admin", 0}};
    for (const auto& p : passos) {
        SCOPED_TRACE(p.login);
        shell->prompter.clear();
        TLogin dlg(ctx());
        entrar(dlg, QString::fromLatin1(p.login), QString::fromLatin1(p.senha));
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        ASSERT_EQ(int(shell->prompter.records().size()), p.avisos) << shell->prompter.texts().join(u'|').toStdString();
        if (p.avisos) {
            EXPECT_TRUE(shell->prompter.last().text.startsWith(
                QStringLiteral("A senha do e-mail está guardada com a chave padrão da instalação")));
        }
    }
    // A key of its own (the mail key, or the installation's) is not the default.
    EXPECT_TRUE(MailSettingsStore::chaveEhPadrao(*shell->settings));
    shell->settings->setValue(QStringLiteral("security/aesKey"), QStringLiteral("outra-chave"));
    EXPECT_FALSE(MailSettingsStore::chaveEhPadrao(*shell->settings));
}

// BLOQ gives the right password but has status 'N'. It gets one error of its own, and encerrar()
// tells the caller to end the program instead of retrying.
TEST_F(LoginUmaEmpresa, BlockedUserIsToldAndTheProgramEnds)
{
    TLogin dlg(ctx());
    entrar(dlg, QStringLiteral("BLOQ"), QStringLiteral("bloq"));
    ASSERT_EQ(shell->prompter.records().size(), 1u);
    EXPECT_EQ(shell->prompter.last().kind, QStringLiteral("error"));
    EXPECT_EQ(shell->prompter.last().text,
              QStringLiteral("Você está cadastrado no sistema, mas, não \npossui autorização para usá-lo neste "
                             "momento. \n\nConsulte o administrador do sistema."));
    EXPECT_EQ(shell->prompter.last().caption, kNaoAutorizado);
    EXPECT_TRUE(dlg.encerrar());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
}

// Cancel rejects the dialog and sets encerrar without showing any message.
TEST_F(LoginUmaEmpresa, CancelEndsTheProgram)
{
    TLogin dlg(ctx());
    dlg.BitBtn2->click();
    EXPECT_TRUE(dlg.encerrar());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_TRUE(shell->prompter.records().empty());
}

// Each case builds its own Shell so that the expected birthday window is queued before the dialog
// exists. JOAQUIM's nickname is two blanks, so a nickname of only blanks falls back to the full
// name. Cases with no name queue no step.
TEST_F(LoginUmaEmpresa, BirthdayWindowOnTheEmployeesBirthday)
{
    const struct { const char* login; const char* senha; QDate hoje; const char* nome; } casos[] = {
        {"CIDA", "cida", QDate(2026, 3, 12), "Cida"},              // nickname when there is one
        {"JOAQUIM", "joa", QDate(2026, 3, 12), "Joaquim Pereira"}, // blank nickname: the name
        {"CIDA", "cida", QDate(2026, 3, 13), nullptr},             // another day: no window
        {"ADMIN", "admin", QDate(2026, 3, 12), nullptr},           // no employee: no check
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.login);
        Shell s(db(), testDb().params());
        QString visto;
        if (c.nome)
            s.screens.expect([&](QDialog& d) {
                auto* frm = qobject_cast<TfrmAniversario*>(&d);
                EXPECT_NE(frm, nullptr);
                if (frm) {
                    visto = frm->nome();
                    frm->btnOK->click();
                }
                return d.result();
            });
        TLogin dlg(*s.ctx);
        // The date is injected before entrar because the birthday check runs inside the login, so
        // the test does not depend on the real day.
        dlg.setHoje(c.hoje);
        entrar(dlg, QString::fromUtf8(c.login), QString::fromUtf8(c.senha));
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        // allStepsUsed confirms that the birthday window actually opened whenever a step was
        // queued for it.
        EXPECT_TRUE(s.screens.allStepsUsed());
        if (c.nome) {
            EXPECT_EQ(visto, QString::fromUtf8(c.nome));
        }
    }
}

// Only day and month are compared: 12 March matches in any year, while 3 December does not. A 29
// February birth matches only on 29 February, neither on 28 February nor on 1 March of a common
// year. An invalid birth date never matches.
TEST(Aniversario, DayAndMonthOfTheBirthDate)
{
    const struct { QDate nascimento, hoje; bool aniversario; } casos[] = {
        {QDate(1990, 3, 12), QDate(2026, 3, 12), true},
        {QDate(1990, 3, 12), QDate(2026, 12, 3), false},
        {QDate(2000, 2, 29), QDate(2024, 2, 29), true},
        {QDate(2000, 2, 29), QDate(2025, 2, 28), false},  // greeted only in leap years
        {QDate(2000, 2, 29), QDate(2025, 3, 1), false},
        {QDate(), QDate(2026, 3, 12), false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TLogin::EhAniversario(c.nascimento, c.hoje), c.aniversario) << c.hoje.toString().toStdString();
}

// The warning is visible only when the last backup is more than five days old: 0 and 5 days hide
// it, 6 and 400 show it. The text with the dd/MM/yyyy date is set in every case; only visibility
// changes.
TEST_F(LoginUmaEmpresa, BackupWarningAfterMoreThanFiveDays)
{
    const QDate hoje = QDate::currentDate();
    const struct { int dias; bool visivel; } casos[] = {{0, false}, {5, false}, {6, true}, {400, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dias);
        const QDate ult = hoje.addDays(-c.dias);
        // Each case rewrites the suite's single parameters row, and the same date feeds the
        // expected text.
        db().exec(u"update cadparametos set UltBackup = ? where codempresa = 1", {ult});
        TLogin dlg(ctx());
        dlg.setHoje(hoje);
        entrar(dlg, QStringLiteral("ADMIN"), QStringLiteral("admin"));
        ASSERT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.principal().backupVisivel, c.visivel);
        EXPECT_EQ(dlg.principal().backupTexto,
                  QStringLiteral("Última Cópia de Segurança feita foi em ") + ult.toString(QStringLiteral("dd/MM/yyyy")));
    }
    // Never backed up: the warning shows.
    db().exec(u"update cadparametos set UltBackup = NULL where codempresa = 1");
    // No setHoje here: with UltBackup NULL there is no date to compare against, so the real day
    // does not matter.
    TLogin dlg(ctx());
    entrar(dlg, QStringLiteral("ADMIN"), QStringLiteral("admin"));
    EXPECT_TRUE(dlg.principal().backupVisivel);
}

// Typing "admin" in the name box yields "ADMIN", and Enter moves focus to the password. The
// password box lower-cases its input and keeps at most seven characters, so "ADMINISTRADOR"
// becomes "adminis" and "ADMIN" becomes the valid "admin".
TEST_F(LoginUmaEmpresa, KeyboardTypesUpperCaseNamesAndLowerCasePasswords)
{
    TLogin dlg(ctx());
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    // Waits for activation so key clicks reach a focused widget. Without it the focus check could
    // find no widget at all.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    EXPECT_EQ(QApplication::focusWidget(), dlg.ValorNome);
    QTest::keyClicks(dlg.ValorNome, QStringLiteral("admin"));
    EXPECT_EQ(dlg.ValorNome->text(), QStringLiteral("ADMIN"));
    QTest::keyClick(dlg.ValorNome, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dlg.ValorSenha) << "Enter moves to the password";
    QTest::keyClicks(dlg.ValorSenha, QStringLiteral("ADMINISTRADOR"));
    EXPECT_EQ(dlg.ValorSenha->text(), QStringLiteral("adminis")) << "lower case, at most 7";
    dlg.ValorSenha->clear();
    QTest::keyClicks(dlg.ValorSenha, QStringLiteral("ADMIN"));
    // Enter in the password submits the login.
    QTest::keyClick(dlg.ValorSenha, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(ctx().sessao.login, QStringLiteral("ADMIN"));
    EXPECT_TRUE(shell->prompter.records().empty());
}

TEST_F(LoginUmaEmpresa, ClickingCancelFromThePasswordDoesNotLogIn)
{
    TLogin dlg(ctx());
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    // Focus is in the password box with a wrong value, so leaving it for Cancel is the moment a
    // login attempt could wrongly fire.
    dlg.ValorSenha->setFocus();
    dlg.ValorSenha->setText(QStringLiteral("errada"));
    QTest::mouseClick(dlg.BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(dlg.encerrar());
    EXPECT_TRUE(shell->prompter.records().empty()) << "no login attempt on the way to Cancelar";
}

// Several companies: cadusurfilial decides the branch.
class LoginFiliais : public DbSuite<> {
protected:
    // The companies are 2, 3 and 4; there is no company 1. UMA has branch 3, VARIAS has branches 3
    // and 4, NENHUMA has no rows and ZERO has only branch 0. Company 2 has no nickname and company
    // 4 no CNPJ. Backups are one day, twenty days and zero days old.
    static void SetUpTestSuite()
    {
        DbSuite<>::SetUpTestSuite();
        testDb().runScript(QString::fromUtf8(kPerfis) + QStringLiteral(R"SQL(
INSERT INTO cadempresa (codempresa, fantasia, apelido, cnpj) VALUES
  (2, 'Tressolas Semijoias', NULL, '12.345.678/0001-90'),
  (3, 'Tressolas Loja Centro', 'Centro', '12.345.678/0002-71'),
  (4, 'Tressolas Loja Norte', 'Norte', NULL);
INSERT INTO cadparametos (codempresa, UltBackup) VALUES
  (2, CURDATE() - INTERVAL 1 DAY), (3, CURDATE() - INTERVAL 20 DAY), (4, CURDATE());
INSERT INTO cadusuario (codusur, login, senha, perfil, codfunc, status) VALUES
  (11, 'UMA', AES_ENCRYPT('uma', '4739'), 2, NULL, 'S'),
  (12, 'VARIAS', AES_ENCRYPT('varias', '4739'), 2, NULL, 'S'),
  (13, 'NENHUMA', AES_ENCRYPT('nenhuma', '4739'), 2, NULL, 'S'),
  (14, 'ZERO', AES_ENCRYPT('zero', '4739'), 2, NULL, 'S');
INSERT INTO cadusurfilial (codusur, codfilial) VALUES (11, 3), (12, 3), (12, 4), (14, 0);
)SQL"));
    }
    void SetUp() override { shell = std::make_unique<Shell>(db(), testDb().params()); }
    AppContext& ctx() { return *shell->ctx; }
    std::unique_ptr<Shell> shell;
};

// UMA's single branch 3 replaces the company and the parameters row without asking. The
// switch-branch text and session name use branch 3's nickname.
TEST_F(LoginFiliais, OneBranchNarrowsCompanyAndParameters)
{
    TLogin dlg(ctx());
    entrar(dlg, QStringLiteral("UMA"), QStringLiteral("uma"));
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(ctx().sessao.codempresa, QStringLiteral("3"));
    EXPECT_EQ(ctx().sessao.nomeempresa, QStringLiteral("Centro"));
    EXPECT_EQ(ctx().empresa.integer(u"codempresa"), 3);
    EXPECT_EQ(ctx().parametros.integer(u"codempresa"), 3);
    EXPECT_EQ(dlg.principal().trocarFilial, QStringLiteral("Trocar Filial: Centro"));
    // The backup warning speaks of this branch (20 days ago).
    EXPECT_TRUE(dlg.principal().backupVisivel);
    EXPECT_EQ(dlg.principal().backupTexto, QStringLiteral("Última Cópia de Segurança feita foi em ")
                                               + QDate::currentDate().addDays(-20).toString(QStringLiteral("dd/MM/yyyy")));
    // Housekeeping: a company without a tax id gets the placeholder.
    EXPECT_EQ(db().scalar(u"select cnpj from cadempresa where codempresa = 4").toString(),
              QStringLiteral("00.000.000/0000-00"));
}

// NENHUMA has no branch rows, so the session keeps company 2. That company has no nickname, so its
// trade name is used, and no chooser window opens.
TEST_F(LoginFiliais, NoBranchRowKeepsTheFirstCompany)
{
    TLogin dlg(ctx());
    entrar(dlg, QStringLiteral("NENHUMA"), QStringLiteral("nenhuma"));
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(ctx().sessao.codempresa, QStringLiteral("2"));
    EXPECT_EQ(ctx().sessao.nomeempresa, QStringLiteral("Tressolas Semijoias")) << "no nickname: the trade name";
    EXPECT_TRUE(shell->screens.shown.isEmpty());
}

TEST_F(LoginFiliais, SeveralBranchesAskWhichOne)
{
    // The step checks that the chooser lists both branches. Each item is the code padded to three
    // digits, " - ", then the nickname. Selecting row 1 picks branch 4.
    shell->screens.expect([](QDialog& d) {
        auto* escolha = qobject_cast<TfrmEscolheFilial*>(&d);
        EXPECT_NE(escolha, nullptr);
        if (!escolha)
            return int(QDialog::Rejected);
        EXPECT_EQ(escolha->lstFiliais->count(), 2);
        EXPECT_EQ(escolha->lstFiliais->item(1)->text(), QStringLiteral("004 - Norte"));
        escolha->lstFiliais->setCurrentRow(1);
        return int(QDialog::Accepted);
    });
    TLogin dlg(ctx());
    entrar(dlg, QStringLiteral("VARIAS"), QStringLiteral("varias"));
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(ctx().sessao.codempresa, QStringLiteral("4"));
    EXPECT_EQ(ctx().sessao.nomeempresa, QStringLiteral("Norte"));
    EXPECT_EQ(ctx().empresa.integer(u"codempresa"), 4);
    EXPECT_EQ(ctx().parametros.integer(u"codempresa"), 4);
    EXPECT_FALSE(dlg.principal().backupVisivel) << "branch 4 was backed up today";

    // Not choosing returns to the login.
    Shell s(db(), testDb().params());
    s.screens.expect([](QDialog&) { return int(QDialog::Rejected); });
    TLogin outro(*s.ctx);
    entrar(outro, QStringLiteral("VARIAS"), QStringLiteral("varias"));
    EXPECT_EQ(outro.result(), 0);
    EXPECT_FALSE(outro.encerrar());
}

TEST_F(LoginFiliais, OnlyBranchZeroEndsTheProgram)
{
    // Branch 0 gets branch 1 added; this database has no company 1, so the
    // user still has no branch to work in.
    TLogin dlg(ctx());
    entrar(dlg, QStringLiteral("ZERO"), QStringLiteral("zero"));
    EXPECT_TRUE(dlg.encerrar());
    ASSERT_EQ(shell->prompter.records().size(), 1u);
    EXPECT_EQ(shell->prompter.last().kind, QStringLiteral("info"));
    EXPECT_EQ(shell->prompter.last().text,
              QStringLiteral("Seu usuário não tem acesso a nenhuma filial da empresa, solicite a liberação ao administrador!"));
    EXPECT_EQ(shell->prompter.last().caption, QStringLiteral("Atenção!"));
    // The added row for branch 1 is still present after the login, even though the user ends up
    // with no usable branch.
    EXPECT_EQ(db().scalar(u"select count(*) from cadusurfilial where codusur = 14 and codfilial = 1").toInt(), 1);
}
