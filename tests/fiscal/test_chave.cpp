// Access keys and tax ids against published examples.
#include "Chave.h"

#include "TestDb.h"  // gtest printing of QString
#include <gtest/gtest.h>

using namespace nfe;

// Checks the access-key routines against known keys and built ones. It covers the check digit of
// 44-character keys, key assembly from parts (including refusal of parts that do not fit and an
// alphanumeric CNPJ), CPF and CNPJ validation, UF code lookup, and that a generated numeric code
// never equals the number passed in.
TEST(ChaveNFe, DigitoDeChavesPublicadas)
{
    // Keys printed in the taxpayer's manual and in published examples.
    for (const char* k : {"52060433009911002506550120000007800267301615",
                          "13181017921427000125650010000000309887251170",
                          "33150308370779000149550010001100931002410775",
                          "43171207364617000135550000000120141000120146"}) {
        const QString chave = QString::fromLatin1(k);
        // The digit is recomputed over the first 43 characters and must equal the digit each
        // published key already ends with.
        EXPECT_EQ(DigitoChave(QStringView(chave).left(43)), chave.back().digitValue()) << k;
        EXPECT_TRUE(ChaveValida(chave)) << k;
        QString errada = chave;
        // Bumping one digit, with 9 wrapping to 0 so it stays a digit, must make the key invalid,
        // so ChaveValida checks the digit and not only the shape.
        errada[10] = errada[10] == u'9' ? u'0' : QChar(errada[10].unicode() + 1);
        EXPECT_FALSE(ChaveValida(errada)) << k;
    }
}

TEST(ChaveNFe, MontaAPartirDasPartes)
{
    PartesChave p;
    p.cUF = 52;
    p.ano = 2006;
    p.mes = 4;
    p.cnpj = QStringLiteral("33.009.911/0025-06");
    p.serie = 12;
    p.nNF = 780;
    p.tpEmis = 0 + 1;
    // The manual's example predates tpEmis in the key: check the shape with a key of our own.
    p.cNF = QStringLiteral("26730161");
    const QString k = MontaChave(p);
    ASSERT_EQ(k.size(), 44);
    // These are 42 of the 44 characters: cUF, yymm, the CNPJ without punctuation, 55, series
    // padded to 3, number padded to 9, tpEmis and cNF's first seven digits.
    EXPECT_TRUE(k.startsWith(u"520604330099110025065501200000078012673016"));
    EXPECT_TRUE(ChaveValida(k));

    PartesChave ruim = p;
    // A ten-digit number cannot fit the nine places the key gives it, so assembly returns an empty
    // string rather than a longer key.
    ruim.nNF = 1000000000;
    EXPECT_TRUE(MontaChave(ruim).isEmpty());
    ruim = p;
    // A seven-character cNF is refused as well, since the key reserves eight places for it.
    ruim.cNF = QStringLiteral("1234567");
    EXPECT_TRUE(MontaChave(ruim).isEmpty());
}

TEST(ChaveNFe, CnpjAlfanumericoNaChave)
{
    PartesChave p;
    p.cUF = 35;
    p.ano = 2026;
    p.mes = 7;
    p.cnpj = QStringLiteral("12.ABC.345/01DE-35");
    p.serie = 1;
    p.nNF = 1;
    p.cNF = QStringLiteral("10203040");
    const QString k = MontaChave(p);
    ASSERT_EQ(k.size(), 44);
    // Characters 6 to 19 hold the CNPJ with dots, slash and hyphen removed and its letters kept.
    EXPECT_EQ(k.mid(6, 14), u"12ABC34501DE35");
    EXPECT_TRUE(ChaveValida(k));
}

TEST(ChaveNFe, DocumentosDeIdentificacao)
{
    // Each case gives the document, whether to check it as CPF, and the expected result; the cases
    // cover a wrong digit, repeated digits, short length, letters, lowercase and a letter in a
    // check position.
    struct { const char* doc; bool cpf; bool valido; } casos[] = {
        {"52998224725", true, true},   {"52998224724", true, false}, {"11111111111", true, false},
        {"123", true, false},          {"11222333000181", false, true}, {"11222333000180", false, false},
        {"00000000000000", false, false}, {"12ABC34501DE35", false, true}, {"12ABC34501DE36", false, false},
        {"12abc34501de35", false, false}, {"12ABC34501DEX5", false, false},
    };
    for (const auto& c : casos) {
        const QString d = QString::fromLatin1(c.doc);
        EXPECT_EQ(c.cpf ? CpfValido(d) : CnpjValido(d), c.valido) << c.doc;
    }
    // Punctuation is stripped and letters upper-cased, so the lowercase CNPJ refused above becomes
    // valid after this step.
    EXPECT_EQ(SoCaracteresId(u"12.abc.345/01de-35"), u"12ABC34501DE35");
    // The lookup ignores case, and an unknown abbreviation gives 0.
    EXPECT_EQ(CodigoUF(u"sp"), 35);
    EXPECT_EQ(CodigoUF(u"XX"), 0);
}

TEST(ChaveNFe, CodigoNumericoNuncaIgualAoNumero)
{
    // Repeated 200 times because the code is drawn at random and one draw could pass by chance.
    for (int i = 0; i < 200; ++i) {
        const QString c = GeraCNF(12345678);
        ASSERT_EQ(c.size(), 8);
        EXPECT_NE(c, u"12345678");
    }
}
