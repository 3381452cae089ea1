/*
 * Runs every SQL statement the customer register needs through the shared Db connection: loading
 * and writing a record, the duplicate and in-use checks, deletion, catalogue lookups of column
 * sizes, the lists used by the screen's filters, the paged customer list and the copy into the
 * supplier register. Writes go through db_.transact. Checks that must hold until a write commits
 * use locking reads inside that same transaction. The list asks the IndiceTabela given by
 * usarIndice first, when there is one and it can answer. Otherwise where() builds a filtered,
 * time-limited query for the server. Parameters are always pushed in the order of their ?
 * placeholders.
 */
#include "CustomerStore.h"

#include "IndiceClientes.h"

#include "Texto.h"

#include <QStringList>

namespace {
constexpr auto kCarregar = u"select * from cadcliente where codcli = ?";
constexpr auto kExcluir = u"delete from cadcliente where codcli = ?";
// Plain reads used by emUso. Unlike the locking versions they hold nothing, so their answer can
// change before a later delete.
constexpr auto kTemPedido = u"select 1 from pedido where codcli = ? limit 1";
constexpr auto kTemReceber = u"select 1 from contasreceber where codcli = ? limit 1";
constexpr auto kTemNota = u"select 1 from nfsaidas where codcli = ? limit 1";
// The deletion's own checks: the customer's row is locked and the locking
// reads hold off an order, receivable or invoice for it until the deletion
// commits (or the deletion waits for theirs).
constexpr auto kTravarCliente = u"select codcli from cadcliente where codcli = ? for update";
constexpr auto kTravarPedido = u"select 1 from pedido where codcli = ? limit 1 lock in share mode";
constexpr auto kTravarReceber = u"select 1 from contasreceber where codcli = ? limit 1 lock in share mode";
constexpr auto kTravarNota = u"select 1 from nfsaidas where codcli = ? limit 1 lock in share mode";
// Non-locking duplicate checks. The codcli <> ? condition leaves the customer being edited out of
// the match.
constexpr auto kCpfDuplicado = u"select 1 from cadcliente where cpf = ? and codcli <> ? limit 1";
constexpr auto kCnpjDuplicado = u"select 1 from cadcliente where cnpj = ? and codcli <> ? limit 1";
// The same checks as locking reads, used by gravar inside its write transaction.
constexpr auto kTravarCpf = u"select 1 from cadcliente where cpf = ? and codcli <> ? limit 1 for update";
constexpr auto kTravarCnpj = u"select 1 from cadcliente where cnpj = ? and codcli <> ? limit 1 for update";
constexpr auto kParametros = u"select * from cadparametos where codempresa = ?";
// Only columns with a character length are returned, so numeric and date columns never appear in
// larguras().
constexpr auto kLarguras =
    u"select column_name, character_maximum_length from information_schema.columns "
    u"where table_schema = database() and table_name = 'cadcliente' and character_maximum_length is not null";
// The name comes back upper-cased. kMunicipioPorNome compares against ucase(nome), so
// municipioPorNome upper-cases the caller's name to match.
constexpr auto kMunicipio =
    u"select id, iduf, ucase(nome) nome, codpais, uf, pais, cepmu from u_nfe_municipios where id = ?";
constexpr auto kMunicipioPorNome =
    u"select id, iduf, ucase(nome) nome, codpais, uf, pais, cepmu from u_nfe_municipios "
    u"where ucase(nome) = ? and uf = ?";
// The second placeholder is the row limit.
constexpr auto kProcurarMunicipios =
    u"select id, nome, uf, codpais, pais from u_nfe_municipios where nome like ? order by nome limit ?";
// A salesman is listed only when flagged as earning commission and when the display name (apelido,
// or nome when apelido is null) is longer than one character.
constexpr auto kVendedores =
    u"select codfunc, ifnull(apelido, nome) nome2 from cadfunc "
    u"where length(ifnull(apelido, nome)) > 1 and recebecomissao = 'S' order by nome2";
// Only salesmen that at least one customer points to through CodFunc are listed. The group by
// keeps each of them once despite the join.
constexpr auto kVendedoresComClientes =
    u"select cadfunc.codfunc, ifnull(cadfunc.apelido, cadfunc.nome) nome2 from cadcliente, cadfunc "
    u"where cadcliente.CodFunc = cadfunc.codfunc group by cadfunc.codfunc, nome2 order by nome2";
constexpr auto kCidades =
    u"select distinct cidade from cadcliente where cidade is not null and cidade <> '' order by cidade";
constexpr auto kRegioes = u"select codregiao, regiao from cadregiao order by regiao";
constexpr auto kRamos = u"select CodRamo, ramo from cadramosAtiv order by ramo";
// The trailing space matters: the where clause is appended straight after this text.
constexpr auto kListar =
    u"select codcli, cliente, fantasia, cpf, cnpj, endereco, bairro, cidade, uf, tel1, tel2, tel3 from cadcliente ";
constexpr auto kContar = u"select count(*) from cadcliente ";
// The table may exist from older versions without Enviado.
constexpr auto kCriarTelefone =
    u"CREATE TABLE IF NOT EXISTS Telefone ( Telefone varchar(20) NOT NULL DEFAULT '', CodCidade int DEFAULT 0, "
    u"Cidade varchar(40) DEFAULT NULL, UF varchar(2) DEFAULT NULL, Enviado char(1) DEFAULT 'N', PRIMARY KEY (Telefone) ) "
    u"ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci";
// Locking reads in the copy's transaction: a supplier register storing the
// same number meanwhile waits for it, and the copy waits for that one.
constexpr auto kFornecedorPorCnpj = u"select 1 from cadfornec where cgc = ? limit 1 for update";
constexpr auto kFornecedorPorCpf = u"select 1 from cadfornec where cpf = ? limit 1 for update";
// Seventeen placeholders in the listed column order. copiarParaFornecedor passes its values in
// this same order.
constexpr auto kCopiarFornecedor =
    u"insert into cadfornec (fornecedor, fantasia, endereco, bairro, uf, cidade, cep, cgc, ie, cpf, tel1, tel2, tel3, "
    u"contato, codmunicipio, insc_municipal, email) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// Quotes a column name in backticks after stripping any backticks it contains. For example, ab`c
// becomes `abc`, so the name can never end the quoting early.
QString crase(const QString& coluna)
{
    QString c = coluna;
    return u'`' + c.remove(u'`') + u'`';
}
}  // namespace

Row CustomerStore::carregar(int codcli) { return db_.first(kCarregar, {codcli}); }

// Builds an insert ... set statement with one `col` = ? per value, binding the values in the same
// order. The new code is read with lastInsertId in the same transaction, right after the insert.
int CustomerStore::inserir(const ValoresCliente& valores)
{
    QStringList sets;
    Params p;
    for (const auto& [coluna, v] : valores) {
        sets << crase(coluna) + QStringLiteral(" = ?");
        p.push_back(v);
    }
    return db_.transact([&] {
        db_.exec(QStringLiteral("insert into cadcliente set ") + sets.join(u", "), p);
        return int(db_.lastInsertId());
    });
}

// Uses the same set list as inserir. codcli is pushed last because its placeholder, in the where
// clause, comes after all the set values.
void CustomerStore::atualizar(int codcli, const ValoresCliente& valores)
{
    QStringList sets;
    Params p;
    for (const auto& [coluna, v] : valores) {
        sets << crase(coluna) + QStringLiteral(" = ?");
        p.push_back(v);
    }
    p.push_back(codcli);
    db_.transact([&] { db_.exec(QStringLiteral("update cadcliente set ") + sets.join(u", ") + QStringLiteral(" where codcli = ?"), p); });
}

// Returns Gravado with the new or updated code. On a duplicate it returns CnpjDuplicado or
// CpfDuplicado with codcli left at 0, and nothing is written.
CustomerStore::Gravacao CustomerStore::gravar(std::optional<int> codcli, const ValoresCliente& valores)
{
    // A masked box left empty is stored as its punctuation alone: no id to check.
    auto documento = [&](QStringView coluna) -> QString {
        // Takes the first non-null value whose column name matches case-insensitively. Its trimmed
        // text counts only if it holds a letter or digit, so a mask of dots and dashes alone
        // yields an empty id and the check is skipped.
        for (const auto& [c, v] : valores) {
            if (c.compare(coluna, Qt::CaseInsensitive) != 0 || v.isNull())
                continue;
            const QString texto = v.variant().toString().trimmed();
            for (const QChar ch : texto)
                if (ch.isLetterOrNumber())
                    return texto;
        }
        return {};
    };
    const QString cpf = documento(u"cpf"), cnpj = documento(u"cnpj");
    return db_.transact([&] {
        Gravacao g;
        // CNPJ is checked before CPF, so when both collide the result is CnpjDuplicado. A new
        // customer has no code and passes 0 as the code to exclude.
        if (!cnpj.isEmpty() && !db_.first(kTravarCnpj, {cnpj, codcli.value_or(0)}).isEmpty()) {
            g.situacao = Gravacao::CnpjDuplicado;
            return g;
        }
        if (!cpf.isEmpty() && !db_.first(kTravarCpf, {cpf, codcli.value_or(0)}).isEmpty()) {
            g.situacao = Gravacao::CpfDuplicado;
            return g;
        }
        // The write runs in the same transaction that holds the locks taken by the checks above,
        // so no other workstation can slip the same id in between.
        if (codcli) {
            atualizar(*codcli, valores);
            g.codcli = *codcli;
        } else {
            g.codcli = inserir(valores);
        }
        return g;
    });
}

void CustomerStore::excluir(int codcli)
{
    // The deletion is logged with RegistrarExclusao only when a row was actually removed, so
    // deleting an unknown code records nothing.
    db_.transact([&] {
        if (db_.exec(kExcluir, {codcli}) > 0)
            RegistrarExclusao(db_, QStringLiteral("cadcliente"), codcli);
    });
}

CustomerStore::Exclusao CustomerStore::excluirSeLivre(int codcli)
{
    return db_.transact([&] {
        Exclusao r;
        // Locks the customer row first. No row means there is no such customer; the result is then
        // Livre with excluido false.
        if (db_.first(kTravarCliente, {codcli}).isEmpty())
            return r;  // already gone
        // The checks run in Uso's order and stop at the first hit. A customer with both orders and
        // receivables reports Pedidos.
        if (!db_.first(kTravarPedido, {codcli}).isEmpty())
            r.uso = Uso::Pedidos;
        else if (!db_.first(kTravarReceber, {codcli}).isEmpty())
            r.uso = Uso::ContasReceber;
        else if (!db_.first(kTravarNota, {codcli}).isEmpty())
            r.uso = Uso::NotasFiscais;
        if (r.uso != Uso::Livre)
            return r;
        // excluido comes from the affected-row count of the delete.
        r.excluido = db_.exec(kExcluir, {codcli}) > 0;
        if (r.excluido)
            RegistrarExclusao(db_, QStringLiteral("cadcliente"), codcli);
        return r;
    });
}

// Runs the same three checks, in the same order, without locks. Only excluirSeLivre holds them
// until the delete.
CustomerStore::Uso CustomerStore::emUso(int codcli)
{
    if (!db_.first(kTemPedido, {codcli}).isEmpty())
        return Uso::Pedidos;
    if (!db_.first(kTemReceber, {codcli}).isEmpty())
        return Uso::ContasReceber;
    if (!db_.first(kTemNota, {codcli}).isEmpty())
        return Uso::NotasFiscais;
    return Uso::Livre;
}

bool CustomerStore::cpfEmOutroCliente(const QString& cpf, std::optional<int> exceto)
{
    return !db_.first(kCpfDuplicado, {cpf, exceto.value_or(0)}).isEmpty();
}

bool CustomerStore::cnpjEmOutroCliente(const QString& cnpj, std::optional<int> exceto)
{
    return !db_.first(kCnpjDuplicado, {cnpj, exceto.value_or(0)}).isEmpty();
}

Row CustomerStore::parametros(int codempresa) { return db_.first(kParametros, {codempresa}); }

// Column names are lower-cased, so lookups don't depend on the case the catalogue reports.
QHash<QString, int> CustomerStore::larguras()
{
    QHash<QString, int> r;
    for (const Row& row : db_.query(kLarguras))
        r.insert(row.text(u"column_name").toLower(), int(row.integer(u"character_maximum_length")));
    return r;
}

// Only decimal columns are read. Each maps to {precision, scale}; for example, a decimal(15,2)
// column gives {15, 2}.
QHash<QString, std::pair<int, int>> CustomerStore::precisoes()
{
    QHash<QString, std::pair<int, int>> r;
    for (const Row& row : db_.query(u"select column_name, numeric_precision, numeric_scale from information_schema.columns "
                                    u"where table_schema = database() and table_name = 'cadcliente' and data_type = 'decimal'"))
        r.insert(row.text(u"column_name").toLower(),
                 {int(row.integer(u"numeric_precision")), int(row.integer(u"numeric_scale"))});
    return r;
}

Row CustomerStore::municipio(qint64 id) { return db_.first(kMunicipio, {id}); }

Row CustomerStore::municipioPorNome(const QString& nome, const QString& uf)
{
    return db_.first(kMunicipioPorNome, {nome.toUpper(), uf});
}

// The pattern is EscaparLike(texto) followed by %, with a leading % unless prefixo is set. For
// example, "rio" gives rio% with prefixo and %rio% without it.
Rows CustomerStore::procurarMunicipios(const QString& texto, int limite, bool prefixo)
{
    return db_.query(kProcurarMunicipios, {(prefixo ? QString() : QStringLiteral("%")) + EscaparLike(texto) + u'%', limite});
}

// Builds the same pattern as procurarMunicipios, so the count matches what that search would
// return with no limit.
qint64 CustomerStore::contarMunicipios(const QString& texto, bool prefixo)
{
    return db_.scalar(u"select count(*) from u_nfe_municipios where nome like ?",
                      {(prefixo ? QString() : QStringLiteral("%")) + EscaparLike(texto) + u'%'})
        .toLongLong();
}

Rows CustomerStore::vendedores() { return db_.query(kVendedores); }
Rows CustomerStore::vendedoresComClientes() { return db_.query(kVendedoresComClientes); }
Rows CustomerStore::cidadesDosClientes() { return db_.query(kCidades); }
Rows CustomerStore::regioes() { return db_.query(kRegioes); }
Rows CustomerStore::ramos() { return db_.query(kRamos); }

// Appends parameters to p in placeholder order and returns a clause starting with where. Callers
// push any later parameters, such as limit and offset, after these.
QString CustomerStore::where(const FiltroClientes& f, Params& p) const
{
    // Indexed by FiltroClientes::Item, so the order must follow the enum. For example, item Rg (2)
    // gives where rg like ?.
    static const char16_t* const colunas[] = {u"cliente", u"cpf", u"rg", u"cnpj", u"ie",
                                              u"fantasia", u"tel1", u"endereco", u"codcli"};
    // An item outside Cliente..Codigo falls back to Cliente (0).
    const int item = (f.item >= 0 && f.item <= FiltroClientes::Codigo) ? f.item : 0;
    // The text is matched anywhere in the column: ana becomes %ana% after EscaparLike.
    const QString padrao = u'%' + EscaparLike(f.texto) + u'%';
    QString w;
    // A phone is looked for in both numbers; the filters apply to either.
    if (item == FiltroClientes::Telefone) {
        w = QStringLiteral("where (tel1 like ? or tel2 like ?)");
        p.push_back(padrao);
        p.push_back(padrao);
    } else {
        w = QStringLiteral("where ") + QString::fromUtf16(colunas[item]) + QStringLiteral(" like ?");
        p.push_back(padrao);
    }
    // Each filter that is set adds one equality condition and pushes its one parameter right after
    // it.
    if (f.cidade) {
        w += QStringLiteral(" and cidade = ?");
        p.push_back(*f.cidade);
    }
    if (f.codfunc) {
        w += QStringLiteral(" and CodFunc = ?");
        p.push_back(*f.codfunc);
    }
    if (f.codfilial) {
        w += QStringLiteral(" and CodFilial = ?");
        p.push_back(*f.codfilial);
    }
    if (f.codregiao) {
        w += QStringLiteral(" and codregiao = ?");
        p.push_back(*f.codregiao);
    }
    return w;
}

// Returns nullopt when there is no index or it cannot answer. With atualizar the index is first
// refreshed from db_ and the refresh must succeed; without it the index must already report ready.
std::optional<ConsultaIndice> CustomerStore::consultaDaLista(const FiltroClientes& f, bool atualizar)
{
    using namespace IndiceClientes;
    if (!indice_ || !(atualizar ? indice_->atualizar(db_) : indice_->pronto()))
        return std::nullopt;
    const int item = (f.item >= 0 && f.item <= FiltroClientes::Codigo) ? f.item : 0;
    ConsultaIndice c;
    // The search items are the index's first text columns, in order; a
    // phone is looked for in both numbers.
    c.colunas = item == FiltroClientes::Telefone ? std::vector<int>{Tel1, Tel2} : std::vector<int>{item};
    c.texto = f.texto;
    // The order handed to the index for each item. Cliente through Ie share -1, Fantasia, Tel1 and
    // Endereco name their own index column, and Codigo uses -2.
    static const int ordem[] = {-1, -1, -1, -1, -1, Fantasia, Tel1, Endereco, -2};
    c.ordem = ordem[item];
    std::optional<quint16> cidade;
    if (f.cidade)
        cidade = indice_->codigoCategoria(Cidade, *f.cidade);
    // A filter function is attached only when at least one filter applies. It captures f and the
    // city code by value, so it stays valid after this call returns.
    if (cidade || f.codfunc || f.codfilial || f.codregiao)
        c.aceita = [f, cidade](const IndiceTexto& x, int e) {
            return (!cidade || x.categoria(Cidade, e) == *cidade) && (!f.codfunc || x.inteiro(CodFunc, e) == *f.codfunc) &&
                   (!f.codfilial || x.inteiro(CodFilial, e) == *f.codfilial) &&
                   (!f.codregiao || x.inteiro(CodRegiao, e) == *f.codregiao);
        };
    return c;
}

Rows CustomerStore::listar(const FiltroClientes& f, int inicio, int quantos)
{
    // Only the first page (inicio 0) refreshes the index; later pages read the same index state,
    // so paging stays consistent. The index returns the matching codes, and LinhasPorChave loads
    // those rows with the list's columns.
    if (auto c = consultaDaLista(f, inicio == 0)) {
        c->inicio = inicio;
        c->limite = quantos;
        c->contar = false;
        return LinhasPorChave(db_, QString::fromUtf16(kListar) + QStringLiteral("where "), QStringLiteral("codcli"),
                              QStringLiteral("codcli"), indice_->buscar(*c).chaves);
    }
    // The sort column for the server query, per item. The five id and name items (Cliente through
    // Ie) all sort by cliente.
    static const char16_t* const ordem[] = {u"cliente", u"cliente", u"cliente", u"cliente", u"cliente",
                                            u"fantasia", u"tel1", u"endereco", u"codcli"};
    const int item = (f.item >= 0 && f.item <= FiltroClientes::Codigo) ? f.item : 0;
    Params p;
    const QString w = where(f, p);
    p.push_back(quantos);
    p.push_back(inicio);
    // codcli follows the sort column so rows with equal values keep a fixed order across
    // limit/offset pages. Limit and offset were pushed after where's parameters to match their
    // placeholders.
    const QString sql = QString::fromUtf16(kListar) + w + QStringLiteral(" order by ") + QString::fromUtf16(ordem[item]) +
                        QStringLiteral(", codcli limit ? offset ?");
    // The query is wrapped by comLimiteDeTempo with the index module's server time limit, which
    // bounds how long the server spends on it.
    return db_.query(db_.comLimiteDeTempo(sql, IndiceClientes::kLimiteServidorMs), p);
}

qint64 CustomerStore::contar(const FiltroClientes& f)
{
    // Counting always refreshes the index first. limite is set to 0 and only the total of the
    // result is used.
    if (auto c = consultaDaLista(f, true)) {
        c->limite = 0;
        return indice_->buscar(*c).total;
    }
    Params p;
    const QString w = where(f, p);
    return db_.scalar(db_.comLimiteDeTempo(QString::fromUtf16(kContar) + w, IndiceClientes::kLimiteServidorMs), p)
        .toLongLong();
}

// addColumnIfMissing needs the table to exist, so the create runs first. A fresh table already has
// Enviado.
void CustomerStore::prepararTabelaTelefone()
{
    db_.exec(kCriarTelefone);
    db_.addColumnIfMissing(u"Telefone", u"Enviado", u"char(1) default 'N'");
}

// Reads cadfornec's text column lengths, then walks destino in order and returns the first
// customer key whose trimmed text is longer than its supplier column. For example, a 45-character
// cliente against a 40-wide fornecedor gives {"cliente", 40}. A supplier column absent from the
// catalogue gets width 0 and is never checked.
std::pair<QString, int> CustomerStore::campoLongoParaFornecedor(const QHash<QString, QVariant>& c)
{
    static const std::pair<const char*, const char*> destino[] = {
        {"cliente", "fornecedor"}, {"fantasia", "fantasia"}, {"endereco", "endereco"}, {"bairro", "bairro"},
        {"uf", "uf"}, {"cidade", "cidade"}, {"cep", "cep"}, {"cnpj", "cgc"}, {"ie", "ie"}, {"cpf", "cpf"},
        {"tel1", "tel1"}, {"tel2", "tel2"}, {"tel3", "tel3"}, {"contato", "contato"},
        {"insc_municipal", "insc_municipal"}, {"email", "email"}};
    QHash<QString, int> larguras;
    for (const Row& r : db_.query(u"select column_name, character_maximum_length from information_schema.columns "
                                  u"where table_schema = database() and table_name = 'cadfornec' "
                                  u"and character_maximum_length is not null"))
        larguras.insert(r.text(u"column_name").toLower(), int(r.integer(u"character_maximum_length")));
    for (const auto& [origem, coluna] : destino) {
        const int largura = larguras.value(QString::fromLatin1(coluna), 0);
        if (largura > 0 && c.value(QString::fromLatin1(origem)).toString().trimmed().size() > largura)
            return {QString::fromLatin1(origem), largura};
    }
    return {};
}

bool CustomerStore::copiarParaFornecedor(const QHash<QString, QVariant>& c)
{
    // A null or blank value is bound as SQL NULL; any other value is bound as text.
    auto t = [&](const char* col) -> Param {
        const QVariant v = c.value(QString::fromLatin1(col));
        return (v.isNull() || v.toString().trimmed().isEmpty()) ? Param(nullptr) : Param(v.toString());
    };
    const QString cnpj = c.value(QStringLiteral("cnpj")).toString().trimmed();
    const QString cpf = c.value(QStringLiteral("cpf")).toString().trimmed();
    // A person has no CNPJ: the CPF tells whether the copy exists already.
    bool ok = false;
    // ok stays false when codmunicipio is missing or is not a number, and NULL is stored instead.
    const qint64 codmunicipio = c.value(QStringLiteral("codmunicipio")).toLongLong(&ok);
    return db_.transact([&] {
        // With a CNPJ only cgc is checked; without one, the CPF is checked; with neither, the copy
        // goes ahead unchecked. A match returns false before any insert.
        if (!cnpj.isEmpty() ? !db_.first(kFornecedorPorCnpj, {cnpj}).isEmpty()
                            : (!cpf.isEmpty() && !db_.first(kFornecedorPorCpf, {cpf}).isEmpty()))
            return false;
        db_.exec(kCopiarFornecedor,
                 {t("cliente"), t("fantasia"), t("endereco"), t("bairro"), t("uf"), t("cidade"), t("cep"), t("cnpj"),
                  t("ie"), t("cpf"), t("tel1"), t("tel2"), t("tel3"), t("contato"),
                  ok ? Param(codmunicipio) : Param(nullptr), t("insc_municipal"), t("email")});
        return true;
    });
}
