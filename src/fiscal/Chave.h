#pragma once
// Identifiers of the NF-e: the access key and its check digit, the tax ids
// (CPF, CNPJ — numeric or alphanumeric) and the IBGE state codes.

#include <QString>
#include <optional>

namespace nfe {

// Module-11 check digit of the access key's first 43 characters (weights 2..9
// from the right; a remainder of 0 or 1 gives 0). Letters of an alphanumeric
// CNPJ count as their code minus 48, as the layout defines.
int DigitoChave(QStringView chave43);

struct PartesChave {
    int cUF = 0;
    int ano = 0, mes = 0;   // of dhEmi
    QString cnpj;           // issuer, 14 characters
    int modelo = 55;
    int serie = 0;
    qint64 nNF = 0;
    int tpEmis = 1;
    QString cNF;            // 8 digits
};
// The 44 characters of the key; empty when a part does not fit its width.
QString MontaChave(const PartesChave& p);
// Whether a text of 44 characters is a key whose check digit is right.
bool ChaveValida(QStringView chave);

// Tax ids, digits (and for the CNPJ upper-case letters) only.
bool CpfValido(QStringView cpf);
bool CnpjValido(QStringView cnpj);
// Keeps digits and letters, in upper case: "12.ABC.345/01DE-35" -> "12ABC34501DE35".
QString SoCaracteresId(QStringView texto);
QString SoDigitos(QStringView texto);

// IBGE code of a state ("SP" -> 35); 0 when unknown.
int CodigoUF(QStringView uf);

// cNF: eight random digits, never equal to the number of the document (the
// authority rejects it) nor to a trivial sequence.
QString GeraCNF(qint64 nNF);

} // namespace nfe
