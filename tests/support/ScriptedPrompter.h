#pragma once
// A prompter for tests: records every message and answers questions, inputs
// and file dialogs from queues. A question nobody scripted fails the test.

#include "Prompter.h"

#include <QString>
#include <deque>
#include <optional>
#include <vector>

struct PromptRecord {
    QString kind;  // info, warning, error, ask, input, openFile, saveFile
    QString text;
    QString caption;
};

class ScriptedPrompter : public Prompter {
public:
    using Prompter::ask;
    using Prompter::info;
    using Prompter::input;
    using Prompter::warning;

    // Queue answers.
    ScriptedPrompter& answer(bool yes) { answers_.push_back(yes); return *this; }
    ScriptedPrompter& type(std::optional<QString> text) { inputs_.push_back(std::move(text)); return *this; }
    ScriptedPrompter& chooseFile(QString path) { files_.push_back(std::move(path)); return *this; }

    const std::vector<PromptRecord>& records() const { return records_; }
    // Texts of every message and question, in order.
    QStringList texts() const;
    bool said(const QString& text) const;  // some record has exactly this text
    bool saidContaining(const QString& part) const;
    PromptRecord last() const { return records_.empty() ? PromptRecord{} : records_.back(); }
    void clear();
    // Scripted answers that no question consumed.
    bool allAnswersUsed() const { return answers_.empty() && inputs_.empty() && files_.empty(); }

    void info(const QString& text, const QString& caption) override;
    void warning(const QString& text, const QString& caption) override;
    void error(const QString& text, const QString& caption, const QString& detail) override;
    bool ask(const QString& text, const QString& caption) override;
    std::optional<QString> input(const QString& title, const QString& prompt, const QString& initial) override;
    QString openFile(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFile(const QString& caption, const QString& path, const QString& filter) override;
    QString lastErrorDetail;

private:
    std::vector<PromptRecord> records_;
    std::deque<bool> answers_;
    std::deque<std::optional<QString>> inputs_;
    std::deque<QString> files_;
};
