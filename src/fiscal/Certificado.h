#pragma once
// The A1 certificate (PKCS#12 file the user chose) and the XML signature the
// layout requires: enveloped, canonical XML 1.0, RSA-SHA1, SHA-1 digest, the
// reference to the signed element's Id and the certificate in X509Data.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>

namespace nfe {

class Certificado {
public:
    // Reads a PKCS#12 file's bytes with its password. On failure answers
    // null and says why in Portuguese (never showing the password).
    static std::shared_ptr<Certificado> carrega(const QByteArray& pfx, const QString& senha, QString* erro);
    ~Certificado();

    QString titular() const { return titular_; }   // subject CN
    QString cnpj() const { return cnpj_; }         // from the holder's name (":CNPJ") or the ICP-Brasil field
    QDateTime validoDe() const { return de_; }
    QDateTime validoAte() const { return ate_; }
    // PEM of the certificate and of the key, for libcurl's client
    // authentication (kept in memory only).
    QByteArray certificadoPem() const;
    QByteArray chavePem() const;

    void* chave() const { return pkey_; }   // EVP_PKEY*
    void* x509() const { return cert_; }    // X509*

private:
    Certificado() = default;
    void* pkey_ = nullptr;
    void* cert_ = nullptr;
    QString titular_, cnpj_;
    QDateTime de_, ate_;
};

// Signs the first element named `elemento` ("infNFe", "infEvento") by its
// Id attribute; the Signature becomes the last child of that element's
// parent. Answers the signed XML, or empty with the reason in `erro`.
QByteArray Assina(const QByteArray& xml, const char* elemento, const Certificado& cert, QString* erro);

} // namespace nfe
