#pragma once
// Repricing: the products picked by the product list's filters, the change of
// gold, plating and labour (typed as percentages or taken from the last two
// quotations), the price columns and the rounding; a preview page by page with
// the count and totals; then the batch applied a chunk at a time with a
// progress bar and cancel. The batches' page continues a cut batch and undoes
// one, listing the prices someone else changed meanwhile (kept as they are).

#include "RepricingStore.h"
#include "frmModelo.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

class TfrmReajustePrecos : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmReajustePrecos(AppContext& ctx, QWidget* parent = nullptr);
    ~TfrmReajustePrecos() override;

    // Handlers, public so that tests and keys run them.
    void btnVisualizarClick();
    void btnProximaClick();
    void btnAnteriorClick();
    void btnAplicarClick();
    void btnContinuarClick();
    void btnDesfazerClick();
    void btnSairClick();
    void cbDepartamentoChange();
    void edtFornecedorExit();
    void rbCotacoesClick();
    void AtualizaLotes();

    // Products per preview page; the largest chunk written, and how long a
    // chunk may hold its products locked (a sale elsewhere waits about that
    // long at most).
    static constexpr int kPagina = 100;
    int tamanhoDoBloco = 2000;
    int alvoBlocoMs = 25;
    int folgaPct = 100;  // a rest as long as the chunk before it

private:
    void montarTela();
    QWidget* montarReajuste();
    QWidget* montarLotes();
    void liga();
    void carregarFiltros();
    std::optional<RegraReajuste> lerRegra();
    void invalidarPrevia();
    void mostrarPagina();
    // Runs the batch to its end (or undoes it) a chunk at a time; false when
    // it stopped before the end (cancelled or failed).
    bool executar(int codlote, bool desfazer);
    int loteEscolhido() const;
    void mostrarAlteradosDepois(int codlote);

    RepricingStore store_;
    std::optional<RegraReajuste> previa_;
    std::optional<ResumoReajuste> resumo_;
    std::vector<int> inicios_;  // the key before each page seen so far
    int pagina_ = 0;
    Rows lotes_;

    QPushButton *btnVisualizar, *btnAplicar, *btnContinuar, *btnDesfazer, *btnSair;
    QPushButton *btnAnterior, *btnProxima;
    QTabWidget* PageControl1 = nullptr;
    QWidget *tsReajuste = nullptr, *tsLotes = nullptr;
    QComboBox *cbDepartamento, *cbSecao, *cbMarca, *cbArredondamento;
    QLineEdit *edtFornecedor, *edtDescricao, *edtVarOuro, *edtVarBanho, *edtVarMaoDeObra;
    QLabel *lblFornecedor, *lblPagina, *lblResumo, *lblLotes, *lblOutros;
    QCheckBox* chkEstoque;
    std::vector<QCheckBox*> chkColunas;  // in the order of RepricingStore::colunasDePreco()
    QRadioButton *rbPercentual, *rbCotacoes;
    QTableView *DBGrid1, *DBGridLotes, *DBGridOutros;
    QStandardItemModel *modelo_, *modeloLotes_, *modeloOutros_;
};
