// Single-line text entry: a bevelled control holding one line of printable
// text (kept in the caption with one trailing space), a blinking caret,
// mouse placement and selection, keyboard editing of released keys and
// clipboard copy, cut and paste. The text is drawn from its first
// character on and cut at the right edge.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "controls/base/XWinControl.h"

class XCanvas;
class XCaption;
class XFont;
class XProperty;

class XCustomEdit : public XWinControl {
public:
    XCustomEdit(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed);
    ~XCustomEdit() override;

    bool MarkChanged(bool x_deferred) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }
    void OnTimer() override;
    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }
    void SetColor(Colour x_color) override;
    void SetSelectedColor(Colour x_color) override;
    void SetPushedColor(Colour x_color) override;
    void Paint() override { XCustomEdit::PaintEdit(); }
    bool ExchangeProperty(XProperty* x_property) override;
    void SetTransparentColor(Colour x_color) override;
    void SetTransparent(bool x_on) override;
    void OnMouseDown() override;
    void OnMouseMove() override;
    void OnEnter() override;
    void OnExit() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnKeyUp() override;
    void SyncFonts() override;

    // Keeps the first max-length characters; the caret is kept, limited to
    // the new text's length.
    void SetText(std::string x_text);
    std::string GetText();
    std::string GetTextOrEmpty();
    // 0 = no limit; the current text is not shortened.
    void SetMaxLength(std::uint32_t x_length) { this->max_length = x_length; }
    // The caret's fill (red by default) and the background of selected
    // text (green by default); both repaint.
    void SetCaretColor(Colour x_color);
    void SetSelectionColor(Colour x_color);
    // The headless runner reads it (its caret trace).
    Colour GetCaretColor() const { return this->caret_colour; }
    std::uint32_t GetCaretIndex() const { return this->caret_index; }
    // Pixel width of the text before the caret.
    int CalculatePosition();

    void SelectAll(bool x_repaint);
    void ClearSelection(bool x_repaint);
    void DeleteSelection();
    void UpdateSelection();
    void MoveCaret(int x_step, bool x_to_end, bool x_select);
    void MoveCaretToEnd() { MoveCaret(0, true, false); }
    // Printable text at the caret in place of the selection; refused whole
    // when empty, not printable or over the limit.
    void InsertText(std::string x_text);
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();

    std::string GetSelectedText() const { return this->selected_text; }
    std::string GetTextBeforeSelection() const { return this->text_before_selection; }
    std::string GetTextAfterSelection() const { return this->text_after_selection; }
    bool IsCaretVisible() const;
    static bool IsPrintable(const std::string& x_text);

    // The edit's own painting; its operations call it directly, so every
    // edit repaints at once after typing, clicks and blinking.
    void PaintEdit();

private:
    void PaintText();
    void PlaceCaret();
    void ShowCaret(bool x_on);
    void StopBlink();
    void StartBlink();
    void RenderSelected();
    void SetInternal(const std::string& x_internal);
    void ClampCaret();
    // One released key: a caret move, an edit command or a typed character.
    void HandleKey(const KeyStroke& x_stroke);
    XFont* RequireFont(const char* x_name, const char* x_function);
    int Margin() { return GetBevelWidth() + GetBorderWidth(); }
    // Scrolls the text so that the caret shows in a field x_view wide.
    void ScrollToCaret(int x_view);

    bool changed = false;
    bool deferred = false;
    bool created = false;
    std::uint32_t selection_anchor = 0xFFFFFFFFu;
    std::uint32_t selection_end = 0xFFFFFFFFu;
    std::unique_ptr<XFont> selection_font;
    XProperty* text_property = nullptr; // owned by the property map
    std::unique_ptr<XCaption> text_caption;
    std::unique_ptr<XCanvas> caret_canvas;
    std::unique_ptr<XCaption> before_caption;
    std::unique_ptr<XCaption> after_caption;
    std::unique_ptr<XCaption> selection_caption;
    std::string text_before_selection;
    std::string text_after_selection;
    std::string selected_text;
    std::uint32_t caret_index = 5;
    std::uint32_t max_length = 0;
    int caret_timer = -1;
    int scroll_x = 0; // pixels of the text left of the field
    Colour caret_colour = 0xFF;
    Colour selection_colour = 0xFF00;
};
