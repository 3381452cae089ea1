#pragma once
// The pure rules of repricing: a product's new price from the change of each
// component of its cost, and the rounding of the result.
//
// The product's indices (indouro, indbanho, indmaodeobra) are the shares of
// gold, plating and labour in its price, so
//   new = old × (1 + indouro × Δgold + indbanho × Δplating + indmaodeobra × Δlabour)
// with each Δ a fraction (0,05 is 5 %).

#include "Decimal.h"

#include <QString>
#include <optional>

namespace reajuste {

// Every rule goes to the nearest price it allows, halves upwards, and never
// below its smallest positive price (0,01; 0,90; 0,99; 0,50): a repriced
// product is never given away.
enum class Arredondamento {
    Centavo,   // 2 places
    Final90,   // ends in ,90
    Final99,   // ends in ,99
    Meio,      // a multiple of 0,50
};
// The code stored with a batch ("CENTAVO", "90", "99", "050") and back.
QString codigo(Arredondamento a);
std::optional<Arredondamento> deCodigo(QStringView codigo);
// The caption of the rule's choice.
QString nome(Arredondamento a);

Decimal arredondar(Decimal preco, Arredondamento a);

struct Variacao {
    Decimal ouro, banho, maoDeObra;  // fractions
};

struct Indices {
    Decimal ouro, banho, maoDeObra;
    bool zerados() const { return ouro.isZero() && banho.isZero() && maoDeObra.isZero(); }
};

enum class Situacao {
    Reajustado,  // novo holds the new price (it may equal the old one)
    SemIndices,  // all three indices zero: left alone, counted apart
    SemPreco,    // no price (null or zero) in this column: nothing to follow
    Negativo,    // the change would bring the price to zero or below: left alone
    Excessivo,   // the new price would not fit a price column: left alone
};

struct Calculo {
    Situacao situacao;
    Decimal novo;  // the old price unless Reajustado
};

Calculo novoPreco(std::optional<Decimal> antigo, const Indices& ind, const Variacao& v, Arredondamento a);

// The change between two quotations as a fraction (atual / anterior − 1);
// none when the previous one is not positive.
std::optional<Decimal> variacaoEntre(Decimal anterior, Decimal atual);

// The number of products of a batch's next chunk. A sale at another
// workstation that needs a product of the chunk waits for the chunk's whole
// transaction, so chunks are sized by time: as many as the last chunk's pace
// (atual products in decorridoMs) fits in alvoMs, never more than twice the
// last one (one quick chunk proves little), within [minimo, maximo]
// (maximo wins when they cross).
int proximoBloco(int atual, qint64 decorridoMs, int alvoMs, int minimo, int maximo);

}  // namespace reajuste
