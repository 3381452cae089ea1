// PIX payloads checked field by field and by CRC, their QR codes read back
// by zbarimg, and the payloads accepted by an independent validator (npm's
// pix-utils).
#include "Pix.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// The payload's top-level fields (and the subfields of 26 and 62), read as
// a reader would: tag, two-digit length, value.
std::map<QString, QString> campos(const QString& p, bool* ok)
{
    // Maps each two-character tag to its value. A tag seen twice keeps only its last value. Nested
    // data such as fields 26 and 62 stays a raw string here and is parsed by a second call.
    std::map<QString, QString> r;
    *ok = true;
    int i = 0;
    while (i < p.size()) {
        // Four characters are needed for a tag and its two-digit length. Fewer left over means the
        // text was cut, so ok turns false and the fields read so far are still returned.
        if (i + 4 > p.size()) {
            *ok = false;
            break;
        }
        const QString tag = p.mid(i, 2);
        // The length is two decimal digits. In the manual's "5802BR", for example, the tag is 58,
        // the length 02 and the value BR.
        const int n = p.mid(i + 2, 2).toInt();
        if (i + 4 + n > p.size()) {
            *ok = false;
            break;
        }
        r[tag] = p.mid(i + 4, n);
        i += 4 + n;
    }
    return r;
}

// One input charge, together with the text each field must hold once the payload has normalised
// it.
struct Caso {
    Pix::Cobranca c;
    QString chave, valor, nome, cidade, txid;   // what the fields must hold ("" for no 54)
};

// The six charges cover these key kinds: CPF, CNPJ, e-mail, phone and UUID. Expected
// normalisations: punctuation and spaces dropped from keys, and e-mail and UUID lower-cased. Names
// and cities are upper-cased without accents, cut to 25 and 15 characters, then trimmed, so "RIO
// DE JANEIRO - RJ" cut to 15 is "RIO DE JANEIRO ". Repeated spaces collapse, txid keeps letters
// and digits up to 25, and a zero or absent amount omits field 54.
std::vector<Caso> casos()
{
    return {
        {{"529.982.247-25", "Aurora Semijoias", "Limeira", Decimal::parse(u"10").value(), "RC1T22"},
         "52998224725", "10.00", "AURORA SEMIJOIAS", "LIMEIRA", "RC1T22"},
        {{"12.345.678/0001-95", "Aurora", "Limeira", std::nullopt, ""},
         "12345678000195", "", "AURORA", "LIMEIRA", "***"},
        {{"  Financeiro@Aurora.COM.br ", "Joalheria Áurea & Filhos Comércio de Semijoias Ltda", "São José dos Campos",
          Decimal::parse(u"1234.5").value(), "PED-000123"},
         "financeiro@aurora.com.br", "1234.50", "JOALHERIA AUREA & FILHOS", "SAO JOSE DOS CA", "PED000123"},
        {{"+55 (11) 98765-4321", "Loja  São   Paulo", "São Paulo", Decimal::parse(u"0.01").value(), "A"},
         "+5511987654321", "0.01", "LOJA SAO PAULO", "SAO PAULO", "A"},
        {{"123E4567-E12B-12D1-A456-426655440000", "Ção", "Brasília", Decimal(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
         "123e4567-e12b-12d1-a456-426655440000", "", "CAO", "BRASILIA", "ABCDEFGHIJKLMNOPQRSTUVWXY"},
        {{"+551133334444", "Mercado Ünico Ltda.", "Rio de Janeiro - RJ", Decimal::parse(u"99999.99").value(), "X1"},
         "+551133334444", "99999.99", "MERCADO UNICO LTDA.", "RIO DE JANEIRO", "X1"},
    };
}

// The payloads of casos() in the same order, so index i here matches casos()[i] in the validator
// test.
QStringList payloads()
{
    QStringList r;
    for (const Caso& c : casos())
        r << Pix::payload(c.c);
    return r;
}

}  // namespace

TEST(Pix, Crc16IsCcittFalseAgainstPublishedVectors)
{
    // 0x29B1 is the standard check value of CRC-16/CCITT-FALSE for the nine ASCII digits
    // "123456789".
    EXPECT_EQ(Pix::crc16("123456789"), 0x29B1);
    // The example of the central bank's BR Code manual, ending in its CRC 1D3D.
    const QByteArray manual =
        "00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865802BR5913Fulano de Tal6008"
        "BRASILIA62070503***6304";
    // The manual's string already ends in "6304", the CRC's own tag and length, because the
    // checksum is computed over them too.
    EXPECT_EQ(Pix::crc16(manual), 0x1D3D);
}

TEST(Pix, PayloadsFieldByField)
{
    for (const Caso& c : casos()) {
        QString erro;
        // payload() returns an empty string and fills erro when it refuses a charge, so an empty
        // result here prints the reason.
        const QString p = Pix::payload(c.c, &erro);
        SCOPED_TRACE(c.c.chave.toStdString());
        ASSERT_FALSE(p.isEmpty()) << erro.toStdString();
        bool ok = false;
        const auto f = campos(p, &ok);
        ASSERT_TRUE(ok) << p.toStdString();
        // The payload-format field must come first, not merely be present, hence the prefix check
        // besides the map lookup.
        EXPECT_TRUE(p.startsWith("000201"));
        EXPECT_EQ(f.at("00"), "01");
        bool okMai = false;
        // Field 26 nests its own tag-length-value list: 00 holds the PIX domain and 01 the key as
        // normalised.
        const auto mai = campos(f.at("26"), &okMai);
        ASSERT_TRUE(okMai);
        EXPECT_EQ(mai.at("00"), "br.gov.bcb.pix");
        EXPECT_EQ(mai.at("01"), c.chave);
        // Every case expects category 0000, currency 986 and country BR.
        EXPECT_EQ(f.at("52"), "0000");
        EXPECT_EQ(f.at("53"), "986");
        // An absent or zero amount must leave field 54 out entirely, not write 0.00.
        if (c.valor.isEmpty())
            EXPECT_EQ(f.count("54"), 0u);
        else
            EXPECT_EQ(f.at("54"), c.valor);
        EXPECT_EQ(f.at("58"), "BR");
        EXPECT_EQ(f.at("59"), c.nome);
        // 25 and 15 characters are the ceilings for name and city. Checking the length as well as
        // the text catches a longer value.
        EXPECT_LE(f.at("59").size(), 25);
        EXPECT_EQ(f.at("60"), c.cidade);
        EXPECT_LE(f.at("60").size(), 15);
        bool ok62 = false;
        // Field 62 nests too. Its subfield 05 carries the txid, or "***" when none was given.
        EXPECT_EQ(campos(f.at("62"), &ok62).at("05"), c.txid);
        // The CRC closes the payload and covers everything before it, its own tag included.
        EXPECT_TRUE(p.mid(p.size() - 8, 4) == "6304");
        // The last four characters must equal the CRC of all preceding text as upper-case hex,
        // zero-padded to four digits, so 0x0A3F reads "0A3F".
        EXPECT_EQ(f.at("63"), QStringLiteral("%1").arg(Pix::crc16(p.left(p.size() - 4).toLatin1()), 4, 16, QLatin1Char('0')).toUpper());
        // Every character must be ASCII, which is why accents are stripped from name and city.
        for (QChar ch : p)
            EXPECT_LT(ch.unicode(), 128) << p.toStdString();
    }
}

// Each key must be refused both by validaChave and by payload, and payload must then fill erro.
// "529.982.247-24" and "12.345.678/0001-96" differ from accepted keys only in the last digit.
// "11987654321" lacks +55, "+55 (01)" has area code 01, and the UUID is one character short.
TEST(Pix, InvalidKeysAndMissingDataAreRefused)
{
    for (const char* k : {"", "529.982.247-24", "111.111.111-11", "12.345.678/0001-96", "11987654321", "+1 212 555 0100",
                          "+55 (01) 98765-4321", "fulano@", "fulano@@x.com", "a b@c.com", "123e4567-e12b-12d1-a456-42665544000",
                          "chave qualquer", "5299822472"}) {
        EXPECT_FALSE(Pix::validaChave(QString::fromUtf8(k))) << k;
        QString erro;
        EXPECT_TRUE(Pix::payload({QString::fromUtf8(k), "AURORA", "LIMEIRA", Decimal(1), "X"}, &erro).isEmpty()) << k;
        EXPECT_FALSE(erro.isEmpty());
    }
    QString erro;
    // With a valid key, each call lacks something else: a name, a city with letters, a
    // non-negative amount, or an amount below ten billion.
    EXPECT_TRUE(Pix::payload({"52998224725", "", "LIMEIRA", std::nullopt, ""}, &erro).isEmpty());
    EXPECT_TRUE(Pix::payload({"52998224725", "AURORA", "***", std::nullopt, ""}, &erro).isEmpty());
    EXPECT_TRUE(Pix::payload({"52998224725", "AURORA", "LIMEIRA", Decimal(-1), ""}, &erro).isEmpty());
    EXPECT_TRUE(Pix::payload({"52998224725", "AURORA", "LIMEIRA", Decimal(10000000000LL), ""}, &erro).isEmpty());
    // A bare 14-digit string is taken as a CNPJ and a +55 number as a phone. The result is
    // dereferenced, so both must validate.
    EXPECT_EQ(Pix::validaChave("12345678000195")->tipo, Pix::TipoChave::Cnpj);
    EXPECT_EQ(Pix::validaChave("+5511987654321")->tipo, Pix::TipoChave::Telefone);
}

TEST(Pix, QrCodesReadBackByZbarimg)
{
    // The QR images go to a temporary directory that is removed when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    for (const QString& p : payloads()) {
        const QString png = dir.filePath(QStringLiteral("qr%1.png").arg(++n));
        ASSERT_TRUE(Pix::qrCode(p, 4).save(png));
        QProcess z;
        // --raw prints only the decoded text and -q drops the summary, so after trimming the
        // newline the output must equal the payload exactly.
        z.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
        ASSERT_TRUE(z.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(z.readAllStandardOutput()).trimmed(), p);
    }
}

// Installs pix-utils into the build tree the first time (npm registry).
static QString pastaValidador()
{
    // PIX_NPM_DIR is a macro supplied by the build. The package is installed under its
    // node_modules and stays there between runs.
    const QString dir = QStringLiteral(PIX_NPM_DIR);
    // npm runs only when package.json is missing, so later runs skip the registry.
    if (!QFile::exists(dir + QStringLiteral("/node_modules/pix-utils/package.json"))) {
        QDir().mkpath(dir);
        QProcess npm;
        npm.start(QStringLiteral("npm"), {QStringLiteral("install"), QStringLiteral("--no-audit"), QStringLiteral("--no-fund"),
                                          QStringLiteral("--prefix"), dir, QStringLiteral("pix-utils@2.8.2")});
        // Waits up to five minutes. Success is not checked here but by the caller, which looks for
        // package.json again.
        npm.waitForFinished(300000);
    }
    return dir;
}

TEST(Pix, AcceptedByAnIndependentValidator)
{
    const QString dir = pastaValidador();
    ASSERT_TRUE(QFile::exists(dir + QStringLiteral("/node_modules/pix-utils/package.json"))) << "npm install pix-utils falhou";
    const QStringList ps = payloads();
    QProcess node;
    // PIX_VALIDADOR is a script path from the build. It is fed one payload per line on stdin, and
    // the split below expects one JSON line back per payload.
    node.start(QStringLiteral("node"), {QStringLiteral(PIX_VALIDADOR), dir});
    ASSERT_TRUE(node.waitForStarted());
    node.write((ps.join(u'\n') + u'\n').toUtf8());
    // Closes stdin so the script sees the end of its input.
    node.closeWriteChannel();
    ASSERT_TRUE(node.waitForFinished(60000));
    const QStringList saidas = QString::fromUtf8(node.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // A count mismatch means some payload produced no result line, so stderr is printed to show
    // why.
    ASSERT_EQ(saidas.size(), ps.size()) << node.readAllStandardError().toStdString();
    const std::vector<Caso> cs = casos();
    for (int i = 0; i < ps.size(); ++i) {
        const QJsonObject o = QJsonDocument::fromJson(saidas[i].toUtf8()).object();
        SCOPED_TRACE(ps[i].toStdString());
        EXPECT_TRUE(o.value("ok").toBool()) << saidas[i].toStdString();
        EXPECT_EQ(o.value("type").toString(), "STATIC");
        EXPECT_EQ(o.value("pixKey").toString(), cs[size_t(i)].chave);
        EXPECT_EQ(o.value("merchantName").toString(), cs[size_t(i)].nome);
        EXPECT_EQ(o.value("merchantCity").toString(), cs[size_t(i)].cidade);
        EXPECT_EQ(o.value("txid").toString(), cs[size_t(i)].txid);
        const QString v = cs[size_t(i)].valor;
        EXPECT_EQ(Decimal::fromDouble(o.value("transactionAmount").toDouble()).toString(2), v.isEmpty() ? "0.00" : v);
    }
    // A payload with one character changed fails the validator's CRC check.
    QString estragado = ps.front();
    // Whatever character sits at index 20 becomes '1', or '2' if it already is '1'. The text
    // therefore always changes while the CRC at the end stays the old one.
    estragado[20] = estragado[20] == u'1' ? u'2' : u'1';
    QProcess n2;
    n2.start(QStringLiteral("node"), {QStringLiteral(PIX_VALIDADOR), dir});
    n2.write((estragado + u'\n').toUtf8());
    n2.closeWriteChannel();
    ASSERT_TRUE(n2.waitForFinished(60000));
    EXPECT_FALSE(QJsonDocument::fromJson(n2.readAllStandardOutput().trimmed()).object().value("ok").toBool());
}
