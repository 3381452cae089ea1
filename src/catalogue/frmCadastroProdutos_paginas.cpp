// The product register's other pages (stock, photo, vehicle, pricing), the one place where signals are connected, and the lookup lists.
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

#include <QAbstractItemView>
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

QWidget* TfrmCadastroProdutos::montarEstoques()
{
    auto* pg = new QWidget;
    auto* g = new QGridLayout(pg);
    g->setVerticalSpacing(3);
    int r = 0, c = 0;
    // add places each caption-and-field pair at column c of row r, stepping c by 2 so that four
    // pairs fill a row. For example, the fifth call lands on row 1, column 0.
    auto add = [&](const QString& rot, QWidget* w) {
        w->setParent(pg);
        linha(g, r, c, rot, w);
        c += 2;
        if (c >= 8) {
            c = 0;
            ++r;
        }
    };
    add(QStringLiteral("Estoque Ideal:"), campoNumero(QStringLiteral("edtEstoqueIdeal"), QStringLiteral("estoqueideal"), QStringLiteral("Estoque Ideal:"), kMascaraValor));
    add(QStringLiteral("Estoque Mínimo:"), campoNumero(QStringLiteral("edtEstoqueMinimo"), QStringLiteral("estoqueminimo"), QStringLiteral("Estoque Mínimo:"), kMascaraValor));
    add(QStringLiteral("Prazo Ent. Fornec.:"), campoInteiro(QStringLiteral("edtPrazoEntrega"), QStringLiteral("PrazoFonecEntrega"), QStringLiteral("Prazo Ent. Fornec.:")));
    // The pointer is kept because edtQtMinVendaExit and ligarSinais use this field.
    add(QStringLiteral("Qt. Min. Venda:"), edtQtMinVenda = campoNumero(QStringLiteral("edtQtMinVenda"), QStringLiteral("QtMinVenda"), QStringLiteral("Qt. Min. Venda:"), kMascaraValor));
    add(QStringLiteral("Dias Garantia:"), campoInteiro(QStringLiteral("edtDiasGarantia"), QStringLiteral("DiasGarantia"), QStringLiteral("Dias Garantia:")));
    // The three dates are read-only fields. Their column names are read as Latin-1, while the
    // captions are read as UTF-8 because they hold accented letters.
    for (const auto& [col, rot] : {std::pair{"dtcadastro", "Data Cadastro:"}, {"dtultcompra", "Data Última Compra:"},
                                   {"dtultvenda", "Data Última Venda:"}})
        add(QString::fromUtf8(rot), campoLeitura(QString::fromLatin1(col), QString::fromUtf8(rot)));

    // The production profile widgets are built here but placed later, in a row of their own below
    // the grid of pairs.
    edtPerfilProd = campoInteiro(QStringLiteral("edtPerfilProd"), QStringLiteral("perfilprod"), QStringLiteral("Perfil de Produção:"));
    edtPerfilProd->setMaximumWidth(70);
    btnProcuraPerfil = new QPushButton(QStringLiteral("..."));
    btnProcuraPerfil->setObjectName(QStringLiteral("btnProcuraPerfil"));
    btnProcuraPerfil->setMaximumWidth(30);
    // The search button is not made by a campo helper, so it is appended to entradas_ by hand, as
    // btnUnCompra and edtPrecoVenda are.
    entradas_.push_back(btnProcuraPerfil);
    lblPerfil = valorDestacado(pg, QStringLiteral("lblPerfil"));
    auto* perfil = new QWidget;
    auto* hp = new QHBoxLayout(perfil);
    hp->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : {static_cast<QWidget*>(edtPerfilProd), static_cast<QWidget*>(btnProcuraPerfil), static_cast<QWidget*>(lblPerfil)}) {
        w->setParent(perfil);
        // Only the caption label gets stretch, so the code box and the button keep their fixed
        // widths.
        hp->addWidget(w, w == lblPerfil ? 1 : 0);
    }
    add(QStringLiteral("Tempo Produção:"), campoNumero(QStringLiteral("edtTempoProducao"), QStringLiteral("TempoProducao"), QStringLiteral("Tempo Produção:"), kMascaraValor));
    // The grade code is kept as a member because edtCodGradeExit is hooked to it in ligarSinais.
    edtCodGrade = campoInteiro(QStringLiteral("edtCodGrade"), QStringLiteral("codgrade"), QStringLiteral("Código da Grade:"));
    edtCodGrade->setMaximumWidth(70);
    lblGrade = valorDestacado(pg, QStringLiteral("lblGrade"));
    auto* grade = new QWidget;
    auto* hgr = new QHBoxLayout(grade);
    hgr->setContentsMargins(0, 0, 0, 0);
    edtCodGrade->setParent(grade);
    lblGrade->setParent(grade);
    hgr->addWidget(edtCodGrade);
    hgr->addWidget(lblGrade, 1);
    add(QStringLiteral("Código da Grade:"), grade);
    add(QStringLiteral("TamanhoPe"), campoTexto(QStringLiteral("edtTamanhoPe"), QStringLiteral("TamanhoPe"), QStringLiteral("TamanhoPe"), 10));
    // The purchase unit box shares a row with its "..." button, and the stretch added after them
    // keeps both at their narrow widths.
    edtUnCompra = campoEscolhido(QStringLiteral("UnCompra"), QStringLiteral("Und. Compra"), 60);
    btnUnCompra = new QPushButton(QStringLiteral("..."));
    btnUnCompra->setObjectName(QStringLiteral("btnUnCompra"));
    btnUnCompra->setToolTip(QStringLiteral("Selecione a Unidade de Compra"));
    btnUnCompra->setMaximumWidth(44);
    entradas_.push_back(btnUnCompra);
    auto* unCompra = new QWidget;
    auto* huc = new QHBoxLayout(unCompra);
    huc->setContentsMargins(0, 0, 0, 0);
    edtUnCompra->setParent(unCompra);
    btnUnCompra->setParent(unCompra);
    huc->addWidget(edtUnCompra);
    huc->addWidget(btnUnCompra);
    huc->addStretch();
    add(QStringLiteral("Und. Compra"), unCompra);
    add(QStringLiteral("Qt. Emb. Compra"), campoNumero(QStringLiteral("edtQtEmbCompra"), QStringLiteral("QtEmbCompra"), QStringLiteral("Qt. Emb. Compra"), kMascaraValor));
    add(QStringLiteral("Perca"), campoNumero(QStringLiteral("edtPerca"), QStringLiteral("Perca"), QStringLiteral("Perca"), kMascaraValor));
    add(QStringLiteral("Largura da Moldura"), campoNumero(QStringLiteral("edtLargura"), QStringLiteral("Largura"), QStringLiteral("Largura da Moldura"), kMascaraValor));
    add(QStringLiteral("Endereço do Produto:"), campoTexto(QStringLiteral("edtEndProd"), QStringLiteral("EndProd"), QStringLiteral("Endereço do Produto:"), 40));
    add(QStringLiteral("Múltiplo Atacado:"), campoNumero(QStringLiteral("edtMultiploAtacado"), QStringLiteral("MultiploAtacado"), QStringLiteral("Múltiplo Atacado:"), kMascaraValor));
    edtDtVencimento = new QLineEdit;
    edtDtVencimento->setObjectName(QStringLiteral("edtDtVencimento"));
    // In the mask every 9 is a required digit, so only a full dd/mm/yyyy date is accepted.
    // Underscores show the empty positions while typing.
    edtDtVencimento->setInputMask(QStringLiteral("99/99/9999;_"));
    // Ligacao::Data binds the text to the DtVencimento column as a date rather than as plain text.
    ligar(edtDtVencimento, QStringLiteral("DtVencimento"), Ligacao::Data, QStringLiteral("Dt. Vencimento:"));
    add(QStringLiteral("Dt. Vencimento:"), edtDtVencimento);
    add(QStringLiteral("Multiplo de Venda:"), campoNumero(QStringLiteral("edtMultiploVenda"), QStringLiteral("MultiploVenda"), QStringLiteral("Multiplo de Venda:"), kMascaraValor));
    cbQuadro = new QCheckBox(QStringLiteral("Quadro"));
    cbQuadro->setObjectName(QStringLiteral("cbQuadro"));
    ligar(cbQuadro, QStringLiteral("Quadro"), Ligacao::TrueFalse, QStringLiteral("Quadro"));
    // An empty caption leaves the checkbox's own text as its only label.
    add(QString(), cbQuadro);
    // A half-filled row is closed here, so the full-width rows below start at column 0 of a fresh
    // row.
    if (c != 0) {
        c = 0;
        ++r;
    }
    perfil->setParent(pg);
    linha(g, r++, 0, QStringLiteral("Perfil de Produção:"), perfil, 3);  // the route's name is long
    QLineEdit* aplic = campoTexto(QStringLiteral("edtAplicacao"), QStringLiteral("aplicacao"), QStringLiteral("Aplicação:"), 255);
    aplic->setParent(pg);
    linha(g, r++, 0, QStringLiteral("Aplicação:"), aplic, 7);
    // The brinde options spread over five columns, and the group spans all eight grid columns.
    rgBrinde = new GrupoOpcoes(QStringLiteral("Tipo de Brinde"), catalogo::OpcoesBrinde(), 5, pg);
    rgBrinde->setObjectName(QStringLiteral("rgBrinde"));
    ligar(rgBrinde, QStringLiteral("brinde"), Ligacao::Opcoes, QStringLiteral("Tipo de Brinde"));
    g->addWidget(rgBrinde, r++, 0, 1, 8);
    // The stretch row after the last one keeps all the fields at the top of the page.
    g->setRowStretch(r, 1);
    // Columns 1, 3, 5 and 7 stretch, the odd positions beside each even c that add passes to
    // linha, so extra width goes there.
    for (int col : {1, 3, 5, 7})
        g->setColumnStretch(col, 1);
    return pg;
}

QWidget* TfrmCadastroProdutos::montarFoto()
{
    auto* pg = new QWidget;
    auto* v = new QVBoxLayout(pg);
    btnFoto = new QPushButton(QStringLiteral("Foto"), pg);
    btnFoto->setObjectName(QStringLiteral("btnFoto"));
    imgFoto = new QLabel(pg);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setMinimumSize(200, 150);
    imgFoto->setAlignment(Qt::AlignCenter);
    auto* h = new QHBoxLayout;
    h->addWidget(btnFoto);
    h->addStretch();
    v->addLayout(h);
    v->addWidget(imgFoto, 1);
    return pg;
}

QWidget* TfrmCadastroProdutos::montarVeiculo()
{
    auto* pg = new QWidget;
    auto* g = new QGridLayout(pg);
    g->setVerticalSpacing(4);
    const QString selecione = QStringLiteral("Selecione...");
    // Makes a combo named "cb" plus the column, bound to that column with the given options and
    // "Selecione..." as its empty choice. It writes the combo through the reference, so the member
    // pointer is set too.
    auto lista = [&](QComboBox*& cb, const char* col, const char* rot, const QVector<catalogo::Opcao>& opcoes) {
        cb = campoLista(QStringLiteral("cb") + QString::fromLatin1(col), QString::fromLatin1(col), QString::fromUtf8(rot),
                        opcoes, selecione);
        return static_cast<QWidget*>(cb);
    };
    // Makes a line edit named "edt" plus the column, with a length limit and an optional tooltip.
    auto texto = [&](const char* col, const char* rot, int maximo, const char* dica = nullptr) {
        QLineEdit* e = campoTexto(QStringLiteral("edt") + QString::fromLatin1(col), QString::fromLatin1(col),
                                  QString::fromUtf8(rot), maximo);
        if (dica)
            e->setToolTip(QString::fromUtf8(dica));
        return e;
    };
    edtTWchassi = texto("TWchassi", "Chassi do veículo", 30);
    edtTWnMotor = texto("TWnMotor", "Número do Motor", 30);
    edtTWanoMod = texto("TWanoMod", "Ano Modelo de Fabricação", 4);
    edtTWanoFab = texto("TWanoFab", "Ano de Fabricação", 4);
    for (QLineEdit* e : {edtTWanoMod, edtTWanoFab})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), e));
    // The array order is the page order, with entries filling three pairs per row from left to
    // right.
    const std::pair<QWidget*, const char*> campos[] = {
        {lista(cbTWtpOp, "TWtpOp", "Tipo da operação", catalogo::VeiculoTipoOperacao()), "Tipo da operação"},
        {edtTWchassi, "Chassi do veículo"},
        {lista(cbTWCor, "TWcCor", "Cor", catalogo::VeiculoCores()), "Cor"},
        {texto("TWpot", "Potência Motor (CV)", 10, "Potência máxima do motor em cavalo vapor (CV)"), "Potência Motor (CV)"},
        {texto("TWcilin", "Cilindradas", 10, "Capacidade voluntária do motor expressa em centímetos cúbicos (CC)"), "Cilindradas"},
        {texto("TWpesoL", "Peso Líquido (Tonelada)", 10), "Peso Líquido (Tonelada)"},
        {texto("TWpesoB", "Peso Bruto (Tonelada)", 10), "Peso Bruto (Tonelada)"},
        {texto("TWnSerie", "Serial (série)", 20), "Serial (série)"},
        {lista(cbTWtpComb, "TWtpComb", "Tipo de combustível", catalogo::VeiculoCombustiveis()), "Tipo de combustível"},
        {edtTWnMotor, "Número do Motor"},
        {texto("TWCMT", "Capacidade Máxima de Tração", 10, "CMT - Quantidade máxima de tração expressa em toneladas."),
         "Capacidade Máxima de Tração"},
        {texto("TWdist", "Distância entre eixos", 10), "Distância entre eixos"},
        {edtTWanoMod, "Ano Modelo de Fabricação"},
        {edtTWanoFab, "Ano de Fabricação"},
        {lista(cbTWtpPint, "TWtpPint", "Tipo de Pintura", catalogo::VeiculoPinturas()), "Tipo de Pintura"},
        {lista(cbTWtpVeic, "TWtpVeic", "Tipo de Veículo", catalogo::VeiculoTipos()), "Tipo de Veículo"},
        {lista(cbTWespVeic, "TWespVeic", "Espécie de Veículo", catalogo::VeiculoEspecies()), "Espécie de Veículo"},
        {lista(cbTWVIN, "TWVIN", "Condição do Chassi", catalogo::VeiculoCondicoesChassi()), "Condição do Chassi"},
        {lista(cbTWcondVeic, "TWcondVeic", "Condição do Veículo", catalogo::VeiculoCondicoes()), "Condição do Veículo"},
        {texto("TWcMod", "Código Marca Modelo", 10), "Código Marca Modelo"},
        {texto("TWlota", "Capacidade máxima de lotação", 5), "Capacidade máxima de lotação"},
        {lista(cbTWtpRest, "TWtpRest", "Restrição", catalogo::VeiculoRestricoes()), "Restrição"},
        {texto("TWrenavam", "RENAVAN", 20), "RENAVAN"},
        {campoLeitura(QStringLiteral("Situacao"), QStringLiteral("Situação:")), "Situação:"}};
    int i = 0;
    // Entry i goes to row i / 3 and column (i % 3) * 2. For example, i = 4 lands on row 1, column
    // 2, and the 24 entries fill eight rows.
    for (const auto& [w, rot] : campos) {
        w->setParent(pg);
        linha(g, i / 3, (i % 3) * 2, QString::fromUtf8(rot), w);
        // The lists' long captions open whole, but do not widen the page.
        if (auto* cb = qobject_cast<QComboBox*>(w)) {
            cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            cb->setMinimumContentsLength(16);
            // The open list is made as wide as its widest item plus 24 pixels, while the closed
            // box stays about 16 characters wide.
            cb->view()->setMinimumWidth(cb->view()->sizeHintForColumn(0) + 24);
        }
        ++i;
    }
    // lista named this combo "cbTWcCor" after its column, and here it is renamed cbTWCor.
    cbTWCor->setObjectName(QStringLiteral("cbTWCor"));
    // The colour's name and DENATRAN code follow the colour list.
    for (const char* col : {"TWxCor", "TWcCorDENATRAN"}) {
        QLineEdit* e = campoTexto(QStringLiteral("edt") + QString::fromLatin1(col), QString::fromLatin1(col),
                                  QStringLiteral("Cor"), 40);
        // These two bound fields are parented to the page and hidden, and they are never given a
        // grid cell.
        e->setParent(pg);
        e->setVisible(false);
    }
    Button1 = new QPushButton(QStringLiteral("Valida os Campos"), pg);
    Button1->setObjectName(QStringLiteral("Button1"));
    // (i + 2) / 3 is the row after the last filled one. With 24 entries that is row 8, where the
    // button takes columns 4 and 5.
    g->addWidget(Button1, (i + 2) / 3, 4, 1, 2, Qt::AlignRight);
    for (int col : {1, 3, 5})
        g->setColumnStretch(col, 1);
    // The stretch goes to the row under the button, keeping every field at the top.
    g->setRowStretch((i + 2) / 3 + 1, 1);
    return pg;
}

QWidget* TfrmCadastroProdutos::montarPrecificacao()
{
    auto* pg = new QWidget;
    auto* h = new QHBoxLayout(pg);
    auto* precos = new QWidget(pg);
    auto* g = new QGridLayout(precos);
    g->setVerticalSpacing(3);
    edtPrecoVenda = new QLineEdit;  // shows punit, like "Preço Venda:"
    edtPrecoVenda->setObjectName(QStringLiteral("edtPrecoVenda"));
    edtPrecoVenda->setAlignment(Qt::AlignRight);
    edtPrecoVenda->setMaxLength(20);
    // This field is a plain line edit rather than a campoNumero field. It goes into entradas_ by
    // hand, and sincronizarPreco keeps it in step with the other price boxes.
    entradas_.push_back(edtPrecoVenda);
    edtPCompra = campoNumero(QStringLiteral("edtPCompra"), QStringLiteral("pcompra"), QStringLiteral("Preço de Compra:"), kMascaraValor);
    edtPCusto = campoNumero(QStringLiteral("edtPCusto"), QStringLiteral("pcusto"), QStringLiteral("Preço de Custo:"), kMascaraValor);
    edtPrAtacado = campoNumero(QStringLiteral("edtPrAtacado"), QStringLiteral("PrAtacado"), QStringLiteral("Preço de Atacado:"), kMascaraValor);
    edtPercIPI = campoNumero(QStringLiteral("edtPercIPI"), QStringLiteral("percdebipi"), QStringLiteral("% IPI Saída:"), kMascaraValor);
    edtPercPis = campoNumero(QStringLiteral("edtPercPis"), QStringLiteral("percdebpiscofins"), QStringLiteral("% PIS Saída"), kMascaraValor);
    edtPercICMS = campoNumero(QStringLiteral("edtPercICMS"), QStringLiteral("percdebicms"), QStringLiteral("% ICMS Saída"), kMascaraValor);
    edtPercCofins = campoNumero(QStringLiteral("edtPercCofins"), QStringLiteral("percofins"), QStringLiteral("% Cofins Saída"), kMascaraValor);
    const std::pair<QLineEdit*, const char*> campos[] = {
        {edtPrecoVenda, "Preço Venda (NORMAL):"}, {edtPCompra, "Preço de Compra:"}, {edtPCusto, "Preço de Custo:"},
        {edtPrAtacado, "Preço de Atacado:"},      {edtPercIPI, "% IPI Saída:"},      {edtPercPis, "% PIS Saída"},
        {edtPercICMS, "% ICMS Saída"},            {edtPercCofins, "% Cofins Saída"}};
    int i = 0;
    for (const auto& [e, rot] : campos) {
        e->setParent(precos);
        // Each entry gets its own row, with the caption at column 0, and the stretch row after
        // them pushes the prices to the top.
        linha(g, i++, 0, QString::fromUtf8(rot), e);
    }
    g->setRowStretch(i, 1);
    h->addWidget(precos);

    pnlSessoes = new QGroupBox(QStringLiteral("SESSOES DO TRATAMENTO"), pg);
    pnlSessoes->setObjectName(QStringLiteral("pnlSessoes"));
    auto* v = new QVBoxLayout(pnlSessoes);
    // The sessions model is parented to the form. carregarSessoes fills it with three columns, and
    // column 0 holds the id under Qt::UserRole.
    qrySessoes = new QStandardItemModel(this);
    qrySessoes->setHorizontalHeaderLabels({QStringLiteral("Qtde. Sessões"), QStringLiteral("Preço"), QStringLiteral("Usuario")});
    gridSessoes = new QTableView(pnlSessoes);
    gridSessoes->setObjectName(QStringLiteral("gridSessoes"));
    gridSessoes->setModel(qrySessoes);
    // Only one whole row can be selected and cells cannot be edited in place, so changes go only
    // through the boxes and buttons below.
    gridSessoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridSessoes->setSelectionMode(QAbstractItemView::SingleSelection);
    gridSessoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridSessoes->verticalHeader()->hide();
    gridSessoes->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(gridSessoes, 1);
    auto* ed = new QHBoxLayout;
    edtQtSessao = new QLineEdit(pnlSessoes);
    edtQtSessao->setObjectName(QStringLiteral("edtQtSessao"));
    // The quantity box takes at most six digits. btnSalvarSessaoClick still refuses a blank box or
    // zero.
    edtQtSessao->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), edtQtSessao));
    edtPrSessao = new QLineEdit(pnlSessoes);
    edtPrSessao->setObjectName(QStringLiteral("edtPrSessao"));
    edtPrSessao->setAlignment(Qt::AlignRight);
    ed->addWidget(new QLabel(QStringLiteral("Qtde. Sessões"), pnlSessoes));
    ed->addWidget(edtQtSessao);
    ed->addWidget(new QLabel(QStringLiteral("Preço"), pnlSessoes));
    ed->addWidget(edtPrSessao);
    v->addLayout(ed);
    auto* bs = new QHBoxLayout;
    // Each session button is created inside the panel and added to the button row in call order.
    auto botao = [this, bs](const QString& nome, const QString& caption) {
        auto* b = new QPushButton(caption, pnlSessoes);
        b->setObjectName(nome);
        bs->addWidget(b);
        return b;
    };
    btnInserirSessao = botao(QStringLiteral("btnInserirSessao"), QStringLiteral("INSERIR"));
    btnExcluirSessao = botao(QStringLiteral("btnExcluirSessao"), QStringLiteral("EXCLUIR"));
    btnEditarSessao = botao(QStringLiteral("btnEditarSessao"), QStringLiteral("EDITAR"));
    btnSalvarSessao = botao(QStringLiteral("btnSalvarSessao"), QStringLiteral("SALVAR"));
    v->addLayout(bs);
    gridSessoes->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Each context-menu action clicks its matching button, so the menu and the buttons run the
    // same handler with the same checks.
    for (const auto& [caption, b] : {std::pair{"INSERIR", btnInserirSessao}, {"EDITAR", btnEditarSessao},
                                     {"EXCLUIR", btnExcluirSessao}}) {
        auto* a = new QAction(QString::fromLatin1(caption), gridSessoes);
        connect(a, &QAction::triggered, b, &QPushButton::click);
        gridSessoes->addAction(a);
    }
    // The panel stays hidden until rdRevendaClick shows it for a treatment product.
    pnlSessoes->setVisible(false);
    h->addWidget(pnlSessoes, 1);
    return pg;
}

// Every widget must already be built when this runs, because each connection uses its pointer
// directly. Only btnEtiquetas is tested for null first.
void TfrmCadastroProdutos::ligarSinais()
{
    connect(btnNovo, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnNovoClick);
    connect(btnAlterar, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnAlterarClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnSalvarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnCancelarClick);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnExcluirClick);
    connect(btnSair, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnSairClick);
    if (btnEtiquetas)
        connect(btnEtiquetas, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnEtiquetasClick);
    connect(btnGerar, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnGerarClick);
    connect(btnFoto, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnFotoClick);
    connect(btnProcuraDepartamentoProduto, &QPushButton::clicked, this,
            &TfrmCadastroProdutos::btnProcuraDepartamentoProdutoClick);
    connect(btnProcuraPerfil, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnProcuraPerfilClick);
    // Each onExit hook runs the field's exit step: a uniqueness check or a code lookup that fills
    // the caption beside it.
    onExit(edtEan13, [this] { edtEan13Exit(); });
    onExit(edtDun, [this] { edtDunExit(); });
    onExit(edtReferencia, [this] { edtReferenciaExit(); });
    onExit(edtSecao, [this] { edtSecaoExit(); });
    onExit(edtCodModelo, [this] { edtCodModeloExit(); });
    onExit(edtPerfilProd, [this] { edtPerfilProdExit(); });
    onExit(edtQtMinVenda, [this] { edtQtMinVendaExit(); });
    onExit(edtCFOPVenda, [this] { edtCFOPVendaExit(); });
    onExit(edtNomenclaturaMercosul, [this] { edtNomenclaturaMercosulExit(); });
    onExit(edtCodGrade, [this] { edtCodGradeExit(); });
    onExit(edtTWchassi, [this] { edtTWchassiExit(); });
    onExit(edtTWnMotor, [this] { edtTWnMotorExit(); });
    // The CFOP reacts to every text change, including ones made by code, and not only when the
    // user leaves the box.
    connect(edtCFOPVenda, &QLineEdit::textChanged, this, [this] { edtCFOPVendaChange(); });
    connect(btnProcuraCFOP, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnProcuraCFOPClick);
    connect(btnProcuraNCM, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnProcuraNCMClick);
    connect(cbCST, &QComboBox::activated, this, [this] {
        // Choosing an entry whose data is empty leaves edtcst untouched.
        if (!cbCST->currentData().toString().isEmpty())
            edtcst->setText(cbCST->currentData().toString());
    });
    connect(cbTWCor, &QComboBox::activated, this, [this] { cbTWCorChange(); });
    connect(Button1, &QPushButton::clicked, this, &TfrmCadastroProdutos::Button1Click);
    connect(rdRevenda->grupo, &QButtonGroup::idClicked, this, [this] { rdRevendaClick(); });
    connect(cbVeiculo, &QCheckBox::clicked, this, &TfrmCadastroProdutos::cbVeiculoClick);
    connect(DBCheckBox5, &QCheckBox::clicked, this, &TfrmCadastroProdutos::DBCheckBox5Click);
    // textEdited fires only on user typing, not on setText, so the three price boxes can write
    // into each other without setting off one another in a loop.
    for (QLineEdit* e : {DBEdit100000, edtG, edtPrecoVenda})
        connect(e, &QLineEdit::textEdited, this, [this, e] { sincronizarPreco(e); });

    // The list.
    connect(edtLocalizaProduto, &QLineEdit::textEdited, this, [this](const QString& t) {
        // The text is replaced only when it holds lower case. The cursor position is restored
        // because setText would move the cursor to the end.
        if (t != t.toUpper()) {
            const int pos = edtLocalizaProduto->cursorPosition();
            edtLocalizaProduto->setText(t.toUpper());
            edtLocalizaProduto->setCursorPosition(pos);
        }
        // Every keystroke restarts the timer, so the list reloads when it runs out instead of on
        // each key. Enter and the Pesquisar button reload at once.
        tmrBusca_->start();
    });
    connect(tmrBusca_, &QTimer::timeout, this, &TfrmCadastroProdutos::AtualizaLista);
    connect(edtLocalizaProduto, &QLineEdit::returnPressed, this, &TfrmCadastroProdutos::AtualizaLista);
    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmCadastroProdutos::AtualizaLista);
    for (GrupoOpcoes* gr : {RadioGroup3, RadioGroup1, RadioGroup2})
        connect(gr->grupo, &QButtonGroup::idClicked, this, [this] { AtualizaLista(); });
    // The two stock boxes exclude each other.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] {
        if (CheckBox1->isChecked())
            CheckBox4->setChecked(false);
        AtualizaLista();
    });
    connect(CheckBox4, &QCheckBox::clicked, this, [this] {
        if (CheckBox4->isChecked())
            CheckBox1->setChecked(false);
        AtualizaLista();
    });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] {
        // The section list can be used only while its box is ticked.
        DBLookupComboBox1->setEnabled(CheckBox2->isChecked());
        AtualizaLista();
    });
    connect(CheckBox3, &QCheckBox::clicked, this, [this] {
        DBLookupComboBox2->setEnabled(CheckBox3->isChecked());
        // Ticking the department box changes the filter on the section list, so the sections are
        // refilled before the list is reloaded.
        preencherSecoes();
        AtualizaLista();
    });
    connect(CheckBox9, &QCheckBox::clicked, this, [this] {
        DBLookupComboBox4->setEnabled(CheckBox9->isChecked());
        // Ticking the brand box opens its drop-down at once, so a brand can be chosen right away.
        if (CheckBox9->isChecked())
            DBLookupComboBox4->showPopup();
        AtualizaLista();
    });
    connect(CheckBox6, &QCheckBox::clicked, this, [this] {
        // While the box is ticked, the search text is cleared and the box disabled, so typed text
        // cannot narrow the list.
        if (CheckBox6->isChecked())
            edtLocalizaProduto->clear();
        edtLocalizaProduto->setEnabled(!CheckBox6->isChecked());
        AtualizaLista();
    });
    for (QCheckBox* c : {CheckBox8, CheckBox5, CheckBox7})
        connect(c, &QCheckBox::clicked, this, &TfrmCadastroProdutos::AtualizaLista);
    connect(DBLookupComboBox1, &QComboBox::activated, this, &TfrmCadastroProdutos::AtualizaLista);
    connect(DBLookupComboBox2, &QComboBox::activated, this, [this] {
        // A different department changes the sections on offer, so they are refilled before the
        // list.
        preencherSecoes();
        AtualizaLista();
    });
    connect(DBLookupComboBox4, &QComboBox::activated, this, &TfrmCadastroProdutos::AtualizaLista);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TfrmCadastroProdutos::DBGrid1DblClick);
    connect(ExcluirProduto1, &QAction::triggered, this, &TfrmCadastroProdutos::ExcluirProduto1Click);
    connect(RetirarExclusao1, &QAction::triggered, this, &TfrmCadastroProdutos::RetirarExclusao1Click);
    // Printing is enabled only when a screen named TfrmRelProdutos is registered. A click opens it
    // with the form as parent.
    btnImprimir->setEnabled(ctx.screens.has(QStringLiteral("TfrmRelProdutos")));
    connect(btnImprimir, &QPushButton::clicked, this, [this] { ctx.screens.open(QStringLiteral("TfrmRelProdutos"), ctx, this); });
    connect(AdvGlowButton6, &QPushButton::clicked, this, &TfrmCadastroProdutos::AdvGlowButton6Click);

    // Sessions.
    connect(btnInserirSessao, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnInserirSessaoClick);
    connect(btnEditarSessao, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnEditarSessaoClick);
    connect(btnSalvarSessao, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnSalvarSessaoClick);
    connect(btnExcluirSessao, &QPushButton::clicked, this, &TfrmCadastroProdutos::btnExcluirSessaoClick);
}

void TfrmCadastroProdutos::carregarListas()
{
    try {
        // Only DBLookupComboBox3 gets a blank first entry with no data. DBLookupComboBox4, used
        // for filtering, starts at the first brand.
        DBLookupComboBox3->clear();
        DBLookupComboBox3->addItem(QString(), QVariant());
        DBLookupComboBox4->clear();
        for (const Row& r : store_.marcas()) {
            DBLookupComboBox3->addItem(r.text(u"marca"), r.integer(u"codmarca"));
            DBLookupComboBox4->addItem(r.text(u"marca"), r.integer(u"codmarca"));
        }
        cbCor->clear();
        // cbCor starts with a blank entry followed by the colours from the store.
        cbCor->addItem(QString());
        cbCor->addItems(store_.cores());
        DBLookupComboBox2->clear();
        for (const Row& r : store_.departamentos())
            DBLookupComboBox2->addItem(r.text(u"departamento"), r.integer(u"coddepto"));
        // Sections are filled last because their filter reads the department list just filled.
        preencherSecoes();
    } catch (const DbError& e) {
        // A failure part of the way through leaves the lists filled up to that point.
        ctx.prompter.dbError(QStringLiteral("As listas de seções, departamentos e marcas não puderam ser lidas."), e);
    }
}

void TfrmCadastroProdutos::preencherSecoes()
{
    // Both values are read before clear, because clearing drops the current selection.
    const QVariant depto = DBLookupComboBox2->currentData();
    const QVariant atual = DBLookupComboBox1->currentData();
    DBLookupComboBox1->clear();
    // The filter applies only while CheckBox3 is ticked and the department combo has a selection
    // with data. Otherwise every section is listed.
    const Rows rows = store_.secoes(CheckBox3->isChecked() && depto.isValid() ? std::optional<int>(depto.toInt())
                                                                              : std::nullopt);
    for (const Row& r : rows)
        DBLookupComboBox1->addItem(r.text(u"secao"), r.integer(u"codsecao"));
    // The previous section stays selected when its code is still in the new list. Otherwise the
    // refilled combo keeps the selection it has by default.
    const int i = DBLookupComboBox1->findData(atual);
    if (i >= 0)
        DBLookupComboBox1->setCurrentIndex(i);
}
