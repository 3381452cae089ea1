#pragma once
// The customer register: the list with its filters, the record with its
// pages of complementary data, the tax-id and municipality checks, and the
// outside web pages.

#include "CnpjClient.h"
#include "ContaClienteStore.h"
#include "CustomerStore.h"
#include "frmModelo.h"

#include <QUrl>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QStandardItemModel;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class ListaClientesModel;

class TfrmCadClientes : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmCadClientes(AppContext& ctx, QWidget* parent = nullptr);
    ~TfrmCadClientes() override;

    // Handlers, public so that tests and keys run them.
    void btnNovoClick();
    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnExcluirClick();
    void btnSairClick();
    void btnFornecedorClick();
    void btnSiteSintegraClick();
    void edtCpfExit();
    void edtCNPJExit();
    // True when the code names a municipality (found or chosen in the search).
    bool edtCodMunicipioExit();
    void DBGrid1DblClick();
    void DBCheckBox1Click();
    void AtualizaLista();
    void escolherOperadora(int telefone, const QString& operadora);

    // The choices of the search and lookup dialogs come back here.
    void onMunicipioEscolhido(const Row& municipio);
    void onDadosCnpj(const DadosCnpj& dados);

    int modo() const { return modo_; }
    int codcliAtual() const { return codcli_; }
    // Opens an outside page; tests replace it so no browser starts.
    std::function<void(const QUrl&)> abrirNavegador;
    // Where "multi.txt" is looked for (the program's folder).
    QStringList pastasDoPrograma;

    // The account page and the printouts (frmCadClientes_conta.cpp).
    void carregarConta();
    void limparConta();
    void atualizarCreditos();
    void btnImprimirClick();
    void AdvGlowButton2Click();
    void btnRelacaoClientesClick();
    void EmissodeRecibo1Click();
    void SpeedButton10Click();
    void AdvGlowButton1Click();
    void sbFiaCliente1Click();
    // A double click (or Enter) on a row of the account lists opens its order.
    void abrirPedidoDaLista(QTableView* lista);
    static constexpr int kLimiteLista = 500;
    // Opens a saved file with the desktop's program for it; false when none
    // opened it. Tests replace it.
    std::function<bool(const QUrl&)> abrirArquivo;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum class Tipo { Texto, Mascara, Data, DataTexto, Inteiro, Decimal, Marca, Opcoes, Lista, Memo, Leitura, LeituraData, Operadora };
    enum Caixa { Normal, Alta, Baixa };
    struct Campo {
        QString nome;     // objectName
        QString coluna;   // column of cadcliente; empty when bound to none
        QString rotulo;
        Tipo tipo;
        Caixa caixa;
        QString extra;    // mask, or "Sim=S|Não=N" choices, or the lookup's name
        int pagina;
        int span = 1;  // how many label+box cells of the page's grid it takes
        QWidget* w = nullptr;
        QString mostrado;  // the field as loaded: untouched, it is not written back
    };

    void montarTela();
    QWidget* montarListagem();
    QWidget* montarDetalhes();
    QWidget* montarPagina(int pagina, int pares);
    QWidget* criarCampo(Campo& c);
    void montarBotoes();
    void ligarSinais();

    Campo* campo(const QString& coluna);
    QWidget* widget(const QString& coluna);
    QLineEdit* edit(const QString& coluna);
    int preenchido(const QString& coluna);
    QString textoGravado(const QString& coluna);
    void setTexto(const QString& coluna, const QString& texto);

    void preencher(const Row& r);
    void limparCampos();
    std::optional<ValoresCliente> coletar();
    static QString estado(const Campo& c);
    std::optional<ValoresCliente> valoresAGravar();
    static QString motivoParaNaoExcluir(int uso);
    bool criticaCadCli();
    bool criticar(bool falhou, const QString& msg, const QString& caption, const QString& coluna);

    void habilitaCampos();
    void desabilitaCampos();
    void setCampoHabilitado(const QString& coluna, bool on);
    void botoes(bool novo, bool editar, bool salvar, bool cancelar, bool excluir, bool sair, bool fornecedor);
    void carregarListas();
    void carregarFiltros();
    bool multiLoja() const;
    void abrirSite(const QString& chave, const QString& padrao);
    void btnCheckSincoClick();
    FiltroClientes filtroDaLista() const;
    void montarConta(QVBoxLayout* pagina);
    void montarBotoesLista();
    void mostrarResumo(const ResumoConta& r);
    void menuOperadora(int telefone);
    bool perguntaDocumentoInvalido(const QString& coluna, const QString& pergunta, bool valido);

    CustomerStore store_;
    ContaClienteStore conta_;
    std::vector<Campo> campos_;
    QHash<QString, int> larguras_;
    QHash<QString, std::pair<int, int>> precisoes_;
    int modo_ = 0;
    int codcli_ = 0;  // key of the customer on the record, 0 when none

    QTabWidget* PageControl1 = nullptr;
    QTabWidget* PageControl2 = nullptr;
    QWidget *tsDetalhes = nullptr, *tsAnalise = nullptr, *tsListagem = nullptr;
    QPushButton *btnNovo, *btnAlterar, *btnSalvar, *btnCancelar, *btnExcluir, *btnSair;
    QPushButton* btnFornecedor = nullptr;
    QToolButton *btnSiteSintegra = nullptr, *AdvGlowButton3 = nullptr, *AdvGlowButton4 = nullptr;
    QToolButton *SpeedButton7 = nullptr, *SpeedButton8 = nullptr, *SpeedButton9 = nullptr;
    QPushButton *btnCheck, *btnBoaVista, *AdvGlowButton5, *btnSerasa, *btnCheckSinco;
    QPushButton *SpeedButton6 = nullptr, *bntVer = nullptr, *sbFiaCliente1 = nullptr, *btnCartao = nullptr;
    QCheckBox* DBCheckBox1 = nullptr;

    QLineEdit* edtProcura = nullptr;
    QComboBox* rgFiltro = nullptr;
    QCheckBox *chkCidade = nullptr, *chkVendedor = nullptr, *chkRegiao = nullptr;
    QComboBox *cbCidade = nullptr, *cbVendedor = nullptr, *cbRegiao = nullptr;
    QTableView* DBGrid1 = nullptr;
    ListaClientesModel* lista_ = nullptr;
    QLabel* lblQuantidade = nullptr;

    // "Análise de Crédito"
    QLabel *lblQtCompras = nullptr, *lblTotalCompras = nullptr, *lblQtAberto = nullptr, *lblTotalAberto = nullptr,
           *lblTotalAtraso = nullptr, *lblQtAtrasados = nullptr, *lblQtQuitado = nullptr, *lblTotalQuitado = nullptr,
           *lblMaxAtraso = nullptr, *lblDtUltCompra = nullptr, *lblVlUltCompra = nullptr, *lblPontos = nullptr,
           *lblLimUtilizado = nullptr, *lblSaldoLimite = nullptr, *lblTotalCreditos = nullptr;
    QTabWidget* PageControl3 = nullptr;
    QTableView *DBGridAberto = nullptr, *DBGridQuitado = nullptr, *DBGridPedidos = nullptr, *DBGridPendencia = nullptr,
               *DBGridCreditos = nullptr;
    QStandardItemModel *mdlAberto = nullptr, *mdlQuitado = nullptr, *mdlPedidos = nullptr, *mdlPendencia = nullptr,
                       *mdlCreditos = nullptr;
    QLabel *lblCorteAberto = nullptr, *lblCorteQuitado = nullptr, *lblCortePedidos = nullptr, *lblCortePendencia = nullptr,
           *lblCorteCreditos = nullptr;
    QComboBox* rgMostrar = nullptr;
    QCheckBox *chkFiltrarData = nullptr, *CheckBox1 = nullptr;
    QDateEdit *dtCreditoDe = nullptr, *dtCreditoAte = nullptr;
    QPushButton *btnImprimir = nullptr, *AdvGlowButton2 = nullptr, *btnRelacaoClientes = nullptr, *btnRecibo = nullptr;
    QToolButton* SpeedButton10 = nullptr;
    Rows abertos_, quitados_;  // the rows behind the open and settled lists
    ResumoConta resumo_;
    Decimal saldoLimite_;
};
