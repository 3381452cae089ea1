/*
 * Preview dialog for a TextReport: a toolbar of page, zoom, print, PDF and mail buttons sits above
 * a scroll area that shows the current page as an image rendered by the report. The shared state
 * is the page number page_, the zoom factor zoom_ and the fit-to-width flag fit_. Each button
 * changes one of them and ends in refresh(), which clamps the page, updates the labels and the
 * enabled buttons, and renders the page again. While fit_ is set, showing or resizing the dialog
 * recomputes the zoom; choosing a zoom step clears it.
 */
#include "frmPreview.h"

#include "AppContext.h"
#include "MailHandOver.h"
#include "TextReport.h"

#include <QAction>
#include <QIcon>
#include <QPainter>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
// Pages are rendered at 96 dots per inch times the zoom, so at 100% an A4 sheet 8.27 in wide
// becomes about 794 pixels.
constexpr double kScreenDpi = 96.0;
constexpr int kDeskMargin = 16;  // grey around the sheet
// The zoom buttons step through these values, and every zoom is clamped between the first and the
// last (25% to 400%).
const double kZoomSteps[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};

// Small line drawings for the buttons that the style has no picture for;
// the desktop's icon theme wins when it has one.
enum class Desenho { ZoomIn, ZoomOut, Largura, Impressora, Envelope };

// Returns the theme's icon when the theme has one; otherwise draws the chosen picture on a 20-unit
// grid at 20 and at 40 pixels, so screens with a higher pixel ratio get the sharper copy.
QIcon icone(const char* themeName, Desenho d)
{
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(themeName));
    if (!themed.isNull())
        return themed;
    QIcon icon;
    for (int size : {20, 40}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // Drawing coordinates stay in 0..20 for both sizes; the 40-pixel pixmap is drawn at scale
        // 2.
        p.scale(size / 20.0, size / 20.0);
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        switch (d) {
        case Desenho::ZoomIn:
        case Desenho::ZoomOut:
            p.setBrush(QColor(0xe8, 0xf0, 0xfa));
            p.drawEllipse(QPointF(8, 8), 6, 6);
            // A thicker pen draws the handle, then a blue minus; ZoomIn adds the vertical stroke
            // to make it a plus.
            p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(12.5, 12.5), QPointF(18, 18));
            p.setPen(QPen(QColor(0x20, 0x50, 0x90), 1.8, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(5, 8), QPointF(11, 8));
            if (d == Desenho::ZoomIn)
                p.drawLine(QPointF(8, 5), QPointF(8, 11));
            break;
        case Desenho::Largura:
            p.drawLine(QPointF(2, 3), QPointF(2, 17));
            p.drawLine(QPointF(18, 3), QPointF(18, 17));
            p.drawLine(QPointF(5, 10), QPointF(15, 10));
            p.drawPolyline(QPolygonF({QPointF(8, 7), QPointF(5, 10), QPointF(8, 13)}));
            p.drawPolyline(QPolygonF({QPointF(12, 7), QPointF(15, 10), QPointF(12, 13)}));
            break;
        case Desenho::Impressora:
            p.setBrush(Qt::white);
            p.drawRect(QRectF(5.5, 2, 9, 6));
            p.setBrush(QColor(0xb0, 0xb8, 0xc4));
            p.drawRoundedRect(QRectF(2, 7.5, 16, 7), 1.5, 1.5);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(5.5, 12, 9, 6));
            p.drawLine(QPointF(7.5, 14.5), QPointF(12.5, 14.5));
            break;
        case Desenho::Envelope:
            p.setBrush(QColor(0xfa, 0xf4, 0xdc));
            p.drawRect(QRectF(2, 4.5, 16, 11));
            p.drawPolyline(QPolygonF({QPointF(2, 4.5), QPointF(10, 11), QPointF(18, 4.5)}));
            break;
        }
        // Painting ends before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}
}  // namespace

QString TfrmPreview::defaultCaption() { return QStringLiteral("Visualização de Impressão"); }

TfrmPreview::TfrmPreview(TextReport& report, AppContext& ctx, QWidget* parent)
    : QDialog(parent), rep_(report), ctx_(ctx)
{
    setObjectName(QStringLiteral("TfrmPreview"));
    // A custom caption is used as is; only the default caption gets " - " and the title appended,
    // e.g. "Visualização de Impressão - Pedido 123".
    QString caption = rep_.caption.isEmpty() ? defaultCaption() : rep_.caption;
    if (rep_.caption.isEmpty() && !rep_.title.isEmpty())
        caption += QStringLiteral(" - ") + rep_.title;
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    barra_ = new QToolBar(this);
    barra_->setObjectName(QStringLiteral("barraPreview"));
    barra_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    barra_->setIconSize(QSize(20, 20));
    // Standard style pictures serve the navigation, save and close buttons; the other buttons use
    // icone().
    const auto icon = [this](QStyle::StandardPixmap sp) { return style()->standardIcon(sp); };

    actPrimeira = addButton(QStringLiteral("btnPrimeira"), QStringLiteral("Primeira [Home]"), {Qt::Key_Home},
                            &TfrmPreview::btnPrimeiraClick);
    actPrimeira->setIcon(icon(QStyle::SP_MediaSkipBackward));
    actAnterior = addButton(QStringLiteral("btnAnterior"), QStringLiteral("Anterior [PgUp]"), {Qt::Key_PageUp},
                            &TfrmPreview::btnAnteriorClick);
    actAnterior->setIcon(icon(QStyle::SP_MediaSeekBackward));
    lblPagina = new QLabel(this);
    lblPagina->setObjectName(QStringLiteral("lblPagina"));
    lblPagina->setAlignment(Qt::AlignCenter);
    lblPagina->setMinimumWidth(110);
    barra_->addWidget(lblPagina);
    actProxima = addButton(QStringLiteral("btnProxima"), QStringLiteral("Próxima [PgDn]"), {Qt::Key_PageDown},
                           &TfrmPreview::btnProximaClick);
    actProxima->setIcon(icon(QStyle::SP_MediaSeekForward));
    actUltima = addButton(QStringLiteral("btnUltima"), QStringLiteral("Última [End]"), {Qt::Key_End},
                          &TfrmPreview::btnUltimaClick);
    actUltima->setIcon(icon(QStyle::SP_MediaSkipForward));
    barra_->addSeparator();

    actZoomMenos = addButton(QStringLiteral("btnZoomMenos"), QStringLiteral("Reduzir [-]"),
                             {Qt::Key_Minus, QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &TfrmPreview::btnZoomMenosClick);
    actZoomMenos->setIcon(icone("zoom-out", Desenho::ZoomOut));
    lblZoom = new QLabel(this);
    lblZoom->setObjectName(QStringLiteral("lblZoom"));
    lblZoom->setAlignment(Qt::AlignCenter);
    lblZoom->setMinimumWidth(50);
    barra_->addWidget(lblZoom);
    actZoomMais = addButton(QStringLiteral("btnZoomMais"), QStringLiteral("Ampliar [+]"),
                            {Qt::Key_Plus, Qt::Key_Equal, QKeySequence(Qt::CTRL | Qt::Key_Plus)},
                            &TfrmPreview::btnZoomMaisClick);
    actZoomMais->setIcon(icone("zoom-in", Desenho::ZoomIn));
    addButton(QStringLiteral("btnLargura"), QStringLiteral("Largura [Ctrl+L]"), {QKeySequence(Qt::CTRL | Qt::Key_L)},
              &TfrmPreview::btnLarguraClick)
        ->setIcon(icone("zoom-fit-width", Desenho::Largura));
    barra_->addSeparator();

    addButton(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir [Ctrl+P]"), {QKeySequence(Qt::CTRL | Qt::Key_P)},
              &TfrmPreview::btnImprimirClick)
        ->setIcon(icone("document-print", Desenho::Impressora));
    addButton(QStringLiteral("btnSalvarPdf"), QStringLiteral("Salvar PDF [Ctrl+S]"),
              {QKeySequence(Qt::CTRL | Qt::Key_S)}, &TfrmPreview::btnSalvarPdfClick)
        ->setIcon(icon(QStyle::SP_DialogSaveButton));
    actEmail = addButton(QStringLiteral("btnEmail"), QStringLiteral("E-mail [Ctrl+E]"),
                         {QKeySequence(Qt::CTRL | Qt::Key_E)}, &TfrmPreview::btnEmailClick);
    actEmail->setIcon(icone("mail-send", Desenho::Envelope));
    // With no mail action the button is hidden and disabled, so Ctrl+E does nothing either.
    actEmail->setVisible(rep_.mail != MailAction::None);
    actEmail->setEnabled(rep_.mail != MailAction::None);

    // The expanding spacer pushes the close button to the right end of the bar.
    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    barra_->addWidget(spacer);
    // Passing no handler makes addButton connect this button to reject().
    addButton(QStringLiteral("btnFechar"), QStringLiteral("Fechar [ESC]"), {}, nullptr)
        ->setIcon(icon(QStyle::SP_DialogCloseButton));

    // The sheet is this label: a white background with a 1-pixel border, held at the top centre of
    // the grey desk with kDeskMargin around it.
    imgPagina = new QLabel;
    imgPagina->setObjectName(QStringLiteral("imgPagina"));
    imgPagina->setAlignment(Qt::AlignCenter);
    imgPagina->setStyleSheet(QStringLiteral("QLabel#imgPagina { background: white; border: 1px solid #505050; }"));
    auto* desk = new QWidget;
    desk->setObjectName(QStringLiteral("mesa"));
    auto* deskLayout = new QHBoxLayout(desk);
    deskLayout->setContentsMargins(kDeskMargin, kDeskMargin, kDeskMargin, kDeskMargin);
    deskLayout->addWidget(imgPagina, 0, Qt::AlignHCenter | Qt::AlignTop);
    scrPagina = new QScrollArea(this);
    scrPagina->setObjectName(QStringLiteral("scrPagina"));
    scrPagina->setWidget(desk);
    // The desk fills the viewport, so grey covers it when the page is smaller; a larger page
    // scrolls because the label's size is fixed.
    scrPagina->setWidgetResizable(true);
    scrPagina->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scrPagina->setStyleSheet(QStringLiteral("QScrollArea#scrPagina, QWidget#mesa { background: #7a7a7a; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra_);
    layout->addWidget(scrPagina, 1);

    // Without a parent the primary screen is used, and without any screen a 1280×900 area; the
    // dialog takes 90% of it, at most 1150 pixels wide.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 900);
    resize(std::min(avail.width() * 9 / 10, 1150), avail.height() * 9 / 10);
    // The page is rendered before the dialog is first shown.
    refresh();
}

// Each button is one action: added to the bar, and also to the dialog with window-wide shortcuts,
// so its keys work wherever the focus is in the window.
QAction* TfrmPreview::addButton(const QString& name, const QString& caption, const QList<QKeySequence>& keys,
                                void (TfrmPreview::*handler)())
{
    auto* act = new QAction(caption, this);
    // Under the icon the key goes on a line of its own, so the bar stays narrow.
    act->setIconText(QString(caption).replace(QStringLiteral(" ["), QStringLiteral("\n[")));
    // "btnX" becomes "actX" for the action, while the toolbar's button widget keeps the name
    // "btnX".
    act->setObjectName(QString(name).replace(0, 3, QStringLiteral("act")));
    act->setShortcuts(keys);
    act->setShortcutContext(Qt::WindowShortcut);
    barra_->addAction(act);
    addAction(act);
    if (QWidget* w = barra_->widgetForAction(act))
        w->setObjectName(name);
    if (handler)
        connect(act, &QAction::triggered, this, handler);
    else
        connect(act, &QAction::triggered, this, &QDialog::reject);
    return act;
}

void TfrmPreview::goToPage(int page)
{
    // Clamps to 1..pageCount (1 when the report has no pages), renders, then scrolls to the top of
    // the new page.
    page_ = std::clamp(page, 1, std::max(1, rep_.pageCount()));
    refresh();
    scrPagina->verticalScrollBar()->setValue(0);
}

void TfrmPreview::setZoom(double zoom)
{
    // Any explicit zoom ends fit-to-width, so later resizes keep the chosen zoom.
    fit_ = false;
    zoom_ = std::clamp(zoom, kZoomSteps[0], kZoomSteps[std::size(kZoomSteps) - 1]);
    refresh();
}

void TfrmPreview::btnPrimeiraClick() { goToPage(1); }
// Going past either end is harmless: goToPage clamps, and refresh disables these buttons at the
// ends.
void TfrmPreview::btnAnteriorClick() { goToPage(page_ - 1); }
void TfrmPreview::btnProximaClick() { goToPage(page_ + 1); }
void TfrmPreview::btnUltimaClick() { goToPage(rep_.pageCount()); }

void TfrmPreview::btnZoomMaisClick()
{
    // Picks the first step above the current zoom; the 0.001 tolerance skips a step equal to the
    // current zoom. A fitted 0.83 goes to 1.0, and at 4.0 nothing changes.
    for (double z : kZoomSteps)
        if (z > zoom_ + 0.001) {
            setZoom(z);
            return;
        }
}

void TfrmPreview::btnZoomMenosClick()
{
    // Mirrors zoom-in from the top: a fitted 0.83 goes to 0.75, and at 0.25 nothing changes.
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
        if (*it < zoom_ - 0.001) {
            setZoom(*it);
            return;
        }
}

void TfrmPreview::btnLarguraClick()
{
    // fit_ stays set, so showEvent and resizeEvent keep refitting until a zoom step clears it.
    fit_ = true;
    fitWidth();
}

void TfrmPreview::btnImprimirClick() { rep_.printWithDialog(ctx_, this); }

void TfrmPreview::btnSalvarPdfClick()
{
    // The suggested file name comes from MailHandOver::pdfPath for the report's title; an empty
    // answer means the dialog was cancelled.
    QString path = ctx_.prompter.saveFile(QStringLiteral("Salvar como PDF"),
                                          MailHandOver::pdfPath(ctx_.settings, rep_.title),
                                          QStringLiteral("Arquivos PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // "pedido" is saved as "pedido.pdf", while "pedido.PDF" is kept as given.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QString why;
    if (!rep_.savePdf(path, &why))
        ctx_.prompter.error(QStringLiteral("Não foi possível salvar o arquivo PDF."), QStringLiteral("Atenção"), why);
}

// The report's mail setting decides whether the e-mail screen follows the hand-over.
void TfrmPreview::btnEmailClick() { MailHandOver::run(rep_, ctx_, this, rep_.mail); }

void TfrmPreview::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Fitting is repeated once the window is shown, when the scroll area has the dialog's size.
    if (fit_)
        fitWidth();
}

void TfrmPreview::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (fit_)
        fitWidth();
}

void TfrmPreview::fitWidth()
{
    // The vertical scroll bar is always counted, so fitting does not flip it on and off.
    const int room = scrPagina->width() - scrPagina->frameWidth() * 2 -
                     scrPagina->verticalScrollBar()->sizeHint().width() - 2 * kDeskMargin - 2;
    // For example, 780 pixels of room on A4 portrait gives 780 / (8.27 × 96) ≈ 0.98, shown as 98%.
    zoom_ = std::clamp(room / (rep_.paperInches().width() * kScreenDpi), kZoomSteps[0],
                       kZoomSteps[std::size(kZoomSteps) - 1]);
    refresh();
}

void TfrmPreview::refresh()
{
    // The page is clamped against the current page count, so a report with no pages shows "Página
    // 1 de 1".
    const int n = std::max(1, rep_.pageCount());
    page_ = std::clamp(page_, 1, n);
    lblPagina->setText(QStringLiteral("Página %1 de %2").arg(page_).arg(n));
    lblZoom->setText(QStringLiteral("%1%").arg(std::lround(zoom_ * 100)));
    actPrimeira->setEnabled(page_ > 1);
    actAnterior->setEnabled(page_ > 1);
    actProxima->setEnabled(page_ < n);
    actUltima->setEnabled(page_ < n);
    // The 0.001 tolerance disables the zoom buttons once the zoom has reached either end step.
    actZoomMenos->setEnabled(zoom_ > kZoomSteps[0] + 0.001);
    actZoomMais->setEnabled(zoom_ < kZoomSteps[std::size(kZoomSteps) - 1] - 0.001);

    const double ratio = devicePixelRatioF();
    // Renders in device pixels: with a pixel ratio of 1.5 at 100%, the page is drawn at 144 dpi
    // and tagged 1.5, so it keeps its 96-dpi logical size and stays sharp.
    QImage img = rep_.renderPage(page_, kScreenDpi * zoom_ * ratio);
    img.setDevicePixelRatio(ratio);
    imgPagina->setPixmap(QPixmap::fromImage(img));
    // Two extra pixels make room for the label's 1-pixel border on each side, matching the 2 that
    // fitWidth subtracts.
    imgPagina->setFixedSize(img.deviceIndependentSize().toSize() + QSize(2, 2));
}
