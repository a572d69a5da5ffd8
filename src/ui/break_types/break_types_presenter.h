#pragma once

#include <QString>
#include <vector>

namespace osp {
class ClsServerExe;
}

namespace osp::ui {

// One break type as the list shows it; times "HH:MM".
struct BreakTypeRow {
    qint32 ndx = 0;
    QString breakType;
    QString startTime;
    QString endTime;
    bool reduceHours = false;
};

// What the data entry panel holds.
struct BreakTypeEntry {
    QString breakType;
    QString startTime;
    QString endTime;
    bool reduceHours = false;
};

// The rules of the break types list, without widgets: loading the list, the
// add / edit / delete steps, their checks and questions (through the prompt
// service) and the writes. Every write is one transaction over bound values,
// so a name such as "Doctor's visit" is stored as typed and a failed write
// leaves the table as it was.
class BreakTypesPresenter {
public:
    enum class Mode { None, Add, Edit, Delete };

    static const QString kTableName;
    static const QString kInformation;
    static const QString kPanelCaption;
    static const QString kAddTitle;
    static const QString kEditTitle;
    static const QString kConfirmChange;
    static const QString kNeedName;
    static const QString kNeedTimes;
    static const QString kEndAfterStart;
    static const QString kNotUnique;
    static const QString kInUse;
    static const QString kDeleteTitle;
    static const QString kSaveFailed;
    static const QString kDeleteFailed;

    // Works on the given server (the module's the list is shown for); none: the
    // active session's, for a caller that has no module.
    explicit BreakTypesPresenter(ClsServerExe* server = nullptr);

    // Reads the list again, sorted by name; the first row becomes the selected
    // one. False when the list could not be read (it is then empty).
    bool load();
    const std::vector<BreakTypeRow>& rows() const { return rows_; }
    // -1 when no row is selected.
    int selectedRow() const { return selected_; }
    void selectRow(int row);
    const BreakTypeRow* selected() const;

    Mode mode() const { return mode_; }
    bool panelOpen() const { return panelOpen_; }
    // Whether the list's buttons and grid take input (not while the panel is open).
    bool listEnabled() const { return !panelOpen_; }
    QString panelTitle() const { return panelTitle_; }
    // What the panel's boxes show after beginAdd / beginEdit.
    const BreakTypeEntry& panelEntry() const { return panelEntry_; }

    // "&Add": an empty panel.
    void beginAdd();
    // "&Edit": the panel filled from the selected row. Does nothing and returns
    // false when no row is selected or the panel is open already.
    bool beginEdit();
    // Cancel or the close image: the panel hides, nothing is written.
    void cancel();
    // "&Save": asks, checks and writes the entry. True when written (the list is
    // then reloaded and the panel closed); false keeps the panel open.
    bool save(const BreakTypeEntry& entry);
    // "&Delete": asks, refuses a type that breaks use, deletes otherwise. True
    // when a row was deleted.
    bool deleteSelected();

    // A time box may be left unless it reads "00:00", the answer a refused time gives.
    static bool timeMayBeLeft(const QString& text);

private:
    ClsServerExe* server() const;
    bool nameTaken(const QString& name, qint32 ownNdx, bool* readOk) const;
    bool inUse(qint32 ndx, bool* readOk) const;
    void closePanel();

    ClsServerExe* server_;
    std::vector<BreakTypeRow> rows_;
    int selected_ = -1;
    Mode mode_ = Mode::None;
    bool panelOpen_ = false;
    QString panelTitle_;
    BreakTypeEntry panelEntry_;
};

} // namespace osp::ui
