/*
 * Local HTTP server for registry client tests, running on its own thread. The constructor starts
 * the thread and blocks until run() has bound a loopback port chosen by the system and handed it
 * back through a promise. Each connection buffers bytes up to the end of the headers, then records
 * the request path under the mutex. It replies 404 or 500 for two fixed CNPJs, and the recorded
 * JSON for any other, then closes. paths() copies the recorded paths for the test thread, and the
 * destructor stops the event loop and joins the thread.
 */
#pragma once
// A local HTTP server for the registry client: 404 for one CNPJ, 500 for
// another, and a recorded answer for any other. It runs on its own thread because
// the client blocks the thread that asks.

#include <QMutex>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <future>

class HttpStub : public QThread {
public:
    static constexpr const char* kInexistente = "11444777000161";
    static constexpr const char* kFalhaServidor = "06990590000123";

    static QByteArray respostaGravada()
    {
        // The body has doubled inner spaces, empty strings and null fields, so a client parsing it
        // meets each of those cases.
        return QByteArrayLiteral(R"({"uf":"SP","cep":"01310100","cnpj":"11222333000181",)"
                                 R"("pais":null,"email":"CONTATO@JOIASPAULISTA.COM.BR","porte":"DEMAIS",)"
                                 R"("bairro":"BELA  VISTA","numero":"1578","ddd_fax":"",)"
                                 R"("municipio":"SAO PAULO","logradouro":"PAULISTA","cnae_fiscal":4783102,)"
                                 R"("codigo_pais":null,"complemento":"ANDAR 12   CONJ 121",)"
                                 R"("codigo_porte":5,"razao_social":"JOIAS  PAULISTA COMERCIO LTDA",)"
                                 R"("nome_fantasia":"JOIAS PAULISTA","capital_social":100000,)"
                                 R"("ddd_telefone_1":"1132851234","ddd_telefone_2":"",)"
                                 R"("situacao_cadastral":2,"data_inicio_atividade":"2005-03-14",)"
                                 R"("codigo_municipio_ibge":3550308,"descricao_tipo_de_logradouro":"AVENIDA"})");
    }

    HttpStub()
    {
        start();
        // Blocks until run() has called listen and set_value, so port() and url() are valid as
        // soon as construction returns.
        port_ = ready_.get_future().get();
    }
    ~HttpStub() override
    {
        // quit ends exec() in run(), and wait() joins, so the server and its sockets are destroyed
        // on their own thread before this object goes.
        quit();
        wait();
    }
    quint16 port() const { return port_; }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/api/cnpj/v1/{cnpj}").arg(port_); }
    QStringList paths()
    {
        QMutexLocker l(&m_);
        return paths_;
    }

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        // The lambda holds the server by reference, which is valid because the server lives until
        // exec() returns.
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                // Each socket gets its own buffer, freed once the reply is written.
                auto* buf = new QByteArray;
                QObject::connect(s, &QTcpSocket::readyRead, [this, s, buf] {
                    buf->append(s->readAll());
                    // The reply waits for the blank line that ends the headers, and any request
                    // body is ignored.
                    if (!buf->contains("\r\n\r\n"))
                        return;
                    // The second space-separated token of the request line is the path. For
                    // example, "GET /api/cnpj/v1/11444777000161 HTTP/1.1" yields
                    // "/api/cnpj/v1/11444777000161".
                    const QByteArray path = buf->split(' ').value(1);
                    {
                        // Locked because paths() reads the list from the test thread while this
                        // runs on the stub's thread.
                        QMutexLocker l(&m_);
                        paths_ << QString::fromLatin1(path);
                    }
                    QByteArray status = "200 OK", body = respostaGravada();
                    if (path.contains(kInexistente)) {
                        status = "404 Not Found";
                        body = R"({"message":"CNPJ 11444777000161 não encontrado.","type":"not_found"})";
                    } else if (path.contains(kFalhaServidor)) {
                        status = "500 Internal Server Error";
                        body = R"({"message":"erro interno"})";
                    }
                    // Content-Length plus "Connection: close" tell the client where the reply
                    // ends.
                    s->write("HTTP/1.1 " + status + "\r\nContent-Type: application/json; charset=utf-8\r\n"
                             "Connection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    s->disconnectFromHost();
                    delete buf;
                });
                // The socket is freed on its own thread once the peer has disconnected.
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        ready_.set_value(server.serverPort());
        exec();
    }

private:
    std::promise<quint16> ready_;
    quint16 port_ = 0;
    QMutex m_;
    QStringList paths_;
};
