// The edit: text, caret and selection by mouse and keys, the clipboard.
#include "ControlsHarness.h"
#include "support/PropertyAccess.h"

#include <cstring>

#include "controls/ClipboardText.h"
#include "controls/XEdit.h"
#include "host/Clipboard.h"
#include "platform/IKeyboardDevice.h"
#include "platform/XCanvas.h"

namespace {

enum Key {
    k_a = 0x1E,
    k_b = 0x30,
    k_c = 0x2E,
    k_v = 0x2F,
    k_x = 0x2D,
    k_1 = 0x02,
    k_ctrl = 0x1D,
    k_shift = 0x2A,
    k_back = 0x0E,
    k_del = 0xD3,
    k_left = 0xCB,
    k_home = 0xC7,
    k_end = 0xCF
};

} // namespace

class EditTest : public ctest::ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        host::SetClipboard(std::make_unique<host::MemoryClipboard>());
        IKeyboardDevice::InitCodeMap(); // the environment does it at start-up
    }
    void TearDown() override
    {
        host::SetClipboard(nullptr);
        ControlsTest::TearDown();
    }
    XEdit* MakeEdit(const std::string& x_text)
    {
        auto* edit = Own(new XEdit(Desktop(), 10, 20, 20, 200, 24, true));
        edit->SetText(x_text);
        edit->Update();
        Frame();
        XControl::SelectKeyboardControl(edit);
        return edit;
    }
    void Tap(int x_code)
    {
        KeyDown(x_code);
        KeyUp(x_code);
    }
    void Chord(int x_modifier, int x_code)
    {
        KeyDown(x_modifier);
        Tap(x_code);
        KeyUp(x_modifier);
    }
};

TEST_F(EditTest, NewEditAndTextLimits)
{
    auto* edit = Own(new XEdit(Desktop(), 10, 20, 20, 200, 24, true));
    EXPECT_EQ(edit->GetText(), "XEdit");
    EXPECT_EQ(edit->GetCaretIndex(), 5u);
    EXPECT_EQ(edit->GetType(), 4);
    edit->SetText("");
    EXPECT_EQ(edit->GetCaption(), " ");
    EXPECT_EQ(edit->GetTextOrEmpty(), "");
    edit->SetText("abcdef");
    edit->SetMaxLength(3);
    EXPECT_EQ(edit->GetText(), "abcdef"); // the limit does not shorten
    edit->SetText("abcdef");
    EXPECT_EQ(edit->GetText(), "abc");
    // The Text property exchanges the text.
    EXPECT_EQ(qmtest::ReadProperty(edit, "Text"), "abc");
    qmtest::AssignProperty(edit, "Text", "xy");
    EXPECT_EQ(edit->GetText(), "xy");
}

// A text shorter than the caret index puts the caret at its end, where
// typing appends.
TEST_F(EditTest, ShorterTextKeepsTheCaretInsideAndTypingStillWorks)
{
    XEdit* edit = MakeEdit("180");
    EXPECT_EQ(edit->GetCaretIndex(), 3u);
    Tap(k_1);
    EXPECT_EQ(edit->GetText(), "1801");
    EXPECT_EQ(edit->GetCaption(), "1801 ");
}

TEST_F(EditTest, TypingShiftCapsAndEditingKeys)
{
    XEdit* edit = MakeEdit("");
    Tap(k_a);
    Chord(k_shift, k_b); // upper case
    Chord(k_shift, k_1); // shift table
    Chord(k_ctrl, k_b);  // Ctrl with another letter types it
    EXPECT_EQ(edit->GetText(), "aB!b");
    Tap(k_left);
    Tap(k_back); // removes the "!"
    EXPECT_EQ(edit->GetText(), "aBb");
    EXPECT_EQ(edit->GetCaretIndex(), 2u);
    Tap(k_home);
    Tap(k_del);
    EXPECT_EQ(edit->GetText(), "Bb");
    // Shift+Left at 0 leaves no selection.
    Chord(k_shift, k_left);
    EXPECT_EQ(edit->GetSelectedText(), "");
    Tap(k_end);
    KeyDown(k_shift);
    Tap(k_left);
    Tap(k_left);
    KeyUp(k_shift);
    EXPECT_EQ(edit->GetSelectedText(), "Bb");
    Tap(k_a); // typing replaces the selection
    EXPECT_EQ(edit->GetText(), "a");
}

// Two keys released in one frame: both are typed, in the order let go.
TEST_F(EditTest, KeysReleasedInOneFrameAreAllTyped)
{
    XEdit* edit = MakeEdit("");
    KeyDown(k_b);
    KeyDown(k_a);
    KeysUp({k_b, k_a});
    EXPECT_EQ(edit->GetText(), "ba");
    KeyDown(k_b);
    KeyDown(k_a);
    KeysUp({k_a, k_b});
    EXPECT_EQ(edit->GetText(), "baab");
}

// A chord whose keys all come up in one frame (a quick Ctrl+A, or keys
// sent together by a remote desktop) still counts its modifier: Ctrl+A
// selects instead of typing "a", Shift+B types "B".
TEST_F(EditTest, AChordReleasedInOneFrameKeepsItsModifier)
{
    struct Row {
        const char* name;
        int modifier;
        int key;
        const char* text;
        const char* selected;
    };
    const Row rows[] = {
        {"Ctrl+A", k_ctrl, k_a, "hello", "hello"},
        {"right Ctrl+A", 0x9D, k_a, "hello", "hello"},
        {"Shift+B", k_shift, k_b, "helloB", ""},
    };
    for (const Row& row : rows) {
        XEdit* edit = MakeEdit("hello");
        KeyDown(row.modifier);
        KeyDown(row.key);
        KeysUp({row.key, row.modifier});
        EXPECT_EQ(edit->GetText(), row.text) << row.name;
        EXPECT_EQ(edit->GetSelectedText(), row.selected) << row.name;
    }
}

// A key types with the modifiers held at its press, wherever they are let
// go: Shift let go before the letter keeps the capital (and "_"), a letter
// pressed before Shift stays lower case, Ctrl let go before the A still
// selects. Frames are split by "|"; +K presses, -K lets go (s Shift, c
// Ctrl, m minus, a, b).
TEST_F(EditTest, AKeyTypesWithTheModifiersHeldAtItsPress)
{
    struct Row {
        const char* frames;
        const char* text;
        const char* selected;
    };
    const Row rows[] = {
        {"+s +b -s -b", "helloB", ""},     {"+s +b|-s|-b", "helloB", ""},  {"+s +m -s -m", "hello_", ""},
        {"+s|+b|-s|-b", "helloB", ""},     {"+b +s -b -s", "hellob", ""},  {"+b|+s|-b|-s", "hellob", ""},
        {"+c +a -c -a", "hello", "hello"}, {"+c|+a|-c|-a", "hello", "hello"}, {"+a +c -a -c", "helloa", ""},
        {"+s +a -s +b -a -b", "helloAb", ""},
    };
    auto code = [](char x_key) {
        switch (x_key) {
        case 's': return int{k_shift};
        case 'c': return int{k_ctrl};
        case 'm': return 0x0C;
        case 'a': return int{k_a};
        default: return int{k_b};
        }
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.frames);
        XEdit* edit = MakeEdit("hello");
        edit->MoveCaretToEnd();
        for (const char* c = row.frames; *c != '\0'; ++c) {
            if (*c == '|')
                Frame();
            else if (*c == '+' || *c == '-')
                SetKeyHeld(code(c[1]), *c == '+');
        }
        Frame();
        Frame();
        EXPECT_EQ(edit->GetText(), row.text);
        EXPECT_EQ(edit->GetSelectedText(), row.selected);
    }
}

TEST_F(EditTest, ClipboardCopyCutPasteAndRefusals)
{
    XEdit* edit = MakeEdit("hello");
    Chord(k_ctrl, k_a);
    EXPECT_EQ(edit->GetSelectedText(), "hello");
    Chord(k_ctrl, k_c);
    EXPECT_EQ(host::CurrentClipboard().GetText(), "hello");
    Chord(k_ctrl, k_v); // replaces the whole selected text
    EXPECT_EQ(edit->GetText(), "hello");
    EXPECT_EQ(edit->GetCaretIndex(), 5u);
    Chord(k_ctrl, k_a);
    Chord(k_ctrl, k_x);
    EXPECT_EQ(edit->GetText(), "");
    EXPECT_EQ(host::CurrentClipboard().GetText(), "hello");
    // Outside text with a line break, a control character or bytes above
    // 126 is refused whole.
    for (const char* bad : {"two\nlines", "bell\a", "caf\xc3\xa9"}) {
        host::CurrentClipboard().SetText(bad);
        Chord(k_ctrl, k_v);
        EXPECT_EQ(edit->GetText(), "") << bad;
    }
    // Over the limit is refused whole, not shortened.
    edit->SetMaxLength(4);
    host::CurrentClipboard().SetText("12345");
    Chord(k_ctrl, k_v);
    EXPECT_EQ(edit->GetText(), "");
    host::CurrentClipboard().SetText("1234");
    Chord(k_ctrl, k_v);
    EXPECT_EQ(edit->GetText(), "1234");
}

TEST_F(EditTest, ClipboardFunctionsBoundTheirBuffers)
{
    std::uint32_t size = 0;
    char buffer[8];
    EXPECT_FALSE(ClipboardGetTextSize(nullptr, nullptr));
    EXPECT_FALSE(ClipboardGetText(nullptr, 4, nullptr));
    EXPECT_FALSE(ClipboardSetText(nullptr, nullptr));
    EXPECT_FALSE(ClipboardGetTextSize(&size, nullptr)); // no text yet
    ASSERT_TRUE(ClipboardSetText("longer text", nullptr));
    ASSERT_TRUE(ClipboardGetTextSize(&size, nullptr));
    EXPECT_EQ(size, 12u);
    std::memset(buffer, 'z', sizeof buffer);
    ASSERT_TRUE(ClipboardGetText(buffer, 1, nullptr));
    EXPECT_EQ(buffer[0], '\0');
    ASSERT_TRUE(ClipboardGetText(buffer, sizeof buffer, nullptr));
    EXPECT_STREQ(buffer, "longer ");
}

// Only the edit that takes the keys shows a caret or a selection: the
// pointer resting on another edit hands it the keys and the first one its
// exit; the pointer leaving the keys' edit for a plain spot leaves it its
// caret; the keys handed back to the first exit the other.
TEST_F(EditTest, OneCaretAtATimeWhereverTheKeysGo)
{
    auto make = [&](int top, const char* text) {
        auto* edit = Own(new XEdit(Desktop(), 10, 20, top, 200, 24, true));
        edit->SetText(text);
        edit->MoveCaretToEnd();
        edit->Update();
        return edit;
    };
    XEdit* first = make(20, "first");
    XEdit* second = make(80, "second");
    Frame();
    XControl::ChangeKeyboardControl(first);
    first->OnEnter();
    ASSERT_EQ(XControl::GetKeyboardControl(), first);
    EXPECT_EQ(first->GetSelectedText(), "first");
    auto shows = [](XEdit* edit) { return edit->IsCaretVisible() || !edit->GetSelectedText().empty(); };
    EXPECT_TRUE(shows(first));

    MoveTo(second->GetAbsLeft() + 100, second->GetAbsTop() + 10);
    Frame(60); // past a blink
    EXPECT_EQ(XControl::GetKeyboardControl(), second);
    EXPECT_FALSE(shows(first));
    Tap(k_x);
    EXPECT_EQ(first->GetText(), "first");
    EXPECT_EQ(second->GetText(), "secondx");

    MoveTo(400, 400);
    Frame();
    Frame(60);
    EXPECT_EQ(XControl::GetKeyboardControl(), second);
    bool seen = false;
    for (int frame = 0; frame < 60 && !seen; ++frame) {
        Frame();
        seen = second->IsCaretVisible();
    }
    EXPECT_TRUE(seen) << "the edit that takes the keys blinks on";

    // As the form's first tab stop taking the keys again does.
    XControl::ChangeKeyboardControl(first);
    EXPECT_EQ(XControl::GetKeyboardControl(), first);
    Frame(60);
    EXPECT_FALSE(shows(second));
}

TEST_F(EditTest, MouseSelectsAndEnteringSelectsAll)
{
    XEdit* edit = MakeEdit("abcdefgh");
    int y = edit->GetAbsTop() + 10;
    MoveTo(edit->GetAbsLeft() + 150, y); // right of the text: the end
    Press();
    EXPECT_EQ(edit->GetCaretIndex(), 8u);
    MoveTo(edit->GetAbsLeft() + 1, y); // drag to the start
    EXPECT_EQ(edit->GetSelectedText(), "abcdefgh");
    Frame();
    ctest::ControlsTest::Snapshot(edit->GetCanvas(), "edit_selection");
    // Mid-selection pixel is on green.
    MoveTo(edit->GetAbsLeft() + 150, y); // back to the anchor: nothing selected
    EXPECT_EQ(edit->GetSelectedText(), "");
    Release();
    edit->OnExit();
    EXPECT_FALSE(edit->IsCaretVisible());
    edit->OnEnter();
    EXPECT_EQ(edit->GetSelectedText(), "abcdefgh");
    EXPECT_EQ(edit->GetCaretIndex(), 8u);
    edit->SetEnabled(false);
    edit->OnExit();
    Frame();
    ctest::ControlsTest::Snapshot(edit->GetCanvas(), "edit_plain");
}

// The three pieces of a selection made by the mouse from either end, and
// what is left on either side of the caret once it is deleted.
TEST_F(EditTest, SelectionSplitsTheTextIntoThreePieces)
{
    const std::string text = "abcdefgh";
    XEdit* edit = MakeEdit(text);
    const int y = edit->GetAbsTop() + 10;
    const int middle = edit->GetAbsLeft() + 30;
    MoveTo(edit->GetAbsLeft() + 1, y);
    Press();
    MoveTo(middle, y);
    const std::string head = edit->GetSelectedText();
    ASSERT_FALSE(head.empty());
    ASSERT_LT(head.size(), text.size());
    EXPECT_EQ(edit->GetTextBeforeSelection(), "");
    EXPECT_EQ(edit->GetTextAfterSelection(), text.substr(head.size()));
    Release();

    MoveTo(edit->GetAbsLeft() + 150, y);
    Press();
    MoveTo(middle, y);
    const std::string tail = edit->GetSelectedText();
    ASSERT_FALSE(tail.empty());
    EXPECT_EQ(edit->GetTextBeforeSelection(), text.substr(0, text.size() - tail.size()));
    EXPECT_EQ(edit->GetTextAfterSelection(), "");
    Release();

    edit->DeleteSelection();
    EXPECT_EQ(edit->GetText(), text.substr(0, text.size() - tail.size()));
    EXPECT_EQ(edit->GetTextBeforeSelection(), edit->GetText());
    EXPECT_EQ(edit->GetTextAfterSelection(), "");
    edit->ClearSelection(false);
    EXPECT_EQ(edit->GetTextBeforeSelection(), "");
}
