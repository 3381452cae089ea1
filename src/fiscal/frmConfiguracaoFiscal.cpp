/*
 * Edits one branch's fiscal settings on a form that montaTela builds and carrega fills from the
 * store, keeping the loaded record in cfg_. Saving starts from a copy of cfg_ and overwrites it
 * from the widgets after validating each field. It re-checks the certificate only when the file or
 * the password changed, writes the record, then calls carrega again so the screen shows what was
 * stored. The carregando flag, set during carrega, keeps the production confirmation from firing
 * while widgets are filled. The status button connects using the certificate on screen and the
 * address of the chosen environment.
 */
#include "frmConfiguracaoFiscal.h"

#include "Campos.h"
#include "Certificado.h"
#include "Chave.h"
#include "Enderecos.h"
#include "Segredo.h"
#include "Sefaz.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kTitulo = QStringLiteral("Configuração Fiscal");
// Labels for the four web-service rows, in the same order as the second index of edtWs and of the
// address arrays copied in carrega and btnSalvarClick.
const char* const kServicos[4] = {"Status", "Autorização", "Consulta", "Eventos"};
}

TfrmConfiguracaoFiscal::TfrmConfiguracaoFiscal(AppContext& context, QWidget* parent)
    : TfrmModelo(context, kTitulo, parent), store_(context.db)
{
    setObjectName(QStringLiteral("TfrmConfiguracaoFiscal"));
    // Only a user whose perfil is exactly 1 may change anything. This is computed before carrega,
    // which enables or disables the editing widgets from it.
    podeAlterar_ = ctx.usuario.has(u"perfil") && ctx.usuario.integer(u"perfil") == 1;
    montaTela();
    carrega();
}

// The branch code is the session's company code. It selects which record is loaded and is written
// into the record on save.
int TfrmConfiguracaoFiscal::codfilial() const { return ctx.sessao.codempresa.toInt(); }

void TfrmConfiguracaoFiscal::montaTela()
{
    btnSalvar = new QPushButton(QStringLiteral("F5 - Salvar"), Panel1);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnStatus = new QPushButton(QStringLiteral("F6 - Status do Serviço"), Panel1);
    btnStatus->setObjectName(QStringLiteral("btnStatus"));
    btnFechar = new QPushButton(QStringLiteral("Esc - Fechar"), Panel1);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    for (auto* b : {btnSalvar, btnStatus, btnFechar}) Panel1Layout->addWidget(b);
    Panel1Layout->addStretch();

    auto* geral = new QGroupBox(QStringLiteral("Emissão"), Panel2);
    auto* g = new QGridLayout(geral);
    cbCRT = new QComboBox(geral);
    cbCRT->setObjectName(QStringLiteral("cbCRT"));
    // Item data holds the CRT code itself, so carrega finds it with findData and btnSalvarClick
    // reads it with currentData.
    cbCRT->addItem(QStringLiteral("1 - Simples Nacional"), 1);
    cbCRT->addItem(QStringLiteral("3 - Regime Normal"), 3);
    cbAmbiente = new QComboBox(geral);
    cbAmbiente->setObjectName(QStringLiteral("cbAmbiente"));
    // Homologação is index 0 and production index 1. Both carrega and a rejected confirmation fall
    // back to index 0, so homologação is the default.
    cbAmbiente->addItem(QStringLiteral("2 - Homologação"), 2);
    cbAmbiente->addItem(QStringLiteral("1 - Produção"), 1);
    edtSerie = campo(geral, QStringLiteral("edtSerie"), 3, 60);
    edtNatOp = campo(geral, QStringLiteral("edtNatOp"), 60);
    edtPCredSN = campo(geral, QStringLiteral("edtPCredSN"), 8, 80);
    rotulado(g, 0, 0, QStringLiteral("&Regime (CRT):"), cbCRT);
    rotulado(g, 0, 2, QStringLiteral("&Ambiente:"), cbAmbiente);
    rotulado(g, 1, 0, QStringLiteral("Sé&rie:"), edtSerie);
    rotulado(g, 1, 2, QStringLiteral("% Crédito Simples:"), edtPCredSN);
    rotulado(g, 2, 0, QStringLiteral("&Natureza da operação:"), edtNatOp, 3);
    Panel2Layout->addWidget(geral);

    auto* cert = new QGroupBox(QStringLiteral("Certificado A1"), Panel2);
    auto* c = new QGridLayout(cert);
    edtCertificado = campo(cert, QStringLiteral("edtCertificado"), 255);
    btnCertificado = new QPushButton(QStringLiteral("..."), cert);
    btnCertificado->setObjectName(QStringLiteral("btnCertificado"));
    edtSenha = campo(cert, QStringLiteral("edtSenha"), 100, 200);
    edtSenha->setEchoMode(QLineEdit::Password);
    // The password is never shown back: an empty field means keep the stored one.
    edtSenha->setPlaceholderText(QStringLiteral("(mantida)"));
    lblTitular = valor(cert, QStringLiteral("lblTitular"));
    lblCNPJ = valor(cert, QStringLiteral("lblCNPJ"));
    lblValidade = valor(cert, QStringLiteral("lblValidade"));
    rotulado(c, 0, 0, QStringLiteral("Arqui&vo (.pfx):"), edtCertificado, 2);
    c->addWidget(btnCertificado, 0, 3);
    rotulado(c, 1, 0, QStringLiteral("Sen&ha:"), edtSenha);
    rotulado(c, 2, 0, QStringLiteral("Titular:"), lblTitular, 3);
    rotulado(c, 3, 0, QStringLiteral("CNPJ:"), lblCNPJ);
    rotulado(c, 3, 2, QStringLiteral("Validade:"), lblValidade);
    Panel2Layout->addWidget(cert);

    const char* amb[2] = {"Web services - Homologação", "Web services - Produção"};
    for (int a = 0; a < 2; ++a) {
        auto* box = new QGroupBox(QString::fromUtf8(amb[a]), Panel2);
        auto* w = new QGridLayout(box);
        for (int s = 0; s < 4; ++s) {
            // Object names follow the indexes, so edtWs12 is the production Consulta address.
            edtWs[a][s] = campo(box, QStringLiteral("edtWs%1%2").arg(a).arg(s), 255);
            rotulado(w, s, 0, QString::fromUtf8(kServicos[s]) + u':', edtWs[a][s]);
        }
        Panel2Layout->addWidget(box);
    }
    Panel2Layout->addStretch();
    resize(900, 640);

    bindKey(Qt::Key_F5, btnSalvar);
    bindKey(Qt::Key_F6, btnStatus);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmConfiguracaoFiscal::btnSalvarClick);
    connect(btnStatus, &QPushButton::clicked, this, &TfrmConfiguracaoFiscal::btnStatusClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCertificado, &QPushButton::clicked, this, &TfrmConfiguracaoFiscal::btnCertificadoClick);
    // activated is emitted only on a user's choice, not on setCurrentIndex, so reverting the
    // choice in cbAmbienteChange does not trigger it again.
    connect(cbAmbiente, &QComboBox::activated, this, &TfrmConfiguracaoFiscal::cbAmbienteChange);
}

void TfrmConfiguracaoFiscal::carrega()
{
    carregando = true;
    cfg_ = store_.configuracao(codfilial());
    // A stored CRT that matches no item shows as index 0, Simples Nacional.
    cbCRT->setCurrentIndex(cbCRT->findData(cfg_.crt) < 0 ? 0 : cbCRT->findData(cfg_.crt));
    cbAmbiente->setCurrentIndex(cfg_.ambiente == 1 ? 1 : 0);
    edtSerie->setText(QString::number(cfg_.serie));
    edtNatOp->setText(cfg_.natop.isEmpty() ? QStringLiteral("VENDA DE MERCADORIA") : cfg_.natop);
    // The decimal is shown with a comma, the separator users type; btnSalvarClick turns it back
    // into a point.
    edtPCredSN->setText(cfg_.pcredsn.toString().replace(u'.', u','));
    edtCertificado->setText(cfg_.certificado);
    const QString uf = ctx.empresa.has(u"uf") ? ctx.empresa.text(u"uf") : QString();
    for (int a = 0; a < 2; ++a) {
        // Defaults come from the company's state and the environment code of the row: row 0 asks
        // for 2 (homologação), row 1 for 1 (produção).
        const nfe::EnderecosWs p = nfe::EnderecosPadrao(uf, a == 0 ? 2 : 1);
        const QString atuais[4] = {cfg_.wsStatus[a], cfg_.wsAutorizacao[a], cfg_.wsConsulta[a], cfg_.wsEvento[a]};
        const QString padrao[4] = {p.status, p.autorizacao, p.consulta, p.evento};
        // A stored address wins and an empty one shows the default. The default then becomes
        // stored on the next save, since btnSalvarClick copies every field.
        for (int s = 0; s < 4; ++s) edtWs[a][s]->setText(atuais[s].isEmpty() ? padrao[s] : atuais[s]);
    }
    if (!cfg_.senhaCifrada.isEmpty()) {
        // Decryption fails when the password was stored under a different installation key. The
        // certificate then stays undescribed until the password is typed again.
        const auto senha = nfe::DecifraSegredo(cfg_.senhaCifrada, nfe::ChaveDoCertificado(ctx.settings));
        if (senha) mostraCertificado(*senha);
        else lblTitular->setText(QStringLiteral("(senha gravada com outra chave: digite-a de novo)"));
    }
    // Every widget under Panel2 follows the permission, labels and group boxes included, so a user
    // without profile 1 sees the values but cannot edit them.
    for (QWidget* w : Panel2->findChildren<QWidget*>()) w->setEnabled(podeAlterar_);
    btnSalvar->setEnabled(podeAlterar_);
    if (!podeAlterar_) statusPanel(0)->setText(QStringLiteral("Somente o perfil 1 altera a configuração fiscal."));
    carregando = false;
}

void TfrmConfiguracaoFiscal::mostraCertificado(const QString& senha)
{
    // Reads the file named on screen, not the stored path, so it describes whatever the user has
    // just chosen.
    QFile f(edtCertificado->text().trimmed());
    lblTitular->clear();
    lblCNPJ->clear();
    lblValidade->clear();
    // Clears the red styling left by a previous call before the new validity is known.
    lblValidade->setStyleSheet({});
    // An unreadable file leaves the three labels empty, with no message.
    if (!f.open(QIODevice::ReadOnly)) return;
    QString erro;
    auto c = nfe::Certificado::carrega(f.readAll(), senha, &erro);
    if (!c) {
        lblTitular->setText(erro);
        return;
    }
    lblTitular->setText(c->titular());
    lblCNPJ->setText(c->cnpj());
    const QDateTime ate = c->validoAte().toLocalTime();
    // Counts whole days from now to expiry. A negative count means expired, 0 to 30 adds a
    // countdown (12 gives "— vence em 12 dias"), and later dates show only the date.
    const qint64 dias = QDateTime::currentDateTime().daysTo(ate);
    lblValidade->setText(ate.toString(u"dd/MM/yyyy")
                         + (dias < 0 ? QStringLiteral(" — VENCIDO")
                                     : dias <= 30 ? QStringLiteral(" — vence em %1 dias").arg(dias) : QString()));
    // Expired certificates are also shown in red, since any negative count is at most 30.
    if (dias <= 30) lblValidade->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
}

void TfrmConfiguracaoFiscal::btnCertificadoClick()
{
    const QString arq = ctx.prompter.openFile(QStringLiteral("Certificado A1"), QString(),
                                              QStringLiteral("Certificado (*.pfx *.p12)"));
    if (arq.isEmpty()) return;
    edtCertificado->setText(arq);
    // Focus moves to the password because btnSalvarClick checks a changed file against the
    // password.
    edtSenha->setFocus();
}

void TfrmConfiguracaoFiscal::cbAmbienteChange()
{
    // Acts only when the user picks production; choosing homologação needs no confirmation.
    if (carregando || cbAmbiente->currentData().toInt() != 1) return;
    if (!ctx.prompter.ask(QStringLiteral("Em produção as notas têm valor fiscal e não podem ser desfeitas.\n"
                                         "Confirma a emissão em PRODUÇÃO?"), kTitulo))
        cbAmbiente->setCurrentIndex(0);
}

void TfrmConfiguracaoFiscal::btnSalvarClick()
{
    // Starting from cfg_ keeps the fields this form does not edit, including the stored cipher
    // when the password is not changed.
    nfe::ConfiguracaoFiscal n = cfg_;
    n.codfilial = codfilial();
    n.crt = cbCRT->currentData().toInt();
    n.ambiente = cbAmbiente->currentData().toInt();
    bool ok = false;
    n.serie = edtSerie->text().trimmed().toInt(&ok);
    // Every validation failure returns before anything is written, with focus on the offending
    // field.
    if (!ok || n.serie < 0 || n.serie > 999) {
        ctx.prompter.warning(QStringLiteral("Série deve ser um número de 0 a 999."), kTitulo);
        edtSerie->setFocus();
        return;
    }
    // Dots are dropped as thousands separators and the comma becomes the decimal point: "1.234,5"
    // becomes "1234.5" and "2,5" becomes "2.5". An empty field counts as zero.
    const QString p = edtPCredSN->text().trimmed().replace(u'.', QString()).replace(u',', u'.');
    const auto pc = p.isEmpty() ? std::optional<Decimal>(Decimal()) : Decimal::parse(p);
    if (!pc || *pc < Decimal() || *pc > Decimal(100)) {
        ctx.prompter.warning(QStringLiteral("% de crédito do Simples deve ser um número de 0 a 100."), kTitulo);
        edtPCredSN->setFocus();
        return;
    }
    n.pcredsn = *pc;
    n.natop = edtNatOp->text().simplified();
    for (int a = 0; a < 2; ++a) {
        QString* alvo[4] = {&n.wsStatus[a], &n.wsAutorizacao[a], &n.wsConsulta[a], &n.wsEvento[a]};
        for (int s = 0; s < 4; ++s) {
            const QString u = edtWs[a][s]->text().trimmed();
            if (!u.startsWith(u"https://", Qt::CaseInsensitive)) {
                ctx.prompter.warning(QStringLiteral("Endereço de %1 deve começar com https://.").arg(QString::fromUtf8(kServicos[s])), kTitulo);
                edtWs[a][s]->setFocus();
                return;
            }
            *alvo[s] = u;
        }
    }
    n.certificado = edtCertificado->text().trimmed();
    const QString senha = edtSenha->text();
    // The certificate is opened and checked only when a password was typed or the path differs
    // from the stored one; otherwise the stored cipher is kept as it is.
    if (!senha.isEmpty() || n.certificado != cfg_.certificado) {
        QFile f(n.certificado);
        if (!f.open(QIODevice::ReadOnly)) {
            ctx.prompter.warning(QStringLiteral("Arquivo do certificado não pôde ser lido."), kTitulo);
            edtCertificado->setFocus();
            return;
        }
        QString erro;
        // With the field empty, the stored password is decrypted and used; if it cannot be
        // decrypted, an empty password is tried.
        const QString s = senha.isEmpty() ? nfe::DecifraSegredo(cfg_.senhaCifrada, nfe::ChaveDoCertificado(ctx.settings)).value_or(QString()) : senha;
        if (!nfe::Certificado::carrega(f.readAll(), s, &erro)) {
            ctx.prompter.warning(erro, kTitulo);
            edtSenha->setFocus();
            return;
        }
        // The password is encrypted again with the current installation key, so saving also moves
        // a stored password to a newly configured key.
        n.senhaCifrada = nfe::CifraSegredo(s, nfe::ChaveDoCertificado(ctx.settings));
    }
    try {
        store_.salvaConfiguracao(n);
    } catch (const DbError& e) {
        ctx.prompter.error(QStringLiteral("A configuração fiscal não foi gravada."), kTitulo, e.detail());
        return;
    }
    // The password field is cleared before carrega, so the certificate description comes from the
    // cipher just written.
    edtSenha->clear();
    carrega();
    ctx.prompter.info(QStringLiteral("Configuração fiscal gravada."), kTitulo);
    // Warns only after a successful save, and only when a password is stored under the
    // installation's default key.
    if (!n.senhaCifrada.isEmpty() && nfe::ChaveEhPadrao(ctx.settings))
        ctx.prompter.warning(QStringLiteral("A senha do certificado está guardada com a chave padrão da instalação, que é pública. "
                                            "Defina uma chave própria (nfeKey na seção [security] do tressolas.ini), a mesma "
                                            "em todas as estações, e grave a senha de novo."),
                             kTitulo);
}

void TfrmConfiguracaoFiscal::btnStatusClick()
{
    QFile f(edtCertificado->text().trimmed());
    // A typed password overrides the stored one, so a password can be tried before saving.
    const QString senha = edtSenha->text().isEmpty()
                              ? nfe::DecifraSegredo(cfg_.senhaCifrada, nfe::ChaveDoCertificado(ctx.settings)).value_or(QString())
                              : edtSenha->text();
    if (!f.open(QIODevice::ReadOnly)) {
        ctx.prompter.warning(QStringLiteral("Arquivo do certificado não pôde ser lido."), kTitulo);
        return;
    }
    const int amb = cbAmbiente->currentData().toInt();
    // The connection gets the certificate bytes, the password, the nfe/ca setting and 30. Nothing
    // here is saved.
    nfe::Sefaz s({f.readAll(), senha, ctx.settings.value(QStringLiteral("nfe/ca")), 30});
    // Production (1) uses row 1 of edtWs and any other value uses row 0; column 0 is the Status
    // address. The state code comes from the company's uf, or an empty string when the company has
    // none.
    const nfe::RespostaSefaz r = s.status(edtWs[amb == 1 ? 1 : 0][0]->text().trimmed(), amb,
                                          nfe::CodigoUF(ctx.empresa.has(u"uf") ? ctx.empresa.text(u"uf") : QString()));
    // respondeu false means no answer came back, and falha says why; otherwise the authority's
    // cStat and xMotivo are shown.
    if (!r.respondeu) ctx.prompter.warning(r.falha, kTitulo);
    else ctx.prompter.info(QStringLiteral("%1 - %2").arg(r.cStat).arg(r.xMotivo), kTitulo);
}
