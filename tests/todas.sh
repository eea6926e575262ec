#!/bin/sh
# `make test-all`: every suite, one after the other: the quick one, the
# package in clean chroots of Debian 12 and 13, the browser build and the
# Windows build. Each suite's output goes to a log of its own; one line
# tells how each ended, and the last one counts them.
# Usage: todas.sh LOG_DIR MAKE JOBS
set -u
registros=$1 make=$2 jobs=$3
mkdir -p "$registros"
pasadas=0 falladas=0
inicio_todo=$(date +%s)

suite() {  # NAME MAKE_ARGS...: one suite, its log in LOG_DIR/NAME.log
    nombre=$1
    shift
    registro=$registros/$nombre.log
    inicio=$(date +%s)
    if "$make" --no-print-directory "$@" </dev/null >"$registro" 2>&1; then
        estado=ok
        pasadas=$((pasadas + 1))
    else
        estado=FALLO
        falladas=$((falladas + 1))
        tail -n 30 "$registro" | sed "s/^/  $nombre: /"
    fi
    # The suite's own count, where it prints one (ctest or "N passed, N failed").
    cuenta=$(grep -E '^[0-9]+% tests passed|^[0-9]+ passed, [0-9]+ failed' "$registro" | tail -n 1)
    printf '%-6s %-16s %5d s  %s\n' "$estado" "$nombre" $(($(date +%s) - inicio)) "${cuenta:+($cuenta) }$registro"
}

suite test "JOBS=$jobs" test
suite test-package-12 "JOBS=$jobs" DEBIAN=12 test-package
suite test-package-13 "JOBS=$jobs" DEBIAN=13 test-package
suite test-web "WEB_JOBS=$jobs" test-web
suite test-windows "WINDOWS_JOBS=$jobs" test-windows

echo "all suites: $(($(date +%s) - inicio_todo)) s"
echo "$pasadas passed, $falladas failed"
[ "$falladas" -eq 0 ]
