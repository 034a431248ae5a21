# Sourced by the scripts: an isolated Wine prefix and HOME for one run.
# kvo_wine_env DIR [graphics]  -- DIR gets prefix/ and home/; graphics "null" (default) or "x11".
# Sets KVO_WINE_PREFIX_SECONDS to the time spent making a new prefix (0 when it existed).
kvo_wine_env() {
  local dir="$1" graphics="${2:-null}" started=$SECONDS
  mkdir -p "$dir/home/.local/share"
  export WINEPREFIX="$dir/prefix" HOME="$dir/home" WINEARCH=win32 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  # Tests talk to servers of their own on 127.0.0.1; a proxy from the host must not get in between.
  export no_proxy="127.0.0.1,localhost${no_proxy:+,$no_proxy}"
  KVO_WINE_PREFIX_SECONDS=0
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    # A prefix left half-made by an interrupted run is started afresh.
    rm -rf "$WINEPREFIX"
    wineboot -i </dev/null >"$dir/wineboot.log" 2>&1 || true
    wineserver -w
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "wine: could not make the prefix $WINEPREFIX (see $dir/wineboot.log)" >&2
      return 1
    fi
    KVO_WINE_PREFIX_SECONDS=$((SECONDS - started))
  fi
  # z: maps the whole host; take it away and give the build folder a letter instead.
  rm -f "$WINEPREFIX/dosdevices/z:"
  if [ -n "${KVO_WINE_DRIVE_DIR:-}" ]; then
    ln -sfn "$KVO_WINE_DRIVE_DIR" "$WINEPREFIX/dosdevices/y:"
  fi
  # A second drive letter onto C:\kvo-second, as a substituted drive is: one file, two paths.
  if [ -n "${KVO_WINE_SECOND_DRIVE:-}" ]; then
    mkdir -p "$WINEPREFIX/drive_c/kvo-second"
    ln -sfn ../drive_c/kvo-second "$WINEPREFIX/dosdevices/${KVO_WINE_SECOND_DRIVE}:"
  fi
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d "$graphics" /f </dev/null >/dev/null 2>&1 || true
  wineserver -w
}
# Keeps one wine session up so each test does not wait on a fresh server.
kvo_wine_session_start() { (wineserver -p; wine cmd /c exit) </dev/null >/dev/null 2>&1 || true; }
# Ends the session of this WINEPREFIX only (never call it without one set).
kvo_wine_session_stop() { [ -n "${WINEPREFIX:-}" ] && { wineserver -k >/dev/null 2>&1 || true; }; }
