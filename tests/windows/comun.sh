# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the Wine tests and the Wine measurements (sourced, POSIX sh):
# a private Xvfb, private Wine prefixes, a private PulseAudio daemon, and
# polling with a deadline. Everything lives under $tmp and ends with it.

raiz=$(cd "$(dirname "$0")/../.." && pwd)
salida="$raiz/build-windows"
tmp=$(mktemp -d /tmp/mirlavoz-wine.XXXXXX)
pids=""

# Nothing of the person running the tests is read or written: Wine links the
# prefix's user folders to $HOME, and the XDG folders are private too.
mkdir -p "$tmp/home" "$tmp/run" "$tmp/cache" "$tmp/config" "$tmp/data"
chmod 700 "$tmp/run"
export HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" XDG_CACHE_HOME="$tmp/cache" \
    XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data"
export WINEDEBUG=-all
# No Mono or Gecko prompts, and no launchers in the desktop's menus.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# No sound server unless a test starts its own.
export PULSE_SERVER="unix:$tmp/sin-servidor"
unset WINEPATH WINEARCH 2>/dev/null || true

terminar() {
    for p in $pids; do kill "$p" 2>/dev/null || true; done
    for prefijo in "$tmp"/prefijo-*; do
        [ -d "$prefijo" ] && WINEPREFIX="$prefijo" wineserver -k 2>/dev/null || true
    done
    for p in $pids; do wait "$p" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap terminar EXIT
trap 'exit 130' INT TERM

# esperar SECONDS COMMAND...: polls until COMMAND succeeds; fails at the deadline.
esperar() {
    limite=$(($(date +%s) + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        [ "$(date +%s)" -ge "$limite" ] && return 1
        sleep 0.1
    done
}

# The first free display of :250 to :259.
iniciar_xvfb() {
    for n in 250 251 252 253 254 255 256 257 258 259; do
        [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$tmp/xvfb-$n.log" 2>&1 &
        p=$!
        # Answering is not enough: another run may have taken the display
        # first, and then this Xvfb has ended.
        if DISPLAY=":$n" esperar 30 xdotool getdisplaygeometry && kill -0 "$p" 2>/dev/null; then
            pids="$pids $p"
            export DISPLAY=":$n"
            return 0
        fi
        kill "$p" 2>/dev/null || true
    done
    echo "no free display between :250 and :259" >&2
    return 1
}

# nuevo_prefijo NAME: a fresh 64-bit Wine prefix in $tmp/prefijo-NAME, made
# the current one. Wine's own fonts are copied in (it never loads them from
# /usr/share/wine/fonts), and the fonts the game names stand in as they do on
# Windows: Arial and MS Sans Serif as Liberation Sans, Verdana as DejaVu Sans.
nuevo_prefijo() {
    export WINEPREFIX="$tmp/prefijo-$1"
    wineboot -i >"$tmp/wineboot-$1.log" 2>&1 || return 1
    wineserver -w
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    for f in "Arial=Liberation Sans" "MS Sans Serif=Liberation Sans" "Verdana=DejaVu Sans"; do
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${f%%=*}" /d "${f#*=}" /f \
            >/dev/null 2>&1 || return 1
    done
    # Smoothed text, as Windows draws it (ClearType): Wine's default draws
    # unsmoothed, and small capitals lose strokes ("nstrucciones").
    wine reg add 'HKCU\Control Panel\Desktop' /v FontSmoothing /d 2 /f >/dev/null 2>&1 || return 1
    wine reg add 'HKCU\Control Panel\Desktop' /v FontSmoothingType /t REG_DWORD /d 2 /f >/dev/null 2>&1 || return 1
}

# ruta_windows VARIABLE: the Unix path of a Windows environment folder.
ruta_windows() {
    winepath -u "$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')" 2>/dev/null
}

# A private PulseAudio daemon with one null sink, kept running by a silent
# stream (an idle sink delays a new stream), its monitor recorded into
# $tmp/monitor.raw as 48 kHz mono s16le.
# The daemon is Debian's, unpacked by the Makefile under
# $MIRLAVOZ_PULSEAUDIO_RAIZ and never installed (an installed one starts in
# every desktop session); without it, the one on PATH. Run in the background,
# it execs the daemon, so that $! is the daemon's and not a subshell's.
pulseaudio_privado() {
    raiz=${MIRLAVOZ_PULSEAUDIO_RAIZ:-}
    if [ -z "$raiz" ] || [ ! -x "$raiz/usr/bin/pulseaudio" ]; then
        exec pulseaudio "$@"
    fi
    modulos=$(ls -d "$raiz"/usr/lib/pulse-*/modules | head -n 1)
    privadas=$(ls -d "$raiz"/usr/lib/*/pulseaudio 2>/dev/null | tr '\n' ':')
    LD_LIBRARY_PATH="$privadas$modulos" exec "$raiz/usr/bin/pulseaudio" --dl-search-path="$modulos" "$@"
}

iniciar_pulse() {
    mkdir -p "$tmp/pulse" && chmod 700 "$tmp/pulse"
    pulseaudio_privado -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --realtime=no \
        --high-priority=no --log-target=stderr --log-level=error \
        -L "module-native-protocol-unix socket=$tmp/pulse/native auth-anonymous=1" \
        -L "module-null-sink sink_name=mirlavoz rate=48000 channels=1 channel_map=mono" \
        2>"$tmp/pulse.log" &
    pid_pulse=$!
    pids="$pids $pid_pulse"
    export PULSE_SERVER="unix:$tmp/pulse/native"
    esperar 30 pactl info || return 1
    pacat -d mirlavoz --latency-msec=20 --raw --format=s16le --rate=48000 --channels=1 </dev/zero &
    pids="$pids $!"
    parec -d mirlavoz.monitor --latency-msec=5 --raw --format=s16le --rate=48000 --channels=1 \
        >"$tmp/monitor.raw" &
    pids="$pids $!"
    esperar 30 test -s "$tmp/monitor.raw"
}

# Bytes recorded so far: the monitor's sample clock, 96 bytes a millisecond.
grabado() { wc -c <"$tmp/monitor.raw"; }
