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

namespace {
const QString kAtencao = QStringLiteral("Atenção");

// Forces capitals or small letters as the user types.
class CaixaValidator : public QValidator {
public:
    CaixaValidator(bool alta, QObject* parent) : QValidator(parent), alta_(alta) {}
    State validate(QString& s, int&) const override
    {
        s = alta_ ? s.toUpper() : s.toLower();
        return Acceptable;
    }

private:
    bool alta_;
};

// A drop-down whose list is read again each time it opens.
class ComboRecarregavel : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> antesDeAbrir;
    void showPopup() override
    {
        if (antesDeAbrir)
            antesDeAbrir();
        QComboBox::showPopup();
    }
};

bool temConteudo(const QString& s)
{
    for (QChar c : s)
        if (c.isLetterOrNumber())
            return true;
    return false;
}
}  // namespace

// The customer list: pages of rows read as the view scrolls, the count apart.
class ListaClientesModel : public QAbstractTableModel {
public:
    static constexpr int kPagina = 200;
    ListaClientesModel(CustomerStore& s, QObject* parent) : QAbstractTableModel(parent), store_(s) {}

    void recarregar(const FiltroClientes& f)
    {
        beginResetModel();
        f_ = f;
        rows_.clear();
        fim_ = false;
        try {
            total_ = store_.contar(f_);
            rows_ = store_.listar(f_, 0, kPagina);
        } catch (...) {
            total_ = 0;
            endResetModel();
            throw;
        }
        fim_ = int(rows_.size()) < kPagina;
        endResetModel();
    }
    qint64 total() const { return total_; }
    int codcli(int row) const { return row >= 0 && row < int(rows_.size()) ? int(rows_[row].integer(u"codcli")) : 0; }

    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(colunas().size()); }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole || !i.isValid())
            return {};
        return rows_[i.row()].text(colunas()[i.column()].first);
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (role != Qt::DisplayRole || o != Qt::Horizontal)
            return QAbstractTableModel::headerData(s, o, role);
        return colunas()[s].second;
    }
    bool canFetchMore(const QModelIndex& p) const override { return !p.isValid() && !fim_; }
    void fetchMore(const QModelIndex& p) override
    {
        if (p.isValid() || fim_)
            return;
        Rows mais;
        try {
            mais = store_.listar(f_, int(rows_.size()), kPagina);
        } catch (const DbError&) {
            fim_ = true;  // the rows already shown stay; the next search tries again
            return;
        }
        fim_ = int(mais.size()) < kPagina;
        if (mais.empty())
            return;
        beginInsertRows({}, int(rows_.size()), int(rows_.size() + mais.size()) - 1);
        rows_.insert(rows_.end(), mais.begin(), mais.end());
        endInsertRows();
    }

private:
    static const QList<QPair<QString, QString>>& colunas()
    {
        static const QList<QPair<QString, QString>> c = {
            {"codcli", "Código"}, {"cliente", "Cliente"}, {"fantasia", "Fantasia"}, {"cpf", "CPF"},
            {"cnpj", "CNPJ"}, {"endereco", "Endereço"}, {"bairro", "Bairro"}, {"cidade", "Cidade"},
            {"uf", "UF"}, {"tel1", "Tel 1"}, {"tel2", "Tel 2"}, {"tel3", "Tel 3"}};
        return c;
    }
    CustomerStore& store_;
    FiltroClientes f_;
    Rows rows_;
    qint64 total_ = 0;
    bool fim_ = true;
};

TfrmCadClientes::TfrmCadClientes(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Cadastro de Clientes"), parent), store_(context.db)
{
    setObjectName(QStringLiteral("TfrmCadClientes"));
    abrirNavegador = [](const QUrl& u) { QDesktopServices::openUrl(u); };
    pastasDoPrograma = {QCoreApplication::applicationDirPath(), QFileInfo(ctx.settings.iniPath()).path()};
    if (ctx.sessao.codempresa.isEmpty() && !ctx.empresa.isEmpty())
        ctx.sessao.codempresa = ctx.empresa.text(u"codempresa");
    try {
        larguras_ = store_.larguras();
    } catch (const DbError&) {
        // without the catalogue the boxes simply carry no length limit
    }
    montarTela();
    // Fields are switched off while browsing; their values must stay legible.
    QPalette pal = palette();
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(32, 32, 32));
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(236, 236, 236));
    setPalette(pal);
    ligarSinais();
    carregarListas();
    desabilitaCampos();
    botoes(true, false, false, false, false, true, false);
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

// ---------------------------------------------------------------- layout

void TfrmCadClientes::montarTela()
{
    // clang-format off
    // Page 0 is the top of "Detalhes"; 1..7 its nested pages; 8 "Análise de Crédito".
    const QString sn = QStringLiteral("Sim=S|Não=N");
    campos_ = {
        {"edtCodCli", "codcli", "Código:", Tipo::Leitura, Normal, {}, 0},
        {"edtCNPJ", "cnpj", "CNPJ:", Tipo::Mascara, Normal, ">NN.NNN.NNN/NNNN-99", 0},
        {"edtIE", "ie", "Inscrição Estadual:", Tipo::Texto, Normal, {}, 0},
        {"edtInscMunicipal", "insc_municipal", "Inscrição Municipal:", Tipo::Texto, Normal, {}, 0},
        {"edtCpf", "cpf", "CPF:", Tipo::Mascara, Normal, "999.999.999-99", 0},
        {"edtRG", "rg", "RG:", Tipo::Texto, Normal, {}, 0},
        {"edtOrgExp", "orgexp", "Org. Exp. RG:", Tipo::Texto, Alta, {}, 0},
        {"edtDtEmissao", "dtemissao", "Emissão RG:", Tipo::DataTexto, Alta, "99/99/9999", 0},
        {"edtCliente", "cliente", "Nome / Razão Social:", Tipo::Texto, Alta, {}, 0, 2},
        {"edtFantasia", "fantasia", "Nome Fantasia:", Tipo::Texto, Alta, {}, 0, 2},
        {"edtApelido", "Apelido", "Apelido:", Tipo::Texto, Alta, {}, 0},
        {"edtEndereco", "endereco", "Endereço:", Tipo::Texto, Alta, {}, 0, 2},
        {"edtNumero", "numero", "Número", Tipo::Texto, Alta, {}, 0},
        {"edtComplemento", "complemento", "Complemento:", Tipo::Texto, Alta, {}, 0},
        {"edtBairro", "bairro", "Bairro:", Tipo::Texto, Alta, {}, 0},
        {"edtPontoReferencia", "PontoReferencia", "Ponto de Referência", Tipo::Texto, Alta, {}, 0, 2},
        {"edtCodMunicipio", "codmunicipio", "Cód. Município", Tipo::Inteiro, Normal, {}, 0},
        {"edtCidade", "cidade", "Cidade:", Tipo::Texto, Alta, {}, 0},
        {"edtUF", "uf", "UF", Tipo::Texto, Alta, {}, 0},
        {"edtCEP", "cep", "CEP:", Tipo::Mascara, Normal, "99.999-999", 0},
        {"edtTel1", "tel1", "Telefone 1:", Tipo::Texto, Normal, "14", 0},
        {"edtOpTel1", "OpTel1", "Operadora 1:", Tipo::Operadora, Normal, {}, 0},
        {"edtTel2", "tel2", "Telefone 2:", Tipo::Texto, Normal, "14", 0},
        {"edtOpTel2", "OpTel2", "Operadora 2:", Tipo::Operadora, Normal, {}, 0},
        {"edtTel3", "tel3", "Telefone 3:", Tipo::Texto, Normal, "14", 0},
        {"edtOpTel3", "OpTel3", "Operadora 3:", Tipo::Operadora, Normal, {}, 0},
        {"edtDtNascimento", "dtnascimento", "Dt. Nascimento:", Tipo::Data, Normal, "99/99/9999", 0},
        {"edtDtFundacao", "DtFundacao", "Dt.Fundação:", Tipo::Data, Normal, "99/99/9999", 0},
        {"edtPais", "pais", "País:", Tipo::Texto, Alta, {}, 0},
        {"edtCodPais", "codpais", "Cód. País:", Tipo::Inteiro, Normal, {}, 0},
        {"edtPrazo", "Prazo", "Prazo:", Tipo::Texto, Alta, {}, 0},
        {"edtCaixaPostal", "caixapostal", "Caixa Postal:", Tipo::Texto, Alta, {}, 0},
        {"edtCepCaixaPostal", "cep_caixapostal", "Cep Caixa Postal:", Tipo::Texto, Alta, {}, 0},
        {"edtQtVeiculos", "QtVeiculos", "Qt\nVeículos:", Tipo::Inteiro, Normal, {}, 0},
        {"edtCodContaTomador", "CodContaTomador", "Cod. Conta Tomador:", Tipo::Texto, Alta, {}, 0},
        {"edtCodContaPrestador", "CodContaPrestador", "Cod. Conta Prestador:", Tipo::Texto, Alta, {}, 0},
        {"cbAnalise", "Analise", "Analise:", Tipo::Opcoes, Normal, "ÓTIMO=ÓTIMO|BOM=BOM|REGULAR=REGULAR|RUIM=RUIM", 0},
        {"cbCodFunc", "CodFunc", "Vendedor:", Tipo::Lista, Normal, "vendedores", 0},
        {"edtDtCadastro", "dtcadastro", "Data Cadastro:", Tipo::Data, Normal, "99/99/9999", 0},
        {"edtDtPrimeiraCompra", "dtprimeiroservico", "Data Primeira Compra:", Tipo::LeituraData, Normal, {}, 0},
        {"edtDtUltimaCompra", "dtultvisita", "Data Última Compra:", Tipo::LeituraData, Normal, {}, 0},
        {"edtUsuAlteracao", "usualteracao", "Ultima atualização:", Tipo::Leitura, Normal, {}, 0},
        {"chkPredioProprio", "PredioProprio", "Prédio Próprio", Tipo::Marca, Normal, {}, 0},
        {"chkCredICMS", "CredICMS", "Gera Crédito ICMS na NF-e", Tipo::Marca, Normal, {}, 0},
        {"chkClienteExterior", "ClienteExterior", "Cliente Exterior", Tipo::Marca, Normal, {}, 0},
        {"chkBloqueado", "Bloqueado", "Bloqueio para Vendas", Tipo::Marca, Normal, {}, 0},
        {"DBCheckBox1", "programadepontos", "Usa Programa de Pontos", Tipo::Marca, Normal, {}, 0},
        {"edtDtAdesaoPontos", "dtadesaoprogpontos", "Adesão:", Tipo::Data, Normal, "99/99/9999", 0},

        {"edtTelContato", "telcontato", "Tel. Contato:", Tipo::Texto, Normal, {}, 1},
        {"edtContato", "contato", "Contato:", Tipo::Texto, Alta, {}, 1},
        {"edtEmail", "email", "E-Mail:", Tipo::Texto, Baixa, {}, 1},
        {"cbCodRamo", "CodRamo", "Ramos de Atividade:", Tipo::Lista, Normal, "ramos", 1},
        {"cbContaCorrente", "ContaCorrente", "Conta Corrente:", Tipo::Opcoes, Normal, sn, 1},
        {"edtPrazoContaCorrente", "PrazoContaCorrente", "Dias de Prazo Conta  Corrente:", Tipo::Inteiro, Normal, {}, 1},
        {"edtPeriodicidade", "periodicidade", "Periodicidade:", Tipo::Inteiro, Normal, {}, 1},
        {"edtNumBombas", "NumBombas", "Qt.Bombas:", Tipo::Inteiro, Normal, {}, 1},
        {"edtMarcaBomba", "marcadabomba", "Marca da Bomba:", Tipo::Texto, Normal, {}, 1},
        {"edtBandeira", "bandeira", "Bandeira do Posto", Tipo::Texto, Normal, {}, 1},
        {"edtUsuario", "usuario", "Usuário:", Tipo::Leitura, Normal, {}, 1},
        {"edtCodUsuario", "codusuario", "Cód. Usuário:", Tipo::Leitura, Normal, {}, 1},

        {"cbHabilitadoNF", "HabilitadoNF", "Habilitado a Emitir NF:", Tipo::Opcoes, Normal, sn, 2},
        {"edtMotivoNHabilitado", "MotivoNHabilitado", "Motivo para não emissão de NF:", Tipo::Texto, Alta, {}, 2},
        {"edtSuframa", "suframa", "SUFRAMA", Tipo::Texto, Normal, {}, 2},
        {"edtPercICMS", "PercICMS", "% ICMS:", Tipo::Decimal, Normal, {}, 2},
        {"edtReducaoICMS", "reducaoicms", "% Redução ICMS:", Tipo::Decimal, Normal, {}, 2},
        {"edtPasta", "Pasta", "Pasta", Tipo::Texto, Alta, {}, 2},
        {"cbFornecedor", "fornecedor", "Fornecedor:", Tipo::Opcoes, Normal, sn, 2},
        {"cbTpFrete", "TpFrete", "Tp Frete:", Tipo::Opcoes, Normal, "CIF=CIF|FOB=FOB", 2},
        {"cbTipoVenda", "tipovenda", "Tipo de Venda:", Tipo::Opcoes, Normal, "Varejo=V|Atacado=A", 2},
        {"cbRevenda", "revenda", "Revenda de Aparelhos:", Tipo::Opcoes, Normal, sn, 2},
        {"cbTipoRecolhimento", "TipoRecolhimento", "Recolhimento", Tipo::Opcoes, Normal,
         "Simples Nacional=SP|Lucro Presumido=LP|Lucro Real=LR", 2},
        {"edtRegIBAMA", "RegIBAMA", "Registro IBAMA:", Tipo::Texto, Alta, {}, 2},
        {"cbCodRegiao", "codregiao", "Região:", Tipo::Lista, Normal, "regioes", 2},
        {"memObs", "obs", "Tipo de Cliente (OBSERVAÇÃO):", Tipo::Memo, Normal, {}, 2},

        {"edtPai", "pai", "Nome:", Tipo::Texto, Alta, {}, 3},
        {"edtCpfPai", "cpfpai", "CPF:", Tipo::Texto, Alta, "14", 3},
        {"edtIdentidadePai", "identidadepai", "RG:", Tipo::Texto, Alta, {}, 3},
        {"edtEnderecoPai", "enderecopai", "Endereço:", Tipo::Texto, Alta, {}, 3},
        {"edtBairroPai", "bairropai", "Bairro:", Tipo::Texto, Alta, {}, 3},
        {"edtCidadePai", "cidadepai", "Cidade:", Tipo::Texto, Alta, {}, 3},
        {"edtUFPai", "ufpai", "UF:", Tipo::Texto, Alta, {}, 3},
        {"edtCepPai", "ceppai", "CEP:", Tipo::Texto, Normal, "10", 3},
        {"edtTelPai", "telpai", "Telefone:", Tipo::Texto, Alta, "14", 3},

        {"edtMae", "mae", "Nome:", Tipo::Texto, Alta, {}, 4},
        {"edtCpfMae", "cpfmae", "CPF:", Tipo::Texto, Alta, "14", 4},
        {"edtIdentidadeMae", "identidademae", "RG:", Tipo::Texto, Alta, {}, 4},
        {"edtEnderecoMae", "enderecomae", "Endereço:", Tipo::Texto, Alta, {}, 4},
        {"edtBairroMae", "bairromae", "Bairro:", Tipo::Texto, Alta, {}, 4},
        {"edtCidadeMae", "cidademae", "Cidade:", Tipo::Texto, Alta, {}, 4},
        {"edtUFMae", "ufmae", "UF:", Tipo::Texto, Alta, {}, 4},
        {"edtCepMae", "cepmae", "CEP:", Tipo::Texto, Normal, "10", 4},
        {"edtTelMae", "telmae", "Telefone:", Tipo::Texto, Alta, "14", 4},

        {"edtNomeContador", "nomecontador", "Nome:", Tipo::Texto, Normal, {}, 5},
        {"edtEnderecoContador", "enderecocontador", "Endereço:", Tipo::Texto, Normal, {}, 5},
        {"edtBairroContador", "bairrocontador", "Bairro:", Tipo::Texto, Normal, {}, 5},
        {"edtCidadeContador", "cidadecontador", "Cidade:", Tipo::Texto, Normal, {}, 5},
        {"edtUFContador", "ufcontador", "UF:", Tipo::Texto, Normal, {}, 5},
        {"edtCepContador", "cepcontador", "CEP:", Tipo::Texto, Normal, {}, 5},
        {"edtTelContador", "telcontador", "Telefone:", Tipo::Texto, Normal, {}, 5},
        {"edtEmailContador", "emialcontador", "E-mail:", Tipo::Texto, Normal, {}, 5},

        {"edtNomeTransportador", "nometransportador", "Nome:", Tipo::Texto, Normal, {}, 6},
        {"edtEnderecoTransportador", "enderecotransportador", "Endereço:", Tipo::Texto, Normal, {}, 6},
        {"edtBairroTransportador", "bairrotransportador", "Bairro:", Tipo::Texto, Normal, {}, 6},
        {"edtCidadeTransportador", "cidadetransp", "Cidade:", Tipo::Texto, Normal, {}, 6},
        {"edtUFTransportador", "uftransport", "UF:", Tipo::Texto, Normal, {}, 6},
        {"edtTelTransportador", "teltransportador", "Telefone:", Tipo::Texto, Normal, {}, 6},
        {"edtCepTransportador", "ceptransportador", "CEP:", Tipo::Texto, Normal, {}, 6},
        {"edtEmailTransportador", "emialtransportador", "E-mail:", Tipo::Texto, Normal, {}, 6},

        {"edtDistancia", "distancia", "Distância", Tipo::Decimal, Normal, {}, 7},
        {"edtCodRota", "codRota", "Código Rota", Tipo::Inteiro, Normal, {}, 7},
        {"edtPosicaoRota", "posicaoRota", "Posição Rota", Tipo::Inteiro, Normal, {}, 7},
        {"edtTempoChegada", "tempochegada", "Tempo de Chegada", Tipo::Texto, Normal, {}, 7},

        {"edtLimCred", "limcred", "Limite de Crédito Concedido:", Tipo::Decimal, Normal, {}, 8},
    };
    // clang-format on

    montarBotoes();
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsDetalhes = montarDetalhes();
    PageControl1->addTab(tsDetalhes, QStringLiteral("Detalhes"));

    tsAnalise = new QWidget;
    tsAnalise->setObjectName(QStringLiteral("tsAnalise"));
    auto* la = new QVBoxLayout(tsAnalise);
    la->addWidget(montarPagina(8, 3));
    auto* aviso = new QLabel(QStringLiteral("Contas a receber, créditos e impressos do cliente: em breve nesta página."));
    aviso->setEnabled(false);
    la->addWidget(aviso);
    auto* linhaAnalise = new QHBoxLayout;
    sbFiaCliente1 = new QPushButton(QStringLiteral("Ficha de Cliente"));
    sbFiaCliente1->setObjectName(QStringLiteral("sbFiaCliente1"));
    btnCartao = new QPushButton(QStringLiteral("Cartão"));
    btnCartao->setObjectName(QStringLiteral("btnCartao"));
    linhaAnalise->addWidget(sbFiaCliente1);
    linhaAnalise->addWidget(btnCartao);
    linhaAnalise->addStretch();
    la->addLayout(linhaAnalise);
    la->addStretch();
    PageControl1->addTab(tsAnalise, QStringLiteral("Análise de Crédito"));

    tsListagem = montarListagem();
    PageControl1->addTab(tsListagem, QStringLiteral("Listagem"));
    Panel2Layout->addWidget(PageControl1);
    DBCheckBox1 = static_cast<QCheckBox*>(widget(QStringLiteral("programadepontos")));

    // Later issues bring the printouts and the credit analysis.
    for (QPushButton* b : {sbFiaCliente1, btnCartao})
        b->setEnabled(false);
    SpeedButton6->setEnabled(ctx.screens.has(QStringLiteral("TfrmMain")));
    bntVer->setEnabled(ctx.screens.has(QStringLiteral("TfrmDirections")));
    resize(1180, 780);
}

void TfrmCadClientes::montarBotoes()
{
    auto botao = [&](QPushButton*& b, const char* nome, const char* texto, int tecla) {
        b = new QPushButton(QString::fromUtf8(texto), Panel1);
        b->setObjectName(QString::fromLatin1(nome));
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(32);
        Panel1Layout->addWidget(b);
        bindKey(tecla, b);
    };
    botao(btnNovo, "btnNovo", "Novo [F1]", Qt::Key_F1);
    botao(btnAlterar, "btnAlterar", "Editar [F2]", Qt::Key_F2);
    botao(btnSalvar, "btnSalvar", "Salvar [F5]", Qt::Key_F5);
    botao(btnCancelar, "btnCancelar", "Cancelar [F6]", Qt::Key_F6);
    botao(btnExcluir, "btnExcluir", "Excluir [F8]", Qt::Key_F8);
    Panel1Layout->addStretch();
    botao(btnSair, "btnSair", "Sair [ESC]", Qt::Key_Escape);
}

QWidget* TfrmCadClientes::criarCampo(Campo& c)
{
    QWidget* w = nullptr;
    const int largura = larguras_.value(c.coluna.toLower(), 0);
    switch (c.tipo) {
    case Tipo::Marca: {
        auto* cb = new QCheckBox(c.rotulo);
        w = cb;
        break;
    }
    case Tipo::Opcoes: {
        auto* cb = new QComboBox;
        cb->addItem(QString(), QVariant());
        for (const QString& par : c.extra.split(u'|')) {
            const auto kv = par.split(u'=');
            cb->addItem(kv.value(0), kv.value(1));
        }
        w = cb;
        break;
    }
    case Tipo::Lista: {
        auto* cb = new ComboRecarregavel;
        if (c.extra == u"vendedores")
            cb->antesDeAbrir = [this] { carregarListas(); };
        else if (c.extra == u"regioes")
            cb->antesDeAbrir = [this] { carregarListas(); };
        w = cb;
        break;
    }
    case Tipo::Memo: {
        auto* m = new QPlainTextEdit;
        m->setTabChangesFocus(true);
        m->setMaximumHeight(70);
        w = m;
        break;
    }
    default: {
        auto* e = new QLineEdit;
        if (c.tipo == Tipo::Mascara || c.tipo == Tipo::Data || c.tipo == Tipo::DataTexto)
            e->setInputMask(c.extra);
        // Tax ids and phones are read whole at a glance.
        if (c.tipo == Tipo::Mascara || c.coluna.startsWith(u"tel", Qt::CaseInsensitive))
            e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(std::max<qsizetype>(c.extra.size(), 14), u'9')) + 14);
        else if (c.tipo == Tipo::Inteiro)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), e));
        else if (c.tipo == Tipo::Decimal)
            e->setAlignment(Qt::AlignRight);
        else if (c.caixa != Normal)
            e->setValidator(new CaixaValidator(c.caixa == Alta, e));
        if (c.tipo == Tipo::Texto || c.tipo == Tipo::Operadora) {
            const int max = c.extra.toInt();
            if (max > 0 || largura > 0)
                e->setMaxLength(max > 0 && largura > 0 ? std::min(max, largura) : std::max(max, largura));
        }
        if (c.tipo == Tipo::Leitura || c.tipo == Tipo::LeituraData || c.tipo == Tipo::Operadora) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
        if (c.tipo == Tipo::Data || c.tipo == Tipo::DataTexto || c.tipo == Tipo::LeituraData)
            e->setMaximumWidth(100);
        w = e;
        break;
    }
    }
    w->setObjectName(c.nome);
    if (c.coluna == u"Pasta")
        w->setToolTip(QStringLiteral("Pasta onde está armazenado informações sobre o cliente no arquivo pessoal da empresa"));
    c.w = w;

    // Buttons that sit beside their field.
    auto anexar = [&](QToolButton*& b, const char* nome, const QString& dica) {
        b = new QToolButton;
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(QStringLiteral("…"));
        b->setToolTip(dica);
        b->setFocusPolicy(Qt::NoFocus);
        auto* caixa = new QWidget;
        auto* h = new QHBoxLayout(caixa);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        h->addWidget(w, 1);
        h->addWidget(b);
        return caixa;
    };
    if (c.coluna == u"cnpj")
        return anexar(btnSiteSintegra, "btnSiteSintegra", QStringLiteral("Buscar dados do CNPJ na Receita Federal"));
    if (c.coluna == u"cpf")
        return anexar(AdvGlowButton3, "AdvGlowButton3", QStringLiteral("Consultar a situação do CPF na Receita Federal"));
    if (c.coluna == u"cep")
        return anexar(AdvGlowButton4, "AdvGlowButton4", QStringLiteral("Procurar o CEP nos Correios"));
    const QString operadora = QStringLiteral("Selecione uma operadora de telefonia");
    if (c.coluna == u"tel1")
        return anexar(SpeedButton7, "SpeedButton7", operadora);
    if (c.coluna == u"tel2")
        return anexar(SpeedButton8, "SpeedButton8", operadora);
    if (c.coluna == u"tel3")
        return anexar(SpeedButton9, "SpeedButton9", operadora);
    return w;
}

QWidget* TfrmCadClientes::montarPagina(int pagina, int pares)
{
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    g->setContentsMargins(6, 6, 6, 6);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(4);
    int linha = 0, col = 0;
    auto proxima = [&] {
        if (++col == pares) {
            col = 0;
            ++linha;
        }
    };
    for (Campo& c : campos_) {
        if (c.pagina != pagina)
            continue;
        QWidget* cel = criarCampo(c);
        if (c.tipo == Tipo::Memo) {
            if (col) {
                col = 0;
                ++linha;
            }
            auto* l = new QLabel(c.rotulo);
            g->addWidget(l, linha++, 0, 1, 2 * pares);
            g->addWidget(cel, linha++, 0, 1, 2 * pares);
            continue;
        }
        const int span = std::min(c.span, pares);
        if (col + span > pares) {
            col = 0;
            ++linha;
        }
        if (c.tipo != Tipo::Marca) {
            auto* l = new QLabel(c.rotulo);
            l->setObjectName(QStringLiteral("lbl_") + c.coluna);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setBuddy(c.w);
            g->addWidget(l, linha, 2 * col);
        }
        g->addWidget(cel, linha, 2 * col + 1, 1, 2 * span - 1);
        col += span - 1;
        proxima();
    }
    for (int i = 0; i < pares; ++i)
        g->setColumnStretch(2 * i + 1, 1);
    if (pagina >= 1 && pagina <= 7)
        g->setRowStretch(linha + 1, 1);  // nested pages keep their fields at the top
    return p;
}

QWidget* TfrmCadClientes::montarDetalhes()
{
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("tsDetalhes"));
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(montarPagina(0, 4));

    auto* linha = new QHBoxLayout;
    btnFornecedor = new QPushButton(QStringLiteral("Transformar em Fornecedor"));
    btnFornecedor->setObjectName(QStringLiteral("btnFornecedor"));
    linha->addWidget(btnFornecedor);
    linha->addSpacing(16);
    auto site = [&](QPushButton*& b, const char* nome, const char* texto, const char* dica) {
        b = new QPushButton(QString::fromUtf8(texto));
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(QString::fromUtf8(dica));
        b->setFocusPolicy(Qt::NoFocus);
        linha->addWidget(b);
    };
    site(btnCheck, "btnCheck", "Check Check", "Abrir site do Check Check");
    site(btnBoaVista, "btnBoaVista", "Boa Vista", "Abrir site do Boa Vista Seguros");
    site(AdvGlowButton5, "AdvGlowButton5", "SPC", "Abrir site do SPC");
    site(btnSerasa, "btnSerasa", "Serasa", "Abrir site do SERASA");
    site(btnCheckSinco, "btnCheckSinco", "Check Sinco", "Abrir site do Check Sinco");
    linha->addStretch();
    v->addLayout(linha);

    PageControl2 = new QTabWidget;
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    const QStringList nomes = {QStringLiteral("Dados Complementares 01"), QStringLiteral("Dados Complementares 02"),
                               QStringLiteral("Filiação (Pai)"),         QStringLiteral("Filiação (Mãe)"),
                               QStringLiteral("Dados do Contador"),      QStringLiteral("Dados do Transportador"),
                               QStringLiteral("Dados da Rota")};
    for (int i = 0; i < nomes.size(); ++i) {
        QWidget* pg = montarPagina(i + 1, 3);
        if (i == 0) {
            auto* h = new QHBoxLayout;
            SpeedButton6 = new QPushButton(QStringLiteral("Traçar Mapa"));
            SpeedButton6->setObjectName(QStringLiteral("SpeedButton6"));
            bntVer = new QPushButton(QStringLiteral("Como chegar"));
            bntVer->setObjectName(QStringLiteral("bntVer"));
            h->addWidget(SpeedButton6);
            h->addWidget(bntVer);
            h->addStretch();
            static_cast<QGridLayout*>(pg->layout())->addLayout(h, 20, 0, 1, 6);
        }
        PageControl2->addTab(pg, nomes[i]);
    }
    v->addWidget(PageControl2, 1);
    return p;
}

QWidget* TfrmCadClientes::montarListagem()
{
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("tsListagem"));
    auto* v = new QVBoxLayout(p);
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Filtros")));
    rgFiltro = new QComboBox;
    rgFiltro->setObjectName(QStringLiteral("rgFiltro"));
    rgFiltro->addItems({"Cliente", "CPF", "RG", "CNPJ", "IE", "Fantasia", "Telefone", "Endereço", "Código"});
    h->addWidget(rgFiltro);
    edtProcura = new QLineEdit;
    edtProcura->setObjectName(QStringLiteral("edtProcura"));
    edtProcura->setValidator(new CaixaValidator(true, edtProcura));
    edtProcura->setPlaceholderText(QStringLiteral("Digite parte do texto procurado"));
    h->addWidget(edtProcura, 1);
    v->addLayout(h);

    auto* f = new QHBoxLayout;
    auto filtro = [&](QCheckBox*& chk, QComboBox*& cb, const char* nomeChk, const char* nomeCb, const char* texto) {
        chk = new QCheckBox(QString::fromUtf8(texto));
        chk->setObjectName(QString::fromLatin1(nomeChk));
        cb = new QComboBox;
        cb->setObjectName(QString::fromLatin1(nomeCb));
        cb->setEnabled(false);
        cb->setMinimumWidth(180);
        f->addWidget(chk);
        f->addWidget(cb);
        f->addSpacing(12);
    };
    filtro(chkCidade, cbCidade, "chkCidade", "cbCidade", "Filtrar por Cidade");
    filtro(chkVendedor, cbVendedor, "chkVendedor", "cbVendedor", "Filtrar por Vendedor");
    filtro(chkRegiao, cbRegiao, "chkRegiao", "cbRegiao", "Filtrar por Região");
    f->addStretch();
    v->addLayout(f);

    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    lista_ = new ListaClientesModel(store_, this);
    DBGrid1->setModel(lista_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->verticalHeader()->setVisible(false);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    const int larg[] = {60, 260, 160, 110, 140, 220, 120, 120, 35, 105, 105, 105};
    for (int i = 0; i < 12; ++i)
        DBGrid1->setColumnWidth(i, larg[i]);
    v->addWidget(DBGrid1, 1);

    auto* q = new QHBoxLayout;
    q->addStretch();
    q->addWidget(new QLabel(QStringLiteral("Quantidade:")));
    lblQuantidade = new QLabel(QStringLiteral("0"));
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    q->addWidget(lblQuantidade);
    v->addLayout(q);
    return p;
}

void TfrmCadClientes::ligarSinais()
{
    connect(btnNovo, &QPushButton::clicked, this, &TfrmCadClientes::btnNovoClick);
    connect(btnAlterar, &QPushButton::clicked, this, &TfrmCadClientes::btnAlterarClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmCadClientes::btnSalvarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmCadClientes::btnCancelarClick);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmCadClientes::btnExcluirClick);
    connect(btnSair, &QPushButton::clicked, this, &TfrmCadClientes::btnSairClick);
    connect(btnFornecedor, &QPushButton::clicked, this, &TfrmCadClientes::btnFornecedorClick);
    connect(btnSiteSintegra, &QToolButton::clicked, this, &TfrmCadClientes::btnSiteSintegraClick);
    connect(DBCheckBox1, &QCheckBox::clicked, this, &TfrmCadClientes::DBCheckBox1Click);
    connect(SpeedButton7, &QToolButton::clicked, this, [this] { menuOperadora(1); });
    connect(SpeedButton8, &QToolButton::clicked, this, [this] { menuOperadora(2); });
    connect(SpeedButton9, &QToolButton::clicked, this, [this] { menuOperadora(3); });
    connect(AdvGlowButton4, &QToolButton::clicked, this,
            [this] { abrirSite("cep", "https://buscacepinter.correios.com.br/app/endereco/index.php"); });
    connect(AdvGlowButton3, &QToolButton::clicked, this, [this] {
        abrirSite("cpf", "https://servicos.receita.fazenda.gov.br/servicos/cpf/consultasituacao/consultapublica.asp");
    });
    connect(btnCheck, &QPushButton::clicked, this, [this] { abrirSite("checkcheck", "https://www.checkcheck.com.br/"); });
    connect(btnBoaVista, &QPushButton::clicked, this,
            [this] { abrirSite("boavista", "https://www.boavistaservicos.com.br/"); });
    connect(AdvGlowButton5, &QPushButton::clicked, this,
            [this] { abrirSite("spc", "https://servicos.spc.org.br/spc/controleacesso/autenticacao/entry.action"); });
    connect(btnSerasa, &QPushButton::clicked, this, [this] { abrirSite("serasa", "https://www.serasaexperian.com.br/"); });
    connect(btnCheckSinco, &QPushButton::clicked, this, &TfrmCadClientes::btnCheckSincoClick);
    // The map screens live in another subsystem: opened by name, told the customer through the context.
    auto abrirMapa = [this](const QString& tela) {
        ctx.codcli = codcli_;
        ctx.screens.open(tela, ctx, this);
        ctx.codcli = 0;
    };
    connect(SpeedButton6, &QPushButton::clicked, this, [this, abrirMapa] {
        if (!TemInternet()) {
            ctx.prompter.warning(QStringLiteral("Não há sinal de internet"));
            return;
        }
        abrirMapa(QStringLiteral("TfrmMain"));
    });
    connect(bntVer, &QPushButton::clicked, this, [abrirMapa] { abrirMapa(QStringLiteral("TfrmDirections")); });

    onExit(edit(QStringLiteral("cpf")), [this] { edtCpfExit(); });
    onExit(edit(QStringLiteral("cnpj")), [this] { edtCNPJExit(); });
    onExit(edit(QStringLiteral("codmunicipio")), [this] { edtCodMunicipioExit(); });

    connect(edtProcura, &QLineEdit::textChanged, this, &TfrmCadClientes::AtualizaLista);
    connect(rgFiltro, &QComboBox::currentIndexChanged, this, &TfrmCadClientes::AtualizaLista);
    const std::pair<QCheckBox*, QComboBox*> filtros[] = {{chkCidade, cbCidade}, {chkVendedor, cbVendedor}, {chkRegiao, cbRegiao}};
    for (const auto& [chk, cb] : filtros) {
        connect(chk, &QCheckBox::toggled, this, [this, cb = cb](bool on) {
            cb->setEnabled(on);
            carregarFiltros();
            AtualizaLista();
        });
        connect(cb, &QComboBox::activated, this, &TfrmCadClientes::AtualizaLista);
    }
    EscolhaNaGrade(DBGrid1, [this] { DBGrid1DblClick(); });
    edtProcura->installEventFilter(this);
    DBGrid1->installEventFilter(this);
}

// ---------------------------------------------------------------- fields

TfrmCadClientes::Campo* TfrmCadClientes::campo(const QString& coluna)
{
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
    const bool antes = carregando;
    carregando = true;
    for (Campo& c : campos_) {
        const bool tem = !r.isEmpty() && !c.coluna.isEmpty() && r.has(c.coluna) && !r.isNull(c.coluna);
        switch (c.tipo) {
        case Tipo::Marca:
            static_cast<QCheckBox*>(c.w)->setChecked(tem && r.isS(c.coluna));
            break;
        case Tipo::Opcoes:
        case Tipo::Lista: {
            auto* cb = static_cast<QComboBox*>(c.w);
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
            static_cast<QLineEdit*>(c.w)->setText(tem ? FormatFloat(QStringLiteral("#,##0.00"), r.decimal(c.coluna))
                                                      : QString());
            break;
        default:
            static_cast<QLineEdit*>(c.w)->setText(tem ? r.text(c.coluna) : QString());
            break;
        }
    }
    carregando = antes;
}

// The record's values as they are to be written; nullopt (after telling the
// user and putting the cursor there) when a typed value is not valid.
std::optional<ValoresCliente> TfrmCadClientes::coletar()
{
    ValoresCliente v;
    for (Campo& c : campos_) {
        if (c.coluna.isEmpty() || c.coluna == u"codcli" || c.tipo == Tipo::Leitura || c.tipo == Tipo::LeituraData)
            continue;
        const QString rotulo = QString(c.rotulo).remove(u':').replace(u'\n', u' ').trimmed();
        auto recusar = [&](const QString& msg) {
            ctx.prompter.info(msg, kAtencao);
            PageControl1->setCurrentWidget(tsDetalhes);
            if (c.pagina >= 1 && c.pagina <= 7)
                PageControl2->setCurrentIndex(c.pagina - 1);
            c.w->setFocus();
            return std::nullopt;
        };
        switch (c.tipo) {
        case Tipo::Marca:
            v.emplace_back(c.coluna, static_cast<QCheckBox*>(c.w)->isChecked() ? "S" : "N");
            break;
        case Tipo::Opcoes:
        case Tipo::Lista: {
            const QVariant d = static_cast<QComboBox*>(c.w)->currentData();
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
            const qint64 n = t.toLongLong(&ok);
            if (!t.isEmpty() && !ok)
                return recusar(QStringLiteral("O valor informado em \"%1\" não é um número válido.").arg(rotulo));
            v.emplace_back(c.coluna, t.isEmpty() ? Param(nullptr) : Param(n));
            break;
        }
        case Tipo::Decimal: {
            const QString t = textoGravado(c.coluna);
            const auto n = LerNumero(t);
            if (!t.isEmpty() && !n)
                return recusar(QStringLiteral("O valor informado em \"%1\" não é um número válido.").arg(rotulo));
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
        const QVariant atual = cb->currentData();
        cb->clear();
        cb->addItem(QString(), QVariant());
        for (const Row& r : rows)
            cb->addItem(r.text(nome), r.integer(chave));
        const int i = cb->findData(atual);
        cb->setCurrentIndex(i < 0 ? 0 : i);
    };
    try {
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
        if (!chk->isChecked()) {
            cb->clear();
            return;
        }
        const QVariant atual = cb->currentData();
        cb->clear();
        for (const Row& r : rows)
            cb->addItem(r.text(nome), r.value(chave));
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

void TfrmCadClientes::AtualizaLista()
{
    FiltroClientes f;
    f.item = rgFiltro->currentIndex();
    f.texto = edtProcura->text();
    if (chkCidade->isChecked() && cbCidade->currentIndex() >= 0)
        f.cidade = cbCidade->currentData().toString();
    if (chkVendedor->isChecked() && cbVendedor->currentIndex() >= 0)
        f.codfunc = cbVendedor->currentData().toInt();
    if (multiLoja())
        f.codfilial = ctx.sessao.codempresa.toInt();
    if (chkRegiao->isChecked() && cbRegiao->currentIndex() >= 0)
        f.codregiao = cbRegiao->currentData().toInt();
    try {
        lista_->recarregar(f);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível listar os clientes."), e);
    }
    lblQuantidade->setText(QString::number(lista_->total()));
}

void TfrmCadClientes::DBGrid1DblClick()
{
    const int codcli = lista_->codcli(DBGrid1->currentIndex().row());
    if (codcli <= 0)
        return;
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
        modo_ = 2;
        preencher(r);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler o cliente."), e);
        return;
    }
    PageControl1->setCurrentWidget(tsDetalhes);
    btnAlterar->setEnabled(true);
}

bool TfrmCadClientes::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (watched == edtProcura && k == Qt::Key_Down) {
            DBGrid1->setFocus();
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
    modo_ = 1;
    codcli_ = 0;
    limparCampos();
    carregando = true;
    setTexto("dtcadastro", FormatarData(QDate::currentDate()));
    setTexto("usuario", ctx.sessao.login);
    setTexto("codusuario", ctx.sessao.codusur);
    setTexto("periodicidade", QStringLiteral("30"));
    auto* tv = static_cast<QComboBox*>(widget("tipovenda"));
    tv->setCurrentIndex(tv->findData(QStringLiteral("V")));
    setTexto("pais", QStringLiteral("BRASIL"));
    setTexto("codpais", QStringLiteral("1058"));
    carregando = false;
    const bool fisica = ctx.prompter.ask(QStringLiteral("Esse cliente é PESSOA FÍSICA?"), kAtencao);
    setCampoHabilitado("cpf", fisica);
    setCampoHabilitado("rg", fisica);
    setCampoHabilitado("cnpj", !fisica);
    setCampoHabilitado("ie", !fisica);
    widget(fisica ? "cpf" : "cnpj")->setFocus();
}

void TfrmCadClientes::btnAlterarClick()
{
    if (codcli_ <= 0)
        return;
    carregarListas();
    botoes(false, false, true, true, true, false, true);
    habilitaCampos();
    setCampoHabilitado("rg", true);
    modo_ = 2;
    PageControl1->setCurrentWidget(tsDetalhes);
    widget("cliente")->setFocus();
}

void TfrmCadClientes::btnSalvarClick()
{
    if (!criticaCadCli())
        return;
    if (textoGravado("codmunicipio").size() < 5) {
        edtCodMunicipioExit();
        return;
    }
    const auto valores = valoresAGravar();
    if (!valores)
        return;
    try {
        if (modo_ == 1)
            codcli_ = store_.inserir(*valores);
        else
            store_.atualizar(codcli_, *valores);
        preencher(store_.carregar(codcli_));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O cliente não foi gravado."), e);
        return;
    }
    modo_ = 2;
    desabilitaCampos();
    botoes(true, true, false, false, btnExcluir->isEnabled(), true, false);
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
    valores->emplace_back(QStringLiteral("dtultalteracao"), QDate::currentDate());
    valores->emplace_back(QStringLiteral("usualteracao"), ctx.sessao.login);
    valores->emplace_back(QStringLiteral("CodFilial"), ctx.sessao.codempresa.toInt());
    valores->emplace_back(QStringLiteral("importado"), "N");
    if (modo_ == 1) {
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
    widget(coluna)->setFocus();
    return false;
}

// The required fields, when the branch asks for them. Lengths are what the
// user sees, so an untouched masked box counts its literals.
bool TfrmCadClientes::criticaCadCli()
{
    Row par;
    try {
        par = store_.parametros(ctx.sessao.codempresa.toInt());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler os parâmetros da filial."), e);
        return false;
    }
    if (par.isEmpty() || !par.isS(u"CriticaCadCli"))
        return true;
    const QString a = kAtencao, a2 = QStringLiteral("Atenção!");
    auto n = [this](const char* c) { return preenchido(QString::fromLatin1(c)); };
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
    if (modo_ == 2 && codcli_ > 0) {
        try {
            r = store_.carregar(codcli_);
        } catch (const DbError& e) {
            ctx.prompter.dbError(QStringLiteral("Não foi possível ler o cliente."), e);
        }
    }
    if (r.isEmpty()) {
        codcli_ = 0;
        modo_ = 0;
    }
    preencher(r);
    btnAlterar->setEnabled(codcli_ > 0);
}

// Customers with movements stay: their orders, receivables and invoices point at them.
QString TfrmCadClientes::motivoParaNaoExcluir(int uso)
{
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
            preencher(store_.carregar(codcli_));  // pending changes are dropped
        } catch (const DbError&) {
        }
        ctx.prompter.info(QStringLiteral("Operação abortada com sucesso."), kAtencao);
        return;
    }
    try {
        if (const QString motivo = motivoParaNaoExcluir(int(store_.emUso(codcli_))); !motivo.isEmpty()) {
            ctx.prompter.error(motivo, kAtencao, {});
            return;
        }
        store_.excluir(codcli_);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O cliente não foi excluído."), e);
        return;
    }
    desabilitaCampos();
    botoes(true, false, false, false, false, true, false);
    codcli_ = 0;
    modo_ = 0;
    limparCampos();
    ctx.prompter.info(QStringLiteral("Operação concluída com sucesso."), kAtencao);
    AtualizaLista();
}

void TfrmCadClientes::btnSairClick()
{
    if (!btnSair->isEnabled())
        return;
    reject();
}

void TfrmCadClientes::closeEvent(QCloseEvent* e)
{
    // While a customer is being entered or edited, only Salvar or Cancelar leave.
    if (!btnSair->isEnabled()) {
        e->ignore();
        return;
    }
    TfrmModelo::closeEvent(e);
}

// ---------------------------------------------------------------- field steps

// The validator's question; true when the user chose to correct the field.
bool TfrmCadClientes::perguntaDocumentoInvalido(const QString& coluna, const QString& pergunta, bool valido)
{
    if (valido)
        return false;
    if (ctx.prompter.ask(pergunta, kAtencao)) {
        widget(coluna)->setFocus();
        return true;
    }
    setTexto(coluna, QString());
    return false;
}

void TfrmCadClientes::edtCpfExit()
{
    perguntaDocumentoInvalido("cpf", QStringLiteral("O CPF informado está incorreto. Deseja corrigi-lo agora?"),
                              ValidarCPF(textoGravado("cpf")).valido);
    setCampoHabilitado("cnpj", preenchido("cpf") < 8);
    const QString visto = edit("cpf")->displayText().trimmed();
    if (visto.isEmpty() || visto.startsWith(u'.')) {
        if (ctx.prompter.ask(QStringLiteral("Não foi digitado valores no campo de CPF deseja cadastrar o cliente mesmo assim?"), kAtencao))
            btnSalvar->setEnabled(true);
        return;
    }
    if (preenchido("cpf") <= 7)
        return;
    bool duplicado = false;
    try {
        duplicado = store_.cpfEmOutroCliente(textoGravado("cpf"), modo_ == 1 ? std::nullopt : std::optional(codcli_));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível verificar o CPF."), e);
        return;
    }
    if (duplicado)
        ctx.prompter.warning(QStringLiteral("Este CPF já está cadastrado em outro cliente, não posso permitir a gravação."), kAtencao);
    btnSalvar->setEnabled(!duplicado);
}

void TfrmCadClientes::edtCNPJExit()
{
    perguntaDocumentoInvalido("cnpj", QStringLiteral("O CNPJ informado está incorreto. Deseja corrigi-lo agora?"),
                              ValidarCNPJ(textoGravado("cnpj")).valido);
    setCampoHabilitado("cpf", preenchido("cnpj") < 8);
    const QString cnpj = textoGravado("cnpj");
    bool duplicado = false;
    try {
        duplicado = !cnpj.isEmpty()
            && store_.cnpjEmOutroCliente(cnpj, modo_ == 1 ? std::nullopt : std::optional(codcli_));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível verificar o CNPJ."), e);
        return;
    }
    if (duplicado) {
        ctx.prompter.warning(QStringLiteral("Este CNPJ já está cadastrado em outro cliente, não posso permitir a gravação."), kAtencao);
        btnSalvar->setEnabled(false);
        return;
    }
    btnSalvar->setEnabled(true);
    if (ctx.prompter.ask(QStringLiteral("Deseja buscar dados do cliente na RECEITA FEDERAL?"), QStringLiteral("Pergunta")))
        btnSiteSintegraClick();
}

void TfrmCadClientes::btnSiteSintegraClick()
{
    if (textoGravado("cnpj").isEmpty()) {
        ctx.prompter.warning(QStringLiteral("Digite o CNPJ do Cliente primeiro!"), QStringLiteral("Atenção!"));
        widget("cnpj")->setFocus();
        return;
    }
    TfrmConsultaCNPJ dlg(ctx, textoGravado("cnpj"), [this](const DadosCnpj& d) { onDadosCnpj(d); }, this);
    ctx.screens.exec(dlg);
}

void TfrmCadClientes::onDadosCnpj(const DadosCnpj& d)
{
    carregando = true;
    setTexto("cliente", d.razaoSocial);
    setTexto("fantasia", d.fantasia);
    setTexto("endereco", d.logradouro);
    setTexto("numero", d.numero);
    setTexto("complemento", d.complemento);
    setTexto("cep", d.cep);
    setTexto("bairro", d.bairro);
    setTexto("cidade", d.municipio);
    setTexto("uf", d.uf);
    if (d.abertura.isValid())
        setTexto("DtFundacao", FormatarData(d.abertura));
    // Contacts only fill what is still empty: the customer's own may be newer.
    if (textoGravado("tel1").isEmpty())
        setTexto("tel1", d.telefone);
    if (textoGravado("email").isEmpty())
        setTexto("email", d.email);
    carregando = false;
    try {
        const Row m = store_.municipioPorNome(d.municipio, d.uf);
        if (!m.isEmpty())
            setTexto("codmunicipio", m.text(u"id"));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível procurar o município."), e);
    }
}

void TfrmCadClientes::edtCodMunicipioExit()
{
    if (textoGravado("codmunicipio").isEmpty())
        setTexto("codmunicipio", QStringLiteral("0"));
    Row m;
    try {
        m = store_.municipio(textoGravado("codmunicipio").toLongLong());
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível procurar o município."), e);
        return;
    }
    if (!m.isEmpty()) {
        setTexto("cidade", TirarAcentos(m.text(u"nome")).toUpper());
        setTexto("codpais", m.text(u"codpais"));
        setTexto("uf", m.text(u"uf"));
        setTexto("pais", m.text(u"pais"));
        // A municipality without a general CEP leaves the typed one alone.
        if (!m.text(u"cepmu").trimmed().isEmpty())
            setTexto("cep", m.text(u"cepmu"));
        return;
    }
    if (!ctx.prompter.ask(QStringLiteral("Não foi encontrado esse município. Deseja procura-lo agora?"), kAtencao))
        return;
    TfrmProcMunicipios dlg(ctx, [this](const Row& r) { onMunicipioEscolhido(r); }, this);
    ctx.screens.exec(dlg);
}

void TfrmCadClientes::onMunicipioEscolhido(const Row& m)
{
    const bool antes = carregando;
    carregando = true;
    setTexto("cidade", m.text(u"nome").toUpper());
    setTexto("codpais", m.text(u"codpais"));
    setTexto("uf", m.text(u"uf"));
    setTexto("pais", m.text(u"pais"));
    setTexto("codmunicipio", m.text(u"id"));
    carregando = antes;
}

// ---------------------------------------------------------------- extras

void TfrmCadClientes::btnFornecedorClick()
{
    QHash<QString, QVariant> c;
    for (const char* col : {"cliente", "fantasia", "endereco", "bairro", "uf", "cidade", "cep", "cnpj", "ie", "cpf",
                            "tel1", "tel2", "tel3", "contato", "codmunicipio", "insc_municipal", "email"})
        c.insert(QString::fromLatin1(col), textoGravado(QString::fromLatin1(col)));
    try {
        if (!store_.copiarParaFornecedor(c)) {
            ctx.prompter.info(QStringLiteral("Este CNPJ já está cadastrado como fornecedor"));
            return;
        }
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("O cliente não foi copiado para o cadastro de fornecedores."), e);
        return;
    }
    ctx.prompter.info(QStringLiteral("Este cliente agora também é um fornecedor!"));
}

void TfrmCadClientes::escolherOperadora(int telefone, const QString& operadora)
{
    setTexto(QStringLiteral("OpTel%1").arg(telefone), operadora);
}

void TfrmCadClientes::menuOperadora(int telefone)
{
    QMenu menu(this);
    for (const char* op : {"Claro", "Embratel", "Nextel", "Oi", "TIM", "Vivo"})
        menu.addAction(QString::fromLatin1(op));
    if (QAction* a = menu.exec(QCursor::pos()))
        escolherOperadora(telefone, a->text());
}

void TfrmCadClientes::DBCheckBox1Click()
{
    if (DBCheckBox1->isChecked())
        setTexto("dtadesaoprogpontos", FormatDateTime(QStringLiteral("dd/mm/yyyy"), QDate::currentDate()));
}

void TfrmCadClientes::abrirSite(const QString& chave, const QString& padrao)
{
    const QUrl url(ctx.settings.value(QStringLiteral("web/") + chave, padrao));
    if (url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http"))
        abrirNavegador(url);
}

void TfrmCadClientes::btnCheckSincoClick()
{
    // The bureau's own program when it is installed, its site otherwise.
    const QString programa = ctx.settings.value(QStringLiteral("web/checksincoPrograma"),
                                                QStringLiteral("C:\\Program Files (x86)\\SincoNet\\SincoNet.exe"));
    const QString caminho = ctx.settings.rootPath(programa);
    if (QFileInfo(caminho).isFile() && ExecutarArquivo(caminho))
        return;
    abrirSite("checksinco", "https://www.checksinco.com.br/");
}
