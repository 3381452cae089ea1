#pragma once
// "Perda de Materia prima": material lost at a workshop, booked against one
// of its shipments. Losses add up on the shipment and never exceed what is
// still there; the owned stock is not lowered again (the material left it
// when it was shipped), but the loss leaves its row in the stock history.

#include "Escolhas.h"
#include "MaterialStore.h"
#include "frmModelo.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class TfrmPerdaMaterial : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmPerdaMaterial(AppContext& ctx, QWidget* parent = nullptr);

    QPushButton *btnNovo, *btnCancelar, *btnSair, *btnInserir;
    QLineEdit *EdtOficina, *edtCodProd, *edtQt;
    QLabel *LabelOficina, *LabelProduto, *lblAviso;
    QTableView* DBGridLocal;
    QStandardItemModel* enviosModel;

    void btnNovoClick();
    void btnCancelarClick();
    void EdtOficinaExit();
    void DBGridLocalDblClick();
    void edtQtExit();
    void btnInserirClick();
    qint64 envioEscolhido() const { return envio_.integer(u"Id"); }

private:
    void ocioso();
    void listarEnvios();
    bool quantidadeValida(bool avisar);
    MaterialStore store_;
    // Typed in since the last lookup: the focus coming back from a search
    // does not run the lookup again.
    bool oficinaEditada_ = true, codigoEditado_ = true;
    Escolhido oficina_;
    Row envio_;
    Rows envios_;
};
