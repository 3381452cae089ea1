/*
 * Checks the tax ID helpers: CPF and CNPJ validation by both the validity flag and the exact
 * message text, and the formatting of CPF, CNPJ and CEP together with document normalization. Each
 * validation test walks a table of cases and prints the failing input beside any mismatch.
 */
#include "TaxId.h"

#include <gtest/gtest.h>

#include <QString>

namespace {
// One case: the raw input as UTF-8, whether it must pass, and the exact message expected, which is
// empty for a valid document.
struct Caso {
    const char* doc;
    bool valido;
    const char* mensagem;
};
}  // namespace

TEST(TaxId, Cpf)
{
    // Spaces and punctuation are stripped before the empty check, so "..-" counts as empty.
    // Repeated-digit numbers get "CPF inválido !" rather than the check-digit message, even when
    // their check digits are consistent. Digits from another script fail the eleven-digit rule.
    const Caso casos[] = {
        {"123.456.789-09", true, ""},
        {"12345678909", true, ""},
        {" 275.418.630-17 ", true, ""},
        {"529.982.247-25", true, ""},
        {"123.456.789-08", false, "CPF inválido."},
        {"123.456.789-19", false, "CPF inválido."},
        {"111.111.111-11", false, "CPF inválido !"},  // consistent check digits, still refused
        {"000.000.000-00", false, "CPF inválido !"},
        {"", false, "CPF não pode ser vazio."},
        {"..-", false, "CPF não pode ser vazio."},
        {"123.456.789-0", false, "CPF deve ter 11 dígitos. (Apenas números)"},
        {"123.456.789-091", false, "CPF deve ter 11 dígitos. (Apenas números)"},
        {"123.456.78A-09", false, "CPF deve ter 11 dígitos. (Apenas números)"},
        {"١٢٣٤٥٦٧٨٩٠٩", false, "CPF deve ter 11 dígitos. (Apenas números)"},  // digits of another script
    };
    for (const Caso& c : casos) {
        const ResultadoDocumento r = ValidarCPF(QString::fromUtf8(c.doc));
        EXPECT_EQ(r.valido, c.valido) << c.doc;
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem)) << c.doc;
    }
}

TEST(TaxId, Cnpj)
{
    // Letters are accepted in the first twelve positions and in either case, but the two check
    // digits must be numeric. Accented letters and inner spaces fail with the length message.
    // "00.000.000/0000-00" gets the plain invalid message, unlike the CPF repeated-digit case.
    const Caso casos[] = {
        {"11.222.333/0001-81", true, ""},
        {"11222333000181", true, ""},
        {"27.419.635/0001-84", true, ""},
        {"11.222.333/0001-80", false, "CNPJ inválido."},
        {"11.222.333/0001-91", false, "CNPJ inválido."},
        {"00.000.000/0000-00", false, "CNPJ inválido."},
        {"", false, "CNPJ não pode ser vazio."},
        {"11.222.333/0001-8", false, "CNPJ deve ter 14 dígitos. (Apenas números)"},
        // the alphanumeric CNPJ: letters in the first twelve, numeric check digits
        {"12.ABC.345/01DE-35", true, ""},
        {"12abc34501de35", true, ""},
        {"12.ABC.345/01DE-36", false, "CNPJ inválido."},
        {"12.ABC.345/01DE-3A", false, "CNPJ deve ter 14 dígitos. (Apenas números)"},
        {"12.ÁBC.345/01DE-35", false, "CNPJ deve ter 14 dígitos. (Apenas números)"},
        {"12.A C.345/01DE-35", false, "CNPJ deve ter 14 dígitos. (Apenas números)"},
    };
    for (const Caso& c : casos) {
        const ResultadoDocumento r = ValidarCNPJ(QString::fromUtf8(c.doc));
        EXPECT_EQ(r.valido, c.valido) << c.doc;
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem)) << c.doc;
    }
}

TEST(TaxId, Formatos)
{
    // Input that is too short, such as "1234", is returned unchanged, and input that is already
    // formatted comes back the same. CNPJ letters are upper-cased. A CEP of eight digits becomes
    // 2.3-3, while a seven-digit CEP stays as given. Normalization trims, removes separators and
    // upper-cases.
    EXPECT_EQ(FormatarCPF("12345678909"), "123.456.789-09");
    EXPECT_EQ(FormatarCPF("123.456.789-09"), "123.456.789-09");
    EXPECT_EQ(FormatarCPF("1234"), "1234");
    EXPECT_EQ(FormatarCNPJ("11222333000181"), "11.222.333/0001-81");
    EXPECT_EQ(FormatarCNPJ("12abc34501de35"), "12.ABC.345/01DE-35");
    EXPECT_EQ(FormatarCEP("01310-100"), "01.310-100");
    EXPECT_EQ(FormatarCEP("01310100"), "01.310-100");
    EXPECT_EQ(FormatarCEP("01.310-100"), "01.310-100");
    EXPECT_EQ(FormatarCEP("1310-100"), "1310-100");
    EXPECT_EQ(NormalizarDocumento(" 12.abc.345/01de-35 "), "12ABC34501DE35");
}
