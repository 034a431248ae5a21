// The product's addresses on the web and its support mail: build settings (see
// CMakeLists.txt), so a build for another server needs no change of the code.
#pragma once

#include <string>

namespace kvo {

struct WebAddresses {
  std::string homePage;       // the product's home page
  std::string faqPage;        // "faq.htm" on the product's server
  std::string updateFolder;   // holds "latestver.txt" and "update.txt"; ends in "/"
  std::string installer;      // the installer's download
  std::string makerHomePage;  // opened from the maker's logo
  std::string supportMail;    // the address alone, without "mailto:"
};

// The addresses in use: the build's. Tests point them at a server of their own.
WebAddresses& Web();

}  // namespace kvo
