// The sales screen's widgets: layout, the item panels, and the one place where signals are connected.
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

// ---------------------------------------------------------------- layout

void TfrmVendaDeProdutos::montaTela()
{
    // Panel1's buttons are added in call order, so the order of these calls is their order on
    // screen. Turning autoDefault off keeps Enter in a field from pressing them, and TabFocus
    // keeps a mouse click from taking focus.
    auto botao = [this](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, Panel1);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setMinimumHeight(34);
        b->setFocusPolicy(Qt::TabFocus);
        Panel1Layout->addWidget(b);
        return b;
    };
    // The keys named in the captions are bound to these buttons in liga.
    btnNovo = botao(QStringLiteral("NOVO [F2]"), QStringLiteral("btnNovo"));
    btnSalvar = botao(QStringLiteral("SALVAR [F5]"), QStringLiteral("btnSalvar"));
    btnCancelar = botao(QStringLiteral("APAGAR [F9]"), QStringLiteral("btnCancelar"));
    Button2 = botao(QStringLiteral("Obs. Pedido"), QStringLiteral("Button2"));
    btnRupturas = botao(QStringLiteral("Rupturas"), QStringLiteral("btnRupturas"));
    AdvGlowButton2 = botao(QStringLiteral("Calculadora"), QStringLiteral("AdvGlowButton2"));
    // Every open order of the database with its age: administrators only.
    btnPedidosAbertos = botao(QStringLiteral("Pedidos em Aberto"), QStringLiteral("btnPedidosAbertos"));
    btnPedidosAbertos->setVisible(ctx.usuario.has(u"perfil") && ctx.usuario.integer(u"perfil") == 1);
    // The stretch pushes the label, the timer and Sair to the end of the panel.
    Panel1Layout->addStretch();
    Label8 = new QLabel(Panel1);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt; color: #003399;"));
    Label8->setAlignment(Qt::AlignCenter);
    Panel1Layout->addWidget(Label8);
    Panel1Layout->addSpacing(16);
    auto* tempo = new QVBoxLayout;
    auto* tempoRotulo = new QLabel(QStringLiteral("TEMPO DE ATENDIMENTO"), Panel1);
    tempoRotulo->setStyleSheet(QStringLiteral("font-size: 7pt;"));
    tempoRotulo->setAlignment(Qt::AlignCenter);
    // Starts at 00:00:00 and is styled as a green-on-black display.
    RzLEDDisplay1 = new QLabel(QStringLiteral("00:00:00"), Panel1);
    RzLEDDisplay1->setObjectName(QStringLiteral("RzLEDDisplay1"));
    RzLEDDisplay1->setAlignment(Qt::AlignCenter);
    RzLEDDisplay1->setStyleSheet(QStringLiteral("background: black; color: #33ff33; font-family: monospace; "
                                                "font-size: 13pt; font-weight: bold; padding: 1px 8px;"));
    tempo->addWidget(tempoRotulo);
    tempo->addWidget(RzLEDDisplay1);
    Panel1Layout->addLayout(tempo);
    Panel1Layout->addSpacing(16);
    btnSair = botao(QStringLiteral("Sair [ESC]"), QStringLiteral("btnSair"));

    auto* linhaA = new QHBoxLayout;
    // The header and the customer panel share the first row in a 3 to 2 ratio.
    linhaA->addWidget(montaCabecalho(), 3);
    linhaA->addWidget(montaPainelCliente(), 2);
    Panel2Layout->addLayout(linhaA);

    // The observation bar starts hidden. Its field DBEdit1 is what btnSalvarClick stores as Obs2
    // and what confereSalvar searches for a phone; btnSalvarClick hides the bar again before
    // asking to close.
    Panel6 = new QFrame(Panel2);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setFrameShape(QFrame::StyledPanel);
    Panel6->setStyleSheet(QStringLiteral("#Panel6 { background: #fff8dc; }"));
    auto* obs = new QHBoxLayout(Panel6);
    obs->addWidget(new QLabel(QStringLiteral("Digite a observação desejada:"), Panel6));
    DBEdit1 = campo(Panel6, QStringLiteral("DBEdit1"), 255);
    obs->addWidget(DBEdit1, 1);
    btnFecharObs = new QPushButton(QStringLiteral("X Fechar"), Panel6);
    btnFecharObs->setObjectName(QStringLiteral("btnFecharObs"));
    obs->addWidget(btnFecharObs);
    Panel6->hide();
    Panel2Layout->addWidget(Panel6);

    // Rows from top to bottom: header and customer, observation bar, item entry, the two item
    // panels, then the grid with the combo column and the totals.
    Panel2Layout->addWidget(montaItem());

    Panel2Layout->addWidget(montaPaineisItem());

    auto* linhaC = new QHBoxLayout;
    // Ten columns; column 0 holds each item's code under Qt::UserRole, which itemSelecionado and
    // selecionaItem read.
    itensModel = new QStandardItemModel(0, 10, this);
    itensModel->setHorizontalHeaderLabels({QStringLiteral("Número"), QStringLiteral("Código"), QStringLiteral("Referência"),
                                           QStringLiteral("Descricao"), QStringLiteral("UND"), QStringLiteral("Qtde"),
                                           QStringLiteral("Pr. Unit"), QStringLiteral("Vl Total"),
                                           QStringLiteral("Desc. Global"), QStringLiteral("Prev.Entrega")});
    DBGrid1 = new QTableView(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(itensModel);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Single selection of whole rows: itemSelecionado takes the first selected row as the one the
    // menu acts on.
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Items are never edited in the grid; every change goes through PopupMenu1.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setAlternatingRowColors(false);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->horizontalHeader()->setSectionResizeMode(cDescricao, QHeaderView::Stretch);
    // A width of 0 leaves the column unset, so index 3 gets no fixed width.
    const int larguras[] = {60, 60, 80, 0, 45, 60, 80, 90, 90, 90};
    for (int c = 0; c < 10; ++c)
        if (larguras[c])
            DBGrid1->setColumnWidth(c, larguras[c]);
    // The global-discount column starts hidden, the same state RecalculaItens and btnCancelarClick
    // leave it in with mostrandoDescontoGlobal_ false.
    DBGrid1->setColumnHidden(cDescGlobal, true);
    // The menu is popped up by liga's handler of customContextMenuRequested, at the point mapped
    // from the viewport.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The item operations; each acts on the selected row.
    PopupMenu1 = new QMenu(DBGrid1);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Adds an action, names it, and connects its triggered signal to a handler that takes no
    // arguments; the connection drops triggered's bool.
    auto entrada = [this](QMenu* m, const QString& text, const QString& name, void (TfrmVendaDeProdutos::*h)()) {
        QAction* a = m->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, h);
        return a;
    };
    using T = TfrmVendaDeProdutos;
    entrada(PopupMenu1, QStringLiteral("Excluir Item"), QStringLiteral("ExcluirItem1"), &T::ExcluirItem1Click);
    entrada(PopupMenu1, QStringLiteral("Informar Falta"), QStringLiteral("Informarfalta1"), &T::Informarfalta1Click);
    entrada(PopupMenu1, QStringLiteral("Lançar como Troca"), QStringLiteral("LanarcomoTroca1"), &T::LanarcomoTroca1Click);
    PopupMenu1->addSeparator();
    entrada(PopupMenu1, QStringLiteral("Observação do Produto"), QStringLiteral("ObservaodeProduo1"), &T::ObservaodeProduo1Click);
    // The PELIMAR submenu holds the three entries that write print attributes through atributo.
    QMenu* pelimar = PopupMenu1->addMenu(QStringLiteral("PELIMAR"));
    pelimar->setObjectName(QStringLiteral("PELIMAR1"));
    entrada(pelimar, QStringLiteral("Cor do Acessório"), QStringLiteral("CordoAcessrio1"), &T::CordoAcessrio1Click);
    entrada(pelimar, QStringLiteral("Cor da Impressão"), QStringLiteral("CordaImprresso1"), &T::CordaImprresso1Click);
    entrada(pelimar, QStringLiteral("Texto da Impressão"), QStringLiteral("extodaImpresso1"), &T::extodaImpresso1Click);
    PopupMenu1->addSeparator();
    entrada(PopupMenu1, QStringLiteral("Editar Grade"), QStringLiteral("EditarGrade1"), &T::EditarGrade1Click);
    entrada(PopupMenu1, QStringLiteral("Item sem comissão"), QStringLiteral("Itemsemcomisso1"), &T::Itemsemcomisso1Click);
    entrada(PopupMenu1, QStringLiteral("Alterar Quantidade"), QStringLiteral("AlterarQuantidade1"), &T::AlterarQuantidade1Click);
    entrada(PopupMenu1, QStringLiteral("Editar Produto"), QStringLiteral("EditarProduto1"), &T::EditarProduto1Click);
    entrada(PopupMenu1, QStringLiteral("Lançar Material Usado"), QStringLiteral("LanarMaterialUsado1"), &T::LanarMaterialUsado1Click);
    linhaC->addWidget(DBGrid1, 1);
    // The combo grid and its cut-off label start hidden and share a 330-pixel column between the
    // item grid and the totals.
    comboModel = new QStandardItemModel(0, 5, this);
    comboModel->setHorizontalHeaderLabels({QStringLiteral("Cbo"), QStringLiteral("Combo"), QStringLiteral("Produto"),
                                           QStringLiteral("Nome"), QStringLiteral("Qtde")});
    DBGridCombo = new QTableView(Panel2);
    DBGridCombo->setObjectName(QStringLiteral("DBGridCombo"));
    DBGridCombo->setModel(comboModel);
    DBGridCombo->verticalHeader()->hide();
    DBGridCombo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridCombo->setMaximumWidth(330);
    DBGridCombo->hide();
    lblCorteCombo = new QLabel(Panel2);
    lblCorteCombo->setObjectName(QStringLiteral("lblCorteCombo"));
    lblCorteCombo->setStyleSheet(QStringLiteral("color: #a00000"));
    lblCorteCombo->setWordWrap(true);
    lblCorteCombo->setMaximumWidth(330);
    lblCorteCombo->hide();
    auto* colunaCombo = new QVBoxLayout;
    colunaCombo->addWidget(DBGridCombo, 1);
    colunaCombo->addWidget(lblCorteCombo);
    linhaC->addLayout(colunaCombo);
    linhaC->addWidget(montaTotais());
    Panel2Layout->addLayout(linhaC, 1);

    // Both timers tick every second: liga connects Timer1 to the clock and Timer2 to Timer2Timer,
    // and btnSalvarClick stops Timer2 once the save checks pass. Neither timer is started here.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    resize(1280, 820);
}

QWidget* TfrmVendaDeProdutos::montaCabecalho()
{
    // Header grid of five rows and seven columns; columns 3 and 6 take the spare width.
    auto* g = new QGroupBox(QStringLiteral("Pedido"), Panel2);
    auto* l = new QGridLayout(g);
    l->setHorizontalSpacing(8);
    l->setVerticalSpacing(5);

    l->addWidget(new QLabel(QStringLiteral("Cliente:"), g), 0, 0);
    edtCodCliente = campo(g, QStringLiteral("edtCodCliente"), 11, 80);
    l->addWidget(edtCodCliente, 0, 1);
    auto* nome = new QHBoxLayout;
    // The customer name label. edtCliente shares its cell, hidden, and confereSalvar hides it
    // again on save. The label's text also heads the shortage dialog and goes into the deletion
    // log.
    DBText6 = new QLabel(g);
    DBText6->setObjectName(QStringLiteral("DBText6"));
    DBText6->setToolTip(QStringLiteral("Dê um duplo clique para alterar o nome do cliente"));
    DBText6->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt;"));
    DBText6->setMinimumWidth(260);
    nome->addWidget(DBText6, 1);
    edtCliente = campo(g, QStringLiteral("edtCliente"), 100);
    edtCliente->hide();
    nome->addWidget(edtCliente, 1);
    l->addLayout(nome, 0, 2, 1, 5);

    l->addWidget(new QLabel(QStringLiteral("Cód. Vendedor:"), g), 1, 0);
    edtCodfunc = campo(g, QStringLiteral("edtCodfunc"), 11, 80);
    // Read-only and out of the focus chain; btnSalvarClick reads it as the seller code, which also
    // decides roteiroProducao.
    edtCodfunc->setReadOnly(true);
    edtCodfunc->setFocusPolicy(Qt::NoFocus);
    l->addWidget(edtCodfunc, 1, 1);
    // The seller list runs rgFuncDropDown each time its popup opens, before the list is shown.
    auto* vend = new ListaVendedores(g);
    vend->aoAbrir = [this] { rgFuncDropDown(); };
    rgFunc = vend;
    rgFunc->setObjectName(QStringLiteral("rgFunc"));
    l->addWidget(rgFunc, 1, 2, 1, 2);
    l->addWidget(new QLabel(QStringLiteral("Forma de Pgto:"), g), 1, 4);
    LcPgto = new QComboBox(g);
    LcPgto->setObjectName(QStringLiteral("LcPgto"));
    l->addWidget(LcPgto, 1, 5, 1, 2);

    l->addWidget(new QLabel(QStringLiteral("Dt. Prev. Entrega:"), g), 2, 0);
    edtPrazo = campo(g, QStringLiteral("edtPrazo"), 10, 90);
    // A mask of eight digits as dd/mm/yyyy with '_' for blanks; the order and revision dates use
    // the same mask.
    edtPrazo->setInputMask(QStringLiteral("99/99/9999;_"));
    l->addWidget(edtPrazo, 2, 1);
    auto* frete = new QHBoxLayout;
    frete->addWidget(new QLabel(QStringLiteral("Tipo de Frete:"), g));
    // The CIF and FOB buttons are added without ids, so QButtonGroup assigns its own negative ids,
    // and those are what dbrgrp1Click receives.
    dbrgrp1 = new QButtonGroup(this);
    for (const QString& f : {QStringLiteral("CIF"), QStringLiteral("FOB")}) {
        auto* rb = new QRadioButton(f, g);
        rb->setObjectName(QStringLiteral("dbrgrp1") + f);
        dbrgrp1->addButton(rb);
        frete->addWidget(rb);
    }
    frete->addStretch();
    l->addLayout(frete, 2, 2, 1, 2);
    l->addWidget(new QLabel(QStringLiteral("Moeda:"), g), 2, 4);
    DBLookupComboBox1 = new QComboBox(g);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    l->addWidget(DBLookupComboBox1, 2, 5, 1, 2);

    l->addWidget(new QLabel(QStringLiteral("Comanda:"), g), 3, 0);
    edtComanda = campo(g, QStringLiteral("edtComanda"), 20, 90);
    l->addWidget(edtComanda, 3, 1);
    auto* datas = new QHBoxLayout;
    lblDtPedido = new QLabel(QStringLiteral("Data Pedido:"), g);
    edtdtpedido = campo(g, QStringLiteral("edtdtpedido"), 10, 90);
    edtdtpedido->setInputMask(QStringLiteral("99/99/9999;_"));
    lblRevisao = new QLabel(QStringLiteral("Revisão"), g);
    edtNRevisao = campo(g, QStringLiteral("edtNRevisao"), 6, 50);
    lblDtRevisao = new QLabel(QStringLiteral("Dt.Revisão"), g);
    edtDtRevisao = campo(g, QStringLiteral("edtDtRevisao"), 10, 90);
    edtDtRevisao->setInputMask(QStringLiteral("99/99/9999;_"));
    // The order date and revision widgets start hidden. The empty-order deletion and
    // btnCancelarClick hide the revision widgets again, and a per-firm setting hides the date
    // after a save.
    for (QWidget* w : std::initializer_list<QWidget*>{lblDtPedido, edtdtpedido, lblRevisao, edtNRevisao, lblDtRevisao, edtDtRevisao}) {
        datas->addWidget(w);
        w->hide();
    }
    datas->addStretch();
    l->addLayout(datas, 3, 2, 1, 5);

    rgTipoPedido = new QGroupBox(QStringLiteral("Tipo de Venda:"), g);
    rgTipoPedido->setObjectName(QStringLiteral("rgTipoPedido"));
    auto* tl = new QGridLayout(rgTipoPedido);
    tl->setContentsMargins(6, 2, 6, 2);
    // Each button's id is its index in kTiposVenda, which lines up with kLetrasTipo one letter per
    // type: id 3 is "Orçamento" and 'O', and id 4 is "Consignada" and 'C'.
    grpTipoPedido = new QButtonGroup(this);
    for (int i = 0; i < kTiposVenda.size(); ++i) {
        auto* rb = new QRadioButton(kTiposVenda[i], rgTipoPedido);
        grpTipoPedido->addButton(rb, i);
        // Five per row, so the nine types give rows of 5 and 4; for example, id 7 goes to row 1,
        // column 2.
        tl->addWidget(rb, i / 5, i % 5);
    }
    l->addWidget(rgTipoPedido, 4, 0, 1, 7);
    l->setColumnStretch(3, 1);
    l->setColumnStretch(6, 1);
    return g;
}

QWidget* TfrmVendaDeProdutos::montaPainelCliente()
{
    auto* g = new QGroupBox(QStringLiteral("Dados do Cliente"), Panel2);
    auto* f = new QFormLayout(g);
    f->setVerticalSpacing(2);
    f->setLabelAlignment(Qt::AlignLeft);
    // Each row is a caption plus a value label from valor, in call order.
    auto linha = [&](const QString& rotulo, const QString& name) {
        QLabel* v = valor(g, name);
        f->addRow(rotulo, v);
        return v;
    };
    lblEndereco = linha(QStringLiteral("Endereço:"), QStringLiteral("lblEndereco"));
    lblBairro = linha(QStringLiteral("Bairro:"), QStringLiteral("lblBairro"));
    lblCidade = linha(QStringLiteral("Cidade:"), QStringLiteral("lblCidade"));
    lblCnpj = linha(QStringLiteral("CNPJ:"), QStringLiteral("lblCnpj"));
    lblCpf = linha(QStringLiteral("CPF:"), QStringLiteral("lblCpf"));
    lblLimCred = linha(QStringLiteral("Límite de Crédito.......:"), QStringLiteral("lblLimCred"));
    lblSaldo = linha(QStringLiteral("Límite de Crédito Disp.:"), QStringLiteral("lblSaldo"));
    lblSaldo->setStyleSheet(QStringLiteral("font-weight: bold; color: #006400;"));
    lblEmAberto = linha(QStringLiteral("C. Receber em Aberto:"), QStringLiteral("lblEmAberto"));
    lblEmAtraso = linha(QStringLiteral("C. Receber em Atraso:"), QStringLiteral("lblEmAtraso"));
    lblEmAtraso->setStyleSheet(QStringLiteral("color: #b00000;"));
    lblCompras = linha(QStringLiteral("Total de Compras......:"), QStringLiteral("lblCompras"));
    return g;
}

QWidget* TfrmVendaDeProdutos::montaItem()
{
    auto* g = new QGroupBox(QStringLiteral("Item"), Panel2);
    auto* h = new QHBoxLayout(g);

    auto* pesquisa = new QGroupBox(QStringLiteral("Tipo de Pesquisa:"), g);
    pesquisa->setObjectName(QStringLiteral("RadioGroup1"));
    auto* pl = new QVBoxLayout(pesquisa);
    // Ids 0 to 2 follow the list order; the buttons take no focus, so Tab passes over them.
    RadioGroup1 = new QButtonGroup(this);
    const QStringList tipos = {QStringLiteral("Cód. Interno"), QStringLiteral("Cód. Barras"), QStringLiteral("Referência")};
    for (int i = 0; i < tipos.size(); ++i) {
        auto* rb = new QRadioButton(tipos[i], pesquisa);
        rb->setFocusPolicy(Qt::NoFocus);
        RadioGroup1->addButton(rb, i);
        pl->addWidget(rb);
    }
    h->addWidget(pesquisa);

    auto* e = new QGridLayout;
    e->setVerticalSpacing(3);
    lblCodigo = new QLabel(g);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    e->addWidget(lblCodigo, 0, 0);
    edtCodProd = campo(g, QStringLiteral("edtCodProd"), 20, 130);
    // The entry fields start at 0, 0,0 and 0,00; the subtotal is read-only and out of the focus
    // chain.
    edtCodProd->setText(QStringLiteral("0"));
    e->addWidget(edtCodProd, 1, 0);
    e->addWidget(new QLabel(QStringLiteral("Qtde:"), g), 0, 1);
    edtQt = campo(g, QStringLiteral("edtQt"), 12, 80);
    edtQt->setText(QStringLiteral("0,0"));
    edtQt->setAlignment(Qt::AlignRight);
    e->addWidget(edtQt, 1, 1);
    e->addWidget(new QLabel(QStringLiteral("Valor Unitário:"), g), 0, 2);
    edtVlUnit = campo(g, QStringLiteral("edtVlUnit"), 15, 100);
    edtVlUnit->setText(QStringLiteral("0,00"));
    edtVlUnit->setAlignment(Qt::AlignRight);
    e->addWidget(edtVlUnit, 1, 2);
    e->addWidget(new QLabel(QStringLiteral("Sub. Total:"), g), 0, 3);
    edtVlTotal = campo(g, QStringLiteral("edtVlTotal"), 0, 100);
    edtVlTotal->setText(QStringLiteral("0,00"));
    edtVlTotal->setReadOnly(true);
    edtVlTotal->setFocusPolicy(Qt::NoFocus);
    edtVlTotal->setAlignment(Qt::AlignRight);
    e->addWidget(edtVlTotal, 1, 3);
    lblDt1 = new QLabel(QStringLiteral("Dt. Entrega:"), g);
    dt1 = new QDateEdit(g);
    dt1->setObjectName(QStringLiteral("dt1"));
    dt1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dt1->setCalendarPopup(true);
    e->addWidget(lblDt1, 0, 4);
    e->addWidget(dt1, 1, 4);
    // The delivery date starts hidden. It still sits in liga's tab chain, which Qt skips while the
    // widget is hidden.
    lblDt1->hide();
    dt1->hide();
    btnInserir = new QPushButton(QStringLiteral("Inserir"), g);
    btnInserir->setObjectName(QStringLiteral("btnInserir"));
    btnInserir->setMinimumHeight(30);
    e->addWidget(btnInserir, 1, 5);
    Label48 = new QLabel(QStringLiteral("ITEM EM PROMOÇÃO"), g);
    Label48->setObjectName(QStringLiteral("Label48"));
    Label48->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    Label48->hide();
    Label32 = new QLabel(g);
    Label32->setObjectName(QStringLiteral("Label32"));
    Label32->setStyleSheet(QStringLiteral("color: #8a6d00; font-weight: bold;"));
    auto* avisos = new QHBoxLayout;
    avisos->addWidget(Label48);
    avisos->addWidget(Label32);
    avisos->addStretch();
    e->addLayout(avisos, 2, 0, 1, 6);
    lblDescricao = new QLabel(g);
    lblDescricao->setObjectName(QStringLiteral("lblDescricao"));
    lblDescricao->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt; color: #003399;"));
    e->addWidget(lblDescricao, 3, 0, 1, 6);
    h->addLayout(e);

    auto* prod = new QGridLayout;
    prod->setHorizontalSpacing(10);
    prod->setVerticalSpacing(1);
    int n = 0;
    auto info = [&](const QString& rotulo, const QString& name) {
        auto* r = new QLabel(rotulo, g);
        r->setStyleSheet(QStringLiteral("color: #555;"));
        QLabel* v = valor(g, name);
        v->setMinimumWidth(60);
        // Two columns of six, so that the optional delivery date and photo
        // still fit a 1366-pixel screen.
        prod->addWidget(r, n % 6, (n / 6) * 2);
        // n counts the fields in call order: the eighth, lblMultiploAtacado with n = 7, lands in
        // row 1 of the second pair of columns (2 and 3).
        prod->addWidget(v, n % 6, (n / 6) * 2 + 1);
        ++n;
        return v;
    };
    lblEstoque = info(QStringLiteral("Estoque......:"), QStringLiteral("lblEstoque"));
    lblEstoqueFilial = info(QStringLiteral("Estoque da Filial.:"), QStringLiteral("lblEstoqueFilial"));
    lblQuota = info(QStringLiteral("Estoque Ideal:"), QStringLiteral("lblQuota"));
    lblFracao = info(QStringLiteral("Fração.......:"), QStringLiteral("lblFracao"));
    lblUnd = info(QStringLiteral("Unidade...........:"), QStringLiteral("lblUnd"));
    lblMenorPreco = info(QStringLiteral("Menor Preço.......:"), QStringLiteral("lblMenorPreco"));
    lblPrAtacado = info(QStringLiteral("Pr. Atacado.......:"), QStringLiteral("lblPrAtacado"));
    lblMultiploAtacado = info(QStringLiteral("Múltiplo Atacado..:"), QStringLiteral("lblMultiploAtacado"));
    lblQtMinVenda = info(QStringLiteral("Qtde. Mínima.:"), QStringLiteral("lblQtMinVenda"));
    lblReferencia = info(QStringLiteral("Referência:"), QStringLiteral("lblReferencia"));
    lblPerComis = info(QStringLiteral("% Comis. Int.:"), QStringLiteral("lblPerComis"));
    lblPerComissExt = info(QStringLiteral("% Comis. Ext.:"), QStringLiteral("lblPerComissExt"));
    h->addSpacing(12);
    h->addLayout(prod);
    h->addStretch();

    // The photo box starts hidden; the image is fixed at 110 by 110 pixels and scaled to fit.
    Panel9 = new QFrame(g);
    Panel9->setObjectName(QStringLiteral("Panel9"));
    auto* fl = new QVBoxLayout(Panel9);
    fl->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(Panel9);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(110, 110);
    Image1->setScaledContents(true);
    lbOrigemFt = new QLabel(Panel9);
    lbOrigemFt->setObjectName(QStringLiteral("lbOrigemFt"));
    lbOrigemFt->setStyleSheet(QStringLiteral("font-size: 7pt;"));
    fl->addWidget(Image1);
    fl->addWidget(lbOrigemFt);
    Panel9->hide();
    h->addWidget(Panel9);

    // Right-clicking the item group offers one action, which runs the same handler as the Obs.
    // Pedido button.
    PopupMenu2 = new QMenu(g);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    QAction* obs = PopupMenu2->addAction(QStringLiteral("Observação para a Produção"));
    connect(obs, &QAction::triggered, this, &TfrmVendaDeProdutos::Button2Click);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position is mapped from the group box itself, since that is the widget that reports the
    // request.
    connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& p) { PopupMenu2->popup(g->mapToGlobal(p)); });
    return g;
}

QWidget* TfrmVendaDeProdutos::montaTotais()
{
    auto* g = new QGroupBox(QStringLiteral("Totais"), Panel2);
    // A fixed 300-pixel width keeps the totals column from growing with the window.
    g->setFixedWidth(300);
    auto* f = new QGridLayout(g);
    f->setVerticalSpacing(1);  // eleven rows: the screen must fit 1366×768
    int r = 0;
    // Each call fills one row, with the caption on the left and a right-aligned value on the
    // right, and advances r; the rows after it advance r with r++ in the same way.
    auto linha = [&](const QString& rotulo, const QString& name) {
        auto* rot = new QLabel(rotulo, g);
        rot->setStyleSheet(QStringLiteral("font-family: monospace;"));
        QLabel* v = valor(g, name);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        f->addWidget(rot, r, 0);
        f->addWidget(v, r, 1);
        ++r;
        return v;
    };
    lblVolumes = linha(QStringLiteral("Volumes:"), QStringLiteral("lblVolumes"));
    lblPeso = linha(QStringLiteral("Peso...:"), QStringLiteral("lblPeso"));
    lblTotalBruto = linha(QStringLiteral("Total Bruto..:"), QStringLiteral("lblTotalBruto"));
    lblDesconto = linha(QStringLiteral("Desconto.....:"), QStringLiteral("lblDesconto"));
    lblTotalLiquido = linha(QStringLiteral("Total Líquido:"), QStringLiteral("lblTotalLiquido"));
    lblTotalLiquido->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt; color: #003399;"));
    auto* sep = new QFrame(g);
    sep->setFrameShape(QFrame::HLine);
    // The separator takes a full row across both columns.
    f->addWidget(sep, r++, 0, 1, 2);
    f->addWidget(new QLabel(QStringLiteral("Valor Desconto(R$):"), g), r, 0);
    edtDescs = campo(g, QStringLiteral("edtDescs"), 15, 110);
    edtDescs->setAlignment(Qt::AlignRight);
    f->addWidget(edtDescs, r++, 1, Qt::AlignRight);
    f->addWidget(new QLabel(QStringLiteral("% Desconto:"), g), r, 0);
    edtPercDesc = campo(g, QStringLiteral("edtPercDesc"), 8, 110);
    edtPercDesc->setAlignment(Qt::AlignRight);
    f->addWidget(edtPercDesc, r++, 1, Qt::AlignRight);
    AdvGlowButton3 = new QPushButton(QStringLiteral("Mostrar Desconto Global nos Itens"), g);
    AdvGlowButton3->setObjectName(QStringLiteral("AdvGlowButton3"));
    AdvGlowButton3->setAutoDefault(false);
    f->addWidget(AdvGlowButton3, r++, 0, 1, 2);
    CBCombo = new QCheckBox(QStringLiteral("Exibe Combo"), g);
    CBCombo->setObjectName(QStringLiteral("CBCombo"));
    f->addWidget(CBCombo, r++, 0, 1, 2);
    // The stretch below the last row keeps the rows packed at the top.
    f->setRowStretch(r, 1);
    return g;
}

// Every widget connected here is created by montaTela and its builders, so this must run after
// them; calling it twice would connect each handler twice.
void TfrmVendaDeProdutos::liga()
{
    // These are the keys named in the captions of btnNovo, btnSalvar, btnCancelar and btnSair.
    bindKey(Qt::Key_F2, btnNovo);
    bindKey(Qt::Key_F5, btnSalvar);
    bindKey(Qt::Key_F9, btnCancelar);
    bindKey(Qt::Key_Escape, btnSair);
    connect(btnNovo, &QPushButton::clicked, this, &TfrmVendaDeProdutos::btnNovoClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmVendaDeProdutos::btnSalvarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmVendaDeProdutos::btnCancelarClick);
    connect(btnConfirmAltera, &QPushButton::clicked, this, &TfrmVendaDeProdutos::btnConfirmAlteraClick);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TfrmVendaDeProdutos::AdvGlowButton1Click);
    // The product editor's three fields act on exit: the code loads the product, and both the
    // quantity and the unit price recompute the subtotal through the same handler.
    onExit(edtCodigoAlteraProduto, [this] { edtCodigoAlteraProdutoExit(); });
    onExit(edtQtAlteraProduto, [this] { edtQtAlteraProdutoExit(); });
    onExit(edtVlUnitAlteraProduto, [this] { edtQtAlteraProdutoExit(); });
    connect(btnSair, &QPushButton::clicked, this, &TfrmVendaDeProdutos::btnSairClick);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &TfrmVendaDeProdutos::Calculadora);
    connect(Button2, &QPushButton::clicked, this, &TfrmVendaDeProdutos::Button2Click);
    connect(btnFecharObs, &QPushButton::clicked, this, &TfrmVendaDeProdutos::btnFecharObsClick);
    connect(btnRupturas, &QPushButton::clicked, this, &TfrmVendaDeProdutos::btnRupturasClick);
    connect(btnPedidosAbertos, &QPushButton::clicked, this, &TfrmVendaDeProdutos::btnPedidosAbertosClick);
    connect(btnInserir, &QPushButton::clicked, this, &TfrmVendaDeProdutos::btnInserirClick);
    connect(AdvGlowButton3, &QPushButton::clicked, this, &TfrmVendaDeProdutos::AdvGlowButton3Click);
    // CBComboClick receives the box's new checked state.
    connect(CBCombo, &QCheckBox::toggled, this, &TfrmVendaDeProdutos::CBComboClick);
    // "Consignada" is a reseller's bag: an order never keeps that type, whose
    // pieces would leave the stock with nothing tracking them. The choice goes
    // back to the type before it and the bag screen opens on the customer.
    auto tipoAnterior = std::make_shared<int>(0);
    // A button losing its check reports the type being left. Consignada is never recorded, so the
    // restore below never lands on it.
    connect(grpTipoPedido, &QButtonGroup::idToggled, this, [this, tipoAnterior](int id, bool marcado) {
        if (!marcado && id != kLetrasTipo.indexOf(u'C'))
            *tipoAnterior = id;
    });
    // QAbstractButton emits toggled before clicked, so the type being left is already recorded
    // here: going from Externa (1) to Consignada (4) records 1 and checks button 1 again.
    connect(grpTipoPedido, &QButtonGroup::idClicked, this, [this, tipoAnterior](int id) {
        if (id == kLetrasTipo.indexOf(u'C')) {
            // Restores the type recorded before, so the Consignada button never stays checked.
            grpTipoPedido->button(*tipoAnterior)->setChecked(true);
            const QString maletas = QStringLiteral("TfrmMaletas");
            // When the TfrmMaletas screen is not registered, only a warning is shown.
            if (!ctx.screens.has(maletas)) {
                ctx.prompter.warning(QStringLiteral("A venda consignada é feita pelas maletas de revendedoras, que não estão"
                                                    " disponíveis nesta instalação."),
                                     kAtencao);
            } else {
                // The consumer is nobody's bag: the bag screen then asks for the reseller.
                setProperty("codcliMaleta", ehConsumidor(codcli_) ? 0 : codcli_);
                ctx.screens.open(maletas, ctx, this);
                // The property exists only while the bag screen opens and is cleared as soon as
                // open returns.
                setProperty("codcliMaleta", QVariant());
            }
        }
        // Runs on every click, after the choice has been put back when it was Consignada.
        rgTipoPedidoClick();
    });
    connect(RadioGroup1, &QButtonGroup::idClicked, this, &TfrmVendaDeProdutos::RadioGroup1Click);
    connect(dbrgrp1, &QButtonGroup::idClicked, this, &TfrmVendaDeProdutos::dbrgrp1Click);
    // activated fires only on a user's choice, not when code changes the current entry.
    connect(rgFunc, &QComboBox::activated, this, &TfrmVendaDeProdutos::rgFuncChange);
    connect(LcPgto, &QComboBox::activated, this, &TfrmVendaDeProdutos::LcPgtoChange);
    connect(DBLookupComboBox1, &QComboBox::activated, this, &TfrmVendaDeProdutos::DBLookupComboBox1Change);
    // Pressing Enter in the customer code loads the customer; leaving the field without Enter does
    // not.
    connect(edtCodCliente, &QLineEdit::returnPressed, this, &TfrmVendaDeProdutos::CarregaCliente);
    // The position is mapped from the viewport, where the grid reports the request.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    // Each tick writes the clock into status panel 0 and calls mostraSair.
    connect(Timer1, &QTimer::timeout, this, [this] {
        statusPanel(0)->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
        mostraSair();
    });
    connect(Timer2, &QTimer::timeout, this, &TfrmVendaDeProdutos::Timer2Timer);
    onExit(edtCodProd, [this] { edtCodProdExit(); });
    onExit(edtQt, [this] { edtQtExit(); });
    onExit(edtVlUnit, [this] { edtVlUnitExit(); });
    onExit(edtPrazo, [this] { edtPrazoExit(); });
    onExit(edtdtpedido, [this] { edtdtpedidoExit(); });
    onExit(edtComanda, [this] { edtComandaExit(); });
    onExit(edtNRevisao, [this] { edtRevisaoExit(); });
    onExit(edtDtRevisao, [this] { edtRevisaoExit(); });
    onExit(edtCliente, [this] { edtClienteExit(); });
    onExit(edtDescs, [this] { edtDescsExit(); });
    onExit(edtPercDesc, [this] { edtPercDescExit(); });
    // The keys of an order go customer, product, quantity, price, insert.
    setTabOrder(edtCodCliente, edtCliente);
    setTabOrder(edtCliente, edtCodProd);
    setTabOrder(edtCodProd, edtQt);
    setTabOrder(edtQt, edtVlUnit);
    setTabOrder(edtVlUnit, dt1);
    setTabOrder(dt1, btnInserir);
    // After Inserir the chain goes to the discount fields, then to the comanda, the delivery date
    // and the three combos.
    setTabOrder(btnInserir, edtDescs);
    setTabOrder(edtDescs, edtPercDesc);
    setTabOrder(edtPercDesc, edtComanda);
    setTabOrder(edtComanda, edtPrazo);
    setTabOrder(edtPrazo, rgFunc);
    setTabOrder(rgFunc, LcPgto);
    setTabOrder(LcPgto, DBLookupComboBox1);
}

// ---------------------------------------------------------------- item panels

QWidget* TfrmVendaDeProdutos::montaPaineisItem()
{
    auto* w = new QWidget(Panel2);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);

    // Shown by AlterarQuantidade1Click and hidden by btnConfirmAlteraClick after a confirmed
    // change. Each item menu handler hides the other panel, so only one shows at a time.
    pnlAlteraQt = new QFrame(w);
    pnlAlteraQt->setObjectName(QStringLiteral("pnlAlteraQt"));
    pnlAlteraQt->setFrameShape(QFrame::StyledPanel);
    pnlAlteraQt->setStyleSheet(QStringLiteral("#pnlAlteraQt { background: #e8f0ff; }"));
    auto* q = new QHBoxLayout(pnlAlteraQt);
    auto* tq = new QLabel(QStringLiteral("Informe a Quantidade Desejada"), pnlAlteraQt);
    tq->setStyleSheet(QStringLiteral("font-weight: bold;"));
    q->addWidget(tq);
    edtAlteraQt = campo(pnlAlteraQt, QStringLiteral("edtAlteraQt"), 12, 90);
    edtAlteraQt->setAlignment(Qt::AlignRight);
    q->addWidget(edtAlteraQt);
    btnConfirmAltera = new QPushButton(QStringLiteral("Confirmar"), pnlAlteraQt);
    btnConfirmAltera->setObjectName(QStringLiteral("btnConfirmAltera"));
    btnConfirmAltera->setAutoDefault(false);
    q->addWidget(btnConfirmAltera);
    q->addStretch();
    pnlAlteraQt->hide();
    h->addWidget(pnlAlteraQt);

    // The product editor sits on the same row; EditarProduto1Click clears and shows it, and
    // AdvGlowButton1Click hides it after the store accepts the change.
    pnlEditaProduto = new QFrame(w);
    pnlEditaProduto->setObjectName(QStringLiteral("pnlEditaProduto"));
    pnlEditaProduto->setFrameShape(QFrame::StyledPanel);
    pnlEditaProduto->setStyleSheet(QStringLiteral("#pnlEditaProduto { background: #e8f0ff; }"));
    auto* g = new QGridLayout(pnlEditaProduto);
    g->setVerticalSpacing(2);
    auto* te = new QLabel(QStringLiteral("EDIÇÃO DE PRODUTOS"), pnlEditaProduto);
    te->setStyleSheet(QStringLiteral("font-weight: bold;"));
    g->addWidget(te, 0, 0, 1, 2);
    lblAlteraProduto = new QLabel(pnlEditaProduto);
    lblAlteraProduto->setObjectName(QStringLiteral("lblAlteraProduto"));
    lblAlteraProduto->setStyleSheet(QStringLiteral("font-weight: bold; color: #003399;"));
    g->addWidget(lblAlteraProduto, 0, 2, 1, 4);
    const QStringList rotulos = {QStringLiteral("Código:"), QStringLiteral("Qtde:"), QStringLiteral("Valor Unitário:"),
                                 QStringLiteral("Sub. Total:")};
    edtCodigoAlteraProduto = campo(pnlEditaProduto, QStringLiteral("edtCodigoAlteraProduto"), 11, 90);
    edtQtAlteraProduto = campo(pnlEditaProduto, QStringLiteral("edtQtAlteraProduto"), 12, 80);
    edtVlUnitAlteraProduto = campo(pnlEditaProduto, QStringLiteral("edtVlUnitAlteraProduto"), 15, 100);
    // The subtotal is filled only by the exit handlers and is never typed.
    edtSubTotalAlteraProduto = campo(pnlEditaProduto, QStringLiteral("edtSubTotalAlteraProduto"), 0, 100);
    edtSubTotalAlteraProduto->setReadOnly(true);
    edtSubTotalAlteraProduto->setFocusPolicy(Qt::NoFocus);
    // Captions and fields pair by index in a two-row grid; the numeric fields are right-aligned
    // and the code is left-aligned.
    QLineEdit* campos[] = {edtCodigoAlteraProduto, edtQtAlteraProduto, edtVlUnitAlteraProduto, edtSubTotalAlteraProduto};
    for (int i = 0; i < 4; ++i) {
        g->addWidget(new QLabel(rotulos[i], pnlEditaProduto), 1, i);
        g->addWidget(campos[i], 2, i);
        if (i > 0)
            campos[i]->setAlignment(Qt::AlignRight);
    }
    AdvGlowButton1 = new QPushButton(QStringLiteral("Confirmar"), pnlEditaProduto);
    AdvGlowButton1->setObjectName(QStringLiteral("AdvGlowButton1"));
    AdvGlowButton1->setAutoDefault(false);
    g->addWidget(AdvGlowButton1, 2, 4);
    // Column 5 takes the spare width, which keeps the fields at their set sizes on the left.
    g->setColumnStretch(5, 1);
    pnlEditaProduto->hide();
    h->addWidget(pnlEditaProduto);
    return w;
}
