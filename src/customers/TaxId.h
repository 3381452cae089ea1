#pragma once
// CPF and CNPJ: normalising, check digits and the punctuated forms the
// registers store. Pure functions.
//
// The CNPJ check also takes the alphanumeric CNPJ issued from July 2026:
// letters or digits in the first twelve positions, two numeric check digits
// computed with the same weights over each character's code minus 48.

#include <QString>

struct ResultadoDocumento {
    bool valido = false;
    QString mensagem;  // the validator's own message when not valid
};

// Drops ".", "/" and "-", upper-cases and trims.
QString NormalizarDocumento(const QString& doc);

ResultadoDocumento ValidarCPF(const QString& cpf);
ResultadoDocumento ValidarCNPJ(const QString& cnpj);

// "12345678909" -> "123.456.789-09"; anything that is not 11 digits / 14
// characters after normalising comes back unchanged.
QString FormatarCPF(const QString& cpf);
QString FormatarCNPJ(const QString& cnpj);
// A CEP in any common form ("01310-100", "01310100") -> "01.310-100";
// unchanged when it does not hold exactly 8 digits.
QString FormatarCEP(const QString& cep);
