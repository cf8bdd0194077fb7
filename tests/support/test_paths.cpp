/*
 * Turns path macros supplied by the build into constants; constinit has them ready before any
 * dynamic initialiser runs.
 */
#include "support/test_paths.hpp"

namespace wr::testing {

constinit const char* const kSourceDataDir = WR_SOURCE_DATA_DIR;
constinit const char* const kTestDataDir = WR_TEST_DATA_DIR;
constinit const char* const kGameBinary = WR_BINARY;
constinit const char* const kTestbedBinary = WR_TESTBED_BINARY;
constinit const char* const kSoundDir = WR_SOUND_DIR;

}  // namespace wr::testing
