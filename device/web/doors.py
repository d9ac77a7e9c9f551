# The browser view answers only its user: a WebSocket handshake from a page of another site
# (or of none) is refused, and a connection of the view's own page still has to give the run's
# password (the VNC server offers no way in without one, and a wrong answer is refused); the
# VNC server itself answers on the loopback only, with the same password.
#   python3 doors.py URL VNC_PORT [CERTIFICATE]
import base64
import os
import socket
import ssl
import struct
import sys
from urllib.parse import urlsplit

url, vnc_port = sys.argv[1], int(sys.argv[2])
certificate = sys.argv[3] if len(sys.argv) > 3 else None
parts = urlsplit(url)
own_origin = "%s://%s" % (parts.scheme, parts.netloc)
failures = []


def connect():
    sock = socket.create_connection((parts.hostname, parts.port), timeout=10)
    if parts.scheme == "https":
        context = ssl.create_default_context(cafile=certificate)
        context.check_hostname = False
        sock = context.wrap_socket(sock, server_hostname=parts.hostname)
    return sock


def handshake(origin):
    """The WebSocket handshake with the given Origin (None: without one); the socket and the
    status line's code."""
    sock = connect()
    key = base64.b64encode(os.urandom(16)).decode()
    lines = ["GET /websockify HTTP/1.1", "Host: %s" % parts.netloc, "Upgrade: websocket",
             "Connection: Upgrade", "Sec-WebSocket-Key: %s" % key, "Sec-WebSocket-Version: 13"]
    if origin is not None:
        lines.append("Origin: %s" % origin)
    sock.sendall(("\r\n".join(lines) + "\r\n\r\n").encode())
    head = b""
    while b"\r\n\r\n" not in head:
        chunk = sock.recv(4096)
        if not chunk:
            break
        head += chunk
    status = head.split(b"\r\n", 1)[0].decode(errors="replace")
    code = int(status.split()[1]) if len(status.split()) > 1 else 0
    return sock, code


class WebSocketStream:
    """The RFB bytes inside WebSocket binary frames."""

    def __init__(self, sock):
        self.sock, self.buffer = sock, b""

    def _read_exact(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise EOFError("the connection closed")
            data += chunk
        return data

    def read(self, n):
        while len(self.buffer) < n:
            first, second = self._read_exact(2)
            length = second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._read_exact(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._read_exact(8))[0]
            payload = self._read_exact(length)
            if first & 0x0F == 8:
                raise EOFError("the server closed the WebSocket")
            self.buffer += payload
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def write(self, data):
        mask = os.urandom(4)
        head = bytes([0x82])
        head += bytes([0x80 | len(data)]) if len(data) < 126 else bytes([0xFE]) + struct.pack(">H", len(data))
        self.sock.sendall(head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))


class PlainStream:
    def __init__(self, sock):
        self.sock = sock

    def read(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise EOFError("the connection closed")
            data += chunk
        return data

    def write(self, data):
        self.sock.sendall(data)


def check_rfb(stream, where):
    """The server offers only password security, and a wrong answer to its challenge fails."""
    version = stream.read(12)
    if not version.startswith(b"RFB "):
        failures.append("%s: no RFB greeting: %r" % (where, version))
        return
    stream.write(b"RFB 003.008\n")
    count = stream.read(1)[0]
    if count == 0:
        failures.append("%s: the server refused the connection outright" % where)
        return
    types = list(stream.read(count))
    if 1 in types:
        failures.append("%s: the server lets in without a password (security types %s)" % (where, types))
        return
    if 2 not in types:
        failures.append("%s: no password security offered (security types %s)" % (where, types))
        return
    stream.write(bytes([2]))
    stream.read(16)  # the challenge
    stream.write(bytes(16))  # an answer made without the password
    result = struct.unpack(">I", stream.read(4))[0]
    if result == 0:
        failures.append("%s: a wrong answer to the password challenge was accepted" % where)


# Pages of other sites, among them names that begin with the view's own address, the view's
# address on a neighbouring port, and the other scheme.
host = parts.netloc.rsplit(":", 1)[0]
other_scheme = "https" if parts.scheme == "http" else "http"
foreign = ("http://evil.example", "null", None,
           "%s://%s.evil.example" % (parts.scheme, host),
           "%s://%s:%d.evil.example" % (parts.scheme, host, parts.port),
           "%s://%s:%d" % (parts.scheme, host, parts.port + 1),
           "%s://%s:%d" % (parts.scheme, host, parts.port - 1),
           "%s://%s" % (parts.scheme, host),
           "%s://%s" % (other_scheme, parts.netloc),
           own_origin + "/",
           own_origin + " " + own_origin,
           "%s://evil.example %s" % (parts.scheme, own_origin))
for origin in foreign:
    sock, code = handshake(origin)
    if code == 101:
        failures.append("a handshake with Origin %r was accepted" % origin)
    sock.close()

sock, code = handshake(own_origin)
if code != 101:
    failures.append("the view's own page was refused (%d)" % code)
else:
    try:
        check_rfb(WebSocketStream(sock), "through the web server")
    except (EOFError, OSError) as e:
        failures.append("through the web server: %s" % e)
sock.close()

try:
    sock = socket.create_connection(("127.0.0.1", vnc_port), timeout=10)
    check_rfb(PlainStream(sock), "the VNC port")
    sock.close()
except (EOFError, OSError) as e:
    failures.append("the VNC port: %s" % e)

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
