#pragma once
// Files of the data dir kept for the next run. On a desktop a written file is
// kept already. A browser page keeps its data dir in the browser's IndexedDB
// and copies it there after each write (src/platform/web/storage_sync.cpp).
namespace tc {

#ifdef __EMSCRIPTEN__
void keepWrittenFiles();
#else
inline void keepWrittenFiles() {}
#endif

}  // namespace tc
