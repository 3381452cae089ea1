#!/usr/bin/env python3
"""A network printer for the tests (port 9100 style): takes raw jobs over TCP.

  impressora_stub.py captura PORTFILE OUTDIR   each connection's bytes, read
      until the client closes, become OUTDIR/job-N.bin (written whole, then renamed)
  impressora_stub.py muda PORTFILE             a printer that never answers: its
      accept queue is kept full, so the kernel drops new connection attempts

The chosen port is written to PORTFILE once the socket listens.
"""
import os
import socket
import sys
import time


def escreve_porta(caminho, porta):
    tmp = caminho + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(porta))
    os.replace(tmp, caminho)


def captura(portfile, outdir):
    srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    srv.bind(("127.0.0.1", int(os.environ.get("STUB_PORTA", "0"))))
    srv.listen(5)
    escreve_porta(portfile, srv.getsockname()[1])
    n = 0
    while True:
        conn, _ = srv.accept()
        n += 1
        dados = bytearray()
        with conn:
            while True:
                b = conn.recv(65536)
                if not b:
                    break
                dados += b
        destino = os.path.join(outdir, "job-%d.bin" % n)
        with open(destino + ".tmp", "wb") as f:
            f.write(dados)
        os.replace(destino + ".tmp", destino)


def muda(portfile):
    srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    srv.bind(("127.0.0.1", 0))
    srv.listen(0)
    porta = srv.getsockname()[1]
    # Fill the accept queue with connections nobody accepts.
    ocupantes = []
    for _ in range(3):
        c = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        c.setblocking(False)
        c.connect_ex(("127.0.0.1", porta))
        ocupantes.append(c)
    time.sleep(0.2)
    escreve_porta(portfile, porta)
    while True:
        time.sleep(3600)


if __name__ == "__main__":
    if len(sys.argv) >= 4 and sys.argv[1] == "captura":
        captura(sys.argv[2], sys.argv[3])
    elif len(sys.argv) >= 3 and sys.argv[1] == "muda":
        muda(sys.argv[2])
    else:
        sys.exit(__doc__)
