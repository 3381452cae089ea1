#include "EnvioImpressao.h"
#include "Settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "StubImpressora.h"

namespace {
// Filled by enviarEEsperar; ok and mensagem keep their defaults when terminado never arrives
// within the wait.
struct Resultado {
    bool ok = false;
    QString mensagem;
    // Milliseconds from the enviar call until terminado, or until the spy gave up.
    qint64 ms = 0;
    int batidas = 0;  // ticks of a timer on the same thread while the job went
};

// The spy and the 50 ms timer are set up before enviar, so a terminado emitted during the call is
// not lost. The timer only ticks while the event loop is free, which is how a blocking send would
// show up.
Resultado enviarEEsperar(EnvioImpressao& envio, const Destino& d, const QByteArray& dados)
{
    Resultado r;
    QSignalSpy spy(&envio, &EnvioImpressao::terminado);
    QTimer batida;
    QObject::connect(&batida, &QTimer::timeout, [&r] { ++r.batidas; });
    batida.start(50);
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(envio.enviar(d, dados));
    // The wait is the destination's limit plus 5 seconds of slack, in milliseconds: tempoLimite 2
    // gives 7000 ms.
    EXPECT_TRUE(spy.wait((d.tempoLimite + 5) * 1000));
    r.ms = t.elapsed();
    // Arguments are read only when a signal was caught, so a timeout never indexes an empty list;
    // argument 0 is the flag and argument 1 the message.
    if (!spy.isEmpty()) {
        r.ok = spy.first().at(0).toBool();
        r.mensagem = spy.first().at(1).toString();
    }
    return r;
}

// Loopback network destination; tempo is tempoLimite in seconds, 2 unless given.
Destino rede(quint16 porta, int tempo = 2)
{
    Destino d;
    d.tipo = TipoDestino::Rede;
    d.host = QStringLiteral("127.0.0.1");
    d.porta = porta;
    d.tempoLimite = tempo;
    return d;
}
}  // namespace

TEST(Envio, TheStubPrinterReceivesEveryByte)
{
    StubImpressora stub;
    ASSERT_TRUE(stub.iniciar());
    QTemporaryDir dir;
    Settings s(QString(), dir.filePath(QStringLiteral("tressolas.ini")));
    EnvioImpressao envio(s);
    QByteArray job("^XA^FDação^FS^XZ");
    job += QByteArray(200000, 'x');  // more than one socket buffer
    const Resultado r = enviarEEsperar(envio, rede(stub.porta()), job);
    EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
    // trabalho(1) must equal the whole job byte for byte, including the UTF-8 bytes of the
    // accented text.
    EXPECT_EQ(stub.trabalho(1), job);
}

TEST(Envio, ARefusingPrinterGivesItsMessageAndTheJobGoesAgainLater)
{
    // Listening briefly and closing at the end of the block yields a port with nobody on it, so
    // the connect is refused instead of waiting for the limit.
    quint16 porta = 0;
    {
        QTcpServer livre;
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
        porta = livre.serverPort();
    }  // closed: the port now refuses
    QTemporaryDir dir;
    Settings s(QString(), dir.filePath(QStringLiteral("tressolas.ini")));
    EnvioImpressao envio(s);
    const Destino d = rede(porta, 3);
    const Resultado r = enviarEEsperar(envio, d, "job");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, EnvioImpressao::msgRecusou(d));
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("A impressora 127.0.0.1:%1 recusou a conexão.").arg(porta)));
    // Below 3000 ms although tempoLimite is 3: a refusal has to be reported at once, not after the
    // time-out.
    EXPECT_LT(r.ms, 3000);
    // The printer comes back on the same port: the same job is sent again.
    StubImpressora stub;
    // The freed port is reused, and the same EnvioImpressao instance is used, so a failed send
    // must not leave it stuck.
    ASSERT_TRUE(stub.iniciar(porta));
    const Resultado r2 = enviarEEsperar(envio, d, "job");
    EXPECT_TRUE(r2.ok) << r2.mensagem.toStdString();
    EXPECT_EQ(stub.trabalho(1), QByteArray("job"));
}

TEST(Envio, ASilentPrinterGivesItsMessageWithinTheTimeOutWithoutHoldingTheThread)
{
    // Built with StubImpressora::Muda; the test expects msgSemResposta from it rather than a
    // refusal.
    StubImpressora muda(StubImpressora::Muda);
    ASSERT_TRUE(muda.iniciar());
    QTemporaryDir dir;
    Settings s(QString(), dir.filePath(QStringLiteral("tressolas.ini")));
    EnvioImpressao envio(s);
    const Destino d = rede(muda.porta(), 2);
    const Resultado r = enviarEEsperar(envio, d, "job");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, EnvioImpressao::msgSemResposta(d));
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("não respondeu em 2 segundos")));
    // It waited for the printer (not a refusal) and gave up well before a hang; the exact
    // time is the timer's business, and a loaded machine only makes it longer.
    EXPECT_GE(r.ms, 1500);
    EXPECT_LT(r.ms, 10000);
    // Over a wait of about 2 s, 50 ms ticks allow roughly 40; asking for 10 leaves room for a slow
    // machine.
    EXPECT_GE(r.batidas, 10);  // the event loop kept running all along (a blocked one ticks once at most)
    // After terminado the sender reports itself free for the next job.
    EXPECT_FALSE(envio.ocupado());
}

TEST(Envio, FilesStayUnderTheRootAndQueuesMustBeNames)
{
    QTemporaryDir dir;
    Settings s(QString(), dir.filePath(QStringLiteral("tressolas.ini")));
    // With paths/root set to the temporary directory, relative file destinations resolve inside
    // it.
    s.setValue(QStringLiteral("paths/root"), dir.path());
    EnvioImpressao envio(s);
    Destino d;
    d.tipo = TipoDestino::Arquivo;
    // The parent steps do not climb out: the bytes must land in dir/etc/etiquetas.zpl, as the read
    // below checks.
    d.arquivo = QStringLiteral("../../etc/etiquetas.zpl");
    const Resultado r = enviarEEsperar(envio, d, "^XA^XZ");
    EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
    QFile f(dir.filePath(QStringLiteral("etc/etiquetas.zpl")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("^XA^XZ"));

    // Rejected: a leading dash, empty, a blank, a semicolon and a shell substitution; accepted
    // names use letters, digits, underscore, dash and dot.
    for (const char* ruim : {"-o", "", "fila com espaço", "a;rm -rf x", "$(x)"})
        EXPECT_FALSE(perfis::filaValida(QString::fromUtf8(ruim))) << ruim;
    for (const char* boa : {"Zebra_GC420t", "argox-os214", "termica.balcao"})
        EXPECT_TRUE(perfis::filaValida(QString::fromUtf8(boa))) << boa;
    d.tipo = TipoDestino::Fila;
    // "-h evil" fails filaValida, so the failure comes back through terminado with the
    // invalid-queue message, while enviar still returns true as enviarEEsperar expects.
    d.fila = QStringLiteral("-h evil");
    const Resultado r2 = enviarEEsperar(envio, d, "x");
    EXPECT_FALSE(r2.ok);
    EXPECT_EQ(r2.mensagem, QStringLiteral("Nome de fila de impressão inválido."));
}
