/*
 * Runs the login's SQL against the shared Db. Each public method binds its values to one fixed
 * statement. The only exception is the administrator grant, which assembles its SET list from
 * column names read out of information_schema. Codes that arrive as text are turned into integers
 * by codigo before they are bound. The user queries also return the profile tables' columns, and
 * usuario clears the password column from the returned row.
 */
#include "LoginStore.h"

#include <QStringList>

namespace {
// Lists the char columns of one table in one schema. The grant below sets each of them to 'S'.
constexpr QStringView kColunasChar =
    u"SELECT column_name AS campo FROM information_schema.columns "
    u"WHERE table_name = ? AND DATA_TYPE = 'char' AND TABLE_SCHEMA = ? GROUP BY column_name";

// The profile columns come with the user's row: screens read their
// permission flags from it.
constexpr QStringView kUsuarioBase =
    u"select * from cadusuario, cadperfil left join cadperfil2 on cadperfil.codperfil = cadperfil2.codperfil2 "
    u"where cadusuario.perfil = cadperfil.codperfil ";
// The key is the third bound value. The stored column is compared with the typed password after it
// has been encrypted under that key.
constexpr QStringView kSenhaCriptografada = u"and cadusuario.login = ? and cadusuario.senha = AES_ENCRYPT(?, ?)";
constexpr QStringView kSenhaTextoPuro = u"and cadusuario.login = ? and cadusuario.senha = ?";

// Only the row that still holds the plain password is converted, so a
// second workstation converting at the same moment changes nothing.
constexpr QStringView kCriptografar =
    u"update cadusuario set senha = AES_ENCRYPT(?, ?) where codusur = ? and senha = ?";

constexpr QStringView kParametrosPrimeiros = u"select * from cadparametos limit 1";
constexpr QStringView kEmpresas = u"select codempresa, ifnull(apelido, fantasia) nome from cadempresa";
// The left join keeps a user's branch rows even when no company row exists. Grouping by codempresa
// gives one row per company code.
constexpr QStringView kFiliais =
    u"select cadusurfilial.*, cadempresa.codempresa, ifnull(cadempresa.apelido, cadempresa.fantasia) as nome, "
    u"cadempresa.cnpj FROM cadusurfilial left join cadempresa on cadempresa.codempresa = cadusurfilial.codfilial "
    u"where cadusurfilial.codusur = ? group by cadempresa.codempresa";
// Gives the user access to branch 1.
constexpr QStringView kLiberarFilial = u"insert into cadusurfilial set codusur = ?, codfilial = 1";
constexpr QStringView kEmpresa = u"select * from cadempresa where codempresa = ?";
constexpr QStringView kParametros = u"select * from cadparametos where codempresa = ?";
constexpr QStringView kFuncionario = u"select * from cadfunc where codfunc = ?";
// Gives every company whose cnpj is null the same fixed cnpj text.
constexpr QStringView kCnpjVazio = u"update cadempresa set cnpj = '00.000.000/0000-00' where cnpj is null";

// Trims the text and reads it as a 64-bit integer, so " 00042 " binds as 42. Text that is not a
// number reads as 0.
qint64 codigo(const QString& digits) { return digits.trimmed().toLongLong(); }
}  // namespace

// Runs one UPDATE per profile table on the row whose key is 1. A table with no char columns is
// skipped, because an empty SET list would not be valid SQL.
void LoginStore::concederPerfilAdministrador()
{
    const struct { const char16_t* tabela; const char16_t* chave; } perfis[] = {
        {u"cadperfil", u"codperfil"}, {u"cadperfil2", u"codperfil2"}};
    for (const auto& perfil : perfis) {
        QStringList sets;
        for (const Row& r : db_.query(kColunasChar, {QString::fromUtf16(perfil.tabela), db_.params().database})) {
            QString coluna = r.text(u"campo");
            // Backticks inside a name are doubled, so each column name stays a single quoted
            // identifier in the assembled statement.
            coluna.replace(u'`', QStringLiteral("``"));
            sets << u'`' + coluna + QStringLiteral("`='S'");
        }
        if (sets.isEmpty())
            continue;
        db_.exec(QStringLiteral("update %1 set %2 where %3 = 1")
                     .arg(QString::fromUtf16(perfil.tabela), sets.join(u','), QString::fromUtf16(perfil.chave)));
    }
}

Row LoginStore::usuario(const QString& sql, const Params& params)
{
    Row r = db_.first(sql, params);
    // Nobody after the login needs the stored password; keep it out of memory.
    if (!r.isEmpty() && r.has(u"senha"))
        r.set(u"senha", QVariant());
    return r;
}

Row LoginStore::usuarioCriptografado(const QString& login, const QString& senha)
{
    return usuario(kUsuarioBase.toString() + kSenhaCriptografada.toString(), {login, senha, key_});
}

Row LoginStore::usuarioTextoPuro(const QString& login, const QString& senha)
{
    return usuario(kUsuarioBase.toString() + kSenhaTextoPuro.toString(), {login, senha});
}

void LoginStore::criptografarSenha(const QString& codusur, const QString& senha)
{
    // The values follow the placeholders in order: the new value, the key, the user code, then the
    // plain password that the WHERE clause must still find.
    db_.exec(kCriptografar, {senha, key_, codigo(codusur), senha});
}

Row LoginStore::parametrosPrimeiros() { return db_.first(kParametrosPrimeiros); }
Rows LoginStore::empresas() { return db_.query(kEmpresas); }
Rows LoginStore::filiaisDoUsuario(const QString& codusur) { return db_.query(kFiliais, {codigo(codusur)}); }
void LoginStore::liberarFilialPrincipal(const QString& codusur) { db_.exec(kLiberarFilial, {codigo(codusur)}); }
Row LoginStore::empresa(const QString& codempresa) { return db_.first(kEmpresa, {codigo(codempresa)}); }
Row LoginStore::parametros(const QString& codempresa) { return db_.first(kParametros, {codigo(codempresa)}); }
Row LoginStore::funcionario(const QString& codfunc) { return db_.first(kFuncionario, {codigo(codfunc)}); }
void LoginStore::preencherCnpjVazio() { db_.exec(kCnpjVazio); }
