// The check for a newer version on the product's server, at start-up and from the
// Help menu.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kvo {

enum class VersionCheckStart {
  StartUp,  // silent unless a newer version is offered
  Menu,     // also says that there is no newer version, or that the check failed
};

// Compares the installed version (the version label's caption, "v2.19.630") with the
// one the server publishes in "latestver.txt" and offers a newer one with the release
// notes of "update.txt". On OK the installer's address is opened and the result is
// true: the caller then closes the program.
bool CheckForNewerVersion(const std::string& installedCaption, VersionCheckStart start);

// A version text: numbers joined by dots ("2.19.630"), with blanks and line breaks
// around it allowed; the parts as digit texts without leading zeros. nullopt for
// anything else (an error page, an empty file, "2..1", "v2.19").
std::optional<std::vector<std::string>> ParseVersion(const std::string& text);
// Part by part as numbers, a missing part counting 0: <0 when a is older than b,
// 0 when they are the same version, >0 when a is newer.
int CompareVersions(const std::vector<std::string>& a, const std::vector<std::string>& b);

// Seconds each download may take.
inline constexpr int kVersionTimeoutSeconds = 6;
inline constexpr int kNotesTimeoutSeconds = 26;

}  // namespace kvo
