#!/usr/bin/python3
"""A local SMTP server for the mail tests (aiosmtpd).

Listens on 127.0.0.1 at a free port and prints that port on the first line
of its output. Every accepted message is written to OUT/<n>.eml (as received)
and OUT/<n>.json (envelope, decoded headers, body text and the attachments,
each saved to OUT/<n>-<i>.bin), so the C++ test reads plain files back.

  smtp_server.py --out DIR [--tls none|starttls|implicit] [--cert C --key K]
                 [--auth USER:PASSWORD]

A recipient starting with "recusado@" is refused with 550, a message with
the subject "REJEITAR" with 554 after its data.
"""
import argparse
import asyncio
import email
import email.policy
import json
import os
import ssl
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult


class Gravador:
    def __init__(self, out):
        self.out = out
        self.n = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith("recusado@"):
            return "550 5.1.1 <%s>: caixa postal inexistente" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        raw = envelope.original_content or envelope.content
        if b"Subject: REJEITAR" in raw:
            return "554 5.6.0 Conteudo recusado pela politica do servidor"
        self.n += 1
        base = os.path.join(self.out, str(self.n))
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        headers = {}
        for k, v in msg.items():
            headers.setdefault(k.lower(), []).append(str(v))
        corpo = msg.get_body(preferencelist=("plain",))
        anexos = []
        for i, part in enumerate(msg.iter_attachments(), 1):
            f = "%s-%d.bin" % (base, i)
            with open(f, "wb") as fh:
                fh.write(part.get_payload(decode=True))
            anexos.append({"filename": part.get_filename(), "content_type": part.get_content_type(), "file": f})
        resumo = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "headers": headers,
            "body": corpo.get_content() if corpo is not None else None,
            "attachments": anexos,
            "auth": session.authenticated,
            "eml": base + ".eml",
        }
        with open(base + ".eml", "wb") as fh:
            fh.write(raw)
        # The JSON last: its presence says the message is complete.
        with open(base + ".json.tmp", "w", encoding="utf-8") as fh:
            json.dump(resumo, fh, ensure_ascii=False)
        os.replace(base + ".json.tmp", base + ".json")
        return "250 2.0.0 Mensagem aceita"


def main():
    # The tests pair AUTH with plain connections on purpose.
    warnings.simplefilter("ignore")
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--tls", default="none", choices=["none", "starttls", "implicit"])
    ap.add_argument("--cert")
    ap.add_argument("--key")
    ap.add_argument("--auth")
    a = ap.parse_args()

    contexto = None
    if a.tls != "none":
        contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        contexto.load_cert_chain(a.cert, a.key)

    autenticador = None
    if a.auth:
        usuario, senha = a.auth.split(":", 1)

        def autenticador(server, session, envelope, mechanism, auth_data):
            ok = auth_data.login == usuario.encode() and auth_data.password == senha.encode()
            return AuthResult(success=ok, handled=False)

    gravador = Gravador(a.out)

    def fabrica():
        return SMTP(
            gravador,
            hostname="localhost",
            tls_context=contexto if a.tls == "starttls" else None,
            require_starttls=a.tls == "starttls",
            authenticator=autenticador,
            auth_required=bool(a.auth),
            auth_require_tls=False,
        )

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    servidor = loop.run_until_complete(
        loop.create_server(fabrica, "127.0.0.1", 0, ssl=contexto if a.tls == "implicit" else None)
    )
    print(servidor.sockets[0].getsockname()[1], flush=True)
    # Ends when the test closes our input.
    loop.add_reader(sys.stdin.fileno(), loop.stop)
    loop.run_forever()


if __name__ == "__main__":
    main()
