#pragma once
// The main window: connects, runs the login, shows the company, the user and
// the date, and opens every screen from its buttons and menus.

#include "AppContext.h"

#include <QHash>
#include <QMainWindow>

class QAction;
class QLabel;
class QPushButton;
class QStatusBar;
class QTimer;
class TLogin;

class TfrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmPrincipal(AppContext& ctx, QWidget* parent = nullptr);
    ~TfrmPrincipal() override;

    // Connection, company header and login. False when the program has to
    // end (no connection, login cancelled or refused for good).
    bool FormCreate();
    // The date line and the version label.
    void FormShow();
    void Timer1Timer();
    // Enables each button and menu entry whose screen exists (and, for the
    // customers, that the user may use).
    void CadClienteUpdate();
    void btnSairClick();

    // " Hoje é quinta-feira , 12 de março de 2026"
    static QString LinhaHoje(const QDate& hoje);

    // Buttons, as the program has always called them.
    QPushButton* btnCadCli;
    QPushButton* SpeedButton4;    // Produtos
    QPushButton* AdvGlowButton4;  // Fornecedor
    QPushButton* SpeedButton1;    // Venda de Produtos
    QPushButton* SpeedButton3;    // Consulta
    QPushButton* btnLogoff;
    QPushButton* btnSair;
    QPushButton* btnAmmy;
    QPushButton* btnTrocarFilial;
    // Shown once their screens are registered.
    QPushButton* btnNFe;
    QPushButton* btnCaixa;
    QPushButton* btnTitulos;

    QAction* Oficinas1;
    QAction* Logoff1;
    QAction* CadastroMateriaPrima1;
    QAction* InserirMateriaPrima1;
    QAction* ProcessoProduo1;    // Envio para Oficina
    QAction* LocalizaoEstoque1;
    QAction* RetornodaOficina1;
    QAction* MateriaPrima1;      // Perda de Material
    QAction* FichadeProduo1;
    QAction* Maletas1;
    QAction* Painel1;
    QAction* Cotacoes1;
    QAction* ReajustePrecos1;
    QAction* ConfiguracaoFiscal1;
    QAction* Impressoras1;

    QLabel* lblSaudacao;
    QLabel* lblBackup;
    QLabel* lblVersao;
    QStatusBar* StatusBar;
    QStatusBar* pstatus;
    QLabel* statusPanel(int i) const;
    QLabel* pstatusPanel(int i) const;
    // Value beside a company panel caption ("EMPRESA", "CNPJ", ...).
    QLabel* empresaValor(const QString& caption) const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void AbrirTela(const QString& nome);
    void PreencherEmpresa();
    void AplicarLogin(const TLogin& login);

    AppContext& ctx;
    QTimer* Timer1;
    std::vector<QLabel*> statusPanels_, pstatusPanels_;
    QHash<QString, QLabel*> empresa_;
    // Each button or entry with the screen it opens.
    std::vector<std::pair<QObject*, QString>> telas_;
    bool cabecalhoCarregado_ = false;
};
