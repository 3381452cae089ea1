#include "Db.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

// ---------------------------------------------------------------- DbError

DbError::DbError(int code, QString message, QString statement, QString where)
    : code_(code), message_(std::move(message)), statement_(std::move(statement)), where_(std::move(where))
{
    what_ = QStringLiteral("[%1] %2 (%3)").arg(code_).arg(message_, where_).toUtf8();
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
    if (!index_)
        return -1;
    return index_->value(column.toString().toLower(), -1);
}

bool Row::has(QStringView column) const { return indexOf(column) >= 0; }

QVariant Row::value(QStringView column) const
{
    const int i = indexOf(column);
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

Db::~Db()
{
    close();
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase Db::handle() const { return QSqlDatabase::database(name_, false); }

bool Db::isOpen() const { return QSqlDatabase::contains(name_) && handle().isOpen(); }

void Db::open(const ConnectionParams& p)
{
    params_ = p;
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
        throw DbError(e.nativeErrorCode().toInt(), e.databaseText().isEmpty() ? e.text() : e.databaseText(),
                      QString(), QStringLiteral("conexão com %1:%2").arg(p.host).arg(p.port));
    }
    depth_ = 0;
    exec(u"SET NAMES utf8mb4");
    exec(u"SET SESSION sql_mode = 'STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'");
}

void Db::close()
{
    if (QSqlDatabase::contains(name_)) {
        QSqlDatabase db = handle();
        if (db.isOpen())
            db.close();
    }
    depth_ = 0;
}

QString Db::bind(QStringView sql, const Params& params) const
{
    QString out;
    out.reserve(sql.size() + qsizetype(params.size()) * 8);
    size_t next = 0;
    const QSqlDriver* driver = handle().driver();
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
    const QString text = bind(sql, params);
    for (int attempt = 0;; ++attempt) {
        QSqlQuery q(handle());
        q.setForwardOnly(true);
        ++statements_;
        if (q.exec(text)) {
            Result r;
            if (wantRows && q.isSelect()) {
                const QSqlRecord rec = q.record();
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
                if (id.isValid() && id.toLongLong() != 0)
                    lastInsertId_ = id.toLongLong();
            }
            return r;
        }
        const QSqlError e = q.lastError();
        DbError err(e.nativeErrorCode().toInt(), e.databaseText().isEmpty() ? e.text() : e.databaseText(),
                    sql.toString(), place(where));
        // A workstation left idle past the server's timeout loses its
        // connection; outside a transaction nothing is lost by reconnecting.
        if (err.isConnectionLost() && depth_ == 0 && attempt == 0) {
            try {
                open(params_);
                continue;
            } catch (const DbError&) {
            }
        }
        throw err;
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
    return true;
}

void Db::begin()
{
    exec(u"START TRANSACTION");
    ++depth_;
}

void Db::commit()
{
    exec(u"COMMIT");
    depth_ = 0;
}

void Db::rollbackQuietly()
{
    depth_ = 0;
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
    if (!joined_)
        db_.begin();
}

Transaction::~Transaction()
{
    if (!done_ && !joined_)
        db_.rollbackQuietly();
}

void Transaction::commit()
{
    if (!joined_)
        db_.commit();
    done_ = true;
}
