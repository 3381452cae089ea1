/*
 * The "Consulta de Produtos" screen: a product list with a search field, eight search fields to
 * choose from, and optional section, brand, stock and vehicle filters. filtro turns the widgets
 * into a FiltroConsulta. Pesquisar reloads ConsultaProdutosModel from it and shows the count: at
 * once when the page is the whole list, or as a deferred server count tagged with geracao_ so a
 * stale count is discarded. Typing waits for a pause through espera_, and any path that reads the
 * list (Down arrow, print, spreadsheet) first runs a pending search. The grid's rows lead to the
 * branch stock history (double click), the product's photo and the product register (context
 * menu). F7 opens the branch stock matrix and closes this screen when it returns.
 */
#include "frmConsultaProdutos.h"

#include "PesquisaLista.h"

#include "Campos.h"
#include "Grade.h"
#include "Impressos.h"
#include "frmConsultaEstoque.h"
#include "frmHistoricoEstoqueFilial.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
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
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QUrl>

namespace {

const QString kAtencao = QStringLiteral("Atenção");
// Indexed by FiltroConsulta::Campo: radio button i is created with id i, so the order here must
// match the enum (Descricao is 0, Renavan is 7).
const char* const kFiltros[] = {"Descrição", "Cód. Interno", "Cód. Fabricante", "Cód. Barras",
                                "Referência", "Aplicação", "Chassi", "Renavan"};
// Same order as kFiltros; RadioGroup1Click picks the label for the field with the button's id.
const char* const kRotulos[] = {"Digite a descrição do Produto desejado:",  "Digite o Cód. Interno do Produto desejado:",
                                "Digite o Cód. Fabricante do Produto desejado:", "Digite o Cód. de Barras do Produto desejado:",
                                "Digite a Referência do Produto desejado:", "Digite a Aplicação do Produto desejado:",
                                "Digite o Chassi do Veículo desejado:",   "Digite o Renavan do Veículo desejado:"};

// Buttons take no focus, so clicking one leaves the keyboard in the search field or the grid.
QPushButton* botao(QWidget* parent, const char* nome, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(nome));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QCheckBox* caixa(QWidget* parent, const char* nome, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

QComboBox* lista(QWidget* parent, const char* nome)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMinimumWidth(140);
    return c;
}

std::optional<int> escolhido(const QComboBox* c)
{
    // Nothing is chosen when the combo shows no item (index -1, as carregarListas leaves each
    // combo) or the item carries no code.
    if (c->currentIndex() < 0 || !c->currentData().isValid())
        return std::nullopt;
    return c->currentData().toInt();
}

}  // namespace

TfrmConsultaProdutos::TfrmConsultaProdutos(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Consulta de Produtos"), parent), store_(context.db)
{
    store_.usarIndice(ctx.indiceProdutos.get());
    setObjectName(QStringLiteral("TfrmConsultaProdutos"));
    abrirArquivo = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    // The widgets must exist before carregarListas fills the combos and before Pesquisar reads
    // every filter.
    montarTela();
    carregarListas();
    // Checking the button directly does not emit idClicked, so RadioGroup1Click (which clears the
    // text) does not run here.
    RadioGroup1->button(FiltroConsulta::Descricao)->setChecked(true);
    Pesquisar();
    Edit1->setFocus();
}

void TfrmConsultaProdutos::showEvent(QShowEvent* e)
{
    // The list takes the whole screen when it opens. Not by maximising in the
    // constructor: a window maximised before it is shown stayed at the size
    // of the screen it was created on even after being restored and resized
    // (on the offscreen test screen 796 pixels wide, too narrow for its
    // filters; without a window manager the state is ignored altogether).
    if (!ocupouTela_) {
        // Set before resizing so only the first show takes the whole screen; a later show keeps
        // the size the user left.
        ocupouTela_ = true;
        if (const QScreen* tela = screen()) {
            const QRect livre = tela->availableGeometry();
            resize(livre.width(), livre.height() - 30);  // the title bar
            move(livre.topLeft());
        }
    }
    TfrmModelo::showEvent(e);
}

void TfrmConsultaProdutos::montarTela()
{
    btnImprimir = botao(Panel1, "btnImprimir", QStringLiteral("Imprimir [F2]"));
    btnExcel = botao(Panel1, "btnExcel", QStringLiteral("Gerar Excel [F3]"));
    btnEstoque = botao(Panel1, "btnEstoque", QStringLiteral("Estoque Filiais [F7]"));
    btnSair = botao(Panel1, "btnSair", QStringLiteral("Sair [ESC]"));
    Panel1Layout->addWidget(btnImprimir);
    Panel1Layout->addWidget(btnExcel);
    Panel1Layout->addWidget(btnEstoque);
    Panel1Layout->addStretch();
    auto* legenda = new QLabel(QStringLiteral("Produto Novo:"), Panel1);
    auto* amarelo = new QLabel(Panel1);
    amarelo->setFixedSize(16, 16);
    amarelo->setStyleSheet(QStringLiteral("background: yellow; border: 1px solid gray;"));
    Panel1Layout->addWidget(legenda);
    Panel1Layout->addWidget(amarelo);
    Panel1Layout->addSpacing(20);
    Panel1Layout->addWidget(btnSair);
    bindKey(Qt::Key_F2, btnImprimir);
    bindKey(Qt::Key_F3, btnExcel);
    bindKey(Qt::Key_F7, btnEstoque);
    bindKey(Qt::Key_Escape, btnSair);

    auto* topo = new QGridLayout;
    lblBusca = new QLabel(QString::fromUtf8(kRotulos[0]), Panel2);
    Edit1 = campo(Panel2, QStringLiteral("Edit1"), 120);
    lblBusca->setBuddy(Edit1);
    topo->addWidget(lblBusca, 0, 0, 1, 2);
    topo->addWidget(Edit1, 1, 0, 1, 2);

    auto* grupo = new QGroupBox(QStringLiteral("Filtros:"), Panel2);
    grupo->setObjectName(QStringLiteral("RadioGroup1"));
    auto* gl = new QGridLayout(grupo);
    gl->setContentsMargins(6, 2, 6, 2);
    RadioGroup1 = new QButtonGroup(this);
    for (int i = 0; i < 8; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(kFiltros[i]), grupo);
        r->setObjectName(QStringLiteral("rbFiltro%1").arg(i));
        RadioGroup1->addButton(r, i);
        // Four buttons per row: i = 5 ("Aplicação") goes to row 1, column 1.
        gl->addWidget(r, i / 4, i % 4);
    }
    topo->addWidget(grupo, 2, 0, 1, 2);

    DBLookupComboBox1 = lista(Panel2, "DBLookupComboBox1");
    DBLookupComboBox2 = lista(Panel2, "DBLookupComboBox2");
    DBLookupComboBox3 = lista(Panel2, "DBLookupComboBox3");
    auto* filtros = new QGridLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Selecione o departamento desejado:"), Panel2), 0, 0);
    filtros->addWidget(DBLookupComboBox1, 1, 0);
    filtros->addWidget(new QLabel(QStringLiteral("Selecione a seção desejada:"), Panel2), 0, 1);
    filtros->addWidget(DBLookupComboBox2, 1, 1);
    CheckBox5 = caixa(Panel2, "CheckBox5", QStringLiteral("Filtrar Por Marca"));
    filtros->addWidget(CheckBox5, 0, 2);
    filtros->addWidget(DBLookupComboBox3, 1, 2);
    CheckBox2 = caixa(Panel2, "CheckBox2", QStringLiteral("Usar filtros a cima?"));
    CheckBox1 = caixa(Panel2, "CheckBox1", QStringLiteral("Somente Produtos com Estoque"));
    CheckBox4 = caixa(Panel2, "CheckBox4", QStringLiteral("Mostrar somente veículo disponível"));
    CheckBox3 = caixa(Panel2, "CheckBox3", QStringLiteral("Mostrar aplicação do produto"));
    // Available vehicles only is the default, matching the FiltroConsulta default.
    CheckBox4->setChecked(true);
    filtros->addWidget(CheckBox2, 2, 0);
    filtros->addWidget(CheckBox1, 2, 1);
    filtros->addWidget(CheckBox4, 2, 2);
    filtros->addWidget(CheckBox3, 3, 0);
    topo->addLayout(filtros, 0, 2, 3, 1);

    // The column indicators and the count, in one line under the filters.
    auto* indicadores = new QHBoxLayout;
    chk4 = caixa(Panel2, "chk4", QStringLiteral("Mostrar Cód. Interno    <F1>"));
    chk1 = caixa(Panel2, "chk1", QStringLiteral("Mostrar Cód. Fabricante <Ctrl+F2>"));
    chk2 = caixa(Panel2, "chk2", QStringLiteral("Mostrar Referência   <Ctrl+F3>"));
    chk3 = caixa(Panel2, "chk3", QStringLiteral("Mostrar Cód. Barras  <F4>"));
    for (QCheckBox* c : {chk4, chk1, chk2, chk3}) {
        c->setChecked(true);
        // The indicators only mirror the column state; F1, F4, Ctrl+F2 and Ctrl+F3 toggle the
        // columns, and AlternaColuna updates the boxes.
        c->setEnabled(false);
        indicadores->addWidget(c);
    }
    indicadores->addStretch();
    indicadores->addWidget(new QLabel(QStringLiteral("Quantidade:"), Panel2));
    Label5 = valorDestacado(Panel2, QStringLiteral("Label5"));
    indicadores->addWidget(Label5);
    topo->addLayout(indicadores, 3, 0, 1, 3);
    topo->setColumnStretch(1, 1);
    Panel2Layout->addLayout(topo);

    qryProd = new ConsultaProdutosModel(store_, this);
    qryProd->aoFalhar = AvisaPaginaQueFalhou(ctx, this);
    DBGrid1 = CriaGrade(Panel2, qryProd, QStringLiteral("DBGrid1"),
                        {60, 90, 90, 115, 0, 70, 200, 80, 75, 130, 90, 70, 170}, ConsultaProdutosModel::Descricao);
    DBGrid1->setToolTip(QStringLiteral("Para ver a foto do produto clique com o botão direito"));
    // Application and lowest price start hidden. CheckBox3 shows the application, and F5/F6 show
    // or hide the lowest price.
    DBGrid1->setColumnHidden(ConsultaProdutosModel::Aplicacao, true);
    DBGrid1->setColumnHidden(ConsultaProdutosModel::MenorPreco, true);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* imagem = PopupMenu1->addAction(QStringLiteral("Imagem do Produto"));
    imagem->setObjectName(QStringLiteral("ImagemdoProduto1"));
    // The product register, when this installation has it.
    PopupMenu1->addSeparator();
    QAction* cadastro = PopupMenu1->addAction(QStringLiteral("002 - Cadastro de Produtos"));
    cadastro->setObjectName(QStringLiteral("CadastrodeProdutos1"));
    // The register entry is disabled when the installation has no TfrmCadastroProdutos screen.
    cadastro->setEnabled(ctx.screens.has(QStringLiteral("TfrmCadastroProdutos")));
    connect(cadastro, &QAction::triggered, this,
            [this] { ctx.screens.open(QStringLiteral("TfrmCadastroProdutos"), ctx, this); });
    Panel2Layout->addWidget(DBGrid1, 1);

    pnlFoto = new QFrame(Panel2);
    pnlFoto->setObjectName(QStringLiteral("pnlFoto"));
    pnlFoto->setFrameShape(QFrame::Box);
    auto* fl = new QVBoxLayout(pnlFoto);
    fl->addWidget(new QLabel(QStringLiteral("Imagem do Produto:"), pnlFoto));
    imgFoto = new QLabel(pnlFoto);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setAlignment(Qt::AlignCenter);
    imgFoto->setMinimumSize(320, 240);
    fl->addWidget(imgFoto, 1);
    btnFecharFoto = new QPushButton(QStringLiteral("Fechar Imagem [ESC]"), pnlFoto);
    btnFecharFoto->setObjectName(QStringLiteral("btnFecharFoto"));
    fl->addWidget(btnFecharFoto);
    pnlFoto->hide();
    Panel2Layout->addWidget(pnlFoto);

    resize(1340, 700);

    // The filter receives Edit1's key presses: column toggles, Escape for the photo and Down into
    // the grid.
    Edit1->installEventFilter(this);
    // The search text is typed in capitals.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = Edit1->cursorPosition();
            Edit1->setText(t.toUpper());
            Edit1->setCursorPosition(pos);
        }
    });
    // On screen the list waits for a pause in the typing, as every search does.
    espera_ = new QTimer(this);
    espera_->setSingleShot(true);
    espera_->setInterval(kPausaDigitacaoMs);
    connect(espera_, &QTimer::timeout, this, &TfrmConsultaProdutos::Pesquisar);
    // Each change restarts the single-shot timer, so the search runs kPausaDigitacaoMs after the
    // last keystroke. A text set while the window is hidden searches at once.
    connect(Edit1, &QLineEdit::textChanged, this, [this] {
        if (isVisible())
            espera_->start();
        else
            Pesquisar();
    });
    connect(RadioGroup1, &QButtonGroup::idClicked, this, &TfrmConsultaProdutos::RadioGroup1Click);
    // Choosing a department reloads its sections before searching; section and brand only search
    // again.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { DBLookupComboBox1CloseUp(); });
    connect(DBLookupComboBox2, &QComboBox::activated, this, [this] { Pesquisar(); });
    connect(DBLookupComboBox3, &QComboBox::activated, this, [this] { Pesquisar(); });
    // The list always shows what the boxes say, so that a printout's filters
    // are those of the list.
    for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox4, CheckBox5})
        connect(c, &QCheckBox::toggled, this, [this] { Pesquisar(); });
    // The application column only changes visibility; it needs no new search because the rows
    // already carry it.
    connect(CheckBox3, &QCheckBox::toggled, this,
            [this](bool on) { DBGrid1->setColumnHidden(ConsultaProdutosModel::Aplicacao, !on); });
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmConsultaProdutos::btnImprimirClick);
    connect(btnExcel, &QPushButton::clicked, this, &TfrmConsultaProdutos::btnExcelClick);
    connect(btnEstoque, &QPushButton::clicked, this, &TfrmConsultaProdutos::btnEstoqueClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnFecharFoto, &QPushButton::clicked, this, &TfrmConsultaProdutos::FecharFoto);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    connect(imagem, &QAction::triggered, this, &TfrmConsultaProdutos::ImagemdoProduto1Click);
}

void TfrmConsultaProdutos::carregarListas()
{
    try {
        // The brand is ensured before the brand list is read, so "SEM MARCA" is always one of its
        // entries.
        store_.garanteSemMarca();
        // While carregando is set, Pesquisar returns at once, so filling the combos starts no
        // search.
        carregando = true;
        DBLookupComboBox1->clear();
        for (const Row& r : store_.departamentos())
            DBLookupComboBox1->addItem(r.text(u"departamento"), int(r.integer(u"coddepto")));
        // No item stays chosen after filling, so escolhido gives nothing until the user picks one.
        DBLookupComboBox1->setCurrentIndex(-1);
        DBLookupComboBox2->clear();
        for (const Row& r : store_.secoes(std::nullopt))
            DBLookupComboBox2->addItem(r.text(u"secao"), int(r.integer(u"codsecao")));
        DBLookupComboBox2->setCurrentIndex(-1);
        DBLookupComboBox3->clear();
        for (const Row& r : store_.marcas())
            DBLookupComboBox3->addItem(r.text(u"marca"), int(r.integer(u"codmarca")));
        DBLookupComboBox3->setCurrentIndex(-1);
        carregando = false;
    } catch (const DbError& e) {
        // The flag is cleared on failure too; otherwise every later search would be skipped.
        carregando = false;
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler os departamentos, seções e marcas."), e);
    }
}

FiltroConsulta TfrmConsultaProdutos::filtro() const
{
    FiltroConsulta f;
    // checkedId is -1 when no button is checked; that maps to Descricao instead of an invalid
    // field.
    f.campo = FiltroConsulta::Campo(std::max(0, RadioGroup1->checkedId()));
    f.texto = Edit1->text();
    if (CheckBox2->isChecked())
        f.secao = escolhido(DBLookupComboBox2);
    if (CheckBox5->isChecked() && escolhido(DBLookupComboBox3)) {
        // "SEM MARCA" is recognised by its text and becomes semMarca, which also matches products
        // with no brand, instead of filtering by its code.
        if (DBLookupComboBox3->currentText() == u"SEM MARCA")
            f.semMarca = true;
        else
            f.marca = escolhido(DBLookupComboBox3);
    }
    f.comEstoque = CheckBox1->isChecked();
    f.veiculoDisponivel = CheckBox4->isChecked();
    // Any parameter value other than "N", an empty one included, makes the description search also
    // match vehicles' chassis and colour.
    f.descricaoComVeiculo = ctx.parametro(QStringLiteral("RevendaVeiculos")) != u"N";
    return f;
}

void TfrmConsultaProdutos::Pesquisar()
{
    // Stopping the timer keeps a pending pause-search from running this search a second time.
    espera_->stop();
    if (carregando)
        return;
    try {
        qryProd->recarregar(filtro());
    } catch (const DbError& e) {
        if (e.isTimeout())
            ctx.prompter.warning(TextoDaPesquisaDemorada());
        else
            ctx.prompter.dbError(QStringLiteral("Não foi possível pesquisar os produtos: a lista ficou como estava."), e);
        return;
    }
    // geracao_ advances only after a successful reload, so a deferred count belongs to the list it
    // was scheduled for.
    ++geracao_;
    if (qryProd->completo()) {
        // The page holds every match, so its size is the count: 5 rows show "05".
        Label5->setText(QStringLiteral("%1").arg(qryProd->rowCount(), 2, 10, QLatin1Char('0')));
    } else {
        // A full page: the count of every match comes right after the page
        // is on screen, and is dropped when the user typed on meanwhile.
        Label5->setText(QStringLiteral("%1+").arg(qryProd->rowCount()));
        const int g = geracao_;
        QTimer::singleShot(0, this, [this, g] {
            if (g == geracao_)
                AtualizaContagem();
        });
    }
    if (qryProd->rowCount() > 0)
        DBGrid1->selectRow(0);
}

void TfrmConsultaProdutos::AtualizaContagem()
{
    try {
        // If scrolling loaded the whole list meanwhile, its size is the count without asking the
        // server. The count uses the model's filter, the one the list was loaded with.
        const qint64 n = qryProd->completo() ? qryProd->rowCount() : store_.contarProdutos(qryProd->filtro());
        Label5->setText(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    } catch (const DbError&) {
        // The count is only a hint; the list is what matters.
    }
}

void TfrmConsultaProdutos::RadioGroup1Click(int id)
{
    // Ids outside the eight fields of kRotulos are ignored.
    if (id < 0 || id > 7)
        return;
    // The method can also be called with a field not yet checked; checking it keeps the buttons
    // and the label in agreement.
    if (RadioGroup1->checkedId() != id)
        RadioGroup1->button(id)->setChecked(true);
    lblBusca->setText(QString::fromUtf8(kRotulos[id]));
    // Blocking Edit1's signals keeps the clear from starting the pause timer; one search runs
    // right after, with the new field.
    const QSignalBlocker quieto(Edit1);
    Edit1->clear();
    Pesquisar();
    Edit1->setFocus();
}

void TfrmConsultaProdutos::DBLookupComboBox1CloseUp()
{
    try {
        const auto depto = escolhido(DBLookupComboBox1);
        // Blocked so that refilling the section combo emits nothing while it is rebuilt.
        const QSignalBlocker quieto(DBLookupComboBox2);
        DBLookupComboBox2->clear();
        for (const Row& r : store_.secoes(depto))
            DBLookupComboBox2->addItem(r.text(u"secao"), int(r.integer(u"codsecao")));
        // The department's first section is chosen, or none when it has no sections.
        DBLookupComboBox2->setCurrentIndex(DBLookupComboBox2->count() > 0 ? 0 : -1);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler as seções do departamento."), e);
        // On failure no search runs, and the list keeps its earlier section.
        return;
    }
    Pesquisar();
}

void TfrmConsultaProdutos::AlternaColuna(int key)
{
    const auto alterna = [this](int coluna, QCheckBox* indicador) {
        // A hidden column is shown and a shown one hidden, and the indicator box takes the new
        // state.
        const bool mostrar = DBGrid1->isColumnHidden(coluna);
        DBGrid1->setColumnHidden(coluna, !mostrar);
        indicador->setChecked(mostrar);
    };
    switch (key) {
    case Qt::Key_F1: alterna(ConsultaProdutosModel::Codigo, chk4); break;
    case Qt::Key_F2: alterna(ConsultaProdutosModel::CodFabricante, chk1); break;
    case Qt::Key_F3: alterna(ConsultaProdutosModel::Referencia, chk2); break;
    case Qt::Key_F4: alterna(ConsultaProdutosModel::CodBarras, chk3); break;
    // F5 and F6 set the lowest-price column shown or hidden instead of toggling it, and no
    // indicator follows it.
    case Qt::Key_F5: DBGrid1->setColumnHidden(ConsultaProdutosModel::MenorPreco, false); break;
    case Qt::Key_F6: DBGrid1->setColumnHidden(ConsultaProdutosModel::MenorPreco, true); break;
    default: break;
    }
}

bool TfrmConsultaProdutos::eventFilter(QObject* watched, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(watched);
    // Only key presses on widgets inside this window are handled; anything else goes on to
    // TfrmModelo.
    if (e->type() == QEvent::KeyPress && w && w->window() == this) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The keypad flag is ignored, so a key with that flag still counts as unmodified.
        const auto mods = k->modifiers() & ~Qt::KeypadModifier;
        // F2 and F3 belong to the buttons that name them; their columns
        // answer to Ctrl+F2 and Ctrl+F3.
        if ((mods == Qt::NoModifier && (k->key() == Qt::Key_F1 || k->key() == Qt::Key_F4 || k->key() == Qt::Key_F5
                                        || k->key() == Qt::Key_F6))
            || (mods == Qt::ControlModifier && (k->key() == Qt::Key_F2 || k->key() == Qt::Key_F3))) {
            AlternaColuna(k->key());
            return true;
        }
        if (mods == Qt::NoModifier && k->key() == Qt::Key_Escape && pnlFoto->isVisible()) {
            FecharFoto();
            return true;
        }
        // Down in the search field moves into the grid and selects the first row when the grid has
        // none current.
        if (mods == Qt::NoModifier && k->key() == Qt::Key_Down && watched == Edit1) {
            if (espera_->isActive())
                Pesquisar();  // the grid shows what was typed, not the list before it
            DBGrid1->setFocus();
            if (qryProd->rowCount() > 0 && !DBGrid1->currentIndex().isValid())
                DBGrid1->selectRow(0);
            return true;
        }
    }
    return TfrmModelo::eventFilter(watched, e);
}

int TfrmConsultaProdutos::codigoAtual() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    // With no current row, -1 is passed to linha, and a null row gives code 0.
    const Row* r = qryProd->linha(i.isValid() ? i.row() : -1);
    // Callers treat 0 as no product selected.
    return r ? int(r->integer(u"codprod")) : 0;
}

Rows TfrmConsultaProdutos::todos()
{
    if (espera_->isActive())
        Pesquisar();  // what was typed, even without the pause
    // A limit of INT_MAX from position 0 reads every match of the list's filter, not just the
    // loaded pages.
    return store_.produtos(qryProd->filtro(), std::numeric_limits<int>::max(), 0);
}

void TfrmConsultaProdutos::btnImprimirClick()
{
    Rows rows;
    try {
        rows = todos();
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler os produtos para a impressão."), e);
        return;
    }
    std::optional<FiltrosImpressos> filtros;
    // The printout names the department, section and brand combos' texts only when "Filtrar Por
    // Marca" is ticked.
    if (CheckBox5->isChecked())
        filtros = FiltrosImpressos{DBLookupComboBox1->currentText(), DBLookupComboBox2->currentText(),
                                   DBLookupComboBox3->currentText()};
    TextReport rep(&ctx.prompter);
    ImprimeListaProdutos(rep, rows, QStringLiteral("Consulta de Produtos"), filtros, QDateTime::currentDateTime());
    rep.show(ctx, this);
}

void TfrmConsultaProdutos::btnExcelClick()
{
    Rows rows;
    try {
        rows = todos();
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler os produtos para a planilha."), e);
        return;
    }
    std::optional<QString> marca;
    // The brand goes into the spreadsheet only when brand filtering is ticked and a brand is
    // chosen.
    if (CheckBox5->isChecked() && DBLookupComboBox3->currentIndex() >= 0)
        marca = DBLookupComboBox3->currentText();
    const Spreadsheet xls = PlanilhaProdutos(rows, marca);
    const QString caminho = ctx.settings.rootPath(QStringLiteral("C:\\bkp\\Produtos.xlsx"));
    QString motivo;
    if (!xls.save(caminho, &motivo)) {
        ctx.prompter.warning(QStringLiteral("Não foi possível gerar a planilha %1: %2").arg(caminho, motivo), kAtencao);
        return;
    }
    ctx.prompter.info(caminho + QStringLiteral(" Gerado com Sucesso"), kAtencao);
    if (abrirArquivo && !abrirArquivo(caminho))
        ctx.prompter.warning(QStringLiteral("A planilha foi gravada, mas não há programa para abri-la neste computador."),
                             QStringLiteral("Atenção"));
}

void TfrmConsultaProdutos::btnEstoqueClick()
{
    TfrmConsultaEstoque tela(ctx, this);
    // The stock screen shares this screen's abrirArquivo, so a replaced opener also serves its
    // spreadsheet.
    tela.abrirArquivo = abrirArquivo;
    tela.setWindowState(tela.windowState() | Qt::WindowMaximized);
    // exec blocks until the stock screen closes; only then does accept run.
    ctx.screens.exec(tela);
    accept();  // the product query closes with the stock query
}

void TfrmConsultaProdutos::DBGrid1DblClick()
{
    const int codprod = codigoAtual();
    // No row selected means no product, and the history is not opened.
    if (codprod <= 0)
        return;
    TfrmHistoricoEstoqueFilial tela(ctx, codprod, this);
    ctx.screens.exec(tela);
}

void TfrmConsultaProdutos::ImagemdoProduto1Click()
{
    const int codprod = codigoAtual();
    if (codprod <= 0)
        return;
    Row p;
    try {
        p = store_.produto(codprod);
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler o produto."), e);
        return;
    }
    // An empty row from produto counts the same as a product with no photo.
    const QString foto = p.isEmpty() ? QString() : p.text(u"foto").trimmed();
    if (foto.isEmpty()) {
        pnlFoto->hide();
        ctx.prompter.warning(QStringLiteral("Não há imagem de produto cadastrado para esse produto"), QStringLiteral("Informação"));
        return;
    }
    // The photo's file name is appended to the "fotos" parameter as given, and the result is
    // resolved through rootPath.
    const QString caminho = ctx.settings.rootPath(ctx.parametro(QStringLiteral("fotos")) + foto);
    QPixmap imagem;
    // A missing file and a file that does not load as an image both get the same warning, and the
    // panel is hidden.
    if (!QFileInfo::exists(caminho) || !imagem.load(caminho)) {
        pnlFoto->hide();
        ctx.prompter.warning(QStringLiteral("Não foi encontrada essa imagem"), kAtencao);
        return;
    }
    // Scaled to fit 480×360 keeping proportions; a 1200×600 photo shows at 480×240.
    imgFoto->setPixmap(imagem.scaled(480, 360, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pnlFoto->show();
    // The grid and search field stay disabled while the photo is open; FecharFoto enables them
    // again.
    DBGrid1->setEnabled(false);
    Edit1->setEnabled(false);
    btnFecharFoto->setFocus();
}

void TfrmConsultaProdutos::FecharFoto()
{
    pnlFoto->hide();
    DBGrid1->setEnabled(true);
    Edit1->setEnabled(true);
    // Focus goes back to the grid, where the photo was asked for.
    DBGrid1->setFocus();
}
