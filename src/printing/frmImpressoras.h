#pragma once
// The printers of this workstation: the tag profile and the receipt profile
// (kind, destination, label size, darkness, offsets, columns, code page),
// saved in the workstation's settings file, each with its test print.

#include "EnvioImpressao.h"
#include "PerfilImpressora.h"
#include "frmModelo.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;

// The fields of one profile; `sufixo` ("Etiqueta", "Cupom") makes the names unique.
struct CamposPerfil {
    QComboBox *cbLinguagem, *cbDestino;
    QLineEdit *edtFila, *edtHost, *edtArquivo;
    QSpinBox *edtPorta, *edtTempoLimite;
    // tags
    QComboBox *cbModelo = nullptr, *cbPreco = nullptr, *cbResolucao = nullptr;
    QSpinBox *edtLargura = nullptr, *edtAltura = nullptr, *edtGap = nullptr, *edtEscurecimento = nullptr,
             *edtDeslocX = nullptr, *edtDeslocY = nullptr;
    // receipts
    QComboBox *cbColunas = nullptr, *cbCodePage = nullptr;
};

class TfrmImpressoras : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmImpressoras(AppContext& ctx, QWidget* parent = nullptr);

    void btnSalvarClick();
    void btnImprimirTesteClick();
    void btnSairClick();

    // The profile of the page on screen as typed; nullopt after a message when it cannot be used.
    std::optional<PerfilImpressora> perfilDaTela(bool etiqueta);
    bool enviando() const { return envio_.ocupado(); }
    QString situacao() const;

private:
    QWidget* montarPagina(bool etiqueta, CamposPerfil& c);
    void mostrar(const PerfilImpressora& p, CamposPerfil& c);
    void envioTerminado(bool ok, const QString& mensagem);
    bool paginaEtiqueta() const;

    EnvioImpressao envio_;
    CamposPerfil etq_{}, cup_{};
    QTabWidget* PageControl1;
    QPushButton *btnSalvar, *btnImprimirTeste, *btnSair;
    QLabel* lblSituacao;
};
