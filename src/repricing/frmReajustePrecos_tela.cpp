// Building the repricing screen's widgets and the one place that connects them.
#include "frmReajustePrecos.h"
#include "BotaoDoPainel.h"

#include "Campos.h"
#include "Grade.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

// Builds the whole window in one pass: the action buttons go in Panel1 and the two pages go in a
// tab widget in Panel2. Only then does liga() connect the signals, because it reaches widgets on
// both pages and, run earlier, would touch members the builders have not set yet.
void TfrmReajustePrecos::montarTela()
{
    // Each call stores the new button in the member passed by reference, so these members hold the
    // buttons that liga() connects later.
    auto botao = [&](QPushButton*& b, const char* nome, const QString& texto, int tecla) {
        b = BotaoDoPainel(*this, Panel1, Panel1Layout, nome, texto, tecla);
    };
    botao(btnVisualizar, "btnVisualizar", QStringLiteral("Visualizar [F2]"), Qt::Key_F2);
    botao(btnAplicar, "btnAplicar", QStringLiteral("Aplicar [F5]"), Qt::Key_F5);
    botao(btnContinuar, "btnContinuar", QStringLiteral("Continuar [F6]"), Qt::Key_F6);
    botao(btnDesfazer, "btnDesfazer", QStringLiteral("Desfazer [F8]"), Qt::Key_F8);
    // The stretch pushes Sair to the far end of the panel, apart from the four actions.
    Panel1Layout->addStretch();
    botao(btnSair, "btnSair", QStringLiteral("Sair [ESC]"), Qt::Key_Escape);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsReajuste = montarReajuste();
    PageControl1->addTab(tsReajuste, QStringLiteral("Reajuste"));
    tsLotes = montarLotes();
    PageControl1->addTab(tsLotes, QStringLiteral("Lotes"));
    Panel2Layout->addWidget(PageControl1);
    liga();
    resize(1340, 700);
}

QWidget* TfrmReajustePrecos::montarReajuste()
{
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("tsReajuste"));
    auto* v = new QVBoxLayout(p);

    // Shared by both groups: each combo gets its object name and a minimum width of 220, so the
    // filter combos and the rounding combo line up.
    auto combo = [&](QWidget* pai, const char* nome) {
        auto* c = new QComboBox(pai);
        c->setObjectName(QString::fromLatin1(nome));
        c->setMinimumWidth(220);
        return c;
    };
    auto* gbFiltros = new QGroupBox(QStringLiteral("Produtos"), p);
    auto* g = new QGridLayout(gbFiltros);
    cbDepartamento = combo(gbFiltros, "cbDepartamento");
    cbSecao = combo(gbFiltros, "cbSecao");
    cbMarca = combo(gbFiltros, "cbMarca");
    // Departamento, Seção and Marca fill the first grid row at columns 0, 2 and 4; the stretch set
    // below on columns 1 and 3 gives the spare width to the fields between them.
    rotulado(g, 0, 0, QStringLiteral("&Departamento:"), cbDepartamento);
    rotulado(g, 0, 2, QStringLiteral("&Seção:"), cbSecao);
    rotulado(g, 0, 4, QStringLiteral("&Marca:"), cbMarca);
    edtFornecedor = campo(gbFiltros, QStringLiteral("edtFornecedor"), 9, 80);
    lblFornecedor = valorDestacado(gbFiltros, QStringLiteral("lblFornecedor"));
    auto* forn = new QHBoxLayout;
    forn->addWidget(edtFornecedor);
    forn->addWidget(lblFornecedor, 1);
    // Fornecedor is laid out by hand instead of through rotulado because its cell holds a layout
    // (the field plus lblFornecedor, which takes the rest of the width); setBuddy keeps the &F
    // shortcut moving focus into the field.
    auto* lf = new QLabel(QStringLiteral("&Fornecedor:"), gbFiltros);
    lf->setBuddy(edtFornecedor);
    g->addWidget(lf, 1, 0, Qt::AlignRight);
    g->addLayout(forn, 1, 1);
    edtDescricao = campo(gbFiltros, QStringLiteral("edtDescricao"), 120);
    rotulado(g, 1, 2, QStringLiteral("Descrição &contém:"), edtDescricao);
    chkEstoque = new QCheckBox(QStringLiteral("Só com &estoque"), gbFiltros);
    chkEstoque->setObjectName(QStringLiteral("chkEstoque"));
    // The stock filter spans columns 4 and 5, under the Marca pair.
    g->addWidget(chkEstoque, 1, 4, 1, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    v->addWidget(gbFiltros);

    auto* gbReajuste = new QGroupBox(QStringLiteral("Reajuste"), p);
    auto* r = new QGridLayout(gbReajuste);
    rbPercentual = new QRadioButton(QStringLiteral("&Percentual digitado"), gbReajuste);
    rbPercentual->setObjectName(QStringLiteral("rbPercentual"));
    rbCotacoes = new QRadioButton(QStringLiteral("Das duas últimas c&otações"), gbReajuste);
    rbCotacoes->setObjectName(QStringLiteral("rbCotacoes"));
    // Percentual starts selected, so the three percentage fields start editable; the button group
    // keeps exactly one of the two sources chosen.
    rbPercentual->setChecked(true);
    auto* grupo = new QButtonGroup(gbReajuste);
    grupo->addButton(rbPercentual);
    grupo->addButton(rbCotacoes);
    r->addWidget(rbPercentual, 0, 1);
    r->addWidget(rbCotacoes, 0, 3, 1, 2);
    auto pct = [&](const char* nome) {
        QLineEdit* e = campo(gbReajuste, QString::fromLatin1(nome), 12, 90);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    edtVarOuro = pct("edtVarOuro");
    edtVarBanho = pct("edtVarBanho");
    edtVarMaoDeObra = pct("edtVarMaoDeObra");
    rotulado(r, 1, 0, QStringLiteral("O&uro %:"), edtVarOuro);
    rotulado(r, 1, 2, QStringLiteral("&Banho %:"), edtVarBanho);
    rotulado(r, 1, 4, QStringLiteral("Mão de o&bra %:"), edtVarMaoDeObra);
    auto* precos = new QHBoxLayout;
    // Adds one checkbox per price column to chkColunas in the order colunasDePreco() returns them,
    // so an index into chkColunas names the same column there. Only punit starts checked, and each
    // box is named "chk" plus its column.
    for (const auto& [coluna, rotulo] : RepricingStore::colunasDePreco()) {
        auto* c = new QCheckBox(rotulo, gbReajuste);
        c->setObjectName(QStringLiteral("chk") + coluna);
        c->setChecked(coluna == u"punit");
        chkColunas.push_back(c);
        precos->addWidget(c);
    }
    precos->addStretch();
    r->addWidget(new QLabel(QStringLiteral("Preços:"), gbReajuste), 2, 0, Qt::AlignRight);
    r->addLayout(precos, 2, 1, 1, 3);
    cbArredondamento = combo(gbReajuste, "cbArredondamento");
    // Each item shows nome() and carries codigo() as its data, the code stored with a batch that
    // deCodigo() maps back. The first item added, Centavo, becomes current; these index changes
    // happen before liga(), so they invalidate no preview.
    for (auto a : {reajuste::Arredondamento::Centavo, reajuste::Arredondamento::Final90, reajuste::Arredondamento::Final99,
                   reajuste::Arredondamento::Meio})
        cbArredondamento->addItem(reajuste::nome(a), reajuste::codigo(a));
    rotulado(r, 2, 4, QStringLiteral("&Arredondamento:"), cbArredondamento);
    r->setColumnStretch(6, 1);
    v->addWidget(gbReajuste);

    // The preview model starts with no rows or columns, and its grid gets an empty width list.
    modelo_ = new QStandardItemModel(0, 0, this);
    DBGrid1 = CriaGrade(p, modelo_, QStringLiteral("DBGrid1"), {});
    v->addWidget(DBGrid1, 1);
    auto* nav = new QHBoxLayout;
    btnAnterior = new QPushButton(QStringLiteral("< Anterior"), p);
    btnAnterior->setObjectName(QStringLiteral("btnAnterior"));
    btnProxima = new QPushButton(QStringLiteral("Próxima >"), p);
    btnProxima->setObjectName(QStringLiteral("btnProxima"));
    lblPagina = new QLabel(p);
    lblPagina->setObjectName(QStringLiteral("lblPagina"));
    lblPagina->setMinimumWidth(90);
    lblResumo = new QLabel(p);
    lblResumo->setObjectName(QStringLiteral("lblResumo"));
    // Word wrap lets a long summary take several lines instead of widening the window, and the
    // mouse can select its text.
    lblResumo->setWordWrap(true);
    lblResumo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    nav->addWidget(btnAnterior);
    nav->addWidget(btnProxima);
    nav->addWidget(lblPagina);
    nav->addWidget(lblResumo, 1);
    v->addLayout(nav);
    return p;
}

QWidget* TfrmReajustePrecos::montarLotes()
{
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("tsLotes"));
    auto* v = new QVBoxLayout(p);
    // Eleven columns, matching the eleven header labels and the eleven widths given to CriaGrade
    // below; changing one means changing all three.
    modeloLotes_ = new QStandardItemModel(0, 11, this);
    modeloLotes_->setHorizontalHeaderLabels(
        {QStringLiteral("Lote"), QStringLiteral("Data/Hora"), QStringLiteral("Usuário"), QStringLiteral("Situação"),
         QStringLiteral("Ouro %"), QStringLiteral("Banho %"), QStringLiteral("M.O. %"), QStringLiteral("Preços"),
         QStringLiteral("Arredond."), QStringLiteral("Alterados"), QStringLiteral("Restaurados")});
    DBGridLotes = CriaGrade(p, modeloLotes_, QStringLiteral("DBGridLotes"),
                            {60, 130, 100, 190, 80, 80, 80, 260, 120, 90, 90}, 7);
    v->addWidget(DBGridLotes, 3);
    lblLotes = new QLabel(p);
    lblLotes->setObjectName(QStringLiteral("lblLotes"));
    lblLotes->setStyleSheet(QStringLiteral("color: maroon;"));
    v->addWidget(lblLotes);
    lblOutros = new QLabel(QStringLiteral("Preços alterados depois por outro usuário (ficaram como estão):"), p);
    lblOutros->setObjectName(QStringLiteral("lblOutros"));
    v->addWidget(lblOutros);
    // Five columns for the prices changed by another user, in the order of the headers set next.
    modeloOutros_ = new QStandardItemModel(0, 5, this);
    modeloOutros_->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Preço"),
                                              QStringLiteral("Preço do lote"), QStringLiteral("Preço atual")});
    DBGridOutros = CriaGrade(p, modeloOutros_, QStringLiteral("DBGridOutros"), {70, 0, 110, 110, 110}, 1);
    v->addWidget(DBGridOutros, 2);
    return p;
}

void TfrmReajustePrecos::liga()
{
    connect(btnVisualizar, &QPushButton::clicked, this, &TfrmReajustePrecos::btnVisualizarClick);
    connect(btnAplicar, &QPushButton::clicked, this, &TfrmReajustePrecos::btnAplicarClick);
    connect(btnContinuar, &QPushButton::clicked, this, &TfrmReajustePrecos::btnContinuarClick);
    connect(btnDesfazer, &QPushButton::clicked, this, &TfrmReajustePrecos::btnDesfazerClick);
    connect(btnSair, &QPushButton::clicked, this, &TfrmReajustePrecos::btnSairClick);
    connect(btnProxima, &QPushButton::clicked, this, &TfrmReajustePrecos::btnProximaClick);
    connect(btnAnterior, &QPushButton::clicked, this, &TfrmReajustePrecos::btnAnteriorClick);
    // cbDepartamento is connected again in the loop below; Qt runs slots in the order they were
    // connected, so cbDepartamentoChange runs before invalidarPrevia on the same change.
    connect(cbDepartamento, &QComboBox::currentIndexChanged, this, &TfrmReajustePrecos::cbDepartamentoChange);
    // edtFornecedorExit runs when focus leaves the supplier field, not on each keystroke.
    onExit(edtFornecedor, [this] { edtFornecedorExit(); });
    // toggled fires both on and off. rbCotacoesClick runs only when quotations are chosen, but the
    // read-only state follows the button either way, so choosing Percentual again makes the three
    // fields editable. Nothing fires at connect time, so the fields keep the editable state of the
    // initial Percentual choice.
    connect(rbCotacoes, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rbCotacoesClick();
        for (QLineEdit* e : {edtVarOuro, edtVarBanho, edtVarMaoDeObra})
            e->setReadOnly(on);
    });
    // Whatever changes after a preview asks for a new one before applying.
    for (QComboBox* c : {cbDepartamento, cbSecao, cbMarca, cbArredondamento})
        connect(c, &QComboBox::currentIndexChanged, this, &TfrmReajustePrecos::invalidarPrevia);
    // textChanged also fires on text set by code, so values a handler writes into these fields
    // invalidate the preview too.
    for (QLineEdit* e : {edtFornecedor, edtDescricao, edtVarOuro, edtVarBanho, edtVarMaoDeObra})
        connect(e, &QLineEdit::textChanged, this, &TfrmReajustePrecos::invalidarPrevia);
    for (QCheckBox* c : chkColunas)
        connect(c, &QCheckBox::toggled, this, &TfrmReajustePrecos::invalidarPrevia);
    connect(chkEstoque, &QCheckBox::toggled, this, &TfrmReajustePrecos::invalidarPrevia);
    // Moving to another batch empties the list of prices changed by others, so it never shows rows
    // of a batch other than the selected one.
    connect(DBGridLotes->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        DBGridOutros->model()->removeRows(0, DBGridOutros->model()->rowCount());
    });
}
