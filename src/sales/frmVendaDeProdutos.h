#pragma once
// "Vendas de Produtos": the sales order screen. NOVO creates the order row at
// once; every item is written (and leaves the branch stock) the moment it is
// inserted; the totals are kept in the order row after every change.
//
// SALVAR closes the order (checks, confirmation, then every write of the
// closing in one transaction); APAGAR deletes it and gives its stock back;
// the item grid's menu (PopupMenu1) removes, exchanges and edits items.

#include "DocumentosPedido.h"
#include "SalesOrderStore.h"
#include "frmModelo.h"
#include "frmProcCliente.h"
#include "frmProcProdEAN13.h"
#include "frmProcProdInterno.h"
#include "pricing.h"

#include <QDateTime>
#include <QList>
#include <functional>
#include <memory>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class QTimer;

class TfrmVendaDeProdutos : public TfrmModelo,
                            public ClienteEscolhido,
                            public ProdutoEscolhido,
                            public CodigoBarrasEscolhido {
    Q_OBJECT
public:
    explicit TfrmVendaDeProdutos(AppContext& ctx, QWidget* parent = nullptr);
    ~TfrmVendaDeProdutos() override;

    // Today, as the screen sees it (tests fix the day).
    std::function<QDate()> hoje = [] { return QDate::currentDate(); };

    // --- order header (handlers) ---
    void FormShow();
    void btnNovoClick();
    void btnSairClick();
    void rgTipoPedidoClick();
    void CarregaCliente();
    void DBText6Click();
    void edtClienteExit();
    void Button2Click();
    void btnFecharObsClick();
    void rgFuncDropDown();
    void rgFuncChange();
    void LcPgtoChange();
    void DBLookupComboBox1Change();
    void dbrgrp1Click();
    void edtPrazoExit();
    void edtdtpedidoExit();
    void edtComandaExit();
    void edtRevisaoExit();
    void ChassiDoVeiculo();
    void btnRupturasClick();
    void Timer2Timer();
    void PrevisaoEntrega();
    // Open orders this workstation left behind (it died or lost its
    // server): each is offered to continue or to delete.
    void OferecePedidosAbertos();
    // Every open order of the database with its age (administrators).
    void btnPedidosAbertosClick();
    // False when the screen could not load what it needs: it says so and
    // closes.
    bool carregou() const { return carregou_; }

    // --- items ---
    void RadioGroup1Click();
    void edtCodProdExit();
    void edtQtExit();
    // Key filter of the quantity; true when the key was handled here.
    bool edtQtKeyPress(QChar typed);
    void edtVlUnitExit();
    void btnInserirClick();
    bool InsereItem();
    void CBComboClick();
    void ConfereGrade();
    // The check for a product already in hand (after an insertion).
    void ConfereGrade(const Row& produto);

    // --- discounts and totals ---
    void edtDescsExit();
    void edtPercDescExit();
    void AdvGlowButton3Click();
    void GravaTotais();

    // --- saving and deleting the order ---
    void btnSalvarClick();
    void RecalculaItens();
    void CompletaGradeProducao();
    void btnCancelarClick();
    // The documents printed after a save (nothing until the printouts exist).
    void setDocumentos(std::shared_ptr<DocumentosPedido> d) { documentos_ = std::move(d); }

    // --- item grid menu (PopupMenu1) ---
    void ExcluirItem1Click();
    void Informarfalta1Click();
    void LanarcomoTroca1Click();
    void ObservaodeProduo1Click() {}
    void CordoAcessrio1Click();
    void CordaImprresso1Click();
    void extodaImpresso1Click();
    void EditarGrade1Click() { ConfereGrade(); }
    void Itemsemcomisso1Click();
    void AlterarQuantidade1Click();
    void btnConfirmAlteraClick();
    void EditarProduto1Click();
    void edtCodigoAlteraProdutoExit();
    void edtQtAlteraProdutoExit();
    void AdvGlowButton1Click();
    void LanarMaterialUsado1Click() {}
    // The grid's selected item (coditem), 0 when none.
    qint64 itemSelecionado() const;

    // Search dialogs hand their pick back here.
    void onClienteEscolhido(const QString& codcli) override;
    void onProdutoEscolhido(const QString& codprod) override;
    void onCodigoBarrasEscolhido(const QString& ean13) override;

    // State read by the operations that build on this screen.
    qint64 numeroPedido() const { return numped_; }
    bool pedidoAberto() const { return numped_ > 0; }
    int codigoCliente() const { return codcli_; }
    bool temComissao() const { return temComissao_; }
    // False while the overdue rule blocks the customer (insertion and saving).
    bool clienteLiberado() const { return clienteLiberado_; }
    const TotaisPedido& totais() const { return totais_; }
    // Refreshers for the operations that change items or close the order.
    void recarregaItens();                // the grid and the totals beside it, from one read
    void atualizaTotais();                // reads the totals and the weight, shows them
    void mostraSaldo(Decimal totalPedido);  // available credit of the customer
    void limpaProduto();                  // item fields back to "0", "0,0", "0,00"
    void estadoOcioso();                  // no order open: NOVO and Sair only

    // --- controls (objectName = the established name) ---
    QPushButton *btnNovo, *btnSalvar, *btnCancelar, *btnSair, *AdvGlowButton2, *Button2, *btnRupturas, *btnInserir,
        *AdvGlowButton3, *btnFecharObs;
    QLabel *Label8, *RzLEDDisplay1, *DBText6, *lblSaldo;
    QLineEdit *edtCodCliente, *edtCliente, *edtCodfunc, *edtPrazo, *edtdtpedido, *edtComanda, *edtNRevisao, *edtDtRevisao;
    QLabel *lblDtPedido, *lblRevisao, *lblDtRevisao;
    QGroupBox* rgTipoPedido;
    QButtonGroup* grpTipoPedido;
    QComboBox *rgFunc, *LcPgto, *DBLookupComboBox1;
    QButtonGroup* dbrgrp1;
    QFrame* Panel6;
    QLineEdit* DBEdit1;
    // customer panel
    QLabel *lblEndereco, *lblBairro, *lblCidade, *lblCnpj, *lblCpf, *lblLimCred, *lblEmAberto, *lblEmAtraso, *lblCompras;
    // item panel
    QButtonGroup* RadioGroup1;
    QLabel* lblCodigo;
    QLineEdit *edtCodProd, *edtQt, *edtVlUnit, *edtVlTotal;
    QDateEdit* dt1;
    QLabel *lblDt1, *Label48, *Label32, *Image1, *lbOrigemFt;
    QFrame* Panel9;
    QLabel *lblDescricao, *lblEstoque, *lblEstoqueFilial, *lblQuota, *lblFracao, *lblMenorPreco, *lblPrAtacado,
        *lblPerComis, *lblPerComissExt, *lblUnd, *lblReferencia, *lblMultiploAtacado, *lblQtMinVenda;
    QTableView* DBGrid1;
    QStandardItemModel* itensModel;
    QMenu *PopupMenu1, *PopupMenu2;
    QCheckBox* CBCombo;
    QTableView* DBGridCombo;
    QLabel* lblCorteCombo;  // says when the combo grid shows only its first rows
    QStandardItemModel* comboModel;
    // totals panel
    QLabel *lblVolumes, *lblPeso, *lblTotalBruto, *lblDesconto, *lblTotalLiquido;
    QLineEdit *edtDescs, *edtPercDesc;
    QTimer *Timer1, *Timer2;
    // "Informe a Quantidade Desejada"
    QFrame* pnlAlteraQt;
    QLineEdit* edtAlteraQt;
    QPushButton* btnConfirmAltera;
    // "EDIÇÃO DE PRODUTOS"
    QFrame* pnlEditaProduto;
    QLabel* lblAlteraProduto;
    QLineEdit *edtCodigoAlteraProduto, *edtQtAlteraProduto, *edtVlUnitAlteraProduto, *edtSubTotalAlteraProduto;
    QPushButton* AdvGlowButton1;

    QPushButton* btnPedidosAbertos = nullptr;

    // Grid columns.
    enum Coluna { cNumero, cCodigo, cReferencia, cDescricao, cUnd, cQtde, cPrUnit, cVlTotal, cDescGlobal, cPrevEntrega };

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void reject() override;

private:
    void mostraPercDesc(const QString& texto);
    QString percDescMostrado_;  // what the screen last put into "% Desconto"
    void montaTela();
    void liga();
    QWidget* montaCabecalho();
    QWidget* montaPainelCliente();
    QWidget* montaItem();
    QWidget* montaTotais();
    void habilitaPedido(bool aberto);
    void perguntaComissao();
    void carregaListas();
    bool varejo() const;
    bool ehConsumidor(int codcli) const;
    int consumidor() const;
    int filial() const;
    Movimento movimento() const;
    void mostraCliente(const Row& c);
    void mostraContas();
    void verificaRupturas();
    void carregaVendedores(bool somenteAtivos);
    void selecionaVendedor(int codfunc);
    void pesquisaProduto(TipoPesquisa tipo, const QString& texto);
    void produtoEncontrado(TipoPesquisa tipo, const Rows& combo);
    void mostraProduto();
    void mostraFoto();
    bool insereCombo(const Rows& membros);
    // A vehicle is sold only while the stock not reserved by transfers holds
    // it; otherwise the sale that took it is shown and the shortage recorded.
    bool veiculoDisponivel(const Row& prod, Decimal q, const QString& vendidoNoDia);
    // Quantity, unit price and item total must fit their columns; the total
    // is refused rather than overflowing. Each refusal names the field.
    std::optional<Decimal> totalDoItem(Decimal preco, Decimal qt);
    bool recusaGrande(const QString& mensagem);
    // A typed number beyond any decimal(15,4) column (too many digits to read
    // at all, or simply too large).
    static bool grandeDemais(const QString& texto);
    std::optional<Decimal> subtotalAlteraProduto(bool avisaInvalido);
    bool confereItem(int codprod, Decimal q, Row& prod);
    bool CalculaMargem(bool perguntar);
    std::optional<Decimal> lerQuantidade();
    std::optional<Decimal> lerPreco();
    void abreProcuraProduto(const QString& filtro);
    void abreProcuraCliente(const QString& filtro);
    void gravaCampo(SalesOrderStore::Campo c, const Param& v);
    void podeInserir(bool sim);
    // One row of the item grid as the grid shows it.
    struct LinhaItem {
        qint64 numped = 0, coditem = 0;
        int codprod = 0;
        QString referencia, descricao, und;
        Decimal qt, punit, vlliq, qtreal, punitreal;
        QDate dtpreventrega;
        bool promocao = false;
    };
    static LinhaItem linhaDe(const Row& r);
    // The grid row of an item just written, from what the screen holds.
    static LinhaItem linhaNova(const ItemPedido& i, qint64 coditem, const Row& prod);
    QList<QStandardItem*> celulas(const LinhaItem& l) const;
    // After an insertion: its rows go on top of the grid and the totals are
    // those the insertion stored; the rest of the grid is not read again.
    void fimDoItem(std::vector<LinhaItem> novas, const TotaisPedido& t, const Row& produtoDoTopo);
    void mostraTotais();
    QString tipoPedidoLetra() const;
    Decimal taxaComissaoDoVendedor(bool comEspecial);
    QWidget* montaPaineisItem();
    bool confereSalvar();
    void removeItem(bool ruptura);
    void atributo(SalesOrderStore::Atributo a, const QString& titulo, const QString& prompt);
    void selecionaItem(qint64 coditem);
    QString logExclusao(const QString& fim) const;
    void mostraRupturas(const Rows& rows);
    void retomaPedido(qint64 numped);
    void excluiAbandonado(const Row& r);
    // Whether the screen may close: always without an open order; with one,
    // only when the server is gone (the order stays for later).
    bool podeSair();
    // After the connection came back the grid and totals are read again
    // from the database: a unit of work cut by the loss may have been
    // committed or not.
    void confereReconexao();
    void releOrdem();
    void mostraSair();

    SalesOrderStore store_;
    Row params_, paramGerais_, cliente_, produto_;
    qint64 numped_ = 0;
    QDateTime inicioAtendimento_;
    QString codfuncNovo_ = QStringLiteral("0");
    bool temComissao_ = false;
    int codcli_ = 0;
    bool codigoConfirmado_ = true;
    bool clienteLiberado_ = true;  // the overdue rule blocks insertion
    ContasCliente contas_;
    TotaisPedido totais_;
    // The product being entered.
    TipoPesquisa tipoProduto_ = TipoPesquisa::Interno;
    std::optional<Decimal> promocao_;
    Decimal precoProposto_;  // looked-up, gold or promotion price
    Decimal totalItem_;
    Decimal precoQtde_;
    pricing::Margem margem_;
    Decimal taxaComissao_;
    QString filtroProduto_;
    std::vector<pricing::Nivel> niveis_;  // price tiers of the product being entered
    Decimal qtFilial_;                    // its branch stock
    // A price below cost or floor that the user already let through.
    struct Liberado {
        int codprod = 0;
        Decimal preco, qt;
    } liberado_;
    bool mostrandoDescontoGlobal_ = false;
    Decimal percentualGlobal_;
    std::shared_ptr<DocumentosPedido> documentos_ = std::make_shared<SemDocumentos>();
    // The product chosen on the "EDIÇÃO DE PRODUTOS" panel.
    Row produtoAltera_;
    // The product search was opened from the "EDIÇÃO DE PRODUTOS" panel.
    bool destinoAlteraProduto_ = false;
    bool carregou_ = true;
    quint64 reconexoesVistas_ = 0;
};
