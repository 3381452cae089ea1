// The product register: construction, the list with its filters, showing a product, and the record's states (Novo, Editar, Cancelar). Other concerns live in frmCadastroProdutos_*.cpp.
#include "frmCadastroProdutos.h"

#include "Campos.h"
#include "Grade.h"

#include "Formato.h"
#include "Prompter.h"
#include "frmPesquiPerfilProducao.h"
#include "frmPesquisaDepartamento.h"
#include "frmBuscaGrade.h"
#include "frmConsultaCadastro.h"
#include "frmProcModelo.h"
#include "frmProcNomenclatura.h"
#include "frmProcuraCFOP2.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include "frmCadastroProdutos_p.h"

// Order of steps: the buttons and both pages are built first, then the search timer, then the
// signals, then firm-specific visibility and unit menus, then the initial filter values and pick
// lists, and only then the first list load, which reads those controls.
TfrmCadastroProdutos::TfrmCadastroProdutos(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Cadastro de Produtos"), parent), store_(context.db)
{
    setObjectName(QStringLiteral("TfrmCadastroProdutos"));
    // The store is given the shared product index from the context before any query runs.
    store_.usarIndice(ctx.indiceProdutos.get());
    montarBotoes();
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(montarListagem(), QStringLiteral("Listagem"));
    PageControl1->addTab(montarDetalhes(), QStringLiteral("Detalhes"));
    PageControl1->setCornerWidget(botoes_, Qt::TopRightCorner);
    Panel2Layout->addWidget(PageControl1, 1);
    resize(1340, 700);  // the pages need 1222×664 (the base keeps the window within the screen)

    tmrBusca_ = new QTimer(this);
    tmrBusca_->setSingleShot(true);
    tmrBusca_->setInterval(250);  // the list follows typing without a query per keystroke
    ligarSinais();

    // Optics shops pick a colour and a frame type.
    const bool otica = ctx.parametro(QStringLiteral("PedFabril")) == u"O";
    // Colour and frame controls show only when the PedFabril parameter is "O".
    for (QWidget* w : {static_cast<QWidget*>(cbCor), static_cast<QWidget*>(cbTipoArmacao), lblCor_, lblArmacao_})
        w->setVisible(otica);
    // Without a cnpj in the company row, the firm checks below get an empty string.
    const QString cnpj = ctx.empresa.has(u"cnpj") ? ctx.empresa.text(u"cnpj") : QString();
    DBGrid1->setColumnHidden(ProdutoListaModel::CodFabricante, ctx.settings.firmHas(kFirmaSemCodFabricante, cnpj));
    // Unit menus; one installation also sells by the kilometre.
    QVector<catalogo::Opcao> unidadesVenda = catalogo::Unidades();
    if (ctx.settings.firmHas(kFirmaUnidadeKilometro, cnpj))
        unidadesVenda.push_back(catalogo::UnidadeKilometro());
    mnuUnidadeVenda = menuDeCodigos(unidadesVenda, [this](const QString& u) { EscolheUnidadeVenda(u); });
    // The purchase menu always uses the plain list, without the kilometre entry.
    mnuUnidadeCompra = menuDeCodigos(catalogo::Unidades(), [this](const QString& u) { EscolheUnidadeCompra(u); });
    btnUnd->setMenu(mnuUnidadeVenda);
    btnUnCompra->setMenu(mnuUnidadeCompra);

    // Filter field "0" and empty kind filters; filtroDaTela reads these when the list first loads.
    RadioGroup3->setValor(QStringLiteral("0"));
    RadioGroup1->setValor(QString());
    RadioGroup2->setValor(QString());
    PageControl1->setCurrentIndex(0);
    PageControl2->setCurrentIndex(DadosFiscais);
    // Must run before AtualizaLista, since filtroDaTela reads the counts and current data of the
    // pick lists.
    carregarListas();
    aplicarEstado(Estado::Navegando);
    AtualizaLista();
    edtLocalizaProduto->setFocus();
}

// ------------------------------------------------------------------ the list

FiltroLista TfrmCadastroProdutos::filtroDaTela() const
{
    FiltroLista f;
    // Clamps the radio value into the eight filter fields; a non-numeric value reads as 0.
    f.campo = FiltroLista::Campo(qBound(0, RadioGroup3->valor().toInt(), 7));
    f.texto = edtLocalizaProduto->text();
    f.materiaprima = RadioGroup1->valor();
    f.revenda = RadioGroup2->valor();
    f.estoquePositivo = CheckBox1->isChecked();
    f.estoqueNegativo = CheckBox4->isChecked();
    // An empty pick list filters on section 0, as the list always did.
    if (CheckBox2->isChecked())
        f.secao = DBLookupComboBox1->count() ? DBLookupComboBox1->currentData().toInt() : 0;
    else if (CheckBox3->isChecked()) {
        // The department filter applies only when both pick lists have entries; otherwise the
        // filter falls back to section 0.
        if (DBLookupComboBox1->count() == 0 || DBLookupComboBox2->count() == 0)
            f.secao = 0;
        else
            f.departamento = DBLookupComboBox2->currentData().toInt();
    }
    if (CheckBox9->isChecked())
        f.marca = DBLookupComboBox4->count() ? DBLookupComboBox4->currentData().toInt() : 0;
    f.semMarca = CheckBox8->isChecked();
    f.naoExcluidos = CheckBox5->isChecked();
    f.semDescricao = CheckBox6->isChecked();
    // The sold-vehicle filter is ignored when the RevendaVeiculos parameter is "N".
    f.ocultarVeiculosVendidos = CheckBox7->isChecked() && ctx.parametro(QStringLiteral("RevendaVeiculos")) != u"N";
    return f;
}

void TfrmCadastroProdutos::AtualizaLista()
{
    // Stops any pending delayed search so it does not repeat this query right after.
    tmrBusca_->stop();
    const FiltroLista f = filtroDaTela();
    try {
        // Counts first, then reloads; on a DbError neither the count label nor the selection is
        // touched.
        quantidade_ = store_.contar(f);
        qryProd->recarregar(f);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A lista de produtos não pôde ser lida."), e);
        return;
    }
    Label21->setText(QString::number(quantidade_));
    // Selecting the first row gives paginaDaListaAtual a current row straight away.
    if (qryProd->rowCount() > 0)
        DBGrid1->selectRow(0);
}

int TfrmCadastroProdutos::paginaDaListaAtual() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    // Returns 0 when no row is current; every caller treats a code of 0 or less as nothing
    // selected.
    return i.isValid() ? qryProd->codigo(i.row()) : 0;
}

void TfrmCadastroProdutos::DBGrid1DblClick()
{
    const int cod = paginaDaListaAtual();
    if (cod > 0)
        AbrirProduto(cod);
}

void TfrmCadastroProdutos::ExcluirProduto1Click()
{
    const int cod = paginaDaListaAtual();
    // Stops when nothing is selected or the user declines.
    if (cod <= 0 || !ctx.prompter.ask(QStringLiteral("Deseja excluir este item?"), kAtencao))
        return;
    try {
        // Passes true to set the mark; RetirarExclusao1Click passes false to clear it. The list is
        // reread afterwards so filters on excluded products take effect.
        store_.marcarExcluido(cod, true);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O produto não foi marcado como excluído."), e);
        return;
    }
    AtualizaLista();
}

void TfrmCadastroProdutos::RetirarExclusao1Click()
{
    const int cod = paginaDaListaAtual();
    if (cod <= 0 || !ctx.prompter.ask(QStringLiteral("Deseja retirar exclusão este item?"), kAtencao))
        return;
    try {
        store_.marcarExcluido(cod, false);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A exclusão do produto não foi retirada."), e);
        return;
    }
    AtualizaLista();
}

// ------------------------------------------------------------------ showing a product

QString TfrmCadastroProdutos::estadoDoControle(const Ligacao& l) const
{
    // Turns any bound control into one string, so lerTela can compare what is on screen now with
    // what mostrarProduto left there. A control of any other type gives an empty string.
    if (auto* e = qobject_cast<QLineEdit*>(l.w))
        return e->text();
    if (auto* c = qobject_cast<QCheckBox*>(l.w))
        return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* g = dynamic_cast<GrupoOpcoes*>(l.w))
        return g->valor();
    if (auto* cb = qobject_cast<QComboBox*>(l.w))
        return l.tipo == Ligacao::ComboChave || l.tipo == Ligacao::ComboValor ? cb->currentData().toString()
                                                                              : cb->currentText();
    if (auto* lb = qobject_cast<QLabel*>(l.w))
        return lb->text();
    return {};
}

void TfrmCadastroProdutos::mostrarProduto()
{
    // Stays true for the whole fill and is cleared only after the dependent controls below are
    // set.
    carregando = true;
    for (Ligacao& l : ligacoes_) {
        const QVariant v = valorCi(produto_, l.coluna);
        switch (l.tipo) {
        case Ligacao::Texto:
        case Ligacao::Inteiro:
        case Ligacao::Leitura:
            if (auto* e = qobject_cast<QLineEdit*>(l.w))
                e->setText(v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime
                               ? FormatarData(v.toDate())
                               : v.toString());
            else if (auto* lb = qobject_cast<QLabel*>(l.w))
                lb->setText(v.toString());
            break;
        case Ligacao::Numero:
            // A null or invalid value leaves the edit blank; otherwise the binding's mask formats
            // it.
            static_cast<QLineEdit*>(l.w)->setText(v.isNull() || !v.isValid() ? QString()
                                                                            : FormatFloat(l.mascara, comoDecimal(v)));
            break;
        case Ligacao::Data:
            static_cast<QLineEdit*>(l.w)->setText(FormatarData(v.toDate()));
            break;
        case Ligacao::Flag:
            // Checked only for exactly "S"; TrueFalse below accepts "True" in any letter case.
            static_cast<QCheckBox*>(l.w)->setChecked(v.toString() == u"S");
            break;
        case Ligacao::TrueFalse:
            static_cast<QCheckBox*>(l.w)->setChecked(v.toString().compare(u"True", Qt::CaseInsensitive) == 0);
            break;
        case Ligacao::Opcoes:
            static_cast<GrupoOpcoes*>(l.w)->setValor(v.toString());
            break;
        case Ligacao::ComboTexto: {
            auto* cb = static_cast<QComboBox*>(l.w);
            const int i = cb->findText(v.toString());
            // Text not in the list selects the first entry.
            cb->setCurrentIndex(i >= 0 ? i : 0);
            break;
        }
        case Ligacao::ComboChave: {
            auto* cb = static_cast<QComboBox*>(l.w);
            // A null key selects the first entry instead of searching for 0, which toInt would
            // give and which could match a real item.
            const int i = v.isNull() ? -1 : cb->findData(v.toInt());
            cb->setCurrentIndex(i >= 0 ? i : 0);
            break;
        }
        case Ligacao::ComboValor: {
            auto* cb = static_cast<QComboBox*>(l.w);
            const QString t = v.toString().trimmed();
            // Blank picks entry 0; otherwise the exact stored text is searched first.
            int i = t.isEmpty() ? 0 : cb->findData(t);
            bool numero = false;
            const int n = t.toInt(&numero);
            // Positions stored without their leading zero ("3" for "03").
            for (int k = 1; i < 0 && numero && k < cb->count(); ++k) {
                bool ok = false;
                if (cb->itemData(k).toString().toInt(&ok) == n && ok)
                    i = k;
            }
            cb->setCurrentIndex(i >= 0 ? i : 0);
            break;
        }
        }
        // Records what the control now shows; lerTela writes a column only when the control
        // differs from this.
        l.mostrado = estadoDoControle(l);
    }
    // The three price edits show one column, so all get the same text.
    const QString preco = DBEdit100000->text();
    edtG->setText(preco);
    edtPrecoVenda->setText(preco);
    DBText2->setText(textoDe(produto_, QStringLiteral("codprod")));
    // The sessions panel shows only when rdRevenda holds "T".
    pnlSessoes->setVisible(rdRevenda->valor() == u"T");
    // The vehicle tab follows the vehicle flag just loaded.
    PageControl2->setTabVisible(DadosVeiculo, cbVeiculo->isChecked());
    // The CST list follows the text of edtcst; an unknown code selects the first entry.
    const int iCst = cbCST->findData(edtcst->text().trimmed());
    cbCST->setCurrentIndex(iCst >= 0 ? iCst : 0);
    carregando = false;
}

// Works on a copy of produto_ and returns nothing at the first invalid field, after warning and
// focusing it, so produto_ never holds half-read values. Columns without a binding keep their
// loaded values.
std::optional<Produto> TfrmCadastroProdutos::lerTela()
{
    Produto p = produto_;
    for (const Ligacao& l : ligacoes_) {
        // Read-only bindings are never written back.
        if (l.tipo == Ligacao::Leitura)
            continue;
        const QString agora = estadoDoControle(l);
        if (agora == l.mostrado)
            continue;  // untouched: the stored value stays exactly as it was
        QVariant v;
        const QString t = agora.trimmed();
        switch (l.tipo) {
        case Ligacao::Texto:
            v = t;
            break;
        case Ligacao::Inteiro:
            // Blank becomes null; non-numeric text becomes 0 through toInt.
            v = t.isEmpty() ? QVariant() : QVariant(t.toInt());
            break;
        case Ligacao::Numero:
            if (!t.isEmpty()) {
                const auto n = LerNumero(t);
                if (!n) {
                    // Too many digits for any column reads as a number all the same.
                    ctx.prompter.warning(PareceNumero(t) ? MensagemNumeroGrande(l.rotulo)
                                                         : QStringLiteral("O valor informado em \"%1\" não é um número válido.")
                                                               .arg(l.rotulo),
                                         kAtencao);
                    l.w->setFocus();
                    return std::nullopt;
                }
                // Precisions are read once and cached; if the read fails the cache stays empty and
                // the next numeric field tries again.
                if (precisoes_.isEmpty()) {
                    try {
                        precisoes_ = store_.precisoes();
                    } catch (const DbError&) {
                        // without the catalogue the usual (15,4) is checked
                    }
                }
                // Looked up by the lowercase column name; a column missing from the catalogue is
                // checked as (15,4).
                const auto [precisao, escala] = precisoes_.value(l.coluna.toLower(), {15, 4});
                if (!CabeNaColuna(*n, precisao, escala)) {
                    ctx.prompter.warning(MensagemNumeroGrande(l.rotulo), kAtencao);
                    l.w->setFocus();
                    return std::nullopt;
                }
                // Stored as the decimal's text.
                v = n->toString();
            }
            break;
        case Ligacao::Data: {
            // Strips the date mask: a field holding only "__/__/____" counts as blank and stores
            // null.
            const QString digitos = QString(t).remove(u'/').remove(u'_').trimmed();
            if (!digitos.isEmpty()) {
                const auto d = LerData(t);
                if (!d) {
                    ctx.prompter.warning(QStringLiteral("A data informada em \"%1\" não existe.").arg(l.rotulo), kAtencao);
                    l.w->setFocus();
                    return std::nullopt;
                }
                v = *d;
            }
            break;
        }
        case Ligacao::Flag:
            // Checkbox state "1" maps to "S", anything else to "N".
            v = agora == u"1" ? QStringLiteral("S") : QStringLiteral("N");
            break;
        case Ligacao::TrueFalse:
            // Stored as the words "True" and "False".
            v = agora == u"1" ? QStringLiteral("True") : QStringLiteral("False");
            break;
        case Ligacao::Opcoes:
        case Ligacao::ComboTexto:
            // An empty choice stores null, not an empty string.
            v = agora.isEmpty() ? QVariant() : QVariant(agora);
            break;
        case Ligacao::ComboChave:
            v = agora.isEmpty() ? QVariant() : QVariant(agora.toInt());
            break;
        case Ligacao::ComboValor:
            v = agora.isEmpty() ? QVariant() : QVariant(agora);
            break;
        case Ligacao::Leitura:
            break;
        }
        // Only changed, readable bindings reach this point.
        definirCi(p, l.coluna, v);
    }
    return p;
}

void TfrmCadastroProdutos::sincronizarPreco(QLineEdit* origem)
{
    // "Preço Venda:", "Tamanho G:" and "Preço Venda (NORMAL):" are one column.
    for (QLineEdit* e : {DBEdit100000, edtG, edtPrecoVenda})
        if (e != origem)
            e->setText(origem->text());
}

void TfrmCadastroProdutos::limparLookups()
{
    DBText6->clear();
    dbtxtsecao->clear();
    lblPerfil->clear();
    // The found flags are reset with the texts, so a product shown next starts from not found.
    ncmEncontrado_ = false;
    modeloEncontrado_ = false;
    for (QLineEdit* e : {edtNomeNCM, edtCEST, edtgenero})
        e->clear();
    lblCFOPVenda->clear();
    lblGrade->clear();
}

void TfrmCadastroProdutos::carregarLookups()
{
    // Clears first, so a lookup that finds nothing leaves its field blank. Each code is read as
    // text and converted with toInt, so a blank code looks up 0. Database errors are not caught
    // here; AbrirProduto and btnCancelarClick catch DbError.
    limparLookups();
    const Row s = store_.secao(textoDe(produto_, QStringLiteral("codsecao")).toInt());
    DBText6->setText(s.isEmpty() ? QString() : s.text(u"secao"));
    const Row m = store_.modelo(textoDe(produto_, QStringLiteral("CodModelo")).toInt());
    modeloEncontrado_ = !m.isEmpty();
    dbtxtsecao->setText(m.isEmpty() ? QString() : m.text(u"Modelo"));
    const Row pf = store_.perfil(textoDe(produto_, QStringLiteral("perfilprod")).toInt());
    lblPerfil->setText(pf.isEmpty() ? QString() : pf.text(u"nome"));
    const QString codNcm = textoDe(produto_, QStringLiteral("NomenclaturaMercosul")).trimmed();
    // A blank NCM is not looked up at all and leaves ncmEncontrado_ false.
    if (!codNcm.isEmpty()) {
        const Row n = store_.ncm(codNcm);
        ncmEncontrado_ = !n.isEmpty();
        if (ncmEncontrado_) {
            findChild<QLineEdit*>(QStringLiteral("edtNomeNCM"))->setText(n.text(u"NomeNCM"));
            findChild<QLineEdit*>(QStringLiteral("edtCEST"))->setText(n.text(u"CEST"));
        }
    }
    const Row gen = store_.genero(textoDe(produto_, QStringLiteral("codgenero")).toInt());
    edtgenero->setText(gen.isEmpty() ? QString() : gen.text(u"genero"));
    const Row cfop = store_.cfopVenda(textoDe(produto_, QStringLiteral("CFOPVenda")).toInt());
    lblCFOPVenda->setText(cfop.isEmpty() ? QString() : cfop.text(u"descricao"));
    const Row grade = store_.grade(textoDe(produto_, QStringLiteral("codgrade")).toInt());
    lblGrade->setText(grade.isEmpty() ? QString() : grade.text(u"Grade"));
}

void TfrmCadastroProdutos::mostrarFoto()
{
    const QString foto = textoDe(produto_, QStringLiteral("foto")).trimmed();
    const QString pasta = ctx.settings.rootPath(ctx.parametro(QStringLiteral("fotos")));
    const QString arquivo = QDir(pasta).filePath(foto);
    QPixmap px;
    // Shows the photo only when the name is not blank, the file exists under the photo folder and
    // loads; anything else hides the image.
    if (!foto.isEmpty() && QFileInfo(arquivo).isFile() && px.load(arquivo)) {
        // Scales to at least 200×150, keeping the aspect ratio.
        imgFoto->setPixmap(px.scaled(imgFoto->size().expandedTo(QSize(200, 150)), Qt::KeepAspectRatio,
                                     Qt::SmoothTransformation));
        imgFoto->setVisible(true);
    } else {
        imgFoto->clear();
        imgFoto->setVisible(false);
    }
}

void TfrmCadastroProdutos::AbrirProduto(int codprod)
{
    // Cancel is enabled only while editing, so any unsaved change is discarded before another
    // product is loaded.
    if (btnCancelar->isEnabled())
        btnCancelarClick();
    try {
        produto_ = store_.produto(codprod);
        // An empty result means the row is gone; the list is refreshed so it stops offering it.
        if (produto_.isEmpty()) {
            ctx.prompter.warning(QStringLiteral("Este produto não existe mais no cadastro."), kAtencao);
            AtualizaLista();
            return;
        }
        carregarLookups();
        // Set before aplicarEstado so the session buttons are enabled for this stored product.
        produtoGravado_ = true;
        mostrarProduto();
        carregarSessoes();
        carregarHistoricoPrecos();
        mostrarFoto();
        PageControl1->setCurrentIndex(1);
        // Editing is allowed unless the vehicle check below clears it; aplicarEstado then disables
        // Alterar.
        podeEditar_ = true;
        btnAlterar->setFocus();
        if (textoDe(produto_, QStringLiteral("Veiculo")) == u"S" && store_.veiculoVendido(codprod)) {
            ctx.prompter.warning(QStringLiteral("Este produto é um veículo novo e para ele já foi emitida uma nota de saída. "
                                                "Não posso autorizar a modificação"),
                                 kAtencao);
            podeEditar_ = false;
        }
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O produto não pôde ser aberto."), e);
        // On a database error the state is not reapplied.
        return;
    }
    aplicarEstado(Estado::Navegando);
}

// ------------------------------------------------------------------ states

void TfrmCadastroProdutos::habilitarCampos(bool on)
{
    for (QWidget* w : entradas_)
        w->setEnabled(on);
    // The size price edits open only while editing and when DBCheckBox5 is checked.
    const bool pizza = on && DBCheckBox5->isChecked();
    for (QLineEdit* e : {edtP, edtM, edtG, edtGG})
        e->setEnabled(pizza);
}

void TfrmCadastroProdutos::aplicarEstado(Estado e)
{
    estado_ = e;
    // Both Inserindo and Editando count as editing.
    const bool editando = e != Estado::Navegando;
    btnNovo->setEnabled(!editando);
    btnAlterar->setEnabled(!editando && podeEditar_);
    btnSalvar->setEnabled(editando);
    btnCancelar->setEnabled(editando);
    // Delete is offered only for a stored product being edited, not for a new one.
    btnExcluir->setEnabled(e == Estado::Editando);
    // The window cannot be left while a record is being edited.
    btnSair->setEnabled(!editando);
    btnGerar->setEnabled(editando);
    btnFoto->setEnabled(editando);
    habilitarCampos(editando);
    // Sessions belong to a stored product: a new one has no code of its own yet.
    for (QWidget* w : {static_cast<QWidget*>(btnInserirSessao), static_cast<QWidget*>(btnEditarSessao),
                       static_cast<QWidget*>(btnExcluirSessao), static_cast<QWidget*>(edtQtSessao),
                       static_cast<QWidget*>(edtPrSessao)})
        w->setEnabled(produtoGravado_);
    // Saving a session also needs one to be in edit.
    btnSalvarSessao->setEnabled(produtoGravado_ && sessaoEmEdicao_.has_value());
}

void TfrmCadastroProdutos::btnNovoClick()
{
    try {
        // Defaults first, then the next free code from the store.
        produto_ = catalogo::ValoresNovoProduto(QDate::currentDate());
        produto_.insert(QStringLiteral("codprod"), store_.proximoCodigo());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O novo produto não pôde ser iniciado."), e);
        return;
    }
    // A new product has no stored code yet, so the session controls stay disabled.
    produtoGravado_ = false;
    sessaoEmEdicao_.reset();
    limparLookups();
    mostrarProduto();
    // Session rows of the previous product are removed.
    qrySessoes->removeRows(0, qrySessoes->rowCount());
    mostrarFoto();
    aplicarEstado(Estado::Inserindo);
    PageControl1->setCurrentIndex(1);
    edtDescricao->setFocus();
}

void TfrmCadastroProdutos::btnAlterarClick()
{
    if (produto_.isEmpty())
        return;
    lido_ = produto_;  // what "Salvar" compares with: only changed columns are written
    aplicarEstado(Estado::Editando);
    PageControl1->setCurrentIndex(1);
    // A blank unit is shown and set as "UN"; produto_ changes after lido_ was copied, so this
    // counts as a change when saving.
    if (DBText24->text().trimmed().isEmpty())
        DBText24->setText(QStringLiteral("UN"));
    if (textoDe(produto_, QStringLiteral("und")).trimmed().isEmpty())
        definirCi(produto_, QStringLiteral("und"), QStringLiteral("UN"));
    edtDescricao->setFocus();
}

// Tags are the printing screens' work: they get the product on screen by name.
void TfrmCadastroProdutos::btnEtiquetasClick()
{
    // Needs a product that is already stored and not being inserted.
    if (produto_.isEmpty() || !produtoGravado_ || estado_ == Estado::Inserindo) {
        ctx.prompter.warning(QStringLiteral("Abra um produto gravado para imprimir suas etiquetas."), kAtencao);
        return;
    }
    // The tag screen is opened with this form as parent and reads the code from this property.
    setProperty("codprod", textoDe(produto_, QStringLiteral("codprod")).toLongLong());
    ctx.screens.open(QStringLiteral("TfrmEtiquetas"), ctx, this);
}

void TfrmCadastroProdutos::btnCancelarClick()
{
    const bool eraNovo = estado_ == Estado::Inserindo;
    sessaoEmEdicao_.reset();
    // After a cancel, Alterar stays disabled until a product is opened again through AbrirProduto.
    podeEditar_ = false;
    if (eraNovo) {
        // A new product is dropped entirely; mostrarProduto then fills every control from an empty
        // map.
        produto_.clear();
        produtoGravado_ = false;
        limparLookups();
        mostrarProduto();
        mostrarFoto();
    } else {
        try {
            // A stored product is reread, so edits made on screen are lost; if the read fails, the
            // copy in memory is shown instead.
            produto_ = store_.produto(textoDe(produto_, QStringLiteral("codprod")).toInt());
            carregarLookups();
        } catch (const DbError& e) {
            ctx.prompter.dbError(QStringLiteral("O produto não pôde ser lido de novo."), e);
        }
        mostrarProduto();
        mostrarFoto();
    }
    aplicarEstado(Estado::Navegando);
}

void TfrmCadastroProdutos::btnSairClick()
{
    accept();
}

void TfrmCadastroProdutos::destacar(QWidget* w)
{
    QPalette p = w->palette();
    // Only the Base colour changes, so text and other roles keep their colours.
    p.setColor(QPalette::Base, kAqua);
    w->setPalette(p);
}

void TfrmCadastroProdutos::MostrarPagina(Pagina p)
{
    PageControl1->setCurrentIndex(1);
    // A hidden subpage, such as the vehicle tab of a non-vehicle, is not selected; the details
    // page still opens.
    if (PageControl2->isTabVisible(p))
        PageControl2->setCurrentIndex(p);
}
