#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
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

# Seconds of processor time the finished children of this shell have used
# (what a machine with fewer cores has to spread over its cores), into
# $cpu. `times` in this shell, not in a subshell, which has its own.
cpu() {
    times >"$registros/.tiempos"
    cpu=$(awk 'NR == 2 { t = 0; for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); t += p[1] * 60 + p[2] } printf "%d\n", t }' \
        "$registros/.tiempos")
}

suite() {  # NAME MAKE_ARGS...: one suite, its log in LOG_DIR/NAME.log
    nombre=$1
    shift
    registro=$registros/$nombre.log
    inicio=$(date +%s)
    cpu
    cpu_antes=$cpu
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
    cpu
    printf '%-6s %-16s %5d s, processor %5d s  %s\n' "$estado" "$nombre" $(($(date +%s) - inicio)) \
        $((cpu - cpu_antes)) "${cuenta:+($cuenta) }$registro"
}

suite test "JOBS=$jobs" test
suite test-package-12 "JOBS=$jobs" DEBIAN=12 test-package
suite test-package-13 "JOBS=$jobs" DEBIAN=13 test-package
suite test-web "WEB_JOBS=$jobs" test-web
suite test-windows "WINDOWS_JOBS=$jobs" test-windows

cpu
echo "all suites: $(($(date +%s) - inicio_todo)) s, processor $cpu s"
echo "$pasadas passed, $falladas failed"
[ "$falladas" -eq 0 ]
