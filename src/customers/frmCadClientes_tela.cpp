// The customer register's widgets: the pages, the field table, the list page, and the one place where signals are connected.
#include "frmCadClientes.h"
#include "BotaoDoPainel.h"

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

// ---------------------------------------------------------------- layout

void TfrmCadClientes::montarTela()
{
    // clang-format off
    // Page 0 is the top of "Detalhes"; 1..7 its nested pages; 8 "Análise de Crédito".
    const QString sn = QStringLiteral("Sim=S|Não=N");
    // Each entry gives the widget name, the table column, the label, the field kind, the letter
    // case, an extra value, the page and, where a ninth value is written, how many label-and-field
    // pairs the field spans. The extra value means different things by kind: an input mask for
    // masked and date boxes, a maximum length written as digits for text boxes, "label=value"
    // pairs split by "|" for option boxes, and a list name for list boxes. The order of entries
    // within a page is the order of their cells on that page.
    campos_ = {
        {"edtCodCli", "codcli", "Código:", Tipo::Leitura, Normal, {}, 0},
        {"edtCNPJ", "cnpj", "CNPJ:", Tipo::Mascara, Normal, ">NN.NNN.NNN/NNNN-99", 0},
        {"edtIE", "ie", "Inscrição Estadual:", Tipo::Texto, Normal, {}, 0},
        {"edtInscMunicipal", "insc_municipal", "Inscrição Municipal:", Tipo::Texto, Normal, {}, 0},
        {"edtCpf", "cpf", "CPF:", Tipo::Mascara, Normal, "999.999.999-99", 0},
        {"edtRG", "rg", "RG:", Tipo::Texto, Normal, {}, 0},
        {"edtOrgExp", "orgexp", "Org. Exp. RG:", Tipo::Texto, Alta, {}, 0},
        {"edtDtEmissao", "dtemissao", "Emissão RG:", Tipo::Texto, Alta, {}, 0},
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
    // The field table above must already be filled, because every page built below reads it and
    // stores each created widget back into its entry.
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // This builds page 0 and the nested pages 1 to 7, and creates SpeedButton6 and bntVer, which
    // the end of this method then enables or disables.
    tsDetalhes = montarDetalhes();
    PageControl1->addTab(tsDetalhes, QStringLiteral("Detalhes"));
    // The button row is found by its object name, which montarDetalhes gave it as a child of the
    // page.
    QWidget* botoes = tsDetalhes->findChild<QWidget*>(QStringLiteral("botoesDetalhes"));
    // Setting it as the corner widget moves it from the page onto the tab bar.
    PageControl1->setCornerWidget(botoes, Qt::TopRightCorner);
    // "Detalhes" is the first tab added, so it is current at start and the row begins shown; any
    // other tab hides it.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this, botoes] { botoes->setVisible(PageControl1->currentWidget() == tsDetalhes); });

    tsAnalise = new QWidget;
    tsAnalise->setObjectName(QStringLiteral("tsAnalise"));
    auto* la = new QVBoxLayout(tsAnalise);
    montarConta(la);
    PageControl1->addTab(tsAnalise, QStringLiteral("Análise de Crédito"));

    // montarListagem creates the list model and the filter widgets that ligarSinais later
    // connects.
    tsListagem = montarListagem();
    montarBotoesLista();
    PageControl1->addTab(tsListagem, QStringLiteral("Listagem"));
    Panel2Layout->addWidget(PageControl1);
    // The "programadepontos" field is of kind Marca, which criarCampo builds as a bare QCheckBox
    // with no wrapper, so the cast holds.
    DBCheckBox1 = static_cast<QCheckBox*>(widget(QStringLiteral("programadepontos")));

    // Later issues bring the printouts and the credit analysis.
    for (QPushButton* b : {sbFiaCliente1, btnCartao})
        b->setEnabled(false);
    // Each map button is enabled only when the screen registry knows the screen name that
    // abrirMapa in ligarSinais opens for it.
    SpeedButton6->setEnabled(ctx.screens.has(QStringLiteral("TfrmMain")));
    bntVer->setEnabled(ctx.screens.has(QStringLiteral("TfrmDirections")));
    resize(1180, 780);
}

// Builds the left-hand command buttons in their panel order and gives each its function key.
void TfrmCadClientes::montarBotoes()
{
    // The lambda keeps each call to one line and stores the created button in the member passed by
    // reference.
    auto botao = [&](QPushButton*& b, const char* nome, const char* texto, int tecla) {
        b = BotaoDoPainel(*this, Panel1, Panel1Layout, nome, QString::fromUtf8(texto), tecla);
    };
    botao(btnNovo, "btnNovo", "Novo [F1]", Qt::Key_F1);
    botao(btnAlterar, "btnAlterar", "Editar [F2]", Qt::Key_F2);
    botao(btnSalvar, "btnSalvar", "Salvar [F5]", Qt::Key_F5);
    botao(btnCancelar, "btnCancelar", "Cancelar [F6]", Qt::Key_F6);
    botao(btnExcluir, "btnExcluir", "Excluir [F8]", Qt::Key_F8);
    // The stretch pushes the exit button to the far end of the panel, apart from the record
    // commands.
    Panel1Layout->addStretch();
    botao(btnSair, "btnSair", "Sair [ESC]", Qt::Key_Escape);
}

// Creates the widget for one field according to its kind, records it in the entry's w member, and
// returns what the grid cell should hold: the widget itself, or a small container that also holds
// a tool button.
QWidget* TfrmCadClientes::criarCampo(Campo& c)
{
    QWidget* w = nullptr;
    // Column lengths are looked up by lower-case column name, and 0 means the length is not known.
    const int largura = larguras_.value(c.coluna.toLower(), 0);
    switch (c.tipo) {
    case Tipo::Marca: {
        auto* cb = new QCheckBox(c.rotulo);
        w = cb;
        break;
    }
    case Tipo::Opcoes: {
        auto* cb = new QComboBox;
        // The empty first item with no data lets a record with no stored value show a blank
        // choice.
        cb->addItem(QString(), QVariant());
        // For example, "Varejo=V|Atacado=A" adds "Varejo" with data "V" and "Atacado" with data
        // "A". A pair without "=" gets empty data, because value(1) returns an empty string when
        // the index is missing.
        for (const QString& par : c.extra.split(u'|')) {
            const auto kv = par.split(u'=');
            cb->addItem(kv.value(0), kv.value(1));
        }
        w = cb;
        break;
    }
    case Tipo::Lista: {
        // Both "vendedores" and "regioes" lists reload through carregarListas when opened. Any
        // other list name, such as "ramos", gets no hook, so its contents are not reread when it
        // opens.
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
        // Without this, Tab would insert a tab character into the note instead of moving to the
        // next field.
        m->setTabChangesFocus(true);
        m->setMaximumHeight(48);  // three lines: the page fits a 1366×768 screen
        w = m;
        break;
    }
    default: {
        auto* e = new QLineEdit;
        // Masked and date kinds take their extra value as the Qt input mask, for example
        // "99/99/9999" for dates.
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
            // toInt gives 0 for an empty or non-numeric extra value. For example, "14" gives 14,
            // while the Operadora entries have no extra value and so rely on the column length
            // alone.
            const int max = c.extra.toInt();
            // The column's own length wins: a shorter box would cut a stored value.
            if (max > 0 || largura > 0)
                e->setMaxLength(largura > 0 ? largura : max);
        }
        if (c.tipo == Tipo::Leitura || c.tipo == Tipo::LeituraData || c.tipo == Tipo::Operadora) {
            e->setReadOnly(true);
            // Without focus, Tab skips the box, so the user never lands on a field they cannot
            // type into.
            e->setFocusPolicy(Qt::NoFocus);
        }
        if (c.tipo == Tipo::Data || c.tipo == Tipo::DataTexto || c.tipo == Tipo::LeituraData)
            e->setMaximumWidth(100);
        w = e;
        break;
    }
    }
    // The object name comes from the table, for example "edtCNPJ", so lookups and stylesheets by
    // name reach the field.
    w->setObjectName(c.nome);
    if (c.coluna == u"Pasta")
        w->setToolTip(QStringLiteral("Pasta onde está armazenado informações sobre o cliente no arquivo pessoal da empresa"));
    // w always keeps the field widget itself, never the wrapper, so anything that reaches a field
    // through its entry gets the edit box directly.
    c.w = w;

    // Buttons that sit beside their field.
    auto anexar = [&](QToolButton*& b, const char* nome, const QString& dica) {
        b = new QToolButton;
        // Only the cnpj, cpf, cep, tel1, tel2 and tel3 columns get a button beside them. Every
        // other field returns its bare widget.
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

// Lays out every field of one page in a grid of `pares` label-and-field pairs per row. The label
// of pair n goes in grid column 2n and its field in column 2n+1, so 4 pairs use 8 grid columns.
QWidget* TfrmCadClientes::montarPagina(int pagina, int pares)
{
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    // Tight rows: the details and their nested pages fit a 1366×768 screen.
    g->setContentsMargins(6, 3, 6, 3);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(2);
    int linha = 0, col = 0;
    // Moves to the next pair and starts a new row after the last pair of a row.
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
        // A note field always takes two whole rows, one for its label and one for the box, across
        // all 2 × pares grid columns. Any part-filled row before it is closed first.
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
        // The span is capped at the row width. A field that does not fit in what is left of the
        // row starts a new row: with 4 pairs, a span-2 field at pair 3 gives 3 + 2 = 5 > 4, so it
        // moves to pair 0 of the next row.
        const int span = std::min(c.span, pares);
        if (col + span > pares) {
            col = 0;
            ++linha;
        }
        // A check box shows its own text, so it gets no separate label and its label column stays
        // empty.
        if (c.tipo != Tipo::Marca) {
            auto* l = new QLabel(c.rotulo);
            // Labels are named "lbl_" plus the column, for example "lbl_cnpj".
            l->setObjectName(QStringLiteral("lbl_") + c.coluna);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The buddy makes the label's shortcut move focus to the field itself, not to any
            // wrapper around it.
            l->setBuddy(c.w);
            g->addWidget(l, linha, 2 * col);
        }
        // A field spanning s pairs covers 2s − 1 grid columns: its own field column plus the label
        // and field columns of each later pair. A span of 2 therefore covers 3 columns.
        g->addWidget(cel, linha, 2 * col + 1, 1, 2 * span - 1);
        // Together with the call to proxima, this moves past every pair the field spans.
        col += span - 1;
        proxima();
    }
    // Only the field columns stretch, so labels keep their natural width.
    for (int i = 0; i < pares; ++i)
        g->setColumnStretch(2 * i + 1, 1);
    // linha + 1 always lies below the last row of fields, so the spare height gathers under them.
    if (pagina >= 1 && pagina <= 7)
        g->setRowStretch(linha + 1, 1);  // nested pages keep their fields at the top
    return p;
}

// Builds the "Detalhes" page: page 0 with four pairs per row, a row of buttons that montarTela
// moves onto the tab bar, and a nested tab widget holding pages 1 to 7 with three pairs per row.
QWidget* TfrmCadClientes::montarDetalhes()
{
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("tsDetalhes"));
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(montarPagina(0, 4));

    // The customer's own buttons ride on the register's tab bar (shown with
    // this page only), so that they cost the page no line of its height.
    auto* botoes = new QWidget(p);
    botoes->setObjectName(QStringLiteral("botoesDetalhes"));
    auto* linha = new QHBoxLayout(botoes);
    linha->setContentsMargins(0, 0, 4, 2);
    btnFornecedor = new QPushButton(QStringLiteral("Transformar em Fornecedor"));
    btnFornecedor->setObjectName(QStringLiteral("btnFornecedor"));
    linha->addWidget(btnFornecedor);
    linha->addSpacing(16);
    // The site buttons take no focus, so tabbing through the form never stops on them.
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

    PageControl2 = new QTabWidget;
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    // Tab i holds field page i + 1, so these seven names cover pages 1 to 7.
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
            // Page 1 has 12 fields, so its fields use at most 12 rows and its stretch row is at
            // most row 13. Row 20 therefore lies below both, and the map buttons sit at the foot
            // of the page across all 6 grid columns.
            static_cast<QGridLayout*>(pg->layout())->addLayout(h, 20, 0, 1, 6);
        }
        PageControl2->addTab(pg, nomes[i]);
    }
    // The stretch factor gives the nested tabs all the height left under page 0.
    v->addWidget(PageControl2, 1);
    return p;
}

// Builds the list page: a search line with its filter choice, three optional filters each made of
// a check box and a drop-down, the grid over the customer list model, and a count label.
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
    // The search text is turned to capitals as it is typed.
    edtProcura->setValidator(new CaixaValidator(true, edtProcura));
    edtProcura->setPlaceholderText(QStringLiteral("Digite parte do texto procurado"));
    h->addWidget(edtProcura, 1);
    v->addLayout(h);

    auto* f = new QHBoxLayout;
    // Each filter's drop-down starts disabled. ligarSinais enables it only while its check box is
    // ticked.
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
    // The model is built on store_ and owned by the form through its QObject parent.
    lista_ = new ListaClientesModel(store_, this);
    lista_->aoFalhar = AvisaPaginaQueFalhou(ctx, this);
    DBGrid1->setModel(lista_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->verticalHeader()->setVisible(false);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Widths for grid columns 0 to 11. The last column also stretches to fill any width left over.
    const int larg[] = {60, 260, 160, 110, 140, 220, 120, 120, 35, 105, 105, 105};
    for (int i = 0; i < 12; ++i)
        DBGrid1->setColumnWidth(i, larg[i]);
    v->addWidget(DBGrid1, 1);

    auto* q = new QHBoxLayout;
    q->addStretch();
    q->addWidget(new QLabel(QStringLiteral("Quantidade:")));
    // The count label starts at "0".
    lblQuantidade = new QLabel(QStringLiteral("0"));
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    q->addWidget(lblQuantidade);
    v->addLayout(q);
    return p;
}

// Connects every signal of the register in one place. It needs montarTela to have run first,
// because every button, field and filter it uses is created there.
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
    // The number passed tells menuOperadora which of the three phones the button belongs to.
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
    // Only the map-drawing button checks for an internet connection before opening its screen. The
    // directions button opens without that check.
    connect(SpeedButton6, &QPushButton::clicked, this, [this, abrirMapa] {
        if (!TemInternet()) {
            ctx.prompter.warning(QStringLiteral("Não há sinal de internet"));
            return;
        }
        abrirMapa(QStringLiteral("TfrmMain"));
    });
    connect(bntVer, &QPushButton::clicked, this, [abrirMapa] { abrirMapa(QStringLiteral("TfrmDirections")); });

    // Field steps belong to a record being entered or edited, never to a closed one.
    onExit(edit(QStringLiteral("cpf")), [this] { if (btnCancelar->isEnabled()) edtCpfExit(); });
    onExit(edit(QStringLiteral("cnpj")), [this] { if (btnCancelar->isEnabled()) edtCNPJExit(); });
    onExit(edit(QStringLiteral("codmunicipio")), [this] { if (btnCancelar->isEnabled()) edtCodMunicipioExit(); });
    // Typing sets the pending mark on the box. A change made while carregando is true sets it
    // false instead, so a value filled in by loading a record does not count as pending.
    for (QLineEdit* e : {edit(QStringLiteral("cpf")), edit(QStringLiteral("cnpj")), edit(QStringLiteral("codmunicipio"))})
        connect(e, &QLineEdit::textChanged, this, [this, e] { e->setProperty(kPassoPendente, !carregando); });

    // Every keystroke and every change of the filter choice reruns the list query.
    connect(edtProcura, &QLineEdit::textChanged, this, &TfrmCadClientes::AtualizaLista);
    connect(rgFiltro, &QComboBox::currentIndexChanged, this, &TfrmCadClientes::AtualizaLista);
    const std::pair<QCheckBox*, QComboBox*> filtros[] = {{chkCidade, cbCidade}, {chkVendedor, cbVendedor}, {chkRegiao, cbRegiao}};
    for (const auto& [chk, cb] : filtros) {
        // The init-capture copies the pointer into the lambda, because a structured binding cannot
        // be captured by name in C++17. Ticking or clearing a filter enables its drop-down,
        // reloads the filter lists, and refreshes the list.
        connect(chk, &QCheckBox::toggled, this, [this, cb = cb](bool on) {
            cb->setEnabled(on);
            carregarFiltros();
            AtualizaLista();
        });
        // activated is emitted only when the user picks an item, so carregarFiltros refilling the
        // drop-down does not also rerun the list query.
        connect(cb, &QComboBox::activated, this, &TfrmCadClientes::AtualizaLista);
    }
    EscolhaNaGrade(DBGrid1, [this] { DBGrid1DblClick(); });
    // Key events of the search box and the grid go to this form's event filter before the widgets
    // handle them.
    edtProcura->installEventFilter(this);
    DBGrid1->installEventFilter(this);
}
