#pragma once
// The one shared database connection and everything that runs SQL through it.
//
// Statements are constants with `?` placeholders; values always travel
// separately as Params and are bound here, the one place where a value meets
// SQL text. Binding happens on the client through the driver's own escaping
// and the statement goes out as one text round trip: on MySQL a server-side
// prepared statement costs about twice as much per execution, and round
// trips are what users feel.

#include "Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <QVariant>
#include <exception>
#include <memory>
#include <optional>
#include <source_location>
#include <vector>

struct ConnectionParams {
    QString host = QStringLiteral("localhost");
    int port = 3306;
    QString database = QStringLiteral("beleza");
    QString user = QStringLiteral("root");
    QString password;
    int connectTimeoutSeconds = 5;
};

// A failed statement: the server's message and code, the statement as sent
// (values bound, so never shown to users except folded in the detail) and
// the place in the code that ran it.
class DbError : public std::exception {
public:
    DbError(int code, QString message, QString statement, QString where);
    int code() const { return code_; }
    const QString& message() const { return message_; }
    const QString& statement() const { return statement_; }
    const QString& where() const { return where_; }
    // Deadlock (1213; also a Galera certification conflict) or lock wait
    // timeout (1205): the whole unit of work may simply be run again.
    bool isRetryable() const { return code_ == 1213 || code_ == 1205; }
    bool isDuplicateKey() const { return code_ == 1062; }
    // The statement ran past the time it was given (Db::comLimiteDeTempo).
    bool isTimeout() const { return code_ == 1969 || code_ == 3024; }
    // The server cannot be reached or the connection broke (gone away, lost
    // during a statement, refused, killed, shutting down).
    bool isConnectionLost() const { return isConnectionCode(code_); }
    static bool isConnectionCode(int code);
    // For a lost connection: whether the user should hear of it now. The
    // data layer says so once an outage (and again after a long while), so
    // that an outage is one message and not one per keystroke.
    bool tellUser() const { return tellUser_; }
    void setTellUser(bool tell) { tellUser_ = tell; }
    // The sentence users read while the server does not answer.
    static QString serverNotAnswering();
    // The folded-away technical text for message boxes.
    QString detail() const;
    const char* what() const noexcept override { return what_.constData(); }

private:
    int code_;
    bool tellUser_ = false;
    QString message_, statement_, where_;
    QByteArray what_;
};

// One value for a placeholder. Implicit so calls read naturally:
//   db.exec(kBaixaEstoque, {qtd, codprod, codfilial});
class Param {
public:
    Param(std::nullptr_t) {}
    Param(int v) : v_(v) {}
    Param(long v) : v_(qlonglong(v)) {}
    Param(long long v) : v_(qlonglong(v)) {}
    Param(unsigned v) : v_(qulonglong(v)) {}
    Param(const QString& v) : v_(v) {}
    Param(QStringView v) : v_(v.toString()) {}
    Param(const char* v) : v_(QString::fromUtf8(v)) {}
    Param(const QByteArray& v) : v_(v) {}
    Param(Decimal v) : decimal_(v) {}
    Param(const QDate& v) : v_(v) {}
    Param(const QTime& v) : v_(v) {}
    Param(const QDateTime& v) : v_(v) {}
    Param(const QVariant& v) : v_(v) {}
    template <class T>
    Param(const std::optional<T>& v) { if (v) *this = Param(*v); }

    bool isNull() const { return !decimal_ && (v_.isNull() || !v_.isValid()); }
    const std::optional<Decimal>& decimal() const { return decimal_; }
    const QVariant& variant() const { return v_; }

private:
    QVariant v_;
    std::optional<Decimal> decimal_;
};
using Params = std::vector<Param>;

// A row read from a result; columns are found by name without regard to
// case, as MySQL does. Reading a column that is not there is a programming
// error and throws.
class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const QHash<QString, int>> index, std::vector<QVariant> values);

    bool isEmpty() const { return values_.empty(); }
    bool has(QStringView column) const;
    bool isNull(QStringView column) const;
    QVariant value(QStringView column) const;
    QString text(QStringView column) const;  // null gives ""
    qint64 integer(QStringView column) const;  // null or not a number gives 0
    Decimal decimal(QStringView column) const;  // null gives 0
    QDate date(QStringView column) const;  // null gives an invalid date
    QTime time(QStringView column) const;
    // Flags: "S" is yes; null or empty count as no when compared with "S".
    bool isS(QStringView column) const { return text(column) == u"S"; }
    // ...and as yes when the program compares with "N".
    bool isN(QStringView column) const { return text(column) == u"N"; }
    QStringList columns() const;
    void set(QStringView column, const QVariant& v);  // for screens that keep an edited copy

private:
    int indexOf(QStringView column) const;
    std::shared_ptr<const QHash<QString, int>> index_;
    std::vector<QVariant> values_;
};
using Rows = std::vector<Row>;

class Db {
public:
    explicit Db(QString connectionName = QStringLiteral("tressolas"));
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // Opens the connection and sets the session to strict mode and utf8mb4.
    // Throws DbError when the server refuses.
    //
    // Once opened, a connection that is lost or closed is opened again by
    // itself before the next statement outside a transaction, with a short
    // backoff while the server stays away. A statement cut by the loss is
    // repeated only when repeating cannot write twice (a read, or a
    // statement the server never received); anything else, and every unit
    // of work, fails with a connection error: it may or may not have been
    // committed, so the caller re-reads what it shows instead of running it
    // again.
    void open(const ConnectionParams& p);
    // The other servers of the installation (line 1 of sys.txt may name
    // several, as on a cluster): a lost connection is opened again on the
    // first of them that answers, in their order, with the credentials that
    // worked.
    void setServers(const std::vector<ConnectionParams>& servers) { servers_ = servers; }
    void close();
    bool isOpen() const;
    const ConnectionParams& params() const { return params_; }

    // A selection: every row of the result.
    Rows query(QStringView sql, const Params& params = {},
               std::source_location where = std::source_location::current());
    // The first row, or an empty Row when there is none.
    Row first(QStringView sql, const Params& params = {},
              std::source_location where = std::source_location::current());
    // The first column of the first row; an invalid QVariant when no row.
    QVariant scalar(QStringView sql, const Params& params = {},
                    std::source_location where = std::source_location::current());
    // Anything else; answers the number of rows affected.
    qint64 exec(QStringView sql, const Params& params = {},
                std::source_location where = std::source_location::current());
    // LAST_INSERT_ID() of this connection, from the last insert's own reply.
    qint64 lastInsertId() const { return lastInsertId_; }

    // A selection the server stops after `ms` milliseconds (an error for
    // which isTimeout() is true), so that a slow search never keeps working
    // on a shared server after its user has moved on.
    QString comLimiteDeTempo(QStringView select, int ms) const;

    // The statement with its values in place, as it will be sent.
    QString bind(QStringView sql, const Params& params) const;

    // Runs fn as one unit of work: everything it writes is committed together
    // or not at all. A deadlock or lock timeout runs the whole of fn again, a
    // few times, before the error reaches the caller; so fn must not ask the
    // user anything. Inside another transact, fn simply joins the outer one.
    template <class F>
    auto transact(F&& fn) -> decltype(fn());

    // Whether the current database's table has the column (names compared as
    // the server does). For columns the program adds to older databases.
    bool hasColumn(QStringView table, QStringView column);
    // Adds a column the program's own rules name, when it is missing; table,
    // column and definition come from code, never from input. True when added.
    bool addColumnIfMissing(QStringView table, QStringView column, QStringView definition);

    bool inTransaction() const { return depth_ > 0; }
    // How many times the connection was opened again after a loss. A screen
    // that saw it change re-reads what it shows.
    quint64 reconnections() const { return reconnections_; }
    // Whether the last contact with the server failed and no statement has
    // got through since.
    bool serverAway() const { return lost_; }

    // Named locks of the server held by this connection (GET_LOCK): they
    // vanish when the connection dies, so they tell a live workstation from
    // a dead one. After a reconnection the locks this connection held are
    // taken again. takeLock answers false when another connection holds it.
    bool takeLock(const QString& name);
    void releaseLock(const QString& name);
    // Stops taking the lock again after a reconnection, leaving it held for
    // as long as this connection lives.
    void forgetLock(const QString& name);
    // Statements sent since the connection opened (benchmarks report it).
    quint64 statementCount() const { return statements_; }

    QSqlDatabase handle() const;
    QString connectionName() const { return name_; }

    // A deadlock is run again after a short random wait, so that the two
    // units that crossed do not meet again at once.
    static constexpr int kMaxAttempts = 12;

private:
    friend class Transaction;

private:
    void begin();
    void commit();
    void rollbackQuietly();
    static void pauseBeforeRetry(int attempt);
    void openConnection();
    void openOnAnyServer();
    void reconnect();
    DbError connectionError(const DbError& cause);
    struct Result;
    Result run(QStringView sql, const Params& params, std::source_location where, bool wantRows);

    QString name_;
    ConnectionParams params_;
    int depth_ = 0;
    quint64 statements_ = 0;
    bool mariadb_ = true;
    qint64 lastInsertId_ = 0;
    bool opened_ = false;      // open() succeeded once: reconnect on loss
    std::vector<ConnectionParams> servers_;
    bool lost_ = false;        // the connection is known to be broken
    bool reconnecting_ = false;
    quint64 reconnections_ = 0;
    qint64 nextAttemptMs_ = 0; // backoff: no reconnection attempt before
    int backoffMs_ = 0;
    qint64 toldAtMs_ = -1;     // when the user last heard of this outage
    QStringList locks_;
};

// RAII guard for code that cannot be written as one callable: rolls back
// unless commit() was called.
class Transaction {
public:
    explicit Transaction(Db& db);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Db& db_;
    bool done_ = false;
    bool joined_ = false;
    friend class Db;
};

template <class F>
auto Db::transact(F&& fn) -> decltype(fn())
{
    if (depth_ > 0)
        return fn();
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction t(*this);
            if constexpr (std::is_void_v<decltype(fn())>) {
                fn();
                t.commit();
                return;
            } else {
                auto result = fn();
                t.commit();
                return result;
            }
        } catch (const DbError& e) {
            if (!e.isRetryable() || attempt >= kMaxAttempts)
                throw;
        }
        pauseBeforeRetry(attempt);
    }
}
