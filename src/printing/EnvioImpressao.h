#pragma once
// Sends a raw job to its destination without holding the screen: a CUPS
// queue (lp -o raw, arguments as a list, no shell), a network printer's
// port 9100, or a file under the program's root. Every outcome arrives once
// through `terminado`, a printer that never answers within the profile's
// time-out included; the job is kept, so it can be sent again.

#include "PerfilImpressora.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QProcess;
class QTcpSocket;
class QTimer;
class Settings;

class EnvioImpressao : public QObject {
    Q_OBJECT
public:
    explicit EnvioImpressao(const Settings& settings, QObject* parent = nullptr);
    ~EnvioImpressao() override;

    // Starts sending; false (with no signal) while another job is on its way.
    bool enviar(const Destino& destino, const QByteArray& dados);
    bool ocupado() const { return ocupado_; }
    // The file a file destination writes (always under the root).
    QString caminhoArquivo(const Destino& d) const;

    static QString msgRecusou(const Destino& d);
    static QString msgSemResposta(const Destino& d);

signals:
    void terminado(bool ok, const QString& mensagem);

private:
    void enviarRede();
    void enviarFila();
    void enviarArquivo();
    void concluir(bool ok, const QString& mensagem);
    void limpar();

    const Settings& settings_;
    Destino destino_;
    QByteArray dados_;
    qint64 escritos_ = 0;
    bool ocupado_ = false;
    QPointer<QTcpSocket> socket_;
    QPointer<QProcess> processo_;
    QTimer* relogio_;
};
