#pragma once
// Every statement of the printing screens: the product a tag is printed for,
// the pieces of an order or of a reseller's bag.

#include "Db.h"
#include "Etiqueta.h"

#include <optional>
#include <utility>
#include <vector>

class PrintingStore {
public:
    explicit PrintingStore(Db& db) : db_(db) {}

    // The product by its internal code or, failing that, by its bar code (a
    // scanner types the bar code); nullopt when neither finds one. `atacado`
    // puts the wholesale price on the tag instead of the retail one.
    std::optional<DadosEtiqueta> produto(const QString& codigo, bool atacado);

    // One tag per piece of an order: its products with the quantity sold
    // (returns, with a negative quantity, are left out), in the order typed.
    std::vector<std::pair<DadosEtiqueta, Decimal>> itensDoPedido(qint64 numped, bool atacado);

    // One tag per piece still in a reseller's bag (sent, less what came back
    // and what was settled), in the order the bag was filled.
    std::vector<std::pair<DadosEtiqueta, Decimal>> itensDaMaleta(qint64 codmaleta, bool atacado);

private:
    Db& db_;
};
