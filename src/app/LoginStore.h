#pragma once
// Every statement of the login. Typed names and passwords are always bound;
// column names of the administrators' grant come from the server's catalogue.

#include "Db.h"

class LoginStore {
public:
    LoginStore(Db& db, QString aesKey) : db_(db), key_(std::move(aesKey)) {}

    // Sets every char column of profile 1 (cadperfil and cadperfil2) to "S".
    void concederPerfilAdministrador();
    // The logged user's row with the columns of its profile. Empty when the
    // name or password does not match.
    Row usuarioCriptografado(const QString& login, const QString& senha);
    Row usuarioTextoPuro(const QString& login, const QString& senha);
    // Stores a plain-text password in its encrypted form.
    void criptografarSenha(const QString& codusur, const QString& senha);

    Row parametrosPrimeiros();
    // codempresa and nome (apelido, else fantasia) of every company.
    Rows empresas();
    // The user's branches: codfilial, codempresa, nome, cnpj.
    Rows filiaisDoUsuario(const QString& codusur);
    void liberarFilialPrincipal(const QString& codusur);
    Row empresa(const QString& codempresa);
    Row parametros(const QString& codempresa);
    Row funcionario(const QString& codfunc);
    void preencherCnpjVazio();

private:
    Row usuario(const QString& sql, const Params& params);
    Db& db_;
    QString key_;
};
