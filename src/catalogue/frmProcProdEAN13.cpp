#include "frmProcProdEAN13.h"

#include "Grade.h"

#include "Formato.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

TfrmProcProdEAN13::TfrmProcProdEAN13(AppContext& context, CodigoBarrasEscolhido& destino, const QString& filtro,
                                     QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Procura de Produtos"), parent), destino_(destino)
{
    setObjectName(QStringLiteral("TfrmProcProdEAN13"));
    btnSair = new QPushButton(QStringLiteral("Sair [ESC]"), Panel1);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSair->setAutoDefault(false);
    Panel1Layout->addStretch();
    Panel1Layout->addWidget(btnSair);
    bindKey(Qt::Key_Escape, btnSair);

    Panel2Layout->addWidget(new QLabel(QStringLiteral("Digite o nome do produto desejado:"), Panel2));
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(120);
    Panel2Layout->addWidget(Edit1);
    auto* marcas = new QHBoxLayout;
    chkComEstoque = new QCheckBox(QStringLiteral("Somente c/ Estoque"), Panel2);
    chkComEstoque->setObjectName(QStringLiteral("chkComEstoque"));
    chkNaoExcluidos = new QCheckBox(QStringLiteral("Não Mostrar Excluídos"), Panel2);
    chkNaoExcluidos->setObjectName(QStringLiteral("chkNaoExcluidos"));
    chkNaoExcluidos->setChecked(true);
    chkProdutoFinal = new QCheckBox(QStringLiteral("Somente Produto Final"), Panel2);
    chkProdutoFinal->setObjectName(QStringLiteral("chkProdutoFinal"));
    chkProdutoFinal->setChecked(true);
    for (QCheckBox* c : {chkComEstoque, chkNaoExcluidos, chkProdutoFinal})
        marcas->addWidget(c);
    marcas->addStretch();
    Panel2Layout->addLayout(marcas);

    model_ = new QStandardItemModel(0, 6, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Cód. Barras"), QStringLiteral("Referencia"),
                                       QStringLiteral("Descrição"), QStringLiteral("Estoque"), QStringLiteral("Preço")});
    DBGrid1 = CriaGrade(Panel2, model_, QStringLiteral("DBGrid1"), {60, 115, 80, 0, 70, 80}, 3);
    Panel2Layout->addWidget(DBGrid1, 1);
    resize(820, 500);

    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = Edit1->cursorPosition();
        Edit1->setText(t.toUpper());
        Edit1->setCursorPosition(pos);
        Edit1Change();
    });
    for (QCheckBox* c : {chkComEstoque, chkNaoExcluidos, chkProdutoFinal})
        connect(c, &QCheckBox::toggled, this, &TfrmProcProdEAN13::Edit1Change);
    EscolhaNaGrade(DBGrid1, [this] { DBGrid1DblClick(); });
    Edit1->setText(filtro.trimmed().toUpper());
    Edit1Change();
}

int TfrmProcProdEAN13::linhas() const { return model_->rowCount(); }

void TfrmProcProdEAN13::Edit1Change()
{
    ProdutoBusca::OpcoesProduto o;
    o.somenteProdutoFinal = chkProdutoFinal->isChecked();
    o.somenteComEstoque = chkComEstoque->isChecked();
    o.naoMostrarExcluidos = chkNaoExcluidos->isChecked();
    Rows rows;
    try {
        rows = ProdutoBusca::produtosEAN13(ctx.db, Edit1->text(), o);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível listar os produtos."), e);
        return;
    }
    model_->removeRows(0, model_->rowCount());
    for (const Row& r : rows) {
        const QColor cor = r.text(u"materiaprima") == u"S" ? QColor(Qt::blue)
                           : r.text(u"materiaprima") == u"I" ? QColor(Qt::red)
                                                              : QColor(Qt::black);
        QList<QStandardItem*> linha;
        for (const QString& t : {r.text(u"codprod"), r.text(u"ean13"), r.text(u"Referencia"), r.text(u"descricao"),
                                 FormatFloat(QStringLiteral("#,##0.###"), r.decimal(u"qtestoque")),
                                 FormatFloat(QStringLiteral("#,##0.00"), r.decimal(u"punit"))}) {
            auto* it = new QStandardItem(t);
            it->setForeground(cor);
            linha << it;
        }
        linha[0]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        linha[4]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        linha[5]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        model_->appendRow(linha);
    }
    if (model_->rowCount() > 0)
        DBGrid1->selectRow(0);
}

void TfrmProcProdEAN13::DBGrid1DblClick()
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid() || model_->rowCount() == 0)
        return;
    const QString ean = model_->item(i.row(), 1)->text().trimmed();
    if (ean.isEmpty()) {
        ctx.prompter.warning(QStringLiteral("Não há código de barras cadastrado nesse produto"), QStringLiteral("Atenção"));
        return;
    }
    destino_.onCodigoBarrasEscolhido(ean);
    accept();
}

bool TfrmProcProdEAN13::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (watched == Edit1 && k->key() == Qt::Key_Down) {
            DBGrid1->setFocus();
            return true;
        }
    }
    return TfrmModelo::eventFilter(watched, e);
}
