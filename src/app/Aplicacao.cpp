/*
 * Turns the configured host line into a list of servers, opens the shared connection by trying
 * them in passes, checks the schema version, and loads the first company and parameter rows.
 * ConectarBanco is the entry point. It builds the list with Servidores and hands it to
 * AbrirConexao. Failures reach the user through the prompter as warnings, not as exceptions. Once
 * a server answers, AbrirConexao records the whole list on the Db with setServers.
 */
#include "Aplicacao.h"

#include "Upgrade.h"

#include <QDir>
#include <QRegularExpression>

namespace {
constexpr QStringView kEmpresa = u"select * from cadempresa limit 1";
constexpr QStringView kParametros = u"select * from cadparametos limit 1";

}  // namespace

namespace Aplicacao {

std::vector<ConnectionParams> Servidores(const Settings& settings)
{
    // Captures a host, optionally in brackets, and the digits after the final colon: "db2:3307"
    // gives db2 and 3307, and "[fe80::1]:3306" gives fe80::1 and 3306.
    static const QRegularExpression comPorta(QStringLiteral(R"(^\[?([^\]]*?)\]?:(\d+)$)"));
    const ConnectionParams normal = settings.connection();
    const QStringList nomes = normal.host.split(u',');
    std::vector<ConnectionParams> out;
    for (const QString& n : nomes) {
        ConnectionParams p = normal;
        // With several names, each is trimmed. A single name is kept exactly as written, spaces
        // included.
        p.host = nomes.size() > 1 ? n.trimmed() : n;
        if (p.host.trimmed().isEmpty() && nomes.size() > 1)
            continue;  // "db1,,db2" or a trailing comma
        const QString t = p.host.trimmed();
        // A port after the last colon; an IPv6 address without brackets has
        // several colons and no port.
        if (const auto m = comPorta.match(t); m.hasMatch() && (t.startsWith(u'[') || t.count(u':') == 1)) {
            p.host = m.captured(1);
            p.port = m.captured(2).toInt();
        }
        out.push_back(p);
    }
    // Reached only when every name of a comma list is blank, as in ",". The unsplit settings are
    // then tried as they are.
    if (out.empty())
        out.push_back(normal);
    return out;
}

void AbrirConexao(Db& db, const std::vector<ConnectionParams>& servidores, const QString& senhaReserva,
                  QStringList* falhas)
{
    std::optional<DbError> ultima;
    auto tentar = [&](const ConnectionParams& p) {
        try {
            db.open(p);
            return true;
        } catch (const DbError& e) {
            ultima = e;  // the caller decides whether the user hears of it
            if (falhas)
                *falhas << QStringLiteral("%1:%2: %3").arg(p.host).arg(p.port).arg(e.message());
            return false;
        }
    };
    // The previous connection is closed first, so a reopen after a loss starts from a closed
    // handle.
    db.close();
    // Passes 0 and 1 use each entry's own password, and pass 2 swaps in senhaReserva. With two
    // servers that never answer, six attempts are made and falhas gets six lines.
    for (int passada = 0; passada < 3; ++passada) {
        for (ConnectionParams p : servidores) {
            if (passada == 2)
                p.password = senhaReserva;
            if (tentar(p)) {
                // The whole list is recorded, not just the server that answered.
                db.setServers(servidores);
                return;
            }
        }
    }
    // ultima is empty only when the list itself was empty, which gives the "no server" error
    // instead.
    if (ultima)
        throw *ultima;
    throw DbError(-1, QStringLiteral("nenhum servidor configurado"), QString(), QString());
}

bool ConectarBanco(Db& db, const Settings& settings, Prompter& prompter)
{
    // A settings file that exists but yields no server is reported by its path, and no connection
    // is tried.
    if (settings.hasSysTxt() && !settings.server()) {
        prompter.warning(QStringLiteral("Não foi possível ler o arquivo de configuração %1. "
                                        "Entre em contato com o administrador do sistema!")
                             .arg(QDir::toNativeSeparators(settings.sysTxtPath())),
                         QStringLiteral("Atenção!"));
        return false;
    }
    try {
        AbrirConexao(db, Servidores(settings), settings.fallbackPassword());
    } catch (const DbError&) {
        // The DbError's own text is dropped: the user sees only the fixed message.
        prompter.warning(kMsgErroConexao, QStringLiteral("Atenção!"));
        return false;
    }
    QString versao;
    try {
        versao = Upgrade::ConferirVersao(db);
    } catch (const DbError&) {
        // Not being able to read the version must not keep anyone out.
        versao.clear();
    }
    // A non-empty result is shown as a warning. Either way, the connection stays open and true is
    // returned.
    if (!versao.isEmpty())
        prompter.warning(versao, QStringLiteral("Atenção!"));
    return true;
}

void CarregarEmpresa(AppContext& ctx)
{
    // Both rows are replaced wholesale, so anything loaded into them earlier is discarded.
    ctx.empresa = ctx.db.first(kEmpresa);
    ctx.parametros = ctx.db.first(kParametros);
}

}  // namespace Aplicacao
