#include "frmProcCliente.h"

#include "Grade.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>

TfrmProcCliente::TfrmProcCliente(AppContext& context, ClienteEscolhido& destino, const QString& filtro, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Procura de Clientes"), parent), destino_(destino)
{
    setObjectName(QStringLiteral("TfrmProcCliente"));
    btnSair = new QPushButton(QStringLiteral("Sair [ESC]"), Panel1);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSair->setAutoDefault(false);
    Panel1Layout->addStretch();
    Panel1Layout->addWidget(btnSair);
    bindKey(Qt::Key_Escape, btnSair);

    auto* topo = new QHBoxLayout;
    auto* busca = new QVBoxLayout;
    Label1 = new QLabel(QStringLiteral("Digite o nome do cliente desejado:"), Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    busca->addWidget(Label1);
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(100);
    busca->addWidget(Edit1);
    topo->addLayout(busca, 1);
    auto* grupo = new QGroupBox(QStringLiteral("Filtro:"), Panel2);
    grupo->setObjectName(QStringLiteral("rgFiltro"));
    auto* gl = new QHBoxLayout(grupo);
    rgFiltro = new QButtonGroup(this);
    const QStringList nomes = {QStringLiteral("Cliente"), QStringLiteral("Fantasia"), QStringLiteral("CPF"), QStringLiteral("CNPJ")};
    for (int i = 0; i < nomes.size(); ++i) {
        auto* rb = new QRadioButton(nomes[i], grupo);
        rgFiltro->addButton(rb, i);
        gl->addWidget(rb);
    }
    rgFiltro->button(0)->setChecked(true);
    topo->addWidget(grupo);
    Panel2Layout->addLayout(topo);

    model_ = new QStandardItemModel(0, 8, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Cliente"), QStringLiteral("Fantasia"),
                                       QStringLiteral("Endereço"), QStringLiteral("Cidade"), QStringLiteral("UF"),
                                       QStringLiteral("CNPJ"), QStringLiteral("CPF")});
    DBGrid1 = CriaGrade(Panel2, model_, QStringLiteral("DBGrid1"), {60, 0, 150, 170, 130, 35, 130, 110}, 1);
    DBGrid1->horizontalHeader()->setSectionsClickable(false);
    Panel2Layout->addWidget(DBGrid1, 1);
    resize(1100, 520);

    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = Edit1->cursorPosition();
        Edit1->setText(t.toUpper());
        Edit1->setCursorPosition(pos);
        Edit1Change();
    });
    connect(rgFiltro, &QButtonGroup::idClicked, this, &TfrmProcCliente::rgFiltroClick);
    EscolhaNaGrade(DBGrid1, [this] { DBGrid1DblClick(); });
    Edit1->setText(filtro.trimmed().toUpper());
    Edit1Change();
}

int TfrmProcCliente::linhas() const { return model_->rowCount(); }

void TfrmProcCliente::rgFiltroClick()
{
    static const QStringList rotulos = {QStringLiteral("Digite o nome do cliente desejado:"),
                                        QStringLiteral("Digite o nome fantasia desejado:"),
                                        QStringLiteral("Digite o CPF desejado:"), QStringLiteral("Digite o CNPJ desejado:")};
    Label1->setText(rotulos.value(rgFiltro->checkedId()));
    Edit1Change();
}

void TfrmProcCliente::Edit1Change()
{
    Rows rows;
    try {
        rows = ClienteBusca::clientes(ctx.db, ClienteBusca::FiltroCliente(rgFiltro->checkedId()), Edit1->text());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível listar os clientes."), e);
        return;
    }
    model_->removeRows(0, model_->rowCount());
    for (const Row& r : rows) {
        QList<QStandardItem*> linha;
        for (const char* c : {"codcli", "cliente", "fantasia", "endereco", "cidade", "uf", "cnpj", "cpf"})
            linha << new QStandardItem(r.text(QString::fromLatin1(c)));
        linha[0]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        model_->appendRow(linha);
    }
    if (model_->rowCount() > 0)
        DBGrid1->selectRow(0);
}

void TfrmProcCliente::DBGrid1DblClick()
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid() || model_->rowCount() == 0)
        return;
    const QString codcli = model_->item(i.row(), 0)->text();
    destino_.onClienteEscolhido(codcli);
    accept();
}

bool TfrmProcCliente::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        auto* w = qobject_cast<QWidget*>(watched);
        // Down anywhere in the dialog moves to the list.
        if (k->key() == Qt::Key_Down && w && w->window() == this && watched != DBGrid1 && !DBGrid1->isAncestorOf(w)) {
            DBGrid1->setFocus();
            return true;
        }
    }
    return TfrmModelo::eventFilter(watched, e);
}
