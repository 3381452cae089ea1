// Saving and deleting a product, the field steps of the record, the photo and the treatment sessions.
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

// ------------------------------------------------------------------ saving

bool TfrmCadastroProdutos::gravar(Produto& p)
{
    // The flag is written into p itself, so it goes to the store with the rest of the record on
    // both insert and update. definirCi overwrites a key spelled with other letter case rather
    // than adding a second one.
    definirCi(p, QStringLiteral("importadopdv"), QStringLiteral("N"));  // to be sent again to the tills
    try {
        // estado_ chooses the call. Inserindo inserts p, and any other state updates it, passing
        // lido_ along with the session's numeric user code and login.
        if (estado_ == Estado::Inserindo)
            store_.inserir(p);
        else
            store_.atualizar(p, lido_, ctx.sessao.codusur.toInt(), ctx.sessao.login);
        // True is returned only once the store call has finished, which lets btnSalvarClick reload
        // the saved row. Every catch path below returns false instead.
        return true;
    } catch (const DbError& e) {
        // Another workstation stored the same barcode or reference meanwhile.
        if (e.isDuplicateKey() && e.message().contains(QStringLiteral("ean13"), Qt::CaseInsensitive)) {
            ctx.prompter.warning(QStringLiteral("Já existe esse Código de Barras para outro produto."), kAtencao);
            btnSalvar->setEnabled(false);
        } else if (e.isDuplicateKey() && e.message().contains(QStringLiteral("referencia"), Qt::CaseInsensitive)) {
            ctx.prompter.warning(QStringLiteral("Já existe essa referência para outro produto."), kAtencao);
            btnSalvar->setEnabled(false);
        } else if (e.isDuplicateKey() && e.message().contains(QStringLiteral("twchassi"), Qt::CaseInsensitive)) {
            ctx.prompter.warning(QStringLiteral("Já existe esse Chassi para outro produto."), kAtencao);
            btnSalvar->setEnabled(false);
        } else if (e.isDuplicateKey() && e.message().contains(QStringLiteral("twnmotor"), Qt::CaseInsensitive)) {
            ctx.prompter.warning(QStringLiteral("Já existe esse Número de Motor para outro produto."), kAtencao);
            btnSalvar->setEnabled(false);
        } else {
            // Any other database error is reported as it is and leaves Salvar enabled. This
            // includes a duplicate key on a column not listed above.
            ctx.prompter.dbError(QStringLiteral("O produto não foi gravado."), e);
        }
        return false;
    }
}

// Checks run in a fixed order and stop at the first failure. A failure shows a message, usually
// switches to the page holding the field, and returns false. True means p may be handed to gravar.
bool TfrmCadastroProdutos::conferir(const Produto& p)
{
    // The NCM is offered, not demanded. Answering no lets the remaining checks run and the save go
    // on without it.
    if (!ncmEncontrado_ && ctx.prompter.ask(QStringLiteral("A Nomenclatura do Mercosul não foi informada. Deseja informar agora?"),
                                            kAtencao)) {
        MostrarPagina(DadosNCM);
        edtNomenclaturaMercosul->setFocus();
        // Running the field's exit step starts its usual lookup straight away, so the user can
        // pick a code at once.
        edtNomenclaturaMercosulExit();
        return false;
    }
    // The vehicle checks apply only when p's Veiculo value is exactly "S". They come after the NCM
    // question and before the fiscal checks.
    if (textoDe(p, QStringLiteral("Veiculo")) == u"S") {
        if (const auto erro = catalogo::ValidarVeiculo(p)) {
            ctx.prompter.warning(*erro, kAtencao);
            MostrarPagina(DadosVeiculo);
            return false;
        }
        // modeloEncontrado_ is set only by edtCodModeloExit. A code typed but never looked up, or
        // one that matched no model, fails here even when the box is not blank.
        if (catalogo::CodigoVazio(edtCodModelo->text()) || !modeloEncontrado_) {
            ctx.prompter.warning(QStringLiteral("Por favor, informe um modelo."), kAtencao);
            return false;
        }
    }
    // The Natureza da Receita code 999 is refused only while the VerPisCofins parameter is on.
    // Surrounding blanks are trimmed first, so " 999 " is refused too.
    if (ctx.parametroS(QStringLiteral("VerPisCofins")) && textoDe(p, QStringLiteral("NatReceita")).trimmed() == u"999") {
        ctx.prompter.warning(QStringLiteral("Verifique a Natureza da Receita antes."), kAtencao);
        MostrarPagina(DadosFiscais);
        destacar(findChild<QLineEdit*>(QStringLiteral("edtNatReceita")));
        return false;
    }
    if (textoDe(p, QStringLiteral("descricao")).trimmed().isEmpty() || catalogo::CodigoVazio(edtSecao->text())) {
        // Unlike the other checks, this one selects index 1 of PageControl1 directly instead of
        // going through MostrarPagina.
        PageControl1->setCurrentIndex(1);
        ctx.prompter.error(QStringLiteral("Existem campos que não foram preenchidos, por favor, confira os campos em destaques."),
                           kAtencao, QString());
        edtDescricao->setFocus();
        destacar(edtDescricao);
        destacar(edtSecao);
        return false;
    }
    // The exit checks may have been skipped (a click straight on "Salvar").
    if (!checarUnico(CampoUnico::Ean13, edtEan13, QStringLiteral("Já existe esse Código de Barras para outro produto."), true))
        return false;
    // afetaSalvar is true, so a duplicate found here also disables Salvar until the field changes.
    // Because of ||, the motor number is looked up only when the chassis is free.
    if (!checarUnico(CampoUnico::Chassi, edtTWchassi, QStringLiteral("Já existe esse Chassi para outro produto."), true)
        || !checarUnico(CampoUnico::Motor, edtTWnMotor, QStringLiteral("Já existe esse Número de Motor para outro produto."),
                        true))
        return false;
    // The company's cnpj, when its row has one, selects the installation switch that turns the
    // reference check off. edtReferenciaExit makes the same test.
    const QString cnpj = ctx.empresa.has(u"cnpj") ? ctx.empresa.text(u"cnpj") : QString();
    // With the switch on, the reference is never queried and conferir succeeds at this point.
    return ctx.settings.firmHas(kFirmaSemChecarReferencia, cnpj)
        || checarUnico(CampoUnico::Referencia, edtReferencia, QStringLiteral("Já existe essa referência para outro produto."), true);
}

// The stored row is read back so the screen shows what the database now holds. The lookup captions
// and the price history that depend on it are refreshed from that row.
void TfrmCadastroProdutos::recarregarGravado(int codprod)
{
    try {
        produto_ = store_.produto(codprod);
        // produtoGravado_ gates carregarSessoes and carregarHistoricoPrecos. Both show nothing
        // while it is false.
        produtoGravado_ = !produto_.isEmpty();
        carregarLookups();
        carregarHistoricoPrecos();  // the prices just saved are in it
    } catch (const DbError& e) {
        // If the read throws, produto_ keeps the row it held before, so the emptiness test below
        // runs on that older row.
        ctx.prompter.dbError(QStringLiteral("O produto foi gravado, mas não pôde ser lido de novo."), e);
    }
    // An update of a row that another workstation deleted meanwhile stores nothing.
    if (produto_.isEmpty())
        ctx.prompter.warning(QStringLiteral("Este produto não existe mais no cadastro."), kAtencao);
}

void TfrmCadastroProdutos::btnSalvarClick()
{
    // A disabled Salvar blocks saving even when this handler is reached some other way, for
    // example after a duplicate key disabled the button.
    if (estado_ == Estado::Navegando || !btnSalvar->isEnabled())
        return;
    std::optional<Produto> p = lerTela();
    // lerTela, conferir and gravar run in that order, and the first one that fails ends the click.
    // The form then stays in its editing state with the user's input in place.
    if (!p || !conferir(*p) || !gravar(*p))
        return;
    // The code reloaded is whatever codprod p holds once gravar has returned. p reaches gravar by
    // reference.
    recarregarGravado(textoDe(*p, QStringLiteral("codprod")).toInt());
    // With editing switched off, the reloaded row is shown, the form returns to browsing, and the
    // list is rebuilt so it shows the saved values.
    podeEditar_ = false;
    mostrarProduto();
    aplicarEstado(Estado::Navegando);
    AtualizaLista();
}

// ------------------------------------------------------------------ deleting

void TfrmCadastroProdutos::btnExcluirClick()
{
    // Deleting works only while an existing product is being edited. In browsing or inserting
    // state the click does nothing.
    if (estado_ != Estado::Editando)
        return;
    // The code comes from produto_, the row read from the database, and not from any screen field.
    const int cod = textoDe(produto_, QStringLiteral("codprod")).toInt();
    if (!ctx.prompter.ask(QStringLiteral("Tem certeza de que quer excluir esse produto?"), kAtencao)) {
        // Declining also cancels the edit before the notice, so the form leaves the editing state.
        btnCancelarClick();
        ctx.prompter.info(QStringLiteral("Processo abortado com sucesso."));
        return;
    }
    UsoProduto uso;
    try {
        // excluir reports where the product is still in use. Only UsoProduto::Nenhum means the row
        // was removed and the form may be cleared.
        uso = store_.excluir(cod);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O produto não foi excluído."), e);
        return;
    }
    if (uso != UsoProduto::Nenhum) {
        // Any usage other than Pedido, NotaSaida or Estoque falls through to the last branch and
        // is described as an incoming invoice.
        const QString onde = uso == UsoProduto::Pedido      ? QStringLiteral("em algum pedido")
                             : uso == UsoProduto::NotaSaida ? QStringLiteral("em alguma nota fiscal de saída")
                             : uso == UsoProduto::Estoque   ? QStringLiteral("em algum movimento de estoque")
                                                            : QStringLiteral("em alguma nota fiscal de entrada");
        ctx.prompter.warning(
            QStringLiteral("Não será possível excluir este produto por conta de ele estar presente %1.").arg(onde), kAtencao);
        // Excluir stays disabled for this product, so the same refusal cannot be asked for again.
        btnExcluir->setEnabled(false);
        return;
    }
    // Everything tied to the removed row is reset before the list is refreshed without it: the
    // record, the saved flag, the lookup captions, the fields, the photo and the sessions grid.
    produto_.clear();
    produtoGravado_ = false;
    podeEditar_ = false;
    limparLookups();
    mostrarProduto();
    mostrarFoto();
    qrySessoes->removeRows(0, qrySessoes->rowCount());
    aplicarEstado(Estado::Navegando);
    AtualizaLista();
    ctx.prompter.info(QStringLiteral("Produto excluído com sucesso."));
}

// ------------------------------------------------------------------ field steps

std::optional<int> TfrmCadastroProdutos::codigoAtual() const
{
    // While editing, the product's own code is returned so that the uniqueness queries can leave
    // its own row out. A new product has no row to leave out.
    if (estado_ != Estado::Editando)
        return std::nullopt;  // a new product is not in the table yet
    return textoDe(produto_, QStringLiteral("codprod")).toInt();
}

// Returns true when the field is blank or no other product holds its value. Returns false on a
// duplicate or a failed query. The warning text comes from the caller.
bool TfrmCadastroProdutos::checarUnico(CampoUnico campo, QLineEdit* edt, const QString& mensagem, bool afetaSalvar)
{
    // A blank code is never queried, so any number of products may leave the barcode, reference,
    // chassis or motor empty.
    if (catalogo::CodigoVazio(edt->text()))
        return true;
    bool existe = false;
    try {
        existe = store_.existeOutro(campo, edt->text(), codigoAtual());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A verificação do código não pôde ser feita."), e);
        // A failed query counts as not unique, so conferir refuses to save, but Salvar is left as
        // it was.
        return false;
    }
    if (existe)
        ctx.prompter.warning(mensagem, kAtencao);
    // While browsing, Salvar is left alone. A false afetaSalvar turns a duplicate into a warning
    // only.
    if (afetaSalvar && estado_ != Estado::Navegando)
        btnSalvar->setEnabled(!existe);
    return !existe;
}

void TfrmCadastroProdutos::edtEan13Exit()
{
    checarUnico(CampoUnico::Ean13, edtEan13, QStringLiteral("Já existe esse Código de Barras para outro produto."), true);
}

void TfrmCadastroProdutos::edtDunExit()
{
    // Passing false means a duplicate manufacturer code warns but never disables Salvar. conferir
    // does not check this field again.
    checarUnico(CampoUnico::CodFabricante, edtDun, QStringLiteral("Já existe esse Código do Fabricante para outro produto."),
                false);
}

void TfrmCadastroProdutos::edtReferenciaExit()
{
    const QString cnpj = ctx.empresa.has(u"cnpj") ? ctx.empresa.text(u"cnpj") : QString();
    // This is the same installation switch that conferir tests. With it on, leaving the field
    // checks nothing.
    if (ctx.settings.firmHas(kFirmaSemChecarReferencia, cnpj))
        return;
    checarUnico(CampoUnico::Referencia, edtReferencia, QStringLiteral("Já existe essa referência para outro produto."), true);
}

void TfrmCadastroProdutos::edtSecaoExit()
{
    // A blank section becomes "0" before the lookup, so the box is never left empty after the user
    // leaves it.
    if (edtSecao->text().trimmed().isEmpty())
        edtSecao->setText(QStringLiteral("0"));
    Row s;
    try {
        s = store_.secao(edtSecao->text().toInt());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A seção não pôde ser lida."), e);
        return;
    }
    // The caption is cleared when no section matches, so an earlier name never stays beside a code
    // it does not belong to.
    DBText6->setText(s.isEmpty() ? QString() : s.text(u"secao"));
    if (s.isEmpty() && ctx.prompter.ask(QStringLiteral("Não foi encontrada essa seção. Deseja procurar em uma lista?"), kAtencao))
        btnProcuraDepartamentoProdutoClick();
}

void TfrmCadastroProdutos::btnProcuraDepartamentoProdutoClick()
{
    // The dialog hands back the chosen code. Writing it and running edtSecaoExit again validates
    // it and fills the caption; a code that is still not found asks once more.
    TfrmPesquisaDepartamento dlg(ctx, [this](int codigo) {
        edtSecao->setText(QString::number(codigo));
        edtSecaoExit();
    }, this);
    ctx.screens.exec(dlg);
}

void TfrmCadastroProdutos::edtCodModeloExit()
{
    // As with the section, a blank model code becomes "0" before it is looked up.
    if (edtCodModelo->text().trimmed().isEmpty())
        edtCodModelo->setText(QStringLiteral("0"));
    Row m;
    try {
        m = store_.modelo(edtCodModelo->text().toInt());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O modelo não pôde ser lido."), e);
        return;
    }
    // conferir tests this flag for vehicles, so it is set from every lookup result, whether found
    // or not.
    modeloEncontrado_ = !m.isEmpty();
    dbtxtsecao->setText(m.isEmpty() ? QString() : m.text(u"Modelo"));
    // Unlike the section and the production profile, a missing model opens the search list without
    // asking first.
    if (m.isEmpty()) {
        TfrmProcModelo dlg(ctx, [this](int codigo) {
            edtCodModelo->setText(QString::number(codigo));
            // The chosen code goes back through edtCodModeloExit, which sets modeloEncontrado_ and
            // the caption for it.
            edtCodModeloExit();
        }, this);
        ctx.screens.exec(dlg);
    }
}

void TfrmCadastroProdutos::edtPerfilProdExit()
{
    // A blank profile becomes "0" before the lookup, as the section does.
    if (edtPerfilProd->text().trimmed().isEmpty())
        edtPerfilProd->setText(QStringLiteral("0"));
    Row r;
    try {
        r = store_.perfil(edtPerfilProd->text().toInt());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O perfil de produção não pôde ser lido."), e);
        return;
    }
    lblPerfil->setText(r.isEmpty() ? QString() : r.text(u"nome"));
    // This is the same ask-then-search pattern as the section. Declining leaves the code in place
    // with an empty caption.
    if (r.isEmpty() && ctx.prompter.ask(QStringLiteral("Roteiro não encontrado! Deseja pesquisar em uma lista?"), kAtencao))
        btnProcuraPerfilClick();
}

void TfrmCadastroProdutos::btnProcuraPerfilClick()
{
    TfrmPesquiPerfilProducao dlg(ctx, [this](int codigo) {
        edtPerfilProd->setText(QString::number(codigo));
        edtPerfilProdExit();
    }, this);
    ctx.screens.exec(dlg);
}

void TfrmCadastroProdutos::edtQtMinVendaExit()
{
    // Filling in "0" keeps the minimum sale quantity from being left blank.
    if (edtQtMinVenda->text().trimmed().isEmpty())
        edtQtMinVenda->setText(QStringLiteral("0"));
}

void TfrmCadastroProdutos::btnGerarClick()
{
    QString maior;
    try {
        // The store supplies the text that GerarEan turns into the new barcode. If that read
        // fails, the field is left untouched.
        maior = store_.maiorEanCurtoMaisUm();
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O código de barras não pôde ser gerado."), e);
        return;
    }
    edtEan13->setText(catalogo::GerarEan(maior));
    // The exit check runs at once, so Salvar is disabled if the generated code already belongs to
    // another product.
    edtEan13Exit();
}

void TfrmCadastroProdutos::rdRevendaClick()
{
    // Only the option "T" marks a treatment. The sessions panel lives on the pricing page, so that
    // page is brought forward when the panel appears.
    const bool tratamento = rdRevenda->valor() == u"T";
    pnlSessoes->setVisible(tratamento);
    // Sessions are reloaded on every click, including when the panel is being hidden.
    carregarSessoes();
    if (tratamento)
        MostrarPagina(Precificacao);
}

void TfrmCadastroProdutos::cbVeiculoClick()
{
    // The vehicle tab's visibility follows the checkbox. Its fields keep their values while the
    // tab is hidden.
    PageControl2->setTabVisible(DadosVeiculo, cbVeiculo->isChecked());
}

void TfrmCadastroProdutos::DBCheckBox5Click()
{
    // The four size prices can be edited only while the form is not browsing and the box is
    // ticked. Ticking it while browsing leaves them disabled.
    const bool on = estado_ != Estado::Navegando && DBCheckBox5->isChecked();
    for (QLineEdit* e : {edtP, edtM, edtG, edtGG})
        e->setEnabled(on);
}

// ------------------------------------------------------------------ photo

void TfrmCadastroProdutos::btnFotoClick()
{
    QString fotos;
    try {
        // The photo folder comes from the parameters row of the session's company. A missing row
        // leaves the folder name empty.
        const Row par = store_.parametros(ctx.sessao.codempresa.toInt());
        fotos = par.isEmpty() ? QString() : par.text(u"fotos");
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Os parâmetros não puderam ser lidos."), e);
        return;
    }
    // A blank parameter is never resolved to a path, so the check below fails at once.
    const QString pasta = fotos.trimmed().isEmpty() ? QString() : ctx.settings.rootPath(fotos);
    // The folder is created when it does not exist yet. The final isDir makes sure the path really
    // names a folder before any file is copied into it.
    if (pasta.isEmpty() || (!QFileInfo(pasta).isDir() && !QDir().mkpath(pasta)) || !QFileInfo(pasta).isDir()) {
        ctx.prompter.warning(QStringLiteral("Por favor, verifique se o caminho está correto e resolva antes de presseguir\n")
                                 + QDir::toNativeSeparators(pasta.isEmpty() ? fotos : pasta),
                             kAtencao);
        return;
    }
    const QString escolhido = ctx.prompter.openFile(QStringLiteral("Foto do Produto"), QString(),
                                                    QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp *.gif);;Todos (*)"));
    if (escolhido.isEmpty())
        return;
    const QString nome = QFileInfo(escolhido).fileName();  // only the name: the folder is the parameter's
    const QString destino = QDir(pasta).filePath(nome);
    // An existing file of the same name is never overwritten, so two products cannot replace each
    // other's picture by choosing files with equal names.
    if (QFileInfo::exists(destino)) {
        ctx.prompter.warning(QStringLiteral("Esta imagem de ficha já existe no programa."), kAtencao);
        return;
    }
    if (!QFile::copy(escolhido, destino)) {
        ctx.prompter.error(QStringLiteral("Esta foto já existe."), QStringLiteral("Atenção!"), QString());
        return;
    }
    // Only the bare file name is stored in the foto value of produto_, matched case-insensitively.
    // mostrarFoto then redraws the picture.
    definirCi(produto_, QStringLiteral("foto"), nome);
    mostrarFoto();
}

// ------------------------------------------------------------------ sessions

void TfrmCadastroProdutos::carregarSessoes()
{
    // The grid is emptied first, so an unsaved product or a failed read never shows the previous
    // product's sessions.
    qrySessoes->removeRows(0, qrySessoes->rowCount());
    if (!produtoGravado_)
        return;
    Rows rows;
    try {
        rows = store_.sessoes(textoDe(produto_, QStringLiteral("codprod")).toInt());
    } catch (const DbError&) {
        return;  // the grid stays empty
    }
    for (const Row& r : rows) {
        auto* qt = new QStandardItem(r.text(u"QtSessao"));
        // The first cell carries the session's CodSessao under Qt::UserRole. Editing and deleting
        // read the id back from column 0, so that cell must stay first.
        qt->setData(int(r.integer(u"CodSessao")), Qt::UserRole);
        // The price is formatted with kMascaraValor, and btnEditarSessaoClick copies this same
        // text back into the price box.
        qrySessoes->appendRow({qt, new QStandardItem(FormatFloat(kMascaraValor, r.decimal(u"PrSessao"))),
                               new QStandardItem(r.text(u"Usuario"))});
    }
}

void TfrmCadastroProdutos::btnInserirSessaoClick()
{
    if (!produtoGravado_)
        return;
    // In sessaoEmEdicao_, 0 marks a new session, while an empty optional means nothing is pending
    // and btnSalvarSessaoClick does nothing.
    sessaoEmEdicao_ = 0;
    edtQtSessao->clear();
    edtPrSessao->clear();
    btnSalvarSessao->setEnabled(true);
    edtQtSessao->setFocus();
}

void TfrmCadastroProdutos::btnEditarSessaoClick()
{
    const QModelIndex i = gridSessoes->currentIndex();
    if (qrySessoes->rowCount() == 0 || !i.isValid())
        return;
    // The id comes from the row's first cell, so the next save updates that session instead of
    // adding one.
    sessaoEmEdicao_ = qrySessoes->item(i.row(), 0)->data(Qt::UserRole).toInt();
    edtQtSessao->setText(qrySessoes->item(i.row(), 0)->text());
    edtPrSessao->setText(qrySessoes->item(i.row(), 1)->text());
    btnSalvarSessao->setEnabled(true);
    edtQtSessao->setFocus();
}

void TfrmCadastroProdutos::btnSalvarSessaoClick()
{
    // A save needs a pending insert or edit, and a stored product, because a new session is tied
    // to the product's code.
    if (!sessaoEmEdicao_ || !produtoGravado_)
        return;
    bool ok = false;
    const int qt = edtQtSessao->text().trimmed().toInt(&ok);
    const auto preco = LerNumero(edtPrSessao->text().trimmed());
    // The quantity must be a whole number above zero, so "0" or a blank box is refused. The
    // validator already limits it to six digits.
    if (!ok || qt <= 0) {
        ctx.prompter.warning(QStringLiteral("O valor informado em \"Qtde. Sessões\" não é um número válido."), kAtencao);
        return;
    }
    if (!preco) {
        ctx.prompter.warning(QStringLiteral("O valor informado em \"Preço\" não é um número válido."), kAtencao);
        return;
    }
    try {
        // An id of 0 inserts under the current product with the session's user code and login. Any
        // other id updates only that session's quantity and price.
        if (*sessaoEmEdicao_ == 0)
            store_.inserirSessao(textoDe(produto_, QStringLiteral("codprod")).toInt(), qt, *preco,
                                 ctx.sessao.codusur.toInt(), ctx.sessao.login);
        else
            store_.atualizarSessao(*sessaoEmEdicao_, qt, *preco);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A sessão não foi gravada."), e);
        return;
    }
    // The pending state is cleared only after success. After an error the user can correct the
    // values and save again.
    sessaoEmEdicao_.reset();
    btnSalvarSessao->setEnabled(false);
    edtQtSessao->clear();
    edtPrSessao->clear();
    carregarSessoes();
}

void TfrmCadastroProdutos::btnExcluirSessaoClick()
{
    const QModelIndex i = gridSessoes->currentIndex();
    if (qrySessoes->rowCount() == 0 || !i.isValid())
        return;
    try {
        // The session is removed without a question, using the id stored in the current row's
        // first cell.
        store_.excluirSessao(qrySessoes->item(i.row(), 0)->data(Qt::UserRole).toInt());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A sessão não foi excluída."), e);
        return;
    }
    // The grid is rebuilt from the database instead of dropping a single row.
    carregarSessoes();
}
