// The supplier register's widgets: the field table, the pages, the list, the
// payables page and the one place where signals are connected.
#include "frmCadastroFornecedores_p.h"
#include "BotaoDoPainel.h"

#include "Grade.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QValidator>

namespace {
// Upper-cases the text in place and always accepts it, so whatever is typed or pasted shows in
// capitals and nothing is ever refused.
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

// Field table of the register's form. Each entry ties a widget name to its database column and
// label, a kind such as T::Texto or T::Leitura, and further settings. For T::Opcoes the string
// lists label=value pairs separated by |, as in "Sim=S". The number after the options groups the
// fields: montarTela draws the 0 entries on Dados with montarPagina(0, 3) and the 1 entries on
// Extras with montarPagina(1, 1). chave names the key column, codfornec.
void TfrmCadastroFornecedores::montarCampos()
{
    using T = CampoFicha;
    // clang-format off
    ficha_.campos = {
        {"edtCodFornec", "codfornec", "Código:", T::Leitura, T::Normal, {}, 0},
        {"edtFornecedor", "fornecedor", "Razão Social do Fornecedor:", T::Texto, T::Alta, {}, 0, 2},
        {"edtFantasia", "fantasia", "Nome Fantasia:", T::Texto, T::Alta, {}, 0, 2},
        {"edtCnpj", "cgc", "CNPJ:", T::Texto, T::Normal, {}, 0},
        {"edtIE", "ie", "Inscrição Estadual:", T::Texto, T::Normal, {}, 0},
        {"edtCpf", "cpf", "CPF:", T::Texto, T::Normal, {}, 0},
        {"edtEndereco", "endereco", "Endereço:", T::Texto, T::Alta, {}, 0, 2},
        {"edtNumero", "numero", "Número:", T::Texto, T::Alta, {}, 0},
        {"edtComplemento", "complemento", "Complemento:", T::Texto, T::Alta, {}, 0},
        {"edtBairro", "bairro", "Bairro:", T::Texto, T::Alta, {}, 0},
        {"edtCodMunicipio", "codmunicipio", "Cód. Municipio:", T::Inteiro, T::Normal, {}, 0},
        {"edtCidade", "cidade", "Cidade:", T::Leitura, T::Alta, {}, 0},
        {"edtUF", "uf", "UF", T::Leitura, T::Alta, {}, 0},
        {"edtCEP", "cep", "CEP:", T::Texto, T::Normal, {}, 0},
        {"edtCodPais", "codpais", "Cód. País:", T::Leitura, T::Normal, {}, 0},
        {"edtPais", "pais", "País:", T::Leitura, T::Alta, {}, 0},
        {"edtTel1", "tel1", "Telefone 1", T::Texto, T::Normal, {}, 0},
        {"edtTel2", "tel2", "Telefone 2", T::Texto, T::Normal, {}, 0},
        {"edtTel3", "tel3", "Fax:", T::Texto, T::Normal, {}, 0},
        {"edtContato", "contato", "Contato:", T::Texto, T::Alta, {}, 0},
        {"edtTelContato", "telcontato", "Tel.Contato:", T::Texto, T::Normal, {}, 0},
        {"edtPrazoEntrega", "diasentregamercadoria", "Prazo de Entrega de Mercadorias:", T::Inteiro, T::Normal, {}, 0},
        {"edtSuframa", "suframa", "SUFRAMA:", T::Texto, T::Alta, {}, 0},
        {"edtCei", "cei", "CEI:", T::Texto, T::Alta, {}, 0},
        {"edtNit", "nit", "NIT:", T::Texto, T::Alta, {}, 0},
        {"edtIeSt", "ie_st", "Insc. Substituição:", T::Texto, T::Alta, {}, 0},
        {"edtInscMunicipal", "insc_municipal", "Insc. Municipal:", T::Texto, T::Alta, {}, 0},
        {"edtEmail", "email", "E-mail:", T::Texto, T::Baixa, {}, 0, 2},
        {"edtTipoMaterial", "TipoMaterial", "Tipo de Material:", T::Texto, T::Alta, {}, 0, 2},
        {"cbAtivo", "Ativo", "Ativo:", T::Opcoes, T::Normal, "Sim=S|Não=N", 0},
        {"cbClassificacao", "Classificacao", "Classificação:", T::Opcoes, T::Normal, "Mercadoria=M|Serviços=S|Diversos=D", 0},

        {"cbTipoLogradouro", "TipoLogradouro", "Tp. Logradouro:", T::Lista, T::Normal, {}, 1},
        {"cbTipoBairro", "TipoBairro", "Tp. de Bairro:", T::Posicao, T::Normal,
         "BAIRRO|BOSQUE|CHÁCARA|CONJUNTO|DESMEMBRAMENTO|DISTIRITO|FAVELA|FAZENDA|GLEBA|HORTO|JARDIM|LOTEAMENTO|"
         "NÚCLEO|PARQUE|RESIDENCIAL|SÍTIO|TROPICAL|VILA|ZONA", 1},
        {"edtCodContaPrestador", "CodContaPrestador", "Cod. Conta Remetente/Prestador:", T::Texto, T::Normal, {}, 1},
        {"edtCodContaTomador", "CodContaTomador", "Cod. Conta Destinatário/Tomador:", T::Texto, T::Normal, {}, 1},
    };
    // clang-format on
    ficha_.chave = QStringLiteral("codfornec");
}

// Builds the whole form. The field table is filled before montarPagina builds pages from ficha_.
// The Dados page's layout is cast to QGridLayout so that the transfer button can go on the next
// free row (rowCount), spanning two columns. Tabs are added in the order Dados, Extras,
// Lançamentos, Listagem.
void TfrmCadastroFornecedores::montarTela()
{
    montarCampos();
    montarBotoes();
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsDados = ficha_.montarPagina(0, 3);
    tsDados->setObjectName(QStringLiteral("tsDados"));
    auto* g = static_cast<QGridLayout*>(tsDados->layout());
    btnTransfCliente = new QPushButton(QStringLiteral("Tranformar em Cliente"), tsDados);
    btnTransfCliente->setObjectName(QStringLiteral("btnTransfCliente"));
    btnTransfCliente->setFocusPolicy(Qt::NoFocus);
    g->addWidget(btnTransfCliente, g->rowCount(), 0, 1, 2);
    // The tooltip goes on the widget found through its column name, cei.
    ficha_.widget(QStringLiteral("cei"))->setToolTip(QStringLiteral("Número de Inscrição no Cadastro Específico do INSS"));
    PageControl1->addTab(tsDados, QStringLiteral("Dados"));
    tsExtras = ficha_.montarPagina(1, 1);
    tsExtras->setObjectName(QStringLiteral("tsExtras"));
    PageControl1->addTab(tsExtras, QStringLiteral("Extras"));
    tsLancamentos = montarLancamentos();
    PageControl1->addTab(tsLancamentos, QStringLiteral("Lançamentos"));
    tsListagem = montarListagem();
    PageControl1->addTab(tsListagem, QStringLiteral("Listagem"));
    Panel2Layout->addWidget(PageControl1);
    resize(1180, 640);
}

// Adds the six panel buttons through BotaoDoPainel, each with its shortcut key. The stretch pushes
// Sair to the far end of the panel, apart from the editing buttons.
void TfrmCadastroFornecedores::montarBotoes()
{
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
}

// Builds the Listagem page: the search box, filter and export button on top, the grid in the
// middle, and the limit notice and row count underneath. The filter's item order (Fantasia, Razão
// Social, CNPJ, CPF) is the index that ligarSinais maps to a search label and that
// SpeedButton10Click passes as FiltroFornecedores::item.
QWidget* TfrmCadastroFornecedores::montarListagem()
{
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("tsListagem"));
    auto* v = new QVBoxLayout(p);
    auto* h = new QHBoxLayout;
    lblProcura = new QLabel(QStringLiteral("Digite o Nome do Fantasia Fornecedor:"));
    lblProcura->setObjectName(QStringLiteral("lblProcura"));
    h->addWidget(lblProcura);
    edtProcura = new QLineEdit;
    edtProcura->setObjectName(QStringLiteral("edtProcura"));
    // Maiusculas turns the search text to capitals as it is typed, and the length is capped at 100
    // characters.
    edtProcura->setValidator(new Maiusculas(edtProcura));
    edtProcura->setMaxLength(100);
    lblProcura->setBuddy(edtProcura);
    // Stretch factor 1 gives the search box the spare width of the row.
    h->addWidget(edtProcura, 1);
    h->addWidget(new QLabel(QStringLiteral("Filtro:")));
    rgFiltro = new QComboBox;
    rgFiltro->setObjectName(QStringLiteral("rgFiltro"));
    rgFiltro->addItems({QStringLiteral("Fantasia"), QStringLiteral("Razão Social"), QStringLiteral("CNPJ"),
                        QStringLiteral("CPF")});
    h->addWidget(rgFiltro);
    SpeedButton10 = new QToolButton;
    SpeedButton10->setObjectName(QStringLiteral("SpeedButton10"));
    SpeedButton10->setText(QStringLiteral("Excel"));
    SpeedButton10->setToolTip(QStringLiteral("Exportar Clientes para Excel"));
    SpeedButton10->setFocusPolicy(Qt::NoFocus);
    h->addWidget(SpeedButton10);
    v->addLayout(h);

    // Fifteen headings, matched one for one by the fifteen widths passed to CriaGrade below.
    modeloLista_ = new QStandardItemModel(0, 15, this);
    modeloLista_->setHorizontalHeaderLabels(
        {QStringLiteral("Código"), QStringLiteral("Fornecedor"), QStringLiteral("Fantasia"), QStringLiteral("Endereço"),
         QStringLiteral("Bairro"), QStringLiteral("UF"), QStringLiteral("Cep"), QStringLiteral("Cnpj"),
         QStringLiteral("Inscrição"), QStringLiteral("Cpf"), QStringLiteral("Telefone1"), QStringLiteral("Telefone2"),
         QStringLiteral("Fax"), QStringLiteral("Contato"), QStringLiteral("Tel.Contato")});
    DBGrid1 = CriaGrade(p, modeloLista_, QStringLiteral("DBGrid1"),
                        {60, 260, 170, 220, 130, 35, 85, 130, 120, 110, 105, 105, 105, 140, 105});
    v->addWidget(DBGrid1, 1);

    auto* q = new QHBoxLayout;
    lblLimite = new QLabel;
    lblLimite->setObjectName(QStringLiteral("lblLimite"));
    lblLimite->setStyleSheet(QStringLiteral("color: maroon;"));
    lblLimite->hide();
    q->addWidget(lblLimite);
    q->addStretch();
    q->addWidget(new QLabel(QStringLiteral("Quantidade:")));
    lblQuantidade = new QLabel(QStringLiteral("0"));
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    q->addWidget(lblQuantidade);
    v->addLayout(q);
    return p;
}

// Builds the Lançamentos page: two grids on one tab widget (Em Aberto and Quitado), then the six
// totals and the print button. The grids' column order (Vencimento, date, Atraso, Valor,
// Descrição, Histórico) is the order in which AtualizaLancamentos builds each row. Only the second
// heading differs: Lançamento or Pagamento.
QWidget* TfrmCadastroFornecedores::montarLancamentos()
{
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("tsLancamentos"));
    auto* v = new QVBoxLayout(p);
    PageControl2 = new QTabWidget;
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    // Creates one model and its view and hands them back through the reference parameters, so the
    // same code fills both modeloAberto_/gridAberto and modeloQuitado_/gridQuitado.
    auto grade = [&](QStandardItemModel*& m, QTableView*& t, const char* nome, const QString& data) {
        m = new QStandardItemModel(0, 6, this);
        m->setHorizontalHeaderLabels({QStringLiteral("Vencimento"), data, QStringLiteral("Atraso"), QStringLiteral("Valor"),
                                      QStringLiteral("Descrição"), QStringLiteral("Histórico")});
        t = CriaGrade(nullptr, m, QString::fromLatin1(nome), {90, 90, 60, 100, 200, 0}, 5);
        return t;
    };
    PageControl2->addTab(grade(modeloAberto_, gridAberto, "gridAberto", QStringLiteral("Lançamento")),
                         QStringLiteral("Em Aberto"));
    PageControl2->addTab(grade(modeloQuitado_, gridQuitado, "gridQuitado", QStringLiteral("Pagamento")),
                         QStringLiteral("Quitado"));
    v->addWidget(PageControl2, 1);

    auto* g = new QGridLayout;
    // Puts a caption at (linha, col) and its bold, right-aligned value at col + 1. The three rows
    // of two pairs use grid columns 0 to 3.
    auto total = [&](QLabel*& l, const char* nome, const char* rotulo, int linha, int col) {
        l = new QLabel(QStringLiteral("0,00"));
        l->setObjectName(QString::fromLatin1(nome));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(100);
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
        g->addWidget(new QLabel(QString::fromUtf8(rotulo)), linha, col);
        g->addWidget(l, linha, col + 1);
    };
    total(lblTotalAberto, "lblTotalAberto", "Total em Aberto...:", 0, 0);
    total(lblTotalQuitado, "lblTotalQuitado", "Total Quitado.........:", 1, 0);
    total(lblTotalCompras, "lblTotalCompras", "Total em Compras:", 2, 0);
    total(lblTotalAtraso, "lblTotalAtraso", "Total em Atraso........:", 0, 2);
    total(lblQtAtrasados, "lblQtAtrasados", "Qt. Títulos Atrasados:", 1, 2);
    total(lblMaxAtraso, "lblMaxAtraso", "Máximo Atraso..........:", 2, 2);
    // The two counters start as "0" instead of the money text "0,00" that the helper sets.
    lblQtAtrasados->setText(QStringLiteral("0"));
    lblMaxAtraso->setText(QStringLiteral("0"));
    // The stretch on column 4 pushes the print button, in column 5 across all three rows, to the
    // right edge.
    g->setColumnStretch(4, 1);
    btnImprimir = new QPushButton(QStringLiteral("Imprimir Análise de Crédito"));
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    g->addWidget(btnImprimir, 0, 5, 3, 1);
    v->addLayout(g);
    return p;
}

// Connects every signal of the register in one place, so it needs the widgets that montarTela
// builds. Buttons go to their click handlers, field exits to their check steps, and the search box
// and filter to AtualizaLista.
void TfrmCadastroFornecedores::ligarSinais()
{
    connect(btnNovo, &QPushButton::clicked, this, &TfrmCadastroFornecedores::btnNovoClick);
    connect(btnAlterar, &QPushButton::clicked, this, &TfrmCadastroFornecedores::btnAlterarClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmCadastroFornecedores::btnSalvarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmCadastroFornecedores::btnCancelarClick);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmCadastroFornecedores::btnExcluirClick);
    connect(btnSair, &QPushButton::clicked, this, &TfrmCadastroFornecedores::btnSairClick);
    connect(btnTransfCliente, &QPushButton::clicked, this, &TfrmCadastroFornecedores::btnTransfClienteClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmCadastroFornecedores::btnImprimirClick);
    connect(SpeedButton10, &QToolButton::clicked, this, &TfrmCadastroFornecedores::SpeedButton10Click);

    onExit(ficha_.edit(QStringLiteral("fornecedor")), [this] { edtFornecedorExit(); });
    onExit(ficha_.edit(QStringLiteral("cgc")), [this] { edtCnpjExit(); });
    onExit(ficha_.edit(QStringLiteral("cpf")), [this] { edtCpfExit(); });
    onExit(ficha_.edit(QStringLiteral("codmunicipio")), [this] { edtCodMunicipioExit(); });
    // For cgc, cpf and codmunicipio, each text change sets the kPassoPendente property. It is true
    // only when the user types while modo_ is not 0, and false while a record is being loaded
    // (carregando) or the form is idle. This lets each exit step tell whether it must run.
    for (const char* coluna : {"cgc", "cpf", "codmunicipio"}) {
        QLineEdit* e = ficha_.edit(QString::fromLatin1(coluna));
        connect(e, &QLineEdit::textChanged, this, [this, e] { e->setProperty(kPassoPendente, !carregando && modo_ != 0); });
    }

    connect(edtProcura, &QLineEdit::textChanged, this, &TfrmCadastroFornecedores::AtualizaLista);
    // Changing the filter swaps the search label to match and refreshes the list. The index is
    // clamped to 0–3, so -1 (no current item) shows the first label.
    connect(rgFiltro, &QComboBox::currentIndexChanged, this, [this](int i) {
        static const char* const rotulos[] = {"Digite o Nome do Fantasia Fornecedor:", "Digite a Razão Social do Fornecedor:",
                                              "Digite o CNPJ Fornecedor:", "Digite o CPF Fornecedor:"};
        lblProcura->setText(QString::fromUtf8(rotulos[std::clamp(i, 0, 3)]));
        AtualizaLista();
    });
    // Choosing a row in the list runs DBGrid1DblClick.
    EscolhaNaGrade(DBGrid1, [this] { DBGrid1DblClick(); });
    // The form filters edtProcura's events through its own eventFilter.
    edtProcura->installEventFilter(this);
}
