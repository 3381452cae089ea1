/*
 * Searches products in one of four modes and hands the picked row's codprod text to destino. The
 * radio group picks the mode and the three boxes narrow the rows, while tipovenda_ goes through
 * unchanged to ProdutoBusca::produtosInterno. buscar reads all of these and Edit1 on every search,
 * so each click or toggle just calls Pesquisar.
 */
#include "frmProcProdInterno.h"

#include "ProdutoGrade.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

TfrmProcProdInterno::TfrmProcProdInterno(AppContext& context, ProdutoEscolhido& destino, const QString& filtro,
                                         const QString& tipovenda, QWidget* parent)
    : PesquisaLista(context, QStringLiteral("Procura de Produtos"), QStringLiteral("Digite o nome do produto desejado:"),
                    {{QStringLiteral("Código"), QStringLiteral("codprod"), 60, true},
                     {QStringLiteral("Cód. Barras"), QStringLiteral("ean13"), 115},
                     {QStringLiteral("Referencia"), QStringLiteral("Referencia"), 80},
                     {QStringLiteral("Marca"), QStringLiteral("marca"), 110},
                     {QStringLiteral("Descrição"), QStringLiteral("descricao"), 0},
                     {QStringLiteral("UND"), QStringLiteral("und"), 45},
                     {QStringLiteral("Estoque"), QStringLiteral("qtestoque"), 70, true},
                     {QStringLiteral("Preço"), QStringLiteral("punit"), 80, true}},
                    EscolhaLinha([&destino](const Row& r) { destino.onProdutoEscolhido(r.text(u"codprod")); }), parent),
      tipovenda_(tipovenda)
{
    setObjectName(QStringLiteral("TfrmProcProdInterno"));
    // Edit1 is the base's search field under the form's own name.
    Edit1 = edtPesquisa;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(120);
    limite = ProdutoBusca::kLimiteLista;

    auto* filtros = new QGroupBox(QStringLiteral("Filtros:"), Panel2);
    filtros->setObjectName(QStringLiteral("rgFiltros"));
    auto* fl = new QHBoxLayout(filtros);
    // Button ids follow the order of nomes, 0 to 3. buscar casts the checked id straight to
    // ProdutoBusca::FiltroProduto, so reordering nomes changes which filter each button selects.
    rgFiltros = new QButtonGroup(this);
    const QStringList nomes = {QStringLiteral("Descrição"), QStringLiteral("Código Interno"),
                               QStringLiteral("Código de Barras"), QStringLiteral("Referencia")};
    for (int i = 0; i < nomes.size(); ++i) {
        auto* rb = new QRadioButton(nomes[i], filtros);
        rgFiltros->addButton(rb, i);
        fl->addWidget(rb);
    }
    // Descrição, id 0, is the default mode. If no button were checked, checkedId would return -1.
    rgFiltros->button(0)->setChecked(true);
    linhaPesquisa->addWidget(filtros);

    auto* marcas = new QHBoxLayout;
    chkProdutoFinal = new QCheckBox(QStringLiteral("Somente Produto Final"), Panel2);
    chkProdutoFinal->setObjectName(QStringLiteral("chkProdutoFinal"));
    // By default only final products are shown and excluded ones are hidden, while the stock
    // filter starts off. These are the same defaults as in the barcode search.
    chkProdutoFinal->setChecked(true);
    chkComEstoque = new QCheckBox(QStringLiteral("Somente c/ Estoque"), Panel2);
    chkComEstoque->setObjectName(QStringLiteral("chkComEstoque"));
    chkNaoExcluidos = new QCheckBox(QStringLiteral("Não Mostrar Excluídos"), Panel2);
    chkNaoExcluidos->setObjectName(QStringLiteral("chkNaoExcluidos"));
    chkNaoExcluidos->setChecked(true);
    marcas->addWidget(chkProdutoFinal);
    marcas->addWidget(chkComEstoque);
    marcas->addWidget(chkNaoExcluidos);
    marcas->addStretch();
    auto* legenda = new QLabel(QStringLiteral("<span style='background:#ffff00'><b>Produto Novo.....:</b></span> "
                                              "<span style='color:blue'>Matéria-Prima....:</span> "
                                              "<span style='color:red'>Produto Inacabado:</span> "
                                              "Produto Final....:"),
                               Panel2);
    marcas->addWidget(legenda);
    areaFiltros->addLayout(marcas);
    resize(1100, 520);

    // A mode change reruns the search with the current text.
    connect(rgFiltros, &QButtonGroup::idClicked, this, [this] { Pesquisar(); });
    for (QCheckBox* c : {chkProdutoFinal, chkComEstoque, chkNaoExcluidos})
        connect(c, &QCheckBox::toggled, this, &PesquisaLista::Pesquisar);

    const QString inicial = filtro.trimmed();
    // A starting filter of "0" opens with an empty field. Any other filter is upper-cased, so "
    // ab1 " becomes "AB1".
    Edit1->setText(inicial == u"0" ? QString() : inicial.toUpper());
    Pesquisar();
}

Rows TfrmProcProdInterno::buscar(const QString&)
{
    ProdutoBusca::OpcoesProduto o;
    o.somenteProdutoFinal = chkProdutoFinal->isChecked();
    o.somenteComEstoque = chkComEstoque->isChecked();
    o.naoMostrarExcluidos = chkNaoExcluidos->isChecked();
    // tipovenda_ is fixed at construction and goes with every search. The text searched is
    // Edit1's, since the parameter goes unused.
    return ProdutoBusca::produtosInterno(ctx.db, ctx.indiceProdutos.get(), ProdutoBusca::FiltroProduto(rgFiltros->checkedId()), Edit1->text(), o,
                                         tipovenda_);
}

QString TfrmProcProdInterno::textoDaCelula(const Row& r, const Coluna& c) const
{
    if (c.campo == u"qtestoque")
        return ProdutoGrade::estoque(r);
    // Price goes through ProdutoGrade::preco here, while the barcode search formats punit itself.
    if (c.campo == u"punit")
        return ProdutoGrade::preco(r);
    return PesquisaLista::textoDaCelula(r, c);
}

void TfrmProcProdInterno::pintarLinha(const Row& r, const QList<QStandardItem*>& celulas)
{
    // Row painting is the same as in the barcode search except for the last argument, which is
    // true here and false there.
    ProdutoGrade::pintar(r, celulas, true);
}
