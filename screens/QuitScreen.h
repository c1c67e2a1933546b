// The quit question ("QUIT"): "NO" goes back to the main menu, "YES" asks
// the host to close the window, which shuts the application down after
// the current event (exit status 0).
#pragma once

#include "screens/FormLayouts.h"

class QuitScreen : public QuitForm {
public:
    explicit QuitScreen(XControl* parent);
    ~QuitScreen() override = default;
};
void QuitMenuItemClick(void* context);
