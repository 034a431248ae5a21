// The scan fixture with the main window made: for tests of the window's own
// handlers (its buttons, lines and bar), which then are the engine's view.
#pragma once

#include "shell/frmPubMain.h"
#include "tests/engine/scan_fixture.h"

namespace kvo::test {

class MainFormTest : public ScanTest {
 protected:
  void SetUp() override {
    ScanTest::SetUp();
    DestroyMainForm();
    frmPubMain& f = CreateMainForm();
    f.sbtCancel.SetVisible(false);
    f.lblProgMO.SetWidth(3000);
  }
  void TearDown() override {
    ScanTest::TearDown();
    DestroyMainForm();
  }
  frmPubMain& F() { return MainForm(); }
};

}  // namespace kvo::test
