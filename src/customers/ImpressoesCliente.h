#pragma once
// The customer register's printouts, laid out on text reports, and the
// customer list's spreadsheet and the loyalty card. Each function only
// writes into what it is given, so the pages can be read back in tests.

#include "ContaClienteStore.h"
#include "SpreadsheetStream.h"
#include "TextReport.h"

#include <QDateTime>
#include <QRectF>

class QPainter;

// Who printed and when: the header lines of every printout.
struct Impressao {
    QString usuario;
    QDateTime agora = QDateTime::currentDateTime();
};

// Common settings: 96 columns at 12 cpi, accents transliterated.
void PreparaRelatorio(TextReport& rep, const QString& titulo, int linhas = 66);
// Title centred, page count, date and user, the separator on line 5.
void CabecalhoCliente(TextReport& rep, int pagina, const QString& titulo, const Impressao& imp);

struct AnaliseCredito {
    Rows abertos, quitados;
    bool incluirQuitados = true;
    ResumoConta resumo;
    Decimal limcred, saldo;
    EmMaletas emMaletas;  // a reseller's open bags; printed when she has any
    QString cliente;  // "5 - NAME": whose analysis it is
};
// "Análise de Crédito": open receivables due today or earlier come out red.
void ImprimeAnaliseCredito(TextReport& rep, const AnaliseCredito& a);

// "Detalhes do Cliente": the record's main fields, two to a line.
void ImprimeDetalhesCliente(TextReport& rep, const Row& cliente, const QString& tituloTela, const Impressao& imp);

// "Relação de Clientes": one block per customer, added in list order.
class RelacaoClientes {
public:
    RelacaoClientes(TextReport& rep, const Impressao& imp);
    void adiciona(const Row& cliente);

private:
    TextReport& rep_;
    Impressao imp_;
    int linha_ = 6;
};
// What "CPF/CNPJ" shows: the CPF when it holds a number other than zero,
// else the CNPJ under the same test, else nothing.
QString CpfOuCnpj(const Row& cliente);

// "Recibo" for a settled receivable (codrec, dtfaturamento, dtvencimento,
// dtquitacao, vlliq) of the customer named.
void ImprimeRecibo(TextReport& rep, const Row& empresa, const Row& titulo, const QString& cliente, const Impressao& imp);
// "CAMPINAS, DOMINGO, 13 DE DEZEMBRO DE 2026." as the receipt dates itself.
QString LocalEData(const QString& cidade, const QDate& dia);

// "Ficha de Cliente": every order with its items, and the totals.
void ImprimeFichaCliente(TextReport& rep, const Row& cliente, const Rows& pedidos, const Rows& itens,
                         const QDate& proximaVisita, const Impressao& imp);

// The customer list export: widths and the header row, then one row per customer.
void CabecalhoPlanilhaClientes(SpreadsheetStream& xls);
std::vector<Spreadsheet::Value> LinhaPlanilhaClientes(const Row& cliente);

// The loyalty card drawn into the rectangle (a credit-card sized area).
void DesenhaCartao(QPainter& p, const QRectF& area, const Row& empresa, const Row& cliente, Decimal pontos);
// A page with the card on it, written as PDF; false with the reason.
bool SalvaCartaoPdf(const QString& path, const Row& empresa, const Row& cliente, Decimal pontos, QString* erro);
