#pragma once
// The workshop register: a plain record editor over cadoficina with its list
// and filter. The material screens pick their workshops among the suppliers;
// this list is the office's own.

#include "Ficha.h"
#include "SupplierStore.h"
#include "frmModelo.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

class TfrmCadastroOficina : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmCadastroOficina(AppContext& ctx, QWidget* parent = nullptr);
    ~TfrmCadastroOficina() override;

    // Handlers, public so that tests and keys run them.
    void btnNovoClick();
    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnExcluirClick();
    void btnSairClick();
    void edtCodMunicipioExit();
    void AtualizaLista();

    int modo() const { return modo_; }
    int codoficinaAtual() const { return codoficina_; }
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void montarTela();
    QWidget* montarListagem();
    void botoes(bool novo, bool editar, bool salvar, bool cancelar, bool excluir, bool sair);
    void repouso();
    int codoficinaDaLista() const;

    SupplierStore store_;
    Ficha ficha_;
    int modo_ = 0;
    int codoficina_ = 0;
    Rows lista_;

    QTabWidget* PageControl1 = nullptr;
    QWidget *tsDados = nullptr, *tsListagem = nullptr;
    QPushButton *btnNovo, *btnAlterar, *btnSalvar, *btnCancelar, *btnExcluir, *btnSair;
    QLineEdit* edtProcura = nullptr;
    QComboBox* rgFiltro = nullptr;
    QLabel* lblLimite = nullptr;
    QTableView* DBGrid1 = nullptr;
    QStandardItemModel* modeloLista_ = nullptr;
};
