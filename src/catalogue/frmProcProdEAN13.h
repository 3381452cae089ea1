#pragma once
// Product search that returns a barcode ("Procura de Produtos"), opened when
// a typed barcode is not found. The barcode goes to whoever opened it,
// through CodigoBarrasEscolhido, which then runs its own lookup step.

#include "ProdutoBusca.h"
#include "frmModelo.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class CodigoBarrasEscolhido {
public:
    virtual ~CodigoBarrasEscolhido() = default;
    virtual void onCodigoBarrasEscolhido(const QString& ean13) = 0;
};

class TfrmProcProdEAN13 : public TfrmModelo {
    Q_OBJECT
public:
    // filtro: normally empty; letters typed in a barcode field start the search.
    TfrmProcProdEAN13(AppContext& ctx, CodigoBarrasEscolhido& destino, const QString& filtro = QString(),
                      QWidget* parent = nullptr);

    void Edit1Change();
    void DBGrid1DblClick();
    int linhas() const;

    QLineEdit* Edit1;
    QCheckBox *chkComEstoque, *chkNaoExcluidos, *chkProdutoFinal;
    QTableView* DBGrid1;
    QPushButton* btnSair;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    CodigoBarrasEscolhido& destino_;
    QStandardItemModel* model_;
};
