#pragma once
// The printed documents of a saved order (laser order or quotation, receipt,
// dot-matrix order, packing list, with photos, with delivery, print-shop
// work order, and the production grade). The sales screen calls this after a
// save; which documents come out is decided inside, from the branch's
// parameters. Until the printouts exist nothing is printed.

#include <QtGlobal>

struct AppContext;
class QWidget;

class DocumentosPedido {
public:
    virtual ~DocumentosPedido() = default;
    // The documents that the parameters ask for (ImpLaser, ImpCupom,
    // ImpMatricial, ImpRomaneio, ImpComFotos, ImpComEntrega, ImpOSGrafica).
    virtual void imprimir(AppContext& ctx, qint64 numped, QWidget* parent) = 0;
    // The production grade of an order that has a production matrix.
    virtual void imprimirGrade(AppContext& ctx, qint64 numped, QWidget* parent) = 0;
};

// Prints nothing yet.
class SemDocumentos : public DocumentosPedido {
public:
    void imprimir(AppContext&, qint64, QWidget*) override {}
    void imprimirGrade(AppContext&, qint64, QWidget*) override {}
};
