// The sales screen: construction, screen states, the order's lifecycle (NOVO, type, dates), customer, seller and payment. Other concerns live in frmVendaDeProdutos_*.cpp.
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

TfrmVendaDeProdutos::TfrmVendaDeProdutos(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Vendas de Produtos"), parent), store_(context.db)
{
    setObjectName(QStringLiteral("TfrmVendaDeProdutos"));
    // Widgets are built first and signals connected second. FormShow runs last: it loads
    // parameters and sets carregou_, which showEvent reads.
    montaTela();
    liga();
    FormShow();
}

TfrmVendaDeProdutos::~TfrmVendaDeProdutos()
{
    // An order left open stays held while this connection lives, and is
    // offered again once it is gone.
    if (pedidoAberto())
        store_.esquecePedido(numped_);
}

// ---------------------------------------------------------------- helpers

int TfrmVendaDeProdutos::filial() const { return ctx.sessao.codempresa.toInt(); }
// The walk-in customer's code comes from the branch parameter CodCliConsumidor. It is 0 when the
// parameter is absent or not numeric.
int TfrmVendaDeProdutos::consumidor() const { return params_.has(u"CodCliConsumidor") ? params_.text(u"CodCliConsumidor").trimmed().toInt() : 0; }
// Code 0 never counts as the walk-in customer, even when the parameter is missing and consumidor()
// is also 0.
bool TfrmVendaDeProdutos::ehConsumidor(int codcli) const { return codcli != 0 && codcli == consumidor(); }
// With no customer loaded the sale counts as retail; otherwise only tipovenda "V" does.
bool TfrmVendaDeProdutos::varejo() const { return cliente_.isEmpty() || cliente_.text(u"tipovenda") == u"V"; }

Movimento TfrmVendaDeProdutos::movimento() const
{
    return Movimento{ctx.sessao.codusur.toInt(), ctx.sessao.login, filial()};
}

QString TfrmVendaDeProdutos::tipoPedidoLetra() const
{
    const int i = grpTipoPedido->checkedId();
    // The checked button's id indexes kLetrasTipo; with no button checked (id -1) the letter is
    // "I".
    return i >= 0 ? QString(kLetrasTipo.at(i)) : QStringLiteral("I");
}

void TfrmVendaDeProdutos::gravaCampo(SalesOrderStore::Campo c, const Param& v)
{
    // Field edits made while no order is open are dropped, not written.
    if (!pedidoAberto())
        return;
    try {
        store_.gravaCampo(numped_, c, v);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível gravar o campo do pedido."), e);
    }
}

// Insert is enabled only when the caller allows it, an order is open, a product is loaded and the
// customer is not blocked for overdue debt.
void TfrmVendaDeProdutos::podeInserir(bool sim) { btnInserir->setEnabled(sim && pedidoAberto() && !produto_.isEmpty() && clienteLiberado_); }

// The item's numbers go to decimal(15,4) columns: a value beyond them is
// refused here, by name, never sent to the server.
bool TfrmVendaDeProdutos::recusaGrande(const QString& mensagem)
{
    ctx.prompter.warning(mensagem, kAtencao);
    // Returns false so a validating caller can refuse and return in one step; the total is cleared
    // so no stale value remains.
    btnInserir->setEnabled(false);
    edtVlTotal->clear();
    return false;
}

bool TfrmVendaDeProdutos::grandeDemais(const QString& texto)
{
    const QString t = texto.trimmed();
    const auto n = LerNumero(t);
    // A readable number is checked against the column size. Text that LerNumero cannot read but
    // PareceNumero accepts counts as too large. Empty text never does.
    return n ? !CabeNaColuna(*n) : !t.isEmpty() && PareceNumero(t);
}

std::optional<Decimal> TfrmVendaDeProdutos::lerQuantidade()
{
    const QString t = edtQt->text().trimmed();
    const auto q = LerNumero(t);
    // The size check comes before the validity check, so an oversized quantity gets the size
    // message rather than "invalid".
    if (grandeDemais(t)) {
        recusaGrande(QStringLiteral("A quantidade é grande demais."));
        return std::nullopt;
    }
    // Zero and negative quantities are refused, as is unreadable text.
    if (!q || *q <= Decimal(0)) {
        ctx.prompter.warning(QStringLiteral("Quantidade inválida. Digite um número maior que zero."), kAtencao);
        btnInserir->setEnabled(false);
        return std::nullopt;
    }
    return q;
}

std::optional<Decimal> TfrmVendaDeProdutos::lerPreco()
{
    const QString t = edtVlUnit->text().trimmed();
    const auto p = LerNumero(t);
    if (grandeDemais(t)) {
        recusaGrande(QStringLiteral("O valor unitário é grande demais."));
        return std::nullopt;
    }
    // A price of zero is accepted; only negative or unreadable prices are refused.
    if (!p || p->isNegative()) {
        ctx.prompter.warning(QStringLiteral("Valor unitário inválido. Digite um valor numérico."), kAtencao);
        btnInserir->setEnabled(false);
        return std::nullopt;
    }
    return p;
}

std::optional<Decimal> TfrmVendaDeProdutos::totalDoItem(Decimal preco, Decimal qt)
{
    try {
        // The product is rounded to four decimals, the columns' scale; for example 0.3333 × 0.3333
        // = 0.11108889 becomes 0.1111. A total that fits is returned. An overflow in the
        // multiplication falls through to the same refusal as a total that does not fit.
        const Decimal total = (preco * qt).rounded(4);
        if (CabeNaColuna(total))
            return total;
    } catch (const DecimalOverflow&) {
        // Beyond any column: the same refusal.
    }
    recusaGrande(QStringLiteral("O total do item é grande demais."));
    return std::nullopt;
}

// ---------------------------------------------------------------- screen states

void TfrmVendaDeProdutos::FormShow()
{
    try {
        store_.normalizaVendaQtRelativa();
        params_ = store_.parametros(filial());
        // The branch's own parameters are preferred, with the context's parameters as the
        // fallback. The error below is raised only when both are empty.
        if (params_.isEmpty())
            params_ = ctx.parametros;
        paramGerais_ = store_.paramGerais();
        // Missing configuration is thrown as a DbError so that it reaches the same handler as a
        // server failure.
        if (params_.isEmpty())
            throw DbError(-1, QStringLiteral("a filial %1 não tem parâmetros (cadparametos)").arg(filial()), QString(), QString());
        if (paramGerais_.isEmpty())
            throw DbError(-1, QStringLiteral("faltam os parâmetros gerais (paramgerais)"), QString(), QString());
        NormalizarUnidades(ctx.db);
        // Checked when the screen opens: a failure here must not come after
        // the customer change was already written.
        store_.garanteColunaAprov();
        statusPanel(1)->setText(QStringLiteral(" Hoje é")
                                + FormatDateTime(QStringLiteral(" dddd\" , \"dd\" de \"mmmm\" de \"yyyy"), hoje()));
        statusPanel(2)->setText(QStringLiteral(" Usuário: ") + ctx.sessao.login);
        mostraCliente(store_.cliente(1));
        lblSaldo->setText(QStringLiteral("0,00"));
        carregaVendedores(false);
    } catch (const DbError& e) {
        // Without its parameters nothing here can work: say so and close.
        carregou_ = false;
        // A lost connection that the error does not itself describe to the user gets the shorter
        // "server not answering" warning.
        if (e.isConnectionLost() && !e.tellUser())
            ctx.prompter.warning(QStringLiteral("Não foi possível abrir a tela de vendas. ") + DbError::serverNotAnswering(), kAtencao);
        else
            ctx.prompter.dbError(QStringLiteral("Não foi possível abrir a tela de vendas: ela será fechada."), e);
    }
    // The initial search mode is barcode when TipoPesqPedido is BARRAS and the first button
    // otherwise. This code runs even after a failed load, so the screen still reaches a consistent
    // idle state.
    RadioGroup1->button(params_.has(u"TipoPesqPedido") && params_.text(u"TipoPesqPedido") == u"BARRAS" ? 1 : 0)->setChecked(true);
    RadioGroup1Click();
    estadoOcioso();
    statusPanel(0)->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    // After a failed load, NOVO stays disabled and neither the clock timer nor the offer of open
    // orders starts; showEvent then closes the dialog.
    if (!carregou_) {
        btnNovo->setEnabled(false);
        return;
    }
    Timer1->start();
    reconexoesVistas_ = ctx.db.reconnections();
    OferecePedidosAbertos();
}

void TfrmVendaDeProdutos::showEvent(QShowEvent* e)
{
    TfrmModelo::showEvent(e);
    if (!carregou_) {
        // The reject is queued on the event loop, so the dialog closes after the show completes
        // rather than from inside the show event.
        QTimer::singleShot(0, this, [this] { QDialog::reject(); });
        return;
    }
    if (pedidoAberto()) {
        edtCodProd->setFocus();
        return;
    }
    btnNovo->setFocus();
}

void TfrmVendaDeProdutos::estadoOcioso()
{
    // The server-side hold on the current order is released before the number is dropped. A
    // failure is ignored because the connection's locks are already gone.
    if (numped_ > 0) {
        try {
            store_.liberaPedido(numped_);
        } catch (const DbError&) {
            // The server is away: its locks went with the connection.
        }
    }
    numped_ = 0;
    Timer2->stop();
    habilitaPedido(false);
    Label8->setText(QStringLiteral("Pedido:\n—"));
    btnRupturas->hide();
    contas_ = ContasCliente{};
    mostraContas();
    itensModel->removeRows(0, itensModel->rowCount());
    atualizaTotais();
    lblPeso->setText(FormatFloat(QStringLiteral("0.000"), Decimal()));
}

void TfrmVendaDeProdutos::habilitaPedido(bool aberto)
{
    // NOVO and Sair are available only while idle; Salvar and Cancelar only while an order is
    // open.
    btnNovo->setEnabled(!aberto);
    btnSair->setEnabled(!aberto);
    btnSalvar->setEnabled(aberto);
    btnCancelar->setEnabled(aberto);
    if (!aberto) {
        pnlAlteraQt->hide();
        pnlEditaProduto->hide();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{edtCodProd, edtQt, edtVlUnit, edtCodCliente, rgTipoPedido, edtComanda,
                                                     edtDescs, edtPercDesc, LcPgto, DBLookupComboBox1, edtPrazo, edtdtpedido,
                                                     edtNRevisao, edtDtRevisao, AdvGlowButton3, Button2, dt1})
        w->setEnabled(aberto);
    // The seller combo opens only with an order open and the commission question answered yes.
    rgFunc->setEnabled(aberto && temComissao_);
    for (QAbstractButton* b : dbrgrp1->buttons())
        b->setEnabled(aberto);
    // Insert always starts disabled; podeInserir turns it on once a product and a customer are in
    // place.
    btnInserir->setEnabled(false);
}

// ---------------------------------------------------------------- NOVO

void TfrmVendaDeProdutos::btnNovoClick()
{
    // With an order already open, or the parameters not loaded, NOVO does nothing.
    if (pedidoAberto() || !carregou_)
        return;  // one order at a time; F2 is off too
    codigoConfirmado_ = true;
    numped_ = 0;
    const QString ip = SoNumeros(IpComputador());
    DBGrid1->setColumnHidden(cDescGlobal, true);
    mostrandoDescontoGlobal_ = false;
    // The global discount column starts hidden. The delivery forecast column appears only when the
    // DiaEntrega parameter is S.
    DBGrid1->setColumnHidden(cPrevEntrega, !params_.isS(u"DiaEntrega"));
    for (QWidget* w : std::initializer_list<QWidget*>{lblRevisao, edtNRevisao, lblDtRevisao, edtDtRevisao, edtCliente})
        w->hide();
    inicioAtendimento_ = QDateTime::currentDateTime();
    Timer2->start();
    // Calling the tick once at once shows 00:00:00 immediately instead of waiting for the first
    // timer interval.
    Timer2Timer();

    // The commission question comes before the order is created, so the seller chosen there goes
    // into NovoPedido.
    perguntaComissao();
    Panel6->hide();
    try {
        const int consumidorCod = consumidor();
        // A walk-in code that is not found only warns; the order is still created, with that code.
        if (store_.cliente(consumidorCod).isEmpty())
            ctx.prompter.warning(QStringLiteral("Você deve selecionar algum cliente antes de prosseguir!"), kAtencao);
        NovoPedido p;
        p.ipMaquina = ip;
        // The order starts released unless BloquioPedido is S.
        p.liberado = params_.text(u"BloquioPedido") != u"S";
        p.codusur = ctx.sessao.codusur.toInt();
        p.usuario = ctx.sessao.login;
        // codcli is set only for a positive walk-in code; otherwise it keeps NovoPedido's own
        // value.
        if (consumidorCod > 0)
            p.codcli = consumidorCod;
        p.indice = params_.text(u"indice");
        p.codfilial = filial();
        p.codfunc = codfuncNovo_.toInt();
        const QDate previsao = pricing::PrevisaoEntrega(hoje());
        p.dtprevisao = previsao;
        // The store assigns the number. If this or any later read in the block throws, the handler
        // resets numped_ and stops the clock, so the screen stays idle.
        numped_ = store_.novoPedidoReservado(p);
        reconexoesVistas_ = ctx.db.reconnections();
        edtPrazo->setText(FormatarData(previsao));
        codcli_ = consumidorCod;
        cliente_ = store_.cliente(consumidorCod);
        contas_ = store_.contas(consumidorCod);
        clienteLiberado_ = true;
        carregando = true;
        edtCodCliente->setText(QString::number(consumidorCod));
        edtCodfunc->setText(codfuncNovo_);
        edtComanda->clear();
        DBEdit1->clear();
        edtCliente->clear();
        edtDescs->setText(QStringLiteral("0,00"));
        mostraPercDesc(QStringLiteral("0"));
        carregando = false;
        carregaListas();
    } catch (const DbError& e) {
        numped_ = 0;
        Timer2->stop();
        ctx.prompter.dbError(QStringLiteral("Não foi possível criar o pedido."), e);
        return;
    }
    const bool editaData = paramGerais_.isS(u"editDtVenda");
    lblDtPedido->setVisible(editaData);
    edtdtpedido->setVisible(editaData);
    edtdtpedido->setText(FormatarData(hoje()));
    // The first type button is checked, and its handler writes the type letter now that the order
    // exists.
    grpTipoPedido->button(0)->setChecked(true);
    rgTipoPedidoClick();
    Label8->setText(QStringLiteral("Pedido:\n") + QString::number(numped_));
    limpaProduto();
    mostraCliente(cliente_);
    mostraContas();
    mostraSaldo(Decimal());
    verificaRupturas();
    habilitaPedido(true);
    recarregaItens();
    const QString tipo = params_.text(u"TipoPesqPedido");
    // Unlike FormShow, REFERENCIA selects the third search button here.
    RadioGroup1->button(tipo == u"BARRAS" ? 1 : tipo == u"REFERENCIA" ? 2 : 0)->setChecked(true);
    RadioGroup1Click();
    edtCodCliente->setFocus();
    edtCodCliente->selectAll();
}

void TfrmVendaDeProdutos::perguntaComissao()
{
    // "0" means no seller. It is reset on every NOVO, so a previous order's seller never carries
    // over.
    codfuncNovo_ = QStringLiteral("0");
    temComissao_ = false;
    // The question is asked unless temcomissao is exactly N, which includes a missing parameter.
    if (params_.text(u"temcomissao") != u"N" && ctx.prompter.ask(QStringLiteral("Neste pedido tem comissão?"), kAtencao)) {
        temComissao_ = true;
        const auto typed = ctx.prompter.input(QStringLiteral("Código do Vendedor"), QStringLiteral("Digite o código do Vendedor"));
        const QString cod = typed.value_or(QString()).trimmed();
        // An empty or cancelled input keeps temComissao_ true with seller 0. CarregaCliente can
        // later fill in the customer's own seller in that case.
        if (cod.isEmpty()) {
            edtCodCliente->setFocus();
            return;
        }
        // A code with non-digits is refused and the seller stays 0.
        if (!pricing::SoDigitos(cod)) {
            ctx.prompter.warning(QStringLiteral("Código de vendedor inválido: digite somente números."), kAtencao);
            return;
        }
        try {
            if (store_.funcionario(cod.toInt()).isEmpty())
                ctx.prompter.warning(QStringLiteral("Vendedor não encontrado."), kAtencao);
            else
                codfuncNovo_ = QString::number(cod.toInt());
        } catch (const DbError& e) {
            ctx.prompter.dbError(QStringLiteral("Não foi possível ler o vendedor."), e);
        }
    }
}

void TfrmVendaDeProdutos::carregaListas()
{
    carregaVendedores(false);
    // carregaVendedores keeps the previous selection, so the new order's seller is selected
    // explicitly afterwards.
    selecionaVendedor(codfuncNovo_.toInt());
    LcPgto->clear();
    for (const Row& r : store_.formasPagamento())
        LcPgto->addItem(r.text(u"descricao"), r.integer(u"CodForma"));
    // Payment form 1 is preselected. If it is not in the list, findData gives -1 and nothing is
    // selected.
    LcPgto->setCurrentIndex(LcPgto->findData(1));
    DBLookupComboBox1->clear();
    // The blank first entry carries 0 and means no currency; DBLookupComboBox1Change writes null
    // for it.
    DBLookupComboBox1->addItem(QString(), 0);
    for (const Row& r : store_.moedas())
        DBLookupComboBox1->addItem(r.text(u"moeda"), r.integer(u"codmoeda"));
}

void TfrmVendaDeProdutos::btnSairClick()
{
    if (!podeSair())
        return;
    Timer1->stop();
    QDialog::reject();
}

void TfrmVendaDeProdutos::reject()
{
    // Esc and the window close go through Sair: with an order open only
    // when the server is gone.
    if (podeSair())
        QDialog::reject();
}

void TfrmVendaDeProdutos::rgTipoPedidoClick()
{
    // The revision fields are visible only for budgets.
    const bool orcamento = grpTipoPedido->checkedId() == kOrcamento;
    for (QWidget* w : std::initializer_list<QWidget*>{lblRevisao, edtNRevisao, lblDtRevisao, edtDtRevisao})
        w->setVisible(orcamento);
    gravaCampo(SalesOrderStore::Campo::TipoPedido, tipoPedidoLetra());
}

void TfrmVendaDeProdutos::PrevisaoEntrega()
{
    const QDate d = pricing::PrevisaoEntrega(hoje());
    edtPrazo->setText(FormatarData(d));
    gravaCampo(SalesOrderStore::Campo::DtPrevisao, d);
}

void TfrmVendaDeProdutos::edtPrazoExit()
{
    const auto d = LerData(edtPrazo->text());
    // Invalid text stays as typed and nothing is written.
    if (!d) {
        ctx.prompter.warning(QStringLiteral("Data de previsão de entrega inválida."), kAtencao);
        return;
    }
    // The adjusted date is shown back, so the screen matches what is stored.
    const QDate ajustada = pricing::ForaDoDomingo(*d);
    edtPrazo->setText(FormatarData(ajustada));
    gravaCampo(SalesOrderStore::Campo::DtPrevisao, ajustada);
}

void TfrmVendaDeProdutos::edtdtpedidoExit()
{
    const auto d = LerData(edtdtpedido->text());
    if (!d) {
        ctx.prompter.warning(QStringLiteral("Data do pedido inválida."), kAtencao);
        return;
    }
    gravaCampo(SalesOrderStore::Campo::DtPedido, *d);
}

void TfrmVendaDeProdutos::edtComandaExit() { gravaCampo(SalesOrderStore::Campo::Comanda, edtComanda->text().trimmed()); }

void TfrmVendaDeProdutos::edtRevisaoExit()
{
    const QString n = edtNRevisao->text().trimmed();
    if (!n.isEmpty() && !pricing::SoDigitos(n)) {
        ctx.prompter.warning(QStringLiteral("Número de revisão inválido."), kAtencao);
        return;
    }
    // An empty revision number is stored as null. An unreadable revision date is also stored as
    // null, without a warning.
    gravaCampo(SalesOrderStore::Campo::NumRevisaoOrc, n.isEmpty() ? Param(nullptr) : Param(n.toInt()));
    const auto d = LerData(edtDtRevisao->text());
    gravaCampo(SalesOrderStore::Campo::DtRevisaoOrc, d ? Param(*d) : Param(nullptr));
}

void TfrmVendaDeProdutos::Timer2Timer()
{
    // Elapsed seconds are shown as a time of day, for example 3725 s shows 01:02:05. QTime wraps
    // at midnight, so a service longer than 24 h starts again from 00:00:00.
    const qint64 s = inicioAtendimento_.isValid() ? inicioAtendimento_.secsTo(QDateTime::currentDateTime()) : 0;
    RzLEDDisplay1->setText(QTime(0, 0).addSecs(int(s)).toString(QStringLiteral("hh:mm:ss")));
}

// ---------------------------------------------------------------- customer

void TfrmVendaDeProdutos::CarregaCliente()
{
    // Only an open order with the code field enabled can change customer.
    if (!pedidoAberto() || !edtCodCliente->isEnabled())
        return;
    QString texto = edtCodCliente->text().trimmed();
    // An empty field looks up customer 0.
    if (texto.isEmpty())
        texto = QStringLiteral("0");
    // Text with any non-digit is used as the filter of the customer search dialog instead of as a
    // code.
    if (!pricing::SoDigitos(texto)) {
        abreProcuraCliente(texto);
        return;
    }
    try {
        // Parameters are read again for each customer, so a changed VendeCliAtraso applies at
        // once. The old ones are kept if the read is empty.
        const Row p = store_.parametros(filial());
        if (!p.isEmpty())
            params_ = p;
        const int codcli = texto.toInt();
        const Row c = store_.cliente(codcli);
        if (c.isEmpty()) {
            if (ctx.prompter.ask(QStringLiteral("Não foi encontrado um cliente com esse código. Deseja procurar em uma lista?"),
                                 kAtencao))
                abreProcuraCliente(QString());
            return;
        }
        const bool ehCons = ehConsumidor(codcli);
        // The order is changed on the server before the screen's state. If it throws, the screen
        // keeps the previous customer.
        store_.trocaCliente(numped_, codcli, c.text(u"TpFrete"), ehCons);
        if (!ehCons)
            edtCliente->hide();
        codcli_ = codcli;
        cliente_ = c;
        edtCodCliente->setText(QString::number(codcli));
        mostraCliente(c);
        const int vendedor = c.integer(u"CodFunc");
        // The customer's own seller is applied only when commission was answered yes, no seller is
        // chosen yet, and that seller exists.
        if (temComissao_ && edtCodfunc->text() == u"0" && vendedor != 0 && !store_.funcionario(vendedor).isEmpty()) {
            store_.gravaCampo(numped_, SalesOrderStore::Campo::CodFunc, vendedor);
            edtCodfunc->setText(QString::number(vendedor));
            selecionaVendedor(vendedor);
        }
        contas_ = store_.contas(codcli);
        clienteLiberado_ = true;
        if (!ehCons) {
            // A count of late bills only warns. An overdue amount above zero with VendeCliAtraso N
            // also blocks insert and save through clienteLiberado_.
            if (contas_.qtAtraso != 0) {
                ctx.prompter.beep();
                ctx.prompter.warning(QStringLiteral("Cliente podendo conter pendências financeiras"), kAtencao);
            }
            if (contas_.emAtraso > Decimal(0) && params_.text(u"VendeCliAtraso") == u"N") {
                ctx.prompter.warning(QStringLiteral("Este cliente está em atraso."), kAtencao);
                clienteLiberado_ = false;
            }
        }
        // Passing true still leaves the decision to clienteLiberado_, the product and the open
        // order.
        podeInserir(true);
        btnSalvar->setEnabled(clienteLiberado_);
        mostraContas();
        mostraSaldo(Decimal());
        verificaRupturas();
        // The next keystroke of an order is a product code.
        edtCodProd->setFocus();
        edtCodProd->selectAll();
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível carregar o cliente."), e);
    }
}

void TfrmVendaDeProdutos::onClienteEscolhido(const QString& codcli)
{
    // A choice from the search dialog goes through the same load path as a typed code.
    edtCodCliente->setText(codcli);
    CarregaCliente();
}

void TfrmVendaDeProdutos::abreProcuraCliente(const QString& filtro)
{
    TfrmProcCliente dlg(ctx, *this, filtro, this);
    ctx.screens.exec(dlg);
}

void TfrmVendaDeProdutos::mostraCliente(const Row& c)
{
    DBText6->setText(c.isEmpty() ? QString() : c.text(u"cliente"));
    // The ", number" and " - UF" parts are added only when their field is not empty.
    lblEndereco->setText(c.isEmpty() ? QString() : (c.text(u"endereco") + (c.text(u"numero").isEmpty() ? QString() : QStringLiteral(", ") + c.text(u"numero"))));
    lblBairro->setText(c.isEmpty() ? QString() : c.text(u"bairro"));
    lblCidade->setText(c.isEmpty() ? QString() : c.text(u"cidade") + (c.text(u"uf").isEmpty() ? QString() : QStringLiteral(" - ") + c.text(u"uf")));
    lblCnpj->setText(c.isEmpty() ? QString() : c.text(u"cnpj"));
    lblCpf->setText(c.isEmpty() ? QString() : c.text(u"cpf"));
    lblLimCred->setText(moeda(c.isEmpty() ? Decimal() : c.decimal(u"limcred")));
    const QString frete = c.isEmpty() ? QString() : c.text(u"TpFrete");
    for (QAbstractButton* b : dbrgrp1->buttons())
        b->setChecked(b->text() == frete);
}

void TfrmVendaDeProdutos::mostraContas()
{
    lblEmAberto->setText(moeda(contas_.emAberto));
    lblEmAtraso->setText(moeda(contas_.emAtraso));
    lblCompras->setText(moeda(contas_.compras));
}

void TfrmVendaDeProdutos::mostraSaldo(Decimal totalPedido)
{
    const Decimal lim = cliente_.isEmpty() ? Decimal() : cliente_.decimal(u"limcred");
    // The balance is computed only for a positive credit limit; otherwise 0,00 is shown.
    lblSaldo->setText(lim > Decimal(0) ? moeda(pricing::SaldoCredito(lim, contas_.emAberto, totalPedido)) : QStringLiteral("0,00"));
}

void TfrmVendaDeProdutos::verificaRupturas()
{
    try {
        btnRupturas->setVisible(!store_.rupturas(codcli_, consumidor(), params_.isS(u"VerEstoque")).empty());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler as rupturas do cliente."), e);
    }
}

void TfrmVendaDeProdutos::btnRupturasClick()
{
    Rows rows;
    try {
        rows = store_.rupturas(codcli_, consumidor(), params_.isS(u"VerEstoque"));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler as rupturas do cliente."), e);
        return;
    }
    // The list is read again on click, so the button hides if the list has emptied since it was
    // shown.
    btnRupturas->setVisible(!rows.empty());
    if (!rows.empty())
        mostraRupturas(rows);
}

void TfrmVendaDeProdutos::DBText6Click()
{
    if (!pedidoAberto() || !ehConsumidor(codcli_))
        return;
    // The editor starts empty unless a name different from the registered one was already typed
    // for this order.
    edtCliente->setText(DBText6->text() == cliente_.text(u"cliente") ? QString() : DBText6->text());
    edtCliente->show();
    edtCliente->setFocus();
}

void TfrmVendaDeProdutos::edtClienteExit()
{
    const QString nome = edtCliente->text().trimmed();
    // An empty name is written too. The shown name changes only for a non-empty one.
    gravaCampo(SalesOrderStore::Campo::Cliente, nome);
    if (!nome.isEmpty())
        DBText6->setText(nome);
}

void TfrmVendaDeProdutos::Button2Click()
{
    if (!pedidoAberto()) {
        ctx.prompter.warning(QStringLiteral("Operação não permitida"), kAtencao);
        return;
    }
    Panel6->show();
    DBEdit1->setFocus();
}

void TfrmVendaDeProdutos::btnFecharObsClick()
{
    gravaCampo(SalesOrderStore::Campo::Obs2, DBEdit1->text().trimmed());
    Panel6->hide();
}

// ---------------------------------------------------------------- seller, payment

void TfrmVendaDeProdutos::carregaVendedores(bool somenteAtivos)
{
    try {
        // The current seller is remembered across the reload. If it is gone, index 0, the blank
        // entry, is selected.
        const int atual = rgFunc->currentData().toInt();
        rgFunc->clear();
        rgFunc->addItem(QString(), 0);
        for (const Row& r : store_.vendedores(somenteAtivos))
            rgFunc->addItem(r.text(u"codfunc") + QStringLiteral(" - ") + r.text(u"nome"), r.integer(u"codfunc"));
        selecionaVendedor(atual);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler os vendedores."), e);
    }
}

void TfrmVendaDeProdutos::selecionaVendedor(int codfunc)
{
    const int i = rgFunc->findData(codfunc);
    rgFunc->setCurrentIndex(i < 0 ? 0 : i);
}

// Opening the list reloads it with active sellers only, whereas FormShow and carregaListas load
// all of them.
void TfrmVendaDeProdutos::rgFuncDropDown() { carregaVendedores(true); }

void TfrmVendaDeProdutos::rgFuncChange()
{
    const int codfunc = rgFunc->currentData().toInt();
    edtCodfunc->setText(QString::number(codfunc));
    gravaCampo(SalesOrderStore::Campo::CodFunc, codfunc);
    try {
        store_.vendedorNosItens(numped_, codfunc);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível trocar o vendedor dos itens."), e);
    }
}

void TfrmVendaDeProdutos::LcPgtoChange() { gravaCampo(SalesOrderStore::Campo::CodForma, LcPgto->currentData().toInt()); }

void TfrmVendaDeProdutos::DBLookupComboBox1Change()
{
    const int cod = DBLookupComboBox1->currentData().toInt();
    // The blank entry (0) is stored as null.
    gravaCampo(SalesOrderStore::Campo::CodMoeda, cod > 0 ? Param(cod) : Param(nullptr));
}

void TfrmVendaDeProdutos::dbrgrp1Click()
{
    // Nothing is written while no freight button is checked.
    if (QAbstractButton* b = dbrgrp1->checkedButton())
        gravaCampo(SalesOrderStore::Campo::ModFrete, b->text());
}

void TfrmVendaDeProdutos::ChassiDoVeiculo()
{
    if (!pedidoAberto())
        return;
    const auto chassi = ctx.prompter.input(QStringLiteral("CHASSI DO VEÍCULO"), QStringLiteral("Digite Chassi do Veículo"));
    // A cancelled or blank input does nothing.
    if (!chassi || chassi->trimmed().isEmpty())
        return;
    try {
        const Row p = store_.produtoPorChassi(chassi->trimmed());
        // An unknown chassis just clears the product code, without a message.
        if (p.isEmpty()) {
            edtCodProd->clear();
            return;
        }
        edtCodProd->setText(p.text(u"codprod"));
        pesquisaProduto(TipoPesquisa::Interno, p.text(u"codprod"));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível procurar o chassi."), e);
    }
}
