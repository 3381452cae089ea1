/*
 * Holds the read-only SQL for an order's documents and runs each statement with the order or
 * branch number bound to its one placeholder. Single-row reads use first and lists use query.
 * itens appends the ORDER BY to the item statement.
 */
#include "DocumentosStore.h"

namespace {

// LEFT JOINs keep the order row when its customer, payment form, currency or seller is missing,
// and money columns default to 0. acrescimo is how far the net value exceeds vlorigin, else 0:
// vlorigin 100 and vlliquido 115 give 15. The seller is joined only for a nonzero codfunc.
constexpr QStringView kCabecalho =
    u"SELECT p.numped, p.dtpedido, p.dtprevisao, p.tipopedido, p.ModFrete, p.obs2, p.cliente AS clientepedido,"
    u" IFNULL(p.vltotal,0) vltotal, IFNULL(p.vlliquido,0) vlliquido, IFNULL(p.vldesconto,0) vldesconto,"
    u" IF(IFNULL(p.vlorigin,0) < IFNULL(p.vlliquido,0), IFNULL(p.vlliquido,0) - IFNULL(p.vlorigin,0), 0) acrescimo,"
    u" IFNULL(p.codfunc,0) codfunc, IFNULL(p.NumRevisaoOrc,0) NumRevisaoOrc, p.DtRevisaoOrc,"
    u" c.codcli, c.cliente, c.fantasia, c.endereco, c.numero, c.bairro, c.cidade, c.uf, c.cep, c.tel1,"
    u" c.cpf, c.cnpj, c.ie, c.PontoReferencia,"
    u" fp.descricao formapgto, m.moeda, m.Tipo tipomoeda, v.nome vendedor,"
    u" (SELECT IFNULL(f.apelido, f.nome) FROM cadusuario u JOIN cadfunc f ON f.CodFunc = u.CodFunc"
    u"   WHERE u.codusur = p.codusur LIMIT 1) criador"
    u" FROM pedido p"
    u" LEFT JOIN cadcliente c ON c.codcli = p.codcli"
    // An order without a payment form reads as form 0, without writing it.
    u" LEFT JOIN cadformapagamento fp ON fp.CodForma = IFNULL(p.CodForma, 0)"
    u" LEFT JOIN cadmoeda m ON m.codmoeda = p.codmoeda"
    u" LEFT JOIN cadfunc v ON v.codfunc = p.codfunc AND p.codfunc <> 0"
    u" WHERE p.numped = ?";

// Only the first parameter row of the branch is read.
constexpr QStringView kParametros = u"SELECT * FROM cadparametos WHERE CodFilial = ? LIMIT 1";

// A NULL or empty key excludes the row, so first then yields an empty Row.
constexpr QStringView kRecebedorPix =
    u"SELECT pixchave, pixnome, pixcidade FROM finparametros WHERE codempresa = ? AND IFNULL(pixchave,'') <> ''";

// referencia is TWchassi for a product whose Veiculo is set and not N, else Referencia. CONCAT
// yields NULL when dimensao is NULL, and IFNULL then keeps the bare description. The statement has
// no ORDER BY of its own.
constexpr QStringView kItens =
    u"SELECT i.coditem, i.numped, i.codprod,"
    u" IF(IFNULL(pr.Veiculo,'N') = 'N', pr.Referencia, pr.TWchassi) referencia,"
    u" pr.codfabricante, IFNULL(CONCAT(pr.descricao, ' ', i.dimensao), pr.descricao) descricao,"
    u" pr.und, pr.ean13, IFNULL(pr.peso,0) peso,"
    u" IFNULL(i.qt,0) qt, IFNULL(i.punit,0) punit, IFNULL(i.vlliq,0) vlliq, IFNULL(i.vldesc,0) vldesc,"
    u" IFNULL(i.ptabela,0) ptabela, i.dimensao, i.DescCompl, IFNULL(i.altura,0) altura,"
    u" IFNULL(i.largura,0) largura, i.CorImpressao"
    u" FROM pedidoitens i LEFT JOIN cadprod pr ON pr.codprod = i.codprod"
    u" WHERE i.numped = ?";

// Down payments (entrada S) first, then by due date, with id breaking ties.
constexpr QStringView kFormas =
    u"SELECT IFNULL(entrada,'N') entrada, forma, IFNULL(valor,0) valor, dtvencimento"
    u" FROM cadformapag WHERE numped = ? AND tipo = 1"
    u" ORDER BY IFNULL(entrada,'N') = 'S' DESC, dtvencimento, id";

// A NULL and an empty colour, print or size fall into the same group, so their quantities are
// summed together.
constexpr QStringView kGrade =
    u"SELECT f.coditem, f.codprod, pr.descricao, IFNULL(f.cor,'') cor, IFNULL(f.serigrafia,'') serigrafia,"
    u" IFNULL(f.tamanho,'') tamanho, SUM(IFNULL(f.Qtde,0)) qt"
    u" FROM itensfabricacao f LEFT JOIN cadprod pr ON pr.codprod = f.codprod"
    u" WHERE f.numped = ?"
    u" GROUP BY f.coditem, f.codprod, pr.descricao, IFNULL(f.cor,''), IFNULL(f.serigrafia,''), IFNULL(f.tamanho,'')"
    u" ORDER BY f.coditem, IFNULL(f.cor,''), IFNULL(f.serigrafia,''), IFNULL(f.tamanho,'')";

}  // namespace

Row DocumentosStore::cabecalho(qint64 numped) { return db_.first(kCabecalho, {numped}); }

Rows DocumentosStore::itens(qint64 numped, bool porDescricao)
{
    const QString sql = kItens.toString()
                        + (porDescricao ? QStringLiteral(" ORDER BY pr.descricao, i.coditem") : QStringLiteral(" ORDER BY i.coditem"));
    return db_.query(sql, {numped});
}

Rows DocumentosStore::formasPagamento(qint64 numped) { return db_.query(kFormas, {numped}); }

Rows DocumentosStore::grade(qint64 numped) { return db_.query(kGrade, {numped}); }

Row DocumentosStore::parametros(int codfilial) { return db_.first(kParametros, {codfilial}); }

Row DocumentosStore::recebedorPix(int codfilial) { return db_.first(kRecebedorPix, {codfilial}); }
