#pragma once
// Customer search ("Procura de Clientes"), opened when a typed customer code
// is not found. The pick goes to whoever opened it, through
// ClienteEscolhido, which then loads the customer its own way.

#include "ClienteBusca.h"
#include "PesquisaLista.h"

class QButtonGroup;

class ClienteEscolhido {
public:
    virtual ~ClienteEscolhido() = default;
    virtual void onClienteEscolhido(const QString& codcli) = 0;
};

class TfrmProcCliente : public PesquisaLista {
    Q_OBJECT
public:
    TfrmProcCliente(AppContext& ctx, ClienteEscolhido& destino, const QString& filtro = QString(), QWidget* parent = nullptr);

    void Edit1Change() { Pesquisar(); }
    void rgFiltroClick();

    QLabel* Label1;
    QLineEdit* Edit1;
    QButtonGroup* rgFiltro;

protected:
    Rows buscar(const QString& texto) override;
    std::optional<qint64> contar(const QString& texto) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};
