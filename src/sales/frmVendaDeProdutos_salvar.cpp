// Saving an order (SALVAR) and deleting it (APAGAR).
#include "frmVendaDeProdutos.h"

#include "Campos.h"

#include "Formato.h"
#include "Rotinas.h"
#include "Texto.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include "frmVendaDeProdutos_p.h"
#include "frmPedidoConsulta.h"

// ---------------------------------------------------------------- SALVAR

void TfrmVendaDeProdutos::RecalculaItens()
{
    // Throws DbError on failure; btnSalvarClick reaches it through confereSalvar inside its try.
    // After the store recalculates, the grid is rebuilt and the global-discount column is hidden
    // with its flag cleared, so the two stay in step.
    store_.recalculaItens(numped_);
    recarregaItens();
    DBGrid1->setColumnHidden(cDescGlobal, true);
    mostrandoDescontoGlobal_ = false;
}

// The checks of a save, in order; a refusal says why and the order stays open.
bool TfrmVendaDeProdutos::confereSalvar()
{
    // A customer who is not released is refused before any other check.
    if (!clienteLiberado_) {
        ctx.prompter.warning(QStringLiteral("Este cliente está em atraso."), kAtencao);
        return false;
    }
    // Only a consumer's order of type "O" needs the phone number.
    if (ehConsumidor(codcli_) && tipoPedidoLetra() == u"O") {
        // A telephone: at least a three-digit number among the observation.
        QString digitos = SoNumeros(DBEdit1->text());
        // Leading zeros do not count: "0012" keeps "12" and is refused, while "(11) 555" keeps
        // "11555" and passes.
        while (digitos.startsWith(QLatin1Char('0')))
            digitos.remove(0, 1);
        if (digitos.size() < 3) {
            ctx.prompter.warning(
                QStringLiteral("Pedido em orçamento. Informe o telefone do cliente no campo de observação do pedido."), kAtencao);
            // Runs the Obs. Pedido button's handler before refusing.
            Button2Click();
            return false;
        }
    }
    // The items are recalculated before the currency and totals checks read the order.
    RecalculaItens();
    // With the moedapedido parameter on, an order whose codmoeda is 0 is refused.
    if (store_.pedido(numped_).integer(u"codmoeda") == 0 && params_.isS(u"moedapedido")) {
        ctx.prompter.warning(QStringLiteral("Por favor, indique uma Cond. de Pgto para prosseguir"), kAtencao);
        return false;
    }
    edtCliente->hide();
    atualizaTotais();
    // An empty order goes on to the question that offers to delete it.
    if (store_.quantidadeItens(numped_) == 0)
        return true;
    const Decimal minimo = params_.decimal(u"VlMinimoAtacado");
    // The wholesale minimum applies only to a loaded customer whose tipovenda is not "V", and only
    // when the minimum is above zero. With 500.00 set, a 450.00 order is refused.
    if (!cliente_.isEmpty() && cliente_.text(u"tipovenda") != u"V" && minimo > Decimal(0) && totais_.totalLiquido < minimo) {
        ctx.prompter.warning(QStringLiteral("O valor mínimo para venda de Atacado é de ")
                                 + FormatFloat(QStringLiteral("R$ ##,##0.00"), minimo) + QStringLiteral("."),
                             kAtencao);
        return false;
    }
    if (totais_.totalLiquido.isNegative()) {
        ctx.prompter.warning(QStringLiteral("O valor do pedido está negativo."), kAtencao);
        return false;
    }
    // The item value must be strictly above the discount: 100.00 of items with 100.00 off is
    // refused.
    if (!(totais_.totalReal > totais_.desconto)) {
        ctx.prompter.warning(QStringLiteral("O valor do desconto está igual ou maior que o valor dos itens."), kAtencao);
        return false;
    }
    return true;
}

// Reads totais_ and the customer label as they stand, so callers refresh the totals first, as
// btnCancelarClick does.
QString TfrmVendaDeProdutos::logExclusao(const QString& fim) const
{
    return QStringLiteral("Pedido excluído pelo usuário: ") + ctx.sessao.login + QStringLiteral(". Esse pedido pertencia ao cliente ")
           + TirarAcentos(DBText6->text()) + QStringLiteral(" e era no valor de ")
           + FormatFloat(QStringLiteral("R$ ##,##0.00"), totais_.totalLiquido) + QLatin1Char(' ') + fim;
}

void TfrmVendaDeProdutos::btnSalvarClick()
{
    confereReconexao();
    if (!pedidoAberto() || !btnSalvar->isEnabled())
        return;
    // codigoConfirmado_ is cleared at the start of every save attempt that gets past the first
    // check.
    codigoConfirmado_ = false;
    // The CNPJ is empty when the company row has none; it keys the per-firm settings read below.
    const QString cnpj = ctx.empresa.has(u"cnpj") ? ctx.empresa.text(u"cnpj") : QString();
    try {
        // The observation is written before the checks, so it is kept even when the save is
        // refused.
        store_.gravaCampo(numped_, SalesOrderStore::Campo::Obs2, DBEdit1->text().trimmed());
        if (!confereSalvar())
            return;
        // Timer2 stops only once every check has passed; a refused save leaves it running.
        Timer2->stop();
        recarregaItens();
        // The store returns the totals the closing uses; the totalLiquido from here goes into the
        // Fechamento.
        totais_ = store_.preparaFechamento(numped_, filial(), codcli_);
        atualizaTotais();
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível conferir o pedido para salvar."), e);
        releOrdem();
        return;
    }
    Panel6->hide();
    if (!ctx.prompter.ask(QStringLiteral("Deseja encerrar esse pedido?"), QStringLiteral("Pergunta")))
        return;

    SalesOrderStore::Fechamento f;
    try {
        // An empty order ends here either way. If the user confirms, it is deleted and the screen
        // is reset; otherwise it stays open. A false return means the order was already gone.
        if (store_.quantidadeItens(numped_) == 0) {
            if (ctx.prompter.ask(QStringLiteral("Este pedido não contém itens digitados. Deseja excluí-lo?"), kAtencao)) {
                if (!store_.excluiPedidoVazio(
                        numped_, codcli_,
                        logExclusao(QStringLiteral("foi feito na rotina de pedido de vendas por que não existia itens ele foi deletado"))))
                    ctx.prompter.warning(QStringLiteral("O pedido %1 não existe mais: nada foi apagado.").arg(numped_), kAtencao);
                limpaProduto();
                estadoOcioso();
                for (QWidget* w : std::initializer_list<QWidget*>{lblRevisao, edtNRevisao, lblDtRevisao, edtDtRevisao})
                    w->hide();
            }
            return;
        }
        f.numped = numped_;
        f.codcli = codcli_;
        f.tipo = tipoPedidoLetra();
        // linhaPN holds for type "E" or with VerEstoque on; contaReceber needs both its parameter
        // and type "I".
        f.linhaPN = f.tipo == u"E" || params_.isS(u"VerEstoque");
        f.contaReceber = params_.isS(u"LancContReceberPedido") && f.tipo == u"I";
        // A blank or non-numeric seller field gives 0.
        f.codvendedor = edtCodfunc->text().toInt();
        f.totalLiquido = totais_.totalLiquido;
        f.religaCliente = ctx.settings.firmHas(QStringLiteral("religaClientePedido"), cnpj);
        f.gradeProducao = store_.temGradeProducao(numped_);
        // The production firm's orders taken by a seller with commission
        // start their items' production route as they are closed.
        const QString vendedor = edtCodfunc->text().trimmed();
        f.roteiroProducao = ctx.settings.firmHas(QStringLiteral("roteiroProducao"), cnpj) && temComissao_
                            && !vendedor.isEmpty() && vendedor != u"0";
        // The station setting falls back to the digits of IpComputador().
        f.estacao = ctx.settings.value(QStringLiteral("estacao"), SoNumeros(IpComputador()));
        // Columns that the order tables gained reach the snapshots first:
        // a table change commits by itself, so it stays out of the closing.
        try {
            store_.acertaColunasSnapshot();
        } catch (const DbError&) {
            // A column that cannot be added is simply left out of the copy.
        }
        store_.fechaPedido(f, movimento());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível salvar o pedido: ele continua aberto, como estava."), e);
        releOrdem();
        return;
    }
    // Closed: from here the order belongs to its documents.
    const qint64 numped = numped_;
    limpaProduto();
    estadoOcioso();
    edtCodCliente->setEnabled(false);
    // A production grid is printed before the order's own document.
    if (f.gradeProducao)
        documentos_->imprimirGrade(ctx, numped, this);
    documentos_->imprimir(ctx, numped, this);
    // A sale may get its NF-e right away (the fiscal screen, by name).
    if ((f.tipo == u"I" || f.tipo == u"E" || f.tipo == u"P") && PodeGerarNFe(ctx)
        && ctx.prompter.ask(QStringLiteral("Pedido %1 salvo. Gerar a NF-e agora?").arg(numped), QStringLiteral("Pergunta")))
        GerarNFeDoPedido(ctx, numped, this);
    if (ctx.settings.firmHas(QStringLiteral("ocultaDataPedido"), cnpj)) {
        lblDtPedido->hide();
        edtdtpedido->hide();
    }
    btnNovo->setFocus();
}

void TfrmVendaDeProdutos::CompletaGradeProducao()
{
    if (!pedidoAberto())
        return;
    try {
        store_.completaGradeProducao(numped_, movimento());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível completar a grade de produção."), e);
    }
}

// ---------------------------------------------------------------- APAGAR

void TfrmVendaDeProdutos::btnCancelarClick()
{
    confereReconexao();
    if (!pedidoAberto() || !btnCancelar->isEnabled())
        return;
    if (!ctx.prompter.ask(QStringLiteral("Deseja cancelar esse pedido?"), QStringLiteral("Pergunta")))
        return;
    // Totals are refreshed after the confirmation, so the deletion log carries the current total.
    // A false from excluiPedido means nothing was there, and the screen is reset anyway.
    atualizaTotais();
    try {
        if (!store_.excluiPedido(numped_, codcli_, filial(),
                                 logExclusao(QStringLiteral("foi feito na rotina de pedido de vendas, o usuario clicou em cancelar"))))
            ctx.prompter.warning(QStringLiteral("O pedido %1 não existe mais: nada foi apagado.").arg(numped_), kAtencao);
    } catch (const DbError& e) {
        // On a database failure the screen keeps the order and releOrdem runs.
        ctx.prompter.dbError(QStringLiteral("Não foi possível apagar o pedido: ele continua como estava."), e);
        releOrdem();
        return;
    }
    DBGrid1->setColumnHidden(cDescGlobal, true);
    mostrandoDescontoGlobal_ = false;
    limpaProduto();
    estadoOcioso();
    for (QWidget* w : std::initializer_list<QWidget*>{lblRevisao, edtNRevisao, lblDtRevisao, edtDtRevisao})
        w->hide();
    btnNovo->setFocus();
}
