#pragma once
// The published web-service addresses of NF-e 4.00 by state, the defaults
// of the fiscal settings: São Paulo runs its own; states without their own
// use the virtual authority of Rio Grande do Sul (SVRS). Settings override.

#include <QString>

namespace nfe {

struct EnderecosWs {
    QString status, autorizacao, consulta, evento;
};

// ambiente: 1 produção, 2 homologação.
EnderecosWs EnderecosPadrao(const QString& uf, int ambiente);

} // namespace nfe
