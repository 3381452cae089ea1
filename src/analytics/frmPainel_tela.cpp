// Building the dashboard's widgets and the one place that connects them.
#include "CargaPainel.h"
#include "GraficoPainel.h"
#include "frmPainel.h"

#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>

namespace {
const char* const kAbas[] = {"Vendas por dia", "Vendas por mês", "Produtos", "Clientes", "Revendedoras",
                             "Contas a receber",
                             "Estoque", "Oficinas", "Oficinas por mês"};
}

namespace {
// A wrapped label asks for height-for-width (again at every new text), and
// then the screen's scroll area sizes the page by preferred heights (charts
// and tables at full size) instead of their minimums: a scroll bar on a
// screen that fits. These labels have heights of their own.
class Rotulo : public QLabel {
public:
    using QLabel::QLabel;
    bool hasHeightForWidth() const override { return false; }
};
}  // namespace

void TfrmPainel::montarTela()
{
    resize(1360, 720);
    auto botao = [this](QPushButton*& b, const char* nome, const char* texto, int tecla) {
        b = new QPushButton(QString::fromUtf8(texto), Panel1);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        Panel1Layout->addWidget(b);
        bindKey(tecla, b);
    };
    botao(btnAtualizar, "btnAtualizar", "Atualizar [F5]", Qt::Key_F5);
    botao(btnPng, "btnPng", "Imagem PNG [F6]", Qt::Key_F6);
    botao(btnPdf, "btnPdf", "PDF [F8]", Qt::Key_F8);
    botao(btnPlanilha, "btnPlanilha", "Planilha [F9]", Qt::Key_F9);
    botao(btnTolerancia, "btnTolerancia", "Tolerância da Oficina [F10]", Qt::Key_F10);
    Panel1Layout->addStretch();
    botao(btnSair, "btnSair", "Sair [ESC]", Qt::Key_Escape);

    auto* filtros = new QWidget(Panel2);
    auto* fl = new QHBoxLayout(filtros);
    fl->setContentsMargins(0, 0, 0, 0);
    auto data = [filtros](const char* nome) {
        auto* d = new QDateEdit(filtros);
        d->setObjectName(QString::fromLatin1(nome));
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        d->setMinimumWidth(110);
        return d;
    };
    edtDataInicial = data("edtDataInicial");
    edtDataFinal = data("edtDataFinal");
    cbFilial = new QComboBox(filtros);
    cbFilial->setObjectName(QStringLiteral("cbFilial"));
    cbFilial->setMinimumWidth(220);
    fl->addWidget(new QLabel(QStringLiteral("Período:"), filtros));
    fl->addWidget(edtDataInicial);
    fl->addWidget(new QLabel(QStringLiteral("a"), filtros));
    fl->addWidget(edtDataFinal);
    fl->addSpacing(20);
    fl->addWidget(new QLabel(QStringLiteral("Filial:"), filtros));
    fl->addWidget(cbFilial);
    fl->addStretch();
    Panel2Layout->addWidget(filtros);

    pcPainel = new QTabWidget(Panel2);
    pcPainel->setObjectName(QStringLiteral("pcPainel"));
    for (int i = 0; i < painel::kFiguras; ++i) {
        // Wide tables go under their chart, narrow ones beside it.
        const bool abaixo = i == painel::VendasMes || i == painel::Revendedoras || i == painel::Oficinas || i == painel::OficinasMes;
        pcPainel->addTab(criaAba(i, abaixo), QString::fromUtf8(kAbas[i]));
    }
    Panel2Layout->addWidget(pcPainel, 1);
}

QWidget* TfrmPainel::criaAba(int i, bool tabelaAbaixo)
{
    Aba& a = abas_[i];
    a.pilha = new QStackedWidget(pcPainel);
    a.pilha->setObjectName(QStringLiteral("pilha%1").arg(i));

    // Page 0: the progress while the figure loads (or why it did not).
    auto* espera = new QWidget(a.pilha);
    auto* el = new QVBoxLayout(espera);
    el->addStretch();
    a.aviso = new Rotulo(QStringLiteral("Carregando..."), espera);
    a.aviso->setAlignment(Qt::AlignCenter);
    a.aviso->setWordWrap(true);
    a.progresso = new QProgressBar(espera);
    a.progresso->setObjectName(QStringLiteral("progresso%1").arg(i));
    a.progresso->setRange(0, 0);
    a.progresso->setMaximumWidth(400);
    el->addWidget(a.aviso);
    el->addWidget(a.progresso, 0, Qt::AlignHCenter);
    el->addStretch();
    a.pilha->addWidget(espera);

    // Page 1: summary, chart and table.
    auto* pagina = new QWidget(a.pilha);
    auto* pl = new QVBoxLayout(pagina);
    pl->setContentsMargins(2, 2, 2, 2);
    a.resumo = new QLabel(pagina);
    a.resumo->setObjectName(QStringLiteral("resumo%1").arg(i));
    QFont negrito = a.resumo->font();
    negrito.setBold(true);
    a.resumo->setFont(negrito);
    // Fixed heights (one line of summary, two of note): the page needs the
    // same room before and after its figure arrives, so it fits as measured.
    a.resumo->setFixedHeight(QFontMetrics(negrito).height() + 4);
    pl->addWidget(a.resumo);
    auto* divisor = new QSplitter(tabelaAbaixo ? Qt::Vertical : Qt::Horizontal, pagina);
    a.grafico = new QChartView(divisor);
    a.grafico->setObjectName(QStringLiteral("grafico%1").arg(i));
    a.grafico->setRenderHint(QPainter::Antialiasing);
    // Small minimums, so that the tab fits the screen with its table.
    a.grafico->setMinimumSize(300, 120);
    a.modelo = new QStandardItemModel(this);
    a.grade = new QTableView(divisor);
    a.grade->setObjectName(QStringLiteral("grade%1").arg(i));
    a.grade->setModel(a.modelo);
    a.grade->setMinimumSize(200, 70);
    a.grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    a.grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    a.grade->verticalHeader()->setVisible(false);
    a.grade->verticalHeader()->setDefaultSectionSize(20);
    divisor->addWidget(a.grafico);
    divisor->addWidget(a.grade);
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 2);
    pl->addWidget(divisor, 1);
    a.nota = new Rotulo(pagina);
    a.nota->setObjectName(QStringLiteral("nota%1").arg(i));
    a.nota->setWordWrap(true);
    a.nota->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    a.nota->setFixedHeight(2 * a.nota->fontMetrics().lineSpacing() + 4);
    pl->addWidget(a.nota);
    a.pilha->addWidget(pagina);
    return a.pilha;
}

void TfrmPainel::liga()
{
    connect(btnAtualizar, &QPushButton::clicked, this, &TfrmPainel::btnAtualizarClick);
    connect(btnPng, &QPushButton::clicked, this, &TfrmPainel::btnPngClick);
    connect(btnPdf, &QPushButton::clicked, this, &TfrmPainel::btnPdfClick);
    connect(btnPlanilha, &QPushButton::clicked, this, &TfrmPainel::btnPlanilhaClick);
    connect(btnTolerancia, &QPushButton::clicked, this, &TfrmPainel::btnToleranciaClick);
    connect(btnSair, &QPushButton::clicked, this, &TfrmPainel::btnSairClick);
    connect(carga_, &CargaPainel::figuraPronta, this, &TfrmPainel::figuraPronta);
    connect(carga_, &CargaPainel::figuraFalhou, this, &TfrmPainel::figuraFalhou);
}
