#pragma once
// PIX charges: the static BR Code (the EMV "copia e cola" text the central
// bank's PIX rules define) and its QR code. Pure functions; the QR picture
// comes from libqrencode.
#include "Decimal.h"

#include <QImage>
#include <QString>
#include <optional>

namespace Pix {

enum class TipoChave { Cpf, Cnpj, Email, Telefone, Aleatoria };

// A key as it goes into the payload: CPF/CNPJ as digits, e-mail in lower
// case, phone as +55 with area code, random key as a lower-case UUID.
struct Chave {
    TipoChave tipo;
    QString valor;
};

// The key as typed (masks and blanks allowed) when it is a valid key of one
// of the five kinds; otherwise nothing. Eleven digits are a CPF: a phone
// must be typed with its +55.
std::optional<Chave> validaChave(const QString& digitada);
QString nomeTipo(TipoChave t);

// Only the characters the payload carries (letters without accents, digits,
// blank and a few signs), upper case, blanks collapsed, cut to at most
// maximo characters.
QString textoPermitido(const QString& s, int maximo);

struct Cobranca {
    QString chave;    // as typed; validated by payload()
    QString nome;     // merchant name, cut to 25
    QString cidade;   // merchant city, cut to 15
    std::optional<Decimal> valor;  // none or zero: the payer types it
    QString txid;     // letters and digits, up to 25; empty gives "***"
};

// The payload, or an empty text with *erro set when the charge cannot be
// built (invalid key, no name or city, amount out of range).
QString payload(const Cobranca& c, QString* erro = nullptr);

// CRC16-CCITT-FALSE (polynomial 0x1021, initial 0xFFFF) of the bytes.
quint16 crc16(const QByteArray& dados);

// The identifier of a settlement or receivable as a txid: letters and
// digits only, at most 25.
QString txid(const QString& prefixo, qint64 numero);

// The QR code of the text, each module escala pixels, with the quiet zone of
// four modules the readers need. A null image when the text does not fit.
QImage qrCode(const QString& texto, int escala = 6);

}  // namespace Pix
