// The play screen's form ("NewForm"): its panels, captions and the three
// buttons, looked up once the form is loaded into the desktop. The layout
// owns none of them: the desktop does.
#pragma once

#include "core/XObject.h"

class XControl;
class XForm;
class XGraphButton;
class XLabel;
class XPanel;

class NewForm : public XObject {
public:
    explicit NewForm(XControl* owner);
    ~NewForm() override = default;
    XForm* form = nullptr;
    XPanel* DownPanel = nullptr;
    XPanel* UpPanel = nullptr;
    XControl* RegisterEdit = nullptr;
    XLabel* CaptionLabel = nullptr;
    XLabel* CaptionTime = nullptr;
    XLabel* CaptionScore = nullptr;
    XControl* DownBorder = nullptr;
    XControl* UpLine = nullptr;
    XGraphButton* RetryButton = nullptr;
    XGraphButton* LoadButton = nullptr;
    XGraphButton* MainButton = nullptr;
    XControl* UpBorder = nullptr;
    XControl* DownLine = nullptr;
};
