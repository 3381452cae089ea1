#pragma once
// The login dialog: checks the user, fills the login context and chooses the
// branch. The main window is not shown before it has passed; cancelling ends
// the program.

#include "AppContext.h"
#include "LoginStore.h"

#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// What the login prepares for the main window's labels and panels.
struct LoginPrincipal {
    QString backupTexto;  // "Última Cópia de Segurança feita foi em …"
    bool backupVisivel = false;
    QString saudacao;     // "Bom dia … !!!"
    QString logoff;       // "Logoff de: …"
    QString trocarFilial; // "Trocar Filial: …" (the button stays hidden)
    QString codigoUsuario;  // five digits
    QString login;
};

class TLogin : public QDialog {
    Q_OBJECT
public:
    explicit TLogin(AppContext& ctx, QWidget* parent = nullptr);

    QLineEdit* ValorNome;
    QLineEdit* ValorSenha;
    QPushButton* BitBtn1;  // OK
    QPushButton* BitBtn2;  // Cancelar
    QLabel* lfuncao;

    // The login (the OK button, and leaving the password box).
    void BitBtn1Click();
    // Ends the program.
    void BitBtn2Click();

    // The program must end: cancelled, blocked user or no branch.
    bool encerrar() const { return encerrar_; }
    const LoginPrincipal& principal() const { return principal_; }

    // The day the login takes as today (tests fix it).
    void setHoje(const QDate& d) { hoje_ = d; }

    // Day and month of the birth date are today's (29 February only in leap years).
    static bool EhAniversario(const QDate& nascimento, const QDate& hoje);
    // The last backup is more than five days old (or there never was one).
    static bool BackupAtrasado(const QDate& ultBackup, const QDate& hoje);

    static const QString kMsgInvalido;
    static const QString kMsgBloqueado;
    static const QString kMsgSemFilial;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void Login();
    bool EscolherFilial(const Row& usuario);
    void Aniversario();
    void Encerrar();
    void Realcar(QLineEdit* edit, bool foco);

    AppContext& ctx;
    LoginStore store_;
    QDate hoje_;
    bool encerrar_ = false;
    bool emLogin_ = false;
    LoginPrincipal principal_;
};
