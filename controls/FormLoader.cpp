/*
 * Builds the controls of one form file under a given parent, with one loader object for each load.
 * Run opens the file, weighs its canvases before anything is made, and then passes the records
 * table by table to LoadRecord. Each record is read, given a parent, checked against the caps,
 * placed, charged to the budget, created, registered and filled with its properties. Records
 * depend on earlier ones: the form record sets the z-order base and the maximize deltas, and an
 * owner has to exist before its controls look for it. End then updates the containers and the
 * form, once the children are there.
 */
#include "controls/FormLoader.h"

#include "controls/FormFactory.h"
#include "controls/XCustomListView.h"
#include "controls/XDesktop.h"
#include "controls/XForm.h"
#include "controls/XListItems.h"
#include "controls/XPanel.h"
#include "controls/XScrollBar.h"
#include "controls/XToolBar.h"
#include "controls/XWinTrack.h"
#include "controls/base/XProperty.h"
#include "core/NumberText.h"
#include "core/PathLog.h"
#include "core/XDataField.h"
#include "core/XDataRecord.h"
#include "core/XDataSet.h"
#include "core/XDataTable.h"
#include "core/XMLText.h"
#include "core/XPathResolver.h"
#include "core/XXMLDatabase.h"
#include "core/XXMLTable.h"
#include "host/Paths.h"
#include "host/Surface.h"
#include "platform/FormBudget.h"
#include "platform/PictureStore.h"
#include "platform/XGraphicDevice.h"

#include <algorithm>
#include <iostream>
#include <unordered_map>

namespace {

// The height a maximized form leaves free below the screen; nothing sets it.
int GetMaximizeHeightReserve()
{
    return 0;
}

// Geometry beyond this is clamped, so that the sums of positions and sizes
// the controls make stay well inside an int.
constexpr int kGeometryLimit = 65535;

// These types get their first update late: Register collects them, Finish passes them over outside
// design mode, and End updates them.
bool IsContainer(const std::string& x_type)
{
    return x_type == "xct_panel" || x_type == "xct_groupbox" || x_type == "xct_radiogroup";
}

// Text of a field when the table declares it; empty otherwise.
std::string Text(XDataRecord* x_record, const char* x_name, bool* x_present = nullptr)
{
    // A missing field and an empty one both give empty text; x_present is what tells them apart.
    XDataField* field = x_record->FieldByName(x_name);
    if (x_present != nullptr)
        *x_present = field != nullptr;
    return field != nullptr ? field->GetValue() : std::string();
}

// What a control of the size may take: a canvas holds at most
// max_canvas_side squared pixels.
int64_t CanvasPixels(int width, int height)
{
    // The product is taken in 64 bits, since two sides of 65535 make 4294836225, more than an int
    // holds. A negative side counts as 0.
    const int64_t side = XControl::max_canvas_side;
    return std::min(int64_t{std::max(width, 0)} * std::max(height, 0), side * side);
}

struct Extent {
    int width = 0;
    int height = 0;
};

// The size a control takes once aligned in an owner of the given size: the
// kinds that fill a side take the owner's width or height, whatever the
// control's own.
Extent Aligned(const std::string& x_align, Extent x_own, Extent x_owner)
{
    // A control of 100 x 20 in an owner of 800 x 600 becomes 800 x 20 for xaTop, 100 x 600 for
    // xaLeft and 800 x 600 for xaClient.
    if (x_align == "xaTop" || x_align == "xaBottom" || x_align == "xaClient")
        x_own.width = x_owner.width;
    if (x_align == "xaLeft" || x_align == "xaRight" || x_align == "xaClient")
        x_own.height = x_owner.height;
    return x_own;
}

} // namespace

PictureStore* FormLoader::Store()
{
    return XGraphicDevice::PicturesOfKind(XGraphicDevice::GetConfiguredKind());
}

int64_t FormLoader::MadePixels()
{
    // Without a picture store for the configured kind the count is 0.
    const PictureStore* store = Store();
    return store != nullptr ? store->HeldPixels() : 0;
}

std::vector<std::string>& FormLoader::FailedForms()
{
    // One list shared by all loads; it outlives the loaders, so failures gather here until
    // TakeFailedForms collects them.
    static std::vector<std::string> failed;
    return failed;
}

std::vector<std::string> FormLoader::TakeFailedForms()
{
    std::vector<std::string> taken;
    // The swap empties the shared list, so each failure is handed out once.
    taken.swap(FailedForms());
    return taken;
}

bool XControl::LoadFormFile(std::string x_name, XControl* x_parent, int x_z_order, bool x_design)
{
    return FormLoader::Load(std::move(x_name), x_parent, x_z_order, x_design);
}

std::string FormLoader::FormPath(const std::string& x_name)
{
    // The name "main" gives the resolved forms directory followed by "\form_main.xml".
    return XPathResolver().ResolvePath("$CurrentDir\\$Forms") + "\\form_" + x_name + ".xml";
}

bool FormLoader::Load(std::string x_name, XControl* x_parent, int x_z_order, bool x_design)
{
    // A null parent is refused before a path is built, so it leaves no message and no entry among
    // the failed forms.
    if (x_parent == nullptr)
        return false;
    // A new loader for each call keeps the form, deltas, counters and left-out names of one file
    // from reaching the next.
    FormLoader loader(x_parent, x_z_order, x_design);
    return loader.Run(x_name);
}

FormLoader::FormLoader(XControl* x_parent, int x_z_order, bool x_design)
    : parent(x_parent), z_order_argument(x_z_order), design(x_design)
{}

bool FormLoader::Run(const std::string& x_name)
{
    this->path = FormPath(x_name);
    LogPath(this->path);
    // Each refusal from here to the budget goes the same way: a message, an entry in FailedForms,
    // End with no containers collected yet, and false. No control has been made at that point.
    if (!this->database.Open(this->path)) {
        std::string native = host::NativePath(this->path);
        std::cerr << "quellmark: form file " << native
                  << (host::FileExists(this->path) ? " does not read" : " is missing") << "\n";
        FailedForms().push_back(native);
        this->End();
        return false;
    }
    // A form read in part would show a screen without its controls.
    if (this->database.GetXMLDatabase()->IsPartlyRead()) {
        std::string native = host::NativePath(this->path);
        std::cerr << "quellmark: form file " << native << " did not read whole (a style sheet failed)\n";
        FailedForms().push_back(native);
        this->End();
        return false;
    }
    // A form asking for exactly max_form_pixels still passes. This estimate needs only the
    // records, so an oversized form is turned away before its first canvas exists.
    if (int64_t asked = this->AskedPixels(); asked > max_form_pixels) {
        std::string native = host::NativePath(this->path);
        std::cerr << "quellmark: form file " << native << " asks for " << asked
                  << " pixels of control canvases, more than a form may take (" << max_form_pixels
                  << "); it is not loaded\n";
        FailedForms().push_back(native);
        this->End();
        return false;
    }
    // Pictures the form's files load count against the same budget, by
    // their headers before they are read.
    this->budget = std::make_unique<FormBudget>(this->path, max_form_pixels, Store());
    // Counts the tables in the order they are handed out, from 1. Register picks the form's parts
    // by this number, so a table without records still has to use up its number.
    int table_id = 0;
    std::vector<const XXMLTable*> read;
    for (XDataTable* table = this->database.NextTable(true); table != nullptr;
         table = this->database.NextTable(false)) {
        ++table_id;
        // Kept by pointer so that SayTablesLeftOut can tell the tables walked here from the rest.
        read.push_back(table->GetXMLTable());
        XDataSet* records = table->GetDataSet();
        if (records == nullptr)
            continue;
        // A walk of its own: a list view whose Items table is this very
        // table walks it with the cursor while its record is loaded.
        const int32_t count = records->GetCount();
        for (int32_t i = 0; i < count; ++i)
            if (XDataRecord* record = records->GetRecordAt(i)) {
                // A list's Items table holds its items, not controls.
                if (std::string items = Text(record, "Items"); !items.empty()) {
                    // Noted before the record is loaded, so the name is kept even if the control
                    // is then left out.
                    this->items_tables.insert(items);
                    if (items == table->GetXMLTable()->GetName())
                        std::cerr << "quellmark: form file " << host::NativePath(this->path) << ": "
                                  << Text(record, "Name") << " names its own table " << items
                                  << " as its Items table\n";
                }
                this->LoadRecord(record, table_id);
            }
    }
    this->SayTablesLeftOut(read);
    // The budget has to outlive End, because End counts the containers against it after their
    // update. It is dropped only afterwards.
    this->End();
    this->budget.reset();
    // True means the file was taken, not that each record became a control: records over a cap or
    // the budget are left out and the load goes on.
    return true;
}

// Adds up the canvases from the file's fields alone, before any control exists. A 400 x 300 panel
// aligned xaTop under a desktop 1024 wide counts as 1024 x 300, which is 307200 pixels.
int64_t FormLoader::AskedPixels()
{
    // As ReadFields takes them: a control larger than a canvas may be is
    // cut to the largest canvas.
    const int side = XControl::max_canvas_side;
    auto extent = [side](int width, int height) {
        Extent e{std::clamp(width, 0, kGeometryLimit), std::clamp(height, 0, kGeometryLimit)};
        // The area decides, not the single side: a long thin control whose area fits keeps its
        // full length.
        if (int64_t{e.width} * e.height > int64_t{side} * side)
            e = {std::min(e.width, side), std::min(e.height, side)};
        return e;
    };
    // An owner not among the records (the desktop, or one the loader does
    // not find) is taken as large as the desktop.
    const Extent desktop = extent(this->parent->GetWidth(), this->parent->GetHeight());
    std::unordered_map<std::string, Extent> sizes;
    int64_t asked = 0;
    for (XDataTable* table = this->database.NextTable(true); table != nullptr;
         table = this->database.NextTable(false)) {
        XDataSet* records = table->GetDataSet();
        const int32_t count = records != nullptr ? records->GetCount() : 0;
        for (int32_t i = 0; i < count; ++i) {
            XDataRecord* record = records->GetRecordAt(i);
            // The form record is passed over because LoadRecord charges no canvas for it either.
            if (record == nullptr || Text(record, "Type") == "xct_form")
                continue;
            const auto owner = sizes.find(Text(record, "Owner"));
            // The size is worked out before the insert below, which may rehash the map and so
            // invalidate the iterator to the owner.
            const Extent size = Aligned(Text(record, "Align"),
                                        extent(StrToInt(Text(record, "Width")), StrToInt(Text(record, "Height"))),
                                        owner != sizes.end() ? owner->second : desktop);
            // The aligned size is stored, so a control that fills this one is measured by what
            // this one will really take. With a repeated name the later record replaces the
            // earlier size.
            sizes[Text(record, "Name")] = size;
            asked += CanvasPixels(size.width, size.height);
        }
    }
    return asked;
}

// Charges the canvas before the control is created; false means the record must not be built. The
// parent's present size is used for the filled sides, which matters for xaClient because
// PresetAlign leaves that case alone. The fields themselves stay unchanged. With no parent a
// filled side counts as 0.
bool FormLoader::ChargeCanvas(const Record& x_fields, const XControl* x_parent)
{
    const Extent owner = x_parent != nullptr ? Extent{x_parent->GetWidth(), x_parent->GetHeight()} : Extent{};
    const Extent size = Aligned(x_fields.align, {x_fields.width, x_fields.height}, owner);
    return this->budget->Charge(FormBudget::Cost::Canvas, CanvasPixels(size.width, size.height),
                                "its canvas of " + std::to_string(std::max(size.width, 0)) + " x " +
                                    std::to_string(std::max(size.height, 0)));
}

// Runs after a record is loaded, and for a container once more from End, after its update.
void FormLoader::CountMade(const XControl* x_control, const std::string& x_name)
{
    const auto* list = dynamic_cast<const XCustomListView*>(x_control);
    const XCustomListView::ItemsCut cut = list != nullptr ? list->GetItemsCut() : XCustomListView::ItemsCut{};
    // Items dropped because of the budget are not reported here, only those that did not fit on
    // the canvas.
    if (cut.left_out > 0 && !cut.by_budget)
        std::cerr << "quellmark: form file " << host::NativePath(this->path) << ": " << x_name
                  << " holds more items than a canvas of " << host::kMaxSurfaceSide << " pixels shows; "
                  << cut.left_out << " of its " << cut.read << " items, from " << cut.caption << " on, are left out\n";
    // There is no budget when End runs for a file that was refused early.
    if (this->budget == nullptr)
        return;
    this->budget->SetControl(x_name);
    this->budget->Charge(FormBudget::Cost::Drawn, 0, "");
}

// The tables are taken by ID 1, 2, 3 ... up to the first number missing;
// a table whose ID does not continue that row is left out.
void FormLoader::SayTablesLeftOut(const std::vector<const XXMLTable*>& x_read) const
{
    // Takes two walks over the tables: the first gathers the Items names used by unread tables,
    // the second reports what is neither read nor such an Items table. With the IDs 1, 2 and 4,
    // two tables were read, so table 4 is reported as not being the next number 3.
    XXMLDatabase* store = this->database.GetXMLDatabase();
    auto was_read = [&](const XXMLTable* table) {
        return std::find(x_read.begin(), x_read.end(), table) != x_read.end();
    };
    // Items tables of the controls left out are not named again.
    std::unordered_set<std::string> items = this->items_tables;
    for (XXMLTable* table = store->NextTable(true); table != nullptr; table = store->NextTable(false)) {
        XDataTable* data = was_read(table) ? nullptr : table->GetDataTable();
        XDataSet* records = data != nullptr ? data->GetDataSet() : nullptr;
        if (records == nullptr)
            continue;
        for (records->First(); !records->Eof(); records->Next())
            if (XDataRecord* record = records->GetRecord())
                items.insert(Text(record, "Items"));
    }
    for (XXMLTable* table = store->NextTable(true); table != nullptr; table = store->NextTable(false)) {
        if (was_read(table) || items.count(table->GetName()) != 0)
            continue;
        std::cerr << "quellmark: form file " << host::NativePath(this->path) << ": table " << table->GetName()
                  << " has the ID " << table->GetID() << ", not the next number " << x_read.size() + 1
                  << "; its controls are left out\n";
    }
}

// Takes one record from text to finished control. The order of the steps matters: each works on
// the fields as the one before left them, and a record can drop out up to the moment its control
// is created.
void FormLoader::LoadRecord(XDataRecord* x_record, int x_table_id)
{
    Record fields;
    this->ReadFields(x_record, fields);
    this->budget->SetControl(Text(x_record, "Name"));
    // Has to come before ReadFormRecord: for the owner "XDesktop" it replaces z_order_argument,
    // from which the z-order base is then taken.
    XControl* control_parent = this->FindParent(fields);
    bool form_record = fields.type == "xct_form";
    // The form record is not held to the caps, since it builds no new control.
    if (!form_record && !this->Admit(x_record, fields, control_parent))
        return;
    if (form_record)
        this->ReadFormRecord(fields);
    if (control_parent != nullptr)
        PresetAlign(fields, control_parent);
    // Comes after the alignment and before the charge, so the deltas are added to the aligned
    // place and the budget sees the enlarged size.
    this->AdaptToMaximize(fields);
    if (!form_record && !this->ChargeCanvas(fields, control_parent)) {
        // Remembering the name makes Admit refuse the controls owned by this one, which would
        // otherwise fall back to the form's client area.
        this->left_out.insert(Text(x_record, "Name"));
        return;
    }

    XControl* control = nullptr;
    XWinTrack* frame = nullptr;
    if (form_record) {
        control = this->form;
    } else if (form_factory::Knows(fields.type)) {
        // Asked only for a known type, so a frame is not made around nothing. MakeFrame also sets
        // left and top to 0, so it must run before Create reads them.
        frame = this->design ? this->MakeFrame(fields, control_parent) : nullptr;
        XControl* holder = frame != nullptr ? frame : control_parent;
        control = form_factory::Create(fields.type, holder, fields.z_order, fields.left, fields.top, fields.width,
                                       fields.height, true);
        if (frame != nullptr)
            frame->SetTrackedControl(control);
        // From here on the frame counts as the parent, so Register sees the holder the control was
        // really created in.
        control_parent = holder;
        // The fields come in name order, Height before ScrollBarKind: a
        // vertical bar takes its kind first, so its height stays free.
        if (auto* bar = dynamic_cast<XScrollBar*>(control);
            bar != nullptr && XScrollBar::KindOfText(Text(x_record, "ScrollBarKind"), -1) == XScrollBar::xsbkVertical)
            bar->SetScrollBarKind(XScrollBar::xsbkVertical);
    }
    // Reached without a control when the type has no row in the factory, or when there is no
    // desktop to serve as the form. The record is dropped without a message.
    if (control == nullptr)
        return;
    // Registered before the properties are applied, so the control already belongs to the form
    // when they take effect.
    this->Register(control, fields, control_parent, x_table_id);
    control->MarkChanged(false);
    this->ApplyProperties(control, x_record, fields, form_record);
    if (frame != nullptr)
        frame->Paint();
    this->Finish(control, fields);
    this->CountMade(control, Text(x_record, "Name"));
}

// False for a record beyond the caps, or owned by one left out.
bool FormLoader::Admit(XDataRecord* x_record, const Record& x_fields, const XControl* x_parent)
{
    std::string name = Text(x_record, "Name");
    // The refused name joins the set as well, so the refusal passes down from owner to child to
    // grandchild as their records come.
    if (!x_fields.owner.empty() && this->left_out.count(x_fields.owner) != 0) {
        this->left_out.insert(name);
        return false;
    }
    // The control itself is level 1, so one directly in the form has depth 1 and one in a panel
    // there has depth 2. The walk also stops once the limit is passed, which bounds it for a very
    // long chain of owners.
    int depth = 1;
    for (const XControl* up = x_parent;
         up != nullptr && up != this->form && up != this->parent && up->GetType() != xct_form && depth <= max_nesting;
         up = up->GetOwner())
        ++depth;
    const bool too_deep = depth > max_nesting;
    // The counter holds the controls already admitted, so exactly max_controls get through and the
    // next one is refused.
    const bool too_many = this->controls_made >= max_controls;
    if (!too_deep && !too_many) {
        ++this->controls_made;
        return true;
    }
    this->left_out.insert(name);
    // Each cap is reported once for a file. When both are exceeded, the record counts as one too
    // many.
    bool& said = too_many ? this->said_too_many : this->said_too_deep;
    if (!said) {
        said = true;
        std::cerr << "quellmark: form file " << host::NativePath(this->path)
                  << (too_many ? " makes more than " + std::to_string(max_controls) + " controls"
                               : " nests controls deeper than " + std::to_string(max_nesting) + " levels")
                  << "; the rest are left out\n";
    }
    return false;
}

// In design mode a sizing frame takes the control's place, z-order and
// size in its parent; the control then stands at (0, 0) inside it.
XWinTrack* FormLoader::MakeFrame(Record& x_fields, XControl* x_parent)
{
    auto* frame =
        new XWinTrack(x_parent, x_fields.z_order, x_fields.left, x_fields.top, x_fields.width, x_fields.height);
    // The frame is entered in the parent if that is a form, otherwise in the form being loaded,
    // the same choice Register makes for controls.
    if (auto* parent_form = dynamic_cast<XForm*>(x_parent))
        parent_form->AddControl(frame);
    else if (this->form != nullptr)
        this->form->AddControl(frame);
    // Cleared only after the frame has taken the old position. ApplyProperties writes these zeros
    // to Left and Top too, so the file's position does not shift the control inside its frame.
    x_fields.left = 0;
    x_fields.top = 0;
    return frame;
}

// Turns the record's text into the values the later steps use, and brings the geometry into range
// with a message for each value changed.
void FormLoader::ReadFields(XDataRecord* x_record, Record& x_fields)
{
    x_fields.type = Text(x_record, "Type");
    x_fields.align = Text(x_record, "Align");
    x_fields.anchor_left = Text(x_record, "AnchorLeft");
    x_fields.anchor_top = Text(x_record, "AnchorTop");
    x_fields.anchor_right = Text(x_record, "AnchorRight");
    x_fields.anchor_bottom = Text(x_record, "AnchorBottom");
    x_fields.form_style = Text(x_record, "FormStyle");
    x_fields.owner = Text(x_record, "Owner");
    bool present = false;
    std::string state = Text(x_record, "FormState", &present);
    // Kept in the loader, and only when the field is there, so a record without it does not wipe
    // the state read earlier.
    if (present)
        this->form_state = state;
    std::string z = Text(x_record, "ZOrder", &present);
    // With a base of 100 the text "3" gives 103. Without the field the z-order is 0, and the base
    // is not added.
    x_fields.z_order = present ? StrToInt(z) + this->z_base : 0;
    struct Geometry {
        const char* name;
        int* field;
    };
    const Geometry geometry[] = {
        {"Left", &x_fields.left}, {"Top", &x_fields.top}, {"Width", &x_fields.width}, {"Height", &x_fields.height}};
    for (const Geometry& g : geometry) {
        // Negative values are kept within the limit, so a control may stand left of or above its
        // owner. A width of 70000 becomes 65535, and -70000 becomes -65535.
        int value = StrToInt(Text(x_record, g.name));
        *g.field = std::clamp(value, -kGeometryLimit, kGeometryLimit);
        if (*g.field != value)
            std::cerr << "quellmark: form file " << host::NativePath(this->path) << ": " << g.name << " " << value
                      << " of " << Text(x_record, "Name") << " is outside " << -kGeometryLimit << ".." << kGeometryLimit
                      << "; " << *g.field << " is used\n";
    }
    // A canvas as large as the largest picture, and no larger.
    const int side = XControl::max_canvas_side;
    // Both sides must be positive, or two negative ones would multiply to a positive area. Each
    // side is then cut by itself, so the proportions may change.
    if (x_fields.width > 0 && x_fields.height > 0 && int64_t{x_fields.width} * x_fields.height > int64_t{side} * side) {
        std::cerr << "quellmark: form file " << host::NativePath(this->path) << ": " << Text(x_record, "Name") << " is "
                  << x_fields.width << " x " << x_fields.height << ", larger than a control may be (" << side << " x "
                  << side << "); " << std::min(x_fields.width, side) << " x " << std::min(x_fields.height, side)
                  << " is used\n";
        x_fields.width = std::min(x_fields.width, side);
        x_fields.height = std::min(x_fields.height, side);
    }
}

// Starts from the form's client area, or the form if it has none, and lets a named owner override
// that. An owner that is not found leaves the default in place. Before the form record is read
// there is no default, so the result can be null.
XControl* FormLoader::FindParent(Record& x_fields)
{
    XControl* found = nullptr;
    if (this->form != nullptr)
        found = this->form->GetClientArea() != nullptr ? this->form->GetClientArea() : this->form;
    if (!x_fields.owner.empty()) {
        XControl::FindObject(this->form, x_fields.owner);
        if (XControl::GetFound() != nullptr)
            found = XControl::GetFound();
    }
    // Takes precedence over whatever the search found. The top moves down by the height of the
    // title bar, and the z-order of the parent becomes the one the form starts from.
    if (x_fields.owner == "XDesktop") {
        found = this->parent;
        x_fields.top += XForm::GetTitleBarHeight();
        this->z_order_argument = this->parent->GetZOrder();
    }
    return found;
}

// Sets what the following records rely on: the z-order base, the growth for a maximized form,
// whether parts are assigned, and the form itself.
void FormLoader::ReadFormRecord(const Record& x_fields)
{
    // The argument -1 asks for the next form z-order; another value is used as it is.
    this->z_base = this->z_order_argument == -1 ? XForm::NextFormZOrder() : this->z_order_argument;
    if (this->form_state == "xfs_maximize" && !this->design) {
        // On a screen of 1024 x 768 a form of 800 x 600 gives the deltas 224 and 168. Under the
        // desktop the title bar's height comes off the second.
        this->width_delta = XDesktop::GetScreenWidth() - x_fields.width;
        this->height_delta = XDesktop::GetScreenHeight() - GetMaximizeHeightReserve() - x_fields.height;
        if (this->parent == XDesktop::GetDesktop())
            this->height_delta -= XForm::GetTitleBarHeight();
    }
    // Other styles, and a missing one too, keep Register from assigning title bar, client area,
    // caption bar and button bar.
    if (x_fields.form_style != "xfs_normal")
        this->no_parts = true;
    // The desktop itself serves as the form, so the form record's properties are applied to it and
    // no separate window is created.
    this->form = XDesktop::GetDesktop();
    this->form_record_read = true;
}

// Works out the place from the parent's size at this moment. In a parent of 800 x 600 a control of
// 100 x 20 gets top 580 and width 800 for xaBottom, left 700 and height 600 for xaRight, and left
// 350 and top 290 for xaHorVertCenter. Other values, xaClient among them, change nothing here.
void FormLoader::PresetAlign(Record& x_fields, const XControl* x_parent)
{
    const int pw = x_parent->GetWidth();
    const int ph = x_parent->GetHeight();
    const std::string& a = x_fields.align;
    if (a == "xaTop") {
        x_fields.left = 0, x_fields.top = 0, x_fields.width = pw;
    } else if (a == "xaBottom") {
        x_fields.left = 0, x_fields.top = ph - x_fields.height, x_fields.width = pw;
    } else if (a == "xaLeft") {
        x_fields.left = 0, x_fields.top = 0, x_fields.height = ph;
    } else if (a == "xaRight") {
        x_fields.left = pw - x_fields.width, x_fields.top = 0, x_fields.height = ph;
    } else if (a == "xaVertCenter") {
        x_fields.top = (ph - x_fields.height) / 2;
    } else if (a == "xaHorCenter") {
        x_fields.left = (pw - x_fields.width) / 2;
    } else if (a == "xaHorVertCenter") {
        x_fields.top = (ph - x_fields.height) / 2;
        x_fields.left = (pw - x_fields.width) / 2;
    }
}

// Carries the form's growth over to its controls. With a width delta of 224, AnchorLeft "false"
// moves a control from 700 to 924, and AnchorRight "true" widens one from 780 to 1004. The text
// must match exactly; a missing anchor leaves its value alone.
void FormLoader::AdaptToMaximize(Record& x_fields) const
{
    if (x_fields.anchor_left == "false")
        x_fields.left += this->width_delta;
    if (x_fields.anchor_top == "false")
        x_fields.top += this->height_delta;
    if (x_fields.anchor_right == "true")
        x_fields.width += this->width_delta;
    if (x_fields.anchor_bottom == "true")
        x_fields.height += this->height_delta;
}

void FormLoader::Register(XControl* x_control, const Record& x_fields, XControl* x_parent, int x_table_id)
{
    // The form must not be added to itself.
    if (x_control != this->form) {
        if (auto* parent_form = dynamic_cast<XForm*>(x_parent))
            parent_form->AddControl(x_control);
        else if (this->form != nullptr)
            this->form->AddControl(x_control);
    }
    if (IsContainer(x_fields.type))
        this->containers.push_back(x_control);
    if (this->no_parts || this->form == nullptr || x_control == this->form)
        return;
    // The table's number decides the part, and where a type is needed a control of another type is
    // passed over. If several controls of one table qualify, the last one set stands.
    switch (x_table_id) {
    case 2:
        if (auto* panel = dynamic_cast<XPanel*>(x_control))
            this->form->SetTitleBar(panel);
        break;
    // FindParent asks for the client area as its default, so the order of the records affects
    // where later ones without an owner go.
    case 3: this->form->SetClientArea(x_control); break;
    case 4:
        if (auto* bar = dynamic_cast<XToolBar*>(x_control))
            this->form->SetCaptionBar(bar);
        break;
    case 5:
        if (auto* bar = dynamic_cast<XToolBar*>(x_control))
            this->form->SetButtonBar(bar);
        break;
    default: break;
    }
}

// Writes the record's fields into the control's properties one by one and has the control take
// each over. A field for which the control has no property is skipped without a message.
void FormLoader::ApplyProperties(XControl* x_control, XDataRecord* x_record, const Record& x_fields, bool x_form_record)
{
    const RecordNameScope naming(x_control, Text(x_record, "Name"));
    for (XDataField* field = x_record->NextField(true); field != nullptr; field = x_record->NextField(false)) {
        std::string name = field->GetName();
        // The control already has its z-order from its construction.
        if (name == "ZOrder")
            continue;
        XProperty* property = x_control->FindProperty(name);
        if (property == nullptr)
            continue;
        // The old source is put back at the end of each round, because the database belongs to
        // this loader and is gone once the load returns.
        void* source = property->GetDataSource();
        property->SetDataSource(&this->database);
        property->SetDataType(FieldTypeText(field->GetType()));
        property->SetAssigned(true);
        property->SetValue(field->GetValue());
        // The geometry applied is the loader's (align and maximize included).
        bool keep_file_position = this->design && x_form_record;
        // The value from the file is set first and then replaced by the adjusted one. In design
        // mode the form record keeps the Left and Top of the file.
        if (name == "Width")
            property->SetValue(IntToStr(x_fields.width));
        else if (name == "Height")
            property->SetValue(IntToStr(x_fields.height));
        else if (name == "Left" && !keep_file_position)
            property->SetValue(IntToStr(x_fields.left));
        else if (name == "Top" && !keep_file_position)
            property->SetValue(IntToStr(x_fields.top));
        if (name == "Items") {
            property->SetAssigned(false);
            x_control->ExchangeProperty(property);
            property->SetAssigned(true);
        } else if (name == "Width" || name == "Height") {
            XControl* owner = property->GetOwner();
            // The size lock is lifted just for the exchange and then returns to its former state,
            // so a control that was locked stays locked.
            bool locked = owner != nullptr && owner->IsSizeLocked();
            if (owner != nullptr)
                owner->SetSizeLocked(false);
            x_control->ExchangeProperty(property);
            if (owner != nullptr)
                owner->SetSizeLocked(locked);
        } else {
            x_control->ExchangeProperty(property);
        }
        property->SetDataSource(source);
    }
}

void FormLoader::Finish(XControl* x_control, const Record& x_fields)
{
    if (x_control->GetType() == xct_customlistview) {
        if (auto* list = dynamic_cast<XCustomListView*>(x_control); list != nullptr && list->GetItems() != nullptr)
            list->GetItems()->Redraw();
    }
    if (x_control->GetType() == xct_panel) {
        if (auto* panel = dynamic_cast<XPanel*>(x_control))
            panel->DropPaintCache();
    }
    // In design mode every control paints at once, into its frame.
    if (this->design) {
        // The properties are all in place by now, so this update shows the finished control.
        x_control->SetRedrawParent(true);
        x_control->Update();
        return;
    }
    // Redrawing the parent is off during the control's own update, so the parent is not redrawn
    // for each child, and on again afterwards for later changes.
    x_control->SetRedrawParent(false);
    bool deferred = IsContainer(x_fields.type) || x_fields.type == "xct_form";
    if (!deferred)
        x_control->Update();
    x_control->SetRedrawParent(true);
}

// Closes every run, failed ones included; with no containers and no form record it has nothing to
// update.
void FormLoader::End()
{
    // Containers are updated once all their children exist.
    for (XControl* container : this->containers) {
        // The list holds plain pointers, so a container destroyed since its record was loaded has
        // to be passed over before it is touched.
        if (!XControl::IsLive(container))
            continue;
        bool redraw = container->GetRedrawParent();
        container->SetRedrawParent(false);
        container->Update();
        container->SetRedrawParent(redraw);
        // Containers load their pictures as they first paint.
        this->CountMade(container, container->GetName());
    }
    // The form comes after its containers. Its depth is set to 0 as the root of the tree.
    if (this->form_record_read && this->form != nullptr) {
        this->form->Update();
        XControl::SetTreeDepth(this->form, 0);
    }
    this->containers.clear();
}
