#pragma once
// What the fiscal tests share: a test CA and an A1 certificate made with
// openssl for the run, the independent checkers (xmllint, xmlsec1), and a
// small calculated document.

#include "Documento.h"

#include <QByteArray>
#include <QString>

namespace fiscalteste {

struct Pki {
    QString pasta;       // temporary folder of the run
    QString caPem;       // test CA certificate
    QString certPem;     // A1 certificate (PEM)
    QString p12;         // A1 as PKCS#12
    QString senha;
    QString servidorPem, servidorKey;  // the stub's TLS certificate
};
// Made once per test binary.
const Pki& pki();

QByteArray le(const QString& caminho);
// `xmllint --noout --schema <xsd>`: empty when valid, else its output.
QString xmllint(const QByteArray& xml, const QString& xsd);
// `xmlsec1 --verify` trusting the test CA: empty when the signature verifies.
QString xmlsecVerifica(const QByteArray& xml, const QString& idAttr = QStringLiteral("Id"),
                       const QString& node = QStringLiteral("infNFe"));

// An order of a company in SP (Simples Nacional) to a company in SP: two
// items, a discount, fixed cNF and time.
nfe::Documento documentoPequeno();

} // namespace fiscalteste
