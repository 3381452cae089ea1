#pragma once
// "Materia prima Retornada da Oficina": finished work that a workshop gives
// back for one of its open shipments. Each return is a production batch with
// its item, the product enters the stock, and the shipment closes when
// nothing of it is left at the workshop; partial returns add up.

#include "Escolhas.h"
#include "MaterialStore.h"
#include "frmModelo.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTimer;

class TfrmRetornoMaterial : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmRetornoMaterial(AppContext& ctx, QWidget* parent = nullptr);

    QPushButton *btnNovo, *btnCancelar, *btnSair, *btnInserir;
    QLineEdit *EdtOficina, *edtCodProd, *edtQt, *EditProdutofinal;
    QLabel *LabelOficina, *LabelProduto, *LabelProdutoFinal, *lblAviso, *lblLimite;
    QTableView *DBGridLocal, *DBGrid2, *DBGrid1;
    QStandardItemModel *abertosModel, *produtosModel, *enviosModel;

    void btnNovoClick();
    void btnCancelarClick();
    void EdtOficinaExit();
    // Picks the open shipment on the grid's current row.
    void DBGridLocalDblClick();
    void edtQtExit();
    void EditProdutofinalChange();
    // Picks the finished product on the grid's current row.
    void DBGrid2DblClick();
    void btnInserirClick();

    qint64 envioEscolhido() const { return envio_.integer(u"Id"); }
    qint64 produtoEscolhido() const { return produto_.codigo; }

private:
    void ocioso();
    void listarAbertos();
    void proximoRetorno();
    void listarEnvios();  // every workshop's open shipments, below
    bool quantidadeValida(bool avisar);
    MaterialStore store_;
    // Typed in since the last lookup: the focus coming back from a search
    // does not run the lookup again.
    bool oficinaEditada_ = true, codigoEditado_ = true;
    Escolhido oficina_, produto_;
    Row envio_;
    Rows abertos_, produtos_;
    QTimer* espera_;
    static constexpr int kLimite = 200;
};
