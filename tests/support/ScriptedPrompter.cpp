/*
 * Every call first appends a PromptRecord of its kind, text and caption, so texts() and last()
 * show each message even when a question was not scripted. ask, input, openFile and saveFile take
 * their answers from the front of queues, in the order they were queued. An empty queue records a
 * non-fatal test failure and returns false, nullopt or an empty path.
 */
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <QStringList>

QStringList ScriptedPrompter::texts() const
{
    QStringList r;
    for (const auto& rec : records_)
        r << rec.text;
    return r;
}

bool ScriptedPrompter::said(const QString& text) const
{
    for (const auto& rec : records_)
        if (rec.text == text)
            return true;
    return false;
}

bool ScriptedPrompter::saidContaining(const QString& part) const
{
    for (const auto& rec : records_)
        if (rec.text.contains(part))
            return true;
    return false;
}

void ScriptedPrompter::clear()
{
    // The queues are emptied along with the records, so answers left over from one step cannot be
    // consumed by the next.
    records_.clear();
    answers_.clear();
    inputs_.clear();
    files_.clear();
}

void ScriptedPrompter::info(const QString& text, const QString& caption) { records_.push_back({"info", text, caption}); }

void ScriptedPrompter::warning(const QString& text, const QString& caption)
{
    records_.push_back({"warning", text, caption});
}

void ScriptedPrompter::error(const QString& text, const QString& caption, const QString& detail)
{
    records_.push_back({"error", text, caption});
    // Only the detail of the latest error is kept; it is not part of the record.
    lastErrorDetail = detail;
}

bool ScriptedPrompter::ask(const QString& text, const QString& caption)
{
    records_.push_back({"ask", text, caption});
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    const bool a = answers_.front();
    answers_.pop_front();
    return a;
}

std::optional<QString> ScriptedPrompter::input(const QString& title, const QString& prompt, const QString&)
{
    // The prompt is stored as the text and the title as the caption; the initial value is ignored.
    records_.push_back({"input", prompt, title});
    if (inputs_.empty()) {
        ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
        return std::nullopt;
    }
    auto a = inputs_.front();
    inputs_.pop_front();
    return a;
}

QString ScriptedPrompter::openFile(const QString& caption, const QString&, const QString&)
{
    // Both file dialogs share the files_ queue and record the caption as both text and caption.
    records_.push_back({"openFile", caption, caption});
    if (files_.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << caption.toStdString();
        return {};
    }
    QString f = files_.front();
    files_.pop_front();
    return f;
}

QString ScriptedPrompter::saveFile(const QString& caption, const QString&, const QString&)
{
    records_.push_back({"saveFile", caption, caption});
    if (files_.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << caption.toStdString();
        return {};
    }
    QString f = files_.front();
    files_.pop_front();
    return f;
}
