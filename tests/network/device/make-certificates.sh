#!/bin/sh
# Makes an authority and, for each address, a server certificate that it signed: DIR/ca.pem, DIR/ADDRESS.pem and
# DIR/ADDRESS.key. Also a second authority, DIR/other-ca.pem, that signed nothing here.
#   make-certificates.sh DIR ADDRESS...
set -eu
dir=$1; shift
cd "$dir"
quiet() { "$@" >/dev/null 2>&1; }
for authority in ca other-ca; do
  quiet openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=test $authority" -keyout $authority.key -out $authority.pem
done
for address in "$@"; do
  quiet openssl req -newkey rsa:2048 -nodes -subj "/CN=$address" -keyout "$address.key" -out "$address.csr"
  printf 'subjectAltName=IP:%s\n' "$address" >"$address.ext"
  quiet openssl x509 -req -in "$address.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile "$address.ext" -out "$address.pem"
done
