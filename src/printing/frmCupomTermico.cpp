/*
 * A dialog that shows a receipt as text at the profile's width and sends it as an ESC/POS job to
 * the station's receipt printer. The receipt comes from setRecibo or from the opener's properties;
 * trabalho turns it into the bytes sent. The first send starts by itself when the dialog first
 * shows; EnvioImpressao sends in the background and reports through terminado, and only then is
 * the button enabled again. The profile is read once when the dialog is built, so a change in the
 * settings applies only to the next dialog.
 */
#include "frmCupomTermico.h"
#include "BotaoDoPainel.h"

#include "AppContext.h"
#include "Campos.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

// perfil_ is declared before envio_ in the class, so it is already filled when envio_ is built.
TfrmCupomTermico::TfrmCupomTermico(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Cupom na Impressora Térmica"), parent),
      perfil_(perfis::ler(context.settings, perfis::kCupom)), envio_(context.settings)
{
    setObjectName(QStringLiteral("TfrmCupomTermico"));
    auto botao = [this](QPushButton*& b, const char* nome, const QString& texto, int tecla) {
        b = BotaoDoPainel(*this, Panel1, Panel1Layout, nome, texto, tecla);
    };
    botao(btnEnviar, "btnEnviar", QStringLiteral("Enviar Novamente [F5]"), Qt::Key_F5);
    Panel1Layout->addStretch();
    botao(btnFechar, "btnFechar", QStringLiteral("Fechar [ESC]"), Qt::Key_Escape);
    memTexto = new QPlainTextEdit(Panel2);
    memTexto->setObjectName(QStringLiteral("memTexto"));
    memTexto->setReadOnly(true);
    memTexto->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Panel2Layout->addWidget(memTexto, 1);
    lblSituacao = valor(Panel2, QStringLiteral("lblSituacao"));
    lblSituacao->setWordWrap(true);
    Panel2Layout->addWidget(lblSituacao);
    connect(btnEnviar, &QPushButton::clicked, this, &TfrmCupomTermico::btnEnviarClick);
    connect(btnFechar, &QPushButton::clicked, this, &TfrmCupomTermico::btnFecharClick);
    connect(&envio_, &EnvioImpressao::terminado, this, &TfrmCupomTermico::envioTerminado);
    resize(560, 640);
}

// The text box cannot show the logo, the bar code or the QR code, so each appears as a bracketed
// placeholder where it will print; the title and lines are wrapped to the profile's column count.
void TfrmCupomTermico::setRecibo(const Recibo& r)
{
    recibo_ = r;
    QStringList texto;
    if (!r.logo.isNull())
        texto << QStringLiteral("[logotipo]");
    texto += escpos::ajustar({r.titulo}, perfil_.colunas);
    texto += escpos::ajustar(r.linhas, perfil_.colunas);
    if (!r.numero.isEmpty())
        texto << QStringLiteral("[código de barras: %1]").arg(r.numero);
    if (!r.pix.isEmpty())
        texto << QStringLiteral("[QR Code PIX]");
    memTexto->setPlainText(texto.join(u'\n'));
}

// A null opener leaves the current receipt as it is.
void TfrmCupomTermico::reciboDoChamador(const QObject* chamador)
{
    if (!chamador)
        return;
    Recibo r;
    r.titulo = chamador->property("cupomTitulo").toString();
    r.linhas = chamador->property("cupomLinhas").toStringList();
    r.numero = chamador->property("cupomNumero").toString();
    r.pix = chamador->property("cupomPix").toString();
    // The company's logo, when its register names a picture that loads; a
    // missing file prints the receipt without it.
    if (const QString logo = ctx.empresa.text(u"logotipo").trimmed(); !logo.isEmpty())
        r.logo = QImage(ctx.settings.rootPath(logo));
    setRecibo(r);
}

// Rebuilt from recibo_ on each call, so a send after setRecibo carries the new receipt.
QByteArray TfrmCupomTermico::trabalho() const { return escpos::recibo(recibo_, perfil_.colunas, perfil_.codePage); }

QString TfrmCupomTermico::situacao() const { return lblSituacao->text(); }

// enviado_ is set before the timer, so showing the dialog again does not send a second time; the
// zero-delay timer lets the dialog paint before sending starts.
void TfrmCupomTermico::showEvent(QShowEvent* e)
{
    TfrmModelo::showEvent(e);
    // Sent as soon as it shows; the screen stays usable while it goes.
    if (!enviado_) {
        enviado_ = true;
        QTimer::singleShot(0, this, &TfrmCupomTermico::btnEnviarClick);
    }
}

// A click while a job is still going is ignored, so the printer never gets the same receipt twice
// at once.
void TfrmCupomTermico::btnEnviarClick()
{
    if (envio_.ocupado())
        return;
    enviado_ = true;
    // problema returns nullopt for a Página profile, so the explicit EscPos test is what stops a
    // station with no receipt printer; that case gets the fallback message.
    if (const auto erro = perfis::problema(perfil_, false); erro || perfil_.linguagem != Linguagem::EscPos) {
        const QString msg = erro.value_or(QStringLiteral("Nenhuma impressora de cupom ESC/POS configurada nesta estação."));
        lblSituacao->setText(msg);
        ctx.prompter.warning(msg, QStringLiteral("Atenção"));
        return;
    }
    // Stays disabled until envioTerminado, even though busy clicks are already ignored.
    btnEnviar->setEnabled(false);
    lblSituacao->setText(QStringLiteral("Enviando cupom à %1...").arg(perfil_.destino.descricao()));
    envio_.enviar(perfil_.destino, trabalho());
}

// The button is enabled again whether or not the job got through, so the user can retry; only a
// failure also raises a warning.
void TfrmCupomTermico::envioTerminado(bool ok, const QString& mensagem)
{
    btnEnviar->setEnabled(true);
    lblSituacao->setText(mensagem);
    if (!ok)
        ctx.prompter.warning(mensagem, QStringLiteral("Atenção"));
}

void TfrmCupomTermico::btnFecharClick() { reject(); }
