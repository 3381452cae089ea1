#pragma once
// The printouts and spreadsheets of the query screens, built from what the
// screens show so that tests read them back without a window.

#include "QueryStore.h"
#include "Spreadsheet.h"
#include "TextReport.h"

#include <QDateTime>

// The filters printed on the product list when it is filtered by brand.
struct FiltrosImpressos {
    QString departamento, secao, marca;
};

// "Lista de Produtos": 56 products on the first page, 58 on the next ones,
// the stock value (positive stock only), the record count and the quantity
// total (negative stock included).
void ImprimeListaProdutos(TextReport& rep, const Rows& produtos, const QString& caption,
                          const std::optional<FiltrosImpressos>& filtros, const QDateTime& agora);

// "Consulta Estoque": the matrix with its titles; a branch without a row
// prints "0". The branches that do not fit across the page go to further
// pages, each with the code, the description and the general stock again.
void ImprimeMatriz(TextReport& rep, const Matriz& m, const QString& caption, const QString& login,
                   const QDateTime& agora);
// How many branch columns one page of the matrix holds.
int FiliaisPorPagina();

struct CabecalhoHistorico {
    QString caption;
    QDate de, ate;
    int codprod = 0;
    QString descricao;
    std::optional<QString> filial;  // the branch's name when filtered by branch
    QString login;
    QDateTime agora;
};
// "Histórico de Estoque": three rows per movement, totals at the foot of
// every page.
void ImprimeHistorico(TextReport& rep, const Rows& movimentos, const TotaisHistorico& t, const CabecalhoHistorico& c);

// The titles of the matrix, as on screen and in the spreadsheet.
QStringList TitulosMatriz(const Matriz& m);
// The product list as a spreadsheet (titles in yellow on black).
Spreadsheet PlanilhaProdutos(const Rows& produtos, const std::optional<QString>& marca);
// The matrix as a spreadsheet: the grid from A1, named after the screen and
// the moment.
Spreadsheet PlanilhaMatriz(const Matriz& m, const QString& caption, const QDateTime& agora);
