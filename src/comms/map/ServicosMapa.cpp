/*
 * Geocodes addresses and asks the routing service for a driving route, turning the JSON answers
 * into a Rota, or into a FalhaMapa that holds a message for the user and a technical detail.
 * tracar starts a request whose addresses are resolved one after another, from the shared cache
 * when possible and otherwise from the geocoder. A single route call then covers them all. The
 * callback runs once with the result, unless a newer tracar has started meanwhile, in which case
 * it is never called. The formatting helpers write distances, durations and manoeuvres in
 * Brazilian Portuguese for the list and the page.
 */
#include "ServicosMapa.h"

#include "Settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

ConfigMapa ConfigMapa::de(const Settings& s)
{
    ConfigMapa c;
    c.roteador = s.value(QStringLiteral("services/mapRouter"), QString::fromLatin1(kRoteador));
    c.geocodificador = s.value(QStringLiteral("services/mapGeocoder"), QString::fromLatin1(kGeocodificador));
    c.mosaicos = s.value(QStringLiteral("services/mapTiles"), QString::fromLatin1(kMosaicos));
    c.atribuicao = s.value(QStringLiteral("services/mapAttribution"), QString::fromLatin1(kAtribuicao));
    c.leaflet = s.value(QStringLiteral("services/mapLeaflet"), QString::fromLatin1(kLeaflet));
    bool ok = false;
    // The timeout is set in seconds. A non-number, or a value of zero or less, falls back to 15,
    // and the result is turned into milliseconds (15 gives 15000).
    const int seg = s.value(QStringLiteral("services/mapTimeout"), QStringLiteral("15")).toInt(&ok);
    c.timeoutMs = (ok && seg > 0 ? seg : 15) * 1000;
    // Trailing slashes are removed so the paths appended later do not double them; a base ending
    // in "/" would otherwise give "//search".
    while (c.roteador.endsWith(u'/'))
        c.roteador.chop(1);
    while (c.geocodificador.endsWith(u'/'))
        c.geocodificador.chop(1);
    return c;
}

std::optional<Coordenada> CacheGeocodificacao::procurar(const QString& endereco) const
{
    // The key is the address exactly as typed, so a different spacing or case is a separate entry
    // and goes to the geocoder again.
    const auto it = mapa_.constFind(endereco);
    if (it == mapa_.constEnd())
        return std::nullopt;
    return *it;
}

void CacheGeocodificacao::guardar(const QString& endereco, Coordenada c)
{
    mapa_.insert(endereco, c);
}

// ---- replies ----

namespace {

// Nominatim writes coordinates as strings, some compatible services as numbers.
std::optional<double> numero(const QJsonValue& v)
{
    if (v.isDouble())
        return v.toDouble();
    bool ok = false;
    const double d = v.toString().toDouble(&ok);
    if (ok)
        return d;
    return std::nullopt;
}

std::optional<Coordenada> lonLat(const QJsonValue& v)
{
    const QJsonArray a = v.toArray();
    // GeoJSON writes [lng, lat], and the pair is swapped into Coordenada's lat, lng order. Extra
    // items, such as an altitude, are ignored.
    if (a.size() < 2 || !a[0].isDouble() || !a[1].isDouble())
        return std::nullopt;
    return Coordenada{a[1].toDouble(), a[0].toDouble()};
}

}  // namespace

std::optional<Coordenada> LerGeocodificacao(const QByteArray& json)
{
    // Anything that is not a JSON array, or is an empty one, means no match. Only the first hit
    // counts.
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    const QJsonArray a = doc.array();
    if (a.isEmpty())
        return std::nullopt;
    const QJsonObject o = a.first().toObject();
    const auto lat = numero(o.value(u"lat")), lon = numero(o.value(u"lon"));
    if (!lat || !lon || *lat < -90 || *lat > 90 || *lon < -180 || *lon > 180)
        return std::nullopt;
    return Coordenada{*lat, *lon};
}

ResultadoRota LerRota(const QByteArray& json, const QStringList& enderecos)
{
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    // The detail keeps at most the first 2000 bytes of the body for diagnosis.
    const QString detalhe = QString::fromUtf8(json.left(2000));
    if (pe.error != QJsonParseError::NoError || !doc.isObject())
        return FalhaMapa{QStringLiteral("O serviço de rotas respondeu algo que não é uma rota."), detalhe};
    const QJsonObject o = doc.object();
    const QString codigo = o.value(u"code").toString();
    const QJsonArray rotas = o.value(u"routes").toArray();
    // An "Ok" answer without routes is treated the same as NoRoute.
    if (codigo == u"NoRoute" || (codigo == u"Ok" && rotas.isEmpty()))
        return FalhaMapa{QStringLiteral("Não há rota de carro entre esses endereços."), detalhe};
    if (codigo != u"Ok")
        return FalhaMapa{QStringLiteral("O serviço de rotas não traçou a rota (%1).").arg(codigo), detalhe};

    const QJsonObject r = rotas.first().toObject();
    const QJsonArray pernas = r.value(u"legs").toArray();
    // Each leg joins two consecutive addresses, so three addresses need exactly two legs. Any
    // other count cannot be matched to the addresses.
    if (pernas.isEmpty() || pernas.size() != enderecos.size() - 1)
        return FalhaMapa{QStringLiteral("O serviço de rotas respondeu algo que não é uma rota."), detalhe};
    Rota rota;
    rota.metros = r.value(u"distance").toDouble();
    rota.segundos = r.value(u"duration").toDouble();
    for (const QJsonValue& c : r.value(u"geometry").toObject().value(u"coordinates").toArray())
        if (const auto p = lonLat(c))
            rota.linha.push_back(*p);
    // The waypoints are the router's snapped positions, one more than the legs, and leg i starts
    // at waypoint i.
    const QJsonArray pontos = o.value(u"waypoints").toArray();
    for (int i = 0; i < pernas.size(); ++i) {
        const QJsonObject perna = pernas[i].toObject();
        TrechoRota t;
        t.endereco = enderecos[i];
        t.metros = perna.value(u"distance").toDouble();
        t.segundos = perna.value(u"duration").toDouble();
        // A missing waypoint leaves the start at the default coordinate. at() past the end yields
        // an undefined value, which lonLat rejects.
        if (const auto p = lonLat(pontos.at(i).toObject().value(u"location")))
            t.inicio = *p;
        for (const QJsonValue& sv : perna.value(u"steps").toArray()) {
            const QJsonObject s = sv.toObject();
            const QJsonObject m = s.value(u"maneuver").toObject();
            PassoRota passo;
            if (const auto p = lonLat(m.value(u"location")))
                passo.posicao = *p;
            passo.descricao = DescreverManobra(m.value(u"type").toString(), m.value(u"modifier").toString(),
                                               s.value(u"name").toString());
            passo.metros = s.value(u"distance").toDouble();
            t.passos.push_back(passo);
        }
        // With no waypoints at all, the first leg takes its start from its first step's position.
        if (i == 0 && !t.passos.empty() && pontos.isEmpty())
            t.inicio = t.passos.front().posicao;
        rota.trechos.push_back(std::move(t));
    }
    rota.enderecoFim = enderecos.back();
    // The end is the waypoint numbered like the leg count, which is the last one; failing that, it
    // is the last point of the drawn line.
    if (const auto p = lonLat(pontos.at(pernas.size()).toObject().value(u"location")))
        rota.fim = *p;
    else if (!rota.linha.empty())
        rota.fim = rota.linha.back();
    return rota;
}

QString DescreverManobra(const QString& tipo, const QString& modificador, const QString& rua)
{
    static const QHash<QString, QString> lados = {
        {QStringLiteral("left"), QStringLiteral("à esquerda")},
        {QStringLiteral("right"), QStringLiteral("à direita")},
        {QStringLiteral("sharp left"), QStringLiteral("acentuadamente à esquerda")},
        {QStringLiteral("sharp right"), QStringLiteral("acentuadamente à direita")},
        {QStringLiteral("slight left"), QStringLiteral("levemente à esquerda")},
        {QStringLiteral("slight right"), QStringLiteral("levemente à direita")},
        {QStringLiteral("straight"), QStringLiteral("em frente")},
    };
    // An unknown or missing modifier gives an empty side, which the later cases read as going
    // straight on.
    const QString lado = lados.value(modificador);
    const QString em = rua.isEmpty() ? QString() : QStringLiteral(" em <b>%1</b>").arg(rua);
    const QString pela = rua.isEmpty() ? QString() : QStringLiteral(" pela <b>%1</b>").arg(rua);
    // Order matters: depart and arrive are decided before a u-turn modifier, and roundabouts
    // before the side of a turn. Example: "turn", "left", "Rua A" gives "Vire à esquerda em <b>Rua
    // A</b>", and LinhasDaLista strips the bold again for the list.
    if (tipo == u"depart")
        return QStringLiteral("Saia") + pela;
    if (tipo == u"arrive")
        return lado.isEmpty() || modificador == u"straight" ? QStringLiteral("Chegada ao destino")
                                                            : QStringLiteral("Chegada ao destino, ") + lado;
    if (modificador == u"uturn")
        return QStringLiteral("Faça o retorno") + em;
    if (tipo == u"roundabout" || tipo == u"rotary" || tipo == u"roundabout turn")
        return QStringLiteral("Na rotatória, saia") + pela;
    if (tipo == u"fork")
        return QStringLiteral("Na bifurcação, mantenha-se ") + (lado.isEmpty() ? QStringLiteral("na via") : lado) + em;
    if (tipo == u"merge")
        return QStringLiteral("Entre") + em;
    if (tipo == u"on ramp")
        return QStringLiteral("Pegue o acesso ") + (lado.isEmpty() ? QString() : lado) + pela;
    if (tipo == u"off ramp")
        return QStringLiteral("Pegue a saída ") + (lado.isEmpty() ? QString() : lado) + pela;
    // A turn with no known side also ends here, as "Continue".
    if (tipo == u"new name" || tipo == u"continue" || modificador == u"straight" || lado.isEmpty())
        return QStringLiteral("Continue") + pela;
    return QStringLiteral("Vire ") + lado + em;
}

QString TextoDistancia(double metros)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // Distances below 1000 m show as whole metres. Above that, they show as whole kilometres from
    // 100 km up, or when within 0.05 of a whole number, and otherwise with one decimal and a
    // comma. So 1500 gives "1,5 km", 2040 gives "2 km" and 150600 gives "151 km".
    const int m = qRound(metros);
    if (m < 1000)
        return QStringLiteral("%1 m").arg(m);
    const double km = m / 1000.0;
    if (km >= 100 || qAbs(km - qRound(km)) < 0.05)
        return QStringLiteral("%1 km").arg(qRound(km));
    return br.toString(km, 'f', 1) + QStringLiteral(" km");
}

QString TextoDuracao(double segundos)
{
    // The minimum is one minute, so a 20 s leg shows "1 min". 3725 s rounds to 62 min and shows "1
    // h 02 min".
    const int min = qMax(1, qRound(segundos / 60.0));
    if (min < 60)
        return QStringLiteral("%1 min").arg(min);
    return QStringLiteral("%1 h %2 min").arg(min / 60).arg(min % 60, 2, 10, QLatin1Char('0'));
}

// ---- requests ----

struct ServicosMapa::Pedido {
    // The number of the tracar call this request belongs to; replies carrying an older number are
    // ignored.
    int geracao = 0;
    QStringList enderecos;
    // Coordinates resolved so far, in the order of enderecos. Its size is the index of the next
    // address to look up.
    std::vector<Coordenada> pontos;
    std::function<void(const ResultadoRota&)> pronto;
};

ServicosMapa::ServicosMapa(ConfigMapa cfg, std::shared_ptr<CacheGeocodificacao> cache, QObject* parent)
    : QObject(parent), cfg_(std::move(cfg)), cache_(std::move(cache)), nam_(new QNetworkAccessManager(this))
{
    // Without a shared cache, each service keeps its own.
    if (!cache_)
        cache_ = std::make_shared<CacheGeocodificacao>();
}

QNetworkReply* ServicosMapa::get(const QUrl& url)
{
    QNetworkRequest req(url);
    // Public geocoders and routers refuse anonymous clients.
    req.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tressolas/0.1"));
    req.setRawHeader("Accept-Language", "pt-BR,pt");
    // A transfer that stalls longer than the configured timeout is aborted and ends with an error.
    req.setTransferTimeout(cfg_.timeoutMs);
    // Redirects are followed, except from HTTPS to HTTP.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* r = nam_->get(req);
    // The reply is parented to the service, so one still pending is destroyed with it; the
    // finished handlers delete it earlier.
    r->setParent(this);
    return r;
}

FalhaMapa ServicosMapa::falhaDeRede(QNetworkReply* r, const QString& servico) const
{
    // A status above zero means the server answered, so the failure is its refusal. A status of 0
    // means there was no HTTP reply at all.
    const int http = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString detalhe = r->url().toDisplayString() + u'\n' + r->errorString();
    if (http > 0)
        return {QStringLiteral("O serviço de %1 não atendeu o pedido (HTTP %2).").arg(servico).arg(http), detalhe};
    // No answer at all: the machine is offline or the service unreachable.
    return {QStringLiteral("Não há sinal de internet"), detalhe};
}

void ServicosMapa::tracar(const QStringList& enderecos, std::function<void(const ResultadoRota&)> pronto)
{
    auto p = std::make_shared<Pedido>();
    // Bumping the generation makes any request still in flight stale.
    p->geracao = ++geracao_;
    p->enderecos = enderecos;
    p->pronto = std::move(pronto);
    if (enderecos.size() < 2) {
        // Fewer than two addresses fail at once, before tracar returns.
        p->pronto(FalhaMapa{QStringLiteral("Informe a origem e o destino da rota."), QString()});
        return;
    }
    proximo(p);
}

void ServicosMapa::proximo(std::shared_ptr<Pedido> p)
{
    // Cached addresses are taken in order without a network call, stopping at the first unknown
    // one.
    while (p->pontos.size() < size_t(p->enderecos.size())) {
        const QString& e = p->enderecos[int(p->pontos.size())];
        const auto c = cache_->procurar(e);
        if (!c)
            break;
        p->pontos.push_back(*c);
    }
    // When every address is resolved, possibly all from the cache, the request goes straight to
    // the route call.
    if (p->pontos.size() == size_t(p->enderecos.size())) {
        pedirRota(p);
        return;
    }
    const QString endereco = p->enderecos[int(p->pontos.size())];
    QUrl url(cfg_.geocodificador + QStringLiteral("/search"));
    // Encoded here whole: a "+" or "&" of an address must reach the service as itself.
    url.setQuery(QStringLiteral("format=jsonv2&limit=1&q=") + QString::fromLatin1(QUrl::toPercentEncoding(endereco)),
                 QUrl::StrictMode);
    QNetworkReply* r = get(url);
    // The lambda holds the shared Pedido, which keeps it alive between replies. Each geocoded
    // address recurses into proximo for the next one.
    connect(r, &QNetworkReply::finished, this, [this, r, p, endereco] {
        r->deleteLater();
        if (p->geracao != geracao_)
            return;
        if (r->error() != QNetworkReply::NoError) {
            p->pronto(falhaDeRede(r, QStringLiteral("endereços")));
            return;
        }
        const auto c = LerGeocodificacao(r->readAll());
        if (!c) {
            // The failure names the address, and its detail is the query that was sent.
            p->pronto(FalhaMapa{QStringLiteral("Endereço não encontrado no mapa: %1").arg(endereco.simplified()),
                                r->url().toDisplayString()});
            return;
        }
        // Only successful lookups are cached, so an address that was not found is asked for again
        // next time.
        cache_->guardar(endereco, *c);
        p->pontos.push_back(*c);
        proximo(p);
    });
}

void ServicosMapa::pedirRota(std::shared_ptr<Pedido> p)
{
    QStringList coords;
    // The router takes lng,lat pairs with 6 decimals, joined by ";".
    for (const Coordenada& c : p->pontos)
        coords << QStringLiteral("%1,%2").arg(c.lng, 0, 'f', 6).arg(c.lat, 0, 'f', 6);
    QUrl url(cfg_.roteador + QStringLiteral("/route/v1/driving/") + coords.join(u';'));
    // The query asks for the full geometry as GeoJSON for the line, and for turn-by-turn steps for
    // the list.
    url.setQuery(QStringLiteral("overview=full&geometries=geojson&steps=true"));
    QNetworkReply* r = get(url);
    connect(r, &QNetworkReply::finished, this, [this, r, p] {
        r->deleteLater();
        if (p->geracao != geracao_)
            return;
        const QByteArray corpo = r->readAll();
        if (r->error() != QNetworkReply::NoError) {
            // OSRM says why in its body (NoRoute, InvalidQuery) with a 400.
            const ResultadoRota lida = LerRota(corpo, p->enderecos);
            const auto* f = std::get_if<FalhaMapa>(&lida);
            // A body with a code is the router's own failure, and its message is used. Otherwise,
            // including when such a body parses as a route, the network failure is reported.
            const bool explicada = f && QJsonDocument::fromJson(corpo).object().contains(u"code");
            p->pronto(explicada ? lida : ResultadoRota(falhaDeRede(r, QStringLiteral("rotas"))));
            return;
        }
        p->pronto(LerRota(corpo, p->enderecos));
    });
}
