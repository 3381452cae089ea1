// Totals and discounts of the sales screen: the item grid, the order's totals, global discount by value or percentage.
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
#include "GradeItens.h"
#include "frmVendaDeProdutos_p.h"

// ---------------------------------------------------------------- grid and totals

TfrmVendaDeProdutos::LinhaItem TfrmVendaDeProdutos::linhaDe(const Row& r)
{
    // Copies one row of the item query into a LinhaItem field by field; codprod is narrowed to int
    // and promocao is true only when the column reads as the S flag.
    LinhaItem l;
    l.numped = r.integer(u"numped");
    l.coditem = r.integer(u"coditem");
    l.codprod = int(r.integer(u"codprod"));
    l.referencia = r.text(u"referencia");
    l.descricao = r.text(u"descricao");
    l.und = r.text(u"und");
    l.qt = r.decimal(u"qt");
    l.punit = r.decimal(u"punit");
    l.vlliq = r.decimal(u"vlliq");
    l.qtreal = r.decimal(u"qtreal");
    l.punitreal = r.decimal(u"punitreal");
    l.dtpreventrega = r.date(u"dtpreventrega");
    l.promocao = r.isS(u"promocao");
    return l;
}

// As the grid query builds it: the description followed by the chassis of
// a vehicle, the chassis in place of the reference. Items written by this
// screen have no dimension or relative quantity.
TfrmVendaDeProdutos::LinhaItem TfrmVendaDeProdutos::linhaNova(const ItemPedido& i, qint64 coditem, const Row& prod)
{
    LinhaItem l;
    l.numped = i.numped;
    l.coditem = coditem;
    l.codprod = i.codprod;
    const QString chassi = prod.text(u"TWchassi");
    // The space is added only when there is a chassis, so an item without one keeps its bare
    // description.
    l.descricao = prod.text(u"descricao") + (chassi.isEmpty() ? QString() : QLatin1Char(' ') + chassi);
    // For a vehicle the reference column shows the chassis, which may be empty; any other product
    // shows its Referencia.
    l.referencia = prod.isS(u"Veiculo") ? chassi : prod.text(u"Referencia");
    l.und = prod.text(u"und");
    // The real quantity and price start equal to the typed ones, so the global discount column is
    // computed from the same values the row shows.
    l.qt = l.qtreal = i.qt;
    l.punit = l.punitreal = i.punit;
    l.vlliq = i.total;
    // An item with no expected delivery date gets a null QDate, which the grid shows as blank.
    l.dtpreventrega = i.dtpreventrega.value_or(QDate());
    l.promocao = i.promocao;
    return l;
}

QList<QStandardItem*> TfrmVendaDeProdutos::celulas(const LinhaItem& l) const
{
    // The content is built once and handed to CelulasItem, which makes the row's cells from it.
    auto c = std::make_shared<ConteudoLinhaItem>();
    c->numped = l.numped;
    c->coditem = l.coditem;
    c->codprod = l.codprod;
    c->referencia = l.referencia;
    c->descricao = l.descricao;
    c->und = l.und;
    c->qt = l.qt;
    c->punit = l.punit;
    c->vlliq = l.vlliq;
    // The global discount as it is now: the grid is filled again when it changes.
    c->descGlobal = pricing::TotalComDescontoGlobal(l.punitreal, l.qtreal, percentualGlobal_);
    c->dtpreventrega = l.dtpreventrega;
    c->promocao = l.promocao;
    return CelulasItem(std::move(c));
}

void TfrmVendaDeProdutos::recarregaItens()
{
    // The grid is emptied first, so a failed read leaves no rows from the previous order on
    // screen.
    itensModel->removeRows(0, itensModel->rowCount());
    // Without an open order the totals are reset to zero and shown, so the labels never keep
    // another order's figures.
    if (!pedidoAberto()) {
        totais_ = TotaisPedido{};
        mostraTotais();
        return;
    }
    // The totals come with the items: a second statement over the same
    // thousand rows would cost a third of the opening.
    SalesOrderStore::ItensETotais lidos;
    try {
        lidos = store_.itensComTotais(numped_);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler os itens do pedido."), e);
        // On a read error the grid stays empty and totais_ and the labels keep their previous
        // values.
        return;
    }
    std::vector<QList<QStandardItem*>> linhas;
    linhas.reserve(lidos.itens.size());
    for (const Row& r : lidos.itens)
        linhas.push_back(celulas(linhaDe(r)));
    // All rows go into the model in one call rather than one insert per item.
    PreencheItens(itensModel, linhas);
    if (itensModel->rowCount() > 0)
        DBGrid1->selectRow(0);
    totais_ = lidos.totais;
    mostraTotais();
}

void TfrmVendaDeProdutos::atualizaTotais()
{
    if (!pedidoAberto()) {
        totais_ = TotaisPedido{};
    } else {
        try {
            // On error the previous totais_ is kept and the labels are not refreshed.
            totais_ = store_.totais(numped_);
        } catch (const DbError& e) {
            ctx.prompter.dbError(QStringLiteral("Não foi possível ler os totais do pedido."), e);
            return;
        }
    }
    mostraTotais();
}

void TfrmVendaDeProdutos::mostraTotais()
{
    // Weight is shown with three decimals; the gross label shows totalReal.
    lblPeso->setText(FormatFloat(QStringLiteral("0.000"), totais_.peso));
    lblVolumes->setText(qtTexto(totais_.volumes));
    lblTotalBruto->setText(moeda(totais_.totalReal));
    lblDesconto->setText(moeda(totais_.desconto));
    lblTotalLiquido->setText(moeda(totais_.totalLiquido));
}

void TfrmVendaDeProdutos::GravaTotais()
{
    if (!pedidoAberto())
        return;
    try {
        totais_ = store_.gravaTotais(numped_);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível gravar os totais do pedido."), e);
        return;
    }
    // The totals returned by the write are replaced by a fresh read, so the labels show what the
    // store now holds.
    atualizaTotais();
}

// ---------------------------------------------------------------- discounts

void TfrmVendaDeProdutos::edtDescsExit()
{
    if (!pedidoAberto())
        return;
    const QString typed = edtDescs->text().trimmed();
    // An empty field means a discount of zero; text LerNumero cannot read gives no value and is
    // rejected below, as is a negative value.
    const auto valorDigitado = typed.isEmpty() ? std::optional<Decimal>(Decimal()) : LerNumero(typed);
    if (!valorDigitado || valorDigitado->isNegative()) {
        ctx.prompter.warning(QStringLiteral("Valor de desconto inválido. Digite um valor numérico."), kAtencao);
        return;
    }
    Decimal v = *valorDigitado;
    try {
        const TotaisPedido t = store_.totais(numped_);
        // The percentage is derived from the typed value against the order's current gross total;
        // when no percentage comes back, the limit check is skipped and the percentage field is
        // left empty.
        std::optional<Decimal> perc = pricing::PercentualDesconto(v, t.totalReal, store_.promocional(numped_));
        // A value above MaxDescPed is not refused outright: both value and percentage become zero
        // and that zero discount is still written.
        if (perc && !pricing::DescontoPermitido(*perc, paramGerais_.decimal(u"MaxDescPed"))) {
            ctx.prompter.warning(QStringLiteral("Desconto não permitido"), kAtencao);
            v = Decimal();
            perc = Decimal();
        }
        totais_ = store_.aplicaDesconto(numped_, v, perc);
        // carregando is true only while this method rewrites the two fields.
        carregando = true;
        edtDescs->setText(FormatFloat(QStringLiteral("0.00"), v));
        // mostraPercDesc also records the text, so leaving the percentage field afterwards without
        // editing changes nothing.
        mostraPercDesc(perc ? FormatFloat(QStringLiteral("0.00"), *perc) : QString());
        carregando = false;
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível gravar o desconto."), e);
        return;
    }
    atualizaTotais();
    // The balance is shown from the net total just read back.
    mostraSaldo(totais_.totalLiquido);
}

void TfrmVendaDeProdutos::mostraPercDesc(const QString& texto)
{
    edtPercDesc->setText(texto);
    percDescMostrado_ = texto;
}

void TfrmVendaDeProdutos::edtPercDescExit()
{
    // Leaving the field without changing what it shows changes nothing: the
    // shown percentage is rounded, and recomputing the discount from it
    // would alter the value the user typed.
    if (!pedidoAberto() || edtPercDesc->text() == percDescMostrado_)
        return;
    const QString typed = edtPercDesc->text().trimmed();
    const auto percDigitado = typed.isEmpty() ? std::optional<Decimal>(Decimal()) : LerNumero(typed);
    // The range is inclusive: 100 is accepted and 150 is rejected.
    if (!percDigitado || percDigitado->isNegative() || *percDigitado > Decimal(100)) {
        ctx.prompter.warning(QStringLiteral("Percentual de desconto inválido. Digite um número entre 0 e 100."), kAtencao);
        return;
    }
    Decimal perc = *percDigitado;
    // Over the limit, a zero percentage is applied and written instead of the typed one.
    if (!pricing::DescontoPermitido(perc, paramGerais_.decimal(u"MaxDescPed"))) {
        ctx.prompter.warning(QStringLiteral("Desconto não permitido"), kAtencao);
        perc = Decimal();
    }
    try {
        const TotaisPedido t = store_.totais(numped_);
        const Decimal v = pricing::ValorDesconto(perc, t.totalReal);
        // The stored percentage is derived again from the computed value and can differ from the
        // typed one, or be absent.
        const auto guardado = pricing::PercentualDesconto(v, t.totalReal, store_.promocional(numped_));
        totais_ = store_.aplicaDesconto(numped_, v, guardado);
        carregando = true;
        edtDescs->setText(FormatFloat(QStringLiteral("0.00"), v));
        mostraPercDesc(guardado ? FormatFloat(QStringLiteral("0.00"), *guardado) : QString());
        carregando = false;
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível gravar o desconto."), e);
        return;
    }
    // The grid column uses the accepted percentage, not the recomputed one, and only after the
    // write succeeded.
    percentualGlobal_ = perc;
    atualizaTotais();
    mostraSaldo(totais_.totalLiquido);
}

void TfrmVendaDeProdutos::AdvGlowButton3Click()
{
    if (!pedidoAberto())
        return;
    // Because mostraPercDesc records "0" as shown, the call below then returns at its
    // unchanged-text check and percentualGlobal_ stays zero; the same holds whenever the field was
    // not edited.
    if (edtPercDesc->text().trimmed().isEmpty())
        mostraPercDesc(QStringLiteral("0"));
    // The column shows the percentage accepted by the percentage step.
    percentualGlobal_ = Decimal();
    edtPercDescExit();
    mostrandoDescontoGlobal_ = true;
    // The column is shown before the reload so the rebuilt rows fill it with descGlobal from the
    // new percentualGlobal_.
    DBGrid1->setColumnHidden(cDescGlobal, false);
    recarregaItens();
}
