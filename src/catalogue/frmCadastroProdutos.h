#pragma once
// "Cadastro de Produtos": the one register of finished products, unfinished
// products and raw materials, with its list ("Listagem"), the product's
// details ("Detalhes") and their pages, prices and treatment sessions.

#include "GrupoOpcoes.h"
#include "ProductStore.h"
#include "ProdutoListaModel.h"
#include "frmModelo.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTimer;
class QGroupBox;
class QGridLayout;
class QAction;
class QMenu;

class TfrmCadastroProdutos : public TfrmModelo {
    Q_OBJECT
public:
    enum class Estado { Navegando, Inserindo, Editando };
    // Pages of "Detalhes", in the order of their F-keys.
    enum Pagina { DadosFiscais, DadosNCM, DadosECF, DetalhesEstoques, Foto, DadosVeiculo, Precificacao, HistoricoPrecos };

    TfrmCadastroProdutos(AppContext& ctx, QWidget* parent = nullptr);

    // --- top panel
    QPushButton *btnNovo, *btnAlterar, *btnSalvar, *btnCancelar, *btnExcluir, *btnSair;
    QPushButton* btnEtiquetas = nullptr;  // only when the tag screen is registered
    QTabWidget* PageControl1;  // "Listagem", "Detalhes"
    QTabWidget* PageControl2;  // pages of "Detalhes"

    // --- "Listagem"
    QLineEdit* edtLocalizaProduto;
    GrupoOpcoes *RadioGroup3, *RadioGroup1, *RadioGroup2;
    QCheckBox *CheckBox1, *CheckBox4, *CheckBox2, *CheckBox3, *CheckBox9, *CheckBox8, *CheckBox5, *CheckBox6, *CheckBox7;
    QComboBox *DBLookupComboBox1, *DBLookupComboBox2, *DBLookupComboBox4;
    QPushButton *btnPesquisar, *btnImprimir, *AdvGlowButton6;
    QTableView* DBGrid1;
    ProdutoListaModel* qryProd;
    QLabel* Label21;
    QAction *ExcluirProduto1, *RetirarExclusao1;

    // --- main panel of "Detalhes"
    QLabel *DBText2, *DBText6, *DBText24, *dbtxtsecao;
    QLineEdit *edtDescricao, *edtSecao, *edtPeso, *edtEan13, *edtDun, *edtReferencia, *edtCodModelo, *edtCubagem,
        *edtDescrResumida, *DBEdit100000, *edtP, *edtM, *edtG, *edtGG, *DBEdit15, *edtPesoAU;
    QPushButton *btnProcuraDepartamentoProduto, *btnGerar, *btnUnd;
    QComboBox *DBLookupComboBox3, *cbCor, *cbTipoArmacao;
    GrupoOpcoes *rdRevenda, *rgMateria, *DBRadioGroup4, *rgFracao;
    QCheckBox *cbLente, *cbMontagem, *cbEnviaTablet, *cbIbama, *cbVeiculo, *cbExcluido, *cbTabPreco, *cbCalcados,
        *cbForaDeLinha, *cbAcessorio, *cbProducaoPropria, *cbSeparacao, *cbInseticida, *DBCheckBox5, *cbOuro;
    QGroupBox* GroupBox1;

    // --- page "Dados Fiscais <F2>"
    // CST codes as picked (shown, not typed) and the buttons whose menus pick them.
    QLineEdit *edtcstEnt, *edtcst, *edtCSTIPIEnt, *edtCSTIPISai, *edtCSTPisEnt, *edtCSTCofinsEnt, *edtCSTPisSai,
        *edtCSTCofinsSai;
    QPushButton *btnIcmsEnt, *btnIcmsSai, *btnIpiEnt, *btnIpiSai, *btnPisEnt, *btnCofinsEnt, *btnPisSai,
        *btnCofinsSai;
    QLineEdit *edtCFOPVenda, *edtCFOPEntrada, *edtNatReceita, *edtGrupoFortes;
    QPushButton* btnProcuraCFOP;
    QLabel* lblCFOPVenda;  // description of the sale CFOP
    QComboBox *cbModBCST, *cbTipoRecolhimento, *cbTipoTributacao, *cbTipoSubstituicao, *cbUndMedCENFOP,
        *cbUndMedDIEF;
    // --- page "Dados NCM <F3>"
    QLineEdit *edtNomenclaturaMercosul, *edtcodgenero, *edtNomeNCM, *edtCEST, *edtgenero;
    QPushButton* btnProcuraNCM;
    // --- page "Dados para ECF <F4>"
    QComboBox *cbTributECF, *cbTIPO_ITEM, *cbPesoVariavel, *cbCST;
    QCheckBox* cbEnviaBalanca;
    // --- unit menus: "Und. de Venda:" (btnUnd) and "Und. Compra"
    QMenu *mnuUnidadeVenda, *mnuUnidadeCompra;
    QPushButton* btnUnCompra;
    QLineEdit* edtUnCompra;
    // --- page "Dados do Veículo <F8>"
    QComboBox *cbTWtpOp, *cbTWCor, *cbTWtpComb, *cbTWtpPint, *cbTWtpVeic, *cbTWespVeic, *cbTWVIN, *cbTWcondVeic,
        *cbTWtpRest;
    QLineEdit *edtTWchassi, *edtTWnMotor, *edtTWanoMod, *edtTWanoFab;
    QPushButton* Button1;  // "Valida os Campos"

    // --- page "Detalhes de Estoques <F5>"
    QLineEdit *edtPerfilProd, *edtQtMinVenda, *edtDtVencimento, *edtCodGrade;
    QLabel* lblGrade;
    QLabel* lblPerfil;
    QPushButton* btnProcuraPerfil;
    GrupoOpcoes* rgBrinde;
    QCheckBox* cbQuadro;
    // --- page "Foto do Produto <F6>"
    QLabel* imgFoto;
    QPushButton* btnFoto;
    // --- page "Precificação <F9>"
    QLineEdit *edtPrecoVenda, *edtPCompra, *edtPCusto, *edtPrAtacado, *edtPercIPI, *edtPercPis, *edtPercICMS,
        *edtPercCofins;
    QGroupBox* pnlSessoes;
    QTableView* gridSessoes;
    QStandardItemModel* qrySessoes;
    QLineEdit *edtQtSessao, *edtPrSessao;
    QPushButton *btnInserirSessao, *btnExcluirSessao, *btnEditarSessao, *btnSalvarSessao;

    // --- handlers (public: tests and menus run them as the user would)
    void btnNovoClick();
    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnExcluirClick();
    void btnSairClick();
    void btnEtiquetasClick();
    void btnGerarClick();
    void btnFotoClick();
    void btnProcuraDepartamentoProdutoClick();
    void btnProcuraPerfilClick();
    void edtEan13Exit();
    void edtDunExit();
    void edtReferenciaExit();
    void edtSecaoExit();
    void edtCodModeloExit();
    void edtPerfilProdExit();
    void edtQtMinVendaExit();
    void rdRevendaClick();
    void cbVeiculoClick();
    void DBCheckBox5Click();
    void AbrirProduto(int codprod);
    void DBGrid1DblClick();
    void AtualizaLista();
    void ExcluirProduto1Click();
    void RetirarExclusao1Click();
    void btnInserirSessaoClick();
    void btnEditarSessaoClick();
    void btnSalvarSessaoClick();
    void btnExcluirSessaoClick();
    void MostrarPagina(Pagina p);
    // Fiscal picks: what each menu entry runs with its code.
    void EscolheCstIcmsEntrada(const QString& cst);
    void EscolheCstIcmsSaida(const QString& cst);
    void EscolheCstIpiEntrada(const QString& cst);
    void EscolheCstIpiSaida(const QString& cst);
    void EscolheCstPisCofinsEntrada(const QString& cst);
    void EscolheCstPisCofinsSaida(const QString& cst);
    void EscolheUnidadeVenda(const QString& und);
    void EscolheUnidadeCompra(const QString& und);
    void edtCFOPVendaChange();
    void edtCFOPVendaExit();
    void btnProcuraCFOPClick();
    void edtNomenclaturaMercosulExit();
    void btnProcuraNCMClick();
    void edtCodGradeExit();
    void edtTWchassiExit();
    void edtTWnMotorExit();
    void cbTWCorChange();
    void Button1Click();
    void AdvGlowButton6Click();
    void FormKeyDown(int key);

    Estado estado() const { return estado_; }
    const Produto& produto() const { return produto_; }
    qint64 quantidadeNaLista() const { return quantidade_; }
    // The list's filters as the user set them (the printout prints them).
    FiltroLista filtroDaTela() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // A control that shows and edits one column of the product.
    struct Ligacao {
        enum Tipo { Texto, Numero, Inteiro, Data, Flag, TrueFalse, Opcoes, ComboTexto, ComboChave, ComboValor, Leitura };
        QWidget* w;
        QString coluna;
        Tipo tipo;
        QString rotulo;    // caption, for messages
        QString mascara;   // numbers
        QString mostrado;  // what the control showed after loading
    };

    void montarBotoes();
    QWidget* botoes_ = nullptr;  // the buttons, on the corner of the page tabs
    QWidget* montarListagem();
    QWidget* montarDetalhes();
    QWidget* montarPrincipal();
    QWidget* montarFiscais();
    QWidget* montarNCM();
    QWidget* montarECF();
    QWidget* montarEstoques();
    QWidget* montarFoto();
    QWidget* montarVeiculo();
    QWidget* montarPrecificacao();
    // The product's price changes by repricing batches and their undo.
    QWidget* montarHistoricoPrecos();
    void carregarHistoricoPrecos();
    void ligarSinais();
    void carregarListas();

    QLineEdit* campoTexto(const QString& nome, const QString& coluna, const QString& rotulo, int maximo);
    QLineEdit* campoNumero(const QString& nome, const QString& coluna, const QString& rotulo, const QString& mascara);
    QLineEdit* campoInteiro(const QString& nome, const QString& coluna, const QString& rotulo);
    QLineEdit* campoLeitura(const QString& coluna, const QString& rotulo);
    QCheckBox* campoFlag(const QString& nome, const QString& coluna, const QString& caption);
    // A list that stores the value of its entry; the first entry, `vazio`, stores nothing.
    QComboBox* campoLista(const QString& nome, const QString& coluna, const QString& rotulo,
                          const QVector<catalogo::Opcao>& opcoes, const QString& vazio = QString());
    // A code picked from a menu: shown, kept with the product, never typed.
    QLineEdit* campoEscolhido(const QString& coluna, const QString& rotulo, int largura);
    QMenu* menuDeCodigos(const QVector<catalogo::Opcao>& opcoes, std::function<void(const QString&)> escolha,
                         bool comNome = true);
    void mostrarGenero();
    void ligar(QWidget* w, const QString& coluna, Ligacao::Tipo tipo, const QString& rotulo = {});
    static void linha(QGridLayout* g, int row, int col, const QString& rotulo, QWidget* w, int span = 1);

    QString estadoDoControle(const Ligacao& l) const;
    void mostrarProduto();
    // The product with the user's changes; nullopt (after a message) when a
    // typed value is not valid.
    std::optional<Produto> lerTela();
    void aplicarEstado(Estado e);
    void habilitarCampos(bool on);
    void limparLookups();
    void carregarLookups();
    void mostrarFoto();
    void carregarSessoes();
    void sincronizarPreco(QLineEdit* origem);
    void destacar(QWidget* w);
    bool checarUnico(CampoUnico campo, QLineEdit* edt, const QString& mensagem, bool afetaSalvar);
    // The checks of "Salvar", in their order; false (after its message) stops the save.
    bool conferir(const Produto& p);
    bool gravar(Produto& p);
    void recarregarGravado(int codprod);
    void preencherSecoes();
    std::optional<int> codigoAtual() const;
    int paginaDaListaAtual() const;

    ProductStore store_;
    Estado estado_ = Estado::Navegando;
    Produto produto_;
    Produto lido_;  // the row as read when "Editar" was pressed
    QHash<QString, std::pair<int, int>> precisoes_;  // numeric columns: precision, scale
    bool produtoGravado_ = false;  // produto_ is a row of cadprod (sessions may be kept)
    bool podeEditar_ = false;
    bool ncmEncontrado_ = false;
    bool modeloEncontrado_ = false;
    qint64 quantidade_ = 0;
    std::optional<int> sessaoEmEdicao_;  // 0 = a new session
    std::vector<Ligacao> ligacoes_;
    std::vector<QWidget*> entradas_;  // enabled only while inserting or editing
    QTimer* tmrBusca_;
    QWidget* pgVeiculo_ = nullptr;
    QStandardItemModel* qryHistoricoPrecos = nullptr;
    QWidget *lblCor_ = nullptr, *lblArmacao_ = nullptr;
};
