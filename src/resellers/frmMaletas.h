/*
 * Declares the bag form. Its handlers are public so that tests and keys can drive them, and its
 * private state is split by tab. The issue state (codcli_, pecas_) builds a bag in memory until
 * ConfirmaEmissao. The settlement state (codmaleta_, itens_, faixas_) holds a loaded bag's counts
 * until ConfirmaAcerto. controle_ and ranking_ hold the control tab's rows. ultimoAcerto_ is not
 * reset by limpaAcerto, so the receipt can still be printed after the tab is cleared.
 */
#pragma once
// Reseller bags: issuing a bag by scanner, its settlement ("Acerto") by
// scanning what comes back, and the control of open bags with the ranking.

#include "ResellerStore.h"
#include "frmModelo.h"

#include <map>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTabWidget;
class QTableView;

class TfrmMaletas : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmMaletas(AppContext& ctx, QWidget* parent = nullptr);
    ~TfrmMaletas() override;

    // Handlers, public so that tests and keys run them.
    void btnConfirmarClick();
    void btnImprimirClick();
    void btnPerfilClick();
    void btnRemoverClick();
    void btnSairClick();

    // Issuing.
    // Opens on the issue of a bag for this customer (0: none), as the sales
    // screen's "Consignada" does.
    void revendedoraInicial(int codcli);
    void edtCodCliExit();
    void edtCodigoEnter();
    bool ConfirmaEmissao();
    // Settlement.
    void edtMaletaEnter();
    void edtCodCliAcertoEnter();
    void edtDevolucaoEnter();
    bool ConfirmaAcerto();
    // Control.
    void AtualizaControle();
    void AtualizaRanking();
    void btnExcelClick();
    void ImprimeControleClick();

    // What the screen holds, for tests.
    qint64 ultimaMaleta() const { return ultimaMaleta_; }
    qint64 maletaEmAcerto() const { return codmaleta_; }
    int bipes() const { return bipes_; }
    // The settlement figures as the screen stands, worked out from itens_, faixas_ and par_
    // without writing anything.
    revenda::Acerto acertoAtual() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // A piece being put in the issue's bag, with the units scanned for it so far.
    struct PecaTela {
        ProdutoMaleta produto;
        Decimal qt;
    };
    // One line of the loaded bag: the units sent and the bag's unit price, as read, plus the
    // returns and losses counted on screen.
    struct ItemTela {
        int codprod = 0;
        QString referencia, descricao, ean13;
        Decimal enviado, devolvido, perdido, punit;
    };

    void montarTela();
    QWidget* montarEmissao();
    QWidget* montarAcerto();
    QWidget* montarControle();
    void liga();
    QuemMove quem() const;
    bool administrador() const;
    void recusaLeitura(const QString& texto);
    // Issuing.
    void limpaEmissao();
    void mostraEmissao();
    QList<QStandardItem*> linhaEmissao(const PecaTela& p);
    void totaisEmissao();
    QDate vencimentoPadrao();
    // Settlement.
    void limpaAcerto();
    void carregaMaleta(qint64 codmaleta);
    void mostraAcerto();
    int linhaDoProduto(int codprod) const;
    void imprimeLista(qint64 codmaleta);
    void imprimeRecibo(qint64 codmaleta);

    ResellerStore store_;
    // Read for the form's branch in the constructor; carregaMaleta replaces it with the parameters
    // of the loaded bag's branch.
    ParametrosRevenda par_;
    int codfilial_ = 0;

    int codcli_ = 0;
    std::vector<PecaTela> pecas_;
    qint64 ultimaMaleta_ = 0;

    // 0 means no bag is loaded; the settlement scan and the confirmation both refuse to go on in
    // that case.
    qint64 codmaleta_ = 0;
    int codcliAcerto_ = 0;
    std::vector<ItemTela> itens_;
    std::vector<revenda::Faixa> faixas_;
    qint64 ultimoAcerto_ = 0;
    // The number of refused reads since the form opened.
    int bipes_ = 0;

    Rows controle_, ranking_;

    QTabWidget* PageControl1 = nullptr;
    QWidget *tsEmissao = nullptr, *tsAcerto = nullptr, *tsControle = nullptr;
    // These pointers have no initializer and stay unset until montarTela runs.
    QPushButton *btnConfirmar, *btnImprimir, *btnPerfil, *btnRemover, *btnExcel, *btnSair;
    // Issuing.
    QLineEdit *edtCodCli, *edtCodigo, *edtVencimento;
    QLabel *lblCliente, *lblSituacao, *lblPecas, *lblValor;
    QStandardItemModel* modeloEmissao;
    QTableView* gradeEmissao;
    // Settlement.
    QLineEdit *edtMaleta, *edtCodCliAcerto, *edtDevolucao, *edtParcelas, *edtPrimeiroVenc;
    QCheckBox* chkPerdida;
    QComboBox *cbForma, *cbMoeda;
    QLabel *lblMaleta, *lblEnviadas, *lblDevolvidas, *lblPerdidas, *lblVendidas, *lblVlVendido, *lblFaixa, *lblComissao,
        *lblLiquido;
    QStandardItemModel* modeloAcerto;
    QTableView* gradeAcerto;
    // Control.
    QStandardItemModel *modeloControle, *modeloRanking;
    QTableView *gradeControle, *gradeRanking;
    QLineEdit *edtDe, *edtAte;
    QLabel* lblTotaisControle;
    QPushButton* btnAtualizarRanking;
};
