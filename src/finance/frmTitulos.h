#pragma once
// "Títulos": the receivables list with its filters and totals; settling the
// picked titles of one customer, reversing a settlement, its receipt.
#include "FinanceStore.h"
#include "Recibo.h"
#include "frmModelo.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class TfrmTitulos : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmTitulos(AppContext& ctx, QWidget* parent = nullptr);

    // Handlers (public for tests and keys).
    void btnPesquisarClick();
    void btnMaisClick();
    void btnBaixarClick();
    void btnEstornarClick();
    void btnReciboClick();
    void btnParametrosClick();
    void edtCodCliExit();

    // The rows on screen, as read.
    const Rows& linhas() const { return linhas_; }
    // Selects the rows with these receivables (tests and the keyboard path).
    void seleciona(const QList<qint64>& codrecs);
    // The last receipt written as PDF (PIX payments).
    QString ultimoReciboPdf;

    QLineEdit* edtCodCli = nullptr;
    QLabel* lblCliente = nullptr;
    QComboBox* cbSituacao = nullptr;
    QCheckBox* chkPeriodo = nullptr;
    QDateEdit* dtDe = nullptr;
    QDateEdit* dtAte = nullptr;
    QComboBox* cbMoeda = nullptr;
    QComboBox* cbFilial = nullptr;
    QTableView* DBGrid1 = nullptr;
    QStandardItemModel* mdl = nullptr;
    QLabel* lblTotais = nullptr;
    QLabel* lblMostrando = nullptr;
    QPushButton *btnPesquisar = nullptr, *btnBaixar = nullptr, *btnEstornar = nullptr, *btnRecibo = nullptr,
                *btnMais = nullptr, *btnParametros = nullptr, *btnSair = nullptr;

private:
    FiltroTitulos filtro() const;
    void acrescenta(const Rows& rs);
    std::vector<Row> selecionadas() const;
    bool perfilGerente() const;
    OperadorFinanceiro operador() const;
    void imprimeRecibo(qint64 codbaixa);
    bool reciboTermico(const DadosRecibo& d);

    FinanceStore store_;
    Rows linhas_;
    FiltroTitulos filtroAtual_;
    qint64 totalLinhas_ = 0;
    static constexpr int kPagina = 200;
};
