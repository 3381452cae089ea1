#pragma once
// A table's search index as one workstation keeps it (see IndiceTexto.h):
// loaded in the background at start on a connection of its own, then kept
// up to date before each search with one statement that reads the rows
// changed since the last look (their AlteradoEm) and the rows deleted
// (registro_exclusao). Until it is ready the screens keep using the
// server's own statements.
//
// Everything but the loading runs on the thread that owns the screens.

#include "Db.h"
#include "IndiceTexto.h"

#include <QElapsedTimer>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// The folding of the server's collation for a column, as one table of
// weights read in one statement. Empty when the collation does not weigh
// each character on its own (expansions such as "ß" = "ss"): an index could
// not find what LIKE finds, and the server's statements serve.
std::optional<Dobra> LerDobra(Db& db, const QString& tabela, const QString& coluna);

// The rows of a selection for these keys, in the keys' order, in one
// statement. `selecao` ends where its condition goes ("... where "); the
// key column (as the selection names it, e.g. "p.codprod") comes from code
// and its value is read back from the result column `colunaResultado`.
// A key no longer on the server is simply missing.
Rows LinhasPorChave(Db& db, const QString& selecao, const QString& colunaChave, const QString& colunaResultado,
                    const std::vector<qint32>& chaves);

// Records that a row of an indexed table was deleted, so that every
// workstation's index drops it. Call it inside the deletion's transaction.
void RegistrarExclusao(Db& db, const QString& tabela, qint64 chave);

// Which columns of which table. Names come from code, never from input.
struct DefinicaoIndice {
    QString tabela;
    QString chave;           // integer primary key
    QStringList textos;      // searched ("contains" / "begins with")
    QStringList categorias;  // few values, filtered by equality
    QStringList inteiros;    // filtered by equality
    QStringList numeros;     // filtered by comparison
    int colunaOrdem = 0;     // the text column the lists are ordered by
    std::vector<int> outrasOrdens;  // text columns other lists are ordered by
};

class IndiceTabela {
public:
    explicit IndiceTabela(DefinicaoIndice def);
    ~IndiceTabela();
    IndiceTabela(const IndiceTabela&) = delete;
    IndiceTabela& operator=(const IndiceTabela&) = delete;

    const DefinicaoIndice& definicao() const { return def_; }

    // Starts loading on a connection of its own with these parameters.
    // Calling it again while loading or loaded does nothing.
    void iniciar(const ConnectionParams& p);
    // The folder where this workstation keeps the loaded index (before
    // iniciar): the next start reads the file, when it came from the same
    // server and database, and reads from the server only what changed
    // since; a file of another database, of an older format, cut or
    // damaged is ignored and written again after loading.
    void usarCache(const QString& pasta) { pastaCache_ = pasta; }
    QString arquivoCache() const;
    // How the last loading went, for tests and benchmarks.
    enum class Origem { Nenhuma, Servidor, Cache };
    Origem origem() const;
    // Why the cache file was not used (empty when it was, or there was none).
    QString motivoSemCache() const;
    // Whether it can answer (loaded; the first call after loading takes the
    // loaded index over). Never waits. A loading that failed (the server was
    // away) is started again by itself after a minute.
    bool pronto();
    // For tests and benchmarks: waits for the loading, up to `ms`.
    bool esperar(int ms);
    // Why loading failed; empty while loading or when it worked.
    QString falha() const;

    // Reads what changed on the server since the last look (one statement)
    // and applies it; answers whether the index can answer now. After a
    // change of more rows than a look should carry (a price change of the
    // whole catalogue), the index loads again in the background and the
    // server answers meanwhile. Throws DbError.
    bool atualizar(Db& db);
    RespostaIndice buscar(const ConsultaIndice& c) const;
    quint16 codigoCategoria(int col, QStringView valor) const { return vivo_->codigoCategoria(col, valor); }
    // A text folded as the index folds it.
    std::string dobrar(QStringView texto) const { return vivo_->dobra().dobrar(texto); }

    // Figures for the benchmarks.
    size_t memoria() const { return vivo_ ? vivo_->memoria() : 0; }
    int linhas() const { return vivo_ ? vivo_->linhas() : 0; }
    int ultimasAlteradas() const { return ultimasAlteradas_; }

    // How far back each look reads again: a change whose transaction took
    // longer than this to commit after its statement would be missed.
    static constexpr qint64 kJanelaUs = 5'000'000;
    // Rows read per statement while loading (the block's rows, as read, take
    // more memory than the index keeps of them).
    static constexpr int kBloco = 10'000;
    // Past this many changed rows in one look, loading again is cheaper.
    static constexpr int kMaisQueUmaOlhada = 20'000;

private:
    QString colunasSql() const;
    // A row as read: key and stamp from column `desde` on, then the values.
    LinhaIndice linha(const Row& r, const QStringList& colunas, int desde, bool soChave) const;
    void carregar(ConnectionParams p);
    // The index from the cache file, when it is this database's; null (and
    // the reason in motivoSemCache_) otherwise.
    std::unique_ptr<IndiceVivo> lerCache(Db& db, const QString& identidade, qint64& carimbo);
    void gravarCache(const IndiceVivo& vivo, const QString& identidade, qint64 carimbo) const;
    // Reads what changed since `ultimo` and applies it to `vivo`, moving
    // `ultimo` on; false (nothing applied) when more changed than a look
    // should carry.
    bool olhar(Db& db, IndiceVivo& vivo, qint64& ultimo, int& alteradas) const;
    // Drops what was loaded or failed and loads again in the background.
    void recomecar();

    DefinicaoIndice def_;
    FormaIndice forma_;
    std::unique_ptr<IndiceVivo> vivo_;  // the screens' thread only

    mutable std::mutex mutex_;
    std::unique_ptr<IndiceVivo> carregado_;  // handed over by the loader
    qint64 carimboCarregado_ = 0;
    QString falha_;
    std::thread carregador_;
    std::atomic<bool> iniciado_{false};
    std::atomic<bool> parar_{false};
    std::atomic<bool> terminou_{false};
    ConnectionParams params_;
    QElapsedTimer desdeAFalha_;
    static constexpr qint64 kTentarDeNovoMs = 60'000;

    QString pastaCache_;
    Origem origem_ = Origem::Nenhuma;  // under mutex_
    QString motivoSemCache_;           // under mutex_
    bool semCache_ = false;            // the next loading reads the server (the file was too old)

    qint64 ultimo_ = 0;  // the server's time at the last look (microseconds)
    int ultimasAlteradas_ = 0;
};
