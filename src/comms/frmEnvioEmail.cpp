/*
 * Composes and sends one e-mail through SmtpClient, and loads and saves the branch's SMTP settings
 * through MailSettingsStore for the session's codempresa. The constructor builds the widgets and
 * seeds the attachment list from the session's handed file and the opener's "anexosExtras"
 * property. It then reads the company record, and FormShow writes the default body and loads the
 * settings into lido_. On send, btnENVIARClick has montarEnvio check the screen and build an
 * SmtpServer and a MailMessage, then enviarSemTravar runs the SMTP conversation on a worker
 * thread; enviando_ makes reject do nothing meanwhile. The carregando flag stops the tab handler
 * from moving focus while the screen is being filled.
 */
#include "frmEnvioEmail.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <thread>

namespace {
// Title shared by every warning and error box on this screen.
const QString kAtencao = QStringLiteral("Atenção");

// Keeps a box in one case as the user types, without moving the cursor.
void manterCaixa(QLineEdit* e, bool maiusculas)
{
    // textEdited fires only on user edits, not on setText, so the setText below does not re-enter
    // this handler; the early return skips setText when the case is already right. setText moves
    // the cursor to the end, so the position is restored: typing "a" into "ABC" after "AB" gives
    // "ABaC" with the cursor at 3, which becomes "ABAC" with the cursor still at 3.
    QObject::connect(e, &QLineEdit::textEdited, e, [e, maiusculas](const QString& t) {
        const QString c = maiusculas ? t.toUpper() : t.toLower();
        if (c == t)
            return;
        const int pos = e->cursorPosition();
        e->setText(c);
        e->setCursorPosition(pos);
    });
}

// Line edit with an object name and a length cap that defaults to 100 characters.
QLineEdit* caixa(QWidget* pai, const char* nome, int max = 100)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(max);
    return e;
}

// Each radio keeps its stored code in the "letra" property, which letra() and marcar() read. Its
// object name is the box's name plus "_" and the code, such as "RadioGroup2_I", so the box must be
// named before this call. The group and the layout are parented to the box.
QButtonGroup* grupoRadio(QGroupBox* caixaGrupo, const std::vector<std::pair<QString, QString>>& itens)
{
    auto* grupo = new QButtonGroup(caixaGrupo);
    auto* l = new QVBoxLayout(caixaGrupo);
    for (const auto& [texto, letra] : itens) {
        auto* r = new QRadioButton(texto, caixaGrupo);
        r->setObjectName(caixaGrupo->objectName() + u'_' + letra);
        r->setProperty("letra", letra);
        grupo->addButton(r);
        l->addWidget(r);
    }
    return grupo;
}
}  // namespace

TfrmEnvioEmail::TfrmEnvioEmail(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Envio de E-Mail"), parent),
      store_(context.db, context.settings)
{
    setObjectName(QStringLiteral("TfrmEnvioEmail"));
    criarWidgets();

    // FormCreate: the handed file is the first attachment.
    if (!ctx.sessao.arquivoanexo.isEmpty()) {
        // The list shows native separators, while Qt::UserRole keeps the path as given; anexos()
        // and the send read only that role.
        auto* item = new QListWidgetItem(QDir::toNativeSeparators(ctx.sessao.arquivoanexo), ListBox1);
        item->setData(Qt::UserRole, ctx.sessao.arquivoanexo);
    }
    // Files that go with the handed one (an NF-e's XML beside its DANFE), in
    // the opener's property "anexosExtras"; never deleted by this screen.
    for (const QString& a : parent ? parent->property("anexosExtras").toStringList() : QStringList())
        (new QListWidgetItem(QDir::toNativeSeparators(a), ListBox1))->setData(Qt::UserRole, a);
    // If the read fails, empresa_ keeps its prior value; FormShow and montarEnvio test isEmpty and
    // has before reading a field, so the missing fields become empty strings.
    try {
        empresa_ = store_.empresa(ctx.sessao.codempresa);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler os dados da empresa."), e);
    }
    // Runs after the widgets and empresa_ exist, because it fills both the body and the settings
    // fields.
    FormShow();
}

void TfrmEnvioEmail::criarWidgets()
{
    btnENVIAR = new QPushButton(QStringLiteral("&Enviar"), Panel1);
    btnENVIAR->setObjectName(QStringLiteral("btnENVIAR"));
    btnCANCELAR = new QPushButton(QStringLiteral("&Cancelar"), Panel1);
    btnCANCELAR->setObjectName(QStringLiteral("btnCANCELAR"));
    btnAtualizar = new QPushButton(QStringLiteral("&Atualizar Configurações"), Panel1);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    btnSalvar = new QPushButton(QStringLiteral("&Salvar Configurações"), Panel1);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    // Send and Cancel sit on the left; the stretch pushes the two settings buttons to the right.
    Panel1Layout->addWidget(btnENVIAR);
    Panel1Layout->addWidget(btnCANCELAR);
    Panel1Layout->addStretch();
    Panel1Layout->addWidget(btnAtualizar);
    Panel1Layout->addWidget(btnSalvar);

    auto* topo = new QFormLayout;
    // The address boxes are kept in lower case and the subject in upper case as the user types.
    edPara = caixa(Panel2, "edPara", 1000);
    manterCaixa(edPara, false);
    edPara->setToolTip(QStringLiteral("Vários endereços separados por vírgula"));
    edAssunto = caixa(Panel2, "edAssunto", 1000);
    manterCaixa(edAssunto, true);
    topo->addRow(QStringLiteral("&Para:"), edPara);
    topo->addRow(QStringLiteral("Ass&unto:"), edAssunto);
    Panel2Layout->addLayout(topo);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Panel2Layout->addWidget(PageControl1, 1);

    MemoTEXTO = new QPlainTextEdit(PageControl1);
    MemoTEXTO->setObjectName(QStringLiteral("MemoTEXTO"));
    PageControl1->addTab(MemoTEXTO, QStringLiteral("&Mensagem"));

    ListBox1 = new QListWidget(PageControl1);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setToolTip(QStringLiteral("Clique com o botão direito e insira mais anexos"));
    // Right-clicking shows the widget's actions as a menu; the Insert shortcut fires only while
    // the list has focus.
    ListBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
    InserirAnexos1 = new QAction(QStringLiteral("Inserir Anexos"), ListBox1);
    InserirAnexos1->setObjectName(QStringLiteral("InserirAnexos1"));
    InserirAnexos1->setShortcut(Qt::Key_Insert);
    InserirAnexos1->setShortcutContext(Qt::WidgetShortcut);
    ListBox1->addAction(InserirAnexos1);
    PageControl1->addTab(ListBox1, QStringLiteral("A&nexos"));

    auto* opcoes = new QWidget(PageControl1);
    auto* fo = new QFormLayout(opcoes);
    edtCC = caixa(opcoes, "edtCC", 1000);
    manterCaixa(edtCC, false);
    edtBCC = caixa(opcoes, "edtBCC", 1000);
    manterCaixa(edtBCC, false);
    cbPrioridade = new QComboBox(opcoes);
    cbPrioridade->setObjectName(QStringLiteral("cbPrioridade"));
    // The order matters: montarEnvio sends currentIndex + 1 as X-Priority, so Highest is 1 and
    // Lowest is 5. Index 0, Highest, is current until the user picks another.
    cbPrioridade->addItems({QStringLiteral("Highest"), QStringLiteral("High"), QStringLiteral("Normal"),
                            QStringLiteral("Low"), QStringLiteral("Lowest")});
    ckConfirmacao = new QCheckBox(QStringLiteral("Solicitar Confirmação"), opcoes);
    ckConfirmacao->setObjectName(QStringLiteral("ckConfirmacao"));
    ckConfirmacao->setChecked(true);
    fo->addRow(QStringLiteral("Cópia para:"), edtCC);
    fo->addRow(QStringLiteral("BCC:"), edtBCC);
    fo->addRow(QStringLiteral("Prioridade:"), cbPrioridade);
    fo->addRow(QString(), ckConfirmacao);
    PageControl1->addTab(opcoes, QStringLiteral("&Opções"));

    PageControl1->addTab(criarPaginaServidor(), QStringLiteral("Se&rvidor de Email "));

    connect(btnENVIAR, &QPushButton::clicked, this, &TfrmEnvioEmail::btnENVIARClick);
    connect(btnCANCELAR, &QPushButton::clicked, this, &TfrmEnvioEmail::btnCANCELARClick);
    connect(btnAtualizar, &QPushButton::clicked, this, &TfrmEnvioEmail::btnAtualizarClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmEnvioEmail::btnSalvarClick);
    connect(InserirAnexos1, &QAction::triggered, this, &TfrmEnvioEmail::InserirAnexos1Click);
    // A page chosen by its key (Alt+R, ...) puts the cursor in its first field.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        // Skipped while FormShow sets the page, so the focus it puts on edPara is not taken away.
        if (carregando)
            return;
        // The order must match the order in which the tabs were added: Mensagem, Anexos, Opções,
        // Servidor.
        QWidget* primeiro[] = {MemoTEXTO, ListBox1, edtCC, edSMTP};
        if (i >= 0 && i < 4)
            primeiro[i]->setFocus();
    });
    resize(680, 520);
}

QWidget* TfrmEnvioEmail::criarPaginaServidor()
{
    auto* pagina = new QWidget(PageControl1);
    auto* l = new QHBoxLayout(pagina);
    auto* fs = new QFormLayout;
    edSMTP = caixa(pagina, "edSMTP");
    edPOP3 = caixa(pagina, "edPOP3");
    // Five characters are enough for the largest port, 65535.
    edtPorta = caixa(pagina, "edtPorta", 5);
    edUserName = caixa(pagina, "edUserName");
    edPassword = caixa(pagina, "edPassword", MailSettingsStore::kMaxBytesSenha);
    edPassword->setEchoMode(QLineEdit::Password);
    edEMail = caixa(pagina, "edEMail");
    fs->addRow(QStringLiteral("SMTP"), edSMTP);
    fs->addRow(QStringLiteral("POP3"), edPOP3);
    fs->addRow(QStringLiteral("Porta"), edtPorta);
    fs->addRow(QStringLiteral("UserName"), edUserName);
    fs->addRow(QStringLiteral("Password"), edPassword);
    fs->addRow(QStringLiteral("EMail "), edEMail);
    l->addLayout(fs, 1);

    auto* radios = new QVBoxLayout;
    RadioGroup1 = new QGroupBox(QStringLiteral("Autenticação"), pagina);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    // N, D and S are the stored codes; montarEnvio maps D to Padrao, S to Sasl and any other code
    // to Nenhuma.
    grupoAutenticacao = grupoRadio(RadioGroup1, {{QStringLiteral("NONE"), QStringLiteral("N")},
                                                 {QStringLiteral("DAFAULT"), QStringLiteral("D")},
                                                 {QStringLiteral("SASL"), QStringLiteral("S")}});
    RadioGroup2 = new QGroupBox(QStringLiteral("Tipo TLS"), pagina);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    // I, R and E map to Implicito, Requerido and Explicito in montarEnvio, and any other code maps
    // to Nenhum.
    grupoTls = grupoRadio(RadioGroup2, {{QStringLiteral("IMPLICITO"), QStringLiteral("I")},
                                        {QStringLiteral("REQUERIDO"), QStringLiteral("R")},
                                        {QStringLiteral("EXPLICITO"), QStringLiteral("E")},
                                        {QStringLiteral("NÃO SUPORTADO"), QStringLiteral("N")}});
    radios->addWidget(RadioGroup1);
    radios->addWidget(RadioGroup2);
    radios->addStretch();
    l->addLayout(radios);
    return pagina;
}

void TfrmEnvioEmail::FormShow()
{
    carregando = true;
    PageControl1->setCurrentIndex(0);
    carregando = false;
    edAssunto->setText(ctx.sessao.tituloanexo);
    // Gives an empty string when the company record was not read or has no such field.
    const auto campo = [this](const char16_t* c) {
        return !empresa_.isEmpty() && empresa_.has(c) ? empresa_.text(c) : QString();
    };
    const QStringList linhas = {
        QStringLiteral("Olá"), QStringLiteral(" "), QStringLiteral(" "),
        QStringLiteral("Segue anexo relatório solicitado em anexo no formato PDF."),
        QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("Empresa:"), campo(u"fantasia"),
        QStringLiteral("Endereço: ") + campo(u"endereco") + QStringLiteral(", ") + campo(u"numero"),
        QStringLiteral("Bairro: ") + campo(u"bairro"), QStringLiteral("Cidade: ") + campo(u"cidade"),
        campo(u"email"), campo(u"telefone"), campo(u"telefone2")};
    // Joined with \n, the line separator MailMessage::texto expects.
    MemoTEXTO->setPlainText(linhas.join(u'\n'));
    carregarConfiguracoes();
    // Runs from the event loop after this call returns, so the focus is set after any focus change
    // made while filling the screen.
    QTimer::singleShot(0, edPara, [this] { edPara->setFocus(); });
}

QString TfrmEnvioEmail::letra(const QButtonGroup* grupo)
{
    const QAbstractButton* b = grupo->checkedButton();
    // Empty when no button in the group is checked.
    return b ? b->property("letra").toString() : QString();
}

void TfrmEnvioEmail::marcar(QButtonGroup* grupo, const QString& letra)
{
    // An empty or unknown code checks nothing, so the group keeps whatever was checked before.
    for (QAbstractButton* b : grupo->buttons())
        if (b->property("letra").toString() == letra)
            b->setChecked(true);
}

void TfrmEnvioEmail::carregarConfiguracoes()
{
    try {
        lido_ = store_.carregar(ctx.sessao.codempresa);
    } catch (const DbError& e) {
        // On failure the fields are left as they were, and lido_ no longer holds the previous
        // read.
        lido_ = {};
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler as configurações de e-mail."), e);
        return;
    }
    const MailSettings& v = lido_.valores;
    // Guards the fill, in the same way as the page change in FormShow.
    carregando = true;
    edSMTP->setText(v.smtp);
    edPOP3->setText(v.pop3);
    edtPorta->setText(v.porta);
    edUserName->setText(v.usuario);
    edPassword->setText(v.senha);
    edEMail->setText(v.email);
    marcar(grupoAutenticacao, v.autenticacao);
    marcar(grupoTls, v.tls);
    carregando = false;
    // Either the stored password could not be decrypted or it was left unread; the field then
    // holds whatever carregar returned, and the user must type the password again.
    if (lido_.senhaIlegivel)
        ctx.prompter.warning(QStringLiteral("A senha do e-mail guardada não pôde ser lida com a chave desta instalação; "
                                            "digite-a de novo e salve as configurações."),
                             kAtencao);
}

MailSettings TfrmEnvioEmail::configuracoesDaTela() const
{
    MailSettings v;
    v.smtp = edSMTP->text().trimmed();
    v.pop3 = edPOP3->text().trimmed();
    v.porta = edtPorta->text().trimmed();
    v.usuario = edUserName->text().trimmed();
    // The password is trimmed as well, so leading or trailing spaces are never saved.
    v.senha = edPassword->text().trimmed();
    v.email = edEMail->text().trimmed();
    // A group nobody chose keeps what was stored.
    v.autenticacao = grupoAutenticacao->checkedButton() ? letra(grupoAutenticacao) : lido_.valores.autenticacao;
    v.tls = grupoTls->checkedButton() ? letra(grupoTls) : lido_.valores.tls;
    return v;
}

QStringList TfrmEnvioEmail::anexos() const
{
    QStringList out;
    for (int i = 0; i < ListBox1->count(); ++i)
        out << ListBox1->item(i)->data(Qt::UserRole).toString();
    return out;
}

// The checks run in screen order and stop at the first failure, which puts the message in *erro
// and focuses the field at fault. Only "Para" must hold at least one address; empty Cc and Bcc
// lists pass.
std::optional<std::pair<SmtpServer, MailMessage>> TfrmEnvioEmail::montarEnvio(QString* erro)
{
    const auto falhar = [erro](QWidget* onde, const QString& texto) {
        *erro = texto;
        if (onde)
            onde->setFocus();
        // nullopt converts to the empty optional that montarEnvio returns.
        return std::nullopt;
    };
    if (edAssunto->text().trimmed().isEmpty())
        edAssunto->setText(ctx.sessao.tituloanexo);

    MailMessage m;
    QString invalido;
    const auto para = SmtpClient::enderecos(edPara->text(), &invalido);
    if (!para)
        return falhar(edPara, QStringLiteral("O endereço \"%1\" em \"Para:\" não é válido.").arg(invalido));
    if (para->isEmpty())
        return falhar(edPara, QStringLiteral("Informe o endereço do destinatário em \"Para:\"."));
    const auto cc = SmtpClient::enderecos(edtCC->text(), &invalido);
    if (!cc)
        return falhar(edtCC, QStringLiteral("O endereço \"%1\" em \"Cópia para:\" não é válido.").arg(invalido));
    const auto bcc = SmtpClient::enderecos(edtBCC->text(), &invalido);
    if (!bcc)
        return falhar(edtBCC, QStringLiteral("O endereço \"%1\" em \"BCC:\" não é válido.").arg(invalido));
    // The sender comes from the EMail field as it is now, not from the stored settings.
    if (!SmtpClient::enderecoValido(edEMail->text().trimmed()))
        return falhar(edEMail, QStringLiteral("Informe um endereço válido em \"EMail\" (o remetente)."));
    const auto porta = MailSettingsStore::porta(edtPorta->text());
    if (!porta)
        return falhar(edtPorta, QStringLiteral("A porta do servidor de e-mail deve ser um número de 1 a 65535."));
    if (edSMTP->text().trimmed().isEmpty())
        return falhar(edSMTP, QStringLiteral("Informe o servidor de saída em \"SMTP\"."));
    // Unlike saving, sending has no fallback to the stored codes: both groups need a checked
    // button.
    if (!grupoAutenticacao->checkedButton() || !grupoTls->checkedButton())
        return falhar(nullptr, QStringLiteral("Escolha a \"Autenticação\" e o \"Tipo TLS\" em \"Servidor de Email\"."));
    // Every path must still be a regular file at this moment, including the handed one.
    for (const QString& a : anexos())
        if (!QFileInfo(a).isFile())
            return falhar(ListBox1, QStringLiteral("O anexo \"%1\" não foi encontrado.").arg(QDir::toNativeSeparators(a)));

    const QString fantasia = empresa_.isEmpty() || !empresa_.has(u"fantasia") ? QString() : empresa_.text(u"fantasia");
    const QDateTime agora = QDateTime::currentDateTime();
    m.remetente = edEMail->text().trimmed();
    // With login "op1" and fantasia "LOJA" this gives "op1 - LOJA"; with no company read it gives
    // "op1 - ".
    m.nomeRemetente = ctx.sessao.login + QStringLiteral(" - ") + fantasia;
    m.para = *para;
    m.copia = *cc;
    m.copiaOculta = *bcc;
    m.assunto = edAssunto->text().trimmed();
    // Adds the login and "Enviado em dd/MM/yyyy às HH:mm:ss" taken from agora, the same instant
    // used as m.data, so the header date and the text agree.
    m.texto = MemoTEXTO->toPlainText() + QStringLiteral("\n \n") + ctx.sessao.login + QStringLiteral("\n \n \nEnviado em ")
              + agora.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" às ")
              + agora.time().toString(QStringLiteral("HH:mm:ss"));
    // Combo index 0..4 becomes priority 1..5.
    m.prioridade = cbPrioridade->currentIndex() + 1;
    m.confirmacaoLeitura = ckConfirmacao->isChecked();
    m.organizacao = fantasia;
    m.anexos = anexos();
    m.data = agora;

    SmtpServer s;
    s.host = edSMTP->text().trimmed();
    s.port = *porta;
    s.usuario = edUserName->text().trimmed();
    s.senha = edPassword->text().trimmed();
    const QString a = letra(grupoAutenticacao), t = letra(grupoTls);
    s.auth = a == u"D" ? SmtpAuth::Padrao : a == u"S" ? SmtpAuth::Sasl : SmtpAuth::Nenhuma;
    s.tls = t == u"I" ? SmtpTls::Implicito : t == u"R" ? SmtpTls::Requerido : t == u"E" ? SmtpTls::Explicito : SmtpTls::Nenhum;
    // Fills caFile and connectTimeoutMs from the application settings after the screen values are
    // in place.
    SmtpClient::aplicarConfiguracao(ctx.settings, s);
    return std::pair{s, m};
}

void TfrmEnvioEmail::btnENVIARClick()
{
    // Disabled at once, so a second click cannot start another send while this one is checked and
    // sent.
    btnENVIAR->setEnabled(false);
    QString erro;
    const auto envio = montarEnvio(&erro);
    if (!envio) {
        // Nothing reached the server: the user corrects and sends again.
        btnENVIAR->setEnabled(true);
        ctx.prompter.warning(erro, kAtencao);
        return;
    }
    const SmtpResult r = enviarSemTravar(envio->first, envio->second);
    if (!r.ok) {
        // "Enviar" stays off until the settings are checked ("Atualizar Configurações").
        ctx.prompter.error(r.erro, kAtencao, r.detalhe);
        return;
    }
    btnENVIAR->setEnabled(true);
    ctx.prompter.info(QStringLiteral("Mensagem enviada com sucesso..."), QStringLiteral("Informação"));
}

SmtpResult TfrmEnvioEmail::enviarSemTravar(const SmtpServer& s, const MailMessage& m)
{
    // The conversation runs on its own thread so the window keeps painting
    // while a slow server answers; the user's keys and clicks wait, and the
    // screen does not close, until it is over.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    enviando_ = true;
    SmtpResult r;
    QEventLoop espera;
    // The thread captures r, s, m and espera by reference; they live on this frame, which is why
    // join comes before the return.
    std::thread t([&] {
        r = SmtpClient::enviar(s, m);
        // Queued, so quit runs on the main thread; if the worker finishes before exec starts, the
        // event waits in the queue and still ends the loop.
        QMetaObject::invokeMethod(&espera, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Painting and timers go on, but keyboard and mouse events are held back until the loop ends.
    espera.exec(QEventLoop::ExcludeUserInputEvents);
    t.join();
    enviando_ = false;
    QApplication::restoreOverrideCursor();
    return r;
}

void TfrmEnvioEmail::reject()
{
    // Esc, the close button or Cancel do nothing while a send is running.
    if (!enviando_)
        TfrmModelo::reject();
}

void TfrmEnvioEmail::apagarAnexoEntregue()
{
    // Only the file the preview wrote, and only inside <root>/bkp: the
    // hand-over is a path in memory and must never make us delete elsewhere.
    const QString entregue = ctx.sessao.arquivoanexo;
    if (entregue.isEmpty())
        return;
    const QFileInfo fi(entregue);
    // Canonical paths resolve symbolic links and ".." parts, and are empty for paths that do not
    // exist, which the test below treats as "do not delete".
    const QString bkp = QDir(ctx.settings.rootPath(QStringLiteral("C:\\bkp\\"))).canonicalPath();
    const QString real = fi.canonicalFilePath();
    // The trailing '/' in the prefix stops a sibling such as "bkp2/x.pdf" from matching "bkp".
    if (bkp.isEmpty() || real.isEmpty() || !fi.isFile() || !real.startsWith(bkp + u'/'))
        return;
    // The session path is cleared only when the removal succeeds, so a failed delete leaves it
    // set.
    if (QFile::remove(real))
        ctx.sessao.arquivoanexo.clear();
}

void TfrmEnvioEmail::btnCANCELARClick()
{
    // The handed file is deleted before closing; extra attachments and files the user added are
    // never touched.
    apagarAnexoEntregue();
    reject();
}

void TfrmEnvioEmail::btnAtualizarClick()
{
    // This is the only way to re-enable Enviar after a failed send.
    btnENVIAR->setEnabled(true);
    carregarConfiguracoes();
}

void TfrmEnvioEmail::btnSalvarClick()
{
    const MailSettings v = configuracoesDaTela();
    const QString erro = MailSettingsStore::validar(v);
    if (!erro.isEmpty()) {
        ctx.prompter.warning(erro, kAtencao);
        (MailSettingsStore::porta(v.porta) ? edSMTP : edtPorta)->setFocus();
        return;
    }
    // Saving only updates an existing parameter record for the branch; it never creates one.
    if (!lido_.existe) {
        ctx.prompter.warning(QStringLiteral("Esta filial não tem parâmetros cadastrados; as configurações não foram salvas."),
                             kAtencao);
        return;
    }
    int escritos = 0;
    try {
        escritos = store_.salvar(ctx.sessao.codempresa, v, lido_);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("As configurações de e-mail não foram salvas."), e);
        return;
    }
    // Re-reading makes lido_ match what was saved, so later saves and fallbacks start from it; a
    // count of 0 means nothing differed.
    carregarConfiguracoes();
    ctx.prompter.info(escritos ? QStringLiteral("Configurações de e-mail salvas.")
                               : QStringLiteral("Nenhuma configuração de e-mail foi alterada."),
                      QStringLiteral("Informação"));
}

void TfrmEnvioEmail::InserirAnexos1Click()
{
    // The dialog starts at the settings' root path; cancelling returns an empty string and adds
    // nothing.
    const QString arquivo = ctx.prompter.openFile(QStringLiteral("Inserir Anexos"), ctx.settings.rootPath(QStringLiteral("C:\\")),
                                                  QStringLiteral("Todos os arquivos (*)"));
    if (arquivo.isEmpty())
        return;
    if (!QFileInfo(arquivo).isFile()) {
        ctx.prompter.warning(QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(QDir::toNativeSeparators(arquivo)),
                             kAtencao);
        return;
    }
    auto* item = new QListWidgetItem(QDir::toNativeSeparators(arquivo), ListBox1);
    item->setData(Qt::UserRole, arquivo);
    // The new item is selected so the user sees what was added.
    ListBox1->setCurrentItem(item);
}
