#pragma once
// Every statement of the product query, the stock matrix and the branch
// stock history. These screens only read, except for the brand "SEM MARCA",
// which the product query creates once when it is missing.

#include "Db.h"
#include "IndiceTabela.h"

#include <QDate>
#include <optional>
#include <vector>

// The product query's filters, as the user chose them.
struct FiltroConsulta {
    enum Campo { Descricao, CodInterno, CodFabricante, CodBarras, Referencia, Aplicacao, Chassi, Renavan };
    Campo campo = Descricao;
    QString texto;
    std::optional<int> secao;      // "Usar filtros a cima?"
    std::optional<int> marca;      // "Filtrar Por Marca" with a brand
    bool semMarca = false;         // "Filtrar Por Marca" with "SEM MARCA": brand 0 or none
    bool comEstoque = false;       // "Somente Produtos com Estoque": stock other than zero
    bool veiculoDisponivel = true; // "Mostrar somente veículo disponível"
    // "Descrição" also finds the chassis and colour of vehicles; a branch
    // that sells no vehicles searches the description alone, which the
    // index answers without reading every product.
    bool descricaoComVeiculo = false;
};

// The stock matrix's filters.
struct FiltroMatriz {
    bool porCodigo = false;  // "Código": the digits of the text are the code
    QString texto;
    bool comEstoque = false;  // "Somente Com Estoque": general stock above zero
};

struct Filial {
    int codigo = 0;
    QString nome;  // apelido, else fantasia
    QString cnpj;
};

// One product of the matrix: the general stock and, per branch in the order
// of filiais, the branch stock (none when the product has no row there).
struct LinhaMatriz {
    int codprod = 0;
    QString descricao;
    Decimal geral;
    std::vector<std::optional<Decimal>> filiais;
};

struct Matriz {
    std::vector<Filial> filiais;
    std::vector<LinhaMatriz> linhas;
};

struct FiltroHistorico {
    int codprod = 0;
    std::optional<int> filial;
    std::optional<QDate> de, ate;  // both dates included
};

struct TotaisHistorico {
    qint64 total = 0;        // movements
    Decimal totalEntrada;    // sum of the entries
    Decimal totalSaidas;     // sum of the exits, negative
    Decimal diferencial;     // entries minus exits
};

class QueryStore {
public:
    explicit QueryStore(Db& db) : db_(db) {}
    // The workstation's product index: the product query asks it while it
    // is ready, the server otherwise.
    void usarIndice(IndiceTabela* indice) { indice_ = indice; }

    // ---- product query
    // A page of the list in description order. Throws DbError.
    Rows produtos(const FiltroConsulta& f, int limite, int inicio);
    qint64 contarProdutos(const FiltroConsulta& f);
    Rows departamentos();
    Rows secoes(std::optional<int> departamento);
    Rows marcas();
    // Creates the brand "SEM MARCA" unless it exists; two workstations doing
    // it at once still leave one row.
    void garanteSemMarca();
    Row produto(int codprod);

    // ---- stock matrix: the same few statements for any number of products
    std::vector<Filial> filiais();
    Matriz matriz(const FiltroMatriz& f);

    // ---- branch stock history
    Rows historico(const FiltroHistorico& f);
    TotaisHistorico totaisHistorico(const FiltroHistorico& f);
    // The history's product search: description or reference containing the text.
    Rows buscaProdutos(bool porReferencia, const QString& texto, int limite);

private:
    QString condicoes(const FiltroConsulta& f, Params& params) const;
    QString condicoesHistorico(const FiltroHistorico& f, Params& params) const;
    std::optional<ConsultaIndice> consultaDoIndice(const FiltroConsulta& f, bool atualizar);
    Db& db_;
    IndiceTabela* indice_ = nullptr;
};
