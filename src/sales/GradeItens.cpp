/*
 * Builds the sales grid's cells as QStandardItems that compute their text, alignment, background
 * and item code from one shared row content whenever a view asks, and loads a model with rows
 * built that way. CelulasItem makes one CelulaItem per grid column, all pointing at the same
 * ConteudoLinhaItem. PreencheItens clears the model, inserts all rows at once, sets the cells with
 * the model's signals blocked, and then emits a single dataChanged over the whole grid.
 */
#include "GradeItens.h"

#include "Campos.h"
#include "Formato.h"
#include "frmVendaDeProdutos.h"

#include <QBrush>
#include <QSignalBlocker>
#include <QStandardItemModel>

namespace {

using T = TfrmVendaDeProdutos;

// Holds only a pointer to the row's content and its column number, so the ten cells of a row share
// one ConteudoLinhaItem and nothing is formatted until it is asked for.
class CelulaItem : public QStandardItem {
public:
    CelulaItem(std::shared_ptr<const ConteudoLinhaItem> c, int coluna) : c_(std::move(c)), coluna_(coluna) {}

    // A value stored on the item through QStandardItem (setText, setData) is returned first. Only
    // roles with nothing stored fall through to values computed from the shared content, and those
    // are never cached.
    QVariant data(int role) const override
    {
        QVariant v = QStandardItem::data(role);
        if (v.isValid())
            return v;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return texto();
        case Qt::TextAlignmentRole:
            return aDireita() ? QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
        case Qt::BackgroundRole: return c_->promocao ? QVariant(QBrush(QColor(255, 255, 0))) : QVariant();
        // Only the number column answers UserRole, with the item's coditem. Every other column
        // gives an invalid variant.
        case Qt::UserRole: return coluna_ == T::cNumero ? QVariant(c_->coditem) : QVariant();
        default: return v;
        }
    }
    // The views ask for several roles at once through this one.
    void multiData(QModelRoleDataSpan span) const override
    {
        for (QModelRoleData& d : span)
            d.setData(data(d.role()));
    }
    // The copy shares the content pointer and the column, but not any data set on the original
    // afterwards.
    QStandardItem* clone() const override { return new CelulaItem(c_, coluna_); }

private:
    bool aDireita() const
    {
        return coluna_ == T::cNumero || coluna_ == T::cCodigo || coluna_ == T::cQtde || coluna_ == T::cPrUnit ||
               coluna_ == T::cVlTotal || coluna_ == T::cDescGlobal;
    }
    // A column outside the switch gives empty text.
    QString texto() const
    {
        const ConteudoLinhaItem& l = *c_;
        switch (coluna_) {
        case T::cNumero: return QString::number(l.numped);
        case T::cCodigo: return QString::number(l.codprod);
        case T::cReferencia: return l.referencia;
        case T::cDescricao: return l.descricao;
        case T::cUnd: return l.und;
        case T::cQtde: return qtTexto(l.qt);
        case T::cPrUnit: return moeda(l.punit);
        case T::cVlTotal: return moeda(l.vlliq);
        case T::cDescGlobal: return moeda(l.descGlobal);
        case T::cPrevEntrega: return FormatarData(l.dtpreventrega);
        }
        return QString();
    }
    std::shared_ptr<const ConteudoLinhaItem> c_;
    int coluna_;
};

}  // namespace

QList<QStandardItem*> CelulasItem(std::shared_ptr<const ConteudoLinhaItem> conteudo)
{
    QList<QStandardItem*> linha;
    // One cell for every integer column from cNumero through cPrevEntrega, inclusive.
    linha.reserve(T::cPrevEntrega + 1);
    for (int col = T::cNumero; col <= T::cPrevEntrega; ++col)
        linha << new CelulaItem(conteudo, col);
    return linha;
}

void PreencheItens(QStandardItemModel* model, const std::vector<QList<QStandardItem*>>& linhas)
{
    // Clearing and inserting emit their own row signals. Only the cell assignments below are
    // silenced.
    model->removeRows(0, model->rowCount());
    const int n = int(linhas.size());
    if (n == 0)
        return;
    model->insertRows(0, n);
    {
        // While the blocker lives, setItem notifies nobody. The view learns of the cells through
        // the one dataChanged below, which is emitted after the blocker is gone.
        const QSignalBlocker calado(model);
        for (int i = 0; i < n; ++i) {
            const QList<QStandardItem*>& linha = linhas[size_t(i)];
            for (int c = 0; c < linha.size(); ++c)
                model->setItem(i, c, linha[c]);
        }
    }
    // Covers (0,0) through (n-1, last column). n is at least 1 here, because an empty list
    // returned earlier.
    emit model->dataChanged(model->index(0, 0), model->index(n - 1, model->columnCount() - 1));
}
