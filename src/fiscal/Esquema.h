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

} // namespace nfe
