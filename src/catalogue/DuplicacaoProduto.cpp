/*
 * Product lookups for duplicating a catalogue entry, and the copy itself. A search or count by
 * description prefix first asks ProdutoBusca, and falls back to a LIKE query on cadprod when that
 * returns no value. duplicar copies one row into a new row inside a transaction, using only those
 * columns of a fixed list that the current table really has.
 */
#include "DuplicacaoProduto.h"

#include "ProdutoBusca.h"
#include "Texto.h"

#include <QSet>

const QStringList& DuplicacaoProduto::colunas()
{
    // Built once on the first call. codprod is not in the list, so the copy's key is the one the
    // server assigns, read back as lastInsertId.
    static const QStringList c = QStringLiteral(
        "ProducPropria acessorio foradelinha importado revenda Calcados TabPreco Veiculo descricao materiaprima "
        "DescrResumida codsecao codfornec TipoFracionamento codfabricante Referencia TIPO_ITEM peso cstEnt CSTIPIEnt "
        "CSTPisEnt CSTCofinsEnt cst CSTIPISai CSTPisSai CSTCofinsSai CFOPVenda ModBCST TipoTributacao UndMedDIEF "
        "TipoRecolhimento UndMedCENFOP NomenclaturaMercosul codgenero estoqueideal estoqueminimo PrazoFonecEntrega "
        "QtMinVenda DiasGarantia TempoProducao perfilprod aplicacao brinde qtNaGrade TamanhoPe cor ClasificFiscalFortes "
        "UndEquivalenteFortes GrupoFortes TributECF PesoVariavel EnviaBalanca TWpesoL TWpesoB TWnSerie TWcilin TWpot "
        "TWCMT TWdist TWanoMod TWanoFab TWcMod TWlota TWtpRest TWcondVeic TWVIN TWespVeic TWtpVeic TWtpPint TWtpComb "
        "TWxCor TWtpOp punit percdebicms percdebipi percdebpiscofins percofins perccredicms percipi per_icms_antec "
        "percfrete vlfrete percredicmsfrete vlcredicmsfrete vlcredicms percsubstituicao vlsubstituicao perccredpiscofins "
        "vlcredpiscofins perccredcofins vlcredcofins PerFecop VlFECOP PerCustoProducao VLCustoProducao HrHomem "
        "ComissProducao vlcofins vldebpiscofins percustoop vlcustooperacional percomis vlcomissao PerComissExt "
        "VlComissExt vlmenorpreco").split(u' ');
    return c;
}

Rows DuplicacaoProduto::pesquisar(const QString& inicio, int limite)
{
    if (auto chaves = ProdutoBusca::chavesPorInicio(db_, indice_, inicio, {}, limite))
        return LinhasPorChave(db_, QStringLiteral("select codprod, Referencia as referencia, descricao, qtestoque from cadprod where "),
                              QStringLiteral("codprod"), QStringLiteral("codprod"), *chaves);
    // Fallback: the escaped text plus "%" matches descriptions that start with it; for example,
    // "PARAF" gives the pattern PARAF%. Sorting by codprod after descrição keeps the order stable
    // among equal descriptions.
    return db_.query(u"select codprod, Referencia as referencia, descricao, qtestoque from cadprod"
                     u" where descricao like ? order by descricao, codprod limit ?",
                     {EscaparLike(inicio) + u'%', limite});
}

qint64 DuplicacaoProduto::contar(const QString& inicio)
{
    // A count that ProdutoBusca returns is used even when it is zero; only an empty optional falls
    // back to the LIKE count.
    if (auto n = ProdutoBusca::contarPorInicio(db_, indice_, inicio, {}))
        return *n;
    return db_.scalar(u"select count(*) from cadprod where descricao like ?", {EscaparLike(inicio) + u'%'}).toLongLong();
}

int DuplicacaoProduto::duplicar(int codprod)
{
    // Only the columns this database has: an older table lacks a few.
    QSet<QString> existem;
    // Names are lowercased on both sides, because the list's spelling and the server's case can
    // differ.
    for (const Row& r : db_.query(u"select column_name from information_schema.columns"
                                  u" where table_schema = database() and table_name = 'cadprod'"))
        existem.insert(r.text(u"column_name").toLower());
    QStringList destino, origem;
    for (const QString& c : colunas()) {
        if (!existem.contains(c.toLower()))
            continue;
        destino << u'`' + c + u'`';
        // The reference is unique: the copy gets its own when it is edited.
        origem << (c.compare(u"Referencia", Qt::CaseInsensitive) == 0 ? QStringLiteral("NULL") : u'`' + c + u'`');
    }
    // For example, with the columns a and Referencia this gives: insert into cadprod
    // (`a`,`Referencia`) select `a`,NULL from cadprod where codprod = ?.
    const QString sql = QStringLiteral("insert into cadprod (") + destino.join(u',') + QStringLiteral(") select ")
                        + origem.join(u',') + QStringLiteral(" from cadprod where codprod = ?");
    int novo = 0;
    db_.transact([&] {
        // The code the server gave this insert on this connection: another
        // workstation's copy at the same moment never answers here.
        novo = db_.exec(sql, {codprod}) == 1 ? int(db_.lastInsertId()) : 0;
    });
    return novo;
}
