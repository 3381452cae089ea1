#include "ProdutoBusca.h"

#include "Texto.h"

namespace ProdutoBusca {

namespace {
// Expressions come from these tables only, never from what was typed.
QString expressaoProduto(FiltroProduto f)
{
    switch (f) {
    case FiltroProduto::Descricao: return QStringLiteral("if(cadprod.TWchassi IS NULL, cadprod.descricao, concat(cadprod.descricao,' - ',cadprod.TWchassi))");
    case FiltroProduto::CodigoInterno: return QStringLiteral("cadprod.codprod");
    case FiltroProduto::CodigoBarras: return QStringLiteral("cadprod.ean13");
    case FiltroProduto::Referencia: return QStringLiteral("cadprod.Referencia");
    }
    return QStringLiteral("cadprod.descricao");
}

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
}  // namespace

Rows produtosInterno(Db& db, FiltroProduto filtro, const QString& texto, const OpcoesProduto& o, const QString& tipovenda)
{
    const QString preco = tipovenda == u"A"   ? QStringLiteral("IFNULL(cadprod.PrAtacado,0) punit")
                          : tipovenda == u"V" ? QStringLiteral("IFNULL(cadprod.punit,0) punit")
                                              : QStringLiteral("NULL punit");
    const QString expr = expressaoProduto(filtro);
    const QString sql =
        QStringLiteral("SELECT cadprod.codprod, cadprod.und, %1 descricao, cadprod.codsecao, cadprod.coddepto,"
                       " cadmarcas.marca, cadprod.materiaprima, IFNULL(cadprod.Referencia, cadprod.TWchassi) Referencia,"
                       " cadprod.qtestoque, cadprod.ean13, %2, datediff(CURRENT_DATE, cadprod.dtcadastro) Diferenca"
                       " FROM cadprod LEFT JOIN cadmarcas ON cadmarcas.codmarca=cadprod.CodMarca"
                       " WHERE %3 LIKE ?%4 ORDER BY %3 LIMIT %5")
            .arg(expressaoProduto(FiltroProduto::Descricao), preco, expr, condicoes(o))
            .arg(kLimiteLista + 1);  // one more, so that a cut list can be told
    return db.query(sql, {QStringLiteral("%") + EscaparLike(texto) + QStringLiteral("%")});
}

Rows produtosEAN13(Db& db, const QString& texto, const OpcoesProduto& o)
{
    const QString sql = QStringLiteral("SELECT codprod, ean13, Referencia, descricao, qtestoque, punit, materiaprima"
                                       " FROM cadprod WHERE descricao LIKE ?%1 ORDER BY descricao LIMIT %2")
                            .arg(condicoes(o))
                            .arg(kLimiteLista + 1);  // one more, so that a cut list can be told
    return db.query(sql, {EscaparLike(texto) + QStringLiteral("%")});
}

}  // namespace ProdutoBusca
