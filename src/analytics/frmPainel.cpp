/*
 * Runs the management dashboard screen. The constructor checks the user's profile, sets the period
 * and branch filter, and starts a first load. btnAtualizarClick builds a FiltroPainel and passes
 * it to the CargaPainel loader. figuraPronta and figuraFalhou take each result by tab index and
 * count it in recebidas_, and esperarCarga compares that count with painel::kFiguras. The export
 * and tolerance buttons only work on a figure a tab already holds, so they refuse while it is
 * loading or after it failed.
 */
#include "frmPainel.h"

#include "CargaPainel.h"
#include "GraficoPainel.h"
#include "Formato.h"
#include "PainelStore.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QTimer>

namespace {
const QString kTitulo = QStringLiteral("Painel");
}

TfrmPainel::TfrmPainel(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Painel Gerencial"), parent)
{
    setObjectName(QStringLiteral("TfrmPainel"));
    carga_ = new CargaPainel(this);
    montarTela();
    liga();
    // The screen is built and wired before this check, so the widgets exist even for a denied
    // user. The profile must be present and equal 1; when it is not, the filters are never filled
    // and showEvent closes the dialog.
    permitido_ = ctx.usuario.has(u"perfil") && ctx.usuario.integer(u"perfil") == 1;
    if (!permitido_) {
        ctx.prompter.warning(QStringLiteral("O Painel é só para usuários do perfil administrador."), kTitulo);
        return;
    }
    // The default period runs from the first day of the current month to today.
    const QDate hoje = QDate::currentDate();
    edtDataInicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    edtDataFinal->setDate(hoje);
    // Data 0 stands for all branches and becomes codfilial 0 in the filter.
    cbFilial->addItem(QStringLiteral("Todas as filiais"), 0);
    // If the branches cannot be read, only "all branches" is offered and the first load still
    // runs.
    try {
        for (const Row& r : PainelStore(ctx.db).filiais())
            cbFilial->addItem(QStringLiteral("%1 - %2").arg(r.integer(u"codempresa")).arg(r.text(u"apelido")),
                              int(r.integer(u"codempresa")));
    } catch (const DbError& e) {
        ctx.prompter.error(QStringLiteral("Não foi possível ler as filiais."), kTitulo, e.detail());
    }
    btnAtualizarClick();
}

TfrmPainel::~TfrmPainel()
{
    // The load holds pointers to this screen's loader: it ends first.
    carga_->parar();
}

void TfrmPainel::showEvent(QShowEvent* e)
{
    TfrmModelo::showEvent(e);
    if (!permitido_) {
        // The reject is deferred to the event loop with a zero-delay timer, so it runs after the
        // show has finished rather than inside it.
        QTimer::singleShot(0, this, [this] { QDialog::reject(); });
        return;
    }
    edtDataInicial->setFocus();
}

void TfrmPainel::btnAtualizarClick()
{
    if (!permitido_)
        return;
    FiltroPainel f;
    f.de = edtDataInicial->date();
    f.ate = edtDataFinal->date();
    f.codfilial = cbFilial->currentData().toInt();
    f.hoje = QDate::currentDate();
    if (!f.de.isValid() || !f.ate.isValid()) {
        ctx.prompter.warning(QStringLiteral("Informe as datas do período."), kTitulo);
        return;
    }
    if (f.de > f.ate) {
        ctx.prompter.warning(QStringLiteral("A data inicial não pode ser maior que a data final."), kTitulo);
        edtDataInicial->setFocus();
        return;
    }
    // The branch's default tolerance of workshop losses, for workshops without their own.
    const QString padrao = ctx.parametro(u"PercToleranciaPerda");
    // An empty parameter gives a 2% tolerance.
    const Decimal tolerancia = padrao.isEmpty() ? Decimal(2) : Decimal::fromSql(padrao);
    // The count and every tab's figure are cleared before the new load, so esperarCarga and
    // figuraAtual never see results from the previous filter. Stack page 0 is the progress page.
    recebidas_ = 0;
    for (Aba& a : abas_) {
        a.figura.reset();
        a.aviso->setText(QStringLiteral("Carregando..."));
        a.progresso->setVisible(true);
        a.pilha->setCurrentIndex(0);
    }
    carga_->iniciar(ctx.db.params(), f, tolerancia);
}

namespace {
constexpr int kColunaMaisLarga = 260;
}

void TfrmPainel::figuraPronta(int i, const Figura& f)
{
    // Indices outside the tabs are ignored.
    if (i < 0 || i >= painel::kFiguras)
        return;
    Aba& a = abas_[i];
    a.figura = f;
    // The old chart is deleted only after the view has the new one, so the view never holds a
    // freed chart.
    QChart* antigo = a.grafico->chart();
    a.grafico->setChart(CriaGrafico(f));
    delete antigo;
    PreencheModelo(*a.modelo, f);
    // Sized to the contents once, a long product or customer name capped
    // (elided; the user may widen it) so that the figures stay in sight.
    a.grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    a.grade->resizeColumnsToContents();
    // For example, a column sized to 400 px for a long name is cut to 260, while a 90 px column
    // stays as it is.
    for (int c = 0; c < a.modelo->columnCount(); ++c)
        if (a.grade->columnWidth(c) > kColunaMaisLarga)
            a.grade->setColumnWidth(c, kColunaMaisLarga);
    a.resumo->setText(f.resumo.join(QStringLiteral("    ")));
    a.nota->setText(f.nota);
    a.nota->setToolTip(f.nota);
    // Page 1 holds the chart and table, replacing the progress page.
    a.pilha->setCurrentIndex(1);
    ++recebidas_;
}

void TfrmPainel::figuraFalhou(int i, const QString& detalhe)
{
    // A failed figure leaves the tab's figura empty, so exports refuse it, but it still counts as
    // received. The detail is shown cut to 300 characters.
    if (i < 0 || i >= painel::kFiguras)
        return;
    Aba& a = abas_[i];
    a.progresso->setVisible(false);
    a.aviso->setText(QStringLiteral("Não foi possível ler este gráfico. Tente Atualizar [F5].\n\n") + detalhe.left(300));
    ++recebidas_;
}

bool TfrmPainel::esperarCarga(int ms)
{
    // The loop handles events in slices of up to 20 ms with 5 ms sleeps until every figure has
    // arrived (failures included) or the time runs out.
    QDeadlineTimer prazo(ms);
    while (recebidas_ < painel::kFiguras && !prazo.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return recebidas_ >= painel::kFiguras;
}

const Figura* TfrmPainel::figuraAtual()
{
    const int i = pcPainel->currentIndex();
    // figura is empty while the tab is loading and after a failure.
    if (i < 0 || i >= painel::kFiguras || !abas_[i].figura) {
        ctx.prompter.warning(QStringLiteral("Este gráfico ainda não foi carregado."), kTitulo);
        return nullptr;
    }
    return &*abas_[i].figura;
}

QString TfrmPainel::arquivoPara(const Figura& f, const QString& extensao, const QString& filtro)
{
    // The suggested name is built from the figure's chave and the extension under the settings'
    // root path.
    const QString inicial = ctx.settings.rootPath(QStringLiteral("c:\\bkp\\painel-%1.%2").arg(f.chave, extensao));
    return ctx.prompter.saveFile(QStringLiteral("Exportar %1").arg(f.titulo), inicial, filtro);
}

void TfrmPainel::btnPngClick()
{
    const Figura* f = figuraAtual();
    if (!f)
        return;
    const QString arquivo = arquivoPara(*f, QStringLiteral("png"), QStringLiteral("Imagem PNG (*.png)"));
    QString erro;
    // An empty name means the save dialog was cancelled, so nothing is written and no message is
    // shown.
    if (!arquivo.isEmpty() && !SalvarPng(*f, arquivo, &erro))
        ctx.prompter.warning(erro, kTitulo);
}

void TfrmPainel::btnPdfClick()
{
    const Figura* f = figuraAtual();
    if (!f)
        return;
    const QString arquivo = arquivoPara(*f, QStringLiteral("pdf"), QStringLiteral("PDF (*.pdf)"));
    QString erro;
    if (!arquivo.isEmpty() && !SalvarPdf(*f, arquivo, &erro))
        ctx.prompter.warning(erro, kTitulo);
}

void TfrmPainel::btnPlanilhaClick()
{
    const Figura* f = figuraAtual();
    if (!f)
        return;
    const QString arquivo = arquivoPara(*f, QStringLiteral("xlsx"), QStringLiteral("Planilha do Excel (*.xlsx)"));
    QString erro;
    if (!arquivo.isEmpty() && !SalvarPlanilha(*f, arquivo, &erro))
        ctx.prompter.warning(erro, kTitulo);
}

void TfrmPainel::btnToleranciaClick()
{
    const Aba& a = abas_[painel::Oficinas];
    const int linha = a.grade->currentIndex().row();
    // The selected grid row indexes the figure's lines. Any missing piece switches to the Oficinas
    // tab and asks for a choice.
    if (pcPainel->currentIndex() != painel::Oficinas || !a.figura || linha < 0 || linha >= int(a.figura->linhas.size())) {
        pcPainel->setCurrentIndex(painel::Oficinas);
        ctx.prompter.warning(QStringLiteral("Escolha uma oficina na aba Oficinas."), kTitulo);
        return;
    }
    const LinhaFigura& l = a.figura->linhas[size_t(linha)];
    const std::optional<QString> texto =
        ctx.prompter.input(QStringLiteral("Tolerância de perda"),
                           QStringLiteral("Perda tolerada (%) de %1 (vazio: a padrão da filial):").arg(l.rotulo), QString());
    // nullopt means the input was cancelled. Blank text leaves perc empty, which makes the
    // workshop fall back to the branch's tolerance.
    if (!texto)
        return;
    std::optional<Decimal> perc;
    if (!texto->trimmed().isEmpty()) {
        perc = LerNumero(*texto);
        // Both 0 and 100 are accepted.
        if (!perc || perc->isNegative() || *perc > Decimal(100)) {
            ctx.prompter.warning(QStringLiteral("Informe um percentual entre 0 e 100."), kTitulo);
            return;
        }
    }
    try {
        // The line's chave is passed as the workshop's codfornec.
        if (!PainelStore(ctx.db).gravaTolerancia(l.chave, perc)) {
            ctx.prompter.warning(QStringLiteral("A oficina não está mais cadastrada."), kTitulo);
            return;
        }
    } catch (const DbError& e) {
        ctx.prompter.error(QStringLiteral("Não foi possível gravar a tolerância da oficina."), kTitulo, e.detail());
        return;
    }
    // The whole dashboard reloads so that the yield figures use the new tolerance.
    btnAtualizarClick();
}

void TfrmPainel::btnSairClick() { close(); }
