#!/bin/sh
# Starts the test device in a network namespace of its own, joined to the caller's namespace by a veth pair whose
# caller's end is HOSTSIDE. The device's end gets the addresses; the caller attaches its end to a bridge.
#   netns-device.sh CALLERPID HOSTSIDE ADDRESS/PREFIX[,ADDRESS/PREFIX...] JSON
set -eu
caller=$1 hostside=$2 addresses=$3 json=$4
here=$(dirname "$0")
exec unshare --net sh -c '
  set -eu
  ip link set lo up
  ip link add eth0 type veth peer name "$2" netns "$1"
  for address in $(echo "$3" | tr , " "); do ip addr add "$address" dev eth0; done
  ip link set eth0 up
  ip route add default dev eth0 2>/dev/null || true
  exec /usr/bin/python3 "$5/qzdevice.py" "$4"
' device "$caller" "$hostside" "$addresses" "$json" "$here"
