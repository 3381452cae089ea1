/*
 * Saves a report as a PDF in the root's bkp folder and hands its path and title to the e-mail
 * screen through the session. run builds the path with pdfPath, which relies on fileName to keep
 * the title a bare file name. It then checks the folder and writes the PDF. Only once a file
 * exists does it fill the session and either open the mail screen or tell the user where the file
 * is.
 */
#include "MailHandOver.h"

#include "AppContext.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString& screenName()
{
    static const QString n = QStringLiteral("TfrmEnvioEmail");
    return n;
}

QString effectiveTitle(const QString& title)
{
    const QString t = title.simplified();
    return t.isEmpty() ? QStringLiteral("Relatório") : t;
}
}  // namespace

QString MailHandOver::fileName(const QString& title)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString name = title.simplified();
    // Control characters, DEL and the listed characters become "-", so "Vendas A/B" turns into
    // "Vendas A-B".
    for (QChar& c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || refused.contains(c))
            c = u'-';
    // Leading dots would hide the file or make "." and ".."; trailing dots
    // and blanks are dropped by Windows shares.
    while (!name.isEmpty() && (name.front() == u'.' || name.front() == u' '))
        name.remove(0, 1);
    while (!name.isEmpty() && (name.back() == u'.' || name.back() == u' '))
        name.chop(1);
    if (name.size() > 150)
        name.truncate(150);
    return name.isEmpty() ? QStringLiteral("Relatório") : name;
}

QString MailHandOver::pdfPath(const Settings& settings, const QString& title)
{
    return settings.rootPath(QStringLiteral("C:\\bkp\\") + fileName(title) + QStringLiteral(".pdf"));
}

QString MailHandOver::notConfiguredMessage(const QString& path)
{
    return QStringLiteral("O envio de e-mail ainda não está configurado neste sistema.\n"
                          "O relatório foi salvo em \"%1\".")
        .arg(QDir::toNativeSeparators(path));
}

std::optional<QString> MailHandOver::run(const TextReport& report, AppContext& ctx, QWidget* parent,
                                         MailAction action)
{
    if (action == MailAction::None)
        return std::nullopt;
    const QString folder = ctx.settings.rootPath(QStringLiteral("C:\\bkp\\"));
    const QString path = pdfPath(ctx.settings, report.title);
    QString why;
    // Three cases fill why: the folder cannot be created, the name leaves the folder, or savePdf
    // reports a failure.
    if (!QDir().mkpath(folder))
        why = QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(QDir::toNativeSeparators(folder));
    else if (QFileInfo(path).absolutePath() != QDir(folder).absolutePath())
        why = QStringLiteral("Nome de arquivo inválido: \"%1\".").arg(path);  // fileName() makes this unreachable
    else
        report.savePdf(path, &why);
    // The file's existence is checked too, so a save that reported nothing but wrote nothing still
    // counts as a failure.
    if (!why.isEmpty() || !QFileInfo::exists(path)) {
        ctx.prompter.error(QStringLiteral("Não foi possível salvar o relatório em PDF para envio por e-mail."),
                           QStringLiteral("Atenção"), why);
        return std::nullopt;
    }
    // The session fields are set only after the PDF exists, so the mail screen never receives a
    // path to a missing file.
    ctx.sessao.arquivoanexo = path;
    ctx.sessao.tituloanexo = effectiveTitle(report.title);
    if (action == MailAction::OpenMailScreen) {
        if (ctx.screens.has(screenName()))
            ctx.screens.open(screenName(), ctx, parent);
        else
            ctx.prompter.info(notConfiguredMessage(path));
    } else {
        // Nothing else happens on screen: the user is told where the file is
        // and what to do with it.
        ctx.prompter.info(QStringLiteral("O relatório foi salvo em PDF em \"%1\".\n"
                                         "Ele está pronto para ser anexado na tela de envio de e-mail.")
                              .arg(QDir::toNativeSeparators(path)),
                          QStringLiteral("E-mail"));
    }
    return path;
}
