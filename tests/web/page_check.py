"""Drives the operator page in headless Chromium over the DevTools pipe.

usage: page_check.py PORT
Opens the page, waits for the demo controller (output 5, PID 101) to be listed, sets the
level -9 through the page's own form, waits for the page to show it read back, and reads
it once more through the JSON API. Prints one verdict line; exits 0 on success."""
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
        return json.loads(message)

    def call(self, method, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if self.session and not method.startswith("Target."):
            message["sessionId"] = self.session
        self.out.write(json.dumps(message).encode() + b"\0")
        for _ in range(10000):
            reply = self._read_message()
            if reply.get("id") == self.next_id:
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


def api_level(port):
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
    conn.request("GET", "/json.htm?command=getAudioLevel&TSRef=5&PID=101")
    return json.loads(conn.getresponse().read())["level"]


def main():
    port = int(sys.argv[1])
    profile = tempfile.mkdtemp(prefix="marlevo-chromium-")
    browser = DevTools(profile)
    try:
        target = browser.call("Target.createTarget", url="about:blank")["targetId"]
        browser.session = browser.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        browser.call("Page.navigate", url="http://127.0.0.1:%d/" % port)
        browser.wait_for("document.body && document.body.dataset.loaded === 'yes'", "the controller list")
        row = "document.querySelector('tr[data-tsref=\"5\"][data-pid=\"101\"]')"
        browser.wait_for(row + " && " + row + ".querySelector('td.level').textContent === '0'", "the demo ALC row")
        service = browser.evaluate(row + ".querySelector('td.service').textContent")
        version = browser.evaluate("document.getElementById('version').textContent")
        browser.evaluate("(() => { const r = " + row + "; r.querySelector('input').value = '-9';"
                         " r.querySelector('button').click(); return true; })()")
        browser.wait_for(row + ".querySelector('td.level').textContent === '-9'", "the level read back")
        level = api_level(port)
        ok = level == -9 and service == "News <b>24</b>" and version.startswith("2.1.18.1")
        print("page service=%r version=%r level=%d ok=%s" % (service, version, level, ok))
        return 0 if ok else 1
    except Exception as error:  # the verdict line carries the reason
        print("page failed: %s" % error)
        return 1
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
