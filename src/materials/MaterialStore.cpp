/*
 * Runs the SQL for raw-material stock, shipments to workshops, returns as finished products,
 * losses and production totals. A shipment row stores its quantity as a negative number, and what
 * is still at the workshop is derived from it and the returned and lost amounts. Each writing
 * method runs inside db_.transact and lets the affected-row count of a guarded UPDATE or
 * INSERT…SELECT decide; a failed guard throws Recusa, which leaves the transaction and becomes the
 * method's result code, while any other exception passes to the caller. Stock changes add deltas
 * to qtestoque and quota instead of writing totals.
 */
#include "MaterialStore.h"

#include "IndiceProdutos.h"
#include "ProdutoBusca.h"
#include "Texto.h"

namespace {
// What is still at the workshop, for a shipment row named estoqueterceiro.
#define PENDENTE "(0 - IFNULL(estoqueterceiro.qt,0) - IFNULL(estoqueterceiro.qtretornada,0) - IFNULL(estoqueterceiro.perda,0))"

// Any product, whatever its kind; escolherMateria uses it to tell a non-raw product from an
// unknown code.
constexpr auto kProduto = u"SELECT * FROM cadprod WHERE codprod = ?";
// A raw material as the material searches list them.
constexpr auto kMateriaPrima =
    u"SELECT codprod, descricao FROM cadprod WHERE codprod = ? AND materiaprima = 'S' AND IFNULL(revenda,'') <> 'N'";
// The supplier row that stands for a workshop.
constexpr auto kOficina = u"SELECT codfornec, fornecedor FROM cadfornec WHERE codfornec = ?";
// A null stock reads as 0.
constexpr auto kEstoque = u"SELECT IFNULL(qtestoque,0) FROM cadprod WHERE codprod = ?";

// The searches' rows by key, when the index chose them.
constexpr auto kLinhasProcura = u"SELECT codprod, Referencia, descricao, und FROM cadprod WHERE ";
// The escaped text is matched as a prefix; codprod after descricao keeps ties in a fixed order,
// and the limit comes as the second parameter.
constexpr auto kProcuraMateria =
    u"SELECT codprod, Referencia, descricao, und FROM cadprod"
    " WHERE descricao LIKE ? AND IFNULL(revenda,'') <> 'N' AND materiaprima = 'S'"
    " ORDER BY descricao, codprod LIMIT ?";
// The same conditions as the search above, so the count and the list agree.
constexpr auto kContaMateria =
    u"SELECT COUNT(*) FROM cadprod WHERE descricao LIKE ? AND IFNULL(revenda,'') <> 'N' AND materiaprima = 'S'";
// Finished products must also not be marked Excluido.
constexpr auto kProcuraFinal =
    u"SELECT codprod, Referencia, descricao, und FROM cadprod"
    " WHERE descricao LIKE ? AND IFNULL(revenda,'') <> 'N' AND materiaprima = 'N' AND Excluido = 'N'"
    " ORDER BY descricao, codprod LIMIT ?";
constexpr auto kContaFinal =
    u"SELECT COUNT(*) FROM cadprod"
    " WHERE descricao LIKE ? AND IFNULL(revenda,'') <> 'N' AND materiaprima = 'N' AND Excluido = 'N'";

// Stock moves are relative: another workstation's movement is never undone.
constexpr auto kSomaEstoqueMateria =
    u"UPDATE cadprod SET qtestoque = IFNULL(qtestoque,0) + ?, quota = IFNULL(quota,0) + ?"
    " WHERE codprod = ? AND materiaprima = 'S'";
// The stock ledger line; time and date come from the database server's clock.
constexpr auto kInsereEstoque =
    u"INSERT INTO estoque (codprod, qt, USUARIO, codusur, hora, dtestoque)"
    " VALUES (?, ?, ?, ?, CURRENT_TIME, CURRENT_DATE)";
// Only today's positive moves of raw materials are listed, which leaves out the negative lines
// written for losses; the login falls back to the stored USUARIO text when the user code has no
// match.
constexpr auto kEntradasDoDia =
    u"SELECT estoque.id, estoque.codprod, cadprod.descricao, estoque.qt, estoque.dtestoque, estoque.hora,"
    " IFNULL(cadusuario.login, estoque.USUARIO) AS login"
    " FROM estoque JOIN cadprod ON cadprod.codprod = estoque.codprod"
    " LEFT JOIN cadusuario ON cadusuario.codusur = estoque.codusur"
    " WHERE estoque.dtestoque = CURRENT_DATE AND cadprod.materiaprima = 'S' AND estoque.qt > 0"
    " ORDER BY estoque.hora DESC, estoque.id DESC";
// Only open shipments; GREATEST shows 0 instead of a negative pending amount.
constexpr auto kLocalizacao =
    u"SELECT estoqueterceiro.Id, estoqueterceiro.codoficina, cadfornec.fornecedor, estoqueterceiro.dtestoque,"
    " estoqueterceiro.hora, IFNULL(cadusuario.login, estoqueterceiro.USUARIO) AS login,"
    " GREATEST(" PENDENTE ", 0) AS Estoque"
    " FROM estoqueterceiro"
    " LEFT JOIN cadfornec ON estoqueterceiro.codoficina = cadfornec.codfornec"
    " LEFT JOIN cadusuario ON cadusuario.codusur = estoqueterceiro.codusur"
    " WHERE estoqueterceiro.codmateria = ? AND estoqueterceiro.status = 'E'"
    " ORDER BY estoqueterceiro.codoficina, estoqueterceiro.dtestoque, estoqueterceiro.hora, estoqueterceiro.Id";

// The stock leaves only if it is still there when the shipment is written.
constexpr auto kBaixaEnvio =
    u"UPDATE cadprod SET qtestoque = IFNULL(qtestoque,0) - ?, quota = IFNULL(quota,0) - ?"
    " WHERE codprod = ? AND IFNULL(qtestoque,0) >= ? AND materiaprima = 'S' AND IFNULL(revenda,'') <> 'N'";
// Selecting from cadfornec makes the insert write no row when the workshop code does not exist,
// which enviar reads as OficinaInexistente; the quantity parameter is the negated amount sent.
constexpr auto kInsereEnvio =
    u"INSERT INTO estoqueterceiro (codoficina, codmateria, qt, vlcusto, USUARIO, codusur, hora, dtestoque, status)"
    " SELECT codfornec, ?, ?, 0, ?, ?, CURRENT_TIME, CURRENT_DATE, 'E' FROM cadfornec WHERE codfornec = ?";
// Enviada turns the stored negative quantity back into the amount sent; e.g. qt -10 shows 10.
#define LISTA_ENVIOS \
    "SELECT estoqueterceiro.Id, estoqueterceiro.codmateria, cadprod.descricao, estoqueterceiro.qt," \
    " estoqueterceiro.qtretornada, estoqueterceiro.perda, estoqueterceiro.status, 0 - estoqueterceiro.qt AS Enviada," \
    " IF(estoqueterceiro.status = 'E', 'Em aberto', 'Encerrado') AS situacao," \
    " GREATEST(" PENDENTE ", 0) AS Estoque, estoqueterceiro.codoficina, cadfornec.fornecedor," \
    " estoqueterceiro.dtestoque, estoqueterceiro.hora" \
    " FROM estoqueterceiro" \
    " LEFT JOIN cadfornec ON estoqueterceiro.codoficina = cadfornec.codfornec" \
    " LEFT JOIN cadprod ON cadprod.codprod = estoqueterceiro.codmateria"
// Newest first; Id breaks ties between shipments written in the same second.
#define NOVOS_PRIMEIRO " ORDER BY estoqueterceiro.dtestoque DESC, estoqueterceiro.hora DESC, estoqueterceiro.Id DESC"
constexpr auto kEnviosAbertos = u"" LISTA_ENVIOS " WHERE estoqueterceiro.status = 'E'" NOVOS_PRIMEIRO;
constexpr auto kEnviosAbertosDaOficina =
    u"" LISTA_ENVIOS " WHERE estoqueterceiro.codoficina = ? AND estoqueterceiro.status = 'E'" NOVOS_PRIMEIRO;
constexpr auto kEnviosDaOficina = u"" LISTA_ENVIOS " WHERE estoqueterceiro.codoficina = ?" NOVOS_PRIMEIRO;
#undef LISTA_ENVIOS
#undef NOVOS_PRIMEIRO
// Unlike the lists, Pendente here is not clamped at 0.
constexpr auto kEnvio = u"SELECT estoqueterceiro.*, " PENDENTE " AS Pendente FROM estoqueterceiro WHERE Id = ?";

// Returns and losses take from what is still at the workshop, never more.
constexpr auto kSomaRetorno =
    u"UPDATE estoqueterceiro SET qtretornada = IFNULL(qtretornada,0) + ?"
    " WHERE Id = ? AND status = 'E' AND " PENDENTE " >= ?";
constexpr auto kSomaPerda =
    u"UPDATE estoqueterceiro SET perda = IFNULL(perda,0) + ?"
    " WHERE Id = ? AND status = 'E' AND " PENDENTE " >= ?";
// Closes only a shipment with nothing left at the workshop; after a return or loss that leaves
// some pending it changes no row.
constexpr auto kFechaEnvio =
    u"UPDATE estoqueterceiro SET status = 'F' WHERE Id = ? AND status = 'E' AND " PENDENTE " <= 0";
// Writes no row for a raw material, a deleted product or an unknown code, which retornar reads as
// ProdutoInvalido.
constexpr auto kSomaEstoqueFinal =
    u"UPDATE cadprod SET qtestoque = IFNULL(qtestoque,0) + ?, quota = IFNULL(quota,0) + ?"
    " WHERE codprod = ? AND materiaprima = 'N' AND Excluido = 'N'";
// The locking read sees the newest batch and holds off a second workstation
// until this one commits; a duplicate still gets the next number.
constexpr auto kProximoLote = u"SELECT IFNULL(MAX(codproducao),0) + 1 FROM producao FOR UPDATE";
// A batch header; its number comes from kProximoLote.
constexpr auto kInsereLote =
    u"INSERT INTO producao (codproducao, USUARIO, codusuario, hrproducao, dtproducao)"
    " VALUES (?, ?, ?, CURRENT_TIME, CURRENT_DATE)";
// coditem is written as 0 on every item.
constexpr auto kInsereItemLote =
    u"INSERT INTO producaoitens (coditem, codproducao, codprod, qt, hrpedido, dtpedido)"
    " VALUES (0, ?, ?, ?, CURRENT_TIME, CURRENT_DATE)";
// The loss is written as a negative ledger line for the shipment's material; qtestoque is not
// touched, since the material already left it when shipped.
constexpr auto kEstoquePerda =
    u"INSERT INTO estoque (codprod, qt, USUARIO, codusur, hora, dtestoque)"
    " SELECT codmateria, 0 - ?, ?, ?, CURRENT_TIME, CURRENT_DATE FROM estoqueterceiro WHERE Id = ?";

// Sums every batch item ever written, for products with revenda 'S' only, and hides totals of 0 or
// less.
constexpr auto kProducaoProdutos =
    u"SELECT cadprod.codprod, cadprod.descricao, cadprod.und, SUM(producaoitens.qt) AS qt"
    " FROM producaoitens JOIN cadprod ON producaoitens.codprod = cadprod.codprod"
    " WHERE cadprod.revenda = 'S'"
    " GROUP BY cadprod.codprod, cadprod.descricao, cadprod.und"
    " HAVING SUM(producaoitens.qt) > 0 ORDER BY cadprod.descricao, cadprod.codprod";
// Each batch item's quantity times the unfinished product's quantity in its composition: 10 units
// of a product using 2 of an unfinished part add 20.
constexpr auto kProducaoInacabados =
    u"SELECT inacabado.codprod, inacabado.descricao, inacabado.und, SUM(producaoitens.qt * cadmaterial.qt) AS qt"
    " FROM producaoitens"
    " JOIN cadprod ON producaoitens.codprod = cadprod.codprod"
    " JOIN cadmaterial ON cadmaterial.codprod = cadprod.codprod"
    " JOIN cadprod AS inacabado ON inacabado.codprod = cadmaterial.codprodi"
    " GROUP BY inacabado.codprod, inacabado.descricao, inacabado.und"
    " ORDER BY inacabado.descricao, inacabado.codprod";
// Each batch item's own quantity times its composition, summed per material.
constexpr auto kProducaoMaterias =
    u"SELECT materia.codprod, materia.descricao, materia.und,"
    " SUM(producaoitens.qt * cadmaterial.qt * cadmaterialprodi.qt) AS qt"
    " FROM producaoitens"
    " JOIN cadprod ON producaoitens.codprod = cadprod.codprod"
    " JOIN cadmaterial ON cadmaterial.codprod = cadprod.codprod"
    " JOIN cadprod AS inacabado ON inacabado.codprod = cadmaterial.codprodi"
    " JOIN cadmaterialprodi ON cadmaterialprodi.codprodi = inacabado.codprod"
    " JOIN cadprod AS materia ON materia.codprod = cadmaterialprodi.codmateriaprima"
    " GROUP BY materia.codprod, materia.descricao, materia.und"
    " ORDER BY materia.descricao, materia.codprod";

#undef PENDENTE

// The operator's user code as a number, or SQL NULL when it is not numeric.
Param usuario(const Operador& op)
{
    bool ok = false;
    const int c = op.codusur.toInt(&ok);
    return ok ? Param(c) : Param(nullptr);
}

// Leaves a transaction without writing anything.
struct Recusa {
    // Holds a value of the calling method's result enum, cast back in its catch.
    int motivo;
};
}  // namespace

void MaterialStore::garanteColunaRetorno()
{
    // The return and loss statements use qtretornada, so this must have run on the database before
    // retornar, perda or the shipment lists.
    db_.addColumnIfMissing(u"estoqueterceiro", u"qtretornada", u"decimal(15,4) DEFAULT NULL");
}

Row MaterialStore::produto(qint64 codprod) { return db_.first(kProduto, {codprod}); }

Row MaterialStore::materiaPrima(qint64 codprod) { return db_.first(kMateriaPrima, {codprod}); }

Row MaterialStore::oficina(qint64 codfornec) { return db_.first(kOficina, {codfornec}); }

// Read through text into Decimal so the stock stays exact.
Decimal MaterialStore::estoque(qint64 codprod)
{
    return Decimal::fromSql(db_.scalar(kEstoque, {codprod}).toString());
}

namespace {
// The searches' conditions as the index tests them, the same as the statements'.
const std::vector<ProdutoBusca::CondicaoCategoria>& condicoesMateria()
{
    using namespace IndiceProdutos;
    // true asks for the value and false excludes it, matching materiaprima = 'S' and
    // IFNULL(revenda,'') <> 'N' in the statements.
    static const std::vector<ProdutoBusca::CondicaoCategoria> c{{MateriaPrima, QStringLiteral("S"), true},
                                                               {Revenda, QStringLiteral("N"), false}};
    return c;
}
const std::vector<ProdutoBusca::CondicaoCategoria>& condicoesFinal()
{
    using namespace IndiceProdutos;
    static const std::vector<ProdutoBusca::CondicaoCategoria> c{{MateriaPrima, QStringLiteral("N"), true},
                                                               {Excluido, QStringLiteral("N"), true},
                                                               {Revenda, QStringLiteral("N"), false}};
    return c;
}
}  // namespace

Rows MaterialStore::procurarMateriaPrima(const QString& texto, int limite)
{
    // When the index answers, rows are fetched by its keys; otherwise the statement searches by
    // prefix of the escaped text.
    if (auto chaves = ProdutoBusca::chavesPorInicio(db_, indice_, texto, condicoesMateria(), limite))
        return LinhasPorChave(db_, QString::fromUtf16(kLinhasProcura), QStringLiteral("codprod"), QStringLiteral("codprod"), *chaves);
    return db_.query(kProcuraMateria, {EscaparLike(texto) + u'%', limite});
}

qint64 MaterialStore::contarMateriaPrima(const QString& texto)
{
    // The same fallback as the search, so the count follows the path that built the list.
    if (auto n = ProdutoBusca::contarPorInicio(db_, indice_, texto, condicoesMateria()))
        return *n;
    return db_.scalar(kContaMateria, {EscaparLike(texto) + u'%'}).toLongLong();
}

Rows MaterialStore::procurarProdutoFinal(const QString& texto, int limite)
{
    if (auto chaves = ProdutoBusca::chavesPorInicio(db_, indice_, texto, condicoesFinal(), limite))
        return LinhasPorChave(db_, QString::fromUtf16(kLinhasProcura), QStringLiteral("codprod"), QStringLiteral("codprod"), *chaves);
    return db_.query(kProcuraFinal, {EscaparLike(texto) + u'%', limite});
}

qint64 MaterialStore::contarProdutoFinal(const QString& texto)
{
    if (auto n = ProdutoBusca::contarPorInicio(db_, indice_, texto, condicoesFinal()))
        return *n;
    return db_.scalar(kContaFinal, {EscaparLike(texto) + u'%'}).toLongLong();
}

// Answers false when the code is not a raw material: the update then touches no row and nothing is
// written.
bool MaterialStore::entrada(qint64 codprod, Decimal qt, const Operador& op)
{
    try {
        db_.transact([&] {
            // The refusal's value is not read here.
            if (db_.exec(kSomaEstoqueMateria, {qt, qt, codprod}) != 1)
                throw Recusa{0};
            db_.exec(kInsereEstoque, {codprod, qt, op.login, usuario(op)});
        });
        return true;
    } catch (const Recusa&) {
        return false;
    }
}

Rows MaterialStore::entradasDoDia() { return db_.query(kEntradasDoDia); }

Rows MaterialStore::localizacao(qint64 codmateria) { return db_.query(kLocalizacao, {codmateria}); }

// Takes the stock and writes the shipment in one transaction; idEnvio, when given, is set only
// after both writes succeeded.
MaterialStore::Envio MaterialStore::enviar(qint64 codoficina, qint64 codmateria, Decimal qt, const Operador& op,
                                           qint64* idEnvio)
{
    try {
        db_.transact([&] {
            // With stock 4 and qt 5 no row changes; the material is then read again to report
            // SemEstoque, or NaoEMateriaPrima when it is not a listed raw material.
            if (db_.exec(kBaixaEnvio, {qt, qt, codmateria, qt}) != 1)
                throw Recusa{int(materiaPrima(codmateria).isEmpty() ? Envio::NaoEMateriaPrima : Envio::SemEstoque)};
            // A missing workshop throws after the stock was taken, so the rollback gives it back.
            if (db_.exec(kInsereEnvio, {codmateria, -qt, op.login, usuario(op), codoficina}) != 1)
                throw Recusa{int(Envio::OficinaInexistente)};
            if (idEnvio)
                *idEnvio = db_.lastInsertId();
        });
        return Envio::Gravado;
    } catch (const Recusa& r) {
        return Envio(r.motivo);
    }
}

Rows MaterialStore::enviosAbertos() { return db_.query(kEnviosAbertos); }

Rows MaterialStore::enviosAbertosDaOficina(qint64 codoficina) { return db_.query(kEnviosAbertosDaOficina, {codoficina}); }

Rows MaterialStore::enviosDaOficina(qint64 codoficina) { return db_.query(kEnviosDaOficina, {codoficina}); }


Row MaterialStore::envio(qint64 idEnvio) { return db_.first(kEnvio, {idEnvio}); }

// Returned goods come back as a finished product: the shipment's returned amount grows, the
// shipment may close, the product's stock grows, and a new batch with one item and a ledger line
// records it.
MaterialStore::Retorno MaterialStore::retornar(qint64 idEnvio, qint64 codprod, Decimal qt, const Operador& op)
{
    Retorno r;
    try {
        db_.transact([&] {
            // r is reset inside the transaction, so its fields come only from this run's writes.
            r = Retorno{};
            // With 5 pending and qt 6 no row changes and the shipment is read again: a missing or
            // closed one gives EnvioFechado, an open one AcimaDoPendente.
            if (db_.exec(kSomaRetorno, {qt, idEnvio, qt}) != 1) {
                const Row e = envio(idEnvio);
                throw Recusa{e.isEmpty() || e.text(u"status") != u"E" ? Retorno::EnvioFechado : Retorno::AcimaDoPendente};
            }
            // Closing right after the return means a return of exactly the pending amount leaves
            // the shipment closed.
            r.fechouEnvio = db_.exec(kFechaEnvio, {idEnvio}) == 1;
            // This refusal also rolls back the return and the closing above.
            if (db_.exec(kSomaEstoqueFinal, {qt, qt, codprod}) != 1)
                throw Recusa{Retorno::ProdutoInvalido};
            // A duplicate batch number from another workstation is retried up to five times; any
            // other database error, or a fifth duplicate, propagates and rolls everything back.
            for (int tentativa = 1;; ++tentativa) {
                r.codproducao = db_.scalar(kProximoLote).toLongLong();
                try {
                    db_.exec(kInsereLote, {r.codproducao, op.login, usuario(op)});
                    break;
                } catch (const DbError& e) {
                    if (!e.isDuplicateKey() || tentativa >= 5)
                        throw;
                }
            }
            db_.exec(kInsereItemLote, {r.codproducao, codprod, qt});
            db_.exec(kInsereEstoque, {codprod, qt, op.login, usuario(op)});
        });
    } catch (const Recusa& recusa) {
        // A refused run reports only its situation, not a batch number or closing from writes that
        // were rolled back.
        r = Retorno{};
        r.situacao = Retorno::Situacao(recusa.motivo);
    }
    return r;
}

MaterialStore::Perda MaterialStore::perda(qint64 idEnvio, Decimal qt, const Operador& op)
{
    try {
        db_.transact([&] {
            // The same pending guard as a return; on a refusal the shipment is read again to
            // choose between EnvioFechado and AcimaDoPendente.
            if (db_.exec(kSomaPerda, {qt, idEnvio, qt}) != 1) {
                const Row e = envio(idEnvio);
                throw Recusa{int(e.isEmpty() || e.text(u"status") != u"E" ? Perda::EnvioFechado : Perda::AcimaDoPendente)};
            }
            db_.exec(kEstoquePerda, {qt, op.login, usuario(op), idEnvio});
            // Whether the loss closed the shipment is not reported to the caller.
            db_.exec(kFechaEnvio, {idEnvio});
        });
        return Perda::Gravada;
    } catch (const Recusa& r) {
        return Perda(r.motivo);
    }
}

Rows MaterialStore::producaoProdutos() { return db_.query(kProducaoProdutos); }

Rows MaterialStore::producaoMaterias() { return db_.query(kProducaoMaterias); }

Rows MaterialStore::producaoInacabados() { return db_.query(kProducaoInacabados); }
