/*
 * Login dialog that checks a name and password against the database. On success it fills the
 * shared context's session (user, company, branch) and the texts the main window shows (greeting,
 * backup warning, logoff and branch). The emLogin_ flag lets only one Login run at a time, whether
 * it comes from Enter, from leaving the password or from OK. A failed check clears the password
 * and leaves the dialog open. A blocked user, a user with only branch 0, or Cancelar sets
 * encerrar_ and rejects the dialog. Success accepts it after the optional branch choice and
 * birthday greeting.
 */
#include "Login.h"

#include "Formato.h"
#include "MailSettingsStore.h"
#include "frmAniversario.h"
#include "frmEscolheFilial.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QValidator>
#include <QVBoxLayout>

const QString TLogin::kMsgInvalido = QStringLiteral(
    "Nome ou senha do usuário inválidos.\n\nSe você esqueceu sua senha, consulte \no administrador do sistema.");
const QString TLogin::kMsgBloqueado = QStringLiteral(
    "Você está cadastrado no sistema, mas, não \npossui autorização para usá-lo neste momento. \n\n"
    "Consulte o administrador do sistema.");
const QString TLogin::kMsgSemFilial = QStringLiteral(
    "Seu usuário não tem acesso a nenhuma filial da empresa, solicite a liberação ao administrador!");

namespace {
const QString kNaoAutorizado = QStringLiteral("Login não autorizado");

// Login names are kept in upper case and passwords in lower case, whatever
// the keyboard's state, so that the same person always sends the same text.
class CaixaValidator : public QValidator {
public:
    CaixaValidator(bool maiusculas, QObject* parent) : QValidator(parent), maiusculas_(maiusculas) {}
    State validate(QString& input, int&) const override
    {
        // The input is rewritten in place, so text changes case as it is typed. Returning
        // Acceptable means no keystroke is ever refused.
        input = maiusculas_ ? input.toUpper() : input.toLower();
        return Acceptable;
    }

private:
    bool maiusculas_;
};
}  // namespace

TLogin::TLogin(AppContext& context, QWidget* parent)
    : QDialog(parent), ctx(context), store_(context.db, context.settings.aesKey())
{
    setObjectName(QStringLiteral("TLogin"));
    setWindowTitle(QStringLiteral("Arvelo - Sistema de Gerenciamento de Negócio"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // 220 of 255 makes the dialog slightly see-through.
    setWindowOpacity(220.0 / 255.0);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral(
        "TLogin { background-color: #000080; border: 2px solid #5a6fd0; }"
        // Direct children only: message boxes over the dialog keep their own look.
        "TLogin > QLabel { color: white; }"
        "TLogin > QLabel#lfuncao { font-size: 16pt; font-weight: bold; }"
        "TLogin > QLabel#lblTitulo { color: #c8d0ff; }"
        "TLogin > QLineEdit { padding: 3px; font-size: 11pt; }"
        "TLogin > QPushButton { min-width: 90px; min-height: 28px; }"));

    auto* titulo = new QLabel(windowTitle(), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    lfuncao = new QLabel(QStringLiteral("Login do Sistema"), this);
    lfuncao->setObjectName(QStringLiteral("lfuncao"));

    ValorNome = new QLineEdit(this);
    ValorNome->setObjectName(QStringLiteral("ValorNome"));
    ValorNome->setMaxLength(15);
    ValorNome->setToolTip(QStringLiteral("Digite seu nome de login"));
    ValorNome->setValidator(new CaixaValidator(true, ValorNome));
    ValorSenha = new QLineEdit(this);
    ValorSenha->setObjectName(QStringLiteral("ValorSenha"));
    ValorSenha->setMaxLength(7);
    ValorSenha->setEchoMode(QLineEdit::Password);
    ValorSenha->setToolTip(QStringLiteral("Digete a sua senha (máximo de 7 dígitos"));
    ValorSenha->setValidator(new CaixaValidator(false, ValorSenha));

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton* b : {BitBtn1, BitBtn2}) {
        // With no default button, Enter never triggers OK by itself; the event filter decides what
        // Enter does.
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* site = new QLabel(this);
    site->setObjectName(QStringLiteral("lblSite"));
    const QString endereco = ctx.settings.value(QStringLiteral("vendor/site"));
    site->setText(endereco);
    // The address comes from the settings; with none set, the label stays hidden.
    site->setVisible(!endereco.isEmpty());
    site->setAttribute(Qt::WA_Hover);
    site->setCursor(Qt::PointingHandCursor);
    site->setStyleSheet(QStringLiteral("QLabel { color: white; } QLabel:hover { color: #4da3ff; text-decoration: underline; }"));
    // Releases on this label reach eventFilter, which opens the text as a link.
    site->installEventFilter(this);

    auto* form = new QGridLayout;
    auto* lblNome = new QLabel(QStringLiteral("Usuário:"), this);
    auto* lblSenha = new QLabel(QStringLiteral("Senha:"), this);
    lblNome->setBuddy(ValorNome);
    lblSenha->setBuddy(ValorSenha);
    form->addWidget(lblNome, 0, 0);
    form->addWidget(ValorNome, 0, 1);
    form->addWidget(lblSenha, 1, 0);
    form->addWidget(ValorSenha, 1, 1);
    form->setColumnStretch(1, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(site);
    botoes->addStretch(1);
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 16, 24, 18);
    outer->setSpacing(10);
    outer->addWidget(titulo);
    outer->addWidget(lfuncao);
    outer->addSpacing(6);
    outer->addLayout(form);
    outer->addSpacing(6);
    outer->addLayout(botoes);
    setFixedSize(440, 250);

    setTabOrder(ValorNome, ValorSenha);
    setTabOrder(ValorSenha, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    // The filter on these four widgets handles Enter. For the two fields, it also handles the
    // yellow highlight, and leaving the password logs in.
    for (QWidget* w : {static_cast<QWidget*>(ValorNome), static_cast<QWidget*>(ValorSenha),
                       static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(BitBtn2)})
        w->installEventFilter(this);

    connect(BitBtn1, &QPushButton::clicked, this, &TLogin::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TLogin::BitBtn2Click);
}

void TLogin::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Centres on the dialog's own screen, or on the primary screen while the dialog has none yet.
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    ValorNome->setFocus();
}

void TLogin::mousePressEvent(QMouseEvent* e)
{
    // A click on the frameless dialog's background sends focus back to the name.
    ValorNome->setFocus();
    QDialog::mousePressEvent(e);
}

void TLogin::Realcar(QLineEdit* edit, bool foco)
{
    QPalette p = edit->palette();
    // Yellow while the field has focus, white otherwise.
    p.setColor(QPalette::Base, foco ? QColor(255, 255, 0) : QColor(255, 255, 255));
    edit->setPalette(p);
}

bool TLogin::eventFilter(QObject* watched, QEvent* e)
{
    // The site label is matched by object name. Only http or https addresses are opened, so text
    // that resolves to another scheme, such as a file path, does nothing.
    if (watched->objectName() == u"lblSite") {
        if (e->type() == QEvent::MouseButtonRelease) {
            const QUrl url = QUrl::fromUserInput(static_cast<QLabel*>(watched)->text());
            if (url.scheme() == u"http" || url.scheme() == u"https")
                QDesktopServices::openUrl(url);
        }
        return QDialog::eventFilter(watched, e);
    }
    switch (e->type()) {
    case QEvent::KeyPress: {
        // Enter moves on, never presses a button behind the user's back.
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (watched == ValorSenha)
                BitBtn1Click();  // leaving the password is the login
            else
                focusNextChild();
            // Returning true consumes the key, so the dialog's own Enter handling never sees it.
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (watched == ValorNome || watched == ValorSenha)
            Realcar(static_cast<QLineEdit*>(watched), true);
        break;
    case QEvent::FocusOut: {
        if (watched != ValorNome && watched != ValorSenha)
            break;
        Realcar(static_cast<QLineEdit*>(watched), false);
        // While a login runs, its message boxes take focus, and that loss must not start a second
        // login.
        if (watched != ValorSenha || emLogin_)
            break;
        // Leaving the password logs in. A click on one of the buttons is
        // left to the button itself (OK would log in twice, Cancelar should
        // not log in at all); switching windows is not leaving.
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        QWidget* destino = QApplication::focusWidget();
        // By the time FocusOut arrives, focusWidget already names the widget that is receiving
        // focus.
        if (reason == Qt::MouseFocusReason && (destino == BitBtn1 || destino == BitBtn2))
            break;
        BitBtn1Click();
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, e);
}

void TLogin::BitBtn2Click() { Encerrar(); }

void TLogin::Encerrar()
{
    encerrar_ = true;
    done(QDialog::Rejected);
}

void TLogin::BitBtn1Click()
{
    // Guards against a second login starting from focus loss or Enter while this one is showing
    // message boxes.
    if (emLogin_)
        return;
    emLogin_ = true;
    try {
        Login();
    } catch (const DbError& e) {
        // The attempt stops here; the dialog stays for another one.
        ctx.prompter.dbError(QStringLiteral("Não foi possível fazer o login."), e);
    }
    emLogin_ = false;
}

bool TLogin::EhAniversario(const QDate& nascimento, const QDate& hoje)
{
    // Only day and month are compared, so someone born on 29/02 matches only in leap years.
    return nascimento.isValid() && hoje.isValid() && nascimento.day() == hoje.day()
        && nascimento.month() == hoje.month();
}

bool TLogin::BackupAtrasado(const QDate& ultBackup, const QDate& hoje)
{
    // A backup 5 days old is on time and one 6 days old is late. No recorded date also counts as
    // late.
    return !ultBackup.isValid() || ultBackup.daysTo(hoje) > 5;
}

namespace {
QDate ultBackup(const Row& parametros)
{
    // A missing column gives an invalid date, which BackupAtrasado treats as late.
    return parametros.has(u"UltBackup") ? parametros.date(u"UltBackup") : QDate();
}
}  // namespace

void TLogin::Login()
{
    // A valid hoje_ replaces the clock; otherwise today's date is used.
    const QDate hoje = hoje_.isValid() ? hoje_ : QDate::currentDate();
    store_.concederPerfilAdministrador();

    ctx.parametros = store_.parametrosPrimeiros();
    // Built from the first parameter row before the user is known. It is rebuilt below once the
    // branch's parameters are loaded.
    principal_.backupTexto = QStringLiteral("Última Cópia de Segurança feita foi em ") + FormatarData(ultBackup(ctx.parametros));
    principal_.backupVisivel = true;

    // Passwords are kept encrypted; a password still stored in plain text
    // passes once more and is stored encrypted from now on.
    Row usuario = store_.usuarioCriptografado(ValorNome->text(), ValorSenha->text());
    if (usuario.isEmpty()) {
        const QString senha = ValorSenha->text().trimmed();
        usuario = store_.usuarioTextoPuro(ValorNome->text().trimmed(), senha);
        if (!usuario.isEmpty())
            store_.criptografarSenha(usuario.text(u"codusur"), senha);
    }
    if (usuario.isEmpty()) {
        // On failure the dialog stays open with the name kept and the password cleared, and
        // setResult(0) records no acceptance.
        ctx.prompter.error(kMsgInvalido, kNaoAutorizado, QString());
        ValorSenha->clear();
        activateWindow();  // back from the message box
        ValorNome->setFocus();
        setResult(0);
        return;
    }

    ctx.usuario = usuario;
    ctx.sessao.login = ValorNome->text();
    ctx.sessao.codusur = usuario.text(u"codusur");
    ctx.sessao.codfunc = usuario.text(u"codfunc");
    principal_.login = ctx.sessao.login;
    // The code is formatted with the pattern 00000, so 42 shows as 00042.
    principal_.codigoUsuario = FormatFloat(QStringLiteral("00000"), Decimal(usuario.integer(u"codusur")));

    const Rows empresas = store_.empresas();
    // The first company row is the default session company; with more than one row, the user's
    // branch may replace it.
    if (!empresas.empty()) {
        ctx.sessao.codempresa = empresas.front().text(u"codempresa");
        ctx.sessao.nomeempresa = empresas.front().text(u"nome");
    }
    // A false return means the login was cancelled or ended, and nothing after it runs.
    if (empresas.size() > 1 && !EscolherFilial(usuario))
        return;

    Aniversario();

    principal_.saudacao = QStringLiteral("Bom dia ") + ctx.sessao.login + QStringLiteral(" !!!");
    // This check comes after the branch choice and the birthday greeting, so a blocked user goes
    // through both before being turned away.
    if (usuario.isN(u"status")) {
        ctx.prompter.error(kMsgBloqueado, kNaoAutorizado, QString());
        Encerrar();
        return;
    }
    principal_.logoff = QStringLiteral("Logoff de: ") + usuario.text(u"login");

    store_.preencherCnpjVazio();
    // After empty CNPJs are filled in, a header that was loaded without one is read again.
    if (!ctx.empresa.isEmpty() && ctx.empresa.isNull(u"cnpj"))
        ctx.empresa = store_.empresa(ctx.empresa.text(u"codempresa"));
    // The warning speaks of the branch the user works in.
    principal_.backupTexto = QStringLiteral("Última Cópia de Segurança feita foi em ") + FormatarData(ultBackup(ctx.parametros));
    principal_.backupVisivel = BackupAtrasado(ultBackup(ctx.parametros), hoje);
    // The administrators hear once, on this workstation, that stored mail
    // passwords are locked with the key published with the program.
    if (usuario.integer(u"perfil") == 1 && MailSettingsStore::chaveEhPadrao(ctx.settings)
        && ctx.settings.value(QStringLiteral("security/avisoChavePadrao")).isEmpty()) {
        ctx.prompter.warning(QStringLiteral("A senha do e-mail está guardada com a chave padrão da instalação, que é pública. "
                                            "Defina uma chave própria (mailKey na seção [security] do tressolas.ini), "
                                            "a mesma em todas as estações, e salve a senha de novo."),
                             QStringLiteral("Atenção"));
        ctx.settings.setValue(QStringLiteral("security/avisoChavePadrao"), hoje.toString(Qt::ISODate));
    }
    accept();
}

bool TLogin::EscolherFilial(const Row& usuario)
{
    const QString codusur = usuario.text(u"codusur");
    Rows filiais = store_.filiaisDoUsuario(codusur);
    // When the first row is branch 0, liberarFilialPrincipal runs and the rows are read again
    // before any choice is made.
    if (!filiais.empty() && filiais.front().text(u"codfilial") == u"0") {
        store_.liberarFilialPrincipal(codusur);
        filiais = store_.filiaisDoUsuario(codusur);
    }
    // Rows whose branch is not a company (branch 0, a removed company) name
    // no branch to work in.
    Rows validas;
    for (const Row& f : filiais)
        if (!f.isNull(u"codempresa"))
            validas.push_back(f);

    // A single row of any kind is taken as it is, even branch 0. Otherwise, exactly one valid row
    // is taken, several open the chooser, and none leaves escolhida null.
    const Row* escolhida = nullptr;
    if (filiais.size() == 1) {
        escolhida = &filiais.front();
    } else if (validas.size() == 1) {
        escolhida = &validas.front();
    } else if (validas.size() > 1) {
        TfrmEscolheFilial escolha(validas, this);
        // Cancelling, or closing without a choice, returns to the login without touching the
        // session.
        if (ctx.screens.exec(escolha) != QDialog::Accepted || escolha.escolhida() < 0) {
            setResult(0);
            return false;  // back to the login; nothing was chosen
        }
        // escolhida points into validas, which lives until the function returns.
        escolhida = &validas[size_t(escolha.escolhida())];
    }
    if (!escolhida)
        return true;  // no branch of the user: the first company stays

    ctx.sessao.codempresa = escolhida->text(u"codfilial");
    ctx.sessao.nomeempresa = escolhida->text(u"nome");
    principal_.trocarFilial = QStringLiteral("Trocar Filial: ") + ctx.sessao.nomeempresa;
    // Branch 0 names no real branch, so the user is told and the dialog ends.
    if (ctx.sessao.codempresa == u"0") {
        ctx.prompter.info(kMsgSemFilial, QStringLiteral("Atenção!"));
        Encerrar();
        return false;
    }
    // The parameters and the header are both reloaded for the chosen branch.
    ctx.parametros = store_.parametros(ctx.sessao.codempresa);
    ctx.empresa = store_.empresa(ctx.sessao.codempresa);
    return true;
}

void TLogin::Aniversario()
{
    // A user with no linked employee gets no greeting.
    if (ctx.sessao.codfunc.isEmpty())
        return;
    const Row func = store_.funcionario(ctx.sessao.codfunc);
    if (func.isEmpty() || !func.has(u"dtnascimento"))
        return;
    const QDate hoje = hoje_.isValid() ? hoje_ : QDate::currentDate();
    if (!EhAniversario(func.date(u"dtnascimento"), hoje))
        return;
    const QString apelido = func.text(u"apelido").trimmed();
    // The nickname is preferred, and the full name is used when the nickname is blank.
    TfrmAniversario frm(ctx, apelido.isEmpty() ? func.text(u"nome") : apelido, this);
    ctx.screens.exec(frm);
}
