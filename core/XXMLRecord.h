// One record of a table: its fields by name, in byte order of the names.
#pragma once

#include "core/BlockPool.h"
#include "core/ObjectMap.h"
#include "core/XObject.h"

#include <cstdint>
#include <memory>
#include <string>

class XDataRecord;
class XXMLField;

class XXMLRecord : public XObject {
public:
    // Made and dropped by the thousand: from the block pool.
    static void* operator new(size_t size) { return block_pool::Allocate(size); }
    static void operator delete(void* block, size_t size) noexcept { block_pool::Free(block, size); }

    XXMLRecord();
    ~XXMLRecord() override;

    // Stores a new field under its name. False when the name is already
    // present: the earlier field stays and the new one is not made.
    bool AddField(std::string x_name, std::string x_value, int32_t x_type);
    // The field stored under exactly the name, or null.
    XXMLField* FieldByName(const std::string& field_name) const;
    // Walks the fields in name order with the record's one walking
    // position: restart moves it to the first field, otherwise one on.
    // Null once past the last.
    XXMLField* NextField(bool restart);
    // Part of the class's published interface; nothing calls it.
    size_t GetFieldCount() const { return this->fields.GetCount(); }
    // A new record, owned by the caller, with a copy of every field.
    XXMLRecord* Clone() const;
    // The same, with the values taken (moved) from the texts in turn, one
    // for each field in name order.
    XXMLRecord* CloneWithValues(std::string* values) const;

    // The record line, ending in a line feed.
    std::string WriteXML() const;

    // The record's client wrapper; the same one for the record's life.
    XDataRecord* GetDataRecord();

    // Direct walk in name order, for the store's own loops.
    const ObjectMap<std::string, XXMLField, true>& GetFields() const { return this->fields; }

private:
    ObjectMap<std::string, XXMLField, true> fields{true};
    std::unique_ptr<XDataRecord> data_record;
};
