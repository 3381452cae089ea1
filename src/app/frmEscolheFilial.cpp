/*
 * Lists the branches as code and name, codes padded to three digits, with the first preselected.
 * OK, or activating an item, accepts the dialog and escolhida then gives the chosen row's index,
 * which matches the index into filiais because items are added in the same order.
 */
#include "frmEscolheFilial.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEscolheFilial::TfrmEscolheFilial(const Rows& filiais, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEscolheFilial"));
    setWindowTitle(QStringLiteral("Escolha a Filial"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Em qual filial você vai trabalhar?"), this));
    lstFiliais = new QListWidget(this);
    lstFiliais->setObjectName(QStringLiteral("lstFiliais"));
    for (const Row& f : filiais)
        lstFiliais->addItem(f.text(u"codfilial").rightJustified(3, u'0') + QStringLiteral(" - ") + f.text(u"nome"));
    // With an empty list there is no row 0, so the current row stays -1.
    lstFiliais->setCurrentRow(0);
    layout->addWidget(lstFiliais);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    layout->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(lstFiliais, &QListWidget::itemActivated, this, &QDialog::accept);
    resize(380, 200);
}

int TfrmEscolheFilial::escolhida() const { return lstFiliais->currentRow(); }
