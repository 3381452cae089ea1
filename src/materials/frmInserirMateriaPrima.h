#pragma once
// "Inserir Materia-Prima": raw material received into the head office's
// stock. The material is always picked by name in the raw-material search;
// the day's entries are listed below.

#include "Escolhas.h"
#include "MaterialStore.h"
#include "frmModelo.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// After pieces entered the stock: when this workstation has a tag printer,
// offers their tags, through the tags screen opened by name with the pieces
// (property etiquetasItens, "codprod=quantidade").
void OfereceEtiquetas(AppContext& ctx, QWidget* tela, qint64 codprod, const QString& nome, Decimal qt);

class TfrmInserirMateriaPrima : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmInserirMateriaPrima(AppContext& ctx, QWidget* parent = nullptr);

    QPushButton *btnNovo, *btnCancelar, *btnSair, *btnInserir;
    QLineEdit *edtCodProd, *edtQt;
    QLabel* LabelProduto;
    QTableView* DBGrid;
    QStandardItemModel* entradasModel;

    // Handlers, public so that tests run them as the user would.
    void btnNovoClick();
    void btnCancelarClick();
    void edtCodProdExit();
    void edtQtChange();
    void edtQtExit();
    void btnInserirClick();
    const Escolhido& material() const { return material_; }

private:
    void limpar();
    void ocioso();
    void listarEntradas();
    MaterialStore store_;
    Escolhido material_;
    // Typed in since the last pick: leaving the box again after a pick
    // (the focus coming back from the search) does not reopen it.
    bool codigoEditado_ = true;
};
