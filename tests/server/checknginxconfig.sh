#!/bin/sh
# Checks the example nginx configuration with "nginx -t": a throw-away main configuration
# includes it, with a self-signed certificate made here in place of the real one. Exits 77
# (skipped) where nginx or openssl is not installed.
set -eu
site="$1"
nginx=$(command -v nginx || echo /usr/sbin/nginx)
[ -x "$nginx" ] && command -v openssl > /dev/null || exit 77
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=xadrez.example.org \
    -keyout "$folder/key.pem" -out "$folder/cert.pem" 2> /dev/null
sed -e "s#/etc/letsencrypt/live/xadrez.example.org/fullchain.pem#$folder/cert.pem#" \
    -e "s#/etc/letsencrypt/live/xadrez.example.org/privkey.pem#$folder/key.pem#" \
    "$site" > "$folder/site.conf"
cat > "$folder/nginx.conf" << END
pid $folder/nginx.pid;
error_log stderr;
events {}
http {
    include $folder/site.conf;
}
END
"$nginx" -t -p "$folder" -c "$folder/nginx.conf"
