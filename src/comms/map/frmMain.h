#pragma once
// "Mapa": a route between two typed addresses and its length. Opened from a
// customer, the boxes come filled with the branch's and the customer's
// addresses and the route is traced at once.

#include "MapaWeb.h"
#include "MapaStore.h"
#include "frmModelo.h"

#include <memory>

class QLineEdit;
class QProgressBar;
class QPushButton;
class ServicosMapa;

class TfrmMain : public TfrmModelo {
    Q_OBJECT
public:
    TfrmMain(AppContext& ctx, qint64 codcli, std::shared_ptr<CacheGeocodificacao> cache, QWidget* parent = nullptr);

    void btnOkClick();
    void btnPegaTotalClick();
    void btnImprimirClick();

    MapaWeb* mapa() const { return WebBrowser1; }

signals:
    void rotaListada();
    void rotaFalhou();
    void totalLido();

private:
    MapaWeb* WebBrowser1;
    QLineEdit *edEnd1, *edEnd2, *edDistancia;
    QPushButton *btnOk, *btnPegaTotal, *btnImprimir, *btnSair;
    QProgressBar* ProgressBar1;
    ServicosMapa* servicos_;
    QString origem_, destino_, resumo_;  // the addresses of the route drawn
};
