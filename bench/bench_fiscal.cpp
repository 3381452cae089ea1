// The NF-e of a 120-item order: building, validating against the published
// schemas, signing, and drawing its DANFE, each timed (goal: under 1 s
// together). Pure work of the workstation: no statement is sent. The A1
// certificate is made with openssl for the run.

#include "BenchSupport.h"
#include "Calculo.h"
#include "Certificado.h"
#include "Danfe.h"
#include "Esquema.h"
#include "Xml.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <cstdio>

namespace {

using namespace nfe;

// Made once per process. The static QTemporaryDir lives until exit, so the key, certificate and
// .p12 files last the whole run.
std::shared_ptr<Certificado> certificado()
{
    static QTemporaryDir dir;
    // The lambda runs on the first call only; static initialisation makes every later call return
    // the same pointer.
    static std::shared_ptr<Certificado> c = [] {
        const QString d = dir.path() + u'/';
        auto openssl = [](const QStringList& a) {
            QProcess p;
            p.start(QStringLiteral("openssl"), a);
            // Waits up to 60 s for each openssl command. Its exit code is not read.
            p.waitForFinished(60000);
        };
        // Self-signed RSA key valid for 2 days. The CN carries the same CNPJ as the emitente in
        // pedido120.
        openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "k.pem", "-out", d + "c.pem",
                 "-days", "2", "-subj", "/CN=BENCH:11222333000181"});
        // Packs the key and certificate into PKCS#12 with password "x", which carrega is then
        // given.
        openssl({"pkcs12", "-export", "-inkey", d + "k.pem", "-in", d + "c.pem", "-out", d + "a1.p12", "-passout", "pass:x"});
        QFile f(d + "a1.p12");
        f.open(QIODevice::ReadOnly);
        return Certificado::carrega(f.readAll(), QStringLiteral("x"), nullptr);
    }();
    return c;
}

// Everything is fixed, including the emission time at UTC-3, so each call builds the same document
// and each run signs the same XML.
Documento pedido120()
{
    Documento d;
    d.numped = 1;
    d.nNF = 1;
    d.cNF = QStringLiteral("40516273");
    d.dhEmi = QDateTime(QDate(2026, 12, 13), QTime(14, 30), QTimeZone(-3 * 3600));
    d.emitente.CNPJ = QStringLiteral("11222333000181");
    d.emitente.xNome = QStringLiteral("Joias Tressolas Ltda");
    d.emitente.IE = QStringLiteral("110042490114");
    d.emitente.CRT = 3;
    d.emitente.ender = {"Rua das Pratas", "100", {}, "Centro", "3550308", "São Paulo", "SP", "01001000", {}};
    d.dest.CNPJ = QStringLiteral("11444777000161");
    d.dest.xNome = QStringLiteral("Bijuteria Central");
    d.dest.indIEDest = 1;
    d.dest.IE = QStringLiteral("114814878119");
    d.dest.ender = {"Av. Paulista", "1000", {}, "Bela Vista", "3106200", "Belo Horizonte", "MG", "30110000", {}};
    // For item i: quantity 1 + i%7, unit price (10 + i%40).90, CST "20" for even i and "00" for
    // odd. For example, i=45 gives quantity 4, price 15.90 and CST "00".
    for (int i = 0; i < 120; ++i) {
        Item it;
        it.codprod = 1000 + i;
        it.xProd = QStringLiteral("Pulseira folheada modelo %1 com fecho gaveta").arg(i + 1);
        it.NCM = QStringLiteral("71171900");
        it.cfopProduto = QStringLiteral("5102");
        it.uCom = QStringLiteral("UN");
        it.qCom = Decimal(1 + i % 7);
        it.vUnCom = Decimal::parse(QStringLiteral("%1.90").arg(10 + i % 40)).value();
        it.cstProduto = i % 2 ? QStringLiteral("00") : QStringLiteral("20");
        it.pICMS = Decimal(18);
        it.pRedBC = Decimal(10);
        it.cstPIS = it.cstCOFINS = QStringLiteral("01");
        it.pPIS = Decimal::parse(u"1.65").value();
        it.pCOFINS = Decimal::parse(u"7.6").value();
        d.itens.push_back(it);
    }
    d.vDescPedido = Decimal::parse(u"123.45").value();
    d.pag.push_back({QStringLiteral("15"), {}, {}});
    return d;
}

// Calculated, built and signed once, outside the timed loops, for the benchmarks that only read
// XML.
QByteArray assinado()
{
    Documento d = pedido120();
    Calcula(d);
    return Assina(MontaXml(d), "infNFe", *certificado(), nullptr);
}

void BM_NFe_Monta120(benchmark::State& state)
{
    const Documento base = pedido120();
    for (auto _ : state) {
        // Copied fresh in each pass so Calcula always starts from the uncalculated order.
        Documento d = base;
        Calcula(d);
        benchmark::DoNotOptimize(MontaXml(d));
    }
}
BENCHMARK(BM_NFe_Monta120)->Unit(benchmark::kMillisecond);

void BM_NFe_Assina120(benchmark::State& state)
{
    Documento d = pedido120();
    Calcula(d);
    const QByteArray xml = MontaXml(d);
    auto c = certificado();
    // Signs the same XML in every pass, so only the signature is timed.
    for (auto _ : state) benchmark::DoNotOptimize(Assina(xml, "infNFe", *c, nullptr));
}
BENCHMARK(BM_NFe_Assina120)->Unit(benchmark::kMillisecond);

void BM_NFe_Valida120(benchmark::State& state)
{
    const QByteArray xml = assinado();
    ValidaEsquema(xml, QStringLiteral("nfe_v4.00.xsd"));   // the schemas are parsed once per run
    for (auto _ : state) {
        const QStringList e = ValidaEsquema(xml, QStringLiteral("nfe_v4.00.xsd"));
        // The first schema error stops the benchmark and becomes its message.
        if (!e.isEmpty()) state.SkipWithError(e.first().toStdString().c_str());
    }
}
BENCHMARK(BM_NFe_Valida120)->Unit(benchmark::kMillisecond);

void BM_NFe_Danfe120(benchmark::State& state)
{
    const QByteArray xml = assinado();
    QTemporaryDir dir;
    // The same file is overwritten in every pass.
    for (auto _ : state) benchmark::DoNotOptimize(DanfePdf(xml, dir.path() + "/danfe.pdf"));
}
BENCHMARK(BM_NFe_Danfe120)->Unit(benchmark::kMillisecond);

// Everything a user waits for before the document is sent, and its DANFE.
void BM_NFe_Completo120(benchmark::State& state)
{
    const Documento base = pedido120();
    auto c = certificado();
    // Warm-up outside the loop. Its result is not looked at.
    ValidaEsquema(assinado(), QStringLiteral("nfe_v4.00.xsd"));
    QTemporaryDir dir;
    for (auto _ : state) {
        Documento d = base;
        Calcula(d);
        // The whole chain runs each pass: calculation, XML, signature, validation and DANFE.
        const QByteArray xml = Assina(MontaXml(d), "infNFe", *c, nullptr);
        benchmark::DoNotOptimize(ValidaEsquema(xml, QStringLiteral("nfe_v4.00.xsd")));
        benchmark::DoNotOptimize(DanfePdf(xml, dir.path() + "/danfe.pdf"));
    }
}
BENCHMARK(BM_NFe_Completo120)->Unit(benchmark::kMillisecond);

} // namespace

// Its own entry point: the DANFE needs Qt's GUI part (fonts), without a
// display; no database is used.
int main(int argc, char** argv)
{
    // The offscreen platform is set only when the user chose none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Created before any benchmark runs, since DanfePdf needs the GUI part.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Exits with 2 before running anything if the schema folder is not found.
    if (PastaEsquemas().isEmpty()) {
        std::fprintf(stderr, "bench_fiscal: esquemas da NF-e ausentes (scripts/nfe-schemas)\n");
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
