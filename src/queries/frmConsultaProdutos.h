#pragma once
// "Consulta de Produtos": the read-only price list of the finished products,
// opened with F7 from every screen. Search by eight kinds of text, filters
// of department, section, brand, stock and vehicles; printout, spreadsheet,
// the product's photo, and from here the stock of the branches.

#include "ConsultaProdutosModel.h"
#include "QueryStore.h"
#include "frmModelo.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QTimer;

class TfrmConsultaProdutos : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmConsultaProdutos(AppContext& ctx, QWidget* parent = nullptr);

    QLabel* lblBusca;
    QLineEdit* Edit1;
    QButtonGroup* RadioGroup1;  // ids are FiltroConsulta::Campo
    QComboBox* DBLookupComboBox1;  // departments
    QComboBox* DBLookupComboBox2;  // sections
    QComboBox* DBLookupComboBox3;  // brands
    QCheckBox* CheckBox1;  // with stock
    QCheckBox* CheckBox2;  // section filter
    QCheckBox* CheckBox3;  // application column
    QCheckBox* CheckBox4;  // available vehicles only
    QCheckBox* CheckBox5;  // brand filter
    QCheckBox *chk4, *chk1, *chk2, *chk3;  // column indicators
    QLabel* Label5;  // row count
    QPushButton* btnImprimir;
    QPushButton* btnExcel;
    QPushButton* btnEstoque;
    QPushButton* btnSair;
    QTableView* DBGrid1;
    QMenu* PopupMenu1;
    QFrame* pnlFoto;
    QLabel* imgFoto;
    QPushButton* btnFecharFoto;
    ConsultaProdutosModel* qryProd;

    // Opens a saved spreadsheet with the desktop's program; false when there is none (tests replace it).
    std::function<bool(const QString& path)> abrirArquivo;

    // Handlers, public so that tests run them as the user would.
    void Pesquisar();
    void RadioGroup1Click(int id);
    void DBLookupComboBox1CloseUp();
    void AtualizaContagem();
    void AlternaColuna(int key);  // F1 to F6
    void btnImprimirClick();
    void btnExcelClick();
    void btnEstoqueClick();
    void DBGrid1DblClick();
    void ImagemdoProduto1Click();
    void FecharFoto();
    FiltroConsulta filtro() const;
    int codigoAtual() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void montarTela();
    void carregarListas();
    Rows todos();  // every product of the list, for the printout and the spreadsheet
    QueryStore store_;
    int geracao_ = 0;  // a count superseded by the next search is dropped
    QTimer* espera_;    // the pause in the typing before a search
    bool ocupouTela_ = false;  // the first show takes the whole screen
};
