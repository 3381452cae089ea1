/*
 * Books raw material into stock: the user picks a material by name, types a quantity and presses
 * Inserir, which calls MaterialStore::entrada. limpar clears the choice and the fields, ocioso
 * adds disabling them, and btnNovoClick adds enabling them. The exit handlers on the code and
 * quantity fields run the lookup and the quantity message, sharing material_ and codigoEditado_.
 * After a written entry the form goes idle, today's entries are listed again and OfereceEtiquetas
 * may open the label screen for that material and quantity.
 */
#include "frmInserirMateriaPrima.h"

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
// Fields of the rows from entradasDoDia, including the login of the user who booked each entry.
const QVector<ColunaGrade> kColunas{{QStringLiteral("Código"), QStringLiteral("codprod"), ColunaGrade::Numero},
                                    {QStringLiteral("Descrição"), QStringLiteral("descricao")},
                                    {QStringLiteral("Qtde"), QStringLiteral("qt"), ColunaGrade::Quantidade},
                                    {QStringLiteral("Data"), QStringLiteral("dtestoque"), ColunaGrade::Data},
                                    {QStringLiteral("Hora"), QStringLiteral("hora"), ColunaGrade::Hora},
                                    {QStringLiteral("Login"), QStringLiteral("login")}};
}  // namespace

TfrmInserirMateriaPrima::TfrmInserirMateriaPrima(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Inserir Materia-Prima"), parent), store_(context.db)
{
    setObjectName(QStringLiteral("TfrmInserirMateriaPrima"));
    btnNovo = botaoBarra(Panel1, Panel1Layout, QStringLiteral("btnNovo"), QStringLiteral("Novo"), true);
    btnCancelar = botaoBarra(Panel1, Panel1Layout, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"));
    Panel1Layout->addStretch();
    btnSair = botaoBarra(Panel1, Panel1Layout, QStringLiteral("btnSair"), QStringLiteral("Sair [ESC]"));
    bindKey(Qt::Key_Escape, btnSair);

    auto* g = new QGridLayout;
    edtCodProd = campo(Panel2, QStringLiteral("edtCodProd"), 10, 90);
    edtCodProd->setAlignment(Qt::AlignRight);
    LabelProduto = valorDestacado(Panel2, QStringLiteral("LabelProduto"));
    edtQt = campoQuantidade(Panel2, QStringLiteral("edtQt"));
    btnInserir = botaoAcao(Panel2, QStringLiteral("btnInserir"), QStringLiteral("Inserir"));
    rotulado(g, 0, 0, QStringLiteral("Cód. Produto:"), edtCodProd);
    rotulado(g, 0, 2, QStringLiteral("Nome Produto:"), LabelProduto);
    rotulado(g, 1, 0, QStringLiteral("Quantidade:"), edtQt);
    g->addWidget(btnInserir, 1, 2);
    g->setColumnStretch(3, 1);
    Panel2Layout->addLayout(g);

    entradasModel = new QStandardItemModel(this);
    preparaGrade(entradasModel, kColunas);
    DBGrid = CriaGrade(Panel2, entradasModel, QStringLiteral("DBGrid"), {70, 0, 80, 90, 80, 100}, 1);
    Panel2Layout->addWidget(DBGrid, 1);

    connect(btnNovo, &QPushButton::clicked, this, &TfrmInserirMateriaPrima::btnNovoClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmInserirMateriaPrima::btnCancelarClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnInserir, &QPushButton::clicked, this, &TfrmInserirMateriaPrima::btnInserirClick);
    connect(edtQt, &QLineEdit::textChanged, this, &TfrmInserirMateriaPrima::edtQtChange);
    onExit(edtCodProd, [this] { edtCodProdExit(); });
    onExit(edtQt, [this] { edtQtExit(); });
    // Set only by typing, so the lookup writing the code back does not count as an edit.
    connect(edtCodProd, &QLineEdit::textEdited, this, [this] { codigoEditado_ = true; });
    resize(760, 480);
    ocioso();
    listarEntradas();
}

void TfrmInserirMateriaPrima::ocioso()
{
    limpar();
    // Idle leaves only Novo and Sair usable.
    for (QWidget* w : {static_cast<QWidget*>(edtCodProd), static_cast<QWidget*>(edtQt), static_cast<QWidget*>(btnCancelar)})
        w->setEnabled(false);
    btnNovo->setEnabled(true);
    btnNovo->setFocus();
}

void TfrmInserirMateriaPrima::limpar()
{
    carregando = true;
    material_ = {};
    // Forces the next exit from the code field to run the lookup.
    codigoEditado_ = true;
    edtCodProd->setText(QStringLiteral("0"));
    edtQt->setText(QStringLiteral("0"));
    LabelProduto->clear();
    carregando = false;
    btnInserir->setEnabled(false);
}

void TfrmInserirMateriaPrima::btnNovoClick()
{
    limpar();
    for (QWidget* w : {static_cast<QWidget*>(edtCodProd), static_cast<QWidget*>(edtQt), static_cast<QWidget*>(btnCancelar)})
        w->setEnabled(true);
    btnNovo->setEnabled(false);
    edtCodProd->setFocus();
    edtCodProd->selectAll();
}

void TfrmInserirMateriaPrima::btnCancelarClick()
{
    // Unlike the shipment screen, cancelling asks for confirmation first.
    if (!ctx.prompter.ask(QStringLiteral("Deseja cancelar?"), QStringLiteral("Atenção")))
        return;
    ocioso();
}

void TfrmInserirMateriaPrima::edtCodProdExit()
{
    // Leaving for Cancelar or Sair is not a request to pick a material.
    const QWidget* destino = QApplication::focusWidget();
    // Skipped when the field is disabled, when the focus went to Cancelar or Sair, or when a
    // material is already chosen and nothing was typed since.
    if (!edtCodProd->isEnabled() || destino == btnCancelar || destino == btnSair || (!codigoEditado_ && material_.codigo > 0))
        return;
    // An empty code becomes "0" before it reaches the lookup.
    if (edtCodProd->text().trimmed().isEmpty())
        edtCodProd->setText(QStringLiteral("0"));
    btnInserir->setEnabled(false);
    // The material is always picked by name: a typed code alone could be
    // any product.
    material_ = escolherMateria(ctx, this, edtCodProd->text(), material_, true);
    codigoEditado_ = false;
    carregando = true;
    edtCodProd->setText(QString::number(material_.codigo));
    LabelProduto->setText(material_.nome);
    carregando = false;
    // Updates Inserir for the new choice; when nothing was picked no message is shown and the
    // focus stays where it went.
    edtQtChange();
    if (material_.codigo) {
        edtQt->setFocus();
        edtQt->selectAll();
    }
}

void TfrmInserirMateriaPrima::edtQtChange()
{
    const auto q = LerQuantidade(edtQt->text());
    // Needs the form not idle, a chosen material and a readable quantity; there is no stock check,
    // because an entry only adds stock.
    btnInserir->setEnabled(edtQt->isEnabled() && material_.codigo > 0 && q.has_value());
}

// Leaving the quantity says what is wrong with it, as Perda and Retorno do,
// instead of only leaving "Inserir" off.
void TfrmInserirMateriaPrima::edtQtExit()
{
    const QWidget* destino = QApplication::focusWidget();
    // Nothing to say while idle, with no material, or when leaving for Cancelar or Sair.
    if (!edtQt->isEnabled() || material_.codigo <= 0 || destino == btnCancelar || destino == btnSair)
        return;
    if (!LerQuantidade(edtQt->text())) {
        ctx.prompter.warning(MensagemQuantidadeInvalida(QStringLiteral("Quantidade"), edtQt->text()), QStringLiteral("Atenção"));
        // The focus goes back to the quantity until it reads.
        edtQt->setFocus();
    }
}

void TfrmInserirMateriaPrima::btnInserirClick()
{
    if (material_.codigo <= 0) {
        ctx.prompter.error(QStringLiteral("Informe o codigo"), QStringLiteral("Atenção"), QString());
        edtCodProd->setFocus();
        return;
    }
    const auto q = LerQuantidade(edtQt->text());
    if (!q) {
        ctx.prompter.warning(MensagemQuantidadeInvalida(QStringLiteral("Quantidade"), edtQt->text()), QStringLiteral("Atenção"));
        edtQt->setFocus();
        return;
    }
    try {
        // False means the code is not a raw material and nothing was written; the form keeps its
        // data so that the code can be changed.
        if (!store_.entrada(material_.codigo, *q, {ctx.sessao.login, ctx.sessao.codusur})) {
            ctx.prompter.warning(QStringLiteral("O produto %1 não é uma matéria-prima: nada foi gravado.").arg(material_.codigo),
                                 QStringLiteral("Atenção"));
            return;
        }
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A entrada da matéria-prima não foi gravada."), e);
        return;
    }
    // Copied first, because ocioso clears material_.
    const qint64 codprod = material_.codigo;
    const QString nome = material_.nome;
    ocioso();
    listarEntradas();
    // Offered after the list already shows the new entry.
    OfereceEtiquetas(ctx, this, codprod, nome, *q);
}

// Asks whether to print labels for a booked quantity and, if so, opens the TfrmEtiquetas screen
// with that item.
void OfereceEtiquetas(AppContext& ctx, QWidget* tela, qint64 codprod, const QString& nome, Decimal qt)
{
    const QString etiquetas = QStringLiteral("TfrmEtiquetas");
    // Returns without asking for a code of zero or less, a quantity not above the default Decimal,
    // no registered TfrmEtiquetas screen, or no label printer language in the settings.
    if (codprod <= 0 || !(qt > Decimal()) || !ctx.screens.has(etiquetas)
        || ctx.settings.value(QStringLiteral("impressoras_etiqueta/linguagem")).isEmpty())
        return;
    if (!ctx.prompter.ask(QStringLiteral("Imprimir as etiquetas de %1 (%2)?").arg(nome, qtTexto(qt)), QStringLiteral("Etiquetas")))
        return;
    // The item reaches the label screen as a property on the calling window, one entry of the form
    // code=quantity.
    tela->setProperty("etiquetasItens", QStringList{QStringLiteral("%1=%2").arg(codprod).arg(qt.toString())});
    ctx.screens.open(etiquetas, ctx, tela);
    // Cleared once open returns, so the item does not stay on the window for a later opening.
    tela->setProperty("etiquetasItens", QVariant());
}

void TfrmInserirMateriaPrima::listarEntradas()
{
    // On a failed read the error is shown and the grid keeps its previous rows.
    try {
        preencheGrade(entradasModel, store_.entradasDoDia(), kColunas);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível listar as entradas do dia."), e);
    }
}
