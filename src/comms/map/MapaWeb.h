#pragma once
// The embedded map: a local Leaflet page (the library from its installed
// folder, never from the network) with the `external` object on a web
// channel. Until the page says it is ready, a route to draw waits here.

#include "PonteMapa.h"
#include "ServicosMapa.h"

#include <QWebEngineView>
#include <functional>
#include <optional>

class QWebChannel;

class MapaWeb : public QWebEngineView {
    Q_OBJECT
public:
    MapaWeb(const ConfigMapa& cfg, QWidget* parent = nullptr);
    PonteMapa& ponte() { return *ponte_; }
    // False when the Leaflet files are missing; the page is then not loaded.
    bool carregar();
    bool pronta() const { return pronta_; }
    static bool leafletInstalado(const ConfigMapa& cfg);
    static QString pagina();

    void desenhar(const Rota& rota);
    void mostrar(Coordenada c);
    // Takes the route off the map and out of memory (a new one failed).
    void limpar();
    // Runs a script of the program's own (never with typed text in it).
    void avaliar(const QString& script, std::function<void(const QVariant&)> pronto);

private:
    ConfigMapa cfg_;
    PonteMapa* ponte_;
    QWebChannel* canal_;
    bool pronta_ = false;
    std::optional<QVariantMap> pendente_;
};

// The route as the page reads it.
QVariantMap RotaParaPagina(const Rota& rota, const QString& atribuicao);
