#pragma once
// "Controle de Materiais - NOVO": what the recorded production represents —
// finished products, the unfinished products that went into them and the
// raw materials behind those — on tabs, each with its printout.

#include "MaterialStore.h"
#include "TextReport.h"
#include "frmModelo.h"

class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

class TfrmControleMateriaisNovo : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmControleMateriaisNovo(AppContext& ctx, QWidget* parent = nullptr);

    QPushButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *btnSair;
    QTabWidget* PageControl1;
    QTableView *DBGridMateria, *DBGridProdInac, *DBGridItens;
    QStandardItemModel *materiaModel, *prodInacModel, *itensModel;
    TextReport rdMateria, rdProdi, rdItens;

    void SpeedButton1Click();  // raw materials, then the finished products
    void SpeedButton2Click();  // unfinished products
    void SpeedButton3Click();  // finished products

private:
    void carregar();
    MaterialStore store_;
    Rows materias_, inacabados_, produtos_;
};
