#include <emscripten.h>

#include "platform/user_files.h"

namespace tc {

// The page offers the bytes as a download of that name (the browser asks
// where, or puts it in its downloads); the object URL goes once it is taken.
EM_JS(int, tc_offer_download, (const char* data, int size, const char* name), {
  try {
    var bytes = HEAPU8.slice(data, data + size);
    var url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    var a = document.createElement('a');
    a.href = url;
    a.download = UTF8ToString(name);
    a.style.display = 'none';
    document.body.appendChild(a);
    a.click();
    setTimeout(function () { URL.revokeObjectURL(url); a.remove(); }, 10000);
    if (Module.tcDownloads) Module.tcDownloads.push({ name: a.download, size: size });
    return 1;
  } catch (e) {
    console.warn('tiny-chefs: the download could not be offered (' + e + ')');
    return 0;
  }
});

Handover giveToUser(const std::string& bytes, const std::string& fileName) {
  Handover h;
  if (!tc_offer_download(bytes.data(), static_cast<int>(bytes.size()), fileName.c_str())) {
    h.error = "the browser did not take the download";
    return h;
  }
  h.ok = true;
  h.file = fileName;
  h.place = "your downloads";
  return h;
}

}  // namespace tc
