#include <emscripten.h>

#include "platform/storage_sync.h"

namespace tc {

// Module.tcKeepData (pre.js) copies the data dir to IndexedDB, one copy at a
// time: writes during a copy are taken by one more copy after it.
EM_JS(void, tc_keep_data, (), { Module.tcKeepData(); });

void keepWrittenFiles() { tc_keep_data(); }

}  // namespace tc
