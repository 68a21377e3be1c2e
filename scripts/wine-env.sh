# Sourced by the scripts that run Windows programs under Wine: one prefix inside the build folder,
# quiet, in a UTF-8 locale (without one Wine cannot make a file named "прошивка.bin"), with its
# server kept running for the whole run and stopped however the run ends.

# Usage: start_wine PREFIX. Exports the environment and starts a persistent wineserver, warmed up
# by one run detached from every pipe (Wine's background services would otherwise inherit the
# caller's output pipes and keep them open).
start_wine() {
    export WINEPREFIX=$1
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES=winemenubuilder.exe=d
    export LC_ALL=C.UTF-8
    mkdir -p "$WINEPREFIX"
    trap stop_wine EXIT
    # A server already running for this prefix (a developer's own) serves as well.
    wineserver -p 2>/dev/null || true
    setsid wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

stop_wine() {
    if [[ -n "${WINEPREFIX:-}" ]]; then
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
    fi
}
