// A control's key-listener handle. The key-listener table (name to
// control, not owning) exists while any handle lives; a control in it gets
// key events through the table only, never as the keyboard control.
#pragma once

#include <map>
#include <string>

class XControl;

class XKeyListenerHandle {
public:
    XKeyListenerHandle();
    ~XKeyListenerHandle();
    XKeyListenerHandle(const XKeyListenerHandle&) = delete;
    XKeyListenerHandle& operator=(const XKeyListenerHandle&) = delete;

    // Null while no handle lives.
    static std::map<std::string, XControl*>* Table() { return table; }

private:
    inline static int handles = 0;
    inline static std::map<std::string, XControl*>* table = nullptr; // owned
};
