#pragma once
// The certificate's password at rest: encrypted on the workstation with
// AES-256-GCM under a key derived (PBKDF2-SHA256) from the installation's
// key, so that neither the password nor the key ever appears in SQL text.
// Stored form: "v1:" + base64(salt 16 | iv 12 | ciphertext | tag 16).

#include <QString>
#include <optional>

class Settings;

namespace nfe {

// The key the certificate's password is kept under: security/nfeKey of the
// installation's tressolas.ini (the same on every workstation), else the
// installation's general key. Without an own key the general one is the
// published default, so the screen says so (ChaveEhPadrao).
QString ChaveDoCertificado(const Settings& settings);
bool ChaveEhPadrao(const Settings& settings);

QString CifraSegredo(const QString& segredo, const QString& chaveInstalacao);
// nullopt when the text was not made with this key (or was altered).
std::optional<QString> DecifraSegredo(const QString& cifrado, const QString& chaveInstalacao);

} // namespace nfe
