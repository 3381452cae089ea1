/*
 * Shows one saved order read-only. The constructor builds the exit and NF-e buttons, a grid of
 * five header values and a five-column item grid, then calls carrega. carrega empties both and
 * refills them from the store's header and item reads. The NF-e button and F9 both run
 * btnGerarNFeClick, which checks PodeGerarNFe again and asks for confirmation before
 * GerarNFeDoPedido opens the fiscal screen. The order number travels to that screen as a property
 * of the opener. abrirPedido runs the dialog modally on the stack.
 */
#include "frmPedidoConsulta.h"

#include "Campos.h"
#include "Grade.h"

#include "AppContext.h"
#include "Formato.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

TfrmPedidoConsulta::TfrmPedidoConsulta(AppContext& context, qint64 numped, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Pedido"), parent), store_(context.db)
{
    setObjectName(QStringLiteral("TfrmPedidoConsulta"));
    btnGerarNFe = new QPushButton(QStringLiteral("F9 - Gerar NF-e"), Panel1);
    btnGerarNFe->setObjectName(QStringLiteral("btnGerarNFe"));
    btnGerarNFe->setAutoDefault(false);
    btnGerarNFe->setMinimumHeight(30);
    // Visibility is settled once, here; btnGerarNFeClick repeats the same check, so the permission
    // is also enforced when the handler runs.
    btnGerarNFe->setVisible(PodeGerarNFe(ctx));
    Panel1Layout->addWidget(btnGerarNFe);
    connect(btnGerarNFe, &QPushButton::clicked, this, &TfrmPedidoConsulta::btnGerarNFeClick);
    bindKey(Qt::Key_F9, btnGerarNFe);
    Panel1Layout->addStretch();
    btnSair = new QPushButton(QStringLiteral("Sair"), Panel1);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSair->setAutoDefault(false);
    btnSair->setMinimumHeight(30);
    Panel1Layout->addWidget(btnSair);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    bindKey(Qt::Key_Escape, btnSair);

    auto* cab = new QGridLayout;
    cab->setHorizontalSpacing(10);
    // Places a grey caption at (linha, col) and its bold value at (linha, col + 1), and returns
    // the value label so the caller can keep it as a field.
    auto campo = [&](const QString& rotulo, const QString& name, int linha, int col) {
        auto* r = new QLabel(rotulo, Panel2);
        r->setStyleSheet(QStringLiteral("color: #555;"));
        auto* v = valor(Panel2, name);
        v->setStyleSheet(QStringLiteral("font-weight: bold;"));
        cab->addWidget(r, linha, col);
        cab->addWidget(v, linha, col + 1);
        return v;
    };
    DBText1 = campo(QStringLiteral("Pedido:"), QStringLiteral("DBText1"), 0, 0);
    DBText2 = campo(QStringLiteral("Dt. Pedido:"), QStringLiteral("DBText2"), 0, 2);
    DBText3 = campo(QStringLiteral("Dt. Faturamento:"), QStringLiteral("DBText3"), 0, 4);
    DBText4 = campo(QStringLiteral("Cliente:"), QStringLiteral("DBText4"), 1, 0);
    // The customer value is placed across columns 1 to 3, so a long name gets the width of the
    // order and order-date pairs above it.
    cab->addWidget(DBText4, 1, 1, 1, 3);
    DBText5 = campo(QStringLiteral("Valor:"), QStringLiteral("DBText5"), 1, 4);
    // Extra width goes to column 3, which holds the order date's value on the first row and part
    // of the customer on the second.
    cab->setColumnStretch(3, 1);
    Panel2Layout->addLayout(cab);

    itensModel = new QStandardItemModel(0, 5, this);
    itensModel->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Preço"),
                                           QStringLiteral("Qtde"), QStringLiteral("Total")});
    DBGrid1 = CriaGrade(Panel2, itensModel, QStringLiteral("DBGrid1"), {}, 1);
    Panel2Layout->addWidget(DBGrid1, 1);
    resize(760, 460);
    carrega(numped);
}

void TfrmPedidoConsulta::carrega(qint64 numped)
{
    numped_ = numped;
    // Everything is emptied first, so a failed or empty read never leaves values from the
    // previously shown number.
    for (QLabel* l : {DBText1, DBText2, DBText3, DBText4, DBText5})
        l->clear();
    itensModel->removeRows(0, itensModel->rowCount());
    try {
        // The header joins the customer: without it the header stays empty.
        const Row p = store_.cabecalhoConsulta(numped);
        // An empty header leaves the five labels blank, but the items are still read for the same
        // number.
        if (!p.isEmpty()) {
            DBText1->setText(p.text(u"numped"));
            DBText2->setText(FormatarData(p.date(u"dtpedido")));
            DBText3->setText(FormatarData(p.date(u"dtfatura")));
            DBText4->setText(p.text(u"cliente"));
            DBText5->setText(FormatFloat(QStringLiteral("#,##0.00"), p.decimal(u"vlliquido")));
        }
        for (const Row& r : store_.itensConsulta(numped)) {
            // Prices and totals use two decimals with grouping. The quantity mask keeps up to four
            // optional decimals, so a fractional quantity is not cut to two places.
            const QStringList t = {r.text(u"codprod"), r.text(u"descricao"), FormatFloat(QStringLiteral("#,##0.00"), r.decimal(u"punit")),
                                   FormatFloat(QStringLiteral("0.####"), r.decimal(u"qt")),
                                   FormatFloat(QStringLiteral("#,##0.00"), r.decimal(u"vlliq"))};
            QList<QStandardItem*> linha;
            for (int c = 0; c < t.size(); ++c) {
                auto* it = new QStandardItem(t[c]);
                // Only column 1, the description, keeps the default left alignment; code and
                // numbers are right-aligned.
                if (c != 1)
                    it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                linha << it;
            }
            itensModel->appendRow(linha);
        }
    } catch (const DbError& e) {
        // Rows appended before the error stay in the grid, and so does a header that was already
        // filled.
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler o pedido."), e);
    }
}

void TfrmPedidoConsulta::btnGerarNFeClick()
{
    // A number of zero or less means no order was loaded.
    if (numped_ <= 0 || !PodeGerarNFe(ctx))
        return;
    if (ctx.prompter.ask(QStringLiteral("Gerar a NF-e do pedido %1?").arg(numped_), QStringLiteral("Pergunta")))
        GerarNFeDoPedido(ctx, numped_, this);
}

bool PodeGerarNFe(AppContext& ctx)
{
    const Row& u = ctx.usuario;
    // Both conditions must hold: the fiscal screen is registered, and the user is profile 1 or has
    // the EmiteNFe flag. Each column is tested with has() before it is read, so a missing column
    // counts as not allowed.
    return ctx.screens.has(QStringLiteral("TfrmNotasFiscais"))
           && ((u.has(u"perfil") && u.integer(u"perfil") == 1) || (u.has(u"EmiteNFe") && u.isS(u"EmiteNFe")));
}

void GerarNFeDoPedido(AppContext& ctx, qint64 numped, QWidget* opener)
{
    // The property is set only for the duration of the open call and cleared afterwards, also
    // after a caught DbError. Once the call returns, the opener no longer carries a number.
    opener->setProperty("gerarNFe", numped);
    try {
        ctx.screens.open(QStringLiteral("TfrmNotasFiscais"), ctx, opener);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível abrir as notas fiscais."), e);
    }
    opener->setProperty("gerarNFe", QVariant());
}

void abrirPedido(AppContext& ctx, qint64 numped, QWidget* parent)
{
    // The dialog lives on the stack and is destroyed as soon as exec returns.
    TfrmPedidoConsulta dlg(ctx, numped, parent);
    ctx.screens.exec(dlg);
}
