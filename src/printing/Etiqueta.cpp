#include "Etiqueta.h"

#include "CodigoBarras.h"
#include "Formato.h"

#include <QFont>
#include <QPainter>
#include <algorithm>

namespace etiquetas {
namespace {

// Heights that EPL's fonts 2, 3 and 4 print exactly (alone or doubled).
constexpr int kAlturas[] = {16, 20, 24, 32, 40, 48};
int alturaPermitida(int maxima)
{
    int h = kAlturas[0];
    for (int a : kAlturas)
        if (a <= maxima)
            h = a;
    return h;
}
// Character width of the fonts, as a fraction of the height: both printers'
// fonts stay under it, so a text cut to it never runs into its neighbour.
int caberEm(int largura, int altura) { return std::max(1, largura * 5 / (altura * 3)); }

// Cut to the room there is, at a blank when one is near: "CORRENTE VENEZIANA 4" would misname the piece.
QString cortar(const QString& s, int largura, int altura)
{
    const int n = caberEm(largura, altura);
    const QString t = s.trimmed();
    if (t.size() <= n)
        return t;
    const qsizetype esp = t.lastIndexOf(u' ', n);
    return (esp >= n / 2 ? t.left(esp) : t.left(n)).trimmed();
}

QString modulos(const BarrasEtiqueta& b)
{
    return b.simbologia == Simbologia::Ean13 ? barras::modulosEan13(b.dados) : barras::modulosCode128(b.dados);
}

// The widest bars (up to 3 dots a module) that fit with their quiet zones.
BarrasEtiqueta barrasNaArea(Simbologia s, const QString& dados, int x, int y, int largura, int altura)
{
    BarrasEtiqueta b;
    b.simbologia = s;
    b.dados = dados;
    const int mods = modulos(b).size() + 20;
    b.modulo = std::clamp(largura / std::max(1, mods), 1, 3);
    b.x = x + (largura - larguraBarras(b)) / 2;
    b.y = y;
    b.altura = std::max(16, altura - alturaLegenda(b));
    return b;
}

QString preco(Decimal v) { return QStringLiteral("R$ ") + FormatFloat(QStringLiteral("#,##0.00"), v); }
}  // namespace

std::pair<Simbologia, QString> codigo(const DadosEtiqueta& d)
{
    const QString ean = d.ean13.trimmed();
    if (barras::ean13Valido(ean))
        return {Simbologia::Ean13, ean};
    if (!ean.isEmpty() && barras::trechos128(ean))
        return {Simbologia::Code128, ean};
    return {Simbologia::Code128, QString::number(d.codprod)};
}

int alturaLegenda(const BarrasEtiqueta& b) { return 16 + 4; }

int larguraBarras(const BarrasEtiqueta& b) { return int(modulos(b).size()) * b.modulo; }

Etiqueta montar(const DadosEtiqueta& d, const PerfilImpressora& p)
{
    Etiqueta e;
    e.largura = p.larguraMm * p.pontosPorMm;
    e.altura = p.alturaMm * p.pontosPorMm;
    e.gap = p.gapMm * p.pontosPorMm;
    const auto [simb, dados] = codigo(d);
    const int m = std::max(4, p.pontosPorMm);  // margin, about 1 mm
    if (p.modelo == u"retangular") {
        // Description, reference and price on top, the barcode under them.
        const int h1 = alturaPermitida(e.altura / 9), h2 = alturaPermitida(e.altura / 6);
        const int w = e.largura - 2 * m;
        int y = m;
        e.textos.push_back({m, y, h1, cortar(d.descricao, w, h1)});
        y += h1 + 2;
        e.textos.push_back({m, y, h1, cortar(d.referencia, w, h1)});
        y += h1 + 2;
        if (!d.preco.isZero())  // a raw material has no price to show
            e.textos.push_back({m, y, h2, cortar(preco(d.preco), w, h2)});
        y += h2 + 4;
        e.barras = barrasNaArea(simb, dados, 0, y, e.largura, e.altura - y - m);
    } else {
        // "Borboleta": two wings around the tail that goes round the piece;
        // the left wing shows reference and price, the right one the barcode.
        const int cauda = e.largura / 6;
        const int asa = (e.largura - cauda) / 2;
        const int h = alturaPermitida((e.altura - 2 * m) / 3);
        const int hd = alturaPermitida(h - 4);  // the description is the longest text: a size smaller
        const int w = asa - 2 * m;
        int y = m;
        e.textos.push_back({m, y, h, cortar(d.referencia, w, h)});
        y += h + 1;
        e.textos.push_back({m, y, hd, cortar(d.descricao, w, hd)});
        y += hd + 1;
        if (!d.preco.isZero())
            e.textos.push_back({m, y, h, cortar(preco(d.preco), w, h)});
        e.barras = barrasNaArea(simb, dados, asa + cauda, m / 2, asa, e.altura - m);
    }
    // The profile's offsets move everything; nothing moves off the label's edge.
    for (TextoEtiqueta& t : e.textos) {
        t.x = std::max(0, t.x + p.deslocX);
        t.y = std::max(0, t.y + p.deslocY);
    }
    if (e.barras) {
        e.barras->x = std::max(0, e.barras->x + p.deslocX);
        e.barras->y = std::max(0, e.barras->y + p.deslocY);
    }
    return e;
}

// ---------------------------------------------------------------- ZPL

namespace {
// ^FH lets any byte be written as _XX: the field can then hold ^, ~ and _.
QByteArray campoZpl(const QString& texto)
{
    QByteArray r;
    for (char c : texto.toUtf8()) {
        if (c == '^' || c == '~' || c == '_')
            r += '_' + QByteArray::number(uchar(c), 16).toUpper();
        else
            r += c;
    }
    return r;
}

// ^BC in mode N with the program's own code sets: >; starts C, >: starts B,
// >5 and >6 switch to C and B; '>' itself is "><".
QByteArray dados128Zpl(const QString& dados)
{
    QByteArray r;
    const auto t = barras::trechos128(dados);
    if (!t)
        return r;
    bool primeiro = true;
    for (const barras::Trecho128& tr : *t) {
        r += primeiro ? (tr.conjunto == 'C' ? ">;" : ">:") : (tr.conjunto == 'C' ? ">5" : ">6");
        primeiro = false;
        QString d = tr.dados;
        if (tr.conjunto == 'B')
            d.replace(u'>', QStringLiteral("><"));
        r += campoZpl(d);
    }
    return r;
}
}  // namespace

QByteArray zpl(const Etiqueta& e, const PerfilImpressora& p, int quantidade)
{
    QByteArray z;
    auto n = [](int v) { return QByteArray::number(v); };
    z += "^XA\n^CI28\n";  // UTF-8 fields
    z += "^PW" + n(e.largura) + "\n^LL" + n(e.altura) + "\n^LH0,0\n";
    z += "~SD" + QByteArray::number(p.escurecimento).rightJustified(2, '0') + "\n";
    for (const TextoEtiqueta& t : e.textos)
        z += "^FO" + n(t.x) + "," + n(t.y) + "^A0N," + n(t.altura) + "," + n(t.altura) + "^FH^FD" + campoZpl(t.texto) + "^FS\n";
    if (e.barras) {
        const BarrasEtiqueta& b = *e.barras;
        z += "^FO" + n(b.x) + "," + n(b.y) + "^BY" + n(b.modulo);
        if (b.simbologia == Simbologia::Ean13)
            z += "^BEN," + n(b.altura) + ",Y,N^FD" + b.dados.left(12).toLatin1() + "^FS\n";
        else
            z += "^BCN," + n(b.altura) + ",Y,N,N^FH^FD" + dados128Zpl(b.dados) + "^FS\n";
    }
    z += "^PQ" + n(std::max(1, quantidade)) + "\n^XZ\n";
    return z;
}

// ---------------------------------------------------------------- EPL

namespace {
// Windows-1252 for the fields (I8,A); what it lacks becomes '?'.
QByteArray campoEpl(const QString& texto)
{
    QByteArray r;
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        char b = u < 256 && (u >= 0xA0 || (u >= 32 && u < 127)) ? char(u) : '?';
        if (b == '"' || b == '\\')
            r += '\\';
        r += b;
    }
    return r;
}

// Font and multiplier that give the height exactly.
QByteArray fonteEpl(int altura)
{
    switch (altura) {
    case 16: return "2,1,1";
    case 20: return "3,1,1";
    case 24: return "4,1,1";
    case 32: return "2,2,2";
    case 40: return "3,2,2";
    default: return "4,2,2";
    }
}
}  // namespace

QByteArray epl(const Etiqueta& e, const PerfilImpressora& p, int quantidade)
{
    QByteArray z;
    auto n = [](int v) { return QByteArray::number(v); };
    z += "\nN\nI8,A,001\n";
    z += "q" + n(e.largura) + "\nQ" + n(e.altura) + "," + n(e.gap) + "\n";
    z += "D" + n(std::clamp(p.escurecimento / 2, 0, 15)) + "\n";
    for (const TextoEtiqueta& t : e.textos)
        z += "A" + n(t.x) + "," + n(t.y) + ",0," + fonteEpl(t.altura) + ",N,\"" + campoEpl(t.texto) + "\"\n";
    if (e.barras) {
        const BarrasEtiqueta& b = *e.barras;
        const bool ean = b.simbologia == Simbologia::Ean13;
        z += "B" + n(b.x) + "," + n(b.y) + ",0," + (ean ? "E30" : "1") + "," + n(b.modulo) + "," + n(b.modulo) + ","
             + n(b.altura) + ",B,\"" + campoEpl(ean ? b.dados.left(12) : b.dados) + "\"\n";
    }
    z += "P" + n(std::max(1, quantidade)) + "\n";
    return z;
}

// ---------------------------------------------------------------- preview

QImage previa(const Etiqueta& e)
{
    QImage img(std::max(1, e.largura), std::max(1, e.altura), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter pt(&img);
    pt.setPen(Qt::black);
    auto fonte = [](int altura) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(std::max(6, altura * 3 / 4));  // cap height close to the printers' glyphs
        return f;
    };
    for (const TextoEtiqueta& t : e.textos) {
        pt.setFont(fonte(t.altura));
        pt.drawText(QRect(t.x, t.y, e.largura - t.x, t.altura), Qt::AlignLeft | Qt::AlignTop, t.texto);
    }
    if (e.barras) {
        const BarrasEtiqueta& b = *e.barras;
        const QString m = modulos(b);
        for (int i = 0; i < m.size(); ++i)
            if (m[i] == u'1')
                pt.fillRect(b.x + i * b.modulo, b.y, b.modulo, b.altura, Qt::black);
        pt.setFont(fonte(16));
        pt.drawText(QRect(b.x, b.y + b.altura + 2, larguraBarras(b), 18), Qt::AlignHCenter | Qt::AlignTop, b.dados);
    }
    return img;
}

}  // namespace etiquetas
