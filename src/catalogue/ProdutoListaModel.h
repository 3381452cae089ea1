#pragma once
// The rows of the product list, read a page at a time as the grid scrolls,
// so that a catalogue of any size opens at once.

#include "ProductStore.h"

#include <QAbstractTableModel>
#include <functional>

class ProdutoListaModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { Codigo, CodFabricante, Referencia, Descricao, Secao, Estoque, Chassi, Cor, Aplicacao, NColunas };
    static constexpr int kPagina = 200;

    explicit ProdutoListaModel(ProductStore& store, QObject* parent = nullptr);
    // Told when a later page could not be read: the list then stops where
    // it is (the next search tries again) and the screen says so.
    std::function<void(const DbError&, int linhas)> aoFalhar;

    // Runs the list again with these filters from its first page. Throws DbError.
    void recarregar(const FiltroLista& f);
    int codigo(int row) const;
    const Row& linha(int row) const { return rows_[size_t(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    ProductStore& store_;
    FiltroLista filtro_;
    Rows rows_;
    bool fim_ = true;
};
