#pragma once
// Customer search ("Procura de Clientes"), opened when a typed customer code
// is not found. The pick goes to whoever opened it, through
// ClienteEscolhido, which then loads the customer its own way.

#include "ClienteBusca.h"
#include "frmModelo.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class ClienteEscolhido {
public:
    virtual ~ClienteEscolhido() = default;
    virtual void onClienteEscolhido(const QString& codcli) = 0;
};

class TfrmProcCliente : public TfrmModelo {
    Q_OBJECT
public:
    TfrmProcCliente(AppContext& ctx, ClienteEscolhido& destino, const QString& filtro = QString(), QWidget* parent = nullptr);

    void Edit1Change();
    void rgFiltroClick();
    void DBGrid1DblClick();
    int linhas() const;

    QLabel* Label1;
    QLineEdit* Edit1;
    QButtonGroup* rgFiltro;
    QTableView* DBGrid1;
    QPushButton* btnSair;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    ClienteEscolhido& destino_;
    QStandardItemModel* model_;
};
