#include "frmProcMunicipios.h"

#include "Grade.h"

#include "CustomerStore.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QValidator>

namespace {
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

TfrmProcMunicipios::TfrmProcMunicipios(AppContext& context, Escolha aoEscolher, QWidget* parent)
    : TfrmModelo(context, QStringLiteral("Procura de Municípios"), parent), aoEscolher_(std::move(aoEscolher))
{
    setObjectName(QStringLiteral("TfrmProcMunicipios"));
    auto* sair = new QPushButton(QStringLiteral("Sair [ESC]"), Panel1);
    sair->setObjectName(QStringLiteral("btnSair"));
    sair->setFocusPolicy(Qt::NoFocus);
    Panel1Layout->addStretch();
    Panel1Layout->addWidget(sair);
    bindKey(Qt::Key_Escape, sair);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);

    Panel2Layout->addWidget(new QLabel(QStringLiteral("Digite o nome do Município do Cliente:")));
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setValidator(new Maiusculas(Edit1));
    Panel2Layout->addWidget(Edit1);
    DBGrid1 = new QTableView(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    modelo_ = new QStandardItemModel(0, 3, this);
    modelo_->setHorizontalHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("ESTADO"), QStringLiteral("UF")});
    DBGrid1->setModel(modelo_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setVisible(false);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setColumnWidth(0, 90);
    DBGrid1->setColumnWidth(1, 320);
    Panel2Layout->addWidget(DBGrid1, 1);

    connect(Edit1, &QLineEdit::textChanged, this, &TfrmProcMunicipios::Edit1Change);
    EscolhaNaGrade(DBGrid1, [this] { DBGrid1DblClick(); });
    Edit1->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    resize(560, 520);
    Edit1Change();
}

void TfrmProcMunicipios::Edit1Change()
{
    try {
        rows_ = CustomerStore(ctx.db).procurarMunicipios(Edit1->text(), kLimite);
    } catch (const DbError& e) {
        rows_.clear();
        ctx.prompter.dbError(QStringLiteral("Não foi possível listar os municípios."), e);
    }
    modelo_->setRowCount(0);
    for (const Row& r : rows_)
        modelo_->appendRow({new QStandardItem(r.text(u"id")), new QStandardItem(r.text(u"nome")),
                            new QStandardItem(r.text(u"uf"))});
    if (!rows_.empty())
        DBGrid1->setCurrentIndex(modelo_->index(0, 0));
}

void TfrmProcMunicipios::DBGrid1DblClick()
{
    const int i = DBGrid1->currentIndex().row();
    if (i < 0 || i >= int(rows_.size()))
        return;
    if (aoEscolher_)
        aoEscolher_(rows_[i]);
    accept();
}

bool TfrmProcMunicipios::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && (watched == Edit1 || watched == DBGrid1)) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (watched == Edit1 && k == Qt::Key_Down) {
            DBGrid1->setFocus();
            return true;
        }
    }
    return TfrmModelo::eventFilter(watched, e);
}
