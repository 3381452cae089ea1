/*
 * Converts between Decimal or date values and the text Brazilian users read and type. FormatFloat
 * splits a mask into sections and picks one by sign and zero. lerMascara turns a section into a
 * Mascara (literal prefix and suffix, digit counts, grouping), and aplicar renders the absolute
 * value through it with a decimal comma and thousands points. LerNumero and LerData go the other
 * way, normalising typed text before Decimal::parse or QDate. FormatDateTime walks a format string
 * one run of the same letter at a time.
 */
#include "Formato.h"

#include <QRegularExpression>
#include <algorithm>
#include <QStringList>

namespace {

// The layout of one mask section; for "R$ #,##0.00" the prefix is "R$ ", minInt 1, minFrac and
// maxFrac 2, grouping true.
struct Mascara {
    QString prefix, suffix;
    int minInt = 0;      // '0's before the decimal point
    int minFrac = 0;     // up to the last '0' after the point
    int maxFrac = 0;     // every '0' or '#' after the point
    bool grouping = false;
};

Mascara lerMascara(const QString& section)
{
    Mascara m;
    bool inDigits = false, afterDigits = false, seenPoint = false;
    QChar quote;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        // Inside quotes every character is literal and goes to the prefix or, once the digits have
        // started, to the suffix.
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            else (inDigits || afterDigits ? m.suffix : m.prefix) += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            // A quote ends the digit run, so later placeholders are copied as literals into the
            // suffix.
            if (inDigits) { inDigits = false; afterDigits = true; }
            continue;
        }
        // A '.' or ',' belongs to the number only inside the digit run or right before a '0' or
        // '#'; in "Cód. 000" the '.' stays in the prefix.
        const bool placeholder = c == u'0' || c == u'#' || ((c == u'.' || c == u',') && (inDigits || (i + 1 < section.size() && (section.at(i + 1) == u'0' || section.at(i + 1) == u'#'))));
        // Once the run has ended, placeholders fall through to the suffix, so a section holds a
        // single number.
        if (placeholder && !afterDigits) {
            inDigits = true;
            if (c == u'.') seenPoint = true;
            else if (c == u',') { if (!seenPoint) m.grouping = true; }
            else if (!seenPoint) { if (c == u'0' || m.minInt > 0) m.minInt += (c == u'0'); }
            else { ++m.maxFrac; if (c == u'0') m.minFrac = m.maxFrac; }
            continue;
        }
        // The first literal after the digits closes the run; all later text goes to the suffix.
        if (inDigits) { inDigits = false; afterDigits = true; }
        (afterDigits ? m.suffix : m.prefix) += c;
    }
    return m;
}

QString agrupar(const QString& digits)
{
    QString r;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A point goes before each position whose distance from the end is a multiple of 3:
        // "1234567" becomes "1.234.567".
        if (i > 0 && (n - i) % 3 == 0)
            r += u'.';
        r += digits.at(i);
    }
    return r;
}

QString aplicar(const Mascara& m, Decimal v)
{
    // The sign is handled by FormatFloat; here the absolute value is rounded to maxFrac places, so
    // 1234.5 under "#,##0.00" gives "1234.50".
    const QString plain = v.abs().toString(m.maxFrac, Rounding::HalfUp);
    QString ip = plain.section(u'.', 0, 0);
    QString fp = m.maxFrac > 0 ? plain.section(u'.', 1, 1) : QString();
    // Optional '#' places drop trailing zeros: "0.0#" shows 2,50 as "2,5" but keeps 2,55.
    while (fp.size() > m.minFrac && fp.endsWith(u'0'))
        fp.chop(1);
    // With no '0' before the point a zero integer part is left out: "#.##" shows 0,5 as ",5".
    if (ip == u"0" && m.minInt == 0)
        ip.clear();
    ip = ip.rightJustified(m.minInt, u'0');
    if (m.grouping)
        ip = agrupar(ip);
    QString r = m.prefix + ip;
    if (!fp.isEmpty())
        r += u',' + fp;
    return r + m.suffix;
}

}  // namespace

QString FormatFloat(const QString& mask, Decimal v)
{
    const QStringList sections = mask.split(u';');
    const Mascara pos = lerMascara(sections.value(0));
    // Zero is decided on the value as it will be shown.
    const bool zero = v.rounded(pos.maxFrac).isZero();
    if (zero && sections.size() > 2 && !sections.at(2).isEmpty())
        return aplicar(lerMascara(sections.at(2)), Decimal());
    if (v.isNegative() && !zero) {
        if (sections.size() > 1 && !sections.at(1).isEmpty())
            return aplicar(lerMascara(sections.at(1)), v);
        return u'-' + aplicar(pos, v);
    }
    return aplicar(pos, v);
}

QString FormatMoeda(Decimal v)
{
    return FormatFloat(QStringLiteral("#,##0.00"), v);
}

std::optional<Decimal> LerNumero(const QString& typed)
{
    QString t = typed.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (t.contains(u',')) {
        // A comma marks the decimal part, and any dots before it must be whole thousands groups:
        // "1.234,5" passes, "12.34,5" fails.
        static const QRegularExpression br(QStringLiteral("^[-+]?(\\d{1,3}(\\.\\d{3})+|\\d*),\\d*$"));
        if (!br.match(t).hasMatch() || t.count(u',') > 1)
            return std::nullopt;
        t.remove(u'.').replace(u',', u'.');
        // "12," ends in a point after the swap and is read as 12.
        if (t.endsWith(u'.')) t.chop(1);
    } else {
        static const QRegularExpression grouped(QStringLiteral("^[-+]?\\d{1,3}(\\.\\d{3})+$"));
        // Only text whose dots group exactly three digits loses them: "1.234" is 1234, while
        // "12.5" and "1.2345" stay for parse to read as decimals.
        if (grouped.match(t).hasMatch())
            t.remove(u'.');
    }
    return Decimal::parse(t);
}

bool CabeNaColuna(Decimal v, int precisao, int escala)
{
    // The cap of 12 whole digits keeps limite times kScale within the 64-bit range of Decimal.
    const int inteiros = std::clamp(precisao - escala, 0, 12);
    std::int64_t limite = 1;
    for (int i = 0; i < inteiros; ++i)
        limite *= 10;
    // Rounded to the column's places first: 99.999,99995 does not fit a (9,4) column.
    const Decimal r = v.abs().rounded(std::clamp(escala, 0, Decimal::kPlaces));
    return r < Decimal(static_cast<long long>(limite));
}

QString MensagemNumeroGrande(const QString& rotulo)
{
    return QStringLiteral("O valor informado em \"%1\" é maior do que o campo aceita.").arg(rotulo);
}

QString NomeDiaSemana(int dayOfWeek)
{
    static const char16_t* nomes[] = {u"segunda-feira", u"terça-feira", u"quarta-feira", u"quinta-feira",
                                      u"sexta-feira", u"sábado", u"domingo"};
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromUtf16(nomes[dayOfWeek - 1]) : QString();
}

QString NomeMes(int month)
{
    static const char16_t* nomes[] = {u"janeiro", u"fevereiro", u"março", u"abril", u"maio", u"junho",
                                      u"julho", u"agosto", u"setembro", u"outubro", u"novembro", u"dezembro"};
    return month >= 1 && month <= 12 ? QString::fromUtf16(nomes[month - 1]) : QString();
}

QString FormatDateTime(const QString& f, const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    QString r;
    bool lastWasHour = false;
    qsizetype i = 0;
    // Counts the run of the same letter from i, ignoring case, so "DD" and "dd" are the same
    // token.
    auto run = [&](QChar c) {
        qsizetype n = 0;
        while (i + n < f.size() && f.at(i + n).toLower() == c)
            ++n;
        return n;
    };
    while (i < f.size()) {
        const QChar c = f.at(i);
        const QChar lc = c.toLower();
        // Quoted text is copied without its quotes; an unclosed quote copies the rest of the
        // format.
        if (c == u'"' || c == u'\'') {
            const qsizetype end = f.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? f.size() : end;
            r += f.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        qsizetype n = 0;
        if (lc == u'd') {
            n = run(u'd');
            // dddd gives the full weekday name, ddd its first three letters ("seg").
            if (n >= 4) r += NomeDiaSemana(d.dayOfWeek());
            else if (n == 3) r += NomeDiaSemana(d.dayOfWeek()).left(3);
            else r += n == 2 ? QString::number(d.day()).rightJustified(2, u'0') : QString::number(d.day());
            lastWasHour = false;
        } else if (lc == u'm') {
            n = run(u'm');
            // An m run of one or two right after an h run means minutes, so "hh:mm" shows minutes
            // and "dd/mm" the month; literal and quoted text leave lastWasHour as it is, so the
            // ':' between does not break this.
            if (lastWasHour && n <= 2)
                r += n == 2 ? QString::number(t.minute()).rightJustified(2, u'0') : QString::number(t.minute());
            else if (n >= 4) r += NomeMes(d.month());
            else if (n == 3) r += NomeMes(d.month()).left(3);
            else r += n == 2 ? QString::number(d.month()).rightJustified(2, u'0') : QString::number(d.month());
            lastWasHour = false;
        } else if (lc == u'y') {
            n = run(u'y');
            // One or two y give the last two digits zero-padded (2005 gives "05"); three or more
            // give the full year.
            r += n <= 2 ? QString::number(d.year() % 100).rightJustified(2, u'0') : QString::number(d.year());
            lastWasHour = false;
        } else if (lc == u'h') {
            n = run(u'h');
            r += n >= 2 ? QString::number(t.hour()).rightJustified(2, u'0') : QString::number(t.hour());
            lastWasHour = true;
        } else if (lc == u'n') {
            n = run(u'n');
            r += n >= 2 ? QString::number(t.minute()).rightJustified(2, u'0') : QString::number(t.minute());
            lastWasHour = false;
        } else if (lc == u's') {
            n = run(u's');
            r += n >= 2 ? QString::number(t.second()).rightJustified(2, u'0') : QString::number(t.second());
            lastWasHour = false;
        } else {
            r += c;
            n = 1;
        }
        i += n;
    }
    return r;
}

QString FormatDateTime(const QString& format, const QDate& when)
{
    return FormatDateTime(format, QDateTime(when, QTime(0, 0)));
}

QString FormatarData(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

std::optional<QDate> LerData(const QString& typed)
{
    const QString t = typed.trimmed();
    // Day, month and year may be split by '/', '.' or '-' in any mix, with a year of two or four
    // digits.
    static const QRegularExpression sep(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})$"));
    static const QRegularExpression plain(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    auto m = sep.match(t);
    if (!m.hasMatch())
        m = plain.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += year < 50 ? 2000 : 1900;
    const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
    // QDate rejects days that do not exist, such as 31/02.
    if (!d.isValid())
        return std::nullopt;
    return d;
}
