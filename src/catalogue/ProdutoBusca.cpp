/*
 * Builds the statements of the sales order's product search dialogs and answers them from the
 * workstation's index when IndiceProdutos::pronto hands one back, or from the server otherwise,
 * within a time limit. The same options are written twice: condicoes turns them into SQL and
 * aceita turns them into a test on index entries, so both paths apply one filter set. On the index
 * path buscar yields only keys, and LinhasPorChave is given the same column list the server path
 * selects, so the dialog gets rows of one shape. porInicio serves the description-prefix lookups,
 * whose callers send their own statement when the index is not ready.
 */
#include "ProdutoBusca.h"

#include "IndiceProdutos.h"
#include "Texto.h"

namespace ProdutoBusca {

namespace {
// Columns come from these tables only, never from what was typed.
QString colunaProduto(FiltroProduto f)
{
    // The switch covers every value of the enum, so the column name is always one of these
    // literals; the last return covers a value outside the enum.
    switch (f) {
    case FiltroProduto::Descricao: return QStringLiteral("cadprod.descricao");
    case FiltroProduto::CodigoInterno: return QStringLiteral("cadprod.codprod");
    case FiltroProduto::CodigoBarras: return QStringLiteral("cadprod.ean13");
    case FiltroProduto::Referencia: return QStringLiteral("cadprod.Referencia");
    }
    return QStringLiteral("cadprod.descricao");
}

// Each condition begins with " AND " so the result goes straight after the LIKE clause, and it is
// empty when no option is set. Example: a final product that is not deleted gives " AND
// cadprod.materiaprima='N' AND ifnull(cadprod.Excluido,'N')='N'".
QString condicoes(const OpcoesProduto& o)
{
    QString s;
    if (o.somenteProdutoFinal)
        s += QStringLiteral(" AND cadprod.materiaprima='N'");
    if (o.somenteComEstoque)
        s += QStringLiteral(" AND cadprod.qtestoque>0");
    if (o.naoMostrarExcluidos)
        s += QStringLiteral(" AND ifnull(cadprod.Excluido,'N')='N'");
    return s;
}

// The same conditions for the index.
std::function<bool(const IndiceTexto&, int)> aceita(const IndiceTabela& ix, const OpcoesProduto& o)
{
    using namespace IndiceProdutos;
    // The category codes for "N" are looked up once here and captured, rather than once per tested
    // entry.
    const quint16 n = ix.codigoCategoria(MateriaPrima, u"N");
    const quint16 naoExcluido = ix.codigoCategoria(Excluido, u"N");
    return [o, n, naoExcluido](const IndiceTexto& x, int e) {
        if (o.somenteProdutoFinal && x.categoria(MateriaPrima, e) != n)
            return false;
        if (o.somenteComEstoque && !(x.numero(Estoque, e) > 0))
            return false;
        if (o.naoMostrarExcluidos) {
            const quint16 excl = x.categoria(Excluido, e);
            // A null Excluido passes, as ifnull(cadprod.Excluido,'N')='N' lets it pass on the
            // server.
            if (excl != naoExcluido && excl != IndiceTexto::kCategoriaNula)
                return false;
        }
        return true;
    };
}

QString colunasInterno(const QString& tipovenda)
{
    // The price column is always named punit and is NULL when tipovenda is neither "A" nor "V", so
    // the rows keep one shape and ProdutoGrade::preco shows an empty cell.
    const QString preco = tipovenda == u"A"   ? QStringLiteral("IFNULL(cadprod.PrAtacado,0) punit")
                          : tipovenda == u"V" ? QStringLiteral("IFNULL(cadprod.punit,0) punit")
                                              : QStringLiteral("NULL punit");
    // Diferenca is the number of days since registration, which ProdutoGrade::pintar highlights at
    // 30 or less. The statement ends in WHERE, so each caller appends its own condition.
    return QStringLiteral("SELECT cadprod.codprod, cadprod.und,"
                          " if(cadprod.TWchassi IS NULL, cadprod.descricao, concat(cadprod.descricao,' - ',cadprod.TWchassi)) descricao,"
                          " cadprod.codsecao, cadprod.coddepto, cadmarcas.marca, cadprod.materiaprima,"
                          " IFNULL(cadprod.Referencia, cadprod.TWchassi) Referencia, cadprod.qtestoque, cadprod.ean13, %1,"
                          " datediff(CURRENT_DATE, cadprod.dtcadastro) Diferenca"
                          " FROM cadprod LEFT JOIN cadmarcas ON cadmarcas.codmarca=cadprod.CodMarca WHERE ")
        .arg(preco);
}

// This statement has no Diferenca column, so rows of the barcode search are never highlighted as
// new.
constexpr auto kColunasEAN13 = u"SELECT codprod, ean13, Referencia, descricao, qtestoque, punit, materiaprima FROM cadprod WHERE ";
}  // namespace

Rows produtosInterno(Db& db, IndiceTabela* indice, FiltroProduto filtro, const QString& texto, const OpcoesProduto& o,
                     const QString& tipovenda)
{
    if (IndiceTabela* ix = IndiceProdutos::pronto(indice, db)) {
        using namespace IndiceProdutos;
        ConsultaIndice c;
        switch (filtro) {
        case FiltroProduto::Descricao: c.colunas = {Descricao, Chassi}; break;
        case FiltroProduto::CodigoInterno: c.colunas = {Codigo}; c.ordem = -2; break;
        case FiltroProduto::CodigoBarras: c.colunas = {Ean13}; c.ordem = Ean13; break;
        case FiltroProduto::Referencia: c.colunas = {Referencia}; c.ordem = Referencia; break;
        }
        c.texto = texto;
        c.aceita = aceita(*ix, o);
        c.limite = kLimiteLista + 1;  // one more, so that a cut list can be told
        c.contar = false;
        return LinhasPorChave(db, colunasInterno(tipovenda), QStringLiteral("cadprod.codprod"), QStringLiteral("codprod"),
                              ix->buscar(c).chaves);
    }
    const QString col = colunaProduto(filtro);
    // The description search also matches the chassis, which is why the pattern is bound twice
    // below.
    const QString onde = filtro == FiltroProduto::Descricao
                             ? QStringLiteral("(cadprod.descricao LIKE ? OR cadprod.TWchassi LIKE ?)")
                             : col + QStringLiteral(" LIKE ?");
    // Ordering by the column and then by codprod keeps equal values in a fixed order.
    const QString sql = colunasInterno(tipovenda) + onde +
                        QStringLiteral("%1 ORDER BY %2, cadprod.codprod LIMIT %3")
                            .arg(condicoes(o), col)
                            .arg(kLimiteLista + 1);  // one more, so that a cut list can be told
    // Example: texto "filtro" becomes "%filtro%", which matches anywhere in the column.
    const QString like = QStringLiteral("%") + EscaparLike(texto) + QStringLiteral("%");
    Params params{like};
    if (filtro == FiltroProduto::Descricao)
        params.push_back(like);
    return db.query(db.comLimiteDeTempo(sql, IndiceProdutos::kLimiteServidorMs), params);
}

Rows produtosEAN13(Db& db, IndiceTabela* indice, const QString& texto, const OpcoesProduto& o)
{
    if (IndiceTabela* ix = IndiceProdutos::pronto(indice, db)) {
        ConsultaIndice c;
        c.colunas = {IndiceProdutos::Descricao};
        c.texto = texto;
        // prefixo makes the index match the start of the description, as the server's "texto%"
        // pattern below does.
        c.prefixo = true;
        c.aceita = aceita(*ix, o);
        c.limite = kLimiteLista + 1;
        c.contar = false;
        return LinhasPorChave(db, QString::fromUtf16(kColunasEAN13), QStringLiteral("codprod"), QStringLiteral("codprod"),
                              ix->buscar(c).chaves);
    }
    const QString sql = QString::fromUtf16(kColunasEAN13) +
                        QStringLiteral("descricao LIKE ?%1 ORDER BY descricao, codprod LIMIT %2")
                            .arg(condicoes(o))
                            .arg(kLimiteLista + 1);  // one more, so that a cut list can be told
    return db.query(db.comLimiteDeTempo(sql, IndiceProdutos::kLimiteServidorMs), {EscaparLike(texto) + QStringLiteral("%")});
}

namespace {
// Each condition's value is turned into its category code once, and an entry passes only when
// every test holds.
ConsultaIndice porInicio(const IndiceTabela& ix, const QString& texto, const std::vector<CondicaoCategoria>& condicoes)
{
    ConsultaIndice c;
    c.colunas = {IndiceProdutos::Descricao};
    c.texto = texto;
    c.prefixo = true;
    struct Teste {
        int coluna;
        quint16 codigo;
        bool igual;
    };
    std::vector<Teste> testes;
    for (const CondicaoCategoria& k : condicoes)
        testes.push_back({k.coluna, ix.codigoCategoria(k.coluna, k.valor), k.igual});
    // With no conditions aceita stays unset, and every description match is kept.
    if (!testes.empty())
        c.aceita = [testes](const IndiceTexto& x, int e) {
            for (const Teste& t : testes)
                if ((x.categoria(t.coluna, e) == t.codigo) != t.igual)
                    return false;
            return true;
        };
    return c;
}
}  // namespace

std::optional<std::vector<qint32>> chavesPorInicio(Db& db, IndiceTabela* indice, const QString& texto,
                                                   const std::vector<CondicaoCategoria>& condicoes, int limite)
{
    IndiceTabela* ix = IndiceProdutos::pronto(indice, db);
    // Null tells the caller to send its own statement to the server.
    if (!ix)
        return std::nullopt;
    ConsultaIndice c = porInicio(*ix, texto, condicoes);
    c.limite = limite;
    c.contar = false;
    return ix->buscar(c).chaves;
}

std::optional<qint64> contarPorInicio(Db& db, IndiceTabela* indice, const QString& texto,
                                      const std::vector<CondicaoCategoria>& condicoes)
{
    IndiceTabela* ix = IndiceProdutos::pronto(indice, db);
    if (!ix)
        return std::nullopt;
    ConsultaIndice c = porInicio(*ix, texto, condicoes);
    // A count needs no keys, so the limit is 0 and only total is read.
    c.limite = 0;
    c.contar = true;
    return ix->buscar(c).total;
}

}  // namespace ProdutoBusca
