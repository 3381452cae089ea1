#pragma once
// A table's searchable columns held in memory, so that "contains" searches
// over a million rows answer in milliseconds: the server cannot use an index
// for LIKE '%text%' and walks every row.
//
// Texts are kept folded the way the server's collation compares them (one
// weight per character, read from the server: see Dobra), so that a search
// here finds exactly the rows LIKE finds there. The folded weights are
// written as UTF-8, which keeps them byte-comparable in weight order and
// makes a byte search a character search; each value ends with a 0xFF byte,
// which UTF-8 never contains, so no match runs from one row into the next.
//
// The rows are kept in the list's order (the order column, then the key), so
// the first page of a common text is found after a few hundred rows, and a
// rare one after one pass of memmem over the column.
//
// Rows that change are not moved in place: the old row is marked dead and
// the new one goes to a small second index (`Recentes`), merged into every
// answer in order; when that one grows, both are rebuilt as one.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// How the server's collation weighs each character.
class Dobra {
public:
    // Without the server's table: upper case of the character without its
    // accents; good for tests of the structure, not for comparing with LIKE.
    Dobra();
    // pesos[c] is the weight of the BMP character c; every character beyond
    // the BMP weighs `suplementar`.
    Dobra(std::vector<char16_t> pesos, char16_t suplementar);

    void dobrar(QStringView s, std::string& out) const;
    std::string dobrar(QStringView s) const;

    const std::vector<char16_t>& pesos() const { return pesos_; }
    char16_t suplementar() const { return suplementar_; }

private:
    std::vector<char16_t> pesos_;
    char16_t suplementar_ = 0xFFFD;
};

// A folded value without the blanks around it, as the server's TRIM leaves it.
std::string_view SemBrancos(std::string_view t);

// One row as the loader reads it, before folding.
struct LinhaIndice {
    qint32 chave = 0;
    qint64 carimbo = 0;  // when it last changed, in microseconds
    std::vector<std::optional<QString>> textos;
    std::vector<std::optional<QString>> categorias;
    std::vector<std::optional<qint32>> inteiros;
    std::vector<std::optional<double>> numeros;
};

// The values of the category columns, coded the same way in the two parts
// of an index, so that a filter compares small numbers.
struct Dicionarios {
    std::vector<std::vector<std::string>> valores;  // per column: code - 1 -> folded value
    std::vector<std::unordered_map<std::string, quint16>> codigos;
};

// Where a cache file's bytes go and come from; a Leitura answers false
// when the file has fewer bytes than asked.
using Escrita = std::function<void(const void* dados, size_t n)>;
using Leitura = std::function<bool(void* dados, size_t n)>;

struct FormaIndice {
    int textos = 0;
    int categorias = 0;
    int inteiros = 0;
    int numeros = 0;
    int colunaOrdem = 0;  // the text column the list is ordered by (then the key)
    // Other text columns some list is ordered by (bit per column): the index
    // keeps its rows in those orders too, so that a common text finds its
    // first page without sorting every match.
    quint32 outrasOrdens = 0;
};

class IndiceTexto {
public:
    static constexpr qint32 kNulo = std::numeric_limits<qint32>::min();
    static constexpr quint16 kCategoriaNula = 0;

    IndiceTexto(FormaIndice forma, const Dobra* dobra, Dicionarios* dicionarios);

    // Loading: rows in any order, then ordenar() once.
    void acrescentar(const LinhaIndice& l);
    void ordenar();
    // A row of another index of the same shape and dictionaries, as it is.
    void copiar(const IndiceTexto& de, int e);
    void reservar(size_t linhas);

    int tamanho() const { return int(chaves_.size()); }
    qint32 chave(int e) const { return chaves_[size_t(e)]; }
    qint64 carimbo(int e) const { return carimbos_[size_t(e)]; }
    bool vivo(int e) const { return vivos_[size_t(e)]; }
    void matar(int e);
    int vivos() const { return vivos_n_; }

    // Filter values of a row.
    bool textoNulo(int col, int e) const { return (nulos_[size_t(e)] >> col) & 1u; }
    std::string_view texto(int col, int e) const;
    quint16 categoria(int col, int e) const { return categorias_[size_t(col)][size_t(e)]; }
    qint32 inteiro(int col, int e) const { return inteiros_[size_t(col)][size_t(e)]; }
    float numero(int col, int e) const { return numeros_[size_t(col)][size_t(e)]; }
    // The code of a category value as this index holds it (folded, trailing
    // blanks ignored as the server's "=" ignores them); 0xFFFF when no row
    // has it (so an equality never matches).
    quint16 codigoCategoria(int col, QStringView valor) const;

    // Where a key is; -1 when absent or dead.
    int posicao(qint32 chave) const;
    // The rows (dead ones included) in the order of text column `col`
    // (one of outrasOrdens), or of the key for -2.
    const std::vector<qint32>& emOrdem(int col) const;
    // Whether row e matches the text in any of the columns.
    bool bate(int e, const std::vector<int>& colunas, std::string_view agulha, bool prefixo) const;

    // The rows whose text column `col` holds `agulha` (already folded):
    // anywhere, or at its start. An empty needle matches every row whose
    // column is not null. Rows come in the index's order, dead ones included.
    class Cursor {
    public:
        Cursor(const IndiceTexto& idx, int col, std::string_view agulha, bool prefixo);
        int proximo();  // -1 at the end

    private:
        const IndiceTexto& idx_;
        int col_;
        std::string_view agulha_;
        bool prefixo_;
        size_t pos_ = 0;
        int e_ = 0;
        bool linhaALinha_ = false;  // testing each row instead of memmem over the column
        int seguidas_ = 0;          // matches found in consecutive rows
        int faltas_ = 0;            // rows tested without a match
    };

    // Order of two rows (of this or another index of the same shape) by the
    // text column `col` as the server's ORDER BY puts them: null first,
    // trailing blanks ignored; then by key.
    static int comparar(const IndiceTexto& a, int ea, const IndiceTexto& b, int eb, int col);

    size_t memoria() const;

    // The part written to a cache file, and read back straight into its
    // arrays (no copy of the whole in between); ler answers false when the
    // bytes are not a whole part of this shape.
    void gravar(const Escrita& escrever) const;
    bool ler(const Leitura& ler);

private:
    struct Coluna {
        std::string bytes;
        std::vector<quint32> inicio;  // one per row, plus the end
    };
    FormaIndice forma_;
    const Dobra* dobra_;
    std::vector<qint32> chaves_;
    std::vector<qint64> carimbos_;
    std::vector<bool> vivos_;
    int vivos_n_ = 0;
    std::vector<quint16> nulos_;  // bit per text column (16 at most)
    std::vector<Coluna> textos_;
    std::vector<std::vector<quint16>> categorias_;
    Dicionarios* dic_;
    std::vector<std::vector<qint32>> inteiros_;
    std::vector<std::vector<float>> numeros_;  // filters compare them with 0 only
    std::vector<qint32> porChave_;  // the live rows in the order of their keys
    bool porChaveValido_ = false;
    std::vector<std::vector<qint32>> ordens_;  // per text column of outrasOrdens
    friend class IndiceVivo;
    void construirOrdens();
    std::string dobrado_;  // scratch
    void indexarChaves();
};

// What a search asks.
struct ConsultaIndice {
    std::vector<int> colunas;  // the text is looked for in any of these (empty: every row)
    // Rows where one of these columns is not null are candidates whatever
    // they hold (the filter then decides): for a text looked for across
    // columns, which no single column holds.
    std::vector<int> candidatas;
    QString texto;
    bool prefixo = false;
    // The row passes the other filters (row of `indice`).
    std::function<bool(const IndiceTexto& indice, int e)> aceita;
    // Order: -1 the index's own; >= 0 another text column (then the key); -2 the key.
    int ordem = -1;
    int inicio = 0;
    int limite = 200;
    bool contar = true;
};

struct RespostaIndice {
    std::vector<qint32> chaves;  // the page, in order
    qint64 total = -1;           // every match; -1 when not counted
    bool haMais = false;         // more rows after the page
};

// The index of a table as a workstation keeps it: a big ordered part loaded
// once and a small part of the rows changed since, merged in every answer.
class IndiceVivo {
public:
    IndiceVivo(FormaIndice forma, Dobra dobra);

    IndiceTexto& base() { return base_; }
    const Dobra& dobra() const { return dobra_; }

    // Rows changed or added, and rows deleted (key, when), as read from the
    // server since the last look; a row the index already holds as new or
    // newer is left alone, so reading the same change twice is harmless.
    // Answers how many rows changed in the index.
    int aplicar(const std::vector<LinhaIndice>& alteradas, const std::vector<std::pair<qint32, qint64>>& excluidas);
    // Rows held, alive.
    int linhas() const { return base_.vivos() + recentes_.vivos(); }
    quint16 codigoCategoria(int col, QStringView valor) const { return base_.codigoCategoria(col, valor); }

    RespostaIndice buscar(const ConsultaIndice& c) const;
    // Past how many matches a search in another order walks that order
    // instead of sorting the matches (smaller in tests, to reach both ways).
    void limiteDePoucas(size_t n) { poucas_ = n; }

    size_t memoria() const { return base_.memoria() + recentes_.memoria(); }

    // The whole index (folding, dictionaries, both parts) to a cache file,
    // and back: null when the bytes are not a whole index of this shape.
    void gravar(const Escrita& escrever) const;
    static std::unique_ptr<IndiceVivo> ler(FormaIndice forma, const Leitura& ler);

private:
    void refazerRecentes();
    void juntar();
    FormaIndice forma_;
    Dobra dobra_;
    std::unique_ptr<Dicionarios> dic_;
    IndiceTexto base_;
    IndiceTexto recentes_;
    std::vector<LinhaIndice> linhasRecentes_;  // the rows of recentes_, to rebuild it
    size_t poucas_ = 20000;
};
