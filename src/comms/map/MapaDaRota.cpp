/*
 * Paints the route printout page by page onto any paged device, and offers an A4 PDF through it.
 * The content flows down a single column: the title, the header lines, the map scaled into the top
 * half, then the direction lines. Each block is wrapped to the page width. When a block would run
 * into the footer band, the page number is written and the block moves to a new page.
 */
#include "MapaDaRota.h"

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

bool MapaDaRota::desenhar(QPagedPaintDevice& dispositivo) const
{
    QPainter p;
    if (!p.begin(&dispositivo))
        return false;
    // The painter starts at the margins; width and height are what lies within.
    const int largura = dispositivo.width(), altura = dispositivo.height();
    QFont fTitulo(QStringLiteral("DejaVu Sans"), 14, QFont::Bold);
    QFont texto(QStringLiteral("DejaVu Sans"), 9);
    int pagina = 1;
    int y = 0;
    auto rodape = [&] {
        p.setFont(texto);
        p.drawText(QRect(0, altura - QFontMetrics(texto, &dispositivo).height(), largura,
                         QFontMetrics(texto, &dispositivo).height()),
                   Qt::AlignRight, QStringLiteral("Página %1").arg(pagina));
    };
    auto linha = [&](const QString& t, const QFont& f) {
        p.setFont(f);
        const QFontMetrics fm(f, &dispositivo);
        const QRect r = fm.boundingRect(QRect(0, 0, largura, altura), Qt::TextWordWrap, t);
        // Two text heights are kept free at the bottom of each page for the page number.
        if (y + r.height() > altura - 2 * fm.height()) {
            rodape();
            dispositivo.newPage();
            ++pagina;
            y = 0;
            // rodape left the small font set, so the block's own font is restored before drawing.
            p.setFont(f);
        }
        p.drawText(QRect(0, y, largura, r.height()), Qt::TextWordWrap, t);
        y += r.height();
    };

    linha(titulo, fTitulo);
    y += QFontMetrics(texto, &dispositivo).height() / 2;
    for (const QString& c : cabecalho)
        linha(c, texto);
    y += QFontMetrics(texto, &dispositivo).height() / 2;
    if (!mapa.isNull()) {
        // As wide as the page, never more than half its height.
        QSize s = mapa.size().scaled(largura, altura / 2, Qt::KeepAspectRatio);
        p.drawImage(QRect((largura - s.width()) / 2, y, s.width(), s.height()), mapa);
        p.setPen(Qt::gray);
        p.drawRect(QRect((largura - s.width()) / 2, y, s.width(), s.height()));
        p.setPen(Qt::black);
        y += s.height() + QFontMetrics(texto, &dispositivo).height();
    }
    for (const QString& l : linhas)
        linha(l, texto);
    rodape();
    return p.end();
}

bool MapaDaRota::gerarPdf(const QString& arquivo) const
{
    QPdfWriter pdf(arquivo);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    // At 300 dpi the device's width and height, and so every measure in desenhar, are in 300-dpi
    // pixels inside the 15 mm margins.
    pdf.setResolution(300);
    pdf.setTitle(titulo);
    pdf.setCreator(QStringLiteral("Tressolas"));
    return desenhar(pdf);
}
