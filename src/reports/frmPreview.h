#pragma once
// The preview of a text report: one page at a time on a grey desk, fitted
// to the window's width or zoomed, with paging, printing, saving as PDF and
// the mail hand-over. Each button's key is in its caption.

#include <QDialog>

class QAction;
class QLabel;
class QScrollArea;
class QToolBar;
class TextReport;
struct AppContext;

class TfrmPreview : public QDialog {
    Q_OBJECT
public:
    TfrmPreview(TextReport& report, AppContext& ctx, QWidget* parent = nullptr);

    int currentPage() const { return page_; }
    double zoom() const { return zoom_; }  // 1.0: the sheet at its real size on a 96 dpi screen
    bool fitsWidth() const { return fit_; }
    void goToPage(int page);
    void setZoom(double zoom);

    // Handlers, public so that tests and menus can run them.
    void btnPrimeiraClick();
    void btnAnteriorClick();
    void btnProximaClick();
    void btnUltimaClick();
    void btnZoomMaisClick();
    void btnZoomMenosClick();
    void btnLarguraClick();
    void btnImprimirClick();
    void btnSalvarPdfClick();
    void btnEmailClick();

    static QString defaultCaption();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QAction* addButton(const QString& name, const QString& caption, const QList<QKeySequence>& keys,
                       void (TfrmPreview::*handler)());
    void fitWidth();
    void refresh();

    TextReport& rep_;
    AppContext& ctx_;
    QToolBar* barra_ = nullptr;
    QLabel* lblPagina = nullptr;
    QLabel* lblZoom = nullptr;
    QScrollArea* scrPagina = nullptr;
    QLabel* imgPagina = nullptr;
    QAction* actPrimeira = nullptr;
    QAction* actAnterior = nullptr;
    QAction* actProxima = nullptr;
    QAction* actUltima = nullptr;
    QAction* actZoomMenos = nullptr;
    QAction* actZoomMais = nullptr;
    QAction* actEmail = nullptr;
    int page_ = 1;
    double zoom_ = 1.0;
    bool fit_ = true;
};
