// What one form's load may take in pixels, and the one place that decides
// and says it. The form loader owns one for each load; while it lives it is
// the active budget, charged with the canvases the records declare, the
// pictures the form names (by their headers), a list's items and what the
// controls drew. The first charge refused spends it: one line on stderr,
// and every later charge, and every picture load of its store, is refused.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class PictureStore;

class FormBudget {
public:
    // What a charge is for. A declared canvas counts against the canvases
    // declared so far (an owner's canvas may not be made yet); the others
    // against what the store holds now, and the pictures the form named
    // but has not yet loaded.
    enum class Cost {
        Canvas,  // a record's canvas once aligned, before it is made
        Picture, // a picture file by its header
        Items,   // a list's items picture, as large as it grows
        Drawn,   // nothing more: what the controls made so far
    };

    // The active budget from here until it goes; the store's held pixels
    // are counted from what it holds now. store may be null.
    FormBudget(std::string form_path, int64_t limit, const PictureStore* store);
    ~FormBudget();
    FormBudget(const FormBudget&) = delete;
    FormBudget& operator=(const FormBudget&) = delete;

    // The budget of the form being loaded, or null.
    static FormBudget* Active();

    // The control whose record is loaded now: named by the line.
    void SetControl(std::string name) { this->control = std::move(name); }
    // True when the pixels keep the form within its limit, and counted;
    // else false, with the one line naming the control and what (the
    // words after "with"), the first time only.
    bool Charge(Cost cost, int64_t pixels, const std::string& what);
    // A picture file (system path) by its header, once per path: the
    // store's load (Load::Now) or a form's file property naming it
    // (Load::Later, kept in the sum until it is loaded). A header that is
    // not showable, or does not say, costs nothing: the decoder refuses
    // or measures it. A picture another canvas holds already costs nothing.
    enum class Load { Now, Later };
    bool ChargePicture(const std::string& path, int width, int height, Load load);
    bool ChargePictureFile(const std::string& path);
    bool IsSpent() const { return this->spent; }
    const PictureStore* GetStore() const { return this->store; }
    int64_t GetLimit() const { return this->limit; }

private:
    int64_t Held() const;

    std::string path; // the form file, in the system's form
    int64_t limit;
    const PictureStore* store; // not owned
    int64_t held_at_start = 0;
    int64_t declared = 0;
    // Pictures named by a property, not yet loaded: path, pixels.
    std::map<std::string, int64_t> named;
    int64_t named_pixels = 0;
    std::string control;
    bool spent = false;
    FormBudget* outer; // not owned: the budget active before this one
};
