#pragma once
// The product query's rows, read a page at a time as the grid scrolls, so
// that the first page of any catalogue is on screen at once and nothing is
// cut: scrolling down brings the next page.

#include "QueryStore.h"

#include <QAbstractTableModel>
#include <functional>

class ConsultaProdutosModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna {
        Codigo, CodFabricante, Referencia, CodBarras, Descricao, Endereco, Aplicacao, Estoque, Preco, Marca,
        MenorPreco, Cor, Secao, NColunas
    };
    static constexpr int kPagina = 200;
    // A product registered up to this many days ago is new.
    static constexpr int kDiasNovo = 30;

    explicit ConsultaProdutosModel(QueryStore& store, QObject* parent = nullptr);
    // Told when a further page cannot be read, with the rows the list keeps.
    std::function<void(const DbError&, int linhas)> aoFalhar;

    // Runs the list from its first page. Throws DbError (the list stays as it was).
    void recarregar(const FiltroConsulta& f);
    const FiltroConsulta& filtro() const { return filtro_; }
    const Row* linha(int row) const { return row >= 0 && row < int(rows_.size()) ? &rows_[size_t(row)] : nullptr; }
    bool completo() const { return fim_; }
    static bool novo(const Row& r);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    QueryStore& store_;
    FiltroConsulta filtro_;
    Rows rows_;
    bool fim_ = true;
};
