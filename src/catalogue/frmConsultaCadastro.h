#pragma once
// "Consulta Cadastros": unit, barcode and tax columns of many products in one
// editable grid. Changes stay in the grid until "Salvar [F5]" writes them all
// in one transaction; a refused value names its product and nothing is saved.

#include "ProductStore.h"
#include "frmModelo.h"

#include <QAbstractTableModel>

#include <functional>

class QLineEdit;
class QPushButton;
class QLabel;
class QTableView;

// The grid's rows with the user's pending changes laid over them. Pending
// changes survive a new search: they are kept by product code.
class ConsultaCadastroModel : public QAbstractTableModel {
public:
    enum Coluna { Codigo, Barras, Descricao, Und, CstIcms, PercIcms, CstPis, PercPis, CstCofins, PercCofins, NColunas };
    static QString coluna(int c);  // cadprod column of a grid column

    using QAbstractTableModel::QAbstractTableModel;
    void carregar(const Rows& rows);
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(linhas_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : NColunas; }
    QVariant data(const QModelIndex& i, int role) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int role) override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    struct Pendente {
        QString descricao;
        QMap<int, QString> valores;  // grid column -> text as typed
    };
    const QMap<int, Pendente>& pendentes() const { return pendentes_; }
    // Told of a typed value that is refused where it enters (the cell keeps its value).
    std::function<void(int codprod, const QString& descricao, int coluna, const QString& valor, const QString& motivo)>
        aoRecusar;
    static std::optional<QString> recusa(int coluna, const QString& texto);
    void descartarPendentes();
    int linhaDoProduto(int codprod) const;

private:
    struct Linha {
        int codprod;
        QString valores[NColunas];  // as shown when read
    };
    std::vector<Linha> linhas_;
    QMap<int, Pendente> pendentes_;  // by codprod, in code order
};

class TfrmConsultaCadastro : public TfrmModelo {
    Q_OBJECT
public:
    TfrmConsultaCadastro(AppContext& ctx, QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QTableView* DBGrid1;
    QLabel* lblLimite;  // says when the list shows only its first rows
    ConsultaCadastroModel* qryLista;
    QPushButton *btnSalvar, *btnSair;

    // Handlers, public so that tests run them as the user would.
    void Pesquisar();
    // false when a write was refused (the changes are still pending).
    bool btnSalvarClick();
    void btnSairClick();

private:
    // The pending changes as the store writes them; nullopt after a message
    // naming the product whose value is refused.
    std::optional<std::vector<ProductStore::AlteracaoFiscal>> alteracoes();
    void recusar(int codprod, const QString& descricao, int coluna, const QString& valor, const QString& motivo,
                 bool aoGravar);
    bool eventFilter(QObject* watched, QEvent* e) override;
    ProductStore store_;
    int geracao_ = 0;  // searches run: a count that comes late for its search is dropped
};
