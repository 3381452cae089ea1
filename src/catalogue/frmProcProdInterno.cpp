#include "frmProcProdInterno.h"

#include "Grade.h"

#include "Formato.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {
QColor corDoTipo(const QString& materiaprima)
{
    if (materiaprima == u"S")
        return Qt::blue;
    if (materiaprima == u"I")
        return Qt::red;
    return Qt::black;
}
}  // namespace

TfrmProcProdInterno::TfrmProcProdInterno(AppContext& context, ProdutoEscolhido& destino, const QString& filtro,
                                         const QString& tipovenda, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Procura de Produtos"), parent), destino_(destino), tipovenda_(tipovenda)
{
    setObjectName(QStringLiteral("TfrmProcProdInterno"));
    btnSair = new QPushButton(QStringLiteral("Sair [ESC]"), Panel1);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSair->setAutoDefault(false);
    Panel1Layout->addStretch();
    Panel1Layout->addWidget(btnSair);
    bindKey(Qt::Key_Escape, btnSair);

    auto* topo = new QHBoxLayout;
    auto* busca = new QVBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Digite o nome do produto desejado:"), Panel2));
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(120);
    busca->addWidget(Edit1);
    topo->addLayout(busca, 1);

    auto* filtros = new QGroupBox(QStringLiteral("Filtros:"), Panel2);
    filtros->setObjectName(QStringLiteral("rgFiltros"));
    auto* fl = new QHBoxLayout(filtros);
    rgFiltros = new QButtonGroup(this);
    const QStringList nomes = {QStringLiteral("Descrição"), QStringLiteral("Código Interno"),
                               QStringLiteral("Código de Barras"), QStringLiteral("Referencia")};
    for (int i = 0; i < nomes.size(); ++i) {
        auto* rb = new QRadioButton(nomes[i], filtros);
        rgFiltros->addButton(rb, i);
        fl->addWidget(rb);
    }
    rgFiltros->button(0)->setChecked(true);
    topo->addWidget(filtros);
    Panel2Layout->addLayout(topo);

    auto* marcas = new QHBoxLayout;
    chkProdutoFinal = new QCheckBox(QStringLiteral("Somente Produto Final"), Panel2);
    chkProdutoFinal->setObjectName(QStringLiteral("chkProdutoFinal"));
    chkProdutoFinal->setChecked(true);
    chkComEstoque = new QCheckBox(QStringLiteral("Somente c/ Estoque"), Panel2);
    chkComEstoque->setObjectName(QStringLiteral("chkComEstoque"));
    chkNaoExcluidos = new QCheckBox(QStringLiteral("Não Mostrar Excluídos"), Panel2);
    chkNaoExcluidos->setObjectName(QStringLiteral("chkNaoExcluidos"));
    chkNaoExcluidos->setChecked(true);
    marcas->addWidget(chkProdutoFinal);
    marcas->addWidget(chkComEstoque);
    marcas->addWidget(chkNaoExcluidos);
    marcas->addStretch();
    auto* legenda = new QLabel(QStringLiteral("<span style='background:#ffff00'><b>Produto Novo.....:</b></span> "
                                              "<span style='color:blue'>Matéria-Prima....:</span> "
                                              "<span style='color:red'>Produto Inacabado:</span> "
                                              "Produto Final....:"),
                               Panel2);
    marcas->addWidget(legenda);
    Panel2Layout->addLayout(marcas);

    model_ = new QStandardItemModel(0, 8, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Cód. Barras"), QStringLiteral("Referencia"),
                                       QStringLiteral("Marca"), QStringLiteral("Descrição"), QStringLiteral("UND"),
                                       QStringLiteral("Estoque"), QStringLiteral("Preço")});
    DBGrid1 = CriaGrade(Panel2, model_, QStringLiteral("DBGrid1"), {60, 115, 80, 110, 0, 45, 70, 80}, 4);
    Panel2Layout->addWidget(DBGrid1, 1);
    resize(900, 520);

    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& t) {
        // What is typed is searched in capitals.
        const int pos = Edit1->cursorPosition();
        Edit1->setText(t.toUpper());
        Edit1->setCursorPosition(pos);
        Edit1Change();
    });
    connect(Edit1, &QLineEdit::returnPressed, this, &TfrmProcProdInterno::Edit1Change);
    connect(rgFiltros, &QButtonGroup::idClicked, this, [this] { Edit1Change(); });
    for (QCheckBox* c : {chkProdutoFinal, chkComEstoque, chkNaoExcluidos})
        connect(c, &QCheckBox::toggled, this, &TfrmProcProdInterno::Edit1Change);
    EscolhaNaGrade(DBGrid1, [this] { DBGrid1DblClick(); });
    // Down and Enter reach eventFilter through the base screen's filter.

    const QString inicial = filtro.trimmed();
    Edit1->setText(inicial == u"0" ? QString() : inicial.toUpper());
    Edit1Change();
}

int TfrmProcProdInterno::linhas() const { return model_->rowCount(); }

void TfrmProcProdInterno::Edit1Change()
{
    ProdutoBusca::OpcoesProduto o;
    o.somenteProdutoFinal = chkProdutoFinal->isChecked();
    o.somenteComEstoque = chkComEstoque->isChecked();
    o.naoMostrarExcluidos = chkNaoExcluidos->isChecked();
    Rows rows;
    try {
        rows = ProdutoBusca::produtosInterno(ctx.db, ProdutoBusca::FiltroProduto(rgFiltros->checkedId()), Edit1->text(), o,
                                            tipovenda_);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível listar os produtos."), e);
        return;
    }
    model_->removeRows(0, model_->rowCount());
    for (const Row& r : rows) {
        QList<QStandardItem*> linha;
        const bool novo = !r.isNull(u"Diferenca") && r.integer(u"Diferenca") <= 30;
        const QStringList textos = {r.text(u"codprod"),
                                    r.text(u"ean13"),
                                    r.text(u"Referencia"),
                                    r.text(u"marca"),
                                    r.text(u"descricao"),
                                    r.text(u"und"),
                                    FormatFloat(QStringLiteral("#,##0.###"), r.decimal(u"qtestoque")),
                                    r.isNull(u"punit") ? QString() : FormatFloat(QStringLiteral("#,##0.00"), r.decimal(u"punit"))};
        for (int c = 0; c < textos.size(); ++c) {
            auto* it = new QStandardItem(textos[c]);
            it->setForeground(corDoTipo(r.text(u"materiaprima")));
            if (novo) {
                it->setBackground(QColor(255, 255, 0));
                QFont f;
                f.setBold(true);
                it->setFont(f);
            }
            if (c == 0 || c >= 6)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            linha << it;
        }
        model_->appendRow(linha);
    }
    if (model_->rowCount() > 0)
        DBGrid1->selectRow(0);
}

void TfrmProcProdInterno::DBGrid1DblClick()
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid() || model_->rowCount() == 0)
        return;
    const QString codprod = model_->item(i.row(), 0)->text();
    destino_.onProdutoEscolhido(codprod);
    accept();
}

bool TfrmProcProdInterno::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (watched == Edit1 && k->key() == Qt::Key_Down) {
            DBGrid1->setFocus();
            if (!DBGrid1->currentIndex().isValid() && model_->rowCount() > 0)
                DBGrid1->selectRow(0);
            return true;
        }
    }
    return TfrmModelo::eventFilter(watched, e);
}
