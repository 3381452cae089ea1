/*
 * Brings a database's schema up to the program's version. The .sql files are run into a temporary
 * reference database, and the result is compared with the live one through information_schema and
 * SHOW CREATE. Missing tables, columns, indexes and routines are added. Text columns that only
 * grow, and nullable columns gaining NOT NULL with a default, are altered; other differences
 * become warnings. Changed dashboard routines or tables trigger a rebuild of the summaries, and
 * the schema version is recorded last. Extra tables, columns and indexes in the live database are
 * left untouched.
 */
#include "Upgrade.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

constexpr QStringView kVersao = u"SELECT versao FROM versao_esquema WHERE id = 1";
// The upsert creates row 1 on the first write and overwrites it afterwards.
constexpr QStringView kGravaVersao =
    u"INSERT INTO versao_esquema (id, versao, programa, atualizado_em) VALUES (1, ?, ?, NOW()) "
    u"ON DUPLICATE KEY UPDATE versao = VALUES(versao), programa = VALUES(programa), "
    u"atualizado_em = VALUES(atualizado_em)";
// Only base tables are read, so views never count as tables to create or compare.
constexpr QStringView kTabelas =
    u"SELECT table_name nome FROM information_schema.tables WHERE table_schema = ? AND table_type = 'BASE TABLE'";
// Columns are sorted by ordinal position, so Tabela::colunas keeps the table's order. ADD COLUMN
// ... AFTER depends on that order.
constexpr QStringView kColunas =
    u"SELECT table_name tabela, column_name nome, column_type tipo, is_nullable nulo, column_default padrao "
    u"FROM information_schema.columns WHERE table_schema = ? ORDER BY table_name, ordinal_position";
// Sorting by seq_in_index makes each index's signature list its columns in key order.
constexpr QStringView kIndices =
    u"SELECT table_name tabela, index_name nome, non_unique, index_type tipo, column_name coluna, sub_part "
    u"FROM information_schema.statistics WHERE table_schema = ? ORDER BY table_name, index_name, seq_in_index";

// Wraps an identifier in backticks and doubles any backtick inside it, so a`b becomes `a``b`.
QString quoted(const QString& name)
{
    QString n = name;
    n.replace(u'`', QStringLiteral("``"));
    return u'`' + n + u'`';
}

struct Coluna {
    QString nome, tipo, nulo;
    QString padrao;  // COLUMN_DEFAULT as the server writes it (an expression), empty when none
};

// A text column that only grows (varchar(60) -> varchar(100)) loses nothing.
bool SoAlarga(const QString& de, const QString& para)
{
    // Group 1 is the kind, group 2 the length and group 3 the rest. varchar(60) to varchar(100)
    // matches: same kind, same empty rest, and 100 >= 60. char(10) to varchar(20) does not match
    // because the kinds differ.
    static const QRegularExpression re(QStringLiteral("^(varchar|char|varbinary|binary)\\((\\d+)\\)(.*)$"));
    const auto a = re.match(de), b = re.match(para);
    return a.hasMatch() && b.hasMatch() && a.captured(1) == b.captured(1) && a.captured(3) == b.captured(3)
           && b.captured(2).toInt() >= a.captured(2).toInt();
}

struct Tabela {
    QString nome;                 // as the server spells it
    std::vector<Coluna> colunas;  // in the table's order
    QMap<QString, QString> indices;  // lower-case name -> unique/type/columns signature
    QMap<QString, QString> nomesIndices;  // lower-case name -> name as spelled
    // Finds a column by case-insensitive name. Returns -1 when the table lacks it.
    int posicao(const QString& coluna) const
    {
        for (size_t i = 0; i < colunas.size(); ++i)
            if (colunas[i].nome.compare(coluna, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
};

// Tables, columns and indexes of one database, by lower-case table name.
QMap<QString, Tabela> LerEstrutura(Db& db, const QString& banco)
{
    // Tables are read first, so columns and indexes that belong to no base table are skipped.
    QMap<QString, Tabela> out;
    for (const Row& r : db.query(kTabelas, {banco}))
        out[r.text(u"nome").toLower()].nome = r.text(u"nome");
    for (const Row& r : db.query(kColunas, {banco})) {
        auto it = out.find(r.text(u"tabela").toLower());
        if (it != out.end())
            it->colunas.push_back({r.text(u"nome"), r.text(u"tipo").toLower(), r.text(u"nulo"),
                                   r.isNull(u"padrao") ? QString() : r.text(u"padrao")});
    }
    for (const Row& r : db.query(kIndices, {banco})) {
        auto it = out.find(r.text(u"tabela").toLower());
        if (it == out.end())
            continue;
        const QString chave = r.text(u"nome").toLower();
        // Rows of one index accumulate into one signature. For example, non_unique 1, type BTREE,
        // and columns a then b with sub_part 10 give "1 BTREE:a,b(10)". Two indexes count as
        // different when their signature strings differ.
        QString& sig = it->indices[chave];
        if (sig.isEmpty())
            sig = r.text(u"non_unique") + u' ' + r.text(u"tipo") + u':';
        else
            sig += u',';
        sig += r.text(u"coluna").toLower();
        if (!r.isNull(u"sub_part"))
            sig += u'(' + r.text(u"sub_part") + u')';
        it->nomesIndices[chave] = r.text(u"nome");
    }
    return out;
}

// The definitions the server reports for a table (SHOW CREATE TABLE): each
// column's definition and each index's clause, by lower-case name.
struct Definicoes {
    QString criacao;
    QHash<QString, QString> colunas;
    QHash<QString, QString> indices;
};

// Reads the SHOW CREATE TABLE text line by line. The first and last lines (the CREATE TABLE header
// and the closing table options) are skipped.
Definicoes LerDefinicoes(Db& db, const QString& banco, const QString& tabela)
{
    static const QRegularExpression indice(
        QStringLiteral(R"(^(?:UNIQUE |FULLTEXT |SPATIAL )?(?:KEY|INDEX) `((?:[^`]|``)+)`)"));
    Definicoes d;
    const Row r = db.first(QStringLiteral("SHOW CREATE TABLE %1.%2").arg(quoted(banco), quoted(tabela)));
    d.criacao = r.value(u"Create Table").toString();
    const QStringList linhas = d.criacao.split(u'\n');
    for (int i = 1; i + 1 < linhas.size(); ++i) {
        QString l = linhas[i].trimmed();
        // The trailing comma is dropped so the line can be reused as-is in an ADD COLUMN, MODIFY
        // COLUMN or ADD clause.
        if (l.endsWith(u','))
            l.chop(1);
        if (l.startsWith(u'`')) {
            // Scans to the closing backtick of the column name, stepping over doubled backticks.
            // So "`a``b` int" yields the name a`b.
            qsizetype fim = 1;
            while (fim < l.size()) {
                if (l[fim] == u'`' && fim + 1 < l.size() && l[fim + 1] == u'`')
                    fim += 2;
                else if (l[fim] == u'`')
                    break;
                else
                    ++fim;
            }
            d.colunas.insert(l.mid(1, fim - 1).replace(QStringLiteral("``"), QStringLiteral("`")).toLower(), l);
        } else if (l.startsWith(u"PRIMARY KEY")) {
            d.indices.insert(QStringLiteral("primary"), l);
        } else if (const auto m = indice.match(l); m.hasMatch()) {
            d.indices.insert(m.captured(1).replace(QStringLiteral("``"), QStringLiteral("`")).toLower(), l);
        }
    }
    return d;
}

// Procedures and triggers of one database, by name, as the server writes
// them back without their definer (the account that ran the script).
constexpr QStringView kRotinas =
    u"SELECT routine_name nome, routine_type tipo FROM information_schema.routines WHERE routine_schema = ? ORDER BY routine_name";
constexpr QStringView kGatilhos =
    u"SELECT trigger_name nome FROM information_schema.triggers WHERE trigger_schema = ? ORDER BY trigger_name";

// Strips the DEFINER clause, so `adm`@`localhost` written into "CREATE DEFINER=`adm`@`localhost`
// PROCEDURE p()" leaves "CREATE PROCEDURE p()". This lets routines created by different accounts
// compare equal.
QString SemDefinidor(QString criacao)
{
    static const QRegularExpression definidor(QStringLiteral("^CREATE\\s+DEFINER\\s*=\\s*(`[^`]*`|'[^']*'|[^@\\s]+)@(`[^`]*`|'[^']*'|\\S+)\\s+"),
                                              QRegularExpression::CaseInsensitiveOption);
    criacao.replace(definidor, QStringLiteral("CREATE "));
    return criacao.trimmed();
}

struct Rotina {
    QString nome, tipo;  // tipo: PROCEDURE, FUNCTION or TRIGGER
    QString criacao;
};

std::vector<Rotina> LerRotinas(Db& db, const QString& banco)
{
    std::vector<Rotina> out;
    for (const Row& r : db.query(kRotinas, {banco})) {
        // The type is upper-cased because it goes straight into SHOW CREATE as a keyword and also
        // forms part of the comparison key.
        Rotina x{r.text(u"nome"), r.text(u"tipo").toUpper(), QString()};
        const Row c = db.first(QStringLiteral("SHOW CREATE %1 %2.%3").arg(x.tipo, quoted(banco), quoted(x.nome)));
        // The server returns the text in a column whose name depends on whether the routine is a
        // function or a procedure.
        x.criacao = SemDefinidor(c.value(x.tipo == u"FUNCTION" ? u"Create Function" : u"Create Procedure").toString());
        out.push_back(x);
    }
    for (const Row& r : db.query(kGatilhos, {banco})) {
        Rotina x{r.text(u"nome"), QStringLiteral("TRIGGER"), QString()};
        const Row c = db.first(QStringLiteral("SHOW CREATE TRIGGER %1.%2").arg(quoted(banco), quoted(x.nome)));
        x.criacao = SemDefinidor(c.value(u"SQL Original Statement").toString());
        out.push_back(x);
    }
    return out;
}

// Files are read in name order, so that is the order their commands run. An unreadable file throws
// a DbError, which Atualizar reports as a failure of the current step.
QStringList LerArquivosSql(const QString& pasta)
{
    QStringList comandos;
    QDir d(pasta);
    for (const QString& nome : d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile f(d.filePath(nome));
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(-1, QStringLiteral("não foi possível ler %1").arg(f.fileName()), QString(), QString());
        comandos += Upgrade::Comandos(QString::fromUtf8(f.readAll()));
    }
    return comandos;
}

// The scratch database that holds the reference schema; dropped however the
// upgrade ends.
class BancoReferencia {
public:
    // The name ends in eight zero-padded hex digits from a random number. criado_ is set only
    // after CREATE DATABASE has succeeded.
    BancoReferencia(Db& alvo) : alvo_(alvo)
    {
        nome_ = QStringLiteral("tressolas_ref_%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
        alvo_.exec(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(quoted(nome_)));
        criado_ = true;
        ConnectionParams p = alvo_.params();
        p.database = nome_;
        // The reference database gets its own connection with itself as the default database, so
        // the schema scripts create their objects there and not in the live database.
        db_ = std::make_unique<Db>(QStringLiteral("tressolas-referencia-") + nome_);
        db_->open(p);
    }
    // The reference connection is closed before its database is dropped, and only a database this
    // object created is dropped.
    ~BancoReferencia()
    {
        if (db_)
            db_->close();
        db_.reset();
        if (criado_) {
            try {
                alvo_.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quoted(nome_)));
            } catch (const DbError&) {
                // Left behind only when the server went away; a later run uses a new name.
            }
        }
    }
    Db& db() { return *db_; }
    const QString& nome() const { return nome_; }

private:
    Db& alvo_;
    QString nome_;
    bool criado_ = false;
    std::unique_ptr<Db> db_;
};

}  // namespace

namespace Upgrade {

// TRESSOLAS_SQL_DIR wins when it is set. Otherwise ../share/tressolas/sql next to the executable
// is used if it has a schema folder. Otherwise the result is empty.
QString PastaSql(const QString& executableDir)
{
    const QString env = qEnvironmentVariable("TRESSOLAS_SQL_DIR");
    if (!env.isEmpty())
        return env;
    const QString instalada = QDir(executableDir).filePath(QStringLiteral("../share/tressolas/sql"));
    if (QDir(instalada).exists(QStringLiteral("schema")))
        return QDir(instalada).canonicalPath();
    return QString();
}

// Splits a script into statements one character at a time. It tracks the open quote character, the
// current terminator and comments, so a terminator inside quotes or comments does not end a
// statement.
QStringList Comandos(QStringView script)
{
    QStringList out;
    QString atual;
    QChar aspas;
    // Procedures and triggers hold ";" in their bodies: the script changes
    // the terminator around them with the client's DELIMITER command.
    QString fim = QStringLiteral(";");
    static const QRegularExpression delimiter(QStringLiteral("^DELIMITER[ \\t]+(\\S+)[^\\n]*"),
                                              QRegularExpression::CaseInsensitiveOption);
    const qsizetype n = script.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script[i];
        // DELIMITER is only recognised outside quotes, at the start of a statement, and after
        // whitespace or at the script's start. "DELIMITER $$" makes "$$" the terminator and
        // discards the rest of that line.
        if (aspas.isNull() && atual.trimmed().isEmpty() && (c == u'D' || c == u'd')
            && (i == 0 || script[i - 1] == u'\n' || script[i - 1].isSpace())) {
            const QString resto = script.mid(i, 200).toString();
            if (const auto m = delimiter.match(resto); m.hasMatch()) {
                fim = m.captured(1);
                // One is subtracted because the loop's ++i moves past the last matched character.
                i += m.capturedLength(0) - 1;
                atual.clear();
                continue;
            }
        }
        if (!aspas.isNull()) {
            atual += c;
            // Inside string quotes a backslash copies the next character unchanged. Backtick
            // identifiers get no backslash escapes. A doubled quote closes the quoted span and
            // reopens it, so both quote characters are kept.
            if (c == u'\\' && aspas != u'`' && i + 1 < n)
                atual += script[++i];
            else if (c == aspas)
                aspas = QChar();
            continue;
        }
        const QChar prox = i + 1 < n ? script[i + 1] : QChar();
        if (c == u'\'' || c == u'"' || c == u'`') {
            aspas = c;
            atual += c;
        } else if (c == u'#' || (c == u'-' && prox == u'-' && (i + 2 >= n || script[i + 2].isSpace()))) {
            while (i < n && script[i] != u'\n')
                ++i;
            atual += u'\n';
        } else if (c == u'/' && prox == u'*') {
            i += 2;
            while (i + 1 < n && !(script[i] == u'*' && script[i + 1] == u'/'))
                ++i;
            ++i;
            atual += u' ';
        } else if (script.mid(i).startsWith(fim)) {
            if (!atual.trimmed().isEmpty())
                out << atual.trimmed();
            atual.clear();
            i += fim.size() - 1;
        } else {
            atual += c;
        }
    }
    if (!atual.trimmed().isEmpty())
        out << atual.trimmed();
    return out;
}

// A missing version table reads as version 0. Any other database error propagates.
int VersaoDoBanco(Db& db)
{
    try {
        return db.scalar(kVersao).toInt();
    } catch (const DbError& e) {
        if (e.code() == 1146)  // no version table: a database of the first release
            return 0;
        throw;
    }
}

// etapa always names the step in progress, so a DbError is reported as "Não foi possível <step>".
// relata, when given, receives every progress line, including those recorded in feitos and avisos.
Resultado Atualizar(Db& db, const QString& pastaSql, const QString& versaoPrograma,
                    const std::function<void(const QString&)>& relata)
{
    Resultado res;
    auto diz = [&](const QString& s) {
        if (relata)
            relata(s);
    };
    auto fez = [&](const QString& s) {
        res.feitos << s;
        diz(s);
    };
    auto avisa = [&](const QString& s) {
        res.avisos << s;
        diz(QStringLiteral("Aviso: ") + s);
    };
    QString etapa = QStringLiteral("ler a versão do banco");
    try {
        const QString banco = db.scalar(u"SELECT DATABASE()").toString();
        // versaoDepois stays equal to versaoAntes unless the version is written at the end.
        res.versaoAntes = res.versaoDepois = VersaoDoBanco(db);
        diz(QStringLiteral("Banco %1: versão %2 do esquema; este programa usa a versão %3.")
                .arg(banco).arg(res.versaoAntes).arg(kVersaoEsquema));
        // A database newer than the program is refused before the reference schema is built and
        // before any change.
        if (res.versaoAntes > kVersaoEsquema) {
            res.recusado = true;
            diz(QStringLiteral("O banco é mais novo que este programa: atualize o programa antes. Nada foi alterado."));
            return res;
        }

        etapa = QStringLiteral("ler os arquivos do esquema em %1").arg(QDir::toNativeSeparators(pastaSql));
        const QStringList comandos = LerArquivosSql(QDir(pastaSql).filePath(QStringLiteral("schema")));
        if (comandos.isEmpty())
            throw DbError(-1, QStringLiteral("nenhum arquivo .sql em %1/schema").arg(pastaSql), QString(), QString());

        etapa = QStringLiteral("montar o esquema de referência");
        // The destructor drops the reference database when the try block ends, whether normally or
        // through an exception.
        BancoReferencia ref(db);
        for (const QString& c : comandos)
            ref.db().exec(c);

        etapa = QStringLiteral("comparar as tabelas");
        // Both structures are read through the live connection, because information_schema covers
        // every schema on the server.
        const QMap<QString, Tabela> modelo = LerEstrutura(db, ref.nome());
        const QMap<QString, Tabela> atual = LerEstrutura(db, banco);

        for (auto it = modelo.cbegin(); it != modelo.cend(); ++it) {
            const Tabela& m = it.value();
            const Definicoes defs = LerDefinicoes(db, ref.nome(), m.nome);
            const auto achada = atual.find(it.key());
            if (achada == atual.end()) {
                etapa = QStringLiteral("criar a tabela %1").arg(m.nome);
                QString criacao = defs.criacao;
                // IF NOT EXISTS is added to the reference DDL before it runs on the live database.
                criacao.replace(QRegularExpression(QStringLiteral("^CREATE TABLE ")),
                                QStringLiteral("CREATE TABLE IF NOT EXISTS "));
                db.exec(criacao);
                fez(QStringLiteral("Tabela criada: %1").arg(m.nome));
                continue;
            }
            const Tabela& t = achada.value();
            QStringList partes, descricao;
            for (size_t i = 0; i < m.colunas.size(); ++i) {
                const Coluna& c = m.colunas[i];
                const int pos = t.posicao(c.nome);
                if (pos >= 0) {
                    const Coluna& tc = t.colunas[size_t(pos)];
                    if (tc.tipo == c.tipo && tc.nulo == c.nulo)
                        continue;
                    // Safe changes are made: a text column that grows, and a
                    // column that becomes NOT NULL with a default (its NULLs,
                    // which the program already read as that default, take it).
                    const bool alarga = tc.tipo == c.tipo || SoAlarga(tc.tipo, c.tipo);
                    // For example, a column that is nullable here but NOT NULL with default 0 in
                    // the reference qualifies. If the reference has no default, or its default is
                    // NULL, the difference only becomes a warning.
                    const bool naoNulo = tc.nulo == c.nulo
                                         || (tc.nulo == u"YES" && c.nulo == u"NO" && !c.padrao.isEmpty()
                                             && c.padrao.compare(u"NULL", Qt::CaseInsensitive) != 0);
                    const QString def = defs.colunas.value(c.nome.toLower());
                    if (alarga && naoNulo && !def.isEmpty()) {
                        if (tc.nulo != c.nulo) {
                            etapa = QStringLiteral("preencher os nulos de %1.%2").arg(t.nome, tc.nome);
                            // The default is spliced in as the expression text the server
                            // reported. The number of rows changed is reported only when it is
                            // above zero.
                            const qint64 n = db.exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL")
                                                         .arg(quoted(t.nome), quoted(tc.nome), c.padrao));
                            if (n > 0)
                                fez(QStringLiteral("Valores nulos de %1.%2 passam a %3: %4").arg(t.nome, tc.nome, c.padrao).arg(n));
                        }
                        partes << QStringLiteral("MODIFY COLUMN %1").arg(def);
                        descricao << QStringLiteral("Coluna alterada: %1.%2 (%3%4)")
                                         .arg(t.nome, tc.nome, c.tipo, c.nulo == u"NO" ? QStringLiteral(" NOT NULL") : QString());
                        continue;
                    }
                    avisa(QStringLiteral("a coluna %1.%2 é %3%4 aqui e %5%6 no esquema; mantida como está.")
                                  .arg(t.nome, tc.nome, tc.tipo, tc.nulo == u"NO" ? QStringLiteral(" NOT NULL") : QString(),
                                       c.tipo, c.nulo == u"NO" ? QStringLiteral(" NOT NULL") : QString()));
                    continue;
                }
                const QString def = defs.colunas.value(c.nome.toLower());
                if (def.isEmpty())
                    throw DbError(-1, QStringLiteral("definição da coluna %1.%2 não encontrada").arg(m.nome, c.nome),
                                  QString(), QString());
                // A missing column is placed after its neighbour in the reference order. If the
                // reference has a, b, c and the live table lacks b, the clause is ADD COLUMN with
                // b's definition and AFTER `a`.
                partes << QStringLiteral("ADD COLUMN %1 %2").arg(
                    def, i == 0 ? QStringLiteral("FIRST") : QStringLiteral("AFTER ") + quoted(m.colunas[i - 1].nome));
                descricao << QStringLiteral("Coluna adicionada: %1.%2").arg(t.nome, c.nome);
            }
            // Only reference indexes are visited, so indexes that exist only in the live table are
            // never dropped.
            for (auto ix = m.indices.cbegin(); ix != m.indices.cend(); ++ix) {
                const QString nome = m.nomesIndices.value(ix.key());
                const QString clausula = defs.indices.value(ix.key());
                if (clausula.isEmpty()) {
                    avisa(QStringLiteral("o índice %1.%2 não foi reconhecido; não foi conferido.").arg(m.nome, nome));
                    continue;
                }
                const auto existente = t.indices.find(ix.key());
                if (existente == t.indices.end()) {
                    partes << QStringLiteral("ADD ") + clausula;
                    descricao << QStringLiteral("Índice adicionado: %1.%2").arg(t.nome, nome);
                } else if (existente.value() != ix.value()) {
                    if (ix.key() == u"primary") {
                        avisa(QStringLiteral("a chave primária de %1 difere da do esquema; mantida como está.").arg(t.nome));
                        continue;
                    }
                    // Same name, other columns: rebuilt in the same statement, so
                    // the table is never left without it.
                    partes << QStringLiteral("DROP INDEX ") + quoted(t.nomesIndices.value(ix.key()))
                           << QStringLiteral("ADD ") + clausula;
                    descricao << QStringLiteral("Índice refeito com as colunas do esquema: %1.%2").arg(t.nome, nome);
                }
            }
            if (partes.isEmpty())
                continue;
            etapa = QStringLiteral("alterar a tabela %1").arg(t.nome);
            // All changes for one table go into a single ALTER TABLE. Their descriptions are
            // recorded only after it succeeds.
            db.exec(QStringLiteral("ALTER TABLE %1 %2").arg(quoted(t.nome), partes.join(QStringLiteral(", "))));
            for (const QString& d : descricao)
                fez(d);
        }

        // Procedures and triggers: made again when missing or different.
        // The dashboard's summaries are then rebuilt from the detail in one
        // transaction: the triggers are already in place, so a write made
        // meanwhile either committed before the rebuild read it or waits for
        // it and adds to what it built.
        bool recalcular = false;
        // A newly created table whose name starts with painel_ also calls for the summaries to be
        // rebuilt.
        for (const QString& t : res.feitos)
            if (t.startsWith(QStringLiteral("Tabela criada: painel_")))
                recalcular = true;
        etapa = QStringLiteral("comparar os procedimentos e gatilhos");
        const std::vector<Rotina> rotinasModelo = LerRotinas(db, ref.nome());
        QHash<QString, QString> rotinasAtuais;
        for (const Rotina& r : LerRotinas(db, banco))
            rotinasAtuais.insert(r.tipo + u' ' + r.nome.toLower(), r.criacao);
        bool temRecalculo = false;
        for (const Rotina& r : rotinasModelo) {
            if (r.tipo == u"PROCEDURE" && r.nome.compare(u"painel_recalcula", Qt::CaseInsensitive) == 0)
                temRecalculo = true;
            const auto atual = rotinasAtuais.constFind(r.tipo + u' ' + r.nome.toLower());
            // Routines whose text matches after the definer is removed are kept unchanged.
            if (atual != rotinasAtuais.cend() && atual.value() == r.criacao)
                continue;
            etapa = QStringLiteral("criar %1 %2").arg(r.tipo == u"TRIGGER" ? QStringLiteral("o gatilho") : QStringLiteral("o procedimento"), r.nome);
            if (atual != rotinasAtuais.cend())
                db.exec(QStringLiteral("DROP %1 IF EXISTS %2").arg(r.tipo, quoted(r.nome)));
            db.exec(r.criacao);
            fez(QStringLiteral("%1 %2: %3")
                    .arg(r.tipo == u"TRIGGER" ? QStringLiteral("Gatilho") : QStringLiteral("Procedimento"),
                         atual == rotinasAtuais.cend() ? QStringLiteral("criado") : QStringLiteral("refeito"), r.nome));
            if (r.nome.startsWith(u"painel_", Qt::CaseInsensitive))
                recalcular = true;
        }
        // The rebuild runs only when something on the dashboard changed and the reference schema
        // defines painel_recalcula.
        if (recalcular && temRecalculo) {
            etapa = QStringLiteral("recalcular os resumos do painel");
            db.transact([&] { db.exec(u"CALL painel_recalcula()"); });
            fez(QStringLiteral("Resumos do painel recalculados a partir dos pedidos e do estoque"));
        }

        // When the version is already equal, the comparison still runs but no version is written.
        if (res.versaoAntes < kVersaoEsquema) {
            etapa = QStringLiteral("gravar a versão do banco");
            db.exec(kGravaVersao, {kVersaoEsquema, versaoPrograma});
            res.versaoDepois = kVersaoEsquema;
            fez(QStringLiteral("Versão do banco: %1 -> %2").arg(res.versaoAntes).arg(kVersaoEsquema));
        }
        if (res.feitos.isEmpty())
            diz(QStringLiteral("Nada a atualizar: o banco já tem todas as tabelas, colunas, índices, procedimentos e gatilhos desta versão."));
        else
            diz(QStringLiteral("Atualização concluída: %1 alteraç%2.")
                    .arg(res.feitos.size())
                    .arg(res.feitos.size() == 1 ? QStringLiteral("ão") : QStringLiteral("ões")));
    } catch (const DbError& e) {
        // Changes made before the failure are not undone. The outcome is in feitos and erro, not
        // in an exception.
        res.erro = QStringLiteral("Não foi possível %1: %2").arg(etapa, e.message());
        diz(res.erro);
        if (!res.feitos.isEmpty())
            diz(QStringLiteral("O que foi feito antes da falha ficou feito; rode a atualização de novo depois de "
                               "corrigir a causa."));
    }
    return res;
}

// Returns an empty string when the versions match, and otherwise a message for the user. Database
// errors other than a missing version table propagate from VersaoDoBanco.
QString ConferirVersao(Db& db)
{
    const int v = VersaoDoBanco(db);
    if (v < kVersaoEsquema)
        return QStringLiteral("O banco de dados está na versão %1 do esquema e este programa usa a versão %2.\n"
                              "O administrador do sistema deve atualizá-lo com o comando:\n"
                              "tressolas --upgrade-database")
            .arg(v)
            .arg(kVersaoEsquema);
    if (v > kVersaoEsquema)
        return QStringLiteral("O banco de dados está na versão %1 do esquema, mais nova que a deste programa (%2).\n"
                              "O administrador do sistema deve instalar a versão atual do programa nesta estação.")
            .arg(v)
            .arg(kVersaoEsquema);
    return QString();
}

}  // namespace Upgrade
