/*
 * Pure string helpers shared by the screens: accent and symbol mapping, digit and separator
 * clean-up, rounding, LIKE escaping, key filters for number boxes, one-line field cleaning and a
 * number-shape test. None keeps state; the two ruler strings are built once on first call and
 * handed out by reference.
 */
#include "Texto.h"

#include <QRegularExpression>

namespace {
QChar semAcento(QChar c)
{
    // The two tables are matched by position, so a letter added to one needs its replacement at
    // the same index of the other, or lookups return the wrong letter.
    static const QString from = QStringLiteral("ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜàáâãäçèéêëìíîïñòóôõöùúûü");
    static const QString to   = QStringLiteral("AAAAACEEEEIIIINOOOOOUUUUaaaaaceeeeiiiinooooouuuu");
    const qsizetype i = from.indexOf(c);
    if (i >= 0)
        return to.at(i);
    static const QString blank = QStringLiteral("#&'<>|§ª²³´¹º");
    if (blank.contains(c))
        return u' ';
    return c;
}
}  // namespace

QString TirarAcentos(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        c = semAcento(c);
    return r;
}

QString TirarPontos(const QString& s)
{
    QString r = s;
    return r.remove(u'.');
}

QString SoNumeros(const QString& s)
{
    QString r;
    for (QChar c : s)
        if (c >= u'0' && c <= u'9')
            r += c;
    return r.isEmpty() ? QStringLiteral("00000000000") : r;
}

QString TrocarVirgula(const QString& s)
{
    QString r = s;
    return r.replace(u',', u'.');
}

QString Arredondar(const QString& s)
{
    const auto v = Decimal::parse(TrocarVirgula(s.trimmed()));
    if (!v)
        return s;
    // The fraction is taken as a magnitude, so "-2,5" counts as a half just as "2,5" does; "2,7"
    // has fraction 0,7 and rounds half up to "3".
    const Decimal frac = (*v - Decimal(v->toInt())).abs();
    if (frac == Decimal::fromRaw(Decimal::kScale / 2))
        return v->toString().replace(u'.', u',');
    return v->rounded(0, Rounding::HalfUp).toString(0);
}

QString EscaparLike(const QString& texto)
{
    QString s = texto;
    // Backslash is doubled first; done after the others, the backslashes they add would be doubled
    // again. Example: "50%_a" becomes "50\%\_a".
    s.replace(u'\\', QStringLiteral("\\\\"));
    s.replace(u'%', QStringLiteral("\\%"));
    s.replace(u'_', QStringLiteral("\\_"));
    return s;
}

FiltroTecla FiltrarDecimal(QChar typed, const QString& current)
{
    // A point is taken as the decimal comma, so once the text holds a comma a second separator of
    // either kind is refused with a beep.
    if (typed == u'.')
        typed = u',';
    if (typed == u',')
        return current.contains(u',') ? FiltroTecla{QChar(), true} : FiltroTecla{typed, false};
    if ((typed >= u'0' && typed <= u'9') || typed == QChar(7) || typed == QChar(8))
        return {typed, false};
    return {QChar(), true};
}

FiltroTecla FiltrarInteiro(QChar typed)
{
    if ((typed >= u'0' && typed <= u'9') || typed == QChar(8))
        return {typed, false};
    return {QChar(), false};
}

const QString& LinhaSimples()
{
    static const QString s(96, u'-');
    return s;
}

const QString& LinhaLonga()
{
    static const QString s(136, u'-');
    return s;
}

QString LimparLinha(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    bool visivel = false;
    for (QChar c : texto) {
        if (c == u'\n' || c == u'\r' || c == u'\t') {
            r += u' ';
            continue;
        }
        const auto cat = c.category();
        if (cat == QChar::Other_Control)
            continue;
        // Zero-width and other format characters, like blanks, leave visivel false, so a value
        // made only of them reaches the check below.
        if (cat != QChar::Other_Format && !c.isSpace())
            visivel = true;
        r += c;
    }
    if (visivel)
        return r;
    // Only blanks stay as typed (the screens trim them); any invisible
    // format character among them makes the whole value nothing.
    for (QChar c : r)
        if (c.category() == QChar::Other_Format)
            return QString();
    return r;
}

bool PareceNumero(const QString& texto)
{
    // At least one digit must come before any comma: "-1.234,5" and "12," match, while ",5" and
    // "." do not.
    static const QRegularExpression numero(QStringLiteral("^\\s*[-+]?[\\d.]*\\d[\\d.]*(,\\d*)?\\s*$"));
    return numero.match(texto).hasMatch();
}
