#include "frmCadastroProdutos.h"

#include "Formato.h"
#include "Prompter.h"
#include "frmPesquiPerfilProducao.h"
#include "frmPesquisaDepartamento.h"
#include "frmBuscaGrade.h"
#include "frmConsultaCadastro.h"
#include "frmProcModelo.h"
#include "frmProcNomenclatura.h"
#include "frmProcuraCFOP2.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kMascaraValor = QStringLiteral("#,##0.00##;-#,##0.00##");    // 4 places stored
const QString kMascaraPeso = QStringLiteral("#,##0.00####;-#,##0.00####");  // 6 places stored

// Installation switches by the company's tax id (settings firms/<name>).
const QString kFirmaSemCodFabricante = QStringLiteral("CadastroProdutosSemCodFabricante");
const QString kFirmaSemChecarReferencia = QStringLiteral("CadastroProdutosSemChecarReferencia");
const QString kFirmaUnidadeKilometro = QStringLiteral("CadastroProdutosUnidadeKilometro");

const QColor kAqua(0, 255, 255);

Decimal comoDecimal(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return Decimal::fromDouble(v.toDouble());
    return Decimal::fromSql(v.toString());
}

QVariant valorCi(const Produto& p, const QString& coluna)
{
    const auto it = p.constFind(coluna);
    if (it != p.cend())
        return *it;
    for (auto i = p.cbegin(); i != p.cend(); ++i)
        if (i.key().compare(coluna, Qt::CaseInsensitive) == 0)
            return i.value();
    return {};
}

void definirCi(Produto& p, const QString& coluna, const QVariant& v)
{
    for (auto i = p.begin(); i != p.end(); ++i)
        if (i.key().compare(coluna, Qt::CaseInsensitive) == 0) {
            i.value() = v;
            return;
        }
    p.insert(coluna, v);
}

QString textoDe(const Produto& p, const QString& coluna) { return valorCi(p, coluna).toString(); }

QLabel* rotuloDeValor(const QString& nome, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(nome);
    l->setMinimumWidth(60);
    l->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    return l;
}

}  // namespace

TfrmCadastroProdutos::TfrmCadastroProdutos(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Cadastro de Produtos"), parent), store_(context.db)
{
    setObjectName(QStringLiteral("TfrmCadastroProdutos"));
    montarBotoes();
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(montarListagem(), QStringLiteral("Listagem"));
    PageControl1->addTab(montarDetalhes(), QStringLiteral("Detalhes"));
    Panel2Layout->addWidget(PageControl1, 1);
    resize(1180, 860);

    tmrBusca_ = new QTimer(this);
    tmrBusca_->setSingleShot(true);
    tmrBusca_->setInterval(250);  // the list follows typing without a query per keystroke
    ligarSinais();

    // Optics shops pick a colour and a frame type.
    const bool otica = ctx.parametro(QStringLiteral("PedFabril")) == u"O";
    for (QWidget* w : {static_cast<QWidget*>(cbCor), static_cast<QWidget*>(cbTipoArmacao), lblCor_, lblArmacao_})
        w->setVisible(otica);
    const QString cnpj = ctx.empresa.has(u"cnpj") ? ctx.empresa.text(u"cnpj") : QString();
    DBGrid1->setColumnHidden(ProdutoListaModel::CodFabricante, ctx.settings.firmHas(kFirmaSemCodFabricante, cnpj));
    // Unit menus; one installation also sells by the kilometre.
    QVector<catalogo::Opcao> unidadesVenda = catalogo::Unidades();
    if (ctx.settings.firmHas(kFirmaUnidadeKilometro, cnpj))
        unidadesVenda.push_back(catalogo::UnidadeKilometro());
    mnuUnidadeVenda = menuDeCodigos(unidadesVenda, [this](const QString& u) { EscolheUnidadeVenda(u); });
    mnuUnidadeCompra = menuDeCodigos(catalogo::Unidades(), [this](const QString& u) { EscolheUnidadeCompra(u); });
    btnUnd->setMenu(mnuUnidadeVenda);
    btnUnCompra->setMenu(mnuUnidadeCompra);

    RadioGroup3->setValor(QStringLiteral("0"));
    RadioGroup1->setValor(QString());
    RadioGroup2->setValor(QString());
    PageControl1->setCurrentIndex(0);
    PageControl2->setCurrentIndex(DadosFiscais);
    carregarListas();
    aplicarEstado(Estado::Navegando);
    AtualizaLista();
    edtLocalizaProduto->setFocus();
}

// ------------------------------------------------------------------ layout

void TfrmCadastroProdutos::montarBotoes()
{
    auto botao = [this](const QString& nome, const QString& caption) {
        auto* b = new QPushButton(caption, Panel1);
        b->setObjectName(nome);
        b->setMinimumWidth(90);
        Panel1Layout->addWidget(b);
        return b;
    };
    btnNovo = botao(QStringLiteral("btnNovo"), QStringLiteral("Novo"));
    btnAlterar = botao(QStringLiteral("btnAlterar"), QStringLiteral("Editar"));
    btnSalvar = botao(QStringLiteral("btnSalvar"), QStringLiteral("Salvar"));
    btnCancelar = botao(QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"));
    btnExcluir = botao(QStringLiteral("btnExcluir"), QStringLiteral("Excluir"));
    Panel1Layout->addStretch();
    btnSair = botao(QStringLiteral("btnSair"), QStringLiteral("Sair [ESC]"));
    bindKey(Qt::Key_Escape, btnSair);
}

void TfrmCadastroProdutos::linha(QGridLayout* g, int row, int col, const QString& rotulo, QWidget* w, int span)
{
    auto* l = new QLabel(rotulo, w->parentWidget());
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setBuddy(w);
    g->addWidget(l, row, col);
    g->addWidget(w, row, col + 1, 1, span);
}

QWidget* TfrmCadastroProdutos::montarListagem()
{
    auto* pg = new QWidget;
    pg->setObjectName(QStringLiteral("tsListagem"));
    auto* v = new QVBoxLayout(pg);

    auto* busca = new QHBoxLayout;
    auto* lbl = new QLabel(QStringLiteral("Digite a descrição do produto: "), pg);
    edtLocalizaProduto = new QLineEdit(pg);
    edtLocalizaProduto->setObjectName(QStringLiteral("edtLocalizaProduto"));
    edtLocalizaProduto->setToolTip(QStringLiteral("ENTER para pesquisar"));
    edtLocalizaProduto->setMaxLength(120);
    lbl->setBuddy(edtLocalizaProduto);
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), pg);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    busca->addWidget(lbl);
    busca->addWidget(edtLocalizaProduto, 1);
    busca->addWidget(btnPesquisar);
    v->addLayout(busca);

    auto* filtros = new QHBoxLayout;
    RadioGroup3 = new GrupoOpcoes(QStringLiteral("Filtros:"),
                                  {{QStringLiteral("Descrição"), QStringLiteral("0")},
                                   {QStringLiteral("Cód. Interno"), QStringLiteral("1")},
                                   {QStringLiteral("Cód. Fabricante"), QStringLiteral("2")},
                                   {QStringLiteral("Cód. Barras"), QStringLiteral("3")},
                                   {QStringLiteral("Referência"), QStringLiteral("4")},
                                   {QStringLiteral("Aplicação"), QStringLiteral("5")},
                                   {QStringLiteral("Chassi"), QStringLiteral("6")},
                                   {QStringLiteral("Cor Veículo"), QStringLiteral("7")}},
                                  2, pg);
    RadioGroup3->setObjectName(QStringLiteral("RadioGroup3"));
    RadioGroup1 = new GrupoOpcoes(QStringLiteral("Tipo de Produto:"),
                                  {{QStringLiteral("Matéria-Prima"), QStringLiteral("S")},
                                   {QStringLiteral("Produto Inacabado"), QStringLiteral("I")},
                                   {QStringLiteral("Produto Final"), QStringLiteral("N")},
                                   {QStringLiteral("Todos"), QString()}},
                                  1, pg);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup2 = new GrupoOpcoes(QStringLiteral("Tipo de Produto:"),
                                  {{QStringLiteral("Serviço"), QStringLiteral("N")},
                                   {QStringLiteral("Mercadoria"), QStringLiteral("S")},
                                   {QStringLiteral("Imobilizado"), QStringLiteral("I")},
                                   {QStringLiteral("Todos"), QString()}},
                                  1, pg);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    filtros->addWidget(RadioGroup3);
    filtros->addWidget(RadioGroup1);
    filtros->addWidget(RadioGroup2);

    auto* caixa = new QGroupBox(pg);
    auto* g = new QGridLayout(caixa);
    g->setVerticalSpacing(2);
    auto check = [caixa](const QString& nome, const QString& caption) {
        auto* c = new QCheckBox(caption, caixa);
        c->setObjectName(nome);
        return c;
    };
    auto combo = [caixa](const QString& nome) {
        auto* c = new QComboBox(caixa);
        c->setObjectName(nome);
        c->setMinimumWidth(200);
        c->setEnabled(false);
        return c;
    };
    CheckBox1 = check(QStringLiteral("CheckBox1"), QStringLiteral("Somente com estoque"));
    CheckBox4 = check(QStringLiteral("CheckBox4"), QStringLiteral("Somente com estoque negativo"));
    CheckBox2 = check(QStringLiteral("CheckBox2"), QStringLiteral("Filtrar pela seção"));
    CheckBox3 = check(QStringLiteral("CheckBox3"), QStringLiteral("Filtrar pelo Departamento"));
    CheckBox9 = check(QStringLiteral("CheckBox9"), QStringLiteral("Filtrar por Marca"));
    CheckBox8 = check(QStringLiteral("CheckBox8"), QStringLiteral("Somente Produtos sem Marca"));
    CheckBox5 = check(QStringLiteral("CheckBox5"), QStringLiteral("Não Mostrar Excluídos"));
    CheckBox6 = check(QStringLiteral("CheckBox6"), QStringLiteral("Somente Produtos sem Descrição"));
    CheckBox7 = check(QStringLiteral("CheckBox7"), QStringLiteral("Não Mostrar Veículos Vendidos"));
    CheckBox5->setChecked(true);
    CheckBox7->setChecked(true);
    DBLookupComboBox1 = combo(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox2 = combo(QStringLiteral("DBLookupComboBox2"));
    DBLookupComboBox4 = combo(QStringLiteral("DBLookupComboBox4"));
    g->addWidget(CheckBox2, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Selecione a Seção:"), caixa), 0, 1);
    g->addWidget(DBLookupComboBox1, 0, 2);
    g->addWidget(CheckBox3, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Selecione o Departamento:"), caixa), 1, 1);
    g->addWidget(DBLookupComboBox2, 1, 2);
    g->addWidget(CheckBox9, 2, 0);
    g->addWidget(new QLabel(QStringLiteral("Selecione a Marca:"), caixa), 2, 1);
    g->addWidget(DBLookupComboBox4, 2, 2);
    g->addWidget(CheckBox1, 0, 3);
    g->addWidget(CheckBox4, 1, 3);
    g->addWidget(CheckBox8, 2, 3);
    g->addWidget(CheckBox5, 0, 4);
    g->addWidget(CheckBox6, 1, 4);
    g->addWidget(CheckBox7, 2, 4);
    filtros->addWidget(caixa, 1);
    v->addLayout(filtros);

    qryProd = new ProdutoListaModel(store_, this);
    DBGrid1 = new QTableView(pg);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(qryProd);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setAlternatingRowColors(false);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->horizontalHeader()->setSectionsClickable(false);
    const int larguras[] = {70, 120, 110, 460, 200, 90, 120, 90, 200};
    for (int i = 0; i < ProdutoListaModel::NColunas; ++i)
        DBGrid1->setColumnWidth(i, larguras[i]);
    for (int c : {ProdutoListaModel::Chassi, ProdutoListaModel::Cor, ProdutoListaModel::Aplicacao})
        DBGrid1->setColumnHidden(c, true);
    DBGrid1->horizontalHeader()->setSectionResizeMode(ProdutoListaModel::Descricao, QHeaderView::Stretch);
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    ExcluirProduto1 = new QAction(QStringLiteral("Excluir Produto"), DBGrid1);
    ExcluirProduto1->setObjectName(QStringLiteral("ExcluirProduto1"));
    RetirarExclusao1 = new QAction(QStringLiteral("Retirar Exclusão"), DBGrid1);
    RetirarExclusao1->setObjectName(QStringLiteral("RetirarExclusao1"));
    DBGrid1->addAction(ExcluirProduto1);
    DBGrid1->addAction(RetirarExclusao1);
    v->addWidget(DBGrid1, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Quantidade:"), pg));
    Label21 = new QLabel(pg);
    Label21->setObjectName(QStringLiteral("Label21"));
    Label21->setMinimumWidth(80);
    Label21->setStyleSheet(QStringLiteral("font-weight: bold;"));
    rodape->addWidget(Label21);
    rodape->addSpacing(20);
    const std::pair<const char*, const char*> legenda[] = {
        {"Matéria-Prima:", "color: blue;"}, {"Produto Inacabado:", "color: red;"}, {"Produto Final:", "color: black;"},
        {"Veículo Novo:", "background: yellow;"}};
    for (const auto& [texto, estilo] : legenda) {
        auto* l = new QLabel(QString::fromUtf8(texto) + QStringLiteral(" ■"), pg);
        l->setStyleSheet(QString::fromLatin1(estilo));
        rodape->addWidget(l);
        rodape->addSpacing(10);
    }
    rodape->addStretch();
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), pg);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    AdvGlowButton6 = new QPushButton(QStringLiteral("Consulta Cadastros"), pg);
    AdvGlowButton6->setObjectName(QStringLiteral("AdvGlowButton6"));
    rodape->addWidget(btnImprimir);
    rodape->addWidget(AdvGlowButton6);
    v->addLayout(rodape);
    return pg;
}

QLineEdit* TfrmCadastroProdutos::campoTexto(const QString& nome, const QString& coluna, const QString& rotulo, int maximo)
{
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    e->setMaxLength(maximo);
    ligar(e, coluna, Ligacao::Texto, rotulo);
    return e;
}

QLineEdit* TfrmCadastroProdutos::campoNumero(const QString& nome, const QString& coluna, const QString& rotulo,
                                             const QString& mascara)
{
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    e->setAlignment(Qt::AlignRight);
    e->setMaxLength(20);
    ligar(e, coluna, Ligacao::Numero, rotulo);
    ligacoes_.back().mascara = mascara;
    return e;
}

QLineEdit* TfrmCadastroProdutos::campoInteiro(const QString& nome, const QString& coluna, const QString& rotulo)
{
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    e->setMaxLength(9);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), e));
    ligar(e, coluna, Ligacao::Inteiro, rotulo);
    return e;
}

QLineEdit* TfrmCadastroProdutos::campoLeitura(const QString& coluna, const QString& rotulo)
{
    auto* e = new QLineEdit;
    e->setObjectName(QStringLiteral("edt") + coluna);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: #f0f0f0; }"));
    ligacoes_.push_back({e, coluna, Ligacao::Leitura, rotulo, {}, {}});
    return e;
}

QCheckBox* TfrmCadastroProdutos::campoFlag(const QString& nome, const QString& coluna, const QString& caption)
{
    auto* c = new QCheckBox(caption);
    c->setObjectName(nome);
    ligar(c, coluna, Ligacao::Flag, caption);
    return c;
}

void TfrmCadastroProdutos::ligar(QWidget* w, const QString& coluna, Ligacao::Tipo tipo, const QString& rotulo)
{
    ligacoes_.push_back({w, coluna, tipo, rotulo, {}, {}});
    entradas_.push_back(w);
}

QWidget* TfrmCadastroProdutos::montarDetalhes()
{
    auto* pg = new QWidget;
    pg->setObjectName(QStringLiteral("tsDetalhes"));
    auto* v = new QVBoxLayout(pg);
    v->addWidget(montarPrincipal());
    PageControl2 = new QTabWidget(pg);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    PageControl2->addTab(montarFiscais(), QStringLiteral("Dados Fiscais <F2>"));
    PageControl2->addTab(montarNCM(), QStringLiteral("Dados NCM <F3>"));
    PageControl2->addTab(montarECF(), QStringLiteral("Dados para ECF <F4>"));
    PageControl2->addTab(montarEstoques(), QStringLiteral("Detalhes de Estoques <F5>"));
    PageControl2->addTab(montarFoto(), QStringLiteral("Foto do Produto <F6>"));
    PageControl2->addTab(pgVeiculo_ = montarVeiculo(), QStringLiteral("Dados do Veículo <F8>"));
    PageControl2->addTab(montarPrecificacao(), QStringLiteral("Precificação <F9>"));
    PageControl2->setTabVisible(DadosVeiculo, false);
    v->addWidget(PageControl2, 1);
    return pg;
}

QWidget* TfrmCadastroProdutos::montarPrincipal()
{
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("pnlPrincipal"));
    auto* g = new QGridLayout(p);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(3);
    auto add = [p](QWidget* w) { w->setParent(p); return w; };
    auto caixa = [p](std::initializer_list<QWidget*> ws) {
        auto* c = new QWidget(p);
        auto* h = new QHBoxLayout(c);
        h->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : ws) {
            w->setParent(c);
            h->addWidget(w, qobject_cast<QLabel*>(w) ? 1 : 0);
        }
        return c;
    };

    DBText2 = rotuloDeValor(QStringLiteral("DBText2"), p);
    edtDescricao = campoTexto(QStringLiteral("edtDescricao"), QStringLiteral("descricao"), QStringLiteral("Produto:"), 120);
    linha(g, 0, 0, QStringLiteral("Código:"), DBText2);
    linha(g, 0, 2, QStringLiteral("Produto:"), add(edtDescricao), 3);

    edtSecao = campoInteiro(QStringLiteral("edtSecao"), QStringLiteral("codsecao"), QStringLiteral("Seção/Grupo:"));
    edtSecao->setMaximumWidth(70);
    btnProcuraDepartamentoProduto = new QPushButton(QStringLiteral("..."));
    btnProcuraDepartamentoProduto->setObjectName(QStringLiteral("btnProcuraDepartamentoProduto"));
    btnProcuraDepartamentoProduto->setToolTip(QStringLiteral("Procurar pelo departamento do produto"));
    btnProcuraDepartamentoProduto->setMaximumWidth(30);
    entradas_.push_back(btnProcuraDepartamentoProduto);
    DBText6 = rotuloDeValor(QStringLiteral("DBText6"), p);
    linha(g, 1, 0, QStringLiteral("Seção/Grupo:"), caixa({edtSecao, btnProcuraDepartamentoProduto, DBText6}));
    edtPeso = campoNumero(QStringLiteral("edtPeso"), QStringLiteral("peso"), QStringLiteral("Peso (KG):"), kMascaraPeso);
    linha(g, 1, 2, QStringLiteral("Peso (KG):"), add(edtPeso));
    DBLookupComboBox3 = new QComboBox;
    DBLookupComboBox3->setObjectName(QStringLiteral("DBLookupComboBox3"));
    ligar(DBLookupComboBox3, QStringLiteral("CodMarca"), Ligacao::ComboChave, QStringLiteral("Marca:"));
    linha(g, 1, 4, QStringLiteral("Marca:"), add(DBLookupComboBox3));

    edtEan13 = campoTexto(QStringLiteral("edtEan13"), QStringLiteral("ean13"), QStringLiteral("Código de Barras:"), 20);
    btnGerar = new QPushButton(QStringLiteral("Gerar EAN"));
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    linha(g, 2, 0, QStringLiteral("Código de Barras:"), caixa({edtEan13, btnGerar}));
    edtDun = campoTexto(QStringLiteral("edtDun"), QStringLiteral("codfabricante"), QStringLiteral("Código do Fabricante:"), 40);
    linha(g, 2, 2, QStringLiteral("Código do Fabricante:"), add(edtDun));
    edtReferencia = campoTexto(QStringLiteral("edtReferencia"), QStringLiteral("Referencia"), QStringLiteral("Referência:"), 40);
    linha(g, 2, 4, QStringLiteral("Referência:"), add(edtReferencia));

    edtCodModelo = campoInteiro(QStringLiteral("edtCodModelo"), QStringLiteral("CodModelo"), QStringLiteral("Modelo:"));
    edtCodModelo->setMaximumWidth(70);
    dbtxtsecao = rotuloDeValor(QStringLiteral("dbtxtsecao"), p);
    linha(g, 3, 0, QStringLiteral("Modelo:"), caixa({edtCodModelo, dbtxtsecao}));
    btnUnd = new QPushButton(QStringLiteral("..."));
    btnUnd->setObjectName(QStringLiteral("btnUnd"));
    btnUnd->setToolTip(QStringLiteral("Selecione a Unidade de Venda"));
    btnUnd->setMaximumWidth(44);
    entradas_.push_back(btnUnd);
    DBText24 = rotuloDeValor(QStringLiteral("DBText24"), p);
    // Picked from the unit menu, stored with the product.
    ligacoes_.push_back({DBText24, QStringLiteral("und"), Ligacao::Texto, QStringLiteral("Und. de Venda:"), {}, {}});
    linha(g, 3, 2, QStringLiteral("Und. de Venda:"), caixa({btnUnd, DBText24}));
    edtCubagem = campoNumero(QStringLiteral("edtCubagem"), QStringLiteral("cubagem"), QStringLiteral("Cubagem (M3):"), kMascaraPeso);
    linha(g, 3, 4, QStringLiteral("Cubagem (M3):"), add(edtCubagem));

    edtDescrResumida = campoTexto(QStringLiteral("edtDescrResumida"), QStringLiteral("DescrResumida"),
                                  QStringLiteral("Descrição Resumida do Produto para ECF:"), 40);
    linha(g, 4, 0, QStringLiteral("Descrição Resumida do Produto para ECF:"), add(edtDescrResumida), 3);
    DBEdit100000 = campoNumero(QStringLiteral("DBEdit100000"), QStringLiteral("punit"), QStringLiteral("Preço Venda:"), kMascaraValor);
    linha(g, 4, 4, QStringLiteral("Preço Venda:"), add(DBEdit100000));

    cbCor = new QComboBox;
    cbCor->setObjectName(QStringLiteral("cbCor"));
    ligar(cbCor, QStringLiteral("cor"), Ligacao::ComboTexto, QStringLiteral("Cor do Produto:"));
    cbTipoArmacao = new QComboBox;
    cbTipoArmacao->setObjectName(QStringLiteral("cbTipoArmacao"));
    cbTipoArmacao->addItem(QString());
    for (const QString& t : catalogo::TiposArmacao())
        cbTipoArmacao->addItem(t);
    ligar(cbTipoArmacao, QStringLiteral("TipoArmacao"), Ligacao::ComboTexto, QStringLiteral("Tipo Armação:"));
    linha(g, 5, 0, QStringLiteral("Cor do Produto:"), add(cbCor));
    lblCor_ = g->itemAtPosition(5, 0)->widget();
    linha(g, 5, 2, QStringLiteral("Tipo Armação:"), add(cbTipoArmacao));
    lblArmacao_ = g->itemAtPosition(5, 2)->widget();

    // Kind groups.
    auto* grupos = new QWidget(p);
    auto* hg = new QHBoxLayout(grupos);
    hg->setContentsMargins(0, 0, 0, 0);
    rdRevenda = new GrupoOpcoes(QStringLiteral("Tipo:"), catalogo::OpcoesRevenda(), 3, grupos);
    rdRevenda->setObjectName(QStringLiteral("rdRevenda"));
    rgMateria = new GrupoOpcoes(QStringLiteral("Tipo de Produto:"), catalogo::OpcoesMateriaPrima(), 1, grupos);
    rgMateria->setObjectName(QStringLiteral("rgMateria"));
    DBRadioGroup4 = new GrupoOpcoes(QStringLiteral("Importado:"), catalogo::OpcoesImportado(), 1, grupos);
    DBRadioGroup4->setObjectName(QStringLiteral("DBRadioGroup4"));
    rgFracao = new GrupoOpcoes(QStringLiteral("Tipo de Facionamento:"), catalogo::OpcoesFracionamento(), 1, grupos);
    rgFracao->setObjectName(QStringLiteral("rgFracao"));
    for (auto [gr, col] : {std::pair{rdRevenda, "revenda"}, {rgMateria, "materiaprima"}, {DBRadioGroup4, "importado"},
                           {rgFracao, "TipoFracionamento"}}) {
        ligar(gr, QString::fromLatin1(col), Ligacao::Opcoes, gr->title());
        hg->addWidget(gr);
    }

    // Prices by size and gold.
    auto* tamanhos = new QGroupBox(QStringLiteral("Tamanhos:"), grupos);
    auto* gt = new QGridLayout(tamanhos);
    gt->setVerticalSpacing(2);
    edtP = campoNumero(QStringLiteral("edtP"), QStringLiteral("punitp"), QStringLiteral("Tamanho P:"), kMascaraValor);
    edtM = campoNumero(QStringLiteral("edtM"), QStringLiteral("punitm"), QStringLiteral("Tamanho M:"), kMascaraValor);
    edtG = new QLineEdit;  // shows punit, like "Preço Venda:"
    edtG->setObjectName(QStringLiteral("edtG"));
    edtG->setAlignment(Qt::AlignRight);
    edtG->setMaxLength(20);
    entradas_.push_back(edtG);
    edtGG = campoNumero(QStringLiteral("edtGG"), QStringLiteral("punitgg"), QStringLiteral("Tamanho GG:"), kMascaraValor);
    DBEdit15 = campoNumero(QStringLiteral("DBEdit15"), QStringLiteral("qtFatias"), QStringLiteral("Quantidade Fatias"), kMascaraValor);
    DBCheckBox5 = campoFlag(QStringLiteral("DBCheckBox5"), QStringLiteral("pizza"), QStringLiteral("Pizza"));
    for (QWidget* w : {static_cast<QWidget*>(edtP), static_cast<QWidget*>(edtM), static_cast<QWidget*>(edtG),
                       static_cast<QWidget*>(edtGG), static_cast<QWidget*>(DBEdit15), static_cast<QWidget*>(DBCheckBox5)})
        w->setParent(tamanhos);
    linha(gt, 0, 0, QStringLiteral("Tamanho P:"), edtP);
    linha(gt, 0, 2, QStringLiteral("Tamanho M:"), edtM);
    linha(gt, 1, 0, QStringLiteral("Tamanho G:"), edtG);
    linha(gt, 1, 2, QStringLiteral("Tamanho GG:"), edtGG);
    linha(gt, 2, 0, QStringLiteral("Quantidade Fatias"), DBEdit15);
    gt->addWidget(DBCheckBox5, 2, 3);
    hg->addWidget(tamanhos);

    GroupBox1 = new QGroupBox(QStringLiteral("Ouro:"), grupos);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* go = new QGridLayout(GroupBox1);
    edtPesoAU = campoNumero(QStringLiteral("edtPesoAU"), QStringLiteral("PesoAU"), QStringLiteral("Peso em Gramas:"), kMascaraPeso);
    edtPesoAU->setToolTip(QStringLiteral("Informe o pêso da peça em gramas."));
    edtPesoAU->setParent(GroupBox1);
    edtPesoAU->setMinimumWidth(90);
    cbOuro = campoFlag(QStringLiteral("cbOuro"), QStringLiteral("Ouro"), QStringLiteral("Peça em Ouro 18K"));
    cbOuro->setParent(GroupBox1);
    linha(go, 0, 0, QStringLiteral("Peso em Gramas:"), edtPesoAU);
    go->addWidget(cbOuro, 1, 0, 1, 2);
    hg->addWidget(GroupBox1);
    g->addWidget(grupos, 6, 0, 1, 6);

    // Flags.
    auto* flags = new QWidget(p);
    auto* gf = new QGridLayout(flags);
    gf->setContentsMargins(0, 0, 0, 0);
    gf->setVerticalSpacing(0);
    const std::tuple<QCheckBox**, const char*, const char*, const char*> fs[] = {
        {&cbLente, "cbLente", "Lente", "Lente"},
        {&cbMontagem, "cbMontagem", "prodMontado", "Montagem"},
        {&cbEnviaTablet, "cbEnviaTablet", "EnviaTablet", "Envia Tablet"},
        {&cbIbama, "cbIbama", "CotrolIBAMA", "Contr. IBAMA"},
        {&cbVeiculo, "cbVeiculo", "Veiculo", "Veículo"},
        {&cbExcluido, "cbExcluido", "Excluido", "Excluído"},
        {&cbTabPreco, "cbTabPreco", "TabPreco", "Tabela de Preços"},
        {&cbCalcados, "cbCalcados", "Calcados", "Calçados"},
        {&cbForaDeLinha, "cbForaDeLinha", "foradelinha", "Fora de Linha"},
        {&cbAcessorio, "cbAcessorio", "acessorio", "Acessório"},
        {&cbProducaoPropria, "cbProducaoPropria", "ProducPropria", "Produção Própria"},
        {&cbSeparacao, "cbSeparacao", "Separacao", "Enviar para Separação"},
        {&cbInseticida, "cbInseticida", "Inseticida", "Inseticida"}};
    int i = 0;
    for (const auto& [ptr, nome, col, caption] : fs) {
        *ptr = campoFlag(QString::fromLatin1(nome), QString::fromLatin1(col), QString::fromUtf8(caption));
        (*ptr)->setParent(flags);
        gf->addWidget(*ptr, i / 7, i % 7);
        ++i;
    }
    g->addWidget(flags, 7, 0, 1, 6);
    for (int c : {1, 3, 5})
        g->setColumnStretch(c, 1);
    return p;
}

QLineEdit* TfrmCadastroProdutos::campoEscolhido(const QString& coluna, const QString& rotulo, int largura)
{
    QLineEdit* e = campoTexto(QStringLiteral("edt") + coluna, coluna, rotulo, 10);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignCenter);
    e->setFixedWidth(largura);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: #f0f0f0; font-weight: bold; }"));
    return e;
}

QComboBox* TfrmCadastroProdutos::campoLista(const QString& nome, const QString& coluna, const QString& rotulo,
                                            const QVector<catalogo::Opcao>& opcoes, const QString& vazio)
{
    auto* cb = new QComboBox;
    cb->setObjectName(nome);
    cb->addItem(vazio, QString());
    for (const catalogo::Opcao& o : opcoes)
        cb->addItem(o.caption, o.valor);
    cb->setMaxVisibleItems(20);
    ligar(cb, coluna, Ligacao::ComboValor, rotulo);
    return cb;
}

QMenu* TfrmCadastroProdutos::menuDeCodigos(const QVector<catalogo::Opcao>& opcoes,
                                           std::function<void(const QString&)> escolha, bool comNome)
{
    auto* m = new QMenu(this);
    for (const catalogo::Opcao& o : opcoes) {
        QAction* a = m->addAction(comNome ? o.caption : o.valor);
        a->setData(o.valor);
        connect(a, &QAction::triggered, this, [escolha, v = o.valor] { escolha(v); });
    }
    return m;
}

QWidget* TfrmCadastroProdutos::montarFiscais()
{
    auto* pg = new QWidget;
    auto* v = new QVBoxLayout(pg);
    auto* csts = new QHBoxLayout;
    const QString dica = QStringLiteral("Selecione o CST correspondente");
    auto botao = [&](QPushButton*& b, const QString& nome, const QString& caption, QMenu* menu) {
        b = new QPushButton(caption);
        b->setObjectName(nome);
        b->setToolTip(dica);
        b->setMinimumWidth(80);
        b->setMenu(menu);
        entradas_.push_back(b);
        return b;
    };
    using LinhaCst = std::tuple<QPushButton*, QLineEdit*, const QVector<catalogo::Opcao>*>;
    auto grupoCst = [&](const QString& titulo, std::initializer_list<LinhaCst> linhas) {
        auto* gb = new QGroupBox(titulo, pg);
        auto* g = new QGridLayout(gb);
        g->setVerticalSpacing(4);
        int r = 0;
        for (const auto& [b, e, opcoes] : linhas) {
            b->setParent(gb);
            e->setParent(gb);
            // The meaning of the code beside it, from the menu's own caption.
            auto* l = new QLabel(gb);
            l->setObjectName(QStringLiteral("lbl") + e->objectName().mid(3));
            l->setStyleSheet(QStringLiteral("color: navy;"));
            l->setMinimumWidth(100);
            l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // long captions are cut, not the page widened
            connect(e, &QLineEdit::textChanged, l, [l, ops = opcoes](const QString& t) {
                QString d;
                for (const catalogo::Opcao& o : *ops)
                    if (o.valor == t.trimmed())
                        d = o.caption.mid(o.caption.indexOf(u')') + 1).trimmed();
                l->setText(d);
                l->setToolTip(d);
            });
            g->addWidget(b, r, 0);
            g->addWidget(e, r, 1);
            g->addWidget(l, r, 2);
            ++r;
        }
        g->setColumnStretch(2, 1);
        return gb;
    };
    edtcstEnt = campoEscolhido(QStringLiteral("cstEnt"), QStringLiteral("ICMS:"), 50);
    edtCSTIPIEnt = campoEscolhido(QStringLiteral("CSTIPIEnt"), QStringLiteral("IPI:"), 50);
    edtCSTPisEnt = campoEscolhido(QStringLiteral("CSTPisEnt"), QStringLiteral("Pis:"), 50);
    edtCSTCofinsEnt = campoEscolhido(QStringLiteral("CSTCofinsEnt"), QStringLiteral("Cofins:"), 50);
    edtcst = campoEscolhido(QStringLiteral("cst"), QStringLiteral("ICMS:"), 50);
    edtCSTIPISai = campoEscolhido(QStringLiteral("CSTIPISai"), QStringLiteral("IPI:"), 50);
    edtCSTPisSai = campoEscolhido(QStringLiteral("CSTPisSai"), QStringLiteral("Pis:"), 50);
    edtCSTCofinsSai = campoEscolhido(QStringLiteral("CSTCofinsSai"), QStringLiteral("Cofins:"), 50);
    QMenu* pisCofinsEnt = menuDeCodigos(catalogo::CstPisCofins(), [this](const QString& c) { EscolheCstPisCofinsEntrada(c); });
    QMenu* pisCofinsSai = menuDeCodigos(catalogo::CstPisCofins(), [this](const QString& c) { EscolheCstPisCofinsSaida(c); });
    csts->addWidget(grupoCst(QStringLiteral("Entrada"),
        {{botao(btnIcmsEnt, QStringLiteral("btnIcmsEnt"), QStringLiteral("ICMS:"),
                menuDeCodigos(catalogo::CstIcms(), [this](const QString& c) { EscolheCstIcmsEntrada(c); })), edtcstEnt,
          &catalogo::CstIcms()},
         {botao(btnIpiEnt, QStringLiteral("btnIpiEnt"), QStringLiteral("IPI:"),
                menuDeCodigos(catalogo::CstIpiEntrada(), [this](const QString& c) { EscolheCstIpiEntrada(c); })), edtCSTIPIEnt,
          &catalogo::CstIpiEntrada()},
         {botao(btnPisEnt, QStringLiteral("btnPisEnt"), QStringLiteral("Pis:"), pisCofinsEnt), edtCSTPisEnt, &catalogo::CstPisCofins()},
         {botao(btnCofinsEnt, QStringLiteral("btnCofinsEnt"), QStringLiteral("Cofins:"), pisCofinsEnt), edtCSTCofinsEnt, &catalogo::CstPisCofins()}}));
    csts->addWidget(grupoCst(QStringLiteral("Saída"),
        {{botao(btnIcmsSai, QStringLiteral("btnIcmsSai"), QStringLiteral("ICMS:"),
                menuDeCodigos(catalogo::CstIcms(), [this](const QString& c) { EscolheCstIcmsSaida(c); })), edtcst,
          &catalogo::CstIcms()},
         {botao(btnIpiSai, QStringLiteral("btnIpiSai"), QStringLiteral("IPI:"),
                menuDeCodigos(catalogo::CstIpiSaida(), [this](const QString& c) { EscolheCstIpiSaida(c); })), edtCSTIPISai,
          &catalogo::CstIpiSaida()},
         {botao(btnPisSai, QStringLiteral("btnPisSai"), QStringLiteral("Pis:"), pisCofinsSai), edtCSTPisSai, &catalogo::CstPisCofins()},
         {botao(btnCofinsSai, QStringLiteral("btnCofinsSai"), QStringLiteral("Cofins:"), pisCofinsSai), edtCSTCofinsSai, &catalogo::CstPisCofins()}}));

    // CFOPs, nature of revenue and the accounting group.
    auto* gbCodigos = new QGroupBox(QStringLiteral("CFOP e Natureza da Receita"), pg);
    auto* gc = new QGridLayout(gbCodigos);
    gc->setVerticalSpacing(4);
    auto digitos = [](QLineEdit* e, int n) {
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(n)), e));
        e->setMaximumWidth(90);
    };
    edtCFOPVenda = campoTexto(QStringLiteral("edtCFOPVenda"), QStringLiteral("CFOPVenda"),
                              QStringLiteral("CFOP Venda dentro do Estado"), 4);
    digitos(edtCFOPVenda, 4);
    btnProcuraCFOP = new QPushButton(QStringLiteral("..."), gbCodigos);
    btnProcuraCFOP->setObjectName(QStringLiteral("btnProcuraCFOP"));
    btnProcuraCFOP->setToolTip(QStringLiteral("Busca CFOP"));
    btnProcuraCFOP->setMaximumWidth(30);
    entradas_.push_back(btnProcuraCFOP);
    lblCFOPVenda = rotuloDeValor(QStringLiteral("lblCFOPVenda"), gbCodigos);
    lblCFOPVenda->setWordWrap(true);
    edtCFOPEntrada = campoTexto(QStringLiteral("edtCFOPEntrada"), QStringLiteral("CFOPEntrada"),
                                QStringLiteral("CFOP Entrada dentro do Estado"), 4);
    digitos(edtCFOPEntrada, 4);
    edtNatReceita = campoTexto(QStringLiteral("edtNatReceita"), QStringLiteral("NatReceita"),
                               QStringLiteral("Nat.Receita PIS/Cofins"), 3);
    digitos(edtNatReceita, 3);
    edtGrupoFortes = campoTexto(QStringLiteral("edtGrupoFortes"), QStringLiteral("GrupoFortes"),
                                QStringLiteral("Cod.Grupo Fortes"), 20);
    edtGrupoFortes->setMaximumWidth(160);
    for (QWidget* w : {static_cast<QWidget*>(edtCFOPVenda), static_cast<QWidget*>(edtCFOPEntrada),
                       static_cast<QWidget*>(edtNatReceita), static_cast<QWidget*>(edtGrupoFortes)})
        w->setParent(gbCodigos);
    auto* cfop = new QWidget(gbCodigos);
    auto* hc = new QHBoxLayout(cfop);
    hc->setContentsMargins(0, 0, 0, 0);
    edtCFOPVenda->setParent(cfop);
    btnProcuraCFOP->setParent(cfop);
    hc->addWidget(edtCFOPVenda);
    hc->addWidget(btnProcuraCFOP);
    hc->addStretch();
    linha(gc, 0, 0, QStringLiteral("CFOP Venda dentro do Estado"), cfop);
    gc->addWidget(lblCFOPVenda, 1, 1, 1, 3);
    linha(gc, 0, 2, QStringLiteral("CFOP Entrada dentro do Estado"), edtCFOPEntrada);
    linha(gc, 2, 0, QStringLiteral("Nat.Receita PIS/Cofins"), edtNatReceita);
    linha(gc, 2, 2, QStringLiteral("Cod.Grupo Fortes"), edtGrupoFortes);
    gc->setColumnStretch(1, 1);
    gc->setColumnStretch(3, 1);

    // Substitution tax and the units of the state reports.
    auto* gbListas = new QGroupBox(QStringLiteral("Substituição Tributária e Unidades de Medida"), pg);
    auto* gl = new QGridLayout(gbListas);
    gl->setVerticalSpacing(4);
    const std::tuple<QComboBox**, const char*, const char*, const QVector<catalogo::Opcao>*> listas[] = {
        {&cbModBCST, "ModBCST", "Modalidade ST:", &catalogo::OpcoesModBCST()},
        {&cbTipoRecolhimento, "TipoRecolhimento", "Tipo de Recolhimento:", &catalogo::OpcoesTipoRecolhimento()},
        {&cbTipoTributacao, "TipoTributacao", "Tipo de Tributação:", &catalogo::OpcoesTipoTributacao()},
        {&cbTipoSubstituicao, "TipoSubstituicao", "Tipo de Substituição:", &catalogo::OpcoesTipoSubstituicao()},
        {&cbUndMedCENFOP, "UndMedCENFOP", "Unidade de Medida do CENFOP:", &catalogo::OpcoesUndMedCENFOP()},
        {&cbUndMedDIEF, "UndMedDIEF", "Unidade de Medida da DIEF:", &catalogo::OpcoesUndMedDIEF()}};
    int i = 0;
    for (const auto& [ptr, col, rot, opcoes] : listas) {
        *ptr = campoLista(QStringLiteral("cb") + QString::fromLatin1(col), QString::fromLatin1(col),
                          QString::fromUtf8(rot), *opcoes);
        (*ptr)->setParent(gbListas);
        (*ptr)->setMinimumWidth(200);
        linha(gl, i / 2, (i % 2) * 2, QString::fromUtf8(rot), *ptr);
        ++i;
    }
    gl->setColumnStretch(1, 1);
    gl->setColumnStretch(3, 1);

    v->addLayout(csts);
    v->addWidget(gbCodigos);
    v->addWidget(gbListas);
    v->addStretch();
    return pg;
}

QWidget* TfrmCadastroProdutos::montarNCM()
{
    auto* pg = new QWidget;
    auto* g = new QGridLayout(pg);
    g->setVerticalSpacing(6);
    edtNomenclaturaMercosul = campoTexto(QStringLiteral("edtNomenclaturaMercosul"), QStringLiteral("NomenclaturaMercosul"),
                                         QStringLiteral("Nomenclatura do Mercosul:"), 10);
    edtNomenclaturaMercosul->setMaximumWidth(110);
    btnProcuraNCM = new QPushButton(QStringLiteral("..."));
    btnProcuraNCM->setObjectName(QStringLiteral("btnProcuraNCM"));
    btnProcuraNCM->setToolTip(QStringLiteral("Procura da Nomenclatura do Mercosul"));
    btnProcuraNCM->setMaximumWidth(30);
    entradas_.push_back(btnProcuraNCM);
    // The genus follows the NCM: shown, stored, never typed.
    edtcodgenero = new QLineEdit;
    edtcodgenero->setObjectName(QStringLiteral("edtcodgenero"));
    edtcodgenero->setReadOnly(true);
    edtcodgenero->setFocusPolicy(Qt::NoFocus);
    edtcodgenero->setMaximumWidth(60);
    edtcodgenero->setStyleSheet(QStringLiteral("QLineEdit { background: #f0f0f0; }"));
    ligacoes_.push_back({edtcodgenero, QStringLiteral("codgenero"), Ligacao::Inteiro,
                         QStringLiteral("Código do Gênero  :"), {}, {}});
    // Shown from the NCM and genus rows, not from the product.
    auto info = [this](const QString& nome) {
        QLineEdit* e = campoLeitura(nome, QString());
        ligacoes_.pop_back();
        return e;
    };
    edtNomeNCM = info(QStringLiteral("NomeNCM"));
    edtCEST = info(QStringLiteral("CEST"));
    edtCEST->setMaximumWidth(110);
    edtgenero = info(QStringLiteral("genero"));
    auto* ncm = new QWidget(pg);
    auto* h = new QHBoxLayout(ncm);
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : {static_cast<QWidget*>(edtNomenclaturaMercosul), static_cast<QWidget*>(btnProcuraNCM)}) {
        w->setParent(ncm);
        h->addWidget(w);
    }
    for (QLineEdit* e : {edtNomeNCM, edtCEST, edtcodgenero, edtgenero})
        e->setParent(pg);
    linha(g, 0, 0, QStringLiteral("Nomenclatura do Mercosul:"), ncm);
    g->addWidget(edtNomeNCM, 0, 2);
    linha(g, 1, 0, QStringLiteral("CEST:"), edtCEST);
    linha(g, 2, 0, QStringLiteral("Código do Gênero  :"), edtcodgenero);
    g->addWidget(edtgenero, 2, 2);
    g->setColumnStretch(2, 1);
    g->setRowStretch(3, 1);
    return pg;
}

QWidget* TfrmCadastroProdutos::montarECF()
{
    auto* pg = new QWidget;
    auto* g = new QGridLayout(pg);
    g->setVerticalSpacing(6);
    cbTributECF = campoLista(QStringLiteral("cbTributECF"), QStringLiteral("TributECF"), QStringLiteral("Tributação ECF:"),
                             catalogo::OpcoesTributECF());
    cbTIPO_ITEM = campoLista(QStringLiteral("cbTIPO_ITEM"), QStringLiteral("TIPO_ITEM"),
                             QStringLiteral("Identificação do Item:"), catalogo::OpcoesTipoItem());
    cbPesoVariavel = campoLista(QStringLiteral("cbPesoVariavel"), QStringLiteral("PesoVariavel"),
                                QStringLiteral("Tipo de Peso:"), catalogo::OpcoesPesoVariavel());
    // The list "CST" is another way to pick the exit ICMS code of "Dados Fiscais".
    cbCST = new QComboBox;
    cbCST->setObjectName(QStringLiteral("cbCST"));
    cbCST->addItem(QString(), QString());
    for (const catalogo::Opcao& o : catalogo::ListaCst())
        cbCST->addItem(o.caption, o.valor);
    entradas_.push_back(cbCST);
    cbEnviaBalanca = campoFlag(QStringLiteral("cbEnviaBalanca"), QStringLiteral("EnviaBalanca"),
                               QStringLiteral("Enviar para Balança"));
    int r = 0;
    for (const auto& [w, rot] : {std::pair<QWidget*, const char*>{cbTributECF, "Tributação ECF:"},
                                 {cbCST, "CST"},
                                 {cbTIPO_ITEM, "Identificação do Item:"},
                                 {cbPesoVariavel, "Tipo de Peso:"}}) {
        w->setParent(pg);
        w->setMinimumWidth(320);
        linha(g, r++, 0, QString::fromUtf8(rot), w);
    }
    cbEnviaBalanca->setParent(pg);
    g->addWidget(cbEnviaBalanca, r++, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(r, 1);
    return pg;
}

QWidget* TfrmCadastroProdutos::montarEstoques()
{
    auto* pg = new QWidget;
    auto* g = new QGridLayout(pg);
    g->setVerticalSpacing(3);
    int r = 0, c = 0;
    auto add = [&](const QString& rot, QWidget* w) {
        w->setParent(pg);
        linha(g, r, c, rot, w);
        c += 2;
        if (c >= 8) {
            c = 0;
            ++r;
        }
    };
    add(QStringLiteral("Estoque Ideal:"), campoNumero(QStringLiteral("edtEstoqueIdeal"), QStringLiteral("estoqueideal"), QStringLiteral("Estoque Ideal:"), kMascaraValor));
    add(QStringLiteral("Estoque Mínimo:"), campoNumero(QStringLiteral("edtEstoqueMinimo"), QStringLiteral("estoqueminimo"), QStringLiteral("Estoque Mínimo:"), kMascaraValor));
    add(QStringLiteral("Prazo Ent. Fornec.:"), campoInteiro(QStringLiteral("edtPrazoEntrega"), QStringLiteral("PrazoFonecEntrega"), QStringLiteral("Prazo Ent. Fornec.:")));
    add(QStringLiteral("Qt. Min. Venda:"), edtQtMinVenda = campoNumero(QStringLiteral("edtQtMinVenda"), QStringLiteral("QtMinVenda"), QStringLiteral("Qt. Min. Venda:"), kMascaraValor));
    add(QStringLiteral("Dias Garantia:"), campoInteiro(QStringLiteral("edtDiasGarantia"), QStringLiteral("DiasGarantia"), QStringLiteral("Dias Garantia:")));
    for (const auto& [col, rot] : {std::pair{"dtcadastro", "Data Cadastro:"}, {"dtultcompra", "Data Última Compra:"},
                                   {"dtultvenda", "Data Última Venda:"}})
        add(QString::fromUtf8(rot), campoLeitura(QString::fromLatin1(col), QString::fromUtf8(rot)));

    edtPerfilProd = campoInteiro(QStringLiteral("edtPerfilProd"), QStringLiteral("perfilprod"), QStringLiteral("Perfil de Produção:"));
    edtPerfilProd->setMaximumWidth(70);
    btnProcuraPerfil = new QPushButton(QStringLiteral("..."));
    btnProcuraPerfil->setObjectName(QStringLiteral("btnProcuraPerfil"));
    btnProcuraPerfil->setMaximumWidth(30);
    entradas_.push_back(btnProcuraPerfil);
    lblPerfil = rotuloDeValor(QStringLiteral("lblPerfil"), pg);
    auto* perfil = new QWidget;
    auto* hp = new QHBoxLayout(perfil);
    hp->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : {static_cast<QWidget*>(edtPerfilProd), static_cast<QWidget*>(btnProcuraPerfil), static_cast<QWidget*>(lblPerfil)}) {
        w->setParent(perfil);
        hp->addWidget(w, w == lblPerfil ? 1 : 0);
    }
    add(QStringLiteral("Tempo Produção:"), campoNumero(QStringLiteral("edtTempoProducao"), QStringLiteral("TempoProducao"), QStringLiteral("Tempo Produção:"), kMascaraValor));
    edtCodGrade = campoInteiro(QStringLiteral("edtCodGrade"), QStringLiteral("codgrade"), QStringLiteral("Código da Grade:"));
    edtCodGrade->setMaximumWidth(70);
    lblGrade = rotuloDeValor(QStringLiteral("lblGrade"), pg);
    auto* grade = new QWidget;
    auto* hgr = new QHBoxLayout(grade);
    hgr->setContentsMargins(0, 0, 0, 0);
    edtCodGrade->setParent(grade);
    lblGrade->setParent(grade);
    hgr->addWidget(edtCodGrade);
    hgr->addWidget(lblGrade, 1);
    add(QStringLiteral("Código da Grade:"), grade);
    add(QStringLiteral("TamanhoPe"), campoTexto(QStringLiteral("edtTamanhoPe"), QStringLiteral("TamanhoPe"), QStringLiteral("TamanhoPe"), 10));
    edtUnCompra = campoEscolhido(QStringLiteral("UnCompra"), QStringLiteral("Und. Compra"), 60);
    btnUnCompra = new QPushButton(QStringLiteral("..."));
    btnUnCompra->setObjectName(QStringLiteral("btnUnCompra"));
    btnUnCompra->setToolTip(QStringLiteral("Selecione a Unidade de Compra"));
    btnUnCompra->setMaximumWidth(44);
    entradas_.push_back(btnUnCompra);
    auto* unCompra = new QWidget;
    auto* huc = new QHBoxLayout(unCompra);
    huc->setContentsMargins(0, 0, 0, 0);
    edtUnCompra->setParent(unCompra);
    btnUnCompra->setParent(unCompra);
    huc->addWidget(edtUnCompra);
    huc->addWidget(btnUnCompra);
    huc->addStretch();
    add(QStringLiteral("Und. Compra"), unCompra);
    add(QStringLiteral("Qt. Emb. Compra"), campoNumero(QStringLiteral("edtQtEmbCompra"), QStringLiteral("QtEmbCompra"), QStringLiteral("Qt. Emb. Compra"), kMascaraValor));
    add(QStringLiteral("Perca"), campoNumero(QStringLiteral("edtPerca"), QStringLiteral("Perca"), QStringLiteral("Perca"), kMascaraValor));
    add(QStringLiteral("Largura da Moldura"), campoNumero(QStringLiteral("edtLargura"), QStringLiteral("Largura"), QStringLiteral("Largura da Moldura"), kMascaraValor));
    add(QStringLiteral("Endereço do Produto:"), campoTexto(QStringLiteral("edtEndProd"), QStringLiteral("EndProd"), QStringLiteral("Endereço do Produto:"), 40));
    add(QStringLiteral("Múltiplo Atacado:"), campoNumero(QStringLiteral("edtMultiploAtacado"), QStringLiteral("MultiploAtacado"), QStringLiteral("Múltiplo Atacado:"), kMascaraValor));
    edtDtVencimento = new QLineEdit;
    edtDtVencimento->setObjectName(QStringLiteral("edtDtVencimento"));
    edtDtVencimento->setInputMask(QStringLiteral("99/99/9999;_"));
    ligar(edtDtVencimento, QStringLiteral("DtVencimento"), Ligacao::Data, QStringLiteral("Dt. Vencimento:"));
    add(QStringLiteral("Dt. Vencimento:"), edtDtVencimento);
    add(QStringLiteral("Multiplo de Venda:"), campoNumero(QStringLiteral("edtMultiploVenda"), QStringLiteral("MultiploVenda"), QStringLiteral("Multiplo de Venda:"), kMascaraValor));
    cbQuadro = new QCheckBox(QStringLiteral("Quadro"));
    cbQuadro->setObjectName(QStringLiteral("cbQuadro"));
    ligar(cbQuadro, QStringLiteral("Quadro"), Ligacao::TrueFalse, QStringLiteral("Quadro"));
    add(QString(), cbQuadro);
    if (c != 0) {
        c = 0;
        ++r;
    }
    perfil->setParent(pg);
    linha(g, r++, 0, QStringLiteral("Perfil de Produção:"), perfil, 3);  // the route's name is long
    QLineEdit* aplic = campoTexto(QStringLiteral("edtAplicacao"), QStringLiteral("aplicacao"), QStringLiteral("Aplicação:"), 255);
    aplic->setParent(pg);
    linha(g, r++, 0, QStringLiteral("Aplicação:"), aplic, 7);
    rgBrinde = new GrupoOpcoes(QStringLiteral("Tipo de Brinde"), catalogo::OpcoesBrinde(), 5, pg);
    rgBrinde->setObjectName(QStringLiteral("rgBrinde"));
    ligar(rgBrinde, QStringLiteral("brinde"), Ligacao::Opcoes, QStringLiteral("Tipo de Brinde"));
    g->addWidget(rgBrinde, r++, 0, 1, 8);
    g->setRowStretch(r, 1);
    for (int col : {1, 3, 5, 7})
        g->setColumnStretch(col, 1);
    return pg;
}

QWidget* TfrmCadastroProdutos::montarFoto()
{
    auto* pg = new QWidget;
    auto* v = new QVBoxLayout(pg);
    btnFoto = new QPushButton(QStringLiteral("Foto"), pg);
    btnFoto->setObjectName(QStringLiteral("btnFoto"));
    imgFoto = new QLabel(pg);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setMinimumSize(200, 150);
    imgFoto->setAlignment(Qt::AlignCenter);
    auto* h = new QHBoxLayout;
    h->addWidget(btnFoto);
    h->addStretch();
    v->addLayout(h);
    v->addWidget(imgFoto, 1);
    return pg;
}

QWidget* TfrmCadastroProdutos::montarVeiculo()
{
    auto* pg = new QWidget;
    auto* g = new QGridLayout(pg);
    g->setVerticalSpacing(4);
    const QString selecione = QStringLiteral("Selecione...");
    auto lista = [&](QComboBox*& cb, const char* col, const char* rot, const QVector<catalogo::Opcao>& opcoes) {
        cb = campoLista(QStringLiteral("cb") + QString::fromLatin1(col), QString::fromLatin1(col), QString::fromUtf8(rot),
                        opcoes, selecione);
        return static_cast<QWidget*>(cb);
    };
    auto texto = [&](const char* col, const char* rot, int maximo, const char* dica = nullptr) {
        QLineEdit* e = campoTexto(QStringLiteral("edt") + QString::fromLatin1(col), QString::fromLatin1(col),
                                  QString::fromUtf8(rot), maximo);
        if (dica)
            e->setToolTip(QString::fromUtf8(dica));
        return e;
    };
    edtTWchassi = texto("TWchassi", "Chassi do veículo", 30);
    edtTWnMotor = texto("TWnMotor", "Número do Motor", 30);
    edtTWanoMod = texto("TWanoMod", "Ano Modelo de Fabricação", 4);
    edtTWanoFab = texto("TWanoFab", "Ano de Fabricação", 4);
    for (QLineEdit* e : {edtTWanoMod, edtTWanoFab})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), e));
    const std::pair<QWidget*, const char*> campos[] = {
        {lista(cbTWtpOp, "TWtpOp", "Tipo da operação", catalogo::VeiculoTipoOperacao()), "Tipo da operação"},
        {edtTWchassi, "Chassi do veículo"},
        {lista(cbTWCor, "TWcCor", "Cor", catalogo::VeiculoCores()), "Cor"},
        {texto("TWpot", "Potência Motor (CV)", 10, "Potência máxima do motor em cavalo vapor (CV)"), "Potência Motor (CV)"},
        {texto("TWcilin", "Cilindradas", 10, "Capacidade voluntária do motor expressa em centímetos cúbicos (CC)"), "Cilindradas"},
        {texto("TWpesoL", "Peso Líquido (Tonelada)", 10), "Peso Líquido (Tonelada)"},
        {texto("TWpesoB", "Peso Bruto (Tonelada)", 10), "Peso Bruto (Tonelada)"},
        {texto("TWnSerie", "Serial (série)", 20), "Serial (série)"},
        {lista(cbTWtpComb, "TWtpComb", "Tipo de combustível", catalogo::VeiculoCombustiveis()), "Tipo de combustível"},
        {edtTWnMotor, "Número do Motor"},
        {texto("TWCMT", "Capacidade Máxima de Tração", 10, "CMT - Quantidade máxima de tração expressa em toneladas."),
         "Capacidade Máxima de Tração"},
        {texto("TWdist", "Distância entre eixos", 10), "Distância entre eixos"},
        {edtTWanoMod, "Ano Modelo de Fabricação"},
        {edtTWanoFab, "Ano de Fabricação"},
        {lista(cbTWtpPint, "TWtpPint", "Tipo de Pintura", catalogo::VeiculoPinturas()), "Tipo de Pintura"},
        {lista(cbTWtpVeic, "TWtpVeic", "Tipo de Veículo", catalogo::VeiculoTipos()), "Tipo de Veículo"},
        {lista(cbTWespVeic, "TWespVeic", "Espécie de Veículo", catalogo::VeiculoEspecies()), "Espécie de Veículo"},
        {lista(cbTWVIN, "TWVIN", "Condição do Chassi", catalogo::VeiculoCondicoesChassi()), "Condição do Chassi"},
        {lista(cbTWcondVeic, "TWcondVeic", "Condição do Veículo", catalogo::VeiculoCondicoes()), "Condição do Veículo"},
        {texto("TWcMod", "Código Marca Modelo", 10), "Código Marca Modelo"},
        {texto("TWlota", "Capacidade máxima de lotação", 5), "Capacidade máxima de lotação"},
        {lista(cbTWtpRest, "TWtpRest", "Restrição", catalogo::VeiculoRestricoes()), "Restrição"},
        {texto("TWrenavam", "RENAVAN", 20), "RENAVAN"},
        {campoLeitura(QStringLiteral("Situacao"), QStringLiteral("Situação:")), "Situação:"}};
    int i = 0;
    for (const auto& [w, rot] : campos) {
        w->setParent(pg);
        linha(g, i / 3, (i % 3) * 2, QString::fromUtf8(rot), w);
        ++i;
    }
    cbTWCor->setObjectName(QStringLiteral("cbTWCor"));
    // The colour's name and DENATRAN code follow the colour list.
    for (const char* col : {"TWxCor", "TWcCorDENATRAN"}) {
        QLineEdit* e = campoTexto(QStringLiteral("edt") + QString::fromLatin1(col), QString::fromLatin1(col),
                                  QStringLiteral("Cor"), 40);
        e->setParent(pg);
        e->setVisible(false);
    }
    Button1 = new QPushButton(QStringLiteral("Valida os Campos"), pg);
    Button1->setObjectName(QStringLiteral("Button1"));
    g->addWidget(Button1, (i + 2) / 3, 4, 1, 2, Qt::AlignRight);
    for (int col : {1, 3, 5})
        g->setColumnStretch(col, 1);
    g->setRowStretch((i + 2) / 3 + 1, 1);
    return pg;
}

QWidget* TfrmCadastroProdutos::montarPrecificacao()
{
    auto* pg = new QWidget;
    auto* h = new QHBoxLayout(pg);
    auto* precos = new QWidget(pg);
    auto* g = new QGridLayout(precos);
    g->setVerticalSpacing(3);
    edtPrecoVenda = new QLineEdit;  // shows punit, like "Preço Venda:"
    edtPrecoVenda->setObjectName(QStringLiteral("edtPrecoVenda"));
    edtPrecoVenda->setAlignment(Qt::AlignRight);
    edtPrecoVenda->setMaxLength(20);
    entradas_.push_back(edtPrecoVenda);
    edtPCompra = campoNumero(QStringLiteral("edtPCompra"), QStringLiteral("pcompra"), QStringLiteral("Preço de Compra:"), kMascaraValor);
    edtPCusto = campoNumero(QStringLiteral("edtPCusto"), QStringLiteral("pcusto"), QStringLiteral("Preço de Custo:"), kMascaraValor);
    edtPrAtacado = campoNumero(QStringLiteral("edtPrAtacado"), QStringLiteral("PrAtacado"), QStringLiteral("Preço de Atacado:"), kMascaraValor);
    edtPercIPI = campoNumero(QStringLiteral("edtPercIPI"), QStringLiteral("percdebipi"), QStringLiteral("% IPI Saída:"), kMascaraValor);
    edtPercPis = campoNumero(QStringLiteral("edtPercPis"), QStringLiteral("percdebpiscofins"), QStringLiteral("% PIS Saída"), kMascaraValor);
    edtPercICMS = campoNumero(QStringLiteral("edtPercICMS"), QStringLiteral("percdebicms"), QStringLiteral("% ICMS Saída"), kMascaraValor);
    edtPercCofins = campoNumero(QStringLiteral("edtPercCofins"), QStringLiteral("percofins"), QStringLiteral("% Cofins Saída"), kMascaraValor);
    const std::pair<QLineEdit*, const char*> campos[] = {
        {edtPrecoVenda, "Preço Venda (NORMAL):"}, {edtPCompra, "Preço de Compra:"}, {edtPCusto, "Preço de Custo:"},
        {edtPrAtacado, "Preço de Atacado:"},      {edtPercIPI, "% IPI Saída:"},      {edtPercPis, "% PIS Saída"},
        {edtPercICMS, "% ICMS Saída"},            {edtPercCofins, "% Cofins Saída"}};
    int i = 0;
    for (const auto& [e, rot] : campos) {
        e->setParent(precos);
        linha(g, i++, 0, QString::fromUtf8(rot), e);
    }
    g->setRowStretch(i, 1);
    h->addWidget(precos);

    pnlSessoes = new QGroupBox(QStringLiteral("SESSOES DO TRATAMENTO"), pg);
    pnlSessoes->setObjectName(QStringLiteral("pnlSessoes"));
    auto* v = new QVBoxLayout(pnlSessoes);
    qrySessoes = new QStandardItemModel(this);
    qrySessoes->setHorizontalHeaderLabels({QStringLiteral("Qtde. Sessões"), QStringLiteral("Preço"), QStringLiteral("Usuario")});
    gridSessoes = new QTableView(pnlSessoes);
    gridSessoes->setObjectName(QStringLiteral("gridSessoes"));
    gridSessoes->setModel(qrySessoes);
    gridSessoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridSessoes->setSelectionMode(QAbstractItemView::SingleSelection);
    gridSessoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridSessoes->verticalHeader()->hide();
    gridSessoes->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(gridSessoes, 1);
    auto* ed = new QHBoxLayout;
    edtQtSessao = new QLineEdit(pnlSessoes);
    edtQtSessao->setObjectName(QStringLiteral("edtQtSessao"));
    edtQtSessao->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), edtQtSessao));
    edtPrSessao = new QLineEdit(pnlSessoes);
    edtPrSessao->setObjectName(QStringLiteral("edtPrSessao"));
    edtPrSessao->setAlignment(Qt::AlignRight);
    ed->addWidget(new QLabel(QStringLiteral("Qtde. Sessões"), pnlSessoes));
    ed->addWidget(edtQtSessao);
    ed->addWidget(new QLabel(QStringLiteral("Preço"), pnlSessoes));
    ed->addWidget(edtPrSessao);
    v->addLayout(ed);
    auto* bs = new QHBoxLayout;
    auto botao = [this, bs](const QString& nome, const QString& caption) {
        auto* b = new QPushButton(caption, pnlSessoes);
        b->setObjectName(nome);
        bs->addWidget(b);
        return b;
    };
    btnInserirSessao = botao(QStringLiteral("btnInserirSessao"), QStringLiteral("INSERIR"));
    btnExcluirSessao = botao(QStringLiteral("btnExcluirSessao"), QStringLiteral("EXCLUIR"));
    btnEditarSessao = botao(QStringLiteral("btnEditarSessao"), QStringLiteral("EDITAR"));
    btnSalvarSessao = botao(QStringLiteral("btnSalvarSessao"), QStringLiteral("SALVAR"));
    v->addLayout(bs);
    gridSessoes->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const auto& [caption, b] : {std::pair{"INSERIR", btnInserirSessao}, {"EDITAR", btnEditarSessao},
                                     {"EXCLUIR", btnExcluirSessao}}) {
        auto* a = new QAction(QString::fromLatin1(caption), gridSessoes);
        connect(a, &QAction::triggered, b, &QPushButton::click);
        gridSessoes->addAction(a);
    }
    pnlSessoes->setVisible(false);
    h->addWidget(pnlSessoes, 1);
    return pg;
}

void TfrmCadastroProdutos::ligarSinais()
{
    connect(btnNovo, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnNovoClick);
    connect(btnAlterar, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnAlterarClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnSalvarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnCancelarClick);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnExcluirClick);
    connect(btnSair, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnSairClick);
    connect(btnGerar, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnGerarClick);
    connect(btnFoto, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnFotoClick);
    connect(btnProcuraDepartamentoProduto, &QPushButton::clicked, this,
            &TfrmCadastroProdutos::btnProcuraDepartamentoProdutoClick);
    connect(btnProcuraPerfil, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnProcuraPerfilClick);
    onExit(edtEan13, [this] { edtEan13Exit(); });
    onExit(edtDun, [this] { edtDunExit(); });
    onExit(edtReferencia, [this] { edtReferenciaExit(); });
    onExit(edtSecao, [this] { edtSecaoExit(); });
    onExit(edtCodModelo, [this] { edtCodModeloExit(); });
    onExit(edtPerfilProd, [this] { edtPerfilProdExit(); });
    onExit(edtQtMinVenda, [this] { edtQtMinVendaExit(); });
    onExit(edtCFOPVenda, [this] { edtCFOPVendaExit(); });
    onExit(edtNomenclaturaMercosul, [this] { edtNomenclaturaMercosulExit(); });
    onExit(edtCodGrade, [this] { edtCodGradeExit(); });
    onExit(edtTWchassi, [this] { edtTWchassiExit(); });
    onExit(edtTWnMotor, [this] { edtTWnMotorExit(); });
    connect(edtCFOPVenda, &QLineEdit::textChanged, this, [this] { edtCFOPVendaChange(); });
    connect(btnProcuraCFOP, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnProcuraCFOPClick);
    connect(btnProcuraNCM, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnProcuraNCMClick);
    connect(cbCST, &QComboBox::activated, this, [this] {
        if (!cbCST->currentData().toString().isEmpty())
            edtcst->setText(cbCST->currentData().toString());
    });
    connect(cbTWCor, &QComboBox::activated, this, [this] { cbTWCorChange(); });
    connect(Button1, &QPushButton::clicked, this, &TfrmCadastroProdutos::Button1Click);
    connect(rdRevenda->grupo, &QButtonGroup::idClicked, this, [this] { rdRevendaClick(); });
    connect(cbVeiculo, &QCheckBox::clicked, this, &TfrmCadastroProdutos::cbVeiculoClick);
    connect(DBCheckBox5, &QCheckBox::clicked, this, &TfrmCadastroProdutos::DBCheckBox5Click);
    for (QLineEdit* e : {DBEdit100000, edtG, edtPrecoVenda})
        connect(e, &QLineEdit::textEdited, this, [this, e] { sincronizarPreco(e); });

    // The list.
    connect(edtLocalizaProduto, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = edtLocalizaProduto->cursorPosition();
            edtLocalizaProduto->setText(t.toUpper());
            edtLocalizaProduto->setCursorPosition(pos);
        }
        tmrBusca_->start();
    });
    connect(tmrBusca_, &QTimer::timeout, this, &TfrmCadastroProdutos::AtualizaLista);
    connect(edtLocalizaProduto, &QLineEdit::returnPressed, this, &TfrmCadastroProdutos::AtualizaLista);
    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmCadastroProdutos::AtualizaLista);
    for (GrupoOpcoes* gr : {RadioGroup3, RadioGroup1, RadioGroup2})
        connect(gr->grupo, &QButtonGroup::idClicked, this, [this] { AtualizaLista(); });
    // The two stock boxes exclude each other.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] {
        if (CheckBox1->isChecked())
            CheckBox4->setChecked(false);
        AtualizaLista();
    });
    connect(CheckBox4, &QCheckBox::clicked, this, [this] {
        if (CheckBox4->isChecked())
            CheckBox1->setChecked(false);
        AtualizaLista();
    });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] {
        DBLookupComboBox1->setEnabled(CheckBox2->isChecked());
        AtualizaLista();
    });
    connect(CheckBox3, &QCheckBox::clicked, this, [this] {
        DBLookupComboBox2->setEnabled(CheckBox3->isChecked());
        preencherSecoes();
        AtualizaLista();
    });
    connect(CheckBox9, &QCheckBox::clicked, this, [this] {
        DBLookupComboBox4->setEnabled(CheckBox9->isChecked());
        if (CheckBox9->isChecked())
            DBLookupComboBox4->showPopup();
        AtualizaLista();
    });
    connect(CheckBox6, &QCheckBox::clicked, this, [this] {
        if (CheckBox6->isChecked())
            edtLocalizaProduto->clear();
        edtLocalizaProduto->setEnabled(!CheckBox6->isChecked());
        AtualizaLista();
    });
    for (QCheckBox* c : {CheckBox8, CheckBox5, CheckBox7})
        connect(c, &QCheckBox::clicked, this, &TfrmCadastroProdutos::AtualizaLista);
    connect(DBLookupComboBox1, &QComboBox::activated, this, &TfrmCadastroProdutos::AtualizaLista);
    connect(DBLookupComboBox2, &QComboBox::activated, this, [this] {
        preencherSecoes();
        AtualizaLista();
    });
    connect(DBLookupComboBox4, &QComboBox::activated, this, &TfrmCadastroProdutos::AtualizaLista);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TfrmCadastroProdutos::DBGrid1DblClick);
    connect(ExcluirProduto1, &QAction::triggered, this, &TfrmCadastroProdutos::ExcluirProduto1Click);
    connect(RetirarExclusao1, &QAction::triggered, this, &TfrmCadastroProdutos::RetirarExclusao1Click);
    btnImprimir->setEnabled(ctx.screens.has(QStringLiteral("TfrmRelProdutos")));
    connect(btnImprimir, &QPushButton::clicked, this, [this] { ctx.screens.open(QStringLiteral("TfrmRelProdutos"), ctx, this); });
    connect(AdvGlowButton6, &QPushButton::clicked, this, &TfrmCadastroProdutos::AdvGlowButton6Click);

    // Sessions.
    connect(btnInserirSessao, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnInserirSessaoClick);
    connect(btnEditarSessao, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnEditarSessaoClick);
    connect(btnSalvarSessao, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnSalvarSessaoClick);
    connect(btnExcluirSessao, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnExcluirSessaoClick);
}

void TfrmCadastroProdutos::carregarListas()
{
    try {
        DBLookupComboBox3->clear();
        DBLookupComboBox3->addItem(QString(), QVariant());
        DBLookupComboBox4->clear();
        for (const Row& r : store_.marcas()) {
            DBLookupComboBox3->addItem(r.text(u"marca"), r.integer(u"codmarca"));
            DBLookupComboBox4->addItem(r.text(u"marca"), r.integer(u"codmarca"));
        }
        cbCor->clear();
        cbCor->addItem(QString());
        cbCor->addItems(store_.cores());
        DBLookupComboBox2->clear();
        for (const Row& r : store_.departamentos())
            DBLookupComboBox2->addItem(r.text(u"departamento"), r.integer(u"coddepto"));
        preencherSecoes();
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("As listas de seções, departamentos e marcas não puderam ser lidas."), e);
    }
}

void TfrmCadastroProdutos::preencherSecoes()
{
    const QVariant depto = DBLookupComboBox2->currentData();
    const QVariant atual = DBLookupComboBox1->currentData();
    DBLookupComboBox1->clear();
    const Rows rows = store_.secoes(CheckBox3->isChecked() && depto.isValid() ? std::optional<int>(depto.toInt())
                                                                              : std::nullopt);
    for (const Row& r : rows)
        DBLookupComboBox1->addItem(r.text(u"secao"), r.integer(u"codsecao"));
    const int i = DBLookupComboBox1->findData(atual);
    if (i >= 0)
        DBLookupComboBox1->setCurrentIndex(i);
}

// ------------------------------------------------------------------ the list

FiltroLista TfrmCadastroProdutos::filtroDaTela() const
{
    FiltroLista f;
    f.campo = FiltroLista::Campo(qBound(0, RadioGroup3->valor().toInt(), 7));
    f.texto = edtLocalizaProduto->text();
    f.materiaprima = RadioGroup1->valor();
    f.revenda = RadioGroup2->valor();
    f.estoquePositivo = CheckBox1->isChecked();
    f.estoqueNegativo = CheckBox4->isChecked();
    // An empty pick list filters on section 0, as the list always did.
    if (CheckBox2->isChecked())
        f.secao = DBLookupComboBox1->count() ? DBLookupComboBox1->currentData().toInt() : 0;
    else if (CheckBox3->isChecked()) {
        if (DBLookupComboBox1->count() == 0 || DBLookupComboBox2->count() == 0)
            f.secao = 0;
        else
            f.departamento = DBLookupComboBox2->currentData().toInt();
    }
    if (CheckBox9->isChecked())
        f.marca = DBLookupComboBox4->count() ? DBLookupComboBox4->currentData().toInt() : 0;
    f.semMarca = CheckBox8->isChecked();
    f.naoExcluidos = CheckBox5->isChecked();
    f.semDescricao = CheckBox6->isChecked();
    f.ocultarVeiculosVendidos = CheckBox7->isChecked() && ctx.parametro(QStringLiteral("RevendaVeiculos")) != u"N";
    return f;
}

void TfrmCadastroProdutos::AtualizaLista()
{
    tmrBusca_->stop();
    const FiltroLista f = filtroDaTela();
    try {
        quantidade_ = store_.contar(f);
        qryProd->recarregar(f);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A lista de produtos não pôde ser lida."), e);
        return;
    }
    Label21->setText(QString::number(quantidade_));
    if (qryProd->rowCount() > 0)
        DBGrid1->selectRow(0);
}

int TfrmCadastroProdutos::paginaDaListaAtual() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? qryProd->codigo(i.row()) : 0;
}

void TfrmCadastroProdutos::DBGrid1DblClick()
{
    const int cod = paginaDaListaAtual();
    if (cod > 0)
        AbrirProduto(cod);
}

void TfrmCadastroProdutos::ExcluirProduto1Click()
{
    const int cod = paginaDaListaAtual();
    if (cod <= 0 || !ctx.prompter.ask(QStringLiteral("Deseja excluir este item?"), kAtencao))
        return;
    try {
        store_.marcarExcluido(cod, true);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O produto não foi marcado como excluído."), e);
        return;
    }
    AtualizaLista();
}

void TfrmCadastroProdutos::RetirarExclusao1Click()
{
    const int cod = paginaDaListaAtual();
    if (cod <= 0 || !ctx.prompter.ask(QStringLiteral("Deseja retirar exclusão este item?"), kAtencao))
        return;
    try {
        store_.marcarExcluido(cod, false);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A exclusão do produto não foi retirada."), e);
        return;
    }
    AtualizaLista();
}

// ------------------------------------------------------------------ showing a product

QString TfrmCadastroProdutos::estadoDoControle(const Ligacao& l) const
{
    if (auto* e = qobject_cast<QLineEdit*>(l.w))
        return e->text();
    if (auto* c = qobject_cast<QCheckBox*>(l.w))
        return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* g = dynamic_cast<GrupoOpcoes*>(l.w))
        return g->valor();
    if (auto* cb = qobject_cast<QComboBox*>(l.w))
        return l.tipo == Ligacao::ComboChave || l.tipo == Ligacao::ComboValor ? cb->currentData().toString()
                                                                              : cb->currentText();
    if (auto* lb = qobject_cast<QLabel*>(l.w))
        return lb->text();
    return {};
}

void TfrmCadastroProdutos::mostrarProduto()
{
    carregando = true;
    for (Ligacao& l : ligacoes_) {
        const QVariant v = valorCi(produto_, l.coluna);
        switch (l.tipo) {
        case Ligacao::Texto:
        case Ligacao::Inteiro:
        case Ligacao::Leitura:
            if (auto* e = qobject_cast<QLineEdit*>(l.w))
                e->setText(v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime
                               ? FormatarData(v.toDate())
                               : v.toString());
            else if (auto* lb = qobject_cast<QLabel*>(l.w))
                lb->setText(v.toString());
            break;
        case Ligacao::Numero:
            static_cast<QLineEdit*>(l.w)->setText(v.isNull() || !v.isValid() ? QString()
                                                                            : FormatFloat(l.mascara, comoDecimal(v)));
            break;
        case Ligacao::Data:
            static_cast<QLineEdit*>(l.w)->setText(FormatarData(v.toDate()));
            break;
        case Ligacao::Flag:
            static_cast<QCheckBox*>(l.w)->setChecked(v.toString() == u"S");
            break;
        case Ligacao::TrueFalse:
            static_cast<QCheckBox*>(l.w)->setChecked(v.toString().compare(u"True", Qt::CaseInsensitive) == 0);
            break;
        case Ligacao::Opcoes:
            static_cast<GrupoOpcoes*>(l.w)->setValor(v.toString());
            break;
        case Ligacao::ComboTexto: {
            auto* cb = static_cast<QComboBox*>(l.w);
            const int i = cb->findText(v.toString());
            cb->setCurrentIndex(i >= 0 ? i : 0);
            break;
        }
        case Ligacao::ComboChave: {
            auto* cb = static_cast<QComboBox*>(l.w);
            const int i = v.isNull() ? -1 : cb->findData(v.toInt());
            cb->setCurrentIndex(i >= 0 ? i : 0);
            break;
        }
        case Ligacao::ComboValor: {
            auto* cb = static_cast<QComboBox*>(l.w);
            const QString t = v.toString().trimmed();
            int i = t.isEmpty() ? 0 : cb->findData(t);
            bool numero = false;
            const int n = t.toInt(&numero);
            // Positions stored without their leading zero ("3" for "03").
            for (int k = 1; i < 0 && numero && k < cb->count(); ++k) {
                bool ok = false;
                if (cb->itemData(k).toString().toInt(&ok) == n && ok)
                    i = k;
            }
            cb->setCurrentIndex(i >= 0 ? i : 0);
            break;
        }
        }
        l.mostrado = estadoDoControle(l);
    }
    const QString preco = DBEdit100000->text();
    edtG->setText(preco);
    edtPrecoVenda->setText(preco);
    DBText2->setText(textoDe(produto_, QStringLiteral("codprod")));
    pnlSessoes->setVisible(rdRevenda->valor() == u"T");
    PageControl2->setTabVisible(DadosVeiculo, cbVeiculo->isChecked());
    const int iCst = cbCST->findData(edtcst->text().trimmed());
    cbCST->setCurrentIndex(iCst >= 0 ? iCst : 0);
    carregando = false;
}

std::optional<Produto> TfrmCadastroProdutos::lerTela()
{
    Produto p = produto_;
    for (const Ligacao& l : ligacoes_) {
        if (l.tipo == Ligacao::Leitura)
            continue;
        const QString agora = estadoDoControle(l);
        if (agora == l.mostrado)
            continue;  // untouched: the stored value stays exactly as it was
        QVariant v;
        const QString t = agora.trimmed();
        switch (l.tipo) {
        case Ligacao::Texto:
            v = t;
            break;
        case Ligacao::Inteiro:
            v = t.isEmpty() ? QVariant() : QVariant(t.toInt());
            break;
        case Ligacao::Numero:
            if (!t.isEmpty()) {
                const auto n = LerNumero(t);
                if (!n) {
                    ctx.prompter.warning(QStringLiteral("O valor informado em \"%1\" não é um número válido.").arg(l.rotulo),
                                         kAtencao);
                    l.w->setFocus();
                    return std::nullopt;
                }
                v = n->toString();
            }
            break;
        case Ligacao::Data: {
            const QString digitos = QString(t).remove(u'/').remove(u'_').trimmed();
            if (!digitos.isEmpty()) {
                const auto d = LerData(t);
                if (!d) {
                    ctx.prompter.warning(QStringLiteral("A data informada em \"%1\" não existe.").arg(l.rotulo), kAtencao);
                    l.w->setFocus();
                    return std::nullopt;
                }
                v = *d;
            }
            break;
        }
        case Ligacao::Flag:
            v = agora == u"1" ? QStringLiteral("S") : QStringLiteral("N");
            break;
        case Ligacao::TrueFalse:
            v = agora == u"1" ? QStringLiteral("True") : QStringLiteral("False");
            break;
        case Ligacao::Opcoes:
        case Ligacao::ComboTexto:
            v = agora.isEmpty() ? QVariant() : QVariant(agora);
            break;
        case Ligacao::ComboChave:
            v = agora.isEmpty() ? QVariant() : QVariant(agora.toInt());
            break;
        case Ligacao::ComboValor:
            v = agora.isEmpty() ? QVariant() : QVariant(agora);
            break;
        case Ligacao::Leitura:
            break;
        }
        definirCi(p, l.coluna, v);
    }
    return p;
}

void TfrmCadastroProdutos::sincronizarPreco(QLineEdit* origem)
{
    // "Preço Venda:", "Tamanho G:" and "Preço Venda (NORMAL):" are one column.
    for (QLineEdit* e : {DBEdit100000, edtG, edtPrecoVenda})
        if (e != origem)
            e->setText(origem->text());
}

void TfrmCadastroProdutos::limparLookups()
{
    DBText6->clear();
    dbtxtsecao->clear();
    lblPerfil->clear();
    ncmEncontrado_ = false;
    modeloEncontrado_ = false;
    for (QLineEdit* e : {edtNomeNCM, edtCEST, edtgenero})
        e->clear();
    lblCFOPVenda->clear();
    lblGrade->clear();
}

void TfrmCadastroProdutos::carregarLookups()
{
    limparLookups();
    const Row s = store_.secao(textoDe(produto_, QStringLiteral("codsecao")).toInt());
    DBText6->setText(s.isEmpty() ? QString() : s.text(u"secao"));
    const Row m = store_.modelo(textoDe(produto_, QStringLiteral("CodModelo")).toInt());
    modeloEncontrado_ = !m.isEmpty();
    dbtxtsecao->setText(m.isEmpty() ? QString() : m.text(u"Modelo"));
    const Row pf = store_.perfil(textoDe(produto_, QStringLiteral("perfilprod")).toInt());
    lblPerfil->setText(pf.isEmpty() ? QString() : pf.text(u"nome"));
    const QString codNcm = textoDe(produto_, QStringLiteral("NomenclaturaMercosul")).trimmed();
    if (!codNcm.isEmpty()) {
        const Row n = store_.ncm(codNcm);
        ncmEncontrado_ = !n.isEmpty();
        if (ncmEncontrado_) {
            findChild<QLineEdit*>(QStringLiteral("edtNomeNCM"))->setText(n.text(u"NomeNCM"));
            findChild<QLineEdit*>(QStringLiteral("edtCEST"))->setText(n.text(u"CEST"));
        }
    }
    const Row gen = store_.genero(textoDe(produto_, QStringLiteral("codgenero")).toInt());
    edtgenero->setText(gen.isEmpty() ? QString() : gen.text(u"genero"));
    const Row cfop = store_.cfopVenda(textoDe(produto_, QStringLiteral("CFOPVenda")).toInt());
    lblCFOPVenda->setText(cfop.isEmpty() ? QString() : cfop.text(u"descricao"));
    const Row grade = store_.grade(textoDe(produto_, QStringLiteral("codgrade")).toInt());
    lblGrade->setText(grade.isEmpty() ? QString() : grade.text(u"Grade"));
}

void TfrmCadastroProdutos::mostrarFoto()
{
    const QString foto = textoDe(produto_, QStringLiteral("foto")).trimmed();
    const QString pasta = ctx.settings.rootPath(ctx.parametro(QStringLiteral("fotos")));
    const QString arquivo = QDir(pasta).filePath(foto);
    QPixmap px;
    if (!foto.isEmpty() && QFileInfo(arquivo).isFile() && px.load(arquivo)) {
        imgFoto->setPixmap(px.scaled(imgFoto->size().expandedTo(QSize(200, 150)), Qt::KeepAspectRatio,
                                     Qt::SmoothTransformation));
        imgFoto->setVisible(true);
    } else {
        imgFoto->clear();
        imgFoto->setVisible(false);
    }
}

void TfrmCadastroProdutos::AbrirProduto(int codprod)
{
    if (btnCancelar->isEnabled())
        btnCancelarClick();
    try {
        produto_ = store_.produto(codprod);
        if (produto_.isEmpty()) {
            ctx.prompter.warning(QStringLiteral("Este produto não existe mais no cadastro."), kAtencao);
            AtualizaLista();
            return;
        }
        carregarLookups();
        produtoGravado_ = true;
        mostrarProduto();
        carregarSessoes();
        mostrarFoto();
        PageControl1->setCurrentIndex(1);
        podeEditar_ = true;
        btnAlterar->setFocus();
        if (textoDe(produto_, QStringLiteral("Veiculo")) == u"S" && store_.veiculoVendido(codprod)) {
            ctx.prompter.warning(QStringLiteral("Este produto é um veículo novo e para ele já foi emitida uma nota de saída. "
                                                "Não posso autorizar a modificação"),
                                 kAtencao);
            podeEditar_ = false;
        }
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O produto não pôde ser aberto."), e);
        return;
    }
    aplicarEstado(Estado::Navegando);
}

// ------------------------------------------------------------------ states

void TfrmCadastroProdutos::habilitarCampos(bool on)
{
    for (QWidget* w : entradas_)
        w->setEnabled(on);
    const bool pizza = on && DBCheckBox5->isChecked();
    for (QLineEdit* e : {edtP, edtM, edtG, edtGG})
        e->setEnabled(pizza);
}

void TfrmCadastroProdutos::aplicarEstado(Estado e)
{
    estado_ = e;
    const bool editando = e != Estado::Navegando;
    btnNovo->setEnabled(!editando);
    btnAlterar->setEnabled(!editando && podeEditar_);
    btnSalvar->setEnabled(editando);
    btnCancelar->setEnabled(editando);
    btnExcluir->setEnabled(e == Estado::Editando);
    btnSair->setEnabled(!editando);
    btnGerar->setEnabled(editando);
    btnFoto->setEnabled(editando);
    habilitarCampos(editando);
    // Sessions belong to a stored product: a new one has no code of its own yet.
    for (QWidget* w : {static_cast<QWidget*>(btnInserirSessao), static_cast<QWidget*>(btnEditarSessao),
                       static_cast<QWidget*>(btnExcluirSessao), static_cast<QWidget*>(edtQtSessao),
                       static_cast<QWidget*>(edtPrSessao)})
        w->setEnabled(produtoGravado_);
    btnSalvarSessao->setEnabled(produtoGravado_ && sessaoEmEdicao_.has_value());
}

void TfrmCadastroProdutos::btnNovoClick()
{
    try {
        produto_ = catalogo::ValoresNovoProduto(QDate::currentDate());
        produto_.insert(QStringLiteral("codprod"), store_.proximoCodigo());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O novo produto não pôde ser iniciado."), e);
        return;
    }
    produtoGravado_ = false;
    sessaoEmEdicao_.reset();
    limparLookups();
    mostrarProduto();
    qrySessoes->removeRows(0, qrySessoes->rowCount());
    mostrarFoto();
    aplicarEstado(Estado::Inserindo);
    PageControl1->setCurrentIndex(1);
    edtDescricao->setFocus();
}

void TfrmCadastroProdutos::btnAlterarClick()
{
    if (produto_.isEmpty())
        return;
    aplicarEstado(Estado::Editando);
    PageControl1->setCurrentIndex(1);
    if (DBText24->text().trimmed().isEmpty())
        DBText24->setText(QStringLiteral("UN"));
    if (textoDe(produto_, QStringLiteral("und")).trimmed().isEmpty())
        definirCi(produto_, QStringLiteral("und"), QStringLiteral("UN"));
    edtDescricao->setFocus();
}

void TfrmCadastroProdutos::btnCancelarClick()
{
    const bool eraNovo = estado_ == Estado::Inserindo;
    sessaoEmEdicao_.reset();
    podeEditar_ = false;
    if (eraNovo) {
        produto_.clear();
        produtoGravado_ = false;
        limparLookups();
        mostrarProduto();
        mostrarFoto();
    } else {
        try {
            produto_ = store_.produto(textoDe(produto_, QStringLiteral("codprod")).toInt());
            carregarLookups();
        } catch (const DbError& e) {
            ctx.prompter.dbError(QStringLiteral("O produto não pôde ser lido de novo."), e);
        }
        mostrarProduto();
        mostrarFoto();
    }
    aplicarEstado(Estado::Navegando);
}

void TfrmCadastroProdutos::btnSairClick()
{
    accept();
}

void TfrmCadastroProdutos::destacar(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, kAqua);
    w->setPalette(p);
}

void TfrmCadastroProdutos::MostrarPagina(Pagina p)
{
    PageControl1->setCurrentIndex(1);
    if (PageControl2->isTabVisible(p))
        PageControl2->setCurrentIndex(p);
}

// ------------------------------------------------------------------ saving

bool TfrmCadastroProdutos::gravar(Produto& p)
{
    definirCi(p, QStringLiteral("importadopdv"), QStringLiteral("N"));  // to be sent again to the tills
    try {
        if (estado_ == Estado::Inserindo)
            store_.inserir(p);
        else
            store_.atualizar(p);
        return true;
    } catch (const DbError& e) {
        // Another workstation stored the same barcode or reference meanwhile.
        if (e.isDuplicateKey() && e.message().contains(QStringLiteral("ean13"), Qt::CaseInsensitive)) {
            ctx.prompter.warning(QStringLiteral("Já existe esse Código de Barras para outro produto."), kAtencao);
            btnSalvar->setEnabled(false);
        } else if (e.isDuplicateKey() && e.message().contains(QStringLiteral("referencia"), Qt::CaseInsensitive)) {
            ctx.prompter.warning(QStringLiteral("Já existe essa referência para outro produto."), kAtencao);
            btnSalvar->setEnabled(false);
        } else if (e.isDuplicateKey() && e.message().contains(QStringLiteral("twchassi"), Qt::CaseInsensitive)) {
            ctx.prompter.warning(QStringLiteral("Já existe esse Chassi para outro produto."), kAtencao);
            btnSalvar->setEnabled(false);
        } else if (e.isDuplicateKey() && e.message().contains(QStringLiteral("twnmotor"), Qt::CaseInsensitive)) {
            ctx.prompter.warning(QStringLiteral("Já existe esse Número de Motor para outro produto."), kAtencao);
            btnSalvar->setEnabled(false);
        } else {
            ctx.prompter.dbError(QStringLiteral("O produto não foi gravado."), e);
        }
        return false;
    }
}

bool TfrmCadastroProdutos::conferir(const Produto& p)
{
    if (!ncmEncontrado_ && ctx.prompter.ask(QStringLiteral("A Nomenclatura do Mercosul não foi informada. Deseja informar agora?"),
                                            kAtencao)) {
        MostrarPagina(DadosNCM);
        edtNomenclaturaMercosul->setFocus();
        edtNomenclaturaMercosulExit();
        return false;
    }
    if (textoDe(p, QStringLiteral("Veiculo")) == u"S") {
        if (const auto erro = catalogo::ValidarVeiculo(p)) {
            ctx.prompter.warning(*erro, kAtencao);
            MostrarPagina(DadosVeiculo);
            return false;
        }
        if (catalogo::CodigoVazio(edtCodModelo->text()) || !modeloEncontrado_) {
            ctx.prompter.warning(QStringLiteral("Por favor, informe um modelo."), kAtencao);
            return false;
        }
    }
    if (ctx.parametroS(QStringLiteral("VerPisCofins")) && textoDe(p, QStringLiteral("NatReceita")).trimmed() == u"999") {
        ctx.prompter.warning(QStringLiteral("Verifique a Natureza da Receita antes."), kAtencao);
        MostrarPagina(DadosFiscais);
        destacar(findChild<QLineEdit*>(QStringLiteral("edtNatReceita")));
        return false;
    }
    if (textoDe(p, QStringLiteral("descricao")).trimmed().isEmpty() || catalogo::CodigoVazio(edtSecao->text())) {
        PageControl1->setCurrentIndex(1);
        ctx.prompter.error(QStringLiteral("Existem campos que não foram preenchidos, por favor, confira os campos em destaques."),
                           kAtencao, QString());
        edtDescricao->setFocus();
        destacar(edtDescricao);
        destacar(edtSecao);
        return false;
    }
    // The exit checks may have been skipped (a click straight on "Salvar").
    if (!checarUnico(CampoUnico::Ean13, edtEan13, QStringLiteral("Já existe esse Código de Barras para outro produto."), true))
        return false;
    if (!checarUnico(CampoUnico::Chassi, edtTWchassi, QStringLiteral("Já existe esse Chassi para outro produto."), true)
        || !checarUnico(CampoUnico::Motor, edtTWnMotor, QStringLiteral("Já existe esse Número de Motor para outro produto."),
                        true))
        return false;
    const QString cnpj = ctx.empresa.has(u"cnpj") ? ctx.empresa.text(u"cnpj") : QString();
    return ctx.settings.firmHas(kFirmaSemChecarReferencia, cnpj)
        || checarUnico(CampoUnico::Referencia, edtReferencia, QStringLiteral("Já existe essa referência para outro produto."), true);
}

void TfrmCadastroProdutos::recarregarGravado(int codprod)
{
    try {
        produto_ = store_.produto(codprod);
        produtoGravado_ = !produto_.isEmpty();
        carregarLookups();
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O produto foi gravado, mas não pôde ser lido de novo."), e);
    }
    // An update of a row that another workstation deleted meanwhile stores nothing.
    if (produto_.isEmpty())
        ctx.prompter.warning(QStringLiteral("Este produto não existe mais no cadastro."), kAtencao);
}

void TfrmCadastroProdutos::btnSalvarClick()
{
    if (estado_ == Estado::Navegando || !btnSalvar->isEnabled())
        return;
    std::optional<Produto> p = lerTela();
    if (!p || !conferir(*p) || !gravar(*p))
        return;
    recarregarGravado(textoDe(*p, QStringLiteral("codprod")).toInt());
    podeEditar_ = false;
    mostrarProduto();
    aplicarEstado(Estado::Navegando);
    AtualizaLista();
}

// ------------------------------------------------------------------ deleting

void TfrmCadastroProdutos::btnExcluirClick()
{
    if (estado_ != Estado::Editando)
        return;
    const int cod = textoDe(produto_, QStringLiteral("codprod")).toInt();
    if (!ctx.prompter.ask(QStringLiteral("Tem certeza de que quer excluir esse produto?"), kAtencao)) {
        btnCancelarClick();
        ctx.prompter.info(QStringLiteral("Processo abortado com sucesso."));
        return;
    }
    UsoProduto uso;
    try {
        uso = store_.excluir(cod);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O produto não foi excluído."), e);
        return;
    }
    if (uso != UsoProduto::Nenhum) {
        const QString onde = uso == UsoProduto::Pedido      ? QStringLiteral("em algum pedido")
                             : uso == UsoProduto::NotaSaida ? QStringLiteral("em alguma nota fiscal de saída")
                                                            : QStringLiteral("em alguma nota fiscal de entrada");
        ctx.prompter.warning(
            QStringLiteral("Não será possível excluir este produto por conta de ele estar presente %1.").arg(onde), kAtencao);
        btnExcluir->setEnabled(false);
        return;
    }
    produto_.clear();
    produtoGravado_ = false;
    podeEditar_ = false;
    limparLookups();
    mostrarProduto();
    mostrarFoto();
    qrySessoes->removeRows(0, qrySessoes->rowCount());
    aplicarEstado(Estado::Navegando);
    AtualizaLista();
    ctx.prompter.info(QStringLiteral("Produto excluído com sucesso."));
}

// ------------------------------------------------------------------ field steps

std::optional<int> TfrmCadastroProdutos::codigoAtual() const
{
    if (estado_ != Estado::Editando)
        return std::nullopt;  // a new product is not in the table yet
    return textoDe(produto_, QStringLiteral("codprod")).toInt();
}

bool TfrmCadastroProdutos::checarUnico(CampoUnico campo, QLineEdit* edt, const QString& mensagem, bool afetaSalvar)
{
    if (catalogo::CodigoVazio(edt->text()))
        return true;
    bool existe = false;
    try {
        existe = store_.existeOutro(campo, edt->text(), codigoAtual());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A verificação do código não pôde ser feita."), e);
        return false;
    }
    if (existe)
        ctx.prompter.warning(mensagem, kAtencao);
    if (afetaSalvar && estado_ != Estado::Navegando)
        btnSalvar->setEnabled(!existe);
    return !existe;
}

void TfrmCadastroProdutos::edtEan13Exit()
{
    checarUnico(CampoUnico::Ean13, edtEan13, QStringLiteral("Já existe esse Código de Barras para outro produto."), true);
}

void TfrmCadastroProdutos::edtDunExit()
{
    checarUnico(CampoUnico::CodFabricante, edtDun, QStringLiteral("Já existe esse Código do Fabricante para outro produto."),
                false);
}

void TfrmCadastroProdutos::edtReferenciaExit()
{
    const QString cnpj = ctx.empresa.has(u"cnpj") ? ctx.empresa.text(u"cnpj") : QString();
    if (ctx.settings.firmHas(kFirmaSemChecarReferencia, cnpj))
        return;
    checarUnico(CampoUnico::Referencia, edtReferencia, QStringLiteral("Já existe essa referência para outro produto."), true);
}

void TfrmCadastroProdutos::edtSecaoExit()
{
    if (edtSecao->text().trimmed().isEmpty())
        edtSecao->setText(QStringLiteral("0"));
    Row s;
    try {
        s = store_.secao(edtSecao->text().toInt());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A seção não pôde ser lida."), e);
        return;
    }
    DBText6->setText(s.isEmpty() ? QString() : s.text(u"secao"));
    if (s.isEmpty() && ctx.prompter.ask(QStringLiteral("Não foi encontrada essa seção. Deseja procurar em uma lista?"), kAtencao))
        btnProcuraDepartamentoProdutoClick();
}

void TfrmCadastroProdutos::btnProcuraDepartamentoProdutoClick()
{
    TfrmPesquisaDepartamento dlg(ctx, [this](int codigo) {
        edtSecao->setText(QString::number(codigo));
        edtSecaoExit();
    }, this);
    ctx.screens.exec(dlg);
}

void TfrmCadastroProdutos::edtCodModeloExit()
{
    if (edtCodModelo->text().trimmed().isEmpty())
        edtCodModelo->setText(QStringLiteral("0"));
    Row m;
    try {
        m = store_.modelo(edtCodModelo->text().toInt());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O modelo não pôde ser lido."), e);
        return;
    }
    modeloEncontrado_ = !m.isEmpty();
    dbtxtsecao->setText(m.isEmpty() ? QString() : m.text(u"Modelo"));
    if (m.isEmpty()) {
        TfrmProcModelo dlg(ctx, [this](int codigo) {
            edtCodModelo->setText(QString::number(codigo));
            edtCodModeloExit();
        }, this);
        ctx.screens.exec(dlg);
    }
}

void TfrmCadastroProdutos::edtPerfilProdExit()
{
    if (edtPerfilProd->text().trimmed().isEmpty())
        edtPerfilProd->setText(QStringLiteral("0"));
    Row r;
    try {
        r = store_.perfil(edtPerfilProd->text().toInt());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O perfil de produção não pôde ser lido."), e);
        return;
    }
    lblPerfil->setText(r.isEmpty() ? QString() : r.text(u"nome"));
    if (r.isEmpty() && ctx.prompter.ask(QStringLiteral("Roteiro não encontrado! Deseja pesquisar em uma lista?"), kAtencao))
        btnProcuraPerfilClick();
}

void TfrmCadastroProdutos::btnProcuraPerfilClick()
{
    TfrmPesquiPerfilProducao dlg(ctx, [this](int codigo) {
        edtPerfilProd->setText(QString::number(codigo));
        edtPerfilProdExit();
    }, this);
    ctx.screens.exec(dlg);
}

void TfrmCadastroProdutos::edtQtMinVendaExit()
{
    if (edtQtMinVenda->text().trimmed().isEmpty())
        edtQtMinVenda->setText(QStringLiteral("0"));
}

void TfrmCadastroProdutos::btnGerarClick()
{
    QString maior;
    try {
        maior = store_.maiorEanCurtoMaisUm();
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O código de barras não pôde ser gerado."), e);
        return;
    }
    edtEan13->setText(catalogo::GerarEan(maior));
    edtEan13Exit();
}

void TfrmCadastroProdutos::rdRevendaClick()
{
    const bool tratamento = rdRevenda->valor() == u"T";
    pnlSessoes->setVisible(tratamento);
    carregarSessoes();
    if (tratamento)
        MostrarPagina(Precificacao);
}

void TfrmCadastroProdutos::cbVeiculoClick()
{
    PageControl2->setTabVisible(DadosVeiculo, cbVeiculo->isChecked());
}

void TfrmCadastroProdutos::DBCheckBox5Click()
{
    const bool on = estado_ != Estado::Navegando && DBCheckBox5->isChecked();
    for (QLineEdit* e : {edtP, edtM, edtG, edtGG})
        e->setEnabled(on);
}

// ------------------------------------------------------------------ photo

void TfrmCadastroProdutos::btnFotoClick()
{
    QString fotos;
    try {
        const Row par = store_.parametros(ctx.sessao.codempresa.toInt());
        fotos = par.isEmpty() ? QString() : par.text(u"fotos");
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Os parâmetros não puderam ser lidos."), e);
        return;
    }
    const QString pasta = fotos.trimmed().isEmpty() ? QString() : ctx.settings.rootPath(fotos);
    if (pasta.isEmpty() || (!QFileInfo(pasta).isDir() && !QDir().mkpath(pasta)) || !QFileInfo(pasta).isDir()) {
        ctx.prompter.warning(QStringLiteral("Por favor, verifique se o caminho está correto e resolva antes de presseguir\n")
                                 + QDir::toNativeSeparators(pasta.isEmpty() ? fotos : pasta),
                             kAtencao);
        return;
    }
    const QString escolhido = ctx.prompter.openFile(QStringLiteral("Foto do Produto"), QString(),
                                                    QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp *.gif);;Todos (*)"));
    if (escolhido.isEmpty())
        return;
    const QString nome = QFileInfo(escolhido).fileName();  // only the name: the folder is the parameter's
    const QString destino = QDir(pasta).filePath(nome);
    if (QFileInfo::exists(destino)) {
        ctx.prompter.warning(QStringLiteral("Esta imagem de ficha já existe no programa."), kAtencao);
        return;
    }
    if (!QFile::copy(escolhido, destino)) {
        ctx.prompter.error(QStringLiteral("Esta foto já existe."), QStringLiteral("Atenção!"), QString());
        return;
    }
    definirCi(produto_, QStringLiteral("foto"), nome);
    mostrarFoto();
}

// ------------------------------------------------------------------ sessions

void TfrmCadastroProdutos::carregarSessoes()
{
    qrySessoes->removeRows(0, qrySessoes->rowCount());
    if (!produtoGravado_)
        return;
    Rows rows;
    try {
        rows = store_.sessoes(textoDe(produto_, QStringLiteral("codprod")).toInt());
    } catch (const DbError&) {
        return;  // the grid stays empty
    }
    for (const Row& r : rows) {
        auto* qt = new QStandardItem(r.text(u"QtSessao"));
        qt->setData(int(r.integer(u"CodSessao")), Qt::UserRole);
        qrySessoes->appendRow({qt, new QStandardItem(FormatFloat(kMascaraValor, r.decimal(u"PrSessao"))),
                               new QStandardItem(r.text(u"Usuario"))});
    }
}

void TfrmCadastroProdutos::btnInserirSessaoClick()
{
    if (!produtoGravado_)
        return;
    sessaoEmEdicao_ = 0;
    edtQtSessao->clear();
    edtPrSessao->clear();
    btnSalvarSessao->setEnabled(true);
    edtQtSessao->setFocus();
}

void TfrmCadastroProdutos::btnEditarSessaoClick()
{
    const QModelIndex i = gridSessoes->currentIndex();
    if (qrySessoes->rowCount() == 0 || !i.isValid())
        return;
    sessaoEmEdicao_ = qrySessoes->item(i.row(), 0)->data(Qt::UserRole).toInt();
    edtQtSessao->setText(qrySessoes->item(i.row(), 0)->text());
    edtPrSessao->setText(qrySessoes->item(i.row(), 1)->text());
    btnSalvarSessao->setEnabled(true);
    edtQtSessao->setFocus();
}

void TfrmCadastroProdutos::btnSalvarSessaoClick()
{
    if (!sessaoEmEdicao_ || !produtoGravado_)
        return;
    bool ok = false;
    const int qt = edtQtSessao->text().trimmed().toInt(&ok);
    const auto preco = LerNumero(edtPrSessao->text().trimmed());
    if (!ok || qt <= 0) {
        ctx.prompter.warning(QStringLiteral("O valor informado em \"Qtde. Sessões\" não é um número válido."), kAtencao);
        return;
    }
    if (!preco) {
        ctx.prompter.warning(QStringLiteral("O valor informado em \"Preço\" não é um número válido."), kAtencao);
        return;
    }
    try {
        if (*sessaoEmEdicao_ == 0)
            store_.inserirSessao(textoDe(produto_, QStringLiteral("codprod")).toInt(), qt, *preco,
                                 ctx.sessao.codusur.toInt(), ctx.sessao.login);
        else
            store_.atualizarSessao(*sessaoEmEdicao_, qt, *preco);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A sessão não foi gravada."), e);
        return;
    }
    sessaoEmEdicao_.reset();
    btnSalvarSessao->setEnabled(false);
    edtQtSessao->clear();
    edtPrSessao->clear();
    carregarSessoes();
}

void TfrmCadastroProdutos::btnExcluirSessaoClick()
{
    const QModelIndex i = gridSessoes->currentIndex();
    if (qrySessoes->rowCount() == 0 || !i.isValid())
        return;
    try {
        store_.excluirSessao(qrySessoes->item(i.row(), 0)->data(Qt::UserRole).toInt());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A sessão não foi excluída."), e);
        return;
    }
    carregarSessoes();
}

// ------------------------------------------------------------------ keys

void TfrmCadastroProdutos::FormKeyDown(int key)
{
    switch (key) {
    case Qt::Key_F2: MostrarPagina(DadosFiscais); break;
    case Qt::Key_F3: MostrarPagina(DadosNCM); break;
    case Qt::Key_F4: MostrarPagina(DadosECF); break;
    case Qt::Key_F5: MostrarPagina(DetalhesEstoques); break;
    case Qt::Key_F6: MostrarPagina(Foto); break;
    case Qt::Key_F8: MostrarPagina(DadosVeiculo); break;
    case Qt::Key_F9: MostrarPagina(Precificacao); break;
    case Qt::Key_F11:
        if (ctx.prompter.ask(QStringLiteral("Deseja duplicar um item?"), kAtencao))
            ctx.screens.open(QStringLiteral("TfrmDuplicaProduto"), ctx, this);
        break;
    default: break;
    }
}

bool TfrmCadastroProdutos::eventFilter(QObject* watched, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (e->type() == QEvent::KeyPress && w && w->window() == this) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (!(k->modifiers() & ~Qt::KeypadModifier)) {
            switch (k->key()) {
            case Qt::Key_F2: case Qt::Key_F3: case Qt::Key_F4: case Qt::Key_F5: case Qt::Key_F6:
            case Qt::Key_F8: case Qt::Key_F9: case Qt::Key_F11:
                FormKeyDown(k->key());
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (w == DBGrid1) {
                    DBGrid1DblClick();
                    return true;
                }
                if (w == edtLocalizaProduto) {
                    AtualizaLista();
                    return true;
                }
                break;
            case Qt::Key_Down:
                if (w == edtLocalizaProduto) {
                    DBGrid1->setFocus();
                    return true;
                }
                break;
            default: break;
            }
        }
    }
    return TfrmModelo::eventFilter(watched, e);
}

// ------------------------------------------------------------------ fiscal picks

void TfrmCadastroProdutos::EscolheCstIcmsEntrada(const QString& cst)
{
    if (estado_ != Estado::Navegando)
        edtcstEnt->setText(cst);
}

void TfrmCadastroProdutos::EscolheCstIcmsSaida(const QString& cst)
{
    if (estado_ == Estado::Navegando)
        return;
    edtcst->setText(cst);
    const int i = cbCST->findData(cst);
    cbCST->setCurrentIndex(i >= 0 ? i : 0);
    const catalogo::EfeitoCstIcms e =
        catalogo::EfeitoCstIcmsSaida(cst, rdRevenda->valor() == u"N", cbProducaoPropria->isChecked());
    if (e.tributEcf) {
        const int t = cbTributECF->findData(*e.tributEcf);
        cbTributECF->setCurrentIndex(t >= 0 ? t : 0);
    }
    if (e.cfopVenda) {
        edtCFOPVenda->setText(*e.cfopVenda);
        edtCFOPVendaExit();
    }
}

void TfrmCadastroProdutos::EscolheCstIpiEntrada(const QString& cst)
{
    if (estado_ != Estado::Navegando)
        edtCSTIPIEnt->setText(cst);
}

void TfrmCadastroProdutos::EscolheCstIpiSaida(const QString& cst)
{
    if (estado_ != Estado::Navegando)
        edtCSTIPISai->setText(cst);
}

void TfrmCadastroProdutos::EscolheCstPisCofinsEntrada(const QString& cst)
{
    if (estado_ == Estado::Navegando)
        return;
    edtCSTPisEnt->setText(cst);  // PIS and COFINS always go together
    edtCSTCofinsEnt->setText(cst);
}

void TfrmCadastroProdutos::EscolheCstPisCofinsSaida(const QString& cst)
{
    if (estado_ == Estado::Navegando)
        return;
    edtCSTPisSai->setText(cst);
    edtCSTCofinsSai->setText(cst);
    const catalogo::EfeitoPisCofins efeito = catalogo::EfeitoCstPisCofinsSaida(cst);
    if (efeito == catalogo::EfeitoPisCofins::Manter)
        return;
    Decimal pis, cofins;
    if (efeito == catalogo::EfeitoPisCofins::DosParametros) {
        // The rates may have changed since the screen opened.
        Row par;
        try {
            par = store_.parametros(ctx.sessao.codempresa.toInt());
        } catch (const DbError& e) {
            ctx.prompter.dbError(QStringLiteral("Os percentuais de PIS e Cofins não puderam ser lidos."), e);
            return;
        }
        pis = par.decimal(u"PercPis");
        cofins = par.decimal(u"PercCofins");
    }
    edtPercPis->setText(FormatFloat(kMascaraValor, pis));
    edtPercCofins->setText(FormatFloat(kMascaraValor, cofins));
}

void TfrmCadastroProdutos::EscolheUnidadeVenda(const QString& und)
{
    if (estado_ != Estado::Navegando)
        DBText24->setText(und);
}

void TfrmCadastroProdutos::EscolheUnidadeCompra(const QString& und)
{
    if (estado_ != Estado::Navegando)
        edtUnCompra->setText(und);
}

void TfrmCadastroProdutos::edtCFOPVendaChange()
{
    if (carregando || edtCFOPEntrada->text().size() == 4)
        return;
    if (const auto entrada = catalogo::CfopEntradaDaVenda(edtCFOPVenda->text()))
        edtCFOPEntrada->setText(*entrada);
}

void TfrmCadastroProdutos::edtCFOPVendaExit()
{
    if (estado_ == Estado::Navegando)
        return;  // a field losing the focus as the screen goes back to browsing
    if (edtCFOPVenda->text().trimmed().isEmpty())
        edtCFOPVenda->setText(QStringLiteral("0"));
    Row r;
    try {
        r = store_.cfopVenda(edtCFOPVenda->text().toInt());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O CFOP não pôde ser lido."), e);
        return;
    }
    lblCFOPVenda->setText(r.isEmpty() ? QString() : r.text(u"descricao"));
    if (r.isEmpty()
        && ctx.prompter.ask(QStringLiteral("Este CFOP não foi encontrado em nossos registros. Deseja pesquisá-lo em uma lista?"),
                            kAtencao))
        btnProcuraCFOPClick();
}

void TfrmCadastroProdutos::btnProcuraCFOPClick()
{
    TfrmProcuraCFOP2 dlg(ctx, [this](int cfop) {
        edtCFOPVenda->setText(QString::number(cfop));
        edtCFOPVendaExit();
    }, this);
    ctx.screens.exec(dlg);
}

void TfrmCadastroProdutos::mostrarGenero()
{
    Row g;
    try {
        g = store_.genero(edtcodgenero->text().toInt());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O gênero do item não pôde ser lido."), e);
        return;
    }
    edtgenero->setText(g.isEmpty() ? QString() : g.text(u"genero"));
}

void TfrmCadastroProdutos::edtNomenclaturaMercosulExit()
{
    if (estado_ == Estado::Navegando)
        return;  // a field losing the focus as the screen goes back to browsing
    const QString codigo = edtNomenclaturaMercosul->text().trimmed();
    if (codigo.isEmpty())
        edtNomenclaturaMercosul->setText(QStringLiteral("0"));
    Row n;
    try {
        n = store_.ncm(edtNomenclaturaMercosul->text().trimmed());
        // Typed the way it is printed (7117.19.00): the table keeps the digits.
        const QString digitos = SoNumeros(edtNomenclaturaMercosul->text());
        if (n.isEmpty() && digitos != edtNomenclaturaMercosul->text().trimmed() && !digitos.isEmpty()) {
            n = store_.ncm(digitos);
            if (!n.isEmpty())
                edtNomenclaturaMercosul->setText(digitos);
        }
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A Nomenclatura do Mercosul não pôde ser lida."), e);
        return;
    }
    ncmEncontrado_ = !n.isEmpty();
    edtNomeNCM->setText(n.isEmpty() ? QString() : n.text(u"NomeNCM"));
    edtCEST->setText(n.isEmpty() ? QString() : n.text(u"CEST"));
    if (n.isEmpty()) {
        btnProcuraNCMClick();  // the genus stays as it was
        return;
    }
    edtcodgenero->setText(catalogo::GeneroDoNcm(n.text(u"CodNCM")));
    mostrarGenero();
}

void TfrmCadastroProdutos::btnProcuraNCMClick()
{
    TfrmProcNomenclatura dlg(ctx, [this](const QString& codigo) {
        edtNomenclaturaMercosul->setText(codigo);
        edtNomenclaturaMercosulExit();
    }, this);
    ctx.screens.exec(dlg);
}

void TfrmCadastroProdutos::edtCodGradeExit()
{
    if (estado_ == Estado::Navegando)
        return;  // a field losing the focus as the screen goes back to browsing
    if (edtCodGrade->text().trimmed().isEmpty())
        edtCodGrade->setText(QStringLiteral("0"));
    Row g;
    try {
        g = store_.grade(edtCodGrade->text().toInt());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A grade não pôde ser lida."), e);
        return;
    }
    lblGrade->setText(g.isEmpty() ? QString() : g.text(u"Grade"));
    if (!g.isEmpty()) {
        edtCodGrade->setText(g.text(u"codgrade"));
        return;
    }
    TfrmBuscaGrade dlg(ctx, [this](int codigo) {
        edtCodGrade->setText(QString::number(codigo));
        edtCodGradeExit();
    }, this);
    ctx.screens.exec(dlg);
}

void TfrmCadastroProdutos::edtTWchassiExit()
{
    if (estado_ == Estado::Navegando)
        return;  // a field losing the focus as the screen goes back to browsing
    checarUnico(CampoUnico::Chassi, edtTWchassi, QStringLiteral("Já existe esse Chassi para outro produto."), true);
}

void TfrmCadastroProdutos::edtTWnMotorExit()
{
    if (estado_ == Estado::Navegando)
        return;  // a field losing the focus as the screen goes back to browsing
    checarUnico(CampoUnico::Motor, edtTWnMotor, QStringLiteral("Já existe esse Número de Motor para outro produto."), true);
}

void TfrmCadastroProdutos::cbTWCorChange()
{
    // One pick fills the colour's name and both of its codes.
    const QString codigo = cbTWCor->currentData().toString();
    findChild<QLineEdit*>(QStringLiteral("edtTWxCor"))->setText(codigo.isEmpty() ? QString() : cbTWCor->currentText());
    findChild<QLineEdit*>(QStringLiteral("edtTWcCorDENATRAN"))->setText(codigo);
}

void TfrmCadastroProdutos::Button1Click()
{
    const std::optional<Produto> p = lerTela();
    if (!p)
        return;
    if (const auto erro = catalogo::ValidarVeiculo(*p)) {
        ctx.prompter.warning(*erro, kAtencao);
        MostrarPagina(DadosVeiculo);
    }
}

void TfrmCadastroProdutos::AdvGlowButton6Click()
{
    TfrmConsultaCadastro dlg(ctx, this);
    ctx.screens.exec(dlg);
    AtualizaLista();
}
