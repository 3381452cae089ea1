/*
 * Workshop register dialog: a searchable list and a single form page, both reading and writing
 * through store_. Rows flow from store_ into lista_ and then into modeloLista_. codoficinaDaLista
 * maps the grid's current row back to lista_, and btnAlterarClick loads that code into ficha_.
 * modo_ holds the state (0 idle, 1 new, 2 editing) and botoes sets the panel buttons to match.
 * Because of this, Sair, reject and closing the window are all refused until an edit is saved or
 * cancelled. carregando is raised around every fill of the form done by code.
 */
#include "frmCadastroOficina.h"
#include "BotaoDoPainel.h"

#include "Formato.h"
#include "Grade.h"
#include "Texto.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QValidator>

namespace {
const QString kAtencao = QStringLiteral("Atenção");
// Most rows the list shows; AtualizaLista asks for one more to learn whether the result was cut.
constexpr int kLimite = 1000;

class Maiusculas : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& s, int&) const override
    {
        s = s.toUpper();
        return Acceptable;
    }
};
}  // namespace

// Column widths are read from the database catalogue for cadoficina. The palette keeps disabled
// fields legible, with dark text on light gray, while the form is idle. repouso runs before
// AtualizaLista, while lista_ is still empty, so Editar starts disabled.
TfrmCadastroOficina::TfrmCadastroOficina(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Cadastro de Oficina"), parent), store_(context.db)
{
    setObjectName(QStringLiteral("TfrmCadastroOficina"));
    try {
        ficha_.larguras = Ficha::lerLarguras(ctx.db, QStringLiteral("cadoficina"));
    } catch (const DbError&) {
        // without the catalogue the boxes simply carry no length limit
    }
    montarTela();
    QPalette pal = palette();
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(32, 32, 32));
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(236, 236, 236));
    setPalette(pal);
    PageControl1->setCurrentWidget(tsListagem);
    repouso();
    AtualizaLista();
    edtProcura->setFocus();
}

TfrmCadastroOficina::~TfrmCadastroOficina() = default;

// Builds the field table, the panel buttons, both tabs and every connection, in that order, since
// connect needs the widgets to exist. Editar follows the list's current row: it is on only when
// idle and the row has a positive code. Choosing a row opens it for editing.
void TfrmCadastroOficina::montarTela()
{
    using T = CampoFicha;
    // clang-format off
    ficha_.campos = {
        {"edtCodOficina", "codoficina", "Código:", T::Leitura, T::Normal, {}, 0},
        {"edtNome", "nome", "Razão Social:", T::Texto, T::Alta, {}, 0, 2},
        {"edtFantasia", "fantasia", "Nome Fantasia:", T::Texto, T::Alta, {}, 0, 2},
        {"edtCnpj", "cgc", "CNPJ:", T::Texto, T::Normal, {}, 0},
        {"edtIE", "ie", "Inscrição Estadual:", T::Texto, T::Normal, {}, 0},
        {"edtCpf", "cpf", "CPF:", T::Texto, T::Normal, {}, 0},
        {"edtIeSt", "ie_st", "Insc. Substituição:", T::Texto, T::Alta, {}, 0},
        {"edtInscMunicipal", "insc_municipal", "Insc. Municipal:", T::Texto, T::Alta, {}, 0},
        {"edtEndereco", "endereco", "Endereço:", T::Texto, T::Alta, {}, 0, 2},
        {"edtNumero", "numero", "Número:", T::Texto, T::Alta, {}, 0},
        {"edtBairro", "bairro", "Bairro:", T::Texto, T::Alta, {}, 0},
        {"edtCodMunicipio", "codmunicipio", "Cód. Municipio:", T::Inteiro, T::Normal, {}, 0},
        {"edtCidade", "cidade", "Cidade:", T::Leitura, T::Alta, {}, 0},
        {"edtUF", "uf", "UF", T::Leitura, T::Alta, {}, 0},
        {"edtCEP", "cep", "CEP:", T::Texto, T::Normal, {}, 0},
        {"edtCodPais", "codpais", "Cód. País:", T::Leitura, T::Normal, {}, 0},
        {"edtTel1", "tel1", "Telefone 1", T::Texto, T::Normal, {}, 0},
        {"edtTel2", "tel2", "Telefone 2", T::Texto, T::Normal, {}, 0},
        {"edtTel3", "tel3", "Fax:", T::Texto, T::Normal, {}, 0},
        {"edtContato", "contato", "Contato:", T::Texto, T::Alta, {}, 0},
        {"edtEmail", "email", "E-mail:", T::Texto, T::Baixa, {}, 0, 2},
        {"cbAtivo", "Ativo", "Ativo:", T::Opcoes, T::Normal, "Sim=S|Não=N", 0},
    };
    // clang-format on
    ficha_.chave = QStringLiteral("codoficina");

    auto botao = [&](QPushButton*& b, const char* nome, const char* texto, int tecla) {
        b = BotaoDoPainel(*this, Panel1, Panel1Layout, nome, QString::fromUtf8(texto), tecla);
    };
    botao(btnNovo, "btnNovo", "Novo [F1]", Qt::Key_F1);
    botao(btnAlterar, "btnAlterar", "Editar [F2]", Qt::Key_F2);
    botao(btnSalvar, "btnSalvar", "Salvar [F5]", Qt::Key_F5);
    botao(btnCancelar, "btnCancelar", "Cancelar [F6]", Qt::Key_F6);
    botao(btnExcluir, "btnExcluir", "Excluir [F8]", Qt::Key_F8);
    Panel1Layout->addStretch();
    botao(btnSair, "btnSair", "Sair [ESC]", Qt::Key_Escape);
    btnSair->setToolTip(QStringLiteral("SAIR [ESC]"));

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsDados = ficha_.montarPagina(0, 3);
    tsDados->setObjectName(QStringLiteral("tsDados"));
    PageControl1->addTab(tsDados, QStringLiteral("Dados"));
    tsListagem = montarListagem();
    PageControl1->addTab(tsListagem, QStringLiteral("Listagem"));
    Panel2Layout->addWidget(PageControl1);

    connect(btnNovo, &QPushButton::clicked, this, &TfrmCadastroOficina::btnNovoClick);
    connect(btnAlterar, &QPushButton::clicked, this, &TfrmCadastroOficina::btnAlterarClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmCadastroOficina::btnSalvarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmCadastroOficina::btnCancelarClick);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmCadastroOficina::btnExcluirClick);
    connect(btnSair, &QPushButton::clicked, this, &TfrmCadastroOficina::btnSairClick);
    onExit(ficha_.edit(QStringLiteral("codmunicipio")), [this] { edtCodMunicipioExit(); });
    connect(edtProcura, &QLineEdit::textChanged, this, &TfrmCadastroOficina::AtualizaLista);
    connect(rgFiltro, &QComboBox::currentIndexChanged, this, &TfrmCadastroOficina::AtualizaLista);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { btnAlterar->setEnabled(modo_ == 0 && codoficinaDaLista() > 0); });
    EscolhaNaGrade(DBGrid1, [this] { btnAlterarClick(); });
    resize(1100, 560);
}

// The 13 headings match, in order, the 13 columns that AtualizaLista reads for each row.
QWidget* TfrmCadastroOficina::montarListagem()
{
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("tsListagem"));
    auto* v = new QVBoxLayout(p);
    auto* h = new QHBoxLayout;
    auto* l = new QLabel(QStringLiteral("Digite o Nome:"));
    h->addWidget(l);
    edtProcura = new QLineEdit;
    edtProcura->setObjectName(QStringLiteral("edtProcura"));
    edtProcura->setValidator(new Maiusculas(edtProcura));
    edtProcura->setMaxLength(100);
    l->setBuddy(edtProcura);
    h->addWidget(edtProcura, 1);
    h->addWidget(new QLabel(QStringLiteral("Filtro:")));
    rgFiltro = new QComboBox;
    rgFiltro->setObjectName(QStringLiteral("rgFiltro"));
    rgFiltro->addItems({QStringLiteral("Fantasia"), QStringLiteral("Razão Social"), QStringLiteral("CNPJ"),
                        QStringLiteral("CPF")});
    h->addWidget(rgFiltro);
    v->addLayout(h);
    modeloLista_ = new QStandardItemModel(0, 13, this);
    modeloLista_->setHorizontalHeaderLabels(
        {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Endereço"), QStringLiteral("Bairro"),
         QStringLiteral("UF"), QStringLiteral("Cep"), QStringLiteral("Cnpj"), QStringLiteral("Inscrição"),
         QStringLiteral("Cpf"), QStringLiteral("Telefone1"), QStringLiteral("Telefone2"), QStringLiteral("Fax"),
         QStringLiteral("Contato")});
    DBGrid1 = CriaGrade(p, modeloLista_, QStringLiteral("DBGrid1"),
                        {60, 260, 220, 130, 35, 85, 130, 120, 110, 105, 105, 105, 140});
    v->addWidget(DBGrid1, 1);
    lblLimite = new QLabel;
    lblLimite->setObjectName(QStringLiteral("lblLimite"));
    lblLimite->setStyleSheet(QStringLiteral("color: maroon;"));
    lblLimite->hide();
    v->addWidget(lblLimite);
    return p;
}

// One flag per panel button, in the panel's order.
void TfrmCadastroOficina::botoes(bool novo, bool editar, bool salvar, bool cancelar, bool excluir, bool sair)
{
    btnNovo->setEnabled(novo);
    btnAlterar->setEnabled(editar);
    btnSalvar->setEnabled(salvar);
    btnCancelar->setEnabled(cancelar);
    btnExcluir->setEnabled(excluir);
    btnSair->setEnabled(sair);
}

// Back to idle: fields off, Novo and Sair on, Editar only if the list has a current row with a
// code, and Salvar, Cancelar and Excluir off.
void TfrmCadastroOficina::repouso()
{
    modo_ = 0;
    ficha_.habilitar(false);
    botoes(true, codoficinaDaLista() > 0, false, false, false, true);
    PageControl1->setFocus();  // the cursor leaves the fields that were just switched off
}

// Maps the grid's current row to lista_, which has the same order as the model rows. Returns 0
// before the grid exists, when no row is current (row -1) or when the index is past the end of
// lista_.
int TfrmCadastroOficina::codoficinaDaLista() const
{
    if (!DBGrid1)
        return 0;
    const int row = DBGrid1->currentIndex().row();
    return row >= 0 && row < int(lista_.size()) ? int(lista_[row].integer(u"codoficina")) : 0;
}

// Refills the list for the current search text and filter. It fetches kLimite + 1 rows. Only when
// that extra row arrives is the real total counted, the list cut to kLimite and the notice shown.
// Example: 1001 rows come back, so 1000 are shown and the notice gives 1000 and the count from
// contarOficinas, both formatted with "#,##0". On a read error the list and grid end up empty.
// Editar is re-evaluated at the end because the model was rebuilt.
void TfrmCadastroOficina::AtualizaLista()
{
    FiltroFornecedores f;
    f.item = rgFiltro->currentIndex();
    f.texto = edtProcura->text();
    qint64 total = 0;
    try {
        lista_ = store_.listarOficinas(f, kLimite + 1);
        total = int(lista_.size()) > kLimite ? store_.contarOficinas(f) : qint64(lista_.size());
    } catch (const DbError& e) {
        lista_.clear();
        ctx.prompter.dbError(QStringLiteral("Não foi possível listar as oficinas."), e);
    }
    const bool cortada = int(lista_.size()) > kLimite;
    if (cortada)
        lista_.resize(kLimite);
    modeloLista_->removeRows(0, modeloLista_->rowCount());
    static const char16_t* const colunas[] = {u"codoficina", u"nome", u"endereco", u"bairro", u"uf",   u"cep",    u"cgc",
                                              u"ie",         u"cpf",  u"tel1",     u"tel2",   u"tel3", u"contato"};
    for (const Row& r : lista_) {
        QList<QStandardItem*> linha;
        for (const char16_t* c : colunas)
            linha << new QStandardItem(r.text(c));
        modeloLista_->appendRow(linha);
    }
    lblLimite->setVisible(cortada);
    if (cortada)
        lblLimite->setText(QStringLiteral("Mostrando as primeiras %1 de %2. Refine a pesquisa para ver as demais.")
                               .arg(FormatFloat(QStringLiteral("#,##0"), Decimal(kLimite)),
                                    FormatFloat(QStringLiteral("#,##0"), Decimal(static_cast<long long>(total)))));
    btnAlterar->setEnabled(modo_ == 0 && codoficinaDaLista() > 0);
}

// Returns when Novo is disabled, so a call while editing does nothing. It clears the form with
// carregando raised and sets the defaults for Ativo and codpais. Then only Salvar and Cancelar are
// left on; codoficina_ set to 0 marks that nothing is stored yet.
void TfrmCadastroOficina::btnNovoClick()
{
    if (!btnNovo->isEnabled())
        return;
    modo_ = 1;
    codoficina_ = 0;
    carregando = true;
    ficha_.preencher(Row());
    ficha_.setValor(QStringLiteral("Ativo"), QStringLiteral("S"));
    ficha_.setTexto(QStringLiteral("codpais"), QStringLiteral("1058"));
    carregando = false;
    botoes(false, false, true, true, false, false);
    ficha_.habilitar(true);
    PageControl1->setCurrentWidget(tsDados);
    ficha_.widget(QStringLiteral("nome"))->setFocus();
}

// Works only from idle with a listed code. The record is read fresh from the store, not from the
// grid. An empty result means it was deleted elsewhere, so the list is refreshed instead. Editing
// also enables Excluir.
void TfrmCadastroOficina::btnAlterarClick()
{
    if (modo_ != 0)
        return;
    const int cod = codoficinaDaLista();
    if (cod <= 0)
        return;
    Row r;
    try {
        r = store_.carregarOficina(cod);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler a oficina."), e);
        return;
    }
    if (r.isEmpty()) {
        ctx.prompter.warning(QStringLiteral("Esta oficina não existe mais no cadastro."), kAtencao);
        AtualizaLista();
        return;
    }
    codoficina_ = cod;
    modo_ = 2;
    carregando = true;
    ficha_.preencher(r);
    carregando = false;
    botoes(false, false, true, true, true, false);
    ficha_.habilitar(true);
    PageControl1->setCurrentWidget(tsDados);
    ficha_.widget(QStringLiteral("nome"))->setFocus();
}

void TfrmCadastroOficina::edtCodMunicipioExit()
{
    // The city, UF and country follow the code; an unknown code leaves them as they are.
    const QString t = ficha_.texto(QStringLiteral("codmunicipio"));
    // Does nothing when the form is idle or the code box is empty.
    if (modo_ == 0 || t.isEmpty())
        return;
    try {
        const Row m = store_.municipio(t.toLongLong());
        if (m.isEmpty())
            return;
        // The city name is written without accents and in capitals.
        ficha_.setTexto(QStringLiteral("cidade"), TirarAcentos(m.text(u"nome")).toUpper());
        ficha_.setTexto(QStringLiteral("uf"), m.text(u"uf"));
        ficha_.setTexto(QStringLiteral("codpais"), m.text(u"codpais"));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível procurar o município."), e);
    }
}

// Saves the form. The name is checked here first; coletar then checks the rest, told whether this
// is an insert, and the callback it is given switches to the Dados tab. An empty result keeps the
// edit open. An insert returns the new code; an update that finds no row clears codoficina_ and
// empties the form. The form is then reloaded from the store so it shows what was written. On a
// DbError the method returns before repouso, leaving the edit open for another try.
void TfrmCadastroOficina::btnSalvarClick()
{
    if (!btnSalvar->isEnabled() || modo_ == 0)
        return;
    if (ficha_.texto(QStringLiteral("nome")).isEmpty()) {
        ctx.prompter.error(QStringLiteral("Por favor, digite o nome da oficina."), kAtencao, {});
        PageControl1->setCurrentWidget(tsDados);
        ficha_.widget(QStringLiteral("nome"))->setFocus();
        return;
    }
    const auto valores = ficha_.coletar(ctx.prompter, modo_ == 1, [this](CampoFicha&) {
        PageControl1->setCurrentWidget(tsDados);
    });
    if (!valores)
        return;
    try {
        if (modo_ == 1) {
            codoficina_ = store_.inserirOficina(*valores);
        } else if (!store_.atualizarOficina(codoficina_, *valores)) {
            ctx.prompter.warning(
                QStringLiteral("Esta oficina foi excluída em outra estação; as alterações não foram gravadas."), kAtencao);
            codoficina_ = 0;
        }
        carregando = true;
        ficha_.preencher(codoficina_ > 0 ? store_.carregarOficina(codoficina_) : Row());
        carregando = false;
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A oficina não foi gravada."), e);
        return;
    }
    repouso();
    AtualizaLista();
}

// Puts back the values held by ficha_.original() and returns to idle; nothing is written.
void TfrmCadastroOficina::btnCancelarClick()
{
    if (!btnCancelar->isEnabled())
        return;
    carregando = true;
    ficha_.preencher(ficha_.original());
    carregando = false;
    repouso();
}

// Deletes the loaded workshop. The code is kept in cod because the form is reverted and set to
// idle before the question, so answering no leaves the record shown unchanged. A false from
// excluirOficina means the row was already gone. After a delete that reaches the store without
// error, the form is emptied and the list refreshed. On a DbError the form keeps the reverted
// record.
void TfrmCadastroOficina::btnExcluirClick()
{
    if (!btnExcluir->isEnabled() || codoficina_ <= 0)
        return;
    const int cod = codoficina_;
    carregando = true;
    ficha_.preencher(ficha_.original());  // the pending change is dropped either way
    carregando = false;
    repouso();
    if (!ctx.prompter.ask(QStringLiteral("Tem certeza de que quer excluir?"), kAtencao)) {
        ctx.prompter.info(QStringLiteral("Operação abortada com sucesso!"), kAtencao);
        return;
    }
    bool excluida = false;
    try {
        excluida = store_.excluirOficina(cod);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("A oficina não foi excluída."), e);
        return;
    }
    codoficina_ = 0;
    carregando = true;
    ficha_.preencher(Row());
    carregando = false;
    if (excluida)
        ctx.prompter.info(QStringLiteral("excluído com sucesso!"), kAtencao);
    else
        ctx.prompter.warning(QStringLiteral("Esta oficina não existe mais no cadastro; nada foi excluído."), kAtencao);
    AtualizaLista();
}

// Sair closes only when it is enabled, which happens only in repouso.
void TfrmCadastroOficina::btnSairClick()
{
    if (btnSair->isEnabled())
        reject();
}

// Closing through reject is refused while Sair is disabled, that is, during a new record or an
// edit.
void TfrmCadastroOficina::reject()
{
    if (btnSair->isEnabled())
        TfrmModelo::reject();
}

// A close request on the window is ignored for the same reason, so an open edit cannot be dropped
// by closing the window.
void TfrmCadastroOficina::closeEvent(QCloseEvent* e)
{
    if (!btnSair->isEnabled()) {
        e->ignore();
        return;
    }
    TfrmModelo::closeEvent(e);
}
