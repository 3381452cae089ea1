#pragma once
// The branch's outgoing-mail account (columns of its cadparametos row) and
// the company lines of the message. The password is encrypted here, on the
// workstation (AES-256-GCM under a key derived from the installation's mail
// key, random salt and IV, "$tm1$" + base64), so that neither the key nor
// the password ever travels in a statement. Older databases hold it as
// "*" + HEX(AES_ENCRYPT(password, aesKey)) or in plain text: both are read
// (the former decrypted here too) and written in the new form at the next save.

#include "Db.h"

#include <QString>
#include <optional>

struct MailSettings {
    QString smtp, pop3, porta, usuario, senha, email;
    QString autenticacao;  // SSLEmail: N, D or S
    QString tls;           // TLSEmail: I, R, E or N
};

struct MailSettingsLidas {
    bool existe = false;           // the branch has a parameter row
    MailSettings valores;
    bool senhaEmTextoPuro = false;  // to be converted at the next save
    bool senhaFormaAntiga = false;  // AES_ENCRYPT form: converted at the next save too
    bool senhaIlegivel = false;     // encrypted under another key: shown empty
};

class Settings;

class MailSettingsStore {
public:
    // The longest password whose stored form still fits PasswordEmail varchar(255).
    static constexpr int kMaxBytesSenha = 111;
    // The installation's default key, published with the program: while it
    // is in use, a stored password is only obscured.
    static constexpr const char* kChavePadrao = "4739";

    // chave: the mail key (new form); chaveAntiga: the key of the old AES_ENCRYPT form.
    MailSettingsStore(Db& db, QString chave, QString chaveAntiga)
        : db_(db), key_(std::move(chave)), keyAntiga_(std::move(chaveAntiga)) {}
    MailSettingsStore(Db& db, const Settings& settings);

    // security/mailKey, or security/aesKey (default "4739") when there is none.
    static QString chaveDoEmail(const Settings& settings);
    static bool chaveEhPadrao(const Settings& settings);

    // The stored form of a password; a fresh salt and IV each time.
    static QString cifrar(const QString& senha, const QString& chave);
    // The password of a "$tm1$" form; nullopt when the key does not open it.
    static std::optional<QString> decifrar(const QString& guardada, const QString& chave);
    // The password of a "*" + HEX(AES_ENCRYPT(...)) form, decrypted here as the
    // server would (AES-128-ECB, key folded into 16 bytes).
    static std::optional<QString> decifrarFormaAntiga(const QString& guardada, const QString& chave);

    MailSettingsLidas carregar(const QString& codfilial);
    Row empresa(const QString& codempresa);

    // The one rule for the port: a whole number from 1 to 65535.
    static std::optional<int> porta(const QString& texto);
    // What is wrong with the values, in one sentence; empty when they can be saved.
    static QString validar(const MailSettings& v);

    // Writes only the columns whose value differs from what was read (and the
    // password when it is still in plain text). Answers how many columns were
    // written. Throws DbError.
    int salvar(const QString& codfilial, const MailSettings& novo, const MailSettingsLidas& lido);

private:
    Db& db_;
    QString key_, keyAntiga_;
};
