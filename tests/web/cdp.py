"""Headless Chromium driven through its DevTools protocol, with the standard
library only: the browser is started with a fresh profile, and one page is
driven over a WebSocket session (flat sessions on the browser's socket)."""
import base64
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import tempfile
import time
import urllib.parse


class WebSocket:
    def __init__(self, url, timeout):
        parts = urllib.parse.urlparse(url)
        self.sock = socket.create_connection((parts.hostname, parts.port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        request = (f"GET {parts.path} HTTP/1.1\r\nHost: {parts.hostname}:{parts.port}\r\n"
                   f"Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                   "Sec-WebSocket-Version: 13\r\n\r\n")
        self.sock.sendall(request.encode())
        response = b""
        while b"\r\n\r\n" not in response:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ConnectionError("the browser closed the socket during the handshake")
            response += chunk
        head, self.buffer = response.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise ConnectionError(head.decode(errors="replace"))

    def send(self, text):
        data = text.encode()
        header = bytes([0x81])
        if len(data) < 126:
            header += bytes([0x80 | len(data)])
        elif len(data) < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", len(data))
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", len(data))
        mask = os.urandom(4)
        self.sock.sendall(header + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise ConnectionError("the browser closed the socket")
            self.buffer += chunk
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def receive(self):
        message = b""
        while True:
            first, second = self._read(2)
            length = second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._read(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._read(8))[0]
            payload = self._read(length)
            opcode = first & 0x0F
            if opcode == 8:
                raise ConnectionError("the browser closed the session")
            if opcode in (9, 10):
                continue
            message += payload
            if first & 0x80:
                return message.decode()


class Browser:
    """One headless Chromium with one page. A browser that `throttles` treats
    hidden pages as a browser does for its player (their timers slowed);
    otherwise every page runs as if it were in front."""

    def __init__(self, timeout=60, throttles=False):
        self.timeout = timeout
        self.profile = tempfile.mkdtemp(prefix="bomp-chromium-")
        flags = ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--remote-debugging-port=0", f"--user-data-dir={self.profile}", "about:blank"]
        if not throttles:
            flags[-1:-1] = ["--disable-renderer-backgrounding", "--disable-background-timer-throttling",
                            "--disable-backgrounding-occluded-windows"]
        if os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")
        self.log_path = os.path.join(self.profile, "chromium.log")
        with open(self.log_path, "w") as log:
            self.process = subprocess.Popen([shutil.which("chromium") or "chromium"] + flags,
                                            stdout=subprocess.DEVNULL, stderr=log)
        url = None
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and self.process.poll() is None:
            with open(self.log_path) as log:
                m = re.search(r"DevTools listening on (ws://\S+)", log.read())
            if m:
                url = m.group(1)
                break
            time.sleep(0.05)
        if not url:
            self.close()
            raise RuntimeError("chromium did not start")
        self.ws = WebSocket(url, timeout)
        self.next_id = 0
        self.events = []
        self.session = self.new_tab()

    def new_tab(self, url="about:blank"):
        """Another tab of the browser: its session, which `session` may be set
        to for the calls that drive a page."""
        target = self.call("Target.createTarget", {"url": url})["targetId"]
        session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        self.call("Page.enable", session=session)
        self.call("Runtime.enable", session=session)
        return session

    def attached(self, kind, timeout=None):
        """The session of the first target of `kind` ("iframe", ...) attached
        to the page (after Target.setAutoAttach with flat sessions)."""
        deadline = time.monotonic() + (timeout or self.timeout)
        while time.monotonic() < deadline:
            for event in self.events:
                if (event.get("method") == "Target.attachedToTarget" and
                        event["params"]["targetInfo"]["type"] == kind):
                    return event["params"]["sessionId"]
            self.page("Runtime.evaluate", {"expression": "0"})  # takes in the events sent meanwhile
            time.sleep(0.1)
        raise TimeoutError(f"no {kind} attached within the time allowed")

    def call(self, method, params=None, session=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.ws.send(json.dumps(message))
        while True:
            reply = json.loads(self.ws.receive())
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            self.events.append(reply)

    def page(self, method, params=None):
        return self.call(method, params, self.session)

    def evaluate(self, expression, await_promise=True):
        result = self.page("Runtime.evaluate", {"expression": expression, "awaitPromise": await_promise,
                                                "returnByValue": True})
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def open(self, url):
        self.page("Page.navigate", {"url": url})

    def wait_for(self, expression, timeout=None, poll=0.1):
        """Polls `expression` until it is truthy; its value."""
        deadline = time.monotonic() + (timeout or self.timeout)
        while time.monotonic() < deadline:
            try:
                value = self.evaluate(expression)
            except RuntimeError:
                value = None
            if value:
                return value
            time.sleep(poll)
        raise TimeoutError(f"not true within the time allowed: {expression}")

    def key(self, key, code, vk, text="", modifiers=0, up=True):
        """A key pressed (and released) as the keyboard gives it."""
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": vk, "modifiers": modifiers}
        if text:
            down["text"] = text
        self.page("Input.dispatchKeyEvent", down)
        if up:
            self.page("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code,
                                                 "windowsVirtualKeyCode": vk, "modifiers": modifiers})

    def console(self):
        """The page's console messages so far."""
        out = []
        for event in self.events:
            if event.get("method") == "Runtime.consoleAPICalled":
                out.append(" ".join(str(a.get("value", a.get("description", ""))) for a in event["params"]["args"]))
        return out

    def close(self):
        if hasattr(self, "ws"):
            self.ws.sock.close()
        try:
            self.process.terminate()
            self.process.wait(timeout=10)
        except Exception:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
