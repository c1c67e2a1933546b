/*
 * Builds a table in two stages: AddField collects definitions in the structure, then Prepare turns
 * them into a template record and an empty record set that copies it. WriteXML writes the
 * template's fields first and then walks the record set for the record lines. A field added after
 * Prepare reaches neither the template nor the written text until Prepare runs again, which drops
 * the records.
 */
#include "core/XXMLTable.h"

#include "core/NumberText.h"
#include "core/XDataFieldDef.h"
#include "core/XDataTable.h"
#include "core/XMLText.h"
#include "core/XXMLField.h"
#include "core/XXMLRecord.h"

XXMLTable::XXMLTable() : XXMLRecordSet(nullptr) {}

// The wrapper goes first, then the records, which are copies of the
// template.
XXMLTable::~XXMLTable()
{
    this->data_table.reset();
    this->record_set.reset();
    this->template_record.reset();
}

XDataFieldDef* XXMLTable::AddField(const std::string& field_name)
{
    auto definition = std::make_unique<XDataFieldDef>(field_name);
    // The plain pointer is taken before ownership goes to the structure or to refused_fields, so
    // the result is valid on both paths.
    XDataFieldDef* result = definition.get();
    // Files list their fields in name order.
    if (this->structure.AddLast(field_name, result))
        definition.release();
    else
        this->refused_fields.push_back(std::move(definition));
    return result;
}

void XXMLTable::Prepare()
{
    // The old record set points to the old template as its owner, so it goes before that template
    // is replaced.
    if (this->record_set)
        this->record_set.reset();
    this->template_record = std::make_unique<XXMLRecord>();
    this->template_record->ReserveFields(this->structure.GetCount());
    for (const auto& [key, entry] : this->structure)
        this->template_record->AddField(entry.object->GetName(), std::string(), entry.object->GetType());
    this->record_set = std::make_unique<XXMLRecordSet>(this->template_record.get());
}

std::string XXMLTable::WriteXML()
{
    std::string text = "<Table Name=\"" + EscapeAttribute(this->name) + "\" ID=\"" + IntToStr(this->id) + "\">\n";
    text += WriteStructure();
    if (XXMLRecordSet* set = this->record_set.get()) {
        // First is needed: a new set starts at cursor -1 and a walked one stands at its end.
        for (set->First(); !set->Eof(); set->Next()) {
            if (XXMLRecord* record = set->Current())
                text += record->WriteXML();
        }
    }
    text += "</Table>\n";
    return text;
}

std::string XXMLTable::WriteStructure() const
{
    if (!this->template_record)
        return {};
    std::string text = "<Structure Name=\"" + EscapeAttribute(this->name + "Structure") + "\">\n";
    for (const XXMLField* field : this->template_record->GetFields()) {
        text += "<Field Name=\"" + EscapeAttribute(field->GetName()) + "\" Type=\"" +
                EscapeAttribute(FieldTypeText(field->GetType())) + "\"/>\n";
    }
    text += "</Structure>\n";
    return text;
}

XDataTable* XXMLTable::GetDataTable()
{
    if (!this->data_table) {
        this->data_table = std::make_unique<XDataTable>();
        this->data_table->Attach(this);
    }
    return this->data_table.get();
}
