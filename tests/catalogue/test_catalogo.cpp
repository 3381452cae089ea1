/*
 * Unit tests for the catalogo helpers, run with no database or screen: EAN-13 check digits and new
 * codes, LIKE patterns, blank codes, vehicle field checks, defaults for a new product, the fixed
 * pick lists and the CFOP and NCM derivations. Most tests walk a table of cases and stream the
 * input into the failure message, so one bad case names itself and does not hide the others.
 */
#include "catalogo.h"

#include <gtest/gtest.h>

TEST(Catalogo, DigitoEan13)
{
    // Each case is twelve digits and the expected check digit, or -1 where the input is refused:
    // eleven characters, or a letter among the digits. With weights 1 and 3 from the left,
    // 000000000124 gives 1·3 + 2·1 + 4·3 = 17, and 10 − 7 = 3; a sum ending in 0, as the 20 of
    // ...125, gives 0.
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
    // The cases fit one rule: drop the last character (a single character is kept whole, empty
    // counts as 0), add one, and append the check digit of the result padded to twelve digits.
    // 1235 gives 123, then 124, whose digit is 3, so 1243; 1240 gives 124, then 125, so 1250;
    // empty gives 1, so 17.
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
    // The LIKE wildcards % and _ and the backslash itself get a backslash in front, so they match
    // as plain characters; a quote is left alone. LikeContem puts % on both sides, LikeComeca only
    // at the end, so an empty start matches everything.
    EXPECT_EQ(catalogo::LikeContem("50%"), "%50\\%%");
    EXPECT_EQ(catalogo::LikeContem("A_B"), "%A\\_B%");
    EXPECT_EQ(catalogo::LikeContem("C:\\x"), "%C:\\\\x%");
    EXPECT_EQ(catalogo::LikeContem("D'AGUA"), "%D'AGUA%");
    EXPECT_EQ(catalogo::LikeComeca(""), "%");
    EXPECT_EQ(catalogo::LikeComeca("AN%"), "AN\\%%");
}

TEST(Catalogo, CodigoVazio)
{
    // Only empty, all-blank or a single 0 count as no code; 00 is a real code.
    EXPECT_TRUE(catalogo::CodigoVazio(""));
    EXPECT_TRUE(catalogo::CodigoVazio("  "));
    EXPECT_TRUE(catalogo::CodigoVazio("0"));
    EXPECT_FALSE(catalogo::CodigoVazio("00"));
    EXPECT_FALSE(catalogo::CodigoVazio("17"));
}

TEST(Catalogo, ValidarVeiculoStopsAtTheFirstMissingFieldInOrder)
{
    // An empty product fails on the first field checked, the operation type.
    Produto p;
    EXPECT_EQ(catalogo::ValidarVeiculo(p).value_or(""),
              "O tipo de operação está inválido. Por favor, informe do cadastro de Produtos");
    // Every other checked field gets a non-blank value, so the two-digit model year is the only
    // fault left and its message must come up. A DENATRAN colour of blanks then counts as missing
    // again.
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
    // The date is passed in rather than read from the clock, so the registration date can be
    // checked exactly.
    const Produto p = catalogo::ValoresNovoProduto(QDate(2026, 3, 1));
    EXPECT_EQ(p.value("revenda").toString(), "S");
    EXPECT_EQ(p.value("materiaprima").toString(), "N");
    EXPECT_EQ(p.value("CFOPVenda").toString(), "5102");
    EXPECT_EQ(p.value("dtcadastro").toDate(), QDate(2026, 3, 1));
    EXPECT_EQ(p.value("UndMedDIEF").toString(), "08");
    EXPECT_EQ(p.value("QtEmbCompra").toInt(), 1);
}

TEST(Catalogo, PickMenusStoreTheCodeInBracketsAndListsTheirPositions)
{
    using namespace catalogo;
    // Every CST menu stores a two-character code that also opens its caption in brackets, which
    // the screen tests read back from the caption with mid(1, 2).
    for (const auto* menu : {&CstIcms(), &CstIpiEntrada(), &CstIpiSaida(), &CstPisCofins(), &ListaCst()})
        for (const Opcao& o : *menu) {
            EXPECT_EQ(o.valor.size(), 2) << o.caption.toStdString();
            EXPECT_TRUE(o.caption.startsWith(u'(' + o.valor + u')')) << o.caption.toStdString();
        }
    EXPECT_EQ(CstPisCofins().size(), 33);
    EXPECT_EQ(CstPisCofins().back().valor, "99");
    EXPECT_EQ(CstIcms().size(), 11);
    EXPECT_EQ(Unidades().size(), 31);
    // Each case finds a caption in one list and checks the code stored behind it; a caption not in
    // the list leaves the code empty and fails. Codes here are not always two characters, as Pauta
    // 5 or PÇ show.
    const std::tuple<const QVector<Opcao>*, const char*, const char*> casos[] = {
        {&OpcoesUndMedCENFOP(), "Unidade", "29"}, {&OpcoesUndMedCENFOP(), "Arroba", "01"},
        {&OpcoesUndMedDIEF(), "Unidade", "08"},   {&OpcoesModBCST(), "Pauta", "5"},
        {&OpcoesTipoRecolhimento(), "Não há", "0"}, {&OpcoesTipoTributacao(), "Outras", "3"},
        {&VeiculoCores(), "FANTASIA", "16"},      {&VeiculoCores(), "AMARELA", "01"},
        {&VeiculoCombustiveis(), "DIESEL", "03"}, {&VeiculoCombustiveis(), "GASOLINA/ELETRICO", "18"},
        {&VeiculoTipos(), "MOTOR-CASA", "26"},    {&VeiculoTipoOperacao(), "Outros", "0"},
        {&VeiculoRestricoes(), "OUTRAS", "9"},    {&Unidades(), "PEÇA", "PÇ"},
        {&Unidades(), "QUILOWATT HORA", "W"}};
    for (const auto& [lista, caption, valor] : casos) {
        QString achado;
        for (const Opcao& o : *lista)
            if (o.caption == QString::fromUtf8(caption))
                achado = o.valor;
        EXPECT_EQ(achado, QString::fromUtf8(valor)) << caption;
    }
}

TEST(Catalogo, EntryCfopFollowsAnOutputSaleCfop)
{
    // A sale CFOP starting with 5 maps to 1 and one starting with 6 maps to 2, the rest kept: 6108
    // gives 2108. Empty, short or non-numeric input and other first digits such as 4 give no entry
    // CFOP. The NCM genus is the first two digits once leading blanks are dropped.
    const std::pair<const char*, std::optional<QString>> casos[] = {
        {"5102", "1102"}, {"6108", "2108"}, {"5405", "1405"}, {"", std::nullopt}, {"54", std::nullopt},
        {"4000", std::nullopt}, {"51a2", std::nullopt}};
    for (const auto& [venda, entrada] : casos)
        EXPECT_EQ(catalogo::CfopEntradaDaVenda(QString::fromLatin1(venda)), entrada) << venda;
    EXPECT_EQ(catalogo::GeneroDoNcm(" 71171900"), "71");
}
