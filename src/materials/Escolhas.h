#pragma once
// What the material screens share: the workshop and material lookups behind
// their code boxes, and the filling of their read-only grids.

#include "AppContext.h"

#include <QString>
#include <QVector>

class QLabel;
class QTableView;

class QStandardItemModel;
class QWidget;

// A workshop or material chosen on a screen (code 0: none yet).
struct Escolhido {
    qint64 codigo = 0;
    QString nome;
};

// The typed code when it is a workshop (a supplier row); otherwise the
// supplier search, whose pick becomes the choice. Closing the search without
// a pick keeps the current choice.
Escolhido escolherOficina(AppContext& ctx, QWidget* parent, const QString& digitado, const Escolhido& atual);
// The same for a raw material's code (any other product is refused with a
// message), with the raw-material search; procurarSempre
// opens the search whatever was typed (the entry screen picks by name only).
Escolhido escolherMateria(AppContext& ctx, QWidget* parent, const QString& digitado, const Escolhido& atual,
                          bool procurarSempre = false);

// A grid column: the row's field and how it is shown.
struct ColunaGrade {
    QString titulo;
    QString campo;
    enum Tipo { Texto, Numero, Quantidade, Data, Hora } tipo = Texto;
};
// Fills the model with the rows (headers from the columns); the first
// column's item keeps the row's index in Qt::UserRole.
void preencheGrade(QStandardItemModel* model, const Rows& rows, const QVector<ColunaGrade>& colunas);
void preparaGrade(QStandardItemModel* model, const QVector<ColunaGrade>& colunas);
// A workshop's shipments in the grid. With none, the line says `vazio` and
// the focus goes back to `semEnvios` (the workshop code); otherwise the
// first shipment is chosen and the grid takes the focus.
void mostraEnvios(QStandardItemModel* model, const Rows& rows, const QVector<ColunaGrade>& colunas, QTableView* grade,
                  QLabel* aviso, QWidget* semEnvios, const QString& vazio);

class QBoxLayout;
class QPushButton;
// A button of the screen's bar (no focus: its key or a click runs it). The
// button that starts the screen's work takes the focus instead, so that
// Enter or Space starts it.
QPushButton* botaoBarra(QWidget* parent, QBoxLayout* layout, const QString& nome, const QString& texto,
                        bool inicia = false);
// A button beside the fields, reached by Enter from the last field and
// pressed by Enter or Space.
QPushButton* botaoAcao(QWidget* parent, const QString& nome, const QString& texto);
// A quantity box: right-aligned, the columns' length.
class QLineEdit;
QLineEdit* campoQuantidade(QWidget* parent, const QString& nome);
