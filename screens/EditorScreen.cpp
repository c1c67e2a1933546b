/*
 * Builds the level editor's controls from constant tables, keeps them inside the screen, and turns
 * palette clicks into the current tool and status text. Each table row holds a pointer to a member
 * of the screen, so one loop creates a control, stores it in its field and applies the row's
 * values. The constructor works out the vertical offset first, because the building methods add it
 * to their positions, and it publishes the screen in shown_editor last. From then on a palette
 * click sets the global tool and variant, and reaches the screen through shown_editor to release
 * the other palettes. A timer on the lower panel slides it in, while a running load greys out Save
 * and Create through SetLoading.
 */
#include "screens/EditorScreen.h"

#include "controls/ConfirmationDialog.h"
#include "controls/XEdit.h"
#include "controls/XForm.h"
#include "controls/XGraphButton.h"
#include "controls/XLabel.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/XPanel.h"
#include "controls/XToolBar.h"
#include "controls/base/EventHandler.h"
#include "core/XPathResolver.h"
#include "game/GameBoard.h"
#include "game/GameRules.h"
#include "platform/TextFit.h"
#include "platform/XEnvironment.h"
#include "platform/XFont.h"

#include <algorithm>
#include "platform/XTimerManager.h"
#include "screens/ScreenPattern.h"

#include <vector>

namespace {

// The screen that is shown, so a palette click (whose context is its tool
// bar) can write the status line; cleared by the screen's destructor.
EditorScreen* shown_editor = nullptr;

// Added to the parent's order for each control made here. A palette's tool bar adds it again to
// its panel's order, so it is given the form's order plus 200.
constexpr int kEditZ = 100;
// The status lines: between the buttons and the lower panel.
constexpr int kStatusLeft = 320;
// The first line starts at 530 and the second at 550, both before y_offset. From x 320 the lines
// run to 590, clear of Load, which ends at 306.
constexpr int kStatusTop = 530;
constexpr int kStatusWidth = 270;
constexpr int kStatusLineStep = 20;
// A cell's front face: 41 pixels apart, 8 below the cell's top.
constexpr int kCellSpacing = 41;
constexpr int kCellFaceTop = 8;
// The buttons and palettes take the look of the form's panels: night blue
// with gold letters.
// Neighbouring buttons differ in shade.
constexpr XControl::Colour kButtonColour = 0x603018;
constexpr XControl::Colour kButtonColourAlt = 0x80501C;
// Save and Create while a load runs: they do nothing then.
constexpr XControl::Colour kButtonColourOff = 0x505050;

// The file part is appended as it is, so it must begin with its own backslash.
std::string Resource(const char* alias, const char* file)
{
    return XPathResolver().ResolvePath(alias) + file;
}

// A light blue under the black lettering of the white fields
// (0x00BBGGRR).
constexpr XControl::Colour kEditSelectionColour = 0xF7D9A8;

// The field is a pointer to a member, which lets MakeEdits store each new edit in the right public
// field without a case per edit. Tops are for a screen 800 wide; y_offset is added when the edit
// is made.
struct EditPlace {
    XEdit* EditorScreen::*field;
    int left;
    int top;
    int width;
    const char* text;
    const char* hint;
};

// The right column is wider: a loaded check value has up to ten digits
// and a sign.
const EditPlace kEdits[] = {
    {&EditorScreen::level_name_edit, 6, 525, 75, "Test", "Level name: letters, digits, _ and -"},
    {&EditorScreen::time_edit, 6, 550, 75, "180", "Time in seconds"},
    {&EditorScreen::gravitation_edit, 100, 525, 100, "down", "Gravitation: up, down, left, right or none"},
    {&EditorScreen::checksum_edit, 100, 550, 100, "1000", "Check value: Save writes the computed one"},
    {&EditorScreen::size_x_edit, 6, 575, 75, "10", "Width for Create (1 to 25)"},
    {&EditorScreen::size_y_edit, 100, 575, 100, "10", "Height for Create (1 to 25)"},
};

struct ButtonPlace {
    XGraphButton* EditorScreen::*field;
    const char* caption;
    int left;
    int top;
    int width;
    int height;
    XControl::Colour colour;
    const char* hint;
};

// SetLoading reads this table again to give Save and Create their colours back, so a colour
// changed at run time elsewhere would not survive a load.
const ButtonPlace kButtons[] = {
    {&EditorScreen::save_button, "Save", 206, 525, 50, 50, kButtonColour, "Write the level under its name"},
    {&EditorScreen::load_button, "Load", 256, 525, 50, 50, kButtonColourAlt, "Read the level of that name"},
    {&EditorScreen::create_button, "Create", 206, 580, 100, 30, kButtonColour, "A new empty board of that size"},
};

// What keeps the editor's controls inside a screen of that size: the board
// starts below the palettes' second row, a palette that would reach past
// the right edge shrinks to its items and then moves left, and Create,
// which would reach past the bottom at 800 by 600, takes the row from the
// bottom of Save and Load to the screen's bottom edge.
constexpr int kBoardTop = 135;
// The board's height is cut by as much as its top moved down, 135 - 120 = 15, so its bottom edge
// stays put: 135 + 385 = 520, five pixels above the edits at 525.
constexpr int kBoardShrink = kBoardTop - 120;
constexpr int kEdgeMargin = 6;
// Must equal the top plus height of Save and Load in kButtons, 525 + 50. If those rows change,
// this has to follow, or a shortened Create would overlap them or leave a gap.
constexpr int kButtonsBottom = 575;

// One palette item: its key and the three pictures under the folder.
struct PaletteItem {
    // Also the variant: a click hands the key to SetEditorToolVariant unchanged, so renumbering
    // keys changes which piece is placed.
    int key;
    std::string normal;
    std::string selected;
    std::string pushed;
};

// The pictures come from a function, not a stored list, so the strings exist only while
// MakePalettes fills the bar. The handler in select must carry the tool number that belongs to
// these pictures, as nothing else ties the two together.
struct PalettePlace {
    XPanel* EditorScreen::*panel;
    XToolBar* EditorScreen::*bar;
    int left;
    int top;
    int width;
    int height;
    ScreenHandler select;
    const char* folder;
    std::vector<PaletteItem> (*items)();
};

// Keys first..last, each from the numbered folder under prefix.
std::vector<PaletteItem> Numbered(const std::string& prefix, int first, int last)
{
    std::vector<PaletteItem> items;
    for (int key = first; key <= last; ++key) {
        std::string folder = prefix + "\\" + std::to_string(key);
        items.push_back({key, folder + "\\unactive.bmp", folder + "\\selected.bmp", folder + "\\pushed.bmp"});
    }
    return items;
}

// Keys run from 0 to 14 in display order, fifteen items in all; only key 0 breaks the rule that
// the folder number equals the key.
std::vector<PaletteItem> BlockItems()
{
    // Block 0 lives in folder 15.
    std::vector<PaletteItem> items = {{0, "\\15\\unactive.bmp", "\\15\\selected.bmp", "\\15\\pushed.bmp"}};
    for (PaletteItem& item : Numbered("", 1, 14)) {
        items.push_back(item);
    }
    return items;
}
std::vector<PaletteItem> StoneItems()
{
    return Numbered("", 1, 3);
}
std::vector<PaletteItem> CollectorItems()
{
    return Numbered("", 1, 4);
}
std::vector<PaletteItem> SphereItems()
{
    return Numbered("", 1, 6);
}
std::vector<PaletteItem> BubbleItems()
{
    return {{1, "\\unactive.bmp", "\\Blocks\\selected.bmp", "\\pushed.bmp"}};
}
std::vector<PaletteItem> FireItems()
{
    return {{1, "\\unactive.bmp", "\\selected.bmp", "\\pushed.bmp"}};
}
std::vector<PaletteItem> DiamondItems()
{
    return Numbered("", 1, 4);
}
std::vector<PaletteItem> SourceItems()
{
    // Source and destination palettes resolve the same folder alias, so the prefix alone keeps
    // their pictures apart.
    return Numbered("\\Source\\Editor", 1, 3);
}
std::vector<PaletteItem> DestinationItems()
{
    return Numbered("\\Destination\\Editor", 1, 3);
}

// In building order. The two top rows start below the title bar.
const PalettePlace kPalettes[] = {
    {&EditorScreen::block_panel, &EditorScreen::block_bar, 6, 25, 784, 53, &EditorSelectTool<1>,
     "$CurrentDir\\$BlockEditor", &BlockItems},
    {&EditorScreen::stone_panel, &EditorScreen::stone_bar, 6, 80, 212, 53, &EditorSelectTool<2>,
     "$CurrentDir\\$StoneEditor", &StoneItems},
    {&EditorScreen::collector_panel, &EditorScreen::collector_bar, 225, 80, 212, 53, &EditorSelectTool<3>,
     "$CurrentDir\\$CollectorEditor", &CollectorItems},
    {&EditorScreen::sphere_panel, &EditorScreen::sphere_bar, 450, 80, 312, 53, &EditorSelectTool<4>,
     "$CurrentDir\\$SphereEditor", &SphereItems},
    {&EditorScreen::bubble_panel, &EditorScreen::bubble_bar, 625, 150, 60, 53, &EditorSelectTool<5>,
     "$CurrentDir\\$BubbleEditor", &BubbleItems},
    {&EditorScreen::fire_panel, &EditorScreen::fire_bar, 700, 150, 60, 53, &EditorSelectTool<6>,
     "$CurrentDir\\$FireEditor", &FireItems},
    {&EditorScreen::diamond_panel, &EditorScreen::diamond_bar, 625, 215, 212, 53, &EditorSelectTool<7>,
     "$CurrentDir\\$DiamondEditor", &DiamondItems},
    {&EditorScreen::source_panel, &EditorScreen::source_bar, 600, 275, 312, 53, &EditorSelectTool<8>,
     "$CurrentDir\\$Teleport", &SourceItems},
    {&EditorScreen::destination_panel, &EditorScreen::destination_bar, 600, 350, 312, 53, &EditorSelectTool<9>,
     "$CurrentDir\\$Teleport", &DestinationItems},
};

// Indexed by tool number, so the order must match the template arguments in kPalettes: 4 is the
// sphere palette and "Sphere". EditorToolName's range check relies on there being ten entries.
const char* const kToolNames[] = {"Empty",  "Block", "Stone",   "Collector",       "Sphere",
                                  "Bubble", "Fire",  "Diamond", "Teleport source", "Teleport destination"};

// The control is used without a check, so callers test pointers that come from the form file
// before binding.
void Bind(XControl* control, int kind, ScreenHandler handler, void* context)
{
    control->SetEventHandler(kind, new EventHandler(handler, context), nullptr);
}

} // namespace

int32_t EditorYOffset(int screen_width)
{
    return screen_width == 800 ? 0 : 100;
}

namespace {
const struct {
    const char* word;
    int32_t code;
} kGravitationWords[] = {{"up", 2}, {"down", 3}, {"left", 0}, {"right", 1}, {"none", 4}};
} // namespace

// Code 0 is a valid answer ("left"), so a caller must test for a negative result, not for zero.
int32_t EditorGravitationCode(const std::string& word)
{
    for (const auto& entry : kGravitationWords) {
        if (word == entry.word) {
            return entry.code;
        }
    }
    return -1;
}

std::string EditorGravitationWord(int32_t code)
{
    for (const auto& entry : kGravitationWords) {
        if (code == entry.code) {
            return entry.word;
        }
    }
    return {};
}

std::string EditorToolName(int32_t tool, int32_t variant)
{
    // Checked before the table is indexed. The variant is not checked, only printed: tool 1 with
    // variant 0 gives "Block 0", while tool 6 gives "Fire" whatever the variant.
    if (tool < 0 || tool > 9) {
        return "";
    }
    std::string name = kToolNames[tool];
    // Bubble and fire have one look; the others name their variant.
    if (tool != 0 && tool != 5 && tool != 6) {
        name += " " + std::to_string(variant);
    }
    return name;
}

EditorScreen::EditorScreen(XControl* owner) : EditorForm(owner)
{
    this->load_timer_id = 0;
    this->y_offset = EditorYOffset(XEnvironment::GetScreenWidth());
    // The play screen may leave its board published, input on and the
    // round running; none of that may reach the editor's cells.
    SetCurrentBoard(nullptr);
    SetBoardMode(kBoardModeEditorLoad);
    SetRoundRunning(false);
    // Without a form none of these controls is made and their fields stay null, which is why
    // ShowStatus, ShowLevelGrid and SetLoading test them.
    if (this->form != nullptr) {
        MakeEdits();
        MakeButtons();
        MakeBoard();
        MakePalettes();
        MakeStatusLine();
    }
    SetUpEditorPanels();
    shown_editor = this;
}

EditorScreen* EditorScreen::GetShown()
{
    return shown_editor;
}

EditorScreen::~EditorScreen()
{
    // The question box is deleted here by the screen itself. It is null when no Save had to ask,
    // and deleting null does nothing.
    delete this->replace_box;
    this->replace_box = nullptr;
    // If a newer editor was constructed before this one is destroyed, the pointer already names
    // the newer one and must be left alone.
    if (shown_editor == this) {
        shown_editor = nullptr;
    }
}

void EditorScreen::MakeEdits()
{
    std::string font_name = Resource("$CurrentDir\\$Fonts", "\\verdana_14.eng");
    std::string texture = Resource("$CurrentDir\\$Fill", "\\black.bmp");
    for (const EditPlace& place : kEdits) {
        // Each edit is 21 high and the rows are 25 apart, so at 800 by 600 the last row ends at
        // 575 + 21 = 596, just inside the screen.
        auto* edit = new XEdit(this->form, this->form->GetZOrder() + kEditZ, place.left, place.top + this->y_offset,
                               place.width, 21, true);
        this->form->AddControl(edit);
        this->*place.field = edit;
        if (XFont* font = edit->GetFont()) {
            font->SetFontName(font_name);
            font->SetSize(14);
            font->SetBackColor(0);
            font->SetColor(0);
            font->SetTexture(texture);
        }
        edit->SetColor(0xFFFFFF);
        edit->SetSelectionColor(kEditSelectionColour);
        edit->SetText(place.text);
        edit->EnableHint(true);
        edit->SetHint(place.hint);
        edit->Update();
    }
}

void EditorScreen::MakeButtons()
{
    for (const ButtonPlace& place : kButtons) {
        int top = place.top + this->y_offset;
        int height = place.height;
        // At 800 by 600 Create would end at 580 + 30 = 610, so it becomes 25 high from 575. On a
        // 1024 by 768 screen the offset puts its end at 710 and it keeps its full height.
        if (top + height > XEnvironment::GetScreenHeight()) {
            top = kButtonsBottom + this->y_offset;
            height = XEnvironment::GetScreenHeight() - top;
        }
        auto* button =
            new XGraphButton(this->form, this->form->GetZOrder() + kEditZ, place.left, top, place.width, height, true);
        this->form->AddControl(button);
        this->*place.field = button;
        if (XFont* font = button->GetFont()) {
            font->SetFontName(Resource("$CurrentDir\\$Fonts", "\\verdana_bold_14.eng"));
            font->SetSize(14);
            font->SetBackColor(0);
            font->SetColor(0);
            font->SetTexture(Resource("$CurrentDir\\$Fill", "\\golden.bmp"));
        }
        button->SetColor(place.colour);
        button->SetCaption(place.caption);
        button->EnableHint(true);
        button->SetHint(place.hint);
    }
    Bind(this->save_button, kClickEvent, &EditorSaveLevel, this);
    Bind(this->load_button, kClickEvent, &EditorLoadLevel, this);
    Bind(this->load_button, kTimerEvent, &EditorLoadTick, this);
    Bind(this->create_button, kClickEvent, &EditorCreateLevel, this);
    for (const ButtonPlace& place : kButtons) {
        (this->*place.field)->Update();
    }
}

// Not one of the form's controls: says what the last click did.
void EditorScreen::MakeStatusLine()
{
    // The loop walks the addresses of the two fields, so it can assign the new labels as well as
    // set them up.
    for (XLabel** line : {&this->status_label, &this->status_more_label}) {
        int top = kStatusTop + (line == &this->status_label ? 0 : kStatusLineStep) + this->y_offset;
        *line = new XLabel(this->form, this->form->GetZOrder() + kEditZ, kStatusLeft, top, kStatusWidth, 21, true);
        this->form->AddControl(*line);
        if (XFont* font = (*line)->GetFont()) {
            font->SetFontName(Resource("$CurrentDir\\$Fonts", "\\verdana_14.eng"));
            font->SetSize(14);
            font->SetTexture(Resource("$CurrentDir\\$Fill", "\\golden.bmp"));
        }
        (*line)->SetTransparent(true);
        (*line)->SetCaptionAlign(0);
    }
    // Comes after the loop because ShowStatus draws nothing until both labels exist.
    ShowStatus("Create a board, pick a piece, click");
}

void EditorScreen::MakeBoard()
{
    // The offset goes into the height, not the top, because the palettes above the board do not
    // move. At offset 100 the board ends at 620 and the edits start at 625, the same gap as at 800
    // wide.
    this->board = new GameBoard(this->form, this->form->GetZOrder() + kEditZ, kEdgeMargin, kBoardTop, 600 - kEdgeMargin,
                                400 - kBoardShrink + this->y_offset, false);
    this->form->AddControl(this->board);
    // Empty squares are wholly transparent; the grid shows where they are.
    // It scrolls with the cells, and its order is below all of theirs.
    this->grid_panel = new XPanel(this->board, this->board->GetZOrder(), 0, kCellFaceTop, 1, 1, true);
    this->form->AddControl(this->grid_panel);
    this->grid_panel->SetTexture(Resource("$CurrentDir\\$Textures", "\\editor_grid.bmp"));
    // Starts as a hidden single pixel; ShowLevelGrid gives it its size and shows it.
    this->grid_panel->SetVisible(false);
    this->grid_panel->Update();
}

void EditorScreen::ShowLevelGrid()
{
    if (this->grid_panel == nullptr) {
        return;
    }
    int32_t width = GetLevelSizeX();
    int32_t height = GetLevelSizeY();
    // Both sides must lie between 1 and kGridSize. Otherwise the panel keeps its former size and
    // is only hidden.
    bool shown = width >= 1 && width <= GameBoard::kGridSize && height >= 1 && height <= GameBoard::kGridSize;
    if (shown) {
        // One more pixel closes the last column and row.
        this->grid_panel->SetWidth(width * kCellSpacing + 1);
        // Ten rows give 10 * 41 + 1 = 411 pixels.
        this->grid_panel->SetHeight(height * kCellSpacing + 1);
    }
    this->grid_panel->SetVisible(shown);
    this->grid_panel->Update();
}

void EditorScreen::MakePalettes()
{
    for (const PalettePlace& place : kPalettes) {
        auto* panel = new XPanel(this->form, this->form->GetZOrder() + kEditZ, place.left, place.top, place.width,
                                 place.height, true);
        this->form->AddControl(panel);
        this->*place.panel = panel;
        panel->SetTexture(Resource("$CurrentDir\\$Textures", "\\panel.bmp"));
        auto* bar = new XToolBar(panel, panel->GetZOrder() + kEditZ, 2, 2, 10, 49, true);
        this->form->AddControl(bar);
        this->*place.bar = bar;
        bar->MarkChanged(false);
        bar->SetIsCanListItemsPushed(true);
        // The context is the bar, not the screen, because the handler needs to know which palette
        // was clicked; it finds the screen through shown_editor.
        Bind(bar, kClickEvent, place.select, bar);
        std::string folder = XPathResolver().ResolvePath(place.folder);
        for (const PaletteItem& item : place.items()) {
            bar->AddButton(item.key, folder + item.normal, folder + item.selected, "", folder + item.pushed);
        }
        bar->SetRedrawParent(false);
        bar->Update();
        bar->SetRedrawParent(true);
        // Must follow the adding of the buttons, since it reads the bar's width, which starts at a
        // mere 10. The panel is updated afterwards, at its final place and size.
        KeepInsideScreen(panel, bar);
        panel->Update();
    }
}

void EditorScreen::KeepInsideScreen(XPanel* panel, XToolBar* bar)
{
    int right_edge = XEnvironment::GetScreenWidth() - kEdgeMargin;
    if (panel->GetLeft() + panel->GetWidth() <= right_edge) {
        return;
    }
    // The bar's position counts from the panel's left edge, and the added 2 repeats on the right
    // the margin the bar has on the left.
    int needed = bar->GetLeft() + bar->GetWidth() + 2;
    // Never narrower than the items, even if that still overshoots. On an 800 wide screen the
    // limit is 794, so the diamond panel at 625 has 169 pixels; if its items needed 180, it would
    // become 180 wide and move left to 614.
    panel->SetWidth(std::max(needed, right_edge - panel->GetLeft()));
    if (panel->GetLeft() + panel->GetWidth() > right_edge) {
        panel->SetLeft(right_edge - panel->GetWidth());
    }
}

void EditorScreen::SetUpEditorPanels()
{
    if (this->CaptionLabel != nullptr) {
        this->CaptionLabel->SetVisible(false);
        this->CaptionLabel->SetLabelStyle(XLabel::xls_default);
    }
    if (this->DownPanel != nullptr) {
        // Starts one panel height lower than the form placed it; the slide then brings it back up
        // until its bottom meets the screen's.
        this->DownPanel->SetTop(this->DownPanel->GetTop() + this->DownPanel->GetHeight());
        Bind(this->DownPanel, kTimerEvent, &SlideInEditorPanel, this);
    }
    if (this->UpPanel != nullptr) {
        // Leaves only a strip as high as the title bar: a panel at 0 with height 120 and a title
        // bar of 20 would go to -100. It does not slide back.
        this->UpPanel->SetTop(this->UpPanel->GetTop() - this->UpPanel->GetHeight() + XForm::GetTitleBarHeight());
    }
    if (this->CancelButton != nullptr) {
        Bind(this->CancelButton, kClickEvent, &BackToMain, this);
    }
    if (this->DownPanel != nullptr) {
        // Started last, when the panel has its starting position and its timer handler is bound.
        XTimerManager::StartTimer(this->DownPanel, 20, true, true, true);
    }
}

namespace {

// Has the form FitLinesInFont expects, which gets it as a callback to find the font file of a
// size; ShowStatus uses it again for the size chosen.
std::string StatusFace(int size)
{
    return Resource("$CurrentDir\\$Fonts", ("\\verdana_" + std::to_string(size) + ".eng").c_str());
}

} // namespace

void EditorScreen::ShowStatus(const std::string& text)
{
    // Stored before the labels are tested, so GetStatus returns the whole message even when
    // nothing can be drawn or the drawn text is shortened.
    this->status_text = text;
    if (this->status_label == nullptr || this->status_more_label == nullptr) {
        return;
    }
    // One line at the full size, else two at the first size where both
    // fit; at the smallest a line too long ends in "...".
    LineRoom room;
    room.sizes = {14, 12, 10};
    room.width = kStatusWidth;
    FittedLines lines = FitLinesInFont(text, room, this->status_label->GetFont(), &StatusFace);
    // Both labels are rewritten for each message, in one common size, so the second line of an
    // earlier long message cannot remain under a short one.
    for (XLabel* line : {this->status_label, this->status_more_label}) {
        if (XFont* font = line->GetFont()) {
            font->SetFontName(StatusFace(lines.size));
            font->SetSize(lines.size);
        }
        line->MarkChanged(false);
        line->SetCaption(line == this->status_label ? lines.first : lines.second);
        line->Update();
    }
}

void EditorScreen::SetLoading(int32_t timer_id)
{
    this->load_timer_id = timer_id;
    for (const ButtonPlace& place : kButtons) {
        XGraphButton* button = this->*place.field;
        // Load is left enabled and in its own colour, since it is the target of the load's timer.
        if (button == nullptr || button == this->load_button) {
            continue;
        }
        button->SetEnabled(timer_id == 0);
        button->SetColor(timer_id == 0 ? place.colour : kButtonColourOff);
        button->Paint();
    }
}

void EditorScreen::ReleaseOtherPalettes(const XToolBar* picked)
{
    for (const PalettePlace& place : kPalettes) {
        XToolBar* bar = this->*place.bar;
        // Null is a valid argument and releases every palette. Bars with nothing pushed are
        // skipped.
        if (bar != nullptr && bar != picked && bar->GetItems() != nullptr &&
            bar->GetItems()->GetPushedItem() != nullptr) {
            bar->GetItems()->UnpushAll();
        }
    }
}

template <int32_t Tool>
void EditorSelectTool(void* context)
{
    auto* bar = static_cast<XToolBar*>(context);
    if (bar == nullptr || bar->GetItems() == nullptr) {
        return;
    }
    XListItem* item = bar->GetItems()->GetPushedItem();
    // With no item pushed, the earlier tool and variant stay in force.
    if (item == nullptr) {
        return;
    }
    // The tool is global state, set even when no editor is shown; only the palettes and status
    // line need one. Key 2 of the sphere palette sets tool 4, variant 2, and shows "Placing:
    // Sphere 2".
    SetEditorTool(Tool);
    SetEditorToolVariant(item->GetKey());
    if (shown_editor != nullptr) {
        shown_editor->ReleaseOtherPalettes(bar);
        shown_editor->ShowStatus("Placing: " + EditorToolName(Tool, item->GetKey()));
    }
}

// The header only declares the template, so other files can link just the numbers instantiated
// here. A further tool needs a line here, a name in kToolNames and a higher limit in
// EditorToolName.
template void EditorSelectTool<1>(void*);
template void EditorSelectTool<2>(void*);
template void EditorSelectTool<3>(void*);
template void EditorSelectTool<4>(void*);
template void EditorSelectTool<5>(void*);
template void EditorSelectTool<6>(void*);
template void EditorSelectTool<7>(void*);
template void EditorSelectTool<8>(void*);
template void EditorSelectTool<9>(void*);

// Only the lower panel slides, one pixel per tick, until its bottom edge
// reaches the screen's.
void SlideInEditorPanel(void* context)
{
    auto* screen = static_cast<EditorScreen*>(context);
    if (screen == nullptr || screen->DownPanel == nullptr) {
        return;
    }
    XPanel* down = screen->DownPanel;
    if (down->GetTop() + down->GetHeight() > XEnvironment::GetScreenHeight()) {
        down->SetTop(down->GetTop() - 1);
        return;
    }
    // Reached on the first tick if the panel is already inside the screen. It ends timers by
    // target, so a load's timer, which targets the Load button, keeps running.
    XTimerManager::KillByTarget(down);
}
