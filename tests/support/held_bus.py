"""A session bus that is slow to answer: a Unix socket that accepts
connections and holds them, saying nothing, until it is let go; from then on
each connection, those held included, is relayed byte for byte to a real bus.
Never let go, it is a bus that accepts connections and never answers."""

import os
import socket
import threading


class HeldBus:
    def __init__(self, path, real_socket):
        self.path, self.real_socket = path, real_socket
        self.held = 0  # connections accepted so far
        self._go = threading.Event()
        self._server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._server.bind(path)
        self._server.listen(16)
        threading.Thread(target=self._accept, daemon=True).start()

    @property
    def address(self):
        return "unix:path=" + self.path

    def let_go(self):
        self._go.set()

    def close(self):
        self._server.close()
        if os.path.exists(self.path):
            os.unlink(self.path)

    def _accept(self):
        while True:
            try:
                client, _ = self._server.accept()
            except OSError:  # closed
                return
            self.held += 1
            threading.Thread(target=self._relay, args=(client,), daemon=True).start()

    def _relay(self, client):
        self._go.wait()
        real = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        real.connect(self.real_socket)
        for source, sink in ((client, real), (real, client)):
            threading.Thread(target=self._pump, args=(source, sink), daemon=True).start()

    @staticmethod
    def _pump(source, sink):
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                sink.sendall(data)
        except OSError:
            pass
        for end in (source, sink):
            try:
                end.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
