#pragma once
// Where this build tree keeps what the tests run and read. The build writes the paths into
// test_paths.cpp alone, so that no other test file's compile line names a folder of this
// clone: their objects are the same in every clone, and a compiler cache shares them.

namespace wr::testing {

extern const char* const kSourceDataDir;  // the game's data/ folder
extern const char* const kTestDataDir;    // tests/data/: the test components' scenes
extern const char* const kGameBinary;     // the game's executable, whisker-run
extern const char* const kTestbedBinary;  // whisker-run-testbed: the runtime on the test components
extern const char* const kSoundDir;       // the sounds the synthesiser made at build time

}  // namespace wr::testing
