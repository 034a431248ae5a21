// Small pieces shared by the core's own files.
#pragma once

namespace kvo::core {

// True when "Common Types" reads blank: the settings were never written.
bool SettingsNeverWritten();

}  // namespace kvo::core
