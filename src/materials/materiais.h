#pragma once
// Pure rules of the material flow: typed quantities and what is still at a
// workshop.

#include "Decimal.h"

#include <QString>
#include <optional>

// A quantity as the user types it ("3", "2,5", "1.234,5"): above zero, at
// most four decimal places as typed (the columns' scale), within what the
// DECIMAL(15,4) quantity columns hold. nullopt for anything else.
std::optional<Decimal> LerQuantidade(const QString& typed);

// The message for a quantity box that does not hold a valid quantity; the
// field is named by its caption without the colon ("Quantidade Enviada").
QString MensagemQuantidade(const QString& campo);
// Why a typed quantity is refused: beyond what the quantity columns hold
// (DECIMAL(15,4)), or not a quantity at all.
QString MensagemQuantidadeInvalida(const QString& campo, const QString& typed);

// What is still at the workshop of a shipment: sent − returned − lost.
// A shipment row keeps what was sent as a negative qt.
Decimal Pendente(Decimal qtEnvio, Decimal retornada, Decimal perda);
