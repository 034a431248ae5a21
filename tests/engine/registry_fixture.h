// Set-up for the Registry function tests: .reg fixtures, one function's rows at a
// time, and the row text they are compared by.
#pragma once

#include <string>

#include "engine/Clean.h"
#include "engine/ScanFunction.h"
#include "tests/engine/scan_fixture.h"

namespace kvo::test {

class RegistryScan : public ScanTest {
 protected:
  // Loads .reg text given without its header line.
  static void Load(const std::string& body) {
    ASSERT_TRUE(posix::LoadRegText("Windows Registry Editor Version 5.00\n\n" + body)) << body;
  }
  // The rows one function adds to an empty list ("Type|Name|Size|Location|sort key|tag|checked").
  Strings Scan(const std::string& id) {
    V().list.Clear();
    ScanFunction(id);
    return RowDescriptions();
  }
  // The row text of a checked registry finding.
  static std::string Row(const std::string& type, const std::string& name, const std::string& location,
                         const std::string& tag, bool checked = true) {
    return type + "|" + name + "|N/A|" + location + "|00000000.0|" + tag + (checked ? "|checked" : "|unchecked");
  }
  static bool KeyExists(plat::Hive hive, const std::string& key) { return plat::RegKeyExists(hive, key); }
  static bool ValueExists(plat::Hive hive, const std::string& key, const std::string& name) {
    return plat::RegReadValue(hive, key, name).has_value();
  }
};

}  // namespace kvo::test
