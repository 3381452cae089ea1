/*
 * Database access for the supplier register (cadfornec) and the workshop register (cadoficina):
 * schema upkeep, loading, prefix-filtered listing and counting, and inserts and updates built from
 * column-value pairs. It also covers deletions guarded by usage checks, duplicate tax-id checks,
 * payables reports and copying a supplier into the customer register. Values travel as bound
 * parameters; column names from Valores are backtick-quoted by crase and joined by sets. Writes
 * run inside db_.transact, and where a check decides a write, the check is a locking read in that
 * same transaction.
 */
#include "SupplierStore.h"

#include "Texto.h"

#include <QStringList>

namespace {
constexpr auto kCarregar = u"select * from cadfornec where codfornec = ?";
constexpr auto kExcluir = u"delete from cadfornec where codfornec = ?";
constexpr auto kTemRemessa = u"select 1 from estoqueterceiro where codoficina = ? and status = 'E' limit 1";
constexpr auto kTemPagar = u"select 1 from contaspagar where codfornec = ? and dtpagamento is null limit 1";
// A new record passes 0 as the code to exclude (value_or(0) below), so any row with that number
// and a nonzero code counts.
constexpr auto kCnpjDuplicado = u"select 1 from cadfornec where cgc = ? and codfornec <> ? limit 1";
constexpr auto kCpfDuplicado = u"select 1 from cadfornec where cpf = ? and codfornec <> ? limit 1";
// The same checks as locking reads, in the transaction that writes: the
// index range of the tax id stays locked until the commit, so a second
// workstation storing the same number waits and then sees it.
constexpr auto kTravarCnpj = u"select 1 from cadfornec where cgc = ? and codfornec <> ? limit 1 for update";
constexpr auto kTravarCpf = u"select 1 from cadfornec where cpf = ? and codfornec <> ? limit 1 for update";
// A deletion holds the supplier's row and what it checked until it commits.
constexpr auto kTravarFornecedor = u"select codfornec from cadfornec where codfornec = ? for update";
// Share locks hold whatever rows the usage checks find, while kTravarFornecedor holds the supplier
// row itself exclusively.
constexpr auto kTravarRemessa =
    u"select 1 from estoqueterceiro where codoficina = ? and status = 'E' limit 1 lock in share mode";
constexpr auto kTravarPagar =
    u"select 1 from contaspagar where codfornec = ? and dtpagamento is null limit 1 lock in share mode";
constexpr auto kTravarOficina = u"select codoficina from cadoficina where codoficina = ? for update";
// Blank, null and the spelled-out value are all rewritten to one code; kNormalizarBairro does the
// same for the district type.
constexpr auto kNormalizarLogradouro =
    u"update cadfornec set TipoLogradouro = '35' where TipoLogradouro is null or TipoLogradouro = '' "
    u"or TipoLogradouro = 'AVENIDA'";
constexpr auto kNormalizarBairro =
    u"update cadfornec set TipoBairro = '1' where TipoBairro is null or TipoBairro = '' or TipoBairro = 'BAIRRO'";
// The trailing space lets the where clause and the order clause be appended directly.
constexpr auto kListar =
    u"select codfornec, fornecedor, fantasia, endereco, bairro, cidade, uf, cep, cgc, ie, cpf, numero, tel1, tel2, "
    u"tel3, contato, telcontato from cadfornec ";
constexpr auto kMunicipio = u"select id, iduf, ucase(nome) nome, codpais, uf, pais from u_nfe_municipios where id = ?";
// Names are compared upper-cased, which is why municipioPorNome upper-cases the name it is given.
constexpr auto kMunicipioPorNome =
    u"select id, iduf, ucase(nome) nome, codpais, uf, pais from u_nfe_municipios where ucase(nome) = ? and uf = ?";
constexpr auto kTiposLogradouro = u"select CodLogradouro, Logradouro from tipologradouro order by Logradouro";
// A payable without a management account still belongs to the supplier.
constexpr auto kTitulos =
    u"select datediff(%1, p.dtvencimento) dias, p.dtvencimento, p.dtlancamento, p.dtpagamento, p.valor, "
    u"p.historico, c.descricao from contaspagar p left join cadcontagerencial c on c.codconta = p.codconta "
    u"where p.codfornec = ? and p.dtpagamento is %2 null order by p.dtvencimento, p.codpag";
// Overdue: unpaid and due before today, as the screen colours its rows.
constexpr auto kTotais =
    u"select ifnull(sum(valor), 0) compras, "
    u"ifnull(sum(case when dtpagamento is null then valor end), 0) aberto, "
    u"ifnull(sum(case when dtpagamento is not null then valor end), 0) quitado, "
    u"ifnull(sum(case when dtpagamento is null and dtvencimento < current_date then valor end), 0) atraso, "
    u"count(case when dtpagamento is null and dtvencimento < current_date then 1 end) qtatraso, "
    u"greatest(0, ifnull(max(datediff(ifnull(dtpagamento, current_date), dtvencimento)), 0)) maxatraso "
    u"from contaspagar where codfornec = ?";
// Locking reads: the check and the copy are one unit (see kTravarCnpj).
constexpr auto kClientePorCnpj = u"select 1 from cadcliente where cnpj = ? limit 1 for update";
constexpr auto kClientePorCpf = u"select 1 from cadcliente where cpf = ? limit 1 for update";
constexpr auto kClientePorNome = u"select 1 from cadcliente where cliente = ? and ifnull(cnpj, '') = '' "
                                 u"and ifnull(cpf, '') = '' limit 1 for update";
constexpr auto kCopiarCliente =
    u"insert into cadcliente (cliente, endereco, bairro, cidade, uf, cep, cpf, tel1, tel2, tel3, contato, fantasia, "
    u"codmunicipio, ie, numero, cnpj, dtcadastro, usuario, CodFilial) "
    u"values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, current_date, ?, ?)";

constexpr auto kCarregarOficina = u"select * from cadoficina where codoficina = ?";
constexpr auto kExcluirOficina = u"delete from cadoficina where codoficina = ?";
constexpr auto kListarOficinas =
    u"select codoficina, nome, fantasia, endereco, bairro, uf, cep, cgc, ie, cpf, tel1, tel2, tel3, contato "
    u"from cadoficina ";

// Backticks inside the name are removed before wrapping, so the result is one quoted identifier:
// "a`b" becomes `ab`.
QString crase(const QString& coluna)
{
    QString c = coluna;
    return u'`' + c.remove(u'`') + u'`';
}

// Parameters are appended in placeholder order; callers push the key after calling this, because
// their where clause follows the set list.
QString sets(const Valores& valores, Params& p)
{
    QStringList s;
    for (const auto& [coluna, v] : valores) {
        s << crase(coluna) + QStringLiteral(" = ?");
        p.push_back(v);
    }
    return s.join(u", ");
}

// The column the list's text is looked for in; nameColumn is the register's name.
QString coluna(const FiltroFornecedores& f, const char16_t* nameColumn)
{
    switch (f.item) {
    case FiltroFornecedores::RazaoSocial:
        return QString::fromUtf16(nameColumn);
    case FiltroFornecedores::Cnpj:
        return QStringLiteral("cgc");
    case FiltroFornecedores::Cpf:
        return QStringLiteral("cpf");
    // Any other filter item searches the trade name.
    default:
        return QStringLiteral("fantasia");
    }
}

// Rows whose column starts with the text. An empty text lists every row, also
// those where the column is empty.
QString where(const FiltroFornecedores& f, const char16_t* nameColumn, Params& p)
{
    const QString texto = f.texto.trimmed();
    if (texto.isEmpty())
        return {};
    // The text passes through EscaparLike before the trailing %, so it matches as a prefix: "ab"
    // lists rows starting with "ab".
    p.push_back(EscaparLike(texto) + u'%');
    return QStringLiteral("where ") + coluna(f, nameColumn) + QStringLiteral(" like ? ");
}
}  // namespace

void SupplierStore::prepararTabela()
{
    db_.addColumnIfMissing(u"cadfornec", u"pais", u"varchar(60) DEFAULT NULL");
    // Older databases keep these at 60 characters, narrower than the customer
    // register they are copied from and to.
    const Rows estreitas = db_.query(
        u"select column_name from information_schema.columns where table_schema = database() "
        u"and table_name = 'cadfornec' and lower(column_name) in ('bairro', 'cidade', 'contato') "
        u"and character_maximum_length < 100");
    for (const Row& r : estreitas) {
        const QString coluna = r.text(u"column_name").toLower();
        // Rechecking the name keeps anything but these three names out of the alter statement
        // built with arg.
        if (coluna == u"bairro" || coluna == u"cidade" || coluna == u"contato")
            db_.exec(QStringLiteral("alter table cadfornec modify `%1` varchar(100) DEFAULT NULL").arg(coluna));
    }
}

void SupplierStore::normalizarTipos()
{
    // Both rewrites run in one transaction.
    db_.transact([&] {
        db_.exec(kNormalizarLogradouro);
        db_.exec(kNormalizarBairro);
    });
}

Row SupplierStore::carregar(int codfornec) { return db_.first(kCarregar, {codfornec}); }

int SupplierStore::inserir(const Valores& valores)
{
    Params p;
    const QString s = sets(valores, p);
    // lastInsertId is read inside the same transaction, right after the insert. Empty Valores
    // inserts a row of column defaults.
    return db_.transact([&] {
        db_.exec(s.isEmpty() ? QStringLiteral("insert into cadfornec () values ()")
                             : QStringLiteral("insert into cadfornec set ") + s,
                 p);
        return int(db_.lastInsertId());
    });
}

bool SupplierStore::atualizar(int codfornec, const Valores& valores)
{
    // With nothing to write, no update runs; the result is only whether the supplier still exists.
    if (valores.empty())
        return !carregar(codfornec).isEmpty();
    Params p;
    const QString s = sets(valores, p);
    p.push_back(codfornec);
    return db_.transact([&] {
        db_.exec(QStringLiteral("update cadfornec set ") + s + QStringLiteral(" where codfornec = ?"), p);
        // an update that changes nothing also matches no row: ask whether the row is there
        return !db_.first(u"select 1 from cadfornec where codfornec = ?", {codfornec}).isEmpty();
    });
}

bool SupplierStore::excluir(int codfornec)
{
    // True only when a row was actually deleted; a code that is already gone gives false.
    return db_.transact([&] { return db_.exec(kExcluir, {codfornec}) > 0; });
}

SupplierStore::Exclusao SupplierStore::excluirSeLivre(int codfornec)
{
    return db_.transact([&] {
        Exclusao r;
        // Locking the supplier row first holds it until the deletion commits; a missing row
        // returns r as default-constructed.
        if (db_.first(kTravarFornecedor, {codfornec}).isEmpty())
            return r;  // already gone
        // Remittances are checked before payables, so only the first reason found is reported, and
        // the delete runs only when neither exists.
        if (!db_.first(kTravarRemessa, {codfornec}).isEmpty())
            r.uso = Uso::Remessas;
        else if (!db_.first(kTravarPagar, {codfornec}).isEmpty())
            r.uso = Uso::ContasPagar;
        if (r.uso == Uso::Livre)
            r.excluido = db_.exec(kExcluir, {codfornec}) > 0;
        return r;
    });
}

SupplierStore::Gravacao SupplierStore::gravar(std::optional<int> codfornec, const Valores& valores, const QString& cnpj,
                                              const QString& cpf)
{
    return db_.transact([&] {
        Gravacao g;
        // Duplicates are looked for before any write, CNPJ first, and each one returns at once
        // with nothing written. For a new record, 0 is passed as the code to exclude.
        if (!cnpj.isEmpty() && !db_.first(kTravarCnpj, {cnpj, codfornec.value_or(0)}).isEmpty()) {
            g.situacao = Gravacao::CnpjDuplicado;
            return g;
        }
        if (!cpf.isEmpty() && !db_.first(kTravarCpf, {cpf, codfornec.value_or(0)}).isEmpty()) {
            g.situacao = Gravacao::CpfDuplicado;
            return g;
        }
        // No code means a new record; an update of a code that no longer exists reports
        // Inexistente instead of inserting.
        if (!codfornec) {
            g.codfornec = inserir(valores);
        } else if (atualizar(*codfornec, valores)) {
            g.codfornec = *codfornec;
        } else {
            g.situacao = Gravacao::Inexistente;
        }
        return g;
    });
}

SupplierStore::Uso SupplierStore::emUso(int codfornec)
{
    // The same checks in the same order as excluirSeLivre, without locks, so the answer may be out
    // of date by the time of a deletion.
    if (!db_.first(kTemRemessa, {codfornec}).isEmpty())
        return Uso::Remessas;
    if (!db_.first(kTemPagar, {codfornec}).isEmpty())
        return Uso::ContasPagar;
    return Uso::Livre;
}

bool SupplierStore::cnpjEmOutroFornecedor(const QString& cnpj, std::optional<int> exceto)
{
    return !db_.first(kCnpjDuplicado, {cnpj, exceto.value_or(0)}).isEmpty();
}

bool SupplierStore::cpfEmOutroFornecedor(const QString& cpf, std::optional<int> exceto)
{
    return !db_.first(kCpfDuplicado, {cpf, exceto.value_or(0)}).isEmpty();
}

Rows SupplierStore::listar(const FiltroFornecedores& f, int limite)
{
    Params p;
    const QString w = where(f, u"fornecedor", p);
    // The limit is pushed after the filter's parameter to match placeholder order; ordering by the
    // filter column and then the code keeps ties in a fixed order.
    p.push_back(limite);
    return db_.query(QString::fromUtf16(kListar) + w + QStringLiteral("order by ") + coluna(f, u"fornecedor") +
                         QStringLiteral(", codfornec limit ?"),
                     p);
}

qint64 SupplierStore::contar(const FiltroFornecedores& f)
{
    Params p;
    const QString w = where(f, u"fornecedor", p);
    // The same filter as listar without order or limit, so the count also covers rows beyond the
    // page shown.
    return db_.scalar(QStringLiteral("select count(*) from cadfornec ") + w, p).toLongLong();
}

Row SupplierStore::municipio(qint64 id) { return db_.first(kMunicipio, {id}); }

Row SupplierStore::municipioPorNome(const QString& nome, const QString& uf)
{
    return db_.first(kMunicipioPorNome, {nome.toUpper(), uf});
}

Rows SupplierStore::tiposLogradouro() { return db_.query(kTiposLogradouro); }

Rows SupplierStore::titulos(int codfornec, bool pagos)
{
    // For paid titles, %1 is the payment date and %2 is "not", so dias runs from the due date to
    // the payment. For open titles it runs from the due date to today and is negative before the
    // due date.
    const QString sql = QString::fromUtf16(kTitulos)
                            .arg(pagos ? QStringLiteral("p.dtpagamento") : QStringLiteral("current_date"),
                                 pagos ? QStringLiteral("not") : QString());
    return db_.query(sql, {codfornec});
}

TotaisPagar SupplierStore::totais(int codfornec)
{
    const Row r = db_.first(kTotais, {codfornec});
    TotaisPagar t;
    // An aggregate query yields a row even without payables; ifnull turns its sums into zeros and
    // greatest keeps maxatraso at zero or more.
    if (r.isEmpty())
        return t;
    t.compras = r.decimal(u"compras");
    t.aberto = r.decimal(u"aberto");
    t.quitado = r.decimal(u"quitado");
    t.atraso = r.decimal(u"atraso");
    t.qtAtrasados = r.integer(u"qtatraso");
    t.maxAtraso = r.integer(u"maxatraso");
    return t;
}

bool SupplierStore::copiarParaCliente(const Row& f, const QString& usuario, int codfilial)
{
    auto t = [&](const char16_t* col) -> Param {
        // Missing, null or blank columns become NULL; other text is trimmed.
        if (!f.has(col) || f.isNull(col) || f.text(col).trimmed().isEmpty())
            return Param(nullptr);
        return Param(f.text(col).trimmed());
    };
    const QString cnpj = f.text(u"cgc").trimmed();
    const QString cpf = f.text(u"cpf").trimmed();
    // A person has no CNPJ: the CPF tells whether the copy exists already;
    // without either tax id, the name does.
    const Param codmunicipio = f.isNull(u"codmunicipio") ? Param(nullptr) : Param(f.integer(u"codmunicipio"));
    return db_.transact([&] {
        // The lookup follows what the supplier has: CNPJ, else CPF, else the name, which matches
        // only customers with neither tax id. When a copy exists, false is returned and nothing is
        // written.
        const bool existe = !cnpj.isEmpty()  ? !db_.first(kClientePorCnpj, {cnpj}).isEmpty()
                            : !cpf.isEmpty() ? !db_.first(kClientePorCpf, {cpf}).isEmpty()
                                             : !db_.first(kClientePorNome, {f.text(u"fornecedor").trimmed()}).isEmpty();
        if (existe)
            return false;
        // Eighteen values in placeholder order; an empty user and a branch of 0 or less become
        // NULL, and dtcadastro takes today's date.
        db_.exec(kCopiarCliente, {t(u"fornecedor"), t(u"endereco"), t(u"bairro"), t(u"cidade"), t(u"uf"), t(u"cep"),
                                  t(u"cpf"), t(u"tel1"), t(u"tel2"), t(u"tel3"), t(u"contato"), t(u"fantasia"),
                                  codmunicipio, t(u"ie"), t(u"numero"), t(u"cgc"),
                                  usuario.isEmpty() ? Param(nullptr) : Param(usuario),
                                  codfilial > 0 ? Param(codfilial) : Param(nullptr)});
        return true;
    });
}

// ---------------------------------------------------------------- workshops

Row SupplierStore::carregarOficina(int codoficina) { return db_.first(kCarregarOficina, {codoficina}); }

int SupplierStore::inserirOficina(const Valores& valores)
{
    Params p;
    const QString s = sets(valores, p);
    // Works as inserir does, on cadoficina.
    return db_.transact([&] {
        db_.exec(s.isEmpty() ? QStringLiteral("insert into cadoficina () values ()")
                             : QStringLiteral("insert into cadoficina set ") + s,
                 p);
        return int(db_.lastInsertId());
    });
}

bool SupplierStore::atualizarOficina(int codoficina, const Valores& valores)
{
    Params p;
    const QString s = sets(valores, p);
    p.push_back(codoficina);
    return db_.transact([&] {
        // Unlike atualizar, an empty list still opens the transaction; either way the answer is
        // whether the workshop exists.
        if (!valores.empty())
            db_.exec(QStringLiteral("update cadoficina set ") + s + QStringLiteral(" where codoficina = ?"), p);
        return !db_.first(u"select 1 from cadoficina where codoficina = ?", {codoficina}).isEmpty();
    });
}

bool SupplierStore::excluirOficina(int codoficina)
{
    return db_.transact([&] {
        // The row lock comes first, and && skips the delete when the workshop is already gone. No
        // usage is checked here, unlike excluirSeLivre.
        return !db_.first(kTravarOficina, {codoficina}).isEmpty() && db_.exec(kExcluirOficina, {codoficina}) > 0;
    });
}

Rows SupplierStore::listarOficinas(const FiltroFornecedores& f, int limite)
{
    Params p;
    // Workshops use "nome" as the register's name column, both for the filter and for the order.
    const QString w = where(f, u"nome", p);
    p.push_back(limite);
    return db_.query(QString::fromUtf16(kListarOficinas) + w + QStringLiteral("order by ") + coluna(f, u"nome") +
                         QStringLiteral(", codoficina limit ?"),
                     p);
}

qint64 SupplierStore::contarOficinas(const FiltroFornecedores& f)
{
    Params p;
    const QString w = where(f, u"nome", p);
    return db_.scalar(QStringLiteral("select count(*) from cadoficina ") + w, p).toLongLong();
}
