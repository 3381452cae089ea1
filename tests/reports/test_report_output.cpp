// What a text report becomes: PDF files (read back with poppler), the
// printer through the print dialog, the preview window and the mail hand-over.
#include "ReportFixture.h"

#include "MailHandOver.h"
#include "frmPreview.h"

#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

namespace {
// One word from the PDF text layer, with its horizontal extent on the page in points.
struct Word {
    QString text;
    double xMin, xMax;
};

// The words of one page with their boxes, in points.
std::vector<Word> pdfWords(const QString& pdf, int page, double* pageWidth = nullptr)
{
    // The -bbox option makes pdftotext emit HTML that contains each word's box, limited here to
    // the one page asked for.
    const QString html = run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                              QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    static const QRegularExpression pageRe(QStringLiteral("<page width=\"([0-9.]+)\""));
    // The page width is read only when the caller asks for it.
    if (pageWidth)
        *pageWidth = pageRe.match(html).captured(1).toDouble();
    // Captures xMin, xMax and the word's text; the vertical coordinates are matched but ignored.
    static const QRegularExpression wordRe(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    std::vector<Word> words;
    for (auto it = wordRe.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString t = m.captured(3);
        // Undoes the &amp; and &lt; escapes so words compare with plain text. Other entities are
        // left as they are.
        t.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        words.push_back({t, m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return words;
}

// Returns the first word whose text is equal to the given text, or null if there is none.
const Word* find(const std::vector<Word>& words, const QString& text)
{
    for (const Word& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

template <class W>
W* child(QWidget& parent, const char* name)
{
    // On a missing widget the failure is recorded but null is still returned, so the caller's
    // ASSERT stops the test.
    W* w = parent.findChild<W*>(QString::fromLatin1(name));
    if (!w)
        ADD_FAILURE() << "no widget " << name;
    return w;
}

// Answers the print dialog by printing into a PDF file, optionally a page range.
TestScreens::Step printToFile(const QString& out, int from = 0, int to = 0)
{
    // A step for the scripted screens: any dialog other than the print dialog is rejected and
    // recorded as a failure.
    return [=](QDialog& d) {
        auto* pd = qobject_cast<QPrintDialog*>(&d);
        if (!pd) {
            ADD_FAILURE() << "expected the print dialog, got " << d.objectName().toStdString();
            return int(QDialog::Rejected);
        }
        EXPECT_EQ(d.objectName(), QStringLiteral("dlgImprimir"));
        // Sends the printout to a PDF file instead of a printer, so it can be read back.
        pd->printer()->setOutputFormat(QPrinter::PdfFormat);
        pd->printer()->setOutputFileName(out);
        // A from value of 0 prints every page; any positive from restricts printing to pages
        // from..to.
        if (from > 0) {
            pd->printer()->setPrintRange(QPrinter::PageRange);
            pd->printer()->setFromTo(from, to);
        }
        return int(QDialog::Accepted);
    };
}
}  // namespace

TEST(ReportPdf, SmallOrderHasItsPagesTextsAndPitches)
{
    ReportContext rc;
    TextReport rep;
    buildSmallOrder(rep);
    // None of these folders exist yet; savePdf has to create them.
    const QString pdf = rc.path(QStringLiteral("novo/pasta/pedido.pdf"));  // folders are created
    QString why;
    // On failure, why holds the reason.
    ASSERT_TRUE(rep.savePdf(pdf, &why)) << why.toStdString();
    ASSERT_EQ(pdfPages(pdf), 2);

    const QString p1 = pdfText(pdf, 1), p2 = pdfText(pdf, 2);
    for (const char* s : {"PEDIDO 123", "Pág. 1/2", "00101", "Anel dourado", "1.234,50", "Brinco pérola", "123.456,50"})
        EXPECT_TRUE(p1.contains(QString::fromUtf8(s))) << s << "\n" << p1.toStdString();
    for (const char* s : {"Pág. 2/2", "Total:", "138.120,33", "(5,00)", "Condensado 17 cpi", "EXPANDIDO",
                          "Observação: peças & cia", "Página 2 de 2"})
        EXPECT_TRUE(p2.contains(QString::fromUtf8(s))) << s << "\n" << p2.toStdString();
    // The &page& placeholder is replaced on both pages.
    EXPECT_FALSE(p1.contains(QStringLiteral("&page&")) || p2.contains(QStringLiteral("&page&")));

    // Each pitch is as wide as it should be: a letter of p cpi is 72/p points.
    double pageWidth = 0;
    const auto w2 = pdfWords(pdf, 2, &pageWidth);
    const struct {
        const char* word;
        double cpi;
    } widths[] = {{"EXPANDIDO", 5}, {"Condensado", 17}, {"PEDIDO", 10}, {"(5,00)", 10}};
    for (const auto& w : widths) {
        const Word* found = find(w2, QString::fromLatin1(w.word));
        ASSERT_TRUE(found) << w.word;
        // The expected width is letters × 72 / cpi. For example, EXPANDIDO has 9 letters at 5 cpi,
        // so 9 × 72 / 5 = 129.6 points, with a 2% tolerance.
        const double expected = QString::fromLatin1(w.word).size() * 72.0 / w.cpi;
        EXPECT_NEAR(found->xMax - found->xMin, expected, expected * 0.02) << w.word;
    }

    // Columns line up: the 40-column page is centred on the sheet and every
    // value of page 1 ends at the right edge of column 38.
    const double left = (pageWidth - 40 * 7.2) / 2;
    // A column at 10 cpi is 7.2 points wide, so the 40-column page is 288 points wide and is
    // centred by the left margin computed above.
    const auto w1 = pdfWords(pdf, 1);
    for (const char* v : {"1.234,50", "89,90", "0,00", "-15,75", "12.345,68", "7,00", "1.000,00"}) {
        const Word* found = find(w1, QString::fromLatin1(v));
        ASSERT_TRUE(found) << v;
        // The right edge of column 38 is left + 38 × 7.2, which is 273.6 points past the margin.
        EXPECT_NEAR(found->xMax, left + 38 * 7.2, 0.3) << v;
    }
    const Word* code = find(w1, QStringLiteral("00101"));
    ASSERT_TRUE(code);
    // The item code starts in the first column.
    EXPECT_NEAR(code->xMin, left, 0.3);
}

TEST(ReportPdf, LargeOrderKeepsItsPagesAndTotals)
{
    ReportContext rc;
    TextReport rep;
    buildLargeOrder(rep);
    // The report already has three pages before it becomes a PDF.
    ASSERT_EQ(rep.pageCount(), 3);
    const QString pdf = rc.path(QStringLiteral("pedido.pdf"));
    ASSERT_TRUE(rep.savePdf(pdf));
    ASSERT_EQ(pdfPages(pdf), 3);
    for (int p = 1; p <= 3; ++p) {
        const QString text = pdfText(pdf, p);
        EXPECT_TRUE(text.contains(QStringLiteral("Página %1 de 3").arg(p))) << p;
        EXPECT_TRUE(text.contains(QStringLiteral("PEDIDO")) && text.contains(QStringLiteral("4512"))) << p;
        // The closing note and the order total appear only on the last page, and "continua..."
        // appears on every earlier page.
        EXPECT_EQ(text.contains(QStringLiteral("Documento sem valor fiscal")), p == 3) << p;
        EXPECT_EQ(text.contains(QStringLiteral("continua...")), p < 3) << p;
        EXPECT_EQ(text.contains(QStringLiteral("TOTAL DO PEDIDO:")), p == 3) << p;
    }
    // The text page and the PDF agree on what the last page says.
    const QString last = rep.toText(3);
    // Takes the total line from the text rendering of the last page.
    const QString totalLine = last.split(u'\n').filter(QStringLiteral("TOTAL DO PEDIDO:")).value(0);
    ASSERT_FALSE(totalLine.isEmpty());
    // The amount, the last token of that line, must also appear in the PDF's last page.
    EXPECT_TRUE(pdfText(pdf, 3).contains(totalLine.trimmed().split(u' ', Qt::SkipEmptyParts).last()));
}

TEST(ReportPdf, UnwritablePlaceIsReportedNotCrashed)
{
    ReportContext rc;
    TextReport rep;
    buildSmallOrder(rep);
    // A file where the folder should be.
    QFile blocker(rc.path(QStringLiteral("ocupado")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString why;
    // Saving fails and gives a reason instead of crashing.
    EXPECT_FALSE(rep.savePdf(rc.path(QStringLiteral("ocupado/x.pdf")), &why));
    EXPECT_FALSE(why.isEmpty());
    // An empty path also fails.
    EXPECT_FALSE(rep.savePdf(QString(), &why));
}

TEST(ReportPrinter, PrintDialogPrintsTheChosenPages)
{
    ReportContext rc;
    TextReport rep;
    buildSmallOrder(rep);
    const QString all = rc.path(QStringLiteral("impresso.pdf"));
    // The queued step answers the next print dialog.
    rc.screens.expect(printToFile(all));
    // printWithDialog returns true once the dialog is accepted and the pages are printed.
    ASSERT_TRUE(rep.printWithDialog(*rc.ctx, nullptr));
    EXPECT_EQ(pdfPages(all), 2);
    EXPECT_TRUE(pdfText(all, 2).contains(QStringLiteral("138.120,33")));

    const QString second = rc.path(QStringLiteral("pagina2.pdf"));
    rc.screens.expect(printToFile(second, 2, 2));
    ASSERT_TRUE(rep.printWithDialog(*rc.ctx, nullptr));
    // The range 2 to 2 gives one page, and that page still carries the report's own page number,
    // 2/2.
    EXPECT_EQ(pdfPages(second), 1);
    EXPECT_TRUE(pdfText(second, 1).contains(QStringLiteral("Pág. 2/2")));

    // A printer that cannot make copies (a file) gets the pages again.
    rep.copies = 2;
    const QString twice = rc.path(QStringLiteral("duas-vias.pdf"));
    rc.screens.expect(printToFile(twice));
    ASSERT_TRUE(rep.printWithDialog(*rc.ctx, nullptr));
    // Two copies of a two-page report make four pages.
    EXPECT_EQ(pdfPages(twice), 4);
    // Page 3 starts the second copy.
    EXPECT_TRUE(pdfText(twice, 3).contains(QStringLiteral("Pág. 1/2")));

    // Cancelling the dialog prints nothing.
    rc.screens.expect([](QDialog&) { return int(QDialog::Rejected); });
    // A rejected dialog makes printWithDialog return false.
    EXPECT_FALSE(rep.printWithDialog(*rc.ctx, nullptr));
    EXPECT_TRUE(rc.screens.allStepsUsed());
    // Cancelling raises no message to the user.
    EXPECT_TRUE(rc.prompter.records().empty());
}

TEST(ReportPrinter, ShowGoesToPreviewOrToThePrintDialog)
{
    ReportContext rc;
    {
        TextReport rep;
        rep.open();
        // Opens the report and writes one text at row 1, column 1, so there is something to
        // preview.
        rep.print(1, 1, QStringLiteral("x"));
        rc.screens.expect([](QDialog& d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("TfrmPreview"));
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Visualização de Impressão"));
            return int(QDialog::Rejected);
        });
        // With preview left on, show opens the preview window, and once that window is rejected
        // the report is closed.
        rep.show(*rc.ctx, nullptr);
        EXPECT_TRUE(rep.isClosed());
    }
    {
        TextReport rep;
        // With preview off, show goes straight to the print dialog, which arrives already set to
        // the report's copies.
        rep.preview = false;
        rep.copies = 2;
        rep.open();
        rc.screens.expect([](QDialog& d) {
            auto* pd = qobject_cast<QPrintDialog*>(&d);
            EXPECT_TRUE(pd);
            if (pd) {
                EXPECT_EQ(pd->printer()->copyCount(), 2);
            }
            return int(QDialog::Rejected);
        });
        rep.show(*rc.ctx, nullptr);
    }
    EXPECT_TRUE(rc.screens.allStepsUsed());
}

TEST(ReportPreview, PagesThroughAndZooms)
{
    ReportContext rc;
    TextReport rep;
    buildSmallOrder(rep);
    rep.caption = QStringLiteral("Pedido de Venda");
    // The preview is built directly on the report so its controls can be driven.
    TfrmPreview dlg(rep, *rc.ctx);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Pedido de Venda"));
    auto* pagina = child<QLabel>(dlg, "lblPagina");
    auto* proxima = child<QToolButton>(dlg, "btnProxima");
    auto* anterior = child<QToolButton>(dlg, "btnAnterior");
    auto* ultima = child<QToolButton>(dlg, "btnUltima");
    auto* primeira = child<QToolButton>(dlg, "btnPrimeira");
    ASSERT_TRUE(pagina && proxima && anterior && ultima && primeira);
    EXPECT_EQ(proxima->defaultAction()->text(), QStringLiteral("Próxima [PgDn]"));
    // The action text keeps the key in brackets, while the button puts the key on a second line
    // under the caption.
    EXPECT_EQ(proxima->text(), QStringLiteral("Próxima\n[PgDn]"));  // the key under the caption
    EXPECT_EQ(pagina->text(), QStringLiteral("Página 1 de 2"));
    // On the first page the buttons that go back are disabled.
    EXPECT_FALSE(anterior->isEnabled());
    EXPECT_FALSE(primeira->isEnabled());

    proxima->click();
    EXPECT_EQ(pagina->text(), QStringLiteral("Página 2 de 2"));
    // On the last page the buttons that go forward are disabled.
    EXPECT_FALSE(proxima->isEnabled());
    EXPECT_FALSE(ultima->isEnabled());
    proxima->click();  // disabled: stays
    EXPECT_EQ(dlg.currentPage(), 2);
    primeira->click();
    EXPECT_EQ(dlg.currentPage(), 1);
    ultima->click();
    EXPECT_EQ(dlg.currentPage(), 2);
    anterior->click();
    EXPECT_EQ(dlg.currentPage(), 1);

    // Fitted to the width at first; zooming leaves fitting, "Largura" returns to it.
    EXPECT_TRUE(dlg.fitsWidth());
    // Keeps the fitted zoom to compare with later.
    const double fitted = dlg.zoom();
    auto* img = child<QLabel>(dlg, "imgPagina");
    ASSERT_TRUE(img);
    const int fittedWidth = img->width();
    child<QToolButton>(dlg, "btnZoomMais")->click();
    EXPECT_FALSE(dlg.fitsWidth());
    EXPECT_GT(dlg.zoom(), fitted);
    EXPECT_GT(img->width(), fittedWidth);
    // Checks only that the zoom label exists, since child records a failure when it does not.
    child<QLabel>(dlg, "lblZoom");
    dlg.setZoom(0.25);
    // At zoom 0.25 the zoom-out button is disabled.
    EXPECT_FALSE(child<QToolButton>(dlg, "btnZoomMenos")->isEnabled());
    child<QToolButton>(dlg, "btnLargura")->click();
    EXPECT_TRUE(dlg.fitsWidth());
    // Returning to fit-width restores the same zoom as before, within 1e-9.
    EXPECT_NEAR(dlg.zoom(), fitted, 1e-9);
    // Widening the window by 200 raises the zoom while fit-width is on.
    dlg.resize(dlg.width() + 200, dlg.height());
    EXPECT_GT(dlg.zoom(), fitted);  // keeps fitting as the window grows

    // No mail handling asked: no mail button.
    EXPECT_FALSE(child<QToolButton>(dlg, "btnEmail")->isVisible());

    // The keys of the captions.
    dlg.activateWindow();
    // The window must be active for the key clicks to reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QTest::keyClick(&dlg, Qt::Key_PageDown);
    EXPECT_EQ(dlg.currentPage(), 2);
    QTest::keyClick(&dlg, Qt::Key_Home);
    EXPECT_EQ(dlg.currentPage(), 1);
    QTest::keyClick(&dlg, Qt::Key_End);
    EXPECT_EQ(dlg.currentPage(), 2);
    QTest::keyClick(&dlg, Qt::Key_PageUp);
    EXPECT_EQ(dlg.currentPage(), 1);
    const double before = dlg.zoom();
    QTest::keyClick(&dlg, Qt::Key_Plus);
    EXPECT_GT(dlg.zoom(), before);
    // Ctrl+L returns to fit-width.
    QTest::keyClick(&dlg, Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(dlg.fitsWidth());
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    // Escape closes the dialog as rejected.
    EXPECT_EQ(dlg.result(), int(QDialog::Rejected));
}

TEST(ReportPreview, PrintAndSavePdfButtons)
{
    ReportContext rc;
    TextReport rep;
    buildSmallOrder(rep);
    TfrmPreview dlg(rep, *rc.ctx);

    const QString printed = rc.path(QStringLiteral("impresso.pdf"));
    rc.screens.expect(printToFile(printed));
    // The print button goes through the same print dialog.
    child<QToolButton>(dlg, "btnImprimir")->click();
    EXPECT_EQ(pdfPages(printed), 2);

    // The queued answer has no extension, and the saved file gets .pdf added.
    rc.prompter.chooseFile(rc.path(QStringLiteral("salvo")));  // the extension is added
    child<QToolButton>(dlg, "btnSalvarPdf")->click();
    EXPECT_EQ(rc.prompter.last().kind, QStringLiteral("saveFile"));
    EXPECT_EQ(pdfPages(rc.path(QStringLiteral("salvo.pdf"))), 2);

    // An empty answer stands for a cancelled file choice.
    rc.prompter.chooseFile(QString());  // cancelled
    child<QToolButton>(dlg, "btnSalvarPdf")->click();
    EXPECT_TRUE(rc.prompter.allAnswersUsed());
    // Only the two save prompts are recorded; the cancel adds no message.
    EXPECT_EQ(rc.prompter.records().size(), 2u);
}

TEST(ReportMail, FileNameNeverLeavesTheBkpFolder)
{
    ReportContext rc;
    // Path separators, the colon, quotes and the characters *?<>| each become '-'. Outer spaces
    // and leading or trailing dots are stripped, and a name that ends up empty becomes Relatório.
    // For example, "../../etc/passwd" becomes "..-..-etc-passwd" and then "-..-etc-passwd".
    const struct {
        const char* title;
        const char* file;
    } cases[] = {
        {"Pedido 4512", "Pedido 4512"},
        {"Pedido 12/05/2024", "Pedido 12-05-2024"},
        {"../../etc/passwd", "-..-etc-passwd"},
        {"..", "Relatório"},
        {"", "Relatório"},
        {"  Ficha: \"Produção\" *?<>|  ", "Ficha- -Produção- -----"},
        {"C:\\Windows\\x", "C--Windows-x"},
        {".oculto.", "oculto"},
    };
    const QString bkp = QDir(rc.dir.path()).filePath(QStringLiteral("bkp"));
    for (const auto& c : cases) {
        EXPECT_EQ(MailHandOver::fileName(QString::fromUtf8(c.title)), QString::fromUtf8(c.file)) << c.title;
        const QString path = MailHandOver::pdfPath(rc.settings, QString::fromUtf8(c.title));
        // Whatever the title, the PDF goes directly into the bkp folder under the root.
        EXPECT_EQ(QFileInfo(path).absolutePath(), bkp) << c.title;
        EXPECT_EQ(QFileInfo(path).fileName(), QString::fromUtf8(c.file) + QStringLiteral(".pdf")) << c.title;
    }
}

TEST(ReportMail, WithoutTheMailScreenTheUserIsToldAndThePdfIsHandedOver)
{
    ReportContext rc;
    TextReport rep;
    buildSmallOrder(rep);
    rep.title = QStringLiteral("Pedido 12/05/2024");
    rep.mail = MailAction::OpenMailScreen;
    // No mail screen is registered with the screens here, so the hand-over cannot open one.
    TfrmPreview dlg(rep, *rc.ctx);
    auto* email = child<QToolButton>(dlg, "btnEmail");
    ASSERT_TRUE(email);
    EXPECT_EQ(email->defaultAction()->text(), QStringLiteral("E-mail [Ctrl+E]"));
    email->click();

    // The saved file's name comes from the cleaned title.
    const QString expected = QDir(rc.dir.path()).filePath(QStringLiteral("bkp/Pedido 12-05-2024.pdf"));
    EXPECT_EQ(rc.ctx->sessao.arquivoanexo, expected);
    // The session keeps the title as given, with its slashes intact.
    EXPECT_EQ(rc.ctx->sessao.tituloanexo, QStringLiteral("Pedido 12/05/2024"));
    EXPECT_EQ(pdfPages(expected), 2);
    ASSERT_EQ(rc.prompter.records().size(), 1u);
    EXPECT_EQ(rc.prompter.last().kind, QStringLiteral("info"));
    EXPECT_EQ(rc.prompter.last().text, MailHandOver::notConfiguredMessage(expected));
    EXPECT_TRUE(rc.prompter.last().text.startsWith(
        QStringLiteral("O envio de e-mail ainda não está configurado neste sistema.")));
    // No screen was shown; the user gets only the information message.
    EXPECT_TRUE(rc.screens.shown.isEmpty());
}

TEST(ReportMail, TheMailScreenOpensWithTheAttachmentReady)
{
    ReportContext rc;
    // Registers a mail screen as a plain dialog carrying the expected object name.
    rc.screens.add(QStringLiteral("TfrmEnvioEmail"), [](AppContext&, QWidget* parent) {
        auto d = std::make_unique<QDialog>(parent);
        d->setObjectName(QStringLiteral("TfrmEnvioEmail"));
        return d;
    });
    QString attachedWhenShown;
    // When the screen shows, the attachment must already exist and be non-empty, so the PDF is
    // written before the screen opens.
    rc.screens.expect([&](QDialog&) {
        attachedWhenShown = rc.ctx->sessao.arquivoanexo;
        EXPECT_TRUE(QFileInfo(attachedWhenShown).size() > 0);
        return int(QDialog::Accepted);
    });
    TextReport rep;
    buildSmallOrder(rep);
    // run returns the path of the saved PDF.
    const auto path = MailHandOver::run(rep, *rc.ctx, nullptr, MailAction::OpenMailScreen);
    ASSERT_TRUE(path);
    EXPECT_EQ(attachedWhenShown, *path);
    EXPECT_EQ(rc.screens.shown, QStringList{QStringLiteral("TfrmEnvioEmail")});
    // The attachment title is the small order's own title.
    EXPECT_EQ(rc.ctx->sessao.tituloanexo, QStringLiteral("Pedido 123"));
    EXPECT_TRUE(rc.prompter.records().empty());
}

// Saving for a later mail tells where the PDF is and that it is ready to
// attach: nothing else on screen shows that anything happened.
TEST(ReportMail, SaveOnlyHandsOverAndSaysWhereThePdfIs)
{
    ReportContext rc;
    // A mail screen is registered, but saving only must not open it.
    rc.screens.add(QStringLiteral("TfrmEnvioEmail"), [](AppContext&, QWidget*) { return std::make_unique<QDialog>(); });
    TextReport rep;
    buildSmallOrder(rep);
    rep.title = QStringLiteral("Ficha de Produção");
    const auto path = MailHandOver::run(rep, *rc.ctx, nullptr, MailAction::SaveOnly);
    ASSERT_TRUE(path);
    // Accents stay in the file name.
    EXPECT_TRUE(path->endsWith(QStringLiteral("/bkp/Ficha de Produção.pdf")));
    EXPECT_EQ(rc.ctx->sessao.arquivoanexo, *path);
    EXPECT_TRUE(rc.screens.shown.isEmpty());
    ASSERT_EQ(rc.prompter.records().size(), 1u);
    EXPECT_EQ(rc.prompter.last().kind, "info");
    EXPECT_EQ(rc.prompter.last().text, "O relatório foi salvo em PDF em \"" + *path
                                           + "\".\nEle está pronto para ser anexado na tela de envio de e-mail.");
    // With no action, run saves nothing, returns no path and says nothing.
    EXPECT_FALSE(MailHandOver::run(rep, *rc.ctx, nullptr, MailAction::None));
    EXPECT_EQ(rc.prompter.records().size(), 1u);
}

TEST(ReportMail, AFailedSaveLeavesTheHandOverUntouched)
{
    ReportContext rc;
    // A file named bkp stands where the folder has to go, so the save fails.
    QFile blocker(rc.path(QStringLiteral("bkp")));  // a file named like the folder
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // An earlier attachment is set so the test can see that it survives the failed save.
    rc.ctx->sessao.arquivoanexo = QStringLiteral("anterior.pdf");
    TextReport rep;
    buildSmallOrder(rep);
    EXPECT_FALSE(MailHandOver::run(rep, *rc.ctx, nullptr, MailAction::OpenMailScreen));
    // The failed save leaves the earlier attachment in place.
    EXPECT_EQ(rc.ctx->sessao.arquivoanexo, QStringLiteral("anterior.pdf"));
    ASSERT_EQ(rc.prompter.records().size(), 1u);
    // The failure is reported as one error message.
    EXPECT_EQ(rc.prompter.last().kind, QStringLiteral("error"));
    EXPECT_EQ(rc.prompter.last().text,
              QStringLiteral("Não foi possível salvar o relatório em PDF para envio por e-mail."));
}
