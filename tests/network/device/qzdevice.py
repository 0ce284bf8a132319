#!/usr/bin/python3
"""A networked measurement device for the tests of the library, written from the protocols alone.

It answers the UDP discovery on port 44515, serves the system query on port 3580 and the configuration web service
over HTTPS on port 443, and advertises itself by mDNS. One JSON argument describes it. Every HTTPS request that it
receives is written to the log as one line of JSON, with the multipart submission read by Python's own parser.
It prints "ready" once it listens, and runs until it is ended.
"""

import http.server
import json
import socket
import ssl
import struct
import sys
import threading
import time
import urllib.parse
from email import policy
from email.parser import BytesParser

config = json.loads(sys.argv[1])
behaviour = config.get("behaviour", "good")  # good, silent, slow, cut, nonsense
log_lock = threading.Lock()


def log(entry):
    if "log" not in config:
        return
    with log_lock, open(config["log"], "a", encoding="utf-8") as out:
        out.write(json.dumps(entry) + "\n")


def address_number(text):
    return struct.unpack("!I", socket.inet_aton(text))[0] if text else 0


def discovery_reply():
    packet = bytearray(184)
    packet[0:3] = b"ED\x08"
    packet[5] = 2
    struct.pack_into("!H", packet, 6, config.get("code", 29582))
    struct.pack_into("!I", packet, 10, config.get("sleeve", 0))
    name = config.get("product_name", "Lumio-N4").encode()[:32]
    packet[28:28 + len(name)] = name
    host = config.get("hostname", "").encode()[:32]
    packet[60:60 + len(host)] = host
    struct.pack_into("!I", packet, 146, config.get("product", 0x7301))
    struct.pack_into("!I", packet, 158, address_number(config.get("reply_ethernet", config["address"])))
    struct.pack_into("!I", packet, 174, address_number(config.get("wireless", "")))
    struct.pack_into("!I", packet, 178, config.get("serial", 0))
    packet[182:184] = b"QZ"
    return bytes(packet)


def discovery_socket():
    udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    udp.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    udp.bind(("0.0.0.0", 44515))
    return udp


def serve_discovery(udp):
    while True:
        data, sender = udp.recvfrom(2048)
        if len(data) != 184 or data[0:3] != b"ED\x01" or data[5] != 2 or data[182:184] != b"QZ":
            continue
        log({"udp": "request", "target": list(data[158:162])})
        if behaviour == "silent":
            continue
        if behaviour == "slow":
            time.sleep(config.get("delay", 5))
        if behaviour == "nonsense":
            udp.sendto(discovery_reply() + b"trailing", sender)
            udp.sendto(b"ED\x08" + bytes(181), sender)
            continue
        if behaviour == "cut":
            udp.sendto(discovery_reply()[:100], sender)
            continue
        udp.sendto(discovery_reply(), sender)


def property_xml(tag, kind, value):
    return '<Property tag="%X" type="%X">%s</Property>' % (tag, kind, value)


def bravl_reply():
    device = [property_xml(0x103A000, 3, 4), property_xml(0x103C000, 6, config.get("device_class", "Zentri Device")),
              property_xml(0x1005000, 3, config.get("product", 0x7301)),
              property_xml(0x1006000, 6, config.get("product_name", "Lumio-N4")),
              property_xml(0x1007000, 6, "%X" % config.get("serial", 0)),
              property_xml(0x1033000, 6, config.get("mac", "00:80:2f:00:00:01")),
              property_xml(0x101F000, 6, config.get("hostname", "")),
              property_xml(0x2000000, 6, config.get("instance", ""))]
    if not config.get("no_interface_identifier"):
        device.append(property_xml(0xD12A000, 6, "eth0"))
    ethernet = [property_xml(0x103A000, 3, 5), property_xml(0x101D000, 6, "eth0"),
                property_xml(0xD107000, 6, config["address"]), property_xml(0xD104000, 6, "00:80:2f:00:00:01"),
                property_xml(0xD12C000, 3, 1)]
    bags = ["<PropertyBag>" + "".join(device) + "</PropertyBag>", "<PropertyBag>" + "".join(ethernet) + "</PropertyBag>"]
    if config.get("wireless"):
        wireless = [property_xml(0x103A000, 3, 5), property_xml(0x101D000, 6, "wlan0"),
                    property_xml(0xD107000, 6, config["wireless"])]
        # A null MAC leaves the property out.
        if config.get("wireless_mac", "00:80:2f:00:00:02") is not None:
            wireless.append(property_xml(0xD104000, 6, config.get("wireless_mac", "00:80:2f:00:00:02")))
        wireless.append(property_xml(0xD12C000, 3, 2))
        bags.append("<PropertyBag>" + "".join(wireless) + "</PropertyBag>")
    text = '<?xml version="1.0" encoding="UTF-16"?><QZBravl_Results version="00010001" hr="0"><PropertyBags>'
    text += "".join(bags) + "</PropertyBags></QZBravl_Results>"
    return text.encode("utf-16")


def read_parts(message):
    """The fields and files of a multipart message, nested ones included, as Python's parser reads them."""
    parts = []
    for part in message.iter_parts():
        name = part.get_param("name", header="content-disposition")
        if part.is_multipart():
            for inner in part.iter_parts():
                parts.append({"name": name, "filename": inner.get_filename(),
                              "content": inner.get_payload(decode=True).decode("latin-1")})
        else:
            parts.append({"name": name, "filename": part.get_filename(),
                          "content": part.get_payload(decode=True).decode("latin-1")})
    return parts


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *arguments):
        pass

    def body(self):
        length = int(self.headers.get("Content-Length", 0))
        return self.rfile.read(length) if length else b""

    def answer(self, payload, status=200):
        if behaviour == "slow":
            time.sleep(config.get("delay", 5))
        if behaviour == "nonsense":
            payload = b"\x00\x01 this is no reply \xff"
        self.send_response(status)
        self.send_header("Content-Length", str(len(payload)))
        self.end_headers()
        if behaviour == "cut":
            self.wfile.write(payload[: len(payload) // 2])
            self.wfile.flush()
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        self.wfile.write(payload)

    def do_POST(self):
        body = self.body()
        if self.server.server_port == 3580:
            log({"bravl": "query"})
            if behaviour == "silent":
                time.sleep(3600)
            time.sleep(config.get("bravl_delay", 0))
            # Spaces after the document, in its own encoding, to make the reply as long as asked.
            self.answer(bravl_reply() + " ".encode("utf-16-le") * config.get("bravl_pad", 0))
            return
        self.web_service("POST", body)

    def do_GET(self):
        self.web_service("GET", b"")

    def web_service(self, method, body):
        url = urllib.parse.urlsplit(self.path)
        entry = {"method": method, "path": url.path, "query": urllib.parse.parse_qs(url.query),
                 "headers": {key.lower(): value for key, value in self.headers.items()},
                 "body": body.decode("latin-1")}
        content_type = self.headers.get("Content-Type", "")
        if content_type.startswith("multipart/"):
            message = BytesParser(policy=policy.HTTP).parsebytes(
                b"Content-Type: " + content_type.encode() + b"\r\n\r\n" + body)
            entry["parts"] = read_parts(message)
        log(entry)
        # Holds the web service alone, while discovery and the system query answer at once.
        time.sleep(config.get("web_delay", 0))
        operation = url.path.rsplit("/", 1)[-1]
        replies = config.get("replies", {})
        if operation in replies:
            reply = replies[operation].encode("latin-1")
        elif operation == "configuration-query":
            reply = config.get("ini", "[device]\nname = \"device\"\n").encode("latin-1")
            # A long comment before the text, so that the reply comes in many pieces.
            reply = b";" + b"x" * config.get("pad_reply", 0) + b"\n" + reply
        else:
            reply = b"[status]\ncode = 0\n"
        self.answer(reply, config.get("http_status", 200))


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def web_service_server():
    server = Server(("0.0.0.0", 443), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(config["certificate"], config["key"])
    server.socket = context.wrap_socket(server.socket, server_side=True)
    return server


def advertise():
    from zeroconf import IPVersion, ServiceInfo, Zeroconf
    instance = config["instance"]
    properties = {"DevClass": config.get("device_class", "Zentri Device"), "ProdId": "%X" % config.get("product", 0x7301),
                  "ProdName": config.get("product_name", "Lumio-N4"), "SerialNo": "%X" % config.get("serial", 0),
                  "MAC": config.get("mac", "00:80:2f:00:00:01"), "Hostname": config.get("hostname", "")}
    properties.update(config.get("txt", {}))
    info = ServiceInfo("_qz._tcp.local.", instance + "._qz._tcp.local.", addresses=[socket.inet_aton(config["address"])],
                       port=443, properties=properties, server=config.get("hostname", "qzdevice") + ".local.")
    zeroconf = Zeroconf(interfaces=[config["address"]], ip_version=IPVersion.V4Only)
    zeroconf.register_service(info, allow_name_change=False)
    return zeroconf


def main():
    # Everything listens before "ready" goes out.
    threading.Thread(target=serve_discovery, args=(discovery_socket(),), daemon=True).start()
    servers = [Server(("0.0.0.0", 3580), Handler)]
    if "certificate" in config:
        servers.append(web_service_server())
    for server in servers:
        threading.Thread(target=server.serve_forever, daemon=True).start()
    advertiser = advertise() if config.get("instance") else None
    print("ready", flush=True)
    threading.Event().wait()
    del advertiser


main()
