#!/usr/bin/env bash
# KVO.exe under Wine and Xvfb, on the Registry page of a fresh prefix seeded with
# invalid entries for the Registry functions and valid twins beside them: the scan
# lists the seeded entries and none of the twins, the list-all entries unchecked;
# the repair removes the seeded entries and leaves every twin and every unchecked
# entry. $1 = the Windows build folder (build/win). Screenshots go to <build>/screenshots/.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_paths registry "$1" tool
rm -rf "$work"
kvo_wine_env "$work" x11
c="$WINEPREFIX/drive_c"

e2e_begin registry 1280x1024
source "$(dirname "$0")/e2e_app.sh"

# ---------------------------------------------------------------- the fixture
d='C:\Kvo Apps\Acme - Tools'
file "$d\\app.exe" 10
file "$d\\lib.dll" 10
file "$d\\font.ttf" 10
mkdir -p "$(unix "$d\\Installer - Cache")"
e='C:\\Kvo Apps\\Acme - Tools'  # the folder as .reg text writes it
cv='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion'
ucv='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion'
cat >"$work/fixture.reg" <<REG
REGEDIT4

[$cv\\SharedDlls]
"$e\\\\gone.dll"=dword:00000001
"$e\\\\lib.dll"=dword:00000001
"$e"=dword:00000001

[HKEY_CLASSES_ROOT\\CLSID\\{KVO-GONE}\\InprocServer32]
@="$e\\\\gone.dll"
[HKEY_CLASSES_ROOT\\CLSID\\{KVO-LOCAL}\\InprocServer32]
@="$e\\\\gone.dll"
[HKEY_CLASSES_ROOT\\CLSID\\{KVO-LOCAL}\\LocalServer32]
@="\\"$e\\\\app.exe\\" -Embedding"
[HKEY_CLASSES_ROOT\\CLSID\\{KVO-THERE}\\InprocServer32]
@="$e\\\\lib.dll"

[HKEY_CLASSES_ROOT\\Interface\\{KVO-IFACE}\\TypeLib]
@="{KVO-NO-LIBRARY}"
[HKEY_CLASSES_ROOT\\Interface\\{KVO-IFACE}\\ProxyStubClsid32]
@="{00020424-0000-0000-C000-000000000046}"

[HKEY_CLASSES_ROOT\\Applications\\kvo.exe\\shell\\open\\command]
@="\\"$e\\\\gone.exe\\" \\"%1\\""
[HKEY_CLASSES_ROOT\\Applications\\kvo.exe\\shell\\edit\\command]
@="\\"$e\\\\app.exe\\" \\"%1\\""

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]
"Kvo Gone (TrueType)"="kvo-gone.ttf"
"Kvo Own (TrueType)"="$e\\\\font.ttf"

[$cv\\App Paths\\kvo-gone.exe]
@="$e\\\\gone.exe"
[$cv\\App Paths\\kvo-app.exe]
@="$e\\\\app.exe"

[$cv\\Run]
"Kvo, gone"="\\"$e\\\\gone.exe\\" /min"
"Kvo app"="\\"$e\\\\app.exe\\" -background"

[HKEY_CURRENT_USER\\Software\\Kvo Empty, Inc.]
[HKEY_CURRENT_USER\\Software\\Kvo Full]
"named"="x"

[$cv\\Uninstall\\Kvo Gone]
"UninstallString"="\\"$e\\\\gone.exe\\" /u"
[$cv\\Uninstall\\Kvo App]
"UninstallString"="\\"$e\\\\app.exe\\" /u"

[$cv\\Installer\\Folders]
"$e\\\\Gone - Cache\\\\"=""
"$e\\\\Installer - Cache\\\\"=""

[HKEY_CURRENT_USER\\Control Panel\\Appearance\\Schemes]
"Kvo Scheme"=hex:01
REG
wine regedit /s "$(winepath -w "$work/fixture.reg" 2>/dev/null || echo "$work/fixture.reg")" </dev/null >/dev/null 2>&1
wineserver -w
value_exists "$cv\\Run" "Kvo app" || { fail "the fixture was not loaded"; exit 1; }

tab=$'\t'
# Type, Name and Location of each row the scan must list. An unquoted missing path
# is shown as the command-line reading cuts it: at its first " -".
findings() {
  cat <<ROWS
Missing Shared DLL${tab}$d\\gone.dll${tab}Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows
ActiveX and Class Issue${tab}C:\\Kvo Apps\\Acme${tab}Registry: HKEY_CLASSES_ROOT
Type Library Issue${tab}{KVO-NO-LIBRARY}${tab}Registry: HKEY_CLASSES_ROOT\\Interface\\{KVO-IFACE}\\TypeLib
Application Shell Issue${tab}$d\\gone.exe${tab}Registry: HKEY_CLASSES_ROOT\\Applications
Font Issue${tab}Kvo Gone (TrueType)${tab}Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT
Application Path Issue${tab}C:\\Kvo Apps\\Acme${tab}Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows
Run at Startup Issue${tab}$d\\gone.exe${tab}Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run
Obsolete Software${tab}Kvo Empty, Inc.${tab}Registry: HKEY_CURRENT_USER\\Software
Uninstaller Issue${tab}$d\\gone.exe${tab}Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows
Redundant Installer${tab}$d\\Gone - Cache\\${tab}Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows
ROWS
}
# Names no row may carry: the twins' files and keys.
twins=("$d\\lib.dll" "$d\\app.exe" "$d" "$d\\font.ttf" "Kvo Own (TrueType)" "Kvo Full" "$d\\Installer - Cache\\")

# ---------------------------------------------------------------- scan
# The Registry page button's middle (Left 140, Top 3390, 960 twips square).
click_registry() { click_twips 620 3870; }
start_app
press click_registry
press click_scan
settle || fail "the scan did not settle"
shoot registry_scan
rows >"$work/scanned.txt"
# grep reads all its input (no -q): under pipefail, cut must not die of a closed pipe.
while IFS= read -r want; do
  cut -f2,3,5 "$work/scanned.txt" | grep -xF "$want" >/dev/null || fail "not listed: $want"
done < <(findings)
for n in "${twins[@]}"; do cut -f3 "$work/scanned.txt" | grep -xF "$n" >/dev/null && fail "a twin is listed: $n"; done
unchecked "Kvo Scheme" || fail "the scheme row is not unchecked"
grep -qF "Kvo Gone (TrueType)${tab}N/A${tab}Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT${tab}checked" \
  "$work/scanned.txt" || fail "the font finding is not checked"

# ---------------------------------------------------------------- repair
clean || fail "the repair did not settle"
shoot registry_repair
key_exists 'HKEY_CLASSES_ROOT\CLSID\{KVO-GONE}' && fail "repair: the class is still there"
key_exists 'HKEY_CLASSES_ROOT\Interface\{KVO-IFACE}\TypeLib' && fail "repair: the interface's TypeLib is still there"
key_exists 'HKEY_CLASSES_ROOT\Interface\{KVO-IFACE}\ProxyStubClsid32' || fail "repair: the interface's marshalling went"
key_exists 'HKEY_CLASSES_ROOT\Applications\kvo.exe\shell\open' && fail "repair: the verb is still there"
value_exists "$cv\\Run" "Kvo, gone" && fail "repair: the Run value is still there"
key_exists 'HKEY_CURRENT_USER\Software\Kvo Empty, Inc.' && fail "repair: the empty key is still there"
key_exists "$cv\\Uninstall\\Kvo Gone" && fail "repair: the uninstaller is still there"
for k in 'HKEY_CLASSES_ROOT\CLSID\{KVO-LOCAL}' 'HKEY_CLASSES_ROOT\CLSID\{KVO-THERE}' \
  'HKEY_CLASSES_ROOT\Applications\kvo.exe\shell\edit' "$cv\\App Paths\\kvo-app.exe" \
  'HKEY_CURRENT_USER\Software\Kvo Full' "$cv\\Uninstall\\Kvo App"; do
  key_exists "$k" || fail "repair: the twin $k went"
done
value_exists "$cv\\Run" "Kvo app" || fail "repair: the twin Run value went"
value_exists 'HKEY_CURRENT_USER\Control Panel\Appearance\Schemes' "Kvo Scheme" || fail "repair: the unchecked scheme went"
stop_app
exit $status
