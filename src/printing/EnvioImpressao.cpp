/*
 * Sends one job at a time. enviar records the destination and data, starts the time-out and hands
 * off to the network, queue or file path. Every path reports through concluir, which clears
 * ocupado_, stops the timer, tears down the socket or process and emits terminado. The first call
 * to concluir wins and any later one returns at once, so a socket error after the time-out gives
 * no second signal. While a job is under way, enviar refuses new ones.
 */
#include "EnvioImpressao.h"

#include "Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace {
const QString kDeNovo = QStringLiteral(" O trabalho não foi perdido: confira a impressora e envie novamente.");
}

EnvioImpressao::EnvioImpressao(const Settings& settings, QObject* parent)
    : QObject(parent), settings_(settings), relogio_(new QTimer(this))
{
    relogio_->setSingleShot(true);
    // A coarse timer may fire up to 5 % early: the printer gets the whole time the message promises.
    relogio_->setTimerType(Qt::PreciseTimer);
    connect(relogio_, &QTimer::timeout, this, [this] { concluir(false, msgSemResposta(destino_)); });
}

EnvioImpressao::~EnvioImpressao() { limpar(); }

QString EnvioImpressao::msgRecusou(const Destino& d)
{
    return QStringLiteral("A %1 recusou a conexão.").arg(d.descricao()) + kDeNovo;
}

QString EnvioImpressao::msgSemResposta(const Destino& d)
{
    return QStringLiteral("A %1 não respondeu em %2 segundos.").arg(d.descricao()).arg(d.tempoLimite) + kDeNovo;
}

QString EnvioImpressao::caminhoArquivo(const Destino& d) const { return settings_.rootPath(d.arquivo); }

bool EnvioImpressao::enviar(const Destino& destino, const QByteArray& dados)
{
    if (ocupado_)
        return false;
    ocupado_ = true;
    destino_ = destino;
    dados_ = dados;
    escritos_ = 0;
    // The time-out is at least one second: a profile value of 0 or less still waits 1000 ms, while
    // msgSemResposta quotes the profile's own number.
    relogio_->start(std::max(1, destino.tempoLimite) * 1000);
    switch (destino.tipo) {
    case TipoDestino::Rede: enviarRede(); break;
    case TipoDestino::Fila: enviarFila(); break;
    // Queued, so the answer always comes after enviar returns, as for the others.
    case TipoDestino::Arquivo: QTimer::singleShot(0, this, &EnvioImpressao::enviarArquivo); break;
    }
    return true;
}

void EnvioImpressao::enviarRede()
{
    auto* s = new QTcpSocket(this);
    socket_ = s;
    connect(s, &QTcpSocket::connected, this, [this, s] { s->write(dados_); });
    // bytesWritten may come in pieces, and only the running total decides when to disconnect: a
    // 3000-byte job written as 2048 and then 952 disconnects after the second piece.
    connect(s, &QTcpSocket::bytesWritten, this, [this, s](qint64 n) {
        escritos_ += n;
        if (escritos_ >= dados_.size())
            s->disconnectFromHost();
    });
    // A disconnect before the whole job was written is a failure even when no socket error came
    // with it.
    connect(s, &QTcpSocket::disconnected, this, [this] {
        if (escritos_ >= dados_.size())
            concluir(true, QStringLiteral("Enviado à %1.").arg(destino_.descricao()));
        else
            concluir(false, QStringLiteral("A %1 encerrou a conexão antes de receber tudo.").arg(destino_.descricao()) + kDeNovo);
    });
    connect(s, &QTcpSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::RemoteHostClosedError && escritos_ >= dados_.size())
            return;  // the printer closing after the whole job is the normal end
        if (e == QAbstractSocket::ConnectionRefusedError)
            concluir(false, msgRecusou(destino_));
        else if (e == QAbstractSocket::HostNotFoundError)
            concluir(false, QStringLiteral("O endereço da %1 não foi encontrado.").arg(destino_.descricao()) + kDeNovo);
        else
            concluir(false, QStringLiteral("Falha ao enviar à %1: %2.").arg(destino_.descricao(), s->errorString()) + kDeNovo);
    });
    s->connectToHost(destino_.host.trimmed(), quint16(destino_.porta));
}

void EnvioImpressao::enviarFila()
{
    if (!perfis::filaValida(destino_.fila)) {
        // Deferred like the file path, so a refused queue name is reported after enviar has
        // returned true.
        QTimer::singleShot(0, this, [this] { concluir(false, QStringLiteral("Nome de fila de impressão inválido.")); });
        return;
    }
    auto* p = new QProcess(this);
    processo_ = p;
    // Closing the write channel after the data gives lp the end of its input, so it can finish.
    connect(p, &QProcess::started, this, [this, p] {
        p->write(dados_);
        p->closeWriteChannel();
    });
    connect(p, &QProcess::finished, this, [this, p](int codigo, QProcess::ExitStatus st) {
        if (st == QProcess::NormalExit && codigo == 0)
            concluir(true, QStringLiteral("Enviado à %1.").arg(destino_.descricao()));
        else
            concluir(false, QStringLiteral("A %1 não aceitou o trabalho: %2").arg(destino_.descricao(),
                                                                                  QString::fromLocal8Bit(p->readAllStandardError()).trimmed()) + kDeNovo);
    });
    // Only a failure to start is reported here; crashes and nonzero exits arrive through finished.
    connect(p, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            concluir(false, QStringLiteral("O comando de impressão (lp, do CUPS) não pôde ser executado."));
    });
    p->start(QStringLiteral("lp"), {QStringLiteral("-d"), destino_.fila, QStringLiteral("-o"), QStringLiteral("raw")});
}

void EnvioImpressao::enviarArquivo()
{
    // Guards the queued call: a job already concluded by the time it runs writes nothing.
    if (!ocupado_)
        return;
    const QString caminho = caminhoArquivo(destino_);
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier file as it
    // was.
    QSaveFile f(caminho);
    if (f.open(QIODevice::WriteOnly) && f.write(dados_) == dados_.size() && f.commit())
        concluir(true, QStringLiteral("Gravado em %1.").arg(QDir::toNativeSeparators(caminho)));
    else
        concluir(false, QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(caminho)));
}

void EnvioImpressao::concluir(bool ok, const QString& mensagem)
{
    if (!ocupado_)
        return;
    // Cleared before the signal, so a slot connected to terminado can start the next job at once.
    ocupado_ = false;
    relogio_->stop();
    limpar();
    emit terminado(ok, mensagem);
}

void EnvioImpressao::limpar()
{
    // Disconnected before abort so the socket's own error or disconnect signals cannot reach
    // concluir again. Deletion is deferred because this may run inside one of the socket's
    // handlers.
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
    }
    if (processo_) {
        processo_->disconnect(this);
        // An lp still running, for example after the time-out, is killed and given up to a second
        // to exit.
        if (processo_->state() != QProcess::NotRunning) {
            processo_->kill();
            processo_->waitForFinished(1000);
        }
        processo_->deleteLater();
    }
}
