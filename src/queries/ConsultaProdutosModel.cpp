/*
 * Serves product rows to a table view in pages of kPagina (200). recarregar reads the first page
 * and resets the model, then the view calls canFetchMore and fetchMore as it scrolls. Each fetch
 * appends the page read at offset rows_.size(). fim_ becomes true after a short page or a failed
 * read, which stops further fetches. Rows registered up to kDiasNovo days ago are drawn bold on
 * yellow.
 */
#include "ConsultaProdutosModel.h"

#include "Campos.h"
#include "Formato.h"

#include <QColor>
#include <QFont>

ConsultaProdutosModel::ConsultaProdutosModel(QueryStore& store, QObject* parent)
    : QAbstractTableModel(parent), store_(store)
{
}

// The first page is read before beginResetModel, so a DbError from the store leaves the filter,
// the rows and the view as they were. For example, 200 rows leave more to fetch, while 150 rows
// end the list.
void ConsultaProdutosModel::recarregar(const FiltroConsulta& f)
{
    Rows primeira = store_.produtos(f, kPagina, 0);
    beginResetModel();
    filtro_ = f;
    rows_ = std::move(primeira);
    fim_ = int(rows_.size()) < kPagina;
    endResetModel();
}

bool ConsultaProdutosModel::novo(const Row& r)
{
    // A null Diferenca is never new. Otherwise 30 days is new and 31 is not.
    return !r.isNull(u"Diferenca") && r.integer(u"Diferenca") <= kDiasNovo;
}

// Flat table: only the invisible root has rows and columns.
int ConsultaProdutosModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int ConsultaProdutosModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : NColunas; }

QVariant ConsultaProdutosModel::data(const QModelIndex& index, int role) const
{
    const Row* r = index.isValid() ? linha(index.row()) : nullptr;
    if (!r)
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        // Indexed by the Coluna enum. The Estoque, Preco and MenorPreco entries are never read,
        // because those columns are formatted in their own cases.
        static const char16_t* const campos[] = {u"codprod", u"codfabricante", u"referencia", u"ean13", u"descricao",
                                                 u"EndProd", u"aplicacao", u"qtestoque", u"punit", u"marca",
                                                 u"vlmenorpreco", u"TWxCor", u"secao"};
        switch (index.column()) {
        case Estoque: return qtTexto(r->decimal(u"qtestoque"));
        case Preco: return moeda(r->decimal(u"punit"));
        // A product with no lower price shows an empty cell, not zero.
        case MenorPreco: return r->isNull(u"vlmenorpreco") ? QString() : moeda(r->decimal(u"vlmenorpreco"));
        default: return r->text(campos[index.column()]);
        }
    }
    case Qt::BackgroundRole:
        return novo(*r) ? QVariant(QColor(Qt::yellow)) : QVariant();
    case Qt::FontRole:
        if (novo(*r)) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::TextAlignmentRole:
        // Code, stock and both prices are right-aligned; every other column is left-aligned.
        if (index.column() == Codigo || index.column() == Estoque || index.column() == Preco || index.column() == MenorPreco)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ConsultaProdutosModel::headerData(int section, Qt::Orientation o, int role) const
{
    // Gives only horizontal display titles within the column range; any other request gets an
    // empty variant.
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= NColunas)
        return {};
    static const char* const titulos[] = {"codprod", "Cód. Fabri.", "Referência", "Cód. de Barras", "descricao",
                                          "Endereço", "Aplicação", "Qt. Estoque", "punit", "marca",
                                          "Menor Preço", "Cor", "Seção"};
    return QString::fromUtf8(titulos[section]);
}

bool ConsultaProdutosModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && !fim_; }

void ConsultaProdutosModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || fim_)
        return;
    Rows mais;
    try {
        mais = store_.produtos(filtro_, kPagina, int(rows_.size()));
    } catch (const DbError& e) {
        fim_ = true;  // what is shown stays; the next search tries again
        if (aoFalhar)
            aoFalhar(e, int(rows_.size()));
        return;
    }
    // A page of exactly 200 rows may be the last one. A catalogue of 400 rows therefore costs a
    // third fetch, which returns nothing, ends the list and inserts nothing.
    fim_ = int(mais.size()) < kPagina;
    if (mais.empty())
        return;
    // Announces the new rows by their positions. With 200 rows held and 200 read, the new rows are
    // 200 to 399.
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + mais.size()) - 1);
    for (Row& r : mais)
        rows_.push_back(std::move(r));
    endInsertRows();
}
