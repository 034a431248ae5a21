# The product's addresses on the web and its support mail, as build settings.
# kvo_web_addresses(FOLDER HOME FAQ UPDATE_FOLDER INSTALLER MAKER MAIL) writes
# FOLDER/KvoWebAddresses.h, which core/WebAddresses.cpp includes.
set(KVO_WEB_HOME "https://www.klarvo.example/" CACHE STRING "The product's home page")
set(KVO_WEB_FAQ "https://www.klarvo.example/faq.htm" CACHE STRING "The product's FAQ page")
set(KVO_WEB_UPDATE_FOLDER "https://www.klarvo.example/update/" CACHE STRING
    "The folder of latestver.txt (the published version) and update.txt (the release notes), ending in /")
set(KVO_WEB_INSTALLER "https://www.klarvo.example/download/KVOSetup.exe" CACHE STRING "The installer's download")
set(KVO_WEB_MAKER "https://www.klarvo-team.example/" CACHE STRING "The maker's home page")
set(KVO_SUPPORT_MAIL "support@klarvo.example" CACHE STRING "The support mail address")

function(kvo_web_addresses folder home faq update installer maker mail)
  foreach(value IN ITEMS "${home}" "${faq}" "${update}" "${installer}" "${maker}" "${mail}")
    # Each lands in a C++ string literal and in mail links: plain address characters only.
    if(NOT value MATCHES "^[A-Za-z0-9:/._~@%+=-]+$")
      message(FATAL_ERROR "web address or mail setting '${value}' holds characters an address does not need")
    endif()
  endforeach()
  if(NOT update MATCHES "/$")
    message(FATAL_ERROR "KVO_WEB_UPDATE_FOLDER must end in /: ${update}")
  endif()
  set(KVO_WEB_HOME "${home}")
  set(KVO_WEB_FAQ "${faq}")
  set(KVO_WEB_UPDATE_FOLDER "${update}")
  set(KVO_WEB_INSTALLER "${installer}")
  set(KVO_WEB_MAKER "${maker}")
  set(KVO_SUPPORT_MAIL "${mail}")
  configure_file(${CMAKE_SOURCE_DIR}/cmake/KvoWebAddresses.h.in ${folder}/KvoWebAddresses.h @ONLY)
endfunction()

kvo_web_addresses(${CMAKE_BINARY_DIR}/generated "${KVO_WEB_HOME}" "${KVO_WEB_FAQ}" "${KVO_WEB_UPDATE_FOLDER}"
                  "${KVO_WEB_INSTALLER}" "${KVO_WEB_MAKER}" "${KVO_SUPPORT_MAIL}")
