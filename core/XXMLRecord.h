// One record of a table: its fields by name, in byte order of the names.
// A record copied from another (a table's records from its template)
// shares the other's names instead of copying them: the names are held
// once, and each copy holds only its fields' values.
#pragma once

#include "core/BlockPool.h"
#include "core/XObject.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class XDataRecord;
class XXMLField;

class XXMLRecord : public XObject {
public:
    // Made and dropped by the thousand: from the block pool.
    static void* operator new(size_t size) { return block_pool::Allocate(size); }
    static void operator delete(void* block, size_t size) noexcept { block_pool::Free(block, size); }

    static constexpr size_t kNoField = static_cast<size_t>(-1);

    XXMLRecord();
    ~XXMLRecord() override;
    XXMLRecord(const XXMLRecord&) = delete;
    XXMLRecord& operator=(const XXMLRecord&) = delete;

    // Stores a new field under its name. False when the name is already
    // present: the earlier field stays and the new one is not made.
    bool AddField(std::string x_name, std::string x_value, int32_t x_type);
    // Room for that many fields, so adding them moves nothing.
    void ReserveFields(size_t count);
    // The field stored under exactly the name, or null.
    XXMLField* FieldByName(const std::string& field_name) const;
    // The place of the field stored under exactly the name in name order,
    // or kNoField.
    size_t FieldIndex(const std::string& field_name) const;
    // Walks the fields in name order with the record's one walking
    // position: restart moves it to the first field, otherwise one on.
    // Null once past the last.
    XXMLField* NextField(bool restart);
    size_t GetFieldCount() const { return this->fields.size(); }
    // The name the field at the place in name order is stored under.
    const std::string& GetFieldKey(size_t index) const { return (*this->keys)[index]; }
    // A new record, owned by the caller, with a copy of every field.
    XXMLRecord* Clone() const;
    // The same, with the values taken (moved) from the texts in turn, one
    // for each field in name order.
    XXMLRecord* CloneWithValues(std::string* values) const;

    // The record line, ending in a line feed.
    std::string WriteXML() const;

    // The record's client wrapper; the same one for the record's life.
    XDataRecord* GetDataRecord();

    // The fields in name order, for the store's own loops.
    using Fields = std::vector<XXMLField*, block_pool::Allocator<XXMLField*>>;
    const Fields& GetFields() const { return this->fields; }

private:
    // The names the fields are stored under, in byte order. Adding at the
    // end moves no name, so the fields may point at them.
    using Keys = std::deque<std::string>;

    // Puts the name among the keys at the place. Keys shared with another
    // record are copied first, and the fields pointed at the copies.
    void InsertKey(size_t at, std::string name);

    std::shared_ptr<Keys> keys; // null while the record has no field
    Fields fields;              // owned; the field of each key
    size_t walk = kNoField;     // the walking position; kNoField past the end
    std::unique_ptr<XDataRecord> data_record;
};
