#pragma once
// The test's network printer: impressora_stub.py run as its own process,
// capturing each job to a file, or keeping silent (it never accepts).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

class StubImpressora {
public:
    enum Modo { Captura, Muda };
    explicit StubImpressora(Modo m = Captura) : modo_(m) {}
    ~StubImpressora()
    {
        proc_.kill();
        proc_.waitForFinished(3000);
    }
    // porta 0: any free port.
    bool iniciar(quint16 porta = 0)
    {
        const QString portfile = dir_.filePath(QStringLiteral("porta"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("STUB_PORTA"), QString::number(porta));
        proc_.setProcessEnvironment(env);
        const QString script = QStringLiteral(PRINTING_TEST_DIR "/impressora_stub.py");
        if (modo_ == Captura)
            proc_.start(QStringLiteral("python3"), {script, QStringLiteral("captura"), portfile, dir_.path()});
        else
            proc_.start(QStringLiteral("python3"), {script, QStringLiteral("muda"), portfile});
        if (!proc_.waitForStarted(5000))
            return false;
        for (int i = 0; i < 100 && !QFile::exists(portfile); ++i)
            QTest::qWait(50);
        QFile f(portfile);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        porta_ = quint16(f.readAll().toUInt());
        return porta_ != 0;
    }
    quint16 porta() const { return porta_; }
    // The n-th job received (from 1), waiting a little for it to be written.
    QByteArray trabalho(int n)
    {
        const QString f = dir_.filePath(QStringLiteral("job-%1.bin").arg(n));
        for (int i = 0; i < 100 && !QFile::exists(f); ++i)
            QTest::qWait(50);
        QFile arq(f);
        return arq.open(QIODevice::ReadOnly) ? arq.readAll() : QByteArray();
    }
    int trabalhos() const { return int(QDir(dir_.path()).entryList({QStringLiteral("job-*.bin")}).size()); }

private:
    Modo modo_;
    QTemporaryDir dir_;
    QProcess proc_;
    quint16 porta_ = 0;
};
