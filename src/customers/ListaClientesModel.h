/*
 * Shows the customers matching a FiltroClientes as a read-only table, reading rows from
 * CustomerStore in pages of kPagina. recarregar resets the model, counts the matches and reads the
 * first page; after that the view's canFetchMore/fetchMore calls append one page at a time until a
 * page comes back short. The total is counted once per search, so it can differ from the rows
 * loaded so far.
 */
#pragma once
// The customer list of the register: pages of rows read as the view
// scrolls, the count apart.

#include "CustomerStore.h"

#include <QAbstractTableModel>
#include <functional>

class ListaClientesModel : public QAbstractTableModel {
public:
    static constexpr int kPagina = 200;
    ListaClientesModel(CustomerStore& s, QObject* parent) : QAbstractTableModel(parent), store_(s) {}
    // Told when a later page could not be read: the list then stops where
    // it is (the next search tries again) and the screen says so.
    std::function<void(const DbError&, int linhas)> aoFalhar;

    // Any store error is rethrown after the reset is closed, leaving the view empty and the total
    // at zero.
    void recarregar(const FiltroClientes& f)
    {
        beginResetModel();
        f_ = f;
        rows_.clear();
        fim_ = false;
        try {
            total_ = store_.contar(f_);
            rows_ = store_.listar(f_, 0, kPagina);
        } catch (...) {
            total_ = 0;
            endResetModel();
            throw;
        }
        // A first page shorter than 200 rows, say 137, means there is nothing more to read.
        fim_ = int(rows_.size()) < kPagina;
        endResetModel();
    }
    qint64 total() const { return total_; }
    // Gives 0 for a row outside the loaded rows, such as the -1 of an invalid index, so callers
    // can test for a positive code.
    int codcli(int row) const { return row >= 0 && row < int(rows_.size()) ? int(rows_[row].integer(u"codcli")) : 0; }

    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(colunas().size()); }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole || !i.isValid())
            return {};
        // The view only asks for rows and columns it was told exist, so the index needs no bounds
        // check here.
        return rows_[i.row()].text(colunas()[i.column()].first);
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (role != Qt::DisplayRole || o != Qt::Horizontal)
            return QAbstractTableModel::headerData(s, o, role);
        return colunas()[s].second;
    }
    bool canFetchMore(const QModelIndex& p) const override { return !p.isValid() && !fim_; }
    void fetchMore(const QModelIndex& p) override
    {
        if (p.isValid() || fim_)
            return;
        Rows mais;
        try {
            // The next page starts at the number of rows already held: with 400 loaded it asks for
            // rows 400 to 599.
            mais = store_.listar(f_, int(rows_.size()), kPagina);
        } catch (const DbError& e) {
            fim_ = true;  // the rows already shown stay; the next search tries again
            if (aoFalhar)
                aoFalhar(e, int(rows_.size()));
            return;
        }
        fim_ = int(mais.size()) < kPagina;
        if (mais.empty())
            return;
        // With 200 rows held and 200 more read, the new rows are announced as 200 to 399.
        beginInsertRows({}, int(rows_.size()), int(rows_.size() + mais.size()) - 1);
        rows_.insert(rows_.end(), mais.begin(), mais.end());
        endInsertRows();
    }

private:
    static const QList<QPair<QString, QString>>& colunas()
    {
        // The order of this list is the order of the columns and headers; the first of each pair
        // is the row's column, the second the header text.
        static const QList<QPair<QString, QString>> c = {
            {"codcli", "Código"}, {"cliente", "Cliente"}, {"fantasia", "Fantasia"}, {"cpf", "CPF"},
            {"cnpj", "CNPJ"}, {"endereco", "Endereço"}, {"bairro", "Bairro"}, {"cidade", "Cidade"},
            {"uf", "UF"}, {"tel1", "Tel 1"}, {"tel2", "Tel 2"}, {"tel3", "Tel 3"}};
        return c;
    }
    CustomerStore& store_;
    FiltroClientes f_;
    Rows rows_;
    qint64 total_ = 0;
    bool fim_ = true;
};
