#!/bin/sh
# Makes what hosts prove themselves with, in DIR: the authority ca.pem (key ca.key), certificates signed by it for each
# NAME=ADDRESS pair (NAME.pem and NAME.key, naming ADDRESS), and other-ca.pem with other.pem and other.key, which it
# signed for the first address.
#   make-host-certificates.sh DIR NAME=ADDRESS...
set -eu
dir=$1
shift
cd "$dir"
quiet() { "$@" >/dev/null 2>&1; }
for authority in ca other-ca; do
  quiet openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=test $authority" -keyout $authority.key -out $authority.pem
done
sign() {
  name=$1 address=$2 authority=$3
  quiet openssl req -newkey rsa:2048 -nodes -subj "/CN=$address" -keyout "$name.key" -out "$name.csr"
  printf 'subjectAltName=IP:%s\n' "$address" >"$name.ext"
  quiet openssl x509 -req -in "$name.csr" -CA $authority.pem -CAkey $authority.key -CAcreateserial -days 2 \
    -extfile "$name.ext" -out "$name.pem"
}
first=
for pair in "$@"; do
  sign "${pair%%=*}" "${pair#*=}" ca
  [ -n "$first" ] || first=${pair#*=}
done
sign other "$first" other-ca
