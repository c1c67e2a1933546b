/*
 * Records raised errors: constructing an XException from a record appends it to one process-wide
 * list.
 */
#include "core/XException.h"

#include <utility>

namespace {

std::vector<XErrorRecord>& ErrorList()
{
    // Built on first use, so a raise during static initialization already finds it.
    static std::vector<XErrorRecord> list;
    return list;
}

} // namespace

XErrorRecord::XErrorRecord(std::string x_message, std::string x_location)
    : message(std::move(x_message)), location(std::move(x_location))
{}

XException::XException(XErrorRecord record)
{
    ErrorList().push_back(std::move(record));
}

const std::vector<XErrorRecord>& GetErrorList()
{
    return ErrorList();
}
