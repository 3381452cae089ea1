/*
 * Gives each TestDb its own uniquely named database. The constructor creates it through an admin
 * connection, feeds the schema files (and, for WithDemo, the demo files) to the mariadb
 * command-line client, then opens a Db connection on it. The destructor closes that connection and
 * drops the database. Server settings come from environment variables, with built-in defaults.
 */
#include "TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <atomic>

namespace {
QString env(const char* name, const QString& fallback)
{
    // An empty variable counts as unset, so the fallback applies.
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}

QString uniqueName()
{
    // The counter gives each TestDb in one process a new number, and the process id separates
    // concurrent test runs, e.g. t_test_oficina_4120_3.
    static std::atomic<int> n{0};
    QString exe = QCoreApplication::applicationName();
    if (exe.isEmpty())
        exe = QStringLiteral("t");
    // Characters other than letters, digits and underscores become "_", and only the first 30
    // characters are used, since the result becomes a database name.
    exe.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    return QStringLiteral("t_%1_%2_%3").arg(exe.left(30)).arg(QCoreApplication::applicationPid()).arg(++n);
}

void runClient(const ConnectionParams& p, const QString& database, const QByteArray& input)
{
    QProcess proc;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // The password is passed to the client through its environment, not on the command line.
    e.insert(QStringLiteral("MYSQL_PWD"), p.password);
    proc.setProcessEnvironment(e);
    QStringList args{QStringLiteral("--protocol=tcp"), QStringLiteral("-h") + p.host,
                     QStringLiteral("-P") + QString::number(p.port), QStringLiteral("-u") + p.user,
                     QStringLiteral("--default-character-set=utf8mb4")};
    if (!database.isEmpty())
        args << database;
    proc.start(QStringLiteral("mariadb"), args);
    if (!proc.waitForStarted(10000))
        throw std::runtime_error("mariadb client did not start");
    proc.write(input);
    // Closing stdin tells the client the script has ended. A start failure, a crash or a non-zero
    // exit throws, with the client's error output in the message.
    proc.closeWriteChannel();
    proc.waitForFinished(120000);
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0)
        throw std::runtime_error(("mariadb client failed: " + proc.readAllStandardError()).toStdString());
}
}  // namespace

QString TestDb::sqlDir()
{
#ifdef TRESSOLAS_SQL_DIR
    return env("TRESSOLAS_SQL_DIR", QStringLiteral(TRESSOLAS_SQL_DIR));
#else
    return env("TRESSOLAS_SQL_DIR", QStringLiteral("src/db"));
#endif
}

ConnectionParams TestDb::serverParams()
{
    ConnectionParams p;
    p.host = QStringLiteral("127.0.0.1");
    p.port = env("TRESSOLAS_TEST_DB_PORT", QStringLiteral("3408")).toInt();
    p.user = QStringLiteral("root");
    p.password = env("TRESSOLAS_TEST_DB_PASSWORD", QStringLiteral("tressolas-test"));
    // Server-level parameters name no database; params() adds this instance's name.
    p.database.clear();
    return p;
}

ConnectionParams TestDb::params() const
{
    ConnectionParams p = serverParams();
    p.database = name_;
    return p;
}

TestDb::TestDb(Content content) : name_(uniqueName())
{
    {
        // The admin connection is scoped so it closes before the client loads the scripts.
        Db admin(QStringLiteral("testdb-admin-") + name_);
        admin.open(serverParams());
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name_));
        admin.exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(name_));
    }
    QStringList files;
    const QDir schema(sqlDir() + QStringLiteral("/schema"));
    // Files run in name order, all schema files before any demo file.
    for (const QString& f : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        files << schema.filePath(f);
    if (content == WithDemo) {
        const QDir demo(sqlDir() + QStringLiteral("/demo"));
        for (const QString& f : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            files << demo.filePath(f);
    }
    QByteArray all;
    for (const QString& f : files) {
        QFile file(f);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(("cannot read " + f).toStdString());
        // A newline is appended so a file without a final newline does not merge with the next
        // file's first statement.
        all += file.readAll() + "\n";
    }
    runClient(serverParams(), name_, all);
    db_ = std::make_unique<Db>(QStringLiteral("test-") + name_);
    db_->open(params());
}

TestDb::~TestDb()
{
    // This instance's connection is closed before its database is dropped.
    db_.reset();
    // Errors while dropping are swallowed, so a destructor never throws.
    try {
        Db admin(QStringLiteral("testdb-admin-") + name_);
        admin.open(serverParams());
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name_));
    } catch (...) {
    }
}

std::unique_ptr<Db> TestDb::connect(const QString& connectionName)
{
    auto d = std::make_unique<Db>(connectionName);
    d->open(params());
    return d;
}

void TestDb::loadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path).toStdString());
    // Runs on this instance's database, like the scripts loaded at construction.
    runClient(serverParams(), name_, file.readAll());
}

void TestDb::runScript(const QString& sql) { runClient(serverParams(), name_, sql.toUtf8()); }
