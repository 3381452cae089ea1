/*
 * Holds the product list's rows for a Qt view and reads them in pages of kPagina. recarregar
 * replaces everything with the first page, and as the view scrolls Qt calls canFetchMore and
 * fetchMore, which ask ProductStore::listar for the rows at an offset equal to the rows held.
 * filtro_ keeps the filters, so later pages follow the same query. fim_ stops the paging when a
 * page comes back short or a read fails.
 */
#include "ProdutoListaModel.h"

#include "Formato.h"
#include "Prompter.h"

#include <QColor>

ProdutoListaModel::ProdutoListaModel(ProductStore& store, QObject* parent) : QAbstractTableModel(parent), store_(store) {}

void ProdutoListaModel::recarregar(const FiltroLista& f)
{
    Rows primeira = store_.listar(f, kPagina, 0);  // a failure leaves the list as it was
    beginResetModel();
    filtro_ = f;
    rows_ = std::move(primeira);
    // A full page may have more rows behind it. For example, 200 rows keeps the paging open, while
    // 137 ends it at once.
    fim_ = int(rows_.size()) < kPagina;
    endResetModel();
}

int ProdutoListaModel::codigo(int row) const
{
    // A row outside the list gives 0.
    return row >= 0 && row < int(rows_.size()) ? int(rows_[size_t(row)].integer(u"codprod")) : 0;
}

int ProdutoListaModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int ProdutoListaModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : NColunas; }

QVariant ProdutoListaModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const Row& r = rows_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: {
        // The array is indexed by column, so its order must follow the Coluna enum.
        static const char16_t* const campos[] = {u"codprod", u"codfabricante", u"Referencia", u"descricao", u"secao",
                                                 u"qtestoque", u"TWchassi", u"TWxCor", u"aplicacao"};
        if (index.column() == Estoque)
            return FormatFloat(QStringLiteral("#,##0.00;-#,##0.00"), r.decimal(u"qtestoque"));
        return r.text(campos[index.column()]);
    }
    case Qt::ForegroundRole:
        return catalogo::CorDoTipo(r.text(u"materiaprima"));
    case Qt::BackgroundRole:
        if (r.isS(u"Veiculo"))
            return QColor(Qt::yellow);
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == Codigo || index.column() == Estoque)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ProdutoListaModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const titulos[] = {"Código", "Cód. Fabricante", "Referencia", "Produtos", "Secao",
                                          "Estoque", "Chassi", "Cor", "Aplicação"};
    return QString::fromUtf8(titulos[section]);
}

bool ProdutoListaModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && !fim_; }

void ProdutoListaModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || fim_)
        return;
    Rows mais;
    try {
        mais = store_.listar(filtro_, kPagina, int(rows_.size()));
    } catch (const DbError& e) {
        fim_ = true;  // the rows already shown stay; the next run of the list tries again
        if (aoFalhar)
            aoFalhar(e, int(rows_.size()));
        return;
    }
    // A short page marks the end, and an empty page adds nothing and sends no insert signals.
    fim_ = int(mais.size()) < kPagina;
    if (mais.empty())
        return;
    // Example: with 200 rows held and 200 more read, rows 200 to 399 are inserted.
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + mais.size()) - 1);
    for (Row& r : mais)
        rows_.push_back(std::move(r));
    endInsertRows();
}
