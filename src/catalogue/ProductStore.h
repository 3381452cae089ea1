#pragma once
// Every statement of the product catalogue: the product row, its lookups,
// the list with its filters, the treatment sessions and the search lists.
// Values are always bound; column names come from this code or from the
// server's own result.

#include "Db.h"
#include "IndiceTabela.h"
#include "catalogo.h"

#include <QHash>
#include <optional>
#include <utility>

// The filters of the product list.
struct FiltroLista {
    enum Campo { Descricao, CodInterno, CodFabricante, CodBarras, Referencia, Aplicacao, Chassi, CorVeiculo };
    Campo campo = Descricao;
    QString texto;
    QString materiaprima;  // "S", "I", "N"; empty for all
    QString revenda;       // "N", "S", "I"; empty for all
    bool estoquePositivo = false;
    bool estoqueNegativo = false;
    std::optional<int> secao;         // "Filtrar pela seção" (wins over the department)
    std::optional<int> departamento;  // "Filtrar pelo Departamento"
    std::optional<int> marca;         // "Filtrar por Marca"
    bool semMarca = false;
    bool naoExcluidos = true;
    bool semDescricao = false;
    bool ocultarVeiculosVendidos = false;
};

// A row of the fiscal grid that the database refused; nothing was stored.
struct FiscalRecusado {
    int codprod;
    QString descricao;
    DbError erro;
};

// What keeps a product from being deleted. Estoque: stock moved or held.
enum class UsoProduto { Nenhum, Pedido, NotaSaida, NotaEntrada, Estoque };

// A unique column of cadprod that the register checks before saving.
enum class CampoUnico { Ean13, CodFabricante, Referencia, Chassi, Motor };

class ProductStore {
public:
    explicit ProductStore(Db& db) : db_(db) {}
    Db& db() { return db_; }
    // The workstation's search index, when there is one: the list and the
    // fiscal grid ask it while it is ready, the server otherwise.
    void usarIndice(IndiceTabela* indice) { indice_ = indice; }

    // The list: one page in the list's order, and the number of rows. The
    // first page (inicio 0) and the count look at what changed on the
    // server first; later pages page through the same picture.
    Rows listar(const FiltroLista& f, int limite, int inicio);
    qint64 contar(const FiltroLista& f);

    // The product row as the register edits it; empty when not found.
    Produto produto(int codprod);
    // The code a new product gets: the largest plus one, 1 on an empty table.
    int proximoCodigo();
    // Writes a new product. Its code is the one given at "Novo"; when another
    // workstation took it meanwhile, one new code is read and the write is
    // tried once more. Answers the code stored. Throws DbError otherwise.
    int inserir(Produto& p);
    // Writes the columns of the edited row whose value differs from the row
    // as it was read (lido), keyed by its code: what the screen did not
    // change (stock, sale dates, status moved by a sale elsewhere) is left to
    // whoever changed it meanwhile. Each price among them that really changes
    // goes into the price history (kind 'C', the user given), in the same
    // transaction: the old value is the one the row held when it was written.
    void atualizar(const Produto& p, const Produto& lido, int codusuario, const QString& usuario);
    // The price columns whose edits the register records, in screen order.
    static const QStringList& colunasDePreco();
    // Another product holding this value; exceto: the product being edited.
    bool existeOutro(CampoUnico campo, const QString& valor, std::optional<int> exceto);
    // Deletes the product unless something uses it (checked again under lock),
    // together with its price tiers, promotion, batch and combo items and its
    // empty branch stock rows, all in one transaction: a later product that
    // gets the same code starts clean.
    UsoProduto excluir(int codprod);
    void marcarExcluido(int codprod, bool excluido);
    // A vehicle sold on an invoice that was neither cancelled nor returned.
    bool veiculoVendido(int codprod);
    // Text of the largest short barcode plus one; empty when there is none.
    QString maiorEanCurtoMaisUm();

    // Precision and scale of each numeric column of cadprod (lower-case
    // names), from the server's catalogue: typed numbers are checked against them.
    QHash<QString, std::pair<int, int>> precisoes();

    // Lookups of the register.
    Row secao(int codsecao);
    Row modelo(int codmodelo);
    Row perfil(int codrotpro);  // roteiroreparticao
    Row ncm(const QString& codncm);
    Row genero(int codgenero);
    Row parametros(int codempresa);
    // A sale CFOP of an operation inside the state (between 5000 and 6000).
    Row cfopVenda(int cfop);
    Row grade(int codgrade);

    // Lists behind the filters and the pick lists.
    Rows secoes(std::optional<int> departamento);
    Rows departamentos();
    Rows marcas();
    QStringList cores();

    // Search dialogs.
    Rows pesquisarSecoes(const QString& inicio, std::optional<int> departamento);
    Rows pesquisarModelos(const QString& inicio);
    Rows pesquisarPerfis(const QString& inicio);
    // NCM rows whose name or code begins with the text, one per code.
    Rows pesquisarNcm(const QString& inicio);
    // Output CFOPs inside the state whose description begins with the text.
    Rows pesquisarCfop(const QString& inicio);
    // Grades whose code begins with the text.
    Rows pesquisarGrades(const QString& inicio);

    // The fiscal-data grid: products whose description or barcode holds the
    // text; up to `limite` rows (give one more than shown to tell a cut).
    Rows listarFiscal(const QString& texto, int limite);
    // How many products the fiscal grid's text finds in all.
    qint64 contarFiscal(const QString& texto);
    // One product's corrected columns (column -> value; a null QVariant stores null).
    struct AlteracaoFiscal {
        int codprod;
        QString descricao;  // for the message that names it
        QMap<QString, QVariant> colunas;
    };
    // All of them or none. A refused row throws FiscalRecusado naming it.
    void gravarFiscal(const std::vector<AlteracaoFiscal>& alteracoes);

    // Treatment sessions.
    Rows sessoes(int codprod);

    // The product's price changes (repricing batches, their undo and the register's edits), latest first.
    Rows historicoPrecos(int codprod);
    void inserirSessao(int codprod, int qt, Decimal preco, int codusuario, const QString& usuario);
    void atualizarSessao(int codsessao, int qt, Decimal preco);
    void excluirSessao(int codsessao);

    static constexpr int kLimitePesquisa = 501;  // 500 shown; one more tells that the list was cut

    // The where clause of the list (cadprod as "p"), its values added to params.
    QString condicoes(const FiltroLista& f, Params& params) const;

private:
    QString insertSql(const Produto& p, Params& params) const;
    // The list's filters as a question to the index; nullopt when the index
    // cannot answer them (it is loading, or a filter only the server knows).
    std::optional<ConsultaIndice> consultaDaLista(const FiltroLista& f, bool atualizar);
    // Every product without a description (the index's candidates, checked
    // by the server), in the list's order.
    Rows semDescricao(ConsultaIndice c);
    Db& db_;
    IndiceTabela* indice_ = nullptr;
};
