/*
 * Turns what a material screen's code box holds into a workshop or a raw material, falling back to
 * a search dialog whose pick replaces the current choice, and fills and focuses the screens'
 * read-only grids. The grid helpers work as a pair: preparaGrade clears the model and sets the
 * column titles, and preencheGrade only replaces the rows, so the titles survive each refill.
 * mostraEnvios refills the grid and then moves the focus depending on whether any row came back.
 * The two button helpers differ in focus policy, default-button behaviour and height.
 */
#include "Escolhas.h"

#include "Campos.h"
#include "Formato.h"
#include "MaterialStore.h"
#include "frmPesquisaFornecedores.h"
#include "frmProcMateriaPrima.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

namespace {
// Gives 0 for anything that is not a positive whole number, so callers read 0 as "no code typed":
// " 42 " gives 42, while "abc", "-3" and "0" all give 0.
qint64 codigoDigitado(const QString& digitado)
{
    bool ok = false;
    const qint64 c = digitado.trimmed().toLongLong(&ok);
    return ok && c > 0 ? c : 0;
}
}  // namespace

Escolhido escolherOficina(AppContext& ctx, QWidget* parent, const QString& digitado, const Escolhido& atual)
{
    // A typed code that names no supplier row falls through to the search instead of failing.
    if (const qint64 c = codigoDigitado(digitado)) {
        const Row r = MaterialStore(ctx.db).oficina(c);
        if (!r.isEmpty())
            return {r.integer(u"codfornec"), r.text(u"fornecedor")};
    }
    // The pick callback overwrites escolhido only when a row is chosen, so closing the search
    // returns atual unchanged; the lambda captures by reference, which holds because dlg lives
    // until exec returns.
    Escolhido escolhido = atual;
    TfrmPesquisaFornecedores dlg(ctx, [&](const Row& r) { escolhido = {r.integer(u"codfornec"), r.text(u"fornecedor")}; },
                                 parent);
    ctx.screens.exec(dlg);
    return escolhido;
}

Escolhido escolherMateria(AppContext& ctx, QWidget* parent, const QString& digitado, const Escolhido& atual,
                          bool procurarSempre)
{
    // With procurarSempre a valid typed code is ignored and the search always opens.
    if (const qint64 c = codigoDigitado(digitado); c && !procurarSempre) {
        // Only a raw material is taken by its code, as the search lists them:
        // a finished product typed here must not leave the stock as one.
        MaterialStore store(ctx.db);
        const Row r = store.materiaPrima(c);
        if (!r.isEmpty())
            return {r.integer(u"codprod"), r.text(u"descricao")};
        // A code that is some other product warns and then still opens the search; a code matching
        // no product opens the search without a message.
        if (!store.produto(c).isEmpty())
            ctx.prompter.warning(QStringLiteral("O produto %1 não é uma matéria-prima: escolha a matéria-prima na lista.").arg(c),
                                 QStringLiteral("Atenção"));
    }
    Escolhido escolhido = atual;
    TfrmProcMateriaPrima dlg(ctx, [&](const Row& r) { escolhido = {r.integer(u"codprod"), r.text(u"descricao")}; }, parent);
    ctx.screens.exec(dlg);
    return escolhido;
}

void preparaGrade(QStandardItemModel* model, const QVector<ColunaGrade>& colunas)
{
    // clear() also drops the columns and their titles, so this must run before the first
    // preencheGrade.
    model->clear();
    model->setColumnCount(colunas.size());
    QStringList titulos;
    for (const auto& c : colunas)
        titulos << c.titulo;
    model->setHorizontalHeaderLabels(titulos);
}

void preencheGrade(QStandardItemModel* model, const Rows& rows, const QVector<ColunaGrade>& colunas)
{
    // Only the rows go, keeping the titles and column count set by preparaGrade.
    model->removeRows(0, model->rowCount());
    for (int i = 0; i < int(rows.size()); ++i) {
        const Row& r = rows[size_t(i)];
        QList<QStandardItem*> linha;
        for (const auto& c : colunas) {
            QString t;
            switch (c.tipo) {
            case ColunaGrade::Texto: t = r.text(c.campo); break;
            // A number is shown as the field's text; it differs from Texto only by the right
            // alignment below.
            case ColunaGrade::Numero: t = r.text(c.campo); break;
            case ColunaGrade::Quantidade:
                // Composition totals carry up to six places.
                t = r.isNull(c.campo) ? QString() : FormatFloat(QStringLiteral("0.######"), r.decimal(c.campo));
                break;
            case ColunaGrade::Data: t = FormatarData(r.date(c.campo)); break;
            case ColunaGrade::Hora: t = r.time(c.campo).toString(QStringLiteral("HH:mm:ss")); break;
            }
            auto* it = new QStandardItem(t);
            if (c.tipo == ColunaGrade::Numero || c.tipo == ColunaGrade::Quantidade)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            linha << it;
        }
        // Each row's position in rows goes on its first item, so a selected line can be mapped
        // back to its Row.
        linha.front()->setData(i, Qt::UserRole);
        model->appendRow(linha);
    }
}

QPushButton* botaoBarra(QWidget* parent, QBoxLayout* layout, const QString& nome, const QString& texto, bool inicia)
{
    auto* b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    // A bar button that does not start the work takes no focus, so Tab skips it and Enter cannot
    // press it by accident.
    b->setFocusPolicy(inicia ? Qt::StrongFocus : Qt::NoFocus);
    b->setAutoDefault(inicia);
    b->setMinimumHeight(32);
    layout->addWidget(b);
    return b;
}

QPushButton* botaoAcao(QWidget* parent, const QString& nome, const QString& texto)
{
    auto* b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setAutoDefault(true);
    b->setMinimumHeight(28);
    return b;
}

QLineEdit* campoQuantidade(QWidget* parent, const QString& nome)
{
    QLineEdit* e = campo(parent, nome, 20, 110);
    e->setAlignment(Qt::AlignRight);
    return e;
}

void mostraEnvios(QStandardItemModel* model, const Rows& rows, const QVector<ColunaGrade>& colunas, QTableView* grade,
                  QLabel* aviso, QWidget* semEnvios, const QString& vazio)
{
    preencheGrade(model, rows, colunas);
    // With no rows the grid is disabled so it cannot take the focus, which goes back to semEnvios.
    grade->setEnabled(!rows.empty());
    if (rows.empty()) {
        aviso->setText(vazio);
        semEnvios->setFocus();
        return;
    }
    aviso->setText(QStringLiteral("Escolha o envio com Enter ou um duplo clique."));
    grade->setFocus();
    // Selecting row 0 after the focus moves makes the newest shipment current, ready for Enter.
    grade->selectRow(0);
}
