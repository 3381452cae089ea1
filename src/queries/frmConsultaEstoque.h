#pragma once
// "Consulta Estoque": products by branch. The matrix's first page is read
// when the screen opens and on "Atualizar [F5]"; typing does not rebuild it.
// Printing and the spreadsheet read the whole list, with a progress bar.

#include "QueryStore.h"
#include "frmModelo.h"

#include <QAbstractTableModel>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The matrix behind the grid: code, description, general stock, one column
// per branch; a branch without a row for the product shows an empty cell.
// It is read a page at a time as the grid scrolls, so the first page of any
// catalogue is on screen at once; a page that cannot be read ends the list
// there and aoFalhar says so.
class MatrizModel : public QAbstractTableModel {
    Q_OBJECT
public:
    MatrizModel(QueryStore& store, QObject* parent = nullptr);
    // From the first page (and the count, when the index gives it). Throws
    // DbError; the grid stays as it was.
    void recarregar(const FiltroMatriz& f);
    const Matriz& matriz() const { return m_; }
    const FiltroMatriz& filtro() const { return filtro_; }
    bool completo() const { return !haMais_; }
    std::optional<qint64> total() const { return total_; }
    void definirTotal(std::optional<qint64> t) { total_ = t; }
    std::function<void(const DbError&, int linhas)> aoFalhar;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    QueryStore& store_;
    FiltroMatriz filtro_;
    Matriz m_;
    QStringList titulos_;
    CursorMatriz cursor_;
    bool haMais_ = false;
    std::optional<qint64> total_;
};

class TfrmConsultaEstoque : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmConsultaEstoque(AppContext& ctx, QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QButtonGroup* rgFiltro;  // 0 "Código", 1 "Descrição"
    QCheckBox* CheckBox1;
    QPushButton* btnAtualizar;
    QPushButton* btnExcel;
    QPushButton* btnImprimir;
    QPushButton* btnSair;
    QLabel* Label5;
    QTableView* StringGrid1;
    MatrizModel* matriz;

    // Opens the saved spreadsheet with the desktop's program; false when there is none (tests replace it).
    std::function<bool(const QString& path)> abrirArquivo;

    void btnAtualizarClick();
    void btnExcelClick();
    void btnImprimirClick();

private:
    // The whole list for printing or the spreadsheet; nothing when the user
    // cancelled or it could not be read (already told).
    std::optional<Matriz> matrizInteira();
    void mostraContagem();
    QueryStore store_;
};
