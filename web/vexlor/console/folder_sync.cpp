// The page's current directory lives in the browser's storage (emscripten's IDBFS): every change
// of it is saved there before the program goes on (web/page/vexlor.js). When the storage refuses
// (it is full, or the browser keeps the page from storing), the folder is put back as it was
// before the change, so the program sees it so, and the change fails as on a full disk.
#include <emscripten.h>

#include <cerrno>

#include "readout/console/folder_sync.h"

namespace readout {

namespace {

// 1 when the storage took the change, 0 when it refused it (and the folder is as before).
EM_ASYNC_JS(int, vexlor_save_folder, (), { return await vexlorPage.saveFolder(); });

}  // namespace

int syncFolder(const std::string&) { return vexlor_save_folder() != 0 ? 0 : ENOSPC; }

}  // namespace readout
