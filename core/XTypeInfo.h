// Identity record of a framework object: four texts that only serve to
// word the messages of raised errors. Empty in every object except the
// environment object, so the texts are kept apart and only when one is
// given: an empty record costs every object no more than a pointer.
#pragma once

#include <memory>
#include <string>

class XTypeInfo {
public:
    XTypeInfo() = default;
    XTypeInfo(std::string x_name, std::string x_type, std::string x_function, std::string x_class);
    XTypeInfo(const XTypeInfo& other);
    XTypeInfo& operator=(const XTypeInfo& other);
    XTypeInfo(XTypeInfo&&) noexcept = default;
    XTypeInfo& operator=(XTypeInfo&&) noexcept = default;
    virtual ~XTypeInfo() = default;

    // The member named by key: "Name", "Type", "Function" or "Class",
    // compared exactly; any other key gives the empty text.
    std::string GetField(const std::string& key) const;

private:
    struct Texts {
        std::string name;
        std::string type;
        std::string function;
        std::string class_name;
    };
    std::unique_ptr<Texts> texts; // null while all four are empty
};
