#!/usr/bin/env python3
"""Records the frames between workstations and qxnetd, for the fuzz corpora.

Usage: record_frames.py LISTEN_PORT_FILE DAEMON_PORT OUT_DIR

Listens on 127.0.0.1 (an ephemeral port, written to LISTEN_PORT_FILE) and passes every
connection on to qxnetd at 127.0.0.1:DAEMON_PORT. For connection N it writes
  OUT_DIR/requests-N   the workstation's frames after its Hello, as sent (daemon_requests_fuzz)
  OUT_DIR/reply-N-K    reply K: the call's index in the list of calls (u16) and the reply's
                       payload (client_replies_fuzz)
Ends when SIGTERM arrives.
"""
import os
import signal
import socket
import struct
import sys
import threading


def read_frame(sock):
    head = b""
    while len(head) < 4:
        chunk = sock.recv(4 - len(head))
        if not chunk:
            return None
        head += chunk
    (length,) = struct.unpack("<I", head)
    body = b""
    while len(body) < length:
        chunk = sock.recv(length - len(body))
        if not chunk:
            return None
        body += chunk
    return body


def frame(payload):
    return struct.pack("<I", len(payload)) + payload


def serve(number, client, daemon_port, out_dir):
    daemon = socket.create_connection(("127.0.0.1", daemon_port))
    requests = []
    replies = 0
    try:
        while True:
            request = read_frame(client)
            if request is None:
                break
            daemon.sendall(frame(request))
            reply = read_frame(daemon)
            if reply is None:
                break
            client.sendall(frame(reply))
            (op,) = struct.unpack("<H", request[:2]) if len(request) >= 2 else (0,)
            if op == 0:  # Hello: the harness sends its own
                continue
            requests.append(frame(request))
            with open(os.path.join(out_dir, f"reply-{number}-{replies}"), "wb") as f:
                f.write(struct.pack("<H", op - 1) + reply)
            replies += 1
    finally:
        if requests:
            with open(os.path.join(out_dir, f"requests-{number}"), "wb") as f:
                f.write(b"".join(requests))
        client.close()
        daemon.close()


def main():
    port_file, daemon_port, out_dir = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    with open(port_file + ".tmp", "w") as f:
        f.write(str(listener.getsockname()[1]))
    os.rename(port_file + ".tmp", port_file)
    number = 0
    while True:
        client, _ = listener.accept()
        threading.Thread(target=serve, args=(number, client, daemon_port, out_dir),
                         daemon=True).start()
        number += 1


if __name__ == "__main__":
    main()
