#pragma once
// The base screen. Every screen but the main window and the login derives
// from it and gets the same frame (buttons on top, content, five status
// panels), the same keys (Enter moves on, F3 calculator, F7 product query,
// F12 remote support, F-keys of the buttons) and the yellow highlight of the
// focused text box.

#include "AppContext.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QHash>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QLabel;
class QStatusBar;


class QWidget;

class TfrmModelo : public QDialog {
    Q_OBJECT
public:
    // designCaption: the screen's own title; the branch name is appended.
    TfrmModelo(AppContext& ctx, const QString& designCaption, QWidget* parent = nullptr);
    ~TfrmModelo() override;

    // The key works only while the button is enabled and visible.
    void bindKey(int key, QAbstractButton* button);
    // Runs step whenever w loses the focus (Enter, Tab or a click elsewhere),
    // like the exit events of the old screens: validation of a field lives here.
    void onExit(QWidget* w, std::function<void()> step);
    // While true, exit steps stay quiet (a screen filling its widgets).
    bool carregando = false;

    QLabel* statusPanel(int i) const;
    static QString servidorDoSysTxt(const Settings& s);
    // Where the program writes a temporary file: <root>/temp/tressolas-<nome>.
    // Screens opening on the server machine clean only such files.
    static QString ArquivoTemporario(const Settings& s, const QString& nome);

    // Key handlers, public so that tests and menus can run them.
    void Calculadora();
    void ConsultaProdutos();
    void SuporteRemoto();

protected:
    AppContext& ctx;
    QWidget* Panel1;         // the screen's buttons
    QWidget* Panel2;         // the screen's content
    QHBoxLayout* Panel1Layout;
    QVBoxLayout* Panel2Layout;
    QStatusBar* pstatus;

    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void LimparTemporarios();
    void Realcar(QWidget* focused);
    QHash<int, QPointer<QAbstractButton>> keys_;
    QHash<QObject*, std::function<void()>> exits_;
    std::vector<QPointer<QLabel>> panels_;
};
