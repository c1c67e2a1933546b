// The diamond indicator on a bare 800 x 575 owner: where its rows go, one
// row per colour, the delivered state, and an indicator without an owner.
#include "game/DiamondIndicator.h"

#include "controls/ControlCalls.h"
#include "controls/XCheckBox.h"
#include "controls/XImage.h"
#include "controls/XLabel.h"
#include "controls/XPanel.h"
#include "controls/base/XControl.h"
#include "core/PathAliases.h"
#include "core/XPathResolver.h"
#include "host/Paths.h"
#include "platform/AnimationLibrary.h"
#include "platform/GlyphSet.h"
#include "platform/XCanvas.h"
#include "platform/XGraphicDevice.h"
#include "platform/XTimerManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sets up what the indicator needs to show pictures and animations: a copied data tree as current
// folder, path aliases, a graphic device, timers, the animation library and an owner panel.
// TearDown takes it apart, and the fixture owns the raw owner pointer.
class DiamondIndicatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string tree = qmtest::CopyTree("diamond_indicator");
        ASSERT_TRUE(host::SetCurrentDirectory(host::BackslashPath(tree)));
        // The alias file is named relative to the current folder, so the folder must be switched
        // first.
        ASSERT_TRUE(LoadPathInfos("environment.xml"));
        XGraphicDevice::SetConfiguredKind(2);
        XGraphicDevice::InstallFactory();
        this->timers = std::make_unique<XTimerManager>();
        this->animations = std::make_unique<AnimationLibrary>();
        ASSERT_NE(XObject::GetGraphicDevice(), nullptr);
        ASSERT_GE(XObject::GetGraphicDevice()->SetWindowedMode({}, 800, 600, 0, 0), 0);
        // Static because it stays installed after SetUp returns, and TearDown does not take it
        // out.
        static ControlCalls standard_controls;
        InstallUpwardCalls(&standard_controls);
        // Starts 25 below the window's top and fills the rest: 25 + 575 = 600.
        this->owner = new XPanel(nullptr, 0, 0, 25, 800, 575, false);
    }
    void TearDown() override
    {
        // Animations let go of their controls before the owner and its children are deleted.
        AnimationLibrary::DetachAll();
        delete this->owner;
        this->animations.reset();
        XControl::FreeControlRoots();
        GlyphSet::ReleaseAllGlyphSets();
        XCanvas::ReleaseAll();
        this->timers.reset();
        ReleasePathInfos();
    }

    // Null until SetUp's last step: googletest runs TearDown even when an ASSERT ends SetUp early,
    // and deleting null does nothing.
    XPanel* owner = nullptr;
    std::unique_ptr<XTimerManager> timers;
    std::unique_ptr<AnimationLibrary> animations;
};

TEST_F(DiamondIndicatorTest, RowsArePackedFromTheTopInColourOrder)
{
    // A local, so it is gone before TearDown deletes the owner it was given.
    DiamondIndicator indicator(this->owner);
    ASSERT_NE(indicator.GetPanel(), nullptr);
    // Flush with the owner's right edge: 800 - 200 = 600.
    EXPECT_EQ(indicator.GetPanel()->GetLeft(), 600);
    // Centred in the owner's height: (575 - 250) / 2 is 162.5, cut to 162.
    EXPECT_EQ(indicator.GetTop(), 162);
    EXPECT_EQ(indicator.GetHeight(), 250);
    EXPECT_EQ(indicator.GetPanel()->GetWidth(), 200);

    // Added in falling order, so the later colour 2 must push colour 4 down to the second row.
    // Rows are 55 apart, and the absent colours 1 and 3 leave no gap.
    indicator.AddEntry(4, false);
    indicator.AddEntry(2, false);
    ASSERT_EQ(indicator.GetRowCount(), 2);
    struct Row {
        int colour, top;
    };
    for (Row row : {Row{2, 15}, Row{4, 70}}) {
        DiamondIndicatorEntry* entry = indicator.GetEntry(row.colour);
        ASSERT_NE(entry, nullptr) << "colour " << row.colour;
        EXPECT_EQ(entry->label->GetTop(), row.top) << "colour " << row.colour;
        EXPECT_EQ(entry->check_box->GetTop(), row.top) << "colour " << row.colour;
        EXPECT_EQ(entry->image->GetTop(), row.top + 3) << "colour " << row.colour;
        EXPECT_EQ(entry->image->GetLeft(), 15);
        EXPECT_EQ(entry->label->GetLeft(), 85);
        EXPECT_EQ(entry->check_box->GetLeft(), 130);
        EXPECT_EQ(entry->label->GetCaption(), "-");
        // The box shows the state and takes no clicks.
        EXPECT_FALSE(entry->check_box->IsEnabled());
        EXPECT_GT(entry->image->GetWidth(), 0) << "the diamond picture sizes the image";
        EXPECT_TRUE(AnimationLibrary::IsAttached(entry->image)) << "the delivery animation plays";
        ASSERT_NE(entry->image->GetCanvas(), nullptr);
        // Each colour plays its own folder, so the row of colour 4 ends in \Complete\4.
        EXPECT_EQ(entry->image->GetCanvas()->GetAnimationName(),
                  XPathResolver().ResolvePath("$CurrentDir\\$DiamondAnimation") + "\\Complete\\" +
                      std::to_string(row.colour));
    }
}

TEST_F(DiamondIndicatorTest, OneRowPerColourAndTheLevelIsCompleteWhenEveryRowIsTicked)
{
    DiamondIndicator indicator(this->owner);
    // No rows counts as not delivered, although "every row is ticked" would hold for an empty
    // list.
    EXPECT_FALSE(indicator.AllDelivered()) << "a level without diamonds never completes";
    EXPECT_FALSE(indicator.IsDelivered(1));
    EXPECT_EQ(indicator.GetRowCount(), 0) << "a query adds no row";

    indicator.AddEntry(3, false);
    indicator.AddEntry(3, false);
    indicator.AddEntry(1, false);
    EXPECT_EQ(indicator.GetRowCount(), 2);
    indicator.SetDelivered(3, true);
    EXPECT_TRUE(indicator.IsDelivered(3));
    EXPECT_FALSE(indicator.AllDelivered());
    // For a colour that already has a row the delivered argument is ignored, so false does not
    // untick it.
    indicator.AddEntry(3, false);
    EXPECT_TRUE(indicator.IsDelivered(3)) << "a second entry keeps the row's state";
    // The tick is dropped, not kept for later: the row for colour 2 added after Reset starts
    // unticked.
    indicator.SetDelivered(2, true);
    EXPECT_EQ(indicator.GetRowCount(), 2) << "ticking an absent colour adds nothing";
    indicator.SetDelivered(1, true);
    EXPECT_TRUE(indicator.AllDelivered());

    indicator.Reset();
    EXPECT_EQ(indicator.GetRowCount(), 0);
    EXPECT_FALSE(indicator.AllDelivered());
    EXPECT_NE(indicator.GetPanel(), nullptr) << "the panel stays";
    indicator.AddEntry(2, false);
    // Reset also starts the packing over, so the first new row is at the top again.
    EXPECT_EQ(indicator.GetEntry(2)->label->GetTop(), 15);
    EXPECT_FALSE(indicator.AllDelivered());
}

TEST_F(DiamondIndicatorTest, WithoutAnOwnerNothingIsBuiltAndEveryQueryAnswersNo)
{
    DiamondIndicator indicator(nullptr);
    // Passes true on purpose: if the entry were recorded anywhere, IsDelivered below would answer
    // yes.
    indicator.AddEntry(1, true);
    indicator.SetDelivered(1, true);
    indicator.Show(true);
    EXPECT_EQ(indicator.GetPanel(), nullptr);
    EXPECT_EQ(indicator.GetRowCount(), 0);
    EXPECT_FALSE(indicator.IsDelivered(1));
    EXPECT_FALSE(indicator.AllDelivered());
    // Without a panel the position queries answer 0.
    EXPECT_EQ(indicator.GetTop(), 0);
    EXPECT_EQ(indicator.GetHeight(), 0);
}

} // namespace
