#pragma once
// The management dashboard: sales per day and per month against the year
// before, the best products and customers, receivables by age, stock value
// and the workshops' yield, each chart with its table, in tabs. The figures
// load in the background and each tab shows its progress until it is ready.
// Profile 1 only.

#include "frmModelo.h"
#include "CargaPainel.h"
#include "painel.h"

#include <QStandardItemModel>
#include <array>
#include <optional>

class CargaPainel;
class QChartView;
class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableView;

class TfrmPainel : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmPainel(AppContext& ctx, QWidget* parent = nullptr);
    ~TfrmPainel() override;

    // Handlers, public so that tests can run them.
    void btnAtualizarClick();
    void btnPngClick();
    void btnPdfClick();
    void btnPlanilhaClick();
    void btnToleranciaClick();
    void btnSairClick();

    // For tests: waits (handling events) until every figure has arrived.
    bool esperarCarga(int ms);
    bool permitido() const { return permitido_; }
    // The figure of a tab, once loaded.
    const std::optional<Figura>& figura(int indice) const { return abas_[indice].figura; }

    QPushButton *btnAtualizar, *btnPng, *btnPdf, *btnPlanilha, *btnTolerancia, *btnSair;
    QDateEdit *edtDataInicial, *edtDataFinal;
    QComboBox* cbFilial;
    QTabWidget* pcPainel;

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct Aba {
        QStackedWidget* pilha = nullptr;
        QProgressBar* progresso = nullptr;
        QLabel* aviso = nullptr;
        QLabel* resumo = nullptr;
        QLabel* nota = nullptr;
        QChartView* grafico = nullptr;
        QTableView* grade = nullptr;
        QStandardItemModel* modelo = nullptr;
        std::optional<Figura> figura;
    };
    void montarTela();
    QWidget* criaAba(int indice, bool tabelaAbaixo);
    void liga();
    void figuraPronta(int indice, const Figura& f);
    void figuraFalhou(int indice, const QString& detalhe);
    // The figure of the current tab, or a message when it is not there yet.
    const Figura* figuraAtual();
    QString arquivoPara(const Figura& f, const QString& extensao, const QString& filtro);

    bool permitido_ = false;
    int recebidas_ = 0;
    std::array<Aba, painel::kFiguras> abas_;
    CargaPainel* carga_ = nullptr;
};
