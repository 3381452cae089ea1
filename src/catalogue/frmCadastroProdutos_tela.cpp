// The product register's widgets: buttons, the list page, the field builders, the main, fiscal, NCM and ECF pages.
#include "frmCadastroProdutos.h"

#include "Campos.h"
#include "Grade.h"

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
#include "frmCadastroProdutos_p.h"

// ------------------------------------------------------------------ layout

void TfrmCadastroProdutos::montarBotoes()
{
    // The buttons sit on the corner of the page tabs (set there once the
    // tabs exist): the row they had above the pages is height the pages need
    // on a 1366×768 screen.
    botoes_ = new QWidget(this);
    botoes_->setObjectName(QStringLiteral("botoesCadastro"));
    auto* h = new QHBoxLayout(botoes_);
    h->setContentsMargins(0, 0, 2, 2);
    h->setSpacing(4);
    // Each call makes a button of at least 90 pixels, parents it to botoes_ and appends it to h,
    // so the order of the calls below is the order of the buttons from left to right.
    auto botao = [this, h](const QString& nome, const QString& caption) {
        auto* b = new QPushButton(caption, botoes_);
        b->setObjectName(nome);
        b->setMinimumWidth(90);
        h->addWidget(b);
        return b;
    };
    btnNovo = botao(QStringLiteral("btnNovo"), QStringLiteral("Novo"));
    btnAlterar = botao(QStringLiteral("btnAlterar"), QStringLiteral("Editar"));
    btnSalvar = botao(QStringLiteral("btnSalvar"), QStringLiteral("Salvar"));
    btnCancelar = botao(QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"));
    btnExcluir = botao(QStringLiteral("btnExcluir"), QStringLiteral("Excluir"));
    // The labels button exists only when ctx.screens reports the labels screen. Otherwise no
    // button is made and F10 is left unbound.
    if (ctx.screens.has(QStringLiteral("TfrmEtiquetas"))) {
        btnEtiquetas = botao(QStringLiteral("btnEtiquetas"), QStringLiteral("Etiquetas [F10]"));
        bindKey(Qt::Key_F10, btnEtiquetas);
    }
    // The fixed gap keeps Sair apart from the record buttons. Sair is the last button added, so it
    // is the rightmost.
    h->addSpacing(24);
    btnSair = botao(QStringLiteral("btnSair"), QStringLiteral("Sair [ESC]"));
    bindKey(Qt::Key_Escape, btnSair);
    Panel1->hide();
}

// Forwards every argument to rotulado unchanged. Where the label and the widget land in the grid
// is decided there.
void TfrmCadastroProdutos::linha(QGridLayout* g, int row, int col, const QString& rotulo, QWidget* w, int span)
{
    rotulado(g, row, col, rotulo, w, span);
}

// Builds the listing page from top to bottom in the order the parts are added to v: the search
// row, the three option groups, the box of filter check boxes and lookup combos, the product grid
// with its context menu, and the footer with the count, the colour legend and two buttons. The
// grid takes every spare pixel of height.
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
    // 120 characters is also the maximum length of the description field built in montarPrincipal,
    // so any stored description can be typed as a search term.
    edtLocalizaProduto->setMaxLength(120);
    lbl->setBuddy(edtLocalizaProduto);
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), pg);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    busca->addWidget(lbl);
    busca->addWidget(edtLocalizaProduto, 1);
    busca->addWidget(btnPesquisar);
    v->addLayout(busca);

    auto* filtros = new QHBoxLayout;
    // Each pair is a caption and the code it stands for. The search filters use the digits 0 to 7
    // in the order shown.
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
    // This group has the same title as RadioGroup1 and reuses its letters with other meanings.
    // Here N is Serviço, while in RadioGroup1 N is Produto Final. The two can only be told apart
    // by object name.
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
    filtros->addStretch();

    auto* caixa = new QGroupBox(pg);
    auto* g = new QGridLayout(caixa);
    g->setVerticalSpacing(2);
    // Both helpers parent their widget to the group box. The grid calls below only place them.
    auto check = [caixa](const QString& nome, const QString& caption) {
        auto* c = new QCheckBox(caption, caixa);
        c->setObjectName(nome);
        return c;
    };
    // Every lookup combo starts disabled with a minimum width of 200 pixels. Enabling it is left
    // to other code.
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
    // By default, deleted products and sold vehicles are hidden from the listing.
    CheckBox5->setChecked(true);
    CheckBox7->setChecked(true);
    DBLookupComboBox1 = combo(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox2 = combo(QStringLiteral("DBLookupComboBox2"));
    DBLookupComboBox4 = combo(QStringLiteral("DBLookupComboBox4"));
    // Rows 0 to 2 pair each filter check box (column 0) with a caption (column 1) and its lookup
    // combo (column 2): section, department and brand.
    g->addWidget(CheckBox2, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Selecione a Seção:"), caixa), 0, 1);
    g->addWidget(DBLookupComboBox1, 0, 2);
    g->addWidget(CheckBox3, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Selecione o Departamento:"), caixa), 1, 1);
    g->addWidget(DBLookupComboBox2, 1, 2);
    g->addWidget(CheckBox9, 2, 0);
    g->addWidget(new QLabel(QStringLiteral("Selecione a Marca:"), caixa), 2, 1);
    g->addWidget(DBLookupComboBox4, 2, 2);
    // Columns 3 and 4 hold the six remaining check boxes, three per column, lined up with the
    // three combo rows.
    g->addWidget(CheckBox1, 0, 3);
    g->addWidget(CheckBox4, 1, 3);
    g->addWidget(CheckBox8, 2, 3);
    g->addWidget(CheckBox5, 0, 4);
    g->addWidget(CheckBox6, 1, 4);
    g->addWidget(CheckBox7, 2, 4);
    // Under the kinds: side by side they need more than a 1366-pixel screen.
    v->addLayout(filtros);
    v->addWidget(caixa);

    // The list model reads from store_ and is parented to the form rather than to the page.
    qryProd = new ProdutoListaModel(store_, this);
    // Failures reported by the model go to the handler that AvisaPaginaQueFalhou builds from ctx
    // and this form.
    qryProd->aoFalhar = AvisaPaginaQueFalhou(ctx, this);
    // Ties the width list below to the model's column count. Adding a column to ProdutoListaModel
    // stops the build until a width is added here.
    static_assert(ProdutoListaModel::NColunas == 9, "one width per column");
    // The widths are in column order, nine entries. The last argument tells CriaGrade which column
    // is the description.
    DBGrid1 = CriaGrade(pg, qryProd, QStringLiteral("DBGrid1"), {70, 120, 110, 460, 200, 90, 120, 90, 200},
                        ProdutoListaModel::Descricao);
    // Headers do not react to clicks, so clicking a header never triggers a sort.
    DBGrid1->horizontalHeader()->setSectionsClickable(false);
    // These three columns stay in the model but are not shown.
    for (int c : {ProdutoListaModel::Chassi, ProdutoListaModel::Cor, ProdutoListaModel::Aplicacao})
        DBGrid1->setColumnHidden(c, true);
    // With ActionsContextMenu, a right click on the grid lists the actions added to DBGrid1, here
    // the two below in that order.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    ExcluirProduto1 = new QAction(QStringLiteral("Excluir Produto"), DBGrid1);
    ExcluirProduto1->setObjectName(QStringLiteral("ExcluirProduto1"));
    RetirarExclusao1 = new QAction(QStringLiteral("Retirar Exclusão"), DBGrid1);
    RetirarExclusao1->setObjectName(QStringLiteral("RetirarExclusao1"));
    DBGrid1->addAction(ExcluirProduto1);
    DBGrid1->addAction(RetirarExclusao1);
    // Stretch factor 1 gives the grid all the height the other rows leave free.
    v->addWidget(DBGrid1, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Quantidade:"), pg));
    // Starts empty. The bold text is the product count written later.
    Label21 = new QLabel(pg);
    Label21->setObjectName(QStringLiteral("Label21"));
    Label21->setMinimumWidth(80);
    Label21->setStyleSheet(QStringLiteral("font-weight: bold;"));
    rodape->addWidget(Label21);
    rodape->addSpacing(20);
    // Each legend entry pairs a caption with a style sheet. A "color" style tints the caption and
    // the ■ glyph, while the vehicle entry uses a background colour instead.
    const std::pair<const char*, const char*> legenda[] = {
        {"Matéria-Prima:", "color: blue;"}, {"Produto Inacabado:", "color: red;"}, {"Produto Final:", "color: black;"},
        {"Veículo Novo:", "background: yellow;"}};
    for (const auto& [texto, estilo] : legenda) {
        // fromUtf8 is needed because the captions hold accented letters, while the style strings
        // are plain ASCII and go through fromLatin1.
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

// Makes a text field with no parent, so the caller must reparent it (the add and caixa helpers do
// this). It is registered as a Texto binding on coluna and as an input, and maximo caps how many
// characters can be typed.
QLineEdit* TfrmCadastroProdutos::campoTexto(const QString& nome, const QString& coluna, const QString& rotulo, int maximo)
{
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    e->setMaxLength(maximo);
    ligar(e, coluna, Ligacao::Texto, rotulo);
    return e;
}

// Makes a right-aligned numeric field of up to 20 characters and registers it as a Numero binding.
QLineEdit* TfrmCadastroProdutos::campoNumero(const QString& nome, const QString& coluna, const QString& rotulo,
                                             const QString& mascara)
{
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    e->setAlignment(Qt::AlignRight);
    e->setMaxLength(20);
    ligar(e, coluna, Ligacao::Numero, rotulo);
    // Writes the mask onto the binding that ligar has just appended. Nothing may push to ligacoes_
    // between these two lines, or the mask lands on the wrong entry.
    ligacoes_.back().mascara = mascara;
    return e;
}

// The validator and the 9-character limit agree: only digits, no sign, and an empty field is
// accepted. The largest value, 999,999,999, fits in a 32-bit int, whose limit is 2,147,483,647.
QLineEdit* TfrmCadastroProdutos::campoInteiro(const QString& nome, const QString& coluna, const QString& rotulo)
{
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    e->setMaxLength(9);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), e));
    ligar(e, coluna, Ligacao::Inteiro, rotulo);
    return e;
}

// Makes a grey, read-only field that cannot take focus, named "edt" plus the column. For example,
// "CEST" becomes "edtCEST".
QLineEdit* TfrmCadastroProdutos::campoLeitura(const QString& coluna, const QString& rotulo)
{
    auto* e = new QLineEdit;
    e->setObjectName(QStringLiteral("edt") + coluna);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: #f0f0f0; }"));
    // Unlike ligar, this adds the field to ligacoes_ only, not to entradas_, so it is not counted
    // among the form's inputs. The two empty braces leave the binding's trailing members (one of
    // them the mask) default.
    ligacoes_.push_back({e, coluna, Ligacao::Leitura, rotulo, {}, {}});
    return e;
}

// The caption is both the check box text and the label recorded in the binding.
QCheckBox* TfrmCadastroProdutos::campoFlag(const QString& nome, const QString& coluna, const QString& caption)
{
    auto* c = new QCheckBox(caption);
    c->setObjectName(nome);
    ligar(c, coluna, Ligacao::Flag, caption);
    return c;
}

// Appends to both vectors. Other code adds widgets to only one of them: buttons, edtG and cbCST go
// to entradas_ alone, while DBText24, edtcodgenero and campoLeitura fields go to ligacoes_ alone.
// Positions in the two vectors therefore do not correspond.
void TfrmCadastroProdutos::ligar(QWidget* w, const QString& coluna, Ligacao::Tipo tipo, const QString& rotulo)
{
    ligacoes_.push_back({w, coluna, tipo, rotulo, {}, {}});
    entradas_.push_back(w);
}

// Builds the detail page: the main block on top and, below it, the tab widget of sub-pages. The
// order of the addTab calls fixes each tab's index.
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
    // The vehicle page is kept in pgVeiculo_ for later use.
    PageControl2->addTab(pgVeiculo_ = montarVeiculo(), QStringLiteral("Dados do Veículo <F8>"));
    PageControl2->addTab(montarPrecificacao(), QStringLiteral("Precificação <F9>"));
    PageControl2->addTab(montarHistoricoPrecos(), QStringLiteral("Histórico de Preços"));
    // DadosVeiculo is used as a tab index, so it must stay the position of the vehicle tab, index
    // 5 in this order. Reordering the addTab calls would hide the wrong page.
    PageControl2->setTabVisible(DadosVeiculo, false);
    v->addWidget(PageControl2, 1);
    return pg;
}

// Lays out the main block as a grid of label and field pairs at columns 0, 2 and 4, with the
// fields in the stretching columns 1, 3 and 5. Row 6 holds the option groups and size prices, and
// row 7 holds the flags and the gold box. Each field builder both creates the widget and registers
// its binding, so the order of calls here is the order of the bindings.
QWidget* TfrmCadastroProdutos::montarPrincipal()
{
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("pnlPrincipal"));
    auto* g = new QGridLayout(p);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(3);
    // Reparents a parentless field into the block and hands it back as a QWidget for linha.
    auto add = [p](QWidget* w) { w->setParent(p); return w; };
    // Puts several widgets in one row without margins. Labels get stretch 1 and every other widget
    // 0, so the value shown beside a code takes the spare width.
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

    // The code is shown as a highlighted value, not an editable, bound field.
    DBText2 = valorDestacado(p, QStringLiteral("DBText2"));
    edtDescricao = campoTexto(QStringLiteral("edtDescricao"), QStringLiteral("descricao"), QStringLiteral("Produto:"), 120);
    linha(g, 0, 0, QStringLiteral("Código:"), DBText2);
    // The description spans three grid columns, from column 3 to column 5.
    linha(g, 0, 2, QStringLiteral("Produto:"), add(edtDescricao), 3);

    edtSecao = campoInteiro(QStringLiteral("edtSecao"), QStringLiteral("codsecao"), QStringLiteral("Seção/Grupo:"));
    edtSecao->setMaximumWidth(70);
    btnProcuraDepartamentoProduto = new QPushButton(QStringLiteral("..."));
    btnProcuraDepartamentoProduto->setObjectName(QStringLiteral("btnProcuraDepartamentoProduto"));
    btnProcuraDepartamentoProduto->setToolTip(QStringLiteral("Procurar pelo departamento do produto"));
    btnProcuraDepartamentoProduto->setMaximumWidth(30);
    // The search button counts as an input but has no binding of its own.
    entradas_.push_back(btnProcuraDepartamentoProduto);
    DBText6 = valorDestacado(p, QStringLiteral("DBText6"));
    linha(g, 1, 0, QStringLiteral("Seção/Grupo:"), caixa({edtSecao, btnProcuraDepartamentoProduto, DBText6}));
    edtPeso = campoNumero(QStringLiteral("edtPeso"), QStringLiteral("peso"), QStringLiteral("Peso (KG):"), kMascaraPeso);
    linha(g, 1, 2, QStringLiteral("Peso (KG):"), add(edtPeso));
    DBLookupComboBox3 = new QComboBox;
    DBLookupComboBox3->setObjectName(QStringLiteral("DBLookupComboBox3"));
    // ComboChave stores the selected brand's key in CodMarca.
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
    dbtxtsecao = valorDestacado(p, QStringLiteral("dbtxtsecao"));
    linha(g, 3, 0, QStringLiteral("Modelo:"), caixa({edtCodModelo, dbtxtsecao}));
    btnUnd = new QPushButton(QStringLiteral("..."));
    btnUnd->setObjectName(QStringLiteral("btnUnd"));
    btnUnd->setToolTip(QStringLiteral("Selecione a Unidade de Venda"));
    btnUnd->setMaximumWidth(44);
    entradas_.push_back(btnUnd);
    DBText24 = valorDestacado(p, QStringLiteral("DBText24"));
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
    // The empty first item lets a product have no frame type.
    cbTipoArmacao->addItem(QString());
    for (const QString& t : catalogo::TiposArmacao())
        cbTipoArmacao->addItem(t);
    ligar(cbTipoArmacao, QStringLiteral("TipoArmacao"), Ligacao::ComboTexto, QStringLiteral("Tipo Armação:"));
    linha(g, 5, 0, QStringLiteral("Cor do Produto:"), add(cbCor));
    // Relies on rotulado putting the label at the (row, col) it is given. The widget found there
    // is the caption, kept so it can be shown or hidden together with its combo.
    lblCor_ = g->itemAtPosition(5, 0)->widget();
    linha(g, 5, 2, QStringLiteral("Tipo Armação:"), add(cbTipoArmacao));
    lblArmacao_ = g->itemAtPosition(5, 2)->widget();

    // Kind groups.
    auto* grupos = new QWidget(p);
    auto* hg = new QHBoxLayout(grupos);
    hg->setContentsMargins(0, 0, 0, 0);
    rdRevenda = new GrupoOpcoes(QStringLiteral("Tipo:"), catalogo::OpcoesRevenda(), 2, grupos);
    rdRevenda->setObjectName(QStringLiteral("rdRevenda"));
    rgMateria = new GrupoOpcoes(QStringLiteral("Tipo de Produto:"), catalogo::OpcoesMateriaPrima(), 1, grupos);
    rgMateria->setObjectName(QStringLiteral("rgMateria"));
    DBRadioGroup4 = new GrupoOpcoes(QStringLiteral("Importado:"), catalogo::OpcoesImportado(), 1, grupos);
    DBRadioGroup4->setObjectName(QStringLiteral("DBRadioGroup4"));
    rgFracao = new GrupoOpcoes(QStringLiteral("Tipo de Facionamento:"), catalogo::OpcoesFracionamento(), 1, grupos);
    rgFracao->setObjectName(QStringLiteral("rgFracao"));
    // Each group is bound to its column under its own title, colon included. For example,
    // rdRevenda is bound to "revenda" with the label "Tipo:".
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
    // edtG is an input but has no binding, so its text must be kept by other code.
    edtG = new QLineEdit;  // shows punit, like "Preço Venda:"
    edtG->setObjectName(QStringLiteral("edtG"));
    edtG->setAlignment(Qt::AlignRight);
    edtG->setMaxLength(20);
    entradas_.push_back(edtG);
    edtGG = campoNumero(QStringLiteral("edtGG"), QStringLiteral("punitgg"), QStringLiteral("Tamanho GG:"), kMascaraValor);
    DBEdit15 = campoNumero(QStringLiteral("DBEdit15"), QStringLiteral("qtFatias"), QStringLiteral("Quantidade Fatias"), kMascaraValor);
    DBCheckBox5 = campoFlag(QStringLiteral("DBCheckBox5"), QStringLiteral("pizza"), QStringLiteral("Pizza"));
    // The six size widgets are moved from their parentless state into the Tamanhos box before they
    // are placed.
    for (QWidget* w : {static_cast<QWidget*>(edtP), static_cast<QWidget*>(edtM), static_cast<QWidget*>(edtG),
                       static_cast<QWidget*>(edtGG), static_cast<QWidget*>(DBEdit15), static_cast<QWidget*>(DBCheckBox5)})
        w->setParent(tamanhos);
    linha(gt, 0, 0, QStringLiteral("Tamanho P:"), edtP);
    linha(gt, 0, 2, QStringLiteral("Tamanho M:"), edtM);
    linha(gt, 1, 0, QStringLiteral("Tamanho G:"), edtG);
    linha(gt, 1, 2, QStringLiteral("Tamanho GG:"), edtGG);
    linha(gt, 2, 0, QStringLiteral("Quantidade Fatias"), DBEdit15);
    // The pizza flag sits in column 3 of the slices row, without a caption of its own.
    gt->addWidget(DBCheckBox5, 2, 3);
    hg->addWidget(tamanhos);

    // The row of groups spans all six grid columns.
    g->addWidget(grupos, 6, 0, 1, 6);

    // Flags, and the gold of the piece in one line beside them (in the row
    // of the groups it made the page wider than the screen).
    auto* flags = new QWidget(p);
    auto* hf = new QHBoxLayout(flags);
    hf->setContentsMargins(0, 0, 0, 0);
    auto* caixaFlags = new QWidget(flags);
    auto* gf = new QGridLayout(caixaFlags);
    gf->setContentsMargins(0, 0, 0, 0);
    gf->setVerticalSpacing(0);
    hf->addWidget(caixaFlags);
    GroupBox1 = new QGroupBox(QStringLiteral("Ouro:"), flags);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* go = new QGridLayout(GroupBox1);
    go->setContentsMargins(6, 2, 6, 2);
    edtPesoAU = campoNumero(QStringLiteral("edtPesoAU"), QStringLiteral("PesoAU"), QStringLiteral("Peso em Gramas:"), kMascaraPeso);
    edtPesoAU->setToolTip(QStringLiteral("Informe o pêso da peça em gramas."));
    edtPesoAU->setParent(GroupBox1);
    edtPesoAU->setMinimumWidth(90);
    cbOuro = campoFlag(QStringLiteral("cbOuro"), QStringLiteral("Ouro"), QStringLiteral("Peça em Ouro 18K"));
    cbOuro->setParent(GroupBox1);
    linha(go, 0, 0, QStringLiteral("Peso em Gramas:"), edtPesoAU);
    go->addWidget(cbOuro, 0, 2);
    hf->addWidget(GroupBox1);
    hf->addStretch();

    // Each entry gives the member to fill, the object name, the stored column and the caption. The
    // member is filled through the pointer in the loop below.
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
    // Flags fill a grid seven wide in table order. The 13 entries give row 0 seven flags and row 1
    // six. For example, cbTabPreco (i = 6) lands at (0, 6) and cbCalcados (i = 7) at (1, 0).
    for (const auto& [ptr, nome, col, caption] : fs) {
        *ptr = campoFlag(QString::fromLatin1(nome), QString::fromLatin1(col), QString::fromUtf8(caption));
        (*ptr)->setParent(caixaFlags);
        gf->addWidget(*ptr, i / 7, i % 7);
        ++i;
    }
    g->addWidget(flags, 7, 0, 1, 6);
    // Only the field columns stretch, so the label columns stay as wide as their text.
    for (int c : {1, 3, 5})
        g->setColumnStretch(c, 1);
    return p;
}

// A centred, bold, fixed-width code field named "edt" plus the column, holding at most 10
// characters. It cannot be typed into or focused, so its value comes from the code menus. It is
// still bound as Texto and listed among the inputs through campoTexto.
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

// The first item shows vazio and carries an empty value, and each option's value is stored as item
// data. The ComboValor binding therefore works with the value, not with the caption. At most 20
// items are visible when the list opens.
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

// Builds a popup menu, owned by the form, with one action per option. An action shows the caption
// when comNome is set and the bare code otherwise. The code is kept in the action's data.
QMenu* TfrmCadastroProdutos::menuDeCodigos(const QVector<catalogo::Opcao>& opcoes,
                                           std::function<void(const QString&)> escolha, bool comNome)
{
    auto* m = new QMenu(this);
    for (const catalogo::Opcao& o : opcoes) {
        QAction* a = m->addAction(comNome ? o.caption : o.valor);
        a->setData(o.valor);
        // The callback and the code are captured by copy, so the action does not depend on the
        // options list or the caller's callable once the menu is built.
        connect(a, &QAction::triggered, this, [escolha, v = o.valor] { escolha(v); });
    }
    return m;
}

// Builds the fiscal tab. The top row holds the entry CST box, the exit CST box and the CFOP box,
// with stretch factors 1, 1 and 2. The substitution lists sit below that row. Each CST button
// opens a code menu whose choice goes to an Escolhe… handler, and the label beside each code field
// rewrites itself from the options list whenever the field's text changes.
QWidget* TfrmCadastroProdutos::montarFiscais()
{
    auto* pg = new QWidget;
    auto* v = new QVBoxLayout(pg);
    auto* csts = new QHBoxLayout;
    const QString dica = QStringLiteral("Selecione o CST correspondente");
    // Stores the new button through the reference and returns it, so it can be created inside the
    // initializer lists below. setMenu makes a click open the code menu.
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
            // The label is named after its field with "edt" replaced by "lbl". For example,
            // "edtcstEnt" becomes "lblcstEnt".
            l->setObjectName(QStringLiteral("lbl") + e->objectName().mid(3));
            l->setStyleSheet(QStringLiteral("color: navy;"));
            l->setMinimumWidth(100);
            l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // long captions are cut, not the page widened
            // Keeps a pointer to the options list, so the catalogo function must return a
            // reference that lives as long as the page. The trimmed text is compared with every
            // code, and the last match wins. The label gets the caption after its first ")": a
            // caption like "X) Y" gives "Y". A caption without ")" is shown whole, because indexOf
            // returns -1 and mid(0) keeps everything. No match leaves the label empty.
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
    // The entry ICMS code is stored in "cstEnt" and the exit one in "cst". All eight code fields
    // are 50 pixels wide.
    edtcstEnt = campoEscolhido(QStringLiteral("cstEnt"), QStringLiteral("ICMS:"), 50);
    edtCSTIPIEnt = campoEscolhido(QStringLiteral("CSTIPIEnt"), QStringLiteral("IPI:"), 50);
    edtCSTPisEnt = campoEscolhido(QStringLiteral("CSTPisEnt"), QStringLiteral("Pis:"), 50);
    edtCSTCofinsEnt = campoEscolhido(QStringLiteral("CSTCofinsEnt"), QStringLiteral("Cofins:"), 50);
    edtcst = campoEscolhido(QStringLiteral("cst"), QStringLiteral("ICMS:"), 50);
    edtCSTIPISai = campoEscolhido(QStringLiteral("CSTIPISai"), QStringLiteral("IPI:"), 50);
    edtCSTPisSai = campoEscolhido(QStringLiteral("CSTPisSai"), QStringLiteral("Pis:"), 50);
    edtCSTCofinsSai = campoEscolhido(QStringLiteral("CSTCofinsSai"), QStringLiteral("Cofins:"), 50);
    // On each side, one menu is shared by the PIS and COFINS buttons, so a choice from either
    // button calls the same handler. Which fields it fills is decided in that handler.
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
         {botao(btnCofinsEnt, QStringLiteral("btnCofinsEnt"), QStringLiteral("Cofins:"), pisCofinsEnt), edtCSTCofinsEnt, &catalogo::CstPisCofins()}}), 1);
    csts->addWidget(grupoCst(QStringLiteral("Saída"),
        {{botao(btnIcmsSai, QStringLiteral("btnIcmsSai"), QStringLiteral("ICMS:"),
                menuDeCodigos(catalogo::CstIcms(), [this](const QString& c) { EscolheCstIcmsSaida(c); })), edtcst,
          &catalogo::CstIcms()},
         {botao(btnIpiSai, QStringLiteral("btnIpiSai"), QStringLiteral("IPI:"),
                menuDeCodigos(catalogo::CstIpiSaida(), [this](const QString& c) { EscolheCstIpiSaida(c); })), edtCSTIPISai,
          &catalogo::CstIpiSaida()},
         {botao(btnPisSai, QStringLiteral("btnPisSai"), QStringLiteral("Pis:"), pisCofinsSai), edtCSTPisSai, &catalogo::CstPisCofins()},
         {botao(btnCofinsSai, QStringLiteral("btnCofinsSai"), QStringLiteral("Cofins:"), pisCofinsSai), edtCSTCofinsSai, &catalogo::CstPisCofins()}}), 1);

    // CFOPs, nature of revenue and the accounting group.
    auto* gbCodigos = new QGroupBox(QStringLiteral("CFOP e Natureza da Receita"), pg);
    auto* gc = new QGridLayout(gbCodigos);
    gc->setVerticalSpacing(4);
    // Accepts from zero up to n digits and limits the width. For n = 4 the pattern is \d{0,4}, so
    // "510" is accepted and "51a" is refused.
    auto digitos = [](QLineEdit* e, int n) {
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(n)), e));
        e->setMaximumWidth(90);
    };
    edtCFOPVenda = campoTexto(QStringLiteral("edtCFOPVenda"), QStringLiteral("CFOPVenda"),
                              QStringLiteral("CFOP Venda dentro do Estado"), 4);
    digitos(edtCFOPVenda, 4);
    // Parented to the box for now; it is moved into the cfop row below.
    btnProcuraCFOP = new QPushButton(QStringLiteral("..."), gbCodigos);
    btnProcuraCFOP->setObjectName(QStringLiteral("btnProcuraCFOP"));
    btnProcuraCFOP->setToolTip(QStringLiteral("Busca CFOP"));
    btnProcuraCFOP->setMaximumWidth(30);
    entradas_.push_back(btnProcuraCFOP);
    // The description of the sale CFOP wraps under row 0, spanning columns 1 to 3. This is why the
    // nature of revenue row is row 2.
    lblCFOPVenda = valorDestacado(gbCodigos, QStringLiteral("lblCFOPVenda"));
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
    // Moves the four parentless fields into the box. The sale CFOP field is moved again into its
    // row container below.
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
    // Each entry gives the member to fill, the stored column, the label and the options. The
    // object name is "cb" plus the column, for example "cbModBCST".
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
        // Two lists per row: the six lists fill three rows. For example, i = 3 (TipoSubstituicao)
        // lands in row 1 with its label at column 2.
        linha(gl, i / 2, (i % 2) * 2, QString::fromUtf8(rot), *ptr);
        ++i;
    }
    gl->setColumnStretch(1, 1);
    gl->setColumnStretch(3, 1);

    // Entry, exit and the CFOPs side by side, the lists under them: stacked
    // they made the register taller than a 1366×768 screen.
    csts->addWidget(gbCodigos, 2);
    v->addLayout(csts);
    v->addWidget(gbListas);
    v->addStretch();
    return pg;
}

// Builds the NCM tab. The only typed field is the NCM code with its search button. The genus code
// is bound but read-only, and the NCM name, CEST and genus name are display fields with no
// binding.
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
    // Bound as Inteiro but left out of entradas_. The label, with its two spaces, matches the
    // caption placed in the grid below.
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
    // These fields were built without a parent and are placed straight on the page.
    for (QLineEdit* e : {edtNomeNCM, edtCEST, edtcodgenero, edtgenero})
        e->setParent(pg);
    linha(g, 0, 0, QStringLiteral("Nomenclatura do Mercosul:"), ncm);
    g->addWidget(edtNomeNCM, 0, 2);
    linha(g, 1, 0, QStringLiteral("CEST:"), edtCEST);
    linha(g, 2, 0, QStringLiteral("Código do Gênero  :"), edtcodgenero);
    g->addWidget(edtgenero, 2, 2);
    g->setColumnStretch(2, 1);
    // The stretching empty row 3 keeps the three rows packed at the top.
    g->setRowStretch(3, 1);
    return pg;
}

// Builds the ECF tab: four lists, one per row, with the scale flag under them in the field column,
// and an empty row that takes the spare height.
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
    // The empty first item means that no code is selected.
    cbCST->addItem(QString(), QString());
    for (const catalogo::Opcao& o : catalogo::ListaCst())
        cbCST->addItem(o.caption, o.valor);
    entradas_.push_back(cbCST);
    cbEnviaBalanca = campoFlag(QStringLiteral("cbEnviaBalanca"), QStringLiteral("EnviaBalanca"),
                               QStringLiteral("Enviar para Balança"));
    int r = 0;
    // Each list gets a row in turn: rows 0 to 3 are the lists, row 4 is the scale flag and row 5
    // is the stretching empty row.
    for (const auto& [w, rot] : {std::pair<QWidget*, const char*>{cbTributECF, "Tributação ECF:"},
                                 {cbCST, "CST"},
                                 {cbTIPO_ITEM, "Identificação do Item:"},
                                 {cbPesoVariavel, "Tipo de Peso:"}}) {
        w->setParent(pg);
        // Every list is at least 320 pixels wide, so long captions stay readable.
        w->setMinimumWidth(320);
        linha(g, r++, 0, QString::fromUtf8(rot), w);
    }
    cbEnviaBalanca->setParent(pg);
    g->addWidget(cbEnviaBalanca, r++, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(r, 1);
    return pg;
}
