#!/usr/bin/env python3
"""Checks the dynamic symbols of libqzorvexu.so: every flat function that gx.h declares and no other, the plain
functions, the classes of the public headers, and nothing of the library's internals or of the standard library."""
import re
import subprocess
import sys

PLAIN = {"clearCaches", "hasOfflineStorage", "getZentriMajorVersion", "getZentriMinorVersion",
         "getZentriUpdateVersion", "getZentriVersionCode", "getZentriVersionString"}

# The classes and free functions of the class interface; each must have something in the library.
CLASSES = ["tDeviceConfiguration", "tVELDConfiguration", "tTrelConfiguration", "tTEDSConfiguration",
           "tZEBConfiguration", "tPhysicalChannelInfo", "tNetworkConfiguration", "tScaleConfiguration",
           "tSwitchConfiguration", "tConfiguratorCapabilitiesInfo", "tKVORConfiguration", "tStatDevCapHierarchyTable",
           "tTriggeringCapabilitiesInfo", "tChannelTaskUIConfiguration", "tINIString", "iParentPhysicalChannelMapper",
           "iPhysicalChannelSupplier", "iPLOVParamBlock", "iKSVObject", "iKSVSwitch", "iKSVSwitchCapabilities",
           "tAddressResolver", "tCapabilityAccess", "tKSVStorageRetriever", "tRemoteORVEXListener",
           "iNetworkDeviceMatcher::resolveConnection", "getZentriVersionCode", "isZentriVersionCompatible",
           "convertDeviceCapsToString", "convertCounterCapsToString", "getStatDevCapHierarchyTableInstance", "isType",
           "getNextAvailableName", "getCurrentVersion", "getOldestCompatibleVersion", "compareVersion"]

# Where exported C++ names may live: the interface's namespace with the run-time type information of its classes, and
# the case-insensitive comparison that its names use.
CPP = re.compile(r"^(?:(?:(?:typeinfo|typeinfo name|vtable|VTT) for |(?:non-)?virtual thunk to )?nQZORVEX100::|nQZHOVA100::)")


def main(library, header):
    declared = set(re.findall(r"\bQZ_EXPORT\b[^;(]*?\b(gx\w+)\s*\(", open(header, encoding="utf-8").read()))
    symbols = subprocess.run(["nm", "-D", "--defined-only", library], check=True, capture_output=True,
                             text=True).stdout.split()
    names = {line for line in symbols[2::3]}
    demangled = subprocess.run(["c++filt"], input="\n".join(sorted(names)), check=True, capture_output=True,
                               text=True).stdout.splitlines()

    faults = []
    flat = {n for n in names if n.startswith("gx")}
    faults += [f"declared in gx.h but not exported: {n}" for n in sorted(declared - flat)]
    faults += [f"exported but not declared in gx.h: {n}" for n in sorted(flat - declared)]
    faults += [f"plain function not exported: {n}" for n in sorted(PLAIN - names)]
    cpp = [d for n, d in zip(sorted(names), demangled) if n.startswith("_Z")]
    faults += [f"exported but no part of the interface: {d}" for d in cpp if not CPP.match(d)]
    other = sorted(n for n in names if not n.startswith(("_Z", "gx")) and n not in PLAIN)
    faults += [f"exported but no part of the interface: {n}" for n in other]
    for name in CLASSES:
        if not any(f"nQZORVEX100::{name}" in d for d in cpp):
            faults.append(f"nothing of nQZORVEX100::{name} is exported")

    print(f"{len(flat)} flat functions, {len(PLAIN & names)} plain functions, {len(cpp)} C++ symbols")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
