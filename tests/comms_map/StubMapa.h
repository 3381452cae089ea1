/*
 * Runs a small HTTP server on an OS-chosen loopback port in its own thread, and answers each
 * request with a canned reply chosen by its path. The constructor starts the thread and blocks on
 * a promise until run() is listening, so base() can be used as soon as construction returns. The
 * destructor stops the thread's event loop and joins it. Each connection buffers bytes until the
 * header ends, takes the request target and hands it to responder(), which records the path,
 * builds the body and closes the connection. The recorded lists are written on the stub's thread
 * and read by tests on theirs, so both sit behind one mutex; statusRota is atomic for the same
 * reason.
 */
#pragma once
// The map's outside services on loopback, on a thread of their own: a
// Nominatim-like /search, an OSRM-like /route/v1/driving and /tiles/z/x/y.png.
// Every address asked is recorded decoded, so a test sees exactly what left
// the program.

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include <atomic>
#include <cmath>
#include <future>

class StubMapa : public QThread {
public:
    // Addresses containing this are not found by the geocoder.
    static constexpr const char* kInexistente = "Lugar Nenhum";
    // A street name with markup, as some routers send it.
    static constexpr const char* kRuaMarcada = "Av.&nbsp;Afonso <i>Pena</i>";

    StubMapa()
    {
        // run() sets the promise only after listen(), so get() blocks until the port is known;
        // port_ is written here once and only read after that.
        start();
        port_ = ready_.get_future().get();
    }
    ~StubMapa() override
    {
        // quit() ends exec() in run(); wait() joins the thread, which destroys the server and the
        // open sockets, since they live in run().
        quit();
        wait();
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    // Any value other than 200 makes every route request fail with that status and an HTML body.
    // Tests set it from their own thread while the stub reads it.
    std::atomic<int> statusRota{200};

    // Returns a copy taken under the lock, so the caller can keep it while requests go on
    // arriving.
    QStringList enderecos()
    {
        QMutexLocker l(&m_);
        return enderecos_;
    }
    // Counts the recorded paths that begin with prefixo, every request included, even those
    // answered 404; "/" therefore counts all of them. Each bool adds 0 or 1.
    int pedidos(const QString& prefixo)
    {
        QMutexLocker l(&m_);
        int n = 0;
        for (const QString& p : caminhos_)
            n += p.startsWith(prefixo);
        return n;
    }
    // Where the geocoder puts an address: a stable point near Belo Horizonte.
    static std::pair<double, double> ponto(const QString& endereco)
    {
        const size_t h = qHash(endereco);
        // Latitude comes from the last three decimal digits of the hash and longitude from the
        // three before them, each step being 1/20000 degree. For example, h = 123456 gives -19.90
        // + 456/20000 = -19.8772 and -43.95 + 123/20000 = -43.94385. Both values stay less than
        // 0.05 degree above their base.
        return {-19.90 + double(h % 1000) / 20000.0, -43.95 + double((h / 1000) % 1000) / 20000.0};
    }

protected:
    void run() override
    {
        QTcpServer server;
        // Port 0 lets the OS choose a free port; the listen result is not checked.
        server.listen(QHostAddress::LocalHost, 0);
        // The lambda holds the server by reference, which stays valid because exec() keeps run()'s
        // frame alive until the thread ends.
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                // Each connection gets its own buffer. The handler's copy of the shared pointer
                // keeps it alive for as long as the connection exists.
                auto buf = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                // This has no context object, so the handler runs directly on the stub thread,
                // which owns the socket.
                QObject::connect(s, &QTcpSocket::readyRead, [this, s, buf] {
                    buf->append(s->readAll());
                    // Nothing is answered until the blank line that ends the headers; any request
                    // body is not read.
                    if (!buf->contains("\r\n\r\n"))
                        return;
                    // The request line is "METHOD target HTTP/1.1", so the second space-separated
                    // token is the target, still percent-encoded. value(1) gives an empty target
                    // if the line is cut short.
                    const QByteArray alvo = buf->split(' ').value(1);
                    // Cleared so that a later request on the same socket is parsed from its own
                    // first byte.
                    buf->clear();
                    responder(s, QUrl(QString::fromLatin1(alvo)));
                });
            }
        });
        ready_.set_value(server.serverPort());
        exec();
    }

private:
    void responder(QTcpSocket* s, const QUrl& url)
    {
        const QString caminho = url.path();
        {
            QMutexLocker l(&m_);
            // The path is recorded before dispatch, so pedidos() also counts requests for unknown
            // paths.
            caminhos_ << caminho;
        }
        QByteArray status = "200 OK", tipo = "application/json", corpo;
        if (caminho == u"/search") {
            // FullyDecoded turns percent escapes back into the characters that were typed, so
            // enderecos_ holds the text as the program meant it.
            const QString q = QUrlQuery(url).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
            {
                QMutexLocker l(&m_);
                enderecos_ << q;
            }
            if (q.contains(QLatin1String(kInexistente))) {
                // An empty array is the geocoder's reply for no match.
                corpo = "[]";
            } else {
                const auto [lat, lon] = ponto(q);
                // Coordinates go out as strings with seven decimals, inside a one-element array.
                corpo = QStringLiteral(R"([{"lat":"%1","lon":"%2","display_name":"x"}])")
                            .arg(lat, 0, 'f', 7).arg(lon, 0, 'f', 7).toUtf8();
            }
        } else if (caminho.startsWith(u"/route/v1/driving/")) {
            if (statusRota != 200) {
                // For example, statusRota 404 gives the status line "404 Falha" with an HTML body,
                // which is not JSON.
                status = QByteArray::number(int(statusRota)) + " Falha";
                corpo = "<html>not here</html>";
                tipo = "text/html";
            } else {
                // "/route/v1/driving/" is 18 characters, so mid(18) leaves "lon1,lat1;lon2,lat2".
                corpo = rota(caminho.mid(18));
            }
        } else if (caminho.startsWith(u"/tiles/")) {
            tipo = "image/png";
            corpo = mosaico(caminho);
        } else {
            status = "404 Not Found";
        }
        // Content-Length is the body's byte count. The Access-Control-Allow-Origin header lets a
        // page from another origin read the reply.
        s->write("HTTP/1.1 " + status + "\r\nContent-Type: " + tipo + "\r\nAccess-Control-Allow-Origin: *\r\n"
                 "Connection: close\r\nContent-Length: " + QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo);
        // After the peer goes away, the disconnected signal hands the socket to deleteLater.
        s->disconnectFromHost();
    }

    // Three steps from A to B, 12 km, 15 minutes.
    static QByteArray rota(const QString& coords)
    {
        // The coordinates come longitude first. A missing or unreadable part becomes 0.
        const QStringList p = coords.split(u';');
        const QStringList a = p.value(0).split(u','), b = p.value(1).split(u',');
        const double lon1 = a.value(0).toDouble(), lat1 = a.value(1).toDouble();
        const double lon2 = b.value(0).toDouble(), lat2 = b.value(1).toDouble();
        // For example, A = (-43.9, -19.9) and B = (-43.8, -19.8) give the corner
        // [-43.900000,-19.800000].
        const double lonM = lon1, latM = lat2;  // a corner: north/south, then east/west
        auto pt = [](double lon, double lat) { return QStringLiteral("[%1,%2]").arg(lon, 0, 'f', 6).arg(lat, 0, 'f', 6); };
        // %1, %2 and %3 are used in the geometry, the maneuvers and the waypoints alike. The step
        // distances, 5000 + 7000, add up to the leg's 12000 m and 900 s. Double quotes in the
        // street name are escaped so the JSON stays valid.
        const QString json = QStringLiteral(R"({"code":"Ok","routes":[{"distance":12000,"duration":900,)"
                                            R"("geometry":{"type":"LineString","coordinates":[%1,%2,%3]},)"
                                            R"("legs":[{"distance":12000,"duration":900,"steps":[)"
                                            R"({"distance":5000,"name":"Rua da Bahia","maneuver":{"type":"depart","location":%1}},)"
                                            R"({"distance":7000,"name":"%4","maneuver":{"type":"turn","modifier":"right","location":%2}},)"
                                            R"({"distance":0,"name":"","maneuver":{"type":"arrive","location":%3}}]}]}],)"
                                            R"("waypoints":[{"location":%1},{"location":%3}]})")
                                 .arg(pt(lon1, lat1), pt(lonM, latM), pt(lon2, lat2), QString::fromLatin1(kRuaMarcada).replace(u'"', QStringLiteral("\\\"")));
        return json.toUtf8();
    }

    // Each tile is drawn with its "z/x/y.png" part of the path as a label, so tiles differ from
    // one another and from a plain background.
    static QByteArray mosaico(const QString& caminho)
    {
        QImage img(256, 256, QImage::Format_RGB32);
        img.fill(QColor(236, 232, 220));
        QPainter p(&img);
        p.setPen(QPen(QColor(255, 255, 255), 6));
        p.drawLine(0, 128, 256, 128);
        p.drawLine(128, 0, 128, 256);
        p.setPen(QColor(190, 180, 160));
        p.drawRect(0, 0, 255, 255);
        p.drawText(QRect(0, 0, 256, 40), Qt::AlignCenter, caminho.mid(7));
        p.end();
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        return png;
    }

    quint16 port_ = 0;
    // Set exactly once, by run(), after the server is listening.
    std::promise<quint16> ready_;
    // Guards both lists; each access to them, on either thread, takes it.
    QMutex m_;
    QStringList enderecos_, caminhos_;
};
