/*
 * A product search window for the branch stock history. It lists code, description, reference,
 * manufacturer code, barcode, stock and price, and searches by description or by reference. The
 * base PesquisaLista lays out the list and calls buscar with the typed text. buscar reads the
 * radio group to pick the field and passes the search on to a QueryStore that may use the
 * workstation's product index. textoDaCelula formats the stock and price columns and leaves every
 * other column to the base.
 */
#include "frmBuscaProdHistorico.h"

#include "Campos.h"
#include "QueryStore.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

TfrmBuscaProdHistorico::TfrmBuscaProdHistorico(AppContext& ctx, EscolhaLinha escolha, QWidget* parent)
    : PesquisaLista(ctx, QStringLiteral("Procurar Produtos"), QStringLiteral("Produto:"),
                    {{QStringLiteral("Código"), QStringLiteral("codprod"), 70, true},
                     {QStringLiteral("Descrição"), QStringLiteral("descricao"), 0},
                     {QStringLiteral("Referência"), QStringLiteral("Referencia"), 120},
                     {QStringLiteral("Cód. Fabricante"), QStringLiteral("codfabricante"), 110},
                     {QStringLiteral("Cód. de Barras"), QStringLiteral("ean13"), 110},
                     {QStringLiteral("Qt. Estoque"), QStringLiteral("qtestoque"), 80, true},
                     {QStringLiteral("Preço"), QStringLiteral("punit"), 80, true}},
                    std::move(escolha), parent)
{
    setObjectName(QStringLiteral("TfrmBuscaProdHistorico"));
    auto* dica = new QLabel(QStringLiteral("Use ENTER para buscar!"), this);
    areaFiltros->addWidget(dica);
    auto* grupo = new QGroupBox(QStringLiteral("Filtro"), this);
    auto* gl = new QHBoxLayout(grupo);
    // Button ids 0 and 1 are the values buscar compares against, so the order of nomes fixes which
    // button searches by reference.
    rgFiltro = new QButtonGroup(this);
    const char* const nomes[] = {"Descrição", "Referência"};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(nomes[i]), grupo);
        r->setObjectName(QStringLiteral("rbFiltro%1").arg(i));
        rgFiltro->addButton(r, i);
        gl->addWidget(r);
    }
    rgFiltro->button(0)->setChecked(true);
    linhaPesquisa->addWidget(grupo);
    // Switching between description and reference searches again at once with the text already
    // typed.
    connect(rgFiltro, &QButtonGroup::idClicked, this, [this] { Pesquisar(); });
    // The window opens with a first search on the empty text.
    Pesquisar();
}

Rows TfrmBuscaProdHistorico::buscar(const QString& texto)
{
    // A fresh store on each search; usarIndice lets it answer from the local product index while
    // that index is ready.
    QueryStore store(ctx.db);
    store.usarIndice(ctx.indiceProdutos.get());
    // While rgFiltro is still null the search goes by description. The store is asked for limite +
    // 1 rows.
    return store.buscaProdutos(rgFiltro && rgFiltro->checkedId() == 1, texto, limite + 1);
}

QString TfrmBuscaProdHistorico::textoDaCelula(const Row& r, const Coluna& c) const
{
    // Stock goes through qtTexto and price through moeda; the raw column values are not shown as
    // they come.
    if (c.campo == u"qtestoque")
        return qtTexto(r.decimal(u"qtestoque"));
    if (c.campo == u"punit")
        return moeda(r.decimal(u"punit"));
    return PesquisaLista::textoDaCelula(r, c);
}
