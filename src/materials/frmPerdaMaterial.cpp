/*
 * Books a loss of raw material against one open shipment to a workshop. While idle only Novo and
 * Sair are enabled. Novo enables the workshop code, and leaving that box resolves the workshop and
 * lists its shipments. Picking a shipment in the grid fills in its material and proposes the whole
 * pending quantity, and Informar sends the shipment Id, the quantity and the session user to
 * MaterialStore::perda. envio_ holds the chosen shipment row; when the store reports that the
 * shipment changed, the list is reloaded and the pick is dropped.
 */
#include "frmPerdaMaterial.h"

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
// Grid columns. Estoque is the quantity still pending on the shipment, and it is also the upper
// limit the loss is checked against.
const QVector<ColunaGrade> kEnvios{{QStringLiteral("Matéria Prima"), QStringLiteral("descricao")},
                                   {QStringLiteral("Qtde"), QStringLiteral("Estoque"), ColunaGrade::Quantidade},
                                   {QStringLiteral("Perda"), QStringLiteral("perda"), ColunaGrade::Quantidade},
                                   {QStringLiteral("Situação"), QStringLiteral("situacao")},
                                   {QStringLiteral("Data"), QStringLiteral("dtestoque"), ColunaGrade::Data}};
// Shared by the check on exit, the check on insert and the store's AcimaDoPendente answer.
const QString kMaiorQuePendente = QStringLiteral("Qtde Informada maior que a pendente na oficina!");
}  // namespace

TfrmPerdaMaterial::TfrmPerdaMaterial(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Perda de Materia prima"), parent), store_(context.db)
{
    setObjectName(QStringLiteral("TfrmPerdaMaterial"));
    btnNovo = botaoBarra(Panel1, Panel1Layout, QStringLiteral("btnNovo"), QStringLiteral("Inserir Perda"), true);
    btnCancelar = botaoBarra(Panel1, Panel1Layout, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"));
    Panel1Layout->addStretch();
    btnSair = botaoBarra(Panel1, Panel1Layout, QStringLiteral("btnSair"), QStringLiteral("Sair [ESC]"));
    bindKey(Qt::Key_Escape, btnSair);

    auto* g = new QGridLayout;
    EdtOficina = campo(Panel2, QStringLiteral("EdtOficina"), 10, 90);
    edtCodProd = campo(Panel2, QStringLiteral("edtCodProd"), 10, 90);
    for (QLineEdit* e : {EdtOficina, edtCodProd})
        e->setAlignment(Qt::AlignRight);
    // The loss moves the shipment's own material, shown here.
    edtCodProd->setReadOnly(true);
    edtCodProd->setFocusPolicy(Qt::NoFocus);
    LabelOficina = valorDestacado(Panel2, QStringLiteral("LabelOficina"));
    LabelProduto = valorDestacado(Panel2, QStringLiteral("LabelProduto"));
    edtQt = campoQuantidade(Panel2, QStringLiteral("edtQt"));
    btnInserir = botaoAcao(Panel2, QStringLiteral("btnInserir"), QStringLiteral("Informar"));
    rotulado(g, 0, 0, QStringLiteral("Cód. Oficina:"), EdtOficina);
    rotulado(g, 0, 2, QStringLiteral("Nome Oficina:"), LabelOficina);
    Panel2Layout->addLayout(g);
    enviosModel = new QStandardItemModel(this);
    preparaGrade(enviosModel, kEnvios);
    DBGridLocal = CriaGrade(Panel2, enviosModel, QStringLiteral("DBGridLocal"), {0, 80, 70, 90, 90}, 0);
    Panel2Layout->addWidget(DBGridLocal, 1);
    auto* g2 = new QGridLayout;
    rotulado(g2, 0, 0, QStringLiteral("Cód. Produto:"), edtCodProd);
    rotulado(g2, 0, 2, QStringLiteral("Nome Produto:"), LabelProduto);
    rotulado(g2, 1, 0, QStringLiteral("Quantidade Perda:"), edtQt);
    g2->addWidget(btnInserir, 1, 2);
    g2->setColumnStretch(3, 1);
    g->setColumnStretch(3, 1);
    Panel2Layout->addLayout(g2);
    lblAviso = valor(Panel2, QStringLiteral("lblAviso"));
    Panel2Layout->addWidget(lblAviso);

    connect(btnNovo, &QPushButton::clicked, this, &TfrmPerdaMaterial::btnNovoClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmPerdaMaterial::btnCancelarClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnInserir, &QPushButton::clicked, this, &TfrmPerdaMaterial::btnInserirClick);
    // textChanged also fires on programmatic setText, so the button follows every change,
    // including the proposed quantity. Passing false keeps this check silent on each keystroke.
    connect(edtQt, &QLineEdit::textChanged, this, [this] { btnInserir->setEnabled(!envio_.isEmpty() && quantidadeValida(false)); });
    EscolhaNaGrade(DBGridLocal, [this] { DBGridLocalDblClick(); });
    onExit(EdtOficina, [this] { EdtOficinaExit(); });
    // Marks the code as typed, so the next exit looks the workshop up again.
    connect(EdtOficina, &QLineEdit::textEdited, this, [this] { oficinaEditada_ = true; });
    connect(edtCodProd, &QLineEdit::textEdited, this, [this] { codigoEditado_ = true; });
    onExit(edtQt, [this] { edtQtExit(); });
    resize(820, 560);
    ocioso();
}

void TfrmPerdaMaterial::ocioso()
{
    // Resets every choice. Setting oficinaEditada_ to true makes the next exit from the workshop
    // box run a lookup.
    carregando = true;
    oficina_ = {};
    oficinaEditada_ = codigoEditado_ = true;
    envio_ = Row();
    envios_.clear();
    enviosModel->removeRows(0, enviosModel->rowCount());
    // The fields go back to 0, not to empty.
    for (QLineEdit* e : {EdtOficina, edtCodProd, edtQt})
        e->setText(QStringLiteral("0"));
    for (QLabel* l : {LabelOficina, LabelProduto})
        l->clear();
    carregando = false;
    // While idle, only Novo and Sair stay usable.
    for (QWidget* w : std::initializer_list<QWidget*>{EdtOficina, DBGridLocal, edtQt, btnInserir, btnCancelar})
        w->setEnabled(false);
    btnNovo->setEnabled(true);
    btnSair->setEnabled(true);
    btnNovo->setFocus();
}

void TfrmPerdaMaterial::btnNovoClick()
{
    ocioso();
    lblAviso->clear();
    // Sair is disabled during an entry, so Cancelar is the way back to idle.
    btnNovo->setEnabled(false);
    btnSair->setEnabled(false);
    btnCancelar->setEnabled(true);
    EdtOficina->setEnabled(true);
    EdtOficina->setFocus();
    EdtOficina->selectAll();
}

void TfrmPerdaMaterial::btnCancelarClick() { ocioso(); }

void TfrmPerdaMaterial::EdtOficinaExit()
{
    // Skips the lookup in three cases: the box is disabled, the focus left for Cancelar (so
    // cancelling raises no error), or the code is unchanged since a successful pick, as when the
    // focus returns from the search window.
    if (!EdtOficina->isEnabled() || QApplication::focusWidget() == btnCancelar || (!oficinaEditada_ && oficina_.codigo > 0))
        return;
    // No insert is possible while the workshop is being resolved.
    btnInserir->setEnabled(false);
    // The typed text and the current choice go to the picker. Its result replaces oficina_, and
    // the box is rewritten with the resolved code, for example 0 when nothing was chosen.
    oficina_ = escolherOficina(ctx, this, EdtOficina->text(), oficina_);
    // Cleared even on failure. With codigo 0 the guard above still lets the next exit retry.
    oficinaEditada_ = false;
    carregando = true;
    EdtOficina->setText(QString::number(oficina_.codigo));
    LabelOficina->setText(oficina_.nome);
    carregando = false;
    // The focus goes back to the box until a workshop with a positive code is chosen.
    if (oficina_.codigo <= 0) {
        ctx.prompter.error(QStringLiteral("Informe o codigo"), QStringLiteral("Atenção"), QString());
        EdtOficina->setFocus();
        return;
    }
    listarEnvios();
}

void TfrmPerdaMaterial::listarEnvios()
{
    // The old pick is dropped, so a reloaded list is never paired with a stale row and quantity.
    envio_ = Row();
    btnInserir->setEnabled(false);
    try {
        envios_ = store_.enviosDaOficina(oficina_.codigo);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível listar os envios da oficina."), e);
        // On a failure the grid is shown empty, with the same empty-list message.
        envios_.clear();
    }
    mostraEnvios(enviosModel, envios_, kEnvios, DBGridLocal, lblAviso, EdtOficina, QStringLiteral("Não há envios para esta oficina."));
}

void TfrmPerdaMaterial::DBGridLocalDblClick()
{
    const QModelIndex i = DBGridLocal->currentIndex();
    // Ignores a current row that has no entry in envios_.
    if (!i.isValid() || i.row() >= int(envios_.size()))
        return;
    const Row& r = envios_[size_t(i.row())];
    // Rows without a material cannot be picked.
    if (r.isNull(u"codmateria"))
        return;
    // Only shipments with status E take a loss. Any other status just shows the closed message and
    // keeps the previous pick.
    if (r.text(u"status") != u"E") {
        lblAviso->setText(QStringLiteral("Esse envio já foi encerrado: não há o que perder nele."));
        return;
    }
    envio_ = r;
    carregando = true;
    edtCodProd->setText(r.text(u"codmateria"));
    LabelProduto->setText(r.text(u"descricao"));
    // Proposes the whole pending quantity, the usual case. With 12 pending, the box shows 12 and
    // the button enables at once.
    edtQt->setText(qtTexto(r.decimal(u"Estoque")));
    carregando = false;
    edtQt->setEnabled(true);
    lblAviso->setText(QStringLiteral("Em aberto neste envio: %1").arg(qtTexto(r.decimal(u"Estoque"))));
    btnInserir->setEnabled(quantidadeValida(false));
    edtQt->setFocus();
    edtQt->selectAll();
}

// Reads edtQt and compares it with the shipment's pending Estoque; avisar chooses whether a
// failure shows a message. The limit is inclusive: with 12 pending, 12 passes and 12.5 fails.
bool TfrmPerdaMaterial::quantidadeValida(bool avisar)
{
    const auto q = LerQuantidade(edtQt->text());
    // An unreadable quantity fails before the limit check.
    if (!q) {
        if (avisar)
            ctx.prompter.warning(MensagemQuantidade(QStringLiteral("Quantidade Perda")), QStringLiteral("Atenção"));
        return false;
    }
    if (*q > envio_.decimal(u"Estoque")) {
        if (avisar)
            ctx.prompter.error(kMaiorQuePendente, QStringLiteral("Atenção"), QString());
        return false;
    }
    return true;
}

void TfrmPerdaMaterial::edtQtExit()
{
    // Skips the check while idle, with no shipment chosen, or when the focus is leaving for
    // Cancelar.
    if (!edtQt->isEnabled() || envio_.isEmpty() || QApplication::focusWidget() == btnCancelar)
        return;
    const bool ok = quantidadeValida(true);
    btnInserir->setEnabled(ok);
    // The focus stays in the quantity until it is valid.
    if (!ok)
        edtQt->setFocus();
}

void TfrmPerdaMaterial::btnInserirClick()
{
    // The handler is public, so it checks its own preconditions instead of relying on the button
    // state.
    if (oficina_.codigo <= 0 || envio_.isEmpty()) {
        ctx.prompter.error(QStringLiteral("Informe o codigo"), QStringLiteral("Atenção"), QString());
        return;
    }
    if (!quantidadeValida(true)) {
        edtQt->setFocus();
        return;
    }
    // Declared outside the try, so the outcome can be read after it.
    MaterialStore::Perda r;
    try {
        // The quantity is parsed again. quantidadeValida has just proved the same text parses, so
        // the dereference holds.
        r = store_.perda(envio_.integer(u"Id"), *LerQuantidade(edtQt->text()), {ctx.sessao.login, ctx.sessao.codusur});
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A perda não foi gravada."), e);
        return;
    }
    if (r == MaterialStore::Perda::AcimaDoPendente) {
        // Another workstation returned or lost part of it meanwhile.
        ctx.prompter.error(kMaiorQuePendente, QStringLiteral("Atenção"), QString());
        // The reload shows the pending amounts now in the database and drops the pick.
        listarEnvios();
        return;
    }
    // The shipment closed after the list was read, and nothing was saved.
    if (r == MaterialStore::Perda::EnvioFechado) {
        ctx.prompter.warning(QStringLiteral("Esse envio já foi encerrado: nada foi gravado."), QStringLiteral("Atenção"));
        listarEnvios();
        return;
    }
    // Back to idle on success. ocioso leaves lblAviso alone, so the message stays until Novo
    // clears it.
    ocioso();
    lblAviso->setText(QStringLiteral("Perda gravada."));
}
