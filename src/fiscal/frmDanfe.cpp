/*
 * Shows one authorized document's DANFE in a print preview and offers printing, saving as PDF and
 * mailing, all drawn from the XML bytes held in xml_. The preview draws through impressora_, while
 * printing uses a fresh printer prepared the same way. Both the PDF save and the mail go through
 * DanfePdf. Mailing writes the PDF to the handover path, writes the XML file if it is missing,
 * then hands both to the mail screen through the session and a property.
 */
#include "frmDanfe.h"

#include "Danfe.h"
#include "MailHandOver.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>

namespace {
const QString kAtencao = QStringLiteral("Atenção");

// The DANFE is drawn on the whole sheet: its own margins are in the drawing.
void preparaFolha(QPrinter& p)
{
    // Full-page mode puts the drawing origin at the paper's corner rather than inside the
    // printer's margins.
    p.setFullPage(true);
    p.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}
} // namespace

TfrmDanfe::TfrmDanfe(AppContext& context, const QByteArray& nfeProc, const QString& titulo, const QString& arquivoXml,
                     QWidget* parent)
    : TfrmModelo(context, titulo, parent), xml_(nfeProc), titulo_(titulo), arquivoXml_(arquivoXml),
      impressora_(new QPrinter(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("TfrmDanfe"));
    btnImprimir = new QPushButton(QStringLiteral("F5 - Imprimir"), Panel1);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnSalvarPdf = new QPushButton(QStringLiteral("F6 - Salvar PDF"), Panel1);
    btnSalvarPdf->setObjectName(QStringLiteral("btnSalvarPdf"));
    btnEmail = new QPushButton(QStringLiteral("F8 - E-mail"), Panel1);
    btnEmail->setObjectName(QStringLiteral("btnEmail"));
    btnFechar = new QPushButton(QStringLiteral("Esc - Fechar"), Panel1);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    for (auto* b : {btnImprimir, btnSalvarPdf, btnEmail, btnFechar}) {
        // With autoDefault off, pressing Enter in the dialog does not press the first button.
        b->setAutoDefault(false);
        Panel1Layout->addWidget(b);
    }
    Panel1Layout->addStretch();

    preparaFolha(*impressora_);
    impressora_->setDocName(titulo);
    previa = new QPrintPreviewWidget(impressora_, Panel2);
    previa->setObjectName(QStringLiteral("previa"));
    previa->setZoomMode(QPrintPreviewWidget::FitToWidth);
    Panel2Layout->addWidget(previa, 1);
    connect(previa, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* p) { paginas_ = nfe::DesenhaDanfe(xml_, *p); });
    previa->updatePreview();
    // Read right after updatePreview, which has already run the drawing through paintRequested.
    statusPanel(0)->setText(QStringLiteral("%1 página(s)").arg(paginas_));
    resize(1000, 700);

    bindKey(Qt::Key_F5, btnImprimir);
    bindKey(Qt::Key_F6, btnSalvarPdf);
    bindKey(Qt::Key_F8, btnEmail);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmDanfe::btnImprimirClick);
    connect(btnSalvarPdf, &QPushButton::clicked, this, &TfrmDanfe::btnSalvarPdfClick);
    connect(btnEmail, &QPushButton::clicked, this, &TfrmDanfe::btnEmailClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmDanfe::~TfrmDanfe()
{
    // The preview is deleted before the printer it draws on.
    delete previa;
    delete impressora_;
}

void TfrmDanfe::btnImprimirClick()
{
    // A separate printer, so choices made in the print dialog never change the preview's printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(titulo_);
    preparaFolha(printer);
    QPrintDialog dlg(&printer, this);
    dlg.setObjectName(QStringLiteral("dlgImprimir"));
    dlg.setWindowTitle(QStringLiteral("Imprimir DANFE"));
    if (ctx.screens.exec(dlg) != QDialog::Accepted) return;
    // A count of zero pages means nothing was printed.
    if (nfe::DesenhaDanfe(xml_, printer) == 0)
        ctx.prompter.warning(QStringLiteral("Não foi possível imprimir o DANFE."), kAtencao);
}

void TfrmDanfe::btnSalvarPdfClick()
{
    // Beside the XML, not in bkp/ itself: the mail screen removes the PDF it
    // was handed there when the mail is given up.
    const QString inicial = QFileInfo(arquivoXml_).dir().filePath(MailHandOver::fileName(titulo_) + QStringLiteral(".pdf"));
    const QString path = ctx.prompter.saveFile(QStringLiteral("Salvar DANFE em PDF"), inicial, QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty()) return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A zero page count or a missing file both count as failure.
    if (nfe::DanfePdf(xml_, path) == 0 || !QFileInfo::exists(path))
        ctx.prompter.warning(QStringLiteral("Não foi possível salvar o PDF em %1.").arg(QDir::toNativeSeparators(path)), kAtencao);
}

void TfrmDanfe::btnEmailClick()
{
    // The handover folder is created first so that DanfePdf can write into it.
    const QString pasta = ctx.settings.rootPath(QStringLiteral("C:\\bkp\\"));
    const QString pdf = MailHandOver::pdfPath(ctx.settings, titulo_);
    if (!QDir().mkpath(pasta) || nfe::DanfePdf(xml_, pdf) == 0 || !QFileInfo::exists(pdf)) {
        ctx.prompter.warning(QStringLiteral("Não foi possível salvar o DANFE em PDF para envio por e-mail."), kAtencao);
        return;
    }
    // The XML goes with it: it is the document; the DANFE only shows it.
    if (!QFileInfo::exists(arquivoXml_)) {
        QDir().mkpath(QFileInfo(arquivoXml_).absolutePath());
        QSaveFile f(arquivoXml_);
        // QSaveFile replaces the file only on commit, so a short write leaves no partial XML. Any
        // failure stops before the mail screen opens.
        if (!f.open(QIODevice::WriteOnly) || f.write(xml_) != xml_.size() || !f.commit()) {
            ctx.prompter.warning(QStringLiteral("Não foi possível gravar o XML da NF-e em %1.")
                                     .arg(QDir::toNativeSeparators(arquivoXml_)), kAtencao);
            return;
        }
    }
    // The session carries the PDF and its title. The XML path goes in a property on this dialog,
    // which is the parent passed to the mail screen.
    ctx.sessao.arquivoanexo = pdf;
    ctx.sessao.tituloanexo = titulo_;
    setProperty("anexosExtras", QStringList{arquivoXml_});
    const QString tela = QStringLiteral("TfrmEnvioEmail");
    if (ctx.screens.has(tela))
        ctx.screens.open(tela, ctx, this);
    else
        ctx.prompter.info(MailHandOver::notConfiguredMessage(pdf), QStringLiteral("Informação"));
}
