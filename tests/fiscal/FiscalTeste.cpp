/*
 * Helpers shared by the fiscal tests: a per-run PKI built with openssl, wrappers that write XML to
 * a temporary file and check it with xmllint or xmlsec1, and a fixed sample document. Every
 * external tool goes through roda, which merges stdout with stderr and reports the exit code, so a
 * failure comes back as the tool's own text. pki() creates its files on its first call, and
 * xmlsecVerifica calls it itself, so tests need no set-up order.
 */
#include "FiscalTeste.h"

#include "Esquema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace fiscalteste {

namespace {
// Waits up to a minute. A crash reports -1 instead of an exit code, and output and errors come
// back merged in one string.
QString roda(const QString& prog, const QStringList& args, int* codigo = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(prog, args);
    p.waitForFinished(60000);
    if (codigo) *codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

void openssl(const QStringList& args)
{
    int c = 0;
    const QString out = roda(QStringLiteral("openssl"), args, &c);
    // A non-zero exit throws with openssl's text, so a failed step stops the PKI before later
    // steps read files that were never made.
    if (c != 0) throw std::runtime_error(("openssl falhou: " + out).toStdString());
}
} // namespace

const Pki& pki()
{
    // Static, so the folder and its files live until the program exits and every test shares them.
    static QTemporaryDir dir;
    // Runs on the first call only. If an openssl step throws, the static stays uninitialised and
    // the next call tries again.
    static Pki p = [] {
        Pki k;
        k.pasta = dir.path();
        const QString d = k.pasta + u'/';
        k.caPem = d + "ca.pem";
        k.certPem = d + "a1.pem";
        k.p12 = d + "a1.p12";
        // The password contains a space and an @. QProcess passes each argument whole, with no
        // shell, so "pass:" + senha reaches openssl intact.
        k.senha = QStringLiteral("s3nh@ A1");
        k.servidorPem = d + "srv.pem";
        k.servidorKey = d + "srv.key";
        // A self-signed CA valid for 30 days. The A1 and server certificates it signs last 20,
        // inside that period.
        openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "ca.key", "-out", k.caPem,
                 "-days", "30", "-subj", "/C=BR/O=ICP-Teste/CN=AC Teste Tressolas"});
        // The CN ends in ":11222333000181", the same digits as the issuer's CNPJ in
        // documentoPequeno.
        openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "a1.key", "-out", d + "a1.csr",
                 "-subj", "/C=BR/O=ICP-Teste/CN=JOIAS TRESSOLAS LTDA:11222333000181"});
        openssl({"x509", "-req", "-in", d + "a1.csr", "-CA", k.caPem, "-CAkey", d + "ca.key",
                 "-CAcreateserial", "-out", k.certPem, "-days", "20"});
        // Bundles the A1 key and certificate into the password-protected PKCS#12 file.
        openssl({"pkcs12", "-export", "-inkey", d + "a1.key", "-in", k.certPem, "-out", k.p12,
                 "-passout", "pass:" + k.senha});
        QFile ext(d + "srv.ext");
        ext.open(QIODevice::WriteOnly);
        ext.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n");
        ext.close();
        openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", k.servidorKey, "-out", d + "srv.csr",
                 "-subj", "/C=BR/CN=localhost"});
        // -extfile adds that SAN to the server certificate. -CAcreateserial continues the serial
        // file left by the A1 step.
        openssl({"x509", "-req", "-in", d + "srv.csr", "-CA", k.caPem, "-CAkey", d + "ca.key",
                 "-CAcreateserial", "-out", k.servidorPem, "-days", "20", "-extfile", d + "srv.ext"});
        return k;
    }();
    return p;
}

// A file that cannot be opened yields an empty array.
QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QString xmllint(const QByteArray& xml, const QString& xsd)
{
    QTemporaryDir d;
    QFile f(d.path() + "/doc.xml");
    f.open(QIODevice::WriteOnly);
    f.write(xml);
    f.close();
    int c = 0;
    const QString out = roda(QStringLiteral("xmllint"),
                             {"--noout", "--nonet", "--schema", nfe::PastaEsquemas() + u'/' + xsd, f.fileName()}, &c);
    // Exit 0 means valid, so only failures return text.
    return c == 0 ? QString() : out;
}

QString xmlsecVerifica(const QByteArray& xml, const QString& idAttr, const QString& node)
{
    QTemporaryDir d;
    QFile f(d.path() + "/doc.xml");
    f.open(QIODevice::WriteOnly);
    f.write(xml);
    f.close();
    int c = 0;
    // Only signatures chaining to the test CA verify. --id-attr tells xmlsec1 which attribute on
    // which element the Reference URI points at; by default that is Id on infNFe.
    const QString out = roda(QStringLiteral("xmlsec1"),
                             {"--verify", "--trusted-pem", pki().caPem,
                              "--id-attr:" + idAttr, node, f.fileName()}, &c);
    return c == 0 ? QString() : out;
}

nfe::Documento documentoPequeno()
{
    nfe::Documento d;
    d.numped = 1234;
    d.tpAmb = 2;
    d.serie = 1;
    d.nNF = 57;
    // cNF and dhEmi are fixed so whatever is derived from them is the same on every run.
    d.cNF = QStringLiteral("40516273");
    // A fixed offset of -3 hours, not a named zone, keeps the timestamp independent of the
    // machine's zone rules.
    d.dhEmi = QDateTime(QDate(2026, 12, 13), QTime(14, 30, 0), QTimeZone(-3 * 3600));
    d.indFinal = 0;
    d.modFrete = 0;
    // With this credit rate, a base of 90.00 gives 2.304, which the CSOSN 101 row of the tax table
    // expects as 2.30.
    d.pCredSN = Decimal::parse(u"2.56").value();
    d.emitente.CNPJ = QStringLiteral("11.222.333/0001-81");
    d.emitente.xNome = QStringLiteral("Joias Tressolas Ltda");
    d.emitente.xFant = QStringLiteral("Tressolas");
    d.emitente.IE = QStringLiteral("110.042.490.114");
    d.emitente.CRT = 1;
    d.emitente.ender = {QStringLiteral("Rua das Pratas"), QStringLiteral("100"), {}, QStringLiteral("Centro"),
                    QStringLiteral("3550308"), QStringLiteral("São Paulo"), QStringLiteral("SP"),
                    QStringLiteral("01001000"), QStringLiteral("(11) 3333-4444")};
    d.dest.codcli = 77;
    d.dest.CNPJ = QStringLiteral("11444777000161");
    d.dest.xNome = QStringLiteral("Bijuteria Central & Cia");
    d.dest.indIEDest = 1;
    d.dest.IE = QStringLiteral("114.814.878.119");
    d.dest.email = QStringLiteral("compras@central.example");
    d.dest.ender = {QStringLiteral("Av. Paulista"), QStringLiteral("1000"), QStringLiteral("Sala 5"),
                    QStringLiteral("Bela Vista"), QStringLiteral("3550308"), QStringLiteral("São Paulo"),
                    QStringLiteral("SP"), QStringLiteral("01310100"), {}};
    // Every item shares NCM, sale CFOP, CSOSN and PIS/COFINS codes; only code, description,
    // quantity and price vary.
    auto item = [](int cod, const char* desc, const char* qt, const char* pu) {
        nfe::Item i;
        i.codprod = cod;
        i.xProd = QString::fromUtf8(desc);
        i.NCM = QStringLiteral("71171900");
        i.cfopProduto = QStringLiteral("5102");
        i.uCom = QStringLiteral("UN");
        i.qCom = Decimal::parse(QString::fromLatin1(qt)).value();
        i.vUnCom = Decimal::parse(QString::fromLatin1(pu)).value();
        i.cstProduto = QStringLiteral("0101");
        i.cstPIS = QStringLiteral("99");
        i.cstCOFINS = QStringLiteral("99");
        return i;
    };
    d.itens.push_back(item(10, "Anel folheado a ouro aro 18", "3", "19.90"));
    d.itens.push_back(item(11, "Brinco argola média", "2", "14.50"));
    // 3 × 19.90 = 59.70 and 2 × 14.50 = 29.00, so the products sum to 88.70 before this 5.00
    // discount.
    d.vDescPedido = Decimal::parse(u"5.00").value();
    // One payment with code 15; its amount is left for the calculation to fill.
    d.pag.push_back({QStringLiteral("15"), {}, {}});
    return d;
}

} // namespace fiscalteste
