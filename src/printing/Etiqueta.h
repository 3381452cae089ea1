#pragma once
// A tag as a list of placed items (texts and one barcode, in printer dots),
// built once from the product and the profile and then rendered three ways:
// ZPL, EPL and the on-screen preview, so the preview shows what is sent.

#include "Decimal.h"
#include "PerfilImpressora.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>
#include <vector>

enum class Simbologia { Ean13, Code128 };

struct TextoEtiqueta {
    int x = 0, y = 0;
    int altura = 16;  // dots; one of the heights the EPL fonts print exactly
    QString texto;
};

struct BarrasEtiqueta {
    int x = 0, y = 0;
    int altura = 40;  // bars only, the digits below come on top of it
    int modulo = 2;   // narrow bar, dots
    Simbologia simbologia = Simbologia::Code128;
    QString dados;    // EAN-13: 13 digits with the check digit
};

struct Etiqueta {
    int largura = 0, altura = 0, gap = 0;  // dots
    std::vector<TextoEtiqueta> textos;
    std::optional<BarrasEtiqueta> barras;
};

// What a tag shows of a product.
struct DadosEtiqueta {
    qint64 codprod = 0;
    QString referencia, descricao;
    Decimal preco;
    QString ean13;  // cadprod.ean13: a real EAN-13 or the shop's own bar code
};

namespace etiquetas {

// The code in the barcode: the EAN-13 when the product has a valid one, the
// shop's own bar code (what the sales screen finds on a scan) else, and the
// internal product code when there is none.
std::pair<Simbologia, QString> codigo(const DadosEtiqueta& d);
// Height of the digits printed below the bars.
int alturaLegenda(const BarrasEtiqueta& b);
// Width of the bars without quiet zones, dots.
int larguraBarras(const BarrasEtiqueta& b);

Etiqueta montar(const DadosEtiqueta& d, const PerfilImpressora& p);

// The job for `quantidade` copies of the tag.
QByteArray zpl(const Etiqueta& e, const PerfilImpressora& p, int quantidade);
QByteArray epl(const Etiqueta& e, const PerfilImpressora& p, int quantidade);
// One dot, one pixel: white label, black print.
QImage previa(const Etiqueta& e);

}  // namespace etiquetas
