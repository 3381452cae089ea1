#pragma once
// "Procura de Municípios": the user picks a municipality by part of its name;
// the choice goes to the callback the caller gave.

#include "PesquisaLista.h"

class TfrmProcMunicipios : public PesquisaLista {
    Q_OBJECT
public:
    using Escolha = std::function<void(const Row& municipio)>;  // id, nome, uf, codpais, pais
    TfrmProcMunicipios(AppContext& ctx, Escolha aoEscolher, QWidget* parent = nullptr);

    void Edit1Change() { Pesquisar(); }
    QLineEdit* Edit1;

protected:
    Rows buscar(const QString& texto) override;
    std::optional<qint64> contar(const QString& texto) override;
};
