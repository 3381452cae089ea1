#include "Aplicacao.h"

#include <QDir>

namespace {
constexpr QStringView kEmpresa = u"select * from cadempresa limit 1";
constexpr QStringView kParametros = u"select * from cadparametos limit 1";

bool tentar(Db& db, const ConnectionParams& p)
{
    try {
        db.open(p);
        return true;
    } catch (const DbError&) {
        return false;  // the caller decides whether the user hears of it
    }
}
}  // namespace

namespace Aplicacao {

bool ConectarBanco(Db& db, const Settings& settings, Prompter& prompter)
{
    if (settings.hasSysTxt() && !settings.server()) {
        prompter.warning(QStringLiteral("Não foi possível ler o arquivo de configuração %1. "
                                        "Entre em contato com o administrador do sistema!")
                             .arg(QDir::toNativeSeparators(settings.sysTxtPath())),
                         QStringLiteral("Atenção!"));
        return false;
    }
    db.close();
    const ConnectionParams normal = settings.connection();
    if (tentar(db, normal) || tentar(db, normal))
        return true;
    ConnectionParams reserva = normal;
    reserva.password = settings.fallbackPassword();
    if (tentar(db, reserva))
        return true;
    prompter.warning(kMsgErroConexao, QStringLiteral("Atenção!"));
    return false;
}

void CarregarEmpresa(AppContext& ctx)
{
    ctx.empresa = ctx.db.first(kEmpresa);
    ctx.parametros = ctx.db.first(kParametros);
}

}  // namespace Aplicacao
