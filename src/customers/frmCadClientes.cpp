// The customer register: construction, the record's fields and states, the list, and the workflow (Novo, Editar, Salvar, Cancelar, Excluir). Other concerns live in frmCadClientes_*.cpp.
#include "frmCadClientes.h"

#include "Grade.h"

#include "Formato.h"
#include "Rotinas.h"
#include "TaxId.h"
#include "Texto.h"
#include "frmConsultaCNPJ.h"
#include "frmProcMunicipios.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include "frmCadClientes_p.h"

TfrmCadClientes::TfrmCadClientes(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Cadastro de Clientes"), parent), store_(context.db), conta_(context.db)
{
    // The store answers the list's searches through the application's shared customer index.
    store_.usarIndice(ctx.indiceClientes.get());
    setObjectName(QStringLiteral("TfrmCadClientes"));
    abrirNavegador = [](const QUrl& u) { QDesktopServices::openUrl(u); };
    // multiLoja looks for multi.txt in these folders: the executable's and the settings file's.
    pastasDoPrograma = {QCoreApplication::applicationDirPath(), QFileInfo(ctx.settings.iniPath()).path()};
    // A session without a company code takes it from the company row already loaded, before the
    // parameters and the branch filter read it.
    if (ctx.sessao.codempresa.isEmpty() && !ctx.empresa.isEmpty())
        ctx.sessao.codempresa = ctx.empresa.text(u"codempresa");
    try {
        // The column precisions feed coletar's size check; with none read it falls back to 15
        // digits with 4 places.
        larguras_ = store_.larguras();
        precisoes_ = store_.precisoes();
    } catch (const DbError&) {
        // without the catalogue the boxes simply carry no length limit
    }
    // The widgets and campos_ must exist before the palette, the signals and the lists below can
    // reach them.
    montarTela();
    // Fields are switched off while browsing; their values must stay legible.
    QPalette pal = palette();
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(32, 32, 32));
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(236, 236, 236));
    setPalette(pal);
    ligarSinais();
    carregarListas();
    desabilitaCampos();
    // Browsing state: only Novo and Sair are enabled.
    botoes(true, false, false, false, false, true, false);
    // A failed parameter read gives an empty row, which hides the points programme's fields and
    // card button.
    const Row par = [&] {
        try {
            return store_.parametros(ctx.sessao.codempresa.toInt());
        } catch (const DbError&) {
            return Row();
        }
    }();
    const bool pontos = !par.isEmpty() && par.isS(u"usaprogramadepontos");
    DBCheckBox1->setVisible(pontos);
    widget("dtadesaoprogpontos")->setVisible(pontos);
    if (auto* l = findChild<QLabel*>(QStringLiteral("lbl_dtadesaoprogpontos")))
        l->setVisible(pontos);
    btnCartao->setVisible(pontos);
    PageControl1->setCurrentWidget(tsListagem);
    AtualizaLista();
}

TfrmCadClientes::~TfrmCadClientes() = default;

// ---------------------------------------------------------------- fields

TfrmCadClientes::Campo* TfrmCadClientes::campo(const QString& coluna)
{
    // Columns match without regard to case; the first field found wins, and nullptr means the
    // screen has no such field.
    for (Campo& c : campos_)
        if (c.coluna.compare(coluna, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QWidget* TfrmCadClientes::widget(const QString& coluna)
{
    Campo* c = campo(coluna);
    return c ? c->w : nullptr;
}

QLineEdit* TfrmCadClientes::edit(const QString& coluna) { return qobject_cast<QLineEdit*>(widget(coluna)); }

// How much of a field is filled in, as the user sees it: mask literals count,
// blanks at both ends do not.
int TfrmCadClientes::preenchido(const QString& coluna)
{
    QLineEdit* e = edit(coluna);
    return e ? int(e->displayText().trimmed().size()) : 0;
}

// The text as it is stored: mask literals included, nothing when no
// character was typed into a masked box.
QString TfrmCadClientes::textoGravado(const QString& coluna)
{
    Campo* c = campo(coluna);
    auto* e = c ? qobject_cast<QLineEdit*>(c->w) : nullptr;
    if (!e)
        return {};
    // For a masked box the result is empty when temConteudo finds nothing in the text, so an
    // untouched mask is written as null.
    if (!e->inputMask().isEmpty())
        return temConteudo(e->text()) ? e->text().trimmed() : QString();
    return e->text().trimmed();
}

void TfrmCadClientes::setTexto(const QString& coluna, const QString& texto)
{
    Campo* c = campo(coluna);
    if (!c)
        return;
    if (auto* e = qobject_cast<QLineEdit*>(c->w))
        e->setText(c->caixa == Alta ? texto.toUpper() : c->caixa == Baixa ? texto.toLower() : texto);
}

void TfrmCadClientes::limparCampos() { preencher(Row()); }

void TfrmCadClientes::preencher(const Row& r)
{
    // The previous value is put back at the end, so a fill made while carregando was already set
    // leaves it set.
    const bool antes = carregando;
    carregando = true;
    for (Campo& c : campos_) {
        // A field counts as filled only when the row has its column with a non-null value; an
        // empty row clears every field.
        const bool tem = !r.isEmpty() && !c.coluna.isEmpty() && r.has(c.coluna) && !r.isNull(c.coluna);
        switch (c.tipo) {
        case Tipo::Marca:
            static_cast<QCheckBox*>(c.w)->setChecked(tem && r.isS(c.coluna));
            break;
        case Tipo::Opcoes:
        case Tipo::Lista: {
            auto* cb = static_cast<QComboBox*>(c.w);
            // A value is looked up first as text and then as an integer: a codfunc of 7 read as
            // "7" misses the integer data of the list and is found as 7.
            int i = tem ? cb->findData(r.text(c.coluna)) : 0;
            if (tem && i < 0) {
                bool numero = false;
                const int k = r.text(c.coluna).toInt(&numero);
                i = numero ? cb->findData(k) : -1;
            }
            if (tem && i < 0) {
                // a value the list does not hold (yet) stays as it is
                cb->addItem(r.text(c.coluna), r.value(c.coluna));
                i = cb->count() - 1;
            }
            // Without a value the index stays at 0, the blank first item carregarListas puts in
            // every list.
            cb->setCurrentIndex(std::max(0, i));
            break;
        }
        case Tipo::Memo:
            static_cast<QPlainTextEdit*>(c.w)->setPlainText(tem ? r.text(c.coluna) : QString());
            break;
        case Tipo::Data:
        case Tipo::LeituraData:
            static_cast<QLineEdit*>(c.w)->setText(tem ? FormatarData(r.date(c.coluna)) : QString());
            break;
        case Tipo::Decimal:
            // Up to the four places the columns hold: 33,3333 stays 33,3333.
            static_cast<QLineEdit*>(c.w)->setText(tem ? FormatFloat(QStringLiteral("#,##0.00##"), r.decimal(c.coluna))
                                                      : QString());
            c.mostrado = static_cast<QLineEdit*>(c.w)->text();
            break;
        default:
            static_cast<QLineEdit*>(c.w)->setText(tem ? r.text(c.coluna) : QString());
            break;
        }
        // mostrado records what the field shows as loaded; coletar compares against it to write
        // only changed fields.
        c.mostrado = estado(c);
    }
    // Loaded values need no exit step, so btnSalvarClick sees these three as done; these fields
    // must exist, as edit() is used without a check.
    for (const char* passo : {"cpf", "cnpj", "codmunicipio"})
        edit(QString::fromLatin1(passo))->setProperty(kPassoPendente, false);
    carregando = antes;
}

// What the field shows, to tell a field the user changed from one as loaded.
QString TfrmCadClientes::estado(const Campo& c)
{
    switch (c.tipo) {
    case Tipo::Marca:
        return static_cast<QCheckBox*>(c.w)->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    case Tipo::Opcoes:
    case Tipo::Lista:
        // The value, not the position: "Editar" reads the lists again.
        return static_cast<QComboBox*>(c.w)->currentData().toString();
    case Tipo::Memo:
        return static_cast<QPlainTextEdit*>(c.w)->toPlainText();
    default:
        return static_cast<QLineEdit*>(c.w)->text();
    }
}

// The record's values as they are to be written; nullopt (after telling the
// user and putting the cursor there) when a typed value is not valid.
std::optional<ValoresCliente> TfrmCadClientes::coletar()
{
    ValoresCliente v;
    for (Campo& c : campos_) {
        // The key, read-only fields and unnamed widgets are never written.
        if (c.coluna.isEmpty() || c.coluna == u"codcli" || c.tipo == Tipo::Leitura || c.tipo == Tipo::LeituraData)
            continue;
        // An edit writes only what its user changed: another workstation's
        // change of any other column stays.
        if (modo_ == 2 && estado(c) == c.mostrado)
            continue;
        // The label as the user reads it, for the messages: colon removed, line breaks turned into
        // spaces.
        const QString rotulo = QString(c.rotulo).remove(u':').replace(u'\n', u' ').trimmed();
        auto recusar = [&](const QString& msg) {
            ctx.prompter.info(msg, kAtencao);
            PageControl1->setCurrentWidget(tsDetalhes);
            if (c.pagina >= 1 && c.pagina <= 7)
                PageControl2->setCurrentIndex(c.pagina - 1);
            c.w->setFocus();
            // Returned through coletar's optional, this ends the collection at the first field
            // refused.
            return std::nullopt;
        };
        switch (c.tipo) {
        case Tipo::Marca:
            v.emplace_back(c.coluna, static_cast<QCheckBox*>(c.w)->isChecked() ? "S" : "N");
            break;
        case Tipo::Opcoes:
        case Tipo::Lista: {
            const QVariant d = static_cast<QComboBox*>(c.w)->currentData();
            // The blank first item carries no data and is written as null.
            v.emplace_back(c.coluna, d.isValid() && !d.isNull() ? Param(d) : Param(nullptr));
            break;
        }
        case Tipo::Memo: {
            const QString t = static_cast<QPlainTextEdit*>(c.w)->toPlainText();
            v.emplace_back(c.coluna, t.trimmed().isEmpty() ? Param(nullptr) : Param(t));
            break;
        }
        case Tipo::Data: {
            const QString t = textoGravado(c.coluna);
            if (t.isEmpty()) {
                v.emplace_back(c.coluna, nullptr);
                break;
            }
            // A date column is written as a date, while DataTexto below validates the date but
            // writes the text.
            const auto d = LerData(t);
            if (!d)
                return recusar(QStringLiteral("A data informada em \"%1\" não é válida.").arg(rotulo));
            v.emplace_back(c.coluna, *d);
            break;
        }
        case Tipo::DataTexto: {
            const QString t = textoGravado(c.coluna);
            if (!t.isEmpty() && !LerData(t))
                return recusar(QStringLiteral("A data informada em \"%1\" não é válida.").arg(rotulo));
            v.emplace_back(c.coluna, t.isEmpty() ? Param(nullptr) : Param(t));
            break;
        }
        case Tipo::Inteiro: {
            const QString t = textoGravado(c.coluna);
            bool ok = true;
            // An empty box gives a null value; any text toLongLong rejects, such as "12a", is
            // refused.
            const qint64 n = t.toLongLong(&ok);
            if (!t.isEmpty() && !ok)
                return recusar(QStringLiteral("O valor informado em \"%1\" não é um número válido.").arg(rotulo));
            v.emplace_back(c.coluna, t.isEmpty() ? Param(nullptr) : Param(n));
            break;
        }
        case Tipo::Decimal: {
            const QString t = textoGravado(c.coluna);
            const auto n = LerNumero(t);
            // A text that looks like a number yet cannot be read is taken as one too long for any
            // column.
            if (!t.isEmpty() && !n && PareceNumero(t))
                return recusar(MensagemNumeroGrande(rotulo));  // more digits than any column holds
            if (!t.isEmpty() && !n)
                return recusar(QStringLiteral("O valor informado em \"%1\" não é um número válido.").arg(rotulo));
            // Precisions are keyed by lower-case column name; a column missing from them is
            // checked against 15 digits with 4 places.
            const auto [precisao, escala] = precisoes_.value(c.coluna.toLower(), {15, 4});
            if (n && !CabeNaColuna(*n, precisao, escala))
                return recusar(MensagemNumeroGrande(rotulo));
            v.emplace_back(c.coluna, t.isEmpty() ? Param(nullptr) : Param(*n));
            break;
        }
        default: {
            const QString t = textoGravado(c.coluna);
            v.emplace_back(c.coluna, t.isEmpty() ? Param(nullptr) : Param(t));
            break;
        }
        }
    }
    return v;
}

// ---------------------------------------------------------------- state

void TfrmCadClientes::setCampoHabilitado(const QString& coluna, bool on)
{
    if (QWidget* w = widget(coluna))
        w->setEnabled(on);
}

void TfrmCadClientes::habilitaCampos()
{
    for (Campo& c : campos_)
        c.w->setEnabled(c.coluna != u"rg");
    for (QToolButton* b : {btnSiteSintegra, AdvGlowButton3, AdvGlowButton4, SpeedButton7, SpeedButton8, SpeedButton9})
        b->setEnabled(true);
}

void TfrmCadClientes::desabilitaCampos()
{
    for (Campo& c : campos_)
        if (c.coluna != u"ie")
            c.w->setEnabled(false);
    for (QToolButton* b : {btnSiteSintegra, SpeedButton7, SpeedButton8, SpeedButton9})
        b->setEnabled(false);
}

void TfrmCadClientes::botoes(bool novo, bool editar, bool salvar, bool cancelar, bool excluir, bool sair, bool fornecedor)
{
    btnNovo->setEnabled(novo);
    btnAlterar->setEnabled(editar);
    btnSalvar->setEnabled(salvar);
    btnCancelar->setEnabled(cancelar);
    btnExcluir->setEnabled(excluir);
    btnSair->setEnabled(sair);
    btnFornecedor->setEnabled(fornecedor);
}

void TfrmCadClientes::carregarListas()
{
    auto encher = [](QComboBox* cb, const Rows& rows, const char16_t* chave, const char16_t* nome) {
        // The selection is kept by its data, so a reread list keeps the chosen code, or falls back
        // to the blank item when the code is gone.
        const QVariant atual = cb->currentData();
        cb->clear();
        cb->addItem(QString(), QVariant());
        for (const Row& r : rows)
            cb->addItem(r.text(nome), r.integer(chave));
        const int i = cb->findData(atual);
        cb->setCurrentIndex(i < 0 ? 0 : i);
    };
    try {
        // The list widgets must exist for the casts below; a read error stops at the list that
        // failed, and earlier ones stay filled.
        encher(static_cast<QComboBox*>(widget("CodFunc")), store_.vendedores(), u"codfunc", u"nome2");
        encher(static_cast<QComboBox*>(widget("CodRamo")), store_.ramos(), u"CodRamo", u"ramo");
        encher(static_cast<QComboBox*>(widget("codregiao")), store_.regioes(), u"codregiao", u"regiao");
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler as listas de vendedores, ramos e regiões."), e);
    }
}

void TfrmCadClientes::carregarFiltros()
{
    // A filter's list is read again each time the filter is ticked.
    auto encher = [](QCheckBox* chk, QComboBox* cb, const Rows& rows, const char16_t* chave, const char16_t* nome) {
        // An unticked filter's list is emptied and its store read is never made, as the calls
        // below only run for ticked boxes.
        if (!chk->isChecked()) {
            cb->clear();
            return;
        }
        const QVariant atual = cb->currentData();
        cb->clear();
        for (const Row& r : rows)
            cb->addItem(r.text(nome), r.value(chave));
        // These lists have no blank item; an empty one keeps index -1, which filtroDaLista treats
        // as no filter.
        cb->setCurrentIndex(std::max(0, int(cb->findData(atual))));
    };
    try {
        encher(chkCidade, cbCidade, chkCidade->isChecked() ? store_.cidadesDosClientes() : Rows(), u"cidade", u"cidade");
        encher(chkVendedor, cbVendedor, chkVendedor->isChecked() ? store_.vendedoresComClientes() : Rows(), u"codfunc",
               u"nome2");
        encher(chkRegiao, cbRegiao, chkRegiao->isChecked() ? store_.regioes() : Rows(), u"codregiao", u"regiao");
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler a lista do filtro."), e);
    }
}

bool TfrmCadClientes::multiLoja() const
{
    for (const QString& pasta : pastasDoPrograma)
        if (!pasta.isEmpty() && QFileInfo::exists(QDir(pasta).filePath(QStringLiteral("multi.txt"))))
            return true;
    return false;
}

// ---------------------------------------------------------------- list

FiltroClientes TfrmCadClientes::filtroDaLista() const
{
    FiltroClientes f;
    // The radio group's index selects the search item.
    f.item = rgFiltro->currentIndex();
    f.texto = edtProcura->text();
    if (chkCidade->isChecked() && cbCidade->currentIndex() >= 0)
        f.cidade = cbCidade->currentData().toString();
    if (chkVendedor->isChecked() && cbVendedor->currentIndex() >= 0)
        f.codfunc = cbVendedor->currentData().toInt();
    // In a multi-store setup the list is held to the session's branch.
    if (multiLoja())
        f.codfilial = ctx.sessao.codempresa.toInt();
    if (chkRegiao->isChecked() && cbRegiao->currentIndex() >= 0)
        f.codregiao = cbRegiao->currentData().toInt();
    return f;
}

void TfrmCadClientes::AtualizaLista()
{
    try {
        lista_->recarregar(filtroDaLista());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível listar os clientes."), e);
    }
    // After a failed search the count shows 0, as recarregar clears the total before rethrowing.
    lblQuantidade->setText(QString::number(lista_->total()));
}

void TfrmCadClientes::DBGrid1DblClick()
{
    const int codcli = lista_->codcli(DBGrid1->currentIndex().row());
    // Zero means no row is selected or the row is outside the list.
    if (codcli <= 0)
        return;
    // A pending new entry or edit is dropped before another record is shown.
    if (btnCancelar->isEnabled())
        btnCancelarClick();
    try {
        const Row r = store_.carregar(codcli);
        if (r.isEmpty()) {
            ctx.prompter.warning(QStringLiteral("Este cliente não existe mais no cadastro."), kAtencao);
            AtualizaLista();
            return;
        }
        codcli_ = codcli;
        // Edit mode is set before filling, so the loaded values become the baseline coletar
        // compares against.
        modo_ = 2;
        preencher(r);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler o cliente."), e);
        return;
    }
    carregarConta();
    PageControl1->setCurrentWidget(tsDetalhes);
    btnAlterar->setEnabled(true);
}

bool TfrmCadClientes::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (watched == edtProcura && k == Qt::Key_Down) {
            DBGrid1->setFocus();
            // With no row selected yet, the first one is selected so the arrow keys start from the
            // top.
            if (!DBGrid1->currentIndex().isValid() && lista_->rowCount() > 0)
                DBGrid1->setCurrentIndex(lista_->index(0, 0));
            return true;
        }
        if (watched == edtProcura && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
            AtualizaLista();
            edtProcura->setFocus();  // the cursor stays in the search
            return true;
        }
    }
    return TfrmModelo::eventFilter(watched, e);
}

// ---------------------------------------------------------------- workflow

void TfrmCadClientes::btnNovoClick()
{
    carregarListas();
    habilitaCampos();
    botoes(false, false, true, true, false, false, true);
    sbFiaCliente1->setEnabled(false);
    PageControl1->setCurrentWidget(tsDetalhes);
    // Insert mode and a cleared code come before the fields are emptied; a save in this mode
    // inserts a new row.
    modo_ = 1;
    codcli_ = 0;
    limparCampos();
    limparConta();
    // The defaults are written with carregando set, then it is cleared for the user's typing.
    carregando = true;
    setTexto("dtcadastro", FormatarData(QDate::currentDate()));
    setTexto("usuario", ctx.sessao.login);
    setTexto("codusuario", ctx.sessao.codusur);
    setTexto("periodicidade", QStringLiteral("30"));
    auto* tv = static_cast<QComboBox*>(widget("tipovenda"));
    // The sale type starts on the item whose data is "V".
    tv->setCurrentIndex(tv->findData(QStringLiteral("V")));
    setTexto("pais", QStringLiteral("BRASIL"));
    setTexto("codpais", QStringLiteral("1058"));
    carregando = false;
    // The answer decides which identity fields can be typed: CPF and RG for an individual, CNPJ
    // and IE otherwise.
    const bool fisica = ctx.prompter.ask(QStringLiteral("Esse cliente é PESSOA FÍSICA?"), kAtencao);
    setCampoHabilitado("cpf", fisica);
    setCampoHabilitado("rg", fisica);
    setCampoHabilitado("cnpj", !fisica);
    setCampoHabilitado("ie", !fisica);
    widget(fisica ? "cpf" : "cnpj")->setFocus();
}

void TfrmCadClientes::btnAlterarClick()
{
    // Only a loaded record can be edited.
    if (codcli_ <= 0)
        return;
    carregarListas();
    botoes(false, false, true, true, true, false, true);
    habilitaCampos();
    // habilitaCampos leaves RG off, so an edit turns it on here.
    setCampoHabilitado("rg", true);
    modo_ = 2;
    PageControl1->setCurrentWidget(tsDetalhes);
    widget("cliente")->setFocus();
}

void TfrmCadClientes::btnSalvarClick()
{
    // F5 or a click saves with the cursor still in a changed box: every
    // field step that has not run on what is there now runs first.
    auto pendente = [this](const char* coluna) { return edit(QString::fromLatin1(coluna))->property(kPassoPendente).toBool(); };
    if (pendente("cpf"))
        edtCpfExit();
    // The CNPJ step only runs when the CPF step has not already disabled Salvar.
    if (pendente("cnpj") && btnSalvar->isEnabled())
        edtCNPJExit();
    if (!btnSalvar->isEnabled())
        return;  // a step found a duplicate
    // A short code is left to the required fields' check below.
    if (pendente("codmunicipio") && textoGravado("codmunicipio").size() >= 5 && !edtCodMunicipioExit())
        return;  // the municipality was not found: city, UF and CEP would not match the code
    // The required fields are checked only after the exit steps have had their say.
    if (!criticaCadCli())
        return;
    if (textoGravado("codmunicipio").size() < 5) {
        // A short code runs the municipality step and stops the save, leaving the user to correct
        // it.
        edtCodMunicipioExit();
        return;
    }
    const auto valores = valoresAGravar();
    if (!valores)
        return;
    CustomerStore::Gravacao g;
    try {
        // No code means insert; an edit passes the loaded customer's code.
        g = store_.gravar(modo_ == 1 ? std::nullopt : std::optional(codcli_), *valores);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O cliente não foi gravado."), e);
        return;
    }
    // Another workstation stored the same id after this one's field check.
    if (g.situacao != CustomerStore::Gravacao::Gravado) {
        const bool cpf = g.situacao == CustomerStore::Gravacao::CpfDuplicado;
        ctx.prompter.warning(cpf ? QStringLiteral("Este CPF já está cadastrado em outro cliente, não posso permitir a gravação.")
                                 : QStringLiteral("Este CNPJ já está cadastrado em outro cliente, não posso permitir a gravação."),
                             kAtencao);
        // Salvar stays off until the CPF or CNPJ field is changed again.
        btnSalvar->setEnabled(false);
        PageControl1->setCurrentWidget(tsDetalhes);
        widget(cpf ? QStringLiteral("cpf") : QStringLiteral("cnpj"))->setFocus();
        return;
    }
    codcli_ = g.codcli;
    // From here the row is stored: a second "Salvar" must not insert a copy.
    modo_ = 2;
    Row gravado;
    bool lido = false;
    try {
        gravado = store_.carregar(codcli_);
        lido = true;
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O cliente foi gravado, mas não pôde ser lido de novo."), e);
    }
    // A read that succeeds with no row means the customer is gone: the screen leaves edit mode.
    if (lido && gravado.isEmpty()) {
        // An update of a row that another workstation deleted meanwhile stores nothing.
        ctx.prompter.warning(QStringLiteral("Este cliente não existe mais no cadastro."), kAtencao);
        codcli_ = 0;
        modo_ = 0;
    }
    // Refilling sets the new baseline, so a later edit compares against what was stored.
    if (lido)
        preencher(gravado);
    desabilitaCampos();
    // Editar is offered only when a record is still loaded; Excluir keeps whatever state it had.
    botoes(true, codcli_ > 0, false, false, btnExcluir->isEnabled(), true, false);
    if (codcli_ > 0)
        carregarConta();  // a new limit changes what is left of it
    try {
        store_.prepararTabelaTelefone();
    } catch (const DbError&) {
        // the phone list is a convenience of the mailing tools
    }
    AtualizaLista();
}

// The record's values plus the bookkeeping every save writes.
std::optional<ValoresCliente> TfrmCadClientes::valoresAGravar()
{
    auto valores = coletar();
    if (!valores)
        return std::nullopt;
    // These bookkeeping columns are added to every save, even an edit in which nothing else
    // changed.
    valores->emplace_back(QStringLiteral("dtultalteracao"), QDate::currentDate());
    valores->emplace_back(QStringLiteral("usualteracao"), ctx.sessao.login);
    valores->emplace_back(QStringLiteral("importado"), "N");
    if (modo_ == 1) {
        // The branch that registers the customer; an edit elsewhere keeps it.
        valores->emplace_back(QStringLiteral("CodFilial"), ctx.sessao.codempresa.toInt());
        valores->emplace_back(QStringLiteral("usuario"), ctx.sessao.login);
        valores->emplace_back(QStringLiteral("codusuario"), ctx.sessao.codusur.isEmpty() ? Param(nullptr)
                                                                                        : Param(ctx.sessao.codusur.toInt()));
    }
    return valores;
}

bool TfrmCadClientes::criticar(bool falhou, const QString& msg, const QString& caption, const QString& coluna)
{
    if (!falhou)
        return true;
    ctx.prompter.info(msg, caption);
    PageControl1->setCurrentWidget(tsDetalhes);
    // The named field must exist, as it is focused without a check.
    widget(coluna)->setFocus();
    return false;
}

// The required fields, when the branch asks for them. Lengths are what the
// user sees, so an untouched masked box counts its literals.
bool TfrmCadClientes::criticaCadCli()
{
    Row par;
    try {
        // A failed parameter read blocks the save rather than skipping the checks.
        par = store_.parametros(ctx.sessao.codempresa.toInt());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler os parâmetros da filial."), e);
        return false;
    }
    // A branch without parameters, or whose CriticaCadCli is not "S", checks nothing.
    if (par.isEmpty() || !par.isS(u"CriticaCadCli"))
        return true;
    const QString a = kAtencao, a2 = QStringLiteral("Atenção!");
    auto n = [this](const char* c) { return preenchido(QString::fromLatin1(c)); };
    // The checks short-circuit in this order, so only the first empty field is reported and
    // focused.
    return criticar(n("endereco") < 5, "Campo de Endereço não está preenchido", a, "endereco")
        && criticar(n("numero") == 0, "Campo de Número não está preenchido", a, "numero")
        && criticar(n("cep") < 6, "Campo de Cep não está preenchido", a, "cep")
        && criticar(n("codmunicipio") < 5, "Campo de Cidade não está preenchido", a, "codmunicipio")
        && criticar(n("cliente") == 0, "Campo de Nome não está preenchido", a, "cliente")
        && criticar(n("bairro") == 0, "Campo de Bairro não está preenchido", a, "bairro")
        && criticar(n("tel1") < 5, "Campo de Telefone não está preenchido", a, "tel1")
        && criticar(n("cnpj") >= 7 && n("ie") < 5 && n("cpf") == 0, "Campo de Inscrição Estadual não está preenchido",
                    a2, "ie")
        && criticar(n("cnpj") >= 7 && n("fantasia") < 5 && n("cpf") == 0, "Campo de Nome Fantasia não está preenchido",
                    a2, "fantasia")
        && criticar(n("cnpj") < 6 && n("dtnascimento") < 5, "Campo de Data de Nascimento não está preenchido", a,
                    "dtnascimento")
        && criticar(n("rg") > 6 && n("dtemissao") < 5, "Campo de Data de Emissão do RG não está preenchido", a,
                    "dtemissao")
        && criticar(n("rg") > 6 && n("orgexp") < 5, "Campo de Orgão Emissor do RG não está preenchido", a, "orgexp");
}

void TfrmCadClientes::btnCancelarClick()
{
    botoes(true, false, false, false, false, true, false);
    desabilitaCampos();
    Row r;
    // Only an edit of an existing record reloads it; a new entry or a failed read leaves an empty
    // row.
    if (modo_ == 2 && codcli_ > 0) {
        try {
            r = store_.carregar(codcli_);
        } catch (const DbError& e) {
            ctx.prompter.dbError(QStringLiteral("Não foi possível ler o cliente."), e);
        }
    }
    // With nothing loaded, the screen drops back to no record and no mode.
    if (r.isEmpty()) {
        codcli_ = 0;
        modo_ = 0;
    }
    preencher(r);
}

// Customers with movements stay: their orders, receivables and invoices point at them.
QString TfrmCadClientes::motivoParaNaoExcluir(int uso)
{
    // Any value outside the enum, like Livre, gives an empty reason, which btnExcluirClick takes
    // as free to delete.
    switch (CustomerStore::Uso(uso)) {
    case CustomerStore::Uso::Pedidos:
        return QStringLiteral("Não posso excluir esse cliente pelo fato de existirem pedidos de vendas no código dele.");
    case CustomerStore::Uso::ContasReceber:
        return QStringLiteral("Não posso excluir esse cliente pelo fato de existirem contas a receber no código dele.");
    case CustomerStore::Uso::NotasFiscais:
        return QStringLiteral("Não posso excluir esse cliente pelo fato de existirem notas fiscais no código dele.");
    case CustomerStore::Uso::Livre:
        break;
    }
    return {};
}

void TfrmCadClientes::btnExcluirClick()
{
    if (codcli_ <= 0)
        return;
    if (!ctx.prompter.ask(QStringLiteral("Tem certeza que deseja excluir esse cliente?"), kAtencao)) {
        try {
            // A failed reload leaves the fields as they were; the user is told the deletion was
            // aborted either way.
            preencher(store_.carregar(codcli_));  // pending changes are dropped
        } catch (const DbError&) {
        }
        ctx.prompter.info(QStringLiteral("Operação abortada com sucesso."), kAtencao);
        return;
    }
    CustomerStore::Exclusao r;
    try {
        // The store reports what, if anything, still points at the customer, and whether a row was
        // deleted.
        r = store_.excluirSeLivre(codcli_);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O cliente não foi excluído."), e);
        return;
    }
    if (const QString motivo = motivoParaNaoExcluir(int(r.uso)); !motivo.isEmpty()) {
        ctx.prompter.error(motivo, kAtencao, {});
        return;
    }
    // Neither a use nor a deletion: the row was already gone, so the screen is reset to no record.
    if (!r.excluido) {
        // Another workstation deleted it first.
        ctx.prompter.warning(QStringLiteral("Este cliente não existe mais no cadastro; nada foi excluído."), kAtencao);
        desabilitaCampos();
        botoes(true, false, false, false, false, true, false);
        codcli_ = 0;
        modo_ = 0;
        limparCampos();
        limparConta();
        AtualizaLista();
        return;
    }
    desabilitaCampos();
    botoes(true, false, false, false, false, true, false);
    codcli_ = 0;
    modo_ = 0;
    limparCampos();
    limparConta();
    ctx.prompter.info(QStringLiteral("Operação concluída com sucesso."), kAtencao);
    AtualizaLista();
}

void TfrmCadClientes::btnSairClick()
{
    // While a record is being entered or edited Sair is off, and this does nothing.
    if (!btnSair->isEnabled())
        return;
    reject();
}

void TfrmCadClientes::closeEvent(QCloseEvent* e)
{
    // While a customer is being entered or edited, only Salvar or Cancelar leave.
    if (!btnSair->isEnabled()) {
        // Ignoring the event keeps the window open, so the pending changes are neither saved nor
        // lost.
        e->ignore();
        return;
    }
    TfrmModelo::closeEvent(e);
}
