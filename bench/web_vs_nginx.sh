#!/usr/bin/env bash
# web_vs_nginx.sh BUILD_FOLDER [SECONDS] [ROUNDS]
# The running program's web server side by side with one nginx worker, both serving the
# same static file (the operator page's script) on loopback, measured with wrk on 16
# connections, one request per connection on both sides ("Connection: close"), as the
# program's server speaks HTTP/1.0; the program also answers the JSON level set-up.
# Prints requests per second for each case and its ratio to nginx, and the serving
# thread's CPU time per request (nginx's over this one's: above 1 means cheaper than
# nginx), which holds even when other work shares the machine.
# ROUNDS (default 1) repeats the three cases in turn, so that a change in the machine's
# load meets all three alike; each round is printed with the load average at its start,
# and with more than one round the medians follow.
# The program's I/O thread runs below normal priority (nice 5: a head-end's web interface
# yields to its packets); nginx's worker runs at the same niceness, or on a loaded machine
# the rates would show the scheduler's preference rather than the servers.
# WEB_BENCH_NGINX_NICE sets nginx's niceness instead (0: normal priority).
# Runs inside a network namespace of its own, so the ports meet no other process.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:?usage: web_vs_nginx.sh BUILD_FOLDER [SECONDS] [ROUNDS]}" && pwd)"
SECONDS_PER_CASE="${2:-5}"
ROUNDS="${3:-1}"
CONNECTIONS=16
THREADS=2
MARLEVO_PORT=2970
NGINX_NICE="${WEB_BENCH_NGINX_NICE:-5}"
NGINX_PORT=8089
BASIC="Authorization: Basic $(printf 'operator:marlevo' | base64)"

if [ "${4:-}" != "--inside" ]; then
  for tool in wrk nginx ffmpeg; do
    if ! command -v "$tool" >/dev/null && [ ! -x "/usr/sbin/$tool" ]; then
      echo "web_vs_nginx: $tool is missing (scripts/setup.sh installs it)" >&2
      exit 1
    fi
  done
  exec unshare -n bash "$0" "$BUILD" "$SECONDS_PER_CASE" "$ROUNDS" --inside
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

# One nginx worker serving the same script file. Its worker runs as an unprivileged
# user, which must be able to read the file: a mktemp folder is private to its owner.
cp "$ROOT/res/web/app.js" "$WORK/www/app.js"
chmod 755 "$WORK" "$WORK/www"
chmod 644 "$WORK/www/app.js"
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
nice -n "$NGINX_NICE" "$NGINX" -c "$WORK/nginx/nginx.conf" -p "$WORK/nginx" &
PIDS+=($!)

for _ in $(seq 1 120); do
  if curl -s --max-time 2 -H "$BASIC" "http://127.0.0.1:$MARLEVO_PORT/json.htm?command=getALCSetup" |
      grep -q '"ID" : 258' && curl -s --max-time 2 -o /dev/null "http://127.0.0.1:$NGINX_PORT/app.js"; then
    break
  fi
  sleep 0.5
done

# Both servers must answer with the file itself: a rate of error pages compares nothing.
served() {  # served URL [header]: the status and size of one answer
  curl -s --max-time 2 -o /dev/null -w '%{http_code} %{size_download}' ${2:+-H "$2"} "$1"
}
size=$(stat -c %s "$WORK/www/app.js")
for check in "http://127.0.0.1:$NGINX_PORT/app.js|" "http://127.0.0.1:$MARLEVO_PORT/app.js|$BASIC"; do
  answer=$(served "${check%%|*}" "${check#*|}")
  if [ "$answer" != "200 $size" ]; then
    echo "web_vs_nginx: ${check%%|*} answered '$answer', not the ${size}-byte file" >&2
    exit 1
  fi
done

# CPU ticks of each thread of a process ("tid ticks"), to find the thread that served.
thread_ticks() {
  for task in /proc/"$1"/task/*; do
    echo "${task##*/} $(awk '{ print $14 + $15 }' "$task/stat" 2>/dev/null || echo 0)"
  done
}

# rate PID URL [header...]: requests per second that wrk measured, and the serving
# thread's CPU time per request in microseconds (the figure a loaded machine leaves fair).
rate() {
  local pid="$1" url="$2"
  shift 2
  local args=()
  for header in "$@"; do args+=(-H "$header"); done
  local before after out
  before="$(thread_ticks "$pid")"
  out="$(wrk -t "$THREADS" -c "$CONNECTIONS" -d "${SECONDS_PER_CASE}s" "${args[@]}" "$url")"
  after="$(thread_ticks "$pid")"
  local requests rps busiest
  requests=$(awk '/requests in/ { print $1 }' <<<"$out")
  rps=$(awk '/^Requests\/sec:/ { printf "%.0f", $2 }' <<<"$out")
  read -r busiest tid < <(join <(sort <<<"$before") <(sort <<<"$after") |
    awk '{ d = $3 - $2; if (d > m) { m = d; t = $1 } } END { print m + 0, t + 0 }')
  echo "$rps $(awk -v t="$busiest" -v n="$requests" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f", (n > 0) ? t * 1e6 / hz / n : 0 }') $tid"
}

MARLEVO_PID="${PIDS[0]}"
NGINX_WORKER="$(pgrep -P "${PIDS[1]}" | head -1)"
CLOSE="Connection: close"
echo "web server against one nginx worker: wrk, $CONNECTIONS connections, one request each, ${SECONDS_PER_CASE} s per case, ${size}-byte static file"
printf '%-34s %12s %12s %16s %14s\n' "case" "requests/s" "this/nginx" "CPU us/request" "nginx/this"
row() {
  printf '%-34s %12s %12s %16s %14s\n' "$1" "$2" \
    "$(awk -v a="$2" -v b="$NGINX_RPS" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }')" "$3" \
    "$(awk -v a="$3" -v b="$NGINX_CPU" 'BEGIN { printf "%.2f", (a > 0) ? b / a : 0 }')"
}
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
declare -A SAMPLES
for round in $(seq 1 "$ROUNDS"); do
  [ "$ROUNDS" -gt 1 ] && echo "round $round, load average $(cut -d' ' -f1-3 /proc/loadavg)"
  read -r NGINX_RPS NGINX_CPU NGINX_TID < <(rate "$NGINX_WORKER" "http://127.0.0.1:$NGINX_PORT/app.js" "$CLOSE")
  read -r STATIC_RPS STATIC_CPU SERVING_TID < <(rate "$MARLEVO_PID" "http://127.0.0.1:$MARLEVO_PORT/app.js" "$BASIC" "$CLOSE")
  read -r JSON_RPS JSON_CPU _ < <(rate "$MARLEVO_PID" "http://127.0.0.1:$MARLEVO_PORT/json.htm?command=getALCSetup" "$BASIC" "$CLOSE")
  if [ "$round" = 1 ]; then
    echo "niceness: nginx worker $(awk '{ print $19 }' "/proc/$NGINX_WORKER/task/$NGINX_TID/stat"), the program's serving thread $(awk '{ print $19 }' "/proc/$MARLEVO_PID/task/$SERVING_TID/stat")"
  fi
  row "nginx, static file" "$NGINX_RPS" "$NGINX_CPU"
  row "marlevo, static file (archive)" "$STATIC_RPS" "$STATIC_CPU"
  row "marlevo, JSON getALCSetup" "$JSON_RPS" "$JSON_CPU"
  for name in NGINX_RPS NGINX_CPU STATIC_RPS STATIC_CPU JSON_RPS JSON_CPU; do
    SAMPLES[$name]+="${!name} "
  done
done
if [ "$ROUNDS" -gt 1 ]; then
  for name in NGINX_RPS NGINX_CPU STATIC_RPS STATIC_CPU JSON_RPS JSON_CPU; do
    printf -v "$name" '%s' "$(tr ' ' '\n' <<<"${SAMPLES[$name]}" | grep . | median)"
  done
  echo "medians of $ROUNDS rounds (ratios of the medians)"
  row "nginx, static file" "$NGINX_RPS" "$NGINX_CPU"
  row "marlevo, static file (archive)" "$STATIC_RPS" "$STATIC_CPU"
  row "marlevo, JSON getALCSetup" "$JSON_RPS" "$JSON_CPU"
fi
