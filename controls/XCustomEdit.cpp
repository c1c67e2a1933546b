/*
 * Implements a one-line text field with caret, selection, clipboard and sideways scrolling. The
 * control's caption holds the text plus one trailing space, which GetText takes off and the
 * writers add again. caret_index counts characters, while the left of caret_canvas is the matching
 * pixel in the unscrolled text, so a change of the index must be followed by a new position. A
 * selection is kept as three strings with a caption each, and PaintText draws these instead of the
 * whole text while selected_text is not empty. Between MarkChanged and Update, PaintEdit only
 * invalidates, which lets several steps appear as one.
 */
#include "controls/XCustomEdit.h"

#include <algorithm>
#include <vector>

#include "controls/ClipboardText.h"
#include "controls/ControlSupport.h"
#include "controls/DefaultFont.h"
#include "controls/base/XProperty.h"
#include "core/XPathResolver.h"
#include "platform/GlyphSet.h"
#include "platform/IKeyboardDevice.h"
#include "platform/XCanvas.h"
#include "platform/XCaption.h"
#include "platform/XDirectInputKeyboard.h"
#include "platform/XFont.h"
#include "platform/XKeyboardState.h"
#include "platform/XTimerManager.h"

namespace {

// These are keyboard codes, not characters. Insert, Delete, Home and End differ from their keypad
// twins by the bit 0x80: keypad 0 is 0x52 and Insert is 0xD2, so the two can be told apart when
// Num Lock matters.
enum EditKey {
    key_a = 0x1E,
    key_x = 0x2D,
    key_c = 0x2E,
    key_v = 0x2F,
    key_d = 0x20,
    key_insert = 0xD2,
    key_keypad_0 = 0x52,
    key_backspace = 0x0E,
    key_delete = 0xD3,
    key_keypad_dot = 0x53,
    key_home = 0xC7,
    key_end = 0xCF,
    key_keypad_7 = 0x47,
    key_keypad_1 = 0x4F
};

// The two strings run in parallel and the index links them: '2' is at index 1, which gives '@'.
// They must keep the same length and order. A character not found, such as a letter, comes back
// unchanged; HandleKey has already made letters capital by then.
char Shifted(char x_char)
{
    static const char from[] = "1234567890-=\\`[];',./";
    static const char to[] = "!@#$%^&*()_+|~{}:\"<>?";
    for (int i = 0; from[i]; ++i)
        if (from[i] == x_char)
            return to[i];
    return x_char;
}

// The keypad's character while Num Lock is on; 0 for other keys.
char KeypadChar(int x_key)
{
    switch (x_key) {
    case 0x52: return '0';
    case 0x4F: return '1';
    case 0x50: return '2';
    case 0x51: return '3';
    case 0x4B: return '4';
    case 0x4C: return '5';
    case 0x4D: return '6';
    case 0x47: return '7';
    case 0x48: return '8';
    case 0x49: return '9';
    case 0x53: return '.';
    case 0xB5: return '/';
    case 0x37: return '*';
    case 0x4A: return '-';
    case 0x4E: return '+';
    default: return 0;
    }
}

} // namespace

XCustomEdit::XCustomEdit(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height,
                         bool x_changed)
    : XWinControl(x_owner, x_z_order, x_left, x_top, x_width, x_height)
{
    this->selection_font = std::make_unique<XFont>();
    this->created = false;
    this->text_property = new XProperty(this, "xdtString", "Text", "", "");
    AddProperty(this->text_property);
    for (XProperty* property = NextProperty(true); property; property = NextProperty(false))
        property->SetOwner(this);
    this->changed = x_changed;
    this->deferred = false;
    SetTabStop(true);
    SetSelectable(true);
    XFont* state_font = GetFont();
    if (state_font) {
        controls::SetDefaultFont(state_font, 0, "Test");
        XControl::SetCaption("Test");
    }
    XControl::SetCaption("XEdit ");
    this->max_length = 0;
    // The five letters of the start text, which puts the caret just before the trailing space.
    this->caret_index = 5;
    XControl::SetVisible(true);
    SetSizeLocked(false);
    SetBevelOuter(1);
    SetBevelInner(2);
    SetInnerUpColor(0x404040);
    SetInnerDownColor(0xC8D0D4);
    SetBevelWidth(1);
    SetBorderWidth(0);
    // The base versions are named on purpose: this class's own SetColor and SetTransparent would
    // repaint before the captions exist.
    XControl::SetColor(0xFFFFFF);
    XControl::SetTransparent(false);
    // Without a font there are no captions and no caret canvas, which is why the methods below
    // test them for null.
    if (state_font) {
        state_font->SetText("XEdit ");
        this->text_caption = std::make_unique<XCaption>(state_font, GetLeft() + 2, GetTop() + 3, GetZOrder(), "XEdit ");
        this->text_caption->SetOwnerControl(this);
        XCaption::SetGlyphCacheEnabled(false);
        this->caret_canvas = std::make_unique<XCanvas>();
        this->caret_canvas->Create(2, state_font->GetSize(), false);
        this->caret_canvas->SetTop(4);
        this->caret_canvas->Fill(this->caret_colour);
        this->caret_canvas->SetVisible(false);
        this->caret_canvas->SetLeft(CalculatePosition());
        state_font->SetText("");
        this->before_caption = std::make_unique<XCaption>(state_font, GetLeft() + 2, GetTop() + 3, GetZOrder(), "");
        this->before_caption->SetOwnerControl(this);
        this->after_caption = std::make_unique<XCaption>(state_font, GetLeft() + 2, GetTop() + 3, GetZOrder(), "");
        this->after_caption->SetOwnerControl(this);
        XFont* selection = this->selection_font.get();
        selection->SetFontName(state_font->GetFontName());
        selection->SetSize(state_font->GetSize());
        selection->SetTexture(ResolvedResource("$CurrentDir\\$Fill", "\\black.bmp"));
        selection->SetBackColor(this->selection_colour);
        selection->SetColor(0);
        selection->SetText("");
        this->selection_caption =
            std::make_unique<XCaption>(selection, GetLeft() + 2, GetTop() + 3, GetZOrder(), state_font->GetText());
        this->selection_caption->SetOwnerControl(this);
    }
    this->created = true;
    // With x_changed true this only invalidates, and the first real painting waits for Update.
    PaintEdit();
}

XCustomEdit::~XCustomEdit()
{
    // The timer was started for this object, so it ends before the parts it would paint are gone.
    StopBlink();
    DeleteProperty(this->text_property);
    this->text_property = nullptr;
    this->text_caption.reset();
    this->caret_canvas.reset();
    this->before_caption.reset();
    this->after_caption.reset();
    this->selection_caption.reset();
    // Released last, because selection_caption was built on this font.
    this->selection_font.reset();
}

bool XCustomEdit::MarkChanged(bool x_deferred)
{
    // This is a flag and not a counter: one Update ends the hold however many calls set it.
    // DeleteSelection therefore checks it before taking a hold of its own.
    this->changed = true;
    this->deferred = x_deferred;
    return x_deferred;
}

bool XCustomEdit::Update()
{
    this->changed = false;
    this->deferred = false;
    PaintEdit();
    return true;
}

bool XCustomEdit::ClearChanged()
{
    this->changed = false;
    this->deferred = false;
    return true;
}

void XCustomEdit::SetColor(Colour x_color)
{
    XControl::SetColor(x_color);
    PaintEdit();
}

void XCustomEdit::SetSelectedColor(Colour x_color)
{
    XControl::SetSelectedColor(x_color);
    PaintEdit();
}

void XCustomEdit::SetPushedColor(Colour x_color)
{
    XControl::SetPushedColor(x_color);
    PaintEdit();
}

void XCustomEdit::SetTransparentColor(Colour x_color)
{
    if (x_color == GetTransparentColor())
        return;
    XControl::SetTransparentColor(x_color);
    PaintEdit();
}

void XCustomEdit::SetTransparent(bool x_on)
{
    if (x_on == IsTransparent())
        return;
    XControl::SetTransparent(x_on);
    PaintEdit();
}

// ---- text ------------------------------------------------------------------

void XCustomEdit::SetInternal(const std::string& x_internal)
{
    // Expects the trailing space to be in x_internal already. It touches neither the caret nor the
    // length limit; those are left to the callers.
    XControl::SetCaption(x_internal);
    if (this->text_caption)
        this->text_caption->SetText(x_internal);
}

// The last valid place is the text length, just before the trailing space: "abc" allows 0 to 3.
void XCustomEdit::ClampCaret()
{
    auto length = static_cast<std::uint32_t>(GetTextOrEmpty().size());
    if (this->caret_index > length)
        this->caret_index = length;
}

void XCustomEdit::SetText(std::string x_text)
{
    XFont* state_font = GetFont();
    // The caret is as tall as the font. After a change of font size its canvas is built anew, and
    // place and visibility are carried over from the old one.
    if (this->caret_canvas && state_font && this->caret_canvas->GetHeight() != state_font->GetSize()) {
        bool shown = this->caret_canvas->IsVisible();
        int old_left = this->caret_canvas->GetLeft();
        int old_top = this->caret_canvas->GetTop();
        this->caret_canvas = std::make_unique<XCanvas>();
        this->caret_canvas->Create(2, state_font->GetSize(), false);
        this->caret_canvas->Fill(this->caret_colour);
        this->caret_canvas->SetLeft(old_left);
        this->caret_canvas->SetTop(old_top);
        this->caret_canvas->SetVisible(IsEnabled() && shown);
    }
    // A limit of 0 means no limit. With a limit of 5, "abcdefg" becomes "abcde"; the space is
    // added afterwards and does not count.
    if (this->max_length != 0 && x_text.size() > this->max_length)
        x_text.resize(this->max_length);
    SetInternal(x_text + " ");
    // A caret past the end of a shorter text would insert outside it.
    ClampCaret();
    PlaceCaret();
    PaintEdit();
}

std::string XCustomEdit::GetText()
{
    std::string internal = GetCaption();
    // Calling pop_back on an empty string is undefined, so a caption without even the trailing
    // space is returned as it is.
    if (!internal.empty())
        internal.pop_back();
    return internal;
}

std::string XCustomEdit::GetTextOrEmpty()
{
    return GetText();
}

// One tab, line break or byte above 126 makes the whole text fail. An empty text passes, so
// InsertText tests for that separately.
bool XCustomEdit::IsPrintable(const std::string& x_text)
{
    return std::all_of(x_text.begin(), x_text.end(), [](char c) {
        auto code = static_cast<unsigned char>(c);
        return code >= 32 && code <= 126;
    });
}

XFont* XCustomEdit::RequireFont(const char* x_name, const char* x_function)
{
    XFont* state_font = GetFont();
    if (!state_font)
        RaiseError(x_name, "\\XFont*", x_function, "Ptr is null!!!");
    return state_font;
}

// Returns the pixel width of the text before the caret, without scrolling. The font measures the
// text it holds, so it is lent the first caret_index characters and then given the whole caption
// back: caret 2 in "abc" measures "ab". Leaving out the second step would leave the shared font
// with a cut text.
int XCustomEdit::CalculatePosition()
{
    XFont* state_font = RequireFont("\\XCustomEdit::font", "long XCustomEdit::CalculatePosition()");
    std::string internal = GetCaption();
    state_font->SetText(internal.substr(0, std::min<std::size_t>(this->caret_index, internal.size())));
    int full_width = GlyphSet::MeasureTextWidth(state_font);
    state_font->SetText(internal);
    return full_width;
}

void XCustomEdit::PlaceCaret()
{
    // Without a font the caret stays where it is, and the error in RequireFont is not raised.
    if (this->caret_canvas && GetFont())
        this->caret_canvas->SetLeft(CalculatePosition());
}

void XCustomEdit::ShowCaret(bool x_on)
{
    // Only the edit that takes the keys shows a caret.
    if (this->caret_canvas)
        this->caret_canvas->SetVisible(x_on && XControl::GetKeyboardControl() == this);
}

bool XCustomEdit::IsCaretVisible() const
{
    return this->caret_canvas && this->caret_canvas->IsVisible();
}

// ---- painting --------------------------------------------------------------

void XCustomEdit::PaintEdit()
{
    XControl::Invalidate(true);
    // While marked as changed the field is invalidated but not drawn, and its owner is not painted
    // either.
    if (this->changed)
        return;
    PaintText();
    SetBevelRepaint(true);
    OnPaint();
    DrawChildren(this);
    DrawTexture();
    if (GetRedrawParent() && GetOwner())
        GetOwner()->Paint();
}

void XCustomEdit::PaintText()
{
    XControl::Invalidate(true);
    PaintBackground();
    XCanvas* target = GetCanvas();
    if (!target)
        return;
    const int m = Margin();
    const int full_height = GetHeight();
    // The margin is taken off on both sides; a field narrower than its margins gets a view of 0,
    // not a negative one.
    const int view = std::max(0, GetWidth() - 2 * m);
    // Cuts a piece at the field's lower edge. With height 20 and margin 2, a piece 16 high stays
    // 16, while one 24 high is cut to 18.
    auto piece_height = [&](int x_own) { return full_height > m + x_own ? x_own : full_height - m; };
    // Must come before any drawing, because the pieces and the caret are all placed by scroll_x.
    ScrollToCaret(view);
    // A piece at x_x along the text, cut to the part inside the field.
    auto draw = [&](XCanvas* x_piece, int x_x) {
        // Turns a place in the text into a place in the view and cuts both ends. A piece 100 wide
        // at 0 with scroll_x 30 starts at source column 30 with 70 left; a view of 50 then cuts it
        // to columns 30 to 80.
        int shown_left = x_x - this->scroll_x;
        int from = 0;
        int w = x_piece->GetWidth();
        if (shown_left < 0) {
            from = -shown_left;
            w += shown_left;
            shown_left = 0;
        }
        w = std::min(w, view - shown_left);
        int h = piece_height(x_piece->GetHeight());
        x_piece->SetLeft(m + shown_left);
        x_piece->SetTop(m);
        // A piece scrolled out on either side ends with a width of zero or less and is skipped.
        if (w > 0 && h > 0)
            target->DrawRect(x_piece, m + shown_left, m, from, 0, from + w, h);
    };
    if (this->selected_text.empty()) {
        if (this->text_caption && this->text_caption->GetCanvas())
            draw(this->text_caption->GetCanvas(), 0);
    } else {
        int x = 0;
        // Moves on by the full width of the piece even if none of it was visible, so the next one
        // still lands in its right place.
        auto next = [&](XCanvas* x_piece) {
            draw(x_piece, x);
            x += x_piece->GetWidth();
        };
        if (!this->text_before_selection.empty() && this->before_caption && this->before_caption->GetCanvas())
            next(this->before_caption->GetCanvas());
        if (this->selection_caption && this->selection_caption->GetCanvas())
            next(this->selection_caption->GetCanvas());
        if (!this->text_after_selection.empty() && this->after_caption && this->after_caption->GetCanvas())
            next(this->after_caption->GetCanvas());
    }
    if (this->caret_canvas) {
        XCanvas* caret = this->caret_canvas.get();
        caret->SetTop(m);
        int caret_left = caret->GetLeft() - this->scroll_x;
        // A caret at the right edge is narrowed to what fits, while one left of the view is not
        // drawn at all.
        int w = std::min(caret->GetWidth(), view - caret_left);
        int h = piece_height(caret->GetHeight());
        if (IsEnabled() && caret->IsVisible() && XControl::GetKeyboardControl() == this && caret_left >= 0 && w > 0 &&
            h > 0)
            target->DrawRect(caret, caret_left + m, m, 0, 0, w, h);
    }
}

void XCustomEdit::ScrollToCaret(int x_view)
{
    // Picks the smallest scroll change that keeps the caret in view. With a view of 100 and a
    // caret 2 wide at 148, scroll_x goes from 0 to 50. If the text then shrinks to 120 with the
    // caret at 118, the limit is 20 and scroll_x falls to that, so no empty space stays open at
    // the right.
    int text_width = 0;
    if (this->text_caption && this->text_caption->GetCanvas())
        text_width = this->text_caption->GetCanvas()->GetWidth();
    int caret_left = this->caret_canvas ? this->caret_canvas->GetLeft() : 0;
    int caret_width = this->caret_canvas ? this->caret_canvas->GetWidth() : 0;
    // The caret stays inside the field; no more is scrolled than the text needs.
    this->scroll_x = std::min(this->scroll_x, std::max(0, std::max(text_width, caret_left + caret_width) - x_view));
    if (caret_left < this->scroll_x)
        this->scroll_x = caret_left;
    else if (caret_left + caret_width > this->scroll_x + x_view)
        this->scroll_x = caret_left + caret_width - x_view;
    this->scroll_x = std::max(0, this->scroll_x);
}

// ---- caret blink -----------------------------------------------------------

void XCustomEdit::StartBlink()
{
    // The value -1 means that no timer runs. Mouse entry and focus entry both come here, and the
    // test keeps the second from starting another timer.
    if (this->caret_timer == -1)
        this->caret_timer = XTimerManager::StartTimer(this, 1000, true, true, true);
}

void XCustomEdit::StopBlink()
{
    if (this->caret_timer != -1)
        XTimerManager::KillById(this->caret_timer);
    this->caret_timer = -1;
}

void XCustomEdit::OnTimer()
{
    // Each tick flips the caret. In a disabled edit it can only go from shown to hidden.
    if (IsCaretVisible())
        ShowCaret(false);
    else if (IsEnabled())
        ShowCaret(true);
    PaintEdit();
    XControl::OnTimer();
}

void XCustomEdit::OnMouseEnter()
{
    StartBlink();
    XControl::OnMouseEnter();
}

void XCustomEdit::OnMouseLeave()
{
    // The edit that still takes the keys keeps its caret and selection:
    // they go with its exit.
    if (XControl::GetKeyboardControl() == this) {
        XControl::OnMouseLeave();
        return;
    }
    StopBlink();
    ClearSelection(true);
    // Has to follow ClearSelection, which shows the caret again in an enabled edit. OnExit keeps
    // the same order.
    ShowCaret(false);
    PaintEdit();
    XControl::OnMouseLeave();
}

void XCustomEdit::OnEnter()
{
    XControl::OnEnter();
    StartBlink();
    if (this->caret_canvas) {
        if (IsEnabled())
            ShowCaret(true);
        PaintEdit();
    }
    // With everything selected on entry, the first typed character replaces the old text.
    SelectAll(true);
}

void XCustomEdit::OnExit()
{
    XControl::OnExit();
    StopBlink();
    ClearSelection(true);
    ShowCaret(false);
    PaintEdit();
}

// ---- mouse -----------------------------------------------------------------

void XCustomEdit::OnMouseDown()
{
    if (XControl::IsLeftButtonHeld()) {
        XControl::OnChange();
        // Turns the cursor into a place in the unscrolled text: cursor 130, field at 100 and
        // scroll_x 40 give 70. A cursor left of the text counts as 0.
        int x = std::max(0, XControl::GetCursorX() - GetAbsLeft() + this->scroll_x);
        XFont* state_font = RequireFont("\\XcustomEdit::font", "void XCustomEdit::OnMouseDown()");
        std::string own_text = GetText();
        // The hit test runs on the text without its trailing space, so the space cannot be hit.
        // The font gets the full caption back below.
        state_font->SetText(own_text);
        std::int32_t index = 0;
        int p = GlyphSet::CharIndexAtX(state_font, x, &index);
        ClearSelection(false);
        // The fixed end of a selection that OnMouseMove may now drag out. The old selection has
        // been cleared just before.
        this->selection_anchor = static_cast<std::uint32_t>(index);
        this->caret_index = own_text.empty() ? 0 : static_cast<std::uint32_t>(index);
        // The hit test returns the pixel that belongs to the index, so the caret needs no second
        // measuring.
        if (this->caret_canvas)
            this->caret_canvas->SetLeft(p);
        state_font->SetText(GetCaption());
        PaintEdit();
    }
    XControl::OnMouseDown();
}

void XCustomEdit::OnMouseMove()
{
    // A held button selects only in the edit where the press began.
    if (XControl::IsLeftButtonHeld() && XControl::GetPressedControl() == this && IsPushed()) {
        int x = std::max(0, XControl::GetCursorX() - GetAbsLeft() + this->scroll_x);
        XFont* state_font = RequireFont("\\XcustomEdit::font", "void XCustomEdit::OnMouseDown()");
        std::string own_text = GetText();
        state_font->SetText(own_text);
        std::int32_t index = 0;
        int p = GlyphSet::CharIndexAtX(state_font, x, &index);
        // Only this end follows the cursor while the anchor stays at the press. UpdateSelection
        // puts the two in order, so dragging to the left works as well.
        this->selection_end = static_cast<std::uint32_t>(index);
        this->caret_index = own_text.empty() ? 0 : static_cast<std::uint32_t>(index);
        if (this->caret_canvas)
            this->caret_canvas->SetLeft(p);
        state_font->SetText(GetCaption());
        UpdateSelection();
        PaintEdit();
    }
    XControl::OnMouseMove();
}

// ---- selection -------------------------------------------------------------

void XCustomEdit::SetCaretColor(Colour x_color)
{
    this->caret_colour = x_color;
    // Recolours the present canvas; SetText uses the stored colour when it has to build a new one.
    if (this->caret_canvas)
        this->caret_canvas->Fill(x_color);
    Paint();
}

void XCustomEdit::SetSelectionColor(Colour x_color)
{
    this->selection_colour = x_color;
    if (!this->selected_text.empty()) {
        // A new text renders again; the same one would be kept.
        if (this->selection_caption)
            this->selection_caption->SetText("");
        RenderSelected();
    }
    Paint();
}

void XCustomEdit::RenderSelected()
{
    XFont* state_font = GetFont();
    if (!this->selection_caption || !state_font)
        return;
    // The control's font is shared with the other captions, so it carries the selection colour
    // only while the selected text is rendered and is then set to 0. The font is passed on before
    // the text, so that the new text is rendered with that colour.
    state_font->SetBackColor(this->selection_colour);
    this->selection_caption->UpdateFont(state_font);
    this->selection_caption->SetText(this->selected_text);
    state_font->SetBackColor(0);
}

void XCustomEdit::UpdateSelection()
{
    std::string own_text = GetText();
    auto n = static_cast<std::uint32_t>(own_text.size());
    // This empties the strings but leaves selection_anchor and selection_end alone, so both can
    // still be used below.
    ClearSelection(false);
    // Equal ends mean nothing is selected, and an end outside the text is not used for cutting. In
    // both cases the field is left without a selection.
    if (this->selection_anchor > n || this->selection_end > n || this->selection_anchor == this->selection_end)
        return;
    // The anchor may be the larger one. In "abcdef" with anchor 5 and end 2, the parts become
    // "ab", "cde" and "f".
    std::uint32_t lo = std::min(this->selection_anchor, this->selection_end);
    std::uint32_t hi = std::max(this->selection_anchor, this->selection_end);
    this->selected_text = own_text.substr(lo, hi - lo);
    this->text_before_selection = own_text.substr(0, lo);
    this->text_after_selection = own_text.substr(hi);
    RenderSelected();
    if (this->before_caption)
        this->before_caption->SetText(this->text_before_selection);
    if (this->after_caption)
        this->after_caption->SetText(this->text_after_selection);
}

// Drops the three strings but keeps the caret index, the anchor and the end. It also shows the
// caret in an enabled edit, so a caller that wants it hidden must do that afterwards.
void XCustomEdit::ClearSelection(bool x_repaint)
{
    this->selected_text.clear();
    this->text_before_selection.clear();
    this->text_after_selection.clear();
    if (this->before_caption)
        this->before_caption->SetText("");
    if (this->selection_caption) {
        // Gives the caption the control's font again, in place of one that carries the selection
        // colour.
        if (GetFont())
            this->selection_caption->UpdateFont(GetFont());
        this->selection_caption->SetText("");
    }
    if (this->after_caption)
        this->after_caption->SetText("");
    if (IsEnabled())
        ShowCaret(true);
    if (x_repaint)
        PaintEdit();
}

void XCustomEdit::SelectAll(bool x_repaint)
{
    std::string own_text = GetText();
    this->selected_text = own_text;
    this->text_before_selection.clear();
    this->text_after_selection.clear();
    this->selection_anchor = 0;
    this->selection_end = static_cast<std::uint32_t>(own_text.size());
    if (this->before_caption)
        this->before_caption->SetText("");
    RenderSelected();
    if (this->after_caption)
        this->after_caption->SetText("");
    // The caret goes to the end and the anchor is 0, so Shift with Left then shortens the
    // selection from the right.
    this->caret_index = static_cast<std::uint32_t>(own_text.size());
    PlaceCaret();
    PaintEdit();
    if (IsEnabled())
        ShowCaret(true);
    // The painting above ran before the caret was switched on; this one includes it.
    if (x_repaint)
        PaintEdit();
}

// A step of 0 is a jump, to the end or the start as x_to_end says. A step that would leave the
// text is ignored as a whole and not shortened: from caret 1, a step of -3 stays at 1.
void XCustomEdit::MoveCaret(int x_step, bool x_to_end, bool x_select)
{
    ClampCaret();
    auto length = static_cast<std::uint32_t>(GetText().size());
    // Only the first selecting move sets the anchor, at the caret's old place. Later ones keep it,
    // so the selection grows or shrinks from there.
    if (x_select && this->selected_text.empty())
        this->selection_anchor = this->caret_index;
    if (x_step < 0) {
        auto back = static_cast<std::uint32_t>(-x_step);
        if (this->caret_index >= back)
            this->caret_index -= back;
    } else if (x_step == 0) {
        this->caret_index = x_to_end ? length : 0;
    } else if (this->caret_index + static_cast<std::uint32_t>(x_step) <= length) {
        this->caret_index += static_cast<std::uint32_t>(x_step);
    }
    int p = GetFont() ? CalculatePosition() : 0;
    if (x_select) {
        this->selection_end = this->caret_index;
        UpdateSelection();
    }
    if (this->caret_canvas)
        this->caret_canvas->SetLeft(p);
    PaintEdit();
}

// Does nothing without a selection or when an end lies outside the text, so callers may use it
// without testing first.
void XCustomEdit::DeleteSelection()
{
    std::string own_text = GetText();
    auto n = static_cast<std::uint32_t>(own_text.size());
    if (this->selected_text.empty() || this->selection_anchor > n || this->selection_end > n)
        return;
    std::uint32_t lo = std::min(this->selection_anchor, this->selection_end);
    std::uint32_t hi = std::max(this->selection_anchor, this->selection_end);
    std::string rest = own_text.substr(0, lo) + own_text.substr(hi);
    // Everything falls together at the cut: removing 2 to 5 from "abcdef" leaves "abf" with the
    // caret at 2. This comes before SetText, which places the caret by this index.
    this->selection_anchor = this->selection_end = this->caret_index = lo;
    this->selected_text.clear();
    RenderSelected();
    // With selected_text empty PaintText draws the whole text caption, so these halves do not
    // appear on screen.
    this->text_before_selection = rest.substr(0, lo);
    this->text_after_selection = rest.substr(lo);
    if (this->before_caption)
        this->before_caption->SetText(this->text_before_selection);
    if (this->after_caption)
        this->after_caption->SetText(this->text_after_selection);
    bool marked = false;
    // If a caller such as InsertText already holds back painting, its hold is left in place and
    // its own Update paints. Otherwise the hold taken here ends below.
    if (!IsChanged()) {
        MarkChanged(false);
        marked = true;
    }
    PlaceCaret();
    PaintEdit();
    SetText(rest);
    if (marked)
        Update();
}

// ---- insertion and the clipboard -------------------------------------------

void XCustomEdit::InsertText(std::string x_text)
{
    // One unprintable character rejects the whole text, so a paste with a line break inserts
    // nothing.
    if (x_text.empty() || !IsPrintable(x_text))
        return;
    // A text that does not fit is dropped as a whole, not cut. With a limit of 10, 8 characters
    // present and 3 to insert, nothing changes.
    if (this->max_length != 0 && GetText().size() + x_text.size() > this->max_length)
        return;
    // Removing the selection and inserting are painted together by the Update at the end.
    MarkChanged(false);
    DeleteSelection();
    ClampCaret();
    // Read only now, because DeleteSelection may have shortened the text and moved the caret.
    std::string own_text = GetText();
    own_text.insert(this->caret_index, x_text);
    this->caret_index += static_cast<std::uint32_t>(x_text.size());
    SetText(own_text);
    PlaceCaret();
    PaintEdit();
    Update();
}

void XCustomEdit::PasteFromClipboard()
{
    std::uint32_t size = 0;
    if (!ClipboardGetTextSize(&size, nullptr))
        return;
    // Text from another program: never trust the size beyond this buffer.
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '\0');
    if (ClipboardGetText(buffer.data(), size + 1, nullptr)) {
        buffer[size] = '\0';
        // Building the string from a pointer stops at the first zero byte, so unused space in the
        // buffer does not become text.
        InsertText(std::string(buffer.data()));
    }
}

void XCustomEdit::CopyToClipboard()
{
    // Without a selection the clipboard keeps what it had.
    if (!this->selected_text.empty())
        ClipboardSetText(this->selected_text.c_str(), nullptr);
}

void XCustomEdit::CutToClipboard()
{
    if (this->selected_text.empty())
        return;
    ClipboardSetText(this->selected_text.c_str(), nullptr);
    DeleteSelection();
}

// ---- keyboard --------------------------------------------------------------

void XCustomEdit::OnKeyUp()
{
    XControl::OnChange();
    // Every key let go in the run, in the order let go, typed with the
    // modifiers and locks held at its own press.
    if (auto* record = controls::KeyRecord(this, ev_key_up))
        for (const KeyStroke& stroke : record->Run())
            if (stroke.kind == StrokeKind::release)
                HandleKey(stroke);
    PaintEdit();
    XControl::OnKeyUp();
}

// Works in stages: clipboard shortcuts return at once, then a printable key is typed, then
// deleting and caret keys are tried. Num Lock decides what a keypad key is: keypad 7 types "7"
// with it on and acts as Home with it off.
void XCustomEdit::HandleKey(const KeyStroke& x_stroke)
{
    const int x_key = x_stroke.key_code;
    const bool shift = x_stroke.shift;
    const bool ctrl = x_stroke.ctrl;
    const bool num_lock = x_stroke.num_lock;
    const bool caps_lock = x_stroke.caps_lock;
    ClampCaret();
    if (ctrl) {
        switch (x_key) {
        case key_a: SelectAll(true); return;
        case key_x: CutToClipboard(); return;
        case key_c: CopyToClipboard(); return;
        case key_v: PasteFromClipboard(); return;
        case key_d: DeleteSelection(); return;
        default:
            if (x_key == key_insert || (x_key == key_keypad_0 && !num_lock)) {
                CopyToClipboard();
                return;
            }
        }
    }
    if (shift && (x_key == key_insert || (x_key == key_keypad_0 && !num_lock))) {
        PasteFromClipboard();
        return;
    }
    std::string own_text = GetText();
    // Only typing depends on room; a full text can still be deleted from and moved through.
    const bool room = this->max_length == 0 || own_text.size() < this->max_length;
    if (room) {
        int ch = IKeyboardDevice::CharFromKeyCode(static_cast<std::uint16_t>(x_key));
        // Taking off 0x20 turns 'a' (0x61) into 'A' (0x41). This comes before Shifted, which
        // passes capitals through unchanged.
        if (ch >= 'a' && (caps_lock || shift))
            ch -= 0x20;
        if (shift && ch >= 0x20 && ch <= 0x7E)
            ch = static_cast<unsigned char>(Shifted(static_cast<char>(ch)));
        // With Num Lock on, the keypad's own character replaces whatever the general lookup gave.
        if (num_lock && KeypadChar(x_key))
            ch = KeypadChar(x_key);
        // Keys without a printable character, such as the arrows, type nothing here and go on to
        // the tests below.
        if (ch >= 0x20 && ch <= 0x7E) {
            DeleteSelection();
            // DeleteSelection leaves the parts before and after the cut filled in; they are
            // emptied here before the text changes.
            ClearSelection(false);
            ClampCaret();
            std::string typed = GetText();
            typed.insert(this->caret_index, 1, static_cast<char>(ch));
            // The limit has been checked above, so the text goes in directly and without SetText.
            SetInternal(typed + " ");
            if (this->caret_index + 1 <= typed.size())
                ++this->caret_index;
            PlaceCaret();
            PaintEdit();
        }
    }
    // Read again, because typing may have changed the text since the first copy.
    own_text = GetText();
    if (x_key == key_backspace) {
        if (!this->selected_text.empty()) {
            DeleteSelection();
            return;
        }
        // Removes the character left of the caret: "abc" with caret 2 becomes "ac" with caret 1.
        // At 0 there is nothing to remove.
        if (this->caret_index >= 1 && this->caret_index <= own_text.size()) {
            own_text.erase(this->caret_index - 1, 1);
            --this->caret_index;
            SetInternal(own_text + " ");
            PlaceCaret();
            PaintEdit();
        }
    }
    if (x_key == key_delete || (x_key == key_keypad_dot && !num_lock)) {
        if (!this->selected_text.empty()) {
            DeleteSelection();
            return;
        }
        // Removes the character right of the caret, so the index and its pixel stay the same.
        // OnKeyUp paints after the whole run.
        if (this->caret_index < own_text.size()) {
            own_text.erase(this->caret_index, 1);
            SetInternal(own_text + " ");
        }
    }
    auto caret_key = [&](int x_main, int x_keypad) { return x_key == x_main || (!num_lock && x_key == x_keypad); };
    // A move without Shift drops the selection, even at either end of the text where the index
    // cannot change. With Shift, MoveCaret extends the selection instead.
    auto plain_move = [&](std::uint32_t x_index) {
        ClearSelection(false);
        this->caret_index = x_index;
        PlaceCaret();
        PaintEdit();
    };
    // Measured after the edits above, so the end of the text is the current one.
    const auto length = static_cast<std::uint32_t>(GetText().size());
    if (caret_key(controls::key_left, controls::key_keypad_4)) {
        if (shift)
            MoveCaret(-1, false, true);
        else
            plain_move(this->caret_index >= 1 ? this->caret_index - 1 : this->caret_index);
    } else if (caret_key(controls::key_right, controls::key_keypad_6)) {
        if (shift)
            MoveCaret(1, false, true);
        else
            plain_move(this->caret_index + 1 <= length ? this->caret_index + 1 : this->caret_index);
    } else if (caret_key(key_home, key_keypad_7)) {
        if (shift)
            MoveCaret(0, false, true);
        else
            plain_move(0);
    } else if (caret_key(key_end, key_keypad_1)) {
        if (shift)
            MoveCaret(0, true, true);
        else
            plain_move(length);
    }
}

// ---- fonts and properties --------------------------------------------------

void XCustomEdit::SyncFonts()
{
    XFont* state_font = GetFont();
    for (XCaption* each : {this->before_caption.get(), this->after_caption.get(), this->selection_caption.get(),
                           this->text_caption.get()}) {
        if (each && state_font) {
            // Marked again for each caption, so each update starts from a font that counts as
            // changed. The selection caption gets the plain font here as well; RenderSelected
            // gives it the selection colour again.
            state_font->SetChanged(true);
            each->UpdateFont(state_font);
        }
    }
    PaintEdit();
    XControl::SyncFonts();
}

bool XCustomEdit::ExchangeProperty(XProperty* x_property)
{
    // Works in both directions: an assigned property sets the text, and any other receives the
    // current text without its trailing space. Going through SetText keeps the length limit and
    // the caret valid. The base class then gets the property in every case, null included.
    if (x_property && x_property->GetName() == "Text") {
        if (x_property->IsAssigned())
            SetText(x_property->GetValue());
        else
            x_property->SetValue(GetText());
    }
    XWinControl::ExchangeProperty(x_property);
    return true;
}
