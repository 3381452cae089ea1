// The supplier register: construction, states, the list and the workflow
// (Novo, Editar, Salvar, Cancelar, Excluir). Field steps live in
// frmCadastroFornecedores_campos.cpp, the payables and the export in
// frmCadastroFornecedores_lancamentos.cpp.
#include "frmCadastroFornecedores_p.h"

#include "Formato.h"
#include "TextReport.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>

TfrmCadastroFornecedores::TfrmCadastroFornecedores(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Cadastro de Fornecedores"), parent), store_(context.db)
{
    setObjectName(QStringLiteral("TfrmCadastroFornecedores"));
    // By default the exported spreadsheet is opened with the desktop's program for it. When
    // nothing opens it, the user is told where the file was written, in the platform's own path
    // separators.
    abrirArquivo = [this](const QString& arquivo) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo)))
            ctx.prompter.info(QStringLiteral("A planilha foi gravada em %1.").arg(QDir::toNativeSeparators(arquivo)),
                              kAtencao);
    };
    // The table is mended and the street and district types normalised before anything reads
    // cadfornec. A database error here is only reported: the screen is still built and the window
    // still opens.
    try {
        store_.prepararTabela();
        store_.normalizarTipos();
        ficha_.larguras = Ficha::lerLarguras(ctx.db, QStringLiteral("cadfornec"));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível preparar o cadastro de fornecedores."), e);
    }
    montarTela();
    // Fields are switched off while browsing; their values must stay legible.
    QPalette pal = palette();
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(32, 32, 32));
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(236, 236, 236));
    setPalette(pal);
    ligarSinais();
    carregarLogradouros();
    habilitaCampos(false);
    // While browsing with no record, only Novo and Sair are on. Editar comes on once a supplier is
    // shown, through DBGrid1DblClick or voltarAoRepouso.
    botoes(true, false, false, false, false, true, false);
    PageControl2->setCurrentIndex(0);
    PageControl1->setCurrentWidget(tsListagem);
    // The list is filled at opening with the empty search text, under the filter the combo starts
    // on.
    AtualizaLista();
    edtProcura->setFocus();
}

TfrmCadastroFornecedores::~TfrmCadastroFornecedores() = default;

// ---------------------------------------------------------------- state

void TfrmCadastroFornecedores::habilitaCampos(bool on) { ficha_.habilitar(on); }

// Each flag drives the button of the same position, and transf drives btnTransfCliente. Every
// state of the workflow sets all seven at once, so no button keeps a state from an earlier mode.
void TfrmCadastroFornecedores::botoes(bool novo, bool editar, bool salvar, bool cancelar, bool excluir, bool sair,
                                      bool transf)
{
    btnNovo->setEnabled(novo);
    btnAlterar->setEnabled(editar);
    btnSalvar->setEnabled(salvar);
    btnCancelar->setEnabled(cancelar);
    btnExcluir->setEnabled(excluir);
    btnSair->setEnabled(sair);
    btnTransfCliente->setEnabled(transf);
}

void TfrmCadastroFornecedores::carregarLogradouros()
{
    // The type code currently chosen is kept before the reload and restored afterwards, so a
    // reload keeps the record's choice. The blank first item gives an empty code a place. On a
    // database error the combo holds only that blank item.
    auto* cb = static_cast<QComboBox*>(ficha_.widget(QStringLiteral("TipoLogradouro")));
    const QString atual = cb->currentData().toString();
    cb->clear();
    cb->addItem(QString(), QString());
    try {
        for (const Row& r : store_.tiposLogradouro())
            cb->addItem(r.text(u"Logradouro"), r.text(u"CodLogradouro"));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler os tipos de logradouro."), e);
    }
    ficha_.setValor(QStringLiteral("TipoLogradouro"), atual);
}

// Where a refused value is: its page comes to the front.
void TfrmCadastroFornecedores::mostrarCampo(CampoFicha& c) { PageControl1->setCurrentIndex(c.pagina == 1 ? 1 : 0); }

// Back to browsing: the record stays on screen, the fields off.
void TfrmCadastroFornecedores::voltarAoRepouso()
{
    modo_ = 0;
    // These are the three fields whose exit steps Salvar reruns. Their pending marks are cleared
    // so that a later Salvar does not rerun a step for a value left from an earlier edit.
    for (const char* coluna : {"cgc", "cpf", "codmunicipio"})
        ficha_.edit(QString::fromLatin1(coluna))->setProperty(kPassoPendente, false);
    habilitaCampos(false);
    // Editar is offered only when a supplier is on the record, meaning codfornec_ > 0. Salvar,
    // Cancelar, Excluir and the transfer stay off.
    botoes(true, codfornec_ > 0, false, false, false, true, false);
    PageControl1->setFocus();  // the cursor leaves the fields that were just switched off
}

// ---------------------------------------------------------------- list

void TfrmCadastroFornecedores::AtualizaLista()
{
    FiltroFornecedores f;
    // The combo's index is stored as the FiltroFornecedores item. Its entries must therefore stay
    // in the enum's order: Fantasia, RazaoSocial, Cnpj, Cpf.
    f.item = rgFiltro->currentIndex();
    f.texto = edtProcura->text();
    qint64 total = 0;
    try {
        // One row more than the limit is asked for, so the count query runs only when more rows
        // exist. For example, if 1001 rows come back and contar says 2500, the list is cut to 1000
        // and the label shows 1000 of 2500. If 40 rows come back, the total is 40 and no count
        // runs.
        lista_ = store_.listar(f, kLimiteLista + 1);
        total = int(lista_.size()) > kLimiteLista ? store_.contar(f) : qint64(lista_.size());
    } catch (const DbError& e) {
        // On a database error the grid is emptied and the total shows 0.
        lista_.clear();
        ctx.prompter.dbError(QStringLiteral("Não foi possível listar os fornecedores."), e);
    }
    const bool cortada = int(lista_.size()) > kLimiteLista;
    if (cortada)
        lista_.resize(kLimiteLista);
    // The rows are appended in lista_'s order, one grid row per entry. codfornecDaLista relies on
    // this when it maps the grid's current row back to a supplier.
    modeloLista_->removeRows(0, modeloLista_->rowCount());
    static const char16_t* const colunas[] = {u"codfornec", u"fornecedor", u"fantasia", u"endereco", u"bairro",
                                              u"uf",        u"cep",        u"cgc",      u"ie",       u"cpf",
                                              u"tel1",      u"tel2",       u"tel3",     u"contato",  u"telcontato"};
    for (const Row& r : lista_) {
        QList<QStandardItem*> linha;
        for (const char16_t* c : colunas) {
            auto* it = new QStandardItem(r.text(c));
            // The pointer is compared with the array's first entry, so only the code column is
            // right-aligned.
            if (c == colunas[0])
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            linha << it;
        }
        modeloLista_->appendRow(linha);
    }
    // The quantity label shows the full count of matches, not just the rows shown.
    lblQuantidade->setText(FormatFloat(QStringLiteral("#,##0"), Decimal(static_cast<long long>(total))));
    lblLimite->setVisible(cortada);
    if (cortada)
        lblLimite->setText(QStringLiteral("Mostrando os primeiros %1 de %2. Refine a pesquisa para ver os demais.")
                               .arg(FormatFloat(QStringLiteral("#,##0"), Decimal(kLimiteLista)),
                                    FormatFloat(QStringLiteral("#,##0"), Decimal(static_cast<long long>(total)))));
}

int TfrmCadastroFornecedores::codfornecDaLista() const
{
    const int row = DBGrid1->currentIndex().row();
    // This returns 0 when no row is current, or when the row lies beyond lista_. Every caller
    // treats 0 as "no supplier".
    return row >= 0 && row < int(lista_.size()) ? int(lista_[row].integer(u"codfornec")) : 0;
}

void TfrmCadastroFornecedores::DBGrid1DblClick()
{
    const int codfornec = codfornecDaLista();
    if (codfornec <= 0)
        return;
    // An entry or edit in progress is cancelled first, dropping its changes. btnCancelarClick does
    // nothing if Cancelar is off.
    if (modo_ != 0)
        btnCancelarClick();
    Row r;
    try {
        // The record is read fresh from the database rather than taken from the list row. If it
        // was deleted elsewhere, the user is warned and the list refreshed, and codfornec_ keeps
        // its earlier value.
        r = store_.carregar(codfornec);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler o fornecedor."), e);
        return;
    }
    if (r.isEmpty()) {
        ctx.prompter.warning(QStringLiteral("Este fornecedor não existe mais no cadastro."), kAtencao);
        AtualizaLista();
        return;
    }
    codfornec_ = codfornec;
    // carregando is raised around the fill and then restored to its earlier value, not simply
    // cleared. A fill that runs inside another one then leaves the outer one's flag in place.
    const bool antes = carregando;
    carregando = true;
    ficha_.preencher(r);
    carregando = antes;
    PageControl2->setCurrentIndex(0);
    PageControl1->setCurrentWidget(tsDados);
    // Only Editar is switched on here; the other buttons keep their browsing state.
    btnAlterar->setEnabled(true);
    AtualizaLancamentos();
}

bool TfrmCadastroFornecedores::eventFilter(QObject* watched, QEvent* e)
{
    // The Down arrow in the search box moves into the grid and selects the first row if none is
    // current. The key is consumed, so the box never sees it.
    if (watched == edtProcura && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Down) {
        DBGrid1->setFocus();
        if (!DBGrid1->currentIndex().isValid() && modeloLista_->rowCount() > 0)
            DBGrid1->setCurrentIndex(modeloLista_->index(0, 0));
        return true;
    }
    return TfrmModelo::eventFilter(watched, e);
}

// ---------------------------------------------------------------- workflow

void TfrmCadastroFornecedores::btnNovoClick()
{
    // Keys and tests call the handlers directly, so each handler checks its own button before
    // acting.
    if (!btnNovo->isEnabled())
        return;
    modo_ = 1;
    // A code of 0 is what makes btnSalvarClick insert rather than update.
    codfornec_ = 0;
    // The street types are reloaded so that any types added since the screen opened appear.
    carregarLogradouros();
    carregando = true;
    // The empty row clears every field. The defaults are then set inside the same carregando
    // window.
    ficha_.preencher(Row());
    ficha_.setValor(QStringLiteral("Ativo"), QStringLiteral("S"));
    ficha_.setTexto(QStringLiteral("codpais"), QStringLiteral("1058"));
    ficha_.setValor(QStringLiteral("Classificacao"), QStringLiteral("D"));
    ficha_.setValor(QStringLiteral("TipoLogradouro"), QStringLiteral("35"));
    ficha_.setValor(QStringLiteral("TipoBairro"), QStringLiteral("1"));
    carregando = false;
    AtualizaLancamentos();
    // Sair is off while entering, so closing the window and Esc are refused until Salvar or
    // Cancelar.
    botoes(false, false, true, true, false, false, true);
    habilitaCampos(true);
    PageControl1->setCurrentWidget(tsDados);
    ficha_.widget(QStringLiteral("fornecedor"))->setFocus();
}

void TfrmCadastroFornecedores::btnAlterarClick()
{
    if (!btnAlterar->isEnabled())
        return;
    // On the list page the grid's selection wins. On the other pages the supplier already on the
    // record is edited. With neither, nothing happens.
    const int codfornec = codfornecDaLista() > 0 && PageControl1->currentWidget() == tsListagem ? codfornecDaLista()
                                                                                                : codfornec_;
    if (codfornec <= 0)
        return;
    Row r;
    try {
        r = store_.carregar(codfornec);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler o fornecedor."), e);
        return;
    }
    if (r.isEmpty()) {
        ctx.prompter.warning(QStringLiteral("Este fornecedor não existe mais no cadastro."), kAtencao);
        AtualizaLista();
        return;
    }
    codfornec_ = codfornec;
    modo_ = 2;
    carregarLogradouros();
    carregando = true;
    ficha_.preencher(r);
    carregando = false;
    AtualizaLancamentos();
    // Excluir is offered only while editing an existing supplier, never while entering a new one.
    botoes(false, false, true, true, true, false, true);
    habilitaCampos(true);
    // A company's CPF and a person's CNPJ stay off, as when they were typed.
    ficha_.widget(QStringLiteral("cpf"))->setEnabled(ficha_.texto(QStringLiteral("cgc")).size() < 8);
    ficha_.widget(QStringLiteral("cgc"))->setEnabled(ficha_.texto(QStringLiteral("cpf")).size() < 8);
    PageControl1->setCurrentWidget(tsDados);
    ficha_.widget(QStringLiteral("fornecedor"))->setFocus();
}

void TfrmCadastroFornecedores::btnSalvarClick()
{
    // The mode check matters as well as the button, because Salvar can be reached by key while
    // browsing.
    if (!btnSalvar->isEnabled() || modo_ == 0)
        return;
    // F5 or a click with the cursor still in a changed box: every field
    // step that has not run on what is there now runs first.
    if (passoPendente("cgc"))
        edtCnpjExit();
    if (passoPendente("cpf") && btnSalvar->isEnabled())
        edtCpfExit();
    if (!btnSalvar->isEnabled())
        return;  // a step found a duplicate
    if (passoPendente("codmunicipio") && !edtCodMunicipioExit())
        return;  // no such municipality: the city and UF would not match the code
    // An empty name stops the save: edtFornecedorExit reports it and puts the cursor in the name
    // field.
    if (ficha_.texto(QStringLiteral("fornecedor")).isEmpty()) {
        edtFornecedorExit();
        return;
    }
    // A code shorter than 5 characters runs the municipality step, which looks it up or offers a
    // search. The save stops even when that step finds a municipality, so the user presses Salvar
    // again.
    if (ficha_.texto(QStringLiteral("codmunicipio")).size() < 5) {
        edtCodMunicipioExit();
        return;
    }
    if (!documentosValidos())
        return;
    // The code must name a municipality, whatever was typed since it was looked up.
    try {
        // The code is parsed and looked up again here, so the save stops on any code that names no
        // municipality.
        const auto codigo = Ficha::inteiro(ficha_.texto(QStringLiteral("codmunicipio")));
        if (!codigo || store_.municipio(*codigo).isEmpty()) {
            edtCodMunicipioExit();
            return;
        }
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível procurar o município."), e);
        return;
    }
    if (ficha_.texto(QStringLiteral("diasentregamercadoria")).isEmpty())
        ficha_.setTexto(QStringLiteral("diasentregamercadoria"), QStringLiteral("0"));
    // An empty result means some field refused its value. The callback brings that field's page to
    // the front before the save stops.
    auto valores = ficha_.coletar(ctx.prompter, modo_ == 1, [this](CampoFicha& c) { mostrarCampo(c); });
    if (!valores)
        return;
    // The duplicate checks run again inside the write, holding the numbers
    // until it commits: another workstation may be storing the same one.
    const QString cnpj = ficha_.texto(QStringLiteral("cgc")), cpf = ficha_.texto(QStringLiteral("cpf"));
    try {
        // Only a new supplier gets prazoentrega 0; an update leaves the stored value alone.
        if (modo_ == 1)
            valores->emplace_back(QStringLiteral("prazoentrega"), 0);
        // nullopt makes gravar insert; a code makes it update that supplier.
        const auto g = store_.gravar(modo_ == 1 ? std::nullopt : std::optional(codfornec_), *valores, cnpj, cpf);
        switch (g.situacao) {
        case SupplierStore::Gravacao::CnpjDuplicado:
        case SupplierStore::Gravacao::CpfDuplicado:
            ctx.prompter.warning(g.situacao == SupplierStore::Gravacao::CnpjDuplicado
                                     ? QStringLiteral("Este CNPJ já está cadastrado em outro fornecedor, não posso "
                                                      "permitir a gravação.")
                                     : QStringLiteral("Este CPF já está cadastrado em outro fornecedor, não posso "
                                                      "permitir a gravação."),
                                 kAtencao);
            // Salvar is switched off as the exit steps do after a duplicate. It comes back on only
            // when the CNPJ or CPF step runs again on a new value.
            btnSalvar->setEnabled(false);
            return;
        case SupplierStore::Gravacao::Inexistente:
            ctx.prompter.warning(
                QStringLiteral("Este fornecedor foi excluído em outra estação; as alterações não foram gravadas."),
                kAtencao);
            // The supplier was deleted elsewhere. The form is cleared, goes back to browsing and
            // the list is refreshed, so nothing points at the missing code.
            codfornec_ = 0;
            carregando = true;
            ficha_.preencher(Row());
            carregando = false;
            voltarAoRepouso();
            AtualizaLista();
            return;
        case SupplierStore::Gravacao::Gravado:
            break;
        }
        // The record is read back after writing, so the screen shows what was stored, including
        // the new code after an insert.
        codfornec_ = g.codfornec;
        carregando = true;
        ficha_.preencher(store_.carregar(codfornec_));
        carregando = false;
    } catch (const DbError& e) {
        // On a database error the form keeps its mode and values, so the user can try Salvar again
        // or cancel.
        ctx.prompter.dbError(QStringLiteral("O fornecedor não foi gravado."), e);
        return;
    }
    voltarAoRepouso();
    AtualizaLista();
    AtualizaLancamentos();
}

void TfrmCadastroFornecedores::btnCancelarClick()
{
    if (!btnCancelar->isEnabled())
        return;
    Row r;
    // The stored row is reloaded over the changes. If the read fails or the row is gone, the form
    // is cleared and codfornec_ becomes 0.
    if (codfornec_ > 0) {
        try {
            r = store_.carregar(codfornec_);
        } catch (const DbError& e) {
            ctx.prompter.dbError(QStringLiteral("Não foi possível ler o fornecedor."), e);
        }
    }
    if (r.isEmpty())
        codfornec_ = 0;
    carregando = true;
    ficha_.preencher(r);
    carregando = false;
    voltarAoRepouso();
}

void TfrmCadastroFornecedores::btnExcluirClick()
{
    if (!btnExcluir->isEnabled() || codfornec_ <= 0)
        return;
    // The code is saved first, because btnCancelarClick zeroes codfornec_ when the record has
    // vanished.
    const int codfornec = codfornec_;
    btnCancelarClick();  // the pending change is dropped either way
    if (!ctx.prompter.ask(QStringLiteral("Tem certeza de que quer excluir esse fornecedor?"), kAtencao)) {
        ctx.prompter.info(QStringLiteral("Operação abortada com sucesso!"), kAtencao);
        return;
    }
    SupplierStore::Exclusao r;
    try {
        // The check for shipments and open payables and the delete happen in one call, so a
        // refusal deletes nothing.
        r = store_.excluirSeLivre(codfornec);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O fornecedor não foi excluído."), e);
        return;
    }
    {
        // Shipments at the workshop and unpaid bills point at this supplier.
        switch (r.uso) {
        case SupplierStore::Uso::Remessas:
            ctx.prompter.error(QStringLiteral("Não posso excluir esse fornecedor pelo fato de existirem remessas de "
                                              "material em aberto na oficina dele."),
                               kAtencao, {});
            return;
        case SupplierStore::Uso::ContasPagar:
            ctx.prompter.error(QStringLiteral("Não posso excluir esse fornecedor pelo fato de existirem contas a "
                                              "pagar em aberto no código dele."),
                               kAtencao, {});
            return;
        case SupplierStore::Uso::Livre:
            break;
        }
    }
    // Livre without excluido means the supplier was already gone. The form is cleared the same way
    // as after a real delete.
    if (!r.excluido)
        ctx.prompter.warning(QStringLiteral("Este fornecedor não existe mais no cadastro; nada foi excluído."), kAtencao);
    codfornec_ = 0;
    carregando = true;
    ficha_.preencher(Row());
    carregando = false;
    voltarAoRepouso();
    AtualizaLancamentos();
    // The success message is shown only when a row was actually deleted.
    if (r.excluido)
        ctx.prompter.info(QStringLiteral("Forncedor excluído com sucesso!"), kAtencao);
    // The list is refreshed last, whatever the outcome, so a removed supplier disappears from it.
    AtualizaLista();
}

void TfrmCadastroFornecedores::btnSairClick()
{
    // Sair goes through reject, so the button and Esc share the same guard.
    if (btnSair->isEnabled())
        reject();
}

void TfrmCadastroFornecedores::reject()
{
    // While Sair is off, Esc is swallowed and the dialog stays open.
    if (btnSair->isEnabled())
        TfrmModelo::reject();
}

void TfrmCadastroFornecedores::closeEvent(QCloseEvent* e)
{
    // While a supplier is being entered or edited, only Salvar or Cancelar leave.
    if (!btnSair->isEnabled()) {
        e->ignore();
        return;
    }
    TfrmModelo::closeEvent(e);
}
