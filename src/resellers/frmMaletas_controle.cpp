// The control of open bags (overdue in red) and the ranking of a period,
// printed and exported to a spreadsheet.

#include "frmMaletas.h"

#include "Campos.h"
#include "Formato.h"
#include "ImpressosMaleta.h"
#include "Settings.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

namespace {
const QString kAtencao = QStringLiteral("Atenção");
// The control shows every open bag; past this the list says it was cut.
constexpr int kLimite = 2000;

QStandardItem* numero(const QString& t)
{
    auto* i = new QStandardItem(t);
    i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}
}  // namespace

void TfrmMaletas::AtualizaControle()
{
    try {
        // Asks for one row more than the limit so a full list can be told from a cut one: 2001
        // rows back means more bags are open, and only the first 2000 are kept and shown.
        controle_ = store_.maletasEmAberto(codfilial_, kLimite + 1);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler as maletas em aberto."), e);
        return;
    }
    const bool cortada = int(controle_.size()) > kLimite;
    if (cortada)
        controle_.resize(kLimite);
    // The model is emptied before refilling, so repeated refreshes do not pile up rows.
    modeloControle->removeRows(0, modeloControle->rowCount());
    Decimal pecas, valor;
    int vencidas = 0;
    for (const Row& r : controle_) {
        QList<QStandardItem*> linha{numero(r.text(u"codmaleta")), new QStandardItem(r.text(u"cliente")),
                                    new QStandardItem(FormatarData(r.date(u"dtemissao"))), numero(r.text(u"idade")),
                                    new QStandardItem(FormatarData(r.date(u"dtvencimento"))), numero(qtTexto(r.decimal(u"qtpecas"))),
                                    numero(moeda(r.decimal(u"vltotal")))};
        // The overdue flag comes from the query itself; when it is nonzero, every cell of the row
        // turns red and the row adds to the overdue count.
        if (r.integer(u"vencida")) {
            ++vencidas;
            for (QStandardItem* i : linha)
                i->setForeground(Qt::red);
        }
        modeloControle->appendRow(linha);
        pecas += r.decimal(u"qtpecas");
        valor += r.decimal(u"vltotal");
    }
    // The count and sums cover only the kept rows, so with a cut list the totals are those of the
    // first kLimite bags, and the label says so.
    lblTotaisControle->setText(QStringLiteral("%1 maleta(s) em aberto, %2 vencida(s); %3 peças, %4%5")
                                   .arg(controle_.size())
                                   .arg(vencidas)
                                   .arg(qtTexto(pecas), moeda(valor),
                                        cortada ? QStringLiteral(" — mostrando as primeiras %1").arg(kLimite) : QString()));
    // The ranking is refreshed on every control refresh; if its period is invalid, it warns and
    // leaves the previous ranking in place.
    AtualizaRanking();
}

void TfrmMaletas::AtualizaRanking()
{
    const auto de = LerData(edtDe->text()), ate = LerData(edtAte->text());
    // Either date unreadable, or an end before the start, is refused; a single-day period (start
    // equal to end) is accepted.
    if (!de || !ate || *ate < *de) {
        ctx.prompter.warning(QStringLiteral("Informe um período válido para o ranking."), kAtencao);
        return;
    }
    try {
        ranking_ = store_.ranking(codfilial_, *de, *ate, kLimite);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler o ranking."), e);
        return;
    }
    // A failed read returns before this point, so the grid keeps its previous rows.
    modeloRanking->removeRows(0, modeloRanking->rowCount());
    for (const Row& r : ranking_)
        modeloRanking->appendRow({new QStandardItem(r.text(u"cliente")), numero(r.text(u"maletas")),
                                  numero(qtTexto(r.decimal(u"enviadas"))),
                                  numero(FormatFloat(QStringLiteral("0.00"), r.decimal(u"taxadevolucao")) + QStringLiteral("%")),
                                  numero(moeda(r.decimal(u"vendido"))), numero(moeda(r.decimal(u"comissao")))});
}

void TfrmMaletas::ImprimeControleClick()
{
    TextReport rep(&ctx.prompter);
    rep.mail = MailAction::OpenMailScreen;
    ImprimeControle(rep, ctx.empresa, controle_, QDateTime::currentDateTime());
    rep.show(ctx, this);
    // The ranking's period is read again from the two date fields at print time, not from when the
    // ranking was loaded.
    if (!ranking_.empty() && ctx.prompter.ask(QStringLiteral("Imprimir também o ranking?"), QStringLiteral("Confirmação"))) {
        TextReport rr(&ctx.prompter);
        rr.mail = MailAction::OpenMailScreen;
        ImprimeRanking(rr, ctx.empresa, ranking_, *LerData(edtDe->text()), *LerData(edtAte->text()), QDateTime::currentDateTime());
        rr.show(ctx, this);
    }
}

void TfrmMaletas::btnExcelClick()
{
    // The default folder only applies when the settings give no root path; it is the starting
    // folder of the save dialog.
    const QString pasta = ctx.settings.rootPath(QStringLiteral("c:\\bkp\\"));
    const QString path = ctx.prompter.saveFile(QStringLiteral("Exportar maletas em aberto"),
                                               QDir(pasta).filePath(QStringLiteral("MaletasEmAberto.xlsx")),
                                               QStringLiteral("Planilha (*.xlsx)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    QString erro;
    if (!ExportaControle(controle_, path, &erro)) {
        ctx.prompter.warning(erro, kAtencao);
        return;
    }
    if (!ranking_.empty()) {
        QString r = path;
        // The ranking file's name comes from the chosen path, e.g. "Maletas.xlsx" gives
        // "Maletas-ranking.xlsx"; the match ignores case.
        r.replace(QStringLiteral(".xlsx"), QStringLiteral("-ranking.xlsx"), Qt::CaseInsensitive);
        // A failure here leaves the control spreadsheet already written.
        if (!ExportaRanking(ranking_, r, &erro)) {
            ctx.prompter.warning(erro, kAtencao);
            return;
        }
    }
    ctx.prompter.info(QStringLiteral("Planilha gravada em %1.").arg(path));
}
