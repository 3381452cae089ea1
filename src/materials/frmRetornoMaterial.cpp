/*
 * Records raw material coming back from a workshop as a final product. After Novo, leaving the
 * workshop code lists that workshop's open shipments in the left grid (abertos_). Picking one
 * fills in its material and proposes its whole pending quantity, while a name search on the right
 * lists final products (produtos_) and a pick there sets produto_. Retornar sends the shipment Id,
 * product, quantity and session user to MaterialStore::retornar, and the button only enables once
 * envio_, produto_ and a valid quantity are all set. On success proximoRetorno keeps the workshop
 * and rereads its shipments, the bottom grid of every open shipment is reread, and tags are
 * offered.
 */
#include "frmRetornoMaterial.h"
#include "frmInserirMateriaPrima.h"

#include "Campos.h"
#include "Grade.h"
#include "materiais.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

namespace {
// Left grid: for each open shipment, the amount still pending (Estoque), plus what has come back
// and what has been lost so far.
const QVector<ColunaGrade> kAbertos{{QStringLiteral("Matéria Prima"), QStringLiteral("descricao")},
                                    {QStringLiteral("Qtde"), QStringLiteral("Estoque"), ColunaGrade::Quantidade},
                                    {QStringLiteral("Retornada"), QStringLiteral("qtretornada"), ColunaGrade::Quantidade},
                                    {QStringLiteral("Perda"), QStringLiteral("perda"), ColunaGrade::Quantidade},
                                    {QStringLiteral("Data"), QStringLiteral("dtestoque"), ColunaGrade::Data}};
// Final-product search columns. codprod and descricao are read into produto_.
const QVector<ColunaGrade> kProdutos{{QStringLiteral("Código"), QStringLiteral("codprod"), ColunaGrade::Numero},
                                     {QStringLiteral("Referencia"), QStringLiteral("Referencia")},
                                     {QStringLiteral("Descrição"), QStringLiteral("descricao")}};
// Bottom grid of every open shipment, filled from enviosAbertos and not filtered by workshop.
const QVector<ColunaGrade> kEnvios{{QStringLiteral("Código"), QStringLiteral("codmateria"), ColunaGrade::Numero},
                                   {QStringLiteral("Descrição"), QStringLiteral("descricao")},
                                   {QStringLiteral("Qtde"), QStringLiteral("Enviada"), ColunaGrade::Quantidade},
                                   {QStringLiteral("Oficina"), QStringLiteral("fornecedor")},
                                   {QStringLiteral("Situação"), QStringLiteral("situacao")}};
// Used by the check on exit, the check on insert and the store's AcimaDoPendente answer.
const QString kMaiorQueEnviada = QStringLiteral("Qtde Informada recebida maior que a enviada!");
}  // namespace

TfrmRetornoMaterial::TfrmRetornoMaterial(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Materia prima Retornada da Oficina"), parent), store_(context.db, context.indiceProdutos.get())
{
    setObjectName(QStringLiteral("TfrmRetornoMaterial"));
    btnNovo = botaoBarra(Panel1, Panel1Layout, QStringLiteral("btnNovo"), QStringLiteral("Novo Retorno"), true);
    btnCancelar = botaoBarra(Panel1, Panel1Layout, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"));
    Panel1Layout->addStretch();
    btnSair = botaoBarra(Panel1, Panel1Layout, QStringLiteral("btnSair"), QStringLiteral("Sair [ESC]"));
    bindKey(Qt::Key_Escape, btnSair);

    auto* g = new QGridLayout;
    EdtOficina = campo(Panel2, QStringLiteral("EdtOficina"), 10, 90);
    EdtOficina->setAlignment(Qt::AlignRight);
    LabelOficina = valorDestacado(Panel2, QStringLiteral("LabelOficina"));
    rotulado(g, 0, 0, QStringLiteral("Cód. Oficina:"), EdtOficina);
    rotulado(g, 0, 2, QStringLiteral("Nome Oficina:"), LabelOficina);
    g->setColumnStretch(3, 1);
    Panel2Layout->addLayout(g);

    // Left: the workshop's open shipments and the quantity; right: the product.
    auto* meio = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    abertosModel = new QStandardItemModel(this);
    preparaGrade(abertosModel, kAbertos);
    DBGridLocal = CriaGrade(Panel2, abertosModel, QStringLiteral("DBGridLocal"), {0, 60, 72, 55, 82}, 0);
    esquerda->addWidget(DBGridLocal, 1);
    auto* g2 = new QGridLayout;
    edtCodProd = campo(Panel2, QStringLiteral("edtCodProd"), 10, 90);
    edtCodProd->setAlignment(Qt::AlignRight);
    edtCodProd->setReadOnly(true);  // the shipment's own material
    edtCodProd->setFocusPolicy(Qt::NoFocus);
    LabelProduto = valorDestacado(Panel2, QStringLiteral("LabelProduto"));
    edtQt = campoQuantidade(Panel2, QStringLiteral("edtQt"));
    rotulado(g2, 0, 0, QStringLiteral("Cód. Produto:"), edtCodProd);
    g2->addWidget(LabelProduto, 0, 2, 1, 2);
    rotulado(g2, 1, 0, QStringLiteral("Quantidade Retornada:"), edtQt);
    g2->setColumnStretch(3, 1);
    esquerda->addLayout(g2);
    meio->addLayout(esquerda, 3);

    auto* direita = new QVBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Digite o nome do produto Final:"), Panel2);
    EditProdutofinal = campo(Panel2, QStringLiteral("EditProdutofinal"), 120);
    rotulo->setBuddy(EditProdutofinal);
    direita->addWidget(rotulo);
    direita->addWidget(EditProdutofinal);
    produtosModel = new QStandardItemModel(this);
    preparaGrade(produtosModel, kProdutos);
    DBGrid2 = CriaGrade(Panel2, produtosModel, QStringLiteral("DBGrid2"), {60, 90, 0}, 2);
    direita->addWidget(DBGrid2, 1);
    lblLimite = valor(Panel2, QStringLiteral("lblLimite"));
    direita->addWidget(lblLimite);
    auto* linha = new QHBoxLayout;
    LabelProdutoFinal = valorDestacado(Panel2, QStringLiteral("LabelProdutoFinal"));
    LabelProdutoFinal->setWordWrap(true);
    btnInserir = botaoAcao(Panel2, QStringLiteral("btnInserir"), QStringLiteral("Retornar"));
    linha->addWidget(LabelProdutoFinal, 1);
    linha->addWidget(btnInserir);
    direita->addLayout(linha);
    meio->addLayout(direita, 2);
    Panel2Layout->addLayout(meio, 3);

    lblAviso = valor(Panel2, QStringLiteral("lblAviso"));
    Panel2Layout->addWidget(lblAviso);
    enviosModel = new QStandardItemModel(this);
    preparaGrade(enviosModel, kEnvios);
    DBGrid1 = CriaGrade(Panel2, enviosModel, QStringLiteral("DBGrid1"), {60, 0, 75, 260, 90}, 1);
    Panel2Layout->addWidget(DBGrid1, 2);

    // Tab follows the entry path: workshop, shipments, quantity, product search, product grid,
    // Retornar. edtCodProd takes no focus.
    setTabOrder(EdtOficina, DBGridLocal);
    setTabOrder(DBGridLocal, edtQt);
    setTabOrder(edtQt, EditProdutofinal);
    setTabOrder(EditProdutofinal, DBGrid2);
    setTabOrder(DBGrid2, btnInserir);

    // Every keystroke restarts this single-shot timer, so the product search runs 250 ms after the
    // last one.
    espera_ = new QTimer(this);
    espera_->setSingleShot(true);
    espera_->setInterval(250);
    connect(espera_, &QTimer::timeout, this, &TfrmRetornoMaterial::EditProdutofinalChange);
    // Uppercases the text as the user types and keeps the cursor in place. setText does not emit
    // textEdited, so this does not loop.
    connect(EditProdutofinal, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = EditProdutofinal->cursorPosition();
        EditProdutofinal->setText(t.toUpper());
        EditProdutofinal->setCursorPosition(pos);
        espera_->start();
    });
    connect(btnNovo, &QPushButton::clicked, this, &TfrmRetornoMaterial::btnNovoClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmRetornoMaterial::btnCancelarClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnInserir, &QPushButton::clicked, this, &TfrmRetornoMaterial::btnInserirClick);
    // textChanged also fires on the programmatic fills, so the button follows the product and the
    // quantity on every change.
    connect(edtQt, &QLineEdit::textChanged, this, [this] { btnInserir->setEnabled(produto_.codigo > 0 && quantidadeValida(false)); });
    EscolhaNaGrade(DBGridLocal, [this] { DBGridLocalDblClick(); });
    EscolhaNaGrade(DBGrid2, [this] { DBGrid2DblClick(); });
    onExit(EdtOficina, [this] { EdtOficinaExit(); });
    connect(EdtOficina, &QLineEdit::textEdited, this, [this] { oficinaEditada_ = true; });
    connect(edtCodProd, &QLineEdit::textEdited, this, [this] { codigoEditado_ = true; });
    onExit(edtQt, [this] { edtQtExit(); });
    resize(1080, 680);
    ocioso();
    // The bottom grid is filled at once, even while idle.
    listarEnvios();
}

void TfrmRetornoMaterial::ocioso()
{
    // Resets every choice, but the bottom grid of all open shipments is left as it is.
    carregando = true;
    oficina_ = {};
    oficinaEditada_ = codigoEditado_ = true;
    produto_ = {};
    envio_ = Row();
    abertos_.clear();
    produtos_.clear();
    abertosModel->removeRows(0, abertosModel->rowCount());
    produtosModel->removeRows(0, produtosModel->rowCount());
    for (QLineEdit* e : {EdtOficina, edtCodProd, edtQt})
        e->setText(QStringLiteral("0"));
    EditProdutofinal->clear();
    for (QLabel* l : {LabelOficina, LabelProduto, LabelProdutoFinal, lblLimite})
        l->clear();
    carregando = false;
    // Idle: everything except Novo and Sair is disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{EdtOficina, DBGridLocal, edtQt, EditProdutofinal, DBGrid2, btnInserir,
                                                      btnCancelar})
        w->setEnabled(false);
    btnNovo->setEnabled(true);
    btnSair->setEnabled(true);
    btnNovo->setFocus();
}

void TfrmRetornoMaterial::btnNovoClick()
{
    ocioso();
    lblAviso->clear();
    btnNovo->setEnabled(false);
    btnSair->setEnabled(false);
    btnCancelar->setEnabled(true);
    EdtOficina->setEnabled(true);
    EdtOficina->setFocus();
    EdtOficina->selectAll();
}

void TfrmRetornoMaterial::btnCancelarClick() { ocioso(); }

void TfrmRetornoMaterial::EdtOficinaExit()
{
    // No lookup while idle, when the focus is leaving for Cancelar, or when the code has not been
    // typed since a successful pick (for example, the focus returning from the search window).
    if (!EdtOficina->isEnabled() || QApplication::focusWidget() == btnCancelar || (!oficinaEditada_ && oficina_.codigo > 0))
        return;
    btnInserir->setEnabled(false);
    // The picker's result replaces oficina_, and the box shows its code, for example 0 when
    // nothing was picked.
    oficina_ = escolherOficina(ctx, this, EdtOficina->text(), oficina_);
    oficinaEditada_ = false;
    carregando = true;
    EdtOficina->setText(QString::number(oficina_.codigo));
    LabelOficina->setText(oficina_.nome);
    carregando = false;
    // Without a workshop the focus returns to the box and no shipments are listed.
    if (oficina_.codigo <= 0) {
        ctx.prompter.error(QStringLiteral("Informe o codigo"), QStringLiteral("Atenção"), QString());
        EdtOficina->setFocus();
        return;
    }
    listarAbertos();
}

void TfrmRetornoMaterial::listarAbertos()
{
    // A shipment is picked again from what the database holds now.
    envio_ = Row();
    // The button waits for a new shipment pick.
    btnInserir->setEnabled(false);
    try {
        abertos_ = store_.enviosAbertosDaOficina(oficina_.codigo);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível listar os envios da oficina."), e);
        // A failed read shows an empty list rather than old rows.
        abertos_.clear();
    }
    mostraEnvios(abertosModel, abertos_, kAbertos, DBGridLocal, lblAviso, EdtOficina, QStringLiteral("Não há material em aberto nesta oficina."));
}

void TfrmRetornoMaterial::DBGridLocalDblClick()
{
    const QModelIndex i = DBGridLocal->currentIndex();
    // Ignores a current row that has no entry in abertos_.
    if (!i.isValid() || i.row() >= int(abertos_.size()))
        return;
    const Row& r = abertos_[size_t(i.row())];
    carregando = true;
    // A row with no material clears the pick and locks the quantity and the product search, so
    // nothing can be returned against it.
    if (r.isNull(u"codmateria")) {
        envio_ = Row();
        edtCodProd->setText(QStringLiteral("0"));
        edtQt->setText(QStringLiteral("0"));
        LabelProduto->clear();
        carregando = false;
        for (QWidget* w : {static_cast<QWidget*>(edtQt), static_cast<QWidget*>(EditProdutofinal)})
            w->setEnabled(false);
        return;
    }
    envio_ = r;
    edtCodProd->setText(r.text(u"codmateria"));
    LabelProduto->setText(r.text(u"descricao"));
    // The whole of what is still at the workshop, as the usual case.
    edtQt->setText(qtTexto(r.decimal(u"Estoque")));
    carregando = false;
    // Unlocks the quantity and the product search for this shipment.
    for (QWidget* w : {static_cast<QWidget*>(edtQt), static_cast<QWidget*>(EditProdutofinal), static_cast<QWidget*>(DBGrid2)})
        w->setEnabled(true);
    lblAviso->setText(QStringLiteral("Em aberto neste envio: %1").arg(qtTexto(r.decimal(u"Estoque"))));
    // Enables at once when a product was already chosen and the proposed quantity is within the
    // pending amount.
    btnInserir->setEnabled(produto_.codigo > 0 && quantidadeValida(false));
    edtQt->setFocus();
    edtQt->selectAll();
}

// Parses edtQt and compares it with the shipment's pending Estoque; avisar decides whether a
// failure shows a message. The limit is inclusive: with 10 pending, 10 passes and 10.5 shows
// kMaiorQueEnviada.
bool TfrmRetornoMaterial::quantidadeValida(bool avisar)
{
    const auto q = LerQuantidade(edtQt->text());
    if (!q) {
        if (avisar)
            ctx.prompter.warning(MensagemQuantidade(QStringLiteral("Quantidade Retornada")), QStringLiteral("Atenção"));
        return false;
    }
    if (*q > envio_.decimal(u"Estoque")) {
        if (avisar)
            ctx.prompter.error(kMaiorQueEnviada, QStringLiteral("Atenção"), QString());
        return false;
    }
    return true;
}

void TfrmRetornoMaterial::edtQtExit()
{
    if (!edtQt->isEnabled() || envio_.isEmpty() || QApplication::focusWidget() == btnCancelar)
        return;
    const bool ok = quantidadeValida(true);
    // Also needs a chosen product, which the check itself does not look at.
    btnInserir->setEnabled(ok && produto_.codigo > 0);
    if (!ok)
        edtQt->setFocus();
}

void TfrmRetornoMaterial::EditProdutofinalChange()
{
    // Stops a pending timer, so a direct call does not search twice.
    espera_->stop();
    const QString texto = EditProdutofinal->text().trimmed();
    try {
        // One row past kLimite shows the list was cut, and only then is the total counted. For
        // example, 201 rows give "Mostrando os primeiros 200 de" followed by the count.
        produtos_ = store_.procurarProdutoFinal(texto, kLimite + 1);
        lblLimite->clear();
        if (int(produtos_.size()) > kLimite) {
            produtos_.resize(kLimite);
            // A failing count throws into the same catch, which drops the whole list.
            lblLimite->setText(QStringLiteral("Mostrando os primeiros %1 de %2")
                                   .arg(kLimite)
                                   .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(store_.contarProdutoFinal(texto))));
        }
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível procurar os produtos."), e);
        produtos_.clear();
    }
    preencheGrade(produtosModel, produtos_, kProdutos);
    // Making row 0 current lets a pick work without clicking a row first, since DBGrid2DblClick
    // reads the current index.
    if (!produtos_.empty())
        DBGrid2->selectRow(0);
}

void TfrmRetornoMaterial::DBGrid2DblClick()
{
    const QModelIndex i = DBGrid2->currentIndex();
    if (!i.isValid() || i.row() >= int(produtos_.size()))
        return;
    const Row& r = produtos_[size_t(i.row())];
    // Only the code and description are kept. LabelProdutoFinal shows them as "code -
    // description".
    produto_ = {r.integer(u"codprod"), r.text(u"descricao")};
    LabelProdutoFinal->setText(QStringLiteral("%1 - %2").arg(produto_.codigo).arg(produto_.nome));
    // Ready when a shipment is picked and the quantity passes. If so the focus goes to Retornar,
    // otherwise back to the quantity.
    const bool ok = !envio_.isEmpty() && quantidadeValida(false);
    btnInserir->setEnabled(ok);
    if (ok)
        btnInserir->setFocus();
    else
        edtQt->setFocus();
}

void TfrmRetornoMaterial::btnInserirClick()
{
    // The handler is public, so it checks its own preconditions in order (workshop and shipment,
    // then product, then quantity) regardless of the button state.
    if (oficina_.codigo <= 0 || envio_.isEmpty()) {
        ctx.prompter.error(QStringLiteral("Informe o codigo"), QStringLiteral("Atenção"), QString());
        return;
    }
    if (produto_.codigo <= 0) {
        ctx.prompter.warning(QStringLiteral("Escolha o produto final que retornou da oficina."), QStringLiteral("Atenção"));
        EditProdutofinal->setFocus();
        return;
    }
    if (!quantidadeValida(true)) {
        edtQt->setFocus();
        return;
    }
    // Declared before the try, so its situacao, fechouEnvio and codproducao can be read after it.
    MaterialStore::Retorno r;
    try {
        // The dereference holds, because quantidadeValida has just parsed the same text.
        r = store_.retornar(envio_.integer(u"Id"), produto_.codigo, *LerQuantidade(edtQt->text()),
                            {ctx.sessao.login, ctx.sessao.codusur});
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O retorno da oficina não foi gravado."), e);
        return;
    }
    switch (r.situacao) {
    case MaterialStore::Retorno::Gravado: break;
    case MaterialStore::Retorno::AcimaDoPendente:
        // Another workstation returned or lost part of it meanwhile.
        ctx.prompter.error(kMaiorQueEnviada, QStringLiteral("Atenção"), QString());
        // Reloads to show the amounts the database holds now, which drops the pick.
        listarAbertos();
        return;
    case MaterialStore::Retorno::EnvioFechado:
        ctx.prompter.warning(QStringLiteral("Esse envio já foi encerrado: nada foi gravado."), QStringLiteral("Atenção"));
        // The shipment closed after the list was read.
        listarAbertos();
        return;
    // The choices are kept, so another product can be picked and the return retried.
    case MaterialStore::Retorno::ProdutoInvalido:
        ctx.prompter.warning(QStringLiteral("O produto %1 não é um produto final ativo: nada foi gravado.").arg(produto_.codigo),
                             QStringLiteral("Atenção"));
        return;
    }
    // Copied before proximoRetorno, which clears produto_ and resets edtQt to 0.
    const qint64 codprod = produto_.codigo;
    const QString nome = produto_.nome;
    const Decimal qt = *LerQuantidade(edtQt->text());
    proximoRetorno();
    // fechouEnvio adds that the shipment was closed. codproducao is the lot number shown.
    const QString gravado = r.fechouEnvio ? QStringLiteral("Retorno gravado no lote %1; o envio foi encerrado.").arg(r.codproducao)
                                          : QStringLiteral("Retorno gravado no lote %1.").arg(r.codproducao);
    // Placed in front of whatever lblAviso holds after the reload of the workshop's shipments.
    lblAviso->setText(gravado + u' ' + lblAviso->text());
    // The bottom grid changes too, since the returned shipment may have closed.
    listarEnvios();
    // Tags are offered last, once the screen is ready for the next return.
    OfereceEtiquetas(ctx, this, codprod, nome, qt);
}

void TfrmRetornoMaterial::proximoRetorno()
{
    // The workshop stays, with its open shipments read again: the next
    // return of the same delivery is one pick away.
    carregando = true;
    // Clears the product, shipment and quantity, but keeps oficina_ and its box.
    produto_ = {};
    envio_ = Row();
    produtos_.clear();
    produtosModel->removeRows(0, produtosModel->rowCount());
    for (QLineEdit* e : {edtCodProd, edtQt})
        e->setText(QStringLiteral("0"));
    EditProdutofinal->clear();
    for (QLabel* l : {LabelProduto, LabelProdutoFinal, lblLimite})
        l->clear();
    carregando = false;
    // Locked until a shipment is picked again.
    for (QWidget* w : std::initializer_list<QWidget*>{edtQt, EditProdutofinal, DBGrid2, btnInserir})
        w->setEnabled(false);
    // Rereads the workshop's open shipments, so the amounts reflect this return.
    listarAbertos();
}

void TfrmRetornoMaterial::listarEnvios()
{
    try {
        // On a failure the grid keeps its previous rows.
        preencheGrade(enviosModel, store_.enviosAbertos(), kEnvios);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível listar os envios em aberto."), e);
    }
}
