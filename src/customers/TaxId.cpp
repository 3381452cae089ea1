/*
 * Checks and punctuates Brazilian CPF and CNPJ numbers and CEPs. Every function first normalises
 * its input with NormalizarDocumento (CEP keeps only its digits), then either validates it with
 * digitoVerificador's weighted sum or rebuilds the punctuated form, handing the input back
 * unchanged when its shape is wrong.
 */
#include "TaxId.h"

#include <array>

namespace {
bool soDigitos(const QString& s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The federal rule: weighted sum modulo 11; 0 or 1 give 0, else 11 - r.
int digitoVerificador(const QString& s, int n, const int* pesos)
{
    int soma = 0;
    for (int i = 0; i < n; ++i)
        soma += (s.at(i).unicode() - 48) * pesos[i];
    const int r = soma % 11;
    // For the CPF "12345678909": weights 10 to 2 over the first nine digits sum to 210, 210 % 11 =
    // 1, so the first digit is 0; weights 11 to 2 over the first ten sum to 255, 255 % 11 = 2, so
    // the second is 11 - 2 = 9.
    return r < 2 ? 0 : 11 - r;
}
}  // namespace

QString NormalizarDocumento(const QString& doc)
{
    QString s = doc;
    s.remove(u'.').remove(u'/').remove(u'-');
    return s.toUpper().trimmed();
}

ResultadoDocumento ValidarCPF(const QString& cpf)
{
    const QString s = NormalizarDocumento(cpf);
    if (s.isEmpty())
        return {false, QStringLiteral("CPF não pode ser vazio.")};
    if (s.size() != 11 || !soDigitos(s))
        return {false, QStringLiteral("CPF deve ter 11 dígitos. (Apenas números)")};
    // Eleven equal digits, such as "11111111111", pass the check-digit sums but are refused on
    // their own.
    if (s == QString(11, s.at(0)))
        return {false, QStringLiteral("CPF inválido !")};
    static const int p1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int p2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    if (digitoVerificador(s, 9, p1) != s.at(9).unicode() - 48 || digitoVerificador(s, 10, p2) != s.at(10).unicode() - 48)
        return {false, QStringLiteral("CPF inválido.")};
    return {true, {}};
}

ResultadoDocumento ValidarCNPJ(const QString& cnpj)
{
    const QString s = NormalizarDocumento(cnpj);
    if (s.isEmpty())
        return {false, QStringLiteral("CNPJ não pode ser vazio.")};
    // The last two positions must be digits; the loop then lets each of the first twelve be an
    // ASCII digit or an upper-case letter A to Z.
    bool formaValida = s.size() == 14 && soDigitos(s.right(2));
    for (int i = 0; formaValida && i < 12; ++i)
        formaValida = s.at(i).isDigit() ? soDigitos(s.mid(i, 1)) : (s.at(i) >= u'A' && s.at(i) <= u'Z');
    if (!formaValida)
        return {false, QStringLiteral("CNPJ deve ter 14 dígitos. (Apenas números)")};
    if (s == QString(14, u'0'))
        return {false, QStringLiteral("CNPJ inválido.")};
    static const int p1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int p2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    if (digitoVerificador(s, 12, p1) != s.at(12).unicode() - 48 || digitoVerificador(s, 13, p2) != s.at(13).unicode() - 48)
        return {false, QStringLiteral("CNPJ inválido.")};
    return {true, {}};
}

QString FormatarCPF(const QString& cpf)
{
    const QString s = NormalizarDocumento(cpf);
    if (s.size() != 11 || !soDigitos(s))
        return cpf;
    return s.left(3) + u'.' + s.mid(3, 3) + u'.' + s.mid(6, 3) + u'-' + s.right(2);
}

QString FormatarCNPJ(const QString& cnpj)
{
    const QString s = NormalizarDocumento(cnpj);
    if (s.size() != 14)
        return cnpj;
    // Fourteen characters "12345678000195" become "12.345.678/0001-95"; letters are kept where
    // they stand.
    return s.left(2) + u'.' + s.mid(2, 3) + u'.' + s.mid(5, 3) + u'/' + s.mid(8, 4) + u'-' + s.right(2);
}

QString FormatarCEP(const QString& cep)
{
    QString d;
    for (QChar c : cep)
        if (c.isDigit())
            d += c;
    // QChar::isDigit also takes non-ASCII digits, so the second test keeps only 0 to 9;
    // "01310-100" becomes "01.310-100".
    if (d.size() != 8 || !soDigitos(d))
        return cep;
    return d.left(2) + u'.' + d.mid(2, 3) + u'-' + d.right(3);
}
