#include "core/XXMLRecord.h"

#include "core/XDataRecord.h"
#include "core/XMLText.h"
#include "core/XXMLField.h"

#include <algorithm>
#include <utility>

XXMLRecord::XXMLRecord() = default;

// The wrapper goes first: it points into this record. The fields are
// taken out before they go, so a destructor that reaches back finds none.
XXMLRecord::~XXMLRecord()
{
    this->data_record.reset();
    Fields old = std::move(this->fields);
    this->fields.clear();
    for (XXMLField* field : old)
        delete field;
}

void XXMLRecord::ReserveFields(size_t count)
{
    this->fields.reserve(count);
}

void XXMLRecord::InsertKey(size_t at, std::string name)
{
    const size_t count = this->fields.size();
    if (at == count && this->keys && this->keys.use_count() == 1) {
        this->keys->push_back(std::move(name));
        return;
    }
    auto own = std::make_shared<Keys>();
    for (size_t i = 0; i < count; ++i) {
        if (i == at)
            own->push_back(std::move(name));
        own->push_back((*this->keys)[i]);
    }
    if (at == count)
        own->push_back(std::move(name));
    for (size_t i = 0; i < count; ++i)
        this->fields[i]->RebindName(&(*this->keys)[i], &(*own)[i < at ? i : i + 1]);
    this->keys = std::move(own);
}

bool XXMLRecord::AddField(std::string x_name, std::string x_value, int32_t x_type)
{
    // Fields mostly come in name order (a template made from a structure).
    size_t at = this->fields.size();
    if (at != 0 && !(this->keys->back() < x_name)) {
        auto found = std::lower_bound(this->keys->begin(), this->keys->end(), x_name);
        if (found != this->keys->end() && *found == x_name)
            return false;
        at = static_cast<size_t>(found - this->keys->begin());
    }
    // Room first, so that nothing fails once the key is in.
    if (this->fields.size() == this->fields.capacity())
        this->fields.reserve(std::max<size_t>(8, 2 * this->fields.capacity()));
    auto field = std::make_unique<XXMLField>(&x_name, std::move(x_value), x_type);
    InsertKey(at, std::move(x_name));
    field->RebindName(&x_name, &(*this->keys)[at]);
    this->fields.insert(this->fields.begin() + static_cast<std::ptrdiff_t>(at), field.release());
    // The walk stays on the field it stood on.
    if (this->walk != kNoField && this->walk >= at)
        ++this->walk;
    return true;
}

size_t XXMLRecord::FieldIndex(const std::string& field_name) const
{
    if (!this->keys)
        return kNoField;
    // By place: the keys' own iterators make a search cost several times more.
    const Keys& names = *this->keys;
    size_t low = 0;
    size_t high = names.size();
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        if (names[middle] < field_name)
            low = middle + 1;
        else
            high = middle;
    }
    return low < names.size() && names[low] == field_name ? low : kNoField;
}

XXMLField* XXMLRecord::FieldByName(const std::string& field_name) const
{
    size_t at = FieldIndex(field_name);
    return at != kNoField ? this->fields[at] : nullptr;
}

XXMLField* XXMLRecord::NextField(bool restart)
{
    if (restart)
        this->walk = this->fields.empty() ? kNoField : 0;
    else if (this->walk != kNoField && ++this->walk >= this->fields.size())
        this->walk = kNoField;
    return this->walk != kNoField ? this->fields[this->walk] : nullptr;
}

XXMLRecord* XXMLRecord::Clone() const
{
    return CloneWithValues(nullptr);
}

XXMLRecord* XXMLRecord::CloneWithValues(std::string* values) const
{
    auto copy = std::make_unique<XXMLRecord>();
    copy->keys = this->keys;
    copy->fields.reserve(this->fields.size());
    for (size_t i = 0; i < this->fields.size(); ++i) {
        const XXMLField* field = this->fields[i];
        std::string value = values != nullptr ? std::move(values[i]) : field->GetValue();
        const std::string* key = &(*this->keys)[i];
        // A field renamed in the original keeps its own name in the copy.
        copy->fields.push_back(field->SharesName(key)
                                   ? new XXMLField(key, std::move(value), field->GetType())
                                   : new XXMLField(field->GetName(), std::move(value), field->GetType()));
    }
    return copy.release();
}

std::string XXMLRecord::WriteXML() const
{
    std::string line = "<Record ";
    for (const XXMLField* field : this->fields) {
        // A name no attribute can have would make the whole file
        // unreadable; such a field reads back empty anyway.
        if (!IsKeptFieldName(field->GetName()))
            continue;
        line += Utf8FromStoreBytes(field->GetName());
        line += "=\"";
        line += EscapeAttribute(field->GetValue());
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
