#pragma once

namespace osp::ui {

// The page operations of a tab that edits its own record set (the plan tab).
// The entry window's bar and host-frame operations hand them to the tab shown.
class TabPageActions {
public:
    virtual ~TabPageActions() = default;
    virtual void addPage() = 0;
    virtual void copyPage() = 0;
    virtual void deletePage() = 0;
    virtual void closePage() = 0;
    virtual void openPage() = 0;
    virtual void savePage() = 0;
    // Cancelling an edit: the tab reloads and forgets an unsaved page.
    virtual void cancelPage() = 0;
};

} // namespace osp::ui
