#pragma once
// The base of every search dialog: a label and a search box, room for the
// dialog's own filters, a grid of matches, a line that says when the list was
// cut, "Sair [ESC]". Typing re-runs the search (after a short pause while the
// dialog is on screen); Down moves to the grid; Enter or a double click on a
// row hands the whole row to the caller's callback and closes; Esc closes
// handing back nothing.
//
// A new search is a subclass that names its columns and answers buscar():
//
//   class TfrmProcX : public PesquisaLista {
//   public:
//       TfrmProcX(AppContext& ctx, EscolhaLinha escolha, QWidget* parent = nullptr)
//           : PesquisaLista(ctx, "Procura de X", "Digite o nome:", {{"Código", "codx", 70}, {"Nome", "nome", 300}},
//                           std::move(escolha), parent) { Pesquisar(); }
//   protected:
//       Rows buscar(const QString& texto) override { return XStore(ctx.db).procurar(texto, limite + 1); }
//   };

#include "frmModelo.h"

#include <QList>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class QTimer;
class QVBoxLayout;

class PesquisaLista : public TfrmModelo {
    Q_OBJECT
public:
    // The whole chosen row goes to the caller, who puts what it needs into
    // its own fields and runs their steps.
    using EscolhaLinha = std::function<void(const Row& linha)>;
    // Older forms: the key of the first column, as a number or as text (an
    // NCM keeps its leading zeros).
    using Escolha = std::function<void(int codigo)>;
    using EscolhaTexto = std::function<void(const QString& codigo)>;

    struct Coluna {
        QString titulo;
        QString campo;
        int largura;  // 0: the column that takes the rest of the width
        bool aDireita = false;
    };

    static constexpr int kLimitePadrao = 200;

    PesquisaLista(AppContext& ctx, const QString& caption, const QString& rotulo, QVector<Coluna> colunas,
                  EscolhaLinha escolha, QWidget* parent);
    PesquisaLista(AppContext& ctx, const QString& caption, const QString& rotulo, QVector<Coluna> colunas,
                  Escolha escolha, QWidget* parent);
    PesquisaLista(AppContext& ctx, const QString& caption, const QString& rotulo, QVector<Coluna> colunas,
                  EscolhaTexto escolha, QWidget* parent);

    QLabel* lblPesquisa;
    QLineEdit* edtPesquisa;
    QTableView* DBGrid1;
    QPushButton* btnSair;
    QLabel* lblLimite;  // "Mostrando os primeiros 200 de 1.234", hidden when nothing was cut

    // Handlers, public so that tests run them as the user would.
    void Pesquisar();
    void DBGrid1DblClick();
    int linhas() const;
    // The row under the cursor of the grid, if any.
    const Row* linhaAtual() const;

protected:
    // The rows that match texto (already trimmed), in the list's order; ask
    // the store for limite + 1 rows so that a cut list can be told.
    virtual Rows buscar(const QString& texto) = 0;
    // How many rows match in all; asked only when the list was cut. Without
    // it the line says that there are more.
    virtual std::optional<qint64> contar(const QString& texto) { return std::nullopt; }
    // Text of a cell; a dialog may format its numbers.
    virtual QString textoDaCelula(const Row& r, const Coluna& c) const;
    // Colours and fonts of a row's cells.
    virtual void pintarLinha(const Row& r, const QList<QStandardItem*>& celulas) {}
    // Whether the chosen row may be handed back; a dialog may refuse with a
    // message (a product without a barcode).
    virtual bool podeEscolher(const Row& r) { return true; }

    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

    // Between the search box and the grid: the dialog's own filters.
    QVBoxLayout* areaFiltros;
    // Beside the search box (a group of filter options).
    QHBoxLayout* linhaPesquisa;
    // Search boxes type in capitals unless a dialog says otherwise.
    bool maiusculas = true;
    // Down arrow in the search box moves to the grid.
    bool setaParaGrade = true;
    // How many rows the grid shows at most.
    int limite = kLimitePadrao;
    QVector<Coluna> colunas_;
    QStandardItemModel* modelo_;

private:
    void montar(const QString& rotulo);
    void mostrarLimite(const QString& texto, int mostradas);
    EscolhaLinha escolha_;
    Rows linhas_;
    QTimer* espera_;
};

// The pause in the typing a list waits for before it searches, so that a
// fast typist does not send a search per keystroke.
inline constexpr int kPausaDigitacaoMs = 250;

// The line under a list that shows only its first rows: with the total
// when it is known.
QString TextoDaListaCortada(int mostradas, std::optional<qint64> total);
// The line when the server stopped a search for the time it took.
QString TextoDaPesquisaDemorada();
