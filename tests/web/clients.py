"""Python http.client and raw-socket clients for the web server tests.

usage: clients.py pipelined PORT | keep-alive PORT | slow PORT DELAY_S | slow-timeout PORT
Prints one verdict line; exits 0 when the server behaved."""
import http.client
import socket
import sys
import time


def pipelined(port):
    # Two requests in one write: HTTP/1.0 answers the first and closes.
    with socket.create_connection(("127.0.0.1", port), timeout=5) as s:
        s.sendall(b"GET /export.xls HTTP/1.0\r\n\r\nGET /index.html HTTP/1.0\r\n\r\n")
        data = b""
        while True:
            chunk = s.recv(4096)
            if not chunk:
                break
            data += chunk
    answers = data.count(b"HTTP/1.0 ")
    ok = answers == 1 and b"\r\n\r\nOutput ID\t" in data and b"keep-alive" not in data
    print("pipelined answers=%d ok=%s" % (answers, ok))
    return ok


def read_answer(sock, pending):
    """One answer off the connection: (status line, headers, body, bytes left over)."""
    while b"\r\n\r\n" not in pending:
        chunk = sock.recv(4096)
        if not chunk:
            raise RuntimeError("closed before an answer")
        pending += chunk
    head, rest = pending.split(b"\r\n\r\n", 1)
    lines = head.decode("latin-1").split("\r\n")
    headers = dict(line.split(": ", 1) for line in lines[1:])
    length = int(headers["Content-Length"])
    while len(rest) < length:
        chunk = sock.recv(4096)
        if not chunk:
            raise RuntimeError("closed inside a body")
        rest += chunk
    return lines[0], headers, rest[:length], rest[length:]


def keep_alive(port):
    # HTTP/1.1 keeps the connection: two pipelined requests and a third sent later are
    # answered on it; the one that asks to close is the last.
    with socket.create_connection(("127.0.0.1", port), timeout=5) as s:
        s.sendall(b"GET /index.html HTTP/1.1\r\nHost: x\r\n\r\n"
                  b"GET /json.htm?command=getAudioLevel&TSRef=5&PID=101 HTTP/1.1\r\nHost: x\r\n\r\n")
        first, first_headers, _, pending = read_answer(s, b"")
        second, _, second_body, pending = read_answer(s, pending)
        s.sendall(b"GET /export.xls HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
        third, third_headers, third_body, pending = read_answer(s, pending)
        closed = pending == b"" and s.recv(4096) == b""
    ok = (first == "HTTP/1.0 200 OK" and first_headers.get("Connection") == "keep-alive" and
          second == "HTTP/1.0 200 OK" and b'"level" : 0' in second_body and
          third == "HTTP/1.0 200 OK" and "Connection" not in third_headers and
          third_body.startswith(b"Output ID\t") and closed)
    print("keep-alive answers=%r closed=%s ok=%s" % ((first, second, third), closed, ok))
    return ok


def slow(port, delay):
    # http.client over a socket that sends the request a few bytes at a time.
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    conn.connect()
    request = b"GET /json.htm?command=getAudioLevel&TSRef=5&PID=101 HTTP/1.0\r\nHost: x\r\n\r\n"
    for i in range(0, len(request), 7):
        conn.sock.sendall(request[i:i + 7])
        time.sleep(delay)
    response = http.client.HTTPResponse(conn.sock)
    response.begin()
    body = response.read()
    ok = response.status == 200 and b'"level" : 0' in body
    print("slow status=%d ok=%s" % (response.status, ok))
    return ok


def slow_timeout(port):
    # A client that stops half way is closed by the server without an answer.
    with socket.create_connection(("127.0.0.1", port), timeout=10) as s:
        s.sendall(b"GET /index.html HTTP/1.0\r\nHo")
        start = time.monotonic()
        data = s.recv(4096)
        waited = time.monotonic() - start
    ok = data == b"" and waited < 8
    print("slow-timeout closed=%s waited=%.1f ok=%s" % (data == b"", waited, ok))
    return ok


def main():
    kind, port = sys.argv[1], int(sys.argv[2])
    if kind == "pipelined":
        ok = pipelined(port)
    elif kind == "keep-alive":
        ok = keep_alive(port)
    elif kind == "slow":
        ok = slow(port, float(sys.argv[3]))
    else:
        ok = slow_timeout(port)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
