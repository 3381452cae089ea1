#pragma once
// What a printout looks like on paper, checked: no text runs into another
// printed on the same line, and none runs off the page. Each text takes the
// width of its own pitch from where it starts on paper (blanks at its ends
// do not count: they never cover anything).
//
//     EXPECT_EQ(Sobreposicoes(rep), QStringList());
//
// Header-only: only tests that link the report library include it.

#include "TextReport.h"

#include <QStringList>
#include <algorithm>
#include <vector>

inline QStringList Sobreposicoes(const TextReport& rep)
{
    // A tenth of a column is not an overlap anyone sees: a mask printed in
    // 17 cpi on a 12 cpi grid ends a hair past its column's edge.
    constexpr double kFolga = 0.1;
    struct Trecho {
        double de, ate;
        QString texto;
    };
    QStringList erros;
    for (int pagina = 1; pagina <= rep.pageCount(); ++pagina) {
        std::vector<std::vector<Trecho>> linhas(size_t(std::max(rep.lines, 1)) + 1);
        for (const PrintedText& t : rep.texts(pagina)) {
            const QString s = rep.finalText(t);
            const qsizetype ini = std::find_if(s.begin(), s.end(), [](QChar c) { return c != u' '; }) - s.begin();
            qsizetype fim = s.size();
            while (fim > ini && s.at(fim - 1) == u' ')
                --fim;
            if (fim <= ini)
                continue;
            const double largura = double(int(rep.defaultPitch)) / int(t.pitch);  // one character, in columns
            const double de = rep.startColumn(t) + double(ini) * largura;
            const Trecho tr{de, de + double(fim - ini) * largura, s.mid(ini, fim - ini)};
            if (tr.ate > rep.columns + 1 + kFolga || tr.de < 1 - kFolga)
                erros << QStringLiteral("página %1, linha %2: \"%3\" sai da página (colunas %4 a %5 de %6)")
                             .arg(pagina).arg(t.line).arg(tr.texto).arg(tr.de, 0, 'f', 1).arg(tr.ate, 0, 'f', 1).arg(rep.columns);
            if (t.line >= 1 && size_t(t.line) < linhas.size()) {
                for (const Trecho& outro : linhas[size_t(t.line)])
                    if (tr.de < outro.ate - kFolga && outro.de < tr.ate - kFolga)
                        erros << QStringLiteral("página %1, linha %2: \"%3\" sobre \"%4\"")
                                     .arg(pagina).arg(t.line).arg(tr.texto, outro.texto);
                linhas[size_t(t.line)].push_back(tr);
            }
        }
    }
    return erros;
}
