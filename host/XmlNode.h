// A non-owning view of one node of a loaded XML document (element,
// attribute, text). Valid only while its document lives.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct _xmlNode;

namespace host {

class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(_xmlNode* x_node) : node(x_node) {}

    bool IsNull() const { return this->node == nullptr; }
    bool IsElement() const;
    // The element or attribute name; empty for a null node.
    std::string GetName() const;
    // The text content of the node and everything below it.
    std::string GetText() const;

    // Attributes of an element. GetAttribute is empty both for an absent
    // attribute and for a failed read; HasAttribute tells the two apart.
    bool HasAttribute(const std::string& name) const;
    std::optional<std::string> GetAttribute(const std::string& name) const;

    // Element children in document order.
    std::vector<XmlNode> GetChildElements() const;

    // For other host pieces that hand the node to libxml2 or libxslt.
    _xmlNode* GetNative() const { return this->node; }

private:
    _xmlNode* node = nullptr; // owned by the document
};

} // namespace host
