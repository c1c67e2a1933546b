#include "core/XXMLRecord.h"

#include "core/XDataRecord.h"
#include "core/XMLText.h"
#include "core/XXMLField.h"

#include <utility>

XXMLRecord::XXMLRecord() = default;

// The wrapper goes first: it points into this record.
XXMLRecord::~XXMLRecord()
{
    this->data_record.reset();
}

bool XXMLRecord::AddField(std::string x_name, std::string x_value, int32_t x_type)
{
    auto field = std::make_unique<XXMLField>(x_name, std::move(x_value), x_type);
    // Fields mostly come in name order (a template made from a structure).
    if (!this->fields.AddLast(std::move(x_name), field.get()))
        return false;
    field.release();
    return true;
}

XXMLField* XXMLRecord::FieldByName(const std::string& field_name) const
{
    return this->fields.Peek(field_name);
}

XXMLField* XXMLRecord::NextField(bool restart)
{
    auto& walk = this->fields.GetWalk();
    if (restart)
        walk.First();
    else
        walk.Next();
    return walk.Current();
}

XXMLRecord* XXMLRecord::Clone() const
{
    return CloneWithValues(nullptr);
}

XXMLRecord* XXMLRecord::CloneWithValues(std::string* values) const
{
    auto copy = std::make_unique<XXMLRecord>();
    copy->fields.CopyKeys(this->fields, [&values](const XXMLField* field) {
        return new XXMLField(field->GetName(), values != nullptr ? std::move(*values++) : field->GetValue(),
                             field->GetType());
    });
    return copy.release();
}

std::string XXMLRecord::WriteXML() const
{
    std::string line = "<Record ";
    for (const auto& [key, entry] : this->fields) {
        // A name no attribute can have would make the whole file
        // unreadable; such a field reads back empty anyway.
        if (!IsKeptFieldName(entry.object->GetName()))
            continue;
        line += Utf8FromStoreBytes(entry.object->GetName());
        line += "=\"";
        line += EscapeAttribute(entry.object->GetValue());
        line += "\" ";
    }
    line += "/>\n";
    return line;
}

XDataRecord* XXMLRecord::GetDataRecord()
{
    if (!this->data_record) {
        this->data_record = std::make_unique<XDataRecord>();
        this->data_record->Attach(this);
    }
    return this->data_record.get();
}
