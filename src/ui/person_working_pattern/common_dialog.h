#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class QWidget;

namespace osp::ui {

// What ShowCommonDialog is asked to show.
enum class DialogShowStyle { m_ShowOpen = 0, m_ShowSave = 1, m_ShowColor = 2, m_ShowFont = 3 };

// The file, colour and font dialogs behind ShowCommonDialog. Tests install one
// that answers for the user.
class CommonDialogService {
public:
    virtual ~CommonDialogService() = default;
    // The chosen file name; "" when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& filter, const QString& title) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& filter, const QString& title) = 0;
    // The chosen colour as 0x00BBGGRR; none when cancelled.
    virtual QVariant colour(QWidget* parent) = 0;
};

// Installs the service; none restores the Qt dialogs.
void setCommonDialogService(std::shared_ptr<CommonDialogService> service);
CommonDialogService& commonDialogService();

// Shows the dialog of the style. The filter is written as "Text (*.csv)|*.csv|..."
// (description and pattern pairs). Open and Save give the file name, Color the
// colour as a number, Font nothing; cancelling gives an empty value.
QVariant ShowCommonDialog(QWidget* parent, DialogShowStyle style, const QString& filter = QString(),
                          const QString& title = QString());

// "A (*.a)|*.a|B (*.b)|*.b" as a Qt file dialog filter: "A (*.a);;B (*.b)".
QString qtFileFilter(const QString& filter);

} // namespace osp::ui
