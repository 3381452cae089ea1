#pragma once
// The login context: filled once by the login, read by every screen.

#include <QString>

struct Sessao {
    QString login;
    QString codusur;
    QString codfunc;
    QString codempresa;
    QString nomeempresa;
    // A report saved as PDF for mailing, and its title (the mail subject).
    QString arquivoanexo;
    QString tituloanexo;
};
