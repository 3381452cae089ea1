// One workstation typing sales orders through the sales screen's handlers,
// offscreen, on its own connection; started by the sales tests, several at
// once. It prints one line per saved order and a summary at the end:
//   SALVO <numped> <ms since the epoch>
//   ERRO <message> | <first line of the detail>
//   FIM salvos=<n> erros=<n> vazios=<n> divergencias=<n>
// With --abandona it opens one order with two items, prints
//   PRONTO <numped>
// and waits to be killed.
#include "AppContext.h"
#include "Db.h"
#include "Prompter.h"
#include "Screens.h"
#include "Settings.h"
#include "frmVendaDeProdutos.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>

namespace {

void linha(const QString& s)
{
    std::fputs((s + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Answers as a user who wants the order through: yes to every question but
// the commission; records what the screen says.
class PrompterEstacao : public Prompter {
public:
    using Prompter::ask;
    using Prompter::info;
    using Prompter::input;
    using Prompter::warning;
    int erros = 0, vazios = 0;
    void info(const QString&, const QString&) override {}
    void warning(const QString&, const QString&) override {}
    void error(const QString& text, const QString&, const QString& detail) override
    {
        ++erros;
        const QString primeira = detail.section(QLatin1Char('\n'), 0, 0);
        // "Erro 0: " with nothing after it, or no sentence at all.
        if (text.trimmed().isEmpty() || primeira.trimmed().isEmpty() || primeira.trimmed() == u"Erro 0:")
            ++vazios;
        linha(QStringLiteral("ERRO ") + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QStringLiteral(" | ") + primeira);
    }
    bool ask(const QString& text, const QString&) override { return !text.contains(QStringLiteral("comissão")); }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
};

// Search lists never open for the codes this workstation types; if one
// does, it is closed at once.
class TelasEstacao : public Screens {
public:
    int exec(QDialog&) override { return QDialog::Rejected; }
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser cl;
    cl.addOptions({{"porta", "port", "n"},
                   {"senha", "password", "s"},
                   {"banco", "database", "nome"},
                   {"segundos", "how long to type", "n", "10"},
                   {"produtos", "product codes", "lista", "1,2,3"},
                   {"abandona", "open one order and wait to be killed"}});
    cl.process(app);

    ConnectionParams cp;
    cp.host = QStringLiteral("127.0.0.1");
    cp.port = cl.value("porta").toInt();
    cp.password = cl.value("senha");
    cp.database = cl.value("banco");
    cp.connectTimeoutSeconds = 2;
    Db db(QStringLiteral("estacao"));
    db.open(cp);

    QTemporaryDir dir;
    Settings settings(QString(), QDir(dir.path()).filePath(QStringLiteral("tressolas.ini")));
    settings.setValue(QStringLiteral("paths/root"), dir.path());
    PrompterEstacao prompter;
    TelasEstacao telas;
    AppContext ctx{db, settings, prompter, telas, {}, {}, {}, {}};
    ctx.sessao.login = QStringLiteral("ADMIN");
    ctx.sessao.codempresa = QStringLiteral("1");
    ctx.empresa = db.first(u"SELECT * FROM cadempresa WHERE codempresa=1");
    ctx.parametros = db.first(u"SELECT * FROM cadparametos WHERE codempresa=1");
    ctx.usuario = db.first(u"SELECT * FROM cadusuario WHERE login='ADMIN'");
    ctx.sessao.codusur = ctx.usuario.text(u"codusur");

    QStringList produtos = cl.value("produtos").split(QLatin1Char(','), Qt::SkipEmptyParts);
    TfrmVendaDeProdutos w(ctx);
    auto* rnd = QRandomGenerator::global();
    auto item = [&](const QString& codigo, int qt) {
        w.RadioGroup1->button(0)->setChecked(true);
        w.edtCodProd->setText(codigo);
        w.edtCodProdExit();
        w.edtQt->setText(QString::number(qt));
        w.edtQtExit();
        w.edtVlUnitExit();
        return w.btnInserir->isEnabled() && w.InsereItem();
    };

    if (cl.isSet("abandona")) {
        w.btnNovoClick();
        item(produtos.value(0), 2);
        item(produtos.value(1, produtos.value(0)), 3);
        linha(QStringLiteral("PRONTO %1").arg(w.numeroPedido()));
        for (;;)
            QThread::sleep(1);
    }

    int salvos = 0, divergencias = 0;
    QElapsedTimer t;
    t.start();
    const qint64 duracao = cl.value("segundos").toLongLong() * 1000;
    // The grid must show what the database holds for the open order.
    auto confere = [&] {
        if (!w.pedidoAberto())
            return;
        try {
            const int noBanco = db.scalar(u"SELECT count(*) FROM pedidoitens WHERE numped=?", {w.numeroPedido()}).toInt();
            if (noBanco != w.itensModel->rowCount()) {
                ++divergencias;
                linha(QStringLiteral("DIVERGE %1 tela=%2 banco=%3").arg(w.numeroPedido()).arg(w.itensModel->rowCount()).arg(noBanco));
            }
        } catch (const DbError&) {
        }
    };
    while (t.elapsed() < duracao) {
        QApplication::processEvents();
        if (!w.pedidoAberto()) {
            w.btnNovoClick();
            if (!w.pedidoAberto()) {
                QThread::msleep(200);
                continue;
            }
        }
        const int n = 1 + int(rnd->bounded(3));
        for (int k = 0; k < n && w.pedidoAberto(); ++k) {
            const int antes = prompter.erros;
            if (item(produtos.at(int(rnd->bounded(produtos.size()))), 1 + int(rnd->bounded(3))) && prompter.erros == antes)
                confere();
        }
        if (!w.pedidoAberto() || w.itensModel->rowCount() == 0)
            continue;
        const qint64 numped = w.numeroPedido();
        w.btnSalvarClick();
        if (!w.pedidoAberto()) {
            try {
                if (db.scalar(u"SELECT count(*) FROM confpedido WHERE numped=?", {numped}).toInt() > 0) {
                    ++salvos;
                    linha(QStringLiteral("SALVO %1 %2").arg(numped).arg(QDateTime::currentMSecsSinceEpoch()));
                }
            } catch (const DbError&) {
            }
        } else {
            QThread::msleep(100);
        }
    }
    // The last open order: one more item reads it again after any loss.
    if (w.pedidoAberto()) {
        item(produtos.value(0), 1);
        confere();
        // Nothing is left open for the next workstation to be offered.
        w.btnCancelarClick();
    }
    linha(QStringLiteral("FIM salvos=%1 erros=%2 vazios=%3 divergencias=%4")
              .arg(salvos)
              .arg(prompter.erros)
              .arg(prompter.vazios)
              .arg(divergencias));
    return 0;
}
