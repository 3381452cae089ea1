/*
 * Edits a customer's reseller profile in a dialog. The constructor lays out the buttons and
 * fields, including kFaixas rows of tier limit and rate, then carrega fills them for codcli_ and
 * shows the branch's own tiers and cycle for comparison. btnSalvarClick validates every field,
 * gathers the non-blank tiers into a PerfilRevendedora, checks them with revenda::ValidaFaixas and
 * writes the profile under the session login. On success salvo_ is set and the dialog is accepted;
 * a database error on load disables saving.
 */
#include "frmPerfilRevendedora.h"
#include "BotaoDoPainel.h"

#include "Campos.h"
#include "Formato.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kAtencao = QStringLiteral("Atenção");

// Empty gives nothing; anything else must be a number.
bool leValor(const QString& texto, std::optional<Decimal>& v)
{
    // Blank or spaces-only text returns true with v empty; otherwise v takes LerNumero's result,
    // and false means the text could not be read.
    v.reset();
    if (texto.trimmed().isEmpty())
        return true;
    v = LerNumero(texto);
    return v.has_value();
}

// Keeps two to four decimals, e.g. 12.5 becomes "12.50" and 1.2345 stays "1.2345"; an empty value
// becomes an empty field.
QString texto(const std::optional<Decimal>& v) { return v ? FormatFloat(QStringLiteral("0.00##"), *v) : QString(); }
}  // namespace

TfrmPerfilRevendedora::TfrmPerfilRevendedora(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Perfil da Revendedora"), parent), store_(context.db), codcli_(int(context.codcli))
{
    setObjectName(QStringLiteral("TfrmPerfilRevendedora"));
    auto botao = [&](QPushButton*& b, const char* nome, const char* t, int tecla) {
        b = BotaoDoPainel(*this, Panel1, Panel1Layout, nome, QString::fromUtf8(t), tecla);
    };
    botao(btnSalvar, "btnSalvar", "Salvar [F5]", Qt::Key_F5);
    Panel1Layout->addStretch();
    botao(btnSair, "btnSair", "Sair [ESC]", Qt::Key_Escape);

    auto* g = new QGridLayout;
    lblCliente = valorDestacado(Panel2, QStringLiteral("lblCliente"));
    g->addWidget(new QLabel(QStringLiteral("Cliente:"), Panel2), 0, 0, Qt::AlignRight);
    g->addWidget(lblCliente, 0, 1, 1, 3);
    chkRevendedora = new QCheckBox(QStringLiteral("&Revendedora"), Panel2);
    chkRevendedora->setObjectName(QStringLiteral("chkRevendedora"));
    g->addWidget(chkRevendedora, 1, 1);
    edtCiclo = campo(Panel2, QStringLiteral("edtCiclo"), 3, 60);
    rotulado(g, 2, 0, QStringLiteral("&Ciclo (dias):"), edtCiclo);
    edtMaximo = campo(Panel2, QStringLiteral("edtMaximo"), 15, 120);
    rotulado(g, 3, 0, QStringLiteral("&Máximo em consignação:"), edtMaximo);
    chkBloqueada = new QCheckBox(QStringLiteral("&Bloqueada"), Panel2);
    chkBloqueada->setObjectName(QStringLiteral("chkBloqueada"));
    g->addWidget(chkBloqueada, 4, 1);
    edtMotivo = campo(Panel2, QStringLiteral("edtMotivo"), 255);
    rotulado(g, 5, 0, QStringLiteral("M&otivo do bloqueio:"), edtMotivo, 3);
    Panel2Layout->addLayout(g);

    auto* box = new QGroupBox(QStringLiteral("Faixas de comissão próprias (em branco: as da filial)"), Panel2);
    auto* f = new QGridLayout(box);
    f->addWidget(new QLabel(QStringLiteral("Vendido até (R$)"), box), 0, 1);
    f->addWidget(new QLabel(QStringLiteral("Comissão (%)"), box), 0, 2);
    // Tier k sits on grid row k + 1 because row 0 holds the column headings.
    for (int k = 0; k < kFaixas; ++k) {
        edtLimite[k] = campo(box, QStringLiteral("edtLimite%1").arg(k), 15, 120);
        edtPercentual[k] = campo(box, QStringLiteral("edtPercentual%1").arg(k), 8, 80);
        f->addWidget(new QLabel(QStringLiteral("Faixa %1:").arg(k + 1), box), k + 1, 0);
        f->addWidget(edtLimite[k], k + 1, 1);
        f->addWidget(edtPercentual[k], k + 1, 2);
    }
    f->addWidget(new QLabel(QStringLiteral("Uma faixa sem limite vale para tudo acima das outras."), box), kFaixas + 1, 0, 1, 3);
    lblFaixasFilial = valor(box, QStringLiteral("lblFaixasFilial"));
    f->addWidget(lblFaixasFilial, kFaixas + 2, 0, 1, 3);
    Panel2Layout->addWidget(box);
    Panel2Layout->addStretch();

    connect(btnSalvar, &QPushButton::clicked, this, &TfrmPerfilRevendedora::btnSalvarClick);
    connect(btnSair, &QPushButton::clicked, this, &TfrmPerfilRevendedora::btnSairClick);
    resize(640, 520);
    // Loading comes last, once every field it fills exists.
    carrega();
}

TfrmPerfilRevendedora::~TfrmPerfilRevendedora() = default;

void TfrmPerfilRevendedora::carrega()
{
    try {
        const Row c = store_.cliente(codcli_);
        // For an unknown customer, the label says so and saving is disabled.
        if (c.isEmpty()) {
            lblCliente->setText(QStringLiteral("Cliente não encontrado."));
            btnSalvar->setEnabled(false);
            return;
        }
        lblCliente->setText(QStringLiteral("%1 - %2").arg(codcli_).arg(c.text(u"cliente")));
        const Row p = store_.perfil(codcli_);
        carregando = true;
        // With no profile row yet, the reseller box starts checked and the block unchecked, so
        // saving a new profile marks the customer as a reseller unless unchecked.
        chkRevendedora->setChecked(p.isEmpty() || p.isS(u"revendedora"));
        edtCiclo->setText(p.isEmpty() || p.isNull(u"ciclodias") ? QString() : p.text(u"ciclodias"));
        edtMaximo->setText(p.isEmpty() || p.isNull(u"vlmaximo") ? QString() : texto(p.decimal(u"vlmaximo")));
        chkBloqueada->setChecked(!p.isEmpty() && p.isS(u"bloqueada"));
        edtMotivo->setText(p.isEmpty() ? QString() : p.text(u"motivobloqueio"));
        const auto proprias = store_.faixasProprias(codcli_);
        // Rows past the stored tier count are blanked; only the first kFaixas stored tiers are
        // shown.
        for (int k = 0; k < kFaixas; ++k) {
            const bool tem = k < int(proprias.size());
            edtLimite[k]->setText(tem ? texto(proprias[size_t(k)].limite) : QString());
            edtPercentual[k]->setText(tem ? texto(proprias[size_t(k)].percentual) : QString());
        }
        carregando = false;
        const int filial = ctx.sessao.codempresa.toInt();
        const auto daFilial = store_.faixas(filial, -1);
        lblFaixasFilial->setText(QStringLiteral("Tabela da filial: %1; ciclo da filial: %2 dias")
                                     .arg(daFilial.empty() ? QStringLiteral("sem faixas") : revenda::DescreveFaixas(daFilial))
                                     .arg(store_.parametros(filial).ciclodias));
    } catch (const DbError& e) {
        // Reset here too, because the exception may come after carregando was raised.
        carregando = false;
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler o perfil da revendedora."), e);
        btnSalvar->setEnabled(false);
    }
}

void TfrmPerfilRevendedora::btnSalvarClick()
{
    PerfilRevendedora p;
    p.codcli = codcli_;
    p.revendedora = chkRevendedora->isChecked();
    p.bloqueada = chkBloqueada->isChecked();
    p.motivo = edtMotivo->text().trimmed();
    // A blank cycle leaves p.ciclodias unset; otherwise it must be a whole number from 1 to 365,
    // so "0" or "400" is refused.
    if (!edtCiclo->text().trimmed().isEmpty()) {
        bool ok = false;
        const int c = edtCiclo->text().trimmed().toInt(&ok);
        if (!ok || c < 1 || c > 365) {
            ctx.prompter.warning(QStringLiteral("O ciclo deve ter de 1 a 365 dias."), kAtencao);
            edtCiclo->setFocus();
            return;
        }
        p.ciclodias = c;
    }
    // A blank maximum is allowed; a negative value, or one that does not fit the column, is
    // refused.
    if (!leValor(edtMaximo->text(), p.maximo) || (p.maximo && (p.maximo->isNegative() || !CabeNaColuna(*p.maximo)))) {
        ctx.prompter.warning(QStringLiteral("Valor máximo inválido."), kAtencao);
        edtMaximo->setFocus();
        return;
    }
    if (p.bloqueada && p.motivo.isEmpty()) {
        ctx.prompter.warning(QStringLiteral("Informe o motivo do bloqueio."), kAtencao);
        edtMotivo->setFocus();
        return;
    }
    for (int k = 0; k < kFaixas; ++k) {
        std::optional<Decimal> limite, perc;
        if (!leValor(edtLimite[k]->text(), limite) || !leValor(edtPercentual[k]->text(), perc)
            || (limite && !CabeNaColuna(*limite))) {
            ctx.prompter.warning(QStringLiteral("Valor inválido na faixa %1.").arg(k + 1), kAtencao);
            edtLimite[k]->setFocus();
            return;
        }
        // A fully blank row is skipped, so gaps close up: filled rows 1 and 3 become the first and
        // second tiers.
        if (!limite && !perc)
            continue;
        // A limit without a rate is refused; a rate without a limit becomes the open tier.
        if (!perc) {
            ctx.prompter.warning(QStringLiteral("Informe o percentual da faixa %1.").arg(k + 1), kAtencao);
            edtPercentual[k]->setFocus();
            return;
        }
        p.faixas.push_back({limite, *perc});
    }
    // Order, rate range and the single open tier are checked only on the tiers collected above.
    const QString erro = revenda::ValidaFaixas(p.faixas);
    if (!erro.isEmpty()) {
        ctx.prompter.warning(erro, kAtencao);
        return;
    }
    try {
        store_.gravaPerfil(p, ctx.sessao.login);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O perfil da revendedora não foi gravado."), e);
        return;
    }
    // salvo_ lets the opener tell a saved profile from a dialog that was closed.
    salvo_ = true;
    ctx.prompter.info(QStringLiteral("Perfil da revendedora gravado."));
    accept();
}

void TfrmPerfilRevendedora::btnSairClick() { reject(); }
