/*
 * Shows and saves the financial parameters of the session's company: daily interest, fine, PIX
 * key, receiver name and city. The constructor lays out the form, fills it from
 * FinanceStore::parametros and labels the kind of PIX key as it is typed. btnSalvarClick checks
 * the values, normalises the PIX fields with the Pix helpers, writes them through gravaParametros
 * and closes the dialog with accept only when the write succeeds.
 */
#include "frmParametrosFinanceiros.h"

#include "Campos.h"
#include "Formato.h"
#include "Pix.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmParametrosFinanceiros::TfrmParametrosFinanceiros(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Parâmetros Financeiros"), parent), store_(context.db)
{
    setObjectName(QStringLiteral("TfrmParametrosFinanceiros"));
    btnSalvar = new QPushButton(QStringLiteral("Salvar [F5]"), Panel1);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnSalvar->setAutoDefault(false);
    btnSair = new QPushButton(QStringLiteral("Sair [ESC]"), Panel1);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSair->setAutoDefault(false);
    Panel1Layout->addWidget(btnSalvar);
    Panel1Layout->addStretch();
    Panel1Layout->addWidget(btnSair);
    bindKey(Qt::Key_F5, btnSalvar);
    bindKey(Qt::Key_Escape, btnSair);

    auto* g = new QGridLayout;
    edtJuros = campo(Panel2, QStringLiteral("edtJuros"), 10, 100);
    edtMulta = campo(Panel2, QStringLiteral("edtMulta"), 10, 100);
    edtChave = campo(Panel2, QStringLiteral("edtChave"), 77);
    edtNome = campo(Panel2, QStringLiteral("edtNome"), 25);
    edtCidade = campo(Panel2, QStringLiteral("edtCidade"), 15);
    lblTipoChave = valorDestacado(Panel2, QStringLiteral("lblTipoChave"));
    rotulado(g, 0, 0, QStringLiteral("&Juros ao dia (%):"), edtJuros);
    rotulado(g, 1, 0, QStringLiteral("&Multa (%):"), edtMulta);
    rotulado(g, 2, 0, QStringLiteral("&Chave PIX:"), edtChave);
    g->addWidget(lblTipoChave, 2, 2);
    rotulado(g, 3, 0, QStringLiteral("&Nome do recebedor:"), edtNome);
    rotulado(g, 4, 0, QStringLiteral("C&idade do recebedor:"), edtCidade);
    g->setColumnStretch(1, 1);
    Panel2Layout->addLayout(g);
    Panel2Layout->addStretch();
    resize(640, 300);

    // Read for the session's company code. An empty row leaves every field blank, so a company
    // with no parameters yet starts from an empty form.
    const Row p = store_.parametros(ctx.sessao.codempresa.toInt());
    if (!p.isEmpty()) {
        edtJuros->setText(qtTexto(p.decimal(u"jurosdia")));
        edtMulta->setText(qtTexto(p.decimal(u"multa")));
        edtChave->setText(p.text(u"pixchave"));
        edtNome->setText(p.text(u"pixnome"));
        edtCidade->setText(p.text(u"pixcidade"));
    }
    // Blank key gives an empty label, a key that validaChave accepts gives its kind from nomeTipo,
    // and anything else gives "inválida". It runs on every textChanged, so the label follows each
    // keystroke.
    auto tipo = [this] {
        const auto k = Pix::validaChave(edtChave->text());
        lblTipoChave->setText(edtChave->text().trimmed().isEmpty() ? QString()
                              : k                                 ? Pix::nomeTipo(k->tipo)
                                                                  : QStringLiteral("inválida"));
    };
    // Run once by hand so that a key loaded from the database is labelled before the user edits
    // anything.
    tipo();
    connect(edtChave, &QLineEdit::textChanged, this, tipo);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmParametrosFinanceiros::btnSalvarClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmParametrosFinanceiros::btnSalvarClick()
{
    // A blank field counts as "0". Text that LerNumero cannot read gives an empty optional, which
    // the range check below turns into the warning.
    const std::optional<Decimal> juros = LerNumero(edtJuros->text().isEmpty() ? QStringLiteral("0") : edtJuros->text());
    const std::optional<Decimal> multa = LerNumero(edtMulta->text().isEmpty() ? QStringLiteral("0") : edtMulta->text());
    // Both bounds are inclusive: 0 and 100 pass, -0.01 and 100.01 are refused.
    if (!juros || juros->isNegative() || *juros > Decimal(100) || !multa || multa->isNegative() || *multa > Decimal(100)) {
        ctx.prompter.warning(QStringLiteral("Informe juros e multa entre 0 e 100%."));
        return;
    }
    QString chave;
    // The PIX data are optional. With a blank key, chave stays empty and name and city are not
    // required, but they are still saved in their textoPermitido form.
    if (!edtChave->text().trimmed().isEmpty()) {
        const auto k = Pix::validaChave(edtChave->text());
        if (!k) {
            ctx.prompter.warning(QStringLiteral("Chave PIX inválida: informe CPF, CNPJ, e-mail, telefone (+55...) ou chave aleatória."));
            edtChave->setFocus();
            return;
        }
        // The value returned by validaChave is saved, not the text as typed.
        chave = k->valor;
        // Name and city are checked after the same textoPermitido filtering, with the same lengths
        // (25 and 15) used for saving. Text that the filter reduces to nothing counts as missing.
        if (Pix::textoPermitido(edtNome->text(), 25).isEmpty() || Pix::textoPermitido(edtCidade->text(), 15).isEmpty()) {
            ctx.prompter.warning(QStringLiteral("Informe o nome e a cidade do recebedor do PIX."));
            return;
        }
    }
    try {
        // Juros and multa are rounded to 4 decimal places before they are written.
        store_.gravaParametros(ctx.sessao.codempresa.toInt(), {juros->rounded(4), multa->rounded(4)}, chave,
                               Pix::textoPermitido(edtNome->text(), 25), Pix::textoPermitido(edtCidade->text(), 15));
    } catch (const DbError& e) {
        // On a database error the dialog stays open with the user's input, so the save can be
        // tried again.
        ctx.prompter.dbError(QStringLiteral("Os parâmetros não foram gravados."), e);
        return;
    }
    ctx.prompter.info(QStringLiteral("Parâmetros gravados."));
    accept();
}
