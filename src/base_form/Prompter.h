#pragma once
// Every message box, question, input box and file dialog of the program goes
// through a Prompter, so that tests can answer them and read what was said.

#include <QString>
#include <optional>

class DbError;

class Prompter {
public:
    virtual ~Prompter() = default;

    virtual void info(const QString& text, const QString& caption) = 0;
    virtual void warning(const QString& text, const QString& caption) = 0;
    // detail is folded away (technical text of a failure)
    virtual void error(const QString& text, const QString& caption, const QString& detail) = 0;
    // A Yes/No question; true for Yes.
    virtual bool ask(const QString& text, const QString& caption) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& title, const QString& prompt, const QString& initial) = 0;
    // File dialogs; an empty text when cancelled.
    virtual QString openFile(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString saveFile(const QString& caption, const QString& path, const QString& filter) = 0;
    virtual void beep() {}

    // Conveniences with the program's usual captions.
    void info(const QString& text) { info(text, QStringLiteral("Informação")); }
    void warning(const QString& text) { warning(text, QStringLiteral("Atenção")); }
    bool ask(const QString& text) { return ask(text, QStringLiteral("Atenção")); }
    std::optional<QString> input(const QString& title, const QString& prompt) { return input(title, prompt, QString()); }
    // One sentence saying what did not happen, the server's detail folded away.
    void dbError(const QString& whatFailed, const DbError& e);
};

// The program's prompter: Qt message boxes over the active window.
class MessageBoxPrompter : public Prompter {
public:
    using Prompter::ask;
    using Prompter::info;
    using Prompter::input;
    using Prompter::warning;
    void info(const QString& text, const QString& caption) override;
    void warning(const QString& text, const QString& caption) override;
    void error(const QString& text, const QString& caption, const QString& detail) override;
    bool ask(const QString& text, const QString& caption) override;
    std::optional<QString> input(const QString& title, const QString& prompt, const QString& initial) override;
    QString openFile(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFile(const QString& caption, const QString& path, const QString& filter) override;
    void beep() override;
};
