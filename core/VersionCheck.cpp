#include "core/VersionCheck.h"

#include "core/WebAddresses.h"
#include "core/mdlPubSelf.h"
#include "platform/GoOn.h"
#include "platform/Platform.h"
#include "platform/ui/Controls.h"

namespace kvo {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The published version, or nullopt when it could not be had or is no version.
std::optional<std::vector<std::string>> PublishedVersion() {
  const auto text = plat::HttpGet(Web().updateFolder + "latestver.txt", kVersionTimeoutSeconds);
  if (!text) return std::nullopt;
  return ParseVersion(*text);
}

}  // namespace

std::optional<std::vector<std::string>> ParseVersion(const std::string& text) {
  std::size_t b = 0, e = text.size();
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) b = 3;  // a text editor's byte-order mark
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  if (b == e || e - b > 256) return std::nullopt;
  std::vector<std::string> parts(1);
  for (std::size_t i = b; i < e; ++i) {
    const char c = text[i];
    if (c == '.') {
      if (parts.back().empty()) return std::nullopt;
      parts.emplace_back();
    } else if (c >= '0' && c <= '9') {
      parts.back() += c;
    } else {
      return std::nullopt;
    }
  }
  if (parts.back().empty()) return std::nullopt;
  for (auto& p : parts) {
    const std::size_t nz = p.find_first_not_of('0');
    p = nz == std::string::npos ? "0" : p.substr(nz);
  }
  return parts;
}

int CompareVersions(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  const std::size_t n = a.size() > b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& x = i < a.size() ? a[i] : "0";
    const std::string& y = i < b.size() ? b[i] : "0";
    // Digit texts without leading zeros: the longer is the larger number.
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    if (const int c = x.compare(y); c != 0) return c < 0 ? -1 : 1;
  }
  return 0;
}

bool CheckForNewerVersion(const std::string& installedCaption, VersionCheckStart start) {
  bool accepted = false;
  plat::GoOnRegardless("CheckForNewerVersion", [&] {
    const auto installed = ParseVersion(installedCaption.size() > 1 ? installedCaption.substr(1) : "");
    const auto published = installed ? PublishedVersion() : std::nullopt;
    if (!published) {
      // No connection, a time-out, an error page, a file that holds no version.
      if (start == VersionCheckStart::Menu) ui::MsgBox(GetText("VERCHECK_FAIL"), ui::kMsgExclamation);
      return;
    }
    if (CompareVersions(*published, *installed) <= 0) {
      if (start == VersionCheckStart::Menu) ui::MsgBox(GetText("NO_NEWVER"), ui::kMsgInformation);
      return;
    }
    // Notes that fail to come leave the question without them.
    const std::string notes =
        plat::HttpGet(Web().updateFolder + "update.txt", kNotesTimeoutSeconds).value_or(std::string());
    if (ui::MsgBox(GetText("UPGRADE") + "\r\n\r\n" + notes, ui::kMsgOkCancelQuestion) != ui::kAnswerOk) return;
    if (Mod().oSystemHelper) Mod().oSystemHelper->RunTarget(Web().installer, plat::kShowMaximized);
    accepted = true;
  });
  return accepted;
}

}  // namespace kvo
