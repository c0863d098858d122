#ifndef __EMSCRIPTEN__  // the browser fetches without libcurl (web/web_fetch.cpp)
#include "platform/curl_library.h"

namespace tc {

// The OpenSSL build first (what the game is built against), then GnuTLS's: the same interface.
TC_LIBRARY_ACCESSOR(CurlLibrary, curlLibrary, TC_CURL_FUNCTIONS, "libcurl", "libcurl.so.4", "libcurl-gnutls.so.4")

}  // namespace tc
#endif
