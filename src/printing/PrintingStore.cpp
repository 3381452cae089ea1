/*
 * Holds the queries that load what a tag shows for a product, reading it either on its own or as
 * the pieces of an order or a reseller's bag. Each row becomes a DadosEtiqueta through dados, with
 * the retail or the wholesale price chosen by the caller; the order and bag lists also carry a
 * quantity per product.
 */
#include "PrintingStore.h"

namespace {
// Prefers the short description when it is not empty, and turns a NULL price into 0 so the tag
// never shows an empty price.
const QString kColunas = QStringLiteral(
    "SELECT codprod, Referencia, IFNULL(NULLIF(DescrResumida,''), descricao) descricao, ean13,"
    " IFNULL(punit,0) punit, IFNULL(PrAtacado,0) PrAtacado FROM cadprod ");
const QString kPorCodigo = kColunas + QStringLiteral("WHERE codprod=?");
// Several products may share one bar code; the lowest codprod wins, so the same scan always finds
// the same product.
const QString kPorBarras = kColunas + QStringLiteral("WHERE ean13=? ORDER BY codprod LIMIT 1");
// Lines with the same product are summed into one row placed where its first line was typed: qt 1
// on the third line and qt 2 on the seventh give one row with qt 3. Returns (qt not above 0) are
// left out.
const QString kItensDoPedido = QStringLiteral(
    "SELECT p.codprod, p.Referencia, IFNULL(NULLIF(p.DescrResumida,''), p.descricao) descricao, p.ean13,"
    " IFNULL(p.punit,0) punit, IFNULL(p.PrAtacado,0) PrAtacado, SUM(i.qt) qt"
    " FROM pedidoitens i JOIN cadprod p ON p.codprod = i.codprod"
    " WHERE i.numped = ? AND i.qt > 0 GROUP BY p.codprod, p.Referencia, p.DescrResumida, p.descricao, p.ean13,"
    " p.punit, p.PrAtacado ORDER BY MIN(i.coditem)");
// Rows are not grouped, so a product on two lines of the bag comes back twice; TfrmEtiquetas adds
// the second row to the first. NULL counts are read as 0.
const QString kItensDaMaleta = QStringLiteral(
    "SELECT p.codprod, p.Referencia, IFNULL(NULLIF(p.DescrResumida,''), p.descricao) descricao, p.ean13,"
    " IFNULL(p.punit,0) punit, IFNULL(p.PrAtacado,0) PrAtacado,"
    " IFNULL(i.qt,0) - IFNULL(i.qtdevolvida,0) - IFNULL(i.qtbaixada,0) qt"
    " FROM maletaitens i JOIN cadprod p ON p.codprod = i.codprod"
    " WHERE i.codmaleta = ? AND IFNULL(i.qt,0) - IFNULL(i.qtdevolvida,0) - IFNULL(i.qtbaixada,0) > 0"
    " ORDER BY i.id");

// atacado picks PrAtacado as the price, otherwise punit.
DadosEtiqueta dados(const Row& r, bool atacado)
{
    DadosEtiqueta d;
    d.codprod = r.integer(u"codprod");
    d.referencia = r.text(u"Referencia");
    d.descricao = r.text(u"descricao");
    d.ean13 = r.text(u"ean13");
    d.preco = r.decimal(atacado ? u"PrAtacado" : u"punit");
    return d;
}
}  // namespace

std::vector<std::pair<DadosEtiqueta, Decimal>> PrintingStore::itensDoPedido(qint64 numped, bool atacado)
{
    std::vector<std::pair<DadosEtiqueta, Decimal>> r;
    for (const Row& row : db_.query(kItensDoPedido, {numped}))
        r.emplace_back(dados(row, atacado), row.decimal(u"qt"));
    return r;
}

std::vector<std::pair<DadosEtiqueta, Decimal>> PrintingStore::itensDaMaleta(qint64 codmaleta, bool atacado)
{
    std::vector<std::pair<DadosEtiqueta, Decimal>> r;
    for (const Row& row : db_.query(kItensDaMaleta, {codmaleta}))
        r.emplace_back(dados(row, atacado), row.decimal(u"qt"));
    return r;
}

// A positive number of at most 9 characters is tried first as codprod, so "0042" finds product 42.
// Longer digit strings, such as a 13-digit scan, and codes that find no product are looked up in
// ean13 as typed.
std::optional<DadosEtiqueta> PrintingStore::produto(const QString& codigo, bool atacado)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return std::nullopt;
    Row r;
    bool ok = false;
    const qint64 n = c.toLongLong(&ok);
    // Short numbers are internal codes; a scanned bar code is looked up as typed.
    if (ok && n > 0 && c.size() <= 9)
        r = db_.first(kPorCodigo, {n});
    if (r.isEmpty())
        r = db_.first(kPorBarras, {c});
    if (r.isEmpty())
        return std::nullopt;
    return dados(r, atacado);
}
