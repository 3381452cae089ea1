/*
 * Turns a Figura into a Qt Charts chart, an image, a PDF page, a spreadsheet or a table model.
 * CriaGrafico() builds the chart and picks lines or bars from the figure's type; ImagemDoGrafico()
 * renders it off screen through a QGraphicsScene, and the PNG and PDF savers draw that image. The
 * spreadsheet and the model read the figure's rows rather than its series, with casas giving each
 * value column's decimal places and destaque coloring a row red. The save functions return false
 * and, when given a pointer, write a message into erro.
 */
#include "GraficoPainel.h"

#include "Formato.h"
#include "Spreadsheet.h"

#include <QBarCategoryAxis>
#include <QFont>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardItemModel>
#include <QValueAxis>
#include <algorithm>

namespace {

const QColor kVermelho(0xC6, 0x28, 0x28);

// casas 0 gives the pattern #,##0, and casas 2 gives #,##0.00.
QString numero(Decimal v, int casas)
{
    return casas == 0 ? FormatFloat(QStringLiteral("#,##0"), v)
                      : FormatFloat(QStringLiteral("#,##0.") + QString(casas, QLatin1Char('0')), v);
}

// The value axis from zero (or the lowest value) to a little above the highest.
QValueAxis* eixoDeValores(const Figura& f)
{
    // Both bounds start at 0, so zero stays inside the range when every value is positive or every
    // value is negative.
    double lo = 0, hi = 0;
    for (const SerieFigura& s : f.series)
        for (Decimal v : s.valores) {
            lo = std::min(lo, v.toDouble());
            hi = std::max(hi, v.toDouble());
        }
    auto* eixo = new QValueAxis;
    // Adds a 10% margin beyond the extremes; with no positive value the top is 1, so the axis does
    // not collapse to zero height.
    eixo->setRange(lo < 0 ? lo * 1.1 : 0, hi <= 0 ? 1 : hi * 1.1);
    // A span under 10 gets one decimal, so that small values are not all labeled with the same
    // integer.
    eixo->setLabelFormat(hi - lo < 10 ? QStringLiteral("%.1f") : QStringLiteral("%.0f"));
    eixo->applyNiceNumbers();
    return eixo;
}

void graficoDeLinhas(QChart* c, const Figura& f)
{
    const int n = int(f.categorias.size());
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // At most about a dozen labels, so that a long period stays readable.
    const int passo = std::max(1, (n + 11) / 12);
    for (int i = 0; i < n; i += passo)
        x->append(f.categorias[i], i);
    // With a single category the range still spans 0 to 1.
    x->setRange(0, std::max(1, n - 1));
    QValueAxis* y = eixoDeValores(f);
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    for (const SerieFigura& s : f.series) {
        auto* serie = new QLineSeries;
        serie->setName(s.nome);
        // Points are placed by index, matching the positions of the category labels.
        for (int i = 0; i < int(s.valores.size()); ++i)
            serie->append(i, s.valores[i].toDouble());
        // Point markers are shown only up to 31 categories, where they stay distinguishable.
        serie->setPointsVisible(n <= 31);
        c->addSeries(serie);
        serie->attachAxis(x);
        serie->attachAxis(y);
    }
}

void graficoDeBarras(QChart* c, const Figura& f, bool horizontal)
{
    QAbstractBarSeries* serie = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                                           : static_cast<QAbstractBarSeries*>(new QBarSeries);
    // A horizontal chart draws its first category at the bottom: reversed,
    // the first row of the table is the top bar.
    const int n = int(f.categorias.size());
    // Maps a bar position to a row: with 3 rows, a horizontal chart gives {2, 1, 0}.
    std::vector<int> ordem(n);
    for (int i = 0; i < n; ++i)
        ordem[i] = horizontal ? n - 1 - i : i;
    QList<int> destacados;
    QStringList nomes;
    for (int pos = 0; pos < n; ++pos) {
        // The axis keeps one bar per distinct name.
        QString nome = f.categorias[ordem[pos]];
        // A repeated name gets a suffix: a second Ana becomes Ana (2) and a third Ana (3).
        for (int k = 2; nomes.contains(nome); ++k)
            nome = f.categorias[ordem[pos]] + QStringLiteral(" (%1)").arg(k);
        nomes << nome;
        // destacados holds bar positions rather than row indexes, because selectBars works in the
        // set's order; categories without a matching row are not highlighted.
        if (ordem[pos] < int(f.linhas.size()) && f.linhas[ordem[pos]].destaque)
            destacados << pos;
    }
    for (const SerieFigura& s : f.series) {
        auto* set = new QBarSet(s.nome);
        for (int pos = 0; pos < n; ++pos)
            *set << (ordem[pos] < int(s.valores.size()) ? s.valores[ordem[pos]].toDouble() : 0.0);
        // The rows above their limit in red, in every series but the limit's own.
        if (!destacados.isEmpty() && !s.nome.startsWith(QStringLiteral("Tolerância"))) {
            set->setSelectedColor(kVermelho);
            set->selectBars(destacados);
        }
        serie->append(set);
    }
    auto* categorias = new QBarCategoryAxis;
    categorias->append(nomes);
    QValueAxis* valores = eixoDeValores(f);
    // The series goes into the chart before the axes are attached, because attachAxis needs both
    // the series and the axis in the chart.
    c->addSeries(serie);
    if (horizontal) {
        // Twenty names on the screen's short chart: a smaller font keeps
        // them readable instead of elided to "...".
        if (nomes.size() > 10) {
            QFont fonte = categorias->labelsFont();
            fonte.setPointSizeF(7);
            categorias->setLabelsFont(fonte);
        }
        c->addAxis(categorias, Qt::AlignLeft);
        c->addAxis(valores, Qt::AlignBottom);
    } else {
        c->addAxis(categorias, Qt::AlignBottom);
        c->addAxis(valores, Qt::AlignLeft);
        // More than eight labels under the bars are tilted so that they do not overlap.
        if (nomes.size() > 8)
            categorias->setLabelsAngle(-60);
    }
    serie->attachAxis(categorias);
    serie->attachAxis(valores);
}

bool pastaDoArquivo(const QString& caminho, QString* erro)
{
    // mkpath also returns true when the folder already exists.
    if (QDir().mkpath(QFileInfo(caminho).absolutePath()))
        return true;
    if (erro)
        *erro = QStringLiteral("Não foi possível criar a pasta de %1.").arg(caminho);
    return false;
}

}  // namespace

QChart* CriaGrafico(const Figura& f)
{
    auto* c = new QChart;
    c->setTitle(f.titulo);
    c->setAnimationOptions(QChart::NoAnimation);
    // Axis numbers the Brazilian way (decimal comma).
    c->setLocalizeNumbers(true);
    c->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    c->legend()->setAlignment(Qt::AlignBottom);
    c->legend()->setVisible(f.series.size() > 1);
    // An empty figure still yields a chart, with only the title and a note under it.
    if (f.series.empty() || f.categorias.isEmpty()) {
        c->setTitle(f.titulo + QStringLiteral("\n(nada no período)"));
        return c;
    }
    if (f.tipo == Figura::Tipo::Linhas)
        graficoDeLinhas(c, f);
    else
        graficoDeBarras(c, f, f.tipo == Figura::Tipo::BarrasHorizontais);
    return c;
}

QImage ImagemDoGrafico(const Figura& f, QSize tamanho)
{
    QGraphicsScene cena;
    // The scene takes ownership of the chart and deletes it when the scene goes out of scope at
    // the end of this function.
    QChart* c = CriaGrafico(f);
    cena.addItem(c);
    c->setGeometry(QRectF(QPointF(0, 0), QSizeF(tamanho)));
    cena.setSceneRect(c->geometry());
    QImage img(tamanho, QImage::Format_ARGB32);
    // QImage's pixels start uninitialized, so the fill gives a white background wherever the chart
    // draws nothing.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    cena.render(&p, QRectF(QPointF(0, 0), QSizeF(tamanho)), cena.sceneRect());
    return img;
}

bool SalvarPng(const Figura& f, const QString& caminho, QString* erro)
{
    if (!pastaDoArquivo(caminho, erro))
        return false;
    if (ImagemDoGrafico(f).save(caminho, "PNG"))
        return true;
    if (erro)
        *erro = QStringLiteral("Não foi possível gravar a imagem em %1.").arg(caminho);
    return false;
}

bool SalvarPdf(const Figura& f, const QString& caminho, QString* erro)
{
    if (!pastaDoArquivo(caminho, erro))
        return false;
    QPdfWriter pdf(caminho);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    pdf.setResolution(150);
    pdf.setTitle(f.titulo);
    QPainter p;
    if (!p.begin(&pdf)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar o PDF em %1.").arg(caminho);
        return false;
    }
    const QRect area(0, 0, pdf.width(), pdf.height());
    // The image is 1500 pixels wide with the page's aspect ratio, so drawImage scales it to the
    // page without distortion.
    const QImage img = ImagemDoGrafico(f, QSize(1500, int(1500.0 * area.height() / area.width())));
    p.drawImage(area, img);
    p.end();
    return true;
}

bool SalvarPlanilha(const Figura& f, const QString& caminho, QString* erro)
{
    Spreadsheet xls(f.chave);
    xls.setCell(1, 1, f.titulo);
    xls.cellRange(1, 1).bold();
    // The title is in row 1, the header in row 3 and the data rows from row 4 on.
    const int cab = 3;
    for (int c = 0; c < f.colunas.size(); ++c)
        xls.setCell(cab, c + 1, f.colunas[c]);
    xls.range(cab, 1, cab, int(f.colunas.size())).bold().fill(QColor(0xC0C0C0)).borders();
    int linha = cab;
    for (const LinhaFigura& l : f.linhas) {
        ++linha;
        xls.setCell(linha, 1, l.rotulo);
        for (size_t v = 0; v < l.valores.size(); ++v)
            xls.setCell(linha, int(v) + 2, l.valores[v]);
        if (l.destaque)
            xls.range(linha, 1, linha, int(f.colunas.size())).fontColor(kVermelho);
    }
    for (size_t v = 0; v < f.casas.size(); ++v) {
        const int casas = f.casas[v];
        // Number formats apply per value column over all data rows; with no rows, the range still
        // covers row 4 alone.
        xls.range(cab + 1, int(v) + 2, std::max(linha, cab + 1), int(v) + 2)
            .numberFormat(casas == 0 ? QStringLiteral("#,##0") : QStringLiteral("#,##0.") + QString(casas, QLatin1Char('0')));
    }
    xls.setColumnWidth(1, 45);
    if (f.colunas.size() > 1)
        xls.setColumnWidth(2, int(f.colunas.size()), 15);
    // One blank row separates the table from the summary lines, and the note follows the last of
    // them.
    int extra = linha + 2;
    for (const QString& r : f.resumo)
        xls.setCell(extra++, 1, r);
    if (!f.nota.isEmpty())
        xls.setCell(extra, 1, f.nota);
    return xls.save(caminho, erro);
}

void PreencheModelo(QStandardItemModel& m, const Figura& f)
{
    // clear() also removes the headers, so they are set again on the next line.
    m.clear();
    m.setHorizontalHeaderLabels(f.colunas);
    for (const LinhaFigura& l : f.linhas) {
        QList<QStandardItem*> itens;
        itens << new QStandardItem(l.rotulo);
        for (size_t v = 0; v < l.valores.size(); ++v) {
            // A value column without an entry in casas shows two decimals.
            auto* it = new QStandardItem(numero(l.valores[v], v < f.casas.size() ? f.casas[v] : 2));
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            itens << it;
        }
        for (QStandardItem* it : itens) {
            it->setEditable(false);
            if (l.destaque)
                it->setForeground(kVermelho);
        }
        m.appendRow(itens);
    }
}
