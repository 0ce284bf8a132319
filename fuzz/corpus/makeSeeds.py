#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora: a few real inputs of each reader, in the forms that the sample products, the
tests' peers and the library's own writers give them. Run it from anywhere; it replaces the seeds beside it."""
import pathlib
import shutil
import struct

here = pathlib.Path(__file__).resolve().parent


def seeds(name, inputs):
    folder = here / name
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir()
    for index, data in enumerate(inputs):
        (folder / ("seed%d" % index)).write_bytes(data if isinstance(data, bytes) else data.encode())


# The object stream: big-endian numbers, strings as a 32-bit count and their units.
def text(value):
    data = value.encode()
    return struct.pack(">I", len(data)) + data


def wide(value):
    data = value.encode("utf-16-be")
    return struct.pack(">I", len(data) // 2) + data


def guid(data1, data2, data3, data4):
    return struct.pack(">IHH", data1, data2, data3) + bytes(data4)


def status(code, component=None, file="", line=0, items=()):
    data = text("nQZWELM100::tStatus2") + struct.pack(">i", code)
    if component is None:
        return data + b"\0"
    data += b"\1" + text(component) + text(file) + struct.pack(">I", line)
    if not items:
        return data + b"\0"
    data += b"\1" + struct.pack(">I", len(items))
    for item_id, item in items:
        data += struct.pack(">i", item_id) + item
    return data


u32_item = text("nQZWELM100::tIntrinsicTypeReportable<u32>") + struct.pack(">III", 2, 7, 4294967295)
text_item = text("nQZWELM100::tIntrinsicTypeReportable<std::u16string>") + struct.pack(">I", 1) + wide("Dev1/ai0")
guid_item = text("nQZWELM100::tGUIDReportable") + guid(0xFD0CEC60, 0x8263, 0x383F, [0xD0, 0xAF, 0xC3, 0x36, 0x97, 0x15, 0x49, 0x9C])
enum_item = text("nQZWELM100::tEnumPropertyReportable") + struct.pack(">IIii", 10692, 2, 1, -1)
statuses = [status(-50150), status(-223808, "tDeviceConfiguration", "qzorvexu", 705),
            status(-200069, "tKSVSwitch", "qzSwitch", 120, [(1, u32_item), (2, text_item), (3, guid_item), (4, enum_item)])]

# What to read, then the stream: a status read value by value, and a bare string and GUID.
seeds("objectStream", [bytes([13, 13, 6, 3, 0, 0, 7, 3, 7, 6, 13, 7, 6, 0, 1]) + statuses[2],
                       bytes([8, 1, 12, 0, 2, 4, 6, 8, 10]) + wide("Dev1") + guid(1, 2, 3, range(8)) + text("x") +
                       bytes(range(24))])


# The remote client reads integers from the end: the length of the reply (0), the code, which of its forms, whether the
# transport failed, and the operation.
def listener_reply(reply, status_bytes, code, operation):
    return reply + status_bytes + struct.pack("<H", len(reply)) + struct.pack("<i", code)[::-1] + bytes([1, 1, operation])


seeds("remoteStatus", [listener_reply(b"", statuses[0], -50150, 0), listener_reply(b"", statuses[1], -223808, 2),
                       listener_reply(b"", statuses[2], -200069, 3), listener_reply(struct.pack("<I", 77), b"", 0, 1)])

block = text("nQZORVEX100::tPLOVParamBlock") + guid(0x7379266B, 0x4818, 0x4229, [0xB9, 0xA1, 0xE2, 0x08, 0xB8, 0xF3, 0x66, 0xAD])
seeds("paramBlock", [block + struct.pack(">iI", 5, 6) + struct.pack(">6I", 0xFD0CEC60, 0x383F8263, 0x36C3AFD0, 0x9C491597, 4, 1),
                     block + struct.pack(">iI", 7, 0), block + struct.pack(">iI", 7, 9)])

# Discovery replies as the tests' device sends them.
def discovery(product, name, host, ethernet, wireless, serial, code=29582):
    packet = bytearray(184)
    packet[0:3] = b"ED\x08"
    packet[5] = 2
    struct.pack_into("!H", packet, 6, code)
    struct.pack_into("!I", packet, 10, 0x1234)
    packet[28:28 + len(name)] = name
    packet[60:60 + len(host)] = host
    struct.pack_into("!I", packet, 146, product)
    struct.pack_into("!I", packet, 158, ethernet)
    struct.pack_into("!I", packet, 174, wireless)
    struct.pack_into("!I", packet, 178, serial)
    packet[182:184] = b"QZ"
    return bytes(packet)


seeds("discoveryReply", [discovery(0x7301, b"Lumio-N4", b"lumio", 0x0A000002, 0, 0x1F),
                         discovery(0x7301, b"Lumio-N4" * 4, b"h" * 32, 0, 0x0A000003, 7, code=1)])


def prop(tag, kind, value):
    return '<Property tag="%X" type="%X">%s</Property>' % (tag, kind, value)


device = [prop(0x103A000, 3, 4), prop(0x103C000, 6, "Zentri Device"), prop(0x1005000, 3, 0x7301),
          prop(0x1006000, 6, "Lumio-N4"), prop(0x1007000, 6, "1F"), prop(0x1033000, 6, "00:80:2f:00:00:01"),
          prop(0x101F000, 6, "lumio"), prop(0x2000000, 6, "Lumio-N4 1F"), prop(0xD12A000, 6, "eth0")]
ethernet = [prop(0x103A000, 3, 5), prop(0x101D000, 6, "eth0"), prop(0xD107000, 6, "10.0.0.2"),
            prop(0xD104000, 6, "00:80:2f:00:00:01"), prop(0xD12C000, 3, 1)]
reply = ('<?xml version="1.0" encoding="UTF-16"?><QZBravl_Results version="00010001" hr="0"><PropertyBags>'
         "<PropertyBag>" + "".join(device) + "</PropertyBag><PropertyBag>" + "".join(ethernet) +
         "</PropertyBag></PropertyBags></QZBravl_Results>")
seeds("bravlXML", [reply.encode("utf-16"), '<QZBravl_Results version="00010001" hr="0"/>'.encode("utf-16")])


def txt(*items):
    return b"".join(bytes([len(item)]) + item for item in items)


seeds("txtRecord", [txt(b"SerialNo=1F", b"ProductName=Lumio-N4", b"Hostname=lumio", b"QZPort=3580", b"flag", b"empty="),
                    txt("Name=Pr\u00fcfstand".encode(), b"SerialNo=1FFFFFFFF")])


# Data sheets: 64 bits of basic data, then templates, as the tests build them.
def data_sheet(templates):
    bits = [0] * 64

    def put(value, count):
        bits.extend((value >> i) & 1 if i < 32 else 0 for i in range(count))

    sizes = {36: 121, 41: 17, 24: 123, 29: 122, 35: 237}
    for template in templates:
        put(0, 2)
        put(template, 8)
        put(0, sizes[template] - 8)
    put(3, 2)
    return bytes(sum(bit << i for i, bit in enumerate(bits[at:at + 8])) for at in range(0, len(bits), 8))


seeds("tedsStream", [data_sheet([41, 36, 24]), data_sheet([29, 36]), data_sheet([35]), bytes([1, 2, 3])])

seeds("storeURL", [url.encode("utf-16-le") for url in
                   ["", "localhost", "127.0.0.1", "10.0.0.7", "10.0.0.7:44520", "10.0.0.7::RT::rig_1",
                    "KSVOFFLINESTORAGE=/tmp/rig.db", "host::RT::a:b"]])
seeds("versionText", ["9.5.0f1", "9.5.0b2|1.0.0a5120", "9.5.0f1p3", "2.1.0f0|9.0", "9.5.0x1"])
seeds("textConversion", ["Lumio-N4", "Pr\u00fcfstand \u6e2c\u5b9a".encode(), b"\x93\xfa\x96\x7b\x8c\xea",
                         b"\xed\xa0\x80\xc3\x28", "caf\u00e9".encode("cp1252")])
seeds("iniText", ["[DEVICE]\nkAttributeIDDevTCPIPHostname = \"lumio\"\nkAttributeIDDevProductNum = 29441\n\n",
                  "; a rig\n[Fuzz]\nValue = \"a\\tb\\\"c\"\nValue = 2\n[fuzz]\nempty =\n",
                  "  spaced value  \n[S]\r\nk=\"\\x41\\x7e\"\r\n"])

# Catalogue files beside the base classes: the compatibility file, and the first sample products.
catalogue = here.parents[1] / "drivers/catalogue"
samples = (catalogue / "samples.toml").read_text()
cut = samples.rfind("\n[[class]]", 0, 8000)
seeds("catalogueFile", [(catalogue / "legacy.toml").read_text(), samples[:cut + 1]])


# The hosts' messages, in the protocol's own encoding: the first byte names the message.
def varint(number):
    out = b""
    while True:
        low = number & 0x7F
        number >>= 7
        if number:
            out += bytes([low | 0x80])
        else:
            return out + bytes([low])


def field(number, value):
    if isinstance(value, int):
        return varint(number << 3) + varint(value)
    return varint(number << 3 | 2) + varint(len(value)) + value


device_id = bytes(range(16))
class_id = bytes.fromhex("60EC0CFD6382 3F38D0AFC3369715499C".replace(" ", ""))
created = field(1, device_id) + field(2, class_id) + field(3, 4)
writes = [field(1, device_id) + field(2, 0x5AC00011) + field(3, struct.pack("<i", 1)),
          field(1, device_id) + field(2, 0xB8C00001) + field(3, "Dev1".encode("utf-16-le")),
          field(1, device_id) + field(2, 0xE2C08002) + field(3, struct.pack("<I", 2) + "ai".encode("utf-16-le")),
          field(1, device_id) + field(2, 0xEEC00003) + field(3, class_id + device_id)]
commit = field(1, 7) + field(2, created) + b"".join(field(3, write) for write in writes)
deleted = field(1, 8) + field(4, field(1, device_id) + field(2, class_id))
step = field(1, 1) + field(2, device_id) + field(4, 0x5AC00011) + field(5, struct.pack("<i", 1)) + field(7, 7)
seeds("remoteChanges", [b"\0" + commit, b"\1" + field(1, commit) + field(1, deleted),
                        b"\2" + field(1, commit) + field(2, field(1, field(1, 0x58C00010) + field(2, b"\1\0\0\0") +
                                                                      field(3, 7))),
                        b"\3" + field(1, 0) + field(3, commit), b"\4" + field(4, step) + field(4, field(1, 5) +
                                                                                            field(2, device_id))])
