#pragma once
// "Consulta Estoque": products by branch. The matrix is read in one go when
// the screen opens and on "Atualizar [F5]"; typing does not rebuild it.

#include "QueryStore.h"
#include "frmModelo.h"

#include <QAbstractTableModel>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The matrix behind the grid: code, description, general stock, one column
// per branch; a branch without a row for the product shows an empty cell.
class MatrizModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void carregar(Matriz m);
    const Matriz& matriz() const { return m_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    Matriz m_;
    QStringList titulos_;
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
    QueryStore store_;
};
