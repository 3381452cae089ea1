/*
 * Hosts the Leaflet map page in a web view and moves data between the page and the program only
 * through the PonteMapa object registered as "external". carregar loads the page with the Leaflet
 * folder as its base. The page then calls Pronto, which sets pronta_ and draws any route that
 * arrived earlier. desenhar turns a Rota into a plain map with RotaParaPagina and sends it as a
 * signal; the page draws it and reports the same route back, waypoint by waypoint, for the
 * directions list.
 */
#include "MapaWeb.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineSettings>

QString MapaWeb::pagina()
{
    return QStringLiteral(R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8">
<link rel="stylesheet" href="leaflet.css">
<style>html, body, #map { margin: 0; padding: 0; width: 100%; height: 100%; }</style>
<script src="leaflet.js"></script>
<script src="qrc:///qtwebchannel/qwebchannel.js"></script>
</head><body>
<div id="map"></div>
<input type="hidden" id="inputTotal" value="">
<script>
var map = L.map('map', { zoomControl: true, scrollWheelZoom: true }).setView([-15.78, -47.93], 4);
L.control.scale({ imperial: false }).addTo(map);
var external = null, caminho = null, marcas = [], lupa = null;

function letra(i) {
  var s = '';
  for (var n = i; ; n = Math.floor(n / 26) - 1) { s = String.fromCharCode(65 + n % 26) + s; if (n < 26) break; }
  return s;
}
function limpar() {
  if (caminho) { map.removeLayer(caminho); caminho = null; }
  marcas.forEach(function (m) { map.removeLayer(m); });
  marcas = [];
  if (lupa) { map.removeLayer(lupa); lupa = null; }
  document.getElementById('inputTotal').value = '';
}
function desenhar(r) {
  limpar();
  caminho = L.polyline(r.linha, { color: '#1565c0', weight: 5, opacity: 0.85 }).addTo(map);
  r.trechos.concat([r.fim]).forEach(function (w, i) {
    var rotulo = letra(i) + ': ' + w.endereco;
    var texto = document.createElement('div');
    texto.textContent = rotulo;   // an address is text, never markup
    marcas.push(L.marker([w.lat, w.lng], { title: rotulo }).bindPopup(texto).addTo(map));
  });
  if (r.linha.length > 1) map.fitBounds(caminho.getBounds(), { padding: [24, 24], animate: false });
  else if (r.trechos.length) map.setView([r.trechos[0].lat, r.trechos[0].lng], 15, { animate: false });
  document.getElementById('inputTotal').value = r.total;
  external.NewDirections();
  r.trechos.forEach(function (t) {
    external.AddWaypoint(t.pos, t.endereco, t.distancia, t.duracao);
    t.passos.forEach(function (p) { external.AddStep(p.pos, p.descricao, p.distancia); });
  });
  external.AddWaypoint(r.fim.pos, r.fim.endereco, '', '');
  external.CopyRight(r.copyright);
  external.Concluido();
}
function mostrar(lat, lng) {
  if (lupa) map.removeLayer(lupa);
  lupa = L.circleMarker([lat, lng], { radius: 12, color: '#c62828', weight: 3 }).addTo(map);
  map.setView([lat, lng], 17, { animate: false });
}
// The typed addresses of the map screen; the program traces the route and
// hands it back through desenharRota.
function calcRoute(origem, destino) { external.CalcRoute(origem, destino); }

new QWebChannel(qt.webChannelTransport, function (canal) {
  external = canal.objects.external;
  var cfg = external.config;
  L.tileLayer(cfg.mosaicos, { attribution: cfg.atribuicao, maxZoom: 19 }).addTo(map);
  external.desenharRota.connect(desenhar);
  external.mostrarPosicao.connect(mostrar);
  external.limparRota.connect(limpar);
  external.Pronto();
});
</script>
</body></html>
)HTML");
}

namespace {
// The map page never leaves: a link clicked in it (the attributions) opens in
// the user's browser instead of replacing the map.
class PaginaMapa : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType tipo, bool principal) override
    {
        // Loading the page itself, and any navigation that is not a click, goes on as usual.
        if (tipo != NavigationTypeLinkClicked)
            return QWebEnginePage::acceptNavigationRequest(url, tipo, principal);
        // Only web links are handed to the browser and other schemes are dropped. Either way the
        // view stays on the map.
        if (url.scheme() == u"http" || url.scheme() == u"https")
            QDesktopServices::openUrl(url);
        return false;
    }
};
}  // namespace

MapaWeb::MapaWeb(const ConfigMapa& cfg, QWidget* parent)
    : QWebEngineView(parent), cfg_(cfg),
      ponte_(new PonteMapa({{QStringLiteral("mosaicos"), cfg.mosaicos}, {QStringLiteral("atribuicao"), cfg.atribuicao}}, this)),
      canal_(new QWebChannel(this))
{
    setObjectName(QStringLiteral("WebBrowser1"));
    setPage(new PaginaMapa(this));
    // The name must match canal.objects.external in the page's script.
    canal_->registerObject(QStringLiteral("external"), ponte_);
    page()->setWebChannel(canal_);
    // The page is a local file that draws tiles from the configured server.
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    connect(ponte_, &PonteMapa::paginaPronta, this, [this] {
        pronta_ = true;
        // Only the latest route waits: each desenhar made before the page is ready overwrites the
        // previous one.
        if (pendente_) {
            emit ponte_->desenharRota(*pendente_);
            pendente_.reset();
        }
    });
    setContextMenuPolicy(Qt::NoContextMenu);
}

bool MapaWeb::leafletInstalado(const ConfigMapa& cfg)
{
    return QFileInfo::exists(QDir(cfg.leaflet).filePath(QStringLiteral("leaflet.js")))
           && QFileInfo::exists(QDir(cfg.leaflet).filePath(QStringLiteral("leaflet.css")));
}

bool MapaWeb::carregar()
{
    if (!leafletInstalado(cfg_))
        return false;
    // A reload starts unready, so routes sent meanwhile wait for the new page's Pronto.
    pronta_ = false;
    // The trailing slash makes the Leaflet folder itself the base, so leaflet.js and leaflet.css
    // resolve inside it. Without the slash, the folder's last name would be taken as a file name
    // and dropped.
    setHtml(pagina(), QUrl::fromLocalFile(QDir(cfg_.leaflet).absolutePath() + u'/'));
    return true;
}

QVariantMap RotaParaPagina(const Rota& rota, const QString& atribuicao)
{
    // Leaflet takes points as [lat, lng], the reverse of the router's order.
    auto ponto = [](Coordenada c) { return QVariantList{c.lat, c.lng}; };
    QVariantList linha;
    for (const Coordenada& c : rota.linha)
        linha << QVariant(ponto(c));
    QVariantList trechos;
    for (const TrechoRota& t : rota.trechos) {
        QVariantList passos;
        // A step of zero metres gets an empty distance, so the list shows none for it.
        for (const PassoRota& p : t.passos)
            passos << QVariantMap{{QStringLiteral("pos"), TextoPosicao(p.posicao)},
                                  {QStringLiteral("descricao"), p.descricao},
                                  {QStringLiteral("distancia"), p.metros > 0 ? TextoDistancia(p.metros) : QString()}};
        trechos << QVariantMap{{QStringLiteral("pos"), TextoPosicao(t.inicio)},
                               {QStringLiteral("lat"), t.inicio.lat},
                               {QStringLiteral("lng"), t.inicio.lng},
                               {QStringLiteral("endereco"), t.endereco},
                               {QStringLiteral("distancia"), TextoDistancia(t.metros)},
                               {QStringLiteral("duracao"), TextoDuracao(t.segundos)},
                               {QStringLiteral("passos"), passos}};
    }
    // The total goes into inputTotal as kilometres with one decimal and a decimal comma, so 12345
    // m gives "12,3".
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return {{QStringLiteral("linha"), linha},
            {QStringLiteral("trechos"), trechos},
            {QStringLiteral("fim"), QVariantMap{{QStringLiteral("pos"), TextoPosicao(rota.fim)},
                                                {QStringLiteral("lat"), rota.fim.lat},
                                                {QStringLiteral("lng"), rota.fim.lng},
                                                {QStringLiteral("endereco"), rota.enderecoFim}}},
            {QStringLiteral("total"), br.toString(rota.metros / 1000.0, 'f', 1)},
            {QStringLiteral("copyright"), atribuicao}};
}

void MapaWeb::desenhar(const Rota& rota)
{
    const QVariantMap r = RotaParaPagina(rota, cfg_.atribuicao);
    if (pronta_)
        emit ponte_->desenharRota(r);
    else
        pendente_ = r;
}

void MapaWeb::mostrar(Coordenada c)
{
    // Unlike a route, a position asked for before the page is ready is not kept.
    if (pronta_)
        emit ponte_->mostrarPosicao(c.lat, c.lng);
}

void MapaWeb::limpar()
{
    // NewDirections also empties the bridge's list and signals direcoesLimpas, even when the page
    // is not up.
    pendente_.reset();
    ponte_->NewDirections();
    if (pronta_)
        emit ponte_->limparRota();
}

void MapaWeb::avaliar(const QString& script, std::function<void(const QVariant&)> pronto)
{
    // The wrapper lets a caller pass an empty function when it does not need the result.
    page()->runJavaScript(script, [pronto = std::move(pronto)](const QVariant& v) {
        if (pronto)
            pronto(v);
    });
}
