#include "Prompter.h"

#include "Db.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

void Prompter::dbError(const QString& whatFailed, const DbError& e)
{
    // A server that does not answer is one message an outage, not one per
    // keystroke: the data layer reconnects by itself.
    if (e.isConnectionLost()) {
        if (e.tellUser())
            error(whatFailed + QStringLiteral("\n\n") + DbError::serverNotAnswering(), QStringLiteral("Atenção"), e.detail());
        return;
    }
    error(whatFailed, QStringLiteral("Atenção"), e.detail());
}

namespace {
QWidget* parentWidget() { return QApplication::activeWindow(); }

// Gives the keyboard back to the window under a closed box: without a window
// manager that does it, the next keys would go nowhere.
void reactivate(QWidget* w)
{
    if (w) {
        w->activateWindow();
        w->raise();
    }
}

void show(QMessageBox::Icon icon, const QString& text, const QString& caption, const QString& detail = {})
{
    QWidget* parent = parentWidget();
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    // Messages carry what the user typed: "<b>" must show as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    if (!detail.isEmpty())
        box.setDetailedText(detail);
    box.exec();
    reactivate(parent);
}
}  // namespace

void MessageBoxPrompter::info(const QString& text, const QString& caption)
{
    show(QMessageBox::Information, text, caption);
}

void MessageBoxPrompter::warning(const QString& text, const QString& caption)
{
    show(QMessageBox::Warning, text, caption);
}

void MessageBoxPrompter::error(const QString& text, const QString& caption, const QString& detail)
{
    show(QMessageBox::Critical, text, caption, detail);
}

bool MessageBoxPrompter::ask(const QString& text, const QString& caption)
{
    QWidget* parent = parentWidget();
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    box.setDefaultButton(QMessageBox::Yes);
    const bool yes = box.exec() == QMessageBox::Yes;
    reactivate(parent);
    return yes;
}

std::optional<QString> MessageBoxPrompter::input(const QString& title, const QString& prompt, const QString& initial)
{
    QWidget* parent = parentWidget();
    QInputDialog dlg(parent);
    dlg.setWindowTitle(title);
    dlg.setLabelText(prompt);
    dlg.setTextValue(initial);
    for (QLabel* l : dlg.findChildren<QLabel*>())
        l->setTextFormat(Qt::PlainText);
    const bool ok = dlg.exec() == QDialog::Accepted;
    reactivate(parent);
    if (!ok)
        return std::nullopt;
    return dlg.textValue();
}

QString MessageBoxPrompter::openFile(const QString& caption, const QString& dir, const QString& filter)
{
    return QFileDialog::getOpenFileName(parentWidget(), caption, dir, filter);
}

QString MessageBoxPrompter::saveFile(const QString& caption, const QString& path, const QString& filter)
{
    return QFileDialog::getSaveFileName(parentWidget(), caption, path, filter);
}

void MessageBoxPrompter::beep() { QApplication::beep(); }
