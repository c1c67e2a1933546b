/*
 * Names the folder for snapshots and makes sure it exists before returning it.
 */
#include "platform/PictureFixtures.h"

#include "support/TestSupport.h"

#include <filesystem>

namespace qmtest {

std::string SnapshotDir()
{
    const std::string dir = BinaryDir() + "/snapshots";
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace qmtest
