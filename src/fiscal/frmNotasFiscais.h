#pragma once
#include <optional>
// The branch's NF-e by date: number, series, order, recipient, value and
// state; generating the document of a saved order, settling by query a
// document left "em processamento", and for the chosen document its DANFE,
// its XML, its cancellation and its correction letters. Other subsystems
// open it by name with the order to generate in the opener's property
// "gerarNFe" (registry.cpp).

#include "FiscalStore.h"
#include "frmModelo.h"

class QDateEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class TfrmNotasFiscais : public TfrmModelo {
    Q_OBJECT
public:
    TfrmNotasFiscais(AppContext& ctx, QWidget* parent = nullptr);

    QDateEdit *dtInicio, *dtFim;
    QTableView* grdNotas;
    QPushButton *btnGerar, *btnConsultar, *btnAtualizar, *btnDanfe, *btnXml, *btnCancelar, *btnCarta, *btnFechar;

    void btnGerarClick();
    void btnConsultarClick();
    void btnDanfeClick();
    void btnXmlClick();
    void btnCancelarClick();
    void btnCartaClick();
    void AtualizaLista();
    // For the order screens and tests: generate the given order's document
    // (then offers its DANFE when authorized).
    void GeraDoPedido(int numped);
    // Selects the document in the list; false when it is not listed.
    bool seleciona(int idDocumento);

private:
    void montaTela();
    void atualizaBotoes();
    const nfe::DocumentoFiscal* atual() const;
    std::optional<nfe::DocumentoFiscal> autorizadaSelecionada(const QString& semAutorizacao);
    QString arquivoXml(const QString& chave) const;
    nfe::FiscalStore store_;
    QStandardItemModel* modelo_;
    std::vector<nfe::DocumentoFiscal> docs_;
};
