/*
 * Reads and writes the workstation's printer profiles as flat settings keys grouped per profile,
 * and says whether a profile can be used. ler turns each stored text back into a profile field,
 * putting each number into its allowed range and falling back to a default when a value is
 * missing, does not parse or is out of range. gravar writes the same keys as text in the forms ler
 * parses. problema is the check the print screens run before sending a job, and filaValida is its
 * test for queue names.
 */
#include "PerfilImpressora.h"

#include "Settings.h"

#include <QRegularExpression>

// The text shown in the status line and in warnings; an enum value outside the three cases gives
// an empty string.
QString Destino::descricao() const
{
    switch (tipo) {
    case TipoDestino::Fila: return QStringLiteral("fila %1").arg(fila);
    case TipoDestino::Rede: return QStringLiteral("impressora %1:%2").arg(host).arg(porta);
    case TipoDestino::Arquivo: return QStringLiteral("arquivo %1").arg(arquivo);
    }
    return {};
}

namespace perfis {
namespace {
// Builds the key inside the profile's group: qual "etiqueta" and nome "porta" give
// "impressoras_etiqueta/porta".
QString chave(const QString& qual, const char* nome) { return QStringLiteral("impressoras_%1/%2").arg(qual, QLatin1String(nome)); }

// Returns padrao unless the stored value parses as an int inside [min, max]: a porta of "70000" or
// "abc" reads as 9100.
int inteiro(const Settings& s, const QString& qual, const char* nome, int padrao, int min, int max)
{
    bool ok = false;
    const int v = s.value(chave(qual, nome)).toInt(&ok);
    return ok && v >= min && v <= max ? v : padrao;
}

// The stored form of the destination type; these strings must stay the same as the ones ler
// compares against.
QString tipoDestino(TipoDestino t)
{
    switch (t) {
    case TipoDestino::Fila: return QStringLiteral("fila");
    case TipoDestino::Rede: return QStringLiteral("rede");
    case TipoDestino::Arquivo: return QStringLiteral("arquivo");
    }
    return {};
}
}  // namespace

// These names are both what the screens show and what is stored, so renaming one makes profiles
// already saved read back as Página.
QString nomeLinguagem(Linguagem l)
{
    switch (l) {
    case Linguagem::Zpl: return QStringLiteral("ZPL");
    case Linguagem::Epl: return QStringLiteral("EPL");
    case Linguagem::EscPos: return QStringLiteral("ESC/POS");
    case Linguagem::Pagina: return QStringLiteral("Página");
    }
    return {};
}

// The comparison is exact and case-sensitive: "zpl" is not recognised and gives nullopt.
std::optional<Linguagem> linguagemDoNome(const QString& nome)
{
    for (Linguagem l : {Linguagem::Zpl, Linguagem::Epl, Linguagem::EscPos, Linguagem::Pagina})
        if (nomeLinguagem(l) == nome)
            return l;
    return std::nullopt;
}

PerfilImpressora ler(const Settings& s, const QString& qual)
{
    PerfilImpressora p;
    // An unknown or missing language becomes Pagina, so bruto() is false and the station prints
    // through the desktop dialog.
    p.linguagem = linguagemDoNome(s.value(chave(qual, "linguagem"))).value_or(Linguagem::Pagina);
    const QString destino = s.value(chave(qual, "destino"));
    // Any value other than "fila" or "arquivo", a missing one included, reads as a network
    // printer.
    p.destino.tipo = destino == u"fila" ? TipoDestino::Fila : destino == u"arquivo" ? TipoDestino::Arquivo : TipoDestino::Rede;
    p.destino.fila = s.value(chave(qual, "fila"));
    p.destino.host = s.value(chave(qual, "host"));
    p.destino.porta = inteiro(s, qual, "porta", 9100, 1, 65535);
    p.destino.arquivo = s.value(chave(qual, "arquivo"));
    p.destino.tempoLimite = inteiro(s, qual, "tempoLimite", 10, 1, 120);
    p.modelo = s.value(chave(qual, "modelo"), p.modelo);
    p.preco = s.value(chave(qual, "preco"), p.preco);
    // Only 8 and 12 are kept: a stored 10 is inside the range and still becomes 8.
    p.pontosPorMm = inteiro(s, qual, "pontosPorMm", 8, 8, 12) == 12 ? 12 : 8;
    // The defaults are the struct's own initial values, so a missing key keeps 92 x 12 mm with a 3
    // mm gap.
    p.larguraMm = inteiro(s, qual, "larguraMm", p.larguraMm, 10, 200);
    p.alturaMm = inteiro(s, qual, "alturaMm", p.alturaMm, 5, 200);
    p.gapMm = inteiro(s, qual, "gapMm", p.gapMm, 0, 20);
    p.escurecimento = inteiro(s, qual, "escurecimento", p.escurecimento, 0, 30);
    p.deslocX = inteiro(s, qual, "deslocX", 0, -400, 400);
    p.deslocY = inteiro(s, qual, "deslocY", 0, -400, 400);
    // Only the three widths the receipt code supports survive: a stored 40 passes the range but is
    // then read as 48.
    const int c = inteiro(s, qual, "colunas", 48, 32, 48);
    p.colunas = c == 32 || c == 42 ? c : 48;
    // Anything but exactly "WPC1252" reads as CP860.
    p.codePage = s.value(chave(qual, "codePage")) == u"WPC1252" ? QStringLiteral("WPC1252") : QStringLiteral("CP860");
    return p;
}

void gravar(Settings& s, const QString& qual, const PerfilImpressora& p)
{
    // Numbers go in as decimal text, the form inteiro parses back.
    auto n = [](int v) { return QString::number(v); };
    s.setValue(chave(qual, "linguagem"), nomeLinguagem(p.linguagem));
    s.setValue(chave(qual, "destino"), tipoDestino(p.destino.tipo));
    s.setValue(chave(qual, "fila"), p.destino.fila);
    s.setValue(chave(qual, "host"), p.destino.host);
    s.setValue(chave(qual, "porta"), n(p.destino.porta));
    s.setValue(chave(qual, "arquivo"), p.destino.arquivo);
    s.setValue(chave(qual, "tempoLimite"), n(p.destino.tempoLimite));
    s.setValue(chave(qual, "modelo"), p.modelo);
    s.setValue(chave(qual, "preco"), p.preco);
    s.setValue(chave(qual, "pontosPorMm"), n(p.pontosPorMm));
    s.setValue(chave(qual, "larguraMm"), n(p.larguraMm));
    s.setValue(chave(qual, "alturaMm"), n(p.alturaMm));
    s.setValue(chave(qual, "gapMm"), n(p.gapMm));
    s.setValue(chave(qual, "escurecimento"), n(p.escurecimento));
    s.setValue(chave(qual, "deslocX"), n(p.deslocX));
    s.setValue(chave(qual, "deslocY"), n(p.deslocY));
    s.setValue(chave(qual, "colunas"), n(p.colunas));
    s.setValue(chave(qual, "codePage"), p.codePage);
}

bool filaValida(const QString& fila)
{
    // The first character cannot be '-' or '.', so a queue name handed to lp cannot be read as an
    // option; names are 1 to 127 characters long.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]{0,126}$"));
    return re.match(fila).hasMatch();
}

// Checks run in a fixed order: a Página profile always passes, then the language must suit the
// job, then the destination must be filled in, then a tag must meet the minimum size. Only the
// first problem found is reported.
std::optional<QString> problema(const PerfilImpressora& p, bool etiqueta)
{
    if (!p.bruto())
        return std::nullopt;
    if (etiqueta && p.linguagem == Linguagem::EscPos)
        return QStringLiteral("Etiquetas são impressas em ZPL ou EPL: escolha uma dessas linguagens.");
    // A tag language (ZPL or EPL) set on the receipt profile is rejected here.
    if (!etiqueta && p.linguagem != Linguagem::EscPos)
        return QStringLiteral("O cupom em impressora térmica usa ESC/POS: escolha ESC/POS ou Página.");
    switch (p.destino.tipo) {
    case TipoDestino::Fila:
        if (!filaValida(p.destino.fila))
            return QStringLiteral("Informe o nome da fila de impressão (letras, números, '_', '-' ou '.').");
        break;
    case TipoDestino::Rede:
        // A blank host, or one with a space in it, is rejected before any connection is tried.
        if (p.destino.host.trimmed().isEmpty() || p.destino.host.contains(u' '))
            return QStringLiteral("Informe o endereço da impressora de rede.");
        // ler already keeps the port in this range; this covers a profile that was not read
        // through ler.
        if (p.destino.porta < 1 || p.destino.porta > 65535)
            return QStringLiteral("A porta da impressora deve estar entre 1 e 65535.");
        break;
    case TipoDestino::Arquivo:
        if (p.destino.arquivo.trimmed().isEmpty())
            return QStringLiteral("Informe o nome do arquivo de saída.");
        break;
    }
    // The same minimums ler enforces, checked only for tags, since receipts have no label size.
    if (etiqueta && (p.larguraMm < 10 || p.alturaMm < 5))
        return QStringLiteral("O tamanho da etiqueta é pequeno demais.");
    return std::nullopt;
}
}  // namespace perfis
