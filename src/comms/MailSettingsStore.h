#pragma once
// The branch's outgoing-mail account (columns of its cadparametos row) and
// the company lines of the message. The password is kept encrypted with
// AES_ENCRYPT under the installation's key, hex-encoded behind a marker so
// that a password still stored in plain text is told apart and converted at
// the next save.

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
    bool senhaIlegivel = false;     // encrypted under another key: shown empty
};

class MailSettingsStore {
public:
    // "*" + HEX(AES_ENCRYPT(password, key)); plain passwords never look like that.
    static constexpr int kMaxBytesSenha = 111;  // what varchar(255) holds in that form

    MailSettingsStore(Db& db, QString aesKey) : db_(db), key_(std::move(aesKey)) {}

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
    QString key_;
};
