/*
 * Encodes EAN-13 and Code 128 as module strings. For EAN-13, digitoEan13 and ean13Valido gate
 * modulosEan13, which lays out the guards and the digit patterns. Code 128 is a pipeline:
 * trechos128 cuts the text into B and C runs, valores128 turns the runs into symbol values with
 * start, switch and check values, and modulos128 expands those values into bars and spaces.
 * modulosCode128 chains the three steps.
 */
#include "CodigoBarras.h"

#include <array>

namespace barras {
namespace {

bool soDigitos(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    // An empty view passes the loop untouched, so it is rejected here.
    return !s.isEmpty();
}

// EAN-13: L, G and R patterns of each digit; the first digit picks the L/G
// parity of the left half.
constexpr std::array<const char*, 10> kL = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                            "0110001", "0101111", "0111011", "0110111", "0001011"};
constexpr std::array<const char*, 10> kG = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                            "0111001", "0000101", "0010001", "0001001", "0010111"};
constexpr std::array<const char*, 10> kR = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                            "1001110", "1010000", "1000100", "1001000", "1110100"};
constexpr std::array<const char*, 10> kParidade = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                                   "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};

// Code 128 bar/space widths of the values 0..106 (106 is the stop without its final bar).
constexpr std::array<const char*, 107> k128 = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "233111"};
constexpr int kStartB = 104, kStartC = 105, kCodeB = 100, kCodeC = 99, kStop = 106;

// The length of the run of ASCII digits that starts at index i; 0 when s[i] is not a digit or i is
// at the end.
int digitosDesde(QStringView s, qsizetype i)
{
    int n = 0;
    while (i + n < s.size() && s[i + n] >= u'0' && s[i + n] <= u'9')
        ++n;
    return n;
}
}  // namespace

std::optional<int> digitoEan13(QStringView codigo)
{
    if ((codigo.size() != 12 && codigo.size() != 13) || !soDigitos(codigo))
        return std::nullopt;
    int soma = 0;
    for (int i = 0; i < 12; ++i)
        soma += (codigo[i].unicode() - u'0') * (i % 2 ? 3 : 1);
    // Digits at even indexes weigh 1 and odd ones weigh 3. For 123456789012 the sum is 92, so the
    // check digit is (10 - 2) % 10 = 8. The outer % 10 turns a sum ending in 0 into 0 rather than
    // 10.
    return (10 - soma % 10) % 10;
}

bool ean13Valido(QStringView codigo)
{
    const auto d = digitoEan13(codigo);
    // digitoEan13 also accepts 12 digits, so the size test here is what demands the 13th digit,
    // which is compared by its numeric value.
    return codigo.size() == 13 && d && codigo[12].unicode() - u'0' == *d;
}

QString modulosEan13(QStringView codigo)
{
    if (!ean13Valido(codigo))
        return {};
    auto dig = [&](int i) { return codigo[i].unicode() - u'0'; };
    // The first digit has no bars of its own; it only chooses L or G for each of the next six
    // digits.
    const char* paridade = kParidade[dig(0)];
    // Start guard, six left digits of 7 modules, centre guard, six right digits in R, end guard: 3
    // + 42 + 5 + 42 + 3 = 95 modules.
    QString m = QStringLiteral("101");
    for (int i = 1; i <= 6; ++i)
        m += QLatin1String(paridade[i - 1] == 'L' ? kL[dig(i)] : kG[dig(i)]);
    m += QStringLiteral("01010");
    for (int i = 7; i <= 12; ++i)
        m += QLatin1String(kR[dig(i)]);
    m += QStringLiteral("101");
    return m;
}

std::optional<std::vector<Trecho128>> trechos128(QStringView dados)
{
    if (dados.isEmpty())
        return std::nullopt;
    for (QChar c : dados)
        if (c.unicode() < 32 || c.unicode() > 126)
            return std::nullopt;
    std::vector<Trecho128> t;
    // Appends to the last run when it has the same set, so consecutive B pieces (letters, short
    // digit runs) become one run.
    auto juntar = [&t](char conjunto, QStringView s) {
        if (t.empty() || t.back().conjunto != conjunto)
            t.push_back({conjunto, QString()});
        t.back().dados += s;
    };
    qsizetype i = 0;
    while (i < dados.size()) {
        const int n = digitosDesde(dados, i);
        // Set C halves the width of digits; a switch costs one symbol, so it
        // pays from 4 digits at either end of the data and from 6 between letters.
        const bool naPonta = i == 0 || i + n == dados.size();
        // The second test puts data made only of an even number of digits wholly in C, even when
        // it is shorter than 4; for example "12" becomes one C run.
        if (n >= (naPonta ? 4 : 6) || (n == dados.size() && n % 2 == 0)) {
            // An odd run keeps one digit in B: the last one at the start of the
            // data (B follows anyway), the first one elsewhere.
            qsizetype inicio = i;
            if (n % 2) {
                // Examples: "12345" becomes C "1234" and B "5"; "AB12345" becomes B "AB1" (the 1
                // joins the preceding B) and C "2345".
                if (i == 0) {
                    juntar('C', dados.mid(0, n - 1));
                    juntar('B', dados.mid(n - 1, 1));
                    i += n;
                    continue;
                }
                juntar('B', dados.mid(i, 1));
                inicio = i + 1;
            }
            juntar('C', dados.mid(inicio, i + n - inicio));
            i += n;
        } else {
            // A digit run too short for C goes to B whole; a non-digit advances one character.
            const qsizetype fim = n > 0 ? i + n : i + 1;
            juntar('B', dados.mid(i, fim - i));
            i = fim;
        }
    }
    return t;
}

std::vector<int> valores128(const std::vector<Trecho128>& trechos)
{
    std::vector<int> v;
    for (const Trecho128& tr : trechos) {
        // The first run picks the start code of its set; each later run begins with a switch to
        // its set.
        if (v.empty())
            v.push_back(tr.conjunto == 'C' ? kStartC : kStartB);
        else
            v.push_back(tr.conjunto == 'C' ? kCodeC : kCodeB);
        if (tr.conjunto == 'C')
            for (qsizetype i = 0; i + 1 < tr.dados.size(); i += 2)
                v.push_back((tr.dados[i].unicode() - u'0') * 10 + (tr.dados[i + 1].unicode() - u'0'));
        else
            for (QChar c : tr.dados)
                v.push_back(c.unicode() - 32);
    }
    if (v.empty())
        return v;
    int soma = v[0];
    for (size_t i = 1; i < v.size(); ++i)
        soma += int(i) * v[i];
    // The start value weighs 1 and each later value weighs its position. For "AB1234" the values
    // 104, 33, 34, 99, 12, 34 sum to 104 + 33 + 68 + 297 + 48 + 170 = 720, and 720 % 103 = 102.
    v.push_back(soma % 103);
    return v;
}

QString modulos128(const std::vector<int>& valores)
{
    QString m;
    auto larguras = [&m](const char* w) {
        bool barra = true;
        // Each width string alternates bar and space, starting with a bar; each digit is a width
        // in modules.
        for (const char* p = w; *p; ++p, barra = !barra)
            m += QString(*p - '0', barra ? u'1' : u'0');
    };
    for (int v : valores)
        larguras(k128[v]);
    larguras(k128[kStop]);
    m += QStringLiteral("11");  // the stop's final bar
    return m;
}

QString modulosCode128(QStringView dados)
{
    const auto t = trechos128(dados);
    return t ? modulos128(valores128(*t)) : QString();
}

}  // namespace barras
