# Sourced by the scripts: an isolated Wine prefix and HOME for one run.
# kvo_wine_env DIR [graphics]  -- DIR gets prefix/ and home/; graphics "null" (default) or "x11".
kvo_wine_env() {
  local dir="$1" graphics="${2:-null}"
  mkdir -p "$dir/home/.local/share"
  export WINEPREFIX="$dir/prefix" HOME="$dir/home" WINEARCH=win32 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i </dev/null >/dev/null 2>&1 || true
    wineserver -w
  fi
  # z: maps the whole host; take it away and give the build folder a letter instead.
  rm -f "$WINEPREFIX/dosdevices/z:"
  if [ -n "${KVO_WINE_DRIVE_DIR:-}" ]; then
    ln -sfn "$KVO_WINE_DRIVE_DIR" "$WINEPREFIX/dosdevices/y:"
  fi
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d "$graphics" /f </dev/null >/dev/null 2>&1 || true
  wineserver -w
}
# Keeps one wine session up so each test does not wait on a fresh server.
kvo_wine_session_start() { (wineserver -p; wine cmd /c exit) </dev/null >/dev/null 2>&1 || true; }
kvo_wine_session_stop() { wineserver -k >/dev/null 2>&1 || true; }
