/*
 * Gives the benchmark programs one lazily opened database connection, cached values from the
 * bench_meta table, LIKE patterns, sample search texts read from the data, and the counters they
 * report. db() opens the connection on its first call from environment settings, and every helper
 * that reads the database goes through it, so closeDb() has to run before the Qt application ends.
 * Database errors surface as DbError; callers turn them into fail(), which counts each failure so
 * that main can exit non-zero. percentiles() times each search text on its own and sorts the
 * samples to report p50, p95 and max.
 */
#include "BenchSupport.h"

#include "IndiceTabela.h"

#include <QElapsedTimer>
#include <algorithm>

#include <QHash>
#include <QStringList>
#include <memory>

namespace bench {

namespace {

// Returns the variable's value, or fallback when it is unset or empty, so an empty setting counts
// as absent.
QString env(const char* name, const QString& fallback)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}

}  // namespace

QString databaseName()
{
    return env("TRESSOLAS_BENCH_DB", QStringLiteral("bench_tiny"));
}

// Owned here and closed by closeDb() before main returns: the SQL driver
// must not outlive QCoreApplication.
static std::unique_ptr<Db> conn;

// Does nothing more than reset when no connection was opened; after it, the next db() call opens a
// fresh one.
void closeDb()
{
    if (conn)
        conn->close();
    conn.reset();
}

Db& db()
{
    // If open() throws, conn stays empty and the next call tries to connect again.
    if (!conn) {
        auto d = std::make_unique<Db>(QStringLiteral("bench"));
        ConnectionParams p;
        p.host = QStringLiteral("127.0.0.1");
        // A non-numeric port becomes 0, since toInt() returns 0 on failure.
        p.port = env("TRESSOLAS_DB_PORT", QStringLiteral("3407")).toInt();
        p.database = databaseName();
        p.user = QStringLiteral("root");
        p.password = env("TRESSOLAS_DB_PASSWORD", QStringLiteral("tressolas"));
        d->open(p);
        conn = std::move(d);
    }
    return *conn;
}

QString meta(const QString& name)
{
    static QHash<QString, QString> values;
    // Filled from bench_meta on the first call; if that table has no rows, values stays empty and
    // the query runs again on each call.
    if (values.isEmpty()) {
        for (const Row& r : db().query(u"SELECT name, value FROM bench_meta"))
            values.insert(r.text(u"name"), r.text(u"value"));
    }
    // A missing name throws rather than returning an empty string, so a benchmark does not run
    // against values the generator did not write.
    auto it = values.constFind(name);
    if (it == values.constEnd())
        throw DbError(-1, QStringLiteral("bench_meta não tem %1; gere o banco de novo").arg(name), QString(),
                      QStringLiteral("bench::meta"));
    return *it;
}

qint64 metaInt(const QString& name)
{
    // A non-numeric value yields 0, as toLongLong() does on failure.
    return meta(name).toLongLong();
}

std::vector<qint64> metaInts(const QString& name)
{
    std::vector<qint64> out;
    // Empty pieces are skipped and each piece is trimmed: "3, 7," gives {3, 7}.
    for (const QString& part : meta(name).split(u',', Qt::SkipEmptyParts))
        out.push_back(part.trimmed().toLongLong());
    // A value made only of commas leaves out empty and throws as well.
    if (out.empty())
        throw DbError(-1, QStringLiteral("bench_meta: %1 está vazio").arg(name), QString(), QStringLiteral("bench::meta"));
    return out;
}

static int failureCount = 0;

void fail(benchmark::State& state, const QString& message)
{
    ++failureCount;
    state.SkipWithError(message.toUtf8().constData());
}

int failures()
{
    return failureCount;
}

void StatementCounter::report(benchmark::State& state) const
{
    // Divides the statements sent since construction by the iteration count: 40 statements over 10
    // iterations reports 4.
    state.counters["stmts"] =
        benchmark::Counter(double(db_.statementCount() - start_), benchmark::Counter::kAvgIterations);
}

qint64 Spread::next()
{
    // Weyl sequence: visits the range evenly, never in order.
    x_ += 0x9E3779B97F4A7C15ull;
    // Drops the low 11 bits, reduces modulo max_ and adds 1, so the result lies in [1, max_]; max_
    // must be positive, as zero would divide by zero.
    return qint64((x_ >> 11) % quint64(max_)) + 1;
}

// The backslash is escaped first so that the backslashes added for % and _ are not doubled again:
// a_% becomes a\_\%.
static QString escapeLike(const QString& typed)
{
    QString s = typed;
    s.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return s;
}

QString startsWith(const QString& typed)
{
    return escapeLike(typed) + u'%';
}

// Wildcards on both sides match the typed text anywhere: ab becomes %ab%.
QString contains(const QString& typed)
{
    return u'%' + escapeLike(typed) + u'%';
}

QString sampleValue(const QString& table, const QString& column, int offset)
{
    // The offset wraps around the values there are, so that every scale has one.
    const QString where = QStringLiteral("from `%1` where `%2` is not null and `%2` <> ''").arg(table, column);
    // Counts the non-null, non-empty values so that the offset can wrap: with n = 1000 and offset
    // 5003, the value at position 3 is read.
    const qint64 n = db().scalar(QStringLiteral("select count(*) ") + where).toLongLong();
    // Ordering by the column picks the same value on every run over the same data; with n = 0 the
    // offset is 0 and the query finds no row.
    const QString sql = QStringLiteral("select `%1` %2 order by 1 limit 1 offset %3").arg(column, where).arg(n > 0 ? offset % n : 0);
    const QVariant v = db().scalar(sql);
    // An invalid result is taken to mean that no row was found.
    if (!v.isValid())
        throw DbError(-1, QStringLiteral("%1.%2 não tem valores").arg(table, column), sql, QStringLiteral("bench::sampleValue"));
    return v.toString();
}

std::vector<QString> searchTexts(const QString& table, const QString& column, const std::vector<const char*>& fixed)
{
    std::vector<QString> t{QString(), QStringLiteral("A"), QStringLiteral("XYZ"), QStringLiteral("ZZZZZZZ9")};
    for (const char* f : fixed)
        t.push_back(QString::fromUtf8(f));
    if (!column.isEmpty()) {
        // Each offset counts the table again, so this is called before timing starts.
        for (int offset : {37, 5003, 77777}) {
            const QString v = sampleValue(table, column, offset);
            t.push_back(v);
            // Longer values also add four characters from a third of the way in: for a
            // 12-character value, positions 4 to 7, counting from 0.
            if (v.size() > 6)
                t.push_back(v.mid(v.size() / 3, 4));
        }
    }
    return t;
}

void percentiles(benchmark::State& state, const std::vector<QString>& texts,
                 const std::function<void(const QString&)>& search)
{
    // One sample per text per iteration, in milliseconds taken from the timer's nanoseconds.
    std::vector<double> ms;
    try {
        Db& d = db();
        const quint64 before = d.statementCount();
        for (auto _ : state)
            for (const QString& t : texts) {
                QElapsedTimer timer;
                timer.start();
                search(t);
                ms.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
        std::sort(ms.begin(), ms.end());
        // Nearest-rank index clamped to the last sample: with 20 samples p50 is index 10 and p95
        // index 19; with no samples 0 is reported.
        auto at = [&](double q) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
        state.counters["p50_ms"] = at(0.50);
        state.counters["p95_ms"] = at(0.95);
        state.counters["max_ms"] = ms.empty() ? 0.0 : ms.back();
        // Statements per single search rather than per iteration: the total divided by the number
        // of samples.
        state.counters["stmts"] = ms.empty() ? 0.0 : double(d.statementCount() - before) / double(ms.size());
    } catch (const DbError& e) {
        fail(state, e.message());
    }
}

LoadedIndex loadIndex(IndiceTabela& index)
{
    QElapsedTimer timer;
    timer.start();
    // Loads with the shared connection's parameters and waits at most 30 minutes; when esperar()
    // reports false, the text from falha() goes into the error.
    index.iniciar(db().params());
    if (!index.esperar(30 * 60 * 1000))
        throw DbError(-1, QStringLiteral("o índice não carregou: %1").arg(index.falha()), QString(), QStringLiteral("bench::loadIndex"));
    // The elapsed time covers both the start and the wait.
    return {&index, double(timer.elapsed())};
}

void reportIndex(benchmark::State& state, const LoadedIndex& loaded)
{
    state.counters["load_ms"] = loaded.loadMs;
    state.counters["mem_MB"] = double(loaded.index->memoria()) / (1024.0 * 1024.0);
    state.counters["rows"] = loaded.index->linhas();
}

}  // namespace bench
