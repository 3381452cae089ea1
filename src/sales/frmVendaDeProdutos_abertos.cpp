// Orders left open: the offer to continue or delete them when the screen
// opens, the administrators' list, leaving with the server gone, and the
// order read again after the connection came back.
#include "frmVendaDeProdutos.h"

#include "Campos.h"
#include "Formato.h"
#include "Grade.h"
#include "Rotinas.h"
#include "Texto.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include "frmVendaDeProdutos_p.h"

namespace {

// Upper bound on the abandoned orders offered in one opening; getting more rows than this counts
// as a cut list, so only this many are offered and the user is told the rest wait for the next
// opening.
constexpr int kOfertasPorAbertura = 20;

// One-line summary of an abandoned order for the prompts; a blank customer name falls back to the
// code, so a row with codcli 42 and no name reads "cliente 42".
QString descricao(const Row& r)
{
    const QString cliente = r.text(u"cliente").trimmed().isEmpty() ? r.text(u"codcli") : r.text(u"cliente").trimmed();
    return QStringLiteral("Pedido %1 de %2 %3, cliente %4, %5 item(ns), total R$ %6")
        .arg(r.text(u"numped"), FormatarData(r.date(u"dtpedido")), r.time(u"hrpedido").toString(QStringLiteral("HH:mm")), cliente,
             r.text(u"itens"), moeda(r.decimal(u"vlliquido")));
}

// Turns an age in minutes into text: 45 gives "45 min", 125 gives "2 h 05 min" (minutes padded to
// two digits), 3000 gives "2 dia(s)" because 3000 / 1440 truncates to 2.
QString idade(qint64 minutos)
{
    if (minutos < 60)
        return QStringLiteral("%1 min").arg(minutos);
    if (minutos < 60 * 24)
        return QStringLiteral("%1 h %2 min").arg(minutos / 60).arg(minutos % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1 dia(s)").arg(minutos / (60 * 24));
}

}  // namespace

// Skipped while an order is open, since resuming another would overwrite numped_ and leave the
// current order without the screen.
void TfrmVendaDeProdutos::OferecePedidosAbertos()
{
    if (pedidoAberto())
        return;
    Rows rows;
    try {
        // Orders are looked up by this workstation, its IP reduced with SoNumeros, and by the
        // branch; a database failure reports and offers nothing.
        rows = store_.pedidosAbandonados(SoNumeros(IpComputador()), filial(), kOfertasPorAbertura);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível procurar os pedidos deixados em aberto nesta estação."), e);
        return;
    }
    // A cut list is trimmed before the loop so the prompts never exceed the cap.
    const bool cortada = rows.size() > size_t(kOfertasPorAbertura);
    if (cortada)
        rows.resize(kOfertasPorAbertura);
    for (const Row& r : rows) {
        // For each order the user first chooses whether to continue; only when that is declined is
        // deletion offered, and declining both leaves the order untouched.
        if (ctx.prompter.ask(QStringLiteral("Este pedido ficou em aberto nesta estação e não foi salvo:\n") + descricao(r)
                                 + QStringLiteral("\n\nDeseja continuar este pedido?"),
                             kAtencao)) {
            // Once an order is actually resumed the remaining ones are not offered now; if
            // resuming failed (reserved elsewhere or no longer open) the loop moves on without
            // asking about deletion.
            retomaPedido(r.integer(u"numped"));
            if (pedidoAberto())
                return;
            continue;
        }
        if (ctx.prompter.ask(QStringLiteral("Deseja excluir o pedido %1? Os itens voltam para o estoque.").arg(r.text(u"numped")),
                             kAtencao))
            excluiAbandonado(r);
    }
    if (cortada)
        ctx.prompter.info(QStringLiteral("Há mais pedidos em aberto nesta estação: eles serão oferecidos na próxima vez que a "
                                         "tela de vendas for aberta."),
                          kAtencao);
}

// Takes the order into this screen: reserve, check it is still open, then fill the header and
// reload items, totals, credit and shortages.
void TfrmVendaDeProdutos::retomaPedido(qint64 numped)
{
    try {
        // Reserving first keeps two screens from continuing the same order; a refused reservation
        // leaves everything as it was.
        if (!store_.reservaPedido(numped)) {
            ctx.prompter.warning(QStringLiteral("O pedido %1 está aberto em outra tela.").arg(numped), kAtencao);
            return;
        }
        const Row p = store_.pedido(numped);
        // A missing or already closed order gives its reservation back before returning, so it is
        // not held by a screen that will not use it.
        if (p.isEmpty() || store_.pedidoFechado(numped)) {
            store_.liberaPedido(numped);
            ctx.prompter.warning(QStringLiteral("O pedido %1 não está mais em aberto.").arg(numped), kAtencao);
            return;
        }
        numped_ = numped;
        codcli_ = int(p.integer(u"codcli"));
        cliente_ = store_.cliente(codcli_);
        contas_ = store_.contas(codcli_);
        // The overdue rule blocks the customer only when there is an overdue balance, the
        // parameter VendeCliAtraso is "N" and the customer is not the consumer; the same flag
        // later gates the Salvar button.
        clienteLiberado_ = !(contas_.emAtraso > Decimal(0) && params_.text(u"VendeCliAtraso") == u"N" && !ehConsumidor(codcli_));
        codfuncNovo_ = QString::number(p.integer(u"codfunc"));
        temComissao_ = p.integer(u"codfunc") > 0;
        // carregando stays true while the fields are filled from the row; it is false during
        // carregaListas, which fills the payment and currency lists that the two selections below
        // look up.
        carregando = true;
        edtCodCliente->setText(QString::number(codcli_));
        edtCodfunc->setText(codfuncNovo_);
        edtComanda->setText(p.text(u"comanda"));
        DBEdit1->setText(p.text(u"obs2"));
        edtCliente->clear();
        edtCliente->hide();
        edtDescs->setText(moeda(p.decimal(u"vldesconto")));
        mostraPercDesc(FormatFloat(QStringLiteral("0.##"), p.decimal(u"percdesconto")));
        edtPrazo->setText(FormatarData(p.date(u"dtprevisao")));
        edtdtpedido->setText(FormatarData(p.date(u"dtpedido")));
        // The order type is the first letter of tipopedido; a letter not in kLetrasTipo selects
        // the first button.
        const int tipo = kLetrasTipo.indexOf(p.text(u"tipopedido").left(1));
        grpTipoPedido->button(tipo < 0 ? 0 : tipo)->setChecked(true);
        carregando = false;
        carregaListas();
        carregando = true;
        // A payment form not found in the list leaves the current selection, while a missing
        // currency falls back to the first entry.
        const int forma = LcPgto->findData(int(p.integer(u"CodForma")));
        if (forma >= 0)
            LcPgto->setCurrentIndex(forma);
        const int moedaPedido = DBLookupComboBox1->findData(int(p.integer(u"codmoeda")));
        DBLookupComboBox1->setCurrentIndex(moedaPedido < 0 ? 0 : moedaPedido);
        carregando = false;
    } catch (const DbError& e) {
        // On a database error numped_ returns to 0 so the screen stays without an open order.
        carregando = false;
        numped_ = 0;
        ctx.prompter.dbError(QStringLiteral("Não foi possível continuar o pedido."), e);
        return;
    }
    // The reconnection count is recorded only after a successful load, so confereReconexao rereads
    // only after a later reconnection.
    reconexoesVistas_ = ctx.db.reconnections();
    Label8->setText(QStringLiteral("Pedido:\n") + QString::number(numped_));
    inicioAtendimento_ = QDateTime::currentDateTime();
    Timer2->start();
    Timer2Timer();
    limpaProduto();
    mostraCliente(cliente_);
    mostraContas();
    habilitaPedido(true);
    btnSalvar->setEnabled(clienteLiberado_);
    recarregaItens();
    mostraSaldo(totais_.totalLiquido);
    verificaRupturas();
    // The type and the customer are fixed once the order has items.
    const bool temItens = itensModel->rowCount() > 0;
    rgTipoPedido->setEnabled(!temItens);
    edtCodCliente->setEnabled(!temItens);
    edtCodProd->setFocus();
    edtCodProd->selectAll();
}

void TfrmVendaDeProdutos::excluiAbandonado(const Row& r)
{
    const qint64 numped = r.integer(u"numped");
    const QString cliente = r.text(u"cliente").trimmed().isEmpty() ? r.text(u"codcli") : r.text(u"cliente");
    // The deletion log names the login, the customer without accents and the net value, formatted
    // like R$ 1.234,50.
    const QString log = QStringLiteral("Pedido excluído pelo usuário: ") + ctx.sessao.login
                        + QStringLiteral(". Esse pedido pertencia ao cliente ") + TirarAcentos(cliente)
                        + QStringLiteral(" e era no valor de ") + FormatFloat(QStringLiteral("R$ ##,##0.00"), r.decimal(u"vlliquido"))
                        + QStringLiteral(" ficou em aberto na estação e foi excluído ao abrir a rotina de pedido de vendas");
    try {
        if (!store_.reservaPedido(numped)) {
            ctx.prompter.warning(QStringLiteral("O pedido %1 está aberto em outra tela.").arg(numped), kAtencao);
            return;
        }
        // A false result means the order was already gone; the reservation is given back in both
        // cases.
        if (!store_.excluiPedido(numped, int(r.integer(u"codcli")), filial(), log))
            ctx.prompter.warning(QStringLiteral("O pedido %1 não existe mais: nada foi apagado.").arg(numped), kAtencao);
        store_.liberaPedido(numped);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível excluir o pedido %1: ele continua como estava.").arg(numped), e);
    }
}

// Leaving is refused with the server answering so the open order is saved or deleted on this
// screen.
bool TfrmVendaDeProdutos::podeSair()
{
    if (!pedidoAberto())
        return true;
    // With the server answering the order is saved or deleted here.
    if (store_.servidorResponde())
        return false;
    ctx.prompter.warning(QStringLiteral("O servidor do banco de dados não está respondendo. O pedido %1 fica em aberto: ele será "
                                        "oferecido para continuar ou excluir quando a tela de vendas for aberta de novo nesta estação.")
                             .arg(numped_),
                         kAtencao);
    // With the server gone the order is only dropped from the screen: numped_ is zeroed and both
    // timers stopped, so the row remains open in the database for a later opening to offer.
    store_.esquecePedido(numped_);
    numped_ = 0;
    Timer1->stop();
    Timer2->stop();
    return true;
}

void TfrmVendaDeProdutos::confereReconexao()
{
    // Any change in the reconnection counter since the last read means the connection came back
    // and the order must be checked again.
    if (pedidoAberto() && ctx.db.reconnections() != reconexoesVistas_)
        releOrdem();
    mostraSair();
}

// Without an open order the Sair button is left as it is.
void TfrmVendaDeProdutos::mostraSair()
{
    // With the server away Sair lets the user leave, the order kept for
    // later; otherwise it waits for the order to be saved or deleted.
    if (pedidoAberto())
        btnSair->setEnabled(ctx.db.serverAway());
}

void TfrmVendaDeProdutos::releOrdem()
{
    // Re-reads the order after a reconnection to learn whether the cut unit of work was committed.
    if (!pedidoAberto())
        return;
    bool existe = true, fechado = false;
    try {
        existe = !store_.pedido(numped_).isEmpty();
        fechado = existe && store_.pedidoFechado(numped_);
        // The counter is updated only after both reads succeed; a failure keeps the old value so
        // the next call tries again.
        reconexoesVistas_ = ctx.db.reconnections();
    } catch (const DbError&) {
        mostraSair();  // still away: the next action tries again
        return;
    }
    mostraSair();
    if (!existe || fechado) {
        // The last unit of work was committed though its answer was lost.
        ctx.prompter.info(fechado ? QStringLiteral("O pedido %1 foi salvo.").arg(numped_)
                                  : QStringLiteral("O pedido %1 foi apagado.").arg(numped_),
                          kAtencao);
        limpaProduto();
        estadoOcioso();
        btnNovo->setFocus();
        return;
    }
    // The order is still open: grid and totals come from the database again, and type and customer
    // are locked when items exist but never unlocked here.
    recarregaItens();
    mostraSaldo(totais_.totalLiquido);
    const bool temItens = itensModel->rowCount() > 0;
    if (temItens) {
        rgTipoPedido->setEnabled(false);
        edtCodCliente->setEnabled(false);
    }
}

void TfrmVendaDeProdutos::btnPedidosAbertosClick()
{
    Rows rows;
    // List cap; a result longer than this is trimmed and the footer says there are more.
    constexpr int kLimite = 500;
    try {
        rows = store_.pedidosAbertos(kLimite);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível listar os pedidos em aberto."), e);
        return;
    }
    const bool cortada = rows.size() > size_t(kLimite);
    if (cortada)
        rows.resize(kLimite);
    QDialog dlg(this);
    dlg.setObjectName(QStringLiteral("frmPedidosAbertos"));
    dlg.setWindowTitle(QStringLiteral("Pedidos em Aberto"));
    auto* l = new QVBoxLayout(&dlg);
    auto* model = new QStandardItemModel(0, 9, &dlg);
    model->setHorizontalHeaderLabels({QStringLiteral("Pedido"), QStringLiteral("Data"), QStringLiteral("Idade"),
                                      QStringLiteral("Filial"), QStringLiteral("Estação"), QStringLiteral("Usuário"),
                                      QStringLiteral("Cliente"), QStringLiteral("Itens"), QStringLiteral("Total")});
    for (const Row& r : rows) {
        const QString cliente = r.text(u"cliente").trimmed().isEmpty() ? r.text(u"codcli") : r.text(u"cliente");
        QList<QStandardItem*> linha;
        // Cell values in header order; the age gets " (em uso)" when emuso is nonzero, and the
        // date and time share one cell.
        for (const QString& t :
             {r.text(u"numped"), FormatarData(r.date(u"dtpedido")) + QLatin1Char(' ') + r.time(u"hrpedido").toString(QStringLiteral("HH:mm")),
              idade(r.integer(u"idade")) + (r.integer(u"emuso") ? QStringLiteral(" (em uso)") : QString()), r.text(u"codfilial"),
              r.text(u"IpMaquina"), r.text(u"usuariodig"), cliente, r.text(u"itens"), moeda(r.decimal(u"vlliquido"))})
            linha << new QStandardItem(t);
        // Right-aligns the numeric columns: Pedido, Filial, Itens and Total.
        for (int c : {0, 3, 7, 8})
            linha[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        model->appendRow(linha);
    }
    // One width per header column, nine in all.
    auto* grid = CriaGrade(&dlg, model, QStringLiteral("gridPedidosAbertos"), {70, 120, 110, 50, 110, 90, 200, 50, 90}, 6);
    l->addWidget(grid);
    auto* rodape = new QLabel(cortada ? QStringLiteral("Mostrando os %1 pedidos em aberto mais antigos; há mais.").arg(kLimite)
                                      : QStringLiteral("%1 pedido(s) em aberto.").arg(rows.size()),
                              &dlg);
    rodape->setObjectName(QStringLiteral("lblPedidosAbertos"));
    l->addWidget(rodape);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), &dlg);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    connect(fechar, &QPushButton::clicked, &dlg, &QDialog::accept);
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(fechar);
    l->addLayout(h);
    dlg.resize(960, 420);
    // Runs modally; the model, grid and buttons are children of the stack dialog and go with it
    // when the method returns.
    ctx.screens.exec(dlg);
}
