#pragma once
// "Vizualizar Rota": the driving route from the logged branch to a customer,
// on the map with its step list beside it. A click on a step shows that
// place up close; the route prints with the map's picture.

#include "MapaDaRota.h"
#include "MapaWeb.h"
#include "MapaStore.h"
#include "frmModelo.h"

#include <memory>
#include <optional>

class QListWidget;
class QPushButton;
class ServicosMapa;

class TfrmDirections : public TfrmModelo {
    Q_OBJECT
public:
    TfrmDirections(AppContext& ctx, qint64 codcli, std::shared_ptr<CacheGeocodificacao> cache,
                   QWidget* parent = nullptr);

    // Handlers, public so that tests and menus can run them.
    void btnDirectionsClick();
    void btnImprimirClick();
    void linhaClick(int linha);

    MapaWeb* mapa() const { return WebBrowser1; }
    const TSimpleDirections& direcoes() const { return WebBrowser1->ponte().direcoes(); }
    // The place the last click on the list showed.
    std::optional<Coordenada> posicaoMostrada() const { return mostrada_; }
    MapaDaRota relatorio() const;

signals:
    void rotaListada();   // the list is filled from the page
    void rotaFalhou();    // the user was told why there is no route

private:
    void preencherLista();

    MapaWeb* WebBrowser1;
    QListWidget* lstComoChegar;
    QPushButton *btnDirections, *btnImprimir, *btnSair;
    ServicosMapa* servicos_;
    MapaStore store_;
    qint64 codcli_;
    std::optional<EnderecoMapa> origem_, destino_;
    std::vector<LinhaDirecao> linhas_;
    std::optional<Coordenada> mostrada_;
    QString resumo_;  // distance and time of the route drawn
};

// Saves the map's picture where the old installations kept it
// (C:\Arvelo\MAPA_ROTA.bmp under the root) and opens the print preview.
void ImprimirMapaDaRota(AppContext& ctx, QWidget* parent, MapaWeb* mapa, MapaDaRota rel);
