/*
 * Reads and writes the cadprod product register and its lookup tables for the catalogue screens.
 * List, count and fiscal searches use the in-memory index when one is ready: the index picks
 * codprod keys, and those keys go with a select prefix to LinhasPorChave. Otherwise, a
 * time-limited SQL statement with the same filters runs on the server. Writes go through
 * db_.transact. inserir retries once with a fresh code on a primary-key clash, atualizar writes
 * only the changed columns and logs price changes, and excluir deletes only products with no
 * history. Empty codes in unique columns are stored as null.
 */
#include "ProductStore.h"
#include "Marcadores.h"

#include "IndiceProdutos.h"

#include <QSet>
#include <limits>

namespace {

// The searched column of each "Filtros:" choice.
const char* const kCampoBusca[] = {"p.descricao", "p.codprod", "p.codfabricante", "p.ean13",
                                   "p.Referencia", "p.aplicacao", "p.TWchassi", "p.TWxCor"};

// The statement ends in "where ", so either condicoes() or a key condition must follow it. The
// left join keeps products whose section row is missing, with s.secao null.
constexpr auto kListaInicio = u"select p.codprod, p.codfabricante, p.Referencia, p.descricao, s.secao, p.qtestoque, "
                              u"p.TWchassi, p.TWxCor, p.aplicacao, p.materiaprima, p.Veiculo, p.Excluido "
                              u"from cadprod p left join cadsecao s on s.codsecao = p.codsecao where ";
// Ordering by description and then code keeps paging stable when descriptions repeat. The last two
// parameters are limite, then inicio.
constexpr auto kListaFim = u" order by p.descricao, p.codprod limit ? offset ?";
constexpr auto kContarInicio = u"select count(*) from cadprod p where ";

// The vehicles sold, for the list's filter when the index answers it.
constexpr auto kVeiculosVendidos = u"select distinct i.codprod from nfsaidasitens i join nfsaidas n on n.numtranssaida = i.numtranssaida "
                                   u"join cadprod p on p.codprod = i.codprod where p.Veiculo = 'S' and n.dtcancel is null "
                                   u"and i.Devolvido = 'N' and n.EntSai = 'SAIDA'";

// A vehicle counts as sold while one of its output invoice items is neither
// returned nor on a cancelled invoice.
constexpr auto kVendido = u"select 1 from nfsaidasitens i join nfsaidas n on n.numtranssaida = i.numtranssaida "
                          u"where i.codprod = %1 and n.dtcancel is null and i.Devolvido = 'N'%2";

constexpr auto kProduto = u"select * from cadprod where codprod = ?";
// Gives max + 1, or 1 on an empty table. Two workstations can read the same value; inserir retries
// on the resulting primary-key clash.
constexpr auto kProximoCodigo = u"select ifnull(max(codprod), 0) + 1 from cadprod";
// ean13 * 1 turns the text into a number, and only codes shorter than 7 characters count. The
// result is null when there are none.
constexpr auto kMaiorEan = u"select floor(max(ean13 * 1)) + 1 from cadprod where length(ean13) < 7";

constexpr auto kUsoPedido = u"select 1 from pedidoitens where codprod = ? limit 1";
constexpr auto kUsoNfSaida = u"select 1 from nfsaidasitens where codprod = ? limit 1";
constexpr auto kUsoNfEntrada = u"select 1 from nfentradasitens where codprod = ? limit 1";
// Stock that was moved or is held is history the product keeps.
constexpr const char16_t* kUsoEstoque[] = {
    u"select 1 from estoque where codprod = ? limit 1", u"select 1 from estoquefilial where codprod = ? limit 1",
    u"select 1 from transfitens where codprod = ? limit 1", u"select 1 from estoquef where codprod = ? and qt <> 0 limit 1"};
// Appended to each usage check in excluir, so the rows it finds stay locked until the transaction
// ends.
constexpr auto kLock = u" lock in share mode";
constexpr auto kExcluir = u"delete from cadprod where codprod = ?";
constexpr auto kExcluirSessoesDoProduto = u"delete from CadSessoes where CodProd = ?";
// Rows that only describe the product (no history): they go with it.
constexpr const char16_t* kExcluirDoProduto[] = {
    u"delete from precoqtde where codprod = ?", u"delete from cadpromocaoitens where CodProd = ?",
    u"delete from loteitens where codprod = ?", u"delete from cadprodcomboitem where codprod = ?",
    u"delete from estoquef where codprod = ?"};
constexpr auto kMarcarExcluido = u"update cadprod set Excluido = ? where codprod = ?";

constexpr auto kSecao = u"select * from cadsecao where codsecao = ?";
constexpr auto kModelo = u"select * from cadmodelo where CodModelo = ?";
// Answers only the first step, the one with the lowest ordem, of the product's routing.
constexpr auto kPerfil = u"select * from roteiroreparticao where codRotPro = ? order by ordem limit 1";
constexpr auto kNcm = u"select * from u_cadmercosul where CodNCM = ? limit 1";
constexpr auto kGenero = u"select * from cadgeneroitem where codgenero = ?";
constexpr auto kParametros = u"select * from cadparametos where codempresa = ?";

constexpr auto kSecoes = u"select codsecao, secao, coddepto from cadsecao order by secao";
constexpr auto kSecoesDoDepto = u"select codsecao, secao, coddepto from cadsecao where coddepto = ? order by secao";
constexpr auto kDepartamentos = u"select coddepto, departamento from caddepartamento order by departamento";
constexpr auto kMarcas = u"select codmarca, marca from cadmarcas order by marca";
constexpr auto kCores = u"select cor from cadcores order by cor";

constexpr auto kPesqSecoes = u"select codsecao, secao from cadsecao where secao like ? order by secao limit ?";
constexpr auto kPesqSecoesDepto =
    u"select codsecao, secao from cadsecao where coddepto = ? and secao like ? order by secao limit ?";
constexpr auto kPesqModelos = u"select CodModelo, Modelo from cadmodelo where Modelo like ? order by Modelo limit ?";
constexpr auto kPesqPerfis =
    u"select codRotPro, nome from cadroteiroproducao where nome like ? order by nome limit ?";

// Only codes strictly between 5000 and 6000 are found: 5102 is, 6102 is not.
constexpr auto kCfopVenda = u"select * from cadcfop where cfop = ? and cfop > 5000 and cfop < 6000";
constexpr auto kGrade = u"select * from cadgrade where codgrade = ?";
// One row per code (a code may be stored twice), the first one stored.
constexpr auto kPesqNcm = u"select m.CodNCM, m.NomeNCM, m.CEST from u_cadmercosul m "
                          u"join (select min(id) id from u_cadmercosul where NomeNCM like ? or CodNCM like ? "
                          u"group by CodNCM) u on u.id = m.id order by m.NomeNCM limit ?";
// The Tipo must start with S, and the code must be in the same range as kCfopVenda.
constexpr auto kPesqCfop = u"select cfop, descricao from cadcfop where Tipo like 'S%' and descricao like ? "
                           u"and cfop > 5000 and cfop < 6000 order by descricao limit ?";
// The code is cast to text so that a typed prefix such as "12" matches 12, 120 and 1205.
constexpr auto kPesqGrades = u"select codgrade, Grade, qtGrade from cadgrade where cast(codgrade as char) like ? "
                             u"order by codgrade limit ?";
// The text may match anywhere in the description or the barcode; rows come in the same order as
// the product list.
constexpr auto kListaFiscal = u"select codprod, descricao, und, cst, percdebicms, CSTPisSai, percdebpiscofins, "
                              u"CSTCofinsSai, percofins, ean13 from cadprod where (descricao like ? or ean13 like ?) "
                              u"order by descricao, codprod limit ?";
// Ends in "where " for LinhasPorChave to add its key condition.
constexpr auto kFiscalPorChave = u"select codprod, descricao, und, cst, percdebicms, CSTPisSai, percdebpiscofins, "
                                 u"CSTCofinsSai, percofins, ean13 from cadprod where ";
constexpr auto kContarFiscal = u"select count(*) from cadprod where (descricao like ? or ean13 like ?)";

// Sessions come by quantity, then by creation code when quantities tie.
constexpr auto kSessoes = u"select CodSessao, QtSessao, PrSessao, Usuario from CadSessoes where CodProd = ? "
                          u"order by QtSessao, CodSessao";
constexpr auto kInserirSessao =
    u"insert into CadSessoes (CodProd, QtSessao, PrSessao, CodUsuario, Usuario) values (?, ?, ?, ?, ?)";
constexpr auto kAtualizarSessao = u"update CadSessoes set QtSessao = ?, PrSessao = ? where CodSessao = ?";
constexpr auto kExcluirSessao = u"delete from CadSessoes where CodSessao = ?";

// Maps each CampoUnico to its cadprod column. The final return is reached only for a value outside
// the enum, and then falls back to ean13.
const char* colunaUnica(CampoUnico c)
{
    switch (c) {
    case CampoUnico::Ean13: return "ean13";
    case CampoUnico::CodFabricante: return "codfabricante";
    case CampoUnico::Referencia: return "Referencia";
    case CampoUnico::Chassi: return "TWchassi";
    case CampoUnico::Motor: return "TWnMotor";
    }
    return "ean13";
}

// Columns under a unique key: "no value" is stored as null, so that any
// number of products can be without one.
bool colunaUnicaNula(const QString& coluna)
{
    // The comparison is in lower case because columns arrive in mixed spellings such as Referencia
    // or TWchassi.
    static const QSet<QString> s{QStringLiteral("ean13"), QStringLiteral("referencia"), QStringLiteral("twchassi"),
                                 QStringLiteral("twnmotor")};
    return s.contains(coluna.toLower());
}

Param valorDaColuna(const QString& coluna, const QVariant& v)
{
    // An empty code, as CodigoVazio judges it, in one of those columns is bound as SQL null. Any
    // other column or value is bound as given.
    if (colunaUnicaNula(coluna) && catalogo::CodigoVazio(v.toString()))
        return nullptr;
    return Param(v);
}

QString identificador(const QString& coluna)
{
    // Column names come from code or from the server; a backtick could never
    // be part of one, refuse it rather than quote around it.
    if (coluna.contains(u'`') || coluna.isEmpty())
        throw DbError(-1, QStringLiteral("nome de coluna inválido: %1").arg(coluna), QString(), QString());
    // Backtick quoting also lets through column names that coincide with SQL words.
    return u'`' + coluna + u'`';
}

// A missing product (empty row) gives an empty Produto. Otherwise each column becomes one entry,
// under the server's spelling of its name.
Produto paraProduto(const Row& r)
{
    Produto p;
    if (r.isEmpty())
        return p;
    for (const QString& c : r.columns())
        p.insert(c, r.value(c));
    return p;
}

// A linear search, because a Produto may spell the same column in another case, such as CodProd.
// An invalid QVariant means the column is absent.
QVariant valorCi(const Produto& p, const QString& coluna)
{
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        if (it.key().compare(coluna, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

}  // namespace

// Builds the where clause and pushes its parameters in the order of its "?" marks, so each append
// below must stay next to its push. Example: campo 0 with text "PAR" and secao 3 gives
// "p.descricao like ? and p.codsecao = ?" with LikeContem("PAR") and 3.
QString ProductStore::condicoes(const FiltroLista& f, Params& params) const
{
    QString w;
    if (f.semDescricao) {
        w = QStringLiteral("(length(trim(p.descricao)) < 2 or p.descricao is null)");
    } else {
        // f.campo indexes kCampoBusca and must be 0 to 7; that array follows the index's Texto
        // order.
        w = QString::fromLatin1(kCampoBusca[f.campo]) + QStringLiteral(" like ?");
        params.push_back(catalogo::LikeContem(f.texto));
    }
    if (!f.materiaprima.isEmpty()) {
        w += QStringLiteral(" and p.materiaprima = ?");
        params.push_back(f.materiaprima);
    }
    if (f.estoquePositivo)
        w += QStringLiteral(" and p.qtestoque > 0");
    if (f.secao) {
        w += QStringLiteral(" and p.codsecao = ?");
        params.push_back(*f.secao);
    } else if (f.departamento) {
        // The department's few sections are read first: "in (subquery)" made
        // the server sort the whole department on a large catalogue.
        const Rows secoes = db_.query(kSecoesDoDepto, {*f.departamento});
        // A department without sections matches nothing, instead of producing an empty "in ()".
        if (secoes.empty()) {
            w += QStringLiteral(" and 1 = 0");
        } else {
            for (const Row& r : secoes)
                params.push_back(r.integer(u"codsecao"));
            // One marker for each section code, in the order they were pushed above.
            w += QStringLiteral(" and p.codsecao in (") + Marcadores(qsizetype(secoes.size())) + u')';
        }
    }
    if (f.estoqueNegativo)
        w += QStringLiteral(" and p.qtestoque < 0");
    if (!f.revenda.isEmpty()) {
        w += QStringLiteral(" and p.revenda = ?");
        params.push_back(f.revenda);
    }
    if (f.naoExcluidos)
        w += QStringLiteral(" and p.Excluido = 'N'");
    if (f.ocultarVeiculosVendidos)
        // "<=>": a product of an older database with no vehicle flag (null) is
        // no vehicle, and must not drop out of the list.
        w += QStringLiteral(" and not (p.Veiculo <=> 'S' and exists (")
             + QString::fromUtf16(kVendido).arg(QStringLiteral("p.codprod"), QStringLiteral(" and n.EntSai = 'SAIDA'"))
             + QStringLiteral("))");
    if (f.semMarca)
        w += QStringLiteral(" and (p.CodMarca is null or p.CodMarca = 0)");
    if (f.marca) {
        w += QStringLiteral(" and p.CodMarca = ?");
        params.push_back(*f.marca);
    }
    return w;
}

// Turns the list's filters into an index query, or answers nullopt so the caller goes to the
// server. With atualizar, pronto brings the index up to date first. Without it, the index is used
// as it stands if it is ready, so later pages read the same state as the first. Filters other than
// the searched text become the aceita predicate, which runs once for each index entry.
std::optional<ConsultaIndice> ProductStore::consultaDaLista(const FiltroLista& f, bool atualizar)
{
    using namespace IndiceProdutos;
    if (!indice_)
        return std::nullopt;
    IndiceTabela* ix = atualizar ? pronto(indice_, db_) : (indice_->pronto() ? indice_ : nullptr);
    if (!ix)
        return std::nullopt;
    ConsultaIndice c;
    if (!f.semDescricao) {
        c.colunas = {int(f.campo)};  // the list's fields are the index's text columns, in order
        c.texto = f.texto;
    }
    // Category texts are turned into the index's codes once, here, not inside the predicate.
    std::optional<quint16> materia, revenda;
    if (!f.materiaprima.isEmpty())
        materia = ix->codigoCategoria(MateriaPrima, f.materiaprima);
    if (!f.revenda.isEmpty())
        revenda = ix->codigoCategoria(Revenda, f.revenda);
    const quint16 nao = ix->codigoCategoria(Excluido, u"N");
    const quint16 veiculo = ix->codigoCategoria(Veiculo, u"S");
    std::shared_ptr<QSet<qint32>> secoes;
    // Department sections are used only when no single section is chosen, as in condicoes. The set
    // is shared by pointer, so copies of the predicate share one set.
    if (!f.secao && f.departamento) {
        secoes = std::make_shared<QSet<qint32>>();
        for (const Row& r : db_.query(kSecoesDoDepto, {*f.departamento}))
            secoes->insert(qint32(r.integer(u"codsecao")));
    }
    std::shared_ptr<QSet<qint32>> vendidos;
    // Sold vehicles are read once into a set of codes. Its statement keeps only products flagged
    // Veiculo = 'S' on non-cancelled, non-returned output invoices.
    if (f.ocultarVeiculosVendidos) {
        vendidos = std::make_shared<QSet<qint32>>();
        for (const Row& r : db_.query(kVeiculosVendidos))
            vendidos->insert(qint32(r.integer(u"codprod")));
    }
    c.aceita = [f, materia, revenda, nao, veiculo, secoes, vendidos](const IndiceTexto& x, int e) {
        // Without a description: null, or at most one character once the
        // blanks around it are gone (the server's byte count decides, in
        // semDescricao() below).
        if (f.semDescricao && !x.textoNulo(Descricao, e)) {
            // The lead byte gives the width of the first character: below 0x80 one byte, below
            // 0xE0 two, otherwise three. " A " trims to "A" (1 byte) and passes; "Ç" is 2 bytes
            // with lead 0xC3 and passes; "AB" is 2 bytes with a lead below 0x80 and fails.
            const std::string_view t = SemBrancos(x.texto(Descricao, e));
            const auto b = static_cast<unsigned char>(t.empty() ? 0 : t.front());
            const size_t umCaractere = b < 0x80 ? 1 : b < 0xE0 ? 2 : 3;
            if (!t.empty() && t.size() != umCaractere)
                return false;
        }
        if (materia && x.categoria(MateriaPrima, e) != *materia)
            return false;
        // Written as !(x > 0) and !(x < 0), so a NaN stock fails both stock filters.
        const double estoque = x.numero(Estoque, e);
        if (f.estoquePositivo && !(estoque > 0))
            return false;
        if (f.estoqueNegativo && !(estoque < 0))
            return false;
        if (f.secao && x.inteiro(Secao, e) != *f.secao)
            return false;
        if (secoes && !secoes->contains(x.inteiro(Secao, e)))
            return false;
        if (revenda && x.categoria(Revenda, e) != *revenda)
            return false;
        if (f.naoExcluidos && x.categoria(Excluido, e) != nao)
            return false;
        // Only entries flagged as vehicles are dropped, so a sold code whose product is no longer
        // a vehicle stays in the list.
        if (vendidos && x.categoria(Veiculo, e) == veiculo && vendidos->contains(x.chave(e)))
            return false;
        const qint32 marca = x.inteiro(Marca, e);
        // kNulo is how the index gives a null CodMarca; it and 0 both count as "no brand", as the
        // server's "is null or = 0" does.
        if (f.semMarca && !(marca == IndiceTexto::kNulo || marca == 0))
            return false;
        if (f.marca && marca != *f.marca)
            return false;
        return true;
    };
    return c;
}

Rows ProductStore::semDescricao(ConsultaIndice c)
{
    // The index finds the few candidates; the server keeps those whose
    // description is shorter than two bytes, in the index's order.
    c.inicio = 0;
    // The whole candidate set is fetched with no counting; listar pages it afterwards.
    c.limite = std::numeric_limits<int>::max() / 2;
    c.contar = false;
    // The server filter comes before the key condition, so the rows returned are already exactly
    // the matches, and their number is the true count.
    return LinhasPorChave(db_, QString::fromUtf16(kListaInicio) + QStringLiteral("(length(trim(p.descricao)) < 2 or p.descricao is null) and "),
                          QStringLiteral("p.codprod"), QStringLiteral("codprod"), indice_->buscar(c).chaves);
}

Rows ProductStore::listar(const FiltroLista& f, int limite, int inicio)
{
    // Without a description, paging happens in memory. Example: inicio 50 and limite 25 keep rows
    // 50 to 74 of all the matches, or fewer near the end.
    if (f.semDescricao) {
        // Only the first page (inicio 0) refreshes the index.
        if (auto c = consultaDaLista(f, inicio == 0)) {
            Rows todas = semDescricao(std::move(*c));
            Rows pagina;
            for (size_t i = size_t(std::max(0, inicio)); i < todas.size() && pagina.size() < size_t(limite); ++i)
                pagina.push_back(std::move(todas[i]));
            return pagina;
        }
    } else if (auto c = consultaDaLista(f, inicio == 0)) {
        // Other filters page inside the index, which answers only the keys of this page.
        c->inicio = inicio;
        c->limite = limite;
        c->contar = false;
        const RespostaIndice r = indice_->buscar(*c);
        return LinhasPorChave(db_, QString::fromUtf16(kListaInicio), QStringLiteral("p.codprod"), QStringLiteral("codprod"),
                              r.chaves);
    }
    Params params;
    const QString sql = QString::fromUtf16(kListaInicio) + condicoes(f, params) + QString::fromUtf16(kListaFim);
    // Limit, then offset, in kListaFim's order.
    params.push_back(limite);
    params.push_back(inicio);
    return db_.query(db_.comLimiteDeTempo(sql, IndiceProdutos::kLimiteServidorMs), params);
}

qint64 ProductStore::contar(const FiltroLista& f)
{
    if (f.semDescricao) {
        // Counting always refreshes the index first; for empty descriptions the count is the size
        // of the full match list.
        if (auto c = consultaDaLista(f, true))
            return qint64(semDescricao(std::move(*c)).size());
    } else if (auto c = consultaDaLista(f, true)) {
        // A limite of 0 asks for no keys; only the total is read.
        c->limite = 0;
        return indice_->buscar(*c).total;
    }
    Params params;
    const QString sql = QString::fromUtf16(kContarInicio) + condicoes(f, params);
    return db_.scalar(db_.comLimiteDeTempo(sql, IndiceProdutos::kLimiteServidorMs), params).toLongLong();
}

Produto ProductStore::produto(int codprod) { return paraProduto(db_.first(kProduto, {codprod})); }

int ProductStore::proximoCodigo() { return db_.scalar(kProximoCodigo).toInt(); }

// Columns follow the Produto's iteration order, and each value is pushed in that same step, so the
// markers and parameters line up.
QString ProductStore::insertSql(const Produto& p, Params& params) const
{
    QString cols, marks;
    for (auto it = p.cbegin(); it != p.cend(); ++it) {
        if (!cols.isEmpty()) {
            cols += u',';
            marks += u',';
        }
        cols += identificador(it.key());
        marks += u'?';
        params.push_back(valorDaColuna(it.key(), it.value()));
    }
    return QStringLiteral("insert into cadprod (") + cols + QStringLiteral(") values (") + marks + u')';
}

// Drops every spelling of codprod and AlteradoEm. It then inserts under the caller's code, or
// under max + 1 when that code is null or not positive. On the first try, a duplicate primary key
// sends the loop round once more with a fresh max + 1. Any other error, or a second clash, goes to
// the caller. On return, p holds codprod under this one spelling.
int ProductStore::inserir(Produto& p)
{
    // The code is a column like any other here; keep one spelling of it.
    QVariant codigo = valorCi(p, QStringLiteral("codprod"));
    // The change stamp is the server's own: a row copied from another keeps none of it.
    for (auto it = p.begin(); it != p.end();)
        it = it.key().compare(u"codprod", Qt::CaseInsensitive) == 0 || it.key().compare(u"AlteradoEm", Qt::CaseInsensitive) == 0
                 ? p.erase(it)
                 : std::next(it);
    if (codigo.isNull() || codigo.toInt() <= 0)
        codigo = proximoCodigo();
    // Try 0 keeps the chosen code. Try 1 always reads a fresh one inside its own transaction.
    for (int tentativa = 0;; ++tentativa) {
        try {
            db_.transact([&] {
                if (tentativa > 0)
                    codigo = proximoCodigo();  // another workstation took ours
                p.insert(QStringLiteral("codprod"), codigo);
                Params params;
                const QString sql = insertSql(p, params);
                db_.exec(sql, params);
            });
            return codigo.toInt();
        } catch (const DbError& e) {
            // Only a clash on the primary key is retried. A duplicate barcode, reference or other
            // unique value goes to the caller.
            if (tentativa == 0 && e.isDuplicateKey() && e.message().contains(QStringLiteral("PRIMARY")))
                continue;
            throw;
        }
    }
}

// The price columns whose changes atualizar records in historicopreco.
const QStringList& ProductStore::colunasDePreco()
{
    static const QStringList c{QStringLiteral("punit"),   QStringLiteral("PrAtacado"), QStringLiteral("punitp"),
                               QStringLiteral("punitm"),  QStringLiteral("punitgg"),   QStringLiteral("pcompra"),
                               QStringLiteral("pcusto")};
    return c;
}

// Writes only the columns whose value differs from lido, the row as the screen read it. Both
// null-ness and value are compared. A key missing from lido counts as changed. When nothing
// changed, it returns without opening a transaction.
void ProductStore::atualizar(const Produto& p, const Produto& lido, int codusuario, const QString& usuario)
{
    QString sets;
    Params params;
    QStringList precos;  // changed price columns, spelt as colunasDePreco() spells them
    for (auto it = p.cbegin(); it != p.cend(); ++it) {
        if (it.key().compare(u"codprod", Qt::CaseInsensitive) == 0)
            continue;
        const auto antes = lido.constFind(it.key());
        if (antes != lido.cend() && antes->isNull() == it.value().isNull() && *antes == it.value())
            continue;  // unchanged: another workstation may have moved it since
        if (!sets.isEmpty())
            sets += u',';
        sets += identificador(it.key()) + QStringLiteral(" = ?");
        params.push_back(valorDaColuna(it.key(), it.value()));
        // Price columns are matched without regard to case and kept in colunasDePreco's spelling.
        // The row selected below is read back under that spelling.
        for (const QString& c : colunasDePreco())
            if (c.compare(it.key(), Qt::CaseInsensitive) == 0)
                precos << c;
    }
    if (sets.isEmpty())
        return;
    const int codprod = valorCi(p, QStringLiteral("codprod")).toInt();
    // codprod is the last parameter, after all the set values.
    params.push_back(codprod);
    db_.transact([&] {
        // The prices as they are now, under lock: what this save overwrites,
        // even if another workstation changed them after the screen read them.
        Row atual;
        // The select ... for update runs in the same transaction as the update, before it, so the
        // prices read are the ones this save replaces.
        if (!precos.isEmpty()) {
            QStringList cols;
            for (const QString& c : precos)
                cols << identificador(c);
            atual = db_.first(QStringLiteral("select ") + cols.join(u',')
                                  + QStringLiteral(" from cadprod where codprod = ? for update"),
                              {codprod});
        }
        db_.exec(QStringLiteral("update cadprod set ") + sets + QStringLiteral(" where codprod = ?"), params);
        if (atual.isEmpty())
            return;
        // The new value as the column stored it; a price the save left equal
        // (the same value typed again, or already there) is no change.
        for (const QString& c : precos) {
            const QString col = identificador(c);
            // A null price stays null; other prices are read as Decimal.
            const Param anterior = atual.isNull(c) ? Param(nullptr) : Param(atual.decimal(c));
            // The new value is copied from the row as stored. "not (col <=> ?)" skips the insert
            // when it equals the previous value, nulls included. Example: punit 10.00 saved as
            // 10.00 logs nothing; 10.00 changed to 12.50 logs one row of Tipo 'C'.
            db_.exec(QStringLiteral("insert into historicopreco (codprod, coluna, PrecoAnterior, PrecoNovo, CodLote, Tipo, "
                                    "CodUsuario, Usuario, DataHora) select codprod, ?, ?, ")
                         + col + QStringLiteral(", null, 'C', ?, ?, now() from cadprod where codprod = ? and not (")
                         + col + QStringLiteral(" <=> ?)"),
                     {c, anterior, codusuario, usuario, codprod, anterior});
        }
    });
}

bool ProductStore::existeOutro(CampoUnico campo, const QString& valor, std::optional<int> exceto)
{
    // The column name comes from colunaUnica's fixed list; the value is trimmed and bound as a
    // parameter.
    QString sql = QStringLiteral("select 1 from cadprod where `%1` = ?").arg(QString::fromLatin1(colunaUnica(campo)));
    Params params{valor.trimmed()};
    // exceto leaves out the product being edited, so its own value does not count against it.
    if (exceto) {
        sql += QStringLiteral(" and codprod <> ?");
        params.push_back(*exceto);
    }
    return !db_.first(sql + QStringLiteral(" limit 1"), params).isEmpty();
}

UsoProduto ProductStore::excluir(int codprod)
{
    // Checks come first, and the first use found is returned without deleting anything: order,
    // output invoice, input invoice, then any of the stock tables. Only a product with no use at
    // all is deleted, together with the rows that describe it and its sessions, in one
    // transaction.
    return db_.transact([&] {
        // Share locks keep another workstation from adding an item of this
        // product between the check and the delete.
        const std::pair<decltype(kUsoPedido), UsoProduto> checks[] = {
            {kUsoPedido, UsoProduto::Pedido}, {kUsoNfSaida, UsoProduto::NotaSaida}, {kUsoNfEntrada, UsoProduto::NotaEntrada}};
        for (const auto& [sql, u] : checks)
            if (!db_.first(QString::fromUtf16(sql) + QString::fromUtf16(kLock), {codprod}).isEmpty())
                return u;
        for (const char16_t* sql : kUsoEstoque)
            if (!db_.first(QString::fromUtf16(sql) + QString::fromUtf16(kLock), {codprod}).isEmpty())
                return UsoProduto::Estoque;
        // The deletion is recorded only when the delete actually removed a row.
        if (db_.exec(kExcluir, {codprod}) > 0)
            RegistrarExclusao(db_, QStringLiteral("cadprod"), codprod);
        // The describing rows are deleted even when cadprod had no row for the code.
        for (const char16_t* sql : kExcluirDoProduto)
            db_.exec(QString::fromUtf16(sql), {codprod});
        // A later product may get this code again (max + 1): it must not
        // inherit the sessions of this one.
        db_.exec(kExcluirSessoesDoProduto, {codprod});
        return UsoProduto::Nenhum;
    });
}

void ProductStore::marcarExcluido(int codprod, bool excluido)
{
    // A mark only: the row and its history stay, with Excluido set to 'S' or 'N'.
    db_.exec(kMarcarExcluido, {excluido ? QStringLiteral("S") : QStringLiteral("N"), codprod});
}

bool ProductStore::veiculoVendido(int codprod)
{
    // %1 becomes a "?" bound to codprod and %2 is left empty, so here an invoice of any EntSai
    // counts.
    return !db_.first(QString::fromUtf16(kVendido).arg(QStringLiteral("?"), QString()) + QStringLiteral(" limit 1"),
                      {codprod})
                .isEmpty();
}

QString ProductStore::maiorEanCurtoMaisUm()
{
    const QVariant v = db_.scalar(kMaiorEan);
    // Null when no barcode is shorter than 7 characters; the answer is then empty text. Otherwise,
    // for example, a largest short code of "12345" gives "12346".
    if (v.isNull() || !v.isValid())
        return QString();
    return QString::number(v.toLongLong());
}

QHash<QString, std::pair<int, int>> ProductStore::precisoes()
{
    QHash<QString, std::pair<int, int>> r;
    // Reads each decimal column of cadprod in the current database from information_schema. The
    // key is in lower case: decimal(12,2) gives (12, 2).
    for (const Row& row : db_.query(u"select column_name, numeric_precision, numeric_scale from information_schema.columns "
                                    u"where table_schema = database() and table_name = 'cadprod' and data_type = 'decimal'"))
        r.insert(row.text(u"column_name").toLower(),
                 {int(row.integer(u"numeric_precision")), int(row.integer(u"numeric_scale"))});
    return r;
}

// Each lookup answers the first matching row, or an empty Row when there is none.
Row ProductStore::secao(int codsecao) { return db_.first(kSecao, {codsecao}); }
Row ProductStore::modelo(int codmodelo) { return db_.first(kModelo, {codmodelo}); }
Row ProductStore::perfil(int codrotpro) { return db_.first(kPerfil, {codrotpro}); }
Row ProductStore::ncm(const QString& codncm) { return db_.first(kNcm, {codncm}); }
Row ProductStore::genero(int codgenero) { return db_.first(kGenero, {codgenero}); }
Row ProductStore::parametros(int codempresa) { return db_.first(kParametros, {codempresa}); }
Row ProductStore::cfopVenda(int cfop) { return db_.first(kCfopVenda, {cfop}); }
Row ProductStore::grade(int codgrade) { return db_.first(kGrade, {codgrade}); }

Rows ProductStore::pesquisarNcm(const QString& inicio)
{
    // The same prefix pattern is matched against both the name and the code, so "0101" finds codes
    // that start with it.
    const QString like = catalogo::LikeComeca(inicio);
    return db_.query(kPesqNcm, {like, like, kLimitePesquisa});
}
Rows ProductStore::pesquisarCfop(const QString& inicio)
{
    return db_.query(kPesqCfop, {catalogo::LikeComeca(inicio), kLimitePesquisa});
}
Rows ProductStore::pesquisarGrades(const QString& inicio)
{
    return db_.query(kPesqGrades, {catalogo::LikeComeca(inicio), kLimitePesquisa});
}

namespace {
// The fiscal grid's text, in the description or the barcode.
ConsultaIndice consultaFiscal(const QString& texto)
{
    // Searches the text in the index's Descricao and Ean13 columns, mirroring kListaFiscal's two
    // like conditions.
    ConsultaIndice c;
    c.colunas = {IndiceProdutos::Descricao, IndiceProdutos::Ean13};
    c.texto = texto;
    return c;
}
}  // namespace

Rows ProductStore::listarFiscal(const QString& texto, int limite)
{
    // The index is refreshed and used when it is ready. Otherwise kListaFiscal runs on the server
    // under the time limit.
    if (IndiceTabela* ix = IndiceProdutos::pronto(indice_, db_)) {
        ConsultaIndice c = consultaFiscal(texto);
        c.limite = limite;
        c.contar = false;
        return LinhasPorChave(db_, QString::fromUtf16(kFiscalPorChave), QStringLiteral("codprod"), QStringLiteral("codprod"),
                              ix->buscar(c).chaves);
    }
    const QString like = catalogo::LikeContem(texto);
    return db_.query(db_.comLimiteDeTempo(QString::fromUtf16(kListaFiscal), IndiceProdutos::kLimiteServidorMs),
                     {like, like, limite});
}

qint64 ProductStore::contarFiscal(const QString& texto)
{
    // Unlike listarFiscal, the count uses the index only if it is already ready, and does not
    // refresh it.
    if (indice_ && indice_->pronto()) {
        ConsultaIndice c = consultaFiscal(texto);
        c.limite = 0;
        return indice_->buscar(c).total;
    }
    const QString like = catalogo::LikeContem(texto);
    return db_.scalar(db_.comLimiteDeTempo(QString::fromUtf16(kContarFiscal), IndiceProdutos::kLimiteServidorMs),
                      {like, like})
        .toLongLong();
}

// All the changes run in one transaction. A column outside the permitted list stops the save with
// DbError. A retryable error passes through unchanged. Any other failure of an update is thrown as
// FiscalRecusado, carrying the product's code and description.
void ProductStore::gravarFiscal(const std::vector<AlteracaoFiscal>& alteracoes)
{
    static const QStringList permitidas{"und", "cst", "percdebicms", "CSTPisSai", "percdebpiscofins",
                                        "CSTCofinsSai", "percofins", "ean13"};
    db_.transact([&] {
        for (const AlteracaoFiscal& a : alteracoes) {
            QString sets;
            Params params;
            for (auto it = a.colunas.cbegin(); it != a.colunas.cend(); ++it) {
                // The check is case-sensitive, so "CST" is refused while "cst" is accepted.
                if (!permitidas.contains(it.key()))
                    throw DbError(-1, QStringLiteral("coluna fora da grade fiscal: %1").arg(it.key()), QString(), QString());
                if (!sets.isEmpty())
                    sets += u',';
                sets += identificador(it.key()) + QStringLiteral(" = ?");
                params.push_back(valorDaColuna(it.key(), it.value()));
            }
            // A change with no columns writes nothing and adds no parameters.
            if (sets.isEmpty())
                continue;
            params.push_back(a.codprod);
            try {
                db_.exec(QStringLiteral("update cadprod set ") + sets + QStringLiteral(" where codprod = ?"), params);
            } catch (const DbError& e) {
                if (e.isRetryable())
                    throw;  // the whole save runs again
                throw FiscalRecusado{a.codprod, a.descricao, e};
            }
        }
    });
}

Rows ProductStore::secoes(std::optional<int> departamento)
{
    // All sections, or only the department's, both ordered by name.
    return departamento ? db_.query(kSecoesDoDepto, {*departamento}) : db_.query(kSecoes);
}
Rows ProductStore::departamentos() { return db_.query(kDepartamentos); }
Rows ProductStore::marcas() { return db_.query(kMarcas); }
QStringList ProductStore::cores()
{
    QStringList l;
    for (const Row& r : db_.query(kCores))
        l << r.text(u"cor");
    return l;
}

Rows ProductStore::pesquisarSecoes(const QString& inicio, std::optional<int> departamento)
{
    // Within a department, the name prefix is matched only among its sections; the limit is
    // kLimitePesquisa in both cases.
    if (departamento)
        return db_.query(kPesqSecoesDepto, {*departamento, catalogo::LikeComeca(inicio), kLimitePesquisa});
    return db_.query(kPesqSecoes, {catalogo::LikeComeca(inicio), kLimitePesquisa});
}
Rows ProductStore::pesquisarModelos(const QString& inicio)
{
    return db_.query(kPesqModelos, {catalogo::LikeComeca(inicio), kLimitePesquisa});
}
Rows ProductStore::pesquisarPerfis(const QString& inicio)
{
    return db_.query(kPesqPerfis, {catalogo::LikeComeca(inicio), kLimitePesquisa});
}

Rows ProductStore::sessoes(int codprod) { return db_.query(kSessoes, {codprod}); }

// Newest first, by id.
Rows ProductStore::historicoPrecos(int codprod)
{
    return db_.query(u"select id, DataHora, coluna, PrecoAnterior, PrecoNovo, CodLote, Tipo, Usuario from historicopreco "
                     u"where codprod = ? order by id desc",
                     {codprod});
}
void ProductStore::inserirSessao(int codprod, int qt, Decimal preco, int codusuario, const QString& usuario)
{
    // The session stores both the user's code and name, as given by the caller.
    db_.exec(kInserirSessao, {codprod, qt, preco, codusuario, usuario});
}
void ProductStore::atualizarSessao(int codsessao, int qt, Decimal preco)
{
    db_.exec(kAtualizarSessao, {qt, preco, codsessao});
}
void ProductStore::excluirSessao(int codsessao) { db_.exec(kExcluirSessao, {codsessao}); }
