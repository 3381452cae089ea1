#pragma once
// "Procura Materia Prima" (location): for a raw material, at which
// workshops it is and how much is still there, with the day and the user
// of each shipment.

#include "MaterialStore.h"
#include "frmModelo.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTimer;

class TfrmLocalizaMateriaPrima : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmLocalizaMateriaPrima(AppContext& ctx, QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QTableView *DBGrid1, *DBGridLocal;
    QStandardItemModel *materiasModel, *localModel;
    QLabel *lblLimite, *lblTotal;
    QPushButton* btnSair;

    void Edit1Change();
    // Shows the locations of the material on the grid's current row.
    void DBGrid1CellClick();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    MaterialStore store_;
    Rows materias_;
    QTimer* espera_;
    static constexpr int kLimite = 200;
};
