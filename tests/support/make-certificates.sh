#!/bin/sh
# Makes what the tests' peers prove themselves with, in DIR: the authorities ca.pem (key ca.key) and other-ca.pem (key
# other-ca.key) where they are missing, then for each request NAME.pem and its key NAME.key, naming the addresses and
# signed by the authority named (ca when none is). A certificate that is there already is kept.
#   make-certificates.sh DIR [NAME=ADDRESS[,ADDRESS...][@AUTHORITY]]...
set -eu
cd "$1"
shift
quiet() { "$@" >/dev/null 2>&1; }
for authority in ca other-ca; do
  [ -f $authority.pem ] ||
    quiet openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=test $authority" -keyout $authority.key -out $authority.pem
done
for request in "$@"; do
  name=${request%%=*}
  addresses=${request#*=}
  authority=ca
  case $addresses in *@*) authority=${addresses#*@} addresses=${addresses%@*} ;; esac
  [ -f "$name.pem" ] && continue
  quiet openssl req -newkey rsa:2048 -nodes -subj "/CN=${addresses%%,*}" -keyout "$name.key" -out "$name.csr"
  printf 'subjectAltName=IP:%s\n' "$(printf '%s' "$addresses" | sed 's/,/,IP:/g')" >"$name.ext"
  quiet openssl x509 -req -in "$name.csr" -CA $authority.pem -CAkey $authority.key -CAcreateserial -days 2 \
    -extfile "$name.ext" -out "$name.pem"
done
