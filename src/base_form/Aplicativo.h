#pragma once
// The application object. Qt cannot unwind an exception through its event
// loop (a modal screen left half-closed crashes on destruction), so a failure
// that escapes a handler stops here: the operation in progress has already
// been rolled back by its transaction, the user is told, and the program
// goes on.

#include <QApplication>
#include <functional>

class Aplicativo : public QApplication {
public:
    using QApplication::QApplication;
    // Told of every failure that escaped a handler: a sentence for the user
    // and the technical detail.
    std::function<void(const QString& texto, const QString& detalhe)> falha;

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void relata(const QString& texto, const QString& detalhe);
};
