// The "Histórico de Preços" page of the product register: every price a
// repricing batch (or its undo) or an edit in this register wrote for the
// product shown, latest first.
#include "frmCadastroProdutos.h"
#include "frmCadastroProdutos_p.h"

#include "Formato.h"
#include "Grade.h"

#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Turns a stored price column name into its caption. The hash lookup is case-sensitive, so a name
// that is not in the table, or is spelled with other letter case, is shown as it is.
QString nomeDaColuna(const QString& coluna)
{
    static const QHash<QString, QString> nomes{{QStringLiteral("punit"), QStringLiteral("Varejo")},
                                               {QStringLiteral("PrAtacado"), QStringLiteral("Atacado")},
                                               {QStringLiteral("punitp"), QStringLiteral("Tamanho P")},
                                               {QStringLiteral("punitm"), QStringLiteral("Tamanho M")},
                                               {QStringLiteral("punitgg"), QStringLiteral("Tamanho GG")},
                                               {QStringLiteral("pcompra"), QStringLiteral("Compra")},
                                               {QStringLiteral("pcusto"), QStringLiteral("Custo")}};
    return nomes.value(coluna, coluna);
}
}  // namespace

QWidget* TfrmCadastroProdutos::montarHistoricoPrecos()
{
    auto* pg = new QWidget;
    pg->setObjectName(QStringLiteral("tsHistoricoPrecos"));
    auto* v = new QVBoxLayout(pg);
    // The model is parented to the form, so it lives as long as the form does. Its six columns
    // match the six header labels below.
    qryHistoricoPrecos = new QStandardItemModel(0, 6, this);
    qryHistoricoPrecos->setHorizontalHeaderLabels({QStringLiteral("Data/Hora"), QStringLiteral("Preço"),
                                                   QStringLiteral("Anterior"), QStringLiteral("Novo"),
                                                   QStringLiteral("Lote/Origem"), QStringLiteral("Usuário")});
    v->addWidget(CriaGrade(pg, qryHistoricoPrecos, QStringLiteral("gridHistoricoPrecos"), {130, 110, 100, 100, 170, 100}, 5), 1);
    return pg;
}

void TfrmCadastroProdutos::carregarHistoricoPrecos()
{
    // The rows are removed first, so an unsaved product or a failed read shows an empty page
    // instead of the previous product's history.
    qryHistoricoPrecos->removeRows(0, qryHistoricoPrecos->rowCount());
    if (!produtoGravado_)
        return;
    Rows rows;
    try {
        rows = store_.historicoPrecos(textoDe(produto_, QStringLiteral("codprod")).toInt());
    } catch (const DbError&) {
        return;  // the page stays empty; the register itself works on
    }
    auto valor = [](const Row& r, QStringView c) {
        // A null price is shown blank instead of being formatted, so a missing earlier value is
        // not read as zero.
        auto* i = new QStandardItem(r.isNull(c) ? QString() : FormatFloat(kMascaraValor, r.decimal(c)));
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return i;
    };
    for (const Row& r : rows) {
        const QString tipo = r.text(u"Tipo");
        // Tipo C marks a change made in this register. Tipo D shows the batch code followed by
        // "(desfeito)", so CodLote 37 gives "37 (desfeito)". Any other type shows the bare batch
        // code.
        const QString lote = tipo == u"C"   ? QStringLiteral("Cadastro")
                             : tipo == u"D" ? QStringLiteral("%1 (desfeito)").arg(r.text(u"CodLote"))
                                            : r.text(u"CodLote");
        // Rows are appended in the order the store returns them. The two price cells come from the
        // valor lambda, which aligns them right.
        qryHistoricoPrecos->appendRow(
            {new QStandardItem(FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), r.value(u"DataHora").toDateTime())),
             new QStandardItem(nomeDaColuna(r.text(u"coluna"))), valor(r, u"PrecoAnterior"), valor(r, u"PrecoNovo"),
             new QStandardItem(lote), new QStandardItem(r.text(u"Usuario"))});
    }
}
