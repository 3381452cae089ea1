#pragma once
// "Materia prima Enviada para Oficina": raw material leaves the stock for a
// workshop. The shipment is written only while the stock is really there;
// the list shows what is at the workshops now.

#include "Escolhas.h"
#include "MaterialStore.h"
#include "frmModelo.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class TfrmEnvioMaterial : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmEnvioMaterial(AppContext& ctx, QWidget* parent = nullptr);

    QPushButton *btnNovo, *btnCancelar, *btnSair, *btnInserir;
    QLineEdit *EdtOficina, *edtCodProd, *edtQt;
    QLabel *LabelOficina, *LabelProduto, *lblEstoque;
    QTableView* DBGrid1;
    QStandardItemModel* enviosModel;

    void btnNovoClick();
    void btnCancelarClick();
    void EdtOficinaExit();
    void edtCodProdExit();
    void edtQtChange();
    void btnInserirClick();
    const Escolhido& oficina() const { return oficina_; }
    const Escolhido& material() const { return material_; }

private:
    void ocioso();
    void listarEnvios();
    MaterialStore store_;
    // Typed in since the last lookup: the focus coming back from a search
    // does not run the lookup again.
    bool oficinaEditada_ = true, codigoEditado_ = true;
    Escolhido oficina_, material_;
    Decimal estoque_;
};
