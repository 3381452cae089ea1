/*
 * Lays out an A4 order or quotation in millimetres and paints it with QPainter, scaling every
 * coordinate by the target's dots per millimetre. The same desenha therefore serves the on-screen
 * image, the PDF writer and the printer. paginas splits the items into pages of a fixed row count.
 * desenha draws the header, the customer box and that page's slice of the table on every page, but
 * the totals, PIX code and signature only on the last. TfrmPreviewLaser keeps a page number and
 * re-renders that page at 96 dpi on each move; its buttons and function keys print, save a PDF or
 * save one for mailing.
 */
#include "DocumentoLaser.h"

#include "AppContext.h"
#include "Campos.h"
#include "Formato.h"
#include "MailHandOver.h"
#include "Pix.h"
#include "Texto.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>

namespace {

// The page in millimetres; rows of the item table.
constexpr double kLargura = 210, kAltura = 297, kMargem = 12;
// kTopoTabela is the top edge of the table heading, kLinhaItem is the height of the heading and of
// each item row, and kRodape is the space kept above the bottom margin for totals and notes.
constexpr double kTopoTabela = 78, kLinhaItem = 6, kRodape = 52;
// Rows that fit between the heading and the footer zone: (297 - 12 - 52 - 78 - 6) / 6 = 24.8,
// truncated to 24. The last row then ends at 84 + 24 * 6 = 228 mm, above the totals at 237 mm.
int itensPorPagina() { return int((kAltura - kMargem - kRodape - kTopoTabela - kLinhaItem) / kLinhaItem); }

// One table column: x is its offset in mm from the table's left edge and largura is its width.
// desenha adds 1 mm of padding to x.
struct Coluna {
    const char* titulo;
    double x, largura;
    Qt::Alignment alinha;
};
// Código, Referência, Descrição, Und, Qtde, Vl. Unit., Desconto, Total.
const Coluna kColunas[] = {
    {"Código", 0, 14, Qt::AlignLeft},        {"Referência", 16, 27, Qt::AlignLeft},
    {"Descrição", 44, 61, Qt::AlignLeft},    {"Und", 106, 10, Qt::AlignCenter},
    {"Qtde", 117, 14, Qt::AlignRight},       {"Vl. Unit.", 132, 17, Qt::AlignRight},
    {"Desconto", 150, 16, Qt::AlignRight},   {"Total", 167, 17, Qt::AlignRight},
};

// For a quotation the cpf wins unless it starts with a dot or has at most five characters, in
// which case the cnpj is shown. For an order the cnpj wins, and the cpf is used only when the cnpj
// is empty.
QString cpfCnpj(const Row& c, bool orcamento)
{
    const QString cpf = c.text(u"cpf").trimmed(), cnpj = c.text(u"cnpj").trimmed();
    if (orcamento)
        return !cpf.startsWith(u'.') && cpf.size() > 5 ? cpf : cnpj;
    return cnpj.isEmpty() ? cpf : cnpj;
}

// The QR code as vector squares, one per module: sharp at any resolution,
// so a reader decodes it from the printed page or the PDF alike.
void desenhaQr(QPainter& p, const QRectF& area, const QString& texto)
{
    // A null image leaves the area blank.
    const QImage qr = Pix::qrCode(texto, 1);
    if (qr.isNull())
        return;
    // Module side in device units is the smaller side of the area over the image width, so a
    // non-square area still holds a square code.
    const double m = std::min(area.width(), area.height()) / qr.width();
    p.save();
    // Without antialiasing, adjacent squares meet edge to edge instead of showing faint seams
    // between them.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int y = 0; y < qr.height(); ++y)
        for (int x = 0; x < qr.width(); ++x)
            if (qGray(qr.pixel(x, y)) < 128)
                p.fillRect(QRectF(area.left() + x * m, area.top() + y * m, m, m), Qt::black);
    p.restore();
}

}  // namespace

// Only a reference to the data is held, so the DadosDocumento must outlive this object and any
// preview built on it.
DocumentoLaser::DocumentoLaser(const DadosDocumento& d, bool orcamento) : d_(d), orcamento_(orcamento) {}

QString DocumentoLaser::titulo() const
{
    return (orcamento_ ? QStringLiteral("Orçamento ") : QStringLiteral("Pedido ")) + QString::number(d_.cab.integer(u"numped"));
}

// Ceiling division with a floor of one page: 0 items give 1 page, 24 give 1, and 25 give 2.
int DocumentoLaser::paginas() const { return std::max(1, int((d_.itens.size() + itensPorPagina() - 1) / itensPorPagina())); }

void DocumentoLaser::desenha(QPainter& p, int pagina, double dpi) const
{
    // Dots per millimetre: at 300 dpi k is about 11.81, so the 12 mm margin lands at about 142
    // device units. Every rectangle goes through r and every pen width or radius through k, which
    // keeps the layout in mm on any device.
    const double k = dpi / 25.4;
    auto r = [k](double x, double y, double w, double h) { return QRectF(x * k, y * k, w * k, h * k); };
    // Fonts are sized in points, which the device's own resolution turns into dots; this is why
    // renderiza sets the image's dots per metre.
    auto fonte = [&p](double pt, bool negrito = false) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(pt);
        f.setBold(negrito);
        p.setFont(f);
    };
    const Row& c = d_.cab;
    const Row& e = d_.empresa;
    const double L = kMargem, W = kLargura - 2 * kMargem;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A 0.3 mm line at any resolution.
    p.setPen(QPen(Qt::black, 0.3 * k));

    // Company and document.
    fonte(15, true);
    p.drawText(r(L, kMargem, 120, 8), Qt::AlignLeft | Qt::AlignVCenter, e.text(u"fantasia"));
    fonte(8.5);
    // Number and district are appended only when present, e.g. "Rua A, 10 - Centro".
    QString end = e.text(u"endereco");
    if (!e.text(u"numero").isEmpty())
        end += QStringLiteral(", ") + e.text(u"numero");
    if (!e.text(u"bairro").isEmpty())
        end += QStringLiteral(" - ") + e.text(u"bairro");
    p.drawText(r(L, kMargem + 9, 120, 5), Qt::AlignLeft, end);
    p.drawText(r(L, kMargem + 14, 120, 5), Qt::AlignLeft,
               e.text(u"cep") + QStringLiteral(" - ") + e.text(u"cidade") + QStringLiteral(" - ") + e.text(u"uf")
                   + QStringLiteral("   Fone: ") + e.text(u"telefone"));
    if (!e.text(u"cnpj").isEmpty())
        p.drawText(r(L, kMargem + 19, 120, 5), Qt::AlignLeft, QStringLiteral("CNPJ: ") + e.text(u"cnpj"));
    // Document box at the top right, 62 mm wide and ending at the right margin: x = 12 + 186 - 62
    // = 136 mm.
    const QRectF caixa = r(L + W - 62, kMargem, 62, 26);
    p.drawRoundedRect(caixa, 2 * k, 2 * k);
    fonte(13, true);
    p.drawText(r(L + W - 62, kMargem + 1, 62, 8), Qt::AlignCenter, orcamento_ ? QStringLiteral("ORÇAMENTO") : QStringLiteral("PEDIDO"));
    fonte(11, true);
    // Order number padded to seven digits, so 123 prints as "Nº 0000123".
    p.drawText(r(L + W - 62, kMargem + 9, 62, 6), Qt::AlignCenter,
               QStringLiteral("Nº ") + FormatFloat(QStringLiteral("0000000"), Decimal(c.integer(u"numped"))));
    fonte(8.5);
    QString datas = QStringLiteral("Data: ") + FormatarData(c.date(u"dtpedido"));
    // The revision appears only on a quotation with a nonzero revision number, padded to two
    // digits.
    if (orcamento_ && c.integer(u"NumRevisaoOrc") != 0)
        datas += QStringLiteral("  Revisão ") + FormatFloat(QStringLiteral("00"), Decimal(c.integer(u"NumRevisaoOrc")))
                 + QStringLiteral(" - ") + FormatarData(c.date(u"DtRevisaoOrc"));
    p.drawText(r(L + W - 62, kMargem + 15, 62, 5), Qt::AlignCenter, datas);
    // An empty seller name prints as direct sale.
    p.drawText(r(L + W - 62, kMargem + 20, 62, 5), Qt::AlignCenter,
               QStringLiteral("Vendedor(a): ")
                   + (c.text(u"vendedor").isEmpty() ? QStringLiteral("Venda Direta") : c.text(u"vendedor")));

    // Customer.
    const double yc = kMargem + 30;
    // Customer box from 42 to 72 mm, leaving 6 mm before the table heading at 78 mm.
    p.drawRoundedRect(r(L, yc, W, 30), 2 * k, 2 * k);
    fonte(7, true);
    p.drawText(r(L + 2, yc + 1, 40, 4), Qt::AlignLeft, QStringLiteral("CLIENTE"));
    fonte(10, true);
    p.drawText(r(L + 2, yc + 5, W - 60, 6), Qt::AlignLeft | Qt::AlignVCenter,
               FormatFloat(QStringLiteral("000"), Decimal(c.integer(u"codcli"))) + QStringLiteral(" - ") + d_.nomeCliente());
    fonte(8.5);
    // Right-hand column of the customer box: 56 mm wide, ending 2 mm inside the box.
    p.drawText(r(L + W - 58, yc + 5, 56, 6), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("CPF/CNPJ: ") + cpfCnpj(c, orcamento_));
    QString endc = c.text(u"endereco");
    if (!c.text(u"numero").isEmpty())
        endc += QStringLiteral(", ") + c.text(u"numero");
    p.drawText(r(L + 2, yc + 12, W - 60, 5), Qt::AlignLeft, QStringLiteral("Endereço: ") + endc);
    p.drawText(r(L + W - 58, yc + 12, 56, 5), Qt::AlignRight, QStringLiteral("Fone: ") + c.text(u"tel1"));
    p.drawText(r(L + 2, yc + 17, W - 60, 5), Qt::AlignLeft, QStringLiteral("Bairro: ") + c.text(u"bairro"));
    p.drawText(r(L + W - 58, yc + 17, 56, 5), Qt::AlignRight, QStringLiteral("CEP: ") + c.text(u"cep"));
    p.drawText(r(L + 2, yc + 22, W - 4, 5), Qt::AlignLeft,
               QStringLiteral("Cidade: ") + c.text(u"cidade") + QStringLiteral(" - ") + c.text(u"uf"));

    // Items.
    const double xt = L, yt = kTopoTabela;
    // Grey heading row, then its outline; the column titles use the same offsets as the item
    // cells.
    p.fillRect(r(xt, yt, W, kLinhaItem), QColor(225, 225, 225));
    p.drawRect(r(xt, yt, W, kLinhaItem));
    fonte(8, true);
    for (const Coluna& col : kColunas)
        p.drawText(r(xt + col.x + 1, yt, col.largura, kLinhaItem), col.alinha | Qt::AlignVCenter, QString::fromUtf8(col.titulo));
    fonte(8);
    const int por = itensPorPagina();
    // Slice of items for this page: with 24 rows, page 2 covers indexes 24 to 47, cut short by fim
    // on the last page. A page past paginas() gives fim below ini, so no rows are drawn.
    const size_t ini = size_t((pagina - 1) * por);
    const size_t fim = std::min(d_.itens.size(), ini + size_t(por));
    double y = yt + kLinhaItem;
    for (size_t i = ini; i < fim; ++i) {
        const Row& it = d_.itens[i];
        // Striping counts from the page's first row, so every page starts with an unshaded row.
        if ((i - ini) % 2 == 1)
            p.fillRect(r(xt, y, W, kLinhaItem), QColor(245, 245, 245));
        // qt times punit, used for the Total cell when vlliq is zero.
        const Decimal bruto = it.decimal(u"qt") * it.decimal(u"punit");
        const QString textos[] = {
            QString::number(it.integer(u"codprod")),
            it.text(u"referencia"),
            it.text(u"descricao"),
            it.text(u"und"),
            qtTexto(it.decimal(u"qt")),
            FormatFloat(QStringLiteral("##,##0.00"), it.decimal(u"punit")),
            FormatFloat(QStringLiteral("##,##0.00"), it.decimal(u"vldesc")),
            FormatFloat(QStringLiteral("##,##0.00"), it.decimal(u"vlliq").isZero() ? bruto : it.decimal(u"vlliq")),
        };
        for (int j = 0; j < 8; ++j) {
            const Coluna& col = kColunas[j];
            const QRectF cel = r(xt + col.x + 1, y, col.largura, kLinhaItem);
            // Text longer than the cell is cut with an ellipsis; cel.width() and the font metrics
            // are both in device units.
            p.drawText(cel, col.alinha | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(textos[j], Qt::ElideRight, int(cel.width())));
        }
        y += kLinhaItem;
    }
    // Closes the table under the last drawn row, or under the heading when the page has no items.
    p.drawLine(QPointF(xt * k, y * k), QPointF((xt + W) * k, y * k));

    // Totals and notes on the last page.
    const double yr = kAltura - kMargem - kRodape + 4;
    if (pagina == paginas()) {
        // Gross total over all items of the order, not only this page's.
        Decimal bruto;
        for (const Row& it : d_.itens)
            bruto += it.decimal(u"qt") * it.decimal(u"punit");
        const Decimal liquido = c.decimal(u"vlliquido");
        p.drawRoundedRect(r(L + W - 70, yr, 70, 24), 2 * k, 2 * k);
        fonte(9);
        p.drawText(r(L + W - 68, yr + 1, 40, 6), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Total Bruto:"));
        p.drawText(r(L + W - 40, yr + 1, 38, 6), Qt::AlignRight | Qt::AlignVCenter, moeda(bruto));
        // Gross minus the header's net value. A positive difference is shown as a discount; a
        // negative one as a surcharge by its absolute value, e.g. gross 100 and net 110 print
        // "Acréscimo:" with 10.
        const Decimal dif = bruto - liquido;
        p.drawText(r(L + W - 68, yr + 8, 40, 6), Qt::AlignLeft | Qt::AlignVCenter,
                   dif.isNegative() ? QStringLiteral("Acréscimo:") : QStringLiteral("Desconto:"));
        p.drawText(r(L + W - 40, yr + 8, 38, 6), Qt::AlignRight | Qt::AlignVCenter, moeda(dif.abs()));
        fonte(11, true);
        p.drawText(r(L + W - 68, yr + 16, 30, 7), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TOTAL:"));
        p.drawText(r(L + W - 48, yr + 16, 46, 7), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("R$ ") + FormatFloat(QStringLiteral("##,##0.00"), liquido));
        // Paid by PIX: the QR code between the notes and the totals, the
        // "copia e cola" text under the totals.
        const bool pix = !d_.pix.isEmpty();
        // The notes column ends before the totals box at L + W - 70; with PIX it gives up 40 mm
        // more to the QR code.
        const double larguraNotas = pix ? W - 75 - 40 : W - 75;
        if (pix) {
            // The QR code is 34 mm square at x = 12 + 186 - 72 - 34 = 92 mm, ending 2 mm before
            // the totals box at 128 mm.
            const double lado = 34, xq = L + W - 72 - lado;
            desenhaQr(p, r(xq, yr - 1, lado, lado), d_.pix);
            fonte(7, true);
            p.drawText(r(xq, yr + lado - 2, lado, 4), Qt::AlignCenter, QStringLiteral("Pague com PIX"));
            fonte(5.5);
            // Wraps anywhere because the payload has no spaces to break on; it sits below the
            // totals box, which ends at yr + 24.
            p.drawText(r(L + W - 70, yr + 26, 70, 18), Qt::AlignLeft | Qt::TextWrapAnywhere,
                       QStringLiteral("PIX copia e cola: ") + d_.pix);
        }
        fonte(8.5);
        p.drawText(r(L, yr + 1, larguraNotas, 5), Qt::AlignLeft, QStringLiteral("Forma Pgto: ") + c.text(u"formapgto"));
        p.drawText(r(L, yr + 6, larguraNotas, 5), Qt::AlignLeft, QStringLiteral("Cond. Pgto: ") + c.text(u"moeda"));
        // The notes are printed only when not blank, word-wrapped within 14 mm.
        if (!c.text(u"obs2").trimmed().isEmpty())
            p.drawText(r(L, yr + 11, larguraNotas, 14), Qt::AlignLeft | Qt::TextWordWrap, QStringLiteral("Obs.: ") + c.text(u"obs2"));
        // Signature line, 80 mm wide at the left, below the notes.
        p.drawLine(QPointF(L * k, (yr + 32) * k), QPointF((L + 80) * k, (yr + 32) * k));
        p.drawText(r(L, yr + 33, 80, 5), Qt::AlignCenter, QStringLiteral("Assinatura do cliente"));
    } else {
        // Pages before the last carry no totals, only this marker.
        fonte(9, true);
        p.drawText(r(L, yr, W, 6), Qt::AlignRight, QStringLiteral("Continua..."));
    }
    fonte(7);
    // Footer on every page: who printed it and when on the left, the page count on the right, both
    // in the same rectangle.
    p.drawText(r(L, kAltura - kMargem - 5, W, 5), Qt::AlignLeft,
               QStringLiteral("Impresso por ") + d_.login + QStringLiteral(" em ")
                   + FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), d_.agora));
    p.drawText(r(L, kAltura - kMargem - 5, W, 5), Qt::AlignRight,
               QStringLiteral("Página ") + QString::number(pagina) + QStringLiteral(" de ") + QString::number(paginas()));
    p.restore();
}

QImage DocumentoLaser::renderiza(int pagina, double dpi) const
{
    // A4 at the given dpi: at 96 dpi, 210 / 25.4 * 96 and 297 / 25.4 * 96 truncate to 793 by 1122
    // pixels.
    QImage img(int(kLargura / 25.4 * dpi), int(kAltura / 25.4 * dpi), QImage::Format_RGB32);
    // The image's resolution must match dpi so point-sized fonts come out at the same physical
    // size as the mm geometry; 96 dpi is 3779 dots per metre.
    img.setDotsPerMeterX(int(dpi / 0.0254));
    img.setDotsPerMeterY(int(dpi / 0.0254));
    // RGB32 has no alpha, so the page is filled white before painting.
    img.fill(Qt::white);
    QPainter p(&img);
    desenha(p, pagina, dpi);
    return img;
}

bool DocumentoLaser::salvaPdf(const QString& path, QString* erro) const
{
    QPdfWriter w(path);
    // desenha reads this back through resolution(), so k matches the writer.
    w.setResolution(300);
    w.setPageSize(QPageSize(QPageSize::A4));
    // Zero margins put the painter's origin at the paper corner, where the mm layout starts.
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    w.setTitle(titulo());
    QPainter p;
    // Only a failed begin fills erro; a failing end returns false with erro untouched.
    if (!p.begin(&w)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar \"%1\".").arg(QDir::toNativeSeparators(path));
        return false;
    }
    for (int i = 1; i <= paginas(); ++i) {
        // A new page comes before every page except the first, so no blank page trails the
        // document.
        if (i > 1)
            w.newPage();
        desenha(p, i, w.resolution());
    }
    return p.end();
}

bool DocumentoLaser::imprime(QPrinter& printer) const
{
    // Painting over the whole sheet puts the origin at the paper corner rather than at the
    // printable area.
    printer.setFullPage(true);
    QPainter p;
    if (!p.begin(&printer))
        return false;
    for (int i = 1; i <= paginas(); ++i) {
        if (i > 1)
            printer.newPage();
        desenha(p, i, printer.resolution());
    }
    return p.end();
}

// ------------------------------------------------------------------ preview

TfrmPreviewLaser::TfrmPreviewLaser(const DocumentoLaser& doc, AppContext& ctx, QWidget* parent)
    : QDialog(parent), doc_(doc), ctx_(ctx)
{
    setObjectName(QStringLiteral("TfrmPreviewLaser"));
    setWindowTitle(doc.titulo());
    resize(900, 720);
    auto* v = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    // Each action gets a button and a window-wide shortcut, both connected to the same handler.
    auto botao = [&](const QString& nome, const QString& texto, const QKeySequence& tecla, void (TfrmPreviewLaser::*h)()) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        connect(b, &QPushButton::clicked, this, h);
        auto* s = new QShortcut(tecla, this);
        connect(s, &QShortcut::activated, this, h);
        barra->addWidget(b);
    };
    botao(QStringLiteral("btnAnterior"), QStringLiteral("< Anterior [PgUp]"), QKeySequence(Qt::Key_PageUp), &TfrmPreviewLaser::btnAnteriorClick);
    botao(QStringLiteral("btnProxima"), QStringLiteral("Próxima [PgDn] >"), QKeySequence(Qt::Key_PageDown), &TfrmPreviewLaser::btnProximaClick);
    botao(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir [F5]"), QKeySequence(Qt::Key_F5), &TfrmPreviewLaser::btnImprimirClick);
    botao(QStringLiteral("btnSalvarPdf"), QStringLiteral("Salvar PDF [F6]"), QKeySequence(Qt::Key_F6), &TfrmPreviewLaser::btnSalvarPdfClick);
    botao(QStringLiteral("btnEmail"), QStringLiteral("E-mail [F7]"), QKeySequence(Qt::Key_F7), &TfrmPreviewLaser::btnEmailClick);
    lblPagina = new QLabel(this);
    barra->addStretch();
    barra->addWidget(lblPagina);
    // Sair rejects the dialog, as Esc does through QDialog's own key handling.
    auto* sair = new QPushButton(QStringLiteral("Sair [ESC]"), this);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    barra->addWidget(sair);
    v->addLayout(barra);
    auto* scr = new QScrollArea(this);
    scr->setAlignment(Qt::AlignHCenter);
    scr->setBackgroundRole(QPalette::Dark);
    // mostra resizes the label to each rendered page, so the scroll area scrolls over the full
    // page.
    imgPagina = new QLabel(scr);
    scr->setWidget(imgPagina);
    v->addWidget(scr, 1);
    // Shows page 1 once both labels exist.
    mostra();
}

void TfrmPreviewLaser::mostra()
{
    // The current page is re-rendered at 96 dpi on every call; nothing is cached.
    const QImage img = doc_.renderiza(pagina_, 96);
    imgPagina->setPixmap(QPixmap::fromImage(img));
    imgPagina->resize(img.size());
    lblPagina->setText(QStringLiteral("Página %1 de %2").arg(pagina_).arg(doc_.paginas()));
}

void TfrmPreviewLaser::btnAnteriorClick()
{
    // Stays on the first page; otherwise the key or button does nothing.
    if (pagina_ > 1) {
        --pagina_;
        mostra();
    }
}

void TfrmPreviewLaser::btnProximaClick()
{
    // Stays on the last page, so the page number never exceeds paginas().
    if (pagina_ < doc_.paginas()) {
        ++pagina_;
        mostra();
    }
}

void TfrmPreviewLaser::btnImprimirClick()
{
    // HighResolution uses the printer's native resolution, which imprime passes to desenha.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(doc_.titulo());
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dlg(&printer, this);
    dlg.setObjectName(QStringLiteral("dlgImprimir"));
    dlg.setWindowTitle(QStringLiteral("Imprimir"));
    // Cancelling the print dialog prints nothing.
    if (ctx_.screens.exec(dlg) != QDialog::Accepted)
        return;
    if (!doc_.imprime(printer))
        ctx_.prompter.warning(QStringLiteral("Não foi possível imprimir o documento."), QStringLiteral("Atenção"));
}

void TfrmPreviewLaser::btnSalvarPdfClick()
{
    // Suggested file: the document title made into a file name by MailHandOver, plus .pdf, in the
    // settings' root folder.
    const QString inicial = QDir(ctx_.settings.rootPath(QStringLiteral("C:\\bkp\\"))).filePath(MailHandOver::fileName(doc_.titulo()) + QStringLiteral(".pdf"));
    const QString path = ctx_.prompter.saveFile(QStringLiteral("Salvar PDF"), inicial, QStringLiteral("PDF (*.pdf)"));
    // An empty path means the user cancelled.
    if (path.isEmpty())
        return;
    QString erro;
    if (!doc_.salvaPdf(path, &erro))
        ctx_.prompter.error(QStringLiteral("Não foi possível salvar o PDF."), QStringLiteral("Atenção"), erro);
}

void TfrmPreviewLaser::btnEmailClick()
{
    const QString pasta = ctx_.settings.rootPath(QStringLiteral("C:\\bkp\\"));
    const QString path = MailHandOver::pdfPath(ctx_.settings, doc_.titulo());
    QString erro;
    // Checks run left to right: a failed mkpath shows the message with erro still empty. The
    // exists check catches a save that reported success but left no file.
    if (!QDir().mkpath(pasta) || !doc_.salvaPdf(path, &erro) || !QFileInfo::exists(path)) {
        ctx_.prompter.error(QStringLiteral("Não foi possível salvar o relatório em PDF para envio por e-mail."),
                            QStringLiteral("Atenção"), erro);
        return;
    }
    // The attachment path and title are passed through the session for the mail screen.
    ctx_.sessao.arquivoanexo = path;
    ctx_.sessao.tituloanexo = doc_.titulo();
    const QString tela = QStringLiteral("TfrmEnvioEmail");
    // When no mail screen is registered, the user is told where the PDF was saved instead.
    if (ctx_.screens.has(tela))
        ctx_.screens.open(tela, ctx_, this);
    else
        ctx_.prompter.info(MailHandOver::notConfiguredMessage(path), QStringLiteral("Informação"));
}
