// Item entry on the sales screen: product lookup and its searches, quantity and price, margin, insertion and combos.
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

// Every key and click in this window passes through here first. Only widgets whose window() is
// this screen are handled, so dialogs opened from it keep their own keys. Returning true consumes
// the event. Anything not matched goes on to TfrmModelo::eventFilter.
bool TfrmVendaDeProdutos::eventFilter(QObject* watched, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && w->window() == this) {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Masking off KeypadModifier accepts Insert from either the main block or the keypad,
            // but rejects it when Shift, Ctrl or Alt is held.
            if (k->key() == Qt::Key_Insert && !(k->modifiers() & ~Qt::KeypadModifier)) {
                ChassiDoVeiculo();
                return true;
            }
            // Esc from any widget inside either panel hides both panels and gives focus back to
            // the grid. Consuming the key keeps the base filter from acting on it.
            if (k->key() == Qt::Key_Escape && (pnlAlteraQt->isAncestorOf(w) || pnlEditaProduto->isAncestorOf(w))) {
                // Esc closes the panel, not the screen.
                if (pnlAlteraQt->isAncestorOf(w))
                    edtAlteraQt->clear();
                pnlAlteraQt->hide();
                pnlEditaProduto->hide();
                DBGrid1->setFocus();
                return true;
            }
            if (watched == edtAlteraQt && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
                btnConfirmAlteraClick();
                return true;
            }
            // The key is not consumed, so the field still receives it. The flag only marks that
            // the next exit was a confirmation, and edtCodProdExit reads it and resets it.
            if (watched == edtCodProd && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab))
                codigoConfirmado_ = true;
            // Only printable characters reach the filter. Backspace, arrows and other editing keys
            // go to the field untouched. edtQtKeyPress's result decides whether the character is
            // swallowed.
            if (watched == edtQt && !k->text().isEmpty() && k->text().at(0).isPrint())
                return edtQtKeyPress(k->text().at(0));
        }
        // Both single and double presses are consumed and handled as one click.
        if (watched == DBText6 && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
            DBText6Click();
            return true;
        }
    }
    return TfrmModelo::eventFilter(watched, e);
}

// Returns true to swallow the typed character and false to let the field insert it. When the
// filter substitutes a character, the substitute is inserted here and the original is dropped. A
// refusal may beep, as FiltroTecla says.
bool TfrmVendaDeProdutos::edtQtKeyPress(QChar typed)
{
    // Whole units take digits only; the others one decimal comma too.
    QString resto = edtQt->text();
    // The typed character will replace any selection, so the selected text is removed before
    // filtering. For example, a selected comma does not block typing a new comma.
    if (edtQt->hasSelectedText())
        resto.remove(edtQt->selectionStart(), edtQt->selectedText().size());
    // Before a product is found the quantity is read as a decimal.
    const bool inteiro = produto_.has(u"TipoFracionamento") && produto_.text(u"TipoFracionamento") == u"INTEIRO";
    const FiltroTecla f = inteiro ? FiltrarInteiro(typed) : FiltrarDecimal(typed, resto);
    if (f.ch.isNull()) {
        if (f.beep)
            ctx.prompter.beep();
        return true;
    }
    if (f.ch != typed) {
        edtQt->insert(QString(f.ch));
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- product lookup

void TfrmVendaDeProdutos::RadioGroup1Click()
{
    // The label order follows the radio ids. value() yields an empty string for any id outside
    // 0..2, such as -1 when no button is checked.
    static const QStringList rotulos = {QStringLiteral("Digite o código \ninterno do produto:"),
                                        QStringLiteral("Digite o código\nEAN 13 do produto:"),
                                        QStringLiteral("Digite o código\nReferência:")};
    lblCodigo->setText(rotulos.value(RadioGroup1->checkedId()));
}

// Runs when the code field loses focus, and only while an order is open. An empty field is treated
// as code "0".
void TfrmVendaDeProdutos::edtCodProdExit()
{
    confereReconexao();
    if (!pedidoAberto())
        return;
    QString texto = edtCodProd->text().trimmed();
    if (texto.isEmpty())
        texto = QStringLiteral("0");
    // An empty code opens the list only when confirmed with Enter or Tab,
    // not when the user merely clicks elsewhere.
    const bool confirmado = codigoConfirmado_;
    codigoConfirmado_ = false;
    if (texto == u"0" && !confirmado)
        return;
    // The checked id is cast directly to TipoPesquisa, so the button ids, the label order above
    // and the enum must stay in the same order.
    pesquisaProduto(TipoPesquisa(RadioGroup1->checkedId()), texto);
}

// Clears the current product and disables Inserir before searching. Every path that returns
// without a match therefore leaves nothing insertable. On a match it copies the product,
// promotion, price tiers and branch stock, then hands over to produtoEncontrado.
void TfrmVendaDeProdutos::pesquisaProduto(TipoPesquisa tipo, const QString& texto)
{
    produto_ = Row();
    btnInserir->setEnabled(false);
    try {
        ProdutoVenda v;
        if (tipo == TipoPesquisa::Interno) {
            // Only an all-digit code above zero is queried. For example, "0" and "abc" skip the
            // store and go straight to the list.
            if (pricing::SoDigitos(texto) && texto.toLongLong() > 0)
                v = store_.produtoVenda(tipo, texto, varejo(), filial());
            if (v.produto.isEmpty()) {
                // A name (or a code that does not exist) opens the list; a
                // name becomes its filter, a number leaves the filter a
                // reference not found left there.
                if (!pricing::SoDigitos(texto))
                    filtroProduto_ = texto;
                abreProcuraProduto(filtroProduto_);
                return;
            }
        } else if (tipo == TipoPesquisa::Barras) {
            const bool letras = !pricing::SoDigitos(texto);
            // In retail, a numeric key passes through SoNumeros. In wholesale, or when letters are
            // present, the text is used as typed.
            const QString chave = varejo() && !letras ? SoNumeros(texto) : texto;
            // Retail barcodes may be registered without their check digit.
            const QString semDigito = !letras && varejo() && chave.size() > 1 ? chave.left(chave.size() - 1) : QString();
            if (!letras)
                v = store_.produtoVenda(tipo, chave, varejo(), filial(), semDigito);
            if (v.produto.isEmpty()) {
                // Text with letters opens the EAN list at once, filtered by that text. A numeric
                // code that is not found asks first, then opens the list unfiltered.
                // Short-circuiting means the question is never asked for letters.
                if (letras || ctx.prompter.ask(QStringLiteral("Este produto não foi encontrado. Deseja procurar em uma lista agora ?"),
                                               kAtencao)) {
                    TfrmProcProdEAN13 dlg(ctx, *this, letras ? texto : QString(), this);
                    ctx.screens.exec(dlg);
                }
                return;
            }
        } else {
            v = store_.produtoVenda(tipo, texto, varejo(), filial());
            if (v.produto.isEmpty()) {
                // No list opens: the reference waits as the filter of the
                // next product search.
                filtroProduto_ = texto;
                lblDescricao->setText(QStringLiteral("Referência não encontrada."));
                return;
            }
        }
        // The filter is cleared only on a match. A name or a missing reference therefore survives
        // until some product is actually found.
        filtroProduto_.clear();
        produto_ = v.produto;
        promocao_ = v.promocao;
        niveis_ = std::move(v.niveis);
        qtFilial_ = v.estoqueFilial;
        produtoEncontrado(tipo, v.combo);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível procurar o produto."), e);
    }
}

void TfrmVendaDeProdutos::abreProcuraProduto(const QString& filtro)
{
    // The list receives the customer's tipovenda, or an empty string when no customer is loaded.
    TfrmProcProdInterno dlg(ctx, *this, filtro, cliente_.isEmpty() ? QString() : cliente_.text(u"tipovenda"), this);
    ctx.screens.exec(dlg);
}

// Called back by the list dialogs with the chosen code. When destinoAlteraProduto_ is set, the
// choice goes once to the product-edit panel and the flag drops. Otherwise the code is searched as
// internal, and on a match edtQtExit settles the quantity, tier price and total.
void TfrmVendaDeProdutos::onProdutoEscolhido(const QString& codprod)
{
    if (destinoAlteraProduto_) {
        destinoAlteraProduto_ = false;
        edtCodigoAlteraProduto->setText(codprod);
        edtCodigoAlteraProdutoExit();
        return;
    }
    edtCodProd->setText(codprod);
    pesquisaProduto(TipoPesquisa::Interno, codprod);
    if (!produto_.isEmpty())
        edtQtExit();
}

// Same as the internal callback, but for a barcode picked from the EAN list. There is no
// edit-panel route.
void TfrmVendaDeProdutos::onCodigoBarrasEscolhido(const QString& ean13)
{
    edtCodProd->setText(ean13);
    pesquisaProduto(TipoPesquisa::Barras, ean13);
    if (!produto_.isEmpty())
        edtQtExit();
}

// Fills the item fields for the product just loaded into produto_: price, then quantity, then
// labels and total. liberado_ is reset so a margin release granted for the previous product never
// carries over. The code field shows codprod for internal searches; barcode and reference searches
// keep what was typed.
void TfrmVendaDeProdutos::produtoEncontrado(TipoPesquisa tipo, const Rows& combo)
{
    const Row& p = produto_;
    tipoProduto_ = tipo;
    liberado_ = {};
    edtCodProd->setText(tipo == TipoPesquisa::Interno ? p.text(u"codprod") : edtCodProd->text().trimmed());
    // 1. The price: gold by weight, else the customer's list; a running
    // promotion takes its place.
    if (p.isS(u"Ouro")) {
        // The index is read with its comma turned into a period. Unreadable text gives a zero
        // Decimal. For example, "245,50" becomes 245.50, and the price is PrecoOuro(PesoAU,
        // 245.50).
        const Decimal indice = Decimal::parse(params_.text(u"indice").trimmed().replace(',', '.')).value_or(Decimal());
        precoProposto_ = pricing::PrecoOuro(p.decimal(u"PesoAU"), indice);
        Label32->setText(QStringLiteral("AU ") + FormatFloat(QStringLiteral("0.######"), p.decimal(u"PesoAU")) + QStringLiteral(" * ")
                         + params_.text(u"indice"));
    } else {
        precoProposto_ = p.decimal(u"pvenda");
        Label32->clear();
    }
    QFont f = edtVlUnit->font();
    f.setBold(promocao_.has_value());
    edtVlUnit->setFont(f);
    edtVlUnit->setStyleSheet(promocao_ ? QStringLiteral("color: #c00000;") : QString());
    Label48->setVisible(promocao_.has_value());
    // A promotion overrides both the gold price and the list price. It is also flagged in bold
    // red, with Label48 and a double beep.
    if (promocao_) {
        precoProposto_ = *promocao_;
        ctx.prompter.beep();
        ctx.prompter.beep();
    }
    // Internal searches show three decimals; barcode and reference searches show two.
    edtVlUnit->setText(FormatFloat(tipo == TipoPesquisa::Interno ? QStringLiteral("0.000") : QStringLiteral("0.00"), precoProposto_));
    // 2. The quantity.
    Decimal qt = varejo() ? Decimal(1) : p.decimal(u"MultiploAtacado");
    if (tipo == TipoPesquisa::Interno && p.decimal(u"MultiploVenda") > Decimal(0))
        qt = p.decimal(u"MultiploVenda");
    mostraFoto();
    // A product of a combo brings the whole combo.
    if (!combo.empty()) {
        insereCombo(combo);
        return;
    }
    // Raised to the minimum. For example, a starting quantity of 6 with QtMinVenda 10 becomes 10.
    if (p.decimal(u"QtMinVenda") > Decimal(0) && qt < p.decimal(u"QtMinVenda"))
        qt = p.decimal(u"QtMinVenda");
    const bool diaEntrega = params_.isS(u"DiaEntrega");
    lblDt1->setVisible(diaEntrega);
    dt1->setVisible(diaEntrega);
    // With DiaEntrega on, the date is today plus QtDiasEntrega. Otherwise it is set to today and
    // stays hidden.
    dt1->setDate(diaEntrega ? hoje().addDays(params_.integer(u"QtDiasEntrega")) : hoje());
    // A vehicle is always sold one at a time, and its quantity field is locked.
    if (p.isS(u"Veiculo"))
        qt = Decimal(1);
    edtQt->setEnabled(!p.isS(u"Veiculo"));
    edtQt->setText(qtTexto(qt));
    mostraProduto();
    const auto total = totalDoItem(precoProposto_, qt);
    // A total that does not fit leaves Inserir disabled, from the reset in pesquisaProduto.
    if (!total)
        return;
    totalItem_ = *total;
    edtVlTotal->setText(FormatFloat(QStringLiteral("0.000"), totalItem_));
    podeInserir(true);
    // Barcode and reference searches run the price exit now, which recomputes the total and may
    // ask about the margin. Internal searches leave that to the user's own field exits.
    if (tipo != TipoPesquisa::Interno)
        edtVlUnitExit();
}

// Copies display columns of produto_ into the labels. Quantities go through qtTexto, prices
// through moeda, and commission percentages use two decimals. The branch stock comes from
// qtFilial_ instead of the row.
void TfrmVendaDeProdutos::mostraProduto()
{
    const Row& p = produto_;
    lblDescricao->setText(p.text(u"descricao"));
    lblEstoque->setText(qtTexto(p.decimal(u"qtestoque")));
    lblEstoqueFilial->setText(qtTexto(qtFilial_));
    lblQuota->setText(qtTexto(p.decimal(u"quota")));
    lblFracao->setText(p.text(u"TipoFracionamento"));
    lblMenorPreco->setText(moeda(p.decimal(u"pmenor")));
    lblPrAtacado->setText(moeda(p.decimal(u"PrAtacado")));
    lblPerComis->setText(FormatFloat(QStringLiteral("0.00"), p.decimal(u"percomis")));
    lblPerComissExt->setText(FormatFloat(QStringLiteral("0.00"), p.decimal(u"PerComissExt")));
    lblUnd->setText(p.text(u"und"));
    lblReferencia->setText(p.text(u"Referencia"));
    lblMultiploAtacado->setText(qtTexto(p.decimal(u"MultiploAtacado")));
    lblQtMinVenda->setText(qtTexto(p.decimal(u"QtMinVenda")));
}

// The photo path is the fotos parameter plus the product's file name, resolved by
// settings.rootPath. The panel shows whenever the product names a photo. A missing file hides only
// the image and clears its origin label.
void TfrmVendaDeProdutos::mostraFoto()
{
    const QString foto = produto_.text(u"foto").trimmed();
    if (foto.isEmpty()) {
        Panel9->hide();
        return;
    }
    const QString caminho = ctx.settings.rootPath(params_.text(u"fotos") + foto);
    Panel9->show();
    if (QFileInfo::exists(caminho)) {
        Image1->setPixmap(QPixmap(caminho));
        Image1->show();
        lbOrigemFt->setText(caminho);
    } else {
        Image1->hide();
        lbOrigemFt->clear();
    }
}

// Returns the item area to its empty state, including promotion styling, price tiers and any
// margin release. Inserir stays disabled until a new product is found.
void TfrmVendaDeProdutos::limpaProduto()
{
    produto_ = Row();
    promocao_.reset();
    niveis_.clear();
    qtFilial_ = Decimal();
    precoProposto_ = totalItem_ = precoQtde_ = Decimal();
    liberado_ = {};
    // carregando is true only while the four edit fields are reset, and it is back to false before
    // the labels are cleared.
    carregando = true;
    edtCodProd->setText(QStringLiteral("0"));
    edtQt->setText(QStringLiteral("0,0"));
    edtVlUnit->setText(QStringLiteral("0,00"));
    edtVlUnit->setStyleSheet(QString());
    QFont f = edtVlUnit->font();
    f.setBold(false);
    edtVlUnit->setFont(f);
    edtVlTotal->setText(QStringLiteral("0,00"));
    carregando = false;
    Label48->hide();
    Label32->clear();
    for (QLabel* l : {lblDescricao, lblEstoque, lblEstoqueFilial, lblQuota, lblFracao, lblMenorPreco, lblPrAtacado,
                      lblPerComis, lblPerComissExt, lblUnd, lblReferencia, lblMultiploAtacado, lblQtMinVenda})
        l->clear();
    Panel9->hide();
    btnInserir->setEnabled(false);
}

// ---------------------------------------------------------------- quantity and price

void TfrmVendaDeProdutos::edtQtExit()
{
    // Recomputes quantity, tier price and total when the quantity field loses focus. It asks no
    // margin question.
    if (!pedidoAberto() || produto_.isEmpty())
        return;
    const Row& p = produto_;
    // The unit price field is re-enabled or locked on each exit. It stays editable unless
    // AltPrecoUnitVenda is "N".
    edtVlUnit->setEnabled(params_.text(u"AltPrecoUnitVenda") != u"N");
    const QString typed = edtQt->text().trimmed();
    // An empty or zero quantity becomes 1. Unreadable text yields no value, which never equals
    // zero, so it is left for lerQuantidade to refuse.
    if (typed.isEmpty() || LerNumero(typed) == Decimal(0))
        edtQt->setText(QStringLiteral("1"));
    auto q = lerQuantidade();
    if (!q)
        return;
    if (p.text(u"TipoFracionamento") == u"MEIA")
        q = pricing::ArredondaMeia(*q);
    const Decimal multiploAtacado = p.decimal(u"MultiploAtacado");
    // In wholesale, a quantity off the MultiploAtacado step only warns and is kept. An off-step
    // MultiploVenda warns and is rounded by ArredondaMultiplo.
    if (!varejo() && multiploAtacado > Decimal(0) && !pricing::EhMultiplo(*q, multiploAtacado))
        ctx.prompter.warning(QStringLiteral("Quantidade não permitida para a venda de atacado"), kAtencao);
    const Decimal multiplo = p.decimal(u"MultiploVenda");
    if (multiplo > Decimal(0) && !pricing::EhMultiplo(*q, multiplo)) {
        ctx.prompter.warning(QStringLiteral("Quantidade não permitida para a venda deste produto"), kAtencao);
        q = pricing::ArredondaMultiplo(*q, multiplo);
    }
    edtQt->setText(qtTexto(*q));
    // The tiers came with the product.
    precoQtde_ = pricing::PrecoPorQuantidade(niveis_, *q, precoProposto_);
    // A positive tier price replaces the unit price field. Zero leaves the field as it is, so a
    // typed price survives when no tier applies.
    if (precoQtde_ > Decimal(0))
        edtVlUnit->setText(FormatFloat(QStringLiteral("0.00"), precoQtde_));
    // An unreadable price counts nothing here; its own field says so.
    const auto preco = LerNumero(edtVlUnit->text());
    if (preco && !CabeNaColuna(*preco)) {
        recusaGrande(QStringLiteral("O valor unitário é grande demais."));
        return;
    }
    // A price that cannot be read counts as zero here, so the total never fails on it.
    const auto total = totalDoItem(preco.value_or(Decimal()), *q);
    if (!total)
        return;
    totalItem_ = *total;
    edtVlTotal->setText(FormatFloat(QStringLiteral("0.000"), totalItem_));
    podeInserir(true);
}

void TfrmVendaDeProdutos::edtVlUnitExit()
{
    // Recomputes the total and then checks the margin, asking the user if a release is needed.
    // CalculaMargem may disable Inserir again after podeInserir(true).
    if (!pedidoAberto() || produto_.isEmpty())
        return;
    const QString typed = edtVlUnit->text().trimmed();
    // As with quantity, an empty or zero price becomes 1, while unreadable text is left for
    // lerPreco to refuse.
    if (typed.isEmpty() || LerNumero(typed) == Decimal(0))
        edtVlUnit->setText(QStringLiteral("1"));
    const auto p = lerPreco();
    if (!p)
        return;
    const auto q = lerQuantidade();
    if (!q)
        return;
    // A total that does not fit is refused before any margin question.
    const auto total = totalDoItem(*p, *q);
    if (!total)
        return;
    totalItem_ = *total;
    edtVlTotal->setText(FormatFloat(QStringLiteral("0.000"), totalItem_));
    podeInserir(true);
    CalculaMargem(true);
}

// The seller comes from the code field. Zero or unreadable text means no employee, so TaxaComissao
// gets an empty seller type. With comEspecial, a seller marked especial who has a positive
// comissaoespecial gets that rate instead. Store errors propagate as DbError.
Decimal TfrmVendaDeProdutos::taxaComissaoDoVendedor(bool comEspecial)
{
    const int codfunc = edtCodfunc->text().toInt();
    const Row f = codfunc > 0 ? store_.funcionario(codfunc) : Row();
    Decimal r = pricing::TaxaComissao(f.isEmpty() ? QString() : f.text(u"tipovendedor"), produto_.decimal(u"percomis"),
                                      produto_.decimal(u"PerComissExt"));
    if (comEspecial && !f.isEmpty() && f.isS(u"especial") && f.decimal(u"comissaoespecial") > Decimal(0))
        r = f.decimal(u"comissaoespecial");
    return r;
}

// Returns true when the item may go in at the typed price and quantity. The order is: fields
// readable, total fits, consumer limit, seller rate, margin, then release. With perguntar false, a
// needed release returns false silently. A refused limit or question also disables Inserir.
bool TfrmVendaDeProdutos::CalculaMargem(bool perguntar)
{
    const auto p = LerNumero(edtVlUnit->text().trimmed());
    const auto q = LerNumero(edtQt->text().trimmed());
    if (!p || !q || produto_.isEmpty())
        return false;
    if (!totalDoItem(*p, *q))
        return false;
    const Decimal limite = params_.decimal(u"VlVendaComsimidor");
    // Uses the fields' price times quantity, not totalItem_, since the fields may have changed
    // since the total was stored. The order's current net total is counted with it.
    if (ehConsumidor(codcli_) && pricing::ExcedeLimiteConsumidor(limite, totais_.totalLiquido, *p * *q)) {
        ctx.prompter.warning(QStringLiteral("Não posso continuar o valor permitido para venda CLIENTE CONSUMIDOR é :")
                                 + moeda(limite),
                             kAtencao);
        btnInserir->setEnabled(false);
        return false;
    }
    try {
        taxaComissao_ = taxaComissaoDoVendedor(false);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler o vendedor."), e);
        return false;
    }
    try {
        // A DecimalOverflow from the margin is refused through recusaGrande, and its result is
        // returned.
        margem_ = pricing::CalculaMargem(custoDe(produto_), *p, *q, taxaComissao_);
    } catch (const DecimalOverflow&) {
        // Costs and taxes of such a quantity: no margin to ask about.
        return recusaGrande(QStringLiteral("O total do item é grande demais."));
    }
    const auto lib = pricing::PrecisaLiberar(margem_, *p, produto_.decimal(u"pmenor"), promocao_.has_value());
    const int codprod = int(produto_.integer(u"codprod"));
    // A release covers one exact product, price and quantity. Changing any of the three asks
    // again; repeating the same exit does not.
    const bool jaLiberado = liberado_.codprod == codprod && liberado_.preco == *p && liberado_.qt == *q;
    if (lib == pricing::Liberacao::Livre || jaLiberado)
        return true;
    if (!perguntar)
        return false;
    const QString pergunta = lib == pricing::Liberacao::AbaixoDoCusto
        ? QStringLiteral("Valor de venda menor que o custo do produto. Deseja liberar mesmo assim?")
        : QStringLiteral("Valor de venda menor que o menor preço. Deseja liberar mesmo assim?");
    if (!ctx.prompter.ask(pergunta, kAtencao)) {
        btnInserir->setEnabled(false);
        return false;
    }
    // Remembered after a yes, so later exits with the same values pass without asking.
    liberado_ = {codprod, *p, *q};
    return true;
}

// ---------------------------------------------------------------- insertion

void TfrmVendaDeProdutos::btnInserirClick()
{
    // An empty seller field becomes "0", so the seller check in confereItem, which compares
    // against "0", catches it.
    if (edtCodfunc->text().trimmed().isEmpty())
        edtCodfunc->setText(QStringLiteral("0"));
    InsereItem();
}

// Non-vehicles always pass. For a vehicle, available stock is qtestoque minus the branch's
// transfer reservations. For example, a stock of 1 with 1 reserved leaves 0, so a quantity of 1 is
// refused.
bool TfrmVendaDeProdutos::veiculoDisponivel(const Row& prod, Decimal q, const QString& vendidoNoDia)
{
    if (!prod.isS(u"Veiculo"))
        return true;
    const int codprod = int(prod.integer(u"codprod"));
    const Decimal disponivel = prod.decimal(u"qtestoque") - Decimal(qint64(store_.reservasDeTransferencia(filial())));
    if (q <= disponivel)
        return true;
    // Shows who bought the vehicle, if the store finds the sale, or advises recalculating stock.
    // Either way a shortage is recorded before refusing.
    const Row venda = store_.vendaDoVeiculo(codprod);
    if (venda.isEmpty())
        ctx.prompter.warning(QStringLiteral("Não há estoque para este produto. Experimente recalcular o estoque."), kAtencao);
    else
        ctx.prompter.info(vendidoNoDia + FormatarData(venda.date(u"dtpedido")) + QStringLiteral("\n no pedido: ")
                              + venda.text(u"numped") + QStringLiteral("\n para o cliente: \n") + venda.text(u"cliente")
                              + QStringLiteral(" código: ") + venda.text(u"codcli"),
                          kAtencao);
    store_.registraRuptura(movimento(), codprod, codcli_, q, numped_);
    return false;
}

// The checks of an insertion, in order; each refusal says why and writes
// nothing (but the shortage of a sold-out vehicle).
bool TfrmVendaDeProdutos::confereItem(int codprod, Decimal q, Row& prod)
{
    // Every grid row with this code gets selected, so the user sees the earlier entry before
    // choosing whether to continue.
    if (store_.itemLancado(numped_, codprod)) {
        for (int r = 0; r < itensModel->rowCount(); ++r)
            if (itensModel->item(r, cCodigo)->text().toInt() == codprod)
                DBGrid1->selectRow(r);
        if (!ctx.prompter.ask(QStringLiteral("Item já lançado. Deseja continuar?"), kAtencao))
            return false;
    }
    const Row cli = store_.cliente(codcli_);
    if (cli.isS(u"Bloqueado")) {
        ctx.prompter.warning(QStringLiteral("Cliente bloqueado Entre em contato com a gerencia para prosseguir com a venda."), kAtencao);
        return false;
    }
    contas_ = store_.contas(codcli_);
    // Overdue accounts block the sale only when VendeCliAtraso is "N". The accounts and the
    // outcome are kept in contas_ and clienteLiberado_.
    clienteLiberado_ = !(contas_.emAtraso > Decimal(0) && params_.text(u"VendeCliAtraso") == u"N");
    if (!clienteLiberado_) {
        ctx.prompter.warning(QStringLiteral("Este cliente está em atraso."), kAtencao);
        btnInserir->setEnabled(false);
        return false;
    }
    // A RegIBAMA of three characters or fewer, after trimming, counts as no registration.
    if (produto_.isS(u"CotrolIBAMA") && cli.text(u"RegIBAMA").trimmed().size() <= 3) {
        ctx.prompter.warning(QStringLiteral("Este produto é controlado pelo IBAMA e este cliente não tem Registro no IBAMA"), kAtencao);
        return false;
    }
    // prod is reloaded by code and returned through the parameter, so InsereItem takes stock and
    // cost from this read, not from the searched row.
    prod = store_.produtoPorCodigo(codprod);
    if (prod.isEmpty()) {
        ctx.prompter.warning(QStringLiteral("Verifique o campo de Código do Produto"), kAtencao);
        return false;
    }
    if (!veiculoDisponivel(prod, q, QStringLiteral(" Este veículo foi vendido no dia ")))
        return false;
    if (prod.text(u"und") == u"M2" && params_.isS(u"VendaQtRelativa")) {
        // The dimension and relative quantity are not offered on this screen.
        ctx.prompter.warning(QStringLiteral("Por favor, informe a dimensão do produto."), kAtencao);
        return false;
    }
    if (cli.isEmpty()) {
        ctx.prompter.warning(QStringLiteral("Você deve selecionar algum cliente antes de prosseguir"), kAtencao);
        return false;
    }
    const Decimal minimo = prod.decimal(u"QtMinVenda");
    if (minimo > Decimal(0) && q < minimo) {
        ctx.prompter.warning(QStringLiteral("Não posso vender uma quantidade menor que ") + FormatFloat(QStringLiteral("00"), minimo),
                             kAtencao);
        return false;
    }
    const Decimal limite = params_.decimal(u"VlVendaComsimidor");
    // totalItem_ was set by InsereItem just before these checks.
    if (ehConsumidor(codcli_) && pricing::ExcedeLimiteConsumidor(limite, totais_.totalLiquido, totalItem_)) {
        ctx.prompter.warning(QStringLiteral("Não posso continuar o valor permitido para venda CLIENTE CONSUMIDOR é :") + moeda(limite),
                             kAtencao);
        return false;
    }
    if (temComissao_ && edtCodfunc->text().trimmed() == u"0") {
        ctx.prompter.info(QStringLiteral("Por favor informe um vendedor antes de prosseguir."), kAtencao);
        return false;
    }
    // The seller choice is locked once the checks reach this point, even if the stock check then
    // refuses.
    rgFunc->setEnabled(false);
    // Stock is checked only with VerEstoque on and only for resale products. For example, a stock
    // of 2 and a quantity of 3 leaves -1, which is refused.
    if (params_.isS(u"VerEstoque") && prod.isS(u"revenda") && (prod.decimal(u"qtestoque") - q).isNegative()) {
        ctx.prompter.warning(QStringLiteral("Não há estoque suficiente."), kAtencao);
        btnInserir->setEnabled(false);
        return false;
    }
    return true;
}

// Reads the quantity and price fields, runs confereItem and the margin, builds the item and writes
// it in a single insereItens call. Nothing is stored before that call, so every earlier return
// leaves the order unchanged. On success the grid and totals are updated by fimDoItem.
bool TfrmVendaDeProdutos::InsereItem()
{
    confereReconexao();
    if (!pedidoAberto() || produto_.isEmpty())
        return false;
    const auto q = lerQuantidade();
    if (!q)
        return false;
    const auto p = lerPreco();
    if (!p)
        return false;
    const int codprod = int(produto_.integer(u"codprod"));
    const auto total = totalDoItem(*p, *q);
    if (!total)
        return false;
    totalItem_ = *total;
    Row prod;
    ItemPedido i;
    TotaisPedido t;
    qint64 coditem = 0;
    try {
        if (!confereItem(codprod, *q, prod))
            return false;
        // The firm flag is looked up by the company's cnpj, or by an empty key when the company
        // has none.
        const bool semMargem = ctx.settings.firmHas(QStringLiteral("semCalculaMargem"),
                                                    ctx.empresa.has(u"cnpj") ? ctx.empresa.text(u"cnpj") : QString());
        if (semMargem) {
            // The firm skips the questions; the item still carries its margin.
            taxaComissao_ = taxaComissaoDoVendedor(false);
            margem_ = pricing::CalculaMargem(custoDe(prod), *p, *q, taxaComissao_);
        } else if (!CalculaMargem(true)) {
            return false;
        }
        // The special commission of a seller stays what the item pays.
        const Decimal taxa = taxaComissaoDoVendedor(temComissao_);
        i.numped = numped_;
        i.codcli = codcli_;
        i.codprod = codprod;
        i.punit = *p;
        i.qt = *q;
        i.total = totalItem_;
        i.ptabela = produto_.decimal(u"pvenda");
        // The discount is table price minus sold price. For example, pvenda 10 sold at 8.50 gives
        // 1.50. A price above the table gives a negative value.
        i.vldesc = i.ptabela - *p;
        i.pcusto = prod.decimal(u"pcusto");
        i.margem = margem_;
        // For example, quantity 2 at 50.00 with a rate of 3 gives 2 × 50 × 3 / 100 = 3.00. It is
        // zero when the product's percomis is not positive.
        i.vlcomissao = prod.decimal(u"percomis") > Decimal(0) ? *q * *p * taxa / Decimal(100) : Decimal();
        i.codfunc = edtCodfunc->text().toInt();
        i.orcamento = grpTipoPedido->checkedId() == kOrcamento;
        i.promocao = promocao_.has_value();
        i.und = prod.text(u"und");
        i.veiculo = prod.isS(u"Veiculo");
        i.dtpreventrega = dt1->date();
        // What the item's other columns derive from its total must fit too.
        for (const Decimal v : {i.vldesc, i.margem.vllucro, i.margem.vllucroreal, i.vlcomissao, i.qt * i.pcusto})
            if (!CabeNaColuna(v))
                return recusaGrande(QStringLiteral("O total do item é grande demais."));
        // One item is sent, so front() is its new code. t receives the order totals after the
        // insert.
        coditem = store_.insereItens({i}, movimento(), &t).front();
    } catch (const DecimalOverflow&) {
        return recusaGrande(QStringLiteral("O total do item é grande demais."));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível inserir o item: nada foi gravado."), e);
        releOrdem();
        return false;
    }
    // The grid row is built only after the store accepted the item.
    fimDoItem({linhaNova(i, coditem, prod)}, t, prod);
    return true;
}

// Validates every member, then writes all of them in one insereItens call. Any refusal returns
// before anything is stored.
bool TfrmVendaDeProdutos::insereCombo(const Rows& membros)
{
    // Components: no blocked, overdue, IBAMA, seller, stock or margin checks;
    // a vehicle among them is checked like any item.
    std::vector<ItemPedido> itens;
    std::vector<Row> produtos;
    Decimal total;
    TotaisPedido t;
    std::vector<qint64> codigos;
    try {
        // This checks cliente_, whereas confereItem checks the row read for codcli_.
        if (cliente_.isEmpty()) {
            ctx.prompter.warning(QStringLiteral("Você deve selecionar algum cliente antes de prosseguir"), kAtencao);
            return false;
        }
        const int codfunc = edtCodfunc->text().toInt();
        const Row f = codfunc > 0 ? store_.funcionario(codfunc) : Row();
        for (const Row& m : membros) {
            const int codprod = int(m.integer(u"codprod"));
            const Row prod = store_.produtoPorCodigo(codprod);
            if (prod.isEmpty()) {
                ctx.prompter.warning(QStringLiteral("Verifique o campo de Código do Produto"), kAtencao);
                return false;
            }
            if (store_.itemLancado(numped_, codprod)
                && !ctx.prompter.ask(QStringLiteral("Item já lançado. Deseja continuar?"), kAtencao))
                return false;
            // Each member uses its own qtde and punit, not the screen fields. ptabela equals
            // punit, so no discount is recorded.
            const Decimal q = m.decimal(u"qtde");
            if (!veiculoDisponivel(prod, q, QStringLiteral(" Este Item foi vendido no dia ")))
                return false;
            const Decimal minimo = prod.decimal(u"QtMinVenda");
            if (minimo > Decimal(0) && q < minimo) {
                ctx.prompter.warning(QStringLiteral("Não posso vender uma quantidade menor que ") + FormatFloat(QStringLiteral("00"), minimo),
                                     kAtencao);
                return false;
            }
            ItemPedido i;
            i.numped = numped_;
            i.codcli = codcli_;
            i.codprod = codprod;
            i.punit = m.decimal(u"punit");
            i.qt = q;
            const auto totalMembro = totalDoItem(i.punit, q);
            if (!totalMembro)
                return false;
            i.total = *totalMembro;
            i.ptabela = i.punit;
            i.pcusto = prod.decimal(u"pcusto");
            // The commission rate comes from each member's product and the seller's type. The
            // special rate is never applied here.
            const Decimal taxa = pricing::TaxaComissao(f.isEmpty() ? QString() : f.text(u"tipovendedor"), prod.decimal(u"percomis"),
                                                       prod.decimal(u"PerComissExt"));
            i.margem = pricing::CalculaMargem(custoDe(prod), i.punit, q, taxa);
            i.vlcomissao = prod.decimal(u"percomis") > Decimal(0) ? q * i.punit * taxa / Decimal(100) : Decimal();
            i.codfunc = codfunc;
            i.orcamento = grpTipoPedido->checkedId() == kOrcamento;
            i.combo = true;
            i.veiculo = prod.isS(u"Veiculo");
            i.und = prod.text(u"und");
            itens.push_back(i);
            produtos.push_back(prod);
            // The summed member totals are what the consumer limit below is tested against.
            total += i.total;
        }
        const Decimal limite = params_.decimal(u"VlVendaComsimidor");
        if (ehConsumidor(codcli_) && pricing::ExcedeLimiteConsumidor(limite, totais_.totalLiquido, total)) {
            ctx.prompter.warning(QStringLiteral("Não posso continuar o valor permitido para venda CLIENTE CONSUMIDOR é :") + moeda(limite),
                                 kAtencao);
            return false;
        }
        codigos = store_.insereItens(itens, movimento(), &t);
    } catch (const DecimalOverflow&) {
        return recusaGrande(QStringLiteral("O total do item é grande demais."));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível inserir o combo: nada foi gravado."), e);
        releOrdem();
        return false;
    }
    std::vector<LinhaItem> novas;
    size_t topo = 0;
    // topo ends at the member with the highest new code. That member's product is the one handed
    // to ConfereGrade.
    for (size_t k = 0; k < itens.size(); ++k) {
        novas.push_back(linhaNova(itens[k], codigos[k], produtos[k]));
        if (codigos[k] > codigos[topo])
            topo = k;
    }
    fimDoItem(std::move(novas), t, produtos.empty() ? Row() : produtos[topo]);
    return true;
}

// Finishes any successful insertion. Order type and customer are locked, the item area is cleared,
// the new rows go into the grid, and the totals, balance and grade check follow. Focus returns to
// the code field with its text selected.
void TfrmVendaDeProdutos::fimDoItem(std::vector<LinhaItem> novas, const TotaisPedido& t, const Row& produtoDoTopo)
{
    rgTipoPedido->setEnabled(false);
    edtCodCliente->setEnabled(false);
    limpaProduto();
    // Newest first, as the grid query orders them.
    std::sort(novas.begin(), novas.end(), [](const LinhaItem& a, const LinhaItem& b) { return a.coditem < b.coditem; });
    for (const LinhaItem& l : novas)
        itensModel->insertRow(0, celulas(l));
    if (itensModel->rowCount() > 0)
        DBGrid1->selectRow(0);
    totais_ = t;
    mostraTotais();
    mostraSaldo(totais_.totalLiquido);
    // Receives the product of the newest row, or an empty row for an empty combo, which
    // ConfereGrade ignores.
    ConfereGrade(produtoDoTopo);
    codigoConfirmado_ = false;
    edtCodProd->setFocus();
    edtCodProd->selectAll();
}

// Checks the grade of the product on the grid's current row, falling back to row 0. The product is
// reloaded from the store by the code in that row.
void TfrmVendaDeProdutos::ConfereGrade()
{
    if (itensModel->rowCount() == 0 || !params_.isS(u"vendaEmGrade"))
        return;
    try {
        // The row the user is on, not the first one.
        const int linha = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
        ConfereGrade(store_.produtoPorCodigo(itensModel->item(linha, cCodigo)->text().toInt()));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível conferir a grade do produto."), e);
    }
}

// With vendaEmGrade on, only warns about a shoe product that has no grade linked (codgrade 0).
// Nothing is refused.
void TfrmVendaDeProdutos::ConfereGrade(const Row& p)
{
    if (p.isEmpty() || !params_.isS(u"vendaEmGrade"))
        return;
    if (p.isS(u"Calcados") && p.integer(u"codgrade") == 0)
        ctx.prompter.warning(QStringLiteral("Não foi vinculado grade com esse produto!\nFavor vincular no cadastro de produto"), kAtencao);
}

// The combo grid is a glance beside the items, not a search: its first rows.
constexpr int kLimiteCombos = 500;

// Showing the combo grid rebuilds it from the store each time; hiding it only hides it. When the
// store returns more rows than the limit, the list is cut to the limit and the notice says so.
void TfrmVendaDeProdutos::CBComboClick()
{
    DBGridCombo->setVisible(CBCombo->isChecked());
    lblCorteCombo->hide();
    if (!CBCombo->isChecked())
        return;
    comboModel->removeRows(0, comboModel->rowCount());
    try {
        Rows rows = store_.combos(kLimiteCombos);
        if (int(rows.size()) > kLimiteCombos) {
            rows.resize(kLimiteCombos);
            lblCorteCombo->setText(QStringLiteral("Mostrando os primeiros %1 itens de combos; há outros que não cabem na lista.")
                                       .arg(kLimiteCombos));
            lblCorteCombo->show();
        }
        for (const Row& r : rows) {
            QList<QStandardItem*> l;
            // Column order: combo id, combo, product code, description, quantity.
            for (const QString& t : {r.text(u"comboid"), r.text(u"combo"), r.text(u"codprod"), r.text(u"descricao"), qtTexto(r.decimal(u"Qtde"))})
                l << new QStandardItem(t);
            comboModel->appendRow(l);
        }
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível listar os combos."), e);
    }
}
