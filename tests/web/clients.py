"""Python http.client and raw-socket clients for the web server tests.

usage: clients.py pipelined PORT | one-request PORT | slow PORT DELAY_S | slow-timeout PORT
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


def one_request(port):
    # Whatever follows a request on its connection is never read as a request of its
    # own: a GET's announced body that looks like a request, bytes past a POST's
    # length, a second request asked for with HTTP/1.1. Each connection gets one
    # HTTP/1.0 answer and is closed.
    inner = b"GET /json.htm?command=getAudioLevel&TSRef=5&PID=101 HTTP/1.0\r\n\r\n"
    cases = {
        "get-body": b"GET /export.xls HTTP/1.1\r\nHost: x\r\nContent-Length: %d\r\n\r\n" % len(inner)
                    + inner + b"GET /index.html HTTP/1.1\r\nHost: x\r\n\r\n",
        "post-beyond-length": b"POST /export.xls HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc" + inner,
        "http11": b"GET /export.xls HTTP/1.1\r\nHost: x\r\n\r\n",
    }
    ok = True
    for name, request in cases.items():
        with socket.create_connection(("127.0.0.1", port), timeout=5) as s:
            s.sendall(request)
            data = b""
            while True:
                chunk = s.recv(4096)  # times out, and fails, unless the server closes
                if not chunk:
                    break
                data += chunk
        good = (data.startswith(b"HTTP/1.0 200 OK\r\n") and data.count(b"HTTP/1.") == 1 and
                b"\r\n\r\nOutput ID\t" in data and b"Connection:" not in data)
        print("%s answers=%d ok=%s" % (name, data.count(b"HTTP/1."), good))
        ok = ok and good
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
    elif kind == "one-request":
        ok = one_request(port)
    elif kind == "slow":
        ok = slow(port, float(sys.argv[3]))
    else:
        ok = slow_timeout(port)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
