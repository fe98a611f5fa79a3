# Sourced by scripts that run Windows programs: a fresh, headless wine prefix in a temporary
# folder, with its own HOME (Documents in a prefix links to HOME), one wineserver started before
# any test (so wine's services never inherit a test runner's pipes) and killed on exit.
wine_tmp=$(mktemp -d)
export WINEPREFIX="$wine_tmp/prefix"
export WINEDEBUG=-all
export HOME="$wine_tmp/home"
mkdir -p "$HOME"
unset DISPLAY WAYLAND_DISPLAY

wine_cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$wine_tmp"
}
trap wine_cleanup EXIT

wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
wineserver -k >/dev/null 2>&1 || true
wineserver -w
wineserver -p
wine wineboot >/dev/null 2>&1 </dev/null
