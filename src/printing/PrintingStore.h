#pragma once
// Every statement of the printing screens: the product a tag is printed for.

#include "Db.h"
#include "Etiqueta.h"

#include <optional>

class PrintingStore {
public:
    explicit PrintingStore(Db& db) : db_(db) {}

    // The product by its internal code or, failing that, by its bar code (a
    // scanner types the bar code); nullopt when neither finds one. `atacado`
    // puts the wholesale price on the tag instead of the retail one.
    std::optional<DadosEtiqueta> produto(const QString& codigo, bool atacado);

private:
    Db& db_;
};
