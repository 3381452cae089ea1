#pragma once
// The route printout: a title, where from and where to, the map's picture
// as the screen showed it, then the directions, on as many pages as they need.

#include <QImage>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

struct MapaDaRota {
    QString titulo;
    QStringList cabecalho;  // origin, destination, distance
    QImage mapa;
    QStringList linhas;     // the directions list as shown

    // Draws on a printer or PDF writer already set up; false when painting
    // could not start (no printer, file not writable).
    bool desenhar(QPagedPaintDevice& dispositivo) const;
    bool gerarPdf(const QString& arquivo) const;
};
