/*
 * Builds test data and reads back spreadsheet output for the query tests. novoProduto inserts a
 * cadprod row with fixed defaults and then overrides the chosen columns. lerPlanilha rebuilds a
 * cell map from an .xlsx file by pulling its workbook, shared strings and first sheet out through
 * the unzip tool. The shared strings are read before the sheet because cells of type "s" hold only
 * an index into that list.
 */
#pragma once
// Shared by the query tests: products made for the case at hand, and a
// spreadsheet read back from its own XML parts.

#include "Db.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <map>

// A finished product of the price table unless the columns say otherwise.
inline void novoProduto(Db& db, int codprod, const QString& descricao, const QString& extras = QString(),
                        Params valores = {})
{
    // The defaults make a finished product (materiaprima 'N') that is not deleted and is on the
    // price table, in section 1, with zero stock, unit price 1 and a registration date 200 days
    // back.
    db.exec(QStringLiteral("insert into cadprod (codprod, descricao, materiaprima, Excluido, TabPreco, revenda, codsecao,"
                           " qtestoque, punit, dtcadastro) values (?, ?, 'N', 'N', 'S', 'S', 1, 0, 1,"
                           " current_date - interval 200 day)"),
            {codprod, descricao});
    // extras is a raw SET clause whose own ? placeholders take valores in order, and the product
    // code is appended last for the WHERE. For example, extras "codfabricante = ?" with valores
    // {x} runs with {x, codprod}.
    if (!extras.isEmpty()) {
        valores.push_back(codprod);
        db.exec(QStringLiteral("update cadprod set ") + extras + QStringLiteral(" where codprod = ?"), valores);
    }
}

struct Planilha {
    QString nomeDaFolha;
    // Cells whose value is a shared string are stored as the resolved text, not as the index.
    std::map<QString, QString> celulas;  // "A1" -> text or number as written
    // A reference with no cell gives an empty string, so a test can check that a row is blank.
    QString operator[](const QString& ref) const
    {
        const auto it = celulas.find(ref);
        return it == celulas.end() ? QString() : it->second;
    }
};

inline QString parteDoXlsx(const QString& xlsx, const QString& parte)
{
    QProcess p;
    // -p writes the named member to standard output. The 20-second wait bounds a stuck process,
    // and whatever had been written by then is returned, which is empty when nothing was written.
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, parte});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline Planilha lerPlanilha(const QString& xlsx)
{
    Planilha out;
    // Only the name of the first sheet element in the workbook is captured.
    const QRegularExpression nome(QStringLiteral("<sheet name=\"([^\"]*)\""));
    out.nomeDaFolha = nome.match(parteDoXlsx(xlsx, QStringLiteral("xl/workbook.xml"))).captured(1);
    QStringList textos;
    QXmlStreamReader ss(parteDoXlsx(xlsx, QStringLiteral("xl/sharedStrings.xml")));
    QString atual;
    bool dentro = false;
    while (!ss.atEnd()) {
        ss.readNext();
        // A shared string item can split its text over several t runs, so they are concatenated
        // until the closing si ends the item.
        if (ss.isStartElement() && ss.name() == u"si") {
            atual.clear();
            dentro = true;
        } else if (ss.isStartElement() && ss.name() == u"t" && dentro) {
            atual += ss.readElementText();
        } else if (ss.isEndElement() && ss.name() == u"si") {
            textos << atual;
            dentro = false;
        }
    }
    QXmlStreamReader sh(parteDoXlsx(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref, tipo;
    while (!sh.atEnd()) {
        sh.readNext();
        if (sh.isStartElement() && sh.name() == u"c") {
            // The r and t attributes of each cell are kept until its v child is met. A cell
            // without a v child leaves no entry.
            ref = sh.attributes().value(QStringLiteral("r")).toString();
            tipo = sh.attributes().value(QStringLiteral("t")).toString();
        } else if (sh.isStartElement() && sh.name() == u"v") {
            const QString v = sh.readElementText();
            // An index outside the shared string list yields an empty string through
            // QStringList::value. Numbers and other types are stored as written.
            out.celulas[ref] = tipo == u"s" ? textos.value(v.toInt()) : v;
        }
    }
    return out;
}
