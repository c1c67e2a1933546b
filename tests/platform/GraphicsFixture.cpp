/*
 * Gives each drawing test a fresh copy of the data tree and empties the static caches afterwards,
 * so that pictures and glyphs do not carry over. SetUp must change folder before it loads
 * environment.xml, which is named relative to the copy.
 */
#include "platform/GraphicsFixture.h"

#include "core/PathAliases.h"
#include "host/Paths.h"
#include "platform/GlyphSet.h"
#include "platform/XCanvas.h"
#include "platform/XGraphicDevice.h"
#include "support/TestSupport.h"

#include <filesystem>

namespace qmtest {

namespace {

std::string tree_root; // the running test's tree copy

} // namespace

std::string GraphicsTest::TreeRoot()
{
    return tree_root;
}

std::string GraphicsTest::Scratch(const std::string& name) const
{
    const std::string dir = TreeRoot() + "/Scratch/" + host::NativePath(name);
    std::filesystem::create_directories(dir);
    return host::BackslashPath(dir);
}

PictureStore& GraphicsTest::Store()
{
    return *XGraphicDevice::PicturesOfKind(XGraphicDevice::GetConfiguredKind());
}

void GraphicsTest::SetUp()
{
    tree_root = CopyTree("graphics");
    ASSERT_TRUE(host::SetCurrentDirectory(host::BackslashPath(TreeRoot())));
    std::filesystem::remove(TreeRoot() + "/Cache/font_cache.xml");
    ASSERT_TRUE(LoadPathInfos("environment.xml"));
    XGraphicDevice::SetConfiguredKind(this->kind);
    XCanvas::SetLineDrawingEnabled(true);
}

void GraphicsTest::TearDown()
{
    GlyphSet::ReleaseAllGlyphSets();
    XCanvas::ReleaseAll();
    for (int k = 1; k <= 3; ++k)
        XGraphicDevice::PicturesOfKind(k)->Clear();
    ReleasePathInfos();
    // The configured kind is static and outlives the fixture, so it goes back to 2, the default of
    // the kind member.
    XGraphicDevice::SetConfiguredKind(2);
}

} // namespace qmtest
