/*
 * Passes the link to the host's opener; after a failure the message quotes it only if it is an
 * openable address.
 */
#include "controls/XHyperLink.h"

#include <cstdio>

#include "host/UrlOpener.h"

bool XHyperLink::Open() const
{
    if (this->link.empty())
        return false;
    if (host::CurrentUrlOpener().Open(this->link))
        return true;
    std::fprintf(stderr, "quellmark: link not opened: %s\n",
                 host::IsOpenableUrl(this->link) ? this->link.c_str() : "(not an http or https address)");
    return false;
}
