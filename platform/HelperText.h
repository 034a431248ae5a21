// Small text helpers shared by the helper services (not part of their contract):
// UTF-8 <-> UTF-16LE byte strings, code-point decoding, blank trimming, the one path joiner and the
// normalisation of Windows paths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kvo::text {

// Decodes one code point at s[i] and advances i. An invalid or truncated
// sequence yields the single byte (0x80..0xFF) as its own "code point" with
// the high bit flag below, so bytes that are not UTF-8 still compare exactly.
inline constexpr char32_t kRawByte = 0x80000000u;
char32_t NextCodePoint(std::string_view s, std::size_t& i);
void AppendUtf8(std::string& out, char32_t cp);

// UTF-16LE bytes (as the registry and shell links store them) to UTF-8; stops at
// the first NUL when stopAtNul. An odd last byte is ignored; a lone surrogate
// becomes U+FFFD.
std::string Utf16LeToUtf8(std::string_view bytes, bool stopAtNul = true);
// UTF-8 to UTF-16LE bytes, no terminator.
std::string Utf8ToUtf16Le(std::string_view s);

// Blanks and tabs off both ends (what the settings-file and pattern readers allow;
// the engine's TrimBlanks takes blanks only, as the program's texts use them).
std::string_view TrimBlanksAndTabs(std::string_view s);

bool IsSep(char c);
// True when every byte is below 0x80.
bool IsAscii(std::string_view s);
// The one path joiner: folder + "\" + name, no second "\" after a folder that ends in
// one; the name is taken as it is. An empty folder gives the name, an empty name the folder.
std::string JoinPath(std::string_view folder, std::string_view name);
// True for a name that can stand for one entry of a folder: not empty, no "\" or "/",
// not made only of dots and blanks (Windows resolves those to the folder or its
// parent). Listings of a host file system can hand back names that Windows cannot hold.
bool IsChildName(std::string_view name);
// The path of a folder's listed entry; nullopt when the name is not a child name, so a
// walk, size, delete or clean can never leave the folder it lists.
std::optional<std::string> ChildPath(std::string_view folder, std::string_view name);
// Collapses runs of "\" and "/" into one "\" (keeping a leading "\\" of a network
// path) and drops a trailing one, except after a drive ("C:\"). "C:" becomes "C:\".
std::string NormalizePath(std::string_view path);
// True for "X:\" (after normalisation).
bool IsDriveRoot(std::string_view normalized);
// True for a normalised absolute path strictly below a drive root or a network
// share ("C:\x", "\\srv\share\x") with no part made only of dots and blanks:
// Windows resolves ".", ".." and "..." upwards, so "C:\x\.." names the root.
// The only paths that a whole tree may be removed or moved from.
bool IsBelowRoot(std::string_view normalized);

}  // namespace kvo::text
