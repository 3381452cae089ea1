#pragma once
// The statements of an order's printed documents. A printout writes
// nothing: it reads the order's header once (totals, payment form,
// currency, seller, creator, customer) and its items once (weights joined
// in), however many pages and documents follow.

#include "Db.h"

class DocumentosStore {
public:
    explicit DocumentosStore(Db& db) : db_(db) {}

    // The order with its customer, payment form, currency, seller and the
    // name of the user who typed it; empty when the order does not exist.
    Row cabecalho(qint64 numped);
    // The items with their products, by description or in the order typed.
    Rows itens(qint64 numped, bool porDescricao);
    // The payment plan (tipo 1): the down payments first, then the
    // instalments by due date.
    Rows formasPagamento(qint64 numped);
    // The production matrix summed by item, colour, print and size.
    Rows grade(qint64 numped);
    // The branch's parameters as they are now (which documents, their
    // header, the items' order): another workstation may have changed them
    // since login. Empty when the branch has none.
    Row parametros(int codfilial);
    // The branch's PIX receiver (pixchave, pixnome, pixcidade); empty when
    // the branch charges no PIX.
    Row recebedorPix(int codfilial);

private:
    Db& db_;
};
