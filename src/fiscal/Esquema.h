#pragma once
// Validation of the XML the program sends against the published schemas
// (scripts/nfe-schemas fetches them; the package installs them), with the
// errors said in Portuguese and naming the item's product.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace nfe {

// The folder of the schemas: $TRESSOLAS_NFE_SCHEMAS, the installed copy, or
// the cache the build was configured with. Empty when none has them.
QString PastaEsquemas();

// Validates `xml` against `arquivoXsd` (a file name inside the folder, e.g.
// "nfe_v4.00.xsd"). `nomeDoItem(n)` names item n (1-based) for the messages.
// Answers the errors; empty when valid. A missing schema is an error too:
// nothing is sent unchecked.
QStringList ValidaEsquema(const QByteArray& xml, const QString& arquivoXsd,
                          const std::function<QString(int)>& nomeDoItem = {});

// Whether the installed schemas accept `cnpj` as a CNPJ: the pattern of their
// type TCnpj (tiposBasico_v4.00.xsd) applied to it. The alphanumeric CNPJ is
// valid by its check digits but refused by the 4.00 schemas until the
// authority publishes new ones; asking the schema itself keeps the program
// right on the day they are installed.
bool EsquemaAceitaCnpj(const QString& cnpj);

} // namespace nfe
