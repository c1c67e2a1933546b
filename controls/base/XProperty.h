// A published property of a control: a named value as text, with the data
// type name, the list of permitted values and the assigned flag that
// decides the direction of the next exchange (1: apply the text to the
// owner, 0: write the owner's state into the text).
#pragma once

#include "core/XObject.h"

#include <cstdint>
#include <string>

class XControl;

class XProperty : public XObject {
public:
    XProperty(XControl* x_owner, std::string x_data_type, std::string x_name, std::string x_value,
              std::string x_value_list);

    void SetOwner(XControl* control) { this->owner = control; }
    XControl* GetOwner() const { return this->owner; }
    void SetDataType(std::string type) { this->data_type = std::move(type); }
    std::string GetName() const { return this->name; }
    void SetValue(std::string text) { this->value = std::move(text); }
    std::string GetValue() const { return this->value; }
    void SetEnumList(std::string list) { this->value_list = std::move(list); }
    std::string GetEnumList() const { return this->value_list; }
    void SetAssigned(bool flag) { this->assigned = flag ? 1 : 0; }
    bool IsAssigned() const { return this->assigned != 0; }
    // The form file's database while the loader applies this property.
    void SetDataSource(void* source) { this->data_source = source; }
    void* GetDataSource() const { return this->data_source; }
    // The list item this property describes; null for the control's own.
    void SetTable(void* item) { this->table = item; }
    void* GetTable() const { return this->table; }
    void SetReadOnly(bool flag) { this->read_only = flag ? 1 : 0; }
    bool IsReadOnly() const { return this->read_only != 0; }
    void SetIsFile(bool flag) { this->is_file = flag ? 1 : 0; }
    bool IsFile() const { return this->is_file != 0; }
    void SetIsColor(bool flag) { this->is_color = flag ? 1 : 0; }
    bool IsColor() const { return this->is_color != 0; }
    void SetPublished(bool flag) { this->published = flag ? 1 : 0; }
    bool IsPublished() const { return this->published != 0; }

private:
    XControl* owner; // not owned
    std::string data_type;
    std::string name;
    std::string value;
    std::string value_list;
    int assigned = 0;
    void* data_source = nullptr; // not owned
    void* table = nullptr;       // not owned
    std::uint8_t read_only = 0;
    std::uint8_t is_file = 0;
    std::uint8_t is_color = 0;
    std::uint8_t published = 1;
};

// Tells on stderr that a file name climbs out of the data tree and is left
// out: "the <what> of <owner>", after the data file it came from if any.
void TellClimbOut(const std::string& file, const std::string& what, const std::string& owner, const std::string& value);
// The same for a property, named with its owner and its form file.
void TellClimbOut(const XProperty& property, const std::string& value);

// While it lives, a file name of the control's properties that climbs out
// of the tree is told with the Name of its form file record: the control
// may not have taken it yet (a record's fields are applied by name, and
// FontName comes before Name).
class RecordNameScope {
public:
    RecordNameScope(const XControl* control, std::string name);
    ~RecordNameScope();
    RecordNameScope(const RecordNameScope&) = delete;
    RecordNameScope& operator=(const RecordNameScope&) = delete;

private:
    const XControl* previous_control; // not owned
    std::string previous_name;
};
