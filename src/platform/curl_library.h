#pragma once
// libcurl, opened on first use (shared_library.h). The web worker opens it on
// its own thread, so neither the start-up nor a frame waits for it.
#include <curl/curl.h>

#include <string>

#include "platform/shared_library.h"

// clang-format off
#define TC_CURL_FUNCTIONS(X)                                                                        \
  X(curl_global_init) X(curl_global_cleanup) X(curl_easy_init) X(curl_easy_cleanup)                 \
  X(curl_easy_setopt) X(curl_easy_getinfo) X(curl_easy_strerror) X(curl_multi_init)                 \
  X(curl_multi_cleanup) X(curl_multi_add_handle) X(curl_multi_remove_handle) X(curl_multi_perform)  \
  X(curl_multi_poll) X(curl_multi_wakeup) X(curl_multi_info_read)
// clang-format on

namespace tc {

struct CurlLibrary {
  TC_CURL_FUNCTIONS(TC_LIBRARY_POINTER)
};

// The library with every function bound; null with `error` saying why when it
// cannot be opened (the same answer on every call). Safe from any thread.
const CurlLibrary* curlLibrary(std::string& error);

}  // namespace tc
