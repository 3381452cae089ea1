#pragma once
// Copying a product into a new row ("Duplicar Cadastro"). The copy takes the
// product's descriptive, fiscal, vehicle and pricing columns; what is unique
// or belongs to the original (reference, barcode, photo, stock) stays empty.

#include "Db.h"
#include "IndiceTabela.h"

class DuplicacaoProduto {
public:
    // The search answers from the products' index while it is ready (indice
    // may be null); from the server otherwise.
    explicit DuplicacaoProduto(Db& db, IndiceTabela* indice = nullptr) : db_(db), indice_(indice) {}

    // Products whose description starts with the text, by description:
    // codprod, referencia, descricao, qtestoque; at most limite rows.
    Rows pesquisar(const QString& inicio, int limite);
    qint64 contar(const QString& inicio);
    // Inserts the copy and answers its code; 0 when the product is no longer
    // there. Throws DbError; nothing is copied then.
    int duplicar(int codprod);

    // The columns copied, in their order (those the table has).
    static const QStringList& colunas();

private:
    Db& db_;
    IndiceTabela* indice_;
};
