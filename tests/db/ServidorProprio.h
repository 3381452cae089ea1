#pragma once
// A MariaDB server of the test's own, on a free loopback port, started and
// stopped through scripts/db: tests that kill and restart a server never
// touch the shared test server.

#include "Db.h"
#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class ServidorProprio {
public:
    ServidorProprio() : port_(portaLivre())
    {
        if (!dir_.isValid())
            throw std::runtime_error("no temporary folder");
    }
    ~ServidorProprio()
    {
        try {
            parar();
        } catch (...) {
        }
    }

    int porta() const { return port_; }
    QString senha() const { return QStringLiteral("servidor-proprio"); }
    ConnectionParams params(const QString& database = QString()) const
    {
        ConnectionParams p;
        p.host = QStringLiteral("127.0.0.1");
        p.port = port_;
        p.password = senha();
        p.database = database;
        p.connectTimeoutSeconds = 2;
        return p;
    }

    // True when the server answers.
    bool iniciar()
    {
        if (roda({QStringLiteral("start")}))
            return true;
        // A first installation can trip over another one running at the
        // same moment on the machine; a clean folder and a second go.
        if (!QDir(dir_.filePath(QStringLiteral("data/mysql"))).exists()
            || !QFile::exists(dir_.filePath(QStringLiteral("mysqld.pid")))) {
            QDir(dir_.filePath(QStringLiteral("data"))).removeRecursively();
            return roda({QStringLiteral("start")});
        }
        return false;
    }
    bool parar() { return roda({QStringLiteral("stop")}); }
    // The server dies at once, as in a power cut of the server machine.
    void matar()
    {
        QFile f(dir_.filePath(QStringLiteral("mysqld.pid")));
        if (!f.open(QIODevice::ReadOnly))
            return;
        const pid_t pid = pid_t(f.readAll().trimmed().toInt());
        if (pid <= 1)
            return;
        ::kill(pid, SIGKILL);
        for (int i = 0; i < 100 && ::kill(pid, 0) == 0; ++i)
            QThread::msleep(50);
    }
    bool criar(const QString& nome, bool demo = true)
    {
        QStringList a{QStringLiteral("create"), nome};
        if (demo)
            a << QStringLiteral("--demo");
        return roda(a);
    }

private:
    static int portaLivre()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t n = sizeof a;
        int port = 0;
        if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
            && ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            port = ntohs(a.sin_port);
        ::close(s);
        if (port == 0)
            throw std::runtime_error("no free port");
        return port;
    }

    bool roda(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("TRESSOLAS_DB_DIR"), dir_.path());
        e.insert(QStringLiteral("TRESSOLAS_DB_PORT"), QString::number(port_));
        e.insert(QStringLiteral("TRESSOLAS_DB_PASSWORD"), senha());
        e.insert(QStringLiteral("TRESSOLAS_DB_POOL"), QStringLiteral("64M"));
        // Durable: a killed server keeps what it committed.
        e.remove(QStringLiteral("TRESSOLAS_DB_FAST"));
        p.setProcessEnvironment(e);
        p.start(QStringLiteral("bash"), QStringList{TestDb::sqlDir() + QStringLiteral("/../../scripts/db")} + args);
        if (!p.waitForFinished(180000)) {
            p.kill();
            return false;
        }
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QTemporaryDir dir_;
    int port_;
};
