/*
 * Holds rows as column arrays for fast text search and answers paged queries over them. Dobra
 * folds text to unaccented upper-case UTF-8. IndiceTexto keeps one part's rows sorted on its order
 * column, with optional extra orders and a key index, and its Cursor finds matches by binary
 * search, row tests or memmem. IndiceVivo pairs a large base part with a small recent part rebuilt
 * on each change, kills replaced base rows, merges the parts past 5000 recent rows and merges
 * their matches per query. Both parts share one folding table and dictionary, and everything saves
 * to and reloads from a cache file.
 */
#include "IndiceTexto.h"

#include <QChar>
#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

// The end mark after every text value: utf8 emits no byte above 0xEF, so folded text never holds
// 0xFF, a folded needle cannot match across two values, and a null value's empty span matches no
// non-empty needle.
constexpr char kFim = char(0xFF);

// Encodes a single UTF-16 unit as 1 to 3 bytes; dobrar has already mapped each surrogate pair to
// one weight.
void utf8(char16_t w, std::string& out)
{
    if (w < 0x80) {
        out.push_back(char(w));
    } else if (w < 0x800) {
        out.push_back(char(0xC0 | (w >> 6)));
        out.push_back(char(0x80 | (w & 0x3F)));
    } else {
        out.push_back(char(0xE0 | (w >> 12)));
        out.push_back(char(0x80 | ((w >> 6) & 0x3F)));
        out.push_back(char(0x80 | (w & 0x3F)));
    }
}

// Compares as the server's PAD SPACE collations do: the shorter value is
// taken as padded with blanks.
int compararPad(std::string_view a, std::string_view b)
{
    // Bytes compare as unsigned, so bytes of accented text above 0x7F sort after ASCII.
    const size_t n = std::min(a.size(), b.size());
    const int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
    if (c != 0)
        return c < 0 ? -1 : 1;
    const std::string_view resto = a.size() > n ? a.substr(n) : b.substr(n);
    const int sinal = a.size() > n ? 1 : -1;
    for (char ch : resto) {
        if (ch == ' ')
            continue;
        // The longer value's tail decides: "AB\t" against "AB" has the tail "\t", below blank, so
        // it is lower; "AB " against "AB" is equal.
        return (static_cast<unsigned char>(ch) < 0x20) ? -sinal : sinal;
    }
    return 0;
}

// Category values lose trailing blanks so that "ABC" and "ABC  " share one code, as they compare
// equal under compararPad.
std::string semBrancosNoFim(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

}  // namespace

// Trims only ' ', not tabs or other white space.
std::string_view SemBrancos(std::string_view t)
{
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    return t;
}

// ---------------------------------------------------------------- Dobra

Dobra::Dobra()
{
    // One weight per BMP unit: a character with a canonical decomposition takes its first part,
    // the base letter, then upper case, so 'é', 'É' and 'e' all fold to 'E'.
    pesos_.resize(0x10000);
    for (char32_t c = 0; c < 0x10000; ++c) {
        const QChar ch{char16_t(c)};
        QString d = ch.decomposition();
        QChar base = (!d.isEmpty() && ch.decompositionTag() == QChar::Canonical) ? d.at(0) : ch;
        pesos_[c] = base.toUpper().unicode();
    }
}

Dobra::Dobra(std::vector<char16_t> pesos, char16_t suplementar) : pesos_(std::move(pesos)), suplementar_(suplementar)
{
    // The table ends with exactly 0x10000 entries; a short one is filled with U+FFFD, so every
    // unit can be looked up.
    pesos_.resize(0x10000, 0xFFFD);
}

void Dobra::dobrar(QStringView s, std::string& out) const
{
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i].unicode();
        // A valid surrogate pair is one character and folds to the single suplementar_ weight; a
        // lone surrogate is looked up like any other unit.
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(s[i + 1].unicode())) {
            ++i;
            utf8(suplementar_, out);
        } else {
            utf8(pesos_[u], out);
        }
    }
}

std::string Dobra::dobrar(QStringView s) const
{
    std::string out;
    // One byte per unit is reserved, enough when every unit folds to ASCII.
    out.reserve(size_t(s.size()));
    dobrar(s, out);
    return out;
}

// ---------------------------------------------------------------- IndiceTexto

IndiceTexto::IndiceTexto(FormaIndice forma, const Dobra* dobra, Dicionarios* dicionarios)
    : forma_(forma), dobra_(dobra), dic_(dicionarios)
{
    // Each text column starts with offset 0: after r rows inicio has r + 1 entries and value e
    // spans inicio[e] up to inicio[e+1] - 1, the last byte being kFim.
    textos_.resize(size_t(forma.textos));
    for (Coluna& c : textos_)
        c.inicio.push_back(0);
    categorias_.resize(size_t(forma.categorias));
    inteiros_.resize(size_t(forma.inteiros));
    numeros_.resize(size_t(forma.numeros));
    // The dictionaries are shared by both parts of an IndiceVivo and only grow, so a code means
    // the same value in either part.
    if (dic_->valores.size() < size_t(forma.categorias)) {
        dic_->valores.resize(size_t(forma.categorias));
        dic_->codigos.resize(size_t(forma.categorias));
    }
}

void IndiceTexto::reservar(size_t linhas)
{
    chaves_.reserve(linhas);
    carimbos_.reserve(linhas);
    nulos_.reserve(linhas);
    for (Coluna& c : textos_)
        c.inicio.reserve(linhas + 1);
    for (auto& v : categorias_)
        v.reserve(linhas);
    for (auto& v : inteiros_)
        v.reserve(linhas);
    for (auto& v : numeros_)
        v.reserve(linhas);
}

void IndiceTexto::acrescentar(const LinhaIndice& l)
{
    chaves_.push_back(l.chave);
    carimbos_.push_back(l.carimbo);
    vivos_.push_back(true);
    ++vivos_n_;
    quint16 nulos = 0;
    for (int c = 0; c < forma_.textos; ++c) {
        Coluna& col = textos_[size_t(c)];
        // A row with fewer values than the shape has nulls in the missing columns.
        const auto& v = size_t(c) < l.textos.size() ? l.textos[size_t(c)] : std::optional<QString>();
        // The test assumes the worst case of 3 bytes per UTF-16 unit plus the mark; up to 1000
        // rows the string grows by its own policy.
        if (v && col.bytes.size() + size_t(v->size()) * 3 + 1 > col.bytes.capacity() && chaves_.size() > 1000) {
            // Grown to what the rows reserved for will need at the size of
            // the rows so far (and a little more), not doubled: at a million
            // rows doubling leaves tens of megabytes unused.
            const size_t linhas = std::max(chaves_.capacity(), chaves_.size() + chaves_.size() / 8);
            // Example: 2000 rows in 60000 bytes with room reserved for 10000 rows reserve 30 *
            // 10000 * 21 / 20 = 315000 bytes.
            const size_t previsto = col.bytes.size() / chaves_.size() * linhas * 21 / 20;
            col.bytes.reserve(std::max(previsto, col.bytes.size() + col.bytes.size() / 8 + size_t(v->size()) * 3 + 1));
        }
        if (v)
            dobra_->dobrar(*v, col.bytes);
        else
            nulos = quint16(nulos | (1u << c));
        col.bytes.push_back(kFim);
        col.inicio.push_back(quint32(col.bytes.size()));
    }
    nulos_.push_back(nulos);
    for (int c = 0; c < forma_.categorias; ++c) {
        const auto& v = size_t(c) < l.categorias.size() ? l.categorias[size_t(c)] : std::optional<QString>();
        quint16 codigo = kCategoriaNula;
        if (v) {
            // Folded and trimmed exactly as codigoCategoria does, so a filter value finds the code
            // stored here.
            std::string d = semBrancosNoFim(dobra_->dobrar(*v));
            auto& codigos = dic_->codigos[size_t(c)];
            auto it = codigos.find(d);
            if (it == codigos.end()) {
                auto& valores = dic_->valores[size_t(c)];
                // Past 65,534 distinct values the column is no category; the
                // last code is then shared (filters on it see every such row).
                codigo = quint16(std::min<size_t>(valores.size() + 1, 0xFFFE));
                if (valores.size() + 1 < 0xFFFE) {
                    valores.push_back(d);
                    codigos.emplace(std::move(d), codigo);
                }
            } else {
                codigo = it->second;
            }
        }
        categorias_[size_t(c)].push_back(codigo);
    }
    for (int c = 0; c < forma_.inteiros; ++c) {
        const auto& v = size_t(c) < l.inteiros.size() ? l.inteiros[size_t(c)] : std::optional<qint32>();
        inteiros_[size_t(c)].push_back(v ? *v : kNulo);
    }
    for (int c = 0; c < forma_.numeros; ++c) {
        const auto& v = size_t(c) < l.numeros.size() ? l.numeros[size_t(c)] : std::optional<double>();
        // Numbers are kept as float, and a null number as 0.
        numeros_[size_t(c)].push_back(v ? float(*v) : 0.0f);
    }
    // Any added row invalidates the key index; posicao and emOrdem(-2) rebuild it on demand.
    porChaveValido_ = false;
}

// The source must have this shape and these dictionaries, since folded bytes and category codes
// are copied unchanged; the copy is alive whatever its state in de, so callers skip dead rows
// themselves.
void IndiceTexto::copiar(const IndiceTexto& de, int e)
{
    const size_t i = size_t(e);
    chaves_.push_back(de.chaves_[i]);
    carimbos_.push_back(de.carimbos_[i]);
    vivos_.push_back(true);
    ++vivos_n_;
    nulos_.push_back(de.nulos_[i]);
    for (int c = 0; c < forma_.textos; ++c) {
        const std::string_view t = de.texto(c, e);
        Coluna& col = textos_[size_t(c)];
        col.bytes.append(t);
        col.bytes.push_back(kFim);
        col.inicio.push_back(quint32(col.bytes.size()));
    }
    for (int c = 0; c < forma_.categorias; ++c)
        categorias_[size_t(c)].push_back(de.categorias_[size_t(c)][i]);
    for (int c = 0; c < forma_.inteiros; ++c)
        inteiros_[size_t(c)].push_back(de.inteiros_[size_t(c)][i]);
    for (int c = 0; c < forma_.numeros; ++c)
        numeros_[size_t(c)].push_back(de.numeros_[size_t(c)][i]);
    porChaveValido_ = false;
}

std::string_view IndiceTexto::texto(int col, int e) const
{
    const Coluna& c = textos_[size_t(col)];
    const quint32 a = c.inicio[size_t(e)];
    const quint32 b = c.inicio[size_t(e) + 1] - 1;  // without the end mark
    return std::string_view(c.bytes.data() + a, b - a);
}

int IndiceTexto::comparar(const IndiceTexto& a, int ea, const IndiceTexto& b, int eb, int col)
{
    const bool na = a.textoNulo(col, ea), nb = b.textoNulo(col, eb);
    int c = 0;
    // Nulls sort before every value, and equal texts are ordered by key, so the order is total and
    // agrees across both parts, which the merges in juntar and buscar rely on.
    if (na != nb)
        c = na ? -1 : 1;
    else if (!na)
        c = compararPad(a.texto(col, ea), b.texto(col, eb));
    if (c != 0)
        return c;
    const qint32 ka = a.chave(ea), kb = b.chave(eb);
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

namespace {
// A column put in the order `ordem` (only the rows kept), replacing the old
// one: one column at a time is copied, so that sorting a loaded index takes
// little more memory than the index.
template <class T>
void permutar(std::vector<T>& v, const std::vector<int>& ordem)
{
    std::vector<T> novo;
    novo.reserve(ordem.size());
    for (int e : ordem)
        novo.push_back(v[size_t(e)]);
    v = std::move(novo);
}
}  // namespace

void IndiceTexto::ordenar()
{
    const int n = tamanho();
    std::vector<int> ordem;
    // Dead rows are left out, so sorting also compacts the index.
    ordem.reserve(size_t(vivos_n_));
    for (int e = 0; e < n; ++e)
        if (vivos_[size_t(e)])
            ordem.push_back(e);
    const int col = forma_.colunaOrdem;
    std::sort(ordem.begin(), ordem.end(), [&](int x, int y) { return comparar(*this, x, *this, y, col) < 0; });
    // Each text column is rebuilt in the new order with its byte total counted first, so the new
    // string is allocated once; spans are copied with their end marks.
    for (Coluna& c : textos_) {
        Coluna nova;
        size_t bytes = 0;
        for (int e : ordem)
            bytes += c.inicio[size_t(e) + 1] - c.inicio[size_t(e)];
        nova.bytes.reserve(bytes);
        nova.inicio.reserve(ordem.size() + 1);
        nova.inicio.push_back(0);
        for (int e : ordem) {
            nova.bytes.append(c.bytes, c.inicio[size_t(e)], c.inicio[size_t(e) + 1] - c.inicio[size_t(e)]);
            nova.inicio.push_back(quint32(nova.bytes.size()));
        }
        c = std::move(nova);
    }
    permutar(chaves_, ordem);
    permutar(carimbos_, ordem);
    permutar(nulos_, ordem);
    for (auto& v : categorias_)
        permutar(v, ordem);
    for (auto& v : inteiros_)
        permutar(v, ordem);
    for (auto& v : numeros_)
        permutar(v, ordem);
    // Every row kept is alive and row numbers have changed, so the key index and the extra orders
    // are rebuilt; the order vector is freed before they are.
    vivos_.assign(ordem.size(), true);
    vivos_n_ = int(ordem.size());
    ordem = {};
    porChaveValido_ = false;
    indexarChaves();
    construirOrdens();
}

void IndiceTexto::construirOrdens()
{
    // Only text columns whose bit is set in outrasOrdens get an order, a list of all row numbers
    // sorted with comparar; the others stay empty.
    ordens_.assign(size_t(forma_.textos), {});
    const int n = tamanho();
    for (int col = 0; col < forma_.textos; ++col) {
        if (!((forma_.outrasOrdens >> col) & 1u))
            continue;
        std::vector<qint32>& o = ordens_[size_t(col)];
        o.resize(size_t(n));
        std::iota(o.begin(), o.end(), 0);
        std::sort(o.begin(), o.end(), [&](int x, int y) { return comparar(*this, x, *this, y, col) < 0; });
    }
    if (!porChaveValido_)
        indexarChaves();
}

const std::vector<qint32>& IndiceTexto::emOrdem(int col) const
{
    static const std::vector<qint32> nenhuma;
    // -2 asks for the living rows in key order, built lazily since added rows invalidate it; any
    // column without an order, -1 included, gives the empty list.
    if (col == -2) {
        if (!porChaveValido_)
            const_cast<IndiceTexto*>(this)->indexarChaves();
        return porChave_;
    }
    return size_t(col) < ordens_.size() ? ordens_[size_t(col)] : nenhuma;
}

bool IndiceTexto::bate(int e, const std::vector<int>& colunas, std::string_view agulha, bool prefixo) const
{
    // The needle must be folded already; a row matches when any listed non-null column starts with
    // it (prefixo) or contains it.
    for (int col : colunas) {
        if (textoNulo(col, e))
            continue;
        const std::string_view t = texto(col, e);
        if (prefixo ? t.substr(0, agulha.size()) == agulha : t.find(agulha) != std::string_view::npos)
            return true;
    }
    return false;
}

void IndiceTexto::indexarChaves()
{
    // Only living rows enter; equal keys are ordered by row number, so lower_bound in posicao
    // reaches the first of them.
    porChave_.clear();
    porChave_.reserve(chaves_.size());
    for (size_t i = 0; i < chaves_.size(); ++i)
        if (vivos_[i])
            porChave_.push_back(qint32(i));
    std::sort(porChave_.begin(), porChave_.end(), [&](qint32 a, qint32 b) {
        return chaves_[size_t(a)] < chaves_[size_t(b)] || (chaves_[size_t(a)] == chaves_[size_t(b)] && a < b);
    });
    porChaveValido_ = true;
}

int IndiceTexto::posicao(qint32 chave) const
{
    if (!porChaveValido_)
        const_cast<IndiceTexto*>(this)->indexarChaves();
    auto it = std::lower_bound(porChave_.begin(), porChave_.end(), chave,
                               [&](qint32 e, qint32 k) { return chaves_[size_t(e)] < k; });
    // matar does not rebuild porChave_, so rows killed since the last build are still listed and
    // are skipped here; -1 when no living row holds the key.
    for (; it != porChave_.end() && chaves_[size_t(*it)] == chave; ++it)
        if (vivos_[size_t(*it)])
            return *it;
    return -1;
}

void IndiceTexto::matar(int e)
{
    // Killing a row twice lowers vivos_n_ only once.
    if (vivos_[size_t(e)]) {
        vivos_[size_t(e)] = false;
        --vivos_n_;
    }
}

quint16 IndiceTexto::codigoCategoria(int col, QStringView valor) const
{
    const auto& codigos = dic_->codigos[size_t(col)];
    auto it = codigos.find(semBrancosNoFim(dobra_->dobrar(valor)));
    // 0xFFFF for a value the dictionary does not hold.
    return it == codigos.end() ? quint16(0xFFFF) : it->second;
}

size_t IndiceTexto::memoria() const
{
    // An estimate from capacities with each element's size: 4 bytes for keys, orders, offsets,
    // integers and floats, 8 for stamps, 2 for null bits and category codes, and one bit per alive
    // flag.
    size_t m = chaves_.capacity() * 4 + carimbos_.capacity() * 8 + vivos_.capacity() / 8 + nulos_.capacity() * 2 +
               porChave_.capacity() * 4;
    for (const auto& o : ordens_)
        m += o.capacity() * 4;
    for (const Coluna& c : textos_)
        m += c.bytes.capacity() + c.inicio.capacity() * 4;
    for (const auto& v : categorias_)
        m += v.capacity() * 2;
    for (const auto& v : inteiros_)
        m += v.capacity() * 4;
    for (const auto& v : numeros_)
        m += v.capacity() * 4;
    return m;
}

namespace {
// A prefix without blanks or control characters: in the order of the
// column (PAD SPACE, see compararPad) the values that begin with it are
// one run, after every value that compares lower on the prefix's length
// and before every one that compares higher.
bool prefixoSemBrancos(std::string_view p)
{
    if (p.empty())
        return false;
    for (char ch : p)
        if (static_cast<unsigned char>(ch) <= 0x20)
            return false;
    return true;
}
// The value against the prefix, on the prefix's length (a shorter value
// that the prefix begins with is lower); a null value is lowest.
int contraPrefixo(const IndiceTexto& idx, int col, int e, std::string_view p)
{
    if (idx.textoNulo(col, e))
        return -1;
    const std::string_view t = idx.texto(col, e);
    const size_t n = std::min(t.size(), p.size());
    const int c = n ? std::memcmp(t.data(), p.data(), n) : 0;
    if (c != 0)
        return c < 0 ? -1 : 1;
    // With the prefix "ABC": "AB" gives -1, "ABC" and "ABCD" give 0, "ABD" gives 1.
    return t.size() < p.size() ? -1 : 0;
}
}  // namespace

IndiceTexto::Cursor::Cursor(const IndiceTexto& idx, int col, std::string_view agulha, bool prefixo)
    : idx_(idx), col_(col), agulha_(agulha), prefixo_(prefixo)
{
    // A prefix of the column the rows are ordered by: its matches are one
    // run, found by a binary search and walked row by row (proximo stops
    // at the first row past it) instead of searching the whole column.
    if (prefixo && col == idx.forma_.colunaOrdem && prefixoSemBrancos(agulha)) {
        // Lower bound: the first row not lower than the prefix, which starts the prefix's run or,
        // with no match, is where that run would be.
        int lo = 0, hi = idx.tamanho();
        while (lo < hi) {
            const int meio = lo + (hi - lo) / 2;
            if (contraPrefixo(idx, col, meio, agulha) < 0)
                lo = meio + 1;
            else
                hi = meio;
        }
        e_ = lo;
        // pos_ starts at that row's first byte, so a memmem search would resume from there.
        pos_ = idx.textos_[size_t(col)].inicio[size_t(lo)];
        linhaALinha_ = true;
    }
}

int IndiceTexto::Cursor::proximo()
{
    const int n = idx_.tamanho();
    const Coluna& c = idx_.textos_[size_t(col_)];
    // An empty needle yields every non-null row in order; Fonte uses this for candidate columns.
    if (agulha_.empty()) {
        while (e_ < n) {
            const int e = e_++;
            if (!idx_.textoNulo(col_, e))
                return e;
        }
        return -1;
    }
    const char* dados = c.bytes.data();
    const size_t fim = c.bytes.size();
    // Where matches are dense (a common text), testing row after row costs
    // less than starting memmem again for each one; where they are sparse,
    // one memmem over the whole column skips the rows in between.
    while (e_ < n) {
        if (linhaALinha_) {
            const int e = e_++;
            const std::string_view t(dados + c.inicio[size_t(e)], c.inicio[size_t(e) + 1] - c.inicio[size_t(e)] - 1);
            const bool bate = prefixo_ ? t.substr(0, agulha_.size()) == agulha_ : t.find(agulha_) != std::string_view::npos;
            // pos_ follows to the next row's start, so a switch to memmem resumes after this row.
            pos_ = c.inicio[size_t(e) + 1];
            if (bate) {
                faltas_ = 0;
                return e;
            }
            if (prefixo_ && col_ == idx_.forma_.colunaOrdem && prefixoSemBrancos(agulha_)) {
                // Past the run of the prefix (see the constructor).
                e_ = n;
                return -1;
            }
            // After 17 misses in a row the cursor goes back to one memmem over the rest of the
            // column.
            if (++faltas_ > 16)
                linhaALinha_ = false;
            continue;
        }
        // Searches from pos_, always a row start, to the end of the column.
        const void* achado = memmem(dados + pos_, fim - pos_, agulha_.data(), agulha_.size());
        if (!achado) {
            pos_ = fim;
            e_ = n;
            return -1;
        }
        const quint32 off = quint32(static_cast<const char*>(achado) - dados);
        // The row holding the match: galloping from the last one, since
        // matches come in order.
        int passo = 1;
        int lo = e_, hi = e_;
        // Example: e_ is 10 and the match lies in row 13; the gallop tests rows 10, 11 and 13,
        // leaving lo 12 and hi 13, and the binary search settles on 13.
        while (hi < n && c.inicio[size_t(hi) + 1] <= off) {
            lo = hi + 1;
            hi += passo;
            passo *= 2;
        }
        hi = std::min(hi, n - 1);
        while (lo < hi) {
            const int meio = (lo + hi) / 2;
            if (c.inicio[size_t(meio) + 1] <= off)
                lo = meio + 1;
            else
                hi = meio;
        }
        const int e = lo;
        // seguidas_ counts matches found in the very next row; 8 of them in a row mean dense
        // matches, and the cursor turns to testing row by row.
        seguidas_ = (e == e_) ? seguidas_ + 1 : 0;
        pos_ = c.inicio[size_t(e) + 1];
        e_ = e + 1;
        if (seguidas_ >= 8) {
            linhaALinha_ = true;
            faltas_ = 0;
            seguidas_ = 0;
        }
        // A row that starts with the needle has its first occurrence at its start, since pos_ is a
        // row start and no match spans an end mark; a match elsewhere means the row lacks the
        // prefix, and the search goes on past it.
        if (prefixo_ && off != c.inicio[size_t(e)])
            continue;
        return e;
    }
    return -1;
}

// ---------------------------------------------------------------- IndiceVivo

IndiceVivo::IndiceVivo(FormaIndice forma, Dobra dobra)
    : forma_(forma),
      dobra_(std::move(dobra)),
      dic_(std::make_unique<Dicionarios>()),
      base_(forma, &dobra_, dic_.get()),
      recentes_(forma, &dobra_, dic_.get())
{
}

// Applies changed rows and deletions with their stamps and returns how many took effect; e.g. key
// 7 in the base with stamp 100 and a deletion (7, 150) dies, and a row for key 7 with stamp 160
// then finds no stamp and joins the recent part.
int IndiceVivo::aplicar(const std::vector<LinhaIndice>& alteradas, const std::vector<std::pair<qint32, qint64>>& excluidas)
{
    // Newest word per key: what the recent part holds, then what was read.
    std::unordered_map<qint32, size_t> recente;
    for (size_t i = 0; i < linhasRecentes_.size(); ++i)
        recente[linhasRecentes_[i].chave] = i;
    // -1 when neither part has a living row for the key.
    auto carimboAtual = [&](qint32 chave) -> qint64 {
        auto it = recente.find(chave);
        if (it != recente.end())
            return linhasRecentes_[it->second].carimbo;
        const int e = base_.posicao(chave);
        return e >= 0 ? base_.carimbo(e) : -1;
    };
    int mudou = 0;
    // Deletions first, in their order; a row read with a later stamp brings
    // the key back (a code given to a new product).
    std::vector<qint32> apagar;
    for (const auto& [chave, quando] : excluidas) {
        const qint64 atual = carimboAtual(chave);
        // A deletion is ignored for an unknown key and for one rewritten after it; at an equal
        // stamp the deletion wins.
        if (atual < 0 || atual > quando)
            continue;
        const int e = base_.posicao(chave);
        if (e >= 0)
            base_.matar(e);
        auto it = recente.find(chave);
        if (it != recente.end()) {
            // Key 0 and stamp -1 mark the row; erase_if below drops every row with a negative
            // stamp.
            linhasRecentes_[it->second].chave = 0;  // dropped below
            linhasRecentes_[it->second].carimbo = -1;
            recente.erase(it);
        }
        ++mudou;
    }
    for (const LinhaIndice& l : alteradas) {
        const qint64 atual = carimboAtual(l.chave);
        // A row not newer than what is held is ignored, so reading the same rows again changes
        // nothing.
        if (atual >= l.carimbo)
            continue;
        const int e = base_.posicao(l.chave);
        // The key's base row dies; the new row takes its place in the recent part.
        if (e >= 0)
            base_.matar(e);
        auto it = recente.find(l.chave);
        if (it != recente.end()) {
            linhasRecentes_[it->second] = l;
        } else {
            recente[l.chave] = linhasRecentes_.size();
            linhasRecentes_.push_back(l);
        }
        ++mudou;
    }
    // With nothing changed no part is rebuilt.
    if (mudou == 0)
        return 0;
    std::erase_if(linhasRecentes_, [](const LinhaIndice& l) { return l.carimbo < 0; });
    // The recent part is rebuilt whole (it is small); past a few thousand
    // rows both parts become one again.
    if (linhasRecentes_.size() > 5000)
        juntar();
    else
        refazerRecentes();
    return mudou;
}

void IndiceVivo::refazerRecentes()
{
    // Rebuilt from linhasRecentes_ with the shared folding table and dictionaries; ordenar sorts
    // it and builds its key index and orders.
    IndiceTexto novo(forma_, &dobra_, dic_.get());
    novo.reservar(linhasRecentes_.size());
    for (const LinhaIndice& l : linhasRecentes_)
        novo.acrescentar(l);
    novo.ordenar();
    recentes_ = std::move(novo);
}

void IndiceVivo::juntar()
{
    // Brings recentes_ up to date with linhasRecentes_, since aplicar calls this instead of
    // rebuilding it.
    refazerRecentes();
    IndiceTexto novo(forma_, &dobra_, dic_.get());
    novo.reservar(size_t(base_.vivos() + recentes_.vivos()));
    const int col = forma_.colunaOrdem;
    int a = 0, b = 0;
    const int na = base_.tamanho(), nb = recentes_.tamanho();
    // Where each row of the two parts lands, to carry their other orders over.
    std::vector<qint32> daBase(size_t(na), -1), daRecente(size_t(nb), -1);
    // A merge on the order column: both parts are sorted under the same total order, so the result
    // is sorted; a recent row goes first only when strictly lower. Dead base rows are skipped and
    // keep -1 in daBase.
    while (a < na || b < nb) {
        if (a < na && !base_.vivo(a)) {
            ++a;
            continue;
        }
        if (b < nb && (a >= na || IndiceTexto::comparar(recentes_, b, base_, a, col) < 0)) {
            daRecente[size_t(b)] = novo.tamanho();
            novo.copiar(recentes_, b++);
        } else {
            daBase[size_t(a)] = novo.tamanho();
            novo.copiar(base_, a++);
        }
    }
    // The other orders: both parts are already in them, a merge keeps them.
    novo.indexarChaves();
    novo.ordens_.assign(size_t(forma_.textos), {});
    for (int c = 0; c < forma_.textos; ++c) {
        const int ordem = c;
        if (!((forma_.outrasOrdens >> c) & 1u))
            continue;
        // Each part's order, mapped to the new row numbers with dead base rows dropped, is still
        // sorted under comparar, so one linear merge builds the new order without sorting again.
        std::vector<qint32> x, y;
        for (qint32 e : base_.emOrdem(ordem))
            if (daBase[size_t(e)] >= 0)
                x.push_back(daBase[size_t(e)]);
        // Every recent row has a place, as the recent part holds only living rows after ordenar.
        for (qint32 e : recentes_.emOrdem(ordem))
            y.push_back(daRecente[size_t(e)]);
        std::vector<qint32>& o = novo.ordens_[size_t(c)];
        o.resize(x.size() + y.size());
        std::merge(x.begin(), x.end(), y.begin(), y.end(), o.begin(),
                   [&](qint32 p, qint32 q) { return IndiceTexto::comparar(novo, p, novo, q, ordem) < 0; });
    }
    // The merged index becomes the base, and the recent part is rebuilt empty.
    base_ = std::move(novo);
    linhasRecentes_.clear();
    refazerRecentes();
}

namespace {

// The rows of one part of the index that match, in its order, one at a time:
// the union of the columns' cursors.
class Fonte {
public:
    Fonte(const IndiceTexto& idx, const ConsultaIndice& c, const std::string& agulha) : idx_(idx), c_(c)
    {
        // With no text columns every row is a candidate.
        if (c.colunas.empty()) {
            todas_ = true;
        } else {
            for (int col : c.colunas) {
                cursores_.emplace_back(idx, col, agulha, c.prefixo);
                cabecas_.push_back(cursores_.back().proximo());
            }
            // A candidate column contributes each of its non-null rows with no text test; aceita
            // decides on them.
            for (int col : c.candidatas) {
                cursores_.emplace_back(idx, col, std::string_view(), false);
                cabecas_.push_back(cursores_.back().proximo());
            }
        }
    }
    // The next row that matches and passes the filters; -1 at the end.
    int proximo()
    {
        for (;;) {
            int e;
            if (todas_) {
                e = proximaTodas_ < idx_.tamanho() ? proximaTodas_++ : -1;
            } else {
                // Cursors yield rows in increasing order, so the smallest head is the union's next
                // row; every cursor at that row advances, so a row matched in several columns
                // comes out once.
                e = -1;
                for (int h : cabecas_)
                    if (h >= 0 && (e < 0 || h < e))
                        e = h;
                for (size_t i = 0; i < cabecas_.size(); ++i)
                    if (cabecas_[i] == e && e >= 0)
                        cabecas_[i] = cursores_[i].proximo();
            }
            if (e < 0)
                return -1;
            // Rows killed since the part was built are skipped here, as are those the query's
            // aceita rejects.
            if (idx_.vivo(e) && (!c_.aceita || c_.aceita(idx_, e)))
                return e;
        }
    }

private:
    const IndiceTexto& idx_;
    const ConsultaIndice& c_;
    bool todas_ = false;
    int proximaTodas_ = 0;
    std::vector<IndiceTexto::Cursor> cursores_;
    std::vector<int> cabecas_;
};

}  // namespace

RespostaIndice IndiceVivo::buscar(const ConsultaIndice& c) const
{
    // Folded like the stored text, so matching ignores accents and case.
    const std::string agulha = dobra_.dobrar(c.texto);
    RespostaIndice r;
    // The rows a page needs, skipped ones included: inicio 20 and limite 10 need 30, and one more
    // is fetched to tell whether more follow.
    const size_t querem = size_t(std::max(0, c.inicio)) + size_t(std::max(0, c.limite));
    struct Achado {
        const IndiceTexto* idx;
        int e;
    };
    // The recent part is small: all of its matches, in order.
    std::vector<Achado> daRecente;
    {
        Fonte f(recentes_, c, agulha);
        for (int e = f.proximo(); e >= 0; e = f.proximo())
            daRecente.push_back({&recentes_, e});
    }
    std::vector<Achado> pagina;
    qint64 total = qint64(daRecente.size());
    Fonte base(base_, c, agulha);
    if (c.ordem == -1) {
        // In the index's order: merge the two parts until the page is full
        // (and one more row, to know whether there are more).
        size_t ir = 0;
        int eb = base.proximo();
        const int col = forma_.colunaOrdem;
        // Recent rows that compare lower go first; each base row taken adds to total, while the
        // recent matches were counted above.
        while (pagina.size() <= querem && (eb >= 0 || ir < daRecente.size())) {
            if (ir < daRecente.size() && (eb < 0 || IndiceTexto::comparar(recentes_, daRecente[ir].e, base_, eb, col) < 0)) {
                pagina.push_back(daRecente[ir++]);
            } else {
                pagina.push_back({&base_, eb});
                ++total;
                eb = base.proximo();
            }
        }
        // Counting drains the base part; without it total is set only when both sources ran out,
        // and is then the page's size.
        if (c.contar) {
            for (; eb >= 0; eb = base.proximo())
                ++total;
            r.total = total;
        } else if (eb < 0 && ir >= daRecente.size()) {
            r.total = qint64(pagina.size());
        }
    } else {
        // Order -2 is by key; any other value is a text column compared like the index order.
        auto menor = [&](const Achado& x, const Achado& y) {
            if (c.ordem == -2)
                return x.idx->chave(x.e) < y.idx->chave(y.e);
            return IndiceTexto::comparar(*x.idx, x.e, *y.idx, y.e, c.ordem) < 0;
        };
        // A text few rows hold: its matches, sorted. A common one: the rows
        // in the list's order until the page is full.
        std::vector<Achado> todos = std::move(daRecente);
        const size_t recentes = todos.size();
        bool esgotou = true;
        for (int e = base.proximo(); e >= 0; e = base.proximo()) {
            todos.push_back({&base_, e});
            // Base matches are gathered up to poucas_ + 1; reaching that count marks the text as
            // common.
            if (todos.size() - recentes > poucas_) {
                esgotou = false;
                break;
            }
        }
        const std::vector<qint32>& ordem = base_.emOrdem(c.ordem);
        // Few matches, or no prebuilt order for this column: every match is sorted by partial_sort
        // up to the first querem + 1, and total is exact.
        if (esgotou || ordem.empty()) {
            for (int e = esgotou ? -1 : base.proximo(); e >= 0; e = base.proximo())
                todos.push_back({&base_, e});
            r.total = qint64(todos.size());
            const size_t corte = std::min(todos.size(), querem + 1);
            std::partial_sort(todos.begin(), todos.begin() + std::ptrdiff_t(corte), todos.end(), menor);
            todos.resize(corte);
            pagina = std::move(todos);
        } else {
            // Mark every match (the cursors find them fast, column by
            // column), then walk the other order testing one bit per row: a
            // text common in one stretch of that order (a barcode prefix)
            // costs no text comparison for the rows before it.
            std::vector<bool> bate(size_t(base_.tamanho()), false);
            // n starts with the matches already gathered, recent ones included.
            qint64 n = qint64(todos.size());
            for (size_t i = recentes; i < todos.size(); ++i)
                bate[size_t(todos[i].e)] = true;
            for (int e = base.proximo(); e >= 0; e = base.proximo()) {
                bate[size_t(e)] = true;
                ++n;
            }
            if (c.contar)
                r.total = n;
            std::vector<Achado> doRecente(todos.begin(), todos.begin() + std::ptrdiff_t(recentes));
            std::sort(doRecente.begin(), doRecente.end(), menor);
            size_t ir = 0;
            // Walking the base's prebuilt order meets matches in the requested order; sorted
            // recent matches are put in before each base row they precede, and the walk stops once
            // querem + 1 rows are on the page.
            for (qint32 e : ordem) {
                if (pagina.size() > querem)
                    break;
                if (!bate[size_t(e)])
                    continue;
                const Achado daBase{&base_, e};
                while (ir < doRecente.size() && menor(doRecente[ir], daBase) && pagina.size() <= querem)
                    pagina.push_back(doRecente[ir++]);
                if (pagina.size() <= querem)
                    pagina.push_back(daBase);
            }
            while (ir < doRecente.size() && pagina.size() <= querem)
                pagina.push_back(doRecente[ir++]);
        }
    }
    // The first inicio rows are skipped; haMais reports the extra row fetched.
    const size_t de = std::min(pagina.size(), size_t(std::max(0, c.inicio)));
    const size_t ate = std::min(pagina.size(), querem);
    for (size_t i = de; i < ate; ++i)
        r.chaves.push_back(pagina[i].idx->chave(pagina[i].e));
    r.haMais = pagina.size() > querem;
    return r;
}

// ---------------------------------------------------------------- cache file

namespace {

// Each array as its length and its bytes, read straight into its storage.
// A length past what a file of a workstation can hold, or past what is left
// of the file, is a damaged file: nothing that size is allocated. (A
// Leitura asked for n bytes with no place to put them answers whether the
// file still holds n bytes.)
constexpr quint64 kMaiorArray = quint64(1) << 34;

// No array or text may exceed kMaiorArray bytes or what the file still holds.
bool cabe(const Leitura& r, quint64 bytes) { return bytes <= kMaiorArray && r(nullptr, size_t(bytes)); }

// Numbers are written as their 8 raw bytes in the machine's byte order.
void gravarNumero(const Escrita& w, quint64 n) { w(&n, sizeof n); }

bool lerNumero(const Leitura& r, quint64& n) { return r(&n, sizeof n); }

template <class T>
void gravarArray(const Escrita& w, const std::vector<T>& v)
{
    gravarNumero(w, v.size());
    if (!v.empty())
        w(v.data(), v.size() * sizeof(T));
}

template <class T>
bool lerArray(const Leitura& r, std::vector<T>& v)
{
    quint64 n = 0;
    // The count is checked against kMaiorArray before multiplying, so n * sizeof(T) cannot
    // overflow 64 bits; then the bytes must be within the cap and left in the file.
    if (!lerNumero(r, n) || n > kMaiorArray || !cabe(r, n * sizeof(T)))
        return false;
    v.resize(size_t(n));
    return n == 0 || r(v.data(), size_t(n) * sizeof(T));
}

void gravarTexto(const Escrita& w, const std::string& s)
{
    gravarNumero(w, s.size());
    if (!s.empty())
        w(s.data(), s.size());
}

bool lerTexto(const Leitura& r, std::string& s)
{
    quint64 n = 0;
    if (!lerNumero(r, n) || !cabe(r, n))
        return false;
    s.resize(size_t(n));
    return n == 0 || r(s.data(), size_t(n));
}

// Each entry must be a row number below n, which keeps lookups by these entries inside the
// columns.
bool ehPermutacao(const std::vector<qint32>& o, size_t n)
{
    for (qint32 e : o)
        if (e < 0 || size_t(e) >= n)
            return false;
    return true;
}

}  // namespace

// Layout, read back in the same order by ler: row count, keys, stamps, alive flags, null bits,
// each text column's bytes and offsets, the category, integer and number columns, then the number
// of orders and each order; the key index is not stored, and column counts come from the shape.
void IndiceTexto::gravar(const Escrita& w) const
{
    const size_t n = chaves_.size();
    gravarNumero(w, n);
    gravarArray(w, chaves_);
    gravarArray(w, carimbos_);
    // vector<bool> has no contiguous data, so the flags are copied to one byte each first.
    std::vector<quint8> vivos(n);
    for (size_t i = 0; i < n; ++i)
        vivos[i] = vivos_[i] ? 1 : 0;
    gravarArray(w, vivos);
    gravarArray(w, nulos_);
    for (const Coluna& c : textos_) {
        gravarTexto(w, c.bytes);
        gravarArray(w, c.inicio);
    }
    for (const auto& v : categorias_)
        gravarArray(w, v);
    for (const auto& v : inteiros_)
        gravarArray(w, v);
    for (const auto& v : numeros_)
        gravarArray(w, v);
    gravarNumero(w, ordens_.size());
    for (const auto& o : ordens_)
        gravarArray(w, o);
}

bool IndiceTexto::ler(const Leitura& r)
{
    quint64 n = 0;
    // Rows are numbered with int, so the count must fit qint32.
    if (!lerNumero(r, n) || n > quint64(std::numeric_limits<qint32>::max()))
        return false;
    auto linhas = [n](const auto& v) { return v.size() == size_t(n); };
    std::vector<quint8> vivos;
    if (!lerArray(r, chaves_) || !linhas(chaves_) || !lerArray(r, carimbos_) || !linhas(carimbos_) ||
        !lerArray(r, vivos) || !linhas(vivos) || !lerArray(r, nulos_) || !linhas(nulos_))
        return false;
    vivos_.assign(size_t(n), false);
    vivos_n_ = 0;
    for (size_t i = 0; i < size_t(n); ++i)
        if (vivos[i]) {
            vivos_[i] = true;
            ++vivos_n_;
        }
    vivos = {};
    for (Coluna& c : textos_) {
        // The offsets must cover the bytes exactly: n + 1 of them, from 0 up to the byte count.
        if (!lerTexto(r, c.bytes) || !lerArray(r, c.inicio) || c.inicio.size() != size_t(n) + 1 || c.inicio.front() != 0 ||
            c.inicio.back() != c.bytes.size())
            return false;
        // Every value inside the column and ended by its mark.
        for (size_t i = 0; i < size_t(n); ++i)
            if (c.inicio[i + 1] <= c.inicio[i] || c.bytes[c.inicio[i + 1] - 1] != kFim)
                return false;
    }
    for (size_t col = 0; col < categorias_.size(); ++col) {
        auto& v = categorias_[col];
        if (!lerArray(r, v) || !linhas(v))
            return false;
        // Codes may reach the dictionary's size, read before this part, or be the shared 0xFFFE;
        // any other fails the file.
        const size_t codigos = dic_->valores[col].size();
        for (quint16 k : v)
            if (k > codigos && k != 0xFFFE)
                return false;
    }
    for (auto& v : inteiros_)
        if (!lerArray(r, v) || !linhas(v))
            return false;
    for (auto& v : numeros_)
        if (!lerArray(r, v) || !linhas(v))
            return false;
    quint64 ordens = 0;
    // One order slot per text column: full length for columns with their bit set, empty for the
    // others.
    if (!lerNumero(r, ordens) || ordens != quint64(forma_.textos))
        return false;
    ordens_.assign(size_t(ordens), {});
    for (size_t col = 0; col < ordens_.size(); ++col) {
        auto& o = ordens_[col];
        if (!lerArray(r, o))
            return false;
        const bool tem = (forma_.outrasOrdens >> col) & 1u;
        if (tem ? (o.size() != size_t(n) || !ehPermutacao(o, size_t(n))) : !o.empty())
            return false;
    }
    // The key index is rebuilt, as it is not saved.
    indexarChaves();
    return true;
}

// Layout read back by IndiceVivo::ler: the folding table and supplementary weight, the
// dictionaries, the base part, then the recent rows as input rows.
void IndiceVivo::gravar(const Escrita& w) const
{
    gravarArray(w, dobra_.pesos());
    gravarNumero(w, dobra_.suplementar());
    gravarNumero(w, dic_->valores.size());
    for (const auto& valores : dic_->valores) {
        // Values go in code order, so the i-th value read gets code i + 1 again.
        gravarNumero(w, valores.size());
        for (const std::string& v : valores)
            gravarTexto(w, v);
    }
    base_.gravar(w);
    gravarNumero(w, linhasRecentes_.size());
    // The recent rows as read (they are rebuilt on reading): few.
    for (const LinhaIndice& l : linhasRecentes_) {
        // Keys and integers pass through quint32, so a negative value is stored zero-extended and
        // restored by the same casts on reading.
        gravarNumero(w, quint64(quint32(l.chave)));
        gravarNumero(w, quint64(l.carimbo));
        auto opcional = [&](const auto& lista, auto escrever) {
            gravarNumero(w, lista.size());
            for (const auto& v : lista) {
                // Each optional value is a flag 1 or 0, followed by the value only when present;
                // texts travel as UTF-8.
                gravarNumero(w, v ? 1 : 0);
                if (v)
                    escrever(*v);
            }
        };
        auto texto = [&](const QString& t) { gravarTexto(w, t.toStdString()); };
        opcional(l.textos, texto);
        opcional(l.categorias, texto);
        opcional(l.inteiros, [&](qint32 i) { gravarNumero(w, quint64(quint32(i))); });
        opcional(l.numeros, [&](double d) { w(&d, sizeof d); });
    }
}

std::unique_ptr<IndiceVivo> IndiceVivo::ler(FormaIndice forma, const Leitura& r)
{
    std::vector<char16_t> pesos;
    quint64 suplementar = 0;
    // The table must cover the whole BMP, and the weight must fit one UTF-16 unit.
    if (!lerArray(r, pesos) || pesos.size() != 0x10000 || !lerNumero(r, suplementar) || suplementar > 0xFFFF)
        return nullptr;
    // The parts' constructors size dic_ to one entry per category column, so the indexing below
    // stays in range.
    auto vivo = std::make_unique<IndiceVivo>(forma, Dobra(std::move(pesos), char16_t(suplementar)));
    quint64 colunas = 0;
    // The dictionaries are read before the base, whose category codes ler checks against them.
    if (!lerNumero(r, colunas) || colunas != quint64(forma.categorias))
        return nullptr;
    for (quint64 c = 0; c < colunas; ++c) {
        quint64 n = 0;
        // Fewer than 0xFFFE values, at most what acrescentar stores.
        if (!lerNumero(r, n) || n >= 0xFFFE)
            return nullptr;
        auto& valores = vivo->dic_->valores[size_t(c)];
        auto& codigos = vivo->dic_->codigos[size_t(c)];
        valores.resize(size_t(n));
        for (quint64 i = 0; i < n; ++i) {
            if (!lerTexto(r, valores[size_t(i)]))
                return nullptr;
            codigos.emplace(valores[size_t(i)], quint16(i + 1));
        }
    }
    if (!vivo->base_.ler(r))
        return nullptr;
    quint64 recentes = 0;
    // At most a million recent rows.
    if (!lerNumero(r, recentes) || recentes > 1'000'000)
        return nullptr;
    for (quint64 k = 0; k < recentes; ++k) {
        LinhaIndice l;
        quint64 chave = 0, carimbo = 0;
        if (!lerNumero(r, chave) || !lerNumero(r, carimbo))
            return nullptr;
        l.chave = qint32(quint32(chave));
        l.carimbo = qint64(carimbo);
        auto opcional = [&](auto& lista, int esperados, auto ler1) {
            quint64 n = 0;
            // Each list must hold exactly the shape's count of values.
            if (!lerNumero(r, n) || n != quint64(esperados))
                return false;
            for (quint64 i = 0; i < n; ++i) {
                quint64 tem = 0;
                if (!lerNumero(r, tem) || tem > 1)
                    return false;
                lista.emplace_back();
                if (tem && !ler1(lista.back()))
                    return false;
            }
            return true;
        };
        auto texto = [&](std::optional<QString>& v) {
            std::string t;
            if (!lerTexto(r, t))
                return false;
            v = QString::fromStdString(t);
            return true;
        };
        auto inteiro = [&](std::optional<qint32>& v) {
            quint64 i = 0;
            if (!lerNumero(r, i))
                return false;
            v = qint32(quint32(i));
            return true;
        };
        auto numero = [&](std::optional<double>& v) {
            double d = 0;
            if (!r(&d, sizeof d))
                return false;
            v = d;
            return true;
        };
        if (!opcional(l.textos, forma.textos, texto) || !opcional(l.categorias, forma.categorias, texto) ||
            !opcional(l.inteiros, forma.inteiros, inteiro) || !opcional(l.numeros, forma.numeros, numero))
            return nullptr;
        vivo->linhasRecentes_.push_back(std::move(l));
    }
    // The base's rows the recent ones replace are dead in it already.
    vivo->refazerRecentes();
    return vivo;
}
