/*
 * Tests of the e-mail sending screen, the SMTP client it uses and the store of the branch's mail
 * settings, run against local SMTP server processes and the demo database. Each test gets a fresh
 * TestApp. It drives a TfrmEnvioEmail by filling its widgets through Tela and calling its click
 * handlers directly, with no event loop, then checks three things: the prompter's records, the
 * JSON summaries the server wrote, and, for settings, the cadparametos rows and the server's
 * general log. A server must be constructed before the screen is pointed at its port, and its
 * messages are read only after the send returns. The settings tests use branch 1 and restore what
 * other tests read; the branch 2 tests change only branch 2.
 */
#include "MailSettingsStore.h"
#include "SmtpClient.h"
#include "SmtpTestServer.h"
#include "TestApp.h"
#include "TestDb.h"
#include "TextReport.h"
#include "frmEnvioEmail.h"
#include "frmPreview.h"
#include "registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The login placed before the colon of every authenticating test server's user:password, and typed
// into edUserName by Tela::servidor.
const QString kUsuario = QStringLiteral("vendas@aurora.test");
// The password mixes a single quote, a backslash, a double quote and a non-ASCII letter, so a step
// that quotes, escapes or re-encodes it wrongly would change what the SMTP server or the database
// receives.
const QString kSenha = QStringLiteral("s3nh'a\\\"ç");

// The screen with its widgets by name.
struct Tela {
    // Held by reference, so a Tela must not outlive the screen it wraps.
    TfrmEnvioEmail& f;
    template <class W = QLineEdit>
    W* w(const QString& nome)
    {
        // findChild matches objectName among all descendants. A missing widget is reported as a
        // non-fatal failure that carries the name.
        W* x = f.findChild<W*>(nome);
        EXPECT_TRUE(x) << nome.toStdString();
        return x;
    }
    // set and text assume a QLineEdit, the template's default widget type.
    void set(const char* nome, const QString& texto) { w(QString::fromLatin1(nome))->setText(texto); }
    QString text(const char* nome) { return w(QString::fromLatin1(nome))->text(); }
    void radio(const char* grupo, const char* letra)
    {
        // The radio buttons are named group, underscore, letter, so radio("RadioGroup2", "I")
        // checks RadioGroup2_I.
        w<QRadioButton>(QString::fromLatin1(grupo) + u'_' + QString::fromLatin1(letra))->setChecked(true);
    }
    // Failures reported by the server leave this button disabled until btnAtualizarClick, while
    // validation errors leave it enabled. The tests below check both.
    bool enviarLigado() { return w<QPushButton>(QStringLiteral("btnENVIAR"))->isEnabled(); }
    // The local server as the outgoing account.
    void servidor(quint16 porta, const char* auth = "N", const char* tls = "N", const QString& senha = QString())
    {
        set("edSMTP", QStringLiteral("127.0.0.1"));
        set("edtPorta", QString::number(porta));
        set("edEMail", QStringLiteral("vendas@aurora.test"));
        set("edUserName", kUsuario);
        set("edPassword", senha);
        // The letters used in these tests are, for auth, N (no login), D (AUTH LOGIN) and S (best
        // SASL mechanism), and for tls, N (none), E (STARTTLS when offered), R (STARTTLS required)
        // and I (implicit). With the defaults the screen sends plainly with no login.
        radio("RadioGroup1", auth);
        radio("RadioGroup2", tls);
    }
};

// Each test runs on the demo database, where branches 1 and 2 have rows in cadparametos.
class EnvioEmail : public DbSuite<TestDb::WithDemo> {
protected:
    void SetUp() override
    {
        // A new TestApp for every test, so settings, session and prompter records never carry over
        // from another test.
        app = std::make_unique<TestApp>(db());
        // The client is told to trust the self-signed test certificate. The certificate is created
        // by openssl once per process, on the first call of certificado().
        app->settings().setValue(QStringLiteral("mail/caFile"), SmtpTestServer::certificado().cert);
        // A short connect timeout keeps the closed-port case in
        // CadaFalhaDizOQueFalhouENuncaSucesso from waiting long.
        app->settings().setValue(QStringLiteral("mail/connectTimeoutMs"), QStringLiteral("3000"));
    }
    // A handed-over PDF as the preview leaves it.
    QString entregar(const QString& titulo, const QByteArray& conteudo = "%PDF-1.4 teste\n")
    {
        // rootPath maps the stored Windows-style folder onto the test's root directory, so the
        // file lands in the same bkp folder the preview and btnCANCELARClick work with.
        const QString pasta = app->settings().rootPath(QStringLiteral("C:\\bkp\\"));
        QDir().mkpath(pasta);
        const QString arquivo = QDir(pasta).filePath(titulo + QStringLiteral(".pdf"));
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        // Sets the two session fields the screen reads at construction as the handed-over
        // attachment and the fallback subject. Each screen must therefore be built after entregar.
        app->ctx().sessao.arquivoanexo = arquivo;
        app->ctx().sessao.tituloanexo = titulo;
        return arquivo;
    }
    // The scripted prompter records every message the code under test shows, instead of showing
    // it.
    ScriptedPrompter& p() { return app->prompter(); }
    // Success is judged by the exact success sentence having been recorded, not by the absence of
    // an error.
    bool sucesso() { return p().said(QStringLiteral("Mensagem enviada com sucesso...")); }
    std::unique_ptr<TestApp> app;
};

// ------------------------------------------------------------ the preview's mail button, end to end

TEST_F(EnvioEmail, OPdfDaPreviaChegaIdenticoComAssuntoRemetenteEPrioridade)
{
    // A plain server on a free loopback port. It stops when srv leaves scope at the end of the
    // test.
    SmtpTestServer srv;
    registerCommsScreens(app->screens());
    TextReport rep(&app->prompter());
    rep.title = QStringLiteral("RELAÇÃO DE PRODUTOS");
    rep.columns = 80;
    // OpenMailScreen makes the preview's mail button open the mail screen with the report handed
    // over as a PDF.
    rep.mail = MailAction::OpenMailScreen;
    rep.open();
    rep.print(1, 1, QStringLiteral("RELAÇÃO DE PRODUTOS"), Font::Bold);
    int linha = 3;
    for (const Row& r : db().query(u"select codprod, descricao from cadprod order by codprod limit 30"))
        rep.print(linha++, 1, r.text(u"codprod") + QStringLiteral("  ") + r.text(u"descricao"));
    rep.close();

    QString anexoNaTela;
    // Queues the handler for the next dialog the screen registry opens. It runs inside
    // btnEmailClick, which is why anexoNaTela is captured by reference and checked only
    // afterwards.
    app->screens().expect([&](QDialog& d) {
        auto& f = dynamic_cast<TfrmEnvioEmail&>(d);
        Tela t{f};
        // The subject field starts as the report title.
        EXPECT_EQ(t.text("edAssunto"), QStringLiteral("RELAÇÃO DE PRODUTOS"));
        EXPECT_EQ(f.anexos().size(), 1);
        anexoNaTela = f.anexos().value(0);
        const QString corpo = t.w<QPlainTextEdit>(QStringLiteral("MemoTEXTO"))->toPlainText();
        // The default body begins with a greeting and the sentence about the PDF, followed by the
        // company's signature block taken from the demo data.
        EXPECT_TRUE(corpo.startsWith(QStringLiteral("Olá\n \n \nSegue anexo relatório solicitado em anexo no formato PDF.")));
        EXPECT_TRUE(corpo.contains(QStringLiteral("Empresa:\nAurora Semijoias\nEndereço: Rua Barão de Cascalho, 1250\n"
                                                  "Bairro: Centro\nCidade: LIMEIRA\ncontato@aurorasemijoias.com.br")));
        t.servidor(srv.port());
        t.set("edPara", QStringLiteral("compras@cliente.test"));
        f.btnENVIARClick();
        // The handler's return value stands in for the dialog's result.
        return int(QDialog::Accepted);
    });
    TfrmPreview previa(rep, app->ctx());
    previa.btnEmailClick();
    // Fails if the preview never opened the mail screen, which would leave the handler unused.
    ASSERT_TRUE(app->screens().allStepsUsed());

    // The preview names the file after the report title and places it in bkp.
    EXPECT_EQ(anexoNaTela, app->settings().rootPath(QStringLiteral("C:\\bkp\\RELAÇÃO DE PRODUTOS.pdf")));
    // On failure, prints every recorded prompt.
    EXPECT_TRUE(sucesso()) << p().texts().join(u'|').toStdString();
    const auto msgs = srv.mensagens();
    ASSERT_EQ(msgs.size(), 1);
    const QJsonObject m = msgs[0];
    EXPECT_EQ(cabecalhos(m, "subject"), QStringList{QStringLiteral("RELAÇÃO DE PRODUTOS")});
    // The display name combines the logged-in user with the company name, and the address comes
    // from edEMail.
    EXPECT_EQ(cabecalhos(m, "from"), QStringList{QStringLiteral("ADMIN - Aurora Semijoias <vendas@aurora.test>")});
    EXPECT_EQ(cabecalhos(m, "x-priority"), QStringList{QStringLiteral("1 (Highest)")});
    // Only the address is checked for the read-receipt header, since ckConfirmacao is left at its
    // default here.
    EXPECT_EQ(cabecalhos(m, "disposition-notification-to").value(0).contains(QStringLiteral("<vendas@aurora.test>")), true);
    EXPECT_EQ(cabecalhos(m, "organization"), QStringList{QStringLiteral("Aurora Semijoias")});
    // The envelope sender matches the From address.
    EXPECT_EQ(m.value(QStringLiteral("mail_from")).toString(), QStringLiteral("vendas@aurora.test"));
    // The server keeps the body's CRLF line ends. They are folded to LF so the expectations can be
    // written with plain \n.
    const QString corpo = m.value(QStringLiteral("body")).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_TRUE(corpo.contains(QStringLiteral("Segue anexo relatório solicitado")));
    // The signature block ends with the phone line, the user's name and a sending timestamp whose
    // value is not checked.
    EXPECT_TRUE(corpo.contains(QStringLiteral("(19)99812-4410\n \nADMIN\n \n \nEnviado em "))) << corpo.toStdString();

    const QJsonArray anexos = m.value(QStringLiteral("attachments")).toArray();
    ASSERT_EQ(anexos.size(), 1);
    const QJsonObject a = anexos[0].toObject();
    EXPECT_EQ(a.value(QStringLiteral("filename")).toString(), QStringLiteral("RELAÇÃO DE PRODUTOS.pdf"));
    EXPECT_EQ(a.value(QStringLiteral("content_type")).toString(), QStringLiteral("application/pdf"));
    // The summary names a file holding the decoded attachment, read back byte for byte.
    const QByteArray enviado = SmtpTestServer::bytes(a.value(QStringLiteral("file")).toString());
    EXPECT_TRUE(enviado.startsWith("%PDF"));
    // The received bytes equal the PDF on disk, so the encoding and decoding round trip lost
    // nothing.
    EXPECT_EQ(enviado, SmtpTestServer::bytes(anexoNaTela));
    // The PDF stays in bkp after a sending.
    EXPECT_TRUE(QFileInfo::exists(anexoNaTela));
}

TEST_F(EnvioEmail, ParaCopiaEOcultaChegamATodosSemCabecalhoBcc)
{
    SmtpTestServer srv;
    // Hands over a PDF as the preview would, without running a report.
    entregar(QStringLiteral("Pedido 12"));
    TfrmEnvioEmail f(app->ctx());
    Tela t{f};
    t.servidor(srv.port());
    // Two addresses in one field, separated by a comma.
    t.set("edPara", QStringLiteral("a@x.test, b@y.test"));
    t.set("edtCC", QStringLiteral("c@z.test"));
    t.set("edtBCC", QStringLiteral("d@w.test"));
    // Unchecked, the read-receipt header is left out, as checked below.
    t.w<QCheckBox>(QStringLiteral("ckConfirmacao"))->setChecked(false);
    t.w<QComboBox>(QStringLiteral("cbPrioridade"))->setCurrentText(QStringLiteral("Low"));
    // A typed line break must not become a header of its own.
    t.set("edAssunto", QStringLiteral("PEDIDO\r\nBCC: ESPIAO@MAU.TEST"));
    // The handler runs synchronously and returns after the SMTP session has ended.
    f.btnENVIARClick();
    ASSERT_TRUE(sucesso()) << p().texts().join(u'|').toStdString();

    const auto msgs = srv.mensagens();
    ASSERT_EQ(msgs.size(), 1);
    const QJsonObject m = msgs[0];
    // rcpt_tos lists the envelope recipients in the order To, Cc, Bcc, so the hidden copy is
    // delivered even though no header names it.
    EXPECT_EQ(lista(m.value(QStringLiteral("rcpt_tos"))),
              (QStringList{QStringLiteral("a@x.test"), QStringLiteral("b@y.test"), QStringLiteral("c@z.test"),
                           QStringLiteral("d@w.test")}));
    EXPECT_EQ(cabecalhos(m, "to"), QStringList{QStringLiteral("a@x.test, b@y.test")});
    EXPECT_EQ(cabecalhos(m, "cc"), QStringList{QStringLiteral("c@z.test")});
    EXPECT_TRUE(cabecalhos(m, "bcc").isEmpty());
    // The raw message file is searched as well, so the hidden address appears in no header and no
    // body part.
    EXPECT_FALSE(SmtpTestServer::bytes(m.value(QStringLiteral("eml")).toString()).contains("d@w.test"));
    // The CR LF pair is removed rather than replaced, so the text after it stays inside the
    // subject instead of starting a header line of its own.
    EXPECT_EQ(cabecalhos(m, "subject"), QStringList{QStringLiteral("PEDIDOBCC: ESPIAO@MAU.TEST")});
    EXPECT_TRUE(cabecalhos(m, "disposition-notification-to").isEmpty());
    // The Low priority maps to 4 (Low), against 1 (Highest) in the first test.
    EXPECT_EQ(cabecalhos(m, "x-priority"), QStringList{QStringLiteral("4 (Low)")});
    // A date mail readers can sort by.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\w{3}, \d{2} \w{3} \d{4} \d{2}:\d{2}:\d{2} [+-]\d{4}$)"))
                    .match(cabecalhos(m, "date").value(0))
                    .hasMatch())
        << cabecalhos(m, "date").value(0).toStdString();
}

TEST_F(EnvioEmail, AssuntoEmBrancoViraOTituloDoRelatorio)
{
    SmtpTestServer srv;
    entregar(QStringLiteral("ESTOQUE GERAL"));
    TfrmEnvioEmail f(app->ctx());
    Tela t{f};
    t.servidor(srv.port());
    t.set("edPara", QStringLiteral("a@x.test"));
    // A subject of blanks only counts as empty.
    t.set("edAssunto", QStringLiteral("   "));
    f.btnENVIARClick();
    EXPECT_TRUE(sucesso());
    // The fallback title is written back into the field, so the user sees the subject that was
    // sent.
    EXPECT_EQ(t.text("edAssunto"), QStringLiteral("ESTOQUE GERAL"));
    ASSERT_EQ(srv.mensagens().size(), 1);
    EXPECT_EQ(cabecalhos(srv.mensagens()[0], "subject"), QStringList{QStringLiteral("ESTOQUE GERAL")});
}

TEST_F(EnvioEmail, AnexoInseridoSegueNaOrdemDaLista)
{
    SmtpTestServer srv;
    const QString pdf = entregar(QStringLiteral("Pedido 7"));
    // The file name has a space and a non-ASCII letter, and it lies outside bkp, so cancelling
    // would not delete it.
    const QString extra = QDir(app->root()).filePath(QStringLiteral("tabela de preços.txt"));
    {
        QFile f(extra);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("linha 1\nlinha 2\n");
    }
    TfrmEnvioEmail f(app->ctx());
    Tela t{f};
    // chooseFile sets the answer of the next file dialog shown through the prompter.
    p().chooseFile(extra);
    f.InserirAnexos1Click();
    p().chooseFile(QString());  // the dialog cancelled adds nothing
    f.InserirAnexos1Click();
    // The handed-over PDF stays first and the inserted file follows it.
    EXPECT_EQ(f.anexos(), (QStringList{pdf, extra}));
    t.servidor(srv.port());
    t.set("edPara", QStringLiteral("a@x.test"));
    f.btnENVIARClick();
    ASSERT_EQ(srv.mensagens().size(), 1);
    const QJsonArray a = srv.mensagens()[0].value(QStringLiteral("attachments")).toArray();
    ASSERT_EQ(a.size(), 2);
    // Attachments arrive in list order, and the non-ASCII file name survives the trip.
    EXPECT_EQ(a[1].toObject().value(QStringLiteral("filename")).toString(), QStringLiteral("tabela de preços.txt"));
    EXPECT_EQ(SmtpTestServer::bytes(a[1].toObject().value(QStringLiteral("file")).toString()), QByteArray("linha 1\nlinha 2\n"));
}

// ------------------------------------------------------------ transport security and authentication

TEST_F(EnvioEmail, StartTlsETlsImplicitoComCertificadoProprio)
{
    // Each case pairs the server's transport mode with the radio letters the screen must be given
    // to reach it.
    struct Caso {
        SmtpTestServer::Tls servidor;
        const char* tls;
        const char* auth;
    } casos[] = {
        {SmtpTestServer::Tls::StartTls, "R", "S"},   // STARTTLS required, best SASL mechanism
        {SmtpTestServer::Tls::StartTls, "E", "D"},   // STARTTLS when offered, AUTH LOGIN
        {SmtpTestServer::Tls::Implicito, "I", "D"},  // TLS from the first byte
        {SmtpTestServer::Tls::Nenhum, "N", "N"},     // plain, no AUTH
        {SmtpTestServer::Tls::Nenhum, "N", "D"},     // plain login: allowed to this same machine only
    };
    // Every case gets its own server, screen and cleared prompter, so one case's result cannot
    // satisfy the next.
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tls) + c.auth);
        p().clear();
        const bool comAuth = std::string(c.auth) != "N";
        // The server demands a login only when the case logs in. kSenha then travels through TLS
        // or, in the last case, to a loopback address only.
        SmtpTestServer srv(c.servidor, comAuth ? kUsuario + u':' + kSenha : QString());
        TfrmEnvioEmail f(app->ctx());
        Tela t{f};
        t.servidor(srv.port(), c.auth, c.tls, kSenha);
        t.set("edPara", QStringLiteral("a@x.test"));
        f.btnENVIARClick();
        EXPECT_TRUE(sucesso()) << p().texts().join(u'|').toStdString() << " " << p().lastErrorDetail.toStdString();
        ASSERT_EQ(srv.mensagens().size(), 1);
        // The summary's auth flag shows whether the server saw a successful login, so a case
        // without auth must not have logged in.
        EXPECT_EQ(srv.mensagens()[0].value(QStringLiteral("auth")).toBool(), comAuth);
        // A successful send leaves the button enabled.
        EXPECT_TRUE(t.enviarLigado());
    }
}

TEST_F(EnvioEmail, CadaFalhaDizOQueFalhouENuncaSucesso)
{
    // A port nobody listens on: taken and released.
    quint16 fechada = 0;
    {
        // Binding to port 0 lets the system choose a free port. When s leaves scope the port is
        // released and nothing listens on it.
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost, 0));
        fechada = s.serverPort();
    }
    // Three servers, one per failure mode, are shared by all the cases below.
    SmtpTestServer semTls;
    // Only the password certa is accepted, so the case sending errada fails authentication.
    SmtpTestServer comAuth(SmtpTestServer::Tls::StartTls, kUsuario + QStringLiteral(":certa"));
    SmtpTestServer implicito(SmtpTestServer::Tls::Implicito);
    struct Caso {
        const char* nome;
        quint16 porta;
        const char* auth;
        const char* tls;
        QString senha;
        QString para;
        bool semCa;
        QString inicio;
        // Aggregate initialisation leaves these defaults in place for cases that list only the
        // first seven values.
        QString assunto = QStringLiteral("PEDIDO");
        // An empty detalhe is contained in any string, so such cases only require the folded-away
        // detail to be non-empty.
        QString detalhe = QString();  // the server's reply, folded away
    } casos[] = {
        {"porta fechada", fechada, "N", "N", {}, QStringLiteral("a@x.test"), false,
         QStringLiteral("Não está conectado: o servidor de e-mail 127.0.0.1 (porta %1) não atendeu.").arg(fechada)},
        {"STARTTLS recusado", semTls.port(), "N", "R", {}, QStringLiteral("a@x.test"), false,
         QStringLiteral("O servidor de e-mail não aceitou a conexão segura (STARTTLS); a mensagem não foi enviada.")},
        {"senha errada", comAuth.port(), "S", "R", QStringLiteral("errada"), QStringLiteral("a@x.test"), false,
         QStringLiteral("O servidor de e-mail recusou o usuário ou a senha; a mensagem não foi enviada.")},
        {"destinatário recusado", semTls.port(), "N", "N", {}, QStringLiteral("a@x.test, recusado@x.test"), false,
         QStringLiteral("O servidor de e-mail recusou o destinatário recusado@x.test; a mensagem não foi enviada."),
         QStringLiteral("PEDIDO"), QStringLiteral("550 5.1.1 <recusado@x.test>: caixa postal inexistente")},
        {"certificado desconhecido", implicito.port(), "N", "I", {}, QStringLiteral("a@x.test"), true,
         QStringLiteral("O certificado do servidor de e-mail não pôde ser verificado; a mensagem não foi enviada.")},
        {"mensagem recusada", semTls.port(), "N", "N", {}, QStringLiteral("a@x.test"), false,
         QStringLiteral("O servidor de e-mail recusou a mensagem; ela não foi enviada."), QStringLiteral("REJEITAR"),
         QStringLiteral("554 5.6.0 Conteudo recusado")},
    };
    // Each case checks that exactly one prompt was recorded, that it is an error, that its
    // sentence is the case's inicio, and that the success sentence is absent.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        p().clear();
        p().lastErrorDetail.clear();
        // Removing the CA setting leaves the self-signed certificate unverifiable, which the
        // certificado desconhecido case needs. Every other case sets it again.
        app->settings().setValue(QStringLiteral("mail/caFile"), c.semCa ? QString() : SmtpTestServer::certificado().cert);
        TfrmEnvioEmail f(app->ctx());
        Tela t{f};
        t.servidor(c.porta, c.auth, c.tls, c.senha);
        t.set("edPara", c.para);
        t.set("edAssunto", c.assunto);
        f.btnENVIARClick();
        // Exactly one prompt: the failure must not also be reported a second time or followed by a
        // success message.
        ASSERT_EQ(p().records().size(), 1u) << p().texts().join(u'|').toStdString();
        EXPECT_EQ(p().last().kind, QStringLiteral("error"));
        EXPECT_EQ(p().last().text, c.inicio) << p().lastErrorDetail.toStdString();
        EXPECT_FALSE(sucesso());
        // The server's own words are folded away, never in the sentence; the password nowhere.
        EXPECT_FALSE(p().lastErrorDetail.isEmpty());
        EXPECT_TRUE(p().lastErrorDetail.contains(c.detalhe)) << p().lastErrorDetail.toStdString();
        // The only wrong password used here is errada, and no case's detail may contain it.
        EXPECT_FALSE(p().lastErrorDetail.contains(QStringLiteral("errada")));
        EXPECT_FALSE(t.enviarLigado());
        // btnAtualizarClick is the way back to an enabled send button after a server failure.
        f.btnAtualizarClick();
        EXPECT_TRUE(t.enviarLigado());
    }
    // Restored for anything the fixture runs after the loop.
    app->settings().setValue(QStringLiteral("mail/caFile"), SmtpTestServer::certificado().cert);
    // The destinatário recusado case also had a valid recipient, yet nothing was accepted, so one
    // refused recipient stops the whole message.
    EXPECT_TRUE(semTls.mensagens().isEmpty());
    EXPECT_TRUE(comAuth.mensagens().isEmpty());
    EXPECT_TRUE(implicito.mensagens().isEmpty());
}

// Validation happens before any connection, so the shared server must end the test with no
// messages.
TEST_F(EnvioEmail, EnderecosInvalidosNaoChegamAoServidor)
{
    SmtpTestServer srv;
    struct Caso {
        const char* campo;
        QString valor;
        QString mensagem;
    } casos[] = {
        {"edPara", QString(), QStringLiteral("Informe o endereço do destinatário em \"Para:\".")},
        {"edPara", QStringLiteral("a@x.test, sem-arroba"), QStringLiteral("O endereço \"sem-arroba\" em \"Para:\" não é válido.")},
        {"edtCC", QStringLiteral("c@z.test>\r\nRCPT TO:<e@v.test"),
         QStringLiteral("O endereço \"c@z.test>RCPT TO:<e@v.test\" em \"Cópia para:\" não é válido.")},
        {"edtBCC", QStringLiteral("d @w.test"), QStringLiteral("O endereço \"d @w.test\" em \"BCC:\" não é válido.")},
        // A pasted line break would have left only the address after it.
        {"edPara", QStringLiteral("a@b.com\r\nRCPT TO:<x@evil.com>"),
         QStringLiteral("O endereço \"a@b.comRCPT TO:<x@evil.com>\" em \"Para:\" não é válido.")},
        {"edtPorta", QStringLiteral("25a"), QStringLiteral("A porta do servidor de e-mail deve ser um número de 1 a 65535.")},
    };
    // Each case starts from a valid To field and then overwrites one field, so the only fault is
    // the case's own.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        p().clear();
        TfrmEnvioEmail f(app->ctx());
        Tela t{f};
        t.servidor(srv.port());
        // Set before the case's value, so the first case's empty string replaces it.
        t.set("edPara", QStringLiteral("a@x.test"));
        t.set(c.campo, c.valor);
        f.btnENVIARClick();
        // The echoed address has its CR LF removed, as the expected sentences show, and exactly
        // one prompt is recorded.
        EXPECT_EQ(p().texts(), QStringList{c.mensagem});
        // A validation error leaves the send button enabled, unlike a failure reported by the
        // server.
        EXPECT_TRUE(t.enviarLigado());
    }
    EXPECT_TRUE(srv.mensagens().isEmpty());
}

// The login never travels in clear: "EXPLICITO" requires STARTTLS (a server
// that does not offer it, or an attacker who strips the offer, gets nothing),
// and "NÃO SUPORTADO" refuses a login to any server but this machine.
TEST_F(EnvioEmail, LoginNuncaViajaSemCriptografia)
{
    // This server offers no STARTTLS but accepts kUsuario with kSenha, so any case that logged in
    // would have been accepted.
    SmtpTestServer semTls(SmtpTestServer::Tls::Nenhum, kUsuario + u':' + kSenha);
    const QString semStartTls =
        QStringLiteral("O servidor de e-mail não aceitou a conexão segura (STARTTLS); a mensagem não foi enviada.");
    const QString semCriptografia = QStringLiteral(
        "O servidor de e-mail está configurado sem conexão segura (Tipo TLS \"NÃO SUPORTADO\"): o usuário e a senha "
        "não são enviados sem criptografia. Escolha outro Tipo TLS; a mensagem não foi enviada.");
    struct Caso {
        const char* nome;
        QString host;
        const char* auth;
        const char* tls;
        QString mensagem;
    } casos[] = {
        {"EXPLICITO com login", QStringLiteral("127.0.0.1"), "D", "E", semStartTls},
        {"EXPLICITO sem login", QStringLiteral("127.0.0.1"), "N", "E", semStartTls},
        // A documentation address (RFC 5737): the refusal comes before any connection.
        {"NÃO SUPORTADO com login, servidor remoto", QStringLiteral("192.0.2.10"), "D", "N", semCriptografia},
        {"NÃO SUPORTADO com SASL, nome remoto", QStringLiteral("smtp.aurora.test"), "S", "N", semCriptografia},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        p().clear();
        TfrmEnvioEmail f(app->ctx());
        Tela t{f};
        t.servidor(semTls.port(), c.auth, c.tls, kSenha);
        t.set("edSMTP", c.host);
        t.set("edPara", QStringLiteral("a@x.test"));
        f.btnENVIARClick();
        // One recorded refusal and nothing else.
        ASSERT_EQ(p().records().size(), 1u) << p().texts().join(u'|').toStdString();
        EXPECT_EQ(p().last().text, c.mensagem) << p().lastErrorDetail.toStdString();
        EXPECT_FALSE(sucesso());
    }
    // No case reached the point of a login or a message.
    EXPECT_TRUE(semTls.mensagens().isEmpty());
    // The same login to this machine itself is allowed without TLS.
    for (const QString& local : {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")}) {
        SCOPED_TRACE(local.toStdString());
        EXPECT_TRUE(SmtpClient::enviar(
                        [&] {
                            SmtpServer s;
                            s.host = local;
                            s.port = semTls.port();
                            s.usuario = kUsuario;
                            s.senha = kSenha;
                            s.auth = SmtpAuth::Padrao;
                            s.tls = SmtpTls::Nenhum;
                            return s;
                        }(),
                        [] {
                            MailMessage m;
                            m.remetente = QStringLiteral("vendas@aurora.test");
                            m.para = {QStringLiteral("a@x.test")};
                            m.assunto = QStringLiteral("LOCAL");
                            return m;
                        }())
                        .ok);
    }
    // One message per local host, both from the loop above.
    ASSERT_EQ(semTls.mensagens().size(), 2);
    // The first summary shows the login really took place without TLS.
    EXPECT_TRUE(semTls.mensagens()[0].value(QStringLiteral("auth")).toBool());
}

// ------------------------------------------------------------ pure pieces of the message

TEST(SmtpCabecalhos, TextosAcentuadosViramPalavrasCodificadasSemQuebrarLetras)
{
    // Printable ASCII is passed through unchanged.
    EXPECT_EQ(SmtpClient::cabecalho(QStringLiteral("Pedido 12")), QByteArray("Pedido 12"));
    // Carriage returns and line feeds are dropped, joining the text around them.
    EXPECT_EQ(SmtpClient::cabecalho(QStringLiteral("A\r\nBcc: x@y")), QByteArray("ABcc: x@y"));
    // Forty letters of two UTF-8 bytes each make 80 bytes. Within 75 characters, an encoded word
    // leaves 63 characters for base64 after the 10-character prefix and the 2-character suffix,
    // which is at most 60 characters, or 45 bytes, and 44 bytes keeps whole letters. So 22 letters
    // make one 72-character word, and the other 18 letters make the second.
    const QByteArray longo = SmtpClient::cabecalho(QString(40, QChar(u'Ç')));
    // 80 bytes of UTF-8: two words, each at most 75 characters, folded.
    const QList<QByteArray> palavras = longo.split('\n');
    ASSERT_EQ(palavras.size(), 2);
    for (const QByteArray& w : palavras) {
        // trimmed removes the fold's line break and leading space.
        const QByteArray p = w.trimmed();
        EXPECT_LE(p.size(), 75);
        EXPECT_TRUE(p.startsWith("=?UTF-8?B?") && p.endsWith("?="));
        // Each word decodes to whole letters.
        const QByteArray raw = QByteArray::fromBase64(p.mid(10, p.size() - 12));
        // Bytes that end in half a letter are not valid UTF-8, so converting them to QString and
        // back would change them.
        EXPECT_EQ(QString::fromUtf8(raw).toUtf8(), raw);
    }
    // A display name containing quotes is wrapped in quotes, with its inner quotes escaped by
    // backslashes.
    EXPECT_EQ(SmtpClient::mailbox(QStringLiteral("ADMIN - \"Loja\""), QStringLiteral("a@x.test")),
              QByteArray(R"("ADMIN - \"Loja\"" <a@x.test>)"));
    EXPECT_EQ(SmtpClient::disposicaoAnexo(QStringLiteral("a.pdf")), QByteArray("attachment; filename=\"a.pdf\""));
    // A non-ASCII name gets a percent-encoded UTF-8 filename* and an ASCII filename fallback with
    // the accents removed.
    EXPECT_EQ(SmtpClient::disposicaoAnexo(QStringLiteral("Relação.pdf")),
              QByteArray("attachment; filename*=UTF-8''Rela%C3%A7%C3%A3o.pdf; filename=\"Relacao.pdf\""));
}

TEST(SmtpCabecalhos, ListasDeEnderecos)
{
    // Commas and semicolons both separate entries. Blanks are trimmed, a display name keeps only
    // the address in angle brackets, and a trailing empty entry is dropped.
    EXPECT_EQ(SmtpClient::enderecos(QStringLiteral(" a@x.test ,b@y.test; Nome <c@z.test>,")),
              (QStringList{QStringLiteral("a@x.test"), QStringLiteral("b@y.test"), QStringLiteral("c@z.test")}));
    // Blank input gives an empty list, not an error.
    EXPECT_EQ(SmtpClient::enderecos(QStringLiteral("  ")), QStringList{});
    for (const char* ruim : {"a", "a@", "@x", "a@@x", "a b@x", "a@x>y", "a@x..y", "<a@x", "a@b.com\r\nRCPT TO:<x@evil.com>",
                             "a@b.com RCPT TO:<x@evil.com>", "a\r\n@x.test", "Nome <a@x.test> <b@y.test>",
                             "Nome <a@x.test> lixo"}) {
        QString qual;
        // Any bad entry makes the whole result convert to false, and the offending entry is
        // reported through the second argument.
        EXPECT_FALSE(SmtpClient::enderecos(QString::fromLatin1(ruim), &qual)) << ruim;
        EXPECT_FALSE(qual.isEmpty()) << ruim;
    }
}

// ------------------------------------------------------------ the branch's settings

TEST_F(EnvioEmail, ConfiguracoesVoltamIguaisESenhaNaoFicaEmTextoPuro)
{
    // Mail passwords are encrypted under the key stored in security/mailKey, replaced here for
    // this test only.
    const QString chave = QStringLiteral("chave-do-email-Zq81");
    app->settings().setValue(QStringLiteral("security/mailKey"), chave);
    // The other tests of the suite read branch 1 under the default key.
    const QVariant original = db().scalar(u"select PasswordEmail from cadparametos where CodFilial = 1");
    // The destructor writes branch 1's original value back even if an ASSERT ends the test early.
    struct Restaura {
        Db& db;
        QVariant v;
        ~Restaura() { db.exec(u"update cadparametos set PasswordEmail = ? where CodFilial = 1", {v.toString()}); }
    } restaura{db(), original};
    // Every statement the server receives while the settings are saved and read back.
    db().exec(u"set global general_log = 0");
    db().exec(u"set global log_output = 'TABLE'");
    db().exec(u"truncate table mysql.general_log");
    db().exec(u"set global general_log = 1");
    {
        TfrmEnvioEmail f(app->ctx());
        Tela t{f};
        // The surrounding blanks are trimmed on save, as the row check below shows.
        t.set("edSMTP", QStringLiteral(" smtp.aurora.test "));
        t.set("edPOP3", QStringLiteral("pop.aurora.test"));
        t.set("edtPorta", QStringLiteral("465"));
        // A quote and a backslash in the user name must be stored and read back unchanged.
        t.set("edUserName", QStringLiteral("o'brien\\loja"));
        t.set("edPassword", kSenha);
        t.set("edEMail", QStringLiteral("loja@aurora.test"));
        t.radio("RadioGroup1", "S");
        t.radio("RadioGroup2", "I");
        f.btnSalvarClick();
        EXPECT_EQ(p().texts(), QStringList{QStringLiteral("Configurações de e-mail salvas.")});
        TfrmEnvioEmail again(app->ctx());
        // A second screen reloads the settings, so the password must decrypt after the save.
        EXPECT_EQ(Tela{again}.text("edPassword"), kSenha);
    }
    db().exec(u"set global general_log = 0");
    // Confirms the log did capture the statements on PasswordEmail, so the zero counts below
    // cannot pass because nothing was logged.
    EXPECT_GT(db().scalar(u"select count(*) from mysql.general_log where argument like '%PasswordEmail%'").toInt(), 0);
    // Neither the key nor the password (nor its hex) ever reached the server in a statement.
    for (const QByteArray& segredo : {chave.toUtf8(), QByteArray("s3nh"), QByteArray("s3nh").toHex()})
        EXPECT_EQ(db().scalar(u"select count(*) from mysql.general_log where instr(argument, ?) > 0",
                              {QString::fromLatin1(segredo)})
                      .toInt(),
                  0)
            << segredo.toStdString();
    // Leaves the log empty for later tests.
    db().exec(u"truncate table mysql.general_log");

    const Row r = db().first(u"select * from cadparametos where CodFilial = 1");
    EXPECT_EQ(r.text(u"SMTPMail"), QStringLiteral("smtp.aurora.test"));
    EXPECT_EQ(r.integer(u"PortaEmail"), 465);
    // The radio letters are stored as they stand, the auth letter in SSLEmail and the TLS letter
    // in TLSEmail.
    EXPECT_EQ(r.text(u"SSLEmail"), QStringLiteral("S"));
    EXPECT_EQ(r.text(u"TLSEmail"), QStringLiteral("I"));
    const QString guardada = r.text(u"PasswordEmail");
    EXPECT_FALSE(guardada.contains(QStringLiteral("s3nh")));
    // Prefix $tm1$ marks the new encrypted form, and the rest is base64.
    ASSERT_TRUE(guardada.startsWith(QStringLiteral("$tm1$"))) << guardada.toStdString();
    // The encrypted form stays within 255 characters.
    EXPECT_LE(guardada.size(), 255);
    // An independent implementation (Python's cryptography) opens it with the
    // documented recipe: PBKDF2-SHA256, 100000 rounds, AES-256-GCM.
    QProcess py;
    // The script skips the five-character prefix and decodes base64. It splits the bytes into a
    // 16-byte salt, a 12-byte IV, a 16-byte tag and the ciphertext, derives a 32-byte key, and
    // decrypts with the prefix as associated data. It prints the plain password.
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import sys, base64\n"
                             "from cryptography.hazmat.primitives.ciphers.aead import AESGCM\n"
                             "from cryptography.hazmat.primitives.kdf.pbkdf2 import PBKDF2HMAC\n"
                             "from cryptography.hazmat.primitives import hashes\n"
                             "b = base64.b64decode(sys.argv[1][5:])\n"
                             "sal, iv, tag, c = b[:16], b[16:28], b[28:44], b[44:]\n"
                             "k = PBKDF2HMAC(hashes.SHA256(), 32, sal, 100000).derive(sys.argv[2].encode())\n"
                             "sys.stdout.buffer.write(AESGCM(k).decrypt(iv, c + tag, b'$tm1$'))\n"),
              guardada, chave});
    ASSERT_TRUE(py.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()), kSenha) << py.readAllStandardError().toStdString();
    // Each save draws a new salt and IV; another key opens nothing.
    EXPECT_NE(MailSettingsStore::cifrar(kSenha, chave), MailSettingsStore::cifrar(kSenha, chave));
    EXPECT_EQ(MailSettingsStore::decifrar(guardada, chave), std::optional<QString>(kSenha));
    // decifrar returns an empty optional when the key is wrong instead of returning garbage.
    EXPECT_FALSE(MailSettingsStore::decifrar(guardada, QStringLiteral("4739")));
    QString mexida = guardada;
    // Character 20 lies in the base64 after the prefix. Changing it alters the decoded bytes, so
    // GCM authentication fails and decifrar returns nothing.
    mexida[20] = mexida[20] == u'A' ? u'B' : u'A';
    EXPECT_FALSE(MailSettingsStore::decifrar(mexida, chave));

    TfrmEnvioEmail f(app->ctx());
    Tela t{f};
    EXPECT_EQ(t.text("edSMTP"), QStringLiteral("smtp.aurora.test"));
    EXPECT_EQ(t.text("edPOP3"), QStringLiteral("pop.aurora.test"));
    EXPECT_EQ(t.text("edtPorta"), QStringLiteral("465"));
    EXPECT_EQ(t.text("edUserName"), QStringLiteral("o'brien\\loja"));
    EXPECT_EQ(t.text("edPassword"), kSenha);
    EXPECT_EQ(t.text("edEMail"), QStringLiteral("loja@aurora.test"));
    EXPECT_TRUE(t.w<QRadioButton>(QStringLiteral("RadioGroup1_S"))->isChecked());
    EXPECT_TRUE(t.w<QRadioButton>(QStringLiteral("RadioGroup2_I"))->isChecked());
    // The password field keeps password echo mode while holding the decrypted text.
    EXPECT_EQ(t.w<QLineEdit>(QStringLiteral("edPassword"))->echoMode(), QLineEdit::Password);
}

TEST_F(EnvioEmail, SenhaAindaEmTextoPuroELidaEConvertidaAoSalvar)
{
    // Branch 2 gets a password stored as plain text, with a quote in it.
    db().exec(u"update cadparametos set PasswordEmail = ? where CodFilial = 2", {QStringLiteral("antiga'1")});
    const QString matriz = db().scalar(u"select PasswordEmail from cadparametos where CodFilial = 1").toString();
    // A second app, logged in as ADMIN on branch 2, so its screens read and write that branch's
    // row.
    TestApp filial(db(), QStringLiteral("ADMIN"), 2);
    {
        TfrmEnvioEmail f(filial.ctx());
        Tela t{f};
        EXPECT_EQ(t.text("edPassword"), QStringLiteral("antiga'1"));
        t.set("edtPorta", QStringLiteral("2525"));  // the user changes something else
        // Saving rewrites the password in the encrypted form even though the password field itself
        // was not changed.
        f.btnSalvarClick();
    }
    const QString guardada = db().scalar(u"select PasswordEmail from cadparametos where CodFilial = 2").toString();
    EXPECT_TRUE(guardada.startsWith(QStringLiteral("$tm1$"))) << guardada.toStdString();
    TfrmEnvioEmail f(filial.ctx());
    EXPECT_EQ(Tela{f}.text("edPassword"), QStringLiteral("antiga'1"));
    // Branch 1 was not touched.
    EXPECT_EQ(db().scalar(u"select PasswordEmail from cadparametos where CodFilial = 1").toString(), matriz);
}

// The form older installations stored (AES_ENCRYPT by the server under the
// installation's key) is still read, here on the workstation, and written in
// the new form at the next save.
TEST_F(EnvioEmail, SenhaNaFormaAntigaELidaEConvertidaAoSalvar)
{
    // The database server encrypts with AES_ENCRYPT under the installation's aesKey, and the
    // result is stored as an asterisk followed by hex.
    db().exec(u"update cadparametos set PasswordEmail = concat('*', hex(AES_ENCRYPT(?, ?))) where CodFilial = 2",
              {kSenha, app->settings().aesKey()});
    // decifrarFormaAntiga reverses this on the workstation, with no query to the database.
    EXPECT_EQ(MailSettingsStore::decifrarFormaAntiga(
                  db().scalar(u"select PasswordEmail from cadparametos where CodFilial = 2").toString(),
                  app->settings().aesKey()),
              std::optional<QString>(kSenha));
    TestApp filial(db(), QStringLiteral("ADMIN"), 2);
    {
        TfrmEnvioEmail f(filial.ctx());
        Tela t{f};
        // The screen reads the old form transparently.
        EXPECT_EQ(t.text("edPassword"), kSenha);
        t.set("edPOP3", QStringLiteral("pop.antiga.test"));
        f.btnSalvarClick();
    }
    const QString guardada = db().scalar(u"select PasswordEmail from cadparametos where CodFilial = 2").toString();
    EXPECT_TRUE(guardada.startsWith(QStringLiteral("$tm1$"))) << guardada.toStdString();
    TfrmEnvioEmail f(filial.ctx());
    EXPECT_EQ(Tela{f}.text("edPassword"), kSenha);
}

TEST_F(EnvioEmail, SenhaDeOutraChaveNaoEApagadaAoSalvar)
{
    // The old form under a key this installation does not have cannot be decrypted.
    db().exec(u"update cadparametos set PasswordEmail = concat('*', hex(AES_ENCRYPT(?, 'outra-chave'))) "
              u"where CodFilial = 2",
              {QStringLiteral("segredo")});
    const QString guardada = db().scalar(u"select PasswordEmail from cadparametos where CodFilial = 2").toString();
    TestApp filial(db(), QStringLiteral("ADMIN"), 2);
    TfrmEnvioEmail f(filial.ctx());
    Tela t{f};
    // An unreadable password shows as an empty field with a warning, never as undecoded text.
    EXPECT_EQ(t.text("edPassword"), QString());
    EXPECT_TRUE(filial.prompter().saidContaining(QStringLiteral("não pôde ser lida")));
    t.set("edPOP3", QStringLiteral("pop2.aurora.test"));
    f.btnSalvarClick();
    // Saving with the field left empty keeps the stored value exactly as it was, instead of
    // overwriting it with an empty password.
    EXPECT_EQ(db().scalar(u"select PasswordEmail from cadparametos where CodFilial = 2").toString(), guardada);
    // The change the user did make is still saved.
    EXPECT_EQ(db().scalar(u"select POPMail from cadparametos where CodFilial = 2").toString(),
              QStringLiteral("pop2.aurora.test"));
}

TEST_F(EnvioEmail, PortaInvalidaNaoGravaNada)
{
    // Snapshot of server, port and e-mail address, compared after every rejected save.
    const QString antes = db().scalar(u"select concat_ws('|', SMTPMail, PortaEmail, HostEmail) from cadparametos "
                                      u"where CodFilial = 1").toString();
    // Empty, non-numeric, 0, 65536, with an inner blank and negative: all outside the accepted 1
    // to 65535.
    for (const QString& porta : {QString(), QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("65536"),
                                 QStringLiteral("5 87"), QStringLiteral("-25")}) {
        SCOPED_TRACE(porta.toStdString());
        p().clear();
        TfrmEnvioEmail f(app->ctx());
        Tela t{f};
        t.set("edSMTP", QStringLiteral("outro.servidor.test"));
        t.set("edtPorta", porta);
        // The port is checked before anything is written, so the new server name typed in the same
        // save is not stored either.
        f.btnSalvarClick();
        EXPECT_EQ(p().texts(), QStringList{QStringLiteral("A porta do servidor de e-mail deve ser um número de 1 a 65535.")});
    }
    EXPECT_EQ(db().scalar(u"select concat_ws('|', SMTPMail, PortaEmail, HostEmail) from cadparametos where CodFilial = 1")
                  .toString(),
              antes);
}

TEST_F(EnvioEmail, SalvarGravaSoOQueOUsuarioMudou)
{
    TfrmEnvioEmail f(app->ctx());
    Tela t{f};
    // Another workstation changes the server while this screen is open.
    db().exec(u"update cadparametos set SMTPMail = 'novo.smtp.test' where CodFilial = 1");
    t.set("edEMail", QStringLiteral("outro@aurora.test"));
    // Only edEMail differs from what the screen loaded, so only its column is written and the
    // other workstation's change survives.
    f.btnSalvarClick();
    const Row r = db().first(u"select SMTPMail, HostEmail from cadparametos where CodFilial = 1");
    EXPECT_EQ(r.text(u"SMTPMail"), QStringLiteral("novo.smtp.test"));
    // The edEMail field is stored in the HostEmail column.
    EXPECT_EQ(r.text(u"HostEmail"), QStringLiteral("outro@aurora.test"));
    // The screen shows what the database now holds.
    EXPECT_EQ(t.text("edSMTP"), QStringLiteral("novo.smtp.test"));
}

// ------------------------------------------------------------ keyboard

TEST_F(EnvioEmail, TecladoPaginasPorAtalhoECaixaDosCampos)
{
    TfrmEnvioEmail f(app->ctx());
    Tela t{f};
    // Key events reach widgets only on a shown, active window, unlike the click-handler tests
    // above.
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::qWait(10);  // the first field takes the cursor once shown
    QLineEdit* para = t.w(QStringLiteral("edPara"));
    EXPECT_TRUE(para->hasFocus());
    QTest::keyClicks(para, QStringLiteral("Compras@Cliente.TEST"));
    // edPara lowercases what is typed.
    EXPECT_EQ(para->text(), QStringLiteral("compras@cliente.test"));
    QLineEdit* assunto = t.w(QStringLiteral("edAssunto"));
    assunto->clear();
    QTest::keyClicks(assunto, QStringLiteral("pedido 12"));
    // edAssunto uppercases what is typed.
    EXPECT_EQ(assunto->text(), QStringLiteral("PEDIDO 12"));
    // Alt + the page's letter opens it with the cursor in its first field.
    QTest::keyClick(&f, Qt::Key_R, Qt::AltModifier);
    // Alt+R opens the page holding the server fields.
    EXPECT_TRUE(t.w(QStringLiteral("edSMTP"))->hasFocus());
    QTest::keyClick(&f, Qt::Key_O, Qt::AltModifier);
    // Alt+O focuses edtCC.
    EXPECT_TRUE(t.w(QStringLiteral("edtCC"))->hasFocus());
    // Enter moves on through the server fields.
    QTest::keyClick(&f, Qt::Key_R, Qt::AltModifier);
    // The key goes to whichever widget holds the focus, which is edSMTP after Alt+R.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(t.w(QStringLiteral("edPOP3"))->hasFocus());
    f.close();
}

// ------------------------------------------------------------ Cancelar

TEST_F(EnvioEmail, CancelarApagaSoOArquivoEntregueDentroDeBkp)
{
    const QString pdf = entregar(QStringLiteral("Pedido 9"));
    {
        TfrmEnvioEmail f(app->ctx());
        // Cancelling rejects the dialog and deletes the handed-over file from bkp.
        f.btnCANCELARClick();
        EXPECT_EQ(f.result(), int(QDialog::Rejected));
    }
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // A path outside bkp, or a link in bkp to a file outside it, is left alone.
    const QString fora = QDir(app->root()).filePath(QStringLiteral("importante.pdf"));
    {
        QFile f(fora);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // A symbolic link inside bkp that points to the file outside it.
    const QString link = app->settings().rootPath(QStringLiteral("C:\\bkp\\link.pdf"));
    ASSERT_TRUE(QFile::link(fora, link));
    // The three paths are a direct path outside bkp, a link inside bkp to that file, and a path
    // that leaves bkp through a parent step.
    for (const QString& entregue : {fora, link, QDir(app->settings().rootPath(QStringLiteral("C:\\bkp\\"))).filePath(QStringLiteral("../importante.pdf"))}) {
        app->ctx().sessao.arquivoanexo = entregue;
        TfrmEnvioEmail f(app->ctx());
        f.btnCANCELARClick();
        // The file outside bkp must survive all three, so the cancel checks where a path really
        // leads, not just how it begins.
        EXPECT_TRUE(QFileInfo::exists(fora)) << entregue.toStdString();
    }
    // A file already gone: the screen simply closes.
    app->ctx().sessao.arquivoanexo = pdf;
    TfrmEnvioEmail f(app->ctx());
    f.btnCANCELARClick();
    // A handed-over file that no longer exists produces no prompt at all.
    EXPECT_TRUE(p().records().empty());
}
}  // namespace
