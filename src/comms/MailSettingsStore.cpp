#include "MailSettingsStore.h"

#include <QStringList>

namespace {
// The first parameter row of the branch, as the screen shows it. The
// password comes back decrypted when it carries the encrypted form and as
// stored otherwise; `cifrada` says which, `legivel` whether the key fitted.
constexpr QStringView kCarregar =
    u"select SMTPMail, POPMail, PortaEmail, UsernameEmail, HostEmail, SSLEmail, TLSEmail, "
    u"PasswordEmail regexp '^[*]([0-9A-Fa-f]{32})+$' as cifrada, "
    u"case when PasswordEmail regexp '^[*]([0-9A-Fa-f]{32})+$' "
    u"then AES_DECRYPT(UNHEX(SUBSTRING(PasswordEmail, 2)), ?) else PasswordEmail end as senha "
    u"from cadparametos where CodFilial = ? order by codempresa limit 1";
constexpr QStringView kEmpresa = u"select * from cadempresa where codempresa = ?";
constexpr QStringView kSalvar = u"update cadparametos set %1 where CodFilial = ?";
constexpr QStringView kSenhaCifrada = u"PasswordEmail = concat('*', hex(AES_ENCRYPT(?, ?)))";

qint64 codigo(const QString& digits)
{
    QString d;
    for (QChar c : digits)
        if (c.isDigit())
            d += c;
    return d.toLongLong();
}

const struct Campo {
    const char16_t* coluna;
    const char16_t* rotulo;
    QString MailSettings::*valor;
} kCampos[] = {
    {u"SMTPMail", u"SMTP", &MailSettings::smtp},
    {u"POPMail", u"POP3", &MailSettings::pop3},
    {u"UsernameEmail", u"UserName", &MailSettings::usuario},
    {u"HostEmail", u"EMail", &MailSettings::email},
    {u"SSLEmail", u"Autenticação", &MailSettings::autenticacao},
    {u"TLSEmail", u"Tipo TLS", &MailSettings::tls},
};
}  // namespace

MailSettingsLidas MailSettingsStore::carregar(const QString& codfilial)
{
    MailSettingsLidas out;
    const Row r = db_.first(kCarregar, {key_, codigo(codfilial)});
    if (r.isEmpty())
        return out;
    out.existe = true;
    MailSettings& v = out.valores;
    v.smtp = r.text(u"SMTPMail");
    v.pop3 = r.text(u"POPMail");
    v.porta = r.text(u"PortaEmail");
    v.usuario = r.text(u"UsernameEmail");
    v.email = r.text(u"HostEmail");
    v.autenticacao = r.text(u"SSLEmail").trimmed().toUpper();
    v.tls = r.text(u"TLSEmail").trimmed().toUpper();
    const QVariant senha = r.value(u"senha");
    const bool cifrada = r.integer(u"cifrada") == 1;
    if (cifrada && senha.isNull()) {
        out.senhaIlegivel = true;
    } else {
        const QByteArray bytes = senha.typeId() == QMetaType::QByteArray ? senha.toByteArray() : senha.toString().toUtf8();
        v.senha = QString::fromUtf8(bytes);
        // A wrong key may still decrypt to noise that is not text.
        if (cifrada && v.senha.toUtf8() != bytes) {
            v.senha.clear();
            out.senhaIlegivel = true;
        }
        out.senhaEmTextoPuro = !cifrada && !v.senha.isEmpty();
    }
    return out;
}

Row MailSettingsStore::empresa(const QString& codempresa) { return db_.first(kEmpresa, {codigo(codempresa)}); }

std::optional<int> MailSettingsStore::porta(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 5)
        return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int p = t.toInt();
    if (p < 1 || p > 65535)
        return std::nullopt;
    return p;
}

QString MailSettingsStore::validar(const MailSettings& v)
{
    if (!porta(v.porta))
        return QStringLiteral("A porta do servidor de e-mail deve ser um número de 1 a 65535.");
    for (const Campo& c : kCampos)
        if ((v.*c.valor).trimmed().size() > 100)
            return QStringLiteral("O campo \"%1\" aceita no máximo 100 caracteres.").arg(QString::fromUtf16(c.rotulo));
    if (v.senha.trimmed().toUtf8().size() > kMaxBytesSenha)
        return QStringLiteral("A senha do e-mail aceita no máximo %1 caracteres.").arg(kMaxBytesSenha);
    return {};
}

int MailSettingsStore::salvar(const QString& codfilial, const MailSettings& novo, const MailSettingsLidas& lido)
{
    QStringList sets;
    Params params;
    for (const Campo& c : kCampos) {
        const QString valor = (novo.*c.valor).trimmed();
        if (valor == (lido.valores.*c.valor).trimmed())
            continue;
        sets << QStringLiteral("`%1` = ?").arg(QString::fromUtf16(c.coluna));
        params.emplace_back(valor);
    }
    const int p = *porta(novo.porta);
    if (p != porta(lido.valores.porta).value_or(-1)) {
        sets << QStringLiteral("`PortaEmail` = ?");
        params.emplace_back(p);
    }
    const QString senha = novo.senha.trimmed();
    if (senha != lido.valores.senha.trimmed() || (lido.senhaEmTextoPuro && !senha.isEmpty())) {
        if (senha.isEmpty()) {
            sets << QStringLiteral("`PasswordEmail` = ''");
        } else {
            sets << kSenhaCifrada.toString();
            params.emplace_back(senha);
            params.emplace_back(key_);
        }
    }
    if (sets.isEmpty())
        return 0;
    params.emplace_back(codigo(codfilial));
    db_.exec(kSalvar.toString().arg(sets.join(QStringLiteral(", "))), params);
    return int(sets.size());
}
