#include "catalogo.h"

#include <gtest/gtest.h>

TEST(Catalogo, DigitoEan13)
{
    const struct {
        const char* doze;
        int digito;
    } casos[] = {
        {"000000000001", 7}, {"000000000124", 3}, {"000000000125", 0},
        {"789123450001", 4},  // a real EAN-13: 7891234500014
        {"000000000000", 0}, {"12345678901", -1}, {"00000000012a", -1},
    };
    for (const auto& c : casos)
        EXPECT_EQ(catalogo::DigitoEan13(QString::fromLatin1(c.doze)), c.digito) << c.doze;
}

TEST(Catalogo, GerarEanDropsTheOldCheckDigitAndAppendsANewOne)
{
    const struct {
        const char* maiorMaisUm;
        const char* esperado;
    } casos[] = {
        {"", "17"},        // no short code yet
        {"1", "24"},       // one character: taken whole
        {"1235", "1243"},  // largest 1234
        {"1240", "1250"},  // largest 1239: one number is skipped
        {"18", "24"},      // largest 17, the first generated code
        {"1000000", "1000016"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(catalogo::GerarEan(QString::fromLatin1(c.maiorMaisUm)), QString::fromLatin1(c.esperado)) << c.maiorMaisUm;
}

TEST(Catalogo, LikePatternsTakeTheTextLiterally)
{
    EXPECT_EQ(catalogo::LikeContem("50%"), "%50\\%%");
    EXPECT_EQ(catalogo::LikeContem("A_B"), "%A\\_B%");
    EXPECT_EQ(catalogo::LikeContem("C:\\x"), "%C:\\\\x%");
    EXPECT_EQ(catalogo::LikeContem("D'AGUA"), "%D'AGUA%");
    EXPECT_EQ(catalogo::LikeComeca(""), "%");
    EXPECT_EQ(catalogo::LikeComeca("AN%"), "AN\\%%");
}

TEST(Catalogo, CodigoVazio)
{
    EXPECT_TRUE(catalogo::CodigoVazio(""));
    EXPECT_TRUE(catalogo::CodigoVazio("  "));
    EXPECT_TRUE(catalogo::CodigoVazio("0"));
    EXPECT_FALSE(catalogo::CodigoVazio("00"));
    EXPECT_FALSE(catalogo::CodigoVazio("17"));
}

TEST(Catalogo, ValidarVeiculoStopsAtTheFirstMissingFieldInOrder)
{
    Produto p;
    EXPECT_EQ(catalogo::ValidarVeiculo(p).value_or(""),
              "O tipo de operação está inválido. Por favor, informe do cadastro de Produtos");
    const char* const cheios[] = {"TWtpOp", "TWchassi", "TWrenavam", "TWnMotor", "TWxCor", "TWtpComb", "TWpesoL",
                                  "TWpesoB", "TWnSerie", "TWcilin", "TWpot", "TWCMT", "TWdist", "TWtpPint", "TWtpVeic",
                                  "TWespVeic", "TWVIN", "TWcondVeic", "TWcMod", "TWlota", "TWtpRest", "TWcCor",
                                  "TWcCorDENATRAN"};
    for (const char* c : cheios)
        p.insert(QString::fromLatin1(c), QStringLiteral("1"));
    p.insert("TWanoMod", "20");
    p.insert("TWanoFab", "2015");
    EXPECT_EQ(catalogo::ValidarVeiculo(p).value_or(""),
              "O Ano Modelo de Fabrição está inválido. Tem que conter 4 Dígitos. Por favor, informe do cadastro de Produtos");
    p.insert("TWanoMod", "2015");
    EXPECT_FALSE(catalogo::ValidarVeiculo(p).has_value());
    p.insert("TWcCorDENATRAN", "  ");
    EXPECT_EQ(catalogo::ValidarVeiculo(p).value_or(""),
              "A Cor DENATRAN está inválida. Por favor, informe do cadastro de Produtos");
}

TEST(Catalogo, NovoProdutoDefaults)
{
    const Produto p = catalogo::ValoresNovoProduto(QDate(2026, 3, 1));
    EXPECT_EQ(p.value("revenda").toString(), "S");
    EXPECT_EQ(p.value("materiaprima").toString(), "N");
    EXPECT_EQ(p.value("CFOPVenda").toString(), "5102");
    EXPECT_EQ(p.value("dtcadastro").toDate(), QDate(2026, 3, 1));
    EXPECT_EQ(p.value("UndMedDIEF").toString(), "08");
    EXPECT_EQ(p.value("QtEmbCompra").toInt(), 1);
}
