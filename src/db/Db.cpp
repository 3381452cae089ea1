/*
 * Database access through one named Qt MySQL connection. Db binds '?' parameters into literal SQL
 * text, runs it, and returns Rows that share one lower-case column index per result. Errors come
 * out as DbError with the caller's source location. When run finds the connection lost outside a
 * transaction it reconnects, tries the other configured servers, backs off between failed rounds,
 * repeats a statement once if it cannot write twice, and takes back the named locks. Transaction
 * wraps begin and commit and joins a transaction already open. depth_ tells run whether a lost
 * connection took a unit of work with it.
 */
#include "Db.h"

#include <algorithm>

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QDateTime>
#include <QRandomGenerator>
#include <QStringList>
#include <QThread>

// ---------------------------------------------------------------- DbError

DbError::DbError(int code, QString message, QString statement, QString where)
    : code_(code), message_(std::move(message)), statement_(std::move(statement)), where_(std::move(where))
{
    // what() reads "[code] message (where)". The statement is left out here and appears only in
    // detail().
    what_ = QStringLiteral("[%1] %2 (%3)").arg(code_).arg(message_, where_).toUtf8();
}

// Each code listed is one the code treats as a lost or unreachable server. Every other code, -1
// included, is an ordinary error.
bool DbError::isConnectionCode(int code)
{
    switch (code) {
    case 2002: case 2003: case 2005:  // cannot connect (socket, TCP, host)
    case 2006: case 2013: case 2055:  // gone away, lost during a statement
    case 1053:                        // server shutting down
    case 1927:                        // connection killed
    case 4031:                        // disconnected for inactivity
        return true;
    default:
        return false;
    }
}

QString DbError::serverNotAnswering()
{
    return QStringLiteral("O servidor do banco de dados não está respondendo. O programa tenta se reconectar sozinho: "
                          "aguarde um instante e repita a operação.");
}

QString DbError::detail() const
{
    // The statement may carry a typed password in a login check; callers that
    // bind secrets pass a statement without them (see Db::run).
    return QStringLiteral("Erro %1: %2\nLocal: %3\nComando: %4").arg(code_).arg(message_, where_, statement_);
}

// ---------------------------------------------------------------- Row

Row::Row(std::shared_ptr<const QHash<QString, int>> index, std::vector<QVariant> values)
    : index_(std::move(index)), values_(std::move(values))
{
}

int Row::indexOf(QStringView column) const
{
    // A Row with no index, one built with no result behind it, has no columns.
    if (!index_)
        return -1;
    // Most names the code asks for are lower case already: looked up as they
    // are, without two copies per cell of a thousand-row list.
    const bool minusculas = std::all_of(column.begin(), column.end(), [](QChar c) {
        // Only lower-case letters, digits and '_' can skip the copy. For example, "CodCli" is
        // copied, lowered to "codcli" and then looked up, matching the keys that run stores in
        // lower case.
        return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
    });
    if (minusculas)
        return index_->value(QString::fromRawData(column.data(), column.size()), -1);
    return index_->value(column.toString().toLower(), -1);
}

bool Row::has(QStringView column) const { return indexOf(column) >= 0; }

QVariant Row::value(QStringView column) const
{
    const int i = indexOf(column);
    // An unknown column throws code -1, never a connection code, so run never treats it as a lost
    // server.
    if (i < 0)
        throw DbError(-1, QStringLiteral("coluna inexistente no resultado: %1").arg(column), QString(), QString());
    return values_[size_t(i)];
}

bool Row::isNull(QStringView column) const { return value(column).isNull(); }

QString Row::text(QStringView column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return v.toString();
}

qint64 Row::integer(QStringView column) const
{
    const QVariant v = value(column);
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok)
        return n;
    // A DECIMAL column read as text: take its whole part.
    return Decimal::fromSql(v.toString()).toInt();
}

Decimal Row::decimal(QStringView column) const
{
    const QVariant v = value(column);
    // NULL gives a default Decimal. Double or float values go through fromDouble, and anything
    // else, such as the text of a DECIMAL, is parsed exactly.
    if (v.isNull())
        return Decimal();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return Decimal::fromDouble(v.toDouble());
    return Decimal::fromSql(v.toString());
}

QDate Row::date(QStringView column) const
{
    const QVariant v = value(column);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

QTime Row::time(QStringView column) const
{
    const QVariant v = value(column);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    return v.toTime();
}

QStringList Row::columns() const
{
    QStringList names;
    if (!index_)
        return names;
    // Names are placed by position. A name that appears twice was indexed only at its first
    // position, so the later position stays an empty string.
    names.resize(qsizetype(values_.size()));
    for (auto it = index_->cbegin(); it != index_->cend(); ++it)
        names[it.value()] = it.key();
    return names;
}

void Row::set(QStringView column, const QVariant& v)
{
    const int i = indexOf(column);
    if (i < 0)
        throw DbError(-1, QStringLiteral("coluna inexistente no resultado: %1").arg(column), QString(), QString());
    values_[size_t(i)] = v;
}

// ---------------------------------------------------------------- Db

struct Db::Result {
    Rows rows;
    qint64 affected = 0;
};

namespace {
// Keeps the path from below "/src/" on. For example, ".../app/src/db/Db.cpp" becomes
// "db/Db.cpp:<line> (<function>)".
QString place(const std::source_location& w)
{
    QString file = QString::fromUtf8(w.file_name());
    const qsizetype src = file.lastIndexOf(QStringLiteral("/src/"));
    if (src >= 0)
        file = file.mid(src + 5);
    return QStringLiteral("%1:%2 (%3)").arg(file).arg(w.line()).arg(QString::fromUtf8(w.function_name()));
}
}  // namespace

Db::Db(QString connectionName) : name_(std::move(connectionName)) {}

// The connection is closed before it is removed; Qt removes only a named connection that this
// object no longer uses.
Db::~Db()
{
    close();
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
}

// The false means it does not open the connection; it only returns the handle.
QSqlDatabase Db::handle() const { return QSqlDatabase::database(name_, false); }

bool Db::isOpen() const { return QSqlDatabase::contains(name_) && handle().isOpen(); }

// The parameters are kept for reconnect. The retry state is reset only after openConnection
// succeeds, since a failed open throws before these lines.
void Db::open(const ConnectionParams& p)
{
    params_ = p;
    openConnection();
    opened_ = true;
    lost_ = false;
    backoffMs_ = 0;
    nextAttemptMs_ = 0;
    toldAtMs_ = -1;
}

void Db::openConnection()
{
    const ConnectionParams& p = params_;
    // The same connection name is reused: the existing connection is closed and given new settings
    // rather than being added twice.
    QSqlDatabase db = QSqlDatabase::contains(name_) ? handle() : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name_);
    if (db.isOpen())
        db.close();
    db.setHostName(p.host);
    db.setPort(p.port);
    db.setDatabaseName(p.database);
    db.setUserName(p.user);
    db.setPassword(p.password);
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(p.connectTimeoutSeconds));
    // DECIMAL columns come back as text, so amounts reach Decimal exactly.
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!db.open()) {
        const QSqlError e = db.lastError();
        // The server's text is preferred over Qt's, and there is a fallback so the error never has
        // an empty message.
        QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
        if (text.trimmed().isEmpty())
            text = QStringLiteral("o servidor não aceitou a conexão");
        throw DbError(e.nativeErrorCode().toInt(), text, QString(), QStringLiteral("conexão com %1:%2").arg(p.host).arg(p.port));
    }
    // Cleared before the session statements, which go through run. A stale lost_ or depth_ would
    // make them reconnect or throw as a lost transaction.
    depth_ = 0;
    lost_ = false;
    exec(u"SET NAMES utf8mb4");
    exec(u"SET SESSION sql_mode = 'STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'");
    // Decides which syntax comLimiteDeTempo writes.
    mariadb_ = scalar(u"SELECT version()").toString().contains(u"MariaDB", Qt::CaseInsensitive);
}

QString Db::comLimiteDeTempo(QStringView select, int ms) const
{
    if (mariadb_)
        return QStringLiteral("SET STATEMENT max_statement_time=%1 FOR ").arg(double(ms) / 1000.0, 0, 'f', 3) + select.toString();
    // MySQL: an optimizer hint right after SELECT.
    QString s = select.toString();
    const qsizetype i = s.indexOf(u"select", 0, Qt::CaseInsensitive);
    if (i >= 0)
        s.insert(i + 6, QStringLiteral(" /*+ MAX_EXECUTION_TIME(%1) */").arg(ms));
    return s;
}

void Db::close()
{
    if (QSqlDatabase::contains(name_)) {
        QSqlDatabase db = handle();
        if (db.isOpen())
            db.close();
    }
    depth_ = 0;
    opened_ = false;
    lost_ = false;
}

namespace {
qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// Statements that write nothing (or only to the session), so running them
// again after a lost answer cannot do anything twice.
bool safeToRepeat(QStringView sql)
{
    // Only the first 20 characters, upper-cased, are matched against the prefixes, so "  select"
    // and "(SELECT" both count.
    const QString head = sql.trimmed().left(20).toString().toUpper();
    for (const char* w : {"SELECT", "SHOW", "SET ", "START TRANSACTION", "DESC", "(SELECT"})
        if (head.startsWith(QLatin1String(w)))
            return true;
    return false;
}
}  // namespace

// Turns any cause into a connection error. A cause that is not a connection code becomes 2006, and
// an empty message gets a fallback text. toldAtMs_ at -1, reset on every successful open, means
// the user has not yet been told about this outage. After that the flag is set again at most once
// every 30 s.
DbError Db::connectionError(const DbError& cause)
{
    DbError e = cause;
    if (e.message().trimmed().isEmpty() || !e.isConnectionLost())
        e = DbError(e.isConnectionLost() ? e.code() : 2006,
                    e.message().trimmed().isEmpty() ? QStringLiteral("sem conexão com o servidor") : e.message(),
                    e.statement(), e.where());
    // Once an outage, and again when it has lasted a while.
    const qint64 now = nowMs();
    if (toldAtMs_ < 0 || now - toldAtMs_ >= 30000) {
        e.setTellUser(true);
        toldAtMs_ = now;
    }
    return e;
}

void Db::reconnect()
{
    const qint64 start = nowMs();
    // Inside the back-off window the attempt is refused at once with 2003, without touching the
    // network.
    if (start < nextAttemptMs_)
        throw DbError(2003, QStringLiteral("o servidor não respondeu; nova tentativa em instantes"), QString(),
                      QStringLiteral("conexão com %1:%2").arg(params_.host).arg(params_.port));
    // A few quick attempts when the server refuses at once (a restart);
    // one only when it takes its time to answer.
    reconnecting_ = true;
    // Clears reconnecting_ on every way out, the rethrow included. While it is set, run neither
    // reconnects nor retries, so the session statements cannot recurse into reconnect.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{reconnecting_};
    for (int attempt = 1;; ++attempt) {
        const qint64 t0 = nowMs();
        try {
            openOnAnyServer();
            lost_ = false;
            backoffMs_ = 0;
            nextAttemptMs_ = 0;
            toldAtMs_ = -1;
            ++reconnections_;
            // Named locks belong to the old session and end with it. Each one is asked for again
            // with no wait, and only those granted are kept.
            const QStringList held = locks_;
            locks_.clear();
            for (const QString& l : held)
                if (scalar(u"SELECT GET_LOCK(?, 0)", {l}).toInt() == 1)
                    locks_ << l;
            return;
        } catch (const DbError&) {
            lost_ = true;
            if (QSqlDatabase::contains(name_))
                handle().close();
            // A round ends after the third attempt, or after a single attempt that took more than
            // a second. The pauses between attempts are 150 ms and then 300 ms. The back-off
            // doubles from 250 ms up to 4000 ms: 250, 500, 1000, 2000, 4000, 4000.
            if (attempt >= 3 || nowMs() - t0 > 1000) {
                backoffMs_ = qBound(250, backoffMs_ * 2, 4000);
                nextAttemptMs_ = nowMs() + backoffMs_;
                throw;
            }
            QThread::msleep(150 * attempt);
        }
    }
}

void Db::openOnAnyServer()
{
    try {
        openConnection();
        return;
    } catch (const DbError&) {
        if (servers_.empty())
            throw;
    }
    // Each other server is tried with the same database and user, changing only host and port. On
    // success params_ stays on that server for later reconnects.
    const ConnectionParams lost = params_;
    for (const ConnectionParams& s : servers_) {
        if (s.host == lost.host && s.port == lost.port)
            continue;
        params_ = lost;
        params_.host = s.host;
        params_.port = s.port;
        try {
            openConnection();
            return;
        } catch (const DbError&) {
        }
    }
    params_ = lost;
    openConnection();  // the error the user reads is the first server's
}

void Db::pauseBeforeRetry(int attempt)
{
    // Random, and longer after each collision.
    const int top = 20 + 30 * qMin(attempt, 8);
    QThread::msleep(5 + QRandomGenerator::global()->bounded(top));
}

bool Db::takeLock(const QString& name)
{
    // A lock already held is not asked for again. The timeout of 0 means a lock held elsewhere
    // gives false at once.
    if (locks_.contains(name))
        return true;
    if (scalar(u"SELECT GET_LOCK(?, 0)", {name}).toInt() != 1)
        return false;
    locks_ << name;
    return true;
}

void Db::releaseLock(const QString& name)
{
    // Only locks this object holds are released on the server. forgetLock drops the name without
    // any statement.
    if (!locks_.removeAll(name))
        return;
    exec(u"DO RELEASE_LOCK(?)", {name});
}

void Db::forgetLock(const QString& name) { locks_.removeAll(name); }

QString Db::bind(QStringView sql, const Params& params) const
{
    QString out;
    out.reserve(sql.size() + qsizetype(params.size()) * 8);
    size_t next = 0;
    const QSqlDriver* driver = handle().driver();
    // Values become SQL literals. A Decimal goes out exact, numbers and booleans go out bare, and
    // dates and times are quoted in MySQL's formats. Text and bytes are escaped by the driver.
    auto literal = [&](const Param& p) -> QString {
        if (p.decimal())
            return p.decimal()->toString();
        if (p.isNull())
            return QStringLiteral("NULL");
        const QVariant& v = p.variant();
        switch (v.typeId()) {
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
            return v.toString();
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case QMetaType::QDate:
            return u'\'' + v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
        case QMetaType::QTime:
            return u'\'' + v.toTime().toString(QStringLiteral("HH:mm:ss")) + u'\'';
        case QMetaType::QDateTime:
            return u'\'' + v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'\'';
        default:
            break;
        }
        QSqlField f(QString(), v.typeId() == QMetaType::QByteArray ? QMetaType(QMetaType::QByteArray)
                                                                   : QMetaType(QMetaType::QString));
        f.setValue(v.typeId() == QMetaType::QByteArray ? v : QVariant(v.toString()));
        if (driver)
            return driver->formatValue(f);
        // Without an open driver nothing can be sent anyway; keep a safe form.
        QString s = v.toString();
        s.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("''"));
        return u'\'' + s + u'\'';
    };
    QChar quote;
    // Markers inside quotes or backticks are copied as they are, and a backslash inside quotes
    // carries the next character along. For example, "SELECT ?, 'a?'" with the value 5 becomes
    // "SELECT 5, 'a?'". Too few or too many values throw code -1 before anything is sent.
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            out += c;
            if (c == u'\\' && quote != u'`' && i + 1 < sql.size()) {
                out += sql[++i];
            } else if (c == quote) {
                quote = QChar();
            }
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
            out += c;
        } else if (c == u'?') {
            if (next >= params.size())
                throw DbError(-1, QStringLiteral("faltam valores para o comando"), sql.toString(), QString());
            out += literal(params[next++]);
        } else {
            out += c;
        }
    }
    if (next != params.size())
        throw DbError(-1, QStringLiteral("valores a mais para o comando"), sql.toString(), QString());
    return out;
}

Db::Result Db::run(QStringView sql, const Params& params, std::source_location where, bool wantRows)
{
    // Bound once, outside the loop, so a retry sends the same text.
    const QString text = bind(sql, params);
    for (int attempt = 0;; ++attempt) {
        // Outside a transaction, a connection found lost or closed is reopened before the
        // statement is sent. A failure there surfaces as a connection error, 2003 unless the cause
        // already had a connection code.
        if (opened_ && !reconnecting_ && depth_ == 0 && (lost_ || !handle().isOpen())) {
            try {
                reconnect();
            } catch (const DbError& e) {
                lost_ = true;
                throw connectionError(DbError(e.isConnectionLost() ? e.code() : 2003, e.message(), sql.toString(), place(where)));
            }
        } else if (opened_ && depth_ > 0 && lost_) {
            // The unit of work lost its connection: the server rolled it back.
            throw connectionError(DbError(2006, QStringLiteral("a conexão caiu durante a transação"), sql.toString(), place(where)));
        }
        QSqlQuery q(handle());
        q.setForwardOnly(true);
        ++statements_;
        if (q.exec(text)) {
            Result r;
            if (wantRows && q.isSelect()) {
                const QSqlRecord rec = q.record();
                // One index is shared by every row of the result.
                auto index = std::make_shared<QHash<QString, int>>();
                for (int i = 0; i < rec.count(); ++i) {
                    const QString key = rec.fieldName(i).toLower();
                    if (!index->contains(key))  // "select *" over a join: the first table's column wins
                        index->insert(key, i);
                }
                while (q.next()) {
                    std::vector<QVariant> values(size_t(rec.count()));
                    for (int i = 0; i < rec.count(); ++i)
                        values[size_t(i)] = q.value(i);
                    r.rows.emplace_back(index, std::move(values));
                }
            } else {
                r.affected = q.numRowsAffected();
                const QVariant id = q.lastInsertId();
                // Only a non-zero id is kept, so a later statement that inserts nothing does not
                // overwrite the last id.
                if (id.isValid() && id.toLongLong() != 0)
                    lastInsertId_ = id.toLongLong();
            }
            return r;
        }
        const QSqlError e = q.lastError();
        QString message = e.databaseText().isEmpty() ? e.text() : e.databaseText();
        int code = e.nativeErrorCode().toInt();
        const bool open = handle().isOpen();
        if (message.trimmed().isEmpty())
            message = open ? QStringLiteral("o servidor recusou o comando sem dizer por quê") : QStringLiteral("sem conexão com o servidor");
        // A failure with no code on a closed connection counts as 2006, a statement never sent,
        // and so may be repeated.
        if (code == 0 && !open)
            code = 2006;
        DbError err(code, message, sql.toString(), place(where));
        // Ordinary errors are thrown as they are. So are losses before open() or during reconnect
        // itself.
        if (!err.isConnectionLost() || !opened_ || reconnecting_)
            throw err;
        lost_ = true;
        handle().close();
        // A workstation left idle past the server's timeout, or a server
        // restarted: outside a transaction a statement that cannot write
        // twice runs again on a new connection. Anything else may have run
        // before the answer was lost, so the caller hears of it.
        const bool neverSent = code == 2006;
        // The retry is allowed only once (attempt 0), with no open transaction. If the reconnect
        // fails, the original error is what the caller sees.
        if (depth_ == 0 && attempt == 0 && (neverSent || safeToRepeat(sql))) {
            try {
                reconnect();
                continue;
            } catch (const DbError&) {
            }
        }
        throw connectionError(err);
    }
}

Rows Db::query(QStringView sql, const Params& params, std::source_location where)
{
    return run(sql, params, where, true).rows;
}

Row Db::first(QStringView sql, const Params& params, std::source_location where)
{
    Rows rows = run(sql, params, where, true).rows;
    return rows.empty() ? Row() : std::move(rows.front());
}

QVariant Db::scalar(QStringView sql, const Params& params, std::source_location where)
{
    const Rows rows = run(sql, params, where, true).rows;
    if (rows.empty())
        return QVariant();
    // Returns the value of the first column of the first row, or an invalid QVariant when no row
    // comes back.
    return rows.front().value(rows.front().columns().value(0));
}

qint64 Db::exec(QStringView sql, const Params& params, std::source_location where)
{
    return run(sql, params, where, false).affected;
}

bool Db::hasColumn(QStringView table, QStringView column)
{
    return scalar(u"SELECT count(*) FROM information_schema.columns"
                  u" WHERE table_schema = DATABASE() AND table_name = ? AND column_name = ?",
                  {table.toString(), column.toString()})
               .toInt() > 0;
}

bool Db::addColumnIfMissing(QStringView table, QStringView column, QStringView definition)
{
    // MySQL has no "ADD COLUMN IF NOT EXISTS"; the catalogue tells first.
    if (hasColumn(table, column))
        return false;
    exec(QStringLiteral("ALTER TABLE `%1` ADD `%2` %3").arg(table, column, definition));
    // Returns true only when this call added the column.
    return true;
}

void Db::begin()
{
    exec(u"START TRANSACTION");
    // The depth is raised only after START TRANSACTION succeeds.
    ++depth_;
}

void Db::commit()
{
    exec(u"COMMIT");
    // Goes back to zero, not down by one. If COMMIT throws, the depth stays as it was.
    depth_ = 0;
}

void Db::rollbackQuietly()
{
    // Cleared first so the depth is zero on every path. When the connection is already lost, no
    // ROLLBACK is sent.
    depth_ = 0;
    if (lost_)
        return;  // the server rolled back when the connection died
    try {
        exec(u"ROLLBACK");
    } catch (const DbError&) {
        // The connection is gone; the server has rolled back already.
    }
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Db& db) : db_(db)
{
    // Inside an open unit of work a guard joins it: a second START
    // TRANSACTION would silently commit the outer one.
    joined_ = db_.inTransaction();
    // Only the guard that began the transaction commits it or rolls it back; a joined guard leaves
    // that to the outer one.
    if (!joined_)
        db_.begin();
}

Transaction::~Transaction()
{
    // A guard destroyed before commit, for example while an exception unwinds, rolls back. A
    // joined guard does nothing.
    if (!done_ && !joined_)
        db_.rollbackQuietly();
}

void Transaction::commit()
{
    // On a joined guard commit only marks it done; the outer guard's commit is the one that
    // counts.
    if (!joined_)
        db_.commit();
    done_ = true;
}
