#pragma once
// The shape the register's small search dialogs share: a label and a search
// box, a grid of matches, "Sair [ESC]". Typing re-runs the search; Enter or a
// double click on a row hands the row's key to the caller and closes.

#include "frmModelo.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class PesquisaLista : public TfrmModelo {
    Q_OBJECT
public:
    // The caller's step for a picked key: it puts the key into its own field
    // and runs that field's lookup.
    using Escolha = std::function<void(int codigo)>;
    // For keys that are codes written as text (an NCM keeps its leading zeros).
    using EscolhaTexto = std::function<void(const QString& codigo)>;

    struct Coluna {
        QString titulo;
        QString campo;
        int largura;
    };

    PesquisaLista(AppContext& ctx, const QString& caption, const QString& rotulo, QVector<Coluna> colunas,
                  Escolha escolha, QWidget* parent);
    PesquisaLista(AppContext& ctx, const QString& caption, const QString& rotulo, QVector<Coluna> colunas,
                  EscolhaTexto escolha, QWidget* parent);

    QLineEdit* edtPesquisa;
    QTableView* DBGrid1;
    QPushButton* btnSair;
    QLabel* lblPesquisa;

    // Handlers, public so that tests run them as the user would.
    void Pesquisar();
    void DBGrid1DblClick();
    int linhas() const;

protected:
    virtual Rows buscar(const QString& texto) = 0;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Search boxes type in capitals unless a dialog says otherwise.
    bool maiusculas = true;
    // Down arrow in the search box moves to the grid.
    bool setaParaGrade = true;
    QVector<Coluna> colunas_;
    QStandardItemModel* modelo_;
    // Text of a cell for the grid; a dialog may format its numbers.
    virtual QString textoDaCelula(const Row& r, const Coluna& c) const { return r.text(c.campo); }

private:
    void montar(const QString& rotulo);
    Escolha escolha_;
    EscolhaTexto escolhaTexto_;
};
