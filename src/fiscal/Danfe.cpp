/*
 * Draws the DANFE from an NF-e XML onto a paged paint device. The le function flattens the XML
 * into "parent/child" text keys, keeping the first occurrence, plus one hash per det item; the
 * drawing helpers read only those keys. DesenhaDanfe works out how many pages the items need and
 * maps an A4 page to 2100×2970 units. Each page gets the homologation mark, the header and item
 * rows. Page 1 also carries the receipt stub, recipient, tax totals, transport and additional-data
 * blocks. DanfePdf runs the same drawing on a 300 dpi PDF writer.
 */
#include "Danfe.h"
#include "CodigoBarras.h"

#include "Campos.h"
#include "Decimal.h"

#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QXmlStreamReader>

namespace nfe {

// The DANFE draws bar and space widths: the shared Code 128 encoder's modules
// in set C, as runs.
std::vector<int> Code128C(const QString& digitos)
{
    // Empty, odd-length or non-digit input gives no runs. Equal neighbouring modules collapse into
    // one width; cabecalho paints the even positions as bars and the odd ones as spaces.
    std::vector<int> m;
    if (digitos.isEmpty() || digitos.size() % 2) return m;
    for (QChar c : digitos)
        if (!c.isDigit()) return m;
    const QString modulos = barras::modulos128(barras::valores128({{'C', digitos}}));
    for (qsizetype i = 0; i < modulos.size();) {
        qsizetype j = i;
        while (j < modulos.size() && modulos[j] == modulos[i]) ++j;
        m.push_back(int(j - i));
        i = j;
    }
    return m;
}

namespace {

// chave holds the infNFe Id without its first three characters; the drawing needs it to be 44
// long.
struct Dados {
    QHash<QString, QString> campos;            // "grupo/campo" -> text, first occurrence
    std::vector<QHash<QString, QString>> itens;
    QString chave;
    QString g(const QString& k) const { return campos.value(k); }
};

Dados le(const QByteArray& xml)
{
    Dados d;
    QXmlStreamReader r(xml);
    QStringList pilha;
    bool emDet = false;
    // pilha holds the names of the open elements; each text is keyed by the two innermost names.
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString n = r.name().toString();
            // Signature is never pushed, and its content is consumed here, so none of it reaches
            // the keys.
            if (n == u"Signature") { r.skipCurrentElement(); continue; }
            if (n == u"infNFe") d.chave = r.attributes().value(QStringLiteral("Id")).toString().mid(3);
            if (n == u"det") { emDet = true; d.itens.emplace_back(); }
            pilha << n;
        } else if (r.isEndElement()) {
            if (pilha.isEmpty()) continue;
            // Only the closing det ends item mode; text inside it always goes to the latest item.
            if (pilha.last() == u"det") emDet = false;
            pilha.removeLast();
        } else if (r.isCharacters() && !r.isWhitespace() && pilha.size() >= 2) {
            // Example: text in <prod><vProd> becomes "prod/vProd"; inside ICMSTot it becomes
            // "ICMSTot/vNF".
            const QString chave = pilha[pilha.size() - 2] + u'/' + pilha.last();
            if (emDet) {
                // Tax groups vary (ICMS00, ICMSSN102...): keep them by the field's own name too.
                d.itens.back().insert(chave, r.text().toString());
                // The bare name keeps its first value, so the ICMS CST stays ahead of the
                // PIS/COFINS CST. The grouped key takes the latest value.
                if (!d.itens.back().contains(pilha.last())) d.itens.back().insert(pilha.last(), r.text().toString());
            } else if (!d.campos.contains(chave)) {
                d.campos.insert(chave, r.text().toString());
            }
        }
    }
    return d;
}

// An empty value shows as "0,00" rather than blank.
QString dinheiro(const QString& v) { return v.isEmpty() ? QStringLiteral("0,00") : moeda(Decimal::fromSql(v)); }
QString quantidade(const QString& v) { return Decimal::fromSql(v).toString(4).replace(u'.', u','); }
// Groups of four characters separated by spaces: 44 characters give 11 groups.
QString chaveFormatada(const QString& c)
{
    QString r;
    for (int i = 0; i < c.size(); i += 4) r += c.mid(i, 4) + u' ';
    return r.trimmed();
}
// A 14-character CNPJ wins over a CPF; other lengths are shown joined and unformatted.
QString documento(const QString& cnpj, const QString& cpf)
{
    if (cnpj.size() == 14)
        return cnpj.left(2) + u'.' + cnpj.mid(2, 3) + u'.' + cnpj.mid(5, 3) + u'/' + cnpj.mid(8, 4) + u'-' + cnpj.mid(12);
    if (cpf.size() == 11) return cpf.left(3) + u'.' + cpf.mid(3, 3) + u'.' + cpf.mid(6, 3) + u'-' + cpf.mid(9);
    return cnpj + cpf;
}
// "YYYY-MM-DD..." becomes "DD/MM/YYYY"; fewer than ten characters give empty.
QString dataBr(const QString& iso) { return iso.size() >= 10 ? iso.mid(8, 2) + u'/' + iso.mid(5, 2) + u'/' + iso.left(4) : QString(); }

// Units are tenths of a millimetre on an A4 page.
class Pagina {
public:
    explicit Pagina(QPainter& p) : p_(p) {}
    void fonte(int altura, bool negrito = false)
    {
        // Pixel sizes are in the page's logical units, so 17 means about 1.7 mm.
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(altura);
        f.setBold(negrito);
        p_.setFont(f);
    }
    // A field: the box, its small caption at the top, its value below.
    void campo(int x, int y, int w, int h, const QString& rotulo, const QString& valor,
               Qt::Alignment al = Qt::AlignLeft, int tam = 26)
    {
        p_.drawRect(x, y, w, h);
        fonte(17);
        p_.drawText(QRect(x + 8, y + 4, w - 16, 22), Qt::AlignLeft | Qt::AlignTop, rotulo);
        fonte(tam, true);
        // Long values are cut with an ellipsis to fit the box width.
        const QString v = p_.fontMetrics().elidedText(valor, Qt::ElideRight, w - 16);
        p_.drawText(QRect(x + 8, y + 24, w - 16, h - 26), al | Qt::AlignVCenter, v);
    }
    void titulo(int y, const QString& t)
    {
        fonte(20, true);
        p_.drawText(QRect(50, y, 2000, 28), Qt::AlignLeft | Qt::AlignBottom, t);
    }
    void texto(const QRect& r, const QString& t, int tam, bool negrito = false, int al = Qt::AlignLeft | Qt::AlignTop)
    {
        fonte(tam, negrito);
        p_.drawText(r, al | Qt::TextWordWrap, t);
    }
    // Public, so the drawing functions below use the painter directly.
    QPainter& p_;
};

// A 5 mm left margin and a 200 mm usable width. The column widths below add up to exactly 2000.
constexpr int kEsq = 50, kLarg = 2000;
// The field names match item keys through the bare-name copies made by le.
struct Coluna { const char* titulo; int largura; const char* campo; int tipo; };  // tipo 0 text, 1 money, 2 qty
const Coluna kColunas[] = {
    {"CÓDIGO", 130, "cProd", 0}, {"DESCRIÇÃO DO PRODUTO / SERVIÇO", 650, "xProd", 0}, {"NCM/SH", 110, "NCM", 0},
    {"CST", 70, "CST", 0}, {"CFOP", 70, "CFOP", 0}, {"UN", 60, "uCom", 0}, {"QUANT.", 130, "qCom", 2},
    {"V. UNITÁRIO", 140, "vUnCom", 2}, {"V. TOTAL", 140, "vProd", 1}, {"BC ICMS", 130, "vBC", 1},
    {"V. ICMS", 110, "vICMS", 1}, {"V. IPI", 100, "vIPI", 1}, {"ALÍQ. ICMS", 80, "pICMS", 1}, {"ALÍQ. IPI", 80, "pIPI", 1}};
// Each item row is 3.8 mm tall.
constexpr int kAlturaItem = 38;

// The three top boxes are 800+350+850 = 2000 wide and 300 tall; two rows of 75 follow, so the
// header ends at y+450.
void cabecalho(Pagina& pg, const Dados& d, int y, int folha, int folhas)
{
    QPainter& p = pg.p_;
    p.drawRect(kEsq, y, 800, 300);
    pg.texto(QRect(kEsq + 15, y + 15, 770, 70), d.g(QStringLiteral("emit/xNome")), 32, true, Qt::AlignHCenter | Qt::AlignTop);
    pg.texto(QRect(kEsq + 15, y + 100, 770, 190),
             QStringLiteral("%1, %2 %3\n%4 - %5 - %6\nCEP %7   Fone %8")
                 .arg(d.g(QStringLiteral("enderEmit/xLgr")), d.g(QStringLiteral("enderEmit/nro")), d.g(QStringLiteral("enderEmit/xCpl")),
                      d.g(QStringLiteral("enderEmit/xBairro")), d.g(QStringLiteral("enderEmit/xMun")), d.g(QStringLiteral("enderEmit/UF")),
                      d.g(QStringLiteral("enderEmit/CEP")), d.g(QStringLiteral("enderEmit/fone"))),
             22, false, Qt::AlignHCenter | Qt::AlignTop);
    p.drawRect(kEsq + 800, y, 350, 300);
    pg.texto(QRect(kEsq + 800, y + 10, 350, 45), QStringLiteral("DANFE"), 40, true, Qt::AlignHCenter);
    pg.texto(QRect(kEsq + 810, y + 58, 330, 60), QStringLiteral("Documento Auxiliar da\nNota Fiscal Eletrônica"), 20, false, Qt::AlignHCenter);
    pg.texto(QRect(kEsq + 820, y + 125, 220, 60), QStringLiteral("0 - ENTRADA\n1 - SAÍDA"), 20);
    p.drawRect(kEsq + 1050, y + 130, 50, 45);
    pg.texto(QRect(kEsq + 1050, y + 130, 50, 45), d.g(QStringLiteral("ide/tpNF")), 30, true, Qt::AlignCenter);
    // The dot at 6 goes in before the dot at 3, so the first insertion does not shift the second:
    // "123" becomes "000.000.123".
    pg.texto(QRect(kEsq + 810, y + 195, 330, 100),
             QStringLiteral("Nº %1\nSÉRIE %2\nFOLHA %3/%4")
                 .arg(d.g(QStringLiteral("ide/nNF")).rightJustified(9, u'0').insert(6, u'.').insert(3, u'.'), d.g(QStringLiteral("ide/serie")))
                 .arg(folha).arg(folhas),
             24, true, Qt::AlignHCenter);
    // Access key: barcode and digits.
    p.drawRect(kEsq + 1150, y, 850, 300);
    const std::vector<int> barras = Code128C(d.chave);
    int total = 0;
    for (int w : barras) total += w;
    if (total > 0) {
        // The whole code is scaled to 800 units (80 mm), whatever its module count, so a module
        // width may be fractional.
        const double modulo = 800.0 / total;
        double x = kEsq + 1175;
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        for (size_t i = 0; i < barras.size(); ++i) {
            if (i % 2 == 0) p.drawRect(QRectF(x, y + 20, barras[i] * modulo, 120));
            // Spaces are not painted, but they still move x forward.
            x += barras[i] * modulo;
        }
        p.restore();
    }
    pg.texto(QRect(kEsq + 1160, y + 150, 830, 25), QStringLiteral("CHAVE DE ACESSO"), 17);
    pg.texto(QRect(kEsq + 1160, y + 175, 830, 35), chaveFormatada(d.chave), 23, true, Qt::AlignHCenter);
    pg.texto(QRect(kEsq + 1160, y + 220, 830, 75),
             QStringLiteral("Consulta de autenticidade no portal nacional da NF-e www.nfe.fazenda.gov.br/portal "
                            "ou no site da Sefaz Autorizadora"),
             19, false, Qt::AlignHCenter);
    const QString prot = d.g(QStringLiteral("infProt/nProt"));
    const QString dh = d.g(QStringLiteral("infProt/dhRecbto"));
    pg.campo(kEsq, y + 300, 1150, 75, QStringLiteral("NATUREZA DA OPERAÇÃO"), d.g(QStringLiteral("ide/natOp")));
    pg.campo(kEsq + 1150, y + 300, 850, 75, QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"),
             prot.isEmpty() ? QStringLiteral("SEM AUTORIZAÇÃO DE USO")
                            : prot + QStringLiteral("  ") + dataBr(dh) + u' ' + dh.mid(11, 8), Qt::AlignHCenter);
    pg.campo(kEsq, y + 375, 700, 75, QStringLiteral("INSCRIÇÃO ESTADUAL"), d.g(QStringLiteral("emit/IE")));
    pg.campo(kEsq + 700, y + 375, 650, 75, QStringLiteral("INSCRIÇÃO ESTADUAL DO SUBST. TRIBUTÁRIO"), d.g(QStringLiteral("emit/IEST")));
    pg.campo(kEsq + 1350, y + 375, 650, 75, QStringLiteral("CNPJ"), documento(d.g(QStringLiteral("emit/CNPJ")), {}));
}

void marcaHomologacao(Pagina& pg, const Dados& d)
{
    // Only tpAmb 2 draws the mark; it is drawn before the other blocks on each page.
    if (d.g(QStringLiteral("ide/tpAmb")) != u"2") return;
    QPainter& p = pg.p_;
    p.save();
    p.setPen(QColor(180, 180, 180));
    pg.fonte(150, true);
    // Turns around about the page centre so the diagonal text crosses the page.
    p.translate(1050, 1550);
    p.rotate(-55);
    p.drawText(QRect(-1400, -120, 2800, 240), Qt::AlignCenter, QStringLiteral("SEM VALOR FISCAL"));
    p.restore();
    pg.texto(QRect(kEsq, 5, kLarg, 40), QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"), 24, true,
             Qt::AlignHCenter);
}

int cabecalhoItens(Pagina& pg, int y)
{
    pg.titulo(y, QStringLiteral("DADOS DOS PRODUTOS / SERVIÇOS"));
    y += 30;
    int x = kEsq;
    for (const Coluna& c : kColunas) {
        pg.p_.drawRect(x, y, c.largura, 45);
        pg.texto(QRect(x + 2, y + 2, c.largura - 4, 42), QString::fromUtf8(c.titulo), 15, true, Qt::AlignCenter);
        x += c.largura;
    }
    // Returns where the first row goes: 30 for the title plus 45 for the column captions.
    return y + 45;
}

int linhaItem(Pagina& pg, const QHash<QString, QString>& it, int y)
{
    int x = kEsq;
    pg.fonte(19);
    for (const Coluna& c : kColunas) {
        QString v = it.value(QString::fromLatin1(c.campo));
        // ICMS comes before PIS/COFINS in the item, so the first CST is the ICMS one.
        if (QByteArray(c.campo) == "CST")
            v = it.value(QStringLiteral("orig"))
                + (it.contains(QStringLiteral("CSOSN")) ? it.value(QStringLiteral("CSOSN")) : v);
        // An empty money value stays blank instead of "0,00", so items without IPI show nothing.
        if (c.tipo == 1) v = v.isEmpty() ? QString() : dinheiro(v);
        if (c.tipo == 2) v = quantidade(v);
        pg.p_.drawLine(x, y, x, y + kAlturaItem);
        const QString t = pg.p_.fontMetrics().elidedText(v, Qt::ElideRight, c.largura - 10);
        pg.p_.drawText(QRect(x + 5, y, c.largura - 10, kAlturaItem),
                       (c.tipo ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, t);
        x += c.largura;
    }
    pg.p_.drawLine(x, y, x, y + kAlturaItem);
    pg.p_.drawLine(kEsq, y + kAlturaItem, kEsq + kLarg, y + kAlturaItem);
    return y + kAlturaItem;
}

} // namespace

int DesenhaDanfe(const QByteArray& nfeProc, QPagedPaintDevice& dispositivo)
{
    const Dados d = le(nfeProc);
    // Returns 0 pages, drawing nothing, when no 44-character key was read.
    if (d.chave.size() != 44) return 0;

    // Items per page: the first page holds the other blocks too.
    constexpr int kInicioItens1 = 1440, kFimItens1 = 2560, kInicioItensN = 870, kFimItensN = 2900;
    // cabem1 = (2560−1440−75)/38 = 27 rows; cabemN = (2900−870−75)/38 = 51 rows.
    const int cabem1 = (kFimItens1 - kInicioItens1 - 75) / kAlturaItem;
    const int cabemN = (kFimItensN - kInicioItensN - 75) / kAlturaItem;
    const int n = int(d.itens.size());
    // Rounds the leftover up: 27 items give 1 page, 28 give 2, and 79 give 1 + (52+50)/51 = 3.
    const int folhas = n <= cabem1 ? 1 : 1 + (n - cabem1 + cabemN - 1) / cabemN;

    QPainter p(&dispositivo);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect r = p.viewport();
    p.setWindow(0, 0, 2100, 2970);
    // The viewport height comes from its width at A4 proportions, so a unit is the same length
    // across and down.
    p.setViewport(r.x(), r.y(), r.width(), r.width() * 2970 / 2100);
    QPen caneta(Qt::black);
    caneta.setWidth(2);
    p.setPen(caneta);
    Pagina pg(p);

    int item = 0;
    for (int folha = 1; folha <= folhas; ++folha) {
        // Every page after the first starts a new device page before drawing.
        if (folha > 1) dispositivo.newPage();
        marcaHomologacao(pg, d);
        int y;
        if (folha == 1) {
            // Receipt stub.
            const QString nf = QStringLiteral("NF-e\nNº %1\nSÉRIE %2").arg(d.g(QStringLiteral("ide/nNF")), d.g(QStringLiteral("ide/serie")));
            p.drawRect(kEsq, 50, 1650, 170);
            pg.texto(QRect(kEsq + 10, 55, 1630, 60),
                     QStringLiteral("RECEBEMOS DE %1 OS PRODUTOS/SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADA AO LADO. "
                                    "DESTINATÁRIO: %2 — VALOR TOTAL: R$ %3")
                         .arg(d.g(QStringLiteral("emit/xNome")), d.g(QStringLiteral("dest/xNome")), dinheiro(d.g(QStringLiteral("ICMSTot/vNF")))),
                     18);
            pg.campo(kEsq, 130, 450, 90, QStringLiteral("DATA DE RECEBIMENTO"), {});
            pg.campo(kEsq + 450, 130, 1200, 90, QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), {});
            p.drawRect(kEsq + 1650, 50, 350, 170);
            pg.texto(QRect(kEsq + 1650, 60, 350, 160), nf, 26, true, Qt::AlignHCenter);
            p.save();
            p.setPen(Qt::DashLine);
            p.drawLine(kEsq, 240, kEsq + kLarg, 240);
            p.restore();
            cabecalho(pg, d, 260, folha, folhas);

            pg.titulo(715, QStringLiteral("DESTINATÁRIO / REMETENTE"));
            y = 745;
            pg.campo(kEsq, y, 1250, 75, QStringLiteral("NOME / RAZÃO SOCIAL"), d.g(QStringLiteral("dest/xNome")));
            pg.campo(kEsq + 1250, y, 450, 75, QStringLiteral("CNPJ / CPF"), documento(d.g(QStringLiteral("dest/CNPJ")), d.g(QStringLiteral("dest/CPF"))));
            pg.campo(kEsq + 1700, y, 300, 75, QStringLiteral("DATA DA EMISSÃO"), dataBr(d.g(QStringLiteral("ide/dhEmi"))));
            y += 75;
            pg.campo(kEsq, y, 1000, 75, QStringLiteral("ENDEREÇO"),
                     d.g(QStringLiteral("enderDest/xLgr")) + QStringLiteral(", ") + d.g(QStringLiteral("enderDest/nro")) + u' ' + d.g(QStringLiteral("enderDest/xCpl")));
            pg.campo(kEsq + 1000, y, 450, 75, QStringLiteral("BAIRRO / DISTRITO"), d.g(QStringLiteral("enderDest/xBairro")));
            pg.campo(kEsq + 1450, y, 250, 75, QStringLiteral("CEP"), d.g(QStringLiteral("enderDest/CEP")));
            pg.campo(kEsq + 1700, y, 300, 75, QStringLiteral("DATA DA SAÍDA"), dataBr(d.g(QStringLiteral("ide/dhSaiEnt"))));
            y += 75;
            pg.campo(kEsq, y, 800, 75, QStringLiteral("MUNICÍPIO"), d.g(QStringLiteral("enderDest/xMun")));
            pg.campo(kEsq + 800, y, 400, 75, QStringLiteral("FONE / FAX"), d.g(QStringLiteral("enderDest/fone")));
            pg.campo(kEsq + 1200, y, 100, 75, QStringLiteral("UF"), d.g(QStringLiteral("enderDest/UF")));
            pg.campo(kEsq + 1300, y, 400, 75, QStringLiteral("INSCRIÇÃO ESTADUAL"), d.g(QStringLiteral("dest/IE")));
            pg.campo(kEsq + 1700, y, 300, 75, QStringLiteral("HORA DA SAÍDA"), {});

            pg.titulo(980, QStringLiteral("CÁLCULO DO IMPOSTO"));
            y = 1010;
            const char* linha1[][2] = {{"BASE DE CÁLC. DO ICMS", "vBC"}, {"VALOR DO ICMS", "vICMS"},
                                       {"BASE DE CÁLC. ICMS S.T.", "vBCST"}, {"VALOR DO ICMS SUBST.", "vST"},
                                       {"V. TOTAL PRODUTOS", "vProd"}};
            const char* linha2[][2] = {{"VALOR DO FRETE", "vFrete"}, {"VALOR DO SEGURO", "vSeg"}, {"DESCONTO", "vDesc"},
                                       {"OUTRAS DESPESAS", "vOutro"}, {"VALOR TOTAL IPI", "vIPI"}, {"V. TOTAL DA NOTA", "vNF"}};
            for (int k = 0; k < 5; ++k)
                pg.campo(kEsq + k * 400, y, 400, 75, QString::fromUtf8(linha1[k][0]),
                         dinheiro(d.g(QStringLiteral("ICMSTot/") + linha1[k][1])), Qt::AlignRight);
            for (int k = 0; k < 6; ++k)
                pg.campo(kEsq + k * 2000 / 6, y + 75, 2000 / 6 + (k == 5 ? 2 : 0), 75, QString::fromUtf8(linha2[k][0]),
                         dinheiro(d.g(QStringLiteral("ICMSTot/") + linha2[k][1])), Qt::AlignRight);

            pg.titulo(1170, QStringLiteral("TRANSPORTADOR / VOLUMES TRANSPORTADOS"));
            const QString mf = d.g(QStringLiteral("transp/modFrete"));
            const QString frete = mf == u"0" ? QStringLiteral("0 - Emitente") : mf == u"1" ? QStringLiteral("1 - Destinatário")
                                : mf == u"9" ? QStringLiteral("9 - Sem frete") : mf;
            pg.campo(kEsq, 1200, 1000, 75, QStringLiteral("RAZÃO SOCIAL"), d.g(QStringLiteral("transporta/xNome")));
            pg.campo(kEsq + 1000, 1200, 400, 75, QStringLiteral("FRETE POR CONTA"), frete);
            pg.campo(kEsq + 1400, 1200, 600, 75, QStringLiteral("CNPJ / CPF"),
                     documento(d.g(QStringLiteral("transporta/CNPJ")), d.g(QStringLiteral("transporta/CPF"))));
            // Title at 1300, captions to 1375, and rows until 1375 + 27×38 = 2401, above the
            // additional data at 2580.
            y = cabecalhoItens(pg, kInicioItens1 - 140);
            const int fim = y + cabem1 * kAlturaItem;
            // The item index carries over, so the next page resumes where this one stopped.
            for (; item < n && y + kAlturaItem <= fim; ++item) y = linhaItem(pg, d.itens[size_t(item)], y);

            pg.titulo(2580, QStringLiteral("DADOS ADICIONAIS"));
            p.drawRect(kEsq, 2610, 1300, 300);
            p.drawRect(kEsq + 1300, 2610, 700, 300);
            pg.texto(QRect(kEsq + 8, 2614, 1280, 24), QStringLiteral("INFORMAÇÕES COMPLEMENTARES"), 17);
            pg.texto(QRect(kEsq + 8, 2640, 1280, 265), d.g(QStringLiteral("infAdic/infCpl")), 19);
            pg.texto(QRect(kEsq + 1308, 2614, 680, 24), QStringLiteral("RESERVADO AO FISCO"), 17);
        } else {
            cabecalho(pg, d, 60, folha, folhas);
            // The header ends at 510; the title sits at 540 and the rows run from 615 up to 615 +
            // 51×38 = 2553.
            y = cabecalhoItens(pg, kInicioItensN - 330);
            const int fim = y + cabemN * kAlturaItem;
            for (; item < n && y + kAlturaItem <= fim; ++item) y = linhaItem(pg, d.itens[size_t(item)], y);
        }
    }
    // Ends the painting on the device before the page count is returned.
    p.end();
    return folhas;
}

int DanfePdf(const QByteArray& nfeProc, const QString& arquivoPdf)
{
    QPdfWriter w(arquivoPdf);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 300 dpi with zero margins, the viewport spans the whole page width that the window
    // mapping scales to.
    w.setResolution(300);
    w.setTitle(QStringLiteral("DANFE"));
    w.setCreator(QStringLiteral("Tressolas"));
    return DesenhaDanfe(nfeProc, w);
}

} // namespace nfe
