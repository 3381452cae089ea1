/*
 * Builds the "Controle de Materiais - NOVO" window: three tabs of grids fed by MaterialStore's
 * production totals, and three toolbar buttons that each fill a TextReport through FichaProducao
 * and show it. carregar runs once, from the constructor, and keeps the rows in materias_,
 * inacabados_ and produtos_. The grids and the printouts both read those same rows, so a button
 * prints what its tab shows. A read failure is reported and leaves every set that was not yet read
 * empty, so the buttons for those sets warn instead of printing.
 */
#include "frmControleMateriaisNovo.h"

#include "Escolhas.h"
#include "FichaProducao.h"
#include "Grade.h"

#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

namespace {
// Columns for the raw-material and unfinished-product tabs; the field names are the codprod,
// descricao, und and qt that the production totals return.
const QVector<ColunaGrade> kComUnidade{{QStringLiteral("Código"), QStringLiteral("codprod"), ColunaGrade::Numero},
                                       {QStringLiteral("Descrição"), QStringLiteral("descricao")},
                                       {QStringLiteral("UND"), QStringLiteral("und")},
                                       {QStringLiteral("Quantidade"), QStringLiteral("qt"), ColunaGrade::Quantidade}};
// The finished-product tab has no UND column, although producaoProdutos also answers und.
const QVector<ColunaGrade> kItens{{QStringLiteral("Código"), QStringLiteral("codprod"), ColunaGrade::Numero},
                                  {QStringLiteral("Descrição"), QStringLiteral("descricao")},
                                  {QStringLiteral("Quantidade"), QStringLiteral("qt"), ColunaGrade::Quantidade}};
}  // namespace

TfrmControleMateriaisNovo::TfrmControleMateriaisNovo(AppContext& context, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Controle de Materiais - NOVO"), parent),
      rdMateria(&context.prompter),
      rdProdi(&context.prompter),
      rdItens(&context.prompter),
      store_(context.db)
{
    setObjectName(QStringLiteral("TfrmControleMateriaisNovo"));
    SpeedButton1 = botaoBarra(Panel1, Panel1Layout, QStringLiteral("SpeedButton1"), QStringLiteral("Matéria-Prima"));
    SpeedButton2 = botaoBarra(Panel1, Panel1Layout, QStringLiteral("SpeedButton2"), QStringLiteral("Produto Inacabado"));
    SpeedButton3 = botaoBarra(Panel1, Panel1Layout, QStringLiteral("SpeedButton3"), QStringLiteral("Produto Final"));
    Panel1Layout->addStretch();
    btnSair = botaoBarra(Panel1, Panel1Layout, QStringLiteral("btnSair"), QStringLiteral("Sair [ESC]"));
    bindKey(Qt::Key_Escape, btnSair);

    auto* titulo = new QLabel(QStringLiteral("Relação de Matéria Prima / Produtos Inacabados"), Panel2);
    titulo->setObjectName(QStringLiteral("Panel3"));
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px; padding: 4px;"));
    Panel2Layout->addWidget(titulo);
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    materiaModel = new QStandardItemModel(this);
    prodInacModel = new QStandardItemModel(this);
    itensModel = new QStandardItemModel(this);
    preparaGrade(materiaModel, kComUnidade);
    preparaGrade(prodInacModel, kComUnidade);
    preparaGrade(itensModel, kItens);
    // Each width list has one entry per column of its grid: four for kComUnidade, three for
    // kItens.
    DBGridMateria = CriaGrade(PageControl1, materiaModel, QStringLiteral("DBGridMateria"), {70, 0, 60, 120}, 1);
    DBGridProdInac = CriaGrade(PageControl1, prodInacModel, QStringLiteral("DBGridProdInac"), {70, 0, 60, 120}, 1);
    DBGridItens = CriaGrade(PageControl1, itensModel, QStringLiteral("DBGridItens"), {70, 0, 120}, 1);
    PageControl1->addTab(DBGridMateria, QStringLiteral("Matéria-Prima"));
    PageControl1->addTab(DBGridProdInac, QStringLiteral("Produtos Inacabados"));
    PageControl1->addTab(DBGridItens, QStringLiteral("Produto Final"));
    PageControl1->setCurrentIndex(0);
    Panel2Layout->addWidget(PageControl1, 1);

    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmControleMateriaisNovo::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TfrmControleMateriaisNovo::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TfrmControleMateriaisNovo::SpeedButton3Click);
    // Sair, and Escape through the binding above, close the dialog with accept.
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    resize(820, 560);
    // Runs only after the three models have their columns, because carregar fills them.
    carregar();
}

void TfrmControleMateriaisNovo::carregar()
{
    // The three reads run in order, and the first that throws stops the rest, so a failure on the
    // second read keeps materias_ and leaves inacabados_ and produtos_ empty.
    try {
        materias_ = store_.producaoMaterias();
        inacabados_ = store_.producaoInacabados();
        produtos_ = store_.producaoProdutos();
    } catch (const DbError& e) {
        ctx.prompter.dbError(QStringLiteral("Não foi possível ler a produção."), e);
    }
    // The grids are filled even after a failure, showing whatever was read.
    preencheGrade(materiaModel, materias_, kComUnidade);
    preencheGrade(prodInacModel, inacabados_, kComUnidade);
    preencheGrade(itensModel, produtos_, kItens);
}

void TfrmControleMateriaisNovo::SpeedButton1Click()
{
    // An empty set gets a warning and no printout.
    if (materias_.empty()) {
        ctx.prompter.warning(QStringLiteral("Não Matéria-Prima para este produto"), QStringLiteral("Atenção"));
        return;
    }
    // The raw-material printout also receives the finished products, after the raw materials.
    FichaProducao::materias(rdMateria, materias_, produtos_);
    rdMateria.show(ctx, this);
}

void TfrmControleMateriaisNovo::SpeedButton2Click()
{
    if (inacabados_.empty()) {
        ctx.prompter.warning(QStringLiteral("Não Produto Inacabado para este produto"), QStringLiteral("Atenção"));
        return;
    }
    // Only the unfinished products go into this printout.
    FichaProducao::inacabados(rdProdi, inacabados_);
    rdProdi.show(ctx, this);
}

void TfrmControleMateriaisNovo::SpeedButton3Click()
{
    if (produtos_.empty()) {
        ctx.prompter.warning(QStringLiteral("Não há Produtos listados"), QStringLiteral("Atenção"));
        return;
    }
    // Only the finished products go into this printout.
    FichaProducao::produtos(rdItens, produtos_);
    rdItens.show(ctx, this);
}
