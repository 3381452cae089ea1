#pragma once
// A figure drawn by Qt Charts, and its exports: the chart as PNG and PDF
// (drawn again at a fixed size, so the file does not depend on the window)
// and the table as .xlsx.

#include "painel.h"

#include <QImage>
#include <QSize>

class QChart;
class QStandardItemModel;

// A new chart of the figure (the caller owns it). Above-tolerance rows
// (destaque) are drawn in red.
QChart* CriaGrafico(const Figura& f);

// The chart drawn offscreen at this size.
QImage ImagemDoGrafico(const Figura& f, QSize tamanho = QSize(1200, 700));

// False with a Portuguese reason when the file cannot be written.
bool SalvarPng(const Figura& f, const QString& caminho, QString* erro);
bool SalvarPdf(const Figura& f, const QString& caminho, QString* erro);
bool SalvarPlanilha(const Figura& f, const QString& caminho, QString* erro);

// The table's model: the label column and the values formatted the
// Brazilian way, right-aligned; highlighted rows in red.
void PreencheModelo(QStandardItemModel& m, const Figura& f);
