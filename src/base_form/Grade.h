#pragma once
// The read-only grid of whole rows that every list and search of the
// program shows.

#include <QTableView>
#include <functional>
#include <initializer_list>

class QAbstractItemModel;
class DbError;
struct AppContext;

// Widths of 0 are left to the style; the stretched column takes the rest.
QTableView* CriaGrade(QWidget* parent, QAbstractItemModel* model, const QString& objectName,
                      std::initializer_list<int> larguras, int colunaEsticada = -1);

// A double click or Enter on a row runs escolhe (the list's pick).
void EscolhaNaGrade(QTableView* grade, std::function<void()> escolhe);

// For a list read a page at a time as it scrolls: tells the user, once the
// scroll that asked for the page is over, that the page could not be read
// and that the list stops there.
std::function<void(const DbError&, int linhas)> AvisaPaginaQueFalhou(AppContext& ctx, QObject* dono);
