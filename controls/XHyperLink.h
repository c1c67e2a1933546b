// A link text that can be opened in the desktop's browser. Only http and
// https addresses are opened (through the host's URL opener, never a
// shell); an empty or refused link opens nothing.
#pragma once

#include <string>

#include "core/XObject.h"

class XHyperLink : public XObject {
public:
    explicit XHyperLink(std::string x_link = std::string()) : link(std::move(x_link)) {}
    ~XHyperLink() override = default;

    void SetLink(std::string x_link) { this->link = std::move(x_link); }
    std::string GetLink() const { return this->link; }
    // True when the opener accepted the link. An empty link is not tried;
    // a refused or failed one is reported on the error stream.
    bool Open() const;

private:
    std::string link;
};
