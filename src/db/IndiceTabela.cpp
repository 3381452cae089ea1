/*
 * Keeps an in-memory search index of one table in step with the server. iniciar starts a loader
 * thread with its own connection. That thread builds an IndiceVivo in one of two ways: from a
 * cache file, checked by a running hash and by the database's identity and then brought up to
 * date, or from the whole table read in key order. It publishes the result under mutex_ and then
 * sets terminou_. The caller's thread takes the index over in pronto; only after that may
 * atualizar apply what changed (rows edited, or recorded in registro_exclusao) and buscar answer
 * queries. When a look carries too much, or loading failed longer ago than kTentarDeNovoMs,
 * recomecar drops the index and loads again from the server.
 */
#include "IndiceTabela.h"
#include "Marcadores.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <atomic>
#include <cstring>
#include <unordered_map>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Quotes a table or column name for splicing into SQL text, since names cannot travel as
// placeholders. Anything other than ASCII letters, digits and underscore throws DbError with code
// -1, so a name with a space, a dot or a backtick never reaches a statement.
QString identificador(const QString& nome)
{
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!valido.match(nome).hasMatch())
        throw DbError(-1, QStringLiteral("nome inválido no índice de pesquisa: %1").arg(nome), QString(), QString());
    return u'`' + nome + u'`';
}

// A DATETIME as whole microseconds since the epoch, so stamps compare as integers; for example
// 12.5 seconds past the epoch gives 12500000.
constexpr auto kCarimbo = u"cast(unix_timestamp(%1) * 1000000 as signed)";
// A moment in microseconds as the server's own time (two values: seconds and
// the microseconds past them, so that nothing is rounded on the way).
constexpr auto kMomento = u"from_unixtime(?) + interval ? microsecond";

}  // namespace

// Builds a table from each BMP code unit to the collation's weight for the column, so text can be
// folded in memory exactly as the server compares it. Answers nullopt when the collation is
// missing, is not a plain name, or weighs a character with anything but two bytes.
std::optional<Dobra> LerDobra(Db& db, const QString& tabela, const QString& coluna)
{
    const QString colacao = db.scalar(u"select collation_name from information_schema.columns "
                                      u"where table_schema = database() and table_name = ? and column_name = ?",
                                      {tabela, coluna})
                                .toString();
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z0-9_]+$"));
    // The collation is spliced into the statement text, so only a plain name is accepted; a column
    // with no collation (not text) gives an empty string here.
    if (colacao.isEmpty() || !valido.match(colacao).hasMatch())
        return std::nullopt;
    // Every character of the BMP but the surrogates, then one beyond it.
    QString todos;
    todos.reserve(0x10000);
    std::vector<char16_t> codigos;
    codigos.reserve(0x10000);
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        todos.append(QChar(char16_t(c)));
        codigos.push_back(char16_t(c));
    }
    todos.append(QChar(u'A'));  // a last letter, so no blank is at the end
    const QString sql = QStringLiteral("select hex(weight_string(convert(? using utf8mb4) collate %1)) bmp, "
                                       "hex(weight_string(convert(? using utf8mb4) collate %1)) sup")
                            .arg(colacao);
    const Row r = db.first(sql, {todos, QString::fromUtf8("\xF0\x9F\x98\x80" "A")});
    const QByteArray bmp = QByteArray::fromHex(r.text(u"bmp").toLatin1());
    const QByteArray sup = QByteArray::fromHex(r.text(u"sup").toLatin1());
    // Two bytes per character plus two for the final 'A' are required. With 63488 characters
    // (65536 minus the 2048 surrogates), the weights must be exactly 126978 bytes; otherwise
    // position i would no longer be character i.
    if (bmp.size() < qsizetype(codigos.size()) * 2 + 2 || sup.size() < 4) {
        qWarning() << "índice de pesquisa: a colação" << colacao << "não pesa um caractere por vez";
        return std::nullopt;
    }
    if (bmp.size() != qsizetype(codigos.size() + 1) * 2) {
        qWarning() << "índice de pesquisa: a colação" << colacao << "não pesa um caractere por vez";
        return std::nullopt;
    }
    // Surrogates, which were never sent, keep the placeholder weight 0xFFFD.
    std::vector<char16_t> pesos(0x10000, 0xFFFD);
    auto peso = [](const QByteArray& b, size_t i) {
        return char16_t((quint8(b[qsizetype(i * 2)]) << 8) | quint8(b[qsizetype(i * 2 + 1)]));
    };
    for (size_t i = 0; i < codigos.size(); ++i)
        pesos[codigos[i]] = peso(bmp, i);
    // Every character outside the BMP is given the single weight the server gave the one sample,
    // taken from the first two bytes of its reply.
    return Dobra(std::move(pesos), peso(sup, 0));
}

// Reads the rows whose colunaChave is in chaves with one statement and answers them in the order
// of chaves, matching on colunaResultado. Keys with no row are left out, and an empty list sends
// nothing. selecao is used as text and must end where a condition can follow.
Rows LinhasPorChave(Db& db, const QString& selecao, const QString& colunaChave, const QString& colunaResultado,
                    const std::vector<qint32>& chaves)
{
    if (chaves.empty())
        return {};
    Params params;
    params.reserve(chaves.size());
    for (qint32 k : chaves)
        params.push_back(int(k));
    // One placeholder per key; colunaChave is joined as text, so it must come from code.
    Rows lidas = db.query(selecao + colunaChave + QStringLiteral(" in (") + Marcadores(qsizetype(params.size())) + u')', params);
    std::unordered_map<qint32, size_t> onde;
    for (size_t i = 0; i < lidas.size(); ++i)
        onde.emplace(qint32(lidas[i].integer(colunaResultado)), i);
    Rows r;
    r.reserve(lidas.size());
    for (qint32 k : chaves) {
        auto it = onde.find(k);
        if (it != onde.end())
            r.push_back(std::move(lidas[it->second]));
    }
    return r;
}

// Records a deletion with the server's time, so that olhar on any workstation can drop the key
// from its index.
void RegistrarExclusao(Db& db, const QString& tabela, qint64 chave)
{
    db.exec(u"insert into registro_exclusao (tabela, chave) values (?, ?)", {tabela, chave});
}

// Records how many columns of each kind the index holds, so the index and the cache reader know
// the layout of each row.
IndiceTabela::IndiceTabela(DefinicaoIndice def) : def_(std::move(def))
{
    forma_.textos = int(def_.textos.size());
    forma_.categorias = int(def_.categorias.size());
    forma_.inteiros = int(def_.inteiros.size());
    forma_.numeros = int(def_.numeros.size());
    forma_.colunaOrdem = def_.colunaOrdem;
    // Each order column becomes one bit: columns 1 and 3 give 0b1010, which is 10. Each c must be
    // below 32 for the shift to be defined.
    for (int c : def_.outrasOrdens)
        forma_.outrasOrdens |= 1u << c;
}

IndiceTabela::~IndiceTabela()
{
    // The loader checks parar_ only between blocks, so the join waits for the block or cache read
    // in progress.
    parar_ = true;
    if (carregador_.joinable())
        carregador_.join();
}

// The column list read by every load and look: key as k, stamp as t, then texts, categories,
// integers and numbers. linha reads them back in that order. The list is also part of the cache
// identity, so changing the definition makes old cache files unreadable.
QString IndiceTabela::colunasSql() const
{
    QString s = identificador(def_.chave) + QStringLiteral(" k, ") +
                QString::fromUtf16(kCarimbo).arg(QStringLiteral("AlteradoEm")) + QStringLiteral(" t");
    for (const QStringList* lista : {&def_.textos, &def_.categorias, &def_.inteiros, &def_.numeros})
        for (const QString& c : *lista)
            s += QStringLiteral(", ") + identificador(c);
    return s;
}

// Turns a result row into an index row, reading by position in colunas from desde onward. A null
// value stays nullopt rather than becoming 0 or "". With soChave only the key and stamp are read,
// as deletions carry nothing more.
LinhaIndice IndiceTabela::linha(const Row& r, const QStringList& colunas, int desde, bool soChave) const
{
    LinhaIndice l;
    int i = desde;
    auto valor = [&](int coluna) { return r.value(colunas[coluna]); };
    l.chave = qint32(valor(i++).toLongLong());
    l.carimbo = valor(i++).toLongLong();
    if (soChave)
        return l;
    for (int c = 0; c < forma_.textos; ++c, ++i) {
        const QVariant v = valor(i);
        l.textos.push_back(v.isNull() ? std::nullopt : std::optional<QString>(v.toString()));
    }
    for (int c = 0; c < forma_.categorias; ++c, ++i) {
        const QVariant v = valor(i);
        l.categorias.push_back(v.isNull() ? std::nullopt : std::optional<QString>(v.toString()));
    }
    for (int c = 0; c < forma_.inteiros; ++c, ++i) {
        const QVariant v = valor(i);
        l.inteiros.push_back(v.isNull() ? std::nullopt : std::optional<qint32>(qint32(v.toLongLong())));
    }
    for (int c = 0; c < forma_.numeros; ++c, ++i) {
        const QVariant v = valor(i);
        l.numeros.push_back(v.isNull() ? std::nullopt : std::optional<double>(v.toDouble()));
    }
    return l;
}

void IndiceTabela::iniciar(const ConnectionParams& p)
{
    // exchange makes only the first call start a thread; recomecar clears the flag to allow
    // another.
    if (iniciado_.exchange(true))
        return;
    params_ = p;
    // p is copied into the thread because carregar adjusts its own copy.
    carregador_ = std::thread([this, p] { carregar(p); });
}

namespace {

// What a cache file begins with; a new layout of the file takes a new
// version, so that an older file is read by no one.
constexpr char kMarca[8] = {'T', 'R', 'S', 'I', 'D', 'X', '\r', '\n'};
// Compared on reading; any other value rejects the file as "antigo".
constexpr quint32 kVersaoArquivo = 1;

// A running check of every byte written or read: a file cut or changed
// anywhere no longer matches the check written at its end.
class Conferencia {
public:
    void somar(const void* dados, size_t n)
    {
        // Eight bytes at a time: the writer and the reader pass the same
        // pieces in the same order, so they agree.
        const auto* b = static_cast<const unsigned char*>(dados);
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            quint64 w;
            std::memcpy(&w, b + i, 8);
            // Eight-byte words mixed with the 64-bit FNV prime and a shift, then leftover bytes
            // one at a time.
            h_ = (h_ ^ w) * 0x100000001b3ULL;
            h_ ^= h_ >> 29;
        }
        for (; i < n; ++i)
            h_ = (h_ ^ b[i]) * 0x100000001b3ULL;
    }
    quint64 valor() const { return h_; }

private:
    quint64 h_ = 0xcbf29ce484222325ULL;
};

}  // namespace

// An empty result turns caching off; the file name uses the table's name in lower case, one file
// per table.
QString IndiceTabela::arquivoCache() const
{
    if (pastaCache_.isEmpty())
        return QString();
    return QDir(pastaCache_).filePath(QStringLiteral("indice-%1.cache").arg(def_.tabela.toLower()));
}

IndiceTabela::Origem IndiceTabela::origem() const
{
    std::lock_guard lock(mutex_);
    return origem_;
}

QString IndiceTabela::motivoSemCache() const
{
    std::lock_guard lock(mutex_);
    return motivoSemCache_;
}

// Layout: marker, version, identity length and bytes (identity plus the column list), stamp, the
// index's own data, then the check over all of these.
void IndiceTabela::gravarCache(const IndiceVivo& vivo, const QString& identidade, qint64 carimbo) const
{
    const QString caminho = arquivoCache();
    if (caminho.isEmpty() || !QDir().mkpath(QFileInfo(caminho).absolutePath()))
        return;
    // Written beside and renamed at the end: a workstation turned off while
    // writing keeps the file it had.
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return;
    Conferencia conf;
    // Written in blocks: a million rows are a few calls, not millions.
    std::string bloco;
    bloco.reserve(1 << 20);
    auto despejar = [&] {
        f.write(bloco.data(), qint64(bloco.size()));
        bloco.clear();
    };
    const Escrita escrever = [&](const void* dados, size_t n) {
        conf.somar(dados, n);
        // A piece of 64 KiB or more goes straight to the file, after the buffer is flushed so the
        // order of bytes is kept.
        if (n >= (1u << 16)) {
            despejar();
            f.write(static_cast<const char*>(dados), qint64(n));
            return;
        }
        bloco.append(static_cast<const char*>(dados), n);
        if (bloco.size() >= (1u << 20))
            despejar();
    };
    escrever(kMarca, sizeof kMarca);
    escrever(&kVersaoArquivo, sizeof kVersaoArquivo);
    const QByteArray id = (identidade + u'\n' + colunasSql()).toUtf8();
    const quint32 tamanhoId = quint32(id.size());
    escrever(&tamanhoId, sizeof tamanhoId);
    escrever(id.constData(), size_t(id.size()));
    escrever(&carimbo, sizeof carimbo);
    vivo.gravar(escrever);
    const quint64 conferido = conf.valor();
    // The check itself goes in after conf.valor() was taken, so it does not cover itself; lerCache
    // reads it the same way, outside ler.
    bloco.append(reinterpret_cast<const char*>(&conferido), sizeof conferido);
    despejar();
    if (!f.commit()) {
        qWarning() << "índice de pesquisa: não foi possível gravar" << caminho;
        return;
    }
    // Names, documents and phones of the customers: for this user only.
    QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Reads and validates the cache file, answering null with the reason left in motivoSemCache_. An
// absent file leaves no reason. carimbo receives the stamp the file was written with.
std::unique_ptr<IndiceVivo> IndiceTabela::lerCache(Db& db, const QString& identidade, qint64& carimbo)
{
    (void)db;
    const QString caminho = arquivoCache();
    auto sem = [&](const QString& motivo) {
        std::lock_guard lock(mutex_);
        motivoSemCache_ = motivo;
        return nullptr;
    };
    if (caminho.isEmpty() || !QFile::exists(caminho))
        return sem(QString());
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return sem(QStringLiteral("não abriu"));
    Conferencia conf;
    const Leitura ler = [&](void* dados, size_t n) {
        // A null pointer asks only whether n bytes remain, so the index reader can refuse a size
        // larger than the file before allocating for it.
        if (!dados)  // whether the file still holds n bytes
            return f.size() - f.pos() >= qint64(n);
        if (f.read(static_cast<char*>(dados), qint64(n)) != qint64(n))
            return false;
        conf.somar(dados, n);
        return true;
    };
    char marca[sizeof kMarca];
    quint32 versao = 0;
    if (!ler(marca, sizeof marca) || std::memcmp(marca, kMarca, sizeof kMarca) != 0)
        return sem(QStringLiteral("danificado"));
    if (!ler(&versao, sizeof versao) || versao != kVersaoArquivo)
        return sem(QStringLiteral("antigo"));
    quint32 tamanhoId = 0;
    // An identity larger than 1 MiB is taken as damage rather than allocated.
    if (!ler(&tamanhoId, sizeof tamanhoId) || tamanhoId > (1u << 20))
        return sem(QStringLiteral("danificado"));
    QByteArray id(qsizetype(tamanhoId), Qt::Uninitialized);
    if (!ler(id.data(), tamanhoId))
        return sem(QStringLiteral("danificado"));
    if (id != (identidade + u'\n' + colunasSql()).toUtf8())
        return sem(QStringLiteral("de outro banco"));
    if (!ler(&carimbo, sizeof carimbo))
        return sem(QStringLiteral("danificado"));
    std::unique_ptr<IndiceVivo> vivo = IndiceVivo::ler(forma_, ler);
    const quint64 conferido = conf.valor();
    quint64 gravado = 0;
    // The stored check must match, and nothing may follow it.
    if (!vivo || f.read(reinterpret_cast<char*>(&gravado), sizeof gravado) != qint64(sizeof gravado) || gravado != conferido ||
        !f.atEnd())
        return sem(QStringLiteral("danificado"));
    std::lock_guard lock(mutex_);
    motivoSemCache_.clear();
    return vivo;
}

void IndiceTabela::carregar(ConnectionParams p)
{
    static std::atomic<int> serie{0};
    try {
        // Each loader uses a new connection name from the counter, because Qt connection names
        // must be unique and a reload may start while an older Db of the same table exists.
        Db db(QStringLiteral("indice-%1-%2").arg(def_.tabela).arg(++serie));
        p.connectTimeoutSeconds = std::max(p.connectTimeoutSeconds, 5);
        db.open(p);
        // Which database this is: the server, the database and when its
        // table was made (a database dropped and made again is another).
        QString identidade;
        if (!pastaCache_.isEmpty()) {
            // Identity of server, port, data directory, database and table creation time; a cache
            // file written under any other identity is refused as "de outro banco".
            const Row r = db.first(u"select concat_ws('|', @@hostname, @@port, @@datadir, database(), "
                                   u"(select cast(create_time as char) from information_schema.tables "
                                   u"where table_schema = database() and table_name = ?)) id",
                                   {def_.tabela});
            identidade = r.text(u"id");
        }
        if (!pastaCache_.isEmpty() && !semCache_) {
            qint64 carimbo = 0;
            if (std::unique_ptr<IndiceVivo> vivo = lerCache(db, identidade, carimbo)) {
                int alteradas = 0;
                // What changed since the file was written; past what a look
                // carries, the file is too old and the server is read.
                if (olhar(db, *vivo, carimbo, alteradas)) {
                    // A file that needed many changes is rewritten with the new stamp, so the next
                    // start has less to apply.
                    if (alteradas > kMaisQueUmaOlhada / 10)
                        gravarCache(*vivo, identidade, carimbo);
#if defined(__GLIBC__)
                    malloc_trim(0);
#endif
                    std::lock_guard lock(mutex_);
                    carregado_ = std::move(vivo);
                    carimboCarregado_ = carimbo;
                    origem_ = Origem::Cache;
                    terminou_ = true;
                    return;
                }
                std::lock_guard lock(mutex_);
                // Too many changes since the file: falls through to a full load from the server.
                motivoSemCache_ = QStringLiteral("antigo");
            }
        }
        // Only the load right after recomecar skips the cache; later loads may use it again.
        semCache_ = false;
        // The weights come from the collation of the text column the index orders by.
        std::optional<Dobra> dobra = LerDobra(db, def_.tabela, def_.textos.value(def_.colunaOrdem));
        if (!dobra)
            throw DbError(-1, QStringLiteral("a colação da tabela %1 não serve ao índice de pesquisa").arg(def_.tabela),
                          QString(), QString());
        // What changes from here on is read by the first look after loading.
        const qint64 desde =
            db.scalar(QStringLiteral("select ") + QString::fromUtf16(kCarimbo).arg(QStringLiteral("now(6)"))).toLongLong();
        auto vivo = std::make_unique<IndiceVivo>(forma_, std::move(*dobra));
        // Only an estimate to reserve memory; rows added meanwhile still fit.
        const qint64 estimativa = db.scalar(QStringLiteral("select count(*) from %1").arg(identificador(def_.tabela))).toLongLong();
        vivo->base().reservar(size_t(std::max<qint64>(estimativa, 0)));
        const QString sql = QStringLiteral("select %1 from %2 where %3 > ? order by %3 limit %4")
                                .arg(colunasSql(), identificador(def_.tabela), identificador(def_.chave))
                                .arg(kBloco);
        // Reads in key order, each block starting after the last key read. Starting below every
        // qint32 makes the first block begin at the smallest key. If kBloco were 1000 and the
        // table held 2500 rows, three statements would run, and the last, with 500 rows, would end
        // the loop.
        qint64 depois = std::numeric_limits<qint32>::min();
        for (;;) {
            if (parar_)
                return;
            const Rows bloco = db.query(sql, {depois});
            const QStringList colunas = bloco.empty() ? QStringList() : bloco.front().columns();
            for (const Row& r : bloco) {
                const LinhaIndice l = linha(r, colunas, 0, false);
                vivo->base().acrescentar(l);
                depois = l.chave;
            }
            if (int(bloco.size()) < kBloco)
                break;
        }
        // Rows arrive in key order but are sorted once after everything is in.
        vivo->base().ordenar();
        if (!pastaCache_.isEmpty())
            gravarCache(*vivo, identidade, desde);
#if defined(__GLIBC__)
        // The blocks as read are gone: their memory goes back to the system.
        malloc_trim(0);
#endif
        std::lock_guard lock(mutex_);
        carregado_ = std::move(vivo);
        carimboCarregado_ = desde;
        origem_ = Origem::Servidor;
    } catch (const DbError& e) {
        std::lock_guard lock(mutex_);
        falha_ = e.message();
        qWarning() << "índice de pesquisa de" << def_.tabela << "não carregou:" << e.message();
    } catch (const std::exception& e) {
        std::lock_guard lock(mutex_);
        falha_ = QString::fromUtf8(e.what());
    }
    // Set after the result is in place, so a reader that sees terminou_ also finds carregado_ or
    // falha_.
    terminou_ = true;
}

// Called from the thread that searches. Moves a finished index into vivo_, which only that thread
// touches afterwards. After a failure it reloads once kTentarDeNovoMs have passed since it first
// noticed the failure, counting across calls.
bool IndiceTabela::pronto()
{
    if (vivo_)
        return true;
    if (!terminou_)
        return false;
    std::unique_lock lock(mutex_);
    if (!carregado_) {
        if (!falha_.isEmpty() && iniciado_) {
            if (!desdeAFalha_.isValid())
                desdeAFalha_.start();
            if (desdeAFalha_.elapsed() > kTentarDeNovoMs) {
                desdeAFalha_.invalidate();
                // recomecar takes mutex_ itself, so the lock is released first.
                lock.unlock();
                recomecar();
            }
        }
        return false;
    }
    vivo_ = std::move(carregado_);
    ultimo_ = carimboCarregado_;
    if (carregador_.joinable())
        carregador_.join();
    return true;
}

// Drops the index and starts loading from the server; until pronto answers true again, buscar must
// not be called, since vivo_ is null.
void IndiceTabela::recomecar()
{
    vivo_.reset();
    if (carregador_.joinable())
        carregador_.join();
    // Loading again because more changed than a look carries: the cache
    // file is as old as the index was, so the server is read.
    semCache_ = true;
    {
        std::lock_guard lock(mutex_);
        carregado_.reset();
        falha_.clear();
    }
    terminou_ = false;
    iniciado_ = false;
    iniciar(params_);
}

// Polls every 5 ms until the loader finishes or ms pass, then tries to take the index; 0 only
// checks.
bool IndiceTabela::esperar(int ms)
{
    QElapsedTimer t;
    t.start();
    while (!terminou_ && t.elapsed() < ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return pronto();
}

QString IndiceTabela::falha() const
{
    std::lock_guard lock(mutex_);
    return falha_;
}

// Applies the changes since the last look. False while no index is ready, or when a reload had to
// start.
bool IndiceTabela::atualizar(Db& db)
{
    if (!pronto())
        return false;
    if (!olhar(db, *vivo_, ultimo_, ultimasAlteradas_)) {
        recomecar();  // the server answers until it is loaded again
        return false;
    }
    return true;
}

// Reads the rows changed and deleted since ultimo less kJanelaUs and applies them to vivo. Rows
// near the boundary of the last look are read again. False, with vivo and ultimo untouched, when
// more than kMaisQueUmaOlhada rows changed. Otherwise ultimo moves to the server's time of this
// look, and alteradasAgora receives what aplicar answers.
bool IndiceTabela::olhar(Db& db, IndiceVivo& vivo, qint64& ultimo, int& alteradasAgora) const
{
    const qint64 desde = ultimo - kJanelaUs;
    // Splits the stamp for kMomento: 1700000000123456 gives 1700000000 seconds and 123456
    // microseconds.
    const qint64 segundos = desde / 1'000'000, micros = desde % 1'000'000;
    QString nulos;
    // Null columns pad the deletion and time rows to the width of the first select, as union
    // requires.
    for (int i = 0; i < forma_.textos + forma_.categorias + forma_.inteiros + forma_.numeros; ++i)
        nulos += QStringLiteral(", null");
    // The rows changed and deleted since a little before the last look, and
    // the moment of this look (the next one starts from there).
    const QString sql = QStringLiteral("(select 0 x, %1 from %2 where AlteradoEm >= %3 limit %7) "
                                       "union all (select 1, chave, %4%5 from registro_exclusao "
                                       "where tabela = ? and quando >= %3) "
                                       "union all (select 2, 0, %6%5)")
                            .arg(colunasSql(), identificador(def_.tabela), QString::fromUtf16(kMomento),
                                 QString::fromUtf16(kCarimbo).arg(QStringLiteral("quando")), nulos,
                                 QString::fromUtf16(kCarimbo).arg(QStringLiteral("now(6)")))
                            .arg(kMaisQueUmaOlhada + 1);
    // The five values follow the placeholders in order: the moment twice, around the table name.
    const Rows rows = db.query(sql, {segundos, micros, def_.tabela, segundos, micros});
    std::vector<LinhaIndice> alteradas;
    std::vector<std::pair<qint32, qint64>> excluidas;
    qint64 agora = 0;
    const QStringList colunas = rows.empty() ? QStringList() : rows.front().columns();
    for (const Row& r : rows) {
        const qint64 tipo = r.integer(u"x");
        if (tipo == 2) {
            // The time row carries now(6) as its stamp, in the third column, t.
            agora = r.value(colunas[2]).toLongLong();
            continue;
        }
        const bool exclusao = tipo == 1;
        // The row after its first column ("x"); a deletion has only its key.
        LinhaIndice l = linha(r, colunas, 1, exclusao);
        if (exclusao)
            excluidas.emplace_back(l.chave, l.carimbo);
        else
            alteradas.push_back(std::move(l));
    }
    if (alteradas.size() > size_t(kMaisQueUmaOlhada))
        return false;
    // Deletions go to aplicar in the order they happened.
    std::sort(excluidas.begin(), excluidas.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    alteradasAgora = vivo.aplicar(alteradas, excluidas);
    if (agora > 0)
        ultimo = agora;
    return true;
}

// Requires pronto to have answered true: vivo_ is used without a check.
RespostaIndice IndiceTabela::buscar(const ConsultaIndice& c) const { return vivo_->buscar(c); }
