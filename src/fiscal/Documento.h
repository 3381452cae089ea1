#pragma once
// The NF-e as data: what the order, the customer, the products and the
// branch's fiscal settings give, and what the calculation adds (values of
// each item, taxes, totals). Pure: no SQL, no XML.

#include "Decimal.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace nfe {

struct Endereco {
    QString xLgr, nro, xCpl, xBairro, cMun, xMun, UF, CEP, fone;
};

struct Emitente {
    QString CNPJ, xNome, xFant, IE;
    int CRT = 1;             // 1 Simples Nacional, 3 regime normal
    Endereco ender;
};

struct Destinatario {
    int codcli = 0;
    QString CPF, CNPJ;       // one of them
    QString xNome, IE, email;
    int indIEDest = 9;       // 1 contribuinte, 2 isento, 9 não contribuinte
    Endereco ender;
};

// Vehicle data of products that are vehicles (all texts as the layout wants them).
struct Veiculo {
    QString tpOp, chassi, cCor, xCor, pot, cilin, pesoL, pesoB, nSerie, tpComb, nMotor, CMT, dist,
        anoMod, anoFab, tpPint, tpVeic, espVeic, VIN, condVeic, cMod, cCorDENATRAN, lota, tpRest;
};

struct Item {
    // From the order and the product register.
    int codprod = 0;
    QString xProd, cEAN, NCM, CEST, cfopProduto, uCom;
    Decimal qCom, vUnCom;
    QString cstProduto;      // the register's "cst": CST (regime normal) or CSOSN (Simples), may carry the origin
    Decimal pICMS, pRedBC;
    QString cstPIS, cstCOFINS, cstIPI;
    Decimal pPIS, pCOFINS, pIPI;
    std::optional<Veiculo> veiculo;

    // Filled by Calcula.
    QString CFOP, orig = QStringLiteral("0"), CST, CSOSN;
    Decimal vProd, vDesc, vOutro;
    Decimal vBC, pICMSEfetivo, vICMS, pCredSN, vCredICMSSN;
    Decimal vBCIPI, vIPI, vBCPIS, vPIS, vBCCOFINS, vCOFINS;
};

struct Pagamento {
    QString tPag;            // 01 dinheiro, 03 crédito, 15 boleto, 17 PIX, 99 outros...
    QString xPag;            // when tPag is 99
    Decimal vPag;
};

struct Totais {
    Decimal vBC, vICMS, vProd, vDesc, vOutro, vIPI, vPIS, vCOFINS, vNF, vCredICMSSN;
};

struct Documento {
    int numped = 0;
    int codfilial = 0;
    int tpAmb = 2;           // 1 produção, 2 homologação
    int serie = 1;
    qint64 nNF = 0;
    QString cNF;             // eight digits; random unless fixed (tests)
    QDateTime dhEmi;         // with its offset from UTC
    QString natOp = QStringLiteral("VENDA DE MERCADORIA");
    int indFinal = 0, indPres = 1;
    int modFrete = 9;        // 0 emitente (CIF), 1 destinatário (FOB), 9 sem frete
    QString verProc = QStringLiteral("Tressolas 0.1");
    Emitente emitente;
    Destinatario dest;
    std::vector<Item> itens;
    Decimal vDescPedido;     // order discount shared among the items
    Decimal vOutroPedido;    // order surcharge shared among the items
    std::vector<Pagamento> pag;
    QString infCpl;          // additional information written by the user/order
    Decimal pCredSN;         // Simples Nacional credit rate (CSOSN 101)

    // Filled by Calcula.
    int cUF = 0, idDest = 1;
    QString chave, infCplFinal;
    Totais tot;
};

} // namespace nfe
