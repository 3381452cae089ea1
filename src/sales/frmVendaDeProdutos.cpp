#include "frmVendaDeProdutos.h"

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

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QStringList kTiposVenda = {QStringLiteral("Interna"),    QStringLiteral("Externa"),     QStringLiteral("Pré-Venda"),
                                 QStringLiteral("Orçamento"),  QStringLiteral("Consignada"),  QStringLiteral("Produção"),
                                 QStringLiteral("Bonificação"), QStringLiteral("Mostruário"), QStringLiteral("Devolução")};
const QString kLetrasTipo = QStringLiteral("IEPOCRBMD");
constexpr int kOrcamento = 3;

QString moeda(Decimal d) { return FormatFloat(QStringLiteral("##,##0.00"), d); }
QString qtTexto(Decimal d) { return FormatFloat(QStringLiteral("0.####"), d); }

// The seller list asks to be reloaded each time it opens.
class ListaVendedores : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> aoAbrir;
    void showPopup() override
    {
        if (aoAbrir)
            aoAbrir();
        QComboBox::showPopup();
    }
};

QLabel* valor(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QLineEdit* campo(QWidget* parent, const QString& name, int maxLen, int width = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLen > 0)
        e->setMaxLength(maxLen);
    if (width > 0)
        e->setFixedWidth(width);
    return e;
}

pricing::CustoProduto custoDe(const Row& p)
{
    pricing::CustoProduto c;
    c.pcusto = p.decimal(u"pcusto");
    c.prconcorrente = p.decimal(u"prconcorrente");
    c.iss = p.decimal(u"iss");
    c.perinss = p.decimal(u"perinss");
    c.percsll = p.decimal(u"percsll");
    c.perirpj = p.decimal(u"perirpj");
    c.percofins = p.decimal(u"percofins");
    c.percdebpiscofins = p.decimal(u"percdebpiscofins");
    if (!p.text(u"percustoop").trimmed().isEmpty())
        c.vlcustooperacional = p.decimal(u"vlcustooperacional");
    if (!p.text(u"percdebicms").trimmed().isEmpty())
        c.vldebicms = p.decimal(u"vldebicms");
    return c;
}

}  // namespace

TfrmVendaDeProdutos::TfrmVendaDeProdutos(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Vendas de Produtos"), parent), store_(context.db)
{
    setObjectName(QStringLiteral("TfrmVendaDeProdutos"));
    montaTela();
    liga();
    FormShow();
}

TfrmVendaDeProdutos::~TfrmVendaDeProdutos() = default;

// ---------------------------------------------------------------- layout

void TfrmVendaDeProdutos::montaTela()
{
    auto botao = [this](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, Panel1);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setMinimumHeight(34);
        b->setFocusPolicy(Qt::TabFocus);
        Panel1Layout->addWidget(b);
        return b;
    };
    btnNovo = botao(QStringLiteral("NOVO [F2]"), QStringLiteral("btnNovo"));
    btnSalvar = botao(QStringLiteral("SALVAR [F5]"), QStringLiteral("btnSalvar"));
    btnCancelar = botao(QStringLiteral("APAGAR [F9]"), QStringLiteral("btnCancelar"));
    Button2 = botao(QStringLiteral("Obs. Pedido"), QStringLiteral("Button2"));
    btnRupturas = botao(QStringLiteral("Rupturas"), QStringLiteral("btnRupturas"));
    AdvGlowButton2 = botao(QStringLiteral("Calculadora"), QStringLiteral("AdvGlowButton2"));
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
    linhaA->addWidget(montaCabecalho(), 3);
    linhaA->addWidget(montaPainelCliente(), 2);
    Panel2Layout->addLayout(linhaA);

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

    Panel2Layout->addWidget(montaItem());

    Panel2Layout->addWidget(montaPaineisItem());

    auto* linhaC = new QHBoxLayout;
    itensModel = new QStandardItemModel(0, 10, this);
    itensModel->setHorizontalHeaderLabels({QStringLiteral("Número"), QStringLiteral("Código"), QStringLiteral("Referência"),
                                           QStringLiteral("Descricao"), QStringLiteral("UND"), QStringLiteral("Qtde"),
                                           QStringLiteral("Pr. Unit"), QStringLiteral("Vl Total"),
                                           QStringLiteral("Desc. Global"), QStringLiteral("Prev.Entrega")});
    DBGrid1 = new QTableView(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(itensModel);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setAlternatingRowColors(false);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->horizontalHeader()->setSectionResizeMode(cDescricao, QHeaderView::Stretch);
    const int larguras[] = {60, 60, 80, 0, 45, 60, 80, 90, 90, 90};
    for (int c = 0; c < 10; ++c)
        if (larguras[c])
            DBGrid1->setColumnWidth(c, larguras[c]);
    DBGrid1->setColumnHidden(cDescGlobal, true);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The item operations; each acts on the selected row.
    PopupMenu1 = new QMenu(DBGrid1);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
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
    linhaC->addWidget(DBGridCombo);
    linhaC->addWidget(montaTotais());
    Panel2Layout->addLayout(linhaC, 1);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    resize(1280, 820);
}

QWidget* TfrmVendaDeProdutos::montaCabecalho()
{
    auto* g = new QGroupBox(QStringLiteral("Pedido"), Panel2);
    auto* l = new QGridLayout(g);
    l->setHorizontalSpacing(8);
    l->setVerticalSpacing(5);

    l->addWidget(new QLabel(QStringLiteral("Cliente:"), g), 0, 0);
    edtCodCliente = campo(g, QStringLiteral("edtCodCliente"), 11, 80);
    l->addWidget(edtCodCliente, 0, 1);
    auto* nome = new QHBoxLayout;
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
    edtCodfunc->setReadOnly(true);
    edtCodfunc->setFocusPolicy(Qt::NoFocus);
    l->addWidget(edtCodfunc, 1, 1);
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
    edtPrazo->setInputMask(QStringLiteral("99/99/9999;_"));
    l->addWidget(edtPrazo, 2, 1);
    auto* frete = new QHBoxLayout;
    frete->addWidget(new QLabel(QStringLiteral("Tipo de Frete:"), g));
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
    grpTipoPedido = new QButtonGroup(this);
    for (int i = 0; i < kTiposVenda.size(); ++i) {
        auto* rb = new QRadioButton(kTiposVenda[i], rgTipoPedido);
        grpTipoPedido->addButton(rb, i);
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
        prod->addWidget(r, n % 5, (n / 5) * 2);
        prod->addWidget(v, n % 5, (n / 5) * 2 + 1);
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

    PopupMenu2 = new QMenu(g);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    QAction* obs = PopupMenu2->addAction(QStringLiteral("Observação para a Produção"));
    connect(obs, &QAction::triggered, this, &TfrmVendaDeProdutos::Button2Click);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& p) { PopupMenu2->popup(g->mapToGlobal(p)); });
    return g;
}

QWidget* TfrmVendaDeProdutos::montaTotais()
{
    auto* g = new QGroupBox(QStringLiteral("Totais"), Panel2);
    g->setFixedWidth(300);
    auto* f = new QGridLayout(g);
    f->setVerticalSpacing(4);
    int r = 0;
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
    f->setRowStretch(r, 1);
    return g;
}

void TfrmVendaDeProdutos::liga()
{
    bindKey(Qt::Key_F2, btnNovo);
    bindKey(Qt::Key_F5, btnSalvar);
    bindKey(Qt::Key_F9, btnCancelar);
    bindKey(Qt::Key_Escape, btnSair);
    connect(btnNovo, &QPushButton::clicked, this, &TfrmVendaDeProdutos::btnNovoClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmVendaDeProdutos::btnSalvarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmVendaDeProdutos::btnCancelarClick);
    connect(btnConfirmAltera, &QPushButton::clicked, this, &TfrmVendaDeProdutos::btnConfirmAlteraClick);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TfrmVendaDeProdutos::AdvGlowButton1Click);
    onExit(edtCodigoAlteraProduto, [this] { edtCodigoAlteraProdutoExit(); });
    onExit(edtQtAlteraProduto, [this] { edtQtAlteraProdutoExit(); });
    onExit(edtVlUnitAlteraProduto, [this] { edtQtAlteraProdutoExit(); });
    connect(btnSair, &QPushButton::clicked, this, &TfrmVendaDeProdutos::btnSairClick);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &TfrmVendaDeProdutos::Calculadora);
    connect(Button2, &QPushButton::clicked, this, &TfrmVendaDeProdutos::Button2Click);
    connect(btnFecharObs, &QPushButton::clicked, this, &TfrmVendaDeProdutos::btnFecharObsClick);
    connect(btnRupturas, &QPushButton::clicked, this, &TfrmVendaDeProdutos::btnRupturasClick);
    connect(btnInserir, &QPushButton::clicked, this, &TfrmVendaDeProdutos::btnInserirClick);
    connect(AdvGlowButton3, &QPushButton::clicked, this, &TfrmVendaDeProdutos::AdvGlowButton3Click);
    connect(CBCombo, &QCheckBox::toggled, this, &TfrmVendaDeProdutos::CBComboClick);
    connect(grpTipoPedido, &QButtonGroup::idClicked, this, &TfrmVendaDeProdutos::rgTipoPedidoClick);
    connect(RadioGroup1, &QButtonGroup::idClicked, this, &TfrmVendaDeProdutos::RadioGroup1Click);
    connect(dbrgrp1, &QButtonGroup::idClicked, this, &TfrmVendaDeProdutos::dbrgrp1Click);
    connect(rgFunc, &QComboBox::activated, this, &TfrmVendaDeProdutos::rgFuncChange);
    connect(LcPgto, &QComboBox::activated, this, &TfrmVendaDeProdutos::LcPgtoChange);
    connect(DBLookupComboBox1, &QComboBox::activated, this, &TfrmVendaDeProdutos::DBLookupComboBox1Change);
    connect(edtCodCliente, &QLineEdit::returnPressed, this, &TfrmVendaDeProdutos::CarregaCliente);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    connect(Timer1, &QTimer::timeout, this, [this] {
        statusPanel(0)->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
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
    setTabOrder(btnInserir, edtDescs);
    setTabOrder(edtDescs, edtPercDesc);
    setTabOrder(edtPercDesc, edtComanda);
    setTabOrder(edtComanda, edtPrazo);
    setTabOrder(edtPrazo, rgFunc);
    setTabOrder(rgFunc, LcPgto);
    setTabOrder(LcPgto, DBLookupComboBox1);
}

// ---------------------------------------------------------------- helpers

int TfrmVendaDeProdutos::filial() const { return ctx.sessao.codempresa.toInt(); }
int TfrmVendaDeProdutos::consumidor() const { return params_.has(u"CodCliConsumidor") ? params_.text(u"CodCliConsumidor").trimmed().toInt() : 0; }
bool TfrmVendaDeProdutos::ehConsumidor(int codcli) const { return codcli != 0 && codcli == consumidor(); }
bool TfrmVendaDeProdutos::varejo() const { return cliente_.isEmpty() || cliente_.text(u"tipovenda") == u"V"; }

Movimento TfrmVendaDeProdutos::movimento() const
{
    return Movimento{ctx.sessao.codusur.toInt(), ctx.sessao.login, filial()};
}

QString TfrmVendaDeProdutos::tipoPedidoLetra() const
{
    const int i = grpTipoPedido->checkedId();
    return i >= 0 ? QString(kLetrasTipo.at(i)) : QStringLiteral("I");
}

void TfrmVendaDeProdutos::gravaCampo(SalesOrderStore::Campo c, const Param& v)
{
    if (!pedidoAberto())
        return;
    try {
        store_.gravaCampo(numped_, c, v);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível gravar o campo do pedido."), e);
    }
}

void TfrmVendaDeProdutos::podeInserir(bool sim) { btnInserir->setEnabled(sim && pedidoAberto() && !produto_.isEmpty() && clienteLiberado_); }

std::optional<Decimal> TfrmVendaDeProdutos::lerQuantidade()
{
    const auto q = LerNumero(edtQt->text().trimmed());
    if (!q || *q <= Decimal(0)) {
        ctx.prompter.warning(QStringLiteral("Quantidade inválida. Digite um número maior que zero."), kAtencao);
        btnInserir->setEnabled(false);
        return std::nullopt;
    }
    return q;
}

std::optional<Decimal> TfrmVendaDeProdutos::lerPreco()
{
    const auto p = LerNumero(edtVlUnit->text().trimmed());
    if (!p || p->isNegative()) {
        ctx.prompter.warning(QStringLiteral("Valor unitário inválido. Digite um valor numérico."), kAtencao);
        btnInserir->setEnabled(false);
        return std::nullopt;
    }
    return p;
}

// ---------------------------------------------------------------- screen states

void TfrmVendaDeProdutos::FormShow()
{
    try {
        store_.normalizaVendaQtRelativa();
        params_ = store_.parametros(filial());
        if (params_.isEmpty())
            params_ = ctx.parametros;
        paramGerais_ = store_.paramGerais();
        NormalizarUnidades(ctx.db);
        statusPanel(1)->setText(QStringLiteral(" Hoje é")
                                + FormatDateTime(QStringLiteral(" dddd\" , \"dd\" de \"mmmm\" de \"yyyy"), hoje()));
        statusPanel(2)->setText(QStringLiteral(" Usuário: ") + ctx.sessao.login);
        mostraCliente(store_.cliente(1));
        lblSaldo->setText(QStringLiteral("0,00"));
        carregaVendedores(false);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível abrir a tela de vendas."), e);
    }
    RadioGroup1->button(params_.has(u"TipoPesqPedido") && params_.text(u"TipoPesqPedido") == u"BARRAS" ? 1 : 0)->setChecked(true);
    RadioGroup1Click();
    estadoOcioso();
    statusPanel(0)->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    Timer1->start();
}

void TfrmVendaDeProdutos::showEvent(QShowEvent* e)
{
    TfrmModelo::showEvent(e);
    btnNovo->setFocus();
}

void TfrmVendaDeProdutos::estadoOcioso()
{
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
    rgFunc->setEnabled(aberto && temComissao_);
    for (QAbstractButton* b : dbrgrp1->buttons())
        b->setEnabled(aberto);
    btnInserir->setEnabled(false);
}

// ---------------------------------------------------------------- NOVO

void TfrmVendaDeProdutos::btnNovoClick()
{
    if (pedidoAberto())
        return;  // one order at a time; F2 is off too
    codigoConfirmado_ = true;
    numped_ = 0;
    const QString ip = SoNumeros(IpComputador());
    DBGrid1->setColumnHidden(cDescGlobal, true);
    mostrandoDescontoGlobal_ = false;
    DBGrid1->setColumnHidden(cPrevEntrega, !params_.isS(u"DiaEntrega"));
    for (QWidget* w : std::initializer_list<QWidget*>{lblRevisao, edtNRevisao, lblDtRevisao, edtDtRevisao, edtCliente})
        w->hide();
    inicioAtendimento_ = QDateTime::currentDateTime();
    Timer2->start();
    Timer2Timer();

    perguntaComissao();
    Panel6->hide();
    try {
        const int consumidorCod = consumidor();
        if (store_.cliente(consumidorCod).isEmpty())
            ctx.prompter.warning(QStringLiteral("Você deve selecionar algum cliente antes de prosseguir!"), kAtencao);
        NovoPedido p;
        p.ipMaquina = ip;
        p.liberado = params_.text(u"BloquioPedido") != u"S";
        p.codusur = ctx.sessao.codusur.toInt();
        p.usuario = ctx.sessao.login;
        if (consumidorCod > 0)
            p.codcli = consumidorCod;
        p.indice = params_.text(u"indice");
        p.codfilial = filial();
        p.codfunc = codfuncNovo_.toInt();
        numped_ = store_.novoPedido(p);
        const QDate previsao = pricing::PrevisaoEntrega(hoje());
        store_.gravaCampo(numped_, SalesOrderStore::Campo::DtPrevisao, previsao);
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
        edtPercDesc->setText(QStringLiteral("0"));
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
    atualizaTotais();
    const QString tipo = params_.text(u"TipoPesqPedido");
    RadioGroup1->button(tipo == u"BARRAS" ? 1 : tipo == u"REFERENCIA" ? 2 : 0)->setChecked(true);
    RadioGroup1Click();
    edtCodCliente->setFocus();
    edtCodCliente->selectAll();
}

void TfrmVendaDeProdutos::perguntaComissao()
{
    codfuncNovo_ = QStringLiteral("0");
    temComissao_ = false;
    if (params_.text(u"temcomissao") != u"N" && ctx.prompter.ask(QStringLiteral("Neste pedido tem comissão?"), kAtencao)) {
        temComissao_ = true;
        const auto typed = ctx.prompter.input(QStringLiteral("Código do Vendedor"), QStringLiteral("Digite o código do Vendedor"));
        const QString cod = typed.value_or(QString()).trimmed();
        if (cod.isEmpty()) {
            edtCodCliente->setFocus();
            return;
        }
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
    selecionaVendedor(codfuncNovo_.toInt());
    LcPgto->clear();
    for (const Row& r : store_.formasPagamento())
        LcPgto->addItem(r.text(u"descricao"), r.integer(u"CodForma"));
    LcPgto->setCurrentIndex(LcPgto->findData(1));
    DBLookupComboBox1->clear();
    DBLookupComboBox1->addItem(QString(), 0);
    for (const Row& r : store_.moedas())
        DBLookupComboBox1->addItem(r.text(u"moeda"), r.integer(u"codmoeda"));
}

void TfrmVendaDeProdutos::btnSairClick()
{
    if (pedidoAberto())
        return;
    Timer1->stop();
    QDialog::reject();
}

void TfrmVendaDeProdutos::reject()
{
    // Esc and the window close go through Sair: never with an order open.
    if (!pedidoAberto())
        QDialog::reject();
}

void TfrmVendaDeProdutos::rgTipoPedidoClick()
{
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
    if (!d) {
        ctx.prompter.warning(QStringLiteral("Data de previsão de entrega inválida."), kAtencao);
        return;
    }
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
    gravaCampo(SalesOrderStore::Campo::NumRevisaoOrc, n.isEmpty() ? Param(nullptr) : Param(n.toInt()));
    const auto d = LerData(edtDtRevisao->text());
    gravaCampo(SalesOrderStore::Campo::DtRevisaoOrc, d ? Param(*d) : Param(nullptr));
}

void TfrmVendaDeProdutos::Timer2Timer()
{
    const qint64 s = inicioAtendimento_.isValid() ? inicioAtendimento_.secsTo(QDateTime::currentDateTime()) : 0;
    RzLEDDisplay1->setText(QTime(0, 0).addSecs(int(s)).toString(QStringLiteral("hh:mm:ss")));
}

// ---------------------------------------------------------------- customer

void TfrmVendaDeProdutos::CarregaCliente()
{
    if (!pedidoAberto() || !edtCodCliente->isEnabled())
        return;
    QString texto = edtCodCliente->text().trimmed();
    if (texto.isEmpty())
        texto = QStringLiteral("0");
    if (!pricing::SoDigitos(texto)) {
        abreProcuraCliente(texto);
        return;
    }
    try {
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
        store_.trocaCliente(numped_, codcli, c.text(u"TpFrete"), ehCons);
        store_.garanteColunaAprov();
        if (!ehCons)
            edtCliente->hide();
        codcli_ = codcli;
        cliente_ = c;
        edtCodCliente->setText(QString::number(codcli));
        mostraCliente(c);
        const int vendedor = c.integer(u"CodFunc");
        if (temComissao_ && edtCodfunc->text() == u"0" && vendedor != 0 && !store_.funcionario(vendedor).isEmpty()) {
            store_.gravaCampo(numped_, SalesOrderStore::Campo::CodFunc, vendedor);
            edtCodfunc->setText(QString::number(vendedor));
            selecionaVendedor(vendedor);
        }
        contas_ = store_.contas(codcli);
        clienteLiberado_ = true;
        if (!ehCons) {
            if (contas_.qtAtraso != 0) {
                ctx.prompter.beep();
                ctx.prompter.warning(QStringLiteral("Cliente podendo conter pendências financeiras"), kAtencao);
            }
            if (contas_.emAtraso > Decimal(0) && params_.text(u"VendeCliAtraso") == u"N") {
                ctx.prompter.warning(QStringLiteral("Este cliente está em atraso."), kAtencao);
                clienteLiberado_ = false;
            }
        }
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
    btnRupturas->setVisible(!rows.empty());
    if (!rows.empty())
        mostraRupturas(rows);
}

void TfrmVendaDeProdutos::DBText6Click()
{
    if (!pedidoAberto() || !ehConsumidor(codcli_))
        return;
    edtCliente->setText(DBText6->text() == cliente_.text(u"cliente") ? QString() : DBText6->text());
    edtCliente->show();
    edtCliente->setFocus();
}

void TfrmVendaDeProdutos::edtClienteExit()
{
    const QString nome = edtCliente->text().trimmed();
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
    gravaCampo(SalesOrderStore::Campo::CodMoeda, cod > 0 ? Param(cod) : Param(nullptr));
}

void TfrmVendaDeProdutos::dbrgrp1Click()
{
    if (QAbstractButton* b = dbrgrp1->checkedButton())
        gravaCampo(SalesOrderStore::Campo::ModFrete, b->text());
}

void TfrmVendaDeProdutos::ChassiDoVeiculo()
{
    if (!pedidoAberto())
        return;
    const auto chassi = ctx.prompter.input(QStringLiteral("CHASSI DO VEÍCULO"), QStringLiteral("Digite Chassi do Veículo"));
    if (!chassi || chassi->trimmed().isEmpty())
        return;
    try {
        const Row p = store_.produtoPorChassi(chassi->trimmed());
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

bool TfrmVendaDeProdutos::eventFilter(QObject* watched, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && w->window() == this) {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Insert && !(k->modifiers() & ~Qt::KeypadModifier)) {
                ChassiDoVeiculo();
                return true;
            }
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
            if (watched == edtCodProd && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab))
                codigoConfirmado_ = true;
            if (watched == edtQt && !k->text().isEmpty() && k->text().at(0).isPrint())
                return edtQtKeyPress(k->text().at(0));
        }
        if (watched == DBText6 && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
            DBText6Click();
            return true;
        }
    }
    return TfrmModelo::eventFilter(watched, e);
}

bool TfrmVendaDeProdutos::edtQtKeyPress(QChar typed)
{
    // Whole units take digits only; the others one decimal comma too.
    QString resto = edtQt->text();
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
    static const QStringList rotulos = {QStringLiteral("Digite o código \ninterno do produto:"),
                                        QStringLiteral("Digite o código\nEAN 13 do produto:"),
                                        QStringLiteral("Digite o código\nReferência:")};
    lblCodigo->setText(rotulos.value(RadioGroup1->checkedId()));
}

void TfrmVendaDeProdutos::edtCodProdExit()
{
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
    pesquisaProduto(TipoPesquisa(RadioGroup1->checkedId()), texto);
}

void TfrmVendaDeProdutos::pesquisaProduto(TipoPesquisa tipo, const QString& texto)
{
    produto_ = Row();
    btnInserir->setEnabled(false);
    filtroProduto_.clear();
    try {
        Row p;
        if (tipo == TipoPesquisa::Interno) {
            if (pricing::SoDigitos(texto) && texto.toLongLong() > 0)
                p = store_.produto(tipo, texto, varejo(), filial());
            if (p.isEmpty()) {
                // A name (or a code that does not exist) opens the list.
                filtroProduto_ = pricing::SoDigitos(texto) ? QString() : texto;
                abreProcuraProduto(filtroProduto_);
                return;
            }
        } else if (tipo == TipoPesquisa::Barras) {
            const bool letras = !pricing::SoDigitos(texto);
            QString chave = varejo() && !letras ? SoNumeros(texto) : texto;
            if (!letras)
                p = store_.produto(tipo, chave, varejo(), filial());
            // Retail barcodes may be registered without their check digit.
            if (p.isEmpty() && !letras && varejo() && chave.size() > 1)
                p = store_.produto(tipo, chave.left(chave.size() - 1), varejo(), filial());
            if (p.isEmpty()) {
                if (letras || ctx.prompter.ask(QStringLiteral("Este produto não foi encontrado. Deseja procurar em uma lista agora ?"),
                                               kAtencao)) {
                    TfrmProcProdEAN13 dlg(ctx, *this, letras ? texto : QString(), this);
                    ctx.screens.exec(dlg);
                }
                return;
            }
        } else {
            p = store_.produto(tipo, texto, varejo(), filial());
            if (p.isEmpty()) {
                filtroProduto_ = texto;
                abreProcuraProduto(texto);
                return;
            }
        }
        produto_ = p;
        produtoEncontrado(tipo);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível procurar o produto."), e);
    }
}

void TfrmVendaDeProdutos::abreProcuraProduto(const QString& filtro)
{
    TfrmProcProdInterno dlg(ctx, *this, filtro, cliente_.isEmpty() ? QString() : cliente_.text(u"tipovenda"), this);
    ctx.screens.exec(dlg);
}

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

void TfrmVendaDeProdutos::onCodigoBarrasEscolhido(const QString& ean13)
{
    edtCodProd->setText(ean13);
    pesquisaProduto(TipoPesquisa::Barras, ean13);
    if (!produto_.isEmpty())
        edtQtExit();
}

void TfrmVendaDeProdutos::produtoEncontrado(TipoPesquisa tipo)
{
    const Row& p = produto_;
    const int codprod = int(p.integer(u"codprod"));
    tipoProduto_ = tipo;
    liberado_ = {};
    edtCodProd->setText(tipo == TipoPesquisa::Interno ? p.text(u"codprod") : edtCodProd->text().trimmed());
    // 1. The price: gold by weight, else the customer's list; a running
    // promotion takes its place.
    if (p.isS(u"Ouro")) {
        const Decimal indice = Decimal::parse(params_.text(u"indice").trimmed().replace(',', '.')).value_or(Decimal());
        precoProposto_ = pricing::PrecoOuro(p.decimal(u"PesoAU"), indice);
        Label32->setText(QStringLiteral("AU ") + FormatFloat(QStringLiteral("0.######"), p.decimal(u"PesoAU")) + QStringLiteral(" * ")
                         + params_.text(u"indice"));
    } else {
        precoProposto_ = p.decimal(u"pvenda");
        Label32->clear();
    }
    promocao_ = store_.precoPromocao(codprod);
    QFont f = edtVlUnit->font();
    f.setBold(promocao_.has_value());
    edtVlUnit->setFont(f);
    edtVlUnit->setStyleSheet(promocao_ ? QStringLiteral("color: #c00000;") : QString());
    Label48->setVisible(promocao_.has_value());
    if (promocao_) {
        precoProposto_ = *promocao_;
        ctx.prompter.beep();
        ctx.prompter.beep();
    }
    edtVlUnit->setText(FormatFloat(tipo == TipoPesquisa::Interno ? QStringLiteral("0.000") : QStringLiteral("0.00"), precoProposto_));
    // 2. The quantity.
    Decimal qt = varejo() ? Decimal(1) : p.decimal(u"MultiploAtacado");
    if (tipo == TipoPesquisa::Interno && p.decimal(u"MultiploVenda") > Decimal(0))
        qt = p.decimal(u"MultiploVenda");
    mostraFoto();
    // A product of a combo brings the whole combo.
    const Rows membros = store_.itensDoCombo(codprod);
    if (!membros.empty()) {
        insereCombo(membros);
        return;
    }
    if (p.decimal(u"QtMinVenda") > Decimal(0) && qt < p.decimal(u"QtMinVenda"))
        qt = p.decimal(u"QtMinVenda");
    const bool diaEntrega = params_.isS(u"DiaEntrega");
    lblDt1->setVisible(diaEntrega);
    dt1->setVisible(diaEntrega);
    dt1->setDate(diaEntrega ? hoje().addDays(params_.integer(u"QtDiasEntrega")) : hoje());
    if (p.isS(u"Veiculo"))
        qt = Decimal(1);
    edtQt->setEnabled(!p.isS(u"Veiculo"));
    edtQt->setText(qtTexto(qt));
    totalItem_ = (precoProposto_ * qt).rounded(4);
    edtVlTotal->setText(FormatFloat(QStringLiteral("0.000"), totalItem_));
    mostraProduto();
    podeInserir(true);
    if (tipo != TipoPesquisa::Interno)
        edtVlUnitExit();
}

void TfrmVendaDeProdutos::mostraProduto()
{
    const Row& p = produto_;
    lblDescricao->setText(p.text(u"descricao"));
    lblEstoque->setText(qtTexto(p.decimal(u"qtestoque")));
    lblEstoqueFilial->setText(qtTexto(store_.estoqueFilial(int(p.integer(u"codprod")), filial())));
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

void TfrmVendaDeProdutos::limpaProduto()
{
    produto_ = Row();
    promocao_.reset();
    precoProposto_ = totalItem_ = precoQtde_ = Decimal();
    liberado_ = {};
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
    if (!pedidoAberto() || produto_.isEmpty())
        return;
    const Row& p = produto_;
    edtVlUnit->setEnabled(params_.text(u"AltPrecoUnitVenda") != u"N");
    const QString typed = edtQt->text().trimmed();
    if (typed.isEmpty() || LerNumero(typed) == Decimal(0))
        edtQt->setText(QStringLiteral("1"));
    auto q = lerQuantidade();
    if (!q)
        return;
    if (p.text(u"TipoFracionamento") == u"MEIA")
        q = pricing::ArredondaMeia(*q);
    const Decimal multiploAtacado = p.decimal(u"MultiploAtacado");
    if (!varejo() && multiploAtacado > Decimal(0) && !pricing::EhMultiplo(*q, multiploAtacado))
        ctx.prompter.warning(QStringLiteral("Quantidade não permitida para a venda de atacado"), kAtencao);
    const Decimal multiplo = p.decimal(u"MultiploVenda");
    if (multiplo > Decimal(0) && !pricing::EhMultiplo(*q, multiplo)) {
        ctx.prompter.warning(QStringLiteral("Quantidade não permitida para a venda deste produto"), kAtencao);
        q = pricing::ArredondaMultiplo(*q, multiplo);
    }
    edtQt->setText(qtTexto(*q));
    try {
        precoQtde_ = pricing::PrecoPorQuantidade(store_.niveisDePreco(int(p.integer(u"codprod"))), *q, precoProposto_);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler os preços por quantidade."), e);
        return;
    }
    if (precoQtde_ > Decimal(0))
        edtVlUnit->setText(FormatFloat(QStringLiteral("0.00"), precoQtde_));
    const auto preco = LerNumero(edtVlUnit->text());
    totalItem_ = (preco.value_or(Decimal()) * *q).rounded(4);
    edtVlTotal->setText(FormatFloat(QStringLiteral("0.000"), totalItem_));
    podeInserir(true);
}

void TfrmVendaDeProdutos::edtVlUnitExit()
{
    if (!pedidoAberto() || produto_.isEmpty())
        return;
    const QString typed = edtVlUnit->text().trimmed();
    if (typed.isEmpty() || LerNumero(typed) == Decimal(0))
        edtVlUnit->setText(QStringLiteral("1"));
    const auto p = lerPreco();
    const auto q = lerQuantidade();
    if (!p || !q)
        return;
    totalItem_ = (*p * *q).rounded(4);
    edtVlTotal->setText(FormatFloat(QStringLiteral("0.000"), totalItem_));
    podeInserir(true);
    CalculaMargem(true);
}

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

bool TfrmVendaDeProdutos::CalculaMargem(bool perguntar)
{
    const auto p = LerNumero(edtVlUnit->text().trimmed());
    const auto q = LerNumero(edtQt->text().trimmed());
    if (!p || !q || produto_.isEmpty())
        return false;
    const Decimal limite = params_.decimal(u"VlVendaComsimidor");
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
    margem_ = pricing::CalculaMargem(custoDe(produto_), *p, *q, taxaComissao_);
    const auto lib = pricing::PrecisaLiberar(margem_, *p, produto_.decimal(u"pmenor"), promocao_.has_value());
    const int codprod = int(produto_.integer(u"codprod"));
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
    liberado_ = {codprod, *p, *q};
    return true;
}

// ---------------------------------------------------------------- insertion

void TfrmVendaDeProdutos::btnInserirClick()
{
    if (edtCodfunc->text().trimmed().isEmpty())
        edtCodfunc->setText(QStringLiteral("0"));
    InsereItem();
}

// The checks of an insertion, in order; each refusal says why and writes
// nothing (but the shortage of a sold-out vehicle).
bool TfrmVendaDeProdutos::confereItem(int codprod, Decimal q, Row& prod)
{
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
    clienteLiberado_ = !(contas_.emAtraso > Decimal(0) && params_.text(u"VendeCliAtraso") == u"N");
    if (!clienteLiberado_) {
        ctx.prompter.warning(QStringLiteral("Este cliente está em atraso."), kAtencao);
        btnInserir->setEnabled(false);
        return false;
    }
    if (produto_.isS(u"CotrolIBAMA") && cli.text(u"RegIBAMA").trimmed().size() <= 3) {
        ctx.prompter.warning(QStringLiteral("Este produto é controlado pelo IBAMA e este cliente não tem Registro no IBAMA"), kAtencao);
        return false;
    }
    prod = store_.produtoPorCodigo(codprod);
    if (prod.isEmpty()) {
        ctx.prompter.warning(QStringLiteral("Verifique o campo de Código do Produto"), kAtencao);
        return false;
    }
    if (prod.isS(u"Veiculo")) {
        const Decimal disponivel = prod.decimal(u"qtestoque") - Decimal(qint64(store_.reservasDeTransferencia(filial())));
        if (q > disponivel) {
            const Row venda = store_.vendaDoVeiculo(codprod);
            if (venda.isEmpty())
                ctx.prompter.warning(QStringLiteral("Não há estoque para este produto. Experimente recalcular o estoque."), kAtencao);
            else
                ctx.prompter.info(QStringLiteral(" Este veículo foi vendido no dia ") + FormatarData(venda.date(u"dtpedido"))
                                      + QStringLiteral("\n no pedido: ") + venda.text(u"numped")
                                      + QStringLiteral("\n para o cliente: \n") + venda.text(u"cliente")
                                      + QStringLiteral(" código: ") + venda.text(u"codcli"),
                                  kAtencao);
            store_.registraRuptura(movimento(), codprod, codcli_, q, numped_);
            return false;
        }
    }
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
    if (ehConsumidor(codcli_) && pricing::ExcedeLimiteConsumidor(limite, totais_.totalLiquido, totalItem_)) {
        ctx.prompter.warning(QStringLiteral("Não posso continuar o valor permitido para venda CLIENTE CONSUMIDOR é :") + moeda(limite),
                             kAtencao);
        return false;
    }
    if (temComissao_ && edtCodfunc->text().trimmed() == u"0") {
        ctx.prompter.info(QStringLiteral("Por favor informe um vendedor antes de prosseguir."), kAtencao);
        return false;
    }
    rgFunc->setEnabled(false);
    if (params_.isS(u"VerEstoque") && prod.isS(u"revenda") && (prod.decimal(u"qtestoque") - q).isNegative()) {
        ctx.prompter.warning(QStringLiteral("Não há estoque suficiente."), kAtencao);
        btnInserir->setEnabled(false);
        return false;
    }
    return true;
}

bool TfrmVendaDeProdutos::InsereItem()
{
    if (!pedidoAberto() || produto_.isEmpty())
        return false;
    const auto q = lerQuantidade();
    if (!q)
        return false;
    const auto p = lerPreco();
    if (!p)
        return false;
    const int codprod = int(produto_.integer(u"codprod"));
    totalItem_ = (*p * *q).rounded(4);
    try {
        Row prod;
        if (!confereItem(codprod, *q, prod))
            return false;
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
        ItemPedido i;
        i.numped = numped_;
        i.codcli = codcli_;
        i.codprod = codprod;
        i.punit = *p;
        i.qt = *q;
        i.total = totalItem_;
        i.ptabela = produto_.decimal(u"pvenda");
        i.vldesc = i.ptabela - *p;
        i.pcusto = prod.decimal(u"pcusto");
        i.margem = margem_;
        i.vlcomissao = prod.decimal(u"percomis") > Decimal(0) ? *q * *p * taxa / Decimal(100) : Decimal();
        i.codfunc = edtCodfunc->text().toInt();
        i.orcamento = grpTipoPedido->checkedId() == kOrcamento;
        i.promocao = promocao_.has_value();
        i.und = prod.text(u"und");
        i.dtpreventrega = dt1->date();
        store_.insereItens({i}, movimento());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível inserir o item: nada foi gravado."), e);
        return false;
    }
    fimDoItem();
    return true;
}

bool TfrmVendaDeProdutos::insereCombo(const Rows& membros)
{
    // Components: no blocked, overdue, IBAMA, seller, stock or margin checks.
    std::vector<ItemPedido> itens;
    Decimal total;
    try {
        if (cliente_.isEmpty()) {
            ctx.prompter.warning(QStringLiteral("Você deve selecionar algum cliente antes de prosseguir"), kAtencao);
            return false;
        }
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
            const Decimal q = m.decimal(u"qtde");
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
            i.total = (i.punit * q).rounded(4);
            i.ptabela = i.punit;
            i.pcusto = prod.decimal(u"pcusto");
            const Row f = edtCodfunc->text().toInt() > 0 ? store_.funcionario(edtCodfunc->text().toInt()) : Row();
            const Decimal taxa = pricing::TaxaComissao(f.isEmpty() ? QString() : f.text(u"tipovendedor"), prod.decimal(u"percomis"),
                                                       prod.decimal(u"PerComissExt"));
            i.margem = pricing::CalculaMargem(custoDe(prod), i.punit, q, taxa);
            i.vlcomissao = prod.decimal(u"percomis") > Decimal(0) ? q * i.punit * taxa / Decimal(100) : Decimal();
            i.codfunc = edtCodfunc->text().toInt();
            i.orcamento = grpTipoPedido->checkedId() == kOrcamento;
            i.combo = true;
            i.und = prod.text(u"und");
            itens.push_back(i);
            total += i.total;
        }
        const Decimal limite = params_.decimal(u"VlVendaComsimidor");
        if (ehConsumidor(codcli_) && pricing::ExcedeLimiteConsumidor(limite, totais_.totalLiquido, total)) {
            ctx.prompter.warning(QStringLiteral("Não posso continuar o valor permitido para venda CLIENTE CONSUMIDOR é :") + moeda(limite),
                                 kAtencao);
            return false;
        }
        store_.insereItens(itens, movimento());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível inserir o combo: nada foi gravado."), e);
        return false;
    }
    fimDoItem();
    return true;
}

void TfrmVendaDeProdutos::fimDoItem()
{
    rgTipoPedido->setEnabled(false);
    edtCodCliente->setEnabled(false);
    limpaProduto();
    recarregaItens();
    atualizaTotais();
    mostraSaldo(totais_.totalLiquido);
    ConfereGrade();
    codigoConfirmado_ = false;
    edtCodProd->setFocus();
    edtCodProd->selectAll();
}

void TfrmVendaDeProdutos::ConfereGrade()
{
    if (itensModel->rowCount() == 0 || !params_.isS(u"vendaEmGrade"))
        return;
    try {
        const Row p = store_.produtoPorCodigo(itensModel->item(0, cCodigo)->text().toInt());
        if (p.isS(u"Calcados") && p.integer(u"codgrade") == 0)
            ctx.prompter.warning(QStringLiteral("Não foi vinculado grade com esse produto!\nFavor vincular no cadastro de produto"), kAtencao);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível conferir a grade do produto."), e);
    }
}

void TfrmVendaDeProdutos::CBComboClick()
{
    DBGridCombo->setVisible(CBCombo->isChecked());
    if (!CBCombo->isChecked())
        return;
    comboModel->removeRows(0, comboModel->rowCount());
    try {
        for (const Row& r : store_.combos()) {
            QList<QStandardItem*> l;
            for (const QString& t : {r.text(u"comboid"), r.text(u"combo"), r.text(u"codprod"), r.text(u"descricao"), qtTexto(r.decimal(u"Qtde"))})
                l << new QStandardItem(t);
            comboModel->appendRow(l);
        }
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível listar os combos."), e);
    }
}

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
        edtPercDesc->setText(perc ? FormatFloat(QStringLiteral("0.00"), *perc) : QString());
        carregando = false;
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível gravar o desconto."), e);
        return;
    }
    atualizaTotais();
    mostraSaldo(totais_.totalLiquido);
}

void TfrmVendaDeProdutos::edtPercDescExit()
{
    if (!pedidoAberto())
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
        edtPercDesc->setText(guardado ? FormatFloat(QStringLiteral("0.00"), *guardado) : QString());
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
        edtPercDesc->setText(QStringLiteral("0"));
    // The column shows the percentage accepted by the percentage step.
    percentualGlobal_ = Decimal();
    edtPercDescExit();
    mostrandoDescontoGlobal_ = true;
    DBGrid1->setColumnHidden(cDescGlobal, false);
    recarregaItens();
}

// ---------------------------------------------------------------- item panels

QWidget* TfrmVendaDeProdutos::montaPaineisItem()
{
    auto* w = new QWidget(Panel2);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);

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
    edtSubTotalAlteraProduto = campo(pnlEditaProduto, QStringLiteral("edtSubTotalAlteraProduto"), 0, 100);
    edtSubTotalAlteraProduto->setReadOnly(true);
    edtSubTotalAlteraProduto->setFocusPolicy(Qt::NoFocus);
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
    g->setColumnStretch(5, 1);
    pnlEditaProduto->hide();
    h->addWidget(pnlEditaProduto);
    return w;
}

// ---------------------------------------------------------------- SALVAR

void TfrmVendaDeProdutos::RecalculaItens()
{
    store_.recalculaItens(numped_);
    recarregaItens();
    DBGrid1->setColumnHidden(cDescGlobal, true);
    mostrandoDescontoGlobal_ = false;
}

// The checks of a save, in order; a refusal says why and the order stays open.
bool TfrmVendaDeProdutos::confereSalvar()
{
    if (!clienteLiberado_) {
        ctx.prompter.warning(QStringLiteral("Este cliente está em atraso."), kAtencao);
        return false;
    }
    if (ehConsumidor(codcli_) && tipoPedidoLetra() == u"O") {
        // A telephone: at least a three-digit number among the observation.
        QString digitos = SoNumeros(DBEdit1->text());
        while (digitos.startsWith(QLatin1Char('0')))
            digitos.remove(0, 1);
        if (digitos.size() < 3) {
            ctx.prompter.warning(
                QStringLiteral("Pedido em orçamento. Informe o telefone do cliente no campo de observação do pedido."), kAtencao);
            Button2Click();
            return false;
        }
    }
    RecalculaItens();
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
    if (!(totais_.totalReal > totais_.desconto)) {
        ctx.prompter.warning(QStringLiteral("O valor do desconto está igual ou maior que o valor dos itens."), kAtencao);
        return false;
    }
    return true;
}

QString TfrmVendaDeProdutos::logExclusao(const QString& fim) const
{
    return QStringLiteral("Pedido excluído pelo usuário: ") + ctx.sessao.login + QStringLiteral(". Esse pedido pertencia ao cliente ")
           + TirarAcentos(DBText6->text()) + QStringLiteral(" e era no valor de ")
           + FormatFloat(QStringLiteral("R$ ##,##0.00"), totais_.totalLiquido) + QLatin1Char(' ') + fim;
}

void TfrmVendaDeProdutos::btnSalvarClick()
{
    if (!pedidoAberto() || !btnSalvar->isEnabled())
        return;
    codigoConfirmado_ = false;
    const QString cnpj = ctx.empresa.has(u"cnpj") ? ctx.empresa.text(u"cnpj") : QString();
    try {
        store_.gravaCampo(numped_, SalesOrderStore::Campo::Obs2, DBEdit1->text().trimmed());
        if (!confereSalvar())
            return;
        Timer2->stop();
        recarregaItens();
        totais_ = store_.preparaFechamento(numped_, filial(), codcli_);
        atualizaTotais();
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível conferir o pedido para salvar."), e);
        return;
    }
    Panel6->hide();
    if (!ctx.prompter.ask(QStringLiteral("Deseja encerrar esse pedido?"), QStringLiteral("Pergunta")))
        return;

    SalesOrderStore::Fechamento f;
    try {
        if (store_.quantidadeItens(numped_) == 0) {
            if (ctx.prompter.ask(QStringLiteral("Este pedido não contém itens digitados. Deseja excluí-lo?"), kAtencao)) {
                store_.excluiPedidoVazio(
                    numped_, codcli_,
                    logExclusao(QStringLiteral("foi feito na rotina de pedido de vendas por que não existia itens ele foi deletado")));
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
        f.linhaPN = f.tipo == u"E" || params_.isS(u"VerEstoque");
        f.contaReceber = params_.isS(u"LancContReceberPedido") && f.tipo == u"I";
        f.codvendedor = edtCodfunc->text().toInt();
        f.totalLiquido = totais_.totalLiquido;
        f.religaCliente = ctx.settings.firmHas(QStringLiteral("religaClientePedido"), cnpj);
        f.gradeProducao = store_.temGradeProducao(numped_);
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
        return;
    }
    // Closed: from here the order belongs to its documents.
    const qint64 numped = numped_;
    limpaProduto();
    estadoOcioso();
    edtCodCliente->setEnabled(false);
    if (f.gradeProducao)
        documentos_->imprimirGrade(ctx, numped, this);
    documentos_->imprimir(ctx, numped, this);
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
    if (!pedidoAberto() || !btnCancelar->isEnabled())
        return;
    if (!ctx.prompter.ask(QStringLiteral("Deseja cancelar esse pedido?"), QStringLiteral("Pergunta")))
        return;
    atualizaTotais();
    try {
        store_.excluiPedido(numped_, codcli_, filial(),
                            logExclusao(QStringLiteral("foi feito na rotina de pedido de vendas, o usuario clicou em cancelar")));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível apagar o pedido: ele continua como estava."), e);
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

// ---------------------------------------------------------------- item grid menu

qint64 TfrmVendaDeProdutos::itemSelecionado() const
{
    QModelIndex i;
    if (DBGrid1->selectionModel() && !DBGrid1->selectionModel()->selectedRows().isEmpty())
        i = DBGrid1->selectionModel()->selectedRows().first();
    else
        i = DBGrid1->currentIndex();
    if (!i.isValid())
        return 0;
    return itensModel->item(i.row(), 0)->data(Qt::UserRole).toLongLong();
}

void TfrmVendaDeProdutos::selecionaItem(qint64 coditem)
{
    for (int r = 0; r < itensModel->rowCount(); ++r)
        if (itensModel->item(r, 0)->data(Qt::UserRole).toLongLong() == coditem) {
            DBGrid1->selectRow(r);
            return;
        }
}

void TfrmVendaDeProdutos::removeItem(bool ruptura)
{
    if (!pedidoAberto())
        return;
    atualizaTotais();
    const qint64 coditem = itemSelecionado();
    if (itensModel->rowCount() == 0 || coditem == 0) {
        ctx.prompter.info(QStringLiteral("Não itens a ser excluído"), kAtencao);
        return;
    }
    if (!ctx.prompter.ask(QStringLiteral("Deseja excluir esse item?"), kAtencao))
        return;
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
        return;
    }
    recarregaItens();
    atualizaTotais();
    mostraSaldo(totais_.totalLiquido);
    if (ruptura)
        verificaRupturas();
}

void TfrmVendaDeProdutos::ExcluirItem1Click() { removeItem(false); }
void TfrmVendaDeProdutos::Informarfalta1Click() { removeItem(true); }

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
        store_.lancaTroca(coditem);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível lançar a troca: o item ficou como estava."), e);
        return;
    }
    recarregaItens();
    atualizaTotais();
    mostraSaldo(totais_.totalLiquido);
    selecionaItem(coditem);
}

void TfrmVendaDeProdutos::atributo(SalesOrderStore::Atributo a, const QString& titulo, const QString& prompt)
{
    const qint64 coditem = itemSelecionado();
    if (!pedidoAberto() || coditem == 0)
        return;
    const auto typed = ctx.prompter.input(titulo, prompt);
    if (!typed)
        return;
    const QString v = TirarAcentos(typed->trimmed());
    const int limite = a == SalesOrderStore::Atributo::TextoImpressao ? 255 : 40;
    if (v.isEmpty() || v.size() > limite) {
        ctx.prompter.warning(QStringLiteral("Valor informado inválido"), kAtencao);
        return;
    }
    try {
        store_.gravaAtributo(coditem, a, v);
    } catch (const DbError& e) {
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
        totais_ = store_.itemSemComissao(numped_, coditem);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível tirar a comissão do item."), e);
        return;
    }
    recarregaItens();
    atualizaTotais();
    selecionaItem(coditem);
}

void TfrmVendaDeProdutos::AlterarQuantidade1Click()
{
    if (!pedidoAberto() || itemSelecionado() == 0)
        return;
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
    const auto q = LerNumero(edtAlteraQt->text().trimmed());
    if (!q || *q <= Decimal(0)) {
        ctx.prompter.warning(QStringLiteral("Quantidade inválida. Digite um número maior que zero."), kAtencao);
        edtAlteraQt->setFocus();
        return;
    }
    try {
        totais_ = store_.alteraQuantidade(numped_, coditem, *q, filial());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível alterar a quantidade: o item ficou como estava."), e);
        return;
    }
    recarregaItens();
    atualizaTotais();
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
    produtoAltera_ = Row();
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
    if (pnlEditaProduto->isHidden() && !destinoAlteraProduto_)
        return;
    const QString texto = edtCodigoAlteraProduto->text().trimmed();
    if (texto.isEmpty())
        return;
    try {
        const Row p = pricing::SoDigitos(texto) ? store_.produtoPorCodigo(texto.toInt()) : Row();
        if (p.isEmpty()) {
            // A name, or a code nobody has: the list hands its pick back here.
            destinoAlteraProduto_ = true;
            abreProcuraProduto(pricing::SoDigitos(texto) ? QString() : texto);
            destinoAlteraProduto_ = false;
            return;
        }
        produtoAltera_ = p;
        const Decimal punit = p.decimal(u"punit");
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

void TfrmVendaDeProdutos::edtQtAlteraProdutoExit()
{
    const auto q = LerNumero(edtQtAlteraProduto->text().trimmed());
    const auto p = LerNumero(edtVlUnitAlteraProduto->text().trimmed());
    if (q && p)
        edtSubTotalAlteraProduto->setText(FormatFloat(QStringLiteral("0.00"), (*q * *p).rounded(2)));
}

void TfrmVendaDeProdutos::AdvGlowButton1Click()
{
    const qint64 coditem = itemSelecionado();
    if (!pedidoAberto() || coditem == 0)
        return;
    const auto q = LerNumero(edtQtAlteraProduto->text().trimmed());
    const auto p = LerNumero(edtVlUnitAlteraProduto->text().trimmed());
    if (produtoAltera_.isEmpty() || produtoAltera_.text(u"codprod") != edtCodigoAlteraProduto->text().trimmed()) {
        ctx.prompter.warning(QStringLiteral("Verifique o campo de Código do Produto"), kAtencao);
        edtCodigoAlteraProduto->setFocus();
        return;
    }
    if (!q || *q <= Decimal(0) || !p || p->isNegative()) {
        ctx.prompter.warning(QStringLiteral("Quantidade ou valor unitário inválido."), kAtencao);
        return;
    }
    const Decimal subtotal = (*q * *p).rounded(2);
    try {
        totais_ = store_.alteraProduto(numped_, coditem, int(produtoAltera_.integer(u"codprod")), *q, *p, subtotal, filial());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível alterar o produto: o item ficou como estava."), e);
        return;
    }
    recarregaItens();
    atualizaTotais();
    mostraSaldo(totais_.totalLiquido);
    selecionaItem(coditem);
    pnlEditaProduto->hide();
    DBGrid1->setFocus();
}

// ---------------------------------------------------------------- shortages

void TfrmVendaDeProdutos::mostraRupturas(const Rows& rows)
{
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
