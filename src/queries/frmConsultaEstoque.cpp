#include "frmConsultaEstoque.h"

#include "Campos.h"
#include "Grade.h"
#include "Impressos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QUrl>

void MatrizModel::carregar(Matriz m)
{
    beginResetModel();
    m_ = std::move(m);
    titulos_ = TitulosMatriz(m_);
    endResetModel();
}

int MatrizModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_.linhas.size()); }
int MatrizModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_.filiais.size()) + 3; }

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
        const auto& q = l.filiais[size_t(index.column() - 3)];
        return q ? qtTexto(*q) : QString();
    }
    }
}

QVariant MatrizModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= titulos_.size())
        return {};
    return titulos_[section];
}

TfrmConsultaEstoque::TfrmConsultaEstoque(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Consulta Estoque"), parent), store_(context.db)
{
    setObjectName(QStringLiteral("TfrmConsultaEstoque"));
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
    rgFiltro->button(1)->setChecked(true);
    topo->addWidget(grupo);
    CheckBox1 = new QCheckBox(QStringLiteral("Somente Com Estoque"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    topo->addWidget(CheckBox1);
    topo->addWidget(new QLabel(QStringLiteral("Itens:"), Panel2));
    Label5 = valorDestacado(Panel2, QStringLiteral("Label5"));
    topo->addWidget(Label5);
    Panel2Layout->addLayout(topo);

    matriz = new MatrizModel(this);
    StringGrid1 = CriaGrade(Panel2, matriz, QStringLiteral("StringGrid1"), {});
    Panel2Layout->addWidget(StringGrid1, 1);
    resize(1300, 680);

    // Edit1 is upper case as typed, like every search text.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = Edit1->cursorPosition();
            Edit1->setText(t.toUpper());
            Edit1->setCursorPosition(pos);
        }
    });
    connect(btnAtualizar, &QPushButton::clicked, this, &TfrmConsultaEstoque::btnAtualizarClick);
    connect(btnExcel, &QPushButton::clicked, this, &TfrmConsultaEstoque::btnExcelClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmConsultaEstoque::btnImprimirClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    btnAtualizarClick();
    Edit1->setFocus();
}

void TfrmConsultaEstoque::btnAtualizarClick()
{
    FiltroMatriz f;
    f.porCodigo = rgFiltro->checkedId() == 0;
    f.texto = Edit1->text();
    f.comEstoque = CheckBox1->isChecked();
    try {
        matriz->carregar(store_.matriz(f));
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível montar o estoque das filiais: a grade ficou como estava."), e);
        return;
    }
    Label5->setText(QStringLiteral("%1").arg(matriz->rowCount(), 2, 10, QLatin1Char('0')));
    StringGrid1->setColumnWidth(0, 80);
    StringGrid1->setColumnWidth(1, 400);
    // Wide enough for the branch's name in the title.
    const QFontMetrics fm = StringGrid1->horizontalHeader()->fontMetrics();
    for (int c = 2; c < matriz->columnCount(); ++c)
        StringGrid1->setColumnWidth(
            c, std::max(90, fm.horizontalAdvance(matriz->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 16));
}

void TfrmConsultaEstoque::btnExcelClick()
{
    const Spreadsheet xls = PlanilhaMatriz(matriz->matriz(), QStringLiteral("Consulta Estoque"), QDateTime::currentDateTime());
    const QString caminho = ctx.settings.rootPath(QStringLiteral("C:\\bkp\\Estoque.xlsx"));
    QString motivo;
    if (!xls.save(caminho, &motivo)) {
        ctx.prompter.warning(QStringLiteral("Não foi possível gerar a planilha %1: %2").arg(caminho, motivo),
                             QStringLiteral("Atenção"));
        return;
    }
    ctx.prompter.info(caminho + QStringLiteral(" Gerado com Sucesso"), QStringLiteral("Atenção"));
    if (abrirArquivo && !abrirArquivo(caminho))
        ctx.prompter.warning(QStringLiteral("A planilha foi gravada, mas não há programa para abri-la neste computador."),
                             QStringLiteral("Atenção"));
}

void TfrmConsultaEstoque::btnImprimirClick()
{
    TextReport rep(&ctx.prompter);
    ImprimeMatriz(rep, matriz->matriz(), QStringLiteral("Consulta Estoque"), ctx.sessao.login, QDateTime::currentDateTime());
    rep.show(ctx, this);
}
