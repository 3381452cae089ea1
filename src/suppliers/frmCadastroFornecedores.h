#pragma once
// The supplier register: the list with its filter, the record with its
// "Dados" and "Extras" pages, the tax-id and municipality checks, the
// supplier's payables with their printout, the list's spreadsheet export and
// the copy into the customer register.

#include "CnpjClient.h"
#include "Ficha.h"
#include "SupplierStore.h"
#include "frmModelo.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QToolButton;
class TextReport;

class TfrmCadastroFornecedores : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmCadastroFornecedores(AppContext& ctx, QWidget* parent = nullptr);
    ~TfrmCadastroFornecedores() override;

    // Handlers, public so that tests and keys run them.
    void btnNovoClick();
    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnExcluirClick();
    void btnSairClick();
    void btnTransfClienteClick();
    void btnImprimirClick();
    void SpeedButton10Click();
    void edtFornecedorExit();
    void edtCnpjExit();
    void edtCpfExit();
    // True when the code names a municipality (found or chosen in the search).
    bool edtCodMunicipioExit();
    void DBGrid1DblClick();
    void AtualizaLista();
    void AtualizaLancamentos();

    // The choices of the lookup dialogs come back here.
    void onMunicipioEscolhido(const Row& municipio);
    void onDadosCnpj(const DadosCnpj& dados);

    int modo() const { return modo_; }
    int codfornecAtual() const { return codfornec_; }
    // The printout as last built (tests read it back).
    const TextReport* ultimoRelatorio() const { return relatorio_.get(); }
    // Opens the exported file; tests replace it so that no program starts.
    std::function<void(const QString& arquivo)> abrirArquivo;

    static constexpr int kLimiteLista = 1000;

public:
    // Esc or the window's close while entering or editing: only Salvar or Cancelar leave.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void montarTela();
    void montarCampos();
    QWidget* montarListagem();
    QWidget* montarLancamentos();
    void montarBotoes();
    void ligarSinais();

    void habilitaCampos(bool on);
    void botoes(bool novo, bool editar, bool salvar, bool cancelar, bool excluir, bool sair, bool transf);
    void carregarLogradouros();
    void mostrarCampo(CampoFicha& c);
    bool perguntaDocumentoInvalido(const QString& coluna, const QString& pergunta);
    void imprimir(TextReport& rep, bool soAbertos);
    int codfornecDaLista() const;
    void voltarAoRepouso();
    bool passoPendente(const char* coluna);
    bool documentosValidos();

    SupplierStore store_;
    Ficha ficha_;
    int modo_ = 0;       // 1 inserting, 2 editing, 0 browsing
    int codfornec_ = 0;  // the supplier on the record, 0 when none
    Rows lista_;
    std::unique_ptr<TextReport> relatorio_;

    QTabWidget* PageControl1 = nullptr;
    QTabWidget* PageControl2 = nullptr;  // "Em Aberto" / "Quitado"
    QWidget *tsDados = nullptr, *tsExtras = nullptr, *tsLancamentos = nullptr, *tsListagem = nullptr;
    QPushButton *btnNovo, *btnAlterar, *btnSalvar, *btnCancelar, *btnExcluir, *btnSair;
    QPushButton *btnTransfCliente = nullptr, *btnImprimir = nullptr;
    QToolButton* SpeedButton10 = nullptr;
    QLineEdit* edtProcura = nullptr;
    QLabel* lblProcura = nullptr;
    QComboBox* rgFiltro = nullptr;
    QLabel* lblQuantidade = nullptr;
    QLabel* lblLimite = nullptr;
    QTableView* DBGrid1 = nullptr;
    QStandardItemModel* modeloLista_ = nullptr;
    QTableView *gridAberto = nullptr, *gridQuitado = nullptr;
    QStandardItemModel *modeloAberto_ = nullptr, *modeloQuitado_ = nullptr;
    QLabel *lblTotalAberto = nullptr, *lblTotalQuitado = nullptr, *lblTotalCompras = nullptr;
    QLabel *lblTotalAtraso = nullptr, *lblQtAtrasados = nullptr, *lblMaxAtraso = nullptr;
};
