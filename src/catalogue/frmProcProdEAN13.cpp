/*
 * Searches products for a barcode and hands the picked row's trimmed ean13 to destino. buscar
 * ignores its argument and reads Edit1 and the three check boxes, and a toggle of any box runs the
 * search again. podeEscolher keeps rows without a barcode from being picked.
 */
#include "frmProcProdEAN13.h"

#include "Formato.h"
#include "ProdutoGrade.h"

#include <QCheckBox>
#include <QLineEdit>

TfrmProcProdEAN13::TfrmProcProdEAN13(AppContext& context, CodigoBarrasEscolhido& destino, const QString& filtro,
                                     QWidget* parent)
    : PesquisaLista(context, QStringLiteral("Procura de Produtos"), QStringLiteral("Digite o nome do produto desejado:"),
                    {{QStringLiteral("Código"), QStringLiteral("codprod"), 60, true},
                     {QStringLiteral("Cód. Barras"), QStringLiteral("ean13"), 115},
                     {QStringLiteral("Referencia"), QStringLiteral("Referencia"), 80},
                     {QStringLiteral("Descrição"), QStringLiteral("descricao"), 0},
                     {QStringLiteral("Estoque"), QStringLiteral("qtestoque"), 70, true},
                     {QStringLiteral("Preço"), QStringLiteral("punit"), 80, true}},
                    EscolhaLinha([&destino](const Row& r) { destino.onCodigoBarrasEscolhido(r.text(u"ean13").trimmed()); }),
                    parent)
{
    setObjectName(QStringLiteral("TfrmProcProdEAN13"));
    // Edit1 is the base's search field under the form's own name, so code and tests that use Edit1
    // reach the same widget.
    Edit1 = edtPesquisa;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(120);
    limite = ProdutoBusca::kLimiteLista;

    auto* marcas = new QHBoxLayout;
    chkComEstoque = new QCheckBox(QStringLiteral("Somente c/ Estoque"), Panel2);
    chkComEstoque->setObjectName(QStringLiteral("chkComEstoque"));
    chkNaoExcluidos = new QCheckBox(QStringLiteral("Não Mostrar Excluídos"), Panel2);
    chkNaoExcluidos->setObjectName(QStringLiteral("chkNaoExcluidos"));
    // By default excluded products are hidden and only final products are shown. The stock filter
    // starts off.
    chkNaoExcluidos->setChecked(true);
    chkProdutoFinal = new QCheckBox(QStringLiteral("Somente Produto Final"), Panel2);
    chkProdutoFinal->setObjectName(QStringLiteral("chkProdutoFinal"));
    chkProdutoFinal->setChecked(true);
    for (QCheckBox* c : {chkComEstoque, chkNaoExcluidos, chkProdutoFinal})
        marcas->addWidget(c);
    marcas->addStretch();
    areaFiltros->addLayout(marcas);
    resize(820, 500);

    for (QCheckBox* c : {chkComEstoque, chkNaoExcluidos, chkProdutoFinal})
        connect(c, &QCheckBox::toggled, this, &PesquisaLista::Pesquisar);
    // The opening filter is trimmed and upper-cased before the first search, so " abc " becomes
    // "ABC".
    Edit1->setText(filtro.trimmed().toUpper());
    Pesquisar();
}

Rows TfrmProcProdEAN13::buscar(const QString&)
{
    // The text parameter goes unused: the search takes Edit1's text as it stands, together with
    // the three boxes.
    ProdutoBusca::OpcoesProduto o;
    o.somenteProdutoFinal = chkProdutoFinal->isChecked();
    o.somenteComEstoque = chkComEstoque->isChecked();
    o.naoMostrarExcluidos = chkNaoExcluidos->isChecked();
    return ProdutoBusca::produtosEAN13(ctx.db, ctx.indiceProdutos.get(), Edit1->text(), o);
}

QString TfrmProcProdEAN13::textoDaCelula(const Row& r, const Coluna& c) const
{
    if (c.campo == u"qtestoque")
        return ProdutoGrade::estoque(r);
    if (c.campo == u"punit")
        return FormatFloat(QStringLiteral("#,##0.00"), r.decimal(u"punit"));
    return PesquisaLista::textoDaCelula(r, c);
}

void TfrmProcProdEAN13::pintarLinha(const Row& r, const QList<QStandardItem*>& celulas)
{
    ProdutoGrade::pintar(r, celulas, false);
}

bool TfrmProcProdEAN13::podeEscolher(const Row& r)
{
    // A blank or whitespace-only barcode refuses the pick with a warning, so destino never
    // receives an empty code.
    if (!r.text(u"ean13").trimmed().isEmpty())
        return true;
    ctx.prompter.warning(QStringLiteral("Não há código de barras cadastrado nesse produto"), QStringLiteral("Atenção"));
    return false;
}
