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
  if [ ! -f "$WINEPREFIX/system.reg" ] || [ ! -f "$WINEPREFIX/.kvo-made" ]; then
    # wineboot takes half a minute, far more on a loaded machine: a build makes one
    # prefix, its template, and every run starts from a copy of it.
    local template
    template="${KVO_WINE_BUILD:-$(dirname "$dir")}/wine-template"
    mkdir -p "$template/home/.local/share"
    (
      flock 9
      # Made by another Wine (whose first start would rewrite the shared files) or
      # for the other architecture: made afresh.
      if [ -f "$template/prefix/system.reg" ] && { ! grep -q "^#arch=$WINEARCH\$" "$template/prefix/system.reg" ||
        [ "$(cat "$template/prefix/.kvo-made" 2>/dev/null)" != "$("$WINELOADER" --version 2>&1)" ]; }; then
        rm -rf "$template/prefix"
      fi
      HOME="$template/home" kvo_wine_make_prefix "$template/prefix"
    ) 9>"$template/lock" &&
      kvo_wine_copy_prefix "$template/prefix" "$template/home" "$WINEPREFIX" "$HOME"
    KVO_WINE_PREFIX_SECONDS=$((SECONDS - started))
  fi
  if [ ! -f "$WINEPREFIX/.kvo-made" ]; then
    echo "wine: could not make the $WINEARCH prefix $WINEPREFIX (see ${template:-$dir}/prefix.wineboot.log)" >&2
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
# kvo_wine_make_prefix PREFIX: makes PREFIX with wineboot unless made. It counts as made
# only once its wineboot has ended well: one left half-made (an interrupted run, a
# wineboot that failed under load) has a registry but lacks system DLLs, and no program
# starts in it. Such a prefix is made afresh, twice at most.
kvo_wine_make_prefix() {
  local try
  for try in 1 2; do
    [ -f "$1/system.reg" ] && [ -f "$1/.kvo-made" ] && return 0
    rm -rf "$1"
    if WINEPREFIX="$1" wine wineboot.exe -i </dev/null >"$1.wineboot.log" 2>&1; then
      WINEPREFIX="$1" wineserver -w
      [ -f "$1/system.reg" ] && "$WINELOADER" --version >"$1/.kvo-made" 2>&1
    else
      WINEPREFIX="$1" wineserver -w
    fi
  done
  [ -f "$1/.kvo-made" ]
}
# kvo_wine_copy_prefix TEMPLATE TEMPLATE-HOME PREFIX HOME: PREFIX as a copy of TEMPLATE.
# Programs, libraries and code pages are hard links to the template's (nothing writes
# them in place; deleting one unlinks only the copy's); every other file, the registry
# among them, is a copy of its own. The user folders pointed at the template's HOME
# point at HOME.
kvo_wine_copy_prefix() {
  local part="$3.part" link
  rm -rf "$3" "$part"
  cp -al "$1" "$part" || return 1
  find "$part" -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.drv' -o -iname '*.sys' -o -iname '*.ocx' \
    -o -iname '*.cpl' -o -iname '*.acm' -o -iname '*.tlb' -o -iname '*.ax' -o -iname '*.ds' -o -iname '*.com' \
    -o -iname '*.nls' \) -print0 |
    while IFS= read -r -d '' f; do cp -p "$f" "$f.kvo-copy" && mv -f "$f.kvo-copy" "$f" || exit 1; done || return 1
  while IFS= read -r -d '' link; do
    [ "$(readlink "$link")" = "$2" ] && ln -sfn "$4" "$link"
  done < <(find "$part/drive_c/users" -maxdepth 2 -type l -print0)
  mv "$part" "$3"
}
# Keeps one wine session up so each test does not wait on a fresh server.
kvo_wine_session_start() { (wineserver -p; wine cmd /c exit) </dev/null >/dev/null 2>&1 || true; }
# Ends the session of this WINEPREFIX only (never call it without one set).
kvo_wine_session_stop() { [ -n "${WINEPREFIX:-}" ] && { wineserver -k >/dev/null 2>&1 || true; }; }
