/*
 * Chooses the four NF-e 4.00 service URLs (status, authorization, query, event) for a state and
 * environment, from one base address per case.
 */
#include "Enderecos.h"

namespace nfe {

EnderecosWs EnderecosPadrao(const QString& uf, int ambiente)
{
    // Compared case-insensitively; any other value, empty included, gets the SVRS addresses.
    if (uf.compare(u"SP", Qt::CaseInsensitive) == 0) {
        const QString b = ambiente == 1 ? QStringLiteral("https://nfe.fazenda.sp.gov.br/ws/")
                                        : QStringLiteral("https://homologacao.nfe.fazenda.sp.gov.br/ws/");
        return {b + "nfestatusservico4.asmx", b + "nfeautorizacao4.asmx", b + "nfeconsultaprotocolo4.asmx",
                b + "nferecepcaoevento4.asmx"};
    }
    const QString b = ambiente == 1 ? QStringLiteral("https://nfe.svrs.rs.gov.br/ws/")
                                    : QStringLiteral("https://nfe-homologacao.svrs.rs.gov.br/ws/");
    return {b + "NfeStatusServico/NfeStatusServico4.asmx", b + "NfeAutorizacao/NFeAutorizacao4.asmx",
            b + "NfeConsulta/NfeConsulta4.asmx", b + "recepcaoevento/recepcaoevento4.asmx"};
}

} // namespace nfe
