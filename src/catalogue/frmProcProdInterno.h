#pragma once
// Product search by name ("Procura de Produtos"), opened when a typed product
// code is not found. The pick goes to whoever opened it, through
// ProdutoEscolhido, which then runs its own step for the code field.

#include "ProdutoBusca.h"
#include "frmModelo.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class ProdutoEscolhido {
public:
    virtual ~ProdutoEscolhido() = default;
    virtual void onProdutoEscolhido(const QString& codprod) = 0;
};

class TfrmProcProdInterno : public TfrmModelo {
    Q_OBJECT
public:
    // filtro: the text typed in the caller's code field; tipovenda: the
    // customer's kind, which decides the price column.
    TfrmProcProdInterno(AppContext& ctx, ProdutoEscolhido& destino, const QString& filtro, const QString& tipovenda,
                        QWidget* parent = nullptr);

    void Edit1Change();
    void DBGrid1DblClick();
    int linhas() const;

    QLineEdit* Edit1;
    QButtonGroup* rgFiltros;
    QCheckBox *chkProdutoFinal, *chkComEstoque, *chkNaoExcluidos;
    QTableView* DBGrid1;
    QPushButton* btnSair;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    ProdutoEscolhido& destino_;
    QString tipovenda_;
    QStandardItemModel* model_;
};
