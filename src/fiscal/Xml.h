#pragma once
// The XML of the NF-e (layout 4.00) from a calculated document: the <NFe>
// element with its <infNFe>, without the signature, on one line (the
// authority rejects line breaks and indentation between tags).

#include "Documento.h"

#include <QByteArray>

namespace nfe {

inline constexpr char kNamespaceNFe[] = "http://www.portalfiscal.inf.br/nfe";
// What the layout requires as the recipient's name in homologação.
inline constexpr char kNomeHomologacao[] = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

QByteArray MontaXml(const Documento& d);

} // namespace nfe
