#pragma once
// Mailing a report from its preview: the PDF is saved as <root>/bkp/<title>.pdf
// (the folder created when missing), its path and title go into the login
// context (Sessao::arquivoanexo, tituloanexo), and the e-mail screen
// "TfrmEnvioEmail" is opened when the program has one registered.

#include "TextReport.h"

#include <QString>
#include <optional>

class Settings;
class QWidget;
struct AppContext;

class MailHandOver {
public:
    // The title as a file name: characters that separate folders or that
    // file systems refuse become "-", leading and trailing dots and blanks go,
    // so the file always stays directly inside bkp/. "Relatório" when nothing
    // is left.
    static QString fileName(const QString& title);
    // Where the PDF of a report with this title is saved.
    static QString pdfPath(const Settings& settings, const QString& title);

    // Saves the PDF and fills the hand-over; with OpenMailScreen then opens
    // the e-mail screen (or says that mail is not configured yet). Answers the
    // saved path, or nothing when the PDF could not be written (the user was
    // told) or action is None.
    static std::optional<QString> run(const TextReport& report, AppContext& ctx, QWidget* parent,
                                      MailAction action = MailAction::OpenMailScreen);

    static QString notConfiguredMessage(const QString& path);
};
