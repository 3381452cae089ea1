#pragma once
// The branch's NF-e by date: number, series, order, recipient, value and
// state; generating the document of a saved order, and settling by query a
// document left "em processamento".

#include "FiscalStore.h"
#include "frmModelo.h"

class QDateEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class TfrmNotasFiscais : public TfrmModelo {
    Q_OBJECT
public:
    TfrmNotasFiscais(AppContext& ctx, QWidget* parent = nullptr);

    QDateEdit *dtInicio, *dtFim;
    QTableView* grdNotas;
    QPushButton *btnGerar, *btnConsultar, *btnAtualizar, *btnFechar;

    void btnGerarClick();
    void btnConsultarClick();
    void AtualizaLista();
    // For the order screen and tests: generate the given order's document.
    void GeraDoPedido(int numped);

private:
    void montaTela();
    int selecionado() const;
    nfe::FiscalStore store_;
    QStandardItemModel* modelo_;
    std::vector<nfe::DocumentoFiscal> docs_;
};
