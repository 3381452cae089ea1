#pragma once
// Quotations of gold (per gram), plating and labour: the current value of
// each with its date, a new value typed beside it, and the list of changes.
// A change is a new row; nothing is ever overwritten. Only profile 1 records.

#include "RepricingStore.h"
#include "frmModelo.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class TfrmCotacoes : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmCotacoes(AppContext& ctx, QWidget* parent = nullptr);
    ~TfrmCotacoes() override;

    void btnGravarClick();
    void btnSairClick();
    void Carregar();

    // The login's profile may record quotations.
    static bool PodeAlterar(const AppContext& ctx);

private:
    void montarTela();

    RepricingStore store_;
    QPushButton *btnGravar = nullptr, *btnSair = nullptr;
    QLineEdit *edtOuro = nullptr, *edtBanho = nullptr, *edtMaoDeObra = nullptr;
    QLabel *lblOuro = nullptr, *lblBanho = nullptr, *lblMaoDeObra = nullptr;
    QTableView* DBGrid1 = nullptr;
    QStandardItemModel* modelo_ = nullptr;
};
