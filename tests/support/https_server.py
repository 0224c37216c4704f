#!/usr/bin/python3
"""A scripted HTTPS server on 127.0.0.1 for the network tests.

  https_server.py certs DIR
      makes, with openssl, a test CA (ca.pem), a server certificate from it for 127.0.0.1 and localhost
      (server.pem/server.key), one from it for another name (othername.pem/.key) and a self-signed one
      for 127.0.0.1 from no known CA (rogue.pem/.key)
  https_server.py serve DIR CERT KEY
      serves on a free port of 127.0.0.1 and prints "PORT <n>"; every request is answered from
      DIR/script.json ({"status", "body", "repeat", "delay", "headers"}) and recorded as one JSON line
      in DIR/requests.log (method, path, headers). It stops when its standard input closes, and after
      two minutes in any case.
"""
import http.server
import json
import os
import ssl
import subprocess
import sys
import threading
import time

LIFETIME_SECONDS = 120


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_key(name, cwd):
    openssl("ecparam", "-name", "prime256v1", "-genkey", "-noout", "-out", name + ".key", cwd=cwd)


def make_certs(folder):
    os.makedirs(folder, exist_ok=True)
    for ca in ("ca", "otherca"):
        make_key(ca, folder)
        openssl("req", "-x509", "-new", "-key", ca + ".key", "-out", ca + ".pem", "-days", "2",
                "-subj", "/CN=Detective test " + ca, cwd=folder)
    for name, ca, alt in (("server", "ca", "IP:127.0.0.1,DNS:localhost"),
                          ("othername", "ca", "DNS:other.invalid"),
                          ("rogue", "otherca", "IP:127.0.0.1,DNS:localhost")):
        make_key(name, folder)
        openssl("req", "-new", "-key", name + ".key", "-out", name + ".csr", "-subj", "/CN=" + name, cwd=folder)
        with open(os.path.join(folder, name + ".ext"), "w") as ext:
            ext.write("subjectAltName=" + alt + "\nbasicConstraints=CA:FALSE\n")
        openssl("x509", "-req", "-in", name + ".csr", "-CA", ca + ".pem", "-CAkey", ca + ".key",
                "-CAcreateserial", "-out", name + ".pem", "-days", "2", "-extfile", name + ".ext", cwd=folder)


class Handler(http.server.BaseHTTPRequestHandler):
    folder = "."
    lock = threading.Lock()

    def log_message(self, *args):
        pass

    def do_GET(self):
        with Handler.lock:
            with open(os.path.join(Handler.folder, "requests.log"), "a") as log:
                log.write(json.dumps({"method": "GET", "path": self.path,
                                      "headers": {k.lower(): v for k, v in self.headers.items()}}) + "\n")
            try:
                with open(os.path.join(Handler.folder, "script.json")) as f:
                    script = json.load(f)
            except (OSError, ValueError):
                script = {}
        delay = float(script.get("delay", 0))
        if delay > 0:
            time.sleep(delay)
        body = script.get("body", "{}").encode("utf-8") * int(script.get("repeat", 1))
        self.send_response(int(script.get("status", 200)))
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        for name, value in script.get("headers", {}).items():
            self.send_header(name, value)
        self.end_headers()
        try:
            self.wfile.write(body)
        except OSError:
            pass


def serve(folder, cert, key):
    Handler.folder = folder
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)

    def stop_when_parent_goes():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=stop_when_parent_goes, daemon=True).start()
    threading.Timer(LIFETIME_SECONDS, lambda: os._exit(0)).start()
    server.serve_forever()


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "certs":
        make_certs(sys.argv[2])
    elif len(sys.argv) == 5 and sys.argv[1] == "serve":
        serve(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        sys.exit(__doc__)
