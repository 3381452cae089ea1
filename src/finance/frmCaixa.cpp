/*
 * Dialog for one branch's cash day: the movements of the chosen date, the opening balance, the
 * expected cash, whether the day is closed, and totals per payment means. Carrega reloads dia_
 * from FinanceStore::caixa and rebuilds both grids and the labels from it. Sangria, suprimento and
 * closing write through the store and then call Carrega, so after each change the screen is
 * rebuilt from what the store answers. The date field drives data_, and printing renders dia_ as
 * last loaded through ImprimeCaixa.
 */
#include "frmCaixa.h"

#include "ItemDaGrade.h"

#include "Caixa.h"
#include "Campos.h"
#include "Formato.h"
#include "Grade.h"
#include "RelatorioCaixa.h"
#include "TextReport.h"
#include "Texto.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

TfrmCaixa::TfrmCaixa(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Caixa"), parent), store_(context.db)
{
    setObjectName(QStringLiteral("TfrmCaixa"));
    auto botao = [&](QPushButton*& b, const char* nome, const QString& texto, int tecla) {
        b = new QPushButton(texto, Panel1);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        b->setMinimumHeight(30);
        Panel1Layout->addWidget(b);
        bindKey(tecla, b);
    };
    botao(btnAtualizar, "btnAtualizar", QStringLiteral("Atualizar [F5]"), Qt::Key_F5);
    botao(btnSangria, "btnSangria", QStringLiteral("Sangria [F6]"), Qt::Key_F6);
    botao(btnSuprimento, "btnSuprimento", QStringLiteral("Suprimento [F8]"), Qt::Key_F8);
    botao(btnFechar, "btnFechar", QStringLiteral("Fechar Caixa [F9]"), Qt::Key_F9);
    botao(btnImprimir, "btnImprimir", QStringLiteral("Imprimir [F10]"), Qt::Key_F10);
    Panel1Layout->addStretch();
    botao(btnSair, "btnSair", QStringLiteral("Sair [ESC]"), Qt::Key_Escape);

    auto* g = new QGridLayout;
    edtData = campo(Panel2, QStringLiteral("edtData"), 10, 110);
    rotulado(g, 0, 0, QStringLiteral("&Dia:"), edtData);
    lblSaldoInicial = valorDestacado(Panel2, QStringLiteral("lblSaldoInicial"));
    lblEsperado = valorDestacado(Panel2, QStringLiteral("lblEsperado"));
    lblSituacao = valorDestacado(Panel2, QStringLiteral("lblSituacao"));
    rotulado(g, 0, 2, QStringLiteral("Saldo inicial:"), lblSaldoInicial);
    rotulado(g, 0, 4, QStringLiteral("Dinheiro esperado:"), lblEsperado);
    g->addWidget(lblSituacao, 0, 6);
    g->setColumnStretch(6, 1);
    Panel2Layout->addLayout(g);

    mdl = new QStandardItemModel(0, 5, this);
    mdl->setHorizontalHeaderLabels({QStringLiteral("Hora"), QStringLiteral("Origem"), QStringLiteral("Histórico"),
                                    QStringLiteral("Meio"), QStringLiteral("Valor")});
    DBGrid1 = CriaGrade(Panel2, mdl, QStringLiteral("DBGrid1"), {60, 130, 0, 170, 110}, 2);
    Panel2Layout->addWidget(DBGrid1, 3);
    mdlMeios = new QStandardItemModel(0, 2, this);
    mdlMeios->setHorizontalHeaderLabels({QStringLiteral("Meio de pagamento"), QStringLiteral("Total do dia")});
    DBGridMeios = CriaGrade(Panel2, mdlMeios, QStringLiteral("DBGridMeios"), {0, 130}, 0);
    Panel2Layout->addWidget(DBGridMeios, 1);
    resize(1000, 640);

    connect(btnAtualizar, &QPushButton::clicked, this, &TfrmCaixa::Carrega);
    connect(btnSangria, &QPushButton::clicked, this, &TfrmCaixa::btnSangriaClick);
    connect(btnSuprimento, &QPushButton::clicked, this, &TfrmCaixa::btnSuprimentoClick);
    connect(btnFechar, &QPushButton::clicked, this, &TfrmCaixa::btnFecharClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmCaixa::btnImprimirClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    onExit(edtData, [this] { edtDataExit(); });

    // The first day shown is the one FinanceStore::hoje gives.
    data_ = store_.hoje();
    edtData->setText(FormatarData(data_));
    Carrega();
}

int TfrmCaixa::filial() const { return ctx.sessao.codempresa.toInt(); }

// The session's user, login and branch go with every cash write.
OperadorFinanceiro TfrmCaixa::operador() const { return {ctx.sessao.codusur.toInt(), ctx.sessao.login, filial()}; }

void TfrmCaixa::edtDataExit()
{
    // An unreadable date is refused and the field goes back to the day on screen.
    const std::optional<QDate> d = LerData(edtData->text());
    if (!d) {
        ctx.prompter.warning(QStringLiteral("Data inválida."));
        edtData->setText(FormatarData(data_));
        return;
    }
    // Reloads only when the day really changed.
    if (*d != data_) {
        data_ = *d;
        Carrega();
    }
}

void TfrmCaixa::Carrega()
{
    dia_ = store_.caixa(filial(), data_);
    // Both grids are cleared and filled again on each load.
    mdl->removeRows(0, mdl->rowCount());
    for (const MovimentoCaixa& m : dia_.movimentos) {
        QList<QStandardItem*> l = {ItemDaGrade(m.hora.toString(QStringLiteral("HH:mm"))), ItemDaGrade(m.origem), ItemDaGrade(m.historico),
                                   ItemDaGrade(m.meio), ItemDaGrade(moeda(m.valor), true)};
        // A negative amount paints the whole row red.
        if (m.valor.isNegative())
            for (QStandardItem* x : l)
                x->setForeground(Qt::red);
        mdl->appendRow(l);
    }
    mdlMeios->removeRows(0, mdlMeios->rowCount());
    for (const auto& [meio, total] : Caixa::totaisPorMeio(dia_.movimentos))
        mdlMeios->appendRow({ItemDaGrade(meio), ItemDaGrade(moeda(total), true)});
    lblSaldoInicial->setText(moeda(dia_.saldoInicial));
    lblEsperado->setText(moeda(dia_.calculado));
    lblSituacao->setText(dia_.fechado ? QStringLiteral("FECHADO por %1 - contado %2, diferença %3")
                                            .arg(dia_.fechadoPor, moeda(dia_.contado), moeda(dia_.diferenca))
                                      : QStringLiteral("ABERTO"));
    // A closed day takes no more movements and no second closing; printing stays available.
    for (QPushButton* b : {btnSangria, btnSuprimento, btnFechar})
        b->setEnabled(!dia_.fechado);
}

// Shared by sangria ('S') and suprimento ('U'). Cancelling either prompt drops the entry silently,
// and a bad number only warns. The value goes to the store as typed, and a Recusa from the store
// shows its own message.
void TfrmCaixa::lanca(QChar tipo, const QString& titulo)
{
    const std::optional<QString> v = ctx.prompter.input(titulo, QStringLiteral("Valor:"));
    if (!v)
        return;
    const std::optional<Decimal> valor = LerNumero(*v);
    if (!valor) {
        ctx.prompter.warning(QStringLiteral("Valor inválido."));
        return;
    }
    const std::optional<QString> motivo = ctx.prompter.input(titulo, QStringLiteral("Motivo:"));
    if (!motivo)
        return;
    try {
        store_.lancaCaixa(filial(), data_, tipo, *valor, *motivo, operador());
    } catch (const Recusa& r) {
        ctx.prompter.warning(r.mensagem());
        return;
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O lançamento não foi gravado."), e);
        return;
    }
    // Reloads so the new movement, the totals and the expected cash show.
    Carrega();
}

void TfrmCaixa::btnSangriaClick() { lanca(u'S', QStringLiteral("Sangria")); }

void TfrmCaixa::btnSuprimentoClick() { lanca(u'U', QStringLiteral("Suprimento")); }

void TfrmCaixa::btnFecharClick()
{
    const std::optional<QString> v = ctx.prompter.input(QStringLiteral("Fechar Caixa"),
                                                        QStringLiteral("Dinheiro contado na gaveta:"));
    if (!v)
        return;
    const std::optional<Decimal> contado = LerNumero(*v);
    if (!contado) {
        ctx.prompter.warning(QStringLiteral("Valor inválido."));
        return;
    }
    try {
        // dia_ changes only when the store accepts the closing; after a Recusa or DbError it keeps
        // the last load.
        dia_ = store_.fechaCaixa(filial(), data_, *contado, operador());
    } catch (const Recusa& r) {
        ctx.prompter.warning(r.mensagem());
        return;
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O fechamento do caixa não foi gravado."), e);
        return;
    }
    ctx.prompter.info(QStringLiteral("Caixa fechado. Esperado %1, contado %2, diferença %3.")
                          .arg(moeda(dia_.calculado), moeda(dia_.contado), moeda(dia_.diferenca)));
    // Reloads from the store so the grids refresh and the entry and closing buttons are disabled.
    Carrega();
}

void TfrmCaixa::btnImprimirClick()
{
    // The report is built from dia_, so it prints the day on screen, with the company's trade
    // name, the login and the current time.
    TextReport rep(&ctx.prompter);
    ImprimeCaixa(rep, dia_, ctx.empresa.text(u"fantasia"), ctx.sessao.login, QDateTime::currentDateTime());
    rep.show(ctx, this);
}
