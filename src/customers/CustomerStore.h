#pragma once
// Every statement of the customer register: the record, its checks, the
// list and its filters, the lookups and the copy into the supplier register.

#include "Db.h"
#include "IndiceTabela.h"

#include <QHash>
#include <utility>
#include <vector>
#include <optional>

// One column's value for an insert or update. Column names come from the
// screen's own field table, never from the user.
using ValoresCliente = std::vector<std::pair<QString, Param>>;

// The list's search: which column the text is looked for in, and the filters.
struct FiltroClientes {
    enum Item { Cliente, Cpf, Rg, Cnpj, Ie, Fantasia, Telefone, Endereco, Codigo };
    int item = Cliente;
    QString texto;
    std::optional<QString> cidade;
    std::optional<int> codfunc;
    std::optional<int> codfilial;  // only with "multi.txt"
    std::optional<int> codregiao;
};

class CustomerStore {
public:
    explicit CustomerStore(Db& db) : db_(db) {}
    // The workstation's search index, when there is one: the list asks it
    // while it is ready, the server otherwise.
    void usarIndice(IndiceTabela* indice) { indice_ = indice; }

    Row carregar(int codcli);
    int inserir(const ValoresCliente& valores);
    void atualizar(int codcli, const ValoresCliente& valores);
    // Inserts (no code) or updates, checking a CPF or CNPJ among the values
    // against the other customers by a locking read in the write's own
    // transaction: two workstations storing the same one, the second waits
    // for the first and is refused.
    struct Gravacao {
        enum Situacao { Gravado, CpfDuplicado, CnpjDuplicado } situacao = Gravado;
        int codcli = 0;
    };
    Gravacao gravar(std::optional<int> codcli, const ValoresCliente& valores);
    void excluir(int codcli);

    // What keeps a customer from being deleted, in the order the user is told.
    enum class Uso { Livre, Pedidos, ContasReceber, NotasFiscais };
    Uso emUso(int codcli);
    // Checks and deletes in one transaction, holding the rows it checked.
    struct Exclusao {
        Uso uso = Uso::Livre;
        bool excluido = false;  // false with Livre: the customer was already gone
    };
    Exclusao excluirSeLivre(int codcli);

    // Tax ids are compared as stored, punctuation included.
    bool cpfEmOutroCliente(const QString& cpf, std::optional<int> exceto);
    bool cnpjEmOutroCliente(const QString& cnpj, std::optional<int> exceto);

    Row parametros(int codempresa);
    // Lengths of the text columns of cadcliente, from the server's catalogue.
    QHash<QString, int> larguras();
    // Precision and scale of its decimal columns (lower-case names).
    QHash<QString, std::pair<int, int>> precisoes();

    Row municipio(qint64 id);
    Row municipioPorNome(const QString& nome, const QString& uf);
    // Names that contain the text, or with prefixo that start with it.
    Rows procurarMunicipios(const QString& texto, int limite, bool prefixo = false);
    qint64 contarMunicipios(const QString& texto, bool prefixo = false);

    Rows vendedores();            // salesmen who earn commission
    Rows vendedoresComClientes();  // for the list filter
    Rows cidadesDosClientes();
    Rows regioes();
    Rows ramos();

    // The list: a page in its order, and the number of rows. The count and
    // the first page look at what changed on the server first; later pages
    // page through the same picture.
    Rows listar(const FiltroClientes& f, int inicio, int quantos);
    qint64 contar(const FiltroClientes& f);

    // The phone list the mailing tools read; created on demand.
    void prepararTabelaTelefone();

    // Copy into the supplier register; false when that tax id is already a
    // supplier. Keys of cliente are the lower-case column names of cadcliente.
    bool copiarParaFornecedor(const QHash<QString, QVariant>& cliente);
    // The first customer column whose text is longer than the supplier's
    // column it is copied into (an older database), with that length; empty
    // when all fit.
    std::pair<QString, int> campoLongoParaFornecedor(const QHash<QString, QVariant>& cliente);


private:
    QString where(const FiltroClientes& f, Params& p) const;
    // The list's search as a question to the index; nullopt while it cannot answer.
    std::optional<ConsultaIndice> consultaDaLista(const FiltroClientes& f, bool atualizar);
    Db& db_;
    IndiceTabela* indice_ = nullptr;
};
