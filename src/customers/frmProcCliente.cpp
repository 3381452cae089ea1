/*
 * Customer search on top of PesquisaLista. The base class gets the column list, mapped to result
 * fields, and a choice callback that passes the chosen row's codcli text to ClienteEscolhido. A
 * radio group picks the field the typed text is matched against. Changing it relabels the prompt
 * and searches again. buscar and contar both pass the group's checked id and the edit's text, with
 * the context's shared customer index, to ClienteBusca. An event filter sends the Down key from
 * any other widget of the dialog to the list.
 */
#include "frmProcCliente.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

// The callback holds destino by reference, so that object must outlive this dialog.
TfrmProcCliente::TfrmProcCliente(AppContext& context, ClienteEscolhido& destino, const QString& filtro, QWidget* parent)
    : PesquisaLista(context, QStringLiteral("Procura de Clientes"), QStringLiteral("Digite o nome do cliente desejado:"),
                    {{QStringLiteral("Código"), QStringLiteral("codcli"), 60, true},
                     {QStringLiteral("Cliente"), QStringLiteral("cliente"), 0},
                     {QStringLiteral("Fantasia"), QStringLiteral("fantasia"), 150},
                     {QStringLiteral("Endereço"), QStringLiteral("endereco"), 170},
                     {QStringLiteral("Cidade"), QStringLiteral("cidade"), 130},
                     {QStringLiteral("UF"), QStringLiteral("uf"), 35},
                     {QStringLiteral("CNPJ"), QStringLiteral("cnpj"), 130},
                     {QStringLiteral("CPF"), QStringLiteral("cpf"), 110}},
                    EscolhaLinha([&destino](const Row& r) { destino.onClienteEscolhido(r.text(u"codcli")); }), parent)
{
    setObjectName(QStringLiteral("TfrmProcCliente"));
    // Label1 and Edit1 name the base class's own prompt label and search edit; they are not new
    // widgets.
    Label1 = lblPesquisa;
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = edtPesquisa;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(100);
    limite = ClienteBusca::kLimiteLista;

    auto* grupo = new QGroupBox(QStringLiteral("Filtro:"), Panel2);
    grupo->setObjectName(QStringLiteral("rgFiltro"));
    auto* gl = new QHBoxLayout(grupo);
    rgFiltro = new QButtonGroup(this);
    const QStringList nomes = {QStringLiteral("Cliente"), QStringLiteral("Fantasia"), QStringLiteral("CPF"), QStringLiteral("CNPJ")};
    // Button ids 0 to 3 follow this list. The ids are cast straight to
    // ClienteBusca::FiltroCliente, and rotulos in rgFiltroClick is indexed by them too, so all
    // three must keep the same order.
    for (int i = 0; i < nomes.size(); ++i) {
        auto* rb = new QRadioButton(nomes[i], grupo);
        rgFiltro->addButton(rb, i);
        gl->addWidget(rb);
    }
    rgFiltro->button(0)->setChecked(true);
    linhaPesquisa->addWidget(grupo);
    DBGrid1->horizontalHeader()->setSectionsClickable(false);
    resize(1100, 520);

    connect(rgFiltro, &QButtonGroup::idClicked, this, &TfrmProcCliente::rgFiltroClick);
    // The text received is trimmed and upper-cased, and the list is filled at once.
    Edit1->setText(filtro.trimmed().toUpper());
    Pesquisar();
}

void TfrmProcCliente::rgFiltroClick()
{
    static const QStringList rotulos = {QStringLiteral("Digite o nome do cliente desejado:"),
                                        QStringLiteral("Digite o nome fantasia desejado:"),
                                        QStringLiteral("Digite o CPF desejado:"), QStringLiteral("Digite o CNPJ desejado:")};
    // QStringList::value gives an empty label if no button is checked (id -1).
    Label1->setText(rotulos.value(rgFiltro->checkedId()));
    Pesquisar();
}

// The texto argument is not used; the text is read from Edit1, the base class's search edit, so
// the current filter id always goes with it.
Rows TfrmProcCliente::buscar(const QString&)
{
    return ClienteBusca::clientes(ctx.db, ctx.indiceClientes.get(), ClienteBusca::FiltroCliente(rgFiltro->checkedId()), Edit1->text());
}

std::optional<qint64> TfrmProcCliente::contar(const QString&)
{
    return ClienteBusca::contarClientes(ctx.db, ctx.indiceClientes.get(), ClienteBusca::FiltroCliente(rgFiltro->checkedId()), Edit1->text());
}

// Down pressed in any widget of this window except the grid, anything inside it and the search
// edit moves focus to the grid and is consumed. Every other event, the search edit's Down
// included, goes to PesquisaLista.
bool TfrmProcCliente::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        auto* w = qobject_cast<QWidget*>(watched);
        // Down anywhere in the dialog moves to the list.
        if (k->key() == Qt::Key_Down && w && w->window() == this && watched != DBGrid1 && watched != edtPesquisa &&
            !DBGrid1->isAncestorOf(w)) {
            DBGrid1->setFocus();
            return true;
        }
    }
    return PesquisaLista::eventFilter(watched, e);
}
