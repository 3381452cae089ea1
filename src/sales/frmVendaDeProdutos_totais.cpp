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
#include "frmVendaDeProdutos_p.h"

// ---------------------------------------------------------------- grid and totals

void TfrmVendaDeProdutos::recarregaItens()
{
    itensModel->removeRows(0, itensModel->rowCount());
    if (!pedidoAberto())
        return;
    Rows rows;
    try {
        rows = store_.itens(numped_);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler os itens do pedido."), e);
        return;
    }
    for (const Row& r : rows) {
        const QStringList t = {r.text(u"numped"),
                               r.text(u"codprod"),
                               r.text(u"referencia"),
                               r.text(u"descricao"),
                               r.text(u"und"),
                               qtTexto(r.decimal(u"qt")),
                               moeda(r.decimal(u"punit")),
                               moeda(r.decimal(u"vlliq")),
                               moeda(pricing::TotalComDescontoGlobal(r.decimal(u"punitreal"), r.decimal(u"qtreal"), percentualGlobal_)),
                               FormatarData(r.date(u"dtpreventrega"))};
        QList<QStandardItem*> linha;
        for (int c = 0; c < t.size(); ++c) {
            auto* it = new QStandardItem(t[c]);
            if (c == cNumero || c == cCodigo || c == cQtde || c == cPrUnit || c == cVlTotal || c == cDescGlobal)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (r.isS(u"promocao"))
                it->setBackground(QColor(255, 255, 0));
            linha << it;
        }
        linha[0]->setData(r.integer(u"coditem"), Qt::UserRole);
        itensModel->appendRow(linha);
    }
    if (itensModel->rowCount() > 0)
        DBGrid1->selectRow(0);
}

void TfrmVendaDeProdutos::atualizaTotais()
{
    if (!pedidoAberto()) {
        totais_ = TotaisPedido{};
    } else {
        try {
            totais_ = store_.totais(numped_);
            lblPeso->setText(FormatFloat(QStringLiteral("0.000"), store_.peso(numped_)));
        } catch (const DbError& e) {
            ctx.prompter.dbError(QStringLiteral("Não foi possível ler os totais do pedido."), e);
            return;
        }
    }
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
    atualizaTotais();
}

// ---------------------------------------------------------------- discounts

void TfrmVendaDeProdutos::edtDescsExit()
{
    if (!pedidoAberto())
        return;
    const QString typed = edtDescs->text().trimmed();
    const auto valorDigitado = typed.isEmpty() ? std::optional<Decimal>(Decimal()) : LerNumero(typed);
    if (!valorDigitado || valorDigitado->isNegative()) {
        ctx.prompter.warning(QStringLiteral("Valor de desconto inválido. Digite um valor numérico."), kAtencao);
        return;
    }
    Decimal v = *valorDigitado;
    try {
        const TotaisPedido t = store_.totais(numped_);
        std::optional<Decimal> perc = pricing::PercentualDesconto(v, t.totalReal, store_.promocional(numped_));
        if (perc && !pricing::DescontoPermitido(*perc, paramGerais_.decimal(u"MaxDescPed"))) {
            ctx.prompter.warning(QStringLiteral("Desconto não permitido"), kAtencao);
            v = Decimal();
            perc = Decimal();
        }
        totais_ = store_.aplicaDesconto(numped_, v, perc);
        carregando = true;
        edtDescs->setText(FormatFloat(QStringLiteral("0.00"), v));
        mostraPercDesc(perc ? FormatFloat(QStringLiteral("0.00"), *perc) : QString());
        carregando = false;
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível gravar o desconto."), e);
        return;
    }
    atualizaTotais();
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
    if (!percDigitado || percDigitado->isNegative() || *percDigitado > Decimal(100)) {
        ctx.prompter.warning(QStringLiteral("Percentual de desconto inválido. Digite um número entre 0 e 100."), kAtencao);
        return;
    }
    Decimal perc = *percDigitado;
    if (!pricing::DescontoPermitido(perc, paramGerais_.decimal(u"MaxDescPed"))) {
        ctx.prompter.warning(QStringLiteral("Desconto não permitido"), kAtencao);
        perc = Decimal();
    }
    try {
        const TotaisPedido t = store_.totais(numped_);
        const Decimal v = pricing::ValorDesconto(perc, t.totalReal);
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
    percentualGlobal_ = perc;
    atualizaTotais();
    mostraSaldo(totais_.totalLiquido);
}

void TfrmVendaDeProdutos::AdvGlowButton3Click()
{
    if (!pedidoAberto())
        return;
    if (edtPercDesc->text().trimmed().isEmpty())
        mostraPercDesc(QStringLiteral("0"));
    // The column shows the percentage accepted by the percentage step.
    percentualGlobal_ = Decimal();
    edtPercDescExit();
    mostrandoDescontoGlobal_ = true;
    DBGrid1->setColumnHidden(cDescGlobal, false);
    recarregaItens();
}
