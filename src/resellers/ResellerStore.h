#pragma once
// Every statement of reseller bags. Values are always bound; the only SQL
// built here is the run of "(?, ?, …)" groups of a multi-row insert, whose
// shape comes from code, so that a bag of 500 pieces is written with as many
// statements as a bag of one.

#include "Db.h"
#include "revenda.h"

#include <QDate>
#include <QString>
#include <vector>

struct ParametrosRevenda {
    int ciclodias = 30;
    bool perdaComoVenda = true;
};

struct PerfilRevendedora {
    int codcli = 0;
    bool revendedora = true;
    std::optional<int> ciclodias;
    std::optional<Decimal> maximo;
    bool bloqueada = false;
    QString motivo;
    // The reseller's own tiers; empty: the branch's table.
    std::vector<revenda::Faixa> faixas;
};

// A piece of the catalogue as a scan finds it, at the branch's retail price.
struct ProdutoMaleta {
    int codprod = 0;
    QString descricao, referencia, ean13;
    Decimal preco;
    bool achado() const { return codprod > 0; }
};

struct PecaMaleta {
    int codprod = 0;
    Decimal qt, punit;
};

struct QuemMove {
    int codusur = 0;
    QString usuario;
    int codfilial = 0;
};

struct NovaMaleta {
    int codcli = 0;
    QDate vencimento;
    std::vector<PecaMaleta> pecas;
    // The refusals an administrator overrode (one log row); empty: none.
    QString liberacao;
};

struct ResultadoEmissao {
    qint64 codmaleta = 0;
    QString recusa;  // not empty: refused again under the lock, nothing written
};

struct DevolucaoMaleta {
    int codprod = 0;
    Decimal devolvido, perdido;
};

struct PagamentoAcerto {
    int codforma = 0;
    int codmoeda = 0;
    int parcelas = 1;
    QDate primeiroVencimento;
};

struct ResultadoAcerto {
    QString recusa;  // not empty: nothing was written
    revenda::Acerto acerto;
    qint64 numped = 0;  // the sale of the sold pieces (0: nothing sold)
};

class ResellerStore {
public:
    explicit ResellerStore(Db& db) : db_(db) {}
    Db& db() { return db_; }

    // --- Profile and tables ---
    ParametrosRevenda parametros(int codfilial);
    Row cliente(int codcli);
    // Empty when the customer has no profile.
    Row perfil(int codcli);
    void gravaPerfil(const PerfilRevendedora& p, const QString& usuario);
    // The reseller's own tiers, or her branch's when she has none.
    std::vector<revenda::Faixa> faixas(int codfilial, int codcli, bool* proprias = nullptr);
    std::vector<revenda::Faixa> faixasProprias(int codcli);
    revenda::SituacaoRevendedora situacao(int codcli);
    Rows formasPagamento();
    Rows moedas();

    // --- Pieces ---
    // By barcode, reference or internal code, in that order; one statement.
    ProdutoMaleta produto(const QString& codigo, int codfilial);

    // --- Issuing ---
    // The bag, its pieces, the branch stock out and its history, and the
    // override's log row: all or nothing. Without an override the refusals
    // are looked at again under the profile's lock.
    ResultadoEmissao emiteMaleta(const NovaMaleta& m, const QuemMove& q);

    // --- Settlement ---
    Row maleta(qint64 codmaleta);
    // Pieces with their product's description, reference and barcode.
    Rows itensDaMaleta(qint64 codmaleta);
    Rows maletasAbertas(int codcli);
    // Locks the bag and refuses one already settled (who and when); then, in
    // the same unit: returns to the branch stock with history, the sold
    // pieces as a closed sale with its receivables, the bag closed.
    ResultadoAcerto acertaMaleta(qint64 codmaleta, const std::vector<DevolucaoMaleta>& devolucoes,
                                 const PagamentoAcerto& pg, const QuemMove& q);

    // --- Control ---
    // Open bags of the branch, oldest due first: reseller, age, due, pieces, value.
    Rows maletasEmAberto(int codfilial, int limite);
    // Per reseller, bags settled in the period: sold value, pieces, returns, commission.
    Rows ranking(int codfilial, QDate de, QDate ate, int limite);

private:
    Db& db_;
};
