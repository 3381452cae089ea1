/*
 * Sends raw material to a workshop: the user picks a workshop, then a material, types a quantity
 * and presses Enviar. Leaving each code field runs its lookup, and the
 * oficinaEditada_/codigoEditado_ flags keep a lookup from running again when the focus comes back
 * with nothing new typed. edtQtChange rereads the stock on each change and turns Enviar on only
 * while the quantity fits. MaterialStore::enviar repeats the check while writing and can still
 * refuse, and each refusal sends the focus to the field to correct. A written shipment returns the
 * form to idle through ocioso and reloads the grid of open shipments.
 */
#include "frmEnvioMaterial.h"

#include "Campos.h"
#include "Grade.h"
#include "materiais.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {
// Fields of the rows from enviosAbertos; the Qtde column reads the field named Estoque, what is
// still at the workshop.
const QVector<ColunaGrade> kColunas{{QStringLiteral("Código"), QStringLiteral("codmateria"), ColunaGrade::Numero},
                                    {QStringLiteral("Descrição"), QStringLiteral("descricao")},
                                    {QStringLiteral("Qtde"), QStringLiteral("Estoque"), ColunaGrade::Quantidade},
                                    {QStringLiteral("Oficina"), QStringLiteral("fornecedor")},
                                    {QStringLiteral("Data"), QStringLiteral("dtestoque"), ColunaGrade::Data}};
// Shared by the live stock label and the error shown when enviar refuses for lack of stock.
const QString kMaiorQueEstoque = QStringLiteral("Qtde Informada maior que o estoque!");
}  // namespace

TfrmEnvioMaterial::TfrmEnvioMaterial(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Materia prima Enviada para Oficina"), parent), store_(context.db)
{
    setObjectName(QStringLiteral("TfrmEnvioMaterial"));
    btnNovo = botaoBarra(Panel1, Panel1Layout, QStringLiteral("btnNovo"), QStringLiteral("Novo"), true);
    btnCancelar = botaoBarra(Panel1, Panel1Layout, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"));
    Panel1Layout->addStretch();
    btnSair = botaoBarra(Panel1, Panel1Layout, QStringLiteral("btnSair"), QStringLiteral("Sair [ESC]"));
    btnSair->setToolTip(QStringLiteral("SAIR [ESC]"));
    bindKey(Qt::Key_Escape, btnSair);

    auto* g = new QGridLayout;
    EdtOficina = campo(Panel2, QStringLiteral("EdtOficina"), 10, 90);
    edtCodProd = campo(Panel2, QStringLiteral("edtCodProd"), 10, 90);
    for (QLineEdit* e : {EdtOficina, edtCodProd})
        e->setAlignment(Qt::AlignRight);
    LabelOficina = valorDestacado(Panel2, QStringLiteral("LabelOficina"));
    LabelProduto = valorDestacado(Panel2, QStringLiteral("LabelProduto"));
    edtQt = campoQuantidade(Panel2, QStringLiteral("edtQt"));
    lblEstoque = valor(Panel2, QStringLiteral("lblEstoque"));
    btnInserir = botaoAcao(Panel2, QStringLiteral("btnInserir"), QStringLiteral("Enviar"));
    rotulado(g, 0, 0, QStringLiteral("Cód. Oficina:"), EdtOficina);
    rotulado(g, 0, 2, QStringLiteral("Nome Oficina:"), LabelOficina);
    rotulado(g, 1, 0, QStringLiteral("Cód. Produto:"), edtCodProd);
    rotulado(g, 1, 2, QStringLiteral("Nome Produto:"), LabelProduto);
    rotulado(g, 2, 0, QStringLiteral("Quantidade Enviada:"), edtQt);
    g->addWidget(lblEstoque, 2, 3);
    g->addWidget(btnInserir, 3, 1);
    g->setColumnStretch(3, 1);
    Panel2Layout->addLayout(g);

    enviosModel = new QStandardItemModel(this);
    preparaGrade(enviosModel, kColunas);
    DBGrid1 = CriaGrade(Panel2, enviosModel, QStringLiteral("DBGrid1"), {70, 0, 80, 260, 90}, 1);
    Panel2Layout->addWidget(DBGrid1, 1);

    connect(btnNovo, &QPushButton::clicked, this, &TfrmEnvioMaterial::btnNovoClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmEnvioMaterial::btnCancelarClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnInserir, &QPushButton::clicked, this, &TfrmEnvioMaterial::btnInserirClick);
    connect(edtQt, &QLineEdit::textChanged, this, &TfrmEnvioMaterial::edtQtChange);
    onExit(EdtOficina, [this] { EdtOficinaExit(); });
    // textEdited fires only on the user's typing, not on setText, so the lookups and ocioso
    // writing the code back do not mark the field edited.
    connect(EdtOficina, &QLineEdit::textEdited, this, [this] { oficinaEditada_ = true; });
    connect(edtCodProd, &QLineEdit::textEdited, this, [this] { codigoEditado_ = true; });
    onExit(edtCodProd, [this] { edtCodProdExit(); });
    resize(860, 540);
    ocioso();
    // What is at the workshops is useful before the first shipment too.
    listarEnvios();
}

// Idle state: nothing chosen, every field reset to "0" and disabled, and only Novo and Sair
// usable.
void TfrmEnvioMaterial::ocioso()
{
    // carregando wraps the resets so that the textChanged handler on edtQt does nothing while the
    // fields go back to "0".
    carregando = true;
    oficina_ = {};
    // Both flags start true so that the first exit from each field always runs its lookup.
    oficinaEditada_ = codigoEditado_ = true;
    material_ = {};
    estoque_ = Decimal(0);
    for (QLineEdit* e : {EdtOficina, edtCodProd, edtQt}) {
        e->setText(QStringLiteral("0"));
        e->setEnabled(false);
    }
    for (QLabel* l : {LabelOficina, LabelProduto, lblEstoque})
        l->clear();
    carregando = false;
    btnInserir->setEnabled(false);
    btnCancelar->setEnabled(false);
    btnNovo->setEnabled(true);
    btnSair->setEnabled(true);
    btnNovo->setFocus();
}

// Clears through ocioso first, then opens the fields; Sair stays off until the entry is sent or
// cancelled.
void TfrmEnvioMaterial::btnNovoClick()
{
    ocioso();
    btnNovo->setEnabled(false);
    btnSair->setEnabled(false);
    btnCancelar->setEnabled(true);
    for (QLineEdit* e : {EdtOficina, edtCodProd, edtQt})
        e->setEnabled(true);
    EdtOficina->setFocus();
    EdtOficina->selectAll();
}

void TfrmEnvioMaterial::btnCancelarClick() { ocioso(); }

void TfrmEnvioMaterial::EdtOficinaExit()
{
    // Skipped when the field is disabled, when the focus went to Cancelar, or when a workshop is
    // already chosen and nothing was typed since.
    if (!EdtOficina->isEnabled() || QApplication::focusWidget() == btnCancelar || (!oficinaEditada_ && oficina_.codigo > 0))
        return;
    btnInserir->setEnabled(false);
    // The current choice goes into the lookup, and whatever comes back replaces it; a code of zero
    // or less means none was picked.
    oficina_ = escolherOficina(ctx, this, EdtOficina->text(), oficina_);
    oficinaEditada_ = false;
    carregando = true;
    EdtOficina->setText(QString::number(oficina_.codigo));
    LabelOficina->setText(oficina_.nome);
    carregando = false;
    // With no workshop the error is shown and the focus stays here, so the material cannot be
    // reached first through this path.
    if (oficina_.codigo <= 0) {
        ctx.prompter.error(QStringLiteral("Informe o codigo"), QStringLiteral("Atenção"), QString());
        EdtOficina->setFocus();
        return;
    }
    // Reruns the quantity check, because Enviar also depends on the workshop being chosen.
    edtQtChange();
    edtCodProd->setFocus();
    edtCodProd->selectAll();
}

void TfrmEnvioMaterial::edtCodProdExit()
{
    // Going back to the workshop (or its lookup sending the focus back) is
    // not a request to pick a material.
    const QWidget* destino = QApplication::focusWidget();
    if (!edtCodProd->isEnabled() || destino == btnCancelar || destino == EdtOficina || (!codigoEditado_ && material_.codigo > 0))
        return;
    btnInserir->setEnabled(false);
    // As with the workshop, the answer replaces material_, and a code of zero or less means
    // nothing was picked.
    material_ = escolherMateria(ctx, this, edtCodProd->text(), material_);
    codigoEditado_ = false;
    carregando = true;
    edtCodProd->setText(QString::number(material_.codigo));
    LabelProduto->setText(material_.nome);
    carregando = false;
    if (material_.codigo <= 0) {
        ctx.prompter.error(QStringLiteral("Informe o codigo"), QStringLiteral("Atenção"), QString());
        edtCodProd->setFocus();
        return;
    }
    // Reads the stock of the newly picked material and updates the label and Enviar.
    edtQtChange();
    edtQt->setFocus();
    edtQt->selectAll();
}

void TfrmEnvioMaterial::edtQtChange()
{
    // Ignores the text changes that ocioso makes while resetting the fields.
    if (carregando)
        return;
    // Enviar goes off first, so every early return below leaves it off.
    btnInserir->setEnabled(false);
    lblEstoque->clear();
    lblEstoque->setStyleSheet(QString());
    if (material_.codigo <= 0)
        return;
    try {
        // The stock is read from the server on every change, so the label follows other
        // workstations' movements.
        estoque_ = store_.estoque(material_.codigo);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler o estoque do produto."), e);
        return;
    }
    lblEstoque->setText(QStringLiteral("Estoque: %1").arg(qtTexto(estoque_)));
    // An unreadable quantity keeps the stock on show but leaves Enviar off.
    const auto q = LerQuantidade(edtQt->text());
    if (!q)
        return;
    // Told as the user types, without a message box in the way of the keys.
    if (*q > estoque_) {
        lblEstoque->setText(QStringLiteral("Estoque: %1 — %2").arg(qtTexto(estoque_), kMaiorQueEstoque));
        lblEstoque->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
        return;
    }
    // A fitting quantity still needs a chosen workshop.
    btnInserir->setEnabled(oficina_.codigo > 0);
}

void TfrmEnvioMaterial::btnInserirClick()
{
    // Checked again because the button can be reached by paths other than the exit handlers.
    if (oficina_.codigo <= 0 || material_.codigo <= 0) {
        ctx.prompter.error(QStringLiteral("Informe o codigo"), QStringLiteral("Atenção"), QString());
        (oficina_.codigo <= 0 ? EdtOficina : edtCodProd)->setFocus();
        return;
    }
    const auto q = LerQuantidade(edtQt->text());
    if (!q) {
        ctx.prompter.warning(MensagemQuantidadeInvalida(QStringLiteral("Quantidade Enviada"), edtQt->text()),
                             QStringLiteral("Atenção"));
        edtQt->setFocus();
        return;
    }
    MaterialStore::Envio r;
    try {
        // The Operador comes from the session's login and codusur; no shipment Id is asked for.
        r = store_.enviar(oficina_.codigo, material_.codigo, *q, {ctx.sessao.login, ctx.sessao.codusur});
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O envio para a oficina não foi gravado."), e);
        return;
    }
    if (r == MaterialStore::Envio::SemEstoque) {
        // Another workstation may have taken the stock since it was read.
        ctx.prompter.error(kMaiorQueEstoque, QStringLiteral("Atenção"), QString());
        // Rereads the stock so that the label shows what is left now.
        edtQtChange();
        edtQt->setFocus();
        return;
    }
    // Nothing is written in this case, and the focus returns to the material code.
    if (r == MaterialStore::Envio::NaoEMateriaPrima) {
        ctx.prompter.warning(QStringLiteral("O produto %1 não é uma matéria-prima: nada foi enviado.").arg(material_.codigo),
                             QStringLiteral("Atenção"));
        edtCodProd->setFocus();
        return;
    }
    // Nothing is written in this case, and the focus returns to the workshop code.
    if (r == MaterialStore::Envio::OficinaInexistente) {
        ctx.prompter.warning(QStringLiteral("A oficina %1 não está mais cadastrada: nada foi gravado.").arg(oficina_.codigo),
                             QStringLiteral("Atenção"));
        EdtOficina->setFocus();
        return;
    }
    // Only a written shipment gets here: the form goes idle and the grid is reloaded to include
    // it.
    ocioso();
    listarEnvios();
    btnNovo->setFocus();
}

// On a failed read the error is shown and the grid keeps what it held, because it is filled only
// inside the try.
void TfrmEnvioMaterial::listarEnvios()
{
    try {
        preencheGrade(enviosModel, store_.enviosAbertos(), kColunas);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível listar o material nas oficinas."), e);
    }
}
