// The property exchange of the base control and the bevelled base: text
// forms in both directions, file names under the current folder, the Type
// and Align value lists, and the unknown name that changes nothing.
#include "controls/base/ControlFixture.h"

#include "controls/base/XProperty.h"
#include "core/XPathResolver.h"
#include "support/PropertyAccess.h"
#include "support/TestSupport.h"
#include "platform/XFont.h"

#include <gtest/gtest.h>

namespace qmtest {
namespace {

// Drives one control through its named properties in both directions: Apply hands text in through
// AssignProperty, Read has the control write its state out as text, and the tests compare both
// with the control's getters. Each test starts with a fresh control below root, so a value applied
// in one test does not reach another. Within a test the order matters, since several checks rest
// on what the previous Apply left behind. A property's own GetValue is checked apart from Read,
// because the two texts can differ.
class Exchange : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        // The 1 is the z-order and the 30 the width; later tests expect to find both unchanged.
        this->control = this->Make<XWinControl>(this->root, 1, 10, 20, 30, 40);
    }
    // Applies a value as a form file does.
    void Apply(const std::string& name, const std::string& value) { AssignProperty(this->control, name, value); }
    // Writes the control's state into the property and returns the text.
    std::string Read(const std::string& name) { return ReadProperty(this->control, name); }
    XWinControl* control = nullptr;
};

TEST_F(Exchange, PropertiesAreKeyedInCreationOrder)
{
    // True starts the walk at the first property and false goes on from there, so these two calls
    // must stay in this order.
    EXPECT_EQ(this->control->NextProperty(true)->GetName(), "Width");
    EXPECT_EQ(this->control->NextProperty(false)->GetName(), "Height");
    EXPECT_EQ(this->control->GetProperties().Count(), 58);
    EXPECT_EQ(this->control->GetProperties().Get(50)->GetName(), "DoubleBuffer");
    EXPECT_EQ(this->control->GetProperties().Get(51)->GetName(), "BevelInner");
    // The lookup is case-sensitive: "Width" exists, "width" does not.
    EXPECT_EQ(this->control->FindProperty("width"), nullptr);
    // This property lives on the stack, so DeleteProperty must not free it; afterwards the count
    // is the same 58 as before it was made.
    XProperty stray(this->control, "xdtString", "Stray", "", "");
    EXPECT_TRUE(this->control->DeleteProperty(&stray));
    EXPECT_EQ(this->control->GetProperties().Count(), 58);
}

TEST_F(Exchange, BooleansReadOnlyTheExactTextTrue)
{
    struct Row {
        const char* text;
        bool visible;
    } rows[] = {{"true", true}, {"TRUE", false}, {"True", false}, {"1", false}, {"", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Starting from the opposite state proves that Apply set the flag: the row "1" begins
        // visible and must end hidden.
        this->control->SetVisible(!row.visible);
        this->Apply("Visible", row.text);
        EXPECT_EQ(this->control->IsVisible(), row.visible);
        EXPECT_EQ(this->Read("Visible"), row.visible ? "true" : "false");
        EXPECT_EQ(this->control->FindProperty("Visible")->GetEnumList(), "true;false");
    }
}

TEST_F(Exchange, IntegersColoursAndTheSizeLock)
{
    this->control->SetSizeLocked(true);
    // Leading blanks are skipped and the number ends at the first character that is no digit, so
    // this gives 77. The size lock neither stops a width applied by name nor is cleared by it.
    this->Apply("Width", "  77px");
    EXPECT_EQ(this->control->GetWidth(), 77);
    EXPECT_TRUE(this->control->IsSizeLocked());
    this->Apply("Left", "-5");
    EXPECT_EQ(this->Read("Left"), "-5");
    this->Apply("Color", "16777215");
    EXPECT_EQ(this->control->GetColor(), 16777215);
    EXPECT_EQ(this->control->GetPushedColor(), 16777215);
    EXPECT_TRUE(this->control->FindProperty("Color")->IsColor());
    // A negative z-order does not get through; the control still has the 1 it was made with.
    this->Apply("ZOrder", "-3");
    EXPECT_EQ(this->control->GetZOrder(), 1);
    // Text without a leading number counts as 0 and raises no error.
    this->Apply("TabOrder", "abc");
    EXPECT_EQ(this->control->GetTabOrder(), 0);
}

TEST_F(Exchange, FileNamesAreRelativeToTheCurrentFolder)
{
    const std::string base = XPathResolver().ResolvePath("$CurrentDir");
    // With an empty base the "relative" and "absolute inside" rows would be the same and prove
    // nothing.
    ASSERT_FALSE(base.empty());
    // A value inside the folder keeps its full path in the control and is shortened in the
    // property. "prefix only" shares the folder's leading characters but no separator follows
    // them, so it is taken as relative and base is put before it a second time.
    struct Row {
        const char* name;
        std::string value;   // applied
        std::string texture; // in the control afterwards
        std::string text;    // the property's value afterwards
        std::string read;    // read back, when not the same text
    } rows[] = {
        {"relative", "\\Fill\\black.bmp", base + "\\Fill\\black.bmp", "\\Fill\\black.bmp", ""},
        {"absolute inside", base + "\\Fill\\black.bmp", base + "\\Fill\\black.bmp", "\\Fill\\black.bmp", ""},
        {"prefix only", base + "x\\a.bmp", base + base + "x\\a.bmp", base + "x\\a.bmp", ""},
        // A name without a leading separator lies below the folder, never
        // beside it in a sibling whose name starts with the folder's.
        {"no separator, a folder", "2\\secret.bmp", base + "\\2\\secret.bmp", "2\\secret.bmp", "\\2\\secret.bmp"},
        {"no separator, a file", "_evil.bmp", base + "\\_evil.bmp", "_evil.bmp", "\\_evil.bmp"},
        {"slash first", "/Fill/black.bmp", base + "/Fill/black.bmp", "/Fill/black.bmp", ""},
        {"empty", "", "", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        this->Apply("Texture", row.value);
        EXPECT_EQ(this->control->GetTexture(), row.texture);
        // This check must come before Read, which overwrites the property's value. "2\\secret.bmp"
        // is stored as given, but the control holds base + "\\2\\secret.bmp", so Read returns it
        // with the leading separator.
        EXPECT_EQ(this->control->FindProperty("Texture")->GetValue(), row.text);
        EXPECT_EQ(this->Read("Texture"), row.read.empty() ? row.text : row.read);
    }
    // A value that climbs out of the data tree is refused, and told as an
    // alias that points out is told; a font's file as well.
    this->control->SetName("Panel");
    // A good texture is set first, so that the check after the loop can tell a refused value from
    // one that empties the field.
    this->Apply("Texture", "\\Fill\\black.bmp");
    for (const char* name : {"Texture", "FontTexture"}) {
        SCOPED_TRACE(name);
        qmtest::StderrCapture captured;
        this->Apply(name, "\\..\\..\\etc\\passwd");
        EXPECT_EQ(captured.Take(),
                  std::string("quellmark: the ") + name +
                      " of Panel points outside the data tree (\\..\\..\\etc\\passwd); it is left out\n");
    }
    EXPECT_EQ(this->control->GetTexture(), base + "\\Fill\\black.bmp");
}

TEST_F(Exchange, TypeAndAlignByTheirValueLists)
{
    EXPECT_EQ(this->Read("Type"), "xct_control");
    XProperty* type = this->control->FindProperty("Type");
    // 26 is the length of the two names with their semicolons, 2 * (12 + 1), so only the start of
    // the list is compared.
    EXPECT_EQ(type->GetEnumList().substr(0, 26), "xct_checkbox;xct_combobox;");
    EXPECT_TRUE(type->IsReadOnly());
    // The read-only flag does not stop a value applied by name.
    this->Apply("Type", "xct_label");
    EXPECT_EQ(this->control->GetType(), xct_label);
    // These two names are ignored when they come as text, so the label type from the step before
    // stays. SetType does accept both.
    this->Apply("Type", "xct_usercontrol");
    EXPECT_EQ(this->control->GetType(), xct_label);
    this->Apply("Type", "xct_scrollbox");
    EXPECT_EQ(this->control->GetType(), xct_label);
    this->control->SetType(xct_scrollbox);
    // A type without a text form reads as empty, while xct_usercontrol can be read although it
    // cannot be applied.
    EXPECT_EQ(this->Read("Type"), "");
    this->control->SetType(xct_usercontrol);
    EXPECT_EQ(this->Read("Type"), "xct_usercontrol");

    this->Apply("Align", "xaRight");
    EXPECT_EQ(this->control->GetAlign(), xaRight);
    EXPECT_EQ(this->Read("Align"), "xaRight");
    EXPECT_EQ(this->control->FindProperty("Align")->GetEnumList(),
              "xaBottom;xaClient;xaLeft;xaNone;xaRight;xaTop;xaVertCenter;xaHorVertCenter;xaHorCenter");
    // Names are matched by case. An unmatched Align falls back to xaNone, unlike Type, which keeps
    // its old value.
    this->Apply("Align", "xaright");
    EXPECT_EQ(this->control->GetAlign(), xaNone);
}

TEST_F(Exchange, OwnerFontsAndBevels)
{
    EXPECT_EQ(this->Read("Owner"), this->root->GetName());
    // Applying Owner changes only the stored name; the control stays with the owner it was built
    // in.
    this->Apply("Owner", "Elsewhere");
    EXPECT_EQ(this->control->GetOwner(), this->root);
    EXPECT_EQ(this->control->GetOwnerName(), "Elsewhere");

    this->Apply("SelectedFontColor", "255");
    // With SynchroFonts set, the normal font is copied over it again.
    EXPECT_EQ(this->control->GetSelectedFont()->GetColor(), this->control->GetFont()->GetColor());
    this->Apply("SynchroFonts", "false");
    // The colour has to be applied again after the switch is off, because the first attempt was
    // overwritten by the normal font.
    this->Apply("SelectedFontColor", "255");
    EXPECT_EQ(this->control->GetSelectedFont()->GetColor(), 255u);

    EXPECT_EQ(this->Read("BevelWidth"), "1");
    EXPECT_EQ(this->Read("OuterUpColor"), "16777215");
    this->Apply("BevelOuter", "xbcRaised");
    EXPECT_EQ(this->control->GetBevelOuter(), xbcRaised);
    EXPECT_EQ(this->Read("BevelOuter"), "xbcRaised");
    // An unmatched bevel name resets the bevel to xbcNone and does not keep the raised one.
    this->Apply("BevelOuter", "raised");
    EXPECT_EQ(this->control->GetBevelOuter(), xbcNone);
}

TEST_F(Exchange, AnUnknownNameChangesNothingButRepaints)
{
    XProperty unknown(this->control, "xdtString", "NoSuchName", "42", "");
    unknown.SetAssigned(true);
    // The flag is cleared first, so that the dirty state checked below can only come from the
    // exchange.
    this->control->ClearChanged();
    XControl::SetRendering(false);
    EXPECT_TRUE(this->control->ExchangeProperty(&unknown));
    EXPECT_TRUE(this->control->IsDirty());
    EXPECT_EQ(this->control->GetWidth(), 30);
    // Width is a known name, yet the exchange fails because this property belongs to no control. A
    // null property, by contrast, is accepted.
    XProperty orphan(nullptr, "xdtString", "Width", "5", "");
    EXPECT_FALSE(this->control->ExchangeProperty(&orphan));
    EXPECT_TRUE(this->control->ExchangeProperty(nullptr));
}

TEST_F(Exchange, RefreshWritesEveryValue)
{
    this->control->RefreshProperties();
    EXPECT_EQ(this->control->FindProperty("Width")->GetValue(), "30");
    EXPECT_EQ(this->control->FindProperty("Enabled")->GetValue(), "true");
    EXPECT_EQ(this->control->FindProperty("AnchorRight")->GetValue(), "false");
    // Writing the control's state into a property does not mark it as assigned; that mark is kept
    // apart from the value.
    EXPECT_FALSE(this->control->FindProperty("Width")->IsAssigned());
}

} // namespace
} // namespace qmtest
