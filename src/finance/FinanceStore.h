#pragma once
// Every statement of the finance screens: the receivables list, settlements
// and their reversal, the branch's charge settings and the day's cash.
#include "Db.h"
#include "Decimal.h"
#include "Liquidacao.h"

#include <QDate>
#include <optional>
#include <stdexcept>
#include <vector>

// A settlement, reversal or cash entry the rules refuse: the message is the
// Portuguese sentence the user reads. Thrown inside the unit of work, so
// nothing of it is kept.
class Recusa : public std::runtime_error {
public:
    explicit Recusa(const QString& mensagem) : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString& mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

struct FiltroTitulos {
    enum Situacao { Abertos, Vencidos, Quitados, Todos };
    int situacao = Abertos;
    qint64 codcli = 0;                 // 0: every customer
    std::optional<QDate> de, ate;      // due date
    int codmoeda = 0;                  // 0: every means
    int codfilial = 0;                 // 0: every branch (the order's)
};

struct TotaisTitulos {
    qint64 quantidade = 0;
    Decimal valor;
    Decimal vencido;
};

// Who is settling, where and when.
struct OperadorFinanceiro {
    int codusur = 0;
    QString usuario;
    int codfilial = 0;
};

struct PedidoBaixa {
    qint64 codcli = 0;
    // The titles the user picked, with the open amounts the screen showed:
    // a title changed since then is refused rather than settled blindly.
    std::vector<Liquidacao::Titulo> titulos;
    Decimal valorRecebido;
    QDate data;                        // invalid: the server's date
    int codmoeda = 0;
    Liquidacao::Encargos encargos;
    std::vector<Decimal> juros, multas;  // per title when the user changed them (profile 1)
    bool excedenteComoCredito = false;
    QString txid;
};

struct ResultadoBaixa {
    qint64 codbaixa = 0;
    Liquidacao::Plano plano;
    std::vector<qint64> restos;        // new instalments left open
    qint64 codcredito = 0;
    QDate data;
};

// The day's cash of a branch.
struct MovimentoCaixa {
    QString origem;     // Recebimento, Entrada de pedido, Sangria, Suprimento
    QTime hora;
    QString historico;
    QString meio;       // payment means' name
    bool dinheiro = false;  // counts in the drawer
    Decimal valor;      // withdrawals negative
};

struct DiaCaixa {
    QDate data;
    Decimal saldoInicial;
    bool fechado = false;
    Decimal calculado, contado, diferenca;   // when closed
    QString fechadoPor;
    std::vector<MovimentoCaixa> movimentos;
};

class FinanceStore {
public:
    explicit FinanceStore(Db& db) : db_(db) {}

    QDate hoje();
    // The branch's settings (finparametros); empty when it has none.
    Row parametros(int codempresa);
    Liquidacao::Encargos encargos(int codempresa);
    void gravaParametros(int codempresa, const Liquidacao::Encargos& e, const QString& chave, const QString& nome,
                         const QString& cidade);
    Rows moedas();

    // A page of the receivables list (limite + 1 rows, so the caller knows
    // there is more): codrec, numped, codcli, cliente, parcela, dtfaturamento,
    // dtvencimento, dtquitacao, atraso, vlliq, vlorigin, vlpago, moeda, codbaixa.
    Rows titulos(const FiltroTitulos& f, int limite, int deslocamento = 0);
    TotaisTitulos totais(const FiltroTitulos& f);
    // A customer's open titles, oldest first (the same columns).
    Rows abertosDoCliente(qint64 codcli, int limite);
    Row cliente(qint64 codcli);

    // Settles in one unit of work; throws Recusa (nothing written) when a
    // title is gone, settled by someone else or changed, when the payment
    // does not fit the rules, or when the day's cash is closed.
    ResultadoBaixa baixa(const PedidoBaixa& p, const OperadorFinanceiro& op);
    // Reverses a settlement: every title as it was, the rests and the
    // credit it created removed, the settlement marked with the reason.
    void estorna(qint64 codbaixa, const QString& motivo, const OperadorFinanceiro& op);
    Row baixaRow(qint64 codbaixa);
    Rows itensDaBaixa(qint64 codbaixa);

    // The day's cash.
    DiaCaixa caixa(int codfilial, const QDate& data);
    void lancaCaixa(int codfilial, const QDate& data, QChar tipo, Decimal valor, const QString& motivo, const OperadorFinanceiro& op);
    // Closes the day with the counted cash; answers the day as recorded.
    DiaCaixa fechaCaixa(int codfilial, const QDate& data, Decimal contado, const OperadorFinanceiro& op);

private:
    QString where(const FiltroTitulos& f, Params& p) const;
    void exigeCaixaAberto(int codfilial, const QDate& data);
    Db& db_;
};
