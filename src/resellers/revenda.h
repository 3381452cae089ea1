#pragma once
// The pure rules of reseller bags: commission tiers, the settlement's
// arithmetic, instalments and the refusals of a new bag. No SQL here.

#include "Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace revenda {

// A tier: up to `limite` sold (inclusive), `percentual` of commission; no
// limit is the tier above every other.
struct Faixa {
    std::optional<Decimal> limite;
    Decimal percentual;
};

// The rate of the tier the sold value reaches; that rate applies to the whole
// sold value. Tiers may come in any order. Without tiers the rate is zero;
// above the last limit with no open tier, the last tier's rate.
Decimal TaxaDaFaixa(const std::vector<Faixa>& faixas, Decimal vendido);

// Why a reseller's own table cannot be saved; empty when it can: limits
// rising, rates from 0 to 100, at most one open tier and it comes last.
QString ValidaFaixas(const std::vector<Faixa>& faixas);

// The tiers as one line of text: "até 1.000,00: 25% · acima: 35%".
QString DescreveFaixas(const std::vector<Faixa>& faixas);

// One product of a bag at settlement.
struct ItemAcerto {
    int codprod = 0;
    Decimal enviado, devolvido, perdido;  // perdido: declared lost or damaged
    Decimal punit;
};

struct Acerto {
    Decimal enviado, devolvido, baixado, vendido;  // pieces
    Decimal valorVendido;                          // two places
    Decimal percentual;                            // of the tier reached
    Decimal comissao;                              // two places
    Decimal liquido;                               // what the reseller pays
};

// How many pieces of an item count as sold: what did not come back, the lost
// ones too when the branch charges them; written off otherwise.
Decimal VendidoDoItem(const ItemAcerto& i, bool perdaComoVenda);
Decimal BaixadoDoItem(const ItemAcerto& i, bool perdaComoVenda);

Acerto CalculaAcerto(const std::vector<ItemAcerto>& itens, const std::vector<Faixa>& faixas, bool perdaComoVenda);

// Why a return cannot be counted; empty when it can. devolvidos and perdidos
// are what the screen holds already for that product.
QString RecusaDevolucao(bool produtoExiste, bool naMaleta, Decimal enviado, Decimal jaContado);

// The instalments of a total: equal parts in cents, the cents left over in
// the first one; due dates a month apart from the first.
struct Parcela {
    int numero = 0;
    Decimal valor;
    QDate vencimento;
};
std::vector<Parcela> Parcelas(Decimal total, int quantidade, QDate primeiroVencimento);

// What stands against a new bag for a reseller.
struct SituacaoRevendedora {
    bool cadastrada = false;   // has a profile with the reseller flag
    bool bloqueada = false;
    QString motivo;
    int maletasVencidas = 0;
    std::optional<Decimal> maximo;
    Decimal emAberto;          // value out in open bags
};
// Refusals that an administrator may override; "not a reseller" is never
// overridden and comes alone.
struct Recusas {
    QString definitiva;
    QStringList liberaveis;
    bool vazia() const { return definitiva.isEmpty() && liberaveis.isEmpty(); }
};
Recusas RecusasDaEmissao(const SituacaoRevendedora& s, Decimal valorNovaMaleta);

// Whole days a bag is out (never negative) and whether it is overdue.
int IdadeDias(QDate emissao, QDate hoje);
bool Vencida(QDate vencimento, QDate hoje);

}  // namespace revenda
