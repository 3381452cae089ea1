/*
 * Builds static PIX charges. validaChave classifies and normalises the typed key, and
 * textoPermitido reduces the name and city to the allowed characters. payload then assembles the
 * tag-length-value fields in order and closes them with a CRC16 that crc16 computes over
 * everything before it. qrCode draws the resulting text with libqrencode.
 */
#include "Pix.h"

#include <QRegularExpression>
#include <qrencode.h>

namespace Pix {
namespace {

// isDigit also accepts digits of other scripts; the < 128 test keeps only ASCII 0..9.
QString soDigitos(const QString& s)
{
    QString r;
    for (QChar c : s)
        if (c.isDigit() && c.unicode() < 128)
            r += c;
    return r;
}

bool todosIguais(const QString& d)
{
    // Both callers check the size first, so d is never empty here.
    return d.count(d.front()) == d.size();
}

bool cpfValido(const QString& d)
{
    if (d.size() != 11 || todosIguais(d))
        return false;
    for (int n = 9; n <= 10; ++n) {
        int soma = 0;
        for (int i = 0; i < n; ++i)
            soma += d[i].digitValue() * (n + 1 - i);
        int dv = (soma * 10) % 11;
        if (dv == 10)
            dv = 0;
        if (dv != d[n].digitValue())
            return false;
    }
    return true;
}

bool cnpjValido(const QString& d)
{
    if (d.size() != 14 || todosIguais(d))
        return false;
    static const int p1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int p2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    for (int n = 12; n <= 13; ++n) {
        const int* p = n == 12 ? p1 : p2;
        int soma = 0;
        for (int i = 0; i < n; ++i)
            soma += d[i].digitValue() * p[i];
        const int resto = soma % 11;
        // A remainder of 0 or 1 gives check digit 0; otherwise the check digit is 11 minus the
        // remainder.
        const int dv = resto < 2 ? 0 : 11 - resto;
        if (dv != d[n].digitValue())
            return false;
    }
    return true;
}

// Tag, two-digit length, value.
QString campo(const char* id, const QString& valor)
{
    // The length is the value's size padded to two digits, so "BR" under tag 58 becomes "5802BR".
    return QString::fromLatin1(id) + QStringLiteral("%1").arg(valor.size(), 2, 10, QLatin1Char('0')) + valor;
}

}  // namespace

QString nomeTipo(TipoChave t)
{
    switch (t) {
    case TipoChave::Cpf: return QStringLiteral("CPF");
    case TipoChave::Cnpj: return QStringLiteral("CNPJ");
    case TipoChave::Email: return QStringLiteral("E-mail");
    case TipoChave::Telefone: return QStringLiteral("Telefone");
    case TipoChave::Aleatoria: return QStringLiteral("Chave aleatória");
    }
    return {};
}

std::optional<Chave> validaChave(const QString& digitada)
{
    const QString s = digitada.trimmed();
    if (s.isEmpty() || s.size() > 77)
        return std::nullopt;
    // A UUID is tried first. After that, any text containing @ is judged only as an e-mail, and
    // the mask then decides whether the rest is a phone or a document number.
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    if (uuid.match(s).hasMatch())
        return Chave{TipoChave::Aleatoria, s.toLower()};
    static const QRegularExpression email(
        QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}$"));
    if (s.contains(QLatin1Char('@')))
        return email.match(s).hasMatch() ? std::optional<Chave>(Chave{TipoChave::Email, s.toLower()}) : std::nullopt;
    // Masks and blanks are allowed around the digits, nothing else.
    static const QRegularExpression mascara(QStringLiteral("^\\+?[0-9 .()/-]+$"));
    if (!mascara.match(s).hasMatch())
        return std::nullopt;
    const QString d = soDigitos(s);
    if (s.startsWith(QLatin1Char('+'))) {
        // +55, two-digit area code (11..99), 8 or 9 digits.
        if (!d.startsWith(QStringLiteral("55")) || (d.size() != 12 && d.size() != 13) || d[2] == QLatin1Char('0'))
            return std::nullopt;
        return Chave{TipoChave::Telefone, QLatin1Char('+') + d};
    }
    // Without a +, 11 digits can only be a CPF and 14 only a CNPJ; a wrong check digit rejects the
    // key.
    if (cpfValido(d))
        return Chave{TipoChave::Cpf, d};
    if (cnpjValido(d))
        return Chave{TipoChave::Cnpj, d};
    return std::nullopt;
}

QString textoPermitido(const QString& s, int maximo)
{
    // Decomposing drops the accents; what is left outside the set goes.
    const QString n = s.normalized(QString::NormalizationForm_KD);
    QString r;
    // "São Paulo" decomposes into letters plus a combining tilde; the tilde is dropped and the
    // letters are upper-cased, giving "SAO PAULO".
    for (QChar c : n) {
        if (c.unicode() >= 128) {
            if (c.isSpace())
                c = QLatin1Char(' ');
            else
                continue;
        }
        const char a = char(c.unicode());
        if ((a >= 'A' && a <= 'Z') || (a >= '0' && a <= '9') || a == ' ' || a == '.' || a == '-' || a == '&' || a == '/')
            r += c;
        else if (a >= 'a' && a <= 'z')
            r += QChar(a - 'a' + 'A');
        else if (a == '\t')
            r += QLatin1Char(' ');
    }
    r = r.simplified();
    if (r.size() > maximo)
        r = r.left(maximo).trimmed();
    return r;
}

quint16 crc16(const QByteArray& dados)
{
    quint16 crc = 0xFFFF;
    for (char ch : dados) {
        // Each byte enters the high byte of the register and is shifted out most significant bit
        // first.
        crc ^= quint16(quint8(ch)) << 8;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

QString txid(const QString& prefixo, qint64 numero)
{
    QString r;
    for (QChar c : prefixo + QString::number(numero))
        if (c.unicode() < 128 && c.isLetterOrNumber())
            r += c;
    return r.left(25);
}

QString payload(const Cobranca& c, QString* erro)
{
    auto falha = [&](const QString& m) {
        if (erro)
            *erro = m;
        return QString();
    };
    const std::optional<Chave> chave = validaChave(c.chave);
    if (!chave)
        return falha(QStringLiteral("Chave PIX inválida: informe CPF, CNPJ, e-mail, telefone (+55...) ou chave aleatória."));
    const QString nome = textoPermitido(c.nome, 25);
    const QString cidade = textoPermitido(c.cidade, 15);
    if (nome.isEmpty())
        return falha(QStringLiteral("Informe o nome do recebedor do PIX."));
    if (cidade.isEmpty())
        return falha(QStringLiteral("Informe a cidade do recebedor do PIX."));
    QString id;
    for (QChar ch : c.txid)
        if (ch.unicode() < 128 && ch.isLetterOrNumber())
            id += ch;
    id = id.left(25);
    if (id.isEmpty())
        id = QStringLiteral("***");

    QString p = campo("00", QStringLiteral("01"));
    p += campo("26", campo("00", QStringLiteral("br.gov.bcb.pix")) + campo("01", chave->valor));
    p += campo("52", QStringLiteral("0000"));
    p += campo("53", QStringLiteral("986"));
    if (c.valor && !c.valor->isZero()) {
        if (c.valor->isNegative())
            return falha(QStringLiteral("O valor do PIX não pode ser negativo."));
        const QString v = c.valor->toString(2);
        if (v.size() > 13)
            return falha(QStringLiteral("O valor do PIX é grande demais."));
        p += campo("54", v);
    }
    p += campo("58", QStringLiteral("BR"));
    p += campo("59", nome);
    p += campo("60", cidade);
    p += campo("62", campo("05", id));
    p += QStringLiteral("6304");
    // The CRC covers the text including "6304", its own tag and length, and is written as four
    // upper-case hex digits.
    p += QStringLiteral("%1").arg(crc16(p.toLatin1()), 4, 16, QLatin1Char('0')).toUpper();
    return p;
}

QImage qrCode(const QString& texto, int escala)
{
    const QByteArray bytes = texto.toUtf8();
    QRcode* qr = QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M);
    if (!qr)
        return {};
    const int margem = 4;
    // The side in pixels is the modules plus four on each side, times escala: a 25-module code at
    // scale 6 gives (25 + 8) * 6 = 198 pixels.
    const int lado = (qr->width + 2 * margem) * escala;
    QImage img(lado, lado, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < qr->width; ++y)
        for (int x = 0; x < qr->width; ++x)
            if (qr->data[y * qr->width + x] & 1)
                for (int dy = 0; dy < escala; ++dy)
                    for (int dx = 0; dx < escala; ++dx)
                        img.setPixel((x + margem) * escala + dx, (y + margem) * escala + dy, qRgb(0, 0, 0));
    QRcode_free(qr);
    return img;
}

}  // namespace Pix
