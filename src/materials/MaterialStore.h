#pragma once
// Every statement of the material flow: raw-material entries, shipments to
// workshops, returns of finished work, losses and the production totals.
//
// Each movement is one transaction with relative stock updates, so that two
// workstations never undo each other and a failure leaves nothing half
// written. What is still at a workshop is sent − returned − lost of the
// shipment row (estoqueterceiro keeps what was sent as a negative qt).

#include "Db.h"
#include "Decimal.h"
#include "IndiceTabela.h"

#include <QString>

// Who records a movement (the login context).
struct Operador {
    QString login;
    QString codusur;
};

class MaterialStore {
public:
    // The material searches answer from the products' index while it is
    // ready (indice may be null); from the server otherwise.
    explicit MaterialStore(Db& db, IndiceTabela* indice = nullptr) : db_(db), indice_(indice) {}

    // Older databases lack the returned quantity of a shipment.
    void garanteColunaRetorno();

    // ---- Lookups -----------------------------------------------------------
    Row produto(qint64 codprod);
    // The product when it is a raw material (what the material searches list); empty otherwise.
    Row materiaPrima(qint64 codprod);
    Row oficina(qint64 codfornec);
    Decimal estoque(qint64 codprod);
    // Raw materials (materiaprima "S", revenda not "N") by the start of the name.
    Rows procurarMateriaPrima(const QString& texto, int limite);
    qint64 contarMateriaPrima(const QString& texto);
    // Finished goods that are for sale and not deleted, by the start of the name.
    Rows procurarProdutoFinal(const QString& texto, int limite);
    qint64 contarProdutoFinal(const QString& texto);

    // ---- Entry -------------------------------------------------------------
    // Books qt of a raw material into the head office's stock. False when the
    // code is not a raw material (nothing written).
    bool entrada(qint64 codprod, Decimal qt, const Operador& op);
    // Today's entries, newest first, with the user's login.
    Rows entradasDoDia();
    // Open shipments of a material with what is still at each workshop.
    Rows localizacao(qint64 codmateria);

    // ---- Shipment ----------------------------------------------------------
    enum class Envio { Gravado, SemEstoque, OficinaInexistente, NaoEMateriaPrima };
    // Takes qt out of the material's stock only if it is still there at the
    // moment of writing, and only of a raw material; answers the new shipment's Id in idEnvio.
    Envio enviar(qint64 codoficina, qint64 codmateria, Decimal qt, const Operador& op, qint64* idEnvio = nullptr);
    // Every open shipment, newest first (the sending screen's list).
    Rows enviosAbertos();

    // ---- Return ------------------------------------------------------------
    struct Retorno {
        enum Situacao { Gravado, EnvioFechado, AcimaDoPendente, ProdutoInvalido } situacao = Gravado;
        qint64 codproducao = 0;
        bool fechouEnvio = false;
    };
    // Records a batch with the finished product, enters it into stock, adds
    // qt to what came back of the shipment and closes it when nothing is
    // left at the workshop. The raw material's stock is not touched: it left
    // when it was sent.
    Retorno retornar(qint64 idEnvio, qint64 codprod, Decimal qt, const Operador& op);
    Rows enviosAbertosDaOficina(qint64 codoficina);
    Row envio(qint64 idEnvio);

    // ---- Loss --------------------------------------------------------------
    enum class Perda { Gravada, EnvioFechado, AcimaDoPendente };
    // Adds qt to the shipment's loss and leaves an estoque row of the
    // shipment's own material for the history. The owned stock is not
    // lowered: material at a workshop already left it when shipped.
    Perda perda(qint64 idEnvio, Decimal qt, const Operador& op);
    // Every shipment of the workshop, open or closed.
    Rows enviosDaOficina(qint64 codoficina);

    // ---- Production totals -------------------------------------------------
    Rows producaoProdutos();     // codprod, descricao, und, qt
    Rows producaoMaterias();     // codprod, descricao, und, qt
    Rows producaoInacabados();   // codprod, descricao, und, qt

private:
    Db& db_;
    IndiceTabela* indice_ = nullptr;
};
