/*
 * Tests CnpjClient against a local HTTP stub whose address is written into a temporary settings
 * file. The first test checks the parsed fields, the request path, the error messages for each
 * kind of answer, and that an invalid number sends no request. The second test points the client
 * at a closed port and at a file: address. It then feeds lerResposta raw bodies directly, with no
 * network.
 */
#include "CnpjClient.h"
#include "HttpStub.h"
#include "Settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Each Config owns its temporary directory, so the settings file disappears with it. dir is
// declared before settings because members are initialised in declaration order, and settings
// needs dir.filePath.
struct Config {
    QTemporaryDir dir;
    Settings settings{QString(), dir.filePath(QStringLiteral("tressolas.ini"))};
    // The URL template goes under services/cnpjUrl; in the second test it carries a {cnpj}
    // placeholder for the number.
    explicit Config(const QString& url) { settings.setValue(QStringLiteral("services/cnpjUrl"), url); }
};
}  // namespace

TEST(CnpjClient, AnswersOfTheService)
{
    HttpStub stub;
    Config cfg(stub.url());
    const CnpjClient client(cfg.settings);

    // true asks for cleaned text; the call with false below keeps the double blank that the
    // registry sends in BELA  VISTA.
    const ResultadoCnpj ok = client.consultar(QStringLiteral("11.222.333/0001-81"), true);
    ASSERT_TRUE(ok.ok) << ok.erro.toStdString();
    EXPECT_EQ(ok.dados.razaoSocial, "JOIAS PAULISTA COMERCIO LTDA");
    EXPECT_EQ(ok.dados.fantasia, "JOIAS PAULISTA");
    EXPECT_EQ(ok.dados.logradouro, "AVENIDA PAULISTA");
    EXPECT_EQ(ok.dados.numero, "1578");
    EXPECT_EQ(ok.dados.complemento, "ANDAR 12 CONJ 121");
    EXPECT_EQ(ok.dados.bairro, "BELA VISTA");
    EXPECT_EQ(ok.dados.cep, "01.310-100");
    EXPECT_EQ(ok.dados.municipio, "SAO PAULO");
    EXPECT_EQ(ok.dados.uf, "SP");
    EXPECT_EQ(ok.dados.abertura, QDate(2005, 3, 14));
    EXPECT_EQ(ok.dados.telefone, "(11)3285-1234");
    EXPECT_EQ(ok.dados.email, "contato@joiaspaulista.com.br");
    // The service gets the bare 14 characters.
    EXPECT_EQ(stub.paths().value(0), "/api/cnpj/v1/11222333000181");

    // Without the tick, double blanks stay as the registry has them.
    EXPECT_EQ(client.consultar(QStringLiteral("11222333000181"), false).dados.bairro, "BELA  VISTA");

    // The check digits of this number are valid, yet the test expects ok false with the
    // not-registered message as the error.
    const ResultadoCnpj inexistente = client.consultar(QStringLiteral("11.444.777/0001-61"), true);
    EXPECT_FALSE(inexistente.ok);
    EXPECT_EQ(inexistente.erro, "Não existe no Cadastro de Pessoas Jurídicas o número de CNPJ informado. "
                                "Verifique se o mesmo foi digitado corretamente.");
    // Another valid number, for which the test expects the generic site-error message instead of
    // data.
    const ResultadoCnpj falha = client.consultar(QStringLiteral("06.990.590/0001-23"), true);
    EXPECT_FALSE(falha.ok);
    EXPECT_EQ(falha.erro, "Erro no site da receita federal. Tente mais tarde.");

    // An invalid CNPJ never reaches the service.
    const int pedidos = stub.paths().size();
    // These are the same digits as the first query with the last check digit off by one, so the
    // number is refused locally. pedidos was counted just before, so any request would show up as
    // one more path.
    const ResultadoCnpj invalido = client.consultar(QStringLiteral("11.222.333/0001-80"), true);
    EXPECT_FALSE(invalido.ok);
    EXPECT_EQ(invalido.erro, "CNPJ inválido.");
    EXPECT_EQ(stub.paths().size(), pedidos);
}

TEST(CnpjClient, OfflineAndBadAnswers)
{
    // A port nobody listens on: the message says the service was not reached.
    QTcpServer fechado;
    // Port 0 lets the system pick a free port; closing it right away leaves a port that refuses
    // the connection instead of waiting.
    fechado.listen(QHostAddress::LocalHost, 0);
    const quint16 porta = fechado.serverPort();
    fechado.close();
    Config cfg(QStringLiteral("http://127.0.0.1:%1/{cnpj}").arg(porta));
    const ResultadoCnpj r = CnpjClient(cfg.settings).consultar(QStringLiteral("11.222.333/0001-81"), true);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.startsWith("Não foi possível acessar o serviço de consulta de CNPJ.")) << r.erro.toStdString();
    // Only a second line after the fixed sentence is required; its content is not checked.
    EXPECT_TRUE(r.erro.contains('\n'));

    // Only web addresses are followed.
    Config arquivo(QStringLiteral("file:///etc/passwd?{cnpj}"));
    // With the placeholder filled this would name a local file, and the query must still fail.
    EXPECT_FALSE(CnpjClient(arquivo.settings).consultar(QStringLiteral("11.222.333/0001-81"), true).ok);

    // lerResposta is static and parses a body without any request. A body that is not JSON gives
    // the generic query error.
    EXPECT_EQ(CnpjClient::lerResposta("não é json", true).erro, "Erro na Consulta.");
    // A razao_social made only of blanks counts as no data at all.
    EXPECT_EQ(CnpjClient::lerResposta(R"({"razao_social":"  "})", true).erro, "Não foi possível obter os dados.");
    // A body without an opening date still succeeds: abertura stays an invalid QDate, and a short
    // cep is kept as sent, with no reformatting.
    const ResultadoCnpj semData = CnpjClient::lerResposta(R"({"razao_social":"X","cep":"123"})", true);
    EXPECT_TRUE(semData.ok);
    EXPECT_FALSE(semData.dados.abertura.isValid());
    EXPECT_EQ(semData.dados.cep, "123");
}
