#pragma once
// Linear barcodes drawn by the program itself (the tag preview) and handed to
// the printers' own barcode commands (ZPL, EPL, ESC/POS): EAN-13 and Code 128.
// Bars are strings of modules, '1' black and '0' white, without quiet zones.

#include <QString>
#include <optional>
#include <vector>

namespace barras {

// The check digit of the first 12 digits of an EAN-13; nullopt unless the
// text is exactly 12 or 13 digits (a 13th digit is ignored).
std::optional<int> digitoEan13(QStringView codigo);
// 13 digits whose last one is the right check digit.
bool ean13Valido(QStringView codigo);
// The 95 modules of a valid EAN-13 (empty otherwise).
QString modulosEan13(QStringView codigo);

// Code 128: one run of a code set over part of the data.
struct Trecho128 {
    char conjunto;  // 'B' or 'C'
    QString dados;  // in C an even number of digits
};
// How the data is cut into code sets: C over runs of digits long enough to
// pay for the switch, B for the rest. nullopt when a character is outside
// printable ASCII (32..126), which code set B cannot carry.
std::optional<std::vector<Trecho128>> trechos128(QStringView dados);
// The symbol values from the start code to the check value (no stop).
std::vector<int> valores128(const std::vector<Trecho128>& trechos);
// The modules of a whole symbol with its stop pattern.
QString modulos128(const std::vector<int>& valores);
// Shortcut: the modules of the data (empty when it cannot be encoded).
QString modulosCode128(QStringView dados);

}  // namespace barras
