#pragma once
// Tags of products: a list of products with the number of tags each, the
// preview of the chosen one exactly as the profile lays it out, and one job
// with all of them sent to the workstation's tag printer. A code or a scanned
// bar code followed by Enter adds the product with the quantity beside it.

#include "EnvioImpressao.h"
#include <functional>
#include "Etiqueta.h"
#include "PrintingStore.h"
#include "frmModelo.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStandardItemModel;
class QTableView;

class TfrmEtiquetas : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmEtiquetas(AppContext& ctx, QWidget* parent = nullptr);

    // Opened for one product (the product register): the quantity is asked
    // as soon as the screen shows.
    void produtoInicial(qint64 codprod) { inicial_ = codprod; }
    void PerguntaQuantidade();
    // Opened after an entry of stock: "codprod=quantidade" per product, one
    // tag per piece (a fraction of a piece still gets its tag).
    void itensIniciais(const QStringList& itens);

    void edtCodProdExit();
    void btnImprimirClick();
    void btnRemoverClick();
    void btnLimparClick();
    void btnSairClick();
    // Every piece of an order: asks its number.
    void btnPedidoClick();
    // Every piece still in a reseller's bag: asks its number.
    void btnMaletaClick();
    // Adds `quantidade` tags of the product found by code or bar code; false after a message.
    bool Adicionar(const QString& codigo, int quantidade);
    void Adicionar(const DadosEtiqueta& d, int quantidade);

    struct Item {
        DadosEtiqueta dados;
        int quantidade = 1;
    };
    const std::vector<Item>& itens() const { return itens_; }
    const PerfilImpressora& perfil() const { return perfil_; }
    QImage previaAtual() const { return previa_; }
    // The job for every tag of the list.
    QByteArray trabalho() const;
    bool enviando() const { return envio_.ocupado(); }
    QString situacao() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void montarTela();
    void atualizarLista();
    void mostrarPrevia();
    void envioTerminado(bool ok, const QString& mensagem);
    void adicionarPecas(const std::vector<std::pair<DadosEtiqueta, Decimal>>& itens);
    void pecasDe(const QString& nome, const QString& pergunta, const QString& naoHa, const QString& falhou,
                 const QString& rotulo, const std::function<std::vector<std::pair<DadosEtiqueta, Decimal>>(qint64)>& ler);

    PrintingStore store_;
    PerfilImpressora perfil_;
    EnvioImpressao envio_;
    std::vector<Item> itens_;
    qint64 inicial_ = 0;
    bool perguntou_ = false;
    QImage previa_;

    QLineEdit* edtCodProd;
    QSpinBox* edtQuantidade;
    QLabel *lblProduto, *imgPrevia, *lblSituacao, *lblPerfil;
    QTableView* DBGrid1;
    QStandardItemModel* modelo_;
    QPushButton *btnImprimir, *btnPedido, *btnMaleta, *btnRemover, *btnLimpar, *btnSair;
};
