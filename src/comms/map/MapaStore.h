#pragma once
// The addresses the map screens route between: the logged branch and a customer.

#include "Db.h"

#include <QString>
#include <optional>

struct EnderecoMapa {
    QString nome;      // fantasia of the branch, cliente of the customer
    QString endereco;  // ready for the geocoder; empty when nothing is filled
    QString cidadeUf;  // "city, UF"
};

// "street, number, district, city, UF" without the parts left blank.
QString JuntarEndereco(const Row& r);

class MapaStore {
public:
    explicit MapaStore(Db& db) : db_(db) {}
    std::optional<EnderecoMapa> empresa(qint64 codempresa);
    std::optional<EnderecoMapa> cliente(qint64 codcli);

private:
    Db& db_;
};
