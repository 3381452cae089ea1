#pragma once
// A receipt going to the workstation's ESC/POS printer: the text as it will
// come out at the printer's width, the state of the sending, and "Enviar
// Novamente" when the printer did not take it. Other subsystems open it by
// name after setting on the opener the properties cupomTitulo, cupomLinhas
// (QStringList), cupomNumero and, for PIX, cupomPix.

#include "EnvioImpressao.h"
#include "EscPos.h"
#include "frmModelo.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfrmCupomTermico : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmCupomTermico(AppContext& ctx, QWidget* parent = nullptr);

    void setRecibo(const Recibo& r);
    // Reads the receipt from the opener's properties.
    void reciboDoChamador(const QObject* chamador);
    const Recibo& recibo() const { return recibo_; }
    QByteArray trabalho() const;

    void btnEnviarClick();
    void btnFecharClick();
    bool enviando() const { return envio_.ocupado(); }
    QString situacao() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void envioTerminado(bool ok, const QString& mensagem);

    PerfilImpressora perfil_;
    EnvioImpressao envio_;
    Recibo recibo_;
    bool enviado_ = false;
    QPlainTextEdit* memTexto;
    QLabel* lblSituacao;
    QPushButton *btnEnviar, *btnFechar;
};
