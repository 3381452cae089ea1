#pragma once
// The record pages of the supplier and workshop registers: a table of fields
// (caption, column, kind), the widgets made from it, filling them from a row
// and reading back what is to be written (on an edit, only what changed).

#include "SupplierStore.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class Prompter;
class QGridLayout;
class QLineEdit;
class QWidget;

struct CampoFicha {
    enum Tipo { Texto, Leitura, Inteiro, Opcoes, Lista, Posicao };
    enum Caixa { Normal, Alta, Baixa };
    QString nome;    // objectName
    QString coluna;  // column of the table
    QString rotulo;
    Tipo tipo = Texto;
    Caixa caixa = Normal;
    QString extra;   // "Sim=S|Não=N" choices, or the fixed list "A|B|C" of a Posicao
    int pagina = 0;
    int span = 1;
    QWidget* w = nullptr;
};

class Ficha {
public:
    std::vector<CampoFicha> campos;
    QString chave;                 // the key column, never written
    QHash<QString, int> larguras;  // lengths of the text columns, lower-case names

    static QHash<QString, int> lerLarguras(Db& db, const QString& tabela);
    // A whole-number box's value: digits only, at most the int columns' limit.
    static constexpr int kMaxInteiro = 11;
    static std::optional<qint64> inteiro(const QString& texto);
    // Why a whole-number box's text was refused, naming the field.
    static QString mensagemInteiro(const CampoFicha& c, const QString& texto);

    // The page's fields on a grid of `pares` caption+box pairs per line.
    QWidget* montarPagina(int pagina, int pares);

    CampoFicha* campo(const QString& coluna);
    QWidget* widget(const QString& coluna);
    QLineEdit* edit(const QString& coluna);
    QString texto(const QString& coluna);  // trimmed
    void setTexto(const QString& coluna, const QString& texto);
    void setValor(const QString& coluna, const QVariant& v);  // a choice by its stored value

    // Fills the fields; the row is what an edit is compared with.
    void preencher(const Row& r);
    const Row& original() const { return original_; }
    // Every field that may be typed in on or off; `fixos` stay off.
    void habilitar(bool on, const QStringList& fixos = {});

    // The values to write: all of them for a new record, only those that
    // differ from the loaded row otherwise. nullopt after telling the user
    // (and focusing the field) when a typed value is not valid.
    std::optional<Valores> coletar(Prompter& prompter, bool novo, const std::function<void(CampoFicha&)>& mostrar);

private:
    QWidget* criar(CampoFicha& c);
    Row original_;
};
