#pragma once
// "Histórico de Estoque por Filiais": the stock movements of one product in
// one branch over a period, in the order they happened, with their totals
// and a printout. Exits have a yellow background.

#include "QueryStore.h"
#include "frmModelo.h"

#include <functional>

#include <QAbstractTableModel>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The movements, read a page at a time as the grid scrolls: the busiest
// product's whole history is on screen at once from its first page.
class HistoricoModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { Codigo, Data, Origem, Entrada, Saida, Preco, Historico, Tipo, Usuario, NColunas };
    static constexpr int kPagina = 200;
    HistoricoModel(QueryStore& store, QObject* parent = nullptr);
    // From the first page. Throws DbError; the grid stays as it was.
    void recarregar(const FiltroHistorico& f);
    void limpar();
    const Rows& linhas() const { return rows_; }
    bool completo() const { return fim_; }
    std::function<void(const DbError&, int linhas)> aoFalhar;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    QueryStore& store_;
    FiltroHistorico filtro_;
    Rows rows_;
    bool fim_ = true;
};

class TfrmHistoricoEstoqueFilial : public TfrmModelo {
    Q_OBJECT
public:
    // codprod: the product the history starts with (0: none, the search opens).
    TfrmHistoricoEstoqueFilial(AppContext& ctx, int codprod, QWidget* parent = nullptr);

    QLineEdit* edtCodprod;
    QLabel* DBText1;
    QCheckBox* cbFilial;
    QComboBox* lkpFIlial;
    QCheckBox* cbDatas;
    QDateEdit* dt1;
    QDateEdit* dt2;
    QPushButton* btnPesquisa;
    QPushButton* btnImprimir;
    QPushButton* btnSair;
    QTableView* DBGrid1;
    HistoricoModel* qryHistorico;
    QLabel* totalentrada;
    QLabel* totalsaidas;
    QLabel* total;
    QLabel* diferencial;

    void edtCodprodExit();
    void btnPesquisaClick();
    void btnImprimirClick();
    void AbrirBusca();

private:
    FiltroHistorico filtro() const;
    void mostraTotais();
    QueryStore store_;
    int codprod_ = 0;
    QString descricao_;
    TotaisHistorico totais_;
    int totaisPedidos_ = 0;
};
