#!/bin/sh
# Starts qzhostd in a network namespace of its own, joined to the caller's namespace by a veth pair whose caller's end
# is HOSTSIDE; the daemon's end gets ADDRESS/24. What the daemon writes to standard error comes out on standard output.
#   netns-daemon.sh CALLERPID HOSTSIDE ADDRESS QZHOSTD HOME
set -eu
exec unshare --net sh -c '
  set -eu
  ip link set lo up
  ip link add eth0 type veth peer name "$2" netns "$1"
  ip addr add "$3/24" dev eth0
  ip link set eth0 up
  export QZ_HOME="$5"
  exec "$4" --listen "$3" 2>&1
' daemon "$@"
