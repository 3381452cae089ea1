#pragma once
// "Procura de Municípios": the user picks a municipality by part of its name;
// the choice goes to the callback the caller gave.

#include "PesquisaLista.h"

class TfrmProcMunicipios : public PesquisaLista {
    Q_OBJECT
public:
    using Escolha = std::function<void(const Row& municipio)>;  // id, nome, uf, codpais, pais
    // What a register may ask of the search.
    struct Opcoes {
        QString caption = QStringLiteral("Procura de Municípios");
        QString rotulo = QStringLiteral("Digite o nome do Município do Cliente:");
        bool prefixo = false;     // names that start with the text (otherwise: that contain it)
        bool semAcentos = false;  // the chosen name handed back without accents, in capitals
    };
    TfrmProcMunicipios(AppContext& ctx, Escolha aoEscolher, QWidget* parent = nullptr);
    TfrmProcMunicipios(AppContext& ctx, const Opcoes& opcoes, Escolha aoEscolher, QWidget* parent = nullptr);

    void Edit1Change() { Pesquisar(); }
    QLineEdit* Edit1;

protected:
    Rows buscar(const QString& texto) override;
    std::optional<qint64> contar(const QString& texto) override;

private:
    bool prefixo_ = false;
};
