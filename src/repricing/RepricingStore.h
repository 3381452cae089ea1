#pragma once
// Every statement of repricing: the quotations, the products a repricing
// picks (with the product list's filter semantics), the batches applied and
// undone a chunk at a time, and the price history.
//
// A batch writes a chunk of products per transaction, in key order, and
// records after each chunk how far it got in that same transaction: a sale at
// another workstation waits at most for one chunk's locks, which are taken
// only after the chunk was read and reckoned and last about alvoBlocoMs; a
// run cut at any point (cancelled, workstation off, server lost) continues,
// or is undone, from what the database holds.

#include "Db.h"
#include "reajuste.h"

#include <QElapsedTimer>
#include <QStringList>
#include <functional>
#include <optional>

// The components of a quotation, as stored.
namespace componente {
inline const QString Ouro = QStringLiteral("OURO");
inline const QString Banho = QStringLiteral("BANHO");
inline const QString MaoDeObra = QStringLiteral("MAODEOBRA");
}  // namespace componente

struct FiltroReajuste {
    std::optional<int> departamento;  // its sections, as the product list filters it
    std::optional<int> secao;         // wins over the department
    std::optional<int> marca;
    std::optional<int> fornecedor;
    QString texto;                    // the description contains it
    bool soComEstoque = false;
};

struct RegraReajuste {
    FiltroReajuste filtro;
    reajuste::Variacao variacao;
    QStringList colunas;  // price columns of cadprod, among colunasDePreco()
    reajuste::Arredondamento arredondamento = reajuste::Arredondamento::Centavo;
};

// One product of a preview page: each chosen column's old price and what the
// rule makes of it.
struct LinhaPrevia {
    int codprod = 0;
    QString descricao;
    reajuste::Indices indices;
    std::vector<std::optional<Decimal>> antigos;  // in the rule's column order
    std::vector<reajuste::Calculo> calculos;
};

// Count and totals of what a rule picks, over every product it picks.
struct ResumoReajuste {
    qint64 produtos = 0;     // picked by the filters
    qint64 reajustados = 0;  // at least one price changes
    qint64 semIndices = 0;   // all indices zero: left alone
    qint64 semPreco = 0;     // a chosen column without price (counted per product)
    qint64 negativos = 0;    // a price would reach zero or below: left alone (per product)
    qint64 excessivos = 0;   // a price would not fit its column: left alone (per product)
    std::vector<Decimal> totalAntigo, totalNovo;  // per column, over the prices that change
};

// Where a chunk's time went, in microseconds: benchmarks report it.
struct TemposBloco {
    qint64 leitura = 0;    // the chunk's rows read, new prices computed
    qint64 trava = 0;      // the rows locked
    qint64 precos = 0;     // the prices written
    qint64 historico = 0;  // the history written
    qint64 commit = 0;     // the progress written and committed
    qint64 travado = 0;    // from the lock of the rows to the commit's end
};

// What one chunk did.
struct PassoLote {
    int produtos = 0;  // products read in the chunk
    int precos = 0;    // prices written
    bool fim = false;  // nothing after it: the batch is done (or undone)
    int ultimaChave = 0;  // the chunk's last key (the one before it when empty)
    TemposBloco tempos;
};

// A price a batch changed that someone else changed again before the undo:
// the undo leaves it as it is.
struct AlteradoDepois {
    int codprod = 0;
    QString descricao;
    QString coluna;
    Decimal precoDoLote;
    std::optional<Decimal> precoAtual;  // none: the product is gone
};

class RepricingStore {
public:
    explicit RepricingStore(Db& db) : db_(db) {}
    Db& db() { return db_; }

    // The price columns a batch may write, with their captions, in screen order.
    static const std::vector<std::pair<QString, QString>>& colunasDePreco();
    static bool colunaDePreco(const QString& coluna);

    // Quotations: the last value of each component and the one before it
    // (none when there is no such row), a list of the latest changes, and a
    // change of several components (component -> value) stored as one row each.
    std::optional<Decimal> cotacao(const QString& comp, int anteriores = 0);
    Row ultimaCotacao(const QString& comp);  // valor, DataHora, Usuario; empty when none
    Rows historicoCotacoes(int limite);
    void gravarCotacoes(const std::vector<std::pair<QString, Decimal>>& valores, int codusuario, const QString& usuario);

    // Lookups of the filters.
    Rows departamentos();
    Rows secoes(std::optional<int> departamento);
    Rows marcas();
    Row fornecedor(int codfornec);

    // Preview: the products the rule picks after the key `aposChave`, in key
    // order, at most `limite`; the server stops after kLimitePreviaMs.
    std::vector<LinhaPrevia> pagina(const RegraReajuste& r, int aposChave, int limite);
    // Count and totals over every product picked, read a chunk at a time;
    // continuar is told how many were read and answers false to stop (the
    // summary then stays incomplete: nullopt).
    std::optional<ResumoReajuste> resumo(const RegraReajuste& r, const std::function<bool(qint64)>& continuar = {});

    // Batches. A new batch records the rule; aplicarBloco writes the next
    // chunk of it; desfazerBloco puts back the next chunk of its prices where
    // they still hold the batch's price.
    int criarLote(const RegraReajuste& r, int codusuario, const QString& usuario);
    RegraReajuste regraDoLote(int codlote);
    Row lote(int codlote);
    Rows lotes(int limite);
    PassoLote aplicarBloco(int codlote, int codusuario, const QString& usuario);
    PassoLote desfazerBloco(int codlote, int codusuario, const QString& usuario);
    // A cancel by the user: the batch stays resumable.
    void interromper(int codlote);
    // After an undo: the batch's prices that someone else changed meanwhile.
    std::vector<AlteradoDepois> alteradosDepois(int codlote);

    // The price history of one product, latest first.
    Rows historicoDoProduto(int codprod);

    // One repricing or undo at a time across the installation: held while a
    // batch runs, it tells a running batch from one that was cut.
    bool tomarVez();
    void liberarVez();
    bool alguemReajustando();

    // Products per chunk: every chunk's size while alvoBlocoMs is 0; the
    // largest chunk otherwise, each one then sized by the pace of the one
    // before (this store's first is kPrimeiroBloco) so that an applied chunk
    // keeps its rows locked about alvoBlocoMs (an undone one lasts about
    // kFatorDesfazer times that).
    int tamanhoDoBloco = 500;
    int alvoBlocoMs = 0;
    // A rest before each chunk applied, as a share (%) of the time the last
    // one took: a steady stream of chunks keeps the server's disk so busy
    // that other stations' statements stall on it, rows locked or not.
    int folgaPct = 0;
    static constexpr int kPrimeiroBloco = 100;
    static constexpr int kMenorBloco = 20;
    static constexpr int kFatorDesfazer = 4;  // an undone chunk is sized for this many times alvoBlocoMs
    static constexpr int kLimitePreviaMs = 5000;

    // Called between a chunk's plain read and the lock of its rows, so that a
    // test can change a row in that window.
    std::function<void()> entreLeituraETrava;

private:
    int bloco() const;
    void medirBloco(int tamanho, qint64 decorridoMs, int fator = 1);
    int blocoAtual_ = 0;  // the next chunk's size when sized by time; 0 before the first
    qint64 ultimoBlocoMs_ = 0;  // how long the last chunk applied took, and since when it is over
    QElapsedTimer desdeUltimo_;
    static RegraReajuste regraDe(const Row& lote);
    QString condicoes(const FiltroReajuste& f, Params& params);
    Db& db_;
};
