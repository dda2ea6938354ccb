#!/usr/bin/env bash
# web_vs_nginx.sh BUILD_FOLDER [SECONDS]
# The running program's web server side by side with one nginx worker, both serving the
# same static file (the operator page's script) on loopback, measured with wrk on 16
# connections with and without keep-alive; the program also answers the JSON level set-up.
# Prints requests per second for each case and each case's ratio to nginx with keep-alive.
# Runs inside a network namespace of its own, so the ports meet no other process.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:?usage: web_vs_nginx.sh BUILD_FOLDER [SECONDS]}" && pwd)"
SECONDS_PER_CASE="${2:-5}"
CONNECTIONS=16
THREADS=2
MARLEVO_PORT=2970
NGINX_PORT=8089
BASIC="Authorization: Basic $(printf 'operator:marlevo' | base64)"

if [ "${3:-}" != "--inside" ]; then
  for tool in wrk nginx ffmpeg; do
    if ! command -v "$tool" >/dev/null && [ ! -x "/usr/sbin/$tool" ]; then
      echo "web_vs_nginx: $tool is missing (scripts/setup.sh installs it)" >&2
      exit 1
    fi
  done
  exec unshare -n bash "$0" "$BUILD" "$SECONDS_PER_CASE" --inside
fi
ip link set lo up
NGINX="$(command -v nginx || echo /usr/sbin/nginx)"

WORK="$(mktemp -d /tmp/marlevo-webbench-XXXXXX)"
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

# The program on its demo configuration, with its content archive beside it.
mkdir -p "$WORK/marlevo" "$WORK/www" "$WORK/nginx"
cp "$BUILD/bin/marlevo" "$BUILD/bin/wcontent.dat" "$WORK/marlevo/"
python3 "$ROOT/scripts/demo_config.py" "$WORK/marlevo" "$WORK/marlevo/data" --seconds 4 --udp-port 5004 >/dev/null
(cd "$WORK/marlevo" && MARLEVO_COMMON_FILES="$BUILD/bin" exec ./marlevo >/dev/null 2>&1) &
PIDS+=($!)

# One nginx worker serving the same script file.
cp "$ROOT/res/web/app.js" "$WORK/www/app.js"
cat > "$WORK/nginx/nginx.conf" <<CONF
worker_processes 1;
daemon off;
pid $WORK/nginx/nginx.pid;
error_log $WORK/nginx/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $WORK/nginx;
  proxy_temp_path $WORK/nginx;
  fastcgi_temp_path $WORK/nginx;
  uwsgi_temp_path $WORK/nginx;
  scgi_temp_path $WORK/nginx;
  server { listen 127.0.0.1:$NGINX_PORT; root $WORK/www; }
}
CONF
"$NGINX" -c "$WORK/nginx/nginx.conf" -p "$WORK/nginx" &
PIDS+=($!)

for _ in $(seq 1 120); do
  if curl -s --max-time 2 -H "$BASIC" "http://127.0.0.1:$MARLEVO_PORT/json.htm?command=getALCSetup" |
      grep -q '"ID" : 258' && curl -s --max-time 2 -o /dev/null "http://127.0.0.1:$NGINX_PORT/app.js"; then
    break
  fi
  sleep 0.5
done

rate() {  # rate URL [header...]: requests per second that wrk measured
  local url="$1"
  shift
  local args=()
  for header in "$@"; do args+=(-H "$header"); done
  wrk -t "$THREADS" -c "$CONNECTIONS" -d "${SECONDS_PER_CASE}s" "${args[@]}" "$url" |
    awk '/^Requests\/sec:/ { printf "%.0f", $2 }'
}

NGINX_KEEP=$(rate "http://127.0.0.1:$NGINX_PORT/app.js")
NGINX_CLOSE=$(rate "http://127.0.0.1:$NGINX_PORT/app.js" "Connection: close")
STATIC_KEEP=$(rate "http://127.0.0.1:$MARLEVO_PORT/app.js" "$BASIC")
STATIC_CLOSE=$(rate "http://127.0.0.1:$MARLEVO_PORT/app.js" "$BASIC" "Connection: close")
JSON_KEEP=$(rate "http://127.0.0.1:$MARLEVO_PORT/json.htm?command=getALCSetup" "$BASIC")
JSON_CLOSE=$(rate "http://127.0.0.1:$MARLEVO_PORT/json.htm?command=getALCSetup" "$BASIC" "Connection: close")

size=$(stat -c %s "$WORK/www/app.js")
echo "web server against one nginx worker: wrk, $CONNECTIONS connections, ${SECONDS_PER_CASE} s per case, ${size}-byte static file"
printf '%-34s %12s %12s %14s\n' "case" "keep-alive" "close" "keep/nginx"
row() { printf '%-34s %12s %12s %14s\n' "$1" "$2" "$3" "$(awk -v a="$2" -v b="$NGINX_KEEP" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }')"; }
row "nginx, static file" "$NGINX_KEEP" "$NGINX_CLOSE"
row "marlevo, static file (archive)" "$STATIC_KEEP" "$STATIC_CLOSE"
row "marlevo, JSON getALCSetup" "$JSON_KEEP" "$JSON_CLOSE"
