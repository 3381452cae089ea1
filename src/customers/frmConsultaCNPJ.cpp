/*
 * Dialog that looks up one CNPJ through CnpjClient. The number comes from the caller or is typed,
 * and Consultar runs the query. On success the returned data goes to the caller's Destino callback
 * and the dialog closes with accept. On failure the client's error message is shown and the dialog
 * stays open for another try. Sair rejects, so the callback is not called.
 */
#include "frmConsultaCNPJ.h"

#include "TaxId.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

TfrmConsultaCNPJ::TfrmConsultaCNPJ(AppContext& context, const QString& cnpj, Destino destino, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("CONSULTA CNPJ"), parent), destino_(std::move(destino))
{
    setObjectName(QStringLiteral("TfrmConsultaCNPJ"));
    ButBuscar = new QPushButton(QStringLiteral("Consultar"), Panel1);
    ButBuscar->setObjectName(QStringLiteral("ButBuscar"));
    btnSair = new QPushButton(QStringLiteral("Sai&r [ESC]"), Panel1);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    Panel1Layout->addWidget(ButBuscar);
    Panel1Layout->addStretch();
    Panel1Layout->addWidget(btnSair);
    bindKey(Qt::Key_Escape, btnSair);

    auto* form = new QFormLayout;
    EditCNPJ = new QLineEdit(Panel2);
    EditCNPJ->setObjectName(QStringLiteral("EditCNPJ"));
    // The '>' upper-cases what is typed. The first twelve positions take letters or digits, the
    // last two only digits, and '_' marks blank positions.
    EditCNPJ->setInputMask(QStringLiteral(">NN.NNN.NNN/NNNN-99;_"));
    EditCNPJ->setText(cnpj);
    form->addRow(QStringLiteral("Digite o CNPJ:"), EditCNPJ);
    ckRemoverEspacosDuplos = new QCheckBox(QStringLiteral("Remover espaços duplos dos dados retornados"), Panel2);
    ckRemoverEspacosDuplos->setObjectName(QStringLiteral("ckRemoverEspacosDuplos"));
    ckRemoverEspacosDuplos->setChecked(true);
    form->addRow(QString(), ckRemoverEspacosDuplos);
    Panel2Layout->addLayout(form);
    auto* nota = new QLabel(QStringLiteral("Os dados vêm do cadastro público de CNPJ da Receita Federal."), Panel2);
    nota->setEnabled(false);
    Panel2Layout->addWidget(nota);
    Panel2Layout->addStretch();

    connect(ButBuscar, &QPushButton::clicked, this, &TfrmConsultaCNPJ::ButBuscarClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 200);
    // Deferred so the focus is set after the dialog is shown rather than while the constructor
    // runs.
    QTimer::singleShot(100, EditCNPJ, [this] { EditCNPJ->setFocus(); });
}

void TfrmConsultaCNPJ::ButBuscarClick()
{
    // The answer may take a while; the screen waits, as the user asked for it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The query runs synchronously on this thread. The wait cursor is restored before any error
    // box so the box does not show the busy cursor.
    const ResultadoCnpj r = CnpjClient(ctx.settings).consultar(EditCNPJ->text(), ckRemoverEspacosDuplos->isChecked());
    QApplication::restoreOverrideCursor();
    if (!r.ok) {
        ctx.prompter.error(r.erro, QStringLiteral("Atenção"), {});
        EditCNPJ->setFocus();
        return;
    }
    // An empty Destino is allowed; the dialog then only closes with accept.
    if (destino_)
        destino_(r.dados);
    accept();
}
