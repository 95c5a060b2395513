"""A session bus that is slow to answer: a Unix socket that accepts
connections and holds them, saying nothing, until it is let go; from then on
each connection, those held included, is relayed byte for byte to a real bus.
Never let go, it is a bus that accepts connections and never answers. Held
after authentication, it relays the authentication at once and holds what the
client sends after it (its first call, Hello) until it is let go."""

import os
import socket
import threading


class HeldBus:
    def __init__(self, path, real_socket, after_authentication=False):
        self.path, self.real_socket, self.after_authentication = path, real_socket, after_authentication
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
        if not self.after_authentication:
            self._go.wait()
        real = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        real.connect(self.real_socket)
        threading.Thread(target=self._pump, args=(client, real, self.after_authentication), daemon=True).start()
        threading.Thread(target=self._pump, args=(real, client), daemon=True).start()

    def _pump(self, source, sink, hold_after_begin=False):
        """Relays source to sink; with hold_after_begin, what follows the
        client's BEGIN line waits until the bus is let go."""
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                if hold_after_begin and b"BEGIN\r\n" in data:
                    begin = data.index(b"BEGIN\r\n") + len(b"BEGIN\r\n")
                    sink.sendall(data[:begin])
                    data, hold_after_begin = data[begin:], False
                    self._go.wait()
                sink.sendall(data)
        except OSError:
            pass
        for end in (source, sink):
            try:
                end.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
