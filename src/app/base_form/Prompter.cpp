/*
 * Shows each prompt as a modal Qt dialog parented to the active window: message boxes for notices
 * and yes/no questions, a text input box and open/save file pickers. dbError sends a database
 * failure to error with the exception's detail under the caption Atenção.
 */
#include "Prompter.h"

#include "Db.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

void Prompter::dbError(const QString& whatFailed, const DbError& e)
{
    error(whatFailed, QStringLiteral("Atenção"), e.detail());
}

namespace {
// Null when no window of the program is active, and then the dialogs have no parent.
QWidget* parentWidget() { return QApplication::activeWindow(); }

void show(QMessageBox::Icon icon, const QString& text, const QString& caption, const QString& detail = {})
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parentWidget());
    // The detail goes into the box's expandable detailed text, which keeps long database messages
    // out of the main text.
    if (!detail.isEmpty())
        box.setDetailedText(detail);
    box.exec();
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
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parentWidget());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    // Yes is the default button, so Enter answers Sim.
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> MessageBoxPrompter::input(const QString& title, const QString& prompt, const QString& initial)
{
    bool ok = false;
    const QString r = QInputDialog::getText(parentWidget(), title, prompt, QLineEdit::Normal, initial, &ok);
    // Cancel gives nullopt, so an accepted empty text is told apart from a refusal.
    if (!ok)
        return std::nullopt;
    return r;
}

QString MessageBoxPrompter::openFile(const QString& caption, const QString& dir, const QString& filter)
{
    // An empty string means the user cancelled.
    return QFileDialog::getOpenFileName(parentWidget(), caption, dir, filter);
}

QString MessageBoxPrompter::saveFile(const QString& caption, const QString& path, const QString& filter)
{
    return QFileDialog::getSaveFileName(parentWidget(), caption, path, filter);
}

void MessageBoxPrompter::beep() { QApplication::beep(); }
