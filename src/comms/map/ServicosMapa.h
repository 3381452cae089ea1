#pragma once
// The map's outside services: a Nominatim-compatible geocoder, an
// OSRM-compatible router and an XYZ tile address, all configurable. Requests
// are asynchronous (the screen stays responsive); replies are JSON.

#include "Direcoes.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <variant>

class QNetworkAccessManager;
class QNetworkReply;
class Settings;

struct ConfigMapa {
    static constexpr auto kRoteador = "https://router.project-osrm.org";
    static constexpr auto kGeocodificador = "https://nominatim.openstreetmap.org";
    static constexpr auto kMosaicos = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
    static constexpr auto kAtribuicao = "&#169; OpenStreetMap contributors";
    static constexpr auto kLeaflet = "/usr/share/javascript/leaflet";

    QString roteador, geocodificador, mosaicos, atribuicao, leaflet;
    int timeoutMs = 15000;
    static ConfigMapa de(const Settings& s);
};

// Results of the geocoder by address, kept for the whole run: the same
// customer looked up again costs no request (and public geocoders ask for
// exactly that). Only found places are kept.
class CacheGeocodificacao {
public:
    std::optional<Coordenada> procurar(const QString& endereco) const;
    void guardar(const QString& endereco, Coordenada c);

private:
    QHash<QString, Coordenada> mapa_;
};

struct PassoRota {
    Coordenada posicao;
    QString descricao;
    double metros = 0;
};
struct TrechoRota {
    Coordenada inicio;
    QString endereco;
    double metros = 0, segundos = 0;
    std::vector<PassoRota> passos;
};
struct Rota {
    std::vector<TrechoRota> trechos;
    Coordenada fim;
    QString enderecoFim;
    std::vector<Coordenada> linha;  // the drawn path
    double metros = 0, segundos = 0;
};
struct FalhaMapa {
    QString texto;    // one sentence for the user
    QString detalhe;  // the address asked and what came back
};
using ResultadoRota = std::variant<Rota, FalhaMapa>;

// Pure readers of the services' replies.
std::optional<Coordenada> LerGeocodificacao(const QByteArray& json);
// enderecos: the addresses asked, in order (the geocoded points of the route).
ResultadoRota LerRota(const QByteArray& json, const QStringList& enderecos);
// A step in Portuguese from OSRM's maneuver; the street name in bold.
QString DescreverManobra(const QString& tipo, const QString& modificador, const QString& rua);
QString TextoDistancia(double metros);  // "850 m", "12 km", "12,3 km"
QString TextoDuracao(double segundos);  // "14 min", "1 h 05 min"

class ServicosMapa : public QObject {
    Q_OBJECT
public:
    ServicosMapa(ConfigMapa cfg, std::shared_ptr<CacheGeocodificacao> cache, QObject* parent = nullptr);
    const ConfigMapa& config() const { return cfg_; }

    // Geocodes every address (in order) and asks the route through them.
    // pronto runs once, on this object's thread; never when this object is
    // gone. A new request abandons the one in progress.
    void tracar(const QStringList& enderecos, std::function<void(const ResultadoRota&)> pronto);

private:
    struct Pedido;
    void proximo(std::shared_ptr<Pedido> p);
    void pedirRota(std::shared_ptr<Pedido> p);
    QNetworkReply* get(const QUrl& url);
    FalhaMapa falhaDeRede(QNetworkReply* r, const QString& servico) const;

    ConfigMapa cfg_;
    std::shared_ptr<CacheGeocodificacao> cache_;
    QNetworkAccessManager* nam_;
    int geracao_ = 0;
};
