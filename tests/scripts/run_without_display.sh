#!/usr/bin/env bash
# ./run without a graphical session: one line that says so, a failure status,
# and nothing else (no set-up output, no messages of the toolkit).
# usage: run_without_display.sh PATH_OF_RUN
set -u
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$1" 2>&1 < /dev/null)
status=$?
fail() { printf 'FAIL: %s\n--- output ---\n%s\n' "$1" "$output"; exit 1; }
[ "$status" -ne 0 ] || fail "status 0"
[ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] || fail "not exactly one line"
case "$output" in
  *"graphical session"*) ;;
  *) fail "the line doesn't say that a graphical session is needed" ;;
esac
echo "ok: $output"
