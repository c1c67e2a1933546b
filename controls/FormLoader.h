// Builds a screen from a form file: one control per record, created by its
// "xct_" keyword under its Owner with its geometry and z-order, every field
// applied as a published property; the form record configures the desktop
// and, for FormStyle "xfs_normal", tables 2 to 5 give it its parts. In
// design mode every other control sits in a sizing frame that moves and
// sizes it, and a maximized form is not adapted to the screen. One loader
// object lives for one call of XControl::LoadFormFile.
#pragma once

#include "core/XDatabase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class XControl;
class XDataRecord;
class XForm;
class XWinTrack;
class XXMLTable;
class FormBudget;
class PictureStore;

class FormLoader {
public:
    // The path of a form name: "$CurrentDir\$Forms" + "\form_" + name + ".xml".
    static std::string FormPath(const std::string& x_name);
    // False for a null parent and for a file that does not open (said on
    // stderr); true once the file was read, whatever it held.
    static bool Load(std::string x_name, XControl* x_parent, int x_z_order, bool x_design);
    // The form files (paths in the host's form) that did not open since
    // the last call, in the order tried; the list starts again empty.
    static std::vector<std::string> TakeFailedForms();

    // A form file may make this many controls, nested this deep below the
    // form; records beyond either are left out, with a word on stderr.
    static constexpr int max_controls = 512;
    static constexpr int max_nesting = 32;
    // What the canvases of one form's controls may take in all: sixteen
    // screens at the largest resolution, 1024 x 768 (48 MB). The shipped
    // forms take under two; a form that asks for more is a broken or
    // hostile file, refused with a line rather than a run that swaps.
    static constexpr int64_t max_form_pixels = int64_t{16} * 1024 * 768;
    // The pixels of the pictures the program holds, made or loaded from a
    // file: what the canvases and pictures of every control take now.
    static int64_t MadePixels();

private:
    // The loader's own fields of one record.
    struct Record {
        std::string type, align, owner, form_style;
        std::string anchor_left, anchor_top, anchor_right, anchor_bottom;
        int z_order = 0, left = 0, top = 0, width = 0, height = 0;
    };

    static std::vector<std::string>& FailedForms();

    FormLoader(XControl* x_parent, int x_z_order, bool x_design);
    bool Run(const std::string& x_name);
    void LoadRecord(XDataRecord* x_record, int x_table_id);
    void ReadFields(XDataRecord* x_record, Record& x_fields);
    XControl* FindParent(Record& x_fields);
    void ReadFormRecord(const Record& x_fields);
    static void PresetAlign(Record& x_fields, const XControl* x_parent);
    void AdaptToMaximize(Record& x_fields) const;
    XWinTrack* MakeFrame(Record& x_fields, XControl* x_parent);
    void Register(XControl* x_control, const Record& x_fields, XControl* x_parent, int x_table_id);
    void ApplyProperties(XControl* x_control, XDataRecord* x_record, const Record& x_fields, bool x_form_record);
    void Finish(XControl* x_control, const Record& x_fields);
    void End();
    // One stderr line for each table that the walk by ID left out.
    void SayTablesLeftOut(const std::vector<const XXMLTable*>& x_read) const;
    bool Admit(XDataRecord* x_record, const Record& x_fields, const XControl* x_parent);
    // The pixels the controls of the tables walked by ID ask for once
    // aligned in their owners, each at most what one control's canvas may
    // hold.
    int64_t AskedPixels();
    // False for a control whose canvas, once aligned in its parent, the
    // budget refuses (it says so).
    bool ChargeCanvas(const Record& x_fields, const XControl* x_parent);
    // After a control is made: charges what the controls drew, with the
    // pictures they loaded (captions drawn as wide as their text among
    // them). A list cut to the largest canvas gets its own line.
    void CountMade(const XControl* x_control, const std::string& x_name);
    static PictureStore* Store();

    XControl* parent; // not owned
    int z_order_argument;
    bool design;
    XDatabase database;
    std::string path;      // the form file being read
    XForm* form = nullptr; // not owned: the desktop once the form record was read
    int z_base = 0;
    int width_delta = 0;
    int height_delta = 0;
    bool no_parts = false;
    bool form_record_read = false;
    std::string form_state;            // kept from record to record
    std::vector<XControl*> containers; // not owned; in load order
    int controls_made = 0;
    std::unique_ptr<FormBudget> budget; // while Run reads the records
    std::unordered_set<std::string> left_out;     // names of the records left out
    std::unordered_set<std::string> items_tables; // named by a record's Items
    bool said_too_many = false;
    bool said_too_deep = false;
};
