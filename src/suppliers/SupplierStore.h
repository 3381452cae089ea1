#pragma once
// Every statement of the supplier and workshop registers: the records, their
// checks, the lists, the supplier's payables and the copy into the customer
// register.

#include "Db.h"

#include <QHash>
#include <optional>
#include <utility>
#include <vector>

// One column's value for an insert or update. Column names come from the
// screen's own field table, never from the user.
using Valores = std::vector<std::pair<QString, Param>>;

// The lists' search: the column the text starts in.
struct FiltroFornecedores {
    enum Item { Fantasia, RazaoSocial, Cnpj, Cpf };
    int item = Fantasia;
    QString texto;
};

// The supplier's payables in one reading.
struct TotaisPagar {
    Decimal compras, aberto, quitado, atraso;
    qint64 qtAtrasados = 0;
    qint64 maxAtraso = 0;  // days; 0 when nothing was ever late
};

class SupplierStore {
public:
    explicit SupplierStore(Db& db) : db_(db) {}

    // Older databases lack cadfornec.pais and have narrower texts; the register mends them on opening.
    void prepararTabela();
    // Street and district types kept as codes: empty or old texts become the usual ones.
    void normalizarTipos();

    Row carregar(int codfornec);
    int inserir(const Valores& valores);
    // False when the supplier no longer exists (deleted elsewhere).
    bool atualizar(int codfornec, const Valores& valores);
    bool excluir(int codfornec);

    // What keeps a supplier from being deleted, in the order the user is told.
    enum class Uso { Livre, Remessas, ContasPagar };
    Uso emUso(int codfornec);
    // Checks and deletes in one transaction, holding the rows it checked.
    struct Exclusao {
        Uso uso = Uso::Livre;
        bool excluido = false;  // false with Livre: the supplier was already gone
    };
    Exclusao excluirSeLivre(int codfornec);

    // Inserts (no codfornec) or updates, with the duplicate CNPJ and CPF
    // checks in the same transaction as locking reads, so that two
    // workstations can never both store the same number.
    struct Gravacao {
        enum Situacao { Gravado, CnpjDuplicado, CpfDuplicado, Inexistente } situacao = Gravado;
        int codfornec = 0;
    };
    Gravacao gravar(std::optional<int> codfornec, const Valores& valores, const QString& cnpj, const QString& cpf);

    // Tax ids are compared as stored, punctuation included.
    bool cnpjEmOutroFornecedor(const QString& cnpj, std::optional<int> exceto);
    bool cpfEmOutroFornecedor(const QString& cpf, std::optional<int> exceto);

    Rows listar(const FiltroFornecedores& f, int limite);
    qint64 contar(const FiltroFornecedores& f);

    Row municipio(qint64 id);
    Row municipioPorNome(const QString& nome, const QString& uf);
    Rows tiposLogradouro();

    // The payables of a supplier, unpaid or paid, by due date; dias is the
    // delay up to today (unpaid) or to the payment.
    Rows titulos(int codfornec, bool pagos);
    TotaisPagar totais(int codfornec);

    // Copy into the customer register; false when that CNPJ (a person: that
    // CPF) is already a customer. The new customer is registered today by
    // usuario in the branch codfilial, so that the branch's list shows it.
    bool copiarParaCliente(const Row& fornecedor, const QString& usuario, int codfilial);

    // ---- workshops (cadoficina)
    Row carregarOficina(int codoficina);
    int inserirOficina(const Valores& valores);
    bool atualizarOficina(int codoficina, const Valores& valores);
    // False when the workshop was already gone (nothing deleted).
    bool excluirOficina(int codoficina);
    Rows listarOficinas(const FiltroFornecedores& f, int limite);
    qint64 contarOficinas(const FiltroFornecedores& f);

private:
    Db& db_;
};
