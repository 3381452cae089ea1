#pragma once
// "RELAÇÃO DE PRODUTOS": the product list as its filters show it, by section,
// on text pages (preview, print, PDF, mail). Started from "Imprimir" on the
// register's list; it is a screen only so that the register opens it by name.

#include "ProductStore.h"

#include <QDialog>

class TextReport;
class TfrmCadastroProdutos;
struct AppContext;

class TfrmRelProdutos : public QDialog {
    Q_OBJECT
public:
    TfrmRelProdutos(AppContext& ctx, TfrmCadastroProdutos* cadastro, QWidget* parent = nullptr);

    // Asks, reads the products once and shows the preview.
    void imprimir();
    int exec() override;

    // The products of the list's filters, by section name and description.
    static Rows produtos(ProductStore& store, const FiltroLista& f);
    // The pages of the list; departamento: the department filtered on, empty for all.
    static void monta(TextReport& rep, const Rows& produtos, const QString& departamento);

private:
    AppContext& ctx_;
    TfrmCadastroProdutos* cadastro_;
};
