/*
 * Reads names, text, attributes and child elements straight from a libxml2 node that the document
 * owns. Strings are copied out, so they outlive the document, while returned child nodes are views
 * like their parent.
 */
#include "host/XmlNode.h"

#include <libxml/tree.h>

namespace host {
namespace {

// Borrows the string's buffer: valid only while the text lives unchanged.
const xmlChar* AsXml(const std::string& text)
{
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

// Takes ownership of a string libxml2 allocated, which must go back through xmlFree.
std::string TakeXmlString(xmlChar* text)
{
    if (text == nullptr)
        return {};
    std::string out(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return out;
}

} // namespace

bool XmlNode::IsElement() const
{
    return this->node != nullptr && this->node->type == XML_ELEMENT_NODE;
}

std::string XmlNode::GetName() const
{
    if (this->node == nullptr || this->node->name == nullptr)
        return {};
    return reinterpret_cast<const char*>(this->node->name);
}

std::string XmlNode::GetText() const
{
    if (this->node == nullptr)
        return {};
    return TakeXmlString(xmlNodeGetContent(this->node));
}

bool XmlNode::HasAttribute(const std::string& name) const
{
    return IsElement() && xmlHasProp(this->node, AsXml(name)) != nullptr;
}

std::optional<std::string> XmlNode::GetAttribute(const std::string& name) const
{
    if (!HasAttribute(name))
        return std::nullopt;
    // An attribute that is present but empty gives an empty string, not nullopt.
    xmlChar* value = xmlGetProp(this->node, AsXml(name));
    if (value == nullptr)
        return std::nullopt;
    return TakeXmlString(value);
}

std::vector<XmlNode> XmlNode::GetChildElements() const
{
    std::vector<XmlNode> children;
    if (this->node == nullptr)
        return children;
    // Direct children only: "<a>x<b><c/></b><d/></a>" gives b and d, skipping the text and the
    // nested c.
    for (xmlNode* child = this->node->children; child != nullptr; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            children.emplace_back(child);
    return children;
}

} // namespace host
