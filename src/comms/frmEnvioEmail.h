#pragma once
// "Envio de E-Mail": mails the report a preview handed over (Sessao::
// arquivoanexo, tituloanexo) through the branch's outgoing-mail account,
// whose settings the same screen shows and saves.

#include "MailSettingsStore.h"
#include "SmtpClient.h"
#include "frmModelo.h"

#include <optional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TfrmEnvioEmail : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmEnvioEmail(AppContext& ctx, QWidget* parent = nullptr);

    // Handlers, public so that tests and menus can run them.
    void FormShow();
    void btnENVIARClick();
    void btnCANCELARClick();
    void btnAtualizarClick();
    void btnSalvarClick();
    void InserirAnexos1Click();

    // The message and the server as the screen holds them; nullopt with the
    // reason in *erro when something typed cannot be sent.
    std::optional<std::pair<SmtpServer, MailMessage>> montarEnvio(QString* erro);
    QStringList anexos() const;

    // Esc or closing the window: ignored while a message is on its way.
    void reject() override;

private:
    void criarWidgets();
    QWidget* criarPaginaServidor();
    void carregarConfiguracoes();
    MailSettings configuracoesDaTela() const;
    static QString letra(const QButtonGroup* grupo);
    static void marcar(QButtonGroup* grupo, const QString& letra);
    void apagarAnexoEntregue();
    SmtpResult enviarSemTravar(const SmtpServer& s, const MailMessage& m);
    bool enviando_ = false;

    MailSettingsStore store_;
    MailSettingsLidas lido_;
    Row empresa_;

    QLineEdit* edPara;
    QLineEdit* edAssunto;
    QTabWidget* PageControl1;
    QPlainTextEdit* MemoTEXTO;
    QListWidget* ListBox1;
    QAction* InserirAnexos1;
    QLineEdit* edtCC;
    QLineEdit* edtBCC;
    QComboBox* cbPrioridade;
    QCheckBox* ckConfirmacao;
    QLineEdit* edSMTP;
    QLineEdit* edPOP3;
    QLineEdit* edtPorta;
    QLineEdit* edUserName;
    QLineEdit* edPassword;
    QLineEdit* edEMail;
    QGroupBox* RadioGroup1;
    QGroupBox* RadioGroup2;
    QButtonGroup* grupoAutenticacao;
    QButtonGroup* grupoTls;
    QPushButton* btnENVIAR;
    QPushButton* btnCANCELAR;
    QPushButton* btnAtualizar;
    QPushButton* btnSalvar;
};
