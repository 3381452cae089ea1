#pragma once
// Every statement of the NF-e: the branch's fiscal settings, the order's
// data for the document, the numbering, the documents and their events.

#include "Db.h"
#include "Documento.h"

#include <QDate>
#include <QString>
#include <optional>

namespace nfe {

struct ConfiguracaoFiscal {
    int codfilial = 0;
    int crt = 1;
    int ambiente = 2;
    int serie = 1;
    QString natop;
    Decimal pcredsn;
    QString certificado;     // path of the PKCS#12 file
    QString senhaCifrada;    // as stored ("v1:..."), never the clear text
    // Web-service addresses: [0] homologação, [1] produção.
    QString wsStatus[2], wsAutorizacao[2], wsConsulta[2], wsEvento[2];
    bool existe = false;
};

// A number taken for an order's document.
struct Reserva {
    int id = 0;
    int numero = 0;
    QString situacao;        // "reservado" for a new number, or the state of the document reused
    QString chave;           // of a document already sent (em processamento)
};

// What an authorized document's nfsaidas rows need, read back from its XML
// (so that a document settled later by a query writes what was sent).
struct ResumoNFe {
    qint64 nNF = 0;
    QDate dtEmissao;
    Decimal vNF;
    struct ItemResumo { int codprod = 0; QString uCom; Decimal qCom, vUnCom; };
    std::vector<ItemResumo> itens;
};
ResumoNFe ResumoDoXml(const QByteArray& xmlNFe);

struct DocumentoFiscal {
    int id = 0, codfilial = 0, serie = 0, ambiente = 0, numero = 0, numped = 0, codcli = 0, numtranssaida = 0;
    QString destinatario, chave, situacao, xmotivo, protocolo, xml, xmlProc;
    int cstat = 0;
    QDateTime dtemissao, dtautorizacao;
    Decimal vltotal;
};

class FiscalStore {
public:
    explicit FiscalStore(Db& db) : db_(db) {}

    ConfiguracaoFiscal configuracao(int codfilial);
    // Writes the settings row (all columns: the screen edits them together).
    void salvaConfiguracao(const ConfiguracaoFiscal& c);

    // The document's data from a saved order: issuer, recipient, items,
    // discount, freight and payment. Throws std::runtime_error with a
    // Portuguese sentence when the order does not exist or has no items.
    Documento documentoDoPedido(int numped, const ConfiguracaoFiscal& cfg);

    // The number for an order's document, in one transaction: a document of
    // the order that was never authorized keeps its number (reservado,
    // rejeitado, em processamento — the caller must query the last before
    // anything else); otherwise the series' next number is taken under
    // SELECT ... FOR UPDATE and a row holds it from then on.
    Reserva reservaNumero(int codfilial, int serie, int ambiente, int numped, int codcli, const QString& destinatario);

    // Before sending: the signed XML, its key and time, state "em processamento".
    void marcaEnviado(int id, const QString& chave, const QByteArray& xml, const QDateTime& dhEmi, Decimal vNF);
    // An answer that is not an authorization.
    void marcaResultado(int id, const QString& situacao, int cstat, const QString& xmotivo);
    // The authorization: protocol, nfeProc, and the nfsaidas/nfsaidasitens rows
    // the other screens read, all in one transaction.
    void marcaAutorizado(int id, int cstat, const QString& xmotivo, const QString& protocolo,
                         const QDateTime& dhRecbto, const QByteArray& nfeProc, const ResumoNFe& r);

    // Events: the next sequence of a type (correction letters count up),
    // the row before sending, and the answer (a registered cancellation
    // marks the document and its nfsaidas row, in one transaction).
    int proximaSequenciaEvento(int idDocumento, int tipo);
    int novoEvento(int idDocumento, int tipo, int sequencia, const QDateTime& dh, const QString& texto, const QByteArray& xml);
    void marcaEvento(int idEvento, int idDocumento, int tipo, bool registrado, int cstat, const QString& xmotivo,
                     const QString& protocolo, const QByteArray& proc, const QDateTime& dh);

    std::optional<DocumentoFiscal> documento(int id);
    std::optional<DocumentoFiscal> documentoPorChave(const QString& chave);
    // The branch's documents between two dates (inclusive), newest first.
    std::vector<DocumentoFiscal> documentos(int codfilial, const QDate& de, const QDate& ate);

private:
    Db& db_;
};

// Who may generate, cancel and correct documents: profile 1 (the
// administrators') and the profiles with the flag EmiteNFe (cadperfil2).
inline bool PodeEmitirNFe(const Row& usuario)
{
    return (usuario.has(u"perfil") && usuario.integer(u"perfil") == 1) || (usuario.has(u"EmiteNFe") && usuario.isS(u"EmiteNFe"));
}

// The order types that are sales (Interna, Externa, Pré-Venda), and a
// type's name for the messages.
bool TipoPedidoDeVenda(const QString& tipo);
QString NomeTipoPedido(const QString& tipo);

// tPag of the layout from the payment mean's type letters of cadmoeda.
QString TipoPagamento(const QString& tipoMoeda);

} // namespace nfe
