#pragma once
// "Procura de Municípios": the user picks a municipality by part of its name;
// the choice goes to the callback the caller gave.

#include "frmModelo.h"

#include <functional>

class QLineEdit;
class QTableView;
class QStandardItemModel;

class TfrmProcMunicipios : public TfrmModelo {
    Q_OBJECT
public:
    using Escolha = std::function<void(const Row& municipio)>;  // id, nome, uf, codpais, pais
    TfrmProcMunicipios(AppContext& ctx, Escolha aoEscolher, QWidget* parent = nullptr);

    void Edit1Change();
    void DBGrid1DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    static constexpr int kLimite = 500;
    Escolha aoEscolher_;
    Rows rows_;
    QLineEdit* Edit1;
    QTableView* DBGrid1;
    QStandardItemModel* modelo_;
};
