#pragma once
// Every statement of the product query, the stock matrix and the branch
// stock history. These screens only read, except for the brand "SEM MARCA",
// which the product query creates once when it is missing.

#include "Db.h"
#include "IndiceTabela.h"

#include <QDate>
#include <functional>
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

// Where the next page of the matrix starts: a position in the index's
// answer, or (read from the server) after the last product shown.
struct CursorMatriz {
    int inicioIndice = 0;
    std::optional<std::pair<QString, int>> depoisDe;  // description, code
};

struct PaginaMatriz {
    std::vector<LinhaMatriz> linhas;
    bool haMais = false;
    std::optional<qint64> total;  // products of the whole list, when counted
    CursorMatriz proximo;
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

    // ---- stock matrix: a page at a time, the same few statements for any page
    std::vector<Filial> filiais();
    // One page in description order (the branch columns in the order of
    // filiais); the count when asked and cheap (from the index). Throws DbError.
    PaginaMatriz matrizPagina(const FiltroMatriz& f, const std::vector<Filial>& filiais, const CursorMatriz& c,
                              int limite, bool contar = false);
    // The products of the list when the index is not there to count them,
    // bounded in server time; nothing when the server stopped it.
    std::optional<qint64> contarMatriz(const FiltroMatriz& f);
    // The whole matrix, page after page (printing, spreadsheet). progresso
    // hears how many products were read and answers false to stop.
    Matriz matriz(const FiltroMatriz& f, const std::function<bool(qint64 lidos)>& progresso = {});
    static constexpr int kPaginaMatriz = 200;

    // ---- branch stock history
    // Every movement, in date order (printing).
    Rows historico(const FiltroHistorico& f);
    // A page of it after the movement `depoisDe` (none: the first page), in
    // the same order; one statement on the product's index.
    Rows historicoPagina(const FiltroHistorico& f, const std::optional<Row>& depoisDe, int limite);
    TotaisHistorico totaisHistorico(const FiltroHistorico& f);
    // The history's product search: description or reference containing the text.
    Rows buscaProdutos(bool porReferencia, const QString& texto, int limite);

private:
    QString condicoes(const FiltroConsulta& f, Params& params) const;
    QString condicoesHistorico(const FiltroHistorico& f, Params& params) const;
    std::optional<ConsultaIndice> consultaDoIndice(const FiltroConsulta& f, bool atualizar);
    std::optional<ConsultaIndice> consultaMatriz(const FiltroMatriz& f, bool atualizar);
    QString condicoesMatriz(const FiltroMatriz& f, Params& params) const;
    Db& db_;
    IndiceTabela* indice_ = nullptr;
};
