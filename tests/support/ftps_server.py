#!/usr/bin/python3
"""A loopback FTPS server for the download tests (TLS required on control and data connections).

  ftps_server.py serve ROOT CERT KEY USER PASSWORD CONTROL
      serves ROOT on a free port of 127.0.0.1 to the one account and prints "PORT <n>". Every command is
      recorded as a line in CONTROL/commands.log (the password as "***"). CONTROL/mode, read at each file
      request, may say "drop" (the connection is closed) or "stall" (nothing is answered). It stops when its
      standard input closes, and after two minutes in any case.
"""
import logging
import os
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

LIFETIME_SECONDS = 120


class DataHandler(TLS_DTPHandler):
    # A client that starts TLS on the data connection before it sends its command must not find the
    # connection closed as idle: stay readable while the handshake runs.
    def readable(self):
        if self._ssl_accepting:
            return True
        return super().readable()


class ControlHandler(TLS_FTPHandler):
    control = "."
    tls_control_required = True
    tls_data_required = True
    dtp_handler = DataHandler

    def pre_process_command(self, line, cmd, arg):
        with open(os.path.join(ControlHandler.control, "commands.log"), "a") as log:
            log.write(("PASS ***" if cmd == "PASS" else line) + "\n")
        if cmd == "RETR":
            try:
                with open(os.path.join(ControlHandler.control, "mode")) as f:
                    mode = f.read().strip()
            except OSError:
                mode = ""
            if mode == "drop":
                self.close()
                return
            if mode == "stall":
                return
        super().pre_process_command(line, cmd, arg)


def serve(root, cert, key, user, password, control):
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elr")
    ControlHandler.control = control
    ControlHandler.authorizer = authorizer
    ControlHandler.certfile = cert
    ControlHandler.keyfile = key
    ControlHandler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), ControlHandler)
    print("PORT %d" % server.address[1], flush=True)

    def stop_when_parent_goes():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=stop_when_parent_goes, daemon=True).start()
    threading.Timer(LIFETIME_SECONDS, lambda: os._exit(0)).start()
    logging.basicConfig(level=logging.WARNING)
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    if len(sys.argv) == 8 and sys.argv[1] == "serve":
        serve(*sys.argv[2:8])
    else:
        sys.exit(__doc__)
