// The status line explains the function the user clicked in the function list or
// the privacy tree; the rows whose function has settings also show the options link.
#include <string>

#include "core/mdlPubSelf.h"
#include "engine/Catalogue.h"
#include "platform/GoOn.h"
#include "shell/frmPubMain.h"

namespace kvo {

namespace {

struct ListDescription {
  const char* caption;
  const char* text;
  bool link;  // the function has settings in the Options dialog
};

// By the row's caption, compared exactly. The "Last Accessed" row is built from the
// day count at the time of the click (below).
constexpr ListDescription kListDescriptions[] = {
    {"Check All",
     "Checks all clean/repair functions for this category.",
     false},
    {"Uncheck All",
     "Unchecks all clean/repair functions for this category.",
     false},
    {"Empty Recycle Bin",
     "Checks this cleaning function to empty all Recycle Bins.",
     false},
    {"Temporary Files",
     "Includes Windows system temporary files and user temporary files, generally, cleaning these files can free a lot of disk space.",
     false},
    {"Memory Dumps",
     "Stored the memory dumps when Windows crashes, so that advanced users can debug the system.",
     false},
    {"CHKDSK File Fragments",
     "Stored the clusters and chains that are left over after you ran Windows 'CHKDSK' tool.",
     false},
    {"Windows Log Files",
     "Windows logs many events and activities, such as access, policy changes, Internet use, tasks, and so on. As a result, the dozens of logs it creates are scattered across the system.",
     false},
    {"Windows System Logs",
     "Includes the events that recorded in the Application, Security, and System logs. You can perform 'Control Panel -> Administrative Tools -> Event Viewer' to see more detail.",
     false},
    {"Invalid Shortcuts in User Folders",
     "Includes the invalid shortcuts (their targets no longer exist) in all users' Start Menu/Desktop and current users' Start Menu/Desktop.",
     false},
    {"Uninstall Files for Windows Update",
     "Stored the uninstall files after you downloaded and ran the Hotfix from Microsoft. Usually we don't need to uninstall Windows Update patches, so we can remove these files and get a lot of disk space.",
     false},
    {"Windows Update Source Files",
     "Stored the installation files after you downloaded the Hotfix from Microsoft. Usually we don't need to install Windows Update patches again, so we can remove these files and get a lot of disk space.",
     false},
    {"Menu Order Caches",
     "Stores the information about dragging and dropping menus on Start menu into different locations. Cleaning it will reset the Start menu order, no items will be removed.",
     false},
    {"Tray Notifications Cache",
     "Stores information about any items that have ever appeared in your System Tray, and any visible settings about tray icons. Cleaning it will reset system tray cache, you need to restart the 'explorer.exe' process.",
     false},
    {"Windows Size and Location Caches",
     "When you open and close Windows Explorer, Windows records folder settings for window position, sort order, columns, folder type, toolbar toggles, and search result views. Cleaning it will reset all above.",
     false},
    {"Old Prefetch data",
     "Stored program data for quick start, this function is designed to clean the old prefetch data (default: 30 days ago) that no longer exist or haven't been used in a long time.",
     true},
    {"Missing Shared DLLs",
     "Includes the DLLs files that are recorded in the Windows registry, but no longer exist on your hard disk.",
     false},
    {"ActiveX and Class Issues",
     "Includes the ActiveX and Class files that are recorded in the Windows registry, but no longer exist on your hard disk.",
     false},
    {"Type Libraries Issues",
     "Includes the remainders for the invalid type libraries.",
     false},
    {"Application Shells Issues",
     "Includes the Application Shell (for instance: Open, Edit, Print) files that are recorded in the Windows registry, but no longer exist on your hard disk.",
     false},
    {"Fonts Issues",
     "Includes the font files that are recorded in the Windows registry, but no longer exist on your hard disk.",
     false},
    {"Application Paths Issues",
     "Includes the application paths that are recorded in the Windows registry, but no longer exist on your hard disk.",
     false},
    {"Help Files Issues",
     "Includes the help files that are recorded in the Windows registry, but no longer exist on your hard disk.",
     false},
    {"Redundant Installers",
     "Includes the installers that are recorded in the Windows registry, but no longer exist on your hard disk.",
     false},
    {"Obsolete Software",
     "Includes the remainders for the obsolete software.",
     false},
    {"Run at Startup Issues",
     "Includes the auto-run files that are recorded in the Windows registry, but no longer exist on your hard disk.",
     false},
    {"Start Menu Ordering Issues",
     "Includes the menu order caches that are recorded in the Windows registry, but the menu items no longer exist on your hard disk.",
     false},
    {"MUI Cache Issues",
     "Includes the MUI caches that are recorded in the Windows registry, but the no longer exist on your hard disk.",
     false},
    {"Uninstaller Issues",
     "Includes the Uninstallers that are recorded in the Windows registry, but no longer exist on your hard disk.",
     false},
    {"Appearance Schemes",
     "Includes all the Appearance Schemes in your system that are recorded in the Windows registry, you can check the unnecessary schemes to clean.",
     false},
    {"Cursor Schemes",
     "Includes all the Cursor Schemes in your system that are recorded in the Windows registry, you can check the unnecessary schemes to clean.",
     false},
    {"Internet Country Codes",
     "Includes all the Internet Country Codes in your system that are recorded in the Windows registry, you can check the unnecessary codes to clean.",
     false},
    {"Time Zones",
     "Includes all the Time Zones in your system that are recorded in the Windows registry, you can check the unnecessary time zones to clean.",
     false},
    {"Invalid Shortcuts",
     "Checks it for finding the invalid shortcuts (their targets no longer exist) in your specified drives/folders.",
     false},
    {"Duplicate Files",
     "Checks it for finding the duplicate files in your specified drives/folders according to your setting.",
     true},
    {"Empty Folders and Files",
     "Checks it for finding the empty folders and files in your specified drives/folders.",
     false},
    {"Redundant DLLs",
     "Checks it for finding the redundant DLLs in your specified drives/folders.",
     false},
    {"Junk Files",
     "Checks it for finding out the junk files in your specified drives/folders according to your setting.",
     true},
};

struct NodeDescription {
  const char* key;
  const char* text;
};

// By the node's key, compared exactly. No node has the options link.
constexpr NodeDescription kNodeDescriptions[] = {
    {"ie",
     "Includes common privacy for Internet Explorer, please check sub nodes under it to clean as your wish."},
    {"ietif",
     "Includes the files (html, images, js, etc.) which IE saves as you browse so that if you go back to the page, it can quickly pull the files from the disk instead of having to request them again from the server."},
    {"iec",
     "Includes some small files that web sites placed on your disk, e.g. the information about when you visited the sites, tracking and setting information."},
    {"ieh",
     "Includes the stored pages that you've visited and the time you visited them."},
    {"iertu",
     "Includes the saved recently-typed URLs so it can suggest them as you type new URLs with the same starting letters."},
    {"ieafh",
     "Once you've used Internet Explorer for a while, you'll notice that as you start typing letters into a text box on a form, it will present you with suggestions."},
    {"ieaph",
     "Once you've used Internet Explorer for a while, you'll notice that as you start typing letters into a password box on a form, it will present you with suggestions. You will lose any saved passwords if you clean the corresponding result."},
    {"ietifd",
     "Lists the files (html, images, js, etc.) which IE saves as you browse so that if you go back to the page, it can quickly pull the files from the disk instead of having to request them again from the server."},
    {"iecd",
     "Lists the small files that web sites placed on your disk, e.g. the information about when you visited the sites, tracking and setting information."},
    {"ieif",
     "Function as indexes for the browser, and store temporary information about URLs, search queries, and recently stored files to speed up browser operation. It will take effect next time the computer is rebooted."},
    {"we",
     "Includes common privacy for Windows Explorer, please check sub nodes under it to clean as your wish."},
    {"werud",
     "Stored the list of Windows Explorer maintains most recently-opened files (please see the 'My Recent Documents' item on the Start menu)."},
    {"werh",
     "Stored the list that the Start Menu's Run dialog box maintains of programs you've run from it."},
    {"wesh",
     "Stored the history of Windows Explorer 'Search' function, it maintains a list of previous searches and suggests them to you."},
    {"weurah",
     "Stored the list of you accessed programs, shortcuts, Control Panel applets, and possibly even Web sites. Cleaning it will clear the most used programs list on Start menu."},
    {"weosh",
     "Stored the history of the Windows common open/save dialog boxes maintain of files you've chosen form them."},
    {"weoem",
     "Stored the list of Windows Explorer maintains Most Recently Used (MRU) history for the following types of information: Find Files, Find Computer, printer ports, and others."},
};

}  // namespace

void frmPubMain::ShowOptionsLink(bool show) {
  lblOpt.SetVisible(show);
  lblOptPrompt.SetVisible(show);
  const int bottom = show ? lblOpt.Top() : lblFrame.Top() + lblFrame.Height() - 90;
  if (bottom > lblProgS.Top()) lblProgS.SetHeight(bottom - lblProgS.Top());
}

void frmPubMain::lst_Click() {
  try {
    ShowOptionsLink(false);
    const int row = lst.ListIndex();
    if (row < 0 || row >= lst.ListCount()) return;
    const std::string caption = lst.List(row);
    const std::string& days = Mod().sLastAccessedFileDays;
    std::string text;
    bool link = false;
    if (caption == LastAccessedCaption(days)) {
      text = "Checks it for finding the files that last accessed " + days +
             " days before in your specified drives/folders according to your setting.";
      link = true;
    } else {
      for (const auto& d : kListDescriptions)
        if (caption == d.caption) {
          text = d.text;
          link = d.link;
          break;
        }
      // Without a match the status line keeps what it shows.
      if (text.empty()) return;
    }
    lblProgS.SetCaption(text);
    if (link) ShowOptionsLink(true);
  } catch (...) {
    plat::GoOnRegardless("lst_Click");
  }
}

void frmPubMain::trvPrivacy_NodeClick(ui::TreeNode* node) {
  try {
    ShowOptionsLink(false);
    if (!node) return;
    for (const auto& d : kNodeDescriptions)
      if (node->Key == d.key) {
        lblProgS.SetCaption(d.text);
        return;
      }
  } catch (...) {
    plat::GoOnRegardless("trvPrivacy_NodeClick");
  }
}

}  // namespace kvo
