// Reads BR Code payloads, one a line, and answers one JSON line each with
// what pix-utils (an independent parser and validator) makes of it.
const path = require('path');
const { parsePix, hasError } = require(path.join(process.argv[2], 'node_modules', 'pix-utils'));
const linhas = require('fs').readFileSync(0, 'utf8').split('\n').filter((l) => l.length > 0);
for (const l of linhas) {
  const r = parsePix(l);
  if (hasError(r)) {
    console.log(JSON.stringify({ ok: false, message: r.message }));
  } else {
    console.log(JSON.stringify({
      ok: true, type: r.type, pixKey: r.pixKey, transactionAmount: r.transactionAmount,
      merchantName: r.merchantName, merchantCity: r.merchantCity, txid: r.txid,
      toBRCode: r.toBRCode ? r.toBRCode() : null,
    }));
  }
}
