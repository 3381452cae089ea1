// Item operations of the sales screen: removal, shortages, exchange, print attributes, commission, quantity and product changes.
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

// ---------------------------------------------------------------- item grid menu

qint64 TfrmVendaDeProdutos::itemSelecionado() const
{
    // Finds the row the menu acts on: the first selected row when there is one, otherwise the
    // current index; with SingleSelection set in montaTela, at most one row is ever selected.
    QModelIndex i;
    if (DBGrid1->selectionModel() && !DBGrid1->selectionModel()->selectedRows().isEmpty())
        i = DBGrid1->selectionModel()->selectedRows().first();
    else
        i = DBGrid1->currentIndex();
    // No valid row gives 0, which every caller in this file reads as "no item selected" and stops
    // on.
    if (!i.isValid())
        return 0;
    // The item's code is kept in column 0 under Qt::UserRole, the same role selecionaItem matches
    // on.
    return itensModel->item(i.row(), 0)->data(Qt::UserRole).toLongLong();
}

// Reselects an item's row after the grid is rebuilt. It scans linearly, stops at the first row
// with that code, and leaves the selection as it was when no row has it.
void TfrmVendaDeProdutos::selecionaItem(qint64 coditem)
{
    for (int r = 0; r < itensModel->rowCount(); ++r)
        if (itensModel->item(r, 0)->data(Qt::UserRole).toLongLong() == coditem) {
            DBGrid1->selectRow(r);
            return;
        }
}

// Shared by "Excluir Item" and "Informar Falta": ruptura only changes the request sent to the
// store and whether shortages are checked afterwards.
void TfrmVendaDeProdutos::removeItem(bool ruptura)
{
    confereReconexao();
    if (!pedidoAberto())
        return;
    atualizaTotais();
    const qint64 coditem = itemSelecionado();
    // An empty grid or no selected row only informs the user; nothing is asked or removed.
    if (itensModel->rowCount() == 0 || coditem == 0) {
        ctx.prompter.info(QStringLiteral("Não itens a ser excluído"), kAtencao);
        return;
    }
    if (!ctx.prompter.ask(QStringLiteral("Deseja excluir esse item?"), kAtencao))
        return;
    // The removal request carries the order, the item and the customer; extrato is set from the
    // VerEstoque parameter.
    SalesOrderStore::Remocao r;
    r.numped = numped_;
    r.coditem = coditem;
    r.codcli = codcli_;
    r.extrato = params_.isS(u"VerEstoque");
    r.ruptura = ruptura;
    try {
        store_.removeItem(r, movimento());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível excluir o item: o pedido ficou como estava."), e);
        releOrdem();
        return;
    }
    // The grid is rebuilt only after a successful removal; for a shortage, verificaRupturas runs
    // once that reload is done.
    recarregaItens();
    mostraSaldo(totais_.totalLiquido);
    if (ruptura)
        verificaRupturas();
}

void TfrmVendaDeProdutos::ExcluirItem1Click() { removeItem(false); }
void TfrmVendaDeProdutos::Informarfalta1Click() { removeItem(true); }

// A negative quantity marks an item already posted as an exchange, so it is refused before the
// user is asked. The read sits inside the try because store_.item can throw DbError, just like the
// posting.
void TfrmVendaDeProdutos::LanarcomoTroca1Click()
{
    const qint64 coditem = itemSelecionado();
    if (!pedidoAberto() || coditem == 0)
        return;
    try {
        if (store_.item(coditem).decimal(u"qt").isNegative()) {
            ctx.prompter.warning(QStringLiteral("Não posso continuar porque já foi lançado como troca"), kAtencao);
            return;
        }
        if (!ctx.prompter.ask(QStringLiteral("Deseja fazer informar uma troca com esse item?"), kAtencao))
            return;
        store_.lancaTroca(coditem, movimento());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível lançar a troca: o item ficou como estava."), e);
        return;
    }
    recarregaItens();
    mostraSaldo(totais_.totalLiquido);
    // Reloading rebuilds the rows, so the exchanged item is found again by its code and
    // reselected.
    selecionaItem(coditem);
}

// Common path of the three print-attribute entries: it asks for a value, normalises it and writes
// it to the selected item.
void TfrmVendaDeProdutos::atributo(SalesOrderStore::Atributo a, const QString& titulo, const QString& prompt)
{
    const qint64 coditem = itemSelecionado();
    if (!pedidoAberto() || coditem == 0)
        return;
    const auto typed = ctx.prompter.input(titulo, prompt);
    // A cancelled prompt gives an empty optional and returns without any message.
    if (!typed)
        return;
    // Accents are removed before the length check, so the limit counts the text that is stored.
    const QString v = TirarAcentos(typed->trimmed());
    // The print text takes up to 255 characters and the two colours up to 40. An empty value, or a
    // 41-character colour, is refused before any write.
    const int limite = a == SalesOrderStore::Atributo::TextoImpressao ? 255 : 40;
    if (v.isEmpty() || v.size() > limite) {
        ctx.prompter.warning(QStringLiteral("Valor informado inválido"), kAtencao);
        return;
    }
    try {
        store_.gravaAtributo(coditem, a, v);
    } catch (const DbError& e) {
        // A failed write is only reported; the grid is not reloaded on either path.
        ctx.prompter.dbError(QStringLiteral("Não foi possível gravar o valor no item."), e);
    }
}

void TfrmVendaDeProdutos::CordoAcessrio1Click()
{
    atributo(SalesOrderStore::Atributo::CorAcessorio, QStringLiteral("COR DO ACESSÓRIO"), QStringLiteral("Informe a COR DO ACESSÓRIO"));
}

void TfrmVendaDeProdutos::CordaImprresso1Click()
{
    atributo(SalesOrderStore::Atributo::CorImpressao, QStringLiteral("COR DA IMPRESSÃO"), QStringLiteral("Informe a COR DA IMPRESSÃO"));
}

void TfrmVendaDeProdutos::extodaImpresso1Click()
{
    atributo(SalesOrderStore::Atributo::TextoImpressao, QStringLiteral("TEXTO DA IMPRESSÃO"),
             QStringLiteral("Informe a TEXTO DA IMPRESSÃO"));
}

void TfrmVendaDeProdutos::Itemsemcomisso1Click()
{
    const qint64 coditem = itemSelecionado();
    if (!pedidoAberto() || coditem == 0)
        return;
    if (!ctx.prompter.ask(QStringLiteral("Deseja deixar este item sem comissão?"), kAtencao))
        return;
    try {
        // The store answers with the order's recalculated totals, which replace totais_ before the
        // grid is rebuilt.
        totais_ = store_.itemSemComissao(numped_, coditem);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível tirar a comissão do item."), e);
        return;
    }
    recarregaItens();
    selecionaItem(coditem);
}

void TfrmVendaDeProdutos::AlterarQuantidade1Click()
{
    if (!pedidoAberto() || itemSelecionado() == 0)
        return;
    // Only one item panel shows at a time: opening this one hides the product editor, and
    // EditarProduto1Click does the reverse.
    pnlEditaProduto->hide();
    edtAlteraQt->clear();
    pnlAlteraQt->show();
    edtAlteraQt->setFocus();
}

void TfrmVendaDeProdutos::btnConfirmAlteraClick()
{
    const qint64 coditem = itemSelecionado();
    if (!pedidoAberto() || coditem == 0)
        return;
    // Parses the trimmed text, but the size check reads the raw text. A value that is too big is
    // reported before one that is unparsable or not positive.
    const auto q = LerNumero(edtAlteraQt->text().trimmed());
    if (grandeDemais(edtAlteraQt->text())) {
        ctx.prompter.warning(QStringLiteral("A quantidade é grande demais."), kAtencao);
        edtAlteraQt->setFocus();
        return;
    }
    // A missing number, zero or a negative quantity is refused with focus back on the field, and
    // the panel stays open.
    if (!q || *q <= Decimal(0)) {
        ctx.prompter.warning(QStringLiteral("Quantidade inválida. Digite um número maior que zero."), kAtencao);
        edtAlteraQt->setFocus();
        return;
    }
    try {
        totais_ = store_.alteraQuantidade(numped_, coditem, *q, movimento());
    } catch (const DecimalOverflow&) {
        ctx.prompter.warning(QStringLiteral("O total do item é grande demais."), kAtencao);
        edtAlteraQt->setFocus();
        return;
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível alterar a quantidade: o item ficou como estava."), e);
        return;
    }
    // Only after the store has accepted the change is the panel cleared and hidden and focus given
    // back to the grid.
    recarregaItens();
    mostraSaldo(totais_.totalLiquido);
    selecionaItem(coditem);
    edtAlteraQt->clear();
    pnlAlteraQt->hide();
    DBGrid1->setFocus();
}

void TfrmVendaDeProdutos::EditarProduto1Click()
{
    if (!pedidoAberto() || itemSelecionado() == 0)
        return;
    pnlAlteraQt->hide();
    // An empty produtoAltera_ makes AdvGlowButton1Click refuse until edtCodigoAlteraProdutoExit
    // resolves a code.
    produtoAltera_ = Row();
    // carregando is raised while the fields are cleared and lowered after, the same pairing that
    // wraps the fills in edtCodigoAlteraProdutoExit.
    carregando = true;
    for (QLineEdit* e : {edtCodigoAlteraProduto, edtQtAlteraProduto, edtVlUnitAlteraProduto, edtSubTotalAlteraProduto})
        e->clear();
    carregando = false;
    lblAlteraProduto->setText(QStringLiteral("Escolha um produto"));
    pnlEditaProduto->show();
    edtCodigoAlteraProduto->setFocus();
}

void TfrmVendaDeProdutos::edtCodigoAlteraProdutoExit()
{
    // Runs while the editor is shown, or while destinoAlteraProduto_ is set during the product
    // search, whose pick comes back through this handler.
    if (pnlEditaProduto->isHidden() && !destinoAlteraProduto_)
        return;
    const QString texto = edtCodigoAlteraProduto->text().trimmed();
    if (texto.isEmpty())
        return;
    try {
        // Text made only of digits is looked up by code; any other text gives an empty Row and
        // goes to the search.
        const Row p = pricing::SoDigitos(texto) ? store_.produtoPorCodigo(texto.toInt()) : Row();
        if (p.isEmpty()) {
            // A name, or a code nobody has: the list hands its pick back here.
            destinoAlteraProduto_ = true;
            // The search opens with no filter for an unknown code and filtered by the text for a
            // name; the flag is lowered once it returns.
            abreProcuraProduto(pricing::SoDigitos(texto) ? QString() : texto);
            destinoAlteraProduto_ = false;
            return;
        }
        produtoAltera_ = p;
        const Decimal punit = p.decimal(u"punit");
        // The price comes from the product's price levels for a quantity of one. A result of zero
        // or less falls back to punit: a level price of 0 with punit 12.50 shows 12.50 as both the
        // unit price and the subtotal.
        const Decimal porQtde = pricing::PrecoPorQuantidade(store_.niveisDePreco(int(p.integer(u"codprod"))), Decimal(1), punit);
        const Decimal preco = porQtde > Decimal(0) ? porQtde : punit;
        carregando = true;
        edtCodigoAlteraProduto->setText(p.text(u"codprod"));
        lblAlteraProduto->setText(p.text(u"descricao"));
        edtQtAlteraProduto->setText(QStringLiteral("1"));
        edtVlUnitAlteraProduto->setText(FormatFloat(QStringLiteral("0.00"), preco));
        edtSubTotalAlteraProduto->setText(FormatFloat(QStringLiteral("0.00"), preco));
        carregando = false;
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível procurar o produto."), e);
    }
}

// The quantity, price and subtotal of the "EDIÇÃO DE PRODUTOS" panel, each
// refused by name when it does not fit its column.
std::optional<Decimal> TfrmVendaDeProdutos::subtotalAlteraProduto(bool avisaInvalido)
{
    const QString tq = edtQtAlteraProduto->text().trimmed(), tp = edtVlUnitAlteraProduto->text().trimmed();
    // Only the first size refusal is reported: an oversize quantity hides an oversize price.
    QString recusa;
    if (grandeDemais(tq))
        recusa = QStringLiteral("A quantidade é grande demais.");
    else if (grandeDemais(tp))
        recusa = QStringLiteral("O valor unitário é grande demais.");
    const auto q = LerNumero(tq), p = LerNumero(tp);
    std::optional<Decimal> subtotal;
    // The product is computed only when nothing was refused and both texts parse, and it is
    // rounded to 2 places; for example, 3 × 2.50 gives 7.50.
    if (recusa.isEmpty() && q && p) {
        try {
            subtotal = (*q * *p).rounded(2);
        } catch (const DecimalOverflow&) {
        }
        // An overflow in the multiplication and a result that CabeNaColuna rejects both become the
        // "item total too big" refusal.
        if (!subtotal || !CabeNaColuna(*subtotal)) {
            subtotal.reset();
            recusa = QStringLiteral("O total do item é grande demais.");
        }
    }
    // Size refusals warn even when avisaInvalido is false, and they clear the subtotal field.
    if (!recusa.isEmpty()) {
        ctx.prompter.warning(recusa, kAtencao);
        edtSubTotalAlteraProduto->clear();
        return std::nullopt;
    }
    // An unparsed value, a quantity of zero or less, or a negative price gives no subtotal; a
    // price of 0 passes. The warning appears only when avisaInvalido asks for it.
    if (!subtotal || *q <= Decimal(0) || p->isNegative()) {
        if (avisaInvalido)
            ctx.prompter.warning(QStringLiteral("Quantidade ou valor unitário inválido."), kAtencao);
        return std::nullopt;
    }
    return subtotal;
}

void TfrmVendaDeProdutos::edtQtAlteraProdutoExit()
{
    // Both the quantity and the unit-price fields run this on exit, so the subtotal follows either
    // one. When no value comes back, the field keeps its text unless a size refusal cleared it.
    if (const auto subtotal = subtotalAlteraProduto(false))
        edtSubTotalAlteraProduto->setText(FormatFloat(QStringLiteral("0.00"), *subtotal));
}

void TfrmVendaDeProdutos::AdvGlowButton1Click()
{
    const qint64 coditem = itemSelecionado();
    if (!pedidoAberto() || coditem == 0)
        return;
    // The loaded product must still match the code field, so a code that was typed but not yet
    // resolved by leaving the field is refused.
    if (produtoAltera_.isEmpty() || produtoAltera_.text(u"codprod") != edtCodigoAlteraProduto->text().trimmed()) {
        ctx.prompter.warning(QStringLiteral("Verifique o campo de Código do Produto"), kAtencao);
        edtCodigoAlteraProduto->setFocus();
        return;
    }
    const auto sub = subtotalAlteraProduto(true);
    if (!sub)
        return;
    const Decimal subtotal = *sub;
    // Both values parse here, since subtotalAlteraProduto returns a value only when the quantity
    // and the price both parsed.
    const Decimal q = *LerNumero(edtQtAlteraProduto->text().trimmed()), p = *LerNumero(edtVlUnitAlteraProduto->text().trimmed());
    try {
        totais_ = store_.alteraProduto(numped_, coditem, int(produtoAltera_.integer(u"codprod")), q, p, subtotal, movimento());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível alterar o produto: o item ficou como estava."), e);
        return;
    }
    recarregaItens();
    mostraSaldo(totais_.totalLiquido);
    selecionaItem(coditem);
    pnlEditaProduto->hide();
    DBGrid1->setFocus();
}

// ---------------------------------------------------------------- shortages

void TfrmVendaDeProdutos::mostraRupturas(const Rows& rows)
{
    // A modal dialog on the stack; every widget and the model are parented to it, so they are
    // destroyed with it when the method returns.
    QDialog dlg(this);
    dlg.setObjectName(QStringLiteral("frmRupturas"));
    dlg.setWindowTitle(QStringLiteral("Rupturas"));
    auto* l = new QVBoxLayout(&dlg);
    auto* titulo = new QLabel(QStringLiteral("Rupturas do cliente: ") + DBText6->text(), &dlg);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    l->addWidget(titulo);
    auto* model = new QStandardItemModel(0, 6, &dlg);
    model->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("Código"),
                                      QStringLiteral("Descrição"), QStringLiteral("Qtde"), QStringLiteral("Pedido")});
    for (const Row& r : rows) {
        QList<QStandardItem*> linha;
        // One cell per header column, in header order; the quantity goes through qtTexto and the
        // time shows hours and minutes.
        for (const QString& t : {FormatarData(r.date(u"Data")), r.time(u"Hora").toString(QStringLiteral("HH:mm")), r.text(u"CodProd"),
                                 r.text(u"descricao"), qtTexto(r.decimal(u"Qt")), r.text(u"NumPed")})
            linha << new QStandardItem(t);
        for (int c : {2, 4, 5})
            linha[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        model->appendRow(linha);
    }
    auto* grid = new QTableView(&dlg);
    grid->setObjectName(QStringLiteral("gridRupturas"));
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->setWordWrap(false);
    // The columns first fit their contents; the description column then takes the leftover width.
    grid->resizeColumnsToContents();
    grid->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    l->addWidget(grid);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), &dlg);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    connect(fechar, &QPushButton::clicked, &dlg, &QDialog::accept);
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(fechar);
    l->addLayout(h);
    dlg.resize(640, 320);
    ctx.screens.exec(dlg);
}
