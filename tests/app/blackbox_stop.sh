# Sourced by the black-box runners. stop_program PID FOLDER [SIGNAL] sends SIGNAL (SIGTERM
# when not given) and then waits as wait_for_program does. wait_for_program PID FOLDER [LIMIT]
# waits at most LIMIT (default STOP_LIMIT_SECONDS) seconds for the program to end (else kills it and says so in
# FOLDER/stderr.txt) and stores its exit code in FOLDER/exit-code.txt.
STOP_LIMIT_SECONDS=60

stop_program() {
  local program="$1" folder="$2" signal="${3:-TERM}"
  kill -"$signal" "$program"
  wait_for_program "$program" "$folder"
}

wait_for_program() {
  local program="$1" folder="$2" limit="${3:-$STOP_LIMIT_SECONDS}"
  for _ in $(seq 1 $((limit * 10))); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$program" 2>/dev/null; then
    kill -KILL "$program"
    echo "did not stop within ${limit}s" >> "$folder/stderr.txt"
  fi
  wait "$program"
  echo $? > "$folder/exit-code.txt"
}
