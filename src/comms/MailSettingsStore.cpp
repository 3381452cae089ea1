/*
 * Reads and writes one branch's mail account in its cadparametos row and encrypts the password on
 * this side. carregar tells the stored password's form by its prefix (the "$tm1$" marker, the old
 * "*" plus hex form, or plain text), opens it with the matching key and flags the form it found.
 * salvar takes what carregar returned, writes only the changed columns, and any password it writes
 * is in the new form or empty. validar and porta hold the value rules salvar relies on, so they
 * must pass before salvar is called.
 */
#include "MailSettingsStore.h"

#include "Settings.h"

#include <QRegularExpression>
#include <QStringList>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace {
// The first parameter row of the branch, as the screen shows it. The
// password comes back as stored: it is opened here, never by the server.
constexpr QStringView kCarregar =
    u"select SMTPMail, POPMail, PortaEmail, UsernameEmail, HostEmail, SSLEmail, TLSEmail, PasswordEmail "
    u"from cadparametos where CodFilial = ? order by codempresa limit 1";
constexpr QStringView kEmpresa = u"select * from cadempresa where codempresa = ?";
// %1 receives the SET list built by salvar; column names come only from kCampos and fixed names,
// every value is bound as a parameter, and the branch code is bound last.
constexpr QStringView kSalvar = u"update cadparametos set %1 where CodFilial = ?";

// "$tm1$" + base64(salt | iv | tag | ciphertext); the marker is also the
// authenticated data, so a form cut or moved to another version fails whole.
constexpr char kMarca[] = "$tm1$";
constexpr int kSal = 16, kIv = 12, kTag = 16, kChave = 32;
// PBKDF2 rounds: the mail key is typed by people, so guessing it must cost.
constexpr int kRodadas = 100000;

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Cifra = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// Returns an empty array when PBKDF2 fails; cifrar then throws and decifrar answers nullopt.
QByteArray derivar(const QString& chave, const QByteArray& sal)
{
    const QByteArray k = chave.toUtf8();
    QByteArray out(kChave, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(k.constData(), int(k.size()), reinterpret_cast<const unsigned char*>(sal.constData()),
                          int(sal.size()), kRodadas, EVP_sha256(), kChave, reinterpret_cast<unsigned char*>(out.data()))
        != 1)
        return {};
    return out;
}

const unsigned char* u8(const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); }
unsigned char* u8(QByteArray& b) { return reinterpret_cast<unsigned char*>(b.data()); }

// Keeps only the digits, so "01-2" gives 12; a text with no digits gives 0.
qint64 codigo(const QString& digits)
{
    QString d;
    for (QChar c : digits)
        if (c.isDigit())
            d += c;
    return d.toLongLong();
}

// One table drives both the length rule in validar and the change check in salvar; the port and
// the password are left out because one is a number and the other is encrypted.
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

MailSettingsStore::MailSettingsStore(Db& db, const Settings& settings)
    : MailSettingsStore(db, chaveDoEmail(settings), settings.aesKey())
{
}

QString MailSettingsStore::chaveDoEmail(const Settings& settings)
{
    const QString propria = settings.value(QStringLiteral("security/mailKey"));
    return propria.isEmpty() ? settings.aesKey() : propria;
}

bool MailSettingsStore::chaveEhPadrao(const Settings& settings)
{
    return chaveDoEmail(settings) == QLatin1String(kChavePadrao);
}

QString MailSettingsStore::cifrar(const QString& senha, const QString& chave)
{
    // A fresh salt and IV per call make two saves of the same password differ, which is why salvar
    // compares decrypted passwords, never stored forms.
    QByteArray sal(kSal, Qt::Uninitialized), iv(kIv, Qt::Uninitialized);
    if (RAND_bytes(u8(sal), kSal) != 1 || RAND_bytes(u8(iv), kIv) != 1)
        throw std::runtime_error("RAND_bytes");
    const QByteArray k = derivar(chave, sal);
    const QByteArray texto = senha.toUtf8();
    QByteArray cifrado(texto.size() + 16, Qt::Uninitialized), tag(kTag, Qt::Uninitialized);
    Cifra c(EVP_CIPHER_CTX_new());
    int n = 0, fim = 0;
    if (k.isEmpty() || !c || EVP_EncryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_IVLEN, kIv, nullptr) != 1
        || EVP_EncryptInit_ex(c.get(), nullptr, nullptr, u8(k), u8(iv)) != 1
        || EVP_EncryptUpdate(c.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(kMarca), int(sizeof kMarca - 1)) != 1
        || EVP_EncryptUpdate(c.get(), u8(cifrado), &n, u8(texto), int(texto.size())) != 1
        || EVP_EncryptFinal_ex(c.get(), u8(cifrado) + n, &fim) != 1
        || EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_GET_TAG, kTag, tag.data()) != 1)
        throw std::runtime_error("AES-256-GCM");
    cifrado.truncate(n + fim);
    // For a 10-byte password the blob is 16 + 12 + 16 + 10 = 54 bytes, 72 base64 characters, 77
    // with the marker.
    return QLatin1String(kMarca) + QString::fromLatin1((sal + iv + tag + cifrado).toBase64());
}

std::optional<QString> MailSettingsStore::decifrar(const QString& guardada, const QString& chave)
{
    if (!guardada.startsWith(QLatin1String(kMarca)))
        return std::nullopt;
    const auto dec = QByteArray::fromBase64Encoding(guardada.mid(int(sizeof kMarca - 1)).toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    // Anything shorter than salt, IV and tag together is refused; a blob of exactly 44 bytes
    // carries an empty password.
    if (!dec || dec.decoded.size() < kSal + kIv + kTag)
        return std::nullopt;
    const QByteArray& b = dec.decoded;
    const QByteArray sal = b.left(kSal), iv = b.mid(kSal, kIv);
    QByteArray tag = b.mid(kSal + kIv, kTag);
    const QByteArray cifrado = b.mid(kSal + kIv + kTag);
    const QByteArray k = derivar(chave, sal);
    QByteArray texto(cifrado.size() + 16, Qt::Uninitialized);
    Cifra c(EVP_CIPHER_CTX_new());
    int n = 0, fim = 0;
    // The tag is set before the final step, which checks it, so a change to any part of the blob
    // or a different key makes it fail.
    if (k.isEmpty() || !c || EVP_DecryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_IVLEN, kIv, nullptr) != 1
        || EVP_DecryptInit_ex(c.get(), nullptr, nullptr, u8(k), u8(iv)) != 1
        || EVP_DecryptUpdate(c.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(kMarca), int(sizeof kMarca - 1)) != 1
        || EVP_DecryptUpdate(c.get(), u8(texto), &n, u8(cifrado), int(cifrado.size())) != 1
        || EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_TAG, kTag, tag.data()) != 1
        || EVP_DecryptFinal_ex(c.get(), u8(texto) + n, &fim) != 1)
        return std::nullopt;  // another key, or a changed text
    texto.truncate(n + fim);
    return QString::fromUtf8(texto);
}

std::optional<QString> MailSettingsStore::decifrarFormaAntiga(const QString& guardada, const QString& chave)
{
    // A star followed by whole 16-byte blocks written as 32 hex digits each; carregar uses the
    // same pattern to choose this branch.
    static const QRegularExpression forma(QStringLiteral("^[*]([0-9A-Fa-f]{32})+$"));
    if (!forma.match(guardada).hasMatch())
        return std::nullopt;
    const QByteArray cifrado = QByteArray::fromHex(guardada.mid(1).toLatin1());
    // The server's key: the key's bytes folded by XOR into 16.
    QByteArray k(16, '\0');
    const QByteArray bytes = chave.toUtf8();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        k[i % 16] = char(k[i % 16] ^ bytes[i]);
    QByteArray texto(cifrado.size() + 16, Qt::Uninitialized);
    Cifra c(EVP_CIPHER_CTX_new());
    int n = 0, fim = 0;
    // ECB with the default block padding: a bad padding makes the final step fail.
    if (!c || EVP_DecryptInit_ex(c.get(), EVP_aes_128_ecb(), nullptr, u8(k), nullptr) != 1
        || EVP_DecryptUpdate(c.get(), u8(texto), &n, u8(cifrado), int(cifrado.size())) != 1
        || EVP_DecryptFinal_ex(c.get(), u8(texto) + n, &fim) != 1)
        return std::nullopt;
    texto.truncate(n + fim);
    // A wrong key may still decrypt to noise with a valid padding.
    const QString s = QString::fromUtf8(texto);
    // Bytes that are not valid UTF-8 do not come back equal after the round trip, and are treated
    // as a wrong key.
    if (s.toUtf8() != texto)
        return std::nullopt;
    return s;
}

MailSettingsLidas MailSettingsStore::carregar(const QString& codfilial)
{
    MailSettingsLidas out;
    const Row r = db_.first(kCarregar, {codigo(codfilial)});
    // Without a parameter row, existe stays false and every value is empty.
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
    const QString guardada = r.text(u"PasswordEmail");
    static const QRegularExpression formaAntiga(QStringLiteral("^[*]([0-9A-Fa-f]{32})+$"));
    std::optional<QString> senha;
    if (guardada.startsWith(QLatin1String(kMarca))) {
        senha = decifrar(guardada, key_);
    } else if (formaAntiga.match(guardada).hasMatch()) {
        senha = decifrarFormaAntiga(guardada, keyAntiga_);
        // Only a form that opened to a non-empty password is marked for conversion; one that
        // failed is flagged unreadable below.
        out.senhaFormaAntiga = senha.has_value() && !senha->isEmpty();
    } else {
        senha = guardada;
        // Plain text is used as it is; a non-empty one is marked for conversion.
        out.senhaEmTextoPuro = !guardada.isEmpty();
    }
    if (!senha)
        out.senhaIlegivel = true;
    v.senha = senha.value_or(QString());
    return out;
}

Row MailSettingsStore::empresa(const QString& codempresa) { return db_.first(kEmpresa, {codigo(codempresa)}); }

std::optional<int> MailSettingsStore::porta(const QString& texto)
{
    const QString t = texto.trimmed();
    // More than five characters is refused before toInt, and so is any sign: "+587" fails, " 587 "
    // gives 587, "70000" fails the range check.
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
    // Counted in UTF-8 bytes of the trimmed text, so an accented letter counts as two.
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
        // Values are compared trimmed, so adding blanks alone writes nothing.
        if (valor == (lido.valores.*c.valor).trimmed())
            continue;
        sets << QStringLiteral("`%1` = ?").arg(QString::fromUtf16(c.coluna));
        params.emplace_back(valor);
    }
    // The port is read without a check: novo must already have passed validar.
    const int p = *porta(novo.porta);
    // A stored port that does not parse compares as -1, so any valid new port is written.
    if (p != porta(lido.valores.porta).value_or(-1)) {
        sets << QStringLiteral("`PortaEmail` = ?");
        params.emplace_back(p);
    }
    const QString senha = novo.senha.trimmed();
    // A plain or old-form password is rewritten even when unchanged, so it ends up in the new
    // form.
    const bool converter = (lido.senhaEmTextoPuro || lido.senhaFormaAntiga) && !senha.isEmpty();
    // A password left empty after an unreadable one matches the empty value read, so the stored
    // form is kept as it was.
    if (senha != lido.valores.senha.trimmed() || converter) {
        sets << QStringLiteral("`PasswordEmail` = ?");
        // An empty password is stored as an empty string, not encrypted.
        params.emplace_back(senha.isEmpty() ? QStringLiteral("") : cifrar(senha, key_));
    }
    // Nothing changed: no statement is sent and 0 is returned.
    if (sets.isEmpty())
        return 0;
    params.emplace_back(codigo(codfilial));
    db_.exec(kSalvar.toString().arg(sets.join(QStringLiteral(", "))), params);
    return int(sets.size());
}
