#pragma once
// Opening other screens. A subsystem registers the screens that others may
// open by name (the product query behind F7, the mail screen behind a
// preview's mail button), so that no subsystem links another just to open
// it. Every modal show goes through exec(), where tests take over.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>

struct AppContext;

class Screens {
public:
    using Factory = std::function<std::unique_ptr<QDialog>(AppContext&, QWidget* parent)>;
    virtual ~Screens() = default;

    void add(const QString& name, Factory f) { factories_.insert(name, std::move(f)); }
    bool has(const QString& name) const { return factories_.contains(name); }
    // Creates the named screen, shows it modally and destroys it; false when
    // no such screen is registered.
    bool open(const QString& name, AppContext& ctx, QWidget* parent)
    {
        const auto it = factories_.constFind(name);
        if (it == factories_.constEnd())
            return false;
        std::unique_ptr<QDialog> dlg = (*it)(ctx, parent);
        exec(*dlg);
        return true;
    }
    // Shows a dialog modally and answers its result.
    // The window below gets the keyboard back afterwards: without a window
    // manager that does it, focus changes there would send no focus events
    // (and no field's exit step would run).
    virtual int exec(QDialog& dlg)
    {
        QPointer<QWidget> below = QApplication::activeWindow();
        const int r = dlg.exec();
        if (below) {
            below->activateWindow();
            below->raise();
        }
        return r;
    }

private:
    QHash<QString, Factory> factories_;
};
