/*
 * Check digits and identifier helpers for the access key and the tax ids. One module-11 sum serves
 * both the key's digit and the CNPJ's two digits. MontaChave checks each part's range, pads it to
 * its fixed width and appends DigitoChave; ChaveValida recomputes that digit. CodigoUF is a linear
 * lookup in a fixed table. GeraCNF draws from the system random generator until an acceptable code
 * comes out.
 */
#include "Chave.h"

#include <QRandomGenerator>

namespace nfe {

namespace {
// Code minus 48: '0'..'9' give 0..9, 'A' gives 17 and 'Z' gives 42.
int valorCaractere(QChar c) { return c.unicode() - 48; }

bool soDigitos(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Module 11 over the given characters with weights 2..max from the right.
int somaModulo11(QStringView s, int pesoMax)
{
    // Weights run 2, 3, ... pesoMax from the rightmost character, then start again at 2.
    int soma = 0, peso = 2;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        soma += valorCaractere(s[i]) * peso;
        peso = peso == pesoMax ? 2 : peso + 1;
    }
    return soma % 11;
}
} // namespace

int DigitoChave(QStringView chave43)
{
    // Example: a remainder of 0 or 1 gives 0; a remainder of 5 gives 6.
    const int r = somaModulo11(chave43, 9);
    return r < 2 ? 0 : 11 - r;
}

QString MontaChave(const PartesChave& p)
{
    const QString cnpj = SoCaracteresId(p.cnpj);
    // Any part out of range gives an empty key. The CNPJ is cleaned first, so punctuation is
    // allowed in p.cnpj; the year keeps only its last two digits.
    if (p.cUF < 11 || p.cUF > 53 || p.mes < 1 || p.mes > 12 || p.ano < 2000 || cnpj.size() != 14
        || p.serie < 0 || p.serie > 999 || p.nNF < 1 || p.nNF > 999999999 || p.tpEmis < 1 || p.tpEmis > 9
        || p.cNF.size() != 8 || !soDigitos(p.cNF))
        return {};
    // Widths 2+2+2+14+2+3+9+1+8 = 43 characters; the check digit makes 44.
    QString k = QStringLiteral("%1%2%3%4%5%6%7%8%9")
                    .arg(p.cUF, 2, 10, QChar('0'))
                    .arg(p.ano % 100, 2, 10, QChar('0'))
                    .arg(p.mes, 2, 10, QChar('0'))
                    .arg(cnpj)
                    .arg(p.modelo, 2, 10, QChar('0'))
                    .arg(p.serie, 3, 10, QChar('0'))
                    .arg(p.nNF, 9, 10, QChar('0'))
                    .arg(p.tpEmis)
                    .arg(p.cNF);
    k += QString::number(DigitoChave(k));
    return k;
}

bool ChaveValida(QStringView chave)
{
    // Letters are accepted in the first 43 for an alphanumeric CNPJ; the last one must be a digit.
    if (chave.size() != 44) return false;
    for (QChar c : chave)
        if (!(c.isDigit() || (c >= u'A' && c <= u'Z'))) return false;
    if (!chave.back().isDigit()) return false;
    return DigitoChave(chave.left(43)) == chave.back().unicode() - '0';
}

bool CpfValido(QStringView cpf)
{
    if (cpf.size() != 11 || !soDigitos(cpf)) return false;
    bool iguais = true;
    for (QChar c : cpf) iguais = iguais && c == cpf[0];
    // Repeated digits such as 11111111111 pass the digit arithmetic but are rejected here.
    if (iguais) return false;
    for (int n = 9; n <= 10; ++n) {
        int soma = 0;
        // Weights fall from n+1 to 2, left to right: 10..2 over nine digits for the first check
        // digit, then 11..2 over ten for the second.
        for (int i = 0; i < n; ++i) soma += valorCaractere(cpf[i]) * (n + 1 - i);
        const int r = soma % 11;
        const int dv = r < 2 ? 0 : 11 - r;
        if (dv != valorCaractere(cpf[n])) return false;
    }
    return true;
}

bool CnpjValido(QStringView cnpj)
{
    // The first twelve may carry upper-case letters (alphanumeric CNPJ); the
    // check digits are always digits.
    if (cnpj.size() != 14 || !soDigitos(cnpj.right(2))) return false;
    for (QChar c : cnpj.left(12))
        if (!(c.isDigit() || (c >= u'A' && c <= u'Z'))) return false;
    // The all-equal rejection applies only to all-digit CNPJs.
    if (soDigitos(cnpj)) {
        bool iguais = true;
        for (QChar c : cnpj) iguais = iguais && c == cnpj[0];
        if (iguais) return false;
    }
    // The second check digit's sum includes the first check digit: twelve characters, then
    // thirteen.
    for (int n = 12; n <= 13; ++n) {
        const int r = somaModulo11(cnpj.left(n), 9);
        const int dv = r < 2 ? 0 : 11 - r;
        if (dv != valorCaractere(cnpj[n])) return false;
    }
    return true;
}

QString SoCaracteresId(QStringView texto)
{
    QString r;
    for (QChar c : texto)
        if (c.isDigit() || (c.toUpper() >= u'A' && c.toUpper() <= u'Z')) r += c.toUpper();
    return r;
}

QString SoDigitos(QStringView texto)
{
    QString r;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9') r += c;
    return r;
}

int CodigoUF(QStringView uf)
{
    static const struct { const char16_t* uf; int cod; } ufs[] = {
        {u"RO", 11}, {u"AC", 12}, {u"AM", 13}, {u"RR", 14}, {u"PA", 15}, {u"AP", 16}, {u"TO", 17},
        {u"MA", 21}, {u"PI", 22}, {u"CE", 23}, {u"RN", 24}, {u"PB", 25}, {u"PE", 26}, {u"AL", 27},
        {u"SE", 28}, {u"BA", 29}, {u"MG", 31}, {u"ES", 32}, {u"RJ", 33}, {u"SP", 35}, {u"PR", 41},
        {u"SC", 42}, {u"RS", 43}, {u"MS", 50}, {u"MT", 51}, {u"GO", 52}, {u"DF", 53}};
    for (const auto& u : ufs)
        if (uf.compare(QStringView(u.uf), Qt::CaseInsensitive) == 0) return u.cod;
    return 0;
}

QString GeraCNF(qint64 nNF)
{
    // The last eight digits of nNF, zero-padded: 123 gives "00000123", 123456789 gives "23456789".
    const QString numero = QStringLiteral("%1").arg(nNF % 100000000, 8, 10, QChar('0'));
    for (;;) {
        // A value from 0 to 99999999, padded to eight digits; a rejected draw loops for another.
        const QString c = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(100000000u), 8, 10, QChar('0'));
        if (c == numero || c == u"12345678" || c == u"23456789" || c == u"87654321" || c == u"98765432") continue;
        bool iguais = true;
        for (QChar ch : c) iguais = iguais && ch == c[0];
        if (!iguais) return c;
    }
}

} // namespace nfe
