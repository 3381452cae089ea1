/*
 * The "Consulta Estoque" screen: one row per product, with its general stock and a column for each
 * branch. MatrizModel holds the rows on screen and reads them from QueryStore a page at a time.
 * recarregar starts a new list from the first page, and fetchMore adds pages from the saved cursor
 * as the grid scrolls. The dialog builds a FiltroMatriz from its widgets on "Atualizar" and sizes
 * the columns. When the index gave no count, it asks the server for one after the page is on
 * screen. Printing and the spreadsheet reuse the loaded matrix when it is complete; otherwise they
 * read the whole list with a progress bar.
 */
#include "frmConsultaEstoque.h"

#include "Campos.h"
#include "Grade.h"
#include "Impressos.h"
#include "PesquisaLista.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QUrl>

MatrizModel::MatrizModel(QueryStore& store, QObject* parent) : QAbstractTableModel(parent), store_(store) {}

void MatrizModel::recarregar(const FiltroMatriz& f)
{
    // Branches and the first page are read before beginResetModel, so a DbError leaves the model
    // and the grid exactly as they were.
    Matriz m;
    m.filiais = store_.filiais();
    PaginaMatriz p = store_.matrizPagina(f, m.filiais, {}, QueryStore::kPaginaMatriz, true);
    m.linhas = std::move(p.linhas);
    beginResetModel();
    filtro_ = f;
    m_ = std::move(m);
    titulos_ = TitulosMatriz(m_);
    cursor_ = p.proximo;
    haMais_ = p.haMais;
    // The count is known when this page is the whole list (its size) or when matrizPagina counted
    // it. Otherwise total_ stays empty, and the dialog asks the server later.
    total_ = haMais_ ? p.total : std::optional<qint64>(qint64(m_.linhas.size()));
    endResetModel();
}

int MatrizModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_.linhas.size()); }
// Three fixed columns (code, description, general stock) plus one per branch; for example, 4
// branches give 7 columns.
int MatrizModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_.filiais.size()) + 3; }

bool MatrizModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && haMais_; }

void MatrizModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !haMais_)
        return;
    PaginaMatriz p;
    try {
        // The page continues from cursor_, with the same filter and branch order as the first
        // page, so the branch columns keep their meaning.
        p = store_.matrizPagina(filtro_, m_.filiais, cursor_, QueryStore::kPaginaMatriz);
    } catch (const DbError& e) {
        haMais_ = false;  // what is shown stays; the next "Atualizar" starts again
        if (aoFalhar)
            aoFalhar(e, rowCount());
        return;
    }
    // The cursor and haMais_ advance even for an empty page, so an empty last page simply ends the
    // list.
    cursor_ = p.proximo;
    haMais_ = p.haMais;
    if (p.linhas.empty())
        return;
    // Rows are appended after the current last row; 200 rows already shown plus a page of 200
    // insert rows 200 to 399.
    beginInsertRows({}, rowCount(), rowCount() + int(p.linhas.size()) - 1);
    for (LinhaMatriz& l : p.linhas)
        m_.linhas.push_back(std::move(l));
    endInsertRows();
}

QVariant MatrizModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_.linhas.size()))
        return {};
    const LinhaMatriz& l = m_.linhas[size_t(index.row())];
    if (role == Qt::TextAlignmentRole)
        return index.column() == 1 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 0: return QString::number(l.codprod);
    case 1: return l.descricao;
    case 2: return qtTexto(l.geral);
    default: {
        // Column 3 is the first branch of filiais. A product with no row in that branch has an
        // empty optional and shows a blank cell, not zero.
        const auto& q = l.filiais[size_t(index.column() - 3)];
        return q ? qtTexto(*q) : QString();
    }
    }
}

QVariant MatrizModel::headerData(int section, Qt::Orientation o, int role) const
{
    // Only horizontal display headers are answered, from titulos_ built in recarregar; any other
    // section gets no header.
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= titulos_.size())
        return {};
    return titulos_[section];
}

TfrmConsultaEstoque::TfrmConsultaEstoque(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Consulta Estoque"), parent), store_(context.db)
{
    store_.usarIndice(context.indiceProdutos.get());
    setObjectName(QStringLiteral("TfrmConsultaEstoque"));
    // The default opens the saved file with the desktop's associated program; tests may replace
    // abrirArquivo.
    abrirArquivo = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    const auto botao = [this](const char* nome, const QString& caption) {
        auto* b = new QPushButton(caption, Panel1);
        b->setObjectName(QString::fromLatin1(nome));
        b->setFocusPolicy(Qt::NoFocus);
        Panel1Layout->addWidget(b);
        return b;
    };
    btnAtualizar = botao("btnAtualizar", QStringLiteral("   Atualizar [F5]"));
    btnExcel = botao("btnExcel", QStringLiteral("   Excel [F2]"));
    btnImprimir = botao("btnImprimir", QStringLiteral("   Imprimir [F3]"));
    Panel1Layout->addStretch();
    btnSair = botao("btnSair", QStringLiteral("   Sair [ESC]"));
    bindKey(Qt::Key_F5, btnAtualizar);
    bindKey(Qt::Key_F2, btnExcel);
    bindKey(Qt::Key_F3, btnImprimir);
    bindKey(Qt::Key_Escape, btnSair);

    auto* topo = new QHBoxLayout;
    auto* busca = new QVBoxLayout;
    auto* lbl = new QLabel(QStringLiteral("Digite o nome ou código do produto [F5]"), Panel2);
    Edit1 = campo(Panel2, QStringLiteral("Edit1"), 120);
    lbl->setBuddy(Edit1);
    busca->addWidget(lbl);
    busca->addWidget(Edit1);
    topo->addLayout(busca, 1);
    auto* grupo = new QGroupBox(QStringLiteral("Filtros:"), Panel2);
    grupo->setObjectName(QStringLiteral("rgFiltro"));
    auto* gl = new QHBoxLayout(grupo);
    rgFiltro = new QButtonGroup(this);
    const char* const nomes[] = {"Código", "Descrição"};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(nomes[i]), grupo);
        rgFiltro->addButton(r, i);
        gl->addWidget(r);
    }
    // The screen starts searching by description (id 1); id 0 means the digits are the code.
    rgFiltro->button(1)->setChecked(true);
    topo->addWidget(grupo);
    CheckBox1 = new QCheckBox(QStringLiteral("Somente Com Estoque"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    topo->addWidget(CheckBox1);
    topo->addWidget(new QLabel(QStringLiteral("Itens:"), Panel2));
    Label5 = valorDestacado(Panel2, QStringLiteral("Label5"));
    topo->addWidget(Label5);
    Panel2Layout->addLayout(topo);

    matriz = new MatrizModel(store_, this);
    // A page that fails while scrolling is reported here, with the number of rows still shown.
    matriz->aoFalhar = AvisaPaginaQueFalhou(ctx, this);
    StringGrid1 = CriaGrade(Panel2, matriz, QStringLiteral("StringGrid1"), {});
    Panel2Layout->addWidget(StringGrid1, 1);
    resize(1300, 680);

    // Edit1 is upper case as typed, like every search text.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = Edit1->cursorPosition();
            // setText moves the cursor to the end, so the position is saved and put back to keep
            // typing in place.
            Edit1->setText(t.toUpper());
            Edit1->setCursorPosition(pos);
        }
    });
    connect(btnAtualizar, &QPushButton::clicked, this, &TfrmConsultaEstoque::btnAtualizarClick);
    connect(btnExcel, &QPushButton::clicked, this, &TfrmConsultaEstoque::btnExcelClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmConsultaEstoque::btnImprimirClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // The first page is read while the screen is built, so it opens already filled.
    btnAtualizarClick();
    Edit1->setFocus();
}

void TfrmConsultaEstoque::btnAtualizarClick()
{
    FiltroMatriz f;
    // Button id 0 is "Código"; any other checked id searches by description.
    f.porCodigo = rgFiltro->checkedId() == 0;
    f.texto = Edit1->text();
    f.comEstoque = CheckBox1->isChecked();
    try {
        matriz->recarregar(f);
    } catch (const DbError& e) {
        // A timeout gets the slow-search warning instead of the database error box; either way the
        // grid keeps its previous contents.
        if (e.isTimeout())
            ctx.prompter.warning(TextoDaPesquisaDemorada(), QStringLiteral("Atenção"));
        else
            ctx.prompter.dbError(QStringLiteral("Não foi possível montar o estoque das filiais: a grade ficou como estava."), e);
        return;
    }
    StringGrid1->setColumnWidth(0, 80);
    StringGrid1->setColumnWidth(1, 400);
    // Wide enough for the branch's name in the title.
    const QFontMetrics fm = StringGrid1->horizontalHeader()->fontMetrics();
    // Branch columns start at index 2 here, so the general stock column is sized the same way. A
    // 120-pixel title gives 136 pixels, and a 50-pixel title gets the 90-pixel minimum.
    for (int c = 2; c < matriz->columnCount(); ++c)
        StringGrid1->setColumnWidth(
            c, std::max(90, fm.horizontalAdvance(matriz->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 16));
    mostraContagem();
    // Without the index the count is the server's: it comes once the page is on screen.
    if (!matriz->total()) {
        Label5->setText(QStringLiteral("..."));
        // The zero-delay timer lets the page paint first. The count is dropped when a count is
        // already known or a later "Atualizar" changed the filter in the meantime.
        QTimer::singleShot(0, this, [this, f] {
            if (matriz->total() || !(matriz->filtro().texto == f.texto && matriz->filtro().comEstoque == f.comEstoque &&
                                     matriz->filtro().porCodigo == f.porCodigo))
                return;
            try {
                // contarMatriz may give nothing when the server stopped the count; mostraContagem
                // then shows "?".
                matriz->definirTotal(store_.contarMatriz(f));
            } catch (const DbError&) {
                // The list is on screen; the count stays unknown.
            }
            mostraContagem();
        });
    }
}

void TfrmConsultaEstoque::mostraContagem()
{
    const auto t = matriz->total();
    // Counts are padded to two digits: 7 shows "07" and 350 shows "350"; an unknown count shows
    // "?".
    Label5->setText(t ? QStringLiteral("%1").arg(*t, 2, 10, QLatin1Char('0')) : QStringLiteral("?"));
}

std::optional<Matriz> TfrmConsultaEstoque::matrizInteira()
{
    // When every page is already loaded, the model's matrix is reused and the server is not read
    // again.
    if (matriz->completo())
        return matriz->matriz();
    // With no known count the bar's range is 0 to 0; QProgressBar then shows a busy indicator
    // instead of a percentage.
    const qint64 total = matriz->total().value_or(0);
    QProgressDialog barra(QStringLiteral("Lendo o estoque das filiais..."), QStringLiteral("Cancelar"), 0,
                          int(std::min<qint64>(total, std::numeric_limits<int>::max())), this);
    barra.setWindowModality(Qt::WindowModal);
    // The bar only appears if reading takes longer than 300 ms.
    barra.setMinimumDuration(300);
    bool cancelado = false;
    try {
        Matriz m = store_.matriz(matriz->filtro(), [&](qint64 lidos) {
            // Progress is clamped to the bar's maximum, so a count that grew or an unknown count
            // never pushes the value past the range.
            barra.setValue(int(std::min<qint64>(lidos, barra.maximum())));
            // Processing events during the read lets the Cancel button be clicked; a false return
            // asks store_.matriz to stop.
            QCoreApplication::processEvents();
            cancelado = barra.wasCanceled();
            return !cancelado;
        });
        if (cancelado)
            return std::nullopt;
        return m;
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler o estoque das filiais."), e);
        return std::nullopt;
    }
}

void TfrmConsultaEstoque::btnExcelClick()
{
    const auto m = matrizInteira();
    if (!m)
        return;
    const Spreadsheet xls = PlanilhaMatriz(*m, QStringLiteral("Consulta Estoque"), QDateTime::currentDateTime());
    // The file path is resolved through rootPath from a fixed file name, so each export overwrites
    // the previous one.
    const QString caminho = ctx.settings.rootPath(QStringLiteral("C:\\bkp\\Estoque.xlsx"));
    QString motivo;
    if (!xls.save(caminho, &motivo)) {
        ctx.prompter.warning(QStringLiteral("Não foi possível gerar a planilha %1: %2").arg(caminho, motivo),
                             QStringLiteral("Atenção"));
        return;
    }
    ctx.prompter.info(caminho + QStringLiteral(" Gerado com Sucesso"), QStringLiteral("Atenção"));
    // The saved file is announced first. A failure to open it afterwards is only a warning, since
    // the spreadsheet already exists.
    if (abrirArquivo && !abrirArquivo(caminho))
        ctx.prompter.warning(QStringLiteral("A planilha foi gravada, mas não há programa para abri-la neste computador."),
                             QStringLiteral("Atenção"));
}

void TfrmConsultaEstoque::btnImprimirClick()
{
    const auto m = matrizInteira();
    if (!m)
        return;
    TextReport rep(&ctx.prompter);
    // The report carries the session's login and the current time in its heading.
    ImprimeMatriz(rep, *m, QStringLiteral("Consulta Estoque"), ctx.sessao.login, QDateTime::currentDateTime());
    rep.show(ctx, this);
}
