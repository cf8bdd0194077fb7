#pragma once
// Named instants of a save at which a test build can stop the saving process dead, as a kill
// or a power cut would, so that a test can see what such a stop leaves at exactly that
// instant instead of hoping a random kill lands there.
//
// With WR_SAVE_STOP_AT=<name> in the environment, the first time the process reaches the
// point of that name it sends itself SIGKILL. Only builds that compile this file with
// WR_SAVE_STOP_POINTS (the build with tests) look at the variable; in any other build a point
// costs a call that returns at once.
//
// The points of SaveFile::save, in order:
//   save-temp-written     the new save is flushed to save.json.tmp-<pid>; nothing renamed
//   backup-temp-written   the copy of the current save is flushed to save.json.bak.tmp-<pid>
//   backup-renamed        that copy has replaced save.json.bak; save.json not yet replaced
//   save-renamed          the new save has replaced save.json; the folder not yet flushed

namespace wr {

void reachSavePoint(const char* name);

}  // namespace wr
