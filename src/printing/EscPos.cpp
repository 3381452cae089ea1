/*
 * Builds ESC/POS byte streams. Text is mapped to a single-byte code page, lines are wrapped to the
 * roll's columns, and a logo becomes a raster image. recibo chains these with alignment, bold,
 * Code 128 and QR commands into one job that ends in a cut. The same code-page name drives both
 * the ESC t selection and codificar, so the printer reads the bytes in the page they were encoded
 * for.
 */
#include "EscPos.h"

#include "CodigoBarras.h"

#include <QHash>
#include <algorithm>

namespace escpos {
namespace {
// Code page 860 (Portuguese), 0x80..0xAF: the letters our texts use.
const QString kCp860 = QStringLiteral("ÇüéâãàÁçêÊèÍÔìÃÂÉÀÈôõòÚùÌÕÜ¢£Ù₧ÓáíóúñÑªº¿Ò¬½¼¡«»");

// Built once on first use: each character of kCp860 maps to 0x80 plus its position in the string,
// and two more characters are added outside that range.
const QHash<char16_t, char>& tabela860()
{
    static const QHash<char16_t, char> t = [] {
        QHash<char16_t, char> h;
        for (int i = 0; i < kCp860.size(); ++i)
            h.insert(kCp860[i].unicode(), char(0x80 + i));
        h.insert(u'°', char(0xF8));
        h.insert(u'·', char(0xFA));
        return h;
    }();
    return t;
}

constexpr int ESC = 0x1B, GS = 0x1D;
constexpr char LF = 0x0A;

// Each int becomes one byte, so callers pass counts already split into low and high bytes.
QByteArray cmd(std::initializer_list<int> bytes)
{
    QByteArray r;
    for (int b : bytes)
        r += char(b);
    return r;
}
}  // namespace

int numeroCodePage(const QString& codePage) { return codePage == u"WPC1252" ? 16 : 3; }

QByteArray codificar(const QString& texto, const QString& codePage)
{
    const bool w1252 = codePage == u"WPC1252";
    QByteArray r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (u >= 32 && u < 127)
            r += char(u);
        else if (w1252 && u >= 0xA0 && u <= 0xFF)
            r += char(u);  // 1252 is Latin-1 there
        else if (!w1252 && tabela860().contains(u))
            r += tabela860().value(u);
        else
            r += '?';
    }
    return r;
}

QStringList ajustar(const QStringList& linhas, int colunas)
{
    QStringList r;
    for (QString l : linhas) {
        while (l.endsWith(u' '))
            l.chop(1);
        for (;;) {
            // An empty or all-blank line is kept as an empty line, so blank lines in the receipt
            // survive.
            if (l.size() <= colunas) {
                r << l;
                break;
            }
            // Break at a blank in the line's second half, else where it must.
            qsizetype corte = l.lastIndexOf(u' ', colunas);
            // At 10 columns, "ABCD EFGHIJKL" has its blank at 4, below 10/2, so it is cut hard
            // into "ABCD EFGHI" and "JKL". "ABCDEF GHIJKL" has its blank at 6, so it becomes
            // "ABCDEF" and "GHIJKL".
            if (corte < colunas / 2)
                corte = colunas;
            QString parte = l.left(corte);
            while (parte.endsWith(u' '))
                parte.chop(1);
            r << parte;
            l = l.mid(corte);
            while (l.startsWith(u' '))
                l.remove(0, 1);
            if (l.isEmpty())
                break;
        }
    }
    return r;
}

int pontosPorLinha(int colunas) { return colunas * 12; }

QByteArray raster(const QImage& imagem, int maxPontos)
{
    if (imagem.isNull() || maxPontos < 8)
        return {};
    QImage img = imagem.convertToFormat(QImage::Format_ARGB32);
    // Only a picture that is too wide or too tall is scaled; a smaller one prints at its own size
    // and is never enlarged.
    if (img.width() > maxPontos || img.height() > 255)
        img = img.scaled(std::min(img.width(), maxPontos), std::min(img.height(), 255), Qt::KeepAspectRatio,
                         Qt::SmoothTransformation);
    const int w = img.width(), h = img.height();
    // Rows are padded to whole bytes: a 385-dot width needs 49 bytes, and the last byte holds one
    // dot in its high bit.
    const int bytesLinha = (w + 7) / 8;
    // Width in bytes and height in dots are sent low byte first; the 255-row cap keeps the
    // height's high byte at zero.
    QByteArray b = cmd({GS, 'v', '0', 0, bytesLinha % 256, bytesLinha / 256, h % 256, h / 256});
    for (int y = 0; y < h; ++y) {
        const QRgb* linha = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int xb = 0; xb < bytesLinha; ++xb) {
            int byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = xb * 8 + bit;
                if (x < w && qAlpha(linha[x]) >= 128 && qGray(linha[x]) < 128)
                    byte |= 0x80 >> bit;
            }
            b += char(byte);
        }
    }
    return b;
}

QByteArray recibo(const Recibo& rc, int colunas, const QString& codePage)
{
    QByteArray b;
    b += cmd({ESC, '@'});                                        // initialise
    b += cmd({ESC, 't', numeroCodePage(codePage)});         // code page
    // The logo is centred, and alignment goes back to left afterwards, as after each centred block
    // below.
    if (const QByteArray logo = raster(rc.logo, pontosPorLinha(colunas)); !logo.isEmpty())
        b += cmd({ESC, 'a', 1}) + logo + LF + cmd({ESC, 'a', 0});
    if (!rc.titulo.isEmpty()) {
        b += cmd({ESC, 'a', 1}) + cmd({ESC, 'E', 1});        // centred, bold
        for (const QString& l : ajustar({rc.titulo}, colunas))
            b += codificar(l, codePage) + LF;
        b += cmd({ESC, 'E', 0}) + cmd({ESC, 'a', 0});
    }
    for (const QString& l : ajustar(rc.linhas, colunas))
        b += codificar(l, codePage) + LF;
    const auto trechos = barras::trechos128(rc.numero);
    if (trechos) {
        // GS k 73: Code 128 with the code sets spelled out ({B, {C).
        QByteArray d;
        for (const barras::Trecho128& t : *trechos) {
            d += t.conjunto == 'C' ? "{C" : "{B";
            // In set C each digit pair is sent as one byte of its value, so "42" becomes 42. In
            // set B a literal '{' is doubled, so the printer does not read it as a set switch.
            if (t.conjunto == 'C') {
                for (qsizetype i = 0; i + 1 < t.dados.size(); i += 2)
                    d += char((t.dados[i].unicode() - u'0') * 10 + (t.dados[i + 1].unicode() - u'0'));
            } else {
                QString s = t.dados;
                s.replace(u'{', QStringLiteral("{{"));
                d += s.toLatin1();
            }
        }
        b += cmd({ESC, 'a', 1});
        b += cmd({GS, 'h', 60}) + cmd({GS, 'w', 2}) + cmd({GS, 'H', 2});
        b += cmd({GS, 'k', 73, int(d.size())}) + d + LF;
        b += cmd({ESC, 'a', 0});
    }
    if (!rc.pix.isEmpty()) {
        // GS ( k: model 2, module 6 dots, correction M, store, print.
        const QByteArray dados = rc.pix.toUtf8();
        // The store command's length counts the payload plus the three command bytes after the
        // length, low byte first: a 200-byte payload gives 203, sent as 203 and 0.
        const int n = int(dados.size()) + 3;
        b += cmd({ESC, 'a', 1});
        b += cmd({GS, '(', 'k', 4, 0, 49, 65, 50, 0});
        b += cmd({GS, '(', 'k', 3, 0, 49, 67, 6});
        b += cmd({GS, '(', 'k', 3, 0, 49, 69, 49});
        b += cmd({GS, '(', 'k', n % 256, n / 256, 49, 80, 48}) + dados;
        b += cmd({GS, '(', 'k', 3, 0, 49, 81, 48});
        b += LF;
        b += cmd({ESC, 'a', 0});
    }
    b += cmd({ESC, 'd', 4});      // feed past the cutter
    b += cmd({GS, 'V', 66, 0});   // partial cut
    return b;
}

}  // namespace escpos
