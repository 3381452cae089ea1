#pragma once
// The public CNPJ registry, reached through a configurable HTTPS service
// that answers JSON (setting services/cnpjUrl, "{cnpj}" standing for the 14
// characters of the CNPJ). Blocking, with a time-out: the lookup dialog waits
// for the answer as the user asked for it.

#include <QDate>
#include <QString>

class Settings;

struct DadosCnpj {
    QString razaoSocial, fantasia, logradouro, numero, complemento, cep, bairro, municipio, uf;
    QDate abertura;
    QString telefone, email;
};

struct ResultadoCnpj {
    bool ok = false;
    QString erro;  // the message for the user when not ok
    DadosCnpj dados;
};

class CnpjClient {
public:
    static constexpr auto kUrlPadrao = "https://brasilapi.com.br/api/cnpj/v1/{cnpj}";
    explicit CnpjClient(const Settings& settings);
    // removerEspacosDuplos: runs of blanks in the texts become one blank.
    ResultadoCnpj consultar(const QString& cnpj, bool removerEspacosDuplos) const;

    // The JSON answer of a successful request, read into the result.
    static ResultadoCnpj lerResposta(const QByteArray& json, bool removerEspacosDuplos);

private:
    QString url_;
    long timeoutSegundos_;
};
