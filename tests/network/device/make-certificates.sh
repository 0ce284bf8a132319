#!/bin/sh
# Makes two authorities for the devices' certificates: DIR/ca.pem with its key DIR/ca.key, and DIR/other-ca.pem.
#   make-certificates.sh DIR
set -eu
dir=$1
cd "$dir"
quiet() { "$@" >/dev/null 2>&1; }
for authority in ca other-ca; do
  quiet openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=test $authority" -keyout $authority.key -out $authority.pem
done
