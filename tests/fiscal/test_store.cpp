// The store against the demo company: the document of a saved order, the
// numbering under concurrency, and what an authorization writes.
#include "Calculo.h"
#include "Certificado.h"
#include "FiscalStore.h"
#include "FiscalTeste.h"
#include "TestDb.h"
#include "Xml.h"

#include <QSet>
#include <QTimeZone>
#include <thread>

using namespace nfe;

namespace {
class FiscalStoreTest : public DbSuite<TestDb::WithDemo> {
protected:
    static void SetUpTestSuite()
    {
        // Calls the base setup first so the demo database exists before the UPDATE below touches
        // cadprod; the UPDATE keeps each product's own unit and writes 'UN' only where und is null
        // or empty.
        DbSuite::SetUpTestSuite();
        // The demo's products and customer 5 given the fiscal data an NF-e needs.
        db().exec(u"UPDATE cadprod SET NomenclaturaMercosul = '71171900', CFOPVenda = '5102', cst = '0102',"
                  u" CSTPisSai = '99', CSTCofinsSai = '99', und = IFNULL(NULLIF(und, ''), 'UN')");
    }
};
} // namespace

TEST_F(FiscalStoreTest, DocumentoDoPedidoSalvoValidaNoEsquema)
{
    FiscalStore st(db());
    // With nothing saved for this configuration, existe is false and the defaults come back; the
    // test builds the document from them anyway.
    ConfiguracaoFiscal cfg = st.configuracao(1);
    EXPECT_FALSE(cfg.existe);
    EXPECT_EQ(cfg.ambiente, 2);   // homologação until someone confirms production
    // The credit rate is set only on this in-memory configuration; nothing here saves it.
    cfg.pcredsn = Decimal(2);
    Documento d = st.documentoDoPedido(1, cfg);
    EXPECT_EQ(d.emitente.CNPJ, u"12345678000195");
    EXPECT_EQ(d.emitente.ender.cMun, u"3526902");
    EXPECT_EQ(d.modFrete, 0);                 // CIF
    ASSERT_EQ(d.pag.size(), 1u);
    EXPECT_EQ(d.pag[0].tPag, u"15");          // boleto
    // Number and emission time are set by hand here, where the authorization test takes them from
    // reservaNumero and the clock; a fixed date with a -10800 second offset keeps the totals and
    // the XML repeatable.
    d.nNF = 1;
    d.dhEmi = QDateTime(QDate(2026, 12, 13), QTime(10, 0), QTimeZone(-3 * 3600));
    Calcula(d);
    EXPECT_EQ(d.tot.vNF.toString(2), u"896.40");   // the order's net value
    // Regras returns one message per broken rule, so empty means the document passes; joining with
    // newlines puts each message on its own line in the failure output.
    EXPECT_TRUE(Regras(d).isEmpty()) << Regras(d).join(u'\n').toStdString();
    QString erro;
    auto cert = Certificado::carrega(fiscalteste::le(fiscalteste::pki().p12), fiscalteste::pki().senha, &erro);
    ASSERT_TRUE(cert);
    // Validation runs on the signed XML, the form that would be sent; erro would carry the reason
    // if signing failed.
    const QByteArray xml = Assina(MontaXml(d), "infNFe", *cert, &erro);
    // xmllint returns an empty string when the document validates; any text is the validator's
    // complaint.
    EXPECT_EQ(fiscalteste::xmllint(xml, QStringLiteral("nfe_v4.00.xsd")), QString());

    // An order number with no order makes documentoDoPedido throw rather than return an empty
    // document.
    EXPECT_THROW(st.documentoDoPedido(999999, cfg), std::runtime_error);
}

TEST_F(FiscalStoreTest, NumeroReservadoUmaVezPorPedidoESemBuracos)
{
    FiscalStore st(db());
    // The arguments are branch, series, environment, order, customer code and name, as the
    // nfe_serie query and the authorization test show; series 7 is new, so the first order gets 1.
    const Reserva a = st.reservaNumero(1, 7, 2, 5001, 5, QStringLiteral("A"));
    const Reserva b = st.reservaNumero(1, 7, 2, 5002, 5, QStringLiteral("B"));
    EXPECT_EQ(a.numero, 1);
    EXPECT_EQ(b.numero, 2);
    // Not authorized yet: the order keeps its number, whatever happened to it.
    EXPECT_EQ(st.reservaNumero(1, 7, 2, 5001, 5, QStringLiteral("A")).numero, 1);
    // A rejection (539 here) does not release the number: the same order asks again and still gets
    // 1.
    st.marcaResultado(a.id, QStringLiteral("rejeitado"), 539, QStringLiteral("Rejeição"));
    EXPECT_EQ(st.reservaNumero(1, 7, 2, 5001, 5, QStringLiteral("A")).numero, 1);
    // Production numbers are their own.
    EXPECT_EQ(st.reservaNumero(1, 7, 1, 5001, 5, QStringLiteral("A")).numero, 1);
}

TEST_F(FiscalStoreTest, DuasEstacoesAoMesmoTempoNuncaRepetemNemPulam)
{
    // Two stations of 25 each must hand out exactly 1 to 50, leaving proximo at 51.
    constexpr int kPorEstacao = 25;
    // Each thread writes only its own slot k, and the slots are read only after both joins, so the
    // vectors need no lock.
    std::vector<int> numeros[2];
    std::string falhas[2];
    auto estacao = [&](int k) {
        try {
            // Each station opens its own named connection, so the two reservations compete in the
            // database rather than in one session; order numbers 7000+k*100+i (7000–7024 and
            // 7100–7124) never repeat, so every call needs a new number.
            auto conexao = testDb().connect(QStringLiteral("estacao%1").arg(k));
            FiscalStore st(*conexao);
            for (int i = 0; i < kPorEstacao; ++i)
                numeros[k].push_back(st.reservaNumero(1, 9, 2, 7000 + k * 100 + i, 5, QStringLiteral("X")).numero);
        } catch (const std::exception& e) {
            // The exception text is kept and checked after the join; an empty string means the
            // station finished all 25 reservations.
            falhas[k] = e.what();
        }
    };
    std::thread t0(estacao, 0), t1(estacao, 1);
    t0.join();
    t1.join();
    EXPECT_EQ(falhas[0], "");
    EXPECT_EQ(falhas[1], "");
    QSet<int> todos;
    for (auto& v : numeros)
        for (int n : v) {
            // A number seen twice fails and names the number.
            EXPECT_FALSE(todos.contains(n)) << n;
            todos.insert(n);
        }
    // With 50 distinct numbers, finding each of 1..50 proves none was skipped.
    for (int n = 1; n <= 2 * kPorEstacao; ++n) EXPECT_TRUE(todos.contains(n)) << n;
    // proximo is the next number to hand out: 2 × 25 + 1 = 51.
    EXPECT_EQ(db().scalar(u"SELECT proximo FROM nfe_serie WHERE codfilial = 1 AND serie = 9 AND ambiente = 2").toInt(),
              2 * kPorEstacao + 1);
}

TEST_F(FiscalStoreTest, AutorizadoGravaSaidaEFechaOPedido)
{
    FiscalStore st(db());
    ConfiguracaoFiscal cfg = st.configuracao(1);
    Documento d = st.documentoDoPedido(3, cfg);
    const Reserva r = st.reservaNumero(1, 3, 2, 3, d.dest.codcli, d.dest.xNome);
    d.nNF = r.numero;
    d.dhEmi = QDateTime::currentDateTime();
    Calcula(d);
    // After marcaEnviado the document is waiting for the answer, shown as "em processamento".
    st.marcaEnviado(r.id, d.chave, MontaXml(d), d.dhEmi, d.tot.vNF);
    EXPECT_EQ(st.documento(r.id)->situacao, u"em processamento");
    st.marcaAutorizado(r.id, 100, QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("135260000000001"),
                       QDateTime::currentDateTime(), "<nfeProc/>", ResumoDoXml(MontaXml(d)));
    // The same answer a second time; the nfsaidas count below shows it wrote no second invoice.
    st.marcaAutorizado(r.id, 100, QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("135260000000001"),
                       QDateTime::currentDateTime(), "<nfeProc/>", ResumoDoXml(MontaXml(d)));   // a second answer writes nothing
    const auto doc = st.documento(r.id);
    // numtranssaida links the fiscal document to the invoice written on authorization; exactly one
    // row means the repeat wrote nothing.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM nfsaidas WHERE numtranssaida = ?", {doc->numtranssaida}).toInt(), 1);
    EXPECT_EQ(doc->situacao, u"autorizado");
    EXPECT_EQ(doc->protocolo, u"135260000000001");
    // The inner joins and GROUP BY give one row per invoice with its item count, which must equal
    // the document's item count.
    const Row s = db().first(u"SELECT n.numnota, n.codcli, n.codfilial, n.vltotal, COUNT(i.id) itens FROM nfsaidas n"
                             u" JOIN nfsaidasitens i ON i.numtranssaida = n.numtranssaida"
                             u" JOIN nfe_documento f ON f.numtranssaida = n.numtranssaida WHERE f.id = ?"
                             u" GROUP BY n.numtranssaida", {r.id});
    ASSERT_FALSE(s.isEmpty());
    EXPECT_EQ(s.integer(u"numnota"), r.numero);
    EXPECT_EQ(s.integer(u"codfilial"), 1);
    EXPECT_EQ(s.decimal(u"vltotal"), d.tot.vNF);
    EXPECT_EQ(s.integer(u"itens"), qint64(d.itens.size()));
    // Once the order is authorized, reservaNumero throws with a message naming the order and its
    // number; reaching ADD_FAILURE means it did not throw.
    try {
        st.reservaNumero(1, 3, 2, 3, d.dest.codcli, d.dest.xNome);
        ADD_FAILURE() << "reservou de novo";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("O pedido 3 já tem a NF-e nº %1 autorizada.").arg(r.numero));
    }
}
