"""Drives the operator page in headless Chromium over the DevTools pipe.

usage: page_check.py PORT [--user NAME --password WORD [--in-url]] [--tsref N --pid N]
                          [--service TEXT] [--level-before N] [--level-set N]
Opens the page, waits for a controller row (by default output 5, PID 101, as the web tests'
stand-in has it) to be listed with its level, sets a new level through the page's own form,
waits for the page to show it read back, and reads it once more through the JSON API.
With a user, the browser answers the server's challenge itself and every request must carry
Digest credentials; with --in-url the page is opened as http://NAME:WORD@127.0.0.1:PORT/, as
kiosks and wall displays are set up, and the browser takes the credentials from there. Prints one verdict line; exits 0 on success."""
import argparse
import base64
import fcntl
import http.client
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

CHROMIUM_FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--remote-debugging-pipe"]
DEADLINE_S = 40


def browser_binary():
    # Debian's launcher script uses descriptors of its own; the browser itself keeps 3 and 4.
    real = "/usr/lib/chromium/chromium"
    return real if os.access(real, os.X_OK) else shutil.which("chromium")


class DevTools:
    def __init__(self, profile):
        read_cmd, write_cmd = os.pipe()    # we write commands, Chromium reads fd 3
        read_evt, write_evt = os.pipe()    # Chromium writes events to fd 4
        # Move the child's ends above 4, so that placing them on 3 and 4 can't clobber either.
        read_cmd, write_evt = [self._move_high(fd) for fd in (read_cmd, write_evt)]
        # The shell puts the pipe ends on the descriptors the DevTools pipe expects.
        command = " ".join([browser_binary()] + CHROMIUM_FLAGS +
                           ["'--user-data-dir=%s'" % profile, "about:blank",
                            "3<&%d 4>&%d" % (read_cmd, write_evt)])
        self.proc = subprocess.Popen(["bash", "-c", "exec " + command], pass_fds=(read_cmd, write_evt),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(read_cmd)
        os.close(write_evt)
        self.out = os.fdopen(write_cmd, "wb", buffering=0)
        self.inp = os.fdopen(read_evt, "rb", buffering=0)
        self.pending = b""
        self.next_id = 0
        self.session = None
        self.credentials = None        # (user, password) given to every auth challenge
        self.authorizations = []       # the Authorization headers the browser sent

    @staticmethod
    def _move_high(fd):
        high = fcntl.fcntl(fd, fcntl.F_DUPFD, 10)
        os.close(fd)
        return high

    def _read_message(self):
        while b"\0" not in self.pending:
            chunk = self.inp.read(65536)
            if not chunk:
                raise RuntimeError("chromium closed the pipe")
            self.pending += chunk
        message, self.pending = self.pending.split(b"\0", 1)
        message = json.loads(message)
        if "method" in message:
            self._on_event(message)
        return message

    def _send(self, method, params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if self.session and not method.startswith("Target."):
            message["sessionId"] = self.session
        self.out.write(json.dumps(message).encode() + b"\0")
        return self.next_id

    def _on_event(self, event):
        method, params = event["method"], event.get("params", {})
        if method == "Fetch.requestPaused":
            self._send("Fetch.continueRequest", {"requestId": params["requestId"]})
        elif method == "Fetch.authRequired":
            user, password = self.credentials
            self._send("Fetch.continueWithAuth", {"requestId": params["requestId"], "authChallengeResponse": {
                "response": "ProvideCredentials", "username": user, "password": password}})
        elif method == "Network.requestWillBeSentExtraInfo":
            for name, value in params.get("headers", {}).items():
                if name.lower() == "authorization":
                    self.authorizations.append(value)

    def call(self, method, **params):
        wanted = self._send(method, params)
        for _ in range(10000):
            reply = self._read_message()
            if reply.get("id") == wanted:
                if "error" in reply:
                    raise RuntimeError(method + ": " + json.dumps(reply["error"]))
                return reply["result"]
        raise RuntimeError("no reply to " + method)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, awaitPromise=True, returnByValue=True)
        return result["result"].get("value")

    def wait_for(self, expression, what):
        end = time.monotonic() + DEADLINE_S
        while time.monotonic() < end:
            if self.evaluate(expression):
                return
            time.sleep(0.1)
        raise RuntimeError("timed out waiting for " + what)

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def api_level(options):
    conn = http.client.HTTPConnection("127.0.0.1", options.port, timeout=5)
    headers = {}
    if options.user:
        token = base64.b64encode(("%s:%s" % (options.user, options.password)).encode()).decode()
        headers["Authorization"] = "Basic " + token
    conn.request("GET", "/json.htm?command=getAudioLevel&TSRef=%d&PID=%d" % (options.tsref, options.pid),
                 headers=headers)
    return json.loads(conn.getresponse().read())["level"]


def parse_options():
    parser = argparse.ArgumentParser()
    parser.add_argument("port", type=int)
    parser.add_argument("--user")
    parser.add_argument("--password", default="")
    parser.add_argument("--in-url", action="store_true")
    parser.add_argument("--tsref", type=int, default=5)
    parser.add_argument("--pid", type=int, default=101)
    parser.add_argument("--service", default="News <b>24</b>")
    parser.add_argument("--level-before", type=int, default=0)
    parser.add_argument("--level-set", type=int, default=-9)
    return parser.parse_args()


def main():
    options = parse_options()
    profile = tempfile.mkdtemp(prefix="marlevo-chromium-")
    browser = DevTools(profile)
    try:
        target = browser.call("Target.createTarget", url="about:blank")["targetId"]
        browser.session = browser.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        address = "127.0.0.1:%d/" % options.port
        if options.user:
            browser.call("Network.enable")
        if options.user and not options.in_url:
            browser.credentials = (options.user, options.password)
            browser.call("Fetch.enable", handleAuthRequests=True, patterns=[{"urlPattern": "*"}])
        if options.in_url:
            address = "%s:%s@%s" % (options.user, options.password, address)
        browser.call("Page.navigate", url="http://" + address)
        browser.wait_for("document.body && document.body.dataset.loaded === 'yes'", "the controller list")
        row = "document.querySelector('tr[data-tsref=\"%d\"][data-pid=\"%d\"]')" % (options.tsref, options.pid)
        browser.wait_for(row + " && " + row + ".querySelector('td.level').textContent === '%d'" % options.level_before,
                         "the controller row with its level")
        service = browser.evaluate(row + ".querySelector('td.service').textContent")
        version = browser.evaluate("document.getElementById('version').textContent")
        browser.evaluate("(() => { const r = " + row + "; r.querySelector('input').value = '%d';"
                         " r.querySelector('button').click(); return true; })()" % options.level_set)
        browser.wait_for(row + ".querySelector('td.level').textContent === '%d'" % options.level_set,
                         "the level read back")
        level = api_level(options)
        digest_only = all(value.startswith("Digest ") for value in browser.authorizations)
        # Credentials in the URL are the browser's to send in the scheme it picks; the server
        # checks them either way.
        signed = not options.user or (browser.authorizations and (digest_only or options.in_url))
        state = browser.evaluate("document.getElementById('state').textContent")
        if state.startswith("The server did not answer"):
            signed = False
        ok = level == options.level_set and service == options.service and version.startswith("2.1.18.1") and signed
        print("page service=%r version=%r level=%d signed_requests=%d state=%r ok=%s" % (
            service, version, level, len(browser.authorizations), state, ok))
        return 0 if ok else 1
    except Exception as error:  # the verdict line carries the reason and what the page shows
        try:
            state = browser.evaluate("document.getElementById('state').textContent")
        except Exception:
            state = "(unreadable)"
        print("page failed: %s; page state %r; authorizations %d" % (error, state, len(browser.authorizations)))
        return 1
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
