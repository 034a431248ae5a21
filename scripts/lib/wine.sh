# Sourced by the scripts: an isolated Wine prefix and HOME for one run, under the Wine
# loader that matches the Windows build under test.
#
# Debian's `wine` and `wineboot` commands take the 32-bit loader whenever wine32 is
# installed, even on a host that cannot execute it; so the loader and server are called
# by their own paths, and `wine`, `wineserver`, `winepath`, ... in scripts run after
# kvo_wine_env mean the ones of the build (a folder of them put first on PATH).
KVO_WINE_LIB="${KVO_WINE_LIB:-/usr/lib/wine}"

# kvo_wine_arch BUILD: prints win32 or win64, read from BUILD/dist/KVO.exe's PE header.
kvo_wine_arch() {
  local exe="$1/dist/KVO.exe" pe machine
  [ -f "$exe" ] || { echo "wine: $exe missing, no build to run" >&2; return 1; }
  pe="$(od -An -tu4 -j60 -N4 "$exe" | tr -d ' ')"
  machine="$(od -An -tx2 -j$((pe + 4)) -N2 "$exe" | tr -d ' ')"
  case "$machine" in
    8664) echo win64 ;;
    014c) echo win32 ;;
    *) echo "wine: $exe is neither x86 nor x86-64 (machine $machine)" >&2; return 1 ;;
  esac
}

# kvo_host_runs_32bit: true when this host executes 32-bit programs (the 32-bit Wine
# loader starts). Otherwise false with the reason in KVO_NO_32BIT_REASON.
# KVO_ASSUME_NO_32BIT=1 makes a host that can behave as one that cannot (to try that path).
kvo_host_runs_32bit() {
  KVO_NO_32BIT_REASON=""
  if [ "${KVO_ASSUME_NO_32BIT:-0}" = 1 ]; then
    KVO_NO_32BIT_REASON="this host cannot execute 32-bit programs (KVO_ASSUME_NO_32BIT=1)"
  elif [ ! -x "$KVO_WINE_LIB/wine" ]; then
    KVO_NO_32BIT_REASON="the 32-bit Wine loader $KVO_WINE_LIB/wine is not installed (wine32:i386)"
  elif ! "$KVO_WINE_LIB/wine" --version </dev/null >/dev/null 2>&1; then
    KVO_NO_32BIT_REASON="this host cannot execute 32-bit programs"
  fi
  [ -z "$KVO_NO_32BIT_REASON" ]
}

# kvo_wine_loader ARCH: sets WINEARCH, WINELOADER and WINESERVER for win32 or win64.
kvo_wine_loader() {
  case "$1" in
    win64)
      WINELOADER="$KVO_WINE_LIB/wine64" WINESERVER="$KVO_WINE_LIB/wineserver64" ;;
    win32)
      WINELOADER="$KVO_WINE_LIB/wine" WINESERVER="$KVO_WINE_LIB/wineserver64"
      # The 64-bit server serves 32-bit clients too; a host without wine64 has only this one.
      [ -x "$WINESERVER" ] || WINESERVER="$KVO_WINE_LIB/wineserver32" ;;
    *) echo "wine: unknown architecture $1" >&2; return 1 ;;
  esac
  local f
  for f in "$WINELOADER" "$WINESERVER"; do
    [ -x "$f" ] || { echo "wine: $f missing (scripts/setup installs it)" >&2; return 1; }
  done
  export WINEARCH="$1" WINELOADER WINESERVER
}

# kvo_wine_env DIR [graphics]  -- DIR gets prefix/, home/ and bin/; graphics "null" (default)
# or "x11". The build is KVO_WINE_BUILD when set, else DIR's parent folder (every script
# keeps its Wine folders inside the build folder it tests).
# Sets KVO_WINE_PREFIX_SECONDS to the time spent making a new prefix (0 when it existed).
kvo_wine_env() {
  local dir="$1" graphics="${2:-null}" started=$SECONDS arch
  mkdir -p "$dir/home/.local/share"
  arch="$(kvo_wine_arch "${KVO_WINE_BUILD:-$(dirname "$dir")}")" || return 1
  kvo_wine_loader "$arch" || return 1
  # Scripts, not links: the loader goes by the name it is called by, and one called
  # "wine" takes the 32-bit system programs (cmd, reg, regedit) even in a 64-bit prefix.
  # Debian's wineboot, winepath, ... start their program under the 32-bit loader too.
  # (Each is removed first: writing through a link left by an older run would reach its target.)
  local tool
  rm -rf "$dir/bin" && mkdir -p "$dir/bin"
  printf '#!/bin/sh\nexec "%s" "$@"\n' "$WINELOADER" >"$dir/bin/wine"
  printf '#!/bin/sh\nexec "%s" "$@"\n' "$WINESERVER" >"$dir/bin/wineserver"
  for tool in wineboot winepath winecfg winedbg wineconsole; do
    printf '#!/bin/sh\nexec "%s" %s.exe "$@"\n' "$WINELOADER" "$tool" >"$dir/bin/$tool"
  done
  chmod +x "$dir"/bin/*
  case ":$PATH:" in *":$dir/bin:"*) ;; *) export PATH="$dir/bin:$PATH" ;; esac
  export WINEPREFIX="$dir/prefix" HOME="$dir/home" WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  # Tests talk to servers of their own on 127.0.0.1; a proxy from the host must not get in between.
  export no_proxy="127.0.0.1,localhost${no_proxy:+,$no_proxy}"
  KVO_WINE_PREFIX_SECONDS=0
  if [ -f "$WINEPREFIX/system.reg" ] && ! grep -q "^#arch=$WINEARCH\$" "$WINEPREFIX/system.reg"; then
    rm -rf "$WINEPREFIX"  # made for the other architecture
  fi
  # A prefix counts as made only once its wineboot has ended well: one left half-made
  # (an interrupted run, a wineboot that failed under load) has a registry but lacks
  # system DLLs, and no program starts in it. Such a prefix is made afresh, twice at most.
  local try
  for try in 1 2; do
    [ -f "$WINEPREFIX/system.reg" ] && [ -f "$WINEPREFIX/.kvo-made" ] && break
    rm -rf "$WINEPREFIX"
    if wine wineboot.exe -i </dev/null >"$dir/wineboot.log" 2>&1; then
      wineserver -w
      [ -f "$WINEPREFIX/system.reg" ] && : >"$WINEPREFIX/.kvo-made"
    else
      wineserver -w
    fi
    KVO_WINE_PREFIX_SECONDS=$((SECONDS - started))
  done
  if [ ! -f "$WINEPREFIX/.kvo-made" ]; then
    echo "wine: could not make the $WINEARCH prefix $WINEPREFIX (see $dir/wineboot.log)" >&2
    return 1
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
